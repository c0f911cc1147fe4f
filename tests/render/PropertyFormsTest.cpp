#include <gtest/gtest.h>

#include "render/PropertyForms.h"
#include "session/Session.h"

namespace vx {
namespace {

// Opening moves each bar to its setting through the bar's range: a value past
// the range comes out clamped, and the read-out boxes show the bars.
TEST(ArrowPropertiesForm, OpensOnTheSettingsAndCancelRestoresTheGroup) {
    Session s;
    s.Set.Arrow.Arrow_Rad = 0.03;
    s.Set.Arrow.ArrowHead_Len = 3.5;  // the bar reaches 3.00
    s.Gamess.DipoleMagnifier = 1;
    const ArrowSettings before = s.Set.Arrow;
    ArrowPropertiesForm f(s);
    f.Open();
    EXPECT_FALSE(s.Menu.Enabled("ArrowProperties1"));
    EXPECT_EQ(f.Bar(4).Position, 3);
    EXPECT_EQ(f.Bar(4).Edit, "0.03");
    EXPECT_EQ(f.Bar(9).Position, 300);
    EXPECT_EQ(s.Set.Arrow.ArrowHead_Len, 3.0);
    EXPECT_EQ(f.Bar(10).Edit, "1");

    const int paints = s.RepaintCount;
    f.MoveBar(4, 17);
    EXPECT_EQ(s.Set.Arrow.Arrow_Rad, 0.17);
    EXPECT_EQ(f.Bar(4).Edit, "0.17");
    EXPECT_GT(s.RepaintCount, paints);
    f.MoveBar(10, 500);  // clamped to the bar's 100
    EXPECT_EQ(s.Gamess.DipoleMagnifier, 100);

    f.Button2Click();
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(s.Set.Arrow, before);
    EXPECT_EQ(s.Gamess.DipoleMagnifier, 1);
    EXPECT_TRUE(s.Menu.Enabled("ArrowProperties1"));
}

TEST(LabelPropertiesForm, RangeNeedsBothListsAndCancelRestoresIt) {
    Session s;
    s.Mol.MaxAtmNum = 4;
    s.Mol.AtomVisible = {false, true, true, false};
    s.Set.Label.LB_Size = 0.2;
    const LabelSettings before = s.Set.Label;
    LabelPropertiesForm f(s);
    f.Open();
    EXPECT_EQ(f.RangeItems, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(f.From, 1);
    EXPECT_EQ(f.To, 2);
    EXPECT_EQ(f.Bar(7).Position, 20);
    EXPECT_EQ(f.Bar(7).Edit, "0.2");

    f.RangeChange(-1, 3);  // one list without a choice: nothing changes
    EXPECT_EQ(s.Mol.AtomVisible, (std::vector<bool>{false, true, true, false}));
    f.RangeChange(3, 0);  // "from 4 to 1" labels atoms 1 to 4
    EXPECT_EQ(s.Mol.AtomVisible, (std::vector<bool>{true, true, true, true}));
    f.MoveBar(4, -30);
    EXPECT_EQ(s.Set.Label.LB_dX, -0.3);

    f.Button2Click();
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(s.Set.Label, before);
    EXPECT_EQ(s.Mol.AtomVisible, (std::vector<bool>{false, true, true, false}));
    EXPECT_TRUE(s.Menu.Enabled("LabelProperties1"));
}

}  // namespace
}  // namespace vx
