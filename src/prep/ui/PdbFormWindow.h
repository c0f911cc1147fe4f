#pragma once
// What the PDB file-tool windows share: the form they hold and close, the
// run button that shows the run is under way, and the menu item's opener.
#include <QBoxLayout>
#include <QPushButton>

#include "session/ui/ToolWindow.h"

namespace vx {

// A tool window over its own form F (Open, FormClose, Closed and, for the
// run button, Button1Click and Button1Enabled).
template <class F>
class PdbFormWindow : public ToolWindow {
public:
    PdbFormWindow(WindowHost& host, const char* formName, const QString& caption, const QColor& background)
        : ToolWindow(host, formName, caption, background) {}
    F Form;

protected:
    void FormClose() override {
        Form.FormClose(host_.session());
        host_.MirrorWindows();
    }
    bool FormClosed() const override { return Form.Closed; }

    // "Button1" with `caption`, added to `top`. A click disables it (a form
    // with a button caption shows "Working..."), paints it at once, runs the
    // form's Button1Click and mirrors every window.
    QPushButton* AddRunButton(QBoxLayout* top, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName("Button1");
        top->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button] {
            Form.Button1Enabled = false;
            if constexpr (requires(F& f) { f.Button1Caption; }) Form.Button1Caption = "Working...";
            this->Mirror();
            button->repaint();
            this->Run([this] { Form.Button1Click(host_.session()); });
            host_.MirrorWindows();
        });
        return button;
    }
};

// The menu item's opener of window W: the form disables the item, the
// windows mirror, and W shows.
template <class W>
void OpenPdbFormWindow(WindowHost& host) {
    auto* w = new W(host);
    host.Guarded([&] { w->Form.Open(host.session()); });
    host.MirrorWindows();
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
