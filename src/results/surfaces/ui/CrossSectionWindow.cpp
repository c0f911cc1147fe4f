#include "results/surfaces/ui/CrossSectionWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

// The tip of "Extract and Show As Contour Map" while it is enabled.
constexpr const char* kExtractHint = "GNUPLOT 4 is required.";

QLabel* XsLabel(QWidget* parent, const QString& text, const QColor& colour, int x, int y, int w, int h = 16) {
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setGeometry(x, y, w, h);
    return l;
}

QComboBox* XsCombo(QWidget* parent, const char* name, const QStringList& items, const QString& current, int x, int y,
                   int w) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentText(current);
    c->setGeometry(x, y, w, 22);
    return c;
}

}  // namespace

TForm33::TForm33(WindowHost& host)
    : ToolWindow(host, "Form33", kCrossSectionCaption, QColor(Qt::black)), Form(host.session()) {
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    const QColor white(Qt::white);

    // "Range" and the three translation bars.
    XsLabel(this, "Range", white, 8, 8, 44);
    range_ = XsCombo(this, "ComboBox1",
                     {"-10 to 10", "-20 to 20", "-30 to 30", "-40 to 40", "-50 to 50", "-100 to 100", "-200 to 200",
                      "-300 to 300"},
                     "-10 to 10", 56, 5, 110);
    XsLabel(this, "Angstroms", white, 190, 8, 70);
    auto bar = [this](int n, int x, int y, int w, const QString& name) {
        BarRow r;
        r.Bar = NewValueBar(Qt::Horizontal, this, QString("ScrollBar%1").arg(n));
        r.Bar->setGeometry(x, y, w, 17);
        r.Edit = new QLineEdit(this);
        r.Edit->setObjectName(QString("Edit%1").arg(n));
        r.Edit->setReadOnly(true);
        r.Edit->setGeometry(190, y - 2, 67, 21);
        connect(r.Bar, &QScrollBar::valueChanged, this, [this, n](int v) { Run([&] { Form.SetBar(n, v); }); });
        NameBarRow(r, name);
        bars_[size_t(n - 1)] = r;
    };
    const QColor axisColour[3] = {QColor(Qt::yellow), QColor(Qt::cyan), QColor(Qt::green)};
    const char* axisText[3] = {" X ", " Y ", " Z "};
    for (int a = 0; a < 3; ++a) {
        XsLabel(this, axisText[a], axisColour[a], 8, 34 + 22 * a, 24);
        bar(1 + a, 34, 34 + 22 * a, 150, QString("Translate %1").arg(axisText[a]));
    }

    // "View Along".
    XsLabel(this, "View Along", white, 8, 104, 80);
    const char* viewText[6] = {"X", "Y", "Z", "-X", "-Y", "-Z"};
    for (int k = 0; k < 6; ++k) {
        auto* r = new QRadioButton(viewText[k], this);
        r->setObjectName(QString("RadioButton%1").arg(k + 1));
        QPalette pal = r->palette();
        pal.setColor(QPalette::WindowText, white);
        r->setPalette(pal);
        r->setGeometry(96 + 56 * (k % 3), 102 + 20 * (k / 3), 52, 18);
        OnCheckedOrClicked(r, this, [this, k] { Run([&] { Form.ViewAlong(k + 1); }); });
        views_[size_t(k)] = r;
    }

    // The rotation bars.
    for (int a = 0; a < 3; ++a) {
        XsLabel(this, axisText[a], axisColour[a], 8, 146 + 22 * a, 24);
        bar(4 + a, 34, 146 + 22 * a, 150, QString("Rotate %1 (Degrees)").arg(axisText[a]));
    }
    XsLabel(this, "Degrees", white, 190, 212, 70);
    fine_ = new QCheckBox("Fine Adjustment", this);
    fine_->setObjectName("CheckBox1");
    fine_->setGeometry(8, 210, 150, 20);
    QPalette finePal = fine_->palette();
    finePal.setColor(QPalette::WindowText, white);
    fine_->setPalette(finePal);
    connect(fine_, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox1 = on; });
    auto* reset = new QPushButton("Reset Cross Section's Position", this);
    reset->setObjectName("Button2");
    reset->setGeometry(8, 234, 249, 24);
    connect(reset, &QPushButton::clicked, this, [this] { Run([this] { Form.Button2Click(); }); });

    // Size and transparency.
    auto* edgeLabel = XsLabel(this, "Edge Length", white, 8, 262, 90);
    edgeLabel->setToolTip("Default is set according to the longest edge of the cube.");
    XsLabel(this, "Angstroms", white, 100, 262, 70);
    bar(7, 8, 280, 176, "Edge Length (Angstroms)");
    bars_[6].Bar->setToolTip(edgeLabel->toolTip());
    auto* thickLabel = XsLabel(this, "Thickness", white, 8, 302, 90);
    thickLabel->setToolTip("Default is set according to the increment along X-coordinate.");
    XsLabel(this, "Angstroms", white, 100, 302, 70);
    bar(8, 8, 320, 176, "Thickness (Angstroms)");
    bars_[7].Bar->setToolTip(thickLabel->toolTip());
    XsLabel(this, "Transparency", white, 8, 342, 100);
    bar(9, 8, 360, 176, "Transparency");

    // The base name and the gnuplot options.
    XsLabel(this, "Base File Name ", white, 8, 384, 110);
    XsLabel(this, "for GNUPLOT", white, 8, 398, 110);
    base_ = new QLineEdit("Vexil", this);
    base_->setObjectName("Edit10");
    base_->setGeometry(120, 388, 137, 22);
    base_->setToolTip("As an input file for GNUPLOT");
    connect(base_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit10 = t.toStdString(); });

    auto* group = new QGroupBox(" GNUPLOT options ", this);
    group->setObjectName("GroupBox1");
    group->setGeometry(4, 412, 257, 96);
    QPalette groupPal = group->palette();
    groupPal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0xff));
    groupPal.setColor(QPalette::Window, QColor(0, 0, 0x80));
    group->setPalette(groupPal);
    group->setAutoFillBackground(true);
    // Captions over the lists: "cntrparam" over "levels" and "order", "view"
    // over "scale_z".
    XsLabel(group, "cntrparam", white, 6, 16, 110);
    XsLabel(group, "view", white, 190, 16, 60);
    const char* optionCaption[4] = {"levels", "order", "dgrid3d", "scale_z"};
    for (int k = 0; k < 4; ++k) XsLabel(group, optionCaption[k], white, 6 + 62 * k, 32, 58);
    options_[0] = XsCombo(group, "ComboBox2", {"10", "20", "30", "40", "50", "60"}, "40", 6, 48, 56);
    options_[1] = XsCombo(group, "ComboBox3", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "10", 68, 48, 56);
    options_[2] = XsCombo(group, "ComboBox4", {"10", "20", "30", "40", "50"}, "20", 130, 48, 56);
    options_[3] = XsCombo(group, "ComboBox5", {"0.1", "0.2", "0.3", "0.4", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"},
                          "1.5", 192, 48, 56);
    pm3d_ = new QCheckBox("set  pm3d  at  b", group);
    pm3d_->setObjectName("CheckBox2");
    pm3d_->setGeometry(6, 74, 200, 18);
    pm3d_->setPalette(finePal);
    connect(pm3d_, &QCheckBox::toggled, this, [this](bool on) { Form.CheckBox2 = on; });
    std::string* optionText[4] = {&Form.ComboBox2, &Form.ComboBox3, &Form.ComboBox4, &Form.ComboBox5};
    for (size_t k = 0; k < 4; ++k)
        connect(options_[k], &QComboBox::currentTextChanged, this,
                [text = optionText[k]](const QString& t) { *text = t.toStdString(); });

    extract_ = new QPushButton("Extract and Show As Contour Map", this);
    extract_->setObjectName("Button1");
    extract_->setToolTip(kExtractHint);
    extract_->setGeometry(4, 512, 202, 26);
    connect(extract_, &QPushButton::clicked, this, [this] {
        Run([this] { Form.Button1Click(); });
        // The contour map window follows, also when this run drew nothing.
        host_.MirrorWindows();
    });
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button3");
    close->setGeometry(210, 512, 51, 26);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    connect(range_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { Run([&] { Form.ComboBox1Change(item); }); });

    setFixedSize(265, 542);
    move(132, 109);
    Mirror();
}

void TForm33::Mirror() {
    for (size_t n = 0; n < 9; ++n) MirrorBar(bars_[n], Form.Bars[n]);
    {
        const QSignalBlocker block(range_);
        range_->setCurrentIndex(Form.ComboBox1);
    }
    {
        const QSignalBlocker block(fine_);
        fine_->setChecked(Form.CheckBox1);
    }
    ShowWaitsFor(extract_, Form.Button1Enabled, QString::fromStdString(Form.Button1Why), kExtractHint);
}

void TForm33::closeEvent(QCloseEvent* e) {
    if (!Form.CanClose()) {
        e->ignore();
        return;
    }
    ToolWindow::closeEvent(e);
    host_.MirrorWindows();
}

void OpenCrossSectionWindow(WindowHost& host) {
    auto* w = new TForm33(host);
    w->show();
    host.Guarded([w] { w->Form.Open(); });
    w->Mirror();
    host.MirrorWindows();
}

}  // namespace vx
