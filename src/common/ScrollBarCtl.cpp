/*
 * Converts between the whole-number positions of a bar and the values its edit box shows.
 * TypedBarPosition checks typed text against the values of both ends and leaves the rounding to
 * NearestBarPosition; FollowTakenText skips that check and lets the clamp pull the number into
 * range. TypedBarRefusal works out the ends again for its message, so it needs the same lo, hi and
 * scale.
 */
#include "common/ScrollBarCtl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/Text.h"

namespace vx {

bool ScrollBarCtl::SetPosition(int p) {
    p = std::clamp(p, Min, Max);
    if (p == Position) return false;
    Position = p;
    return true;
}

namespace {

bool WholeScale(BarScale s) { return s.Step >= 1 && s.Step == std::floor(s.Step) && s.Zero == std::floor(s.Zero); }

double BarValue(int position, BarScale s) { return s.Zero + position * s.Step; }

}  // namespace

int NearestBarPosition(double value, int lo, int hi, BarScale scale) {
    if (lo > hi || !(scale.Step > 0) || !std::isfinite(value)) return lo;
    // Steps of a whole fraction (tenths, hundredths) count as the windows
    // count them, value x 10 or x 100: dividing by 0.1 would put 0.35 a hair
    // below 3.5 and round it down.
    const double perUnit = std::nearbyint(1 / scale.Step);
    // Step 0.01 gives perUnit 100 and multiplies; step 0.3 gives 3, and 3 * 0.3 misses 1, so it
    // divides.
    const double steps = scale.Step < 1 && std::abs(perUnit * scale.Step - 1) < 1e-12
                             ? (value - scale.Zero) * perUnit
                             : (value - scale.Zero) / scale.Step;
    return int(std::clamp<int64_t>(Round(steps), lo, hi));
}

std::optional<int> TypedBarPosition(std::string_view text, int lo, int hi, BarScale scale) {
    if (lo > hi || !(scale.Step > 0)) return std::nullopt;
    const double first = BarValue(lo, scale), last = BarValue(hi, scale);
    double v = 0;
    if (WholeScale(scale)) {
        const std::optional<int> whole = RangedInt(text, int(first), int(last));
        if (!whole) return std::nullopt;
        v = *whole;
    } else {
        const std::optional<double> d = ParseFloat(text);
        // A hair of a step for the decimal text of the ends (0.3 is not 3 * 0.1).
        const double slack = scale.Step * 1e-9;
        if (!d || !std::isfinite(*d) || *d < first - slack || *d > last + slack) return std::nullopt;
        v = *d;
    }
    // With Step 2 and Zero 1, a typed 4 is 1.5 steps and goes to position 2, whose value is 5.
    return NearestBarPosition(v, lo, hi, scale);
}

void FollowTakenText(ScrollBarCtl& bar, std::string_view text, BarScale scale) {
    if (const std::optional<double> v = ParseFloat(text); v && std::isfinite(*v))
        bar.Position = NearestBarPosition(*v, bar.Min, bar.Max, scale);
}

std::string TypedBarRefusal(std::string_view box, std::string_view text, int lo, int hi, BarScale scale) {
    const double first = BarValue(lo, scale), last = BarValue(hi, scale);
    // A bar with lo above hi has no values, so the upper end goes one below the lower to state an
    // empty range.
    if (lo > hi || WholeScale(scale)) return RangeMessage(box, text, int(first), lo > hi ? int(first) - 1 : int(last));
    return DecimalRangeMessage(box, text, first, last);
}

}  // namespace vx
