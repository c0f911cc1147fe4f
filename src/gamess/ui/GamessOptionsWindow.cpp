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
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "session/Session.h"
#include "session/ui/WindowHost.h"
#include "gamess/GamessOpening.h"
#include "gamess/McscfOptionsForm.h"
#include "gamess/ui/McscfOptionsWindow.h"

namespace vx {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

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
    // Tall enough for the first column where the screen allows; the rest scrolls.
    const int wanted = scroll_->widget()->sizeHint().height() + 4;
    resize(width(), std::max(GamessOptionsForm::DesignHeight, std::min(wanted, 900)));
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
    setFixedWidth(f->Width);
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
