#pragma once
#include <QPlainTextEdit>
#include <QWidget>

#include "session/Session.h"

namespace vx {

// The worksheet "Vexil's Worksheet" (Form2): the program's log as editable
// text, cleared by "Erase".
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // The designed size, beside the main window at the default places.
    static constexpr int kDesignedWidth = 376, kDesignedHeight = 420;
    explicit TForm2(Session& s, QWidget* parent = nullptr);
    ~TForm2() override;
    QPlainTextEdit* Memo1() const { return memo_; }
    QString Text() const { return memo_->toPlainText(); }
    // The colour of the whole text (it names the platform mode) and the
    // background (white, or cream in orthographic projection).
    void SetTextColor(const QColor& c);
    void SetBackground(const QColor& c);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Shows the latest line from the first column.
    void ShowLatest();
    Session& s_;
    QPlainTextEdit* memo_;
};

}  // namespace vx
