#pragma once
// A scroll bar of a form as logic sees it: range, position, enabled state and
// the edit box beside it. The bar and its box are one setting: they grey
// together, for one reason (`Why`, kept beside the flag). Setting a position
// from code clamps it to the range and reports whether it changed, i.e.
// whether the bar's change handler has to run. A box that takes typed values
// reads them through `BarScale`.
#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct ScrollBarCtl {
    int Min = 0, Max = 100;
    int Position = 0;
    bool Enabled = true;
    std::string Edit;  // the edit box beside the bar
    std::string Why = {};  // while not Enabled, what bar and box wait for

    // Moves the bar (clamped to its range); true when the position changed.
    bool SetPosition(int p);
    // Enables bar and box, or greys them saying what they wait for.
    void EnableFor(bool on, std::string_view why) {
        Enabled = on;
        Why = on ? std::string() : std::string(why);
    }
};

// How the box beside a bar shows a position: value = Zero + position * Step
// (Step 0.01 for a bar of hundredths, Step 2 and Zero 1 for odd counts).
struct BarScale {
    double Step = 1;
    double Zero = 0;
};

// The position of bar lo..hi nearest to `value` (a half step to the even
// position, as a window's opening rounds its values onto its bars), clamped
// to the range.
int NearestBarPosition(double value, int lo, int hi, BarScale scale);
// The position of bar lo..hi that a value typed into its box gives (the
// nearest step, as NearestBarPosition), or nothing when the text is no number
// (no whole number for a bar of whole values) or lies outside the values of
// lo and hi.
std::optional<int> TypedBarPosition(std::string_view text, int lo, int hi, BarScale scale);
// Moves `bar` to the position nearest the number written in `text`, as a
// button that took the box's text leaves it (its change handler does not
// run, so the box keeps the text); no move when the text is no number.
void FollowTakenText(ScrollBarCtl& bar, std::string_view text, BarScale scale);
// The message refusing such a text, naming the box and the values it takes.
std::string TypedBarRefusal(std::string_view box, std::string_view text, int lo, int hi, BarScale scale);

}  // namespace vx
