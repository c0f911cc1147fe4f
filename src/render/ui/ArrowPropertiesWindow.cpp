/*
 * Lays out ten numbered bars in three groups over a form the window holds itself: a moved bar
 * calls Form.MoveBar with its number, and Mirror carries the form's values back to the bars.
 */
#include "render/ui/ArrowPropertiesWindow.h"

#include <QVBoxLayout>

namespace vx {

TForm35::TForm35(WindowHost& host) : ToolWindow(host, "Form35", "Arrow Properties", QColor()), Form(host.session()) {
    auto* top = new QVBoxLayout(this);
    const auto moved = [this](int k, int v) { Form.MoveBar(k, v); };
    auto group = [&](const char* title, std::initializer_list<std::pair<int, const char*>> rows) {
        AddBarGroup(top, title, rows, bars_, moved);
    };
    group(" Arrow Shaft ", {{1, " Red "}, {2, " Green "}, {3, " Blue "}, {4, "Radius"}});
    group(" Arrowhead ", {{5, " Red "}, {6, " Green "}, {7, " Blue "}, {8, "Base Radius"}, {9, "Length"}});
    group("Dipole Moment", {{10, "Magnifying Factor"}});
    top->addLayout(MakeApplyCancelRow(
        this, "Apply", "Cancel", [this] { Run([this] { Form.Button1Click(); }); },
        [this] { Run([this] { Form.Button2Click(); }); }));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm35::Mirror() {
    // The form counts bars from 1 and the array from 0, so bar 4, the shaft's radius, is bars_[3].
    for (int k = 1; k <= ArrowPropertiesForm::kBars; ++k) MirrorBar(bars_[k - 1], Form.Bar(k));
}

void OpenArrowPropertiesWindow(WindowHost& host) {
    auto* w = new TForm35(host);
    host.Guarded([&] { w->Form.Open(); });
    // Mirrored again because the constructor did so before Form.Open had run.
    w->Mirror();
    w->show();
}

}  // namespace vx
