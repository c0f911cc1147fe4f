#include "gamess/ui/GamessOptionsWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WindowHost.h"
#include "gamess/GamessOpening.h"
#include "gamess/McscfOptionsForm.h"
#include "gamess/ui/McscfOptionsWindow.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

struct BoxLook {
    const char* Name;
    QColor Background;
    QColor Text;
    int Column;
};

// The option boxes with their colours, and the column of the window each sits in.
const BoxLook kBoxes[] = {
    {"$CONTRL", QColor(0, 0, 128), Qt::white, 1},      {"$STATPT", QColor(0, 128, 128), Qt::yellow, 1},
    {"$BASIS", QColor(128, 0, 0), Qt::white, 2},       {"$SCF", QColor(166, 202, 240), QColor(128, 0, 0), 2},
    {"$SYSTEM", QColor(192, 192, 192), Qt::black, 2},  {"$GUESS", QColor(128, 128, 0), Qt::yellow, 2},
    {"$CUBE", QColor(255, 255, 0), Qt::black, 3},      {"$IRC", QColor(0, 0, 0), Qt::white, 3},
    {"$DATA", QColor(255, 255, 255), Qt::black, 3},
};

// The contrast ratio of two colours (1 to 21) by the accessibility
// guidelines' relative luminance.
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of disabled text on a panel: the panel's text moved toward the
// panel's colour as far as it stays readable (contrast 4.5, or the panel's own
// text's where that is lower), so disabled controls look dimmed on every
// panel and can still be read.
QColor DisabledText(const QColor& text, const QColor& panel) {
    const double readable = std::min(4.5, Contrast(text, panel));
    for (double f = 0.5; f > 0; f -= 0.05) {
        const QColor c = QColor::fromRgbF(float(text.redF() + f * (panel.redF() - text.redF())),
                                          float(text.greenF() + f * (panel.greenF() - text.greenF())),
                                          float(text.blueF() + f * (panel.blueF() - text.blueF())));
        if (Contrast(c, panel) >= readable) return c;
    }
    return text;
}

}  // namespace

TForm12::TForm12(WindowHost& main)
    : ToolWindow(main, "Form12", "", FromColorNumber(kColorCream)),
      form_(main.session().Gamess.Form12.get()),
      binder_([this](const std::function<void(FormEvents&)>& event) {
          RunOnForm([&](GamessOptionsForm& f) { event(f); });
      }) {
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    Build();
    Mirror();
    resize(FittedSize());
}

QSize TForm12::FittedSize() const {
    const QSize content = scroll_->widget()->sizeHint();
    const QRect screen = MainWindowScreen(host_.HostWidget())->availableGeometry();
    QSize size(content.width(), std::max(GamessOptionsForm::DesignHeight, content.height()));
    // No taller than the screen, nor than the room below the main window's
    // menu bar, so that it opens off the bar: a content taller scrolls down
    // (the focused control scrolled into view), its bar taking room beside it.
    int most = screen.height();
    if (const auto below = HeightBelowMenuBar(host_.HostWidget(), screen)) most = std::min(most, *below);
    if (size.height() > most) {
        size.rwidth() += scroll_->verticalScrollBar()->sizeHint().width();
        size.setHeight(most);
    }
    return size.boundedTo(screen.size());
}

GamessOptionsForm* TForm12::Form() const {
    const auto& held = host_.session().Gamess.Form12;
    return held && held.get() == form_ ? form_ : nullptr;
}

