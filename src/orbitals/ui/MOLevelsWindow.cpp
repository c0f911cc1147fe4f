/*
 * Shows the orbital level diagram of one spin, with one window class serving both the alpha and
 * the beta form. Scroll bars, check boxes and range boxes pass their changes through Act to the
 * MOLevelsForm, and Mirror copies the form's texts, bars and choices back without setting off the
 * handlers. The diagram is not stored as a picture: each paint asks the form for a fresh list of
 * coloured spans, and Mirror ends by requesting such a paint. The spin picks the form functions,
 * object name and captions, so the two windows can be open side by side.
 */
#include "orbitals/ui/MOLevelsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "orbitals/MOLevelReaders.h"
#include "orbitals/ui/OrbitalWidgets.h"
#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

using namespace orbital_widgets;

namespace {

// The tips of the bars and of "Save As PS" while they are enabled.
constexpr const char* kSaveHint = "Save MO Levels diagram as PostScript file.";
constexpr const char* kShiftHint = "Shift MO levels vertically";
constexpr const char* kExpandHint = "Expand MO levels";

// Takes the colour as 0xRRGGBB and ignores the top byte: 0x00FF80 gives red 0, green 255, blue
// 128.
QColor ColorOf(uint32_t rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

// HeldFormWindow takes functions of the session alone, so the spin has to be fixed in the function
// itself. That makes one pair per spin, and the constructor picks the pair.
MOLevelsForm* HeldForm40(Session& s) { return HeldMOLevelsForm(s, Spin::Alpha); }
MOLevelsForm* HeldForm88(Session& s) { return HeldMOLevelsForm(s, Spin::Beta); }
void ReleaseForm40(Session& s) { ReleaseMOLevelsForm(s, Spin::Alpha); }
void ReleaseForm88(Session& s) { ReleaseMOLevelsForm(s, Spin::Beta); }

// The index goes first because setting it on an editable box also rewrites the edit text; the
// form's own text is then put over it. With ItemIndex -1 and a typed text, the index is left alone
// and just the text is set. Comparing before writing keeps the caret in place while the user
// types.
void MirrorRange(QComboBox* c, const RangeBox& box) {
    const QSignalBlocker block(c);
    if (box.ItemIndex >= 0 && c->currentIndex() != box.ItemIndex) c->setCurrentIndex(box.ItemIndex);
    if (c->currentText() != Q(box.Text)) c->setEditText(Q(box.Text));
}

QComboBox* RangeCombo(QWidget* parent, const char* name, int left, const RangeBox& box, const QColor& colour) {
    auto* c = Place(new QComboBox(parent), name, left, 661, 51, 20);
    c->setEditable(true);
    // Without this, pressing Enter in an editable box would add the typed text to the list, which
    // is meant to hold the form's items.
    c->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& item : box.Items) c->addItem(Q(item));
    QPalette pal = c->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Button, colour);
    c->setPalette(pal);
    return c;
}

}  // namespace

// Spans are drawn in list order, so a later one covers an earlier one where they overlap. A span
// of width 0 draws nothing.
void PaintLevelSpans(QPainter& p, const std::vector<LevelSpan>& spans) {
    for (const LevelSpan& s : spans) p.fillRect(s.X, s.Y, s.Width, 1, ColorOf(s.Color));
}

LevelPaintBox::LevelPaintBox(QWidget* parent, std::function<void(std::vector<LevelSpan>&)> fill)
    : QWidget(parent), fill_(std::move(fill)) {}

// The vector is a member so that its memory is reused from paint to paint. It still holds the
// previous diagram when fill_ is called, so fill_ has to empty it first.
void LevelPaintBox::paintEvent(QPaintEvent*) {
    fill_(spans_);
    QPainter p(this);
    PaintLevelSpans(p, spans_);
}

