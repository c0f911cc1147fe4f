// The multi-file display's controller: the list of dropped files, "Load All
// and Show" through the load dispatch, the clicks on display windows and the
// places of the ten windows in MultiDisp.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "io/LoadDispatch.h"
#include "render/MultiFileDisplay.h"
#include "session/Session.h"

namespace {

using vx::DispRect;
using vx::MultiFileForm;

// A PDB file of `atoms` carbon atoms on a line, 1.5 Angstrom apart, each
// bonded to the next.
std::string PdbText(int atoms) {
    // Builds the text record by record: first the atoms, then the bonds, then END. The atom count
    // is the fingerprint of a file in these tests, since a model of n atoms can only have come
    // from the file written with n.
    std::string t;
    for (int i = 1; i <= atoms; ++i) {
        char line[90];
        // PDB is a format of fixed columns, so the widths and blanks in this string matter: the
        // three %8.3f fields must fill columns 31 to 54. A full record takes 79 characters with
        // its line feed, which fits the buffer of 90. Atom 3 gets x = 1.5 * 2 = 3.000.
        std::snprintf(line, sizeof line, "HETATM%5d  C   MOL A   1    %8.3f%8.3f%8.3f  1.00  0.00           C\n", i,
                      1.5 * (i - 1), 0.0, 0.0);
        t += line;
    }
    // Each bond is written once, from the lower serial number to the next one. Three atoms give
    // 1-2 and 2-3, and a single atom gives no CONECT record, so a file of n atoms has n - 1 bonds.
    for (int i = 1; i < atoms; ++i) {
        char line[40];
        std::snprintf(line, sizeof line, "CONECT%5d%5d\n", i, i + 1);
        t += line;
    }
    return t + "END\n";
}

// A session with a temporary home folder of its own. The order of the members matters: home is
// built first because s takes its path, and it is destroyed last, so the folder outlives the
// session.
struct MultiFileSession {
    vxtest::TempDir home;
    vx::Session s{home.path()};
    // The display loads its files through this member, so it has to be set before a test presses
    // Button1 or clicks a display window.
    MultiFileSession() { s.MultiFile.SelectLoadEngine = vx::SelectLoadEngine; }
    // The reference is good only until CloseMultiFileController, which clears Form89. A test that
    // goes on after a close has to call Open again for a new one.
    MultiFileForm& Open() {
        vx::LoadNewinMultiFileDragandDropMode1Click(s);
        return *s.MultiFile.Form89;
    }
    // Returns the full path, the same string that goes into the list and is later compared with
    // CurrentFileName and FName_M.
    std::string Pdb(const std::string& name, int atoms) {
        const auto p = home / name;
        vxtest::WriteText(p, PdbText(atoms));
        return p.string();
    }
    std::filesystem::path Ini() const { return home / "MultiDisp.ini"; }
};

// Makes names only; no files are written. Names(100, 2) gives /data/f100.pdb and /data/f101.pdb.
// That is enough for tests that fill the list without loading it.
std::vector<std::string> Names(int first, int count) {
    std::vector<std::string> v;
    for (int i = first; i < first + count; ++i) v.push_back("/data/f" + std::to_string(i) + ".pdb");
    return v;
}

TEST(MultiFileDisplay, DropsKeepTheOrderAndStopAtTen) {
    struct Case {
        int before, dropped, after;
    };
    // The cases cover an empty list, a drop that fits in part, a full list, one drop larger than
    // the list, and the drop that takes the last place. With {8, 4, 10} the names f100 and f101
    // are taken, f102 and f103 are not.
    for (const Case c : {Case{0, 3, 3}, Case{8, 4, 10}, Case{10, 2, 10}, Case{0, 12, 10}, Case{9, 1, 10}}) {
        MultiFileSession t;
        MultiFileForm& f = t.Open();
        if (c.before) f.WMDropFiles(Names(1, c.before));
        // Numbering from 100 keeps this drop apart from the first, whose names end at f10 at the
        // latest.
        f.WMDropFiles(Names(100, c.dropped));
        ASSERT_EQ(f.ListBox1.size(), size_t(c.after)) << c.before << " + " << c.dropped;
        for (int i = 0; i < c.after; ++i) {
            // For {8, 4, 10}, row 9 is past the first eight, so it must hold 100 + (9 - 8) = 101.
            const int expected = i < c.before ? i + 1 : 100 + (i - c.before);
            EXPECT_EQ(f.ListBox1[size_t(i)], "/data/f" + std::to_string(expected) + ".pdb");
        }
    }
}

TEST(MultiFileDisplay, SameFileTwiceStaysTwiceAndDeleteTakesTheSelectedRows) {
    MultiFileSession t;
    MultiFileForm& f = t.Open();
    // The empty name is left out, while the second /a.pdb gets a row of its own.
    f.WMDropFiles({"/a.pdb", "", "/a.pdb", "/b.xyz", "/c.mol"});
    EXPECT_EQ(f.ListBox1, (std::vector<std::string>{"/a.pdb", "/a.pdb", "/b.xyz", "/c.mol"}));
    // The row numbers refer to the list as it was before the delete: rows 0 and 2 are /a.pdb and
    // /b.xyz. If the rows moved up after the first removal, 2 would hit /c.mol instead. Row 17
    // does not exist and is ignored.
    f.Button2Click({0, 2, 17});
    EXPECT_EQ(f.ListBox1, (std::vector<std::string>{"/a.pdb", "/c.mol"}));
}

TEST(MultiFileDisplay, PlacesDefaultWithoutTheFileAndCloseWritesTenSections) {
    MultiFileSession t;
    vxtest::WriteText(t.Ini(), "[LSV1]\r\nLSV1_T=7\r\n; a note kept as it is\r\n");
    MultiFileForm& f = t.Open();
    EXPECT_FALSE(t.s.Menu.Enabled(vx::kMultiFileItem));
    // A DispRect lists top, left, width and height, as the keys _T, _L, _W and _H below show. The
    // array counts from 0 and the sections from 1, so DispPlacement[7] belongs to Disp8.
    EXPECT_EQ(f.DispPlacement[0], (DispRect{5, 20, 180, 180}));
    EXPECT_EQ(f.DispPlacement[7], (DispRect{545, 210, 180, 180}));
    EXPECT_EQ(f.DispPlacement[8], (DispRect{5, 110, 180, 180}));
    EXPECT_EQ(f.DispPlacement[9], (DispRect{185, 110, 180, 180}));
    f.Button3Click();
    vx::CloseMultiFileController(t.s);
    EXPECT_FALSE(t.s.MultiFile.Form89);
    EXPECT_TRUE(t.s.Menu.Enabled(vx::kMultiFileItem));

    const std::string text = vxtest::ReadAll(t.Ini());
    // The foreign section and its note must survive byte for byte, CRLF included, with the new
    // sections added behind them.
    EXPECT_TRUE(text.starts_with("[LSV1]\r\nLSV1_T=7\r\n; a note kept as it is\r\n")) << text;
    EXPECT_NE(text.find("[Disp1]\r\nDisp1_T=5\r\nDisp1_L=20\r\nDisp1_W=180\r\nDisp1_H=180\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Disp10]\r\nDisp10_T=185\r\nDisp10_L=110\r\nDisp10_W=180\r\nDisp10_H=180\r\n"),
              std::string::npos);
    vx::IniFile ini(t.Ini());
    // Ten display sections and LSV1.
    EXPECT_EQ(ini.ReadSections().size(), 11u);

    // The next controller reads them back; a value changed in the file shows.
    ini.WriteInteger("Disp3", "Disp3_W", 250);
    MultiFileForm& g = t.Open();
    EXPECT_EQ(g.DispPlacement[2], (DispRect{185, 20, 250, 180}));
}

TEST(MultiFileDisplay, LoadAllAndShowOpensOneWindowPerFileAndEndsOnTheLast) {
    MultiFileSession t;
    MultiFileForm& f = t.Open();
    const std::string a = t.Pdb("one.pdb", 1), b = t.Pdb("two.pdb", 2), c = t.Pdb("three.pdb", 3);
    f.WMDropFiles({a, b, c});
    const int paints = t.s.RepaintCount;
    vx::RecordedWindows windows;  // records the repaints too
    // The recorder is attached after the drop, so it holds only what Button1Click requests. It is
    // a local object and is detached before the test goes on.
    t.s.SetWindows(&windows);
    f.Button1Click();
    t.s.SetWindows(nullptr);
    EXPECT_TRUE(f.Button1Enabled);
    EXPECT_EQ(t.s.Load.CurrentFileName, c);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
    const std::vector<std::string> shown = windows.FormsShown();
    // Slot n shows as Form(89 + n), so three files give Form90 to Form92 in list order.
    EXPECT_EQ(shown, (std::vector<std::string>{"Form90", "Form91", "Form92"}));
    const std::string files[] = {a, b, c};
    const char* captions[] = {"one.pdb", "two.pdb", "three.pdb"};
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(t.s.MultiFile.Open(n), n <= 3) << n;
        if (n > 3) continue;
        EXPECT_EQ(t.s.MultiFile.Slot(n).FName_M, files[n - 1]);
        EXPECT_EQ(t.s.MultiFile.Slot(n).Caption, captions[n - 1]);
        EXPECT_EQ(t.s.MultiFile.Slot(n).Place, vx::DefaultDispPlacement()[size_t(n - 1)]);
        // Each window holds the copy of its own file: n atoms, n - 1 bonds.
        EXPECT_EQ(t.s.MultiFile.Slot(n).Snapshot.SnapAtomCount, n);
        // The main model already holds the three atoms of the last file here, so a window that
        // shared it would fail for n = 1 and n = 2.
        EXPECT_EQ(t.s.MultiFile.Slot(n).Snapshot.SnapBondCount, n - 1);
    }
    // The main view repaints after the last window opened.
    EXPECT_GT(t.s.RepaintCount, paints);
    const std::vector<std::string>& requests = windows.Requests;
    // Must stop the test on failure: with fewer than two requests the unsigned size() - 2 below
    // would wrap around.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "ShowForm Form92");
    EXPECT_EQ(requests.back(), "Repaint");

