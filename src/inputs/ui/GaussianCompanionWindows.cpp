#include "inputs/ui/GaussianCompanionWindows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/ui/QtText.h"
#include "inputs/ui/GaussianInputWindow.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

QLabel* CompanionLabel(QWidget* parent, const char* text, const char* color, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QString("color: %1;%2").arg(QString(color), QString(bold ? " font-weight: bold;" : "")));
    return l;
}

void CompanionBackground(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The editor's text as lines: an empty text has none, and a text ending in a
// line break ends with an empty line.
StringList EditorLines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    StringList lines;
    if (text.isEmpty()) return lines;
    for (const QString& l : text.split('\n')) lines.push_back(l.toStdString());
    return lines;
}

QString EditorText(const StringList& lines) {
    QStringList l;
    for (const std::string& s : lines) l << Q(s);
    return l.join('\n');
}

}  // namespace

GaussianCompanion::GaussianCompanion(TForm36* owner, Qt::WindowFlags flags, const char* name, const char* caption,
                                     const QColor& background)
    : QWidget(owner, flags), owner_(owner) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    CompanionBackground(this, background);
}

void GaussianCompanion::Mirror() {
    if (!owner_ || !FormOpen()) {
        if (isVisible()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    MirrorForm();
}

void GaussianCompanion::closeEvent(QCloseEvent* e) {
    if (owner_ && FormOpen()) owner_->RunHandler([this](Session&) { CloseForm(); });
    QWidget::closeEvent(e);
}

TForm58::TForm58(TForm36* owner)
    : GaussianCompanion(owner,
                        Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint |
                            Qt::CustomizeWindowHint,
                        "Form58", "User-defined Gaussian Route Sections", QColor(255, 251, 240)) {
    auto* top = new QVBoxLayout(this);
    // Tight rows: with a window manager's title bar, the list of presets
    // still fits a laptop's 768-pixel screen.
    top->setContentsMargins(9, 4, 9, 4);
    top->setSpacing(2);
    auto* hint = new QHBoxLayout;
    hint->addWidget(CompanionLabel(this, "Please edit", "red"));
    hint->addWidget(CompanionLabel(this, "Vexil.ini", "blue", true));
    hint->addWidget(CompanionLabel(this, "to define your own Gaussian route sections.", "red"));
    hint->addStretch();
    top->addLayout(hint);

    auto* box = new QGroupBox(this);
    box->setObjectName("RadioGroup1");
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(1);
    group_ = new QButtonGroup(this);
    const GaussianRoutePresets* form = owner->Form.Form58 ? &*owner->Form.Form58 : nullptr;
    const size_t count = form ? form->Items.size() : 0;
    std::vector<std::pair<QLabel*, QRadioButton*>> rows;
    for (size_t k = 0; k < count; ++k) {
        auto* number = new QLabel(QString("[%1]").arg(k + 1), box);
        auto* r = new QRadioButton(Q(form->Items[k]), box);
        r->setObjectName(QString("Route%1").arg(k + 1));
        // Presets left as a bare "#" recur: the number beside each tells them apart.
        r->setAccessibleName(QString("Route section [%1]: %2").arg(k + 1).arg(Q(form->Items[k])));
        group_->addButton(r, int(k));
        rows.emplace_back(number, r);
    }
    const auto lay = [&](size_t perColumn) {
        for (size_t k = 0; k < rows.size(); ++k) {
            const int column = 2 * int(k / perColumn);
            grid->addWidget(rows[k].first, int(k % perColumn), column);
            grid->addWidget(rows[k].second, int(k % perColumn), column + 1);
        }
    };
    lay(std::max<size_t>(count, 1));
    top->addWidget(box);

    checkpoint_ = new QPushButton("Add  \" Geom=Check Guess=Read \"", this);
    checkpoint_->setObjectName("Button1");
    top->addWidget(checkpoint_);
    top->addWidget(CompanionLabel(this, "When Multi-Step Jobs Editor is", "green"));
    top->addWidget(CompanionLabel(this, "open, key words are added there.", "green"));

    // Choosing a preset adds its keywords; choosing it again adds them again.
    OnChosenOrClicked(group_, this, [this](int id) {
        if (owner_) owner_->RunHandler([this, id](Session&) {
                if (owner_->Form.Form58) owner_->Form.Form58->RadioGroup1Click(owner_->Form, id);
            });
    });
    connect(checkpoint_, &QPushButton::clicked, this, [this] {
        if (owner_) owner_->RunHandler([this](Session&) {
                if (owner_->Form.Form58) owner_->Form.Form58->Button1Click(owner_->Form);
            });
    });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Where the one column of presets, with a window manager's title bar, is
    // too tall for the room below the main window's menu bar, they stand in
    // two columns (no wider than the screen): the window opens off the bar.
    QWidget* main = owner->parentWidget();
    const QRect area = MainWindowScreen(main)->availableGeometry();
    if (const auto below = HeightBelowMenuBar(main, area); below && count > 1 && sizeHint().height() > *below) {
        for (const auto& [number, r] : rows) {
            grid->removeWidget(number);
            grid->removeWidget(r);
        }
        lay((count + 1) / 2);
        grid->invalidate();
        top->activate();
        if (sizeHint().width() > area.width()) {
            for (const auto& [number, r] : rows) {
                grid->removeWidget(number);
                grid->removeWidget(r);
            }
            lay(count);
        }
    }
}

bool TForm58::FormOpen() const { return bool(owner_->Form.Form58); }

void TForm58::CloseForm() { owner_->Form.Form58Close(); }

void TForm58::MirrorForm() {
    const GaussianRoutePresets& f = *owner_->Form.Form58;
    ShowWaitsFor(checkpoint_, f.Button1Enabled, f.Button1Why);
    if (group_->checkedId() != f.ItemIndex) CheckOnly(group_, f.ItemIndex);
}

TForm59::TForm59(TForm36* owner)
    : GaussianCompanion(owner,
                        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                            Qt::CustomizeWindowHint,
                        "Form59", "Additional Keywords / Multi-Step Jobs Editor", QColor(255, 255, 0)) {
    auto* top = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setAccessibleName("Additional keywords and further job steps");
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setFixedSize(380, 300);
    top->addWidget(memo_);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    QPushButton* link = button("Add  \"--Link1--\"", "Button1");
    QPushButton* percent = button("Add  \"% commands\"", "Button2");
    QPushButton* removeLast = button("Delete the last line", "Button3");
    QPushButton* title = button("Add \"Title Section, Charge, and Multiplicity\" ", "Button4");
    apply_ = button("Apply", "Button5");
    grid->addWidget(link, 0, 0);
    grid->addWidget(percent, 0, 1);
    grid->addWidget(title, 1, 0, 1, 2);
    grid->addWidget(removeLast, 2, 0);
    grid->addWidget(apply_, 2, 1);

    // Runs a handler of the editor, then brings every window up to date.
    auto act = [this](std::function<void(Session&, GaussianStepsEditor&)> h) {
        if (!owner_) return;
        owner_->RunHandler([this, h](Session& s) {
            if (owner_->Form.Form59) h(s, *owner_->Form.Form59);
        });
    };
    connect(memo_, &QPlainTextEdit::textChanged, this,
            [this, act] { act([this](Session&, GaussianStepsEditor& e) { e.Memo1Change(EditorLines(memo_)); }); });
    connect(link, &QPushButton::clicked, this,
            [act] { act([](Session&, GaussianStepsEditor& e) { e.Button1Click(); }); });
    connect(percent, &QPushButton::clicked, this,
            [this, act] { act([this](Session&, GaussianStepsEditor& e) { e.Button2Click(owner_->Form); }); });
    connect(removeLast, &QPushButton::clicked, this,
            [act] { act([](Session&, GaussianStepsEditor& e) { e.Button3Click(); }); });
    connect(title, &QPushButton::clicked, this,
            [this, act] { act([this](Session& s, GaussianStepsEditor& e) { e.Button4Click(s, owner_->Form); }); });
    connect(apply_, &QPushButton::clicked, this,
            [act] { act([](Session& s, GaussianStepsEditor& e) { e.Button5Click(s); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool TForm59::FormOpen() const { return bool(owner_->Form.Form59); }

void TForm59::CloseForm() { owner_->Form.Form59Close(); }

void TForm59::MirrorForm() {
    const GaussianStepsEditor& e = *owner_->Form.Form59;
    if (EditorLines(memo_) != e.Memo1) {
        const QSignalBlocker block(memo_);
        memo_->setPlainText(EditorText(e.Memo1));
        memo_->moveCursor(QTextCursor::End);
    }
    ShowWaitsFor(apply_, e.Button5Enabled, e.Button5Why);
}

}  // namespace vx
