// "Gaussian NBO/PAA Visualizer" over results folders: the steric and
// donor-acceptor readings with their tables and colours, a real NBO output
// whose blocks are not 80 characters wide, and the folders it refuses or
// reads only in part.
#include <gtest/gtest.h>

#include "ProbeResultFixtures.h"
#include "nbo/ProbeResultGaussian.h"
#include "session/Session.h"

using namespace vx;
using vxtest::DonorAcceptorLine;
using vxtest::StericLine;
namespace fs = std::filesystem;

namespace {

// Drives the window's handlers over temporary results folders and checks what a reading leaves
// behind: the table file, the per-vertex values and colours, the form's fields, the log and the
// messages. The folder must be complete before the session is built, because the constructor opens
// the window and confirms the folder. A button click then reads the outputs, and the shared scene
// styles receive the vertices and the colours of the dots. Refused folders must leave the table
// unwritten and the earlier surface untouched.
const RGBA kGaussWhite{1, 1, 1, 1}, kGaussMagenta{1, 0, 1, 1};

// A session with the window open on `dir` as its confirmed folder.
struct GaussianProbeSession {
    // Declared before the session, which is built from its path; members are destroyed in reverse
    // order, so the directory also outlives the session.
    vxtest::TempDir app;
    Session s{app.path()};
    explicit GaussianProbeSession(const fs::path& dir) {
        OpenGaussianProbe(s);
        // The answer has to be queued before the click that asks for the folder.
        s.scripted().fileNames.push_back(dir.string());
        GaussianProbeButton4Click(s);
    }
    GaussianProbeForm& f() { return *s.ProbeResults.Form144; }
};

std::vector<std::array<double, 3>> GaussVertices(int n) {
    std::vector<std::array<double, 3>> v;
    for (int i = 0; i < n; ++i) v.push_back({double(i), 2.0 * i, -1.5});
    return v;
}

}  // namespace

