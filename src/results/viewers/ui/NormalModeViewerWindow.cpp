/*
 * Shows the normal modes of a molecule, the controls of their animation and, in a second window, a
 * spectrum drawn from them. The session holds the viewer form, and the viewer form holds the
 * spectrum form, so controls of the spectrum window reach their state through the viewer's Do. In
 * the other direction the viewer's Mirror updates its own widgets and then opens, refreshes or
 * closes the spectrum window to match the form's Form28. Signals are blocked while bars, lists and
 * buttons are set, which keeps a mirror pass from running the handlers again. Both windows are
 * laid out by fixed pixel positions.
 */
#include "results/viewers/ui/NormalModeViewerWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <tuple>

#include "results/viewers/ui/FrameViewerControls.h"
#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

// The tip of "Save As Text File" while it is enabled.
constexpr const char* kSaveRange = "Range: 0.1-4200 ( 1/cm ); Interval : 0.1 ( 1/cm )";

namespace {

// Null when the session holds no mode viewer; the callers here test for that.
NormalModeViewerForm* HeldModeViewer(Session& s) { return s.Playback.Form21.get(); }

QLabel* ModeViewerLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 20) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

QLineEdit* ModeBox(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setGeometry(x, y, w, 22);
    return e;
}

// The bar is 18 high and starts 2 pixels below y, which centres it on the box of the same row, 22
// high and starting at y.
QScrollBar* ModeBar(QWidget* parent, const char* name, int x, int y, int w, int lo, int hi, int page = 1) {
    QScrollBar* b = NewValueBar(Qt::Horizontal, parent, name);
    b->setGeometry(x, y + 2, w, 18);
    b->setRange(lo, hi);
    b->setPageStep(page);
    return b;
}

// A bar row of the viewers at (x, y): the bar `barName` and the box
// `boxName` (at boxX) that takes a typed value read through `scale`,
// both named `caption`; a refused value goes to `refuse`.
BarRow ModeBarRow(QWidget* parent, const char* barName, const char* boxName, const QString& caption, int x, int y,
                  int w, int boxX, int lo, int hi, int page, BarScale scale,
                  std::function<void(const std::string&)> refuse) {
    BarRow r;
    r.Bar = ModeBar(parent, barName, x, y, w, lo, hi, page);
    r.Edit = ModeBox(parent, boxName, boxX, y, 50);
    NameBarRow(r, caption);
    TakeTypedValues(r, caption, scale, std::move(refuse));
    return r;
}

QPushButton* ModeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 27);
    return b;
}

QCheckBox* ModeCheck(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 22);
    return c;
}

// Children inherit the font of their window, so setting it once on the window covers the labels,
// boxes and buttons made later.
void ModeFont(QWidget* w) {
    QFont font("Arial");
    font.setPixelSize(12);
    w->setFont(font);
}

}  // namespace

// ---- the spectrum window ------------------------------------------------------------

