// "Closely Located Atoms", its viewer's snapshot and mouse, its PDB file, and
// "Highlight Specified Atom".
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "edit/EditModes.h"
#include "io/SessionForLoads.h"
#include "model/Rebuild.h"
#include "render/Overlays.h"
#include "session/MenuTable.h"
#include "tools/CloselyLocatedAtoms.h"
#include "tools/HighlightAtom.h"
#include "tools/ToolsTestSupport.h"

using namespace vx;
using vxtest::TestAtom;

namespace {

// A chain C1-C2-C3-C4 along x (1.5 apart) with O5 off C2 and a dummy atom 6.
const std::vector<TestAtom> kCloseChain = {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3.0, 0, 0},
                                      {"C", 4.5, 0, 0}, {"O", 1.5, 1.2, 0}, {"Du", 9, 9, 9}};
const vxtest::BondPairs kCloseChainBonds = {{1, 2}, {2, 3}, {3, 4}, {2, 5}};

CloselyLocatedForm& Open(Session& s, const std::string& reference, int bar, bool bonded) {
    FindCloselyLocatedAtoms1Click(s);
    EXPECT_NE(ClaForm(s), nullptr);
    ClaReferenceChange(s, reference);
    ClaScrollBarChange(s, bar);
    ClaIncludeBonded(s, bonded);
    return *ClaForm(s);
}

std::vector<int> Listed(const CloselyLocatedForm& f) { return f.FoundAtoms; }

}  // namespace

TEST(CloselyLocatedAtoms, SearchOfAProteinMatchesADirectScan) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::SaveSession t;
    t.Load(vxtest::SharedData("pdb/1DRF.pdb"));
    Session& s = t.s;
    const Molecule& m = s.Mol;
    for (bool bonded : {true, false}) {
        CloselyLocatedForm& f = Open(s, "100", 500, bonded);
        EXPECT_DOUBLE_EQ(f.MaxD, 5);
        FindCLA(s);
        std::vector<std::array<std::string, 4>> expected;
        for (int i = 0; i < m.MaxAtmNum; ++i) {
            if (i == 99) continue;
            const double d = std::hypot(m.AtomX[size_t(i)] - m.AtomX[99], m.AtomY[size_t(i)] - m.AtomY[99],
                                        m.AtomZ[size_t(i)] - m.AtomZ[99]);
            if (!(d < 5)) continue;
            const auto p = vxtest::Partners(m, i + 1);
            if (!bonded && std::find(p.begin(), p.end(), 100) != p.end()) continue;
            expected.push_back({IntToStr(int64_t(expected.size() + 1)), FormatInt(i + 1, 10), m.AtomElement[size_t(i)],
                                FormatFixed(d, 10, 2)});
        }
        EXPECT_EQ(f.Rows, expected);
        if (bonded) {
            EXPECT_EQ(f.Rows.size(), 26u);
        }
        EXPECT_EQ(f.Found, int(expected.size()));
        EXPECT_TRUE(f.SaveAsEnabled && f.SavePdbEnabled && f.FindEnabled);
        EXPECT_TRUE(s.Tools.Viewer.Visible);
        EXPECT_EQ(f.ViewerButtonCaption, "Close Viewer");
        // The main view boxes the reference atom.
        const LineGroup box = HighlightMarks(s);
        ASSERT_EQ(box.size(), 24u);
        double cy = 0;
        for (const LineVertex& p : box) cy += p.Y / 24;
        EXPECT_NEAR(cy, m.AtomY[99], 1e-9);
        ClaClose(s);
        EXPECT_TRUE(s.Menu.Enabled("FindCloselyLocatedAtoms1"));
        EXPECT_FALSE(s.Tools.Viewer.Visible);
        EXPECT_TRUE(HighlightMarks(s).empty());
    }
}