// The base class is set up before spin_ exists, hence the choices made from the parameter. The
// object name given here must match the one ShowLevels searches for.
TMOLevelsWindow::TMOLevelsWindow(WindowHost& host, Spin spin)
    : HeldFormWindow(host, spin == Spin::Alpha ? "Form40" : "Form88",
                     spin == Spin::Alpha ? "Alpha MO Levels" : "Beta MO Levels",
                     spin == Spin::Alpha ? HeldForm40 : HeldForm88, spin == Spin::Alpha ? ReleaseForm40 : ReleaseForm88),
      spin_(spin) {
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    MOLevelsForm* f = Form();
    const MOLevelsForm shape(spin);  // the designed texts when no form is held
    // Refers either to the held form or to the local default, so it is good only until the
    // constructor returns. The lambdas below must not capture it; they fetch the form again
    // through Form() or Act.
    const MOLevelsForm& d = f ? *f : shape;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorOf(d.Background));
    setPalette(pal);
    setAutoFillBackground(true);
    // The bottom buttons end at 685 + 25 = 710 of 712 pixels, so another row needs a larger
    // height.
    setFixedSize(237, 712);

    label4_ = Place(new QLabel(Q(d.Label4), this), "Label4", 27, 0, 150, 13);
    edit3_ = Place(new QLineEdit(this), "Edit3", 2, 13, 157, 21);
    button4_ = Place(new QPushButton("Save As PS", this), "Button4", 161, 8, 74, 25);
    button4_->setToolTip(kSaveHint);
    bar3_ = Place(NewValueBar(Qt::Vertical, this), "ScrollBar3", 3, 35, 16, 555);
    bar3_->setToolTip(kShiftHint);
    bar3_->setAccessibleName("Shift MO levels vertically");
    paintBox_ = Place(new LevelPaintBox(this,
                                        [this](std::vector<LevelSpan>& out) {
                                            // Cleared before the form is looked up, so that with
                                            // no form held the box paints empty instead of
                                            // repeating the last diagram.
                                            out.clear();
                                            if (const MOLevelsForm* f = Form()) f->FillDisplayList(host_.session(), out);
                                        }),
                      "PaintBox1", 22, 43, 190, 550);
    paintBox_->setToolTip("MO Levels diagram is saved as PostScript file \"MOLevels.ps\"");
    bar2_ = Place(NewValueBar(Qt::Vertical, this), "ScrollBar2", 217, 36, 16, 555);
    bar2_->setToolTip(kExpandHint);
    bar2_->setAccessibleName("Expand MO levels");
    edit5_ = Place(new QLineEdit(this), "Edit5", 2, 594, 43, 21);
    check1_ = Place(new QCheckBox("10 X ", this), "CheckBox1", 67, 597, 55, 17);
    check2_ = Place(new QCheckBox("100 X ", this), "CheckBox2", 124, 597, 57, 17);
    edit4_ = Place(new QLineEdit(this), "Edit4", 182, 594, 52, 21);
    // Taken while the tips still hold the hints. A greyed bar's tip can later give way to the
    // reason it waits, but these names stay.
    edit5_->setAccessibleName(bar3_->toolTip());
    edit4_->setAccessibleName(bar2_->toolTip());
    auto* label7 = Place(new QLabel(Q(d.Label7), this), "Label7", spin == Spin::Alpha ? 10 : 17, 618,
                         spin == Spin::Alpha ? 32 : 26, 15);
    QFont bold = font;
    bold.setBold(true);
    label7->setFont(bold);
    QPalette labelPal = label7->palette();
    labelPal.setColor(QPalette::WindowText, spin == Spin::Alpha ? Qt::blue : Qt::red);
    label7->setPalette(labelPal);
    Place(new QLabel("MO #", this), "Label2", 48, 618, 30, 15);
    edit2_ = Place(new QLineEdit(this), "Edit2", 79, 614, 44, 21);
    bar1_ = Place(NewValueBar(Qt::Horizontal, this), "ScrollBar1", 129, 618, 100, 16);
    NameBarRow({bar1_, edit2_}, "MO #");
    Place(new QLabel("Eigenvalue", this), "Label3", 31, 641, 64, 15);
    edit1_ = Place(new QLineEdit(this), "Edit1", 97, 637, 80, 21);
    Place(new QLabel("Hartrees", this), "Label1", 180, 641, 55, 15);
    Place(new QLabel("Display from", this), "Label5", 15, 664, 76, 15);
    combo1_ = RangeCombo(this, "ComboBox1", 92, d.ComboBox1, QColor(0, 255, 0));
    Place(new QLabel("to", this), "Label6", 152, 664, 20, 15);
    combo2_ = RangeCombo(this, "ComboBox2", 175, d.ComboBox2, QColor(0, 255, 255));
    // The boxes only show: the file, the bars' values and the orbital's
    // number and energy.
    for (QLineEdit* e : {edit1_, edit2_, edit3_, edit4_, edit5_}) e->setReadOnly(true);
    auto* button3 = Place(new QPushButton("Load GAMESS", this), "Button3", 3, 685, 87, 25);
    auto* button1 = Place(new QPushButton("Load Gaussian", this), "Button1", 91, 685, 95, 25);
    auto* button2 = Place(new QPushButton("Close", this), "Button2", 188, 685, 47, 25);

    connect(bar1_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](MOLevelsForm& f) { f.MoveScrollBar1(host_.session(), v); }); });
    connect(bar2_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](MOLevelsForm& f) { f.MoveScrollBar2(host_.session(), v); }); });
    connect(bar3_, &QScrollBar::valueChanged, this, [this](int v) { Act([&](MOLevelsForm& f) { f.MoveScrollBar3(v); }); });
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) { Act([&](MOLevelsForm& f) { f.CheckBox1Click(on); }); });
    connect(check2_, &QCheckBox::toggled, this, [this](bool on) { Act([&](MOLevelsForm& f) { f.CheckBox2Click(on); }); });
    // editTextChanged covers both picking an item and typing, as a pick rewrites the edit text. It
    // fires at each keystroke, so half-typed numbers such as "-0." reach the form too. The boxes
    // were filled before this connection, so filling them ran no handler.
    connect(combo1_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        Act([&](MOLevelsForm& f) { f.ComboBox1Change(host_.session(), t.toStdString()); });
    });
    connect(combo2_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        Act([&](MOLevelsForm& f) { f.ComboBox2Change(host_.session(), t.toStdString()); });
    });
    connect(button4_, &QPushButton::clicked, this, [this] { Act([&](MOLevelsForm& f) { f.Button4Click(host_.session()); }); });
    // The loaders work from the session and the spin, so each window loads levels for its own spin
    // and the form that Act passes is not needed.
    connect(button3, &QPushButton::clicked, this, [this] { Act([&](MOLevelsForm&) { LoadGamessLevels(host_.session(), spin_); }); });
    connect(button1, &QPushButton::clicked, this, [this] { Act([&](MOLevelsForm&) { LoadGaussianLevels(host_.session(), spin_); }); });
    connect(button2, &QPushButton::clicked, this, [this] { Act([&](MOLevelsForm& f) { f.Button2Click(host_.session()); }); });
    // Has to follow the building of the controls, as Mirror uses their pointers unchecked.
    Mirror();
}

