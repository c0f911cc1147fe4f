/*
 * Shows a single bar over a MousePickingForm: bar moves and button clicks go to the form, and
 * Mirror brings the form's bar back into the widgets.
 */
#include "app/ui/MousePickingWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/MainWindow.h"

namespace vx {

TForm151::TForm151(WindowHost& main)
    : ToolWindow(main, "Form151", "Mouse Picking Sensitivity", QColor(255, 251, 240)), Form(main.session()) {
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("Width and height of the mouse picking region", this));
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    bar_ = AddBarRow(grid, 0, "", 1, 1, [this](int v) { Form.MoveBar(v); }, "Mouse picking region (width and height)");
    top->addLayout(ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    Mirror();
}

void TForm151::Mirror() { MirrorBar(bar_, Form.Bar); }

void OpenMousePickingWindow(WindowHost& main) {
    auto* w = new TForm151(main);
    // Guarded catches an exception from Open, so the window is still mirrored and shown
    // afterwards.
    main.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