TEST(CloselyLocatedAtoms, DistanceBarAndItsEdges) {
    Session s;
    vxtest::BuildModel(s, kCloseChain, kCloseChainBonds);
    const struct {
        int bar;
        const char* text;
        std::vector<int> listed;
    } cases[] = {
        {1, "0.01", {}},
        {120, "1.2", {}},        // O5 lies exactly at 1.2 from C2
        {150, "1.5", {5}},       // C1 and C3 exactly at 1.5
        {151, "1.51", {1, 3, 5}},
        {300, "3", {1, 3, 5}},   // C4 exactly at 3
        {301, "3.01", {1, 3, 4, 5}},
        {2000, "20", {1, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        CloselyLocatedForm& f = Open(s, "2", c.bar, true);
        EXPECT_EQ(f.ScrollBar1.Edit, c.text);
        FindCLA(s);
        EXPECT_EQ(Listed(f), c.listed) << c.bar;
        ClaClose(s);
    }
    // Bonded atoms go only when their own partners name the reference.
    CloselyLocatedForm& f = Open(s, "2", 301, false);
    FindCLA(s);
    EXPECT_EQ(Listed(f), (std::vector<int>{4}));
    // Nothing found: one empty row, the viewer button as it was.
    ClaScrollBarChange(s, 1);
    FindCLA(s);
    EXPECT_EQ(f.Rows, (std::vector<std::array<std::string, 4>>{{"", "", "", ""}}));
    EXPECT_EQ(f.Found, 0);
}

TEST(CloselyLocatedAtoms, ReferenceThatIsNoAtomIsRefused) {
    Session s;
    vxtest::BuildModel(s, kCloseChain, kCloseChainBonds);
    for (const char* text : {"abc", "0", "7", "2.5", ""}) {
        CloselyLocatedForm& f = Open(s, text, 300, true);
        FindCLA(s);
        EXPECT_EQ(s.scripted().messages.size(), 1u) << text;
        EXPECT_TRUE(f.FindEnabled) << text;
        EXPECT_TRUE(f.Rows.empty()) << text;
        s.scripted().messages.clear();
        ClaClose(s);
    }
    // Without atoms the menu command opens nothing.
    Session empty;
    FindCloselyLocatedAtoms1Click(empty);
    EXPECT_EQ(ClaForm(empty), nullptr);
    EXPECT_TRUE(empty.Menu.Enabled("FindCloselyLocatedAtoms1"));
}

TEST(CloselyLocatedAtoms, ExecuteRunsTheCheckedModeAndFollowsTheModel) {
    struct Case {
        const char* mode;
        std::string atom1, atom2;
        int atoms;         // MaxAtmNum afterwards, 0: more than before
        int reference;     // the reference number afterwards
        bool searched;     // the grid was computed again
        const char* line;  // a worksheet line written, or ""
    };
    const Case cases[] = {
        {"InteratomicDistance1", "3", "4", 6, 4, false, "Interatomic Distance #3 - #4 = 1.5000 Angstrom"},
        {"InteratomicDistance1", "3", "3", 6, 4, false, ""},
        // The rewrite after a deletion drops the dummy atom as well.
        {"DeleteAtom", "1", "", 4, 3, true, ""},
        {"DeleteAtom", "5", "", 4, 4, true, ""},
        {"MakeBond", "1", "4", 6, 4, true, ""},
        {"AddHydrogen", "1", "", 0, 4, false, ""},
        {"", "1", "", 6, 4, false, ""},
    };
    for (const Case& c : cases) {
        Session s;
        vxtest::BuildModel(s, kCloseChain, kCloseChainBonds);
        CloselyLocatedForm& f = Open(s, "4", 2000, true);
        FindCLA(s);
        f.Rows.clear();
        if (*c.mode) {
            ToggleMenuItem(s.Menu, c.mode);
            ASSERT_TRUE(s.Menu.Checked(c.mode));
        }
        ModePanel& p = s.Modes.CloselyLocatedPanel;
        p.Fields = {c.atom1, c.atom2, "", ""};
        const size_t mark = s.log.Count();
        ClaExecute(s);
        if (c.atoms) {
            EXPECT_EQ(s.Mol.MaxAtmNum, c.atoms) << c.mode;
        } else {
            EXPECT_GT(s.Mol.MaxAtmNum, 6) << c.mode;
        }
        EXPECT_EQ(f.ComboText, IntToStr(c.reference)) << c.mode;
        EXPECT_EQ(int(f.ComboItems.size()), s.Mol.MaxAtmNum) << c.mode;
        EXPECT_EQ(!f.Rows.empty(), c.searched) << c.mode;
        if (*c.line) {
            EXPECT_EQ(s.log.Since(mark), StringList{c.line}) << c.mode;
        }
        if (std::string(c.mode) == "InteratomicDistance1" && c.atom1 == c.atom2) {
            EXPECT_EQ(s.log.Count(), mark);
        }
        EXPECT_EQ(p.Fields, (std::array<std::string, 4>{"", "", "", ""}));
        EXPECT_TRUE(p.ButtonEnabled);
    }
}

TEST(CloselyLocatedAtoms, ViewerSnapshotAndMouse) {
    Session s;
    // A fifth carbon bonded to C4, far away: listed atoms 1..3 and O5 around C2.
    vxtest::BuildModel(s, kCloseChain, kCloseChainBonds);
    Open(s, "2", 160, true);
    FindCLA(s);
    const ClaViewerState& v = s.Tools.Viewer;
    EXPECT_EQ(v.AtomNumbers, (std::vector<int>{1, 3, 5, 2}));
    ASSERT_EQ(v.Snapshot.SnapAtomCount, 4);
    EXPECT_EQ(v.Snapshot.SnapX[3], 0);
    EXPECT_DOUBLE_EQ(v.Snapshot.SnapX[0], -1.5);
    // Bonds among the snapshot atoms only (C3-C4 is out), in bond list order,
    // as snapshot numbers.
    std::vector<std::pair<int, int>> bonds;
    for (int b = 0; b < v.Snapshot.SnapBondCount; ++b)
        bonds.emplace_back(v.AtomNumbers[size_t(v.Snapshot.SnapBondList[0][size_t(b)] - 1)],
                           v.AtomNumbers[size_t(v.Snapshot.SnapBondList[1][size_t(b)] - 1)]);
    EXPECT_EQ(bonds, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {2, 5}}));

    // A SHIFT drag turns 10 degrees about the viewing axis per event, whatever its length.
    ClaViewerMouseMove(s, 100, 100, false, false, false);
    for (int dx : {1, 40, 3}) ClaViewerMouseMove(s, v.LastX + dx, 100, true, true, false);
    EXPECT_NEAR(std::atan2(v.Rotation[1], v.Rotation[0]) * 180 / M_PI, 30, 1e-6);
    // A plain drag of 5 pixels turns 10 degrees about the screen's y axis.
    Session t;
    vxtest::BuildModel(t, kCloseChain, kCloseChainBonds);
    ClaViewerMouseMove(t, 0, 0, false, false, false);
    ClaViewerMouseMove(t, 5, 0, true, false, false);
    EXPECT_NEAR(std::acos(t.Tools.Viewer.Rotation[0]) * 180 / M_PI, 10, 1e-6);
    // Zoom: wheel and bar within 0..50, both ignored while the view point is locked.
    for (int k = 0; k < 60; ++k) ClaViewerWheel(t, true);
    EXPECT_EQ(t.Tools.Viewer.ScrollBar1.Position, 50);
    t.View.ViewPointLock = true;
    ClaViewerWheel(t, false);
    ClaViewerZoomBar(t, 3);
    const TRotmat before = t.Tools.Viewer.Rotation;
    ClaViewerMouseMove(t, 50, 50, true, false, false);
    EXPECT_EQ(t.Tools.Viewer.ScrollBar1.Position, 50);
    EXPECT_EQ(t.Tools.Viewer.Rotation, before);
}

