#include "app/ui/ExternalProgramsWindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include "common/ui/QtText.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

}  // namespace

TForm9::TForm9(WindowHost& host)
    : ToolWindow(host, "Form9", "Location of External Programs", QColor(255, 251, 240)), Form(host.session()) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* outer = new QHBoxLayout(this);
    auto* top = new QVBoxLayout;
    outer->addLayout(top);
    top->addWidget(new QLabel("Set the absolute path for each executable and parameter file.", this));
    top->addWidget(new QLabel("Please make sure to set it to Windows executable, even if\n"
                              "on Mac or Linux environment. except Firefly and Gamess.",
                              this));

    auto* grid = new QGridLayout;
    top->addLayout(grid);
    int row = 0;
    // A path box with its "Browse" button, both named after the file they
    // set (`file`): the captions alone (" .exe ", "Browse") tell no row apart.
    auto pathRow = [&](QGridLayout* g, int& r, const QString& caption, int box, int button, const QString& file) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString("Edit%1").arg(box));
        e->setMinimumWidth(380);
        e->setAccessibleName("Path of the " + file);
        edits_[size_t(box)] = e;
        auto* b = new QPushButton("Browse", this);
        b->setObjectName(QString("Button%1").arg(button));
        b->setAccessibleName("Browse for the " + file);
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(b, r, 2);
        ++r;
        connect(e, &QLineEdit::textChanged, this, [this, box](const QString& t) { Form.Edit(box) = t.toStdString(); });
        connect(b, &QPushButton::clicked, this, [this, button] { Run([&] { Form.Browse(button); }); });
        return b;
    };

    auto* tinker = new QGroupBox(" TINKER ", this);
    auto* tg = new QGridLayout(tinker);
    int tr = 0;
    pathRow(tg, tr, " .exe ", 1, 3, "TINKER program")->setToolTip("Do not give ffe.exe.");
    tg->addWidget(new QLabel("minimize.exe or newton.exe", this), tr++, 1);
    pathRow(tg, tr, " .prm ", 4, 6, "TINKER force field parameters");
    tg->addWidget(new QLabel("Force field parameters for protein (e.g. amber99.prm)", this), tr++, 1);
    grid->addWidget(tinker, row++, 0, 1, 3);
    pathRow(grid, row, "MSMS", 3, 5, "MSMS program");

    auto* gms = new QGroupBox(" Gamess ", this);
    auto* gg = new QGridLayout(gms);
    // Tight rows: with a window manager's title bar, the window still fits a
    // laptop's 768-pixel screen.
    gg->setVerticalSpacing(2);
    int gr = 0;
    pathRow(gg, gr, "Firefly", 2, 4, "Firefly program");
    pathRow(gg, gr, "GAMESS (US)", 5, 7, "GAMESS (US) program");
    gg->addWidget(new QLabel("For Firefly, only Mac executable is accepted on Wineskin App,\n"
                             "but both Windows and Linux ones are O.K.on Ubuntu Linux / WINE.\n"
                             "For Gamess, set proper executable according to the OS.",
                             this),
                  gr++, 0, 1, 3);
    auto* scratch = new QHBoxLayout;
    scratch->addWidget(new QLabel(" $USERSCR ", this));
    scratch->addWidget(new QLabel("=$GMSPATH/ ", this));
    edits_[8] = new QLineEdit(this);
    edits_[8]->setObjectName("Edit8");
    edits_[8]->setAccessibleName("$USERSCR, the scratch folder under $GMSPATH for Linux");
    scratch->addWidget(edits_[8]);
    scratch->addWidget(new QLabel("for Linux", this));
    gg->addLayout(scratch, gr++, 0, 1, 3);
    connect(edits_[8], &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit(8) = t.toStdString(); });
    auto* symmetry = new QHBoxLayout;
    checkBox2_ = new QCheckBox("Show only ", this);
    checkBox2_->setObjectName("CheckBox2");
    checkBox2_->setAccessibleName("Show only symmetry unique atoms");
    symmetry->addWidget(checkBox2_);
    symmetry->addWidget(new QLabel("symmetry unique atoms", this));
    symmetry->addStretch();
    gg->addLayout(symmetry, gr++, 0, 1, 3);
    connect(checkBox2_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox2Click(on); }); });
    auto* radio = new QGroupBox("Default for file opening", this);
    radio->setObjectName("RadioGroup1");
    auto* rl = new QHBoxLayout(radio);
    firefly_ = new QRadioButton("Firefly", radio);
    gamess_ = new QRadioButton("Gamess", radio);
    rl->addWidget(firefly_);
    rl->addWidget(gamess_);
    OnChecked(firefly_, this, [this] { Form.RadioGroup1 = 0; });
    OnChecked(gamess_, this, [this] { Form.RadioGroup1 = 1; });
    gg->addWidget(radio, gr++, 0, 1, 3);
    dftbLabel_ = new QLabel("Absolute Paths to DFTB Parameter Sets for FMO 5.3", this);
    gg->addWidget(dftbLabel_, gr++, 0, 1, 3);
    for (int k = 0; k < 4; ++k)
        dftbBrowse_[size_t(k)] =
            pathRow(gg, gr, QString("Path%1").arg(k + 1), 9 + k, 10 + k, QString("DFTB parameter set %1").arg(k + 1));
    label15_ = new QLabel("Absolute Paths are no longer required for FMO 5.4 or later. ", this);
    label15_->setObjectName("Label15");
    gg->addWidget(label15_, gr++, 0, 1, 3);
    grid->addWidget(gms, row++, 0, 1, 3);

    pathRow(grid, row, "Gaussian", 6, 8, "Gaussian program");
    pathRow(grid, row, "MOPAC", 7, 9, "MOPAC program");
    top->addWidget(new QLabel("----- Edit Vexil.ini to set UTChem environment. -----", this));

    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton("Apply and Save to Vexil.ini", this);
    apply->setObjectName("Button1");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button2");
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] { Run([this] { Form.Button1Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { Run([this] { Form.Button2Click(); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Where it would be taller than the room below the main window's menu
    // bar (a laptop's screen), the Gamess group stands beside the other
    // rows, the Tab order kept: it then opens off the bar.
    const QScreen* screen = MainWindowScreen(host.HostWidget());
    const auto below = screen ? HeightBelowMenuBar(host.HostWidget(), screen->availableGeometry()) : std::nullopt;
    if (below && sizeHint().height() > *below) {
        grid->removeWidget(gms);
        outer->addWidget(gms, 0, Qt::AlignTop);
    }
}

void TForm9::Mirror() {
    for (int n = 1; n <= 12; ++n) {
        QLineEdit* e = edits_[size_t(n)];
        const QSignalBlocker block(e);
        if (e->text() != Q(Form.Edit(n))) e->setText(Q(Form.Edit(n)));
        // The program paths (1..7) are always enabled.
        if (n >= 8) ShowWaitsFor(e, Form.EditEnabled[size_t(n)], n == 8 ? Form.ScratchWhy : Form.DftbWhy);
    }
    for (size_t k = 0; k < 4; ++k) ShowWaitsFor(dftbBrowse_[k], Form.DftbBrowseEnabled[k], Form.DftbWhy);
    dftbLabel_->setEnabled(Form.DftbLabelEnabled);
    label15_->setEnabled(Form.Label15Enabled);
    const QSignalBlocker b1(checkBox2_), b2(firefly_), b3(gamess_);
    checkBox2_->setChecked(Form.CheckBox2());
    firefly_->setChecked(Form.RadioGroup1 == 0);
    gamess_->setChecked(Form.RadioGroup1 == 1);
}

void OpenExternalProgramsWindow(WindowHost& host) {
    auto* w = new TForm9(host);
    host.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
