// The $HESS and $VEC groups taken from punch files for the next deck: the
// last group held verbatim, the orbital count, the cases without a group, and
// the groups in a composed deck.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessPunchGroups.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Lines first to last (counted from 1) of a file.
StringList GroupsFileLines(const fs::path& p, size_t first, size_t last) {
    StringList all;
    EXPECT_TRUE(LoadLines(p, all));
    // The range is half-open: `first` is moved down by one and `last` is not, so 42 to 80 copies
    // 39 lines, both ends included.
    return StringList(all.begin() + std::ptrdiff_t(first - 1), all.begin() + std::ptrdiff_t(last));
}

// A $VEC group of n orbitals with `rows` coefficient lines per orbital.
StringList VecGroup(int n, int rows = 2) {
    StringList g = {" $VEC   "};
    // The label is the orbital number modulo 100, so orbital 100 is written as " 0" and 123 as
    // "23": past 99 orbitals the last label no longer gives the count.
    for (int k = 1; k <= n; ++k)
        for (int r = 1; r <= rows; ++r) g.push_back(Format("%2d%3d 1.00000000E+00", {k % 100, r}));
    g.push_back(" $END   ");
    return g;
}

TEST(GamessPunchGroups, OrbitalCountOfAVecGroup) {
    // Pairs of orbitals and lines per orbital: 100 just reaches the wrap of the label, 123 passes
    // it once and 201 passes it twice.
    const std::pair<int, int> rows[] = {{7, 1}, {7, 3}, {100, 2}, {123, 2}, {200, 1}, {201, 4}};
    for (auto [n, r] : rows) EXPECT_EQ(VecGroupOrbitalCount(VecGroup(n, r)), n) << n;
    EXPECT_FALSE(VecGroupOrbitalCount({" $VEC", " $END"}));
}

TEST(GamessPunchGroups, TheLastCompleteGroupCounts) {
    // The second group is in lower case but asked for in upper case; it comes back in its own
    // spelling, and "x" and "tail" stay out.
    const StringList two = {" $VEC", " 1  1 1.0", " $END", "x", " $vec", " 1  1 2.0", " 2  1 2.0", " $end", "tail"};
    EXPECT_EQ(LastPunchGroup(two, "$VEC"), (StringList{" $vec", " 1  1 2.0", " 2  1 2.0", " $end"}));
    // The last group without its $END: none, even with a complete one before it.
    EXPECT_FALSE(LastPunchGroup({" $HESS", "1", " $END", " $HESS", "2"}, "$HESS"));
    EXPECT_FALSE(LastPunchGroup({"no group"}, "$HESS"));
}

// A session in its own temporary folder with a four-atom model set by hand, so that a test can see
// whether taking a group disturbs the model. `dir` is declared before `s` because `s` is built
// from its path.
struct GroupsPunch {
    vxtest::TempDir dir;
    Session s{dir.path()};
    GroupsPunch() {
        LoadMenuTable(s.Menu);
        s.Mol.AtomElement = {"N", "H", "H", "H"};
        s.Mol.MaxAtmNum = 4;
        s.Load.MainCaption = "caption";
    }
    // Assigning replaces the names queued before; a dialog opened after the queued name has been
    // used counts as cancelled.
    void Choose(const fs::path& p) { s.scripted().fileNames = {p.string()}; }
};

TEST(GamessPunchGroups, HessFromARealPunchIsHeldVerbatim) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    GroupsPunch p;
    const fs::path file = vxtest::SharedData("gamess/nh3_ts_ir.dat");
    p.Choose(file);
    GetHESSgroupfromGAMESSPunchpun1Click(p.s);
    EXPECT_TRUE(p.s.Gamess.HessGroupLoaded);
    EXPECT_EQ(p.s.Gamess.HessGroupLines, GroupsFileLines(file, 42, 80));
    EXPECT_TRUE(p.s.log.Contains("*** $HESS group was successfully retrieved. ***"));
    // The punch file becomes the current file, yet the caption and the atom count stay: a group is
    // taken without loading a model.
    EXPECT_EQ(p.s.Load.CurrentFileName, file.string());
    EXPECT_EQ(p.s.Load.MainCaption, "caption");
    EXPECT_EQ(p.s.Mol.MaxAtmNum, 4);
    EXPECT_EQ(p.s.scripted().dialogs.back(), "Get $HESS group from GAMESS Punch|" + p.s.Set.Gamess);
    EXPECT_TRUE(p.s.Load.DialogFolderReset);
}