    // A click on window 2 loads its file; the windows stay open.
    vx::DisplayWindowClick(t.s, 2);
    EXPECT_EQ(t.s.Load.CurrentFileName, b);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 2);
    EXPECT_TRUE(t.s.MultiFile.Open(1) && t.s.MultiFile.Open(2) && t.s.MultiFile.Open(3));
    EXPECT_EQ(t.s.MultiFile.Slot(3).Snapshot.SnapAtomCount, 3);
    // A closed window takes no clicks.
    vx::DisplayWindowClose(t.s, 1);
    vx::DisplayWindowClick(t.s, 1);
    EXPECT_EQ(t.s.Load.CurrentFileName, b);
}

TEST(MultiFileDisplay, LoadAllAndShowWithAnEmptyListClosesTheWindowsAndRepaints) {
    MultiFileSession t;
    MultiFileForm& f = t.Open();
    f.WMDropFiles({t.Pdb("one.pdb", 1)});
    f.Button1Click();
    ASSERT_TRUE(t.s.MultiFile.Open(1));
    // Generation goes up when a slot gets a new window. Closing the window must leave it alone,
    // which is checked after the second Button1Click.
    const int generation = t.s.MultiFile.Slot(1).Generation;
    f.Button2Click({0});
    const int paints = t.s.RepaintCount;
    f.Button1Click();
    EXPECT_FALSE(t.s.MultiFile.Open(1));
    EXPECT_EQ(t.s.MultiFile.Slot(1).Generation, generation);
    EXPECT_EQ(t.s.RepaintCount - paints, 1);
}

