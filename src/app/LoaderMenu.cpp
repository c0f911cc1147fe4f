#include "app/LoaderMenu.h"

#include "app/Commands.h"
#include "app/Handover.h"
#include "session/CommandTable.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kMopacOptGeometry = "LoadMOPACOutput4OptGeometry";

void LoadMOPACOutputforNormalModeVib1Click(Session& s) {
    RunRoutine(s, "LoadMOPACOutput4NormalMode", "Load MOPAC Output for Normal Mode Vibration");
}
void LoadGaussianFormattedCheckpointforGeometry1Click(Session& s) {
    RunRoutine(s, "LoadGaussianFChk4Geometry", "Load Gaussian Formatted Checkpoint for Geometry");
}
void LoadGaussianCubesforMOsinMultiFileMode1Click(Session& s) {
    OpenFormDisabling(s, "Form85", "LoadGaussianCubesforMOsinMultiFileMode1", "Gaussian Cube MO List");
}

}  // namespace

void LoadMOPACOutputforOptimizedGeometry1Click(Session& s) {
    const std::string name = s.prompt().OpenFileName("Load new MOPAC Output File for Optimized Geometry",
                                                     "MOPAC output ( *.out )|*.out", s.Set.MOPACBase);
    if (name.empty()) return;
    if (!RoutineAvailable(kMopacOptGeometry)) {
        ToolNotBuiltYet(s, "Load MOPAC Output for Optimized Geometry and MO");
        return;
    }
    s.Load.CurrentFileName = name;
    s.Outside.MopacOptGeometryMode = false;
    RunRoutine(s, kMopacOptGeometry, "Load MOPAC Output for Optimized Geometry and MO");
}

void GaussianOutputCoordinate1Click(Session& s) {
    if (s.Menu.Checked("GaussianOutputCoordinate1")) s.log.Add("### Gaussian Coordinate System : Input Orientation");
}

void GaussianOutputCoordinate2Click(Session& s) {
    if (s.Menu.Checked("GaussianOutputCoordinate2")) s.log.Add("### Gaussian Coordinate System : Standard Orientation");
}

namespace {

// Runs the command of a menu item, as choosing the item does.
void RunItem(Session& s, std::string_view item) {
    if (CommandFn run = FindCommand(item)) run(s);
}

}  // namespace

MenuItemReaders NamedFileReaders() {
    return {
        .LoadGaussianFChk4Geometry = [](Session& s) { RunItem(s, "LoadGaussianFormattedCheckpointforGeometry1"); },
        .LoadGaussianCube4MO = [](Session& s) { RunItem(s, "GaussianCubeMOViewer1"); },
        .LoadGaussianCube4ElDens = [](Session& s) { RunItem(s, "GaussianCubeDensityViewer1"); },
        .LoadGaussianCube4ElPot = [](Session& s) { RunItem(s, "GaussianCubeElectrostaticPotViewer1"); },
        .LoadPunchForMolecularOrbitals = [](Session& s) { RunItem(s, "LoadNewGAMESSPunchpunforMolecularOrbitals1"); },
        .LoadPunchForElDensElPot = [](Session& s) { RunItem(s, "LoadNewGAMESSPunchpunforElDensElPot1"); },
        .LoadPunchForCubeMO = [](Session& s) { RunItem(s, "LoadNewGAMESSPunchpunforCubeMO"); },
        .LoadNewMDLMolfile = [](Session& s) { RunItem(s, "LoadNewMDLMOLFilemol1"); },
    };
}

void RegisterLoaderMenuCommands(CommandTable& t) {
    t.Add("LoadMOPACOutputforOptimizedGeometry1", LoadMOPACOutputforOptimizedGeometry1Click);
    t.Add("LoadMOPACOutputforNormalModeVib1", LoadMOPACOutputforNormalModeVib1Click);
    t.Add("LoadGaussianFormattedCheckpointforGeometry1", LoadGaussianFormattedCheckpointforGeometry1Click);
    t.Add("LoadGaussianCubesforMOsinMultiFileMode1", LoadGaussianCubesforMOsinMultiFileMode1Click);
    t.Add("GaussianOutputCoordinate1", GaussianOutputCoordinate1Click);
    t.Add("GaussianOutputCoordinate2", GaussianOutputCoordinate2Click);
}

}  // namespace vx
