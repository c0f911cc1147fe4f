/*
 * Binds command names to the functions that save a GAMESS input and load GAMESS, Firefly and
 * Gaussian results. Each name is paired with a function that receives the session; the reading and
 * writing itself lies in the modules included below.
 */
#include "gamess/GamessCommands.h"

#include "gamess/GamessCube.h"
#include "gamess/GamessCubeOrbitals.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessInputReader.h"
#include "gamess/GamessMdTrajectory.h"
#include "gamess/GamessOrbitals.h"
#include "gamess/GamessOutput.h"
#include "gamess/GamessPunch.h"
#include "gamess/GamessPunchGroups.h"
#include "gamess/GaussianOutput.h"
#include "gamess/IrcData.h"
#include "gamess/PesScanOutput.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterGamessCommands(CommandTable& t) {
    // The lambda gives the table a function of the session alone and returns nothing.
    t.Add("SaveAsGamess", [](Session& s) { SaveAsGamessInput(s); });
    // The readers of GAMESS, Firefly and Gaussian results (File > "Load New GAMESS", "Load New Gaussian Output")
    t.Add("LoadNewGamessOutput", LoadNewGamessOutputClick);
    t.Add("LoadNewGAMESSPunch", LoadNewGAMESSPunchClick);
    t.Add("LoadNewGAMESSPunchpunforMolecularOrbitals1", LoadNewGAMESSPunchpunforMolecularOrbitals1Click);
    // This handler asks for the file and lets LoadGamessPunchElDensElPot read the $CUBE grids
    // before the model is replaced; if the dialog yields no file, it returns without loading.
    t.Add("LoadNewGAMESSPunchpunforElDensElPot1", LoadNewGAMESSPunchpunforElDensElPot1Click);
    t.Add("LoadNewGAMESSPunchpunforCubeMO", LoadNewGAMESSPunchpunforCubeMOClick);
    t.Add("LoadNewGAMESSInput1", LoadNewGAMESSInput1Click);
    t.Add("LoadNewGAMESSIRCdatairc1", LoadNewGAMESSIRCdatairc1Click);
    t.Add("LoadNewPCGAMESSOutputoutforPESScan1", LoadNewPCGAMESSOutputoutforPESScan1Click);
    t.Add("GamessMDxyztrj1", LoadGamessMDTrajectory);
    t.Add("LoadNewGaussian", LoadNewGaussianClick);
    t.Add("GetHESSgroupfromGAMESSPunchpun1", GetHESSgroupfromGAMESSPunchpun1Click);
    t.Add("GetVECgroupMolecularOrbitalfromGAMESSPunchpun1", GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click);
}

}  // namespace vx
