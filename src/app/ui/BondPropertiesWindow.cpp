#include "app/ui/BondPropertiesWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/MainWindow.h"

namespace vx {

TForm7::TForm7(WindowHost& main)
    : ToolWindow(main, "Form7", "Bond Properties", QColor(192, 220, 192)), Form(main.session()) {
    setStyleSheet("QLabel { color: navy; }");
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Tight rows: with a window manager's title bar, the window fits below
    // the menu bar of a main window as large as a laptop's 768-pixel screen.
    grid->setVerticalSpacing(3);
    top->addLayout(grid);
    auto row = [&](QGridLayout* g, int r, const QString& label, int n, int step, const QString& name = {}) {
        bars_[n - 1] = AddBarRow(g, r, label, n, step, [this, n](int v) { Form.MoveBar(n, v); }, name);
    };
    row(grid, 0, " Red ", 1, 10, "Bond colour red");
    row(grid, 1, " Green ", 2, 10, "Bond colour green");
    row(grid, 2, " Blue ", 3, 10, "Bond colour blue");
    row(grid, 3, "Bond Radius\n( for Ball and Stick Model )", 4, 10);
    row(grid, 4, "Bond Criterion", 5, 10);
    row(grid, 5, "Bond Limit", 12, 10);
    bars_[11].Bar->setToolTip(
        "This parameter is relevant only to the homonuclear bond, such as Si-Si, S-S, P-P, etc. ");
    row(grid, 6, "HX_Max\n( Bond Critrerion for H-X Bonds)", 11, 10);
    auto* note1 = new QLabel("The existence of a bond between two atoms\nis determined by Bond Criterion, Bond Limit and\n"
                             "HX_Max  (maximum H-X bond length).",
                             this);
    note1->setStyleSheet("color: blue;");
    top->addWidget(note1);
    auto* note2 = new QLabel("These parameters pertains only when loading\na molecular data, such as GAMESS output, \n"
                             "which contains no explicit bonding information.",
                             this);
    note2->setStyleSheet("color: black;");
    top->addWidget(note2);

    auto* box = new QGroupBox(" Hydrogen Bonds ", this);
    box->setStyleSheet("QGroupBox { color: yellow; }");
    auto* hgrid = new QGridLayout(box);
    hgrid->setVerticalSpacing(3);
    top->addWidget(box);
    row(hgrid, 0, " Red ", 6, 10, "Hydrogen bond colour red");
    row(hgrid, 1, " Green ", 7, 10, "Hydrogen bond colour green");
    row(hgrid, 2, " Blue ", 8, 10, "Hydrogen bond colour blue");
    check_ = new QCheckBox("As Broken Line", box);
    check_->setObjectName("CheckBox1");
    hgrid->addWidget(check_, 3, 0, 1, 3);
    connect(check_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox1Click(on); }); });
    row(hgrid, 4, "Line Width", 13, 1);
    row(hgrid, 5, "H-Bond Criterion", 9, 5);
    row(hgrid, 6, "H-Bond Angle Criterion", 10, 5);
    hgrid->addWidget(new QLabel("Criteria for detecting hydrogen bond H --- X2\n"
                                "in structure X1 - H --- X2  ( X = O, N or Halogens )\n"
                                "(1) HX_Max < Length(H---X2)   and \nLength(H---X2) < = H_Bond Criterion \n"
                                "(2) H_Bond Angle Criterion < Angle(X1-H-X2)\nand\nAngle(X1-H-X2) < =180",
                                box),
                     7, 0, 1, 3);

    top->insertLayout(3, ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    move(114, 55);
    Mirror();
}

void TForm7::Mirror() {
    for (int n = 1; n <= BondPropertiesForm::kBars; ++n) MirrorBar(bars_[n - 1], Form.Bar(n));
    const QSignalBlocker block(check_);
    check_->setChecked(Form.CheckBox1);
}

void OpenBondPropertiesWindow(WindowHost& main) {
    auto* w = new TForm7(main);
    main.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
