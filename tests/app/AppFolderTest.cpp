#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "app/AppFolder.h"

using namespace vx;

TEST(AppFolder, EnvironmentNamesTheProgramFolder) {
    vxtest::TempDir dir;
    const auto home = dir / "home";
    ::setenv("VEXIL_HOME", home.c_str(), 1);
    EXPECT_EQ(ResolveAppFolder(dir.path()), home);
    EXPECT_TRUE(std::filesystem::is_directory(home));
    ::unsetenv("VEXIL_HOME");
    EXPECT_EQ(ResolveAppFolder(dir.path()), dir.path());  // a writable program folder
}

TEST(AppFolder, ShippedDefaultsReachAProgramFolderElsewhereButNeverOverwrite) {
    vxtest::TempDir shipped, app;
    vxtest::WriteText(shipped / "DefaultVexil.ini", "[AppControl]\r\nLinux=1\r\n");
    EXPECT_EQ(InstallShippedFiles(shipped.path(), app.path()), std::vector<std::string>{"DefaultVexil.ini"});
    EXPECT_EQ(vxtest::ReadAll(app / "DefaultVexil.ini"), "[AppControl]\r\nLinux=1\r\n");

    vxtest::WriteText(app / "DefaultVexil.ini", "mine");
    EXPECT_TRUE(InstallShippedFiles(shipped.path(), app.path()).empty());
    EXPECT_EQ(vxtest::ReadAll(app / "DefaultVexil.ini"), "mine");
    EXPECT_TRUE(InstallShippedFiles(shipped.path(), shipped.path()).empty());
}
