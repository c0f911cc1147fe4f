/*
 * Turns the events of the sugar and anomer window into changes of the session's edit modes, which
 * hold all its state.
 */
#include "prep/GlycosylSet.h"

#include "edit/EditModes.h"
#include "session/Session.h"

namespace vx {

void GlycosylSetCreate(Session& s) { s.Modes.GlycosylSugar = 3; }

void GlycosylSetRadioGroup1Click(Session& s, int itemIndex) {
    s.Modes.GlycosylAnomer = itemIndex == 0 ? "alpha" : "beta";
}

int GlycosylSetAnomerItem(const Session& s) { return s.Modes.GlycosylAnomer == "alpha" ? 0 : 1; }

void GlycosylSetSugarClick(Session& s, int button) {
    if (button >= 1 && button <= int(kGlycosylButtons.size())) s.Modes.GlycosylSugar = button;
}

void GlycosylSetFormClose(Session& s) {
    s.Modes.GlycosylSetOpen = false;
    s.Menu.SetChecked("AddGlycosyl", false);
    s.Modes.GlycosylAnomer.clear();
    // Runs after the changes above, so the refresh meets the mode already ended.
    RefreshEditBox(s);
}

}  // namespace vx
