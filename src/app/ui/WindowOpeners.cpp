#include "app/ui/WindowOpeners.h"

#include <QApplication>
#include <QWidget>

#include "app/SettingsWriter.h"
#include "app/ui/AtomPropertiesWindow.h"
#include "app/ui/BackgroundColorWindow.h"
#include "app/ui/BondPropertiesWindow.h"
#include "app/ui/ExternalProgramsWindow.h"
#include "app/ui/GraphicsQualityWindow.h"
#include "app/ui/InformationWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MousePickingWindow.h"
#include "app/ui/IsosurfacePropertiesWindow.h"
#include "app/ui/OrbitalPropertiesWindow.h"
#include "app/ui/SurfacePropertiesWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "prep/ui/PrepWindows.h"
#include "edit/ui/EditWindows.h"
#include "fmo/ui/FmoWindows.h"
#include "gamess/ui/GamessWindows.h"
#include "inputs/ui/InputsWindows.h"
#include "inputs/ui/MopacWindows.h"
#include "io/ui/IoWindows.h"
#include "model/ui/ModelWindows.h"
#include "nbo/ui/NboWindows.h"
#include "nbo/ui/ProbeResultWindows.h"
#include "orbitals/ui/OrbitalsWindows.h"
#include "render/ui/RenderWindows.h"
#include "tools/ui/ToolsWindows.h"
#include "results/ui/ResultsWindows.h"

namespace vx {

namespace {

// TMainForm.SavePositionandSize1Click: the places of the main window, the
// worksheet and (when open) the edit tool box.
void SavePositionandSize(TMainForm& main) {
    WindowPlaces p;
    // Where the user has the main window, not where a viewer moved it.
    const QPoint place = main.UserPlace();
    p.MFTop = place.y();
    p.MFLeft = place.x();
    p.MFWidth = main.width();
    p.MFHeight = main.height();
    if (const QWidget* f2 = main.Worksheet()) {
        p.F2Top = f2->y();
        p.F2Left = f2->x();
    }
    if (!main.session().Menu.Enabled("ShowEditToolBox1"))
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form41" && w->isVisible()) {
                p.ToolBoxOpen = true;
                p.F41Top = w->y();
                p.F41Left = w->x();
            }
    main.Guarded([&] { SavePositionandSize1Click(main.session(), p); });
}

// Miscellaneous > Worksheet > "Show": the worksheet visible in its normal state.
void ShowWorksheet(TMainForm& main) {
    if (QWidget* f2 = main.Worksheet()) {
        f2->showNormal();
        f2->raise();
    }
}

void RegisterAppWindows(WindowRegistry& r) {
    r.AddItem("AtomProperties1", OpenAtomPropertiesWindow);
    r.AddItem("BondProperties1", OpenBondPropertiesWindow);
    r.AddItem("GraphicsQuality21", OpenGraphicsQualityWindow);
    r.AddItem("Background1", OpenBackgroundColorWindow);
    r.AddItem("MousePickingSensitivity1", OpenMousePickingWindow);
    r.AddItem("DotSurfaceProperties1", OpenSurfacePropertiesWindow);
    r.AddItem("MOProperties", OpenOrbitalPropertiesWindow);
    r.AddItem("IsosurfaceProperties1", OpenIsosurfacePropertiesWindow);
    r.AddItem("LocationofExternalPrograms1", OpenExternalProgramsWindow);
    // The main window is the only host.
    r.AddItem("SavePositionandSize1", [](WindowHost& h) { SavePositionandSize(static_cast<TMainForm&>(h)); });
    r.AddItem("ShowWorksheet", [](WindowHost& h) { ShowWorksheet(static_cast<TMainForm&>(h)); });
    r.AddItem("Quit1", [](WindowHost& h) { h.HostWidget()->close(); });
}

}  // namespace

const WindowRegistry& Windows() {
    // One line per area; a new area adds its line here. The windows created
    // at start come up in this order.
    static const WindowRegistry registry = [] {
        WindowRegistry r;
        RegisterAppWindows(r);
        RegisterEditWindows(r);
        // The delete question of the information windows is made after the
        // edit windows.
        RegisterInformationWindows(r);
        // The closely-located viewer is made before "Checking Interatomic Distance".
        RegisterToolsWindows(r);
        RegisterModelWindows(r);
        RegisterRenderWindows(r);
        RegisterGamessWindows(r);
        RegisterIoWindows(r);
        RegisterFmoWindows(r);
        RegisterResultsWindows(r);
        RegisterOrbitalsWindows(r);
        RegisterPrepWindows(r);
        RegisterInputsWindows(r);
        RegisterMopacWindows(r);
        RegisterNboWindows(r);
        RegisterProbeResultWindows(r);
        return r;
    }();
    return registry;
}

WindowOpener FindWindowOpener(std::string_view itemName) { return Windows().FindItem(itemName); }

}  // namespace vx