TEST(CloselyLocatedAtoms, SavedNeighbourhood) {
    vxtest::SaveSession t;
    Session& s = t.s;
    vxtest::BuildModel(s, kCloseChain, kCloseChainBonds);
    s.Load.CurrentFileName = (t.home / "chain.pdb").string();
    // One atom found: two HETATM lines, no CONECT.
    Open(s, "5", 130, true);
    FindCLA(s);
    ASSERT_EQ(ClaForm(s)->FoundAtoms, std::vector<int>{2});
    const auto one = t.home / "one.pdb";
    s.scripted().fileNames.push_back(one.string());
    SaveCLAAsPDB(s);
    EXPECT_EQ(s.scripted().dialogs.back(), "Save Closely Located Atoms As PDB|" + (t.home / "chain_CLA_5-1.3A").string());
    EXPECT_EQ(t.Read(one), (StringList{"HETATM    2  C                   0.000  -1.200   0.000",
                                       "HETATM    5  O                   0.000   0.000   0.000", "END"}));
    // Around C3 within 1.8: C2, C4 and the reference; C2's bonds to C1 and O5 leave the file.
    ClaReferenceChange(s, "3");
    ClaScrollBarChange(s, 180);
    FindCLA(s);
    const auto three = t.home / "three.pdb";
    s.scripted().fileNames.push_back(three.string());
    SaveCLAAsPDB(s);
    const StringList lines = t.Read(three);
    EXPECT_EQ(StringList(lines.begin() + 3, lines.end()),
              (StringList{"CONECT    2    3", "CONECT    4    3", "CONECT    3    2    4", "END"}));
    ClaClose(s);
    t.Load(three);
    // Read back: three atoms, the reference at the origin bonded to both others.
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    ASSERT_EQ(s.Mol.BondCount, 2);
    for (const auto& [a, b] : vxtest::BondPairsOf(s.Mol)) {
        const auto atOrigin = [&](int n) { return s.Mol.AtomX[size_t(n - 1)] == 0 && s.Mol.AtomY[size_t(n - 1)] == 0; };
        EXPECT_NE(atOrigin(a), atOrigin(b));
    }
    // A dummy atom in the list is left out with the worksheet notice.
    Session d;
    vxtest::BuildModel(d, kCloseChain, kCloseChainBonds);
    Open(d, "4", 2000, true);
    FindCLA(d);
    bool dropped = false;
    const StringList withDummy = ClaPdbLines(d, dropped);
    EXPECT_TRUE(dropped);
    for (const std::string& l : withDummy) EXPECT_EQ(l.find("Du"), std::string::npos);
    const auto file = t.home / "dummy.pdb";
    d.scripted().fileNames.push_back(file.string());
    SaveCLAAsPDB(d);
    EXPECT_EQ(d.log.Since(d.log.Count() - 3),
              (StringList{std::string(61, '#'), "TER record (dummy atom) was deleted during Save As procedure.",
                          std::string(61, '#')}));
}

