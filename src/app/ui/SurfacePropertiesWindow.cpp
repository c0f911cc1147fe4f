/*
 * Sets up five bars over a SurfacePropertiesForm, sends their moves to it by bar number, and
 * mirrors its values back.
 */
#include "app/ui/SurfacePropertiesWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vx {

TForm15::TForm15(WindowHost& main)
    : ToolWindow(main, "Form15", "Molecular Surface Properties", QColor()), Form(main.session()) {
    auto* top = new QVBoxLayout(this);
    const auto moved = [this](int n, int v) { Form.MoveBar(n, v); };
    // The numbers are the form's bar numbers, from 1; Mirror finds bar 5 in bars_[4].
    AddBarGroup(top, " Dot Color ", {{1, " Red "}, {2, " Green "}, {3, " Blue "}}, bars_, moved);
    AddBarGroup(top, " Dot Size ", {{4, "Ball Radius"}, {5, "Point Size"}}, bars_, moved);
    top->addLayout(ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm15::Mirror() {
    for (int n = 1; n <= SurfacePropertiesForm::kBars; ++n) MirrorBar(bars_[n - 1], Form.Bar(n));
}

void OpenSurfacePropertiesWindow(WindowHost& main) {
    auto* w = new TForm15(main);
    // An exception in Open ends inside Guarded, and the window still appears.
    main.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
