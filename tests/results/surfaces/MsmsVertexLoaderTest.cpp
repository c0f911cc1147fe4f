// Tools > "Load MSMS vertex ( *.vert )": real vertex files, the header test,
// and bad files that change nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "results/surfaces/MsmsVertexLoader.h"
#include "session/Session.h"

using namespace vx;

namespace {

// A session holding a one-vertex surface with one triangle of an earlier run.
struct MsmsVertSession {
    // The session is built from home.path(), so home has to be declared first. Members are also
    // destroyed in reverse order, so the session goes before its folder does.
    vxtest::TempDir home;
    Session s{home.path()};
    MsmsVertSession() {
        StyleState& st = s.Scene.Styles;
        st.PAAVertexCount = 1;
        // No vertex written or expected in these tests has a coordinate of 7, so a refused load
        // that still stored something shows up as a changed value.
        st.PAAVertexX = {7}, st.PAAVertexY = {7}, st.PAAVertexZ = {7};
        st.MsmsFaceCount = 1;
        st.MsmsFaceV1 = {1}, st.MsmsFaceV2 = {1}, st.MsmsFaceV3 = {1};
        st.MsmsParam1 = 2.0;  // never applied to a loaded file
        // Switched off here because a successful load switches it on. An item that was already on
        // could not tell the two outcomes apart.
        s.Menu.SetEnabled("SeeThrough2", false);
    }
    // Compares the vertex count, the x column and one menu item. The vector comparison covers
    // length as well as value, so an appended vertex counts as a change too.
    bool Untouched() const {
        return s.Scene.Styles.PAAVertexCount == 1 && s.Scene.Styles.PAAVertexX == std::vector<double>{7} &&
               !s.Menu.Enabled("SeeThrough2");
    }
};

}  // namespace

TEST(MsmsVertexLoader, LoadsAnMsmsVertexFileAsWritten) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MsmsVertSession f;
    // Queued as the answer to the handler's file dialog. The handler takes its path from there, so
    // the name must be pushed before the click.
    f.s.scripted().fileNames.push_back(vxtest::SharedData("msms/gly.vert").string());
    LoadMSMSvert1Click(f.s);
    const StyleState& st = f.s.Scene.Styles;
    ASSERT_EQ(st.PAAVertexCount, 642);
    // ASSERT rather than EXPECT: the reads of element 0 below need a filled vector.
    ASSERT_EQ(st.PAAVertexX.size(), 642u);
    EXPECT_DOUBLE_EQ(st.PAAVertexX[0], -0.041);
    EXPECT_DOUBLE_EQ(st.PAAVertexY[0], -1.794);
    EXPECT_DOUBLE_EQ(st.PAAVertexZ[0], -0.525);
    EXPECT_DOUBLE_EQ(st.MsmsNormalX[0], -0.022);
    EXPECT_DOUBLE_EQ(st.MsmsNormalY[0], -0.960);
    EXPECT_DOUBLE_EQ(st.MsmsNormalZ[0], -0.280);
    EXPECT_EQ(st.MsmsFaceCount, 1);  // the triangles stay
    EXPECT_EQ(st.MsmsFaceV1, std::vector<int>{1});
    for (const char* item : {"SeeThrough1", "SeeThrough2", "DotSurfaceandWire1", "DotSurfaceProperties1"})
        EXPECT_TRUE(f.s.Menu.Enabled(item)) << item;
    ASSERT_EQ(f.s.scripted().dialogs.size(), 1u);
    // The prefix is exactly 33 characters long, so whatever the dialog's text holds after it is
    // left open.
    EXPECT_EQ(f.s.scripted().dialogs[0].substr(0, 33), "Load new MSMS Vertex File for SES");
    EXPECT_TRUE(f.s.scripted().messages.empty());
}

TEST(MsmsVertexLoader, RefusedFilesChangeNothing) {
    MsmsVertSession f;
    // Three coordinates, then the three components of the normal. The line end is included so that
    // copies can be joined into a file.
    const std::string vertex = "    1.000     2.000     3.000     1.000     0.000     0.000\n";
    struct Case {
        const char* name;
        std::string text;
        // A null pointer marks the case whose message is checked by file name and line number
        // instead of by full text.
        const char* message;  // the start of the message
    } cases[] = {
        {"no MSMS in line 1", "# surface\n#vertex\n1\n" + vertex, "Please select MSMS vertex file"},
        {"no #vertex in line 2", "# msms surface\n#face\n1\n" + vertex, "Please select MSMS vertex file"},
        {"one line", "# MSMS\n", "Please select MSMS vertex file"},
        {"bad vertex line", "# MSMS\n#VERTEX\n1\n" + vertex + "    1.000     2.000\n", nullptr},
    };
    for (const Case& c : cases) {
        // The session is shared by the cases, so old messages must go or the count of one below
        // would fail from the second case on.
        f.s.scripted().messages.clear();
        vxtest::WriteText(f.home / "x.vert", c.text);
        EXPECT_FALSE(LoadMsmsVertexFile(f.s, (f.home / "x.vert").string())) << c.name;
        EXPECT_TRUE(f.Untouched()) << c.name;
        ASSERT_EQ(f.s.scripted().messages.size(), 1u) << c.name;
        // The bad line is the fifth: two header lines, the count, one good vertex, then the short
        // one. The count of 1 is already met by then, so the loader must keep reading past the
        // stated number and report the line itself.
        if (c.message) EXPECT_EQ(f.s.scripted().messages[0], c.message) << c.name;
        else EXPECT_NE(f.s.scripted().messages[0].find("x.vert, line 5:"), std::string::npos) << c.name;
    }
    // A header in any letter case passes.
    vxtest::WriteText(f.home / "y.vert", "# msms\n#VERTEX\n1\n" + vertex);
    // Kept last because this load succeeds and replaces the surface that Untouched() looks for.
    EXPECT_TRUE(LoadMsmsVertexFile(f.s, (f.home / "y.vert").string()));
    EXPECT_DOUBLE_EQ(f.s.Scene.Styles.PAAVertexZ.at(0), 3.0);
}

