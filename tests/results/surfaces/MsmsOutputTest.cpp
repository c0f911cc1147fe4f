// The MSMS surface and report readers: columns, placement, and bad input that
// leaves the earlier surface untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "results/surfaces/MsmsOutput.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Feeds vertex, face and report texts to the MSMS readers and checks what reaches the session.
// ParseMsmsOutput reads Vexil.vert and Vexil.face from a folder and replaces the stored surface
// only when both are good; otherwise it shows one message and keeps the earlier surface, which
// MsmsOutSession plants so that Untouched() can tell. ReadMsmsVertices is also called directly on
// text in memory and returns an empty string or the reason it failed. MsmsVolumeAreaLines and
// ParseMsmsLog cover the volume and area report.
const std::string kMsmsOutHeader = "# MSMS solvent excluded surface vertices\n#vertex #sphere density probe_r\n"
                                   "      2      1  3.00  1.50\n";
// The third line states the number of rows first, here one triangle. The reader compares it with
// the rows that follow, so a good file joins this header with exactly one face.
const std::string kMsmsOutFaceHeader = "# MSMS solvent excluded surface faces\n#faces  #sphere density probe_r\n"
                                       "      1      1  3.00  1.50\n";
// Two rows, to match the header: position in the first three columns, normal in the next three.
// The integers after them are not checked by any test here.
const std::string kMsmsOutVerts = "    1.000     2.000     3.000     0.209    -0.911     0.355       0     113  2 \n"
                                  "   12.345    -1.234     0.000     1.000     0.000     0.000       0       1  2 \n";
// The first three columns name the corners by vertex number, counted from 1.
const std::string kMsmsOutFaces = "     1      2      1  3      3\n";

// A session whose surface is one known vertex with one face.
struct MsmsOutSession {
    // Declared before s, whose initialiser needs its path.
    vxtest::TempDir home;
    Session s{home.path()};
    MsmsOutSession() {
        StyleState& st = s.Scene.Styles;
        st.PAAVertexCount = 1;
        // The 9 occurs as a coordinate in none of the test files, so a vertex that was read cannot
        // pass for this one.
        st.PAAVertexX = {9}, st.PAAVertexY = {9}, st.PAAVertexZ = {9};
        st.MsmsNormalX = {1}, st.MsmsNormalY = {0}, st.MsmsNormalZ = {0};
        st.MsmsFaceCount = 1;
        st.MsmsFaceV1 = {1}, st.MsmsFaceV2 = {1}, st.MsmsFaceV3 = {1};
        // A successful read enables this item, so it starts disabled to let Untouched() notice
        // one.
        s.Menu.SetEnabled("SeeThrough1", false);
    }
    void Write(const std::string& vert, const std::string& face) {
        vxtest::WriteText(home / "Vexil.vert", vert);
        vxtest::WriteText(home / "Vexil.face", face);
    }
    bool Untouched() const {
        const StyleState& st = s.Scene.Styles;
        // Compares both counts, the X values of position and normal, and the menu item. A reader
        // that stored the vertices before it had checked the faces would fail here.
        return st.PAAVertexCount == 1 && st.PAAVertexX == std::vector<double>{9} && st.MsmsFaceCount == 1 &&
               st.MsmsNormalX == std::vector<double>{1} && !s.Menu.Enabled("SeeThrough1");
    }
};

}  // namespace

