#include "app/ui/GraphicsQualityWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/MainWindow.h"

namespace vx {

TForm11::TForm11(WindowHost& main)
    : ToolWindow(main, "Form11", "Graphics Quality", QColor(0, 128, 128)), Form(main.session()) {
    setStyleSheet("QLabel, QCheckBox { color: white; }");
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("Stacks and Slices", this));
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    bars_[0] = AddBarRow(grid, 0, "for Ball and Stick", 1, 10, [this](int v) { Form.MoveBar(1, v); });
    bars_[1] = AddBarRow(grid, 1, "for CPK", 2, 10, [this](int v) { Form.MoveBar(2, v); });
    check_ = new QCheckBox("Antialiasing for Wire Model", this);
    check_->setObjectName("CheckBox1");
    top->addWidget(check_);
    connect(check_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox1Click(on); }); });
    top->addWidget(new QLabel("The sphere and sylinder are subdivided\n along the Z axis into the specified number of "
                              "stacks,\nand each stack is then sliced evenly\ninto the given number of slices.",
                              this));
    top->addLayout(ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    Mirror();
}

void TForm11::Mirror() {
    for (int n = 0; n < 2; ++n) {
        const char* why = n == 0 ? Form.BallAndStickWhy : Form.CpkWhy;
        MirrorBar(bars_[n], Form.Bars[size_t(n)], why);
    }
    const QSignalBlocker block(check_);
    check_->setChecked(Form.CheckBox1);
}

void OpenGraphicsQualityWindow(WindowHost& main) {
    auto* w = new TForm11(main);
    main.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
