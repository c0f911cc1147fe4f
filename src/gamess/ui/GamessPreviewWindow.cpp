#include "gamess/ui/GamessPreviewWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "gamess/GamessPreview.h"
#include "common/ui/QtText.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

QString MemoText(const StringList& lines) {
    QString t = Q(JoinLines(lines, "\n"));
    if (t.endsWith('\n')) t.chop(1);
    return t;
}

}  // namespace

TForm57::TForm57(WindowHost& host, QWidget* dialog)
    : ToolWindow(host, "Form57", "Preview / Edit GAMESS Input", QColor()),
      form_(host.session().Gamess.Form57.get()) {
    // Owned by the options dialog: it goes when the dialog goes.
    if (dialog) setParent(dialog, windowFlags() | Qt::WindowMinimizeButtonHint);
    auto* top = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setAccessibleName("GAMESS input");  // no label stands beside it
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    memo_->setFont(mono);
    top->addWidget(memo_, 1);
    top->addWidget(new QLabel("You can modify input file above and/or append additional options ( if any ). ", this));
    top->addWidget(new QLabel("But the compatibility and dependency of the options are not examined at all.", this));
    auto* row = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->addWidget(new QLabel("Base File Name ", this));
    names->addWidget(new QLabel("for Gamess Input and Output", this));
    row->addLayout(names);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("Edit1");
    row->addWidget(edit_);
    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("Button1");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button2");
    row->addWidget(apply_);
    row->addWidget(close);
    top->addLayout(row);

    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        RunOnForm([](GamessPreviewForm& f, TForm57& w) {
            f.Memo1Change(SplitLines(w.memo_->toPlainText().toStdString()));
        });
    });
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        RunOnForm([](GamessPreviewForm& f, TForm57& w) { f.Edit1Change(w.edit_->text().toStdString()); });
    });
    connect(apply_, &QPushButton::clicked, this,
            [this] { RunOnForm([](GamessPreviewForm& f, TForm57&) { f.Button1Click(); }); });
    connect(close, &QPushButton::clicked, this,
            [this] { RunOnForm([](GamessPreviewForm& f, TForm57&) { f.Button2Click(); }); });
    // No taller than the room below the main window's menu bar, where its
    // controls fit there (the input scrolls): it opens off the bar.
    QSize size(556, 587);
    const QRect area = MainWindowScreen(host.HostWidget())->availableGeometry();
    if (const auto below = HeightBelowMenuBar(host.HostWidget(), area);
        below && *below < size.height() && *below >= minimumSizeHint().height())
        size.setHeight(*below);
    resize(size);
    move(411, 96);
    Mirror();
}

GamessPreviewForm* TForm57::Form() const {
    const auto& held = host_.session().Gamess.Form57;
    return held && held.get() == form_ ? form_ : nullptr;
}

bool TForm57::FormClosed() const { return !Form() || Form()->Closed; }

void TForm57::Mirror() {
    GamessPreviewForm* f = Form();
    if (!f) return;
    const QSignalBlocker b1(memo_), b2(edit_);
    if (SplitLines(memo_->toPlainText().toStdString()) != f->Memo1.Lines) memo_->setPlainText(MemoText(f->Memo1.Lines));
    if (edit_->text() != Q(f->Edit1.Text)) edit_->setText(Q(f->Edit1.Text));
    ShowWaitsFor(apply_, f->Button1.Enabled, Q(f->Button1.Why));
}

void TForm57::RunOnForm(void (*handler)(GamessPreviewForm&, TForm57&)) {
    if (GamessPreviewForm* f = Form()) host_.Guarded([&] { handler(*f, *this); });
    if (auto* dialog = dynamic_cast<MirroredWindow*>(parentWidget())) dialog->Mirror();
    Mirror();
    if (FormClosed()) close();
}

void TForm57::FormClose() {
    ReleaseGamessPreview(host_.session());
    form_ = nullptr;
    if (auto* dialog = dynamic_cast<MirroredWindow*>(parentWidget())) dialog->Mirror();
}

// "Close" closed the preview without freeing it: freed here, so that
// "Preview / Edit Input" can compose and open a new one.
void TForm57::FormRelease() {
    if (Form()) FormClose();
}

void ShowTForm57(WindowHost& host) {
    if (!host.session().Gamess.Form57) return;
    QWidget* dialog = host.HostWidget()->findChild<QWidget*>("Form12", Qt::FindDirectChildrenOnly);
    auto* w = new TForm57(host, dialog);
    w->show();
    w->raise();
}

}  // namespace vx
