#include "app/Handover.h"

#include <string>

#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/GaussianCube.h"
#include "results/readers/GaussianModes.h"
#include "results/readers/NmrShielding.h"
#include "results/readers/MopacOutput.h"
#include "session/Session.h"

namespace vx {

const CommandTable& Routines() {
    // One row per routine of another area, added when that area builds it.
    static const CommandTable table = [] {
        CommandTable t;
        t.Add("LoadGaussianFChk4Geometry", LoadGaussianFChk4Geometry);
        t.Add("LoadGaussianFChk4IRC", LoadGaussianFChk4IRC);
        t.Add("LoadGaussianFChk4Trajectory", LoadGaussianFChk4Trajectory);
        t.Add("LoadGaussianCube4MO", LoadGaussianCube4MO);
        t.Add("LoadGaussianCube4ElDens", LoadGaussianCube4ElDens);
        t.Add("LoadGaussianCube4ElPot", LoadGaussianCube4ElPot);
        t.Add("LoadGaussianOutput4NormalMode", LoadGaussianOutput4NormalMode);
        t.Add("LoadGamessOutput4NMRShielding", LoadGamessOutput4NMRShielding);
        t.Add("LoadGaussianOutput4NMRShielding", LoadGaussianOutput4NMRShielding);
        t.Add("LoadMOPACOutput4OptGeometry", LoadMOPACOutput4OptGeometry);
        t.Add("LoadMOPACOutput4ReactionPath", LoadMOPACOutput4ReactionPath);
        t.Add("LoadMOPACOutput4NormalMode", LoadMOPACOutput4NormalMode);
        return t;
    }();
    return table;
}

bool RoutineAvailable(std::string_view routine) { return Routines().Find(routine) != nullptr; }

bool FormAvailable(Session& s, std::string_view formName) { return s.windows().HasForm(std::string(formName)); }

bool RunRoutine(Session& s, std::string_view routine, std::string_view caption) {
    if (CommandFn run = Routines().Find(routine)) {
        run(s);
        return true;
    }
    ToolNotBuiltYet(s, caption);
    return false;
}

bool OpenForm(Session& s, std::string_view formName, std::string_view caption) {
    if (FormAvailable(s, formName)) {
        s.ShowForm(std::string(formName));
        return true;
    }
    ToolNotBuiltYet(s, caption);
    return false;
}

bool OpenFormDisabling(Session& s, std::string_view formName, const char* item, std::string_view caption) {
    if (!OpenForm(s, formName, caption)) return false;
    s.Menu.SetEnabled(item, false);
    return true;
}

}  // namespace vx
