#include <gtest/gtest.h>

#include <optional>

#include "common/ScrollBarCtl.h"

using namespace vx;

// A value typed into a bar's box gives the bar's nearest position within its
// range, read through the box's scale; anything else gives none.
TEST(ScrollBarCtl, TypedValuesGiveThePositionWithinTheRange) {
    struct Case {
        const char* text;
        int lo, hi;
        BarScale scale;
        std::optional<int> position;
    } cases[] = {
        {"5", 1, 12, {}, 5},             // a mode number
        {" 12 ", 1, 12, {}, 12},
        {"13", 1, 12, {}, std::nullopt},
        {"0", 1, 12, {}, std::nullopt},
        {"2.5", 1, 12, {}, std::nullopt},  // whole values only
        {"x", 1, 12, {}, std::nullopt},
        {"", 1, 12, {}, std::nullopt},
        {"15", 2, 200, {2, 1}, 7},        // odd counts 5 .. 401
        {"401", 2, 200, {2, 1}, 200},
        {"3", 2, 200, {2, 1}, std::nullopt},
        {"0.7", -10, 10, {0.1}, 7},      // tenths
        {"-1", -10, 10, {0.1}, -10},
        {"1", -10, 10, {0.1}, 10},
        {"0.3", 0, 3, {0.1}, 3},
        {"0.46", -10, 10, {0.1}, 5},     // the nearest step
        {"0.35", -10, 10, {0.1}, 4},     // a half step to the even position
        {"0.25", -10, 10, {0.1}, 2},
        {"-0.15", -10, 10, {0.1}, -2},
        {"0.005", 0, 1000, {0.01}, 0},
        {"0.015", 0, 1000, {0.01}, 2},
        {"6", 2, 200, {2, 1}, 2},        // 6 lies between 5 and 7: 5
        {"8", 2, 200, {2, 1}, 4},        // and 8 between 7 and 9: 9
        {"1.01", -10, 10, {0.1}, std::nullopt},
        {"1e400", -10, 10, {0.1}, std::nullopt},
        {"2.5", 1, 100, {0.1}, 25},
        {"5", 1, 0, {}, std::nullopt},   // an empty range takes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedBarPosition(c.text, c.lo, c.hi, c.scale), c.position) << c.text << " " << c.lo << ".." << c.hi;
}

TEST(ScrollBarCtl, RefusalNamesTheBoxAndItsRange) {
    EXPECT_EQ(TypedBarRefusal("Normal Mode #", "7", 1, 3, {}),
              "\"Normal Mode #\" takes a whole number from 1 to 3 (it reads \"7\").");
    EXPECT_EQ(TypedBarRefusal("Frames per half cycle", "4", 2, 200, {2, 1}),
              "\"Frames per half cycle\" takes a whole number from 5 to 401 (it reads \"4\").");
    EXPECT_EQ(TypedBarRefusal("Light 0 Specular R", " 2 ", -10, 10, {0.1}),
              "\"Light 0 Specular R\" takes a number from -1 to 1 (it reads \"2\").");
    EXPECT_EQ(TypedBarRefusal("Constant Attenuation", "x", 0, 1000, {0.01}),
              "\"Constant Attenuation\" takes a number from 0 to 10 (it reads \"x\").");
}

// A bar whose box's text a button took moves to the nearest position of that
// value, clamped to its range; text that is no number leaves it.
TEST(ScrollBarCtl, BarFollowsTheTextTaken) {
    struct Case {
        const char* text;
        int position;
    } cases[] = {{"0.05", 50}, {"0.0205", 20}, {"5", 1000}, {"0", 1}, {"x", 30}, {"", 30}, {"nan", 30}};
    for (const Case& c : cases) {
        ScrollBarCtl bar{1, 1000, 30, true, "0.03"};
        FollowTakenText(bar, c.text, {0.001});
        EXPECT_EQ(bar.Position, c.position) << c.text;
        EXPECT_EQ(bar.Edit, "0.03");
    }
}
