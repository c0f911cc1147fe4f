#include "session/Session.h"

#include "prep/Substituents.h"
#include "edit/EditModes.h"
#include "edit/GroupEdits.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "gamess/GamessOrbitals.h"
#include "gamess/GamessOutput.h"
#include "io/PdbLoader.h"
#include "io/UserSubstituents.h"
#include "orbitals/CubeMOViewer.h"
#include "orbitals/VecMOViewer.h"
#include "render/Capture.h"
#include "render/LocalStructureViewers.h"
#include "render/StyleCommands.h"
#include "render/ViewControl.h"
#include "results/readers/MopacOutput.h"
#include "results/viewers/NormalModeViewer.h"
#include "results/viewers/Playback.h"
#include "gamess/GaussianOutput.h"
#include "inputs/TinkerJob.h"
#include "session/MenuTable.h"
#include "tools/CloselyLocatedAtoms.h"
#include "tools/GeometryDump.h"

namespace vx {

Session::Session(std::filesystem::path appFolder, Prompts* prompts)
    : AppFolder(std::move(appFolder)), CurrentFolder(AppFolder), prompts_(prompts) {
    LoadMenuTable(Menu);  // every item at its state of design
    // The load dispatch reaches the output readers of the gamess area through these.
    Load.Outputs.LoadGAMESS = &LoadGAMESSNotingPunchOrbitals;
    Load.Outputs.LoadGaussian = &LoadGaussian;
    Load.Outputs.LoadMOPACOutput4OptGeometry = &LoadMOPACOutput4OptGeometry;
    // The MOPAC geometry reader hands a MOPAC 6 output's lines to its orbital reader.
    Orbitals.ParseMOPAC6Eigenvectors = &ParseMOPAC6Eigenvectors;
    // The GAMESS output loader hands FMO outputs to the FMO output reader.
    Gamess.FmoOutputReader = &LoadFmoFromGamessOutput;
    // The edits that reload or merge a PDB file reach the loaders through these.
    Modes.Loaders.LoadPDB = LoadPDB;
    Modes.Loaders.MergeSecondPdb = MergeSecondPdb;
    // The two-molecule windows and the "Geom. Diff." items report through the geometry dump.
    Load.Two.DumpGeometry = DumpGeometry;
    // The editing windows run the closely-located search again after a change.
    Modes.FindCLA = FindCLA;
    // The peptide finder splits the molecule at a bond with the group search.
    Fmo.FindGroupMember = FindGroupMember;
    // The PIEDA chart re-centres the local structure viewers and runs its
    // picture series through the capture window.
    Fmo.MoveSelectedAtomsToCenter = MoveSelectedAtomsToCenter;
    Fmo.OpenCaptureWindow = [](Session& s) {
        CaptureForm& f = OpenCaptureForSeries(s);
        f.RadioButton1Click();
    };
    Fmo.PIEDACapture = PIEDACapture;
    // The local structure definer refreshes and closes the viewers and ends
    // the armed edit mode as it closes.
    Fmo.DefinerCalls.RefreshLocalViewer = RefreshLocalViewer;
    Fmo.DefinerCalls.CloseLocalViewer = [](Session& s, int n) {
        LocalViewerClosed(s, n, ReadLocalViewerPlace(s.Ini("MultiDisp.ini"), n));
    };
    Fmo.DefinerCalls.ResetEditButtons = ResetEditButtons;
    // A rebuild sets the zoom bar and keeps a wire style able to show the model.
    Rebuild.View.ZoomBar = SetZoomScrollBar;
    Rebuild.View.KeepWire = KeepWireVisible;
    // The after-load reset closes the $VEC orbital viewer through this.
    Orbitals.ReleaseForm22 = ReleaseVecMOViewer;
    Orbitals.ModelReplaced31 = CubeMOViewerModelReplaced;
    // The IRC and optimisation step viewers close when another model is loaded.
    Playback.ModelReplaced = CloseViewersOnNewModel;
    Frames.FramesOutdated = CloseOutdatedModeFrames;
    // The GAMESS deck's SIMOMM groups take the molecule from the TINKER MM3 input.
    Gamess.MakeMM3Input = [](Session& s) { MakeMM3Input(s); };
    // The "Replace H with" modes reach the substituent builders by name.
    RegisterSubstituents(*this);
}

IniFile& Session::Ini(const std::string& fileName) {
    auto it = inis_.find(fileName);
    if (it == inis_.end()) it = inis_.emplace(fileName, std::make_unique<IniFile>(AppFolder / fileName)).first;
    return *it->second;
}

}  // namespace vx
