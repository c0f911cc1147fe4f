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

namespace vx {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A colour number 0x00BBGGRR as a Qt colour.
QColor FromColorNumber(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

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
    : ToolWindow(main, "Form12", "", FromColorNumber(kColorCream)), form_(main.session().Gamess.Form12.get()) {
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

    GamessOptionsForm& f = *form_;
    for (const GamessOptionsForm::Entry& e : f.Controls()) {
        QGridLayout* grid = grids.value(Q(e.Box));
        QWidget* parent = grid->parentWidget();
        const int row = grid->rowCount();
        FormControl* c = e.Control;
        Bound b{c, e.Kind, nullptr, nullptr};
        auto labelled = [&](QWidget* w) {
            b.Label = new QLabel(Q(c->Caption), parent);
            grid->addWidget(b.Label, row, 0);
            grid->addWidget(w, row, 1);
        };
        switch (e.Kind) {
            case ControlKind::ComboBox: {
                auto* w = new QComboBox(parent);
                w->setEditable(true);
                w->setMaximumWidth(130);
                w->setInsertPolicy(QComboBox::NoInsert);
                auto* box = static_cast<ComboBoxCtl*>(c);
                connect(w, &QComboBox::activated, this,
                        [this, box](int i) { RunOnForm([&](GamessOptionsForm& g) { g.UserSelect(*box, i); }); });
                connect(w->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& t) {
                    RunOnForm([&](GamessOptionsForm& g) { g.UserType(*box, t.toStdString()); });
                });
                b.Widget = w;
                labelled(w);
                break;
            }
            case ControlKind::CheckBox: {
                auto* w = new QCheckBox(Q(c->Caption), parent);
                auto* box = static_cast<CheckBoxCtl*>(c);
                connect(w, &QCheckBox::clicked, this,
                        [this, box](bool on) { RunOnForm([&](GamessOptionsForm& g) { g.SetChecked(*box, on); }); });
                b.Widget = w;
                grid->addWidget(w, row, 0, 1, 2);
                break;
            }
            case ControlKind::RadioButton: {
                auto* w = new QRadioButton(Q(c->Caption), parent);
                w->setAutoExclusive(false);
                auto* radio = static_cast<RadioButtonCtl*>(c);
                connect(w, &QRadioButton::clicked, this,
                        [this, radio] { RunOnForm([&](GamessOptionsForm& g) { g.UserCheck(*radio); }); });
                b.Widget = w;
                grid->addWidget(w, row, 0, 1, 2);
                break;
            }
            case ControlKind::Edit: {
                auto* w = new QLineEdit(parent);
                w->setMaximumWidth(130);
                auto* edit = static_cast<EditCtl*>(c);
                connect(w, &QLineEdit::textEdited, this, [this, edit](const QString& t) {
                    RunOnForm([&](GamessOptionsForm& g) { g.UserEdit(*edit, t.toStdString()); });
                });
                b.Widget = w;
                labelled(w);
                break;
            }
            case ControlKind::Memo: {
                auto* w = new QPlainTextEdit(parent);
                w->setMaximumHeight(80);
                auto* memo = static_cast<MemoCtl*>(c);
                connect(w, &QPlainTextEdit::textChanged, this, [this, w, memo] {
                    const std::string text = w->toPlainText().toStdString();
                    RunOnForm([&](GamessOptionsForm& g) { g.UserEdit(*memo, SplitLines(text)); });
                });
                b.Widget = w;
                b.Label = new QLabel(Q(c->Caption), parent);
                grid->addWidget(b.Label, row, 0, 1, 2);
                grid->addWidget(w, row + 1, 0, 1, 2);
                break;
            }
            case ControlKind::Button: {
                auto* w = new QPushButton(Q(c->Caption), parent);
                auto* button = static_cast<ButtonCtl*>(c);
                connect(w, &QPushButton::clicked, this,
                        [this, button] { RunOnForm([&](GamessOptionsForm& g) { g.Click(*button); }); });
                b.Widget = w;
                grid->addWidget(w, row, 0, 1, 2);
                break;
            }
            case ControlKind::Label: {
                auto* w = new QLabel(Q(c->Caption), parent);
                if (c == &f.Label10) {  // the program's name
                    QFont font = w->font();
                    font.setBold(true);
                    font.setItalic(true);
                    w->setFont(font);
                }
                b.Widget = w;
                grid->addWidget(w, row, 0, 1, 2);
                break;
            }
        }
        b.Widget->setObjectName(Q(c->Name));
        if (!c->Hint.empty()) b.Widget->setToolTip(Q(c->Hint));
        bound_.push_back(b);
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

    for (const Bound& b : bound_) {
        const QSignalBlocker block(b.Widget);
        b.Widget->setEnabled(b.Control->Enabled);
        if (b.Label) {
            b.Label->setEnabled(b.Control->LabelEnabled);
            b.Label->setText(Q(b.Control->Caption));
        }
        switch (b.Kind) {
            case ControlKind::ComboBox: {
                auto* w = static_cast<QComboBox*>(b.Widget);
                const auto* c = static_cast<const ComboBoxCtl*>(b.Control);
                QStringList items;
                for (const std::string& it : c->Items) items << Q(it);
                QStringList shown;
                for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
                const QSignalBlocker blockEdit(w->lineEdit());
                if (shown != items) {
                    w->clear();
                    w->addItems(items);
                }
                if (w->currentIndex() != c->ItemIndex) w->setCurrentIndex(c->ItemIndex);
                if (w->currentText() != Q(c->Text)) w->setEditText(Q(c->Text));
                break;
            }
            case ControlKind::CheckBox: {
                auto* w = static_cast<QCheckBox*>(b.Widget);
                w->setText(Q(b.Control->Caption));
                w->setChecked(static_cast<const CheckBoxCtl*>(b.Control)->Checked);
                break;
            }
            case ControlKind::RadioButton: {
                auto* w = static_cast<QRadioButton*>(b.Widget);
                w->setChecked(static_cast<const RadioButtonCtl*>(b.Control)->Checked);
                break;
            }
            case ControlKind::Edit: {
                auto* w = static_cast<QLineEdit*>(b.Widget);
                const QString t = Q(static_cast<const EditCtl*>(b.Control)->Text);
                if (w->text() != t) w->setText(t);
                break;
            }
            case ControlKind::Memo: {
                auto* w = static_cast<QPlainTextEdit*>(b.Widget);
                const StringList& lines = static_cast<const MemoCtl*>(b.Control)->Lines;
                if (SplitLines(w->toPlainText().toStdString()) != lines) {
                    QString t = Q(JoinLines(lines, "\n"));
                    t.chop(t.endsWith('\n') ? 1 : 0);
                    w->setPlainText(t);
                }
                break;
            }
            case ControlKind::Button:
                static_cast<QPushButton*>(b.Widget)->setText(Q(b.Control->Caption));
                break;
            case ControlKind::Label: {
                auto* w = static_cast<QLabel*>(b.Widget);
                w->setText(Q(b.Control->Caption));
                QPalette p = w->palette();
                p.setColor(QPalette::WindowText, b.Control->Color == kColorDefault ? palette().color(QPalette::WindowText)
                                                                                   : FromColorNumber(b.Control->Color));
                w->setPalette(p);
                break;
            }
        }
    }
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