TForm28::TForm28(TForm21* viewer)
    : QWidget(viewer, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      viewer_(viewer) {
    // No caption is given here; Mirror sets the title from the spectrum form's Caption.
    SetUpFramePlot(this, "Form28", QString());
    ModeFont(this);

    ModeViewerLabel(this, "Label14", "Frequency (1/cm)", 8, 2, 200, 16);
    const char* axis[9] = {"4000", "3500", "3000", "2500", "2000", "1500", "1000", "500", "0"};
    const char* axisNames[9] = {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label13"};
    for (int k = 0; k < 9; ++k) {
        // Centres each label over its place on the frequency axis, with 40 as the left margin
        // inside the plot box. The box starts at x = 8, and a label 40 wide begins 20 before its
        // mark. For k = 2 the mark is at 8 + 40 + 200 = 248, so "3000" spans 228 to 268. Labels
        // are 100 pixels apart for 500 1/cm, or 5 1/cm a pixel. A change of the plot's scale must
        // be matched here.
        QLabel* l = ModeViewerLabel(this, axisNames[k], axis[k], 8 + 40 + 100 * k - 20, 20, 40, 16);
        l->setAlignment(Qt::AlignHCenter);
    }
    // Ends at x = 850, the right edge of the plot box, which is 842 wide from x = 8.
    ModeViewerLabel(this, "Label11", "(1/cm)", 8 + 842 - 40, 2, 40, 16);
    // The form and its Form28 are looked up at each paint, because the spectrum can be gone while
    // the window is still on its way out. An empty list is painted then.
    box_ = new PlotBox(this, "PaintBox1", 842, 500, [this] {
        NormalModeViewerForm* f = viewer_->Form();
        return f && f->Form28 ? f->Form28->Paint() : PlotDisplayList{};
    });
    box_->move(8, 38);

    const auto refuse = [viewer](const std::string& m) { viewer->Refuse(m); };
    // The top of the current row, moved down as rows are added. It starts 6 pixels below the plot
    // box, which ends at 38 + 500 = 538.
    int y = 544;
    ModeViewerLabel(this, "Label10", "Y-Level", 8, y, 55);
    // One step of the bar is 0.1 in the box. The limits 0 and 100 appear again in Mirror, so both
    // places must change together; the same goes for 1 and 500 of the width bar below.
    level_ = ModeBarRow(this, "ScrollBar2", "Edit2", "Y-Level", 65, y, 160, 230, 0, 100, 1, {0.1}, refuse);
    ModeViewerLabel(this, "Label1", "Half Value Width", 300, y, 110);
    width_ = ModeBarRow(this, "ScrollBar1", "Edit1", "Half Value Width", 410, y, 160, 575, 1, 500, 1, {0.1},
                        refuse);
    ModeViewerLabel(this, "Label12", "1/cm", 630, y, 40);
    y += 26;
    scale_ = ModeCheck(this, "CheckBox1", "Scale Frequencies", 8, y, 140);
    scale_->setToolTip("Ref.  J. Phys. Chem. A 2007, 111, 11683-11700.");
    methods_ = new QComboBox(this);
    methods_->setObjectName("ComboBox1");
    methods_->setGeometry(150, y, 180, 22);
    methods_->setAccessibleName("Frequency scaling method");
    factor_ = ModeBox(this, "Edit5", 335, y, 70);
    factor_->setAccessibleName("Frequency scale factor");
    ir_ = ModeCheck(this, "CheckBox2", "Show IR", 420, y, 90);
    raman_ = ModeCheck(this, "CheckBox3", "Show Raman", 515, y, 110);
    vcd_ = ModeCheck(this, "CheckBox5", "Show VCD", 630, y, 100);
    y += 26;
    marker_ = ModeCheck(this, "CheckBox4", "Show Normal Mode #", 8, y, 150);
    // The range of 1 to 1 only stands until the first Mirror, which sets the upper end from
    // ScrollBar3Max.
    mode_ = ModeBarRow(this, "ScrollBar3", "Edit3", "Normal Mode #", 160, y, 160, 325, 1, 1, 1, {}, refuse);
    markedFrequency_ = ModeBox(this, "Edit4", 380, y, 100);
    markedFrequency_->setAccessibleName("Frequency of the shown normal mode (1/cm)");
    y += 28;
    save_ = ModeButton(this, "Button1", "Save As Text File", 8, y, 150);
    save_->setToolTip(kSaveRange);
    // The three buttons share this window as parent, so Qt makes them exclusive by itself. Their
    // order in the array is the order of the SpectrumGrid values: the index is cast to that type
    // on a click and compared with it in Mirror.
    grids_[0] = new QRadioButton("Coarse ( resolution : 5  cm**-1 )  [ same as the above ]", this);
    grids_[0]->setGeometry(170, y + 2, 400, 22);
    y += 26;
    grids_[1] = new QRadioButton("Medium ( 1 cm**-1 )", this);
    grids_[1]->setGeometry(170, y, 180, 22);
    grids_[2] = new QRadioButton("Fine ( 0.1 cm**-1 )", this);
    grids_[2]->setGeometry(360, y, 180, 22);
    const char* radioNames[3] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    for (int k = 0; k < 3; ++k) grids_[k]->setObjectName(radioNames[k]);
    // By now y has gone from 544 to 570, 596, 624 and 650, so the window is 680 high.
    setFixedSize(867, y + 30);

    // Wraps a spectrum handler so that it runs as a handler of the viewer form. Form28 is tested
    // inside, at the time of the call, and without a spectrum the action is dropped. The handler
    // is captured by copy because the helper's own argument ends with the call.
    auto spectrum = [this](std::function<void(SpectrumForm&)> h) {
        viewer_->Do([h](NormalModeViewerForm& f) {
            if (f.Form28) h(*f.Form28);
        });
    };
    connect(level_.Bar, &QScrollBar::valueChanged, this,
            [spectrum](int v) { spectrum([v](SpectrumForm& f) { f.ScrollBar2Change(v); }); });
    connect(width_.Bar, &QScrollBar::valueChanged, this,
            [spectrum](int v) { spectrum([v](SpectrumForm& f) { f.ScrollBar1Change(v); }); });
    connect(mode_.Bar, &QScrollBar::valueChanged, this,
            [spectrum](int v) { spectrum([v](SpectrumForm& f) { f.ScrollBar3Change(v); }); });
    connect(scale_, &QCheckBox::toggled, this,
            [spectrum](bool on) { spectrum([on](SpectrumForm& f) { f.CheckBox1Click(on); }); });
    connect(methods_, &QComboBox::currentIndexChanged, this,
            [spectrum](int i) { spectrum([i](SpectrumForm& f) { f.ComboBox1Change(i); }); });
    // The IR, Raman and VCD boxes set a plain field of the form, while the scaling and marker
    // boxes go through a click handler.
    connect(ir_, &QCheckBox::toggled, this, [spectrum](bool on) { spectrum([on](SpectrumForm& f) { f.CheckBox2 = on; }); });
    connect(raman_, &QCheckBox::toggled, this,
            [spectrum](bool on) { spectrum([on](SpectrumForm& f) { f.CheckBox3 = on; }); });
    connect(vcd_, &QCheckBox::toggled, this, [spectrum](bool on) { spectrum([on](SpectrumForm& f) { f.CheckBox5 = on; }); });
    connect(marker_, &QCheckBox::toggled, this,
            [spectrum](bool on) { spectrum([on](SpectrumForm& f) { f.CheckBox4Click(on); }); });
    // k is captured by value, since the loop is long over when a button is used.
    for (int k = 0; k < 3; ++k)
        OnChecked(grids_[k], this, [spectrum, k] { spectrum([k](SpectrumForm& f) { f.Grid = SpectrumGrid(k); }); });
    connect(save_, &QPushButton::clicked, this, [spectrum] { spectrum([](SpectrumForm& f) { f.Button1Click(); }); });
}

// Copies the spectrum form into the window and then asks for a repaint. The handlers are kept out
// by FrameSetBar for the bars and by local blockers for the combo box, check boxes and radio
// buttons.
void TForm28::Mirror(const SpectrumForm& f) {
    setWindowTitle(FrameQ(f.Caption));
    FrameSetBar(level_.Bar, 0, 100, f.ScrollBar2);
    ShowBarText(level_.Edit, FrameQ(f.Edit2));
    FrameSetBar(width_.Bar, 1, 500, f.ScrollBar1);
    ShowBarText(width_.Edit, FrameQ(f.Edit1));
    FrameSetBar(mode_.Bar, 1, f.ScrollBar3Max, f.ScrollBar3);
    // The bar and its box can be used only while the marker box is on; otherwise both give ModeWhy
    // as the reason.
    ShowWaitsFor(mode_.Bar, f.CheckBox4, f.ModeWhy);
    ShowWaitsFor(mode_.Edit, f.CheckBox4, f.ModeWhy);
    ShowBarText(mode_.Edit, FrameQ(f.Edit3));
    FrameSetText(markedFrequency_, f.Edit4);
    {
        // Blocked because clear() moves the current index to -1 and the first new item moves it to
        // 0, and both changes would reach ComboBox1Change. The list is refilled when the number of
        // items differs, so an ordinary pass only sets the index.
        const QSignalBlocker b(methods_);
        if (methods_->count() != int(f.ComboBox1Items.size())) {
            methods_->clear();
            for (const std::string& m : f.ComboBox1Items) methods_->addItem(FrameQ(m));
        }
        methods_->setCurrentIndex(f.ComboBox1);
        ShowWaitsFor(methods_, f.ComboBox1Enabled, f.MethodWhy);
    }
    FrameSetText(factor_, f.Edit5);
    // Each box gets its own blocker, which ends with its turn of the loop.
    for (auto [box, on] : {std::pair{scale_, f.CheckBox1}, std::pair{ir_, f.CheckBox2}, std::pair{raman_, f.CheckBox3},
                           std::pair{vcd_, f.CheckBox5}, std::pair{marker_, f.CheckBox4}}) {
        const QSignalBlocker b(box);
        box->setChecked(on);
    }
    ShowWaitsFor(raman_, f.CheckBox3Enabled, f.RamanWhy);
    ShowWaitsFor(vcd_, f.CheckBox5Enabled, f.VcdWhy);
    // Qt refuses to uncheck the checked button of an exclusive group, so the old choice goes off
    // only when the new one is checked. With button 0 on and Grid at 2, the turn for 0 changes
    // nothing, and the turn for 2 checks that button and clears 0.
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker b(grids_[k]);
        grids_[k]->setChecked(int(f.Grid) == k);
    }
    ShowWaitsFor(save_, f.Button1Enabled, f.SaveWhy, kSaveRange);
    box_->update();
}

// When the form has dropped its spectrum, FollowFramePlot closes this window and Form28 is already
// null, so SpectrumClosed is not called. It runs only while the form still has a spectrum, as when
// the user closes the window.
void TForm28::closeEvent(QCloseEvent* e) {
    // The close box gives the viewer its spectrum button back.
    if (NormalModeViewerForm* f = viewer_->Form(); f && f->Form28)
        viewer_->Do([](NormalModeViewerForm& v) { v.SpectrumClosed(); });
    QWidget::closeEvent(e);
}

// ---- the viewer ---------------------------------------------------------------------

TForm21::TForm21(WindowHost& host)
    : HeldFormWindow<NormalModeViewerForm>(host, "Form21", kNormalModeViewerCaption, HeldModeViewer,
                                           CloseNormalModeViewer) {
    // A fixed single border with the close box only, yellow, Arial 12 pixels.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    FrameBackground(this, QColor(255, 255, 0));
    ModeFont(this);

    // The columns of the upper rows, as left edge and width: labels from 10 to 160, boxes from 165
    // to 305 and units from 315 to 530. That leaves a margin of 10 in the window's width of 540.
    const int lx = 10, lw = 150, ex = 165, ew = 140, ux = 315, uw = 215;
    const auto refuse = [this](const std::string& m) { Refuse(m); };
    ModeViewerLabel(this, "Label1", "Normal Mode #", lx, 8, lw);
    // A bar of one position until Mirror knows the number of modes and sets the range from
    // ScrollBar1Max.
    mode_ = ModeBarRow(this, "ScrollBar1", "Edit1", "Normal Mode #", ex, 8, 250, 425, 1, 1, 1, {}, refuse);
    mode_.Edit->setFixedWidth(60);
    label9_ = ModeViewerLabel(this, "Label9", kModesIncluded, lx, 36, 480);
    ModeViewerLabel(this, "Label3", "Frequency", lx, 62, lw);
    frequency_ = ModeBox(this, "Edit3", ex, 62, ew);
    ModeViewerLabel(this, "Label4", "( cm**-1 )", ux, 62, uw);
    ModeViewerLabel(this, "Label5", "IR Intensity", lx, 88, lw);
    ir_ = ModeBox(this, "Edit4", ex, 88, ew);
    label7_ = ModeViewerLabel(this, "Label7", kPunchIRUnit, ux, 88, uw);
    ModeViewerLabel(this, "Label6", "Raman Intensity", lx, 114, lw);
    raman_ = ModeBox(this, "Edit5", ex, 114, ew);
    ModeViewerLabel(this, "Label8", "(Angstrom**4/AMU)", ux, 114, uw);
    ModeViewerLabel(this, "Label11", "VCD Rotational Strength", lx, 140, lw);
    vcd_ = ModeBox(this, "Edit7", ex, 140, ew);

    ModeViewerLabel(this, "Label2", "Frames per half cycle", lx, 174, lw);
    // The box shows the frames of a half cycle, 2 * position + 1.
    frames_ = ModeBarRow(this, "ScrollBar2", "Edit2", "Frames per half cycle", ex, 174, 200, 375, 2, 200, 1, {2, 1},
                         refuse);
    frames_.Edit->setFixedWidth(60);
    ModeViewerLabel(this, "Label12", "( restricted to odd number )", ex, 196, 250);
    ModeViewerLabel(this, "Label10", "Displacement Factor", lx, 222, lw);
    // One step of the bar is 0.1 in the box, and a page of 5 steps is 0.5.
    factor_ = ModeBarRow(this, "ScrollBar3", "Edit6", "Displacement Factor", ex, 222, 200, 375, 1, 100, 5, {0.1},
                         refuse);
    factor_.Edit->setFixedWidth(60);

    auto* calc = ModeButton(this, "Button3", "Calculate animation frames", lx, 258, 250);
    // The labels and the box inside the panel are its children, so their positions count from the
    // panel's corner. The labels also inherit its palette, which gives yellow text on navy without
    // setting each one.
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(280, 252, 250, 40);
    QPalette navy = panel->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    navy.setColor(QPalette::WindowText, QColor(255, 255, 0));
    panel->setPalette(navy);
    panel->setAutoFillBackground(true);
    // Taken from the window's font after ModeFont has set it, so the two labels differ from the
    // rest only in weight.
    QFont bold = font();
    bold.setBold(true);
    for (auto [name, text, y] : {std::tuple{"Label15", "Normal Mode", 2}, std::tuple{"Label16", "Current #", 20}}) {
        QLabel* l = ModeViewerLabel(panel, name, text, 6, y, 100, 18);
        l->setFont(bold);
    }
    built_ = ModeBox(panel, "Edit10", 120, 9, 80);
    built_->setAccessibleName("Normal Mode Current #");  // its caption's two lines

    start_ = ModeButton(this, "Button1", "Start / Shift Frame", lx, 302, 160);
    stop_ = ModeButton(this, "Button2", "Stop", 180, 302, 80);
    single_ = ModeCheck(this, "CheckBox1", "Stop frame by frame", 280, 304, 220);
    label13_ = ModeViewerLabel(this, "Label13", "Frame #", lx, 338, 90);
    frame_ = ModeBox(this, "Edit8", 100, 338, 60);
    label14_ = ModeViewerLabel(this, "Label14", "Relative frame position", 180, 338, 160);
    position_ = ModeBox(this, "Edit9", 345, 338, 60);
    capture_ = ModeButton(this, "Button6", "Capture All the Frames and Save as Graphics Files", lx, 372, 400);
    arrows_ = ModeCheck(this, "CheckBox2", "Display the Displacement Vector", lx, 406, 300);
    spectrumButton_ = ModeButton(this, "Button5", "Open ( IR / Raman / VCD ) Spectrum Window", lx, 436, 400);
    auto* close = ModeButton(this, "Button4", "Close", 430, 472, 100);
    setFixedSize(540, 510);

    connect(mode_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](NormalModeViewerForm& f) { f.ScrollBar1Change(v); }); });
    connect(frames_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](NormalModeViewerForm& f) { f.ScrollBar2Change(v); }); });
    connect(factor_.Bar, &QScrollBar::valueChanged, this,
            [this](int v) { Act([v](NormalModeViewerForm& f) { f.ScrollBar3Change(v); }); });
    // The buttons have no logic here: each passes its click to the form, which decides what it
    // does, and the window shows the outcome through Mirror.
    connect(calc, &QPushButton::clicked, this, [this] { Act([](NormalModeViewerForm& f) { f.Button3Click(); }); });
    connect(start_, &QPushButton::clicked, this, [this] { Act([](NormalModeViewerForm& f) { f.Button1Click(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { Act([](NormalModeViewerForm& f) { f.Button2Click(); }); });
    connect(single_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](NormalModeViewerForm& f) { f.CheckBox1Click(on); }); });
    connect(arrows_, &QCheckBox::toggled, this,
            [this](bool on) { Act([on](NormalModeViewerForm& f) { f.CheckBox2Click(on); }); });
    connect(capture_, &QPushButton::clicked, this, [this] { Act([](NormalModeViewerForm& f) { f.Button6Click(); }); });
    connect(spectrumButton_, &QPushButton::clicked, this,
            [this] { Act([](NormalModeViewerForm& f) { f.Button5Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { Act([](NormalModeViewerForm& f) { f.Button4Click(); }); });
    // Comes last because Mirror writes to the widgets made above, and a pointer not yet set would
    // be null.
    Mirror();
}

// Copies the viewer form into the window. If the form is gone, only the spectrum window is dealt
// with: deleteLater leaves its removal to the event loop, so a handler of that window that is
// still running can finish first.
void TForm21::Mirror() {
    NormalModeViewerForm* f = MirroredForm();
    if (!f) {
        if (spectrum_) spectrum_->deleteLater();
        return;
    }
    // FrameSetBar sets the range before the value. In the other order a bar still at 1 to 1 would
    // cut mode 5 down to 1.
    FrameSetBar(mode_.Bar, 1, f->ScrollBar1Max, f->ScrollBar1);
    ShowBarText(mode_.Edit, FrameQ(f->Edit1));
    label9_->setText(FrameQ(f->Label9));
    label7_->setText(FrameQ(f->Label7));
    FrameSetText(frequency_, f->Edit3);
    FrameSetText(ir_, f->Edit4);
    FrameSetText(raman_, f->Edit5);
    FrameSetText(vcd_, f->Edit7);
    FrameSetBar(frames_.Bar, 2, 200, f->ScrollBar2);
    ShowBarText(frames_.Edit, FrameQ(f->Edit2));
    FrameSetBar(factor_.Bar, 1, 100, f->ScrollBar3);
    ShowBarText(factor_.Edit, FrameQ(f->Edit6));
    FrameSetText(built_, f->Edit10);
    ShowWaitsFor(start_, f->Button1Enabled, Q(f->Button1Why));
    ShowWaitsFor(stop_, f->Button2Enabled, Q(f->StopWhy()));
    {
        // Both boxes are connected to click handlers, which setChecked would otherwise run. The
        // arrows box gives the same reason as the Stop button when it cannot be used.
        const QSignalBlocker b1(single_), b2(arrows_);
        single_->setChecked(f->CheckBox1);
        arrows_->setChecked(f->CheckBox2);
        ShowWaitsFor(arrows_, f->CheckBox2Enabled, Q(f->StopWhy()));
    }
    // The two captions are switched together with their boxes, so a row does not look half
    // available.
    for (QWidget* w : std::initializer_list<QWidget*>{label13_, frame_, label14_, position_})
        ShowWaitsFor(w, f->FrameBoxesEnabled(), f->FrameBoxesWhy);
    FrameSetText(frame_, f->Edit8);
    FrameSetText(position_, f->Edit9);
    ShowWaitsFor(capture_, f->Button6Enabled, Q(f->CaptureWhy()));
    ShowWaitsFor(spectrumButton_, f->Button5Enabled, Q(f->SpectrumWhy()));
    // FollowFramePlot shows a new window before it mirrors into it, so the maker mirrors once
    // itself; the spectrum window then has its title, ranges and values when it first appears.
    // Capturing f is enough because the maker runs within this call.
    FollowFramePlot(spectrum_, f->Form28.get(), [this, f] {
        auto* w = new TForm28(this);
        w->Mirror(*f->Form28);
        return w;
    });
}

void OpenNormalModeViewerWindow(WindowHost& host) {
    // Opened by name without the menu item: the viewer of the modes there are.
    if (!host.session().Playback.Form21) StartNormalModeViewer(host.session());
    // The form must be in the session by now, since the constructor already mirrors it.
    auto* w = new TForm21(host);
    w->show();
}

}  // namespace vx
