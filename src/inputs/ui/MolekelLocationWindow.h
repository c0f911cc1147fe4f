#pragma once
// "Location of Molekel" (TForm38): widgets over the core form of
// inputs/MolekelLocation.h. Fixed in size, a close box only, on top of the
// other windows.
#include "gamess/ui/ControlBinder.h"
#include "inputs/MolekelLocation.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm38 : public HeldFormWindow<MolekelLocationForm> {
    Q_OBJECT
public:
    explicit TForm38(WindowHost& host);
    void Mirror() override;

private:
    ControlBinder binder_;
};

// Opens the window on the form the menu command made (form "Form38"); the
// open window comes to the front when there is one.
void ShowTForm38(WindowHost& host);

}  // namespace vx