TEST(MultiFileDisplay, PlacesMovedByTheUserAreKeptAcrossTwoLoadsAndWrittenAtClose) {
    MultiFileSession t;
    MultiFileForm& f = t.Open();
    f.WMDropFiles({t.Pdb("one.pdb", 1), t.Pdb("two.pdb", 2), t.Pdb("three.pdb", 3)});
    f.Button1Click();
    const int generation = t.s.MultiFile.Slot(2).Generation;
    // The user moves window 2 and resizes window 3, then closes window 3.
    t.s.MultiFile.Slot(2).Place = {400, 600, 220, 230};
    t.s.MultiFile.Slot(3).Place = {10, 10, 300, 300};
    vx::DisplayWindowClose(t.s, 3);
    f.Button1Click();
    EXPECT_EQ(t.s.MultiFile.Slot(2).Generation, generation + 1);  // a new window for the slot
    EXPECT_EQ(t.s.MultiFile.Slot(2).Place, (DispRect{400, 600, 220, 230}));
    // A window closed by its own close box keeps the place remembered before.
    EXPECT_EQ(t.s.MultiFile.Slot(3).Place, vx::DefaultDispPlacement()[2]);
    // Moved again; the close takes the live place of an open window.
    t.s.MultiFile.Slot(1).Place = {50, 60, 170, 160};
    vx::CloseMultiFileController(t.s);
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(t.s.MultiFile.Open(n));
    vx::IniFile ini(t.Ini());
    EXPECT_EQ(ini.ReadInteger("Disp1", "Disp1_T", 0), 50);
    EXPECT_EQ(ini.ReadInteger("Disp1", "Disp1_H", 0), 160);
    EXPECT_EQ(ini.ReadInteger("Disp2", "Disp2_L", 0), 600);
    EXPECT_EQ(ini.ReadInteger("Disp2", "Disp2_H", 0), 230);
    // The width of 300 went with the closed window; the reopened one stood at the default 180, and
    // that is what gets written.
    EXPECT_EQ(ini.ReadInteger("Disp3", "Disp3_W", 0), 180);
    MultiFileForm& g = t.Open();
    EXPECT_EQ(g.DispPlacement[1], (DispRect{400, 600, 220, 230}));
}