TEST(ProbeResultGaussian, StericReadingWithMissingOutputs) {
    vxtest::TempDir dir;
    vxtest::WriteProbeFolder(dir.path(), GaussVertices(5), "NBOPAA_List.txt", 5, ".gjf");
    // The later of two steric lines counts, so vertex 1 gets 1.5. Output 2 is absent and output 3
    // has no steric line: both leave 0 in the values and no row in the table.
    SaveLines(dir / "1.out", {StericLine("   0.500"), "later:", StericLine("   1.500")});
    SaveLines(dir / "3.out", {"no steric line here"});
    SaveLines(dir / "4.out", {StericLine("   4.000")});
    SaveLines(dir / "5.out", {StericLine("  -0.500")});
    GaussianProbeSession t(dir.path());
    EXPECT_EQ(t.s.Set.NBOPAA, dir.str());
    ASSERT_TRUE(t.f().Button2Enabled);

    GaussianProbeButton2Click(t.s);
    // Rows are written for the values found only, so a row number is not a vertex number: row 2
    // belongs to vertex 4.
    EXPECT_EQ(vxtest::ReadAll(dir / "StericEnergies.txt"), "1.500\r\n4.000\r\n-0.500\r\n");
    const StyleState& st = t.s.Scene.Styles;
    EXPECT_EQ(st.PAAVertexCount, 5);
    EXPECT_EQ(st.PAAVertexY[4], 8.0);
    EXPECT_EQ(t.s.ProbeResults.PAARawValue1, (std::vector<double>{1.5, 0, 0, 4.0, -0.5}));
    // The range is -0.5 to 4.0; the zeros of the vertices without a reading lie inside it and do
    // not move its ends.
    EXPECT_EQ(st.PAAProbeColor[4], kGaussWhite);    // the smallest
    EXPECT_EQ(st.PAAProbeColor[3], kGaussMagenta);  // the largest
    EXPECT_TRUE(st.ShowPAADots);
    EXPECT_TRUE(t.s.Menu.Enabled("SeeThrough2"));
    EXPECT_EQ(t.f().ComboItems, (StringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(t.f().Edit1, "1.5");
    EXPECT_FALSE(t.f().Edit2Enabled);
    EXPECT_EQ(t.f().Label15, "Steric E.");
    EXPECT_FALSE(t.f().RadioGroup1Enabled);

    // The index counts from 0, so 3 selects item "4", whose value is 4.0.
    GaussianProbeComboBox1Change(t.s, 3);
    EXPECT_EQ(st.PAADotSize, 3);
    EXPECT_EQ(t.f().Edit1, "4");
    EXPECT_EQ(t.f().Edit2, "0");
    // Five items end at index 4; an index past them leaves the selection as it was.
    GaussianProbeComboBox1Change(t.s, 5);
    EXPECT_EQ(st.PAADotSize, 3);

    GaussianProbeFormClose(t.s);
    EXPECT_FALSE(st.ShowPAADots);
    EXPECT_TRUE(t.s.Menu.Enabled("NBOonSESUtilities1"));
}

TEST(ProbeResultGaussian, DonorAcceptorReadingBothDirections) {
    vxtest::TempDir dir;
    vxtest::WriteProbeFolder(dir.path(), GaussVertices(3), "NBOPAA_List.txt", 3, ".gjf");
    // From unit 1 to 2 the sums are 1.5 + 2.5 = 4, 0 for the empty block, and 8. From 2 to 1 they
    // are 0.25 and 8, and output 3 has no such block.
    SaveLines(dir / "1.out", {" from unit  1 to unit  2", DonorAcceptorLine(1.5), DonorAcceptorLine(2.5), "",
                              " from unit  2 to unit  1", DonorAcceptorLine(0.25)});
    SaveLines(dir / "2.out", {" from unit  1 to unit  2", "", " from unit  2 to unit  1", DonorAcceptorLine(8.0)});
    SaveLines(dir / "3.out", {" from unit  1 to unit  2", DonorAcceptorLine(8.0)});
    GaussianProbeSession t(dir.path());
    // Taken after the folder is confirmed, so that only lines logged by the click are compared.
    const size_t mark = t.s.log.Count();
    GaussianProbeButton3Click(t.s);
    EXPECT_EQ(vxtest::ReadAll(dir / "DA_1-2.txt"), "4\r\n0\r\n8\r\n");
    // Blocks the end of their output cuts are summed up to it, and noted.
    EXPECT_EQ(t.s.log.Since(mark),
              (std::vector<std::string>{
                  "1.out ends within the block after \"from unit  2 to unit  1\": the sum is of its 1 line before the end.",
                  "2.out ends within the block after \"from unit  2 to unit  1\": the sum is of its 1 line before the end.",
                  "3.out ends within the block after \"from unit  1 to unit  2\": the sum is of its 1 line before the end."}));
    // Output 3 adds no row here, though its vertex still has a place in the colours.
    EXPECT_EQ(vxtest::ReadAll(dir / "DA_2-1.txt"), "0.25\r\n8\r\n");
    const ProbeResultState& p = t.s.ProbeResults;
    EXPECT_EQ(p.PAAProbeColor2[1], kGaussWhite);
    EXPECT_EQ(p.PAAProbeColor2[2], kGaussMagenta);
    EXPECT_EQ(p.PAAProbeColor3[1], kGaussMagenta);
    // The direction 1 to 2 is shown first; item 1 of the radio group switches the dots to the
    // other one.
    EXPECT_EQ(t.s.Scene.Styles.PAAProbeColor, p.PAAProbeColor2);
    EXPECT_EQ(t.f().Edit1, "4");
    EXPECT_EQ(t.f().Edit2, "0.25");
    EXPECT_TRUE(t.f().RadioGroup1Enabled);
    GaussianProbeRadioGroup1Click(t.s, 1);
    EXPECT_EQ(t.s.Scene.Styles.PAAProbeColor, p.PAAProbeColor3);
}

TEST(ProbeResultGaussian, RealOutputWithWiderBlocksIsReadAsZeroAndSaysSo) {
    const fs::path real = vxtest::SharedData("nbo/H3_natcharge.log");
    if (!fs::exists(real)) GTEST_SKIP() << "shared data absent: " << real;
    vxtest::TempDir dir;
    vxtest::WriteProbeFolder(dir.path(), GaussVertices(1), "NBOPAA_List.txt", 1, ".gjf");
    fs::copy_file(real, dir / "1.out");
    // The input is dated an hour back. A copy may keep the date of its source, and an output older
    // than its input would be skipped instead of read.
    fs::last_write_time(dir / "1.out", fs::file_time_type::clock::now());
    GaussianProbeSession t(dir.path());
    const size_t mark = t.s.log.Count();
    GaussianProbeButton3Click(t.s);
    // The patterns are found but the lines below them are 99 characters wide, so each direction
    // still gets a row, with the sum 0, and one log line giving the width.
    EXPECT_EQ(vxtest::ReadAll(dir / "DA_1-2.txt"), "0\r\n");
    EXPECT_EQ(vxtest::ReadAll(dir / "DA_2-1.txt"), "0\r\n");
    const std::vector<std::string> lines = t.s.log.Since(mark);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines) {
        EXPECT_NE(l.find("1.out"), std::string::npos) << l;
        EXPECT_NE(l.find("99 characters"), std::string::npos) << l;
    }
}

TEST(ProbeResultGaussian, FoldersReadInPartOrRefused) {
    struct Case {
        const char* name;
        int vertices, listLines;
        bool vertexFile, badField, staleOutput;
        const char* table;      // StericEnergies.txt, nullptr: not written
        size_t logLines;
        bool message;
    };
    // The table follows the list while the values follow the vertices: with 2 vertices and 3
    // outputs the table has 3 rows and the values 2 entries.
    const Case cases[] = {
        {"a list longer than the vertex file", 2, 3, true, false, false, "1\r\n2\r\n3\r\n", 1, false},
        {"a list shorter than the vertex file", 4, 2, true, false, false, "1\r\n2\r\n", 1, false},
        {"an output older than its input", 3, 3, true, false, true, "1\r\n3\r\n", 1, false},
        {"no vertex file", 3, 3, false, false, false, nullptr, 0, true},
        {"a field that is no number", 3, 3, true, true, false, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TempDir dir;
        vxtest::WriteProbeFolder(dir.path(), GaussVertices(c.vertices), "NBOPAA_List.txt", c.listLines, ".gjf");
        if (!c.vertexFile) fs::remove(dir / "Vexil.ver");
        for (int k = 1; k <= c.listLines; ++k)
            SaveLines(dir / (IntToStr(k) + ".out"), {StericLine(c.badField && k == 2 ? "  1.2.3.4" : "   " + IntToStr(k))});
        // Inputs are dated one hour back, so two hours puts this output before its input.
        if (c.staleOutput)
            fs::last_write_time(dir / "2.out", fs::file_time_type::clock::now() - std::chrono::hours(2));
        GaussianProbeSession t(dir.path());
        // An earlier surface of 7 vertices with dots hidden.
        StyleState& st = t.s.Scene.Styles;
        // No case has 7 vertices, so a refused reading that overwrote any of this would show.
        st.PAAVertexCount = 7;
        st.PAAVertexX.assign(7, 9.0);
        const size_t mark = t.s.log.Count();
        GaussianProbeButton2Click(t.s);
        EXPECT_EQ(t.s.scripted().messages.size(), c.message ? 1u : 0u) << (t.s.scripted().messages.empty() ? "" : t.s.scripted().messages[0]);
        EXPECT_EQ(t.s.log.Since(mark).size(), c.logLines);
        if (c.table) {
            EXPECT_EQ(vxtest::ReadAll(dir / "StericEnergies.txt"), c.table);
            EXPECT_EQ(st.PAAVertexCount, c.vertices);
            EXPECT_EQ(t.s.ProbeResults.PAARawValue1.size(), size_t(c.vertices));
            // Entry 1 belongs to output 2, the one made stale: skipped it stays 0, otherwise it is
            // 2.
            EXPECT_EQ(t.s.ProbeResults.PAARawValue1[1], c.staleOutput ? 0.0 : 2.0);
        } else {
            EXPECT_FALSE(fs::exists(dir / "StericEnergies.txt"));
            EXPECT_EQ(st.PAAVertexCount, 7);
            EXPECT_EQ(st.PAAVertexX, std::vector<double>(7, 9.0));
            EXPECT_FALSE(st.ShowPAADots);
            // A refusal leaves the button usable for another try.
            EXPECT_TRUE(t.f().Button2Enabled);
            if (c.badField) {
                EXPECT_NE(t.s.scripted().messages[0].find("2.out, line 1"), std::string::npos);
            }
        }
    }
}
