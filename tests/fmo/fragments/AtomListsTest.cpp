// Lists of atom numbers: the numeric sort, membership by exact text, the
// decimal text order.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "../FmoTestModels.h"
#include "fmo/fragments/AtomLists.h"

using namespace vx;

// Entries are compared as numbers and written back in plain form, so "007" returns as "7" and
// sorts after "-3", while duplicates stay.
TEST(AtomLists, NumericSortIsStableAndCanonical) {
    const struct {
        StringList in, out;
    } cases[] = {
        {{}, {}},
        {{"10", "9", "10", "1"}, {"1", "9", "10", "10"}},
        {{"007", "-3"}, {"-3", "7"}},
    };
    for (const auto& c : cases) {
        StringList l = c.in;
        MyCustomSort(l);
        EXPECT_EQ(l, c.out);
    }
    StringList bad = {"3", "x", "1"};
    EXPECT_THROW(MyCustomSort(bad), std::invalid_argument);
    // The list must be untouched after the throw, so the sort may not write anything back before
    // every entry has parsed.
    EXPECT_EQ(bad, (StringList{"3", "x", "1"}));
}

// "07" and " 7" would both parse to 7, yet neither may count as atom 7. The two panel lookups and
// AtomFlags are held to the same answer, so one can stand in for the other.
TEST(AtomLists, MembershipIsByExactText) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open({"C", "C", "C", "C", "C", "C", "C", "C"}, {});
    ASSERT_TRUE(f);
    const struct {
        StringList list;
        bool in;
    } cases[] = {{{"7"}, true}, {{"07"}, false}, {{" 7"}, false}, {{}, false}, {{"1", "7", "3"}, true}};
    for (const auto& c : cases) {
        p.s.Fmo.List_A = c.list;
        p.s.Fmo.List_B = c.list;
        EXPECT_EQ(f->IsIn_List_A(7), c.in);
        EXPECT_EQ(f->IsIn_List_B(7), c.in);
        EXPECT_EQ(AtomFlags(c.list, 8)[7] != 0, c.in);
    }
}

TEST(AtomLists, DecimalTextOrderMatchesSortingTheTexts) {
    // The sizes lie on both sides of a change in digit count, where the two orders part: for 10
    // the result is 1, 10, 2, ... 9. Zero must give an empty list.
    for (const int n : {0, 1, 9, 10, 12, 99, 100, 101, 1234}) {
        std::vector<int> expected(static_cast<size_t>(n));
        for (int a = 1; a <= n; ++a) expected[size_t(a - 1)] = a;
        std::sort(expected.begin(), expected.end(),
                  [](int a, int b) { return std::to_string(a) < std::to_string(b); });
        EXPECT_EQ(NumbersInDecimalTextOrder(n), expected) << n;
    }
}