TEST(MultiFileDisplay, AnUnwritableFileIsSaidAndLeftAsItWas) {
    MultiFileSession t;
    std::filesystem::create_directory(t.Ini());  // a folder where the file should be
    t.Open();
    vx::CloseMultiFileController(t.s);
    EXPECT_TRUE(std::filesystem::is_directory(t.Ini()));
    // The failed write is reported in the log and does not throw, so the close still runs to its
    // end and enables the menu item again.
    EXPECT_NE(t.s.log.Text().find("Cannot write " + t.Ini().string()), std::string::npos);
    EXPECT_TRUE(t.s.Menu.Enabled(vx::kMultiFileItem));
}

TEST(MultiFileDisplay, MissingAndUnknownFilesStillGetTheirWindows) {
    MultiFileSession t;
    MultiFileForm& f = t.Open();
    const std::string a = t.Pdb("one.pdb", 2);
    // Neither of the last two paths exists on disk. They come after the good file, so a failed
    // load that cleared the model would show in MaxAtmNum.
    f.WMDropFiles({a, (t.home / "gone.pdb").string(), (t.home / "notes.abc").string()});
    f.Button1Click();
    EXPECT_TRUE(t.s.MultiFile.Open(1) && t.s.MultiFile.Open(2) && t.s.MultiFile.Open(3));
    EXPECT_EQ(t.s.MultiFile.Slot(3).Caption, "notes.abc");
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 2);  // the first file's model stays
}

}  // namespace
