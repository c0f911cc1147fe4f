#pragma once
// "Molecular Surface Calculation Options" (TForm14): widgets over the core
// form of results/surfaces/MsmsOptions.h, held in s.Outside.Form14. Fixed in size, on
// top of the main window; it refuses to close while its job runs.
#include <QPushButton>

#include "results/surfaces/MsmsOptions.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm14 : public HeldFormWindow<MsmsOptionsForm> {
    Q_OBJECT
public:
    explicit TForm14(WindowHost& host);
    void Mirror() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    BarRow bars_[MsmsOptionsForm::kBars];
    QPushButton *button1_ = nullptr, *button2_ = nullptr, *button3_ = nullptr;
};

// Opens the window on the form the menu command made (form "Form14"); the
// open window comes to the front when there is one.
void OpenMsmsOptionsWindow(WindowHost& host);

}  // namespace vx