TEST(MsmsOutput, ReadsColumnsAppliesPlacementAndEnablesTheStyles) {
    MsmsOutSession f;
    f.Write(kMsmsOutHeader + kMsmsOutVerts, kMsmsOutFaceHeader + kMsmsOutFaces);
    // Placement is applied while reading, so it is set first: MsmsParam1 multiplies all three
    // coordinates, then MsmsParam2 is added to X. The second vertex gives 12.345 * 2 + 1 = 25.69.
    f.s.Scene.Styles.MsmsParam1 = 2.0;
    f.s.Scene.Styles.MsmsParam2 = 1.0;
    ASSERT_TRUE(ParseMsmsOutput(f.s, f.home.path()));
    const StyleState& st = f.s.Scene.Styles;
    ASSERT_EQ(st.PAAVertexCount, 2);
    EXPECT_DOUBLE_EQ(st.PAAVertexX[0], 3.0);  // 1 * 2 + 1
    EXPECT_DOUBLE_EQ(st.PAAVertexY[0], 4.0);
    EXPECT_DOUBLE_EQ(st.PAAVertexZ[0], 6.0);
    EXPECT_DOUBLE_EQ(st.PAAVertexX[1], 12.345 * 2 + 1);
    EXPECT_DOUBLE_EQ(st.PAAVertexY[1], -1.234 * 2);
    EXPECT_DOUBLE_EQ(st.MsmsNormalX[0], 0.209);  // normals as read
    EXPECT_DOUBLE_EQ(st.MsmsNormalY[0], -0.911);
    EXPECT_DOUBLE_EQ(st.MsmsNormalZ[0], 0.355);
    ASSERT_EQ(st.MsmsFaceCount, 1);
    // Kept as in the file, counted from 1; subtract 1 to index the vertex vectors.
    EXPECT_EQ(st.MsmsFaceV1[0], 1);
    EXPECT_EQ(st.MsmsFaceV2[0], 2);
    EXPECT_EQ(st.MsmsFaceV3[0], 1);
    for (const char* item : {"SeeThrough1", "SeeThrough2", "DotSurfaceandWire1", "DotSurfaceProperties1"})
        EXPECT_TRUE(f.s.Menu.Enabled(item)) << item;
    EXPECT_TRUE(f.s.scripted().messages.empty());
}

TEST(MsmsOutput, HeaderOnlyFilesGiveAnEmptySurfaceAndCrlfReads) {
    MsmsOutSession f;
    // A stated count of 0 with no rows is a valid, empty surface that replaces the planted one.
    // The blank line at the end of the face file does no harm.
    f.Write("MSMS\n#vertex\n      0      1  3.00  1.50\n", "MSMS\n#faces\n      0      1  3.00  1.50\n\n");
    ASSERT_TRUE(ParseMsmsOutput(f.s, f.home.path()));
    EXPECT_EQ(f.s.Scene.Styles.PAAVertexCount, 0);
    EXPECT_TRUE(f.s.Scene.Styles.PAAVertexX.empty());
    EXPECT_EQ(f.s.Scene.Styles.MsmsFaceCount, 0);

    MsmsSurface surface;
    const std::string crlf = "h\r\nh\r\nh\r\n   -3.975    18.150    15.848     0.209    -0.911     0.355\r\n\r\n";
    // The 3 is the number of header lines to skip, and "x.vert" is only the name used in messages;
    // the text itself comes from memory.
    ASSERT_EQ(ReadMsmsVertices(crlf, 3, {}, "x.vert", surface), "");
    ASSERT_EQ(surface.X.size(), 1u);
    EXPECT_DOUBLE_EQ(surface.NZ[0], 0.355);
}

TEST(MsmsOutput, BadFilesNameFileAndLineAndLeaveTheSurface) {
    const std::string badVertex = "    1.000     2.000     3.000     0.209    -0.911     x.355\n";
    const std::string tooShortLine = "    1.000     2.000\n";
    struct Case {
        const char* name;
        std::string vert, face;
        // Only a part of the message, which starts with the full path of the file in its temporary
        // folder.
        const char* expected;  // in the message
    } cases[] = {
        {"vertex field", kMsmsOutHeader + kMsmsOutVerts + badVertex, kMsmsOutFaceHeader + kMsmsOutFaces,
         "Vexil.vert, line 6:"},
        {"short vertex line", kMsmsOutHeader + tooShortLine, kMsmsOutFaceHeader, "Vexil.vert, line 4:"},
        {"blank line among vertices", kMsmsOutHeader + "\n" + kMsmsOutVerts, kMsmsOutFaceHeader,
         "Vexil.vert, line 4:"},
        {"face beyond the vertices", kMsmsOutHeader + kMsmsOutVerts, kMsmsOutFaceHeader + "     1      3      2\n",
         "Vexil.face, line 4: the face names vertex 3, but the surface has 2 vertices."},
        {"face vertex 0", kMsmsOutHeader + kMsmsOutVerts, kMsmsOutFaceHeader + "     0      1      2\n",
         "Vexil.face, line 4: the face names vertex 0"},
        {"face not a number", kMsmsOutHeader + kMsmsOutVerts, kMsmsOutFaceHeader + "     1    1.5      2\n",
         "Vexil.face, line 4:"},
        {"vertex file of two lines", "a\nb\n", kMsmsOutFaceHeader, "Vexil.vert holds fewer than 3 lines"},
        {"fewer vertices than stated", kMsmsOutHeader + kMsmsOutVerts.substr(0, kMsmsOutVerts.find('\n') + 1),
         kMsmsOutFaceHeader, "Vexil.vert: the count line states 2 vertices, but the file holds 1."},
        {"more vertices than stated", kMsmsOutHeader + kMsmsOutVerts + kMsmsOutVerts, kMsmsOutFaceHeader,
         "Vexil.vert: the count line states 2 vertices, but the file holds 4."},
        {"fewer triangles than stated", kMsmsOutHeader + kMsmsOutVerts, kMsmsOutFaceHeader,
         "Vexil.face: the count line states 1 triangles, but the file holds 0."},
        {"more triangles than stated", kMsmsOutHeader + kMsmsOutVerts, kMsmsOutFaceHeader + kMsmsOutFaces + kMsmsOutFaces,
         "Vexil.face: the count line states 1 triangles, but the file holds 2."},
        {"face count line not a number", kMsmsOutHeader + kMsmsOutVerts, "MSMS\n#faces\n-1\n" + kMsmsOutFaces,
         "Vexil.face, line 3: \"-1\" is not MSMS's count line (the number of triangles first)."},
    };
    for (const Case& c : cases) {
        // A fresh session for each case, so the surface and the single message belong to that case
        // alone.
        MsmsOutSession f;
        f.Write(c.vert, c.face);
        EXPECT_FALSE(ParseMsmsOutput(f.s, f.home.path())) << c.name;
        EXPECT_TRUE(f.Untouched()) << c.name;
        ASSERT_EQ(f.s.scripted().messages.size(), 1u) << c.name;
        EXPECT_NE(f.s.scripted().messages[0].find(c.expected), std::string::npos)
            << c.name << ": " << f.s.scripted().messages[0];
    }
}

