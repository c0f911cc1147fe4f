#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MemoryPolicy.h"

namespace vx {

TEST(MemoryPolicyTest, LettingGoOfCodePagesKeepsTheirCodeWorking) {
    // A library this test runs on: its code comes back at its next use.
    EXPECT_GT(LetGoOfCodePages("libstdc++"), 0u);
    std::vector<std::string> words{"pear", "apple", "fig"};
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words.front() + words.back(), "applepear");
    EXPECT_GT(LetGoOfCodePages("libc.so"), 0u);
    EXPECT_EQ(std::to_string(1234), "1234");
}

TEST(MemoryPolicyTest, NothingLetGoOfALibraryNotMapped) {
    EXPECT_EQ(LetGoOfCodePages("libvexil-none-such"), 0u);
    EXPECT_EQ(LetGoOfCodePages(""), 0u);
}

}  // namespace vx
