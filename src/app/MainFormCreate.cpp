#include "app/MainFormCreate.h"

#include <cctype>
#include <cmath>
#include <system_error>
#include <utility>

#include "app/Banner.h"
#include "app/ExternalPrograms.h"
#include "gamess/GamessJobRunner.h"
#include "app/PlatformModes.h"
#include "app/ResultOpeners.h"
#include "session/Session.h"
#include "app/Startup.h"
#include "common/FileText.h"
#include "gamess/GamessDeck.h"
#include "io/LoadDispatch.h"
#include "io/LoaderCommon.h"
#include "edit/SubstituentPlacement.h"
#include "render/LocalStructureViewers.h"
#include "render/ViewControl.h"
#include "render/ViewMath.h"

namespace vx {

void CreateWorkFolders(const std::filesystem::path& appFolder) {
    std::error_code ec;
    for (const char* sub : {"PDB", "PDB/OptResults", "PDB/IRCResults"}) {
        const auto p = appFolder / sub;
        if (!std::filesystem::exists(p, ec)) std::filesystem::create_directory(p, ec);
    }
}

void MainFormCreate(Session& s, int proverbIndex) {
    ViewState& v = s.View;
    v.MouseDragRotating = false;
    v.AutoRotation = false;
    v.PickingPass = false;

    ReadStartupSettings(s);

    WriteBanner(s, proverbIndex);
    // The worksheet's text names the mode in the banner's colour.
    const BannerColor mode = BannerModeColor(s.Set);
    s.Set.WorksheetTextColor = mode == BannerColor::Navy ? kNavy : mode == BannerColor::Maroon ? kMaroon : kTeal;

    // The zoom bar follows the saved zoom (its change handler runs when the
    // position changes).
    SetScrollBar1Position(s, int(std::nearbyint(v.Zoom)));
    s.Scene.RefFragColor = {0, 0, 0, 1};
    ResetViewOrientation(s);
    // The "Move Atom" window turns the view through the view maths.
    s.Modes.ViewOrientationChanged = [](Session& s) { Qrot(s.View.ViewRotation, s.View.ViewQuaternion); };
    // The local structure viewers take edits: viewer 1 after each change of
    // the editing windows, every open viewer after a typed edit or a
    // fragment optimisation.
    s.Modes.RefreshLocalViewer1 = [](Session& s) { RefreshLocalViewer(s, 1); };
    s.Modes.RefreshLSV = RefreshOpenLocalViewers;
    // The GAMESS job runner and its monitor, for the options dialog: the deck
    // is composed once per run, and a deck that cannot be written starts nothing.
    s.Gamess.Button1Click = [](Session& s) {
        RunGamessJob(s, [](Session& s) { return MakeGamessInput(s); });
    };
    s.Gamess.Button9Click = MonitorEnergyConvergence;
    // A monitored job's output ends in the energy-change window.
    s.Gamess.SummarizeEnergyChanges = SummarizeEnergyChanges;
    s.Modes.UserDefinedSubstituent = PlaceUserDefinedSubstituent;
    // The multi-file display loads its files through the ordinary dispatch.
    s.MultiFile.SelectLoadEngine = SelectLoadEngine;
    CreateWorkFolders(s.AppFolder);
    v.PickAtomsNotBonds = true;

    s.Menu.SetChecked("AutoZoom1", s.Set.AutoZoom);
    s.Menu.SetChecked("ShowOnlySymmetryUniqueforGAMESS1", s.Set.onlySymUnique);

    // FMO menu: the panel's caption names the configured version; any
    // version other than 4.1, 5.3 and 5.4 chooses 5.5.
    s.Menu.SetCaption("FMOInput1", "FMO " + s.Set.FMOVersion + " (Gamess) Control Panel");
    const char* version = "UseFMO55GUI1";
    if (s.Set.FMOVersion == "4.1") version = "UseFMO41GUI1";
    else if (s.Set.FMOVersion == "5.3") version = "UseFMO53GUI1";
    else if (s.Set.FMOVersion == "5.4") version = "UseFMO54GUI1";
    for (const char* it : {"UseFMO41GUI1", "UseFMO53GUI1", "UseFMO54GUI1", "UseFMO55GUI1"})
        s.Menu.SetChecked(it, std::string_view(it) == version);

    for (const char* it : {"NEDAPAA1", "NBOonSESUtilities1", "FireflyNEDAPAAUtility1"}) s.Menu.SetVisible(it, true);

    // The builders need the TINKER programs and the parameter file; the
    // worksheet names every outside program that is not there.
    UpdateBuilderItems(s);
    // TINKER-MM3 and MSMS are grey from the start when their programs are
    // missing, with the reason a load gives them.
    for (const auto& [item, why] : {std::pair<const char*, std::string>{"Tinker1", TinkerMM3Missing(s.Set)},
                                    {"Msms1", MsmsMissing(s.Set)}}) {
        s.Menu.SetWhy(item, why);
        s.Menu.SetEnabled(item, why.empty());
    }
    for (const std::string& line : MissingProgramsLines(s)) s.log.Add(line);

    if (s.Set.WineskinApp) {
        s.Menu.SetChecked("LinuxMode1", false);
        s.Menu.SetEnabled("LinuxMode1", false);
        s.Menu.SetVisible("ResetCurrentDirectoryofPDB1", false);
    } else if (s.Set.Linux) {
        s.Menu.SetChecked("LinuxMode1", true);
    }
    s.Gamess.GamessVersionText = GamessVersionText(s.Set.WinGamessExeName);
    s.FormPaint();
}

std::string GamessVersionText(const std::string& exeName) {
    const size_t first = exeName.find('.'), last = exeName.rfind('.');
    if (first == std::string::npos || last <= first) return {};
    return exeName.substr(first + 1, last - first - 1);
}

}  // namespace vx