TEST(MsmsVertexLoader, AFileWithoutTheHeaderIsRefused) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    MsmsVertSession f;
    f.s.scripted().fileNames.push_back(vxtest::SharedData("msms/Lys1_1.vert").string());
    LoadMSMSvert1Click(f.s);
    // Comparing the whole list checks the text and also that there was a single message.
    EXPECT_EQ(f.s.scripted().messages, std::vector<std::string>{"Please select MSMS vertex file"});
    EXPECT_TRUE(f.Untouched());
    // The one queued name was used up by the first click, so this dialog returns no file.
    LoadMSMSvert1Click(f.s);  // cancelled: nothing at all
    EXPECT_EQ(f.s.scripted().messages.size(), 1u);
    EXPECT_TRUE(f.Untouched());
}

TEST(MsmsVertexLoader, AFileHoldingMoreOrFewerVerticesThanItsCountLineIsRefused) {
    MsmsVertSession f;
    const std::string vertex = "    1.000     2.000     3.000     1.000     0.000     0.000\n";
    const std::string header = "# MSMS\n#vertex #sphere density probe_r\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // after the file's name
    } cases[] = {
        {"short", header + "      3      1  3.00  1.50\n" + vertex + vertex,
         ": the count line states 3 vertices, but the file holds 2."},
        {"long", header + "      1      1  3.00  1.50\n" + vertex + vertex,
         ": the count line states 1 vertices, but the file holds 2."},
        {"count line not a number", header + "  many\n" + vertex,
         ", line 3: \"  many\" is not MSMS's count line (the number of vertices first)."},
    };
    for (const Case& c : cases) {
        f.s.scripted().messages.clear();
        // Kept as the string passed to the loader, because the expected message begins with that
        // same path.
        const std::string file = (f.home / "cut.vert").string();
        vxtest::WriteText(file, c.text);
        EXPECT_FALSE(LoadMsmsVertexFile(f.s, file)) << c.name;
        EXPECT_TRUE(f.Untouched()) << c.name;
        // The full text is compared, closing sentence included. Rewording the loader's message
        // means changing this table, and for a count mismatch also the prefix in the next test.
        EXPECT_EQ(f.s.scripted().messages,
                  std::vector<std::string>{file + c.message + " The molecular surface was left as it was."})
            << c.name;
    }
}

TEST(MsmsVertexLoader, CutCopiesOfARealVertexFileAreRefused) {
    // The project's own fixture is tried on every machine; files from the shared folder join the
    // list when they are present.
    std::vector<std::filesystem::path> files = {vxtest::TestData("bad/msms-vertex-count-3-holds-1.vert")};
    const std::filesystem::path repro = vxtest::SharedData("bad/msms-vertex-count-4-holds-2.vert");
    if (std::filesystem::exists(repro)) files.push_back(repro);
    MsmsVertSession f;
    // The real 642-vertex file cut after 10, 50 and 90 % of its bytes.
    const std::string whole = vxtest::ReadAll(vxtest::SharedData("msms/gly.vert"));
    for (const int percent : {10, 50, 90}) {
        if (whole.empty()) break;
        // Multiplied before dividing, so that integer division does not round the share to zero:
        // 1005 bytes at 10 % give 100.
        std::string cut = whole.substr(0, whole.size() * size_t(percent) / 100);
        // Drops the line the cut went through. A half line could be refused as a bad vertex, while
        // this test wants whole lines whose number disagrees with the count line.
        cut.erase(cut.rfind('\n') + 1);
        files.push_back(f.home / ("gly-" + std::to_string(percent) + ".vert"));
        vxtest::WriteText(files.back(), cut);
    }
    for (const auto& file : files) {
        f.s.scripted().messages.clear();
        EXPECT_FALSE(LoadMsmsVertexFile(f.s, file.string())) << file;
        EXPECT_TRUE(f.Untouched()) << file;
        ASSERT_EQ(f.s.scripted().messages.size(), 1u) << file;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the path and the count complaint.
        EXPECT_EQ(f.s.scripted().messages[0].rfind(file.string() + ": the count line states ", 0), 0u)
            << f.s.scripted().messages[0];
    }
    // Placed after the loop so the fixture is checked first; a failure recorded there still counts
    // as a failure, not as a skip.
    if (!std::filesystem::exists(repro)) GTEST_SKIP() << "shared data folder absent: only the own fixture was tried";
}
