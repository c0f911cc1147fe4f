#pragma once
// A scroll bar of a form as logic sees it: range, position, enabled state and
// the edit box beside it. Setting a position from code clamps it to the range
// and reports whether it changed, i.e. whether the bar's change handler has to
// run. A box that takes typed values reads them through `BarScale`.
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct ScrollBarCtl {
    int Min = 0, Max = 100;
    int Position = 0;
    bool Enabled = true;
    std::string Edit;  // the edit box beside the bar

    // Moves the bar (clamped to its range); true when the position changed.
    bool SetPosition(int p);
};

// How the box beside a bar shows a position: value = Zero + position * Step
// (Step 0.01 for a bar of hundredths, Step 2 and Zero 1 for odd counts).
struct BarScale {
    double Step = 1;
    double Zero = 0;
};

// The position of bar lo..hi that a value typed into its box gives (the
// nearest step), or nothing when the text is no number (no whole number for a
// bar of whole values) or lies outside the values of lo and hi.
std::optional<int> TypedBarPosition(std::string_view text, int lo, int hi, BarScale scale);
// The message refusing such a text, naming the box and the values it takes.
std::string TypedBarRefusal(std::string_view box, std::string_view text, int lo, int hi, BarScale scale);

}  // namespace vx