TEST(HighlightAtom, CoordinatesAndTheBox) {
    Session s;
    vxtest::BuildModel(s, {{"C", 1, 2, 3}, {"N", -12.5, 0.25, 7}}, {{1, 2}});
    s.Mol.LongCoordsValid = true;
    s.Mol.LongX = {1.0000004, -12.5000004};
    s.Mol.LongY = {2, 0.25};
    s.Mol.LongZ = {3, 7};
    HighlightForm f;
    f.ComboItems = {"1", "2"};
    f.ItemIndex = 0;
    f.RadioButton2Enabled = true;
    OpenHighlightAtom(s, f);
    ASSERT_NE(HighlightAtomForm(s), nullptr);
    EXPECT_FALSE(s.Menu.Enabled("PickOutSpecifiedAtom1"));
    HighlightSelect(s, "2");
    HighlightForm& h = *HighlightAtomForm(s);
    EXPECT_EQ(h.Label7, " -12.500");
    HighlightSixDigits(s, true);
    EXPECT_EQ(h.Label7, " -12.500000");
    HighlightCoordinateSet(s, 2);
    EXPECT_EQ(h.Label7, " -12.500000");
    HighlightSelect(s, "1");
    EXPECT_EQ(h.Label7, "   1.000000");
    HighlightCoordinateSet(s, 3);  // disabled: nothing changes
    EXPECT_EQ(h.CoordinateSet, 2);
    HighlightSelect(s, "9");       // not listed: the selection stays
    EXPECT_EQ(h.ItemIndex, 0);
    HighlightSelect(s, "2");

    // With the search window open too, only this window's atom is boxed.
    FindCloselyLocatedAtoms1Click(s);
    ClaReferenceChange(s, "1");
    const LineGroup box = HighlightMarks(s);
    ASSERT_EQ(box.size(), 24u);
    EXPECT_NEAR(std::min(box[0].X, box[1].X), -12.8, 1e-9);
    // A rebuild closes it and gives the menu item back.
    s.Mol.RebuildBuffer = s.Mol.AtomRecordList;
    Refresh(s);
    EXPECT_EQ(HighlightAtomForm(s), nullptr);
    EXPECT_TRUE(s.Menu.Enabled("PickOutSpecifiedAtom1"));
    const LineGroup after = HighlightMarks(s);
    ASSERT_EQ(after.size(), 24u);
    EXPECT_NEAR(std::min(after[0].X, after[1].X), 0.7, 1e-9);
}
