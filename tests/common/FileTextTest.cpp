/*
 * Checks how a file name is joined to a folder and how lists of lines are saved and loaded.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/FileText.h"

using namespace vx;

// The separator follows the folder's own style and is not doubled; an empty folder gives the bare
// name, not a path from the root.
TEST(FileText, InFolderKeepsTheFolderForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin", "/usr/bin/mopac"},
        {"/usr/bin/", "/usr/bin/mopac"},
        {"C:\\ff71g", "C:\\ff71g\\mopac"},
        {"C:\\ff71g\\", "C:\\ff71g\\mopac"},
        {"", "mopac"},
    };
    for (const auto& [folder, path] : cases) EXPECT_EQ(InFolder(folder, "mopac"), path) << folder;
}

TEST(FileText, LinesRoundTripWithTheirLineEnds) {
    vxtest::TempDir dir;
    ASSERT_TRUE(SaveLines(dir / "a.txt", {"one", "two"}));
    EXPECT_EQ(vxtest::ReadAll(dir / "a.txt"), "one\r\ntwo\r\n");
    // A script needs plain LF: with CRLF the CR would count as part of the interpreter's name.
    ASSERT_TRUE(SaveLines(dir / "b.sh", {"#!/bin/bash"}, "\n"));
    EXPECT_EQ(vxtest::ReadAll(dir / "b.sh"), "#!/bin/bash\n");
    StringList back;
    ASSERT_TRUE(LoadLines(dir / "a.txt", back));
    EXPECT_EQ(back, (StringList{"one", "two"}));
    EXPECT_FALSE(LoadLines(dir / "missing.txt", back));
    EXPECT_FALSE(SaveLines(dir / "no-folder" / "c.txt", {"x"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "no-folder"));
}
