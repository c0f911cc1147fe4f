// "Gaussian Cube MO List ": drops, one orbital set from several files, the
// stops and what they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestSupport.h"
#include "common/FileText.h"
#include "io/SessionForLoads.h"
#include "results/readers/CubeMOList.h"
#include "results/CubeText.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The base is built before the form, so the session the form is bound to already exists.
struct ListSession : vxtest::SaveSession {
    CubeMOListForm form{s};
    // An orbital cube of `orbitals` (their numbers) whose values tell file
    // `tag` and orbital apart.
    std::string File(const std::string& name, std::vector<int> orbitals, int tag, double originX = -1.0,
                     size_t atoms = 2) {
        vxtest::Cube c;
        // The list starts with its own count: orbitals 11 and 12 give 2, 11, 12 in fields of five
        // columns.
        std::vector<int> list = {int(orbitals.size())};
        list.insert(list.end(), orbitals.begin(), orbitals.end());
        std::string line;
        char b[8];
        for (int v : list) {
            std::snprintf(b, sizeof b, "%5d", v);
            line += b;
        }
        c.List = {line};
        c.Orbitals = int(orbitals.size());
        // With one orbital, four z points fill one line per x, y pair: 16 values on four lines.
        // The line number and value counts expected in the last test rest on this.
        c.N[2] = 4;
        c.OriginX = originX;
        if (atoms == 3) {
            c.Z = {8, 1, 1};
            c.Atoms = {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0};
        }
        // The grid part is at most 0.01 * (1 + 1 + 3) = 0.05 and an orbital adds 10, so a value
        // shows its file, orbital and point: 210.04 is file 2, second orbital, indices summing to
        // 4.
        c.Value = [tag](int x, int y, int z, int m) { return 100.0 * tag + 10 * m + 0.01 * (x + y + z); };
        const fs::path p = home / name;
        vxtest::WriteText(p, c.Text());
        return p.string();
    }
    // Counts whole lines equal to the text, not lines that merely contain it.
    size_t Count(const std::string& line) const {
        return size_t(std::count(s.log.Lines().begin(), s.log.Lines().end(), line));
    }
};

}  // namespace

TEST(CubeMOList, DropsUpToTwentyEntriesCutAt260Characters) {
    ListSession g;
    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i) many.push_back("/f" + std::to_string(i) + ".cube");
    g.form.DropFiles(many);
    ASSERT_EQ(g.form.ListBox1.size(), 20u);
    EXPECT_EQ(g.form.ListBox1[19], "/f19.cube");
    g.form.DropFiles({"/more.cube"});
    EXPECT_EQ(g.form.ListBox1.size(), 20u);

    // A drop that only partly fits is taken up to the limit: 18 entries leave room for /1.cube and
    // /2.cube, and the other three are dropped.
    ListSession h;
    h.form.DropFiles(std::vector<std::string>(18, "/a.cube"));
    h.form.DropFiles({"/1.cube", "/2.cube", "/3.cube", "/4.cube", "/5.cube"});
    ASSERT_EQ(h.form.ListBox1.size(), 20u);
    EXPECT_EQ(h.form.ListBox1[19], "/2.cube");
    // Removing the first and last entries together shows that the first removal does not shift the
    // second choice: /1.cube moves from index 18 to 17 and ends the list.
    h.form.Selected[0] = h.form.Selected[19] = true;
    h.form.Button2Click();
    EXPECT_EQ(h.form.ListBox1.size(), 18u);
    EXPECT_EQ(h.form.ListBox1.back(), "/1.cube");

    // The slash and 300 letters make 301 characters; the cut at 260 keeps the slash and 259
    // letters.
    ListSession k;
    k.form.DropFiles({"/" + std::string(300, 'x')});
    EXPECT_EQ(k.form.ListBox1[0], "/" + std::string(259, 'x'));
}

TEST(CubeMOList, ThreeFilesGiveOneOrbitalSet) {
    ListSession g;
    g.form.DropFiles({g.File("a.cube", {10}, 1), g.File("b.cube", {11, 12}, 2), g.File("c.cube", {13}, 3)});
    g.form.Button1Click();
    const OrbitalState& o = g.s.Orbitals;
    EXPECT_EQ(o.CubeMOIndex, (std::vector<int>{10, 11, 12, 13}));
    // 2 x 2 x 4 points times the four orbitals of the three files.
    ASSERT_EQ(o.CubeMOGrid.size(), 2u * 2 * 4 * 4);
    // Positions 1 and 2 hold the second file's orbitals in its order.
    for (size_t m = 0; m < 4; ++m) {
        // Maps the merged position back to its source: 0 is file 1, 1 and 2 are file 2, 3 is file
        // 3. Only position 2 is a second orbital within its file, so it expects 200 + 10 + 0.04.
        const int tag = m == 0 ? 1 : m == 3 ? 3 : 2;
        const int within = m == 2 ? 1 : 0;
        EXPECT_NEAR(o.CubeMOValue(1, 0, 3, m), 100.0 * tag + 10 * within + 0.04, 1e-9) << m;
    }
    EXPECT_EQ(g.Count("Extraction of CUBE MO : Done"), 3u);
    // After a full run the last file in the list is the current one.
    EXPECT_EQ(g.s.Load.CurrentFileName, (g.home / "c.cube").string());
    EXPECT_EQ(g.s.Set.GaussianScr, g.home.path().string());
    EXPECT_TRUE(g.s.Menu.Enabled("CUBEMOViewer1"));
    EXPECT_TRUE(g.s.Menu.Enabled("MOProperties"));
    EXPECT_FALSE(g.form.CubeListLoadFailed);
    EXPECT_TRUE(g.form.Closed);
    EXPECT_TRUE(g.s.Menu.Enabled("LoadGaussianCubesforMOsinMultiFileMode1"));
}

