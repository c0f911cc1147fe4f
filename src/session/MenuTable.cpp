#include "session/MenuTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "io/SecondMolecule.h"
#include "model/HydrogenBonds.h"
#include "model/ResidueRecognition.h"
#include "render/LocalStructureViewers.h"
#include "session/MenuState.h"
#include "session/Session.h"

namespace vx {

namespace {

// Menus of the menu bar first, then their items; a parent always comes
// before its children. Items that later work adds go to their menu's block.
const MenuRow kMenu[] = {
    // ---- menu bar ----
    {"File1", "File", "", "", ""},
    {"Edit1", "Edit", "", "", ""},
    {"Models1", "Models", "", "", ""},
    {"Utilities1", "Utilities", "", "", ""},
    {"Calculations1", "Calculations", "", "", ""},
    {"FMO3", "FMO", "", "", ""},
    {"Tools1", "Tools", "", "", ""},
    {"Miscellaneous1", "Miscellaneous", "", "", ""},
    {"Preferences1", "Preferences", "", "", ""},
    {"About1", "About", "", "", ""},

    // ---- File ----
    {"New1", "Load New PDB File ( *.pdb )", "File1", "", ""},
    {"LoadNewStructure1", "Load New Structure ( other than PDB )", "File1", "", ""},
    {"LoadNewinMultiFileDragandDropMode1", "Multi File ( in Drag-and-Drop Mode )", "LoadNewStructure1", "", ""},
    {"LoadNewVCC1", "Vexil Cartesian Coordinate File ( *.vcc )", "LoadNewStructure1", "", ""},
    {"LoadNewCartesianCoordinateFilecc1cc21", "Cartesian Coordinate File ( *.cc1/*.cc2 )", "LoadNewStructure1", "", ""},
    {"LoadNewFreeFormattedXYZFilexyz1", "Free Formatted / WebLab XYZ File ( *.xyz )", "LoadNewStructure1", "", ""},
    {"LoadNewMDLMOLFilemol1", "MDL Molfile ( *.mol )", "LoadNewStructure1", "", ""},
    {"LoadNewTriposMol2Filemol21", "Tripos Mol2 File ( *.mol2 )", "LoadNewStructure1", "", ""},
    {"LoadNewCIFFilecif1", "CIF File ( *.cif )", "LoadNewStructure1", "", ""},
    {"LoadNewTinkerXYZ", "Load New Tinker XYZ ( *.xyz )", "File1", "", ""},
    {"LoadNewGAMESS1", "Load New GAMESS", "File1", "", ""},
    {"LoadNewGamessOutput", "Output ( *.out ) for Optimized Geometry/Saddle Point/FMO", "LoadNewGAMESS1", "", ""},
    {"LoadNewGAMESSPunch", "Punch ( *.pun/*.dat ) for Normal Mode Vibration", "LoadNewGAMESS1", "", ""},
    {"LoadNewGAMESSPunchpunforMolecularOrbitals1", "Punch ( *.pun/*.dat ) for $VEC/Molecular Orbitals", "LoadNewGAMESS1", "", ""},
    {"LoadNewGAMESSPunchpunforElDensElPot1", "Punch ( *.pun/*.dat ) for $CUBE( ElDens and ElPot )", "LoadNewGAMESS1", "", ""},
    {"LoadNewGAMESSPunchpunforCubeMO", "Punch ( *.pun ) for $CUBE( Molecular Orbitals )   ", "LoadNewGAMESS1", "", ""},
    {"LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1", "Gamess Output ( *.out ) for Bulk Model in SIMOMM Calc.", "LoadNewGAMESS1", "", ""},
    {"GetHESSgroupfromGAMESSPunchpun1", "Get $HESS group ( Hessian Matrix ) from Gamess Punch ( *.pun/*.dat )", "LoadNewGAMESS1", "", ""},
    {"GetVECgroupMolecularOrbitalfromGAMESSPunchpun1", "Get $VEC group ( MO coefficients ) from Gamess Punch ( *.pun/*.dat )", "LoadNewGAMESS1", "", ""},
    {"LoadNewGAMESSInput1", "Input ( *.inp ) for Cartesian Coordinates", "LoadNewGAMESS1", "", ""},
    {"LoadNewGAMESSIRCdatairc1", "Firefly IRC ( *.irc) and Gamess IRC (*.trj )", "LoadNewGAMESS1", "", ""},
    {"LoadNewPCGAMESSOutputoutforPESScan1", "Extract Optimized Geometries from Firefly Relaxed PES Scan ( *.out ) ", "LoadNewGAMESS1", "", ""},
    {"GamessMDxyztrj1", "Gamess MD ( *.trj )", "LoadNewGAMESS1", "", ""},
    {"LoadNewGaussian", "Load New Gaussian Output ( *.out/*.log )", "File1", "", ""},
    {"LoadandAppend1", "Load and Append Another Molecule", "File1", "", ""},
    {"Rendezvous2", "with Open Dialog ( for PDB only )", "LoadandAppend1", "", ""},
    {"Rendezvous", "by Drag and Drop ( for all readable format )", "LoadandAppend1", "", ""},
    {"FileSep1", "-", "File1", "-", ""},
    {"Save", "Save", "File1", "d", ""},
    {"SaveAs1", "Save As", "File1", "", ""},
    {"SaveAsPDB", "(HETATM/CONECT) format PDB", "SaveAs1", "", ""},
    {"SaveasWebLab1", "WebLab XYZ ( *.xyz )", "SaveAs1", "", ""},
    {"SaveAsCC2", "Cartesian Coordinate 2 ( *.cc2 )", "SaveAs1", "", ""},
    {"SaveAsVCC", "Vexil Cartesian Coordinate ( *.vcc )", "SaveAs1", "", ""},
    {"SaveAsGamess", "GAMESS Input ( *.inp )", "SaveAs1", "d", ""},
    {"Substituent1", "User Defined Substituent ( *.pdb )", "SaveAs1", "", ""},
    {"FileSep2", "-", "File1", "-", ""},
    {"Quit1", "Quit", "File1", "", ""},

    // ---- Edit ----
    {"Undo1", "Undo", "Edit1", "d", ""},
    {"EnableSafetyMode1", "Enable Safety Mode", "Edit1", "c", ""},
    {"ShowEditToolBox1", "Open Edit Tool Box", "Edit1", "", ""},
    {"EditSep1", "-", "Edit1", "-", ""},
    {"Atom1", "Atom", "Edit1", "", ""},
    {"MoveAtom", "Move Atom", "Atom1", "ru", "EditAtom"},
    {"DeleteAtom", "Delete Atom", "Atom1", "ru", "EditAtom"},
    {"ChangeAtom", "Change Atom", "Atom1", "ru", "EditAtom"},
    {"AddHydrogen", "Add Hydrogen", "Atom1", "ru", "EditAtom"},
    {"Bond1", "Bond", "Edit1", "", ""},
    {"MakeBond", "Make Bond", "Bond1", "ru", "EditBond"},
    {"DeleteBond", "Delete Bond", "Bond1", "ru", "EditBond"},
    {"Group1", "Group", "Edit1", "", ""},
    {"MoveGroupAlongBond1", "Move Group Along Bond", "Group1", "ru", "EditGroup"},
    {"MoveGroupwithAngleChange1", "Move Group with Angle Change", "Group1", "ru", "EditGroup"},
    {"RotateGroupAroundBond1", "Rotate Group Around Bond", "Group1", "ru", "EditGroup"},
    {"ReplaceHwith1", "Replace H with", "Edit1", "", ""},
    {"AddMethyl", "CH3", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AddSP2", "C(sp2)H2", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AddSP1", "C(sp)H", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AddPhenyl", "Phenyl", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AddGlycosyl", "Glycosyl", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AddOH", "OH", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AddFormyl", "Formyl ( CHO )", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AddNH2", "NH2", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"UserDefined1", "User Defined Substituent", "ReplaceHwith1", "ru", "EditReplaceH"},
    {"AlignFourAtoms1", "Align Four Atoms", "Edit1", "cd", ""},
    {"Modify1", "Modify", "Edit1", "", ""},
    {"ModifyBondLength1", "Bond Length", "Modify1", "ru", "EditModify"},
    {"ModifyBondAngle1", "Bond Angle", "Modify1", "ru", "EditModify"},
    {"ModifyDihedralAngle", "Dihedral Angle", "Modify1", "ru", "EditModify"},

    // ---- Models ----
    {"BallAndStick1", "Ball and Stick", "Models1", "rx", "Models"},
    {"CPK1", "CPK ( Space Filling )", "Models1", "r", "Models"},
    {"StickMenu1", "Stick", "Models1", "", ""},
    {"Stick1", "Plain", "StickMenu1", "r", "Stick"},
    {"SeeThrough1", "With Dotted Molecular Surface", "StickMenu1", "rd", "Stick"},
    {"SeeThrough2", "With Marbled Molecular Surface", "StickMenu1", "rd", "Stick"},
    {"WireMenu1", "Wire", "Models1", "", ""},
    {"Wire1", "Plain", "WireMenu1", "r", "Wire"},
    {"RainbowWire1", "Rainbow", "WireMenu1", "r", "Wire"},
    {"WirecoloredbychainID1", "Colored by Quaternary Structure", "WireMenu1", "rd", "Wire"},
    {"WirecoloredbySecondaryStructure1", "Colored by Secondary Structure", "WireMenu1", "rd", "Wire"},
    {"DotSurfaceandWire1", "With Dotted Molecular Surfacee", "WireMenu1", "rd", "Wire"},
    {"TrapezoidalQuad1", "Trapezoidal Quad Representation for Protein", "Models1", "rd", "Models"},
    {"ModelsSep1", "-", "Models1", "-", ""},
    {"WireColoredbyChainIDOptions1", "Quaternary Structure Visibility", "Models1", "d", ""},
    {"SecondaryStructureVisibility1", "Secondary Structure Visibility", "Models1", "d", ""},
    {"ShowAlphaHelixRed1", "Show Alpha Helix --- (Red)", "SecondaryStructureVisibility1", "cx", ""},
    {"ShowBetaSheetYellow1", "Show Beta Sheet --- (Yellow)", "SecondaryStructureVisibility1", "cx", ""},
    {"ShowBetaTurnGreen1", "Show Beta Turn --- (Green)", "SecondaryStructureVisibility1", "cx", ""},
    {"ShowBackbonewhite1", "Show Backbone --- (White)", "SecondaryStructureVisibility1", "cx", ""},
    {"DifferentColorforEachMolecule1", "Different Colors for Two Molecules", "Models1", "c", ""},

    // ---- Utilities ----
    {"View1", "View", "Utilities1", "", ""},
    {"ViewalongXAxis1", "Along X Axis ( yellow )", "View1", "", ""},
    {"ViewalongYAxis1", "Along Y Axis ( cyan )", "View1", "", ""},
    {"ViewalongZAxis1", "Along Z Axis ( green )", "View1", "", ""},
    {"ViewSep1", "-", "View1", "-", ""},
    {"Zoom01", "Zoom Position --> 0", "View1", "", ""},
    {"ResetZoom1", "Reset Zoom", "View1", "", ""},
    {"AutoZoom1", "Auto Zoom", "View1", "c", ""},
    {"ResetTranslation1", "Reset Translation", "View1", "d", ""},
    {"OrthographicProjection1", "Orthographic Projection", "View1", "c", ""},
    {"ShowCoordinateAxis1", "Coordinate Axes", "View1", "c", ""},
    {"ShowGuides1", "Guides", "View1", "c", ""},
    {"ViewController1", "View Point Controller", "View1", "", ""},
    {"SpinAbout1", "Spin About", "Utilities1", "", ""},
    {"AutoRotationaboutX1", "X Axis", "SpinAbout1", "ru", "SpinAbout"},
    {"AutoRotationaboutY1", "Y Axis", "SpinAbout1", "ru", "SpinAbout"},
    {"AutoRotationaboutZ1", "Z Axis", "SpinAbout1", "ru", "SpinAbout"},
    {"N111Axis1", "(1, 1, 1) Axis", "SpinAbout1", "ru", "SpinAbout"},
    {"ViewAlong3DLissajousCurve1", "Lissajous Motion", "Utilities1", "", ""},
    {"ShowCaptureScreenButton1", "Screenshot Capture", "Utilities1", "", ""},
    {"UtilSep1", "-", "Utilities1", "-", ""},
    {"MoveWholeMolecule1", "Move Whole Molecule", "Utilities1", "", ""},
    {"InteratomicDistance1", "Interatomic Distance", "Utilities1", "c", ""},
    {"BondAngle1", "Bond Angle", "Utilities1", "c", ""},
    {"DihedralAngle1", "Dihedral Angle", "Utilities1", "c", ""},
    {"MoveToCenter1", "to Center", "MoveWholeMolecule1", "", ""},
    {"Movespecifiedatomtocenter1", "by Setting Specified Atom to Origin", "MoveWholeMolecule1", "", ""},
    {"ConverttoEnantiomer1", "Reflection in XY Plane ( mirror image )", "MoveWholeMolecule1", "", ""},
    {"ReflectioninYZPlanemirrorimage1", "Reflection in YZ Plane ( mirror image )", "MoveWholeMolecule1", "", ""},
    {"ReflectioninZXPlanemirrorimage1", "Reflection in ZX Plane ( mirror image )", "MoveWholeMolecule1", "", ""},
    {"ToPrincipalAxes", "by Performing Principal Axes Transformation of Inertia Moment", "MoveWholeMolecule1", "", ""},
    {"ForcedMove1", "Forced Move", "Utilities1", "", ""},
    {"AdjusttoXYPlane", "To XY Plane ( sigma-h plane )", "ForcedMove1", "", ""},
    {"AdjusttoXZPlane", "To XZ Plane ( sigma-v plane )", "ForcedMove1", "", ""},
    {"AdjusttoYZPlanesigmavplane1", "To YZ Plane ( sigma-v ' plane )", "ForcedMove1", "", ""},
    {"AdjusttoXAxisprincipalrotationaxis1", "To Z Axis ( principal rotation axis )", "ForcedMove1", "", ""},
    {"AdjusttoYXLine1", "To Y=X Plane", "ForcedMove1", "", ""},
    {"AutoCentering", "Auto Centering", "Utilities1", "c", ""},
    {"AdjustRelativeDistance1", "Adjust Position and Tilting Angles", "Utilities1", "", ""},
    {"ReassignAtomNumbers", "Reassign Atom Numbers", "Utilities1", "", ""},
    {"TetrahedronDrawer1", "Tetrahedron Drawer", "Utilities1", "", ""},
    {"BoxDrawer1", "Box Drawer", "Utilities1", "", ""},
    {"GeometricComparison1", "Geometric Comparison", "Utilities1", "", ""},
    {"LoadTwoFilesforGeometryComparison1", "Load Two Molecules for Geometry Comparison", "GeometricComparison1", "", ""},
    {"DumpDiff1", "Geom. Diff. of 1st and 2nd Molecules ( by Approximity )", "GeometricComparison1", "d", ""},
    {"DumpDiff2", "Geom. Diff. of 1st and 2nd Molecules ( by Connectivity )", "GeometricComparison1", "d", ""},
    {"LeastSquaresFit1", "RMS Fit by Quaternion Method", "GeometricComparison1", "d", ""},
    {"CalculateRMSD1", "Calculate RMSD", "GeometricComparison1", "d", ""},
    {"Complete1", "Complete", "Utilities1", "", ""},
    {"CompleteMissingBonds1", "Missing Bonds", "Complete1", "", ""},
    {"CompleteMissingH1", "Missing Hydrogen Atoms", "Complete1", "", ""},
    {"Dump1", "Dump", "Utilities1", "", ""},
    {"Dump", "Connectivity", "Dump1", "", ""},
    {"DumpHydrogenBonds1", "Hydrogen Bonds", "Dump1", "d", ""},
    {"LoadOneFileforGeometricInformation1", "Geometric Information", "Dump1", "", ""},
    {"Find1", "Find", "Utilities1", "", ""},
    {"FindCloselyLocatedAtoms1", "Closely Located Atoms", "Find1", "", ""},
    {"ShowTERRecord1", "TER Record in PDB", "Find1", "", ""},
    {"FindIsolatedAtom1", "Isolated Atom", "Find1", "", ""},
    {"SmallInteratomicDistance1", "Small Interatomic Distance", "Find1", "", ""},
    {"Hatomwhichhastwobonds1", "H atom which has two bonds", "Find1", "", ""},

    // ---- Calculations ----
    {"Gamess1", "Firefly (PC GAMESS)", "Calculations1", "", ""},
    {"WinGamess1", "GAMESS (US)", "Calculations1", "", ""},
    {"Gaussian1", "Gaussian", "Calculations1", "", ""},
    {"GaussianUtilities1", "Gaussian Utilities", "Calculations1", "", ""},
    {"NEDAPAA1", "Firefly NBO/NEDA/PAA", "Calculations1", "h", ""},
    {"ONIOMLayers1", "ONIOM Layers", "Calculations1", "", ""},
    {"SIMOMMLayers1", "SIMOMM Layers", "Calculations1", "", ""},
    {"Tinker1", "TINKER-MM3", "Calculations1", "", ""},
    {"MOPAC", "MOPAC", "Calculations1", "", ""},
    {"UTChem1", "UTChem", "Calculations1", "", ""},
    {"Msms1", "MSMS", "Calculations1", "", ""},
    {"MolecularBox", "Molecular Box", "Calculations1", "c", ""},
    {"VanderWaalsVolume1", "Van der Waals Volume", "Calculations1", "", ""},

    // ---- FMO ----
    {"FMOInput1", "FMO 5.5 (Gamess) Control Panel", "FMO3", "", ""},
    {"SelectFMOVersion1", "Select FMO Version", "FMO3", "", ""},
    {"UseFMO41GUI1", "FMO 4.1 (GAMESS for 32bit Windows)", "SelectFMOVersion1", "r", "FMOVersion"},
    {"UseFMO53GUI1", "FMO 5.3 (GAMESS)", "SelectFMOVersion1", "r", "FMOVersion"},
    {"UseFMO54GUI1", "FMO 5.4 (since GAMESS 2020R1)", "SelectFMOVersion1", "r", "FMOVersion"},
    {"UseFMO55GUI1", "FMO 5.5 (since GAMESS 2021R1)", "SelectFMOVersion1", "rx", "FMOVersion"},
    {"FindNeighboringFragments1", "Find Neighboring Fragments", "FMO3", "", ""},
    {"LoadFMOoutputout1", "Load GAMESS/FMO Output", "FMO3", "", ""},
    {"MakeFMODifferenceFile1", "Make FMO Output Difference", "FMO3", "", ""},
    {"SavePIEDA1", "Save PIEDA in Gamess Output Format", "FMO3", "", ""},
    {"LocalStructureViewers1", "Local Structure Viewers", "FMO3", "", ""},
    {"LocalStructureViewer1", "# 1", "LocalStructureViewers1", "d", ""},
    {"LocalStructureViewer2", "# 2", "LocalStructureViewers1", "d", ""},
    {"LocalStructureViewer3", "# 3", "LocalStructureViewers1", "d", ""},
    {"LocalStructureViewer4", "# 4", "LocalStructureViewers1", "d", ""},
    {"PDBUtilities1", "PDB Utilities", "FMO3", "", ""},
    {"HighlightPDBResidue", "Residue Sequence Viewer", "PDBUtilities1", "d", ""},
    {"FindContactingWater1", "Find Contacting Waters", "PDBUtilities1", "", ""},
    {"FindContactingWatersMultiJobMode1", "Find Contacting Waters ( in Multi Job Mode )", "PDBUtilities1", "", ""},
    {"ExtractMODEL1", "Extract MODEL", "PDBUtilities1", "", ""},
    {"DeleteTERrecordserialnumberandRenumber1", "Delete TER Record Serial Number and Renumber", "PDBUtilities1", "", ""},
    {"MakeSerialNumberSerial1", "Make Serial Number Serial", "PDBUtilities1", "", ""},
    {"TranslatetoCenter1", "Translate to Center ( + Offset )", "PDBUtilities1", "", ""},
    {"PDBAtomNameFieldConverterforXleapAMBER1", "PDB Atom Name Field Converter (for Xleap/AMBER)", "PDBUtilities1", "", ""},
    {"AddHydrogenAtomstoPDBData1", "Add Hydrogen Atoms to Protein PDB by ATOM Record", "PDBUtilities1", "", ""},
    {"PointMutation1", "Point Mutation", "PDBUtilities1", "", ""},
    {"AddHydrogenAtomstoNucleicAcidPDBbyATOMRecord1", "Add Hydrogen Atoms to Nucleic Acid PDB by ATOM Record", "PDBUtilities1", "", ""},
    {"DeleteAlternateLocationAtomVariantinPDB1", "Delete Alternate Location ( Atom Variant ) of PDB", "PDBUtilities1", "", ""},
    {"RepairWrongAtomNameField", "PDB Atom Name Field Converter", "PDBUtilities1", "", ""},

    // ---- Tools ----
    {"AMBERInputFileMaker1", "TINKER-MM Input File Maker", "Tools1", "", ""},
    {"GaussianAMBERUtility1", "Gaussian/AMBER Utility", "Tools1", "", ""},
    {"NBOonSESUtilities1", "Gaussian NBO/PAA Visualizer", "Tools1", "h", ""},
    {"FireflyNEDAPAAUtility1", "Firefly NEDA/PAA Visualizer", "Tools1", "h", ""},
    {"CrossSectionController1", "Cross Section Controller", "Tools1", "d", ""},
    {"LoadUTChemOutput1", "Load UTChem Output", "Tools1", "", ""},
    {"LoadMSMSvert1", "Load MSMS vertex ( *.vert )", "Tools1", "", ""},
    {"Builders1", "Builders", "Tools1", "", ""},
    {"PeptideSequencer1", "Polypeptide Builder", "Builders1", "", ""},
    {"NucleotideSequencer1", "Polynucleotide Builder", "Builders1", "", ""},
    {"LoadGaussian1", "Load Gaussian", "Tools1", "", ""},
    {"LoadGaussianFormattedCheckpointforGeometry1", "Formatted Checkpoint for Geometry", "LoadGaussian1", "", ""},
    {"LoadGaussianCubesforMOsinMultiFileMode1", "Cubes for MOs ( in Multi File Drag-and-Drop Mode )", "LoadGaussian1", "", ""},
    {"GaussianCubeMOViewer1", "Cube for MO(s) ( in Single File Mode )", "LoadGaussian1", "", ""},
    {"GaussianNormalModeVibViewer1", "Output for Normal Mode Vib.", "LoadGaussian1", "", ""},
    {"GaussianCubeDensityViewer1", "Cube for Electron Density", "LoadGaussian1", "", ""},
    {"GaussianCubeElectrostaticPotViewer1", "Cube for Electrostatic Potential", "LoadGaussian1", "", ""},
    {"LoadGaussianCubeforIRCdata1", "Formatted Checkpoint for IRC", "LoadGaussian1", "", ""},
    {"LoadGaussianFormattedCheckFileforTrajectory1", "Formatted Checkpoint for Trajectory", "LoadGaussian1", "", ""},
    {"NMRShieldingTensor1", "NMR Shielding Tensor", "Tools1", "", ""},
    {"LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1", "WinGamess", "NMRShieldingTensor1", "", ""},
    {"LoadGaussianOutputforNMRShieldingTensor1", "Gaussian", "NMRShieldingTensor1", "", ""},
    {"LoadMOPAC1", "Load MOPAC", "Tools1", "", ""},
    {"LoadMOPACOutputforNormalModeVib1", "Output for Normal Mode Vibration", "LoadMOPAC1", "", ""},
    {"LoadMOPACOutputforOptimizedGeometry1", "Output for Optimized Geometry and MO", "LoadMOPAC1", "", ""},
    {"MOLevels1", "MO Levels Graphical Viewer", "Tools1", "", ""},
    {"GaussianMOLevelsGraphicalViewer1", "Alpha MO", "MOLevels1", "", ""},
    {"GAMESSGaussianMOLevelsGraphicalViewerBeta1", "Beta MO", "MOLevels1", "", ""},
    {"Viewers1", "Viewers", "Tools1", "", ""},
    {"NormalModeViewer1", "Nornal Mode Vib. Viewer", "Viewers1", "d", ""},
    {"MolecularOrbitalViewer1", "$VEC/Molecular Orbital Viewer", "Viewers1", "d", ""},
    {"ElDensandElPot1", "ElDens and ElPot Viewer", "Viewers1", "d", ""},
    {"CUBEMOViewer1", "CUBE/Molecular Orbital Viewer", "Viewers1", "d", ""},
    {"IRCDataViewer1", "IRC Data Viewer", "Viewers1", "d", ""},
    {"PESScanViewer1", "PES Scan Data Viewer", "Viewers1", "d", ""},
    {"GamessMDTrajectoryViewer1", "Gamess MD Trajectory Viewer", "Viewers1", "d", ""},
    {"ADMPBOMDTrajectoryViewer1", "Gaussian ADMP/BOMD Trajectory Viewer", "Viewers1", "d", ""},
    {"NMRDataViewer1", "NMR Data Viewer", "Viewers1", "d", ""},

    // ---- Miscellaneous ----
    {"Verbose1", "Verbose", "Miscellaneous1", "c", ""},
    {"ShowMenu1", "Show", "Miscellaneous1", "", ""},
    {"ShowHydrogenBonds1", "Hydrogen Bonds", "ShowMenu1", "cd", ""},
    {"ShowDipoleMoment1", "Dipole Moment", "ShowMenu1", "cd", ""},
    {"ShowAtomNumber1", "Numeric Labels", "ShowMenu1", "c", ""},
    {"ShowSelectedAtomNumber1", "Selected Atom Number", "ShowMenu1", "cx", ""},
    {"ShowAtomSymbols1", "Atomic Symbols", "ShowMenu1", "c", ""},
    {"ShowatomsitelabelofCIF1", "_atom_site_label of CIF", "ShowMenu1", "cd", ""},
    {"Worksheet1", "Worksheet", "Miscellaneous1", "", ""},
    {"ShowWorksheet", "Show", "Worksheet1", "", ""},
    {"EraseWorksheet", "Erase", "Worksheet1", "", ""},
    {"SkipHydrogenBondDetection1", "Skip Hydrogen Bond Detection", "Miscellaneous1", "cx", ""},
    {"PickOutSpecifiedAtom1", "Highlight Specified Atom", "Miscellaneous1", "d", ""},
    {"SummarizeEnergyChangesDuring1", "Summarize Energy/Grad/Geometry Changes", "Miscellaneous1", "", ""},
    {"InvokeMolekel1", "Invoke Molekel", "Miscellaneous1", "", ""},
    {"PeriodicTable1", "Periodic Table of the Elements", "Miscellaneous1", "", ""},
    {"ShowPeriodicTable1", "Ordinary Type", "PeriodicTable1", "", ""},
    {"ShowPeriodicTable2", "In Kanji ( Traditional Chinese Characters )", "PeriodicTable1", "", ""},

    // ---- Preferences ----
    {"MolecularModel1", "Molecular Model", "Preferences1", "", ""},
    {"AtomProperties1", "Atom Properties", "MolecularModel1", "", ""},
    {"BondProperties1", "Bond Properties", "MolecularModel1", "", ""},
    {"GraphicsQuality21", "Graphics Quality", "MolecularModel1", "", ""},
    {"DotSurfaceProperties1", "Molecular Surface Properties", "Preferences1", "d", ""},
    {"IsosurfaceProperties1", "Isosurface Properties", "Preferences1", "d", ""},
    {"MOProperties", "Molecular Orbital Properties", "Preferences1", "", ""},
    {"OtherPreferences1", "Other Preferences", "Preferences1", "", ""},
    {"OpenGL1", "OpenGL", "OtherPreferences1", "", ""},
    {"ArrowProperties1", "Arrow Properties", "OtherPreferences1", "", ""},
    {"LabelProperties1", "Label Properties", "OtherPreferences1", "", ""},
    {"Background1", "Background Color", "OtherPreferences1", "", ""},
    {"MousePickingSensitivity1", "Mouse Picking Sensitivity", "OtherPreferences1", "", ""},
    {"SpinningRate1", "Spinning Rate", "OtherPreferences1", "", ""},
    {"LocationofExternalPrograms1", "External Programs", "Preferences1", "", ""},
    {"ShowOnlySymmetryUniqueforGAMESS1", "Show Only Symmetry Unique (for GAMESS)", "Preferences1", "c", ""},
    {"GaussianOutputCoordinate1", "Gaussian Coordinate System : Input Orientation", "Preferences1", "rx", "GaussCoord"},
    {"GaussianOutputCoordinate2", "Gaussian Coordinate System : Standard Orientation", "Preferences1", "r", "GaussCoord"},
    {"LinuxMode1", "Linux-WINE Mode", "Preferences1", "c", ""},
    {"ResetCurrentDirectoryofPDB1", "Reset Current Directory of PDB", "Preferences1", "", ""},
    {"PrefSep1", "-", "Preferences1", "-", ""},
    {"SavePreferences1", "Save Current Preferences to Vexil.ini", "Preferences1", "", ""},
    {"LoadDefaultPreferences1", "Load Default Preferences ( DefaultVexil.ini )", "Preferences1", "", ""},
    {"SavePositionandSize1", "Save Position and Size of MainForm and Worksheet", "Preferences1", "", ""},

    // ---- About ----
    {"AboutVexil", "About Vexil", "About1", "", ""},
    {"WineskinApp1", "Vexil on Mac", "About1", "", ""},
    {"WithWINEonUbuntu1", "Vexil on Linux", "About1", "", ""},
    {"OpenGLTest1", "OpenGL Test", "About1", "", ""},
    {"MetaballOption1", "Metaball Option", "About1", "", ""},
};

bool Has(const char* flags, char f) { return std::strchr(flags, f) != nullptr; }

// Items with a shortcut key or a hint.
struct MenuKeyRow {
    const char* Name;
    const char* Shortcut;
    const char* Hint;
};
const MenuKeyRow kMenuKeys[] = {
    {"Save", "Ctrl+S", "-- disabled for PDB containing ATOM record or non-PDB --"},
    {"DumpDiff1", "", "Superimpose two molecules as closely as possible, before dump."},
    {"DumpDiff2", "", "Two molecules should have identical connectivity. "},
    {"DifferentColorforEachMolecule1", "", "1st molecule = Red,  2nd molecule = Light Green"},
};

}  // namespace

std::span<const MenuRow> MenuTable() { return {std::begin(kMenu), std::end(kMenu)}; }

std::string MenuItemPath(std::string_view name) {
    std::string path;
    for (std::string_view at = name; !at.empty();) {
        const auto row = std::find_if(std::begin(kMenu), std::end(kMenu), [&](const MenuRow& r) { return r.Name == at; });
        if (row == std::end(kMenu)) return {};
        path = path.empty() ? "\"" + std::string(row->Caption) + "\"" : std::string(row->Caption) + " > " + path;
        at = row->Parent;
    }
    return path;
}

void LoadMenuTable(MenuState& menu) {
    for (const MenuRow& r : kMenu) {
        MenuItem it;
        it.Name = r.Name;
        it.Caption = r.Caption;
        it.Parent = r.Parent;
        it.Radio = Has(r.Flags, 'r');
        it.Checkable = Has(r.Flags, 'c') || it.Radio;
        it.Group = r.Group;
        it.RadioUnchecks = it.Radio && Has(r.Flags, 'u');
        it.Checked = Has(r.Flags, 'x');
        it.Enabled = !Has(r.Flags, 'd');
        it.Visible = !Has(r.Flags, 'h');
        for (const MenuKeyRow& k : kMenuKeys) {
            if (std::strcmp(k.Name, r.Name) != 0) continue;
            it.Shortcut = k.Shortcut;
            it.Hint = k.Hint;
        }
        menu.Define(it);
    }
}

void ToggleMenuItem(MenuState& menu, const char* name) {
    const MenuItem* it = menu.Find(name);
    if (!it || !it->Checkable) return;
    if (!it->Radio) {
        menu.SetChecked(name, !it->Checked);
        return;
    }
    if (it->RadioUnchecks && it->Checked) {
        menu.SetChecked(name, false);
        return;
    }
    const std::string group = it->Group;
    for (const std::string& other : menu.Order()) {
        const MenuItem* o = menu.Find(other);
        if (o && o->Radio && o->Group == group && other != name) menu.SetChecked(other, false);
    }
    menu.SetChecked(name, true);
}

// ---- what a grey item waits for ----
// An item greyed for a missing outside program says so itself (MenuItem::Why,
// naming Preferences > External Programs); these are the reasons of the state
// of the model, the outputs read and the windows open. Each reason stands
// beside the condition it names, read from the session: the item is grey
// only while that condition does not hold. Where the enabling is the
// condition itself, it is set from this row (EnableAsWaitedFor), so the
// words and the state cannot part.
namespace {

bool ModelThere(const Session& s) { return s.Mol.MaxAtmNum > 0; }
// A second molecule appended to the first (atoms past FirstMaxAtmNum).
bool SecondThere(const Session& s) { return s.Mol.FirstMaxAtmNum > 0 && s.Mol.MaxAtmNum > s.Mol.FirstMaxAtmNum; }
bool PairThere(const Session& s) { return SecondThere(s) && s.Mol.MaxAtmNum == 2 * s.Mol.FirstMaxAtmNum; }
bool ProteinPdbThere(const Session& s) { return s.Mol.AtomRecordCount > 0 && s.Mol.ProteinPDB; }
bool SurfaceThere(const Session& s) { return s.Scene.Styles.PAAVertexCount > 0; }
bool DensityGridThere(const Session& s) { return s.Orbitals.CubeDensityLoaded || s.Orbitals.PotentialLoaded; }
// A window whose open state is kept by its item alone: it is grey while the
// window shows and for no other reason, so with no such window open the
// condition holds.
bool OnlyItsOwnWindow(const Session&) { return true; }
template <int N>
bool LocalViewerFreeFor(const Session& s) {
    return ModelThere(s) && !LocalViewerOpen(s, N);
}

constexpr const char* kGreyModel = "Waits for a molecular model: File > Load New PDB File or Load New Structure.";
// A model rewritten from its atoms (Complete > Missing Hydrogen Atoms writes
// every atom back as a HETATM record) keeps no residue names or chains, nor
// does a file whose ATOM records no TER record follows: the reader takes
// them as HETATM records.
constexpr const char* kGreyProtein =
    "Waits for a protein model with the ATOM records of its PDB file (residues and chains): File > Load New PDB "
    "File, of a file with a TER record (with its serial number) after its ATOM records: those of a file with none "
    "are read as HETATM records. A model completed by Utilities > Complete > Missing Hydrogen Atoms keeps its "
    "atoms but not their ATOM records; FMO > PDB Utilities > Add Hydrogen Atoms to Protein PDB by ATOM Record "
    "writes a file that keeps them.";
constexpr const char* kGreySecond =
    "Waits for a second molecule: File > Load and Append Another Molecule, or Utilities > Geometric Comparison.";
constexpr const char* kGreySurface = "Waits for a molecular surface made by Calculations > MSMS.";
constexpr const char* kGreyOwnWindow = "Waits for its open window to close.";
constexpr const char* kGreyPair =
    "Waits for two molecules of the same atoms: Utilities > Geometric Comparison > Load Two Molecules.";
constexpr const char* kGreyLocalViewer =
    "Waits for a molecular model (any model: the local structure is defined in the viewer), or for this viewer to "
    "close.";
constexpr const char* kGreyDensity =
    "Waits for an electron density or potential grid: a cube file, a GAMESS punch file for ElDens and ElPot, or a "
    "density calculated in the $VEC/Molecular Orbital Viewer.";

struct GreyRow {
    const char* Name;
    const char* Reason;
    bool (*Holds)(const Session&);  // what the reason waits for is there
};

// Sorted by name for the look-up.
constexpr GreyRow kGreyRows[] = {
    {"ADMPBOMDTrajectoryViewer1",
     "Waits for a Gaussian ADMP or BOMD trajectory read from its formatted checkpoint: Tools > Load Gaussian > "
     "Formatted Checkpoint for Trajectory.",
     [](const Session& s) { return !s.Traj.TrajX.empty(); }},
    {"AdjustRelativeDistance1", kGreyOwnWindow,
     [](const Session& s) { return !s.Windows.AdjustPositionWindowOpen; }},
    {"AlignFourAtoms1", kGreySecond, SecondThere},
    {"ArrowProperties1", kGreyOwnWindow, OnlyItsOwnWindow},
    {"AtomProperties1",
     "Waits for a molecular model drawn as Ball and Stick (Models > Ball and Stick), or for its open window to close.",
     [](const Session& s) { return ModelThere(s) && s.Mol.StyleBallAndStick; }},
    {"Background1", kGreyOwnWindow, OnlyItsOwnWindow},
    {"BondProperties1",
     "Waits for a molecular model drawn as Models > Ball and Stick or Models > Stick, or for its open window to "
     "close.",
     [](const Session& s) { return ModelThere(s) && (s.Mol.StyleBallAndStick || s.Mol.StyleStick); }},
    {"BoxDrawer1", kGreyOwnWindow, OnlyItsOwnWindow},
    {"CUBEMOViewer1", "Waits for a cube file of orbitals or a GAMESS punch file read for cube orbitals.",
     [](const Session& s) { return s.Orbitals.CubeMOFound; }},
    {"CalculateRMSD1", kGreyPair, PairThere},
    {"CrossSectionController1",
     "Waits for a cube grid shown in the CUBE/Molecular Orbital Viewer or the ElDens and ElPot Viewer.",
     [](const Session& s) { return s.Orbitals.CubeMOFound || DensityGridThere(s); }},
    {"DotSurfaceProperties1", kGreySurface, SurfaceThere},
    {"DotSurfaceandWire1", kGreySurface, SurfaceThere},
    {"DumpDiff1", kGreySecond, SecondThere},
    {"DumpDiff2", "Waits for a second molecule whose CONECT records match the first one's.",
     [](const Session& s) { return SecondThere(s) && IdenticalConectRecord(s.Mol); }},
    {"DumpHydrogenBonds1",
     "Waits for hydrogen bonds found in the model. Miscellaneous > Skip Hydrogen Bond Detection (checked in a fresh "
     "program folder) must be unchecked when the model loads; Miscellaneous > Show > Hydrogen Bonds then shows them.",
     [](const Session& s) { return HydrogenBondsFound(s.Mol); }},
    {"ElDensandElPot1", kGreyDensity, DensityGridThere},
    {"FMOInput1", "Waits for a molecular model, or for the open FMO control panel to close.",
     [](const Session& s) { return ModelThere(s) && !s.Windows.FMOPanelOpen; }},
    {"FindNeighboringFragments1", "Waits for an FMO fragmentation of the model, or for its open window to close.",
     [](const Session& s) { return s.Fmo.NumFrag > 0; }},
    {"Gamess1", "Waits for a molecular model, or for the open GAMESS input window to close.",
     [](const Session& s) { return ModelThere(s) && !s.Gamess.Form12; }},
    {"GamessMDTrajectoryViewer1", "Waits for a GAMESS MD trajectory: File > Load New GAMESS > Gamess MD.",
     [](const Session& s) { return !s.Md.MDX.empty(); }},
    {"Gaussian1", "Waits for a molecular model, or for the open Gaussian window to close.", ModelThere},
    {"GraphicsQuality21", kGreyOwnWindow, OnlyItsOwnWindow},
    {"HighlightPDBResidue",
     "Waits for a model with the residues of its PDB file (File > Load New PDB File), or for its open window to "
     "close. The file needs a TER record (with its serial number) after its ATOM records: those of a file with "
     "none are read as HETATM records. A model completed by Utilities > Complete > Missing Hydrogen Atoms keeps "
     "no residues.",
     [](const Session& s) { return !s.Mol.ResSeqPDB.empty() && !s.Scene.ResidueHighlightActive; }},
    {"IRCDataViewer1",
     "Waits for an IRC path: File > Load New GAMESS > Firefly IRC and Gamess IRC, or Tools > Load Gaussian > "
     "Formatted Checkpoint for IRC.",
     [](const Session& s) { return !s.Irc.IRCX.empty(); }},
    {"IsosurfaceProperties1",
     "Waits for an electron density or potential grid (its colours are those of the ElDens and ElPot Viewer's "
     "isosurfaces), or for its open window to close.",
     DensityGridThere},
    {"LabelProperties1", kGreyOwnWindow, OnlyItsOwnWindow},
    {"LeastSquaresFit1", kGreyPair, PairThere},
    {"LoadFMOoutputout1", "Waits for its open FMO result windows to close.", OnlyItsOwnWindow},
    {"LocalStructureViewer1", kGreyLocalViewer, LocalViewerFreeFor<1>},
    {"LocalStructureViewer2", kGreyLocalViewer, LocalViewerFreeFor<2>},
    {"LocalStructureViewer3", kGreyLocalViewer, LocalViewerFreeFor<3>},
    {"LocalStructureViewer4", kGreyLocalViewer, LocalViewerFreeFor<4>},
    {"MOPAC", "Waits for a molecular model, or for the open MOPAC window to close.", ModelThere},
    // The colours and marble size it edits are settings, kept with or without
    // orbitals: only its own window greys it.
    {"MOProperties", kGreyOwnWindow, OnlyItsOwnWindow},
    {"MolecularOrbitalViewer1", "Waits for orbitals: a GAMESS punch file ($VEC) or a MOPAC output.",
     [](const Session& s) { return !s.Orbitals.MOCoef.empty() && !s.Windows.MOViewerOpen; }},
    {"NMRDataViewer1",
     "Waits for NMR shielding tensors: Tools > NMR Shielding Tensor > Gaussian (a Gaussian NMR output) or Tools > "
     "NMR Shielding Tensor > WinGamess (a GAMESS GIAO output).",
     [](const Session& s) { return !s.Nmr.NMRShielding.empty(); }},
    {"NormalModeViewer1",
     "Waits for normal modes, or for its open window to close: a Gaussian frequency output read by Tools > Load "
     "Gaussian > Output for Normal Mode Vib. (File > Load New Gaussian Output, by contrast, reads its geometry "
     "alone), a MOPAC one by Tools > Load MOPAC > Output for Normal Mode Vibration, or a GAMESS punch file by File > "
     "Load New GAMESS > Punch ( *.pun/*.dat ) for Normal Mode Vibration.",
     [](const Session& s) { return !s.Vib.VibFrequency.empty() && !s.Frames.NormalModeViewerOpen; }},
    {"PESScanViewer1",
     "Waits for a relaxed PES scan: File > Load New GAMESS > Extract Optimized Geometries from Firefly Relaxed PES "
     "Scan.",
     [](const Session& s) { return s.Frames.PESPointCount > 0 && !s.Frames.PESViewerOpen; }},
    {"PickOutSpecifiedAtom1", kGreyModel, ModelThere},
    {"PointMutation1", "Waits for a protein model, or for its open window to close.",
     [](const Session& s) { return s.Mol.ProteinPDB; }},
    {"ReassignAtomNumbers", "Waits for a molecular model, or for its open window to close.", ModelThere},
    {"ResetTranslation1", "Waits for the model to be moved sideways (Alt and drag in the view).",
     [](const Session& s) { return s.View.ViewShiftX != 0 || s.View.ViewShiftY != 0; }},
    {"Save",
     "Waits for a model that a file can be written back to: a PDB file with ATOM records is not rewritten, and a "
     "model from no file is saved once with File > Save As.",
     [](const Session& s) {
         return ModelThere(s) && !s.Load.SaveFileName.empty() && !s.Load.SaveKeepsAtomRecords;
     }},
    {"SaveAsGamess", "Waits for a GAMESS input made in Calculations > Firefly (PC GAMESS) or GAMESS (US).",
     [](const Session& s) { return s.Gamess.Form12 != nullptr; }},
    {"SecondaryStructureVisibility1", "Waits for a protein drawn as Wire colored by secondary structure.",
     [](const Session& s) { return s.Mol.StyleWire && s.Menu.Checked("WirecoloredbySecondaryStructure1"); }},
    {"SeeThrough1", kGreySurface, SurfaceThere},
    {"SeeThrough2", kGreySurface, SurfaceThere},
    {"ShowDipoleMoment1", "Waits for a dipole moment read from a GAMESS, Gaussian or MOPAC output.",
     [](const Session& s) { return s.Gamess.DipoleLoaded; }},
    {"ShowHydrogenBonds1",
     "Waits for a model loaded while Miscellaneous > Skip Hydrogen Bond Detection is unchecked (it is checked in a "
     "fresh program folder): uncheck it and load the model again.",
     [](const Session& s) { return HydrogenBondsSearched(s.Mol); }},
    {"ShowatomsitelabelofCIF1", "Waits for a model read from a CIF file.",
     [](const Session& s) { return !s.Mol.AtomSiteLabel.empty(); }},
    {"SummarizeEnergyChangesDuring1", kGreyOwnWindow, OnlyItsOwnWindow},
    {"TetrahedronDrawer1", kGreyOwnWindow, OnlyItsOwnWindow},
    {"TrapezoidalQuad1",
     "Waits for protein residues found from the bonds, which needs the hydrogens on the backbone nitrogens: add "
     "them with Utilities > Complete > Missing Hydrogen Atoms, its \"Add hydrogen only to atom in HETATM record.\" "
     "unchecked, or with FMO > PDB Utilities > Add Hydrogen Atoms to Protein PDB by ATOM Record and load the file "
     "it writes.",
     [](const Session& s) { return ResiduesFoundFromBonds(s.Mol); }},
    {"Undo1", "Waits for an edit of the model to undo.",
     [](const Session& s) { return !s.Mol.UndoRecordList.empty(); }},
    {"ViewController1", kGreyOwnWindow, OnlyItsOwnWindow},
    {"WinGamess1", "Waits for a molecular model, or for the open GAMESS input window to close.",
     [](const Session& s) { return ModelThere(s) && !s.Gamess.Form12; }},
    {"WireColoredbyChainIDOptions1", "Waits for a protein drawn as Wire colored by quaternary structure.",
     [](const Session& s) { return s.Mol.StyleWire && s.Menu.Checked("WirecoloredbychainID1"); }},
    {"WirecoloredbySecondaryStructure1", kGreyProtein, ProteinPdbThere},
    {"WirecoloredbychainID1", kGreyProtein, ProteinPdbThere},
};

const GreyRow* FindGreyRow(std::string_view name) {
    const auto it = std::lower_bound(std::begin(kGreyRows), std::end(kGreyRows), name,
                                     [](const GreyRow& r, std::string_view n) { return std::string_view(r.Name) < n; });
    return it != std::end(kGreyRows) && it->Name == name ? it : nullptr;
}

}  // namespace

std::string_view GreyReason(std::string_view name) {
    const GreyRow* r = FindGreyRow(name);
    return r ? std::string_view(r->Reason) : std::string_view();
}

bool WaitedForIsThere(const Session& s, std::string_view name) {
    const GreyRow* r = FindGreyRow(name);
    return !r || r->Holds(s);
}

void EnableAsWaitedFor(Session& s, std::string_view name) { s.Menu.SetEnabled(name, WaitedForIsThere(s, name)); }

std::string_view ItemTip(const MenuItem& item) {
    if (!item.Enabled) {
        if (!item.Why.empty()) return item.Why;
        if (const std::string_view reason = GreyReason(item.Name); !reason.empty()) return reason;
    }
    return item.Hint;
}

}  // namespace vx
