#include "app/ui/WorksheetWindow.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vx {

TForm2::TForm2(Session& s, QWidget* parent) : QWidget(parent, Qt::Window), s_(s) {
    setWindowTitle("Vexil's Worksheet");
    setObjectName("Form2");
    auto* lay = new QVBoxLayout(this);
    // Thin margins leave the text area wide enough for the longest start
    // line at the window's designed width.
    lay->setContentsMargins(2, 2, 2, 2);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f("Arial");
    f.setPixelSize(12);
    f.setBold(true);
    memo_->setFont(f);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* erase = new QPushButton("Erase", this);
    erase->setObjectName("Erase");
    lay->addWidget(memo_);
    lay->addWidget(erase);
    connect(erase, &QPushButton::clicked, this, [this] { s_.log.Clear(); });
    for (const auto& l : s_.log.Lines()) memo_->appendPlainText(QString::fromStdString(l));
    ShowLatest();
    s_.log.OnAdd = [this](const std::string& line) {
        memo_->appendPlainText(QString::fromStdString(line));
        ShowLatest();
    };
    s_.log.OnClear = [this] { memo_->clear(); };
    s_.log.OnReplaceLast = [this](const std::string& line) {
        QTextCursor c(memo_->document()->lastBlock());
        c.select(QTextCursor::BlockUnderCursor);
        c.removeSelectedText();
        if (memo_->document()->isEmpty()) memo_->setPlainText(QString::fromStdString(line));
        else memo_->appendPlainText(QString::fromStdString(line));
        ShowLatest();
    };
    // Narrow enough to stand beside the main window at the default places
    // (worksheet at left 27, main window at 411), so the main window's menus
    // are never covered at first start.
    setFixedSize(kDesignedWidth, kDesignedHeight);
}

void TForm2::ShowLatest() {
    // The caret at the start of the last line: the view follows it down to
    // the latest line and back to the first column, whatever the length of
    // the lines before.
    QTextCursor c(memo_->document()->lastBlock());
    memo_->setTextCursor(c);
    memo_->ensureCursorVisible();
    memo_->horizontalScrollBar()->setValue(0);
}

void TForm2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ShowLatest();
}

void TForm2::SetTextColor(const QColor& c) {
    QPalette p = memo_->palette();
    p.setColor(QPalette::Text, c);
    memo_->setPalette(p);
}

void TForm2::SetBackground(const QColor& c) {
    QPalette p = memo_->palette();
    p.setColor(QPalette::Base, c);
    memo_->setPalette(p);
}

TForm2::~TForm2() {
    s_.log.OnAdd = nullptr;
    s_.log.OnClear = nullptr;
    s_.log.OnReplaceLast = nullptr;
}

}  // namespace vx
