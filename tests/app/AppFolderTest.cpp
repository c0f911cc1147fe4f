/*
 * Checks how the folder holding the program's settings and patterns is chosen, filled and then
 * used by a start. ResolveAppFolder picks the folder, an Installer fills it from the shipped data,
 * and StartMessages or a Session built by the test reads it back the way a start does. The folder
 * must be filled before the Session reads its settings, since a missing Vexil.ini is reported at
 * that point. The install tests run through both Installer functions, so the copy in the program
 * and the CMake script are held to the same results.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "TestSupport.h"
#include "app/AppFolder.h"
#include "session/Session.h"
#include "app/Startup.h"
#include "common/Process.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/PiedaChart.h"

using namespace vx;

namespace {

const char* const kMissing = "Vexil.ini does not exist. Thus, internal default settings are applied.";

// The two ways a program folder is set up: the first start of a program whose
// folder lies elsewhere, and the build that puts the shipped files beside the
// executable.
using Installer = std::function<void(const std::filesystem::path& shipped, const std::filesystem::path& app)>;

// The list of written names is dropped to fit Installer; ExistingSettingsFilesAreNeverTouched
// calls InstallShippedFiles directly to check that list.
void FirstStart(const std::filesystem::path& shipped, const std::filesystem::path& app) {
    InstallShippedFiles(shipped, app);
}

// Runs the copy script with CMake in a process of its own and waits for it. ASSERT_TRUE needs a
// function returning void and leaves only this helper, so after a failed build the calling test
// still runs its own checks.
void FolderBuild(const std::filesystem::path& shipped, const std::filesystem::path& app) {
    const ProcessResult r = RunAndWait(VEXIL_CMAKE_COMMAND, {"-DSRC_DIR=" + shipped.string(), "-DDST_DIR=" + app.string(),
                                                            "-P", VEXIL_COPY_SCRIPT});
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.error;
}

// What a start in `app` shows before the main window.
std::vector<std::string> StartMessages(const std::filesystem::path& app) {
    // A new Session for each call keeps the messages of one start apart from those of the next.
    Session s(app);
    ReadStartupSettings(s);
    return s.scripted().messages;
}

}  // namespace

TEST(AppFolder, EnvironmentNamesTheProgramFolder) {
    vxtest::TempDir dir;
    // The folder does not exist yet, so the directory check below shows that ResolveAppFolder
    // creates it.
    const auto home = dir / "home";
    ::setenv("VEXIL_HOME", home.c_str(), 1);
    EXPECT_EQ(ResolveAppFolder(dir.path()), home);
    EXPECT_TRUE(std::filesystem::is_directory(home));
    ::unsetenv("VEXIL_HOME");
    EXPECT_EQ(ResolveAppFolder(dir.path()), dir.path());  // a writable program folder
}

TEST(AppFolder, AFreshProgramFolderGetsTheShippedDefaultsAndStartsQuietly) {
    const std::filesystem::path shipped = VEXIL_SOURCE_DATA;
    const std::string defaults = vxtest::ReadAll(shipped / "DefaultVexil.ini");
    // Empty defaults would make the comparisons below prove nothing, so the test stops here.
    ASSERT_FALSE(defaults.empty());
    for (const auto& [how, install] : {std::pair<const char*, Installer>{"first start", FirstStart}, {"build", FolderBuild}}) {
        SCOPED_TRACE(how);
        vxtest::TempDir app;
        install(shipped, app.path());
        EXPECT_EQ(vxtest::ReadAll(app / "DefaultVexil.ini"), defaults);
        EXPECT_EQ(vxtest::ReadAll(app / "Vexil.ini"), defaults);
        EXPECT_TRUE(StartMessages(app.path()).empty());

        // The user removes Vexil.ini: the folder is set up already, so the
        // next start says it is missing.
        std::filesystem::remove(app / "Vexil.ini");
        // DefaultVexil.ini is still there, and that file alone marks the folder as set up.
        // Vexil.ini is therefore not written a second time, and the user's removal stands.
        install(shipped, app.path());
        EXPECT_FALSE(std::filesystem::exists(app / "Vexil.ini"));
        EXPECT_EQ(StartMessages(app.path()), std::vector<std::string>{kMissing});
    }
}

TEST(AppFolder, ExistingSettingsFilesAreNeverTouched) {
    vxtest::TempDir shipped;
    vxtest::WriteText(shipped / "DefaultVexil.ini", "[AppControl]\r\nLinux=1\r\n");
    struct Case {
        const char* existing;  // the file the program folder holds already
        std::vector<std::string> written;
    };
    // With only Vexil.ini present the defaults file is added beside it. With only DefaultVexil.ini
    // present nothing is written, because the folder counts as set up.
    const Case cases[] = {{"Vexil.ini", {"DefaultVexil.ini"}}, {"DefaultVexil.ini", {}}};
    for (const Case& c : cases) {
        for (const auto& [how, install] : {std::pair<const char*, Installer>{"first start", FirstStart}, {"build", FolderBuild}}) {
            SCOPED_TRACE(std::string(how) + " with " + c.existing);
            vxtest::TempDir app;
            vxtest::WriteText(app / c.existing, "mine");
            install(shipped.path(), app.path());
            EXPECT_EQ(vxtest::ReadAll(app / c.existing), "mine");
            for (const char* name : {"DefaultVexil.ini", "Vexil.ini"}) {
                // Each name falls into one of three groups: written by the install and equal to
                // the shipped text, already there and compared with "mine" above, or neither and
                // so required to be absent.
                const bool written = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
                if (written) {
                    EXPECT_EQ(vxtest::ReadAll(app / name), "[AppControl]\r\nLinux=1\r\n") << name;
                } else if (name != std::string(c.existing)) {
                    EXPECT_FALSE(std::filesystem::exists(app / name)) << name;
                }
            }
        }
    }
    vxtest::TempDir app;
    // An empty folder gets both files from the one shipped DefaultVexil.ini, and the returned
    // names are compared in order.
    EXPECT_EQ(InstallShippedFiles(shipped.path(), app.path()), (std::vector<std::string>{"DefaultVexil.ini", "Vexil.ini"}));
    EXPECT_TRUE(InstallShippedFiles(shipped.path(), shipped.path()).empty());  // the program's own folder
}

TEST(AppFolder, AFreshProgramFolderGetsTheChartPatterns) {
    const std::filesystem::path shipped = VEXIL_SOURCE_DATA;
    ASSERT_TRUE(std::filesystem::is_directory(shipped / "Brush_BMP"));
    for (const auto& [how, install] : {std::pair<const char*, Installer>{"first start", FirstStart}, {"build", FolderBuild}}) {
        SCOPED_TRACE(how);
        vxtest::TempDir app;
        install(shipped, app.path());
        for (int k = 1; k <= 11; ++k) {
            const std::string name = "BM-" + std::to_string(k) + ".bmp";
            EXPECT_EQ(vxtest::ReadAll(app / "Brush_BMP" / name), vxtest::ReadAll(shipped / "Brush_BMP" / name)) << name;
        }
        // A pattern the user replaced stays; one removed comes back.
        vxtest::WriteText(app / "Brush_BMP" / "BM-1.bmp", "mine");
        // Patterns are judged file by file, unlike the settings files: BM-1.bmp exists and is left
        // alone, BM-2.bmp is absent and is copied again even though the folder was filled before.
        std::filesystem::remove(app / "Brush_BMP" / "BM-2.bmp");
        install(shipped, app.path());
        EXPECT_EQ(vxtest::ReadAll(app / "Brush_BMP" / "BM-1.bmp"), "mine");
        EXPECT_EQ(vxtest::ReadAll(app / "Brush_BMP" / "BM-2.bmp"), vxtest::ReadAll(shipped / "Brush_BMP" / "BM-2.bmp"));
    }
}

TEST(AppFolder, AProgramFolderUnderVexilHomeShowsTheFmoChartsWithoutABox) {
    const auto output = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log");
    if (!std::filesystem::exists(output)) GTEST_SKIP() << "fmo/7JY4_W47_A_702_FMO_5_H.log is not in the shared data";
    vxtest::TempDir dir;
    const auto home = dir / "home";
    ::setenv("VEXIL_HOME", home.c_str(), 1);
    // VEXIL_HOME wins over the folder passed in, so "bin" does not have to exist.
    const std::filesystem::path app = ResolveAppFolder(dir / "bin");
    ::unsetenv("VEXIL_HOME");
    ASSERT_EQ(app, home);
    InstallShippedFiles(VEXIL_SOURCE_DATA, app);
    Session s(app);
    ReadStartupSettings(s);
    // The loader takes no path argument, so the file name has to be in the session before the
    // call.
    s.Load.CurrentFileName = output.string();
    LoadGamessOutput4FMO(s);
    // Form110 is dereferenced below, so the test ends here if the loader did not create it.
    ASSERT_TRUE(s.Fmo.Form110);
    EXPECT_EQ(s.scripted().messages, std::vector<std::string>{});
    EXPECT_TRUE(s.Fmo.Form110->CheckBox[12].Enabled);  // "Use Bitmap Pattern"
}
