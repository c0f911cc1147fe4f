#pragma once
// The GAMESS options dialog window (TForm12): mirrors the core dialog
// (gamess/GamessOptionsForm.h) and feeds the user's choices, clicks and
// typing into it. Closing the window releases the core dialog.
#include <QWidget>
#include <functional>
#include <vector>

#include "gamess/GamessOptionsForm.h"

class QLabel;
class QScrollArea;

namespace vx {

class WindowHost;

class TForm12 : public QWidget {
    Q_OBJECT
public:
    explicit TForm12(WindowHost& main);
    // Mirrors every control of the core dialog (signals blocked).
    void Mirror();
    // The core dialog this window shows; null once it was released.
    GamessOptionsForm* Form() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Bound {
        FormControl* Control;
        ControlKind Kind;
        QWidget* Widget;
        QLabel* Label;  // beside a list, edit or memo box
    };
    void Build();
    void Run(const std::function<void(GamessOptionsForm&)>& handler);

    WindowHost& main_;
    GamessOptionsForm* form_;
    QScrollArea* scroll_ = nullptr;
    std::vector<Bound> bound_;
};

// Calculations > "Firefly (PC GAMESS)" and "GAMESS (US)".
void OpenFireflyOptions(WindowHost& main);
void OpenGamessUSOptions(WindowHost& main);

}  // namespace vx
