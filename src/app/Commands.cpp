#include "app/Commands.h"

#include <iterator>

#include "app/MainServices.h"
#include "app/ModelTools.h"
#include "app/SettingsReader.h"
#include "app/SettingsWriter.h"
#include "edit/EditModes.h"
#include "edit/EditToolBox.h"
#include "edit/IsolatedAtoms.h"
#include "edit/PrincipalAxes.h"
#include "edit/WholeMolecule.h"
#include "io/CartesianReaders.h"
#include "io/CifReader.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/PdbLoader.h"
#include "io/SaveCommands.h"
#include "io/XyzReader.h"
#include "model/Rebuild.h"
#include "model/HydrogenBonds.h"
#include "render/Labels.h"
#include "render/StyleCommands.h"
#include "render/ViewControl.h"

namespace vx {

namespace {

// One row per menu item whose handler is core logic.
const CommandRow kCommands[] = {
    {"LoadDefaultPreferences1", LoadDefaultPreferences1Click},
    {"SavePreferences1", [](Session& s) { SavePreferences1Click(s); }},
    {"New1", &New1Click},
    {"LoadNewVCC1", LoadNewVCC1Click},
    {"LoadNewCartesianCoordinateFilecc1cc21", LoadNewCartesianCoordinateFilecc1cc21Click},
    {"Save", SaveClick},
    {"SaveAsPDB", SaveAsPDBClick},
    {"SaveAsCC2", SaveAsCC2Click},
    {"SaveasWebLab1", SaveasWebLab1Click},
    {"SaveAsVCC", SaveAsVCCClick},
    {"ShowDipoleMoment1", ShowDipoleMoment1Click},
    {"LoadNewFreeFormattedXYZFilexyz1", LoadNewFreeFormattedXYZFilexyz1Click},
    {"LoadNewMDLMOLFilemol1", LoadNewMDLMOLFilemol1Click},
    {"LoadNewTriposMol2Filemol21", LoadNewTriposMol2Filemol21Click},
    {"LoadNewCIFFilecif1", LoadNewCIFFilecif1Click},
    {"DumpHydrogenBonds1", DumpHydrogenBonds1Click},
    {"ShowHydrogenBonds1", ShowHydrogenBonds1Click},
    {"SkipHydrogenBondDetection1", SkipHydrogenBondDetection1Click},
    {"Undo1", Undo1Click},
    {"CompleteMissingBonds1", CompleteMissingBonds1Click},
    // Whole-molecule transforms
    {"MoveToCenter1", Movetocenter1Click},
    {"Movespecifiedatomtocenter1", Movespecifiedatomtocenter1Click},
    {"ConverttoEnantiomer1", ConverttoEnantiomer1Click},
    {"ReflectioninYZPlanemirrorimage1", ReflectioninYZPlanemirrorimage1Click},
    {"ReflectioninZXPlanemirrorimage1", ReflectioninZXPlanemirrorimage1Click},
    {"ToPrincipalAxes", ToPrincipalAxesClick},
    {"AdjusttoXYPlane", AdjusttoXYPlaneClick},
    {"AdjusttoXZPlane", AdjusttoXZPlaneClick},
    {"AdjusttoYZPlanesigmavplane1", AdjusttoYZPlanesigmavplane1Click},
    {"AdjusttoXAxisprincipalrotationaxis1", AdjusttoXAxisprincipalrotationaxis1Click},
    {"AdjusttoYXLine1", AdjusttoYXLine1Click},
    // Edit modes
    {"MoveAtom", [](Session& s) { EditModeItemClick(s, "MoveAtom"); }},
    {"DeleteAtom", [](Session& s) { EditModeItemClick(s, "DeleteAtom"); }},
    {"ChangeAtom", [](Session& s) { EditModeItemClick(s, "ChangeAtom"); }},
    {"AddHydrogen", [](Session& s) { EditModeItemClick(s, "AddHydrogen"); }},
    {"MakeBond", [](Session& s) { EditModeItemClick(s, "MakeBond"); }},
    {"DeleteBond", [](Session& s) { EditModeItemClick(s, "DeleteBond"); }},
    {"MoveGroupAlongBond1", [](Session& s) { EditModeItemClick(s, "MoveGroupAlongBond1"); }},
    {"MoveGroupwithAngleChange1", [](Session& s) { EditModeItemClick(s, "MoveGroupwithAngleChange1"); }},
    {"RotateGroupAroundBond1", [](Session& s) { EditModeItemClick(s, "RotateGroupAroundBond1"); }},
    {"AddMethyl", [](Session& s) { EditModeItemClick(s, "AddMethyl"); }},
    {"AddSP2", [](Session& s) { EditModeItemClick(s, "AddSP2"); }},
    {"AddSP1", [](Session& s) { EditModeItemClick(s, "AddSP1"); }},
    {"AddPhenyl", [](Session& s) { EditModeItemClick(s, "AddPhenyl"); }},
    {"AddGlycosyl", [](Session& s) { EditModeItemClick(s, "AddGlycosyl"); }},
    {"AddOH", [](Session& s) { EditModeItemClick(s, "AddOH"); }},
    {"AddFormyl", [](Session& s) { EditModeItemClick(s, "AddFormyl"); }},
    {"AddNH2", [](Session& s) { EditModeItemClick(s, "AddNH2"); }},
    {"UserDefined1", [](Session& s) { EditModeItemClick(s, "UserDefined1"); }},
    {"ModifyBondLength1", [](Session& s) { EditModeItemClick(s, "ModifyBondLength1"); }},
    {"ModifyBondAngle1", [](Session& s) { EditModeItemClick(s, "ModifyBondAngle1"); }},
    {"ModifyDihedralAngle", [](Session& s) { EditModeItemClick(s, "ModifyDihedralAngle"); }},
    {"AlignFourAtoms1", AlignFourAtoms1Click},
    {"EnableSafetyMode1", EnableSafetyMode1Click},
    {"ShowEditToolBox1", ShowEditToolBox1Click},
    {"InteratomicDistance1", InteratomicDistance1Click},
    {"BondAngle1", BondAngle1Click},
    {"DihedralAngle1", DihedralAngle1Click},
    // Model tools
    {"Dump", DumpClick},
    {"ShowTERRecord1", ShowTERRecord1Click},
    {"FindIsolatedAtom1", FindIsolatedAtom1Click},
    {"SmallInteratomicDistance1", SmallInteratomicDistance1Click},
    {"Hatomwhichhastwobonds1", Hatomwhichhastwobonds1Click},
    {"CalculateRMSD1", CalculateRMSD1Click},
    {"MolecularBox", MolecularBoxClick},
    {"ShowOnlySymmetryUniqueforGAMESS1", ShowOnlySymmetryUniqueforGAMESS1Click},
    {"DifferentColorforEachMolecule1", DifferentColorforEachMolecule1Click},
    {"EraseWorksheet", EraseWorksheetClick},
    // Tools and windows that other parts of the program build
    {"DumpDiff1", DumpDiff1Click},
    {"DumpDiff2", DumpDiff2Click},
    {"LeastSquaresFit1", LeastSquaresFit1Click},
    {"VanderWaalsVolume1", VanderWaalsVolume1Click},
    {"PickOutSpecifiedAtom1", PickOutSpecifiedAtom1Click},
    {"ReassignAtomNumbers", ReassignAtomNumbersClick},
    {"FindContactingWater1", FindContactingWater1Click},
    {"FindContactingWatersMultiJobMode1", FindContactingWatersMultiJobMode1Click},
    {"ExtractMODEL1", ExtractMODEL1Click},
    {"DeleteTERrecordserialnumberandRenumber1", DeleteTERrecordserialnumberandRenumber1Click},
    {"MakeSerialNumberSerial1", MakeSerialNumberSerial1Click},
    {"FindNeighboringFragments1", FindNeighboringFragments1Click},
    // The view
    {"Zoom01", Zoom01Click},
    {"ResetZoom1", ResetZoom1Click},
    {"ResetTranslation1", ResetTranslation1Click},
    {"AutoZoom1", AutoZoom1Click},
    {"ViewalongXAxis1", ViewalongXAxis1Click},
    {"ViewalongYAxis1", ViewalongYAxis1Click},
    {"ViewalongZAxis1", ViewalongZAxis1Click},
    {"OrthographicProjection1", OrthographicProjection1Click},
    {"ShowCoordinateAxis1", ShowCoordinateAxis1Click},
    {"ShowGuides1", ShowGuides1Click},
    // Atom labels
    {"ShowAtomNumber1", ShowAtomNumber1Click},
    {"ShowAtomSymbols1", ShowAtomSymbols1Click},
    {"ShowatomsitelabelofCIF1", ShowatomsitelabelofCIF1Click},
    // Solid styles
    {"BallAndStick1", BallAndStick1Click},
    {"CPK1", CPK1Click},
    {"Stick1", Stick1Click},
    // See-through and wire styles, chain and secondary-structure visibility
    {"SeeThrough1", SeeThrough1Click},
    {"SeeThrough2", SeeThrough2Click},
    {"Wire1", Wire1Click},
    {"RainbowWire1", RainbowWire1Click},
    {"WirecoloredbychainID1", WirecoloredbychainID1Click},
    {"WirecoloredbySecondaryStructure1", WirecoloredbySecondaryStructure1Click},
    {"DotSurfaceandWire1", DotSurfaceandWire1Click},
    {"TrapezoidalQuad1", TrapezoidalQuad1Click},
    {"WireColoredbyChainIDOptions1", WireColoredbyChainIDOptions1Click},
    {"ShowAlphaHelixRed1", SecondaryStructureItemClick},
    {"ShowBetaSheetYellow1", SecondaryStructureItemClick},
    {"ShowBetaTurnGreen1", SecondaryStructureItemClick},
    {"ShowBackbonewhite1", SecondaryStructureItemClick},
};

}  // namespace

CommandFn FindCommand(std::string_view itemName) {
    for (const auto& row : kCommands)
        if (row.Run && itemName == row.Name) return row.Run;
    return nullptr;
}

}  // namespace vx
