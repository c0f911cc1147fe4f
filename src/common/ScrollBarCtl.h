#pragma once
// A scroll bar of a form as logic sees it: range, position, enabled state and
// the display-only edit box beside it. Setting a position from code clamps it
// to the range and reports whether it changed, i.e. whether the bar's change
// handler has to run.
#include <string>

namespace vx {

struct ScrollBarCtl {
    int Min = 0, Max = 100;
    int Position = 0;
    bool Enabled = true;
    std::string Edit;  // the display-only edit box beside the bar

    // Moves the bar (clamped to its range); true when the position changed.
    bool SetPosition(int p);
};

}  // namespace vx