void TForm12::Build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAccessibleName("Input options, scrolled as a page");
    outer->addWidget(scroll_);
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    QVBoxLayout* column[4];
    for (auto*& c : column) {
        c = new QVBoxLayout;
        columns->addLayout(c);
    }
    scroll_->setWidget(content);

    // The run controls and the rest outside the boxes in the first column,
    // the option boxes in the next three.
    QMap<QString, QGridLayout*> grids;
    auto* outside = new QWidget(content);
    grids[""] = new QGridLayout(outside);
    column[0]->addWidget(outside);
    for (const BoxLook& b : kBoxes) {
        auto* box = new QGroupBox(b.Name, content);
        box->setObjectName(QString("Box_") + QString(b.Name).mid(1));
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, b.Background);
        pal.setColor(QPalette::WindowText, b.Text);
        pal.setColor(QPalette::Disabled, QPalette::WindowText, DisabledText(b.Text, b.Background));
        // Disabled lists and boxes: dark grey on light grey, on every panel.
        pal.setColor(QPalette::Disabled, QPalette::Base, QColor(232, 232, 232));
        pal.setColor(QPalette::Disabled, QPalette::Text, QColor(80, 80, 80));
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(80, 80, 80));
        box->setPalette(pal);
        grids[b.Name] = new QGridLayout(box);
        column[b.Column]->addWidget(box);
    }
    for (auto* c : column) c->addStretch();

    for (const GamessOptionsForm::Entry& e : form_->Controls()) binder_.Add(e, grids.value(Q(e.Box)));
    if (auto* name = findChild<QLabel*>("Label10")) {  // the program's name
        QFont font = name->font();
        font.setBold(true);
        font.setItalic(true);
        name->setFont(font);
    }
    auto* note = new QLabel("Standard orientation is assumed\nfor rotation axis and sigma plane.", content);
    grids["$DATA"]->addWidget(note, grids["$DATA"]->rowCount(), 0, 1, 2);
}

void TForm12::Mirror() {
    GamessOptionsForm* f = Form();
    if (!f) return;
    setWindowTitle(Q(f->Caption));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromColorNumber(f->Color));
    setPalette(pal);
    // The narrow and the wide layout ("More Options", f->Width) both show
    // every panel: a window narrower than its panels hides them off to the side.
    setFixedWidth(FittedSize().width());
    binder_.Mirror(palette().color(QPalette::WindowText));
    MirrorMcscfWindow();
}

void TForm12::MirrorMcscfWindow() {
    GamessOptionsForm* f = Form();
    McscfOptionsForm* m = f && f->Form34 && !f->Form34->Closed ? f->Form34.get() : nullptr;
    if (mcscf_ && (!m || mcscf_->Form() != m)) {
        // The window's form was closed: the window goes, the dialog frees the form.
        TForm34* w = mcscf_;
        mcscf_ = nullptr;
        if (!w->Closing()) w->close();
    }
    if (f && f->Form34 && f->Form34->Closed) f->ReleaseMCSCFOptions();
    if (m && !mcscf_) {
        mcscf_ = new TForm34(*this, *m);
        mcscf_->show();
    }
    if (mcscf_) mcscf_->Mirror();
}

void TForm12::RunOnForm(const std::function<void(GamessOptionsForm&)>& handler) {
    if (GamessOptionsForm* f = Form()) host_.Guarded([&] { handler(*f); });
    GamessOptionsForm* f = Form();
    if (!f || f->Closed) {
        close();
        return;
    }
    Mirror();
}

void TForm12::closeEvent(QCloseEvent* e) {
    if (host_.session().Gamess.JobRunning) {
        e->ignore();
        return;
    }
    ToolWindow::closeEvent(e);
}

void TForm12::FormClose() {
    ReleaseGamessOptions(host_.session());
    form_ = nullptr;
}

namespace {

void ShowOptions(WindowHost& main, bool (*open)(Session&)) {
    bool opened = false;
    main.Guarded([&] { opened = open(main.session()); });
    if (!opened) return;
    auto* w = new TForm12(main);
    w->show();
}

}  // namespace

void OpenFireflyOptions(WindowHost& main) { ShowOptions(main, &Gamess1Click); }
void OpenGamessUSOptions(WindowHost& main) { ShowOptions(main, &WinGamess1Click); }

}  // namespace vx
