#include "app/ui/WindowOpeners.h"

#include <QApplication>
#include <QWidget>

#include "app/SettingsWriter.h"
#include "app/ui/AtomPropertiesWindow.h"
#include "app/ui/BackgroundColorWindow.h"
#include "app/ui/BondPropertiesWindow.h"
#include "app/ui/GraphicsQualityWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MousePickingWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "gamess/ui/GamessOptionsWindow.h"
#include "render/ui/ArrowPropertiesWindow.h"
#include "render/ui/ConstructionAidWindows.h"
#include "render/ui/LabelPropertiesWindow.h"

namespace vx {

namespace {

// TMainForm.SavePositionandSize1Click: the places of the main window, the
// worksheet and (when open) the edit tool box.
void SavePositionandSize(TMainForm& main) {
    WindowPlaces p;
    p.MFTop = main.y();
    p.MFLeft = main.x();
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

void OpenArrowPropertiesWindow(TMainForm& main) { ArrowProperties1Click(main.session(), &main); }
void OpenLabelPropertiesWindow(TMainForm& main) { LabelProperties1Click(main.session(), &main); }

const WindowOpenerRow kOpeners[] = {
    {"AtomProperties1", OpenAtomPropertiesWindow},
    {"BondProperties1", OpenBondPropertiesWindow},
    {"GraphicsQuality21", OpenGraphicsQualityWindow},
    {"Background1", OpenBackgroundColorWindow},
    {"MousePickingSensitivity1", OpenMousePickingWindow},
    {"SavePositionandSize1", SavePositionandSize},
    {"ArrowProperties1", OpenArrowPropertiesWindow},
    {"LabelProperties1", OpenLabelPropertiesWindow},
    {"TetrahedronDrawer1", [](TMainForm& main) { OpenTetrahedronDrawer(main); }},
    {"BoxDrawer1", [](TMainForm& main) { OpenBoxDrawer(main); }},
    {"ShowWorksheet", ShowWorksheet},
    {"Quit1", [](TMainForm& main) { main.close(); }},
    {"Gamess1", [](TMainForm& main) { OpenFireflyOptions(main); }},
    {"WinGamess1", [](TMainForm& main) { OpenGamessUSOptions(main); }},
};

}  // namespace

WindowOpener FindWindowOpener(std::string_view itemName) {
    for (const auto& row : kOpeners)
        if (row.Open && itemName == row.Name) return row.Open;
    return nullptr;
}

}  // namespace vx
