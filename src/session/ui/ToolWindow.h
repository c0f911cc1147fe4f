#pragma once
// What the tool windows share: a small window of the main window whose
// controls mirror a core form object, value bars and the rows of a bar with
// its edit box, and one way to run a handler (under the main window's
// exception policy, then mirror, then close when the form closed).
#include <QColor>
#include <QLineEdit>
#include <QMetaObject>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <string>
#include <initializer_list>
#include <utility>

#include "common/ScrollBarCtl.h"
#include "session/ui/WindowHost.h"

class QGridLayout;
class QBoxLayout;
class QHBoxLayout;

namespace vx {

struct Session;

// A scroll bar and the edit box to its right.
struct BarRow {
    QScrollBar* Bar = nullptr;
    QLineEdit* Edit = nullptr;
};

// A bar that sets a value (every scroll bar of a window is made here): Tab
// reaches it and the arrow, Page and Home/End keys move it. Its handler
// follows `valueChanged`, which every move sends (mouse, keys, an assistive
// tool, code). While grey it refuses every client: the mouse, the keys and a
// value written through the accessibility interface.
QScrollBar* NewValueBar(Qt::Orientation orientation, QWidget* parent, const QString& objectName = {});

// A bar and the box beside it are one setting: they grey together, both
// saying `why` (ShowWaitsFor), with `hint` as their tip while enabled. A row
// that stays enabled and is given no hint keeps the tips it has.
void ShowBarWaitsFor(const BarRow& row, bool enabled, const QString& why, const QString& hint = {});

// Gives the bar and the box of `row` the name `label` for the accessibility
// interface (line breaks and surrounding blanks dropped).
void NameBarRow(const BarRow& row, const QString& label);

// Names each value bar of `grid` (and the box right of it) after the
// label left of it in its row, for bars built without NameBarRow.
void NameBarsAfterLabels(QGridLayout* grid);

// Shows `text`, the value the window uses, in the box beside a bar (or in a
// box that only shows a value). While the user types into the box the text
// waits for the end of the editing. A read-only box keeps its text whoever
// writes to it (an assistive tool's writes are refused before they reach it,
// session/ui/BoxAccessible.h).
void ShowBarText(QLineEdit* box, const QString& text);

// Lets the box of `row` take a typed value, read through `scale`: typing
// changes nothing until it is complete (Enter, or the box losing focus); a
// text written whole (by a program or an assistive tool) is complete as it
// arrives. A complete value within the bar's range moves the bar to its
// nearest position (the bar's handler then runs); other text changes
// nothing and is refused through `refuse` with a message naming `caption`
// and the range (for a whole write, after the writer's call has returned, so
// that no message box waits inside it). The box then shows the window's
// value again.
void TakeTypedValues(const BarRow& row, const QString& caption, BarScale scale,
                     std::function<void(const std::string&)> refuse);

// Puts a labelled bar row into `grid` at `row`: the label, a horizontal
// value bar "ScrollBar<n>" and the edit box "Edit<n>" to its right, owned by
// `parent`. The box is read-only until `TakeTypedValues` (or the window)
// lets it take text. Bar and box are named `name`, else `label`.
BarRow MakeBarRow(QWidget* parent, QGridLayout* grid, int row, const QString& label, int n,
                  const QString& name = {});

// An "Apply" and a "Cancel" button side by side (after a stretch), named
// `applyName` and `cancelName`, running `apply` and `cancel` when clicked.
QHBoxLayout* MakeApplyCancelRow(QWidget* parent, const char* applyName, const char* cancelName,
                                std::function<void()> apply, std::function<void()> cancel);

class ToolWindow : public QWidget, public MirroredWindow {
    Q_OBJECT
public:
    // An invalid `background` keeps the palette's.
    ToolWindow(WindowHost& host, const char* formName, const QString& caption, const QColor& background);