TEST(CubeMOList, StopsKeepTheWindowWithTheEntrySelected) {
    struct Case {
        const char* what;
        // The cube text prints origins with six decimals, so -1.000001 differs from -1.0 by the
        // smallest step the file can carry.
        double originX;
        size_t atoms;
        const char* message;
        // Expected state of CUBEMOViewer1 after the stop; the two mismatches leave it different.
        bool itemsEnabled;
    } cases[] = {
        {"origin in its last digit", -1.000001, 2,
         "WARNING : Highlighted cube file has different initial point.\r\nTry to load one cube file, instead of multi "
         "cube files.\r\n\r\nCubeGen in G09 may create cube files with different initial point",
         false},
        {"atom count", -1.0, 3,
         "WARNING : Highlighted cube file has different atom number.\r\nTry to load one cube file, instead of multi "
         "cube files.",
         true},
    };
    for (const auto& c : cases) {
        ListSession g;
        // The odd file stands between two good ones: index {10} then shows both that the first
        // file's orbital stays and that the third is not added after the stop.
        g.form.DropFiles({g.File("a.cube", {10}, 1), g.File("b.cube", {11}, 2, c.originX, c.atoms),
                          g.File("c.cube", {12}, 3)});
        g.form.Button1Click();
        ASSERT_EQ(g.s.scripted().messages, (std::vector<std::string>{c.message})) << c.what;
        EXPECT_TRUE(g.form.CubeListLoadFailed);
        EXPECT_FALSE(g.form.Closed);
        EXPECT_EQ(g.form.Selected, (std::vector<bool>{false, true, false})) << c.what;
        EXPECT_EQ(g.s.Orbitals.CubeMOIndex, (std::vector<int>{10})) << c.what;
        EXPECT_EQ(g.s.Menu.Enabled("CUBEMOViewer1"), c.itemsEnabled) << c.what;
        EXPECT_TRUE(g.s.Menu.Enabled("MOProperties")) << c.what;  // only its own window greys it
        EXPECT_TRUE(g.form.Button1Enabled && g.form.Button2Enabled);
        EXPECT_TRUE(g.s.Menu.Enabled("LoadGaussianCubesforMOsinMultiFileMode1"));
    }
}

TEST(CubeMOList, MissingFilesAndDensityCubes) {
    ListSession g;
    // With List left empty the atom count is positive and no orbital list is written, which makes
    // this a density cube.
    vxtest::Cube density;
    density.Title = " Density";
    vxtest::WriteText(g.home / "d.cube", density.Text());
    // A missing entry is passed over; a density cube stops with its line.
    g.form.DropFiles({(g.home / "gone.cube").string(), g.File("a.cube", {10}, 1), (g.home / "d.cube").string()});
    g.form.Button1Click();
    EXPECT_EQ(g.Count("Warning: File does not exist : Gaussian Cube for MO"), 1u);
    EXPECT_EQ(g.Count("Warning: Loaded file does NOT contain Gaussian Cube MO."), 1u);
    ASSERT_EQ(g.s.scripted().messages.size(), 1u);
    EXPECT_NE(g.s.scripted().messages[0].find("d.cube Line "), std::string::npos) << g.s.scripted().messages[0];
    EXPECT_EQ(g.s.Orbitals.CubeMOIndex, (std::vector<int>{10}));
    EXPECT_TRUE(g.form.CubeListLoadFailed);

    // An empty list: no line, the window closes.
    ListSession e;
    // Taken before the click, so lines logged while the session was set up do not count.
    const size_t lines = e.s.log.Lines().size();
    e.form.Button1Click();
    EXPECT_EQ(e.s.log.Lines().size(), lines);
    EXPECT_TRUE(e.form.Closed);
}

TEST(CubeMOList, AFileNotHoldingItsValuesStopsTheList) {
    // Each file: 2 x 2 x 4 points of one orbital, four lines of four values.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> change;
        const char* why;
    } cases[] = {
        {"cut", [](const std::string& t) { return t.substr(0, t.rfind('\n', t.size() - 2) + 1); },
         "b.cube: the header states 16 values, but the file holds 12."},
        {"run on", [](const std::string& t) { return t + t; },
         "b.cube: the header states 16 values, but the file goes on after them at line 14."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListSession g;
        const std::string b = g.File("b.cube", {11}, 2);
        // Rewrites the finished file in place, so its header still states 16 values while the body
        // no longer matches.
        vxtest::WriteText(b, c.change(vxtest::ReadAll(b)));
        g.form.DropFiles({g.File("a.cube", {10}, 1), b});
        g.form.Button1Click();
        ASSERT_EQ(g.s.scripted().messages.size(), 1u);
        EXPECT_NE(g.s.scripted().messages[0].find(c.why), std::string::npos) << g.s.scripted().messages[0];
        EXPECT_EQ(g.s.Orbitals.CubeMOIndex, (std::vector<int>{10}));
        // One orbital on 16 points: the grid holds the first file's values only, with nothing of
        // the failed file left in it.
        EXPECT_EQ(g.s.Orbitals.CubeMOGrid.size(), 16u);
        EXPECT_TRUE(g.form.CubeListLoadFailed);
    }
}