TEST(GamessPunchGroups, VecFromRealPunchesTakesTheLastGroup) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Row {
        const char* file;
        size_t first, last;
    };
    // Both ranges hold 722 lines: the $VEC and $END lines and 720 coefficient lines, which is 12
    // for each of the 60 orbitals.
    const Row rows[] = {{"gamess/dvb_gopt_a.dat", 3610, 4331}, {"gamess/dvb_sp.dat", 39, 760}};
    for (const Row& r : rows) {
        GroupsPunch p;
        const fs::path file = vxtest::SharedData(r.file);
        p.Choose(file);
        GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click(p.s);
        EXPECT_TRUE(p.s.Gamess.VecGroupLoaded) << r.file;
        EXPECT_EQ(p.s.Gamess.VecGroupLines, GroupsFileLines(file, r.first, r.last)) << r.file;
        EXPECT_EQ(p.s.Gamess.VecGroupNorb, "60") << r.file;
        EXPECT_TRUE(p.s.log.Contains("Number of orbitals : 60")) << r.file;
    }
}

TEST(GamessPunchGroups, AFileWithoutAGroupKeepsTheHeldOne) {
    GroupsPunch p;
    p.s.Gamess.HessGroupLines = {" $HESS", "held", " $END"};
    p.s.Gamess.HessGroupLoaded = true;
    const fs::path cut = p.dir / "cut.dat";
    // The $HESS line is never closed by a $END, so the file counts as having no group.
    vxtest::WriteText(cut, " $HESS\nENERGY IS 1.0\n 1  1 0.5\n");
    p.Choose(cut);
    GetHESSgroupfromGAMESSPunchpun1Click(p.s);
    // The flag drops although the earlier lines stay, so code that uses the group has to test the
    // flag, not the lines.
    EXPECT_FALSE(p.s.Gamess.HessGroupLoaded);
    EXPECT_EQ(p.s.Gamess.HessGroupLines, (StringList{" $HESS", "held", " $END"}));
    EXPECT_TRUE(p.s.log.Contains("Warning: NO $HESS group found."));

    p.Choose(p.dir / "missing.dat");
    GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click(p.s);
    EXPECT_TRUE(p.s.log.Contains("Warning: File does not exist : GAMESS Punch for $VEC group"));
    EXPECT_FALSE(p.s.Gamess.VecGroupLoaded);

    // The one queued name went to the $VEC dialog above, so the next dialog has none and must
    // leave the current file as it is here.
    const std::string before = p.s.Load.CurrentFileName;
    GetHESSgroupfromGAMESSPunchpun1Click(p.s);  // cancelled
    EXPECT_EQ(p.s.Load.CurrentFileName, before);
    EXPECT_EQ(p.s.Gamess.HessGroupLines.size(), 3u);
}

TEST(GamessPunchGroups, TheHeldGroupsGoIntoTheDeck) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    GroupsPunch p;
    p.s.Mol.AtomX = {0, 0, 0.9, -0.9};
    p.s.Mol.AtomY = {0, 0.9, -0.5, -0.5};
    p.s.Mol.AtomZ = {0.1, -0.3, -0.3, -0.3};
    p.s.Rebuild.ModelLoaded = true;
    p.s.Set.WinGamessBase = p.dir.str();
    const fs::path dat = vxtest::SharedData("gamess/nh3_ts_ir.dat");
    p.Choose(dat);
    GetHESSgroupfromGAMESSPunchpun1Click(p.s);
    // This group belongs to a larger molecule than the four-atom model; it is still held and
    // written as it stands.
    p.Choose(vxtest::SharedData("gamess/dvb_gopt_a.dat"));
    GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click(p.s);
    // The options form is dereferenced on the next line, so a failure has to stop the test here.
    ASSERT_TRUE(WinGamess1Click(p.s));
    GamessOptionsForm& f = *p.s.Gamess.Form12;
    f.ComboBox4.SelectText("IRC");
    f.ComboBox14.SelectText("MOREAD");
    ASSERT_TRUE(MakeGamessInput(p.s));
    const StringList deck = SplitLines(vxtest::ReadAll(GamessDeckPath(p.s)));
    StringList expected = GroupsFileLines(dat, 42, 80);
    const StringList vec = GroupsFileLines(vxtest::SharedData("gamess/dvb_gopt_a.dat"), 3610, 4331);
    expected.insert(expected.end(), vec.begin(), vec.end());
    expected.push_back(std::string(14, ' '));
    // Without this check the subtraction from `deck.end()` could reach before the first line.
    ASSERT_GE(deck.size(), expected.size());
    EXPECT_EQ(StringList(deck.end() - std::ptrdiff_t(expected.size()), deck.end()), expected);
    // NORB=60 is the orbital count of the held $VEC group, carried into the deck.
    EXPECT_NE(std::find(deck.begin(), deck.end(), " $GUESS GUESS=MOREAD NORB=60 NORDER=0 PURIFY=.FALSE. $END"),
              deck.end());
    EXPECT_TRUE(p.s.scripted().messages.empty());
}

}  // namespace