    // Mirrors the form's state into the controls (signals blocked).
    void Mirror() override = 0;
    // A message box under the main window's exception policy.
    void Refuse(const std::string& message);

protected:
    // The form's own close handler, run once whichever way the window closes.
    virtual void FormClose() = 0;
    virtual bool FormClosed() const = 0;
    // Frees a form that the session holds. Run at every close of the window,
    // also when the form's own button already closed it (its close handler
    // is then skipped, but the closed form must not stay held).
    virtual void FormRelease() {}

    // Runs a handler of the form, mirrors the controls and closes the window
    // when the handler closed the form.
    void Run(const std::function<void()>& handler);
    // A labelled bar row in `grid` at `row` (named `name`, else `label`);
    // each move of the bar calls `moved`.
    BarRow AddBarRow(QGridLayout* grid, int row, const QString& label, int n, int largeStep,
                     std::function<void(int)> moved, const QString& name = {});
    // A titled box of bar rows with read-only boxes added to `top`: the row
    // of bar k (caption) lands in bars[k - 1], named by the title and the
    // caption; a move runs moved(k, position).
    void AddBarGroup(QBoxLayout* top, const char* title, std::initializer_list<std::pair<int, const char*>> rows,
                     BarRow* bars, const std::function<void(int, int)>& moved);
    // TakeTypedValues with the refusal as a message box.
    void TakeTypedValues(const BarRow& row, const QString& caption, BarScale scale);
    // The bar and its box as `st` holds them; grey together (ShowBarWaitsFor),
    // saying `why`, else the reason `st` keeps; `hint` their tip while enabled.
    static void MirrorBar(const BarRow& row, const ScrollBarCtl& st, const QString& why = {},
                          const QString& hint = {});
    // The "Apply" (Button1) and "Cancel" (Button2) buttons side by side,
    // running the form's handlers.
    QHBoxLayout* ApplyCancelRow(std::function<void()> apply, std::function<void()> cancel);

    void closeEvent(QCloseEvent* e) override;

    WindowHost& host_;
};

// Shows the tool window `W` of form `formName` (a class with a public form
// `Form` that may close): the open one, or a new one when there is none or
// its form closed (made under the main window's exception policy); mirrored
// and brought to the front.
template <class W>
void ShowFormWindow(WindowHost& host, const char* formName) {
    auto* w = host.HostWidget()->findChild<W*>(formName, Qt::FindDirectChildrenOnly);
    if (!w || w->Form.Closed) {
        w = nullptr;
        host.Guarded([&] { w = new W(host); });
        if (!w) return;
    }
    w->Mirror();
    w->show();
    w->raise();
}

// A tool window over a form that the session holds, so that logic reaches
// it and may close it (the form is then freed by `release`, and the window
// closes at its next mirror). Closing the window by any route runs the
// form's close handler and frees it.
template <class F>
class HeldFormWindow : public ToolWindow {
public:
    // Plain functions for a form the session holds once; closures for a
    // form of which several may be open.
    using FormOf = std::function<F*(Session&)>;
    using Release = std::function<void(Session&)>;
    HeldFormWindow(WindowHost& host, const char* formName, const QString& caption, FormOf form, Release release)
        : ToolWindow(host, formName, caption, QColor()), form_(form), release_(release) {}
    F* Form() const { return form_(host_.session()); }

protected:
    // Runs a handler of the form, then brings every window up to date.
    void Act(const std::function<void(F&)>& handler) {
        Run([&] {
            if (F* f = Form()) handler(*f);
        });
        host_.MirrorWindows();
    }
    // The open form, or null after closing the window when logic closed it.
    F* MirroredForm() {
        F* f = Form();
        if (f && !f->Closed) return f;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return nullptr;
    }
    void FormClose() override { release_(host_.session()); }
    bool FormClosed() const override {
        const F* f = Form();
        return !f || f->Closed;
    }
    void FormRelease() override { release_(host_.session()); }
    void closeEvent(QCloseEvent* e) override {
        ToolWindow::closeEvent(e);
        host_.MirrorWindows();
    }

private:
    FormOf form_;
    Release release_;
};

}  // namespace vx
