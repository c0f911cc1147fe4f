/*
 * Checks that a command table hands back the very function stored under an exact name, and that
 * adding a second or a null command throws std::logic_error and leaves the names already listed
 * unchanged.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "session/CommandTable.h"
#include "session/Session.h"

namespace vx {
namespace {

void Count(Session& s) { ++s.RepaintCount; }
void Other(Session&) {}

TEST(CommandTable, FindsWhatWasAddedAndRejectsASecondCommandForAnItem) {
    CommandTable t;
    t.Add("Zoom01", Count);
    EXPECT_EQ(t.Find("Zoom01"), &Count);
    EXPECT_EQ(t.Find("zoom01"), nullptr);  // names are exact
    EXPECT_EQ(t.Find("Missing1"), nullptr);
    EXPECT_THROW(t.Add("Zoom01", Other), std::logic_error);
    EXPECT_EQ(t.Find("Zoom01"), &Count);  // the first stays
    EXPECT_THROW(t.Add("Empty1", nullptr), std::logic_error);
    EXPECT_EQ(t.Items(), std::vector<std::string>{"Zoom01"});
}

}  // namespace
}  // namespace vx
