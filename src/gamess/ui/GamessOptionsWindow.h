#pragma once
// The GAMESS options dialog window (TForm12): mirrors the core dialog
// (gamess/GamessOptionsForm.h) and feeds the user's choices, clicks and
// typing into it. Closing the window releases the core dialog.
#include <QPointer>
#include <functional>

#include "gamess/GamessOptionsForm.h"
#include "gamess/ui/ControlBinder.h"
#include "session/ui/ToolWindow.h"

class QScrollArea;

namespace vx {

class TForm34;

class TForm12 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm12(WindowHost& main);
    // Mirrors every control of the core dialog (signals blocked).
    void Mirror() override;
    // The core dialog this window shows; null once it was released.
    GamessOptionsForm* Form() const;
    // Runs a handler of the dialog, then mirrors (the MCSCF window too), or
    // closes the window when the handler closed the dialog.
    void RunOnForm(const std::function<void(GamessOptionsForm&)>& handler);

protected:
    // Every close of the window runs the dialog's close handler and frees it.
    void FormClose() override;
    bool FormClosed() const override { return Form() == nullptr; }
    // Refused while a job started from the dialog runs: its handler still
    // uses the dialog.
    void closeEvent(QCloseEvent* e) override;

private:
    void Build();
    // The "MCSCF Options" window follows the dialog's Form34: shown while it
    // is open, closed and the form freed once it closed.
    void MirrorMcscfWindow();
    // The window's size: what its panels need, within the available area of
    // the main window's screen (only a smaller screen scrolls).
    QSize FittedSize() const;

    GamessOptionsForm* form_;
    ControlBinder binder_;
    QScrollArea* scroll_ = nullptr;
    QPointer<TForm34> mcscf_;  // the open "MCSCF Options" window
};

// Calculations > "Firefly (PC GAMESS)" and "GAMESS (US)".
void OpenFireflyOptions(WindowHost& main);
void OpenGamessUSOptions(WindowHost& main);

}  // namespace vx