void TMOLevelsWindow::Mirror() {
    MOLevelsForm* f = MirroredForm();
    if (!f) return;
    label4_->setText(Q(f->Label4));
    ShowBarText(edit3_, Q(f->Edit3));
    ShowWaitsFor(button4_, f->Button4Enabled, f->LevelsWhy, kSaveHint);
    // LevelsWhy takes precedence over the bar's own reason; when it is null, SetBar falls back to
    // the Why kept in the bar's state. This bar has no hint, so its tip is empty once it is
    // enabled again.
    SetBar(bar1_, f->ScrollBar1, f->LevelsWhy);
    SetBar(bar2_, f->ScrollBar2, f->LevelsWhy, kExpandHint);
    SetBar(bar3_, f->ScrollBar3, f->LevelsWhy, kShiftHint);
    ShowBarText(edit1_, Q(f->Edit1));
    ShowBarText(edit2_, Q(f->Edit2));
    edit2_->setToolTip(Q(f->Edit2Hint));
    ShowBarText(edit4_, Q(f->Edit4));
    ShowBarText(edit5_, Q(f->Edit5));
    {
        // Both are blocked, since a click on one may have led the form to change the other as
        // well.
        const QSignalBlocker b1(check1_), b2(check2_);
        check1_->setChecked(f->CheckBox1);
        check2_->setChecked(f->CheckBox2);
    }
    MirrorRange(combo1_, f->ComboBox1);
    MirrorRange(combo2_, f->ComboBox2);
    // The paint box cannot tell that the form has changed. This only schedules a paint, so the
    // spans are computed later in paintEvent, and several requests in a row can merge into one.
    paintBox_->update();
}

namespace {

// The form is opened first, so that a new window is built from the held form and not from the
// default texts. DesignLeft places a new window; one already open stays where the user moved it.
void ShowLevels(WindowHost& host, Spin spin) {
    const MOLevelsForm& f = OpenMOLevelsForm(host.session(), spin);
    const char* name = spin == Spin::Alpha ? "Form40" : "Form88";
    auto* w = host.HostWidget()->findChild<TMOLevelsWindow*>(name, Qt::FindDirectChildrenOnly);
    if (!w) {
        w = new TMOLevelsWindow(host, spin);
        w->move(f.DesignLeft, 0);
    }
    w->show();
    w->raise();
}

}  // namespace

void ShowTForm40(WindowHost& host) { ShowLevels(host, Spin::Alpha); }
void ShowTForm88(WindowHost& host) { ShowLevels(host, Spin::Beta); }

}  // namespace vx
