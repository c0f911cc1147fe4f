#include "io/IoCommands.h"

#include "io/AtomRenumbering.h"
#include "io/CartesianReaders.h"
#include "io/CifReader.h"
#include "io/GamessCube.h"
#include "io/GamessCubeOrbitals.h"
#include "io/GamessOrbitals.h"
#include "io/GamessOutput.h"
#include "io/GamessPunch.h"
#include "io/GamessMdTrajectory.h"
#include "io/GamessPunchGroups.h"
#include "io/GamessInputReader.h"
#include "io/GaussianOutput.h"
#include "io/IrcData.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/PdbLoader.h"
#include "io/PesScanOutput.h"
#include "io/SaveCommands.h"
#include "io/SecondMolecule.h"
#include "io/SecondPlacement.h"
#include "io/TinkerReader.h"
#include "io/TwoMoleculeDrop.h"
#include "io/UTChemReader.h"
#include "io/UserSubstituents.h"
#include "io/XyzReader.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterIoCommands(CommandTable& t) {
    t.Add("New1", New1Click);
    t.Add("LoadNewFreeFormattedXYZFilexyz1", LoadNewFreeFormattedXYZFilexyz1Click);
    t.Add("LoadNewMDLMOLFilemol1", LoadNewMDLMOLFilemol1Click);
    t.Add("LoadNewTriposMol2Filemol21", LoadNewTriposMol2Filemol21Click);
    t.Add("LoadNewCIFFilecif1", LoadNewCIFFilecif1Click);
    t.Add("LoadNewGamessOutput", LoadNewGamessOutputClick);
    t.Add("LoadNewGAMESSPunch", LoadNewGAMESSPunchClick);
    t.Add("LoadNewGAMESSPunchpunforMolecularOrbitals1", LoadNewGAMESSPunchpunforMolecularOrbitals1Click);
    t.Add("LoadNewGAMESSPunchpunforElDensElPot1", LoadNewGAMESSPunchpunforElDensElPot1Click);
    t.Add("LoadNewGAMESSPunchpunforCubeMO", LoadNewGAMESSPunchpunforCubeMOClick);
    t.Add("LoadNewGAMESSInput1", LoadNewGAMESSInput1Click);
    t.Add("LoadNewGAMESSIRCdatairc1", LoadNewGAMESSIRCdatairc1Click);
    t.Add("LoadNewPCGAMESSOutputoutforPESScan1", LoadNewPCGAMESSOutputoutforPESScan1Click);
    t.Add("GamessMDxyztrj1", LoadGamessMDTrajectory);
    t.Add("LoadNewGaussian", LoadNewGaussianClick);
    t.Add("LoadNewVCC1", LoadNewVCC1Click);
    t.Add("LoadNewCartesianCoordinateFilecc1cc21", LoadNewCartesianCoordinateFilecc1cc21Click);
    t.Add("LoadNewTinkerXYZ", LoadNewTinkerXYZClick);
    t.Add("LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1", LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1Click);
    t.Add("GetHESSgroupfromGAMESSPunchpun1", GetHESSgroupfromGAMESSPunchpun1Click);
    t.Add("GetVECgroupMolecularOrbitalfromGAMESSPunchpun1", GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click);
    t.Add("LoadUTChemOutput1", LoadUTChemOutputatom1Click);
    // A second molecule
    t.Add("Rendezvous2", Rendezvous2Click);
    t.Add("Rendezvous", RendezvousClick);
    t.Add("AdjustRelativeDistance1", AdjustRelativeDistance1Click);
    t.Add("LoadTwoFilesforGeometryComparison1", LoadTwoFilesforGeometryComparison1Click);
    t.Add("LoadOneFileforGeometricInformation1", LoadOneFileforGeometricInformation1Click);
    // Saving
    t.Add("Save", SaveClick);
    t.Add("SaveAsPDB", SaveAsPDBClick);
    t.Add("SaveasWebLab1", SaveasWebLab1Click);
    t.Add("SaveAsCC2", SaveAsCC2Click);
    t.Add("SaveAsVCC", SaveAsVCCClick);
    t.Add("Substituent1", Substituent1Click);
    t.Add("ReassignAtomNumbers", ReassignAtomNumbersClick);
    t.Add("ShowDipoleMoment1", ShowDipoleMoment1Click);
}

}  // namespace vx