TEST(MsmsOutput, AJobsFaceFileCutShortIsRefused) {
    std::vector<fs::path> folders = {vxtest::TestData("bad/msms-face-count-3-holds-1")};
    const fs::path repro = vxtest::SharedData("bad/msms-job-face-count-4-holds-2");
    // The second folder is optional; without it the test still checks its own fixture and reports
    // itself as skipped at the end.
    if (fs::exists(repro)) folders.push_back(repro);
    for (const fs::path& folder : folders) {
        MsmsOutSession f;
        // Read before parsing, to show below that a refused file is neither changed nor removed.
        const std::string vert = vxtest::ReadAll(folder / "Vexil.vert"), face = vxtest::ReadAll(folder / "Vexil.face");
        EXPECT_FALSE(ParseMsmsOutput(f.s, folder)) << folder;
        EXPECT_TRUE(f.Untouched()) << folder;
        ASSERT_EQ(f.s.scripted().messages.size(), 1u) << folder;
        const std::string& m = f.s.scripted().messages[0];
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the path and the count text.
        EXPECT_EQ(m.rfind((folder / "Vexil.face").string() + ": the count line states ", 0), 0u) << m;
        EXPECT_TRUE(f.s.log.Contains(m));
        EXPECT_EQ(vxtest::ReadAll(folder / "Vexil.vert"), vert);
        EXPECT_EQ(vxtest::ReadAll(folder / "Vexil.face"), face);
    }
    if (!fs::exists(repro)) GTEST_SKIP() << "shared data folder absent: only the own fixture was tried";
}

TEST(MsmsOutput, MissingFilesLeaveTheSurface) {
    MsmsOutSession f;
    // The vertex file is good, so the refusal can come only from the absent face file, and the
    // vertices already read must not be stored.
    vxtest::WriteText(f.home / "Vexil.vert", kMsmsOutHeader + kMsmsOutVerts);
    EXPECT_FALSE(ParseMsmsOutput(f.s, f.home.path()));  // no face file
    EXPECT_TRUE(f.Untouched());
    // at() throws when there is no message, which fails the test instead of reading past the end.
    EXPECT_NE(f.s.scripted().messages.at(0).find("Vexil.face cannot be read"), std::string::npos);
    EXPECT_TRUE(f.s.log.Contains(f.s.scripted().messages.at(0)));
}

