#pragma once
// The GAMESS options dialog window (TForm12): mirrors the core dialog
// (gamess/GamessOptionsForm.h) and feeds the user's choices, clicks and
// typing into it. Closing the window releases the core dialog.
#include <functional>
#include <vector>

#include "gamess/GamessOptionsForm.h"
#include "session/ui/ToolWindow.h"

class QLabel;
class QScrollArea;

namespace vx {

class TForm12 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm12(WindowHost& main);
    // Mirrors every control of the core dialog (signals blocked).
    void Mirror() override;
    // The core dialog this window shows; null once it was released.
    GamessOptionsForm* Form() const;

protected:
    // Every close of the window runs the dialog's close handler and frees it.
    void FormClose() override;
    bool FormClosed() const override { return Form() == nullptr; }
    // Refused while a job started from the dialog runs: its handler still
    // uses the dialog.
    void closeEvent(QCloseEvent* e) override;

private:
    struct Bound {
        FormControl* Control;
        ControlKind Kind;
        QWidget* Widget;
        QLabel* Label;  // beside a list, edit or memo box
    };
    void Build();
    // Runs a handler of the dialog, then mirrors, or closes the window when
    // the handler closed the dialog.
    void RunOnForm(const std::function<void(GamessOptionsForm&)>& handler);

    GamessOptionsForm* form_;
    QScrollArea* scroll_ = nullptr;
    std::vector<Bound> bound_;
};

// Calculations > "Firefly (PC GAMESS)" and "GAMESS (US)".
void OpenFireflyOptions(WindowHost& main);
void OpenGamessUSOptions(WindowHost& main);

}  // namespace vx
