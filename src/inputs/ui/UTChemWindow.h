#pragma once
// "UTChem Input" (TForm54, Calculations > "UTChem"): widgets over the core
// form of inputs/UTChemInput.h. Fixed in size, minimise and close box.
#include "gamess/ui/ControlBinder.h"
#include "inputs/UTChemInput.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm54 : public HeldFormWindow<UTChemForm> {
    Q_OBJECT
public:
    explicit TForm54(WindowHost& host);
    void Mirror() override;

private:
    std::unique_ptr<UTChemForm> form_;
    ControlBinder binder_;
};

// Opens the window (form "Form54") on a form of its own filled with the
// opening texts; UTChem1Click has disabled its item.
void ShowTForm54(WindowHost& host);

}  // namespace vx