TEST(MsmsOutput, VolumeAndAreaAreCopiedFromTheirColumns) {
    // Third column volume, fourth column area. The digits are carried over unrounded, so 890.12345
    // keeps all five decimals.
    const std::string values = "         0       1.50  1234.567  890.12345\n";
    struct Case {
        const char* name;
        std::string report;
        // Empty when there is nothing to report: no heading naming both quantities, or a heading
        // with no line of values after it.
        std::vector<std::string> lines;
    } cases[] = {
        {"report", "MSMS\n    Comp. probe_radius SES_volume SES_area)\n" + values + "more\n",
         {"### Numerical Volume and Area calculated by MSMS. ###", "SES_Volume :    1234.567 Ang**3",
          "SES_Area :   890.12345 Ang**2"}},
        {"any letter case", "ses_VOLUME ses_area\n" + values, {"### Numerical Volume and Area calculated by MSMS. ###",
                                                               "SES_Volume :    1234.567 Ang**3",
                                                               "SES_Area :   890.12345 Ang**2"}},
        {"no such line", "MSMS ended\n" + values, {}},
        {"heading as last line", "x\n SES_volume SES_area\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MsmsVolumeAreaLines(c.report), c.lines) << c.name;

    vxtest::TempDir home;
    Session s(home.path());
    // Counted first, so lines logged while the session was set up do not matter.
    const size_t before = s.log.Count();
    EXPECT_FALSE(ParseMsmsLog(s, home.path()));  // no report: one line, no volume
    EXPECT_EQ(s.log.Count(), before + 1);
    vxtest::WriteText(home / "Vexil.out", cases[0].report);
    EXPECT_TRUE(ParseMsmsLog(s, home.path()));
    EXPECT_TRUE(s.log.Contains("SES_Area :   890.12345 Ang**2"));
}

TEST(MsmsOutput, JobFolderIsUnderTheProgramFolderWhereverMsmsLies) {
    vxtest::TempDir home;
    Session s(home.path());
    fs::create_directories(home / "msms");
    // The second base is a Windows path; the job folder has to come out the same for both, since
    // it is built from AppFolder alone.
    for (const std::string& base : {(home / "msms").string(), std::string("C:\\msms")}) {
        s.Set.MsmsBase = base;
        EXPECT_EQ(MsmsJobFolder(s), s.AppFolder / "Jobs" / "MSMS") << base;
    }
}

TEST(MsmsOutput, ALargeFileReadsAsItsLinesSay) {
    // Large enough to be read in slabs on several threads.
    constexpr int kLines = 60000;
    std::string text = "h\r\nh\r\nh\r\n";
    for (int k = 0; k < kLines; ++k) {
        // X, Y, Z and the normal all follow from k, so the expected values of any line can be
        // worked out again below.
        for (const double v : {k * 0.001, -k * 0.002, 1.0 + k % 10, 0.5, -0.25, k % 2 ? 1.0 : -1.0}) {
            // The values have at most three decimals, so writing them this way loses nothing.
            AppendFixed(text, v, 9, 3);
            text += ' ';
        }
        // Every third line ends in a bare line feed and the others in CRLF, so both endings occur
        // all through the file.
        text += k % 3 ? "      1      2  2\r\n" : "      1      2  2\n";
    }
    MsmsSurface s;
    // Expansion 2 and X shift 1: line k = 12345 holds X 12.345 and reads as 25.69.
    ASSERT_EQ(ReadMsmsVertices(text, 3, {2.0, 1.0, 0.0, 0.0}, "big.vert", s), "");
    ASSERT_EQ(s.X.size(), size_t(kLines));
    // Both ends and some lines between, where pieces joined in the wrong order would show up as
    // values of another k.
    for (const int k : {0, 1, 12345, 33333, kLines - 1}) {
        EXPECT_NEAR(s.X[size_t(k)], k * 0.002 + 1.0, 1e-9) << k;
        EXPECT_NEAR(s.Y[size_t(k)], -k * 0.004, 1e-9) << k;
        EXPECT_DOUBLE_EQ(s.Z[size_t(k)], 2.0 * (1.0 + k % 10)) << k;
        EXPECT_DOUBLE_EQ(s.NZ[size_t(k)], k % 2 ? 1.0 : -1.0) << k;
    }
    // A bad line deep inside is named by its own line number.
    const size_t at = text.find("\n", text.size() * 3 / 4) + 1;
    text.insert(at, "   oops\n");
    // Line feeds before the inserted line plus one; the three header lines count as well.
    const size_t line = size_t(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
    const std::string why = ReadMsmsVertices(text, 3, {}, "big.vert", s);
    EXPECT_EQ(why.rfind("big.vert, line " + std::to_string(line) + ": \"   oops\"", 0), 0u) << why;
    // The surface held 60000 vertices from the first read; a failed read leaves it empty, with
    // neither old nor partial rows.
    EXPECT_TRUE(s.X.empty());
}
