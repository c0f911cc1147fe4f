// The local structure viewers' logic: centring, which atoms and bonds each
// drawing mode shows in which colour, the drag, the zoom and the placement.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/IniFile.h"
#include "render/LocalStructureViewers.h"
#include "render/SceneState.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

// 22 atoms on the X axis at x = atom number; atoms 9, 21 and 22 are
// hydrogens: 9 and 21 bonded to 15, 22 bonded to 3. The bonds list the lower
// number first. ConRec columns are compacted in the order 15, 9, 21, 3, 22,
// so a column is never the atom's index.
struct LocalModel : ::testing::Test {
    vxtest::TempDir dir;
    Session s{dir.path()};
    LocalModel() {
        LoadMenuTable(s.Menu);
        Molecule& m = s.Mol;
        const int n = 22;
        m.MaxAtmNum = n;
        for (int i = 0; i < n; ++i) {
            m.AtomSerial.push_back(i + 1);
            m.AtomElement.push_back(i == 8 || i == 20 || i == 21 ? "H" : "C");
            m.AtomX.push_back(i + 1);
            m.AtomY.push_back(i % 2 ? 1.0 : -1.0);
            m.AtomZ.push_back(0);
            m.AtomBallRadius.push_back(0.3);
            m.AtomRadius.push_back(0.5);
            m.AtomColor.push_back(&s.Elements.Of(m.AtomElement.back()).Color);
        }
        m.FragMarkA.assign(size_t(n), "");
        m.ConRec.assign(9, std::vector<int>(5, 0));
        m.ConRecColumnOf.assign(size_t(n + 1), -1);
        const int cols[5][3] = {{15, 9, 21}, {9, 15, 0}, {21, 15, 0}, {3, 22, 0}, {22, 3, 0}};
        for (int c = 0; c < 5; ++c) {
            for (int r = 0; r < 3; ++r) m.ConRec[size_t(r)][size_t(c)] = cols[c][r];
            m.ConRecColumnOf[size_t(cols[c][0])] = c;
        }
        m.ConRecColumnCount = 5;
        AddBond(9, 15);
        AddBond(15, 21);
        AddBond(3, 22);
        AddBond(12, 13);
        AddBond(2, 5);
        AddBond(5, 6);
        m.BondCapacity = 4 * n;
        s.Scene.AtomFragment.assign(size_t(n), 0);
    }
    void AddBond(int a, int c) {
        Molecule& m = s.Mol;
        if (m.BondList.empty()) m.BondList.assign(2, {}), m.BondAngles.assign(2, {});
        m.BondList[0].push_back(a);
        m.BondList[1].push_back(c);
        m.BondAngles[0].push_back(90);
        m.BondAngles[1].push_back(0);
        m.BondLength.push_back(double(c - a));
        m.BondCount = int(m.BondLength.size());
    }
    void SetRange(int n, int first, int last) {
        s.Fmo.LSVRanges[size_t(n - 1)].FirstAtom = first;
        s.Fmo.LSVRanges[size_t(n - 1)].LastAtom = last;
    }
    // The snapshot's bonds drawn, as (a, c) pairs, and their colours.
    std::vector<std::pair<int, int>> Bonds(int n, const MirrorDrawList& l) {
        std::vector<std::pair<int, int>> out;
        const DisplaySnapshot& snap = s.Scene.LocalViewers[size_t(n - 1)].Snap;
        for (int b : l.Bonds) out.push_back({snap.SnapBondList[0][size_t(b)], snap.SnapBondList[1][size_t(b)]});
        return out;
    }
    static std::vector<int> AtomNumbers(const MirrorDrawList& l) {
        std::vector<int> out;
        for (int i : l.Atoms) out.push_back(i + 1);
        return out;
    }
    const FmoState::LSVRange& R(int n) { return s.Fmo.LSVRanges[size_t(n - 1)]; }
    const LocalViewerState& V(int n) { return s.Scene.LocalViewers[size_t(n - 1)]; }
};

TEST_F(LocalModel, OpeningTakesTheBallRadiiCentresOnTheFirstAtomAndSetsTheOneFlag) {
    s.Mol.CenterPointX = 7;
    ASSERT_TRUE(OpenLocalViewer(s, 1));
    EXPECT_TRUE(R(1).Open);
    EXPECT_TRUE(LocalViewerOpen(s, 1));
    EXPECT_FALSE(s.Menu.Enabled("LocalStructureViewer1"));
    // Range 1 to 1: the box is atom 1's point, and atom 1 sits at the origin.
    EXPECT_EQ(R(1).MinX, 1);
    EXPECT_EQ(R(1).MaxX, 1);
    EXPECT_EQ(V(1).Snap.SnapX[0], 0);
    EXPECT_EQ(V(1).Snap.SnapY[0], 0);
    EXPECT_EQ(V(1).Snap.SnapX[4], 4);
    EXPECT_EQ(V(1).Snap.SnapRadius[0], 0.3);
    // The model's reference point never moves with a viewer's centring.
    EXPECT_EQ(s.Mol.CenterPointX, 7);
    MirrorDrawList l;
    ListLocalStructure(s, 1, l);
    EXPECT_EQ(AtomNumbers(l), (std::vector<int>{1}));
    EXPECT_EQ(l.AtomColors[0], s.Elements.Of("C").Color);
    // After a refresh the spheres take the radii of the current style.
    RefreshLocalViewer(s, 1);
    EXPECT_EQ(V(1).Snap.SnapRadius[0], 0.5);

    Session empty(dir.path());
    EXPECT_FALSE(OpenLocalViewer(empty, 1));
    EXPECT_FALSE(empty.Fmo.LSVRanges[0].Open);
}

TEST_F(LocalModel, CentringByRangeBoxFragmentBoxAndWhatKeepsTheCentre) {
    OpenLocalViewer(s, 2);
    s.Mol.AtomElement[19] = "Du";  // a dummy atom counts for no box
    SetRange(2, 10, 20);
    MoveSelectedAtomsToCenter(s, 2);
    EXPECT_EQ(R(2).MinX, 10);
    EXPECT_EQ(R(2).MaxX, 19);
    EXPECT_EQ(R(2).MinY, -1);
    EXPECT_EQ(R(2).MaxY, 1);
    EXPECT_EQ(V(2).ViewerCentreX, 14.5);
    EXPECT_EQ(V(2).Snap.SnapX[9], -4.5);

    // Fragment mode: the members' box, without the element test.
    s.Scene.LSVFragmentMode = true;
    s.Mol.LSV2FragMember.assign(22, false);
    s.Mol.LSV2FragMember[1] = s.Mol.LSV2FragMember[5] = true;  // atoms 2 and 6
    MoveSelectedAtomsToCenter(s, 2);
    EXPECT_EQ(V(2).ViewerCentreX, 4);
    EXPECT_EQ(V(2).Snap.SnapX[1], -2);

    // No member: box and centre stay, the positions are taken afresh.
    s.Mol.LSV2FragMember.assign(22, false);
    s.Mol.AtomX[1] = 102;
    MoveSelectedAtomsToCenter(s, 2);
    EXPECT_EQ(V(2).ViewerCentreX, 4);
    EXPECT_EQ(R(2).MaxX, 6);
    EXPECT_EQ(V(2).Snap.SnapX[1], 98);
    // An empty range in range mode: likewise.
    s.Scene.LSVFragmentMode = false;
    SetRange(2, 40, 50);
    MoveSelectedAtomsToCenter(s, 2);
    EXPECT_EQ(V(2).ViewerCentreX, 4);
    MirrorDrawList l;
    ListLocalStructure(s, 2, l);
    EXPECT_TRUE(l.Atoms.empty());
    EXPECT_TRUE(l.Bonds.empty());

    // Under two atoms: the single atom at the origin, box and centre kept.
    Molecule one;
    one.MaxAtmNum = 1;
    one.AtomX = {5};
    one.AtomY = {6};
    one.AtomZ = {7};
    one.AtomBallRadius = {0.3};
    s.Mol = one;
    OpenLocalViewer(s, 2);
    EXPECT_EQ(V(2).Snap.SnapX[0], 0);
    EXPECT_EQ(V(2).Snap.SnapZ[0], 0);
    EXPECT_EQ(V(2).ViewerCentreX, 4);
    EXPECT_EQ(R(2).MaxX, 6);
}

TEST_F(LocalModel, AttachedHydrogenModeFindsEachHydrogensPartnerThroughItsColumn) {
    OpenLocalViewer(s, 1);
    SetRange(1, 10, 20);
    s.Scene.LSVShowSelectedOnly = true;
    s.Scene.LSVFragmentMode = true;  // the attached hydrogens take precedence
    MirrorDrawList l;
    ListLocalStructure(s, 1, l);
    // Hydrogens 9 and 21 (partner 15) join the range; 22 (partner 3) does not.
    EXPECT_EQ(AtomNumbers(l), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    // 15-21 is drawn with its hydrogen; 9-15 starts outside the range.
    EXPECT_EQ(Bonds(1, l), (std::vector<std::pair<int, int>>{{15, 21}, {12, 13}}));
    // The main view's highlight counts the same atoms.
    EXPECT_TRUE(LocalStructureHasAtom(s, 1, 9));
    EXPECT_FALSE(LocalStructureHasAtom(s, 1, 22));
    EXPECT_FALSE(LocalStructureHasBond(s, 1, 9, 15));
}

TEST_F(LocalModel, HydrogenBondsOnlyInAttachedHydrogenModeWithTheItemOn) {
    Molecule& m = s.Mol;
    m.HBondCount = 2;
    m.HBondTable.assign(8, std::vector<int>(2, 0));
    m.HBondTable[0] = {21, 22};  // 21's partner 15 is in the range, 22's partner 3 is not
    m.HBondTable[1] = {2, 4};
    m.HBondTable[2] = {6, 0};
    OpenLocalViewer(s, 1);
    SetRange(1, 10, 20);
    s.Scene.LSVShowSelectedOnly = true;
    s.Menu.SetEnabled("ShowHydrogenBonds1", true);
    s.Menu.SetChecked("ShowHydrogenBonds1", true);
    MirrorDrawList l;
    ListLocalStructure(s, 1, l);
    EXPECT_EQ(l.HBonds, (std::vector<std::array<int, 2>>{{20, 1}, {20, 5}}));
    s.Menu.SetEnabled("ShowHydrogenBonds1", false);
    ListLocalStructure(s, 1, l);
    EXPECT_TRUE(l.HBonds.empty());
    s.Menu.SetEnabled("ShowHydrogenBonds1", true);
    s.Scene.LSVShowSelectedOnly = false;
    ListLocalStructure(s, 1, l);
    EXPECT_TRUE(l.HBonds.empty());
}

TEST_F(LocalModel, FractionedBondListedBFirstIsMagentaInFragmentModeOnly) {
    Molecule& m = s.Mol;
    m.FragMarkA[1] = "B";  // bond 2-5 lists its B end first
    m.FragMarkA[4] = "A";
    m.FragMarkA[5] = "B";  // bond 5-6 lists its A end first
    s.Set.Bond_Color = {0.5f, 0.5f, 0.5f, 1};
    for (int n : {1, 2}) {
        OpenLocalViewer(s, n);
        SetRange(n, 1, 8);
    }
    struct Case {
        const char* mode;
        bool fragment, hydrogens;
        RGBA bFirst;
    } cases[] = {{"range", false, false, {0.5f, 0.5f, 0.5f, 1}},
                 {"attached hydrogen", false, true, {0.5f, 0.5f, 0.5f, 1}},
                 {"fragment", true, false, ColorMagenta}};
    m.LSV1FragMember.assign(22, false);
    m.LSV1FragMember[4] = true;  // atom 5: both bonds have a member end
    m.LSV2FragMember = m.LSV1FragMember;
    for (const Case& c : cases) {
        s.Scene.LSVFragmentMode = c.fragment;
        s.Scene.LSVShowSelectedOnly = c.hydrogens;
        for (int n : {1, 2}) {
            MirrorDrawList l;
            ListLocalStructure(s, n, l);
            const auto bonds = Bonds(n, l);
            auto colourOf = [&](std::pair<int, int> bond) {
                for (size_t k = 0; k < bonds.size(); ++k)
                    if (bonds[k] == bond) return l.BondColors[k];
                ADD_FAILURE() << c.mode << ": bond " << bond.first << "-" << bond.second << " not drawn";
                return RGBA{};
            };
            EXPECT_EQ(colourOf({2, 5}), c.bFirst) << c.mode << " viewer " << n;
            EXPECT_EQ(colourOf({5, 6}), ColorMagenta) << c.mode << " viewer " << n;
        }
    }
}

TEST_F(LocalModel, ActiveAndBufferFragmentsRedAndLimeInViewerOneOnly) {
    Molecule& m = s.Mol;
    s.Fmo.NumFrag = 2;
    s.Fmo.FMO_ActiveFrag = {1, 0};
    s.Fmo.FMO_FragLayer = {2, 2};
    s.Scene.AtomFragment[11] = 1;  // atom 12: active fragment 1
    s.Scene.AtomFragment[12] = 2;  // atom 13: frozen fragment 2
    m.LSV1FragMember.assign(22, false);
    m.LSV1FragMember[11] = m.LSV1FragMember[12] = true;
    m.LSV2FragMember = m.LSV1FragMember;
    s.Scene.LSVFragmentMode = true;
    for (int n : {1, 2}) OpenLocalViewer(s, n);
    MirrorDrawList l1, l2;
    ListLocalStructure(s, 1, l1);
    ListLocalStructure(s, 2, l2);
    EXPECT_EQ(AtomNumbers(l1), (std::vector<int>{12, 13}));
    EXPECT_EQ(l1.AtomColors, (std::vector<RGBA>{ColorRed, ColorLime}));
    EXPECT_EQ(l1.BondColors, (std::vector<RGBA>{ColorRed}));  // bond 12-13 takes its first end's rule
    const RGBA c = s.Elements.Of("C").Color;
    EXPECT_EQ(l2.AtomColors, (std::vector<RGBA>{c, c}));
    EXPECT_EQ(l2.BondColors, (std::vector<RGBA>{s.Set.Bond_Color}));
    // Unchecked boxes, or layer 1: element colours.
    s.Scene.LSVShowActiveFragment = false;
    s.Fmo.FMO_FragLayer = {2, 1};
    ListLocalStructure(s, 1, l1);
    EXPECT_EQ(l1.AtomColors, (std::vector<RGBA>{c, c}));
}

TEST_F(LocalModel, NumericLabelsForTheAtomsShownWhileTheBoxIsChecked) {
    OpenLocalViewer(s, 3);
    SetRange(3, 4, 5);
    MoveSelectedAtomsToCenter(s, 3);
    MirrorDrawList l;
    ListLocalStructure(s, 3, l);
    EXPECT_TRUE(l.Labels.empty());
    s.Scene.LocalViewerShowsSelection = true;
    s.Mol.AtomSerial[4] = 105;
    ListLocalStructure(s, 3, l);
    EXPECT_EQ(l.Labels, (std::vector<std::array<int, 2>>{{3, 4}, {4, 105}}));
}

TEST_F(LocalModel, SnapshotAndModelOfDifferentSizesAreBothBounds) {
    OpenLocalViewer(s, 1);
    SetRange(1, 1, 22);
    // The model lost atoms since the snapshot: its arrays bound the tests.
    Molecule& m = s.Mol;
    m.MaxAtmNum = 10;
    m.AtomX.resize(10), m.AtomY.resize(10), m.AtomZ.resize(10), m.AtomElement.resize(10);
    m.AtomSerial.resize(10);
    m.FragMarkA.resize(10);
    m.ConRecColumnOf.resize(11);
    s.Scene.LSVShowSelectedOnly = true;
    s.Scene.LocalViewerShowsSelection = true;
    MoveSelectedAtomsToCenter(s, 1);
    MirrorDrawList l;
    ListLocalStructure(s, 1, l);
    EXPECT_EQ(l.Atoms.size(), 22u);   // the snapshot's atoms
    EXPECT_EQ(l.Labels.size(), 10u);  // only the model's serials
}

TEST_F(LocalModel, TenPixelDragTurnsTheViewTwoDegreesUnlessLocked) {
    s.View.LastMousePos = {50, 50};
    MouseMoveEvent e;
    e.X = 60, e.Y = 50, e.Left = true;
    EXPECT_TRUE(LocalViewerMouseMove(s, e));
    const double half = std::acos(s.View.ViewQuaternion[0]) * 180 / 3.14159265358979;
    EXPECT_NEAR(2 * half, 2.0, 1e-9);
    EXPECT_NEAR(s.View.ViewQuaternion[2], std::sin(3.14159265358979 / 180), 1e-12);  // about screen Y
    EXPECT_EQ(s.View.LastMousePos.X, 60);
    s.View.ViewPointLock = true;
    e.X = 80;
    EXPECT_FALSE(LocalViewerMouseMove(s, e));
    EXPECT_EQ(s.View.LastMousePos.X, 60);
}

TEST_F(LocalModel, WheelAndZoomBarWithinEachViewersRange) {
    int pos = 399;
    EXPECT_TRUE(LocalViewerWheel(s, 1, 1, pos));
    EXPECT_TRUE(LocalViewerWheel(s, 1, 1, pos));
    EXPECT_EQ(pos, 400);
    EXPECT_EQ(V(1).ViewerZoom, 400);
    pos = 100;
    LocalViewerWheel(s, 3, 1, pos);
    EXPECT_EQ(pos, 100);
    pos = 0;
    LocalViewerWheel(s, 3, -1, pos);
    EXPECT_EQ(pos, 0);
    s.View.ViewPointLock = true;
    EXPECT_FALSE(LocalViewerWheel(s, 3, 1, pos));
    LocalViewerZoomBar(s, 3, 42);  // the bar still zooms
    EXPECT_EQ(V(3).ViewerZoom, 42);
}

TEST_F(LocalModel, PlacesInMultiDispIniDefaultsAndWrittenAtClose) {
    const IniFile& ini = s.Ini("MultiDisp.ini");
    EXPECT_EQ(ReadLocalViewerPlace(ini, 1), (ViewerPlace{0, 845, 430, 415}));
    EXPECT_EQ(ReadLocalViewerPlace(ini, 2), (ViewerPlace{200, 845, 430, 415}));
    EXPECT_EQ(ReadLocalViewerPlace(ini, 3), (ViewerPlace{400, 485, 430, 415}));
    EXPECT_EQ(ReadLocalViewerPlace(ini, 4), (ViewerPlace{600, 485, 430, 415}));
    EXPECT_EQ(ReadDefinerPlace(ini, 1), (ViewerPlace{106, 420, 0, 0}));
    EXPECT_EQ(ReadDefinerPlace(ini, 3), (ViewerPlace{0, 0, 0, 0}));

    OpenLocalViewer(s, 3);
    SetRange(3, 4, 9);
    MoveSelectedAtomsToCenter(s, 3);
    LocalViewerClosed(s, 3, {11, 22, 333, 444});
    EXPECT_FALSE(R(3).Open);
    EXPECT_EQ(R(3).FirstAtom, 1);
    EXPECT_EQ(R(3).LastAtom, 1);
    EXPECT_EQ(R(3).MaxX, 0);
    EXPECT_TRUE(s.Menu.Enabled("LocalStructureViewer3"));
    EXPECT_EQ(ReadLocalViewerPlace(s.Ini("MultiDisp.ini"), 3), (ViewerPlace{11, 22, 333, 444}));
    EXPECT_EQ(vxtest::ReadAll(dir / "MultiDisp.ini"),
              "[LSV3]\r\nLSV3_T=11\r\nLSV3_L=22\r\nLSV3_W=333\r\nLSV3_H=444\r\n");
    // The zoom outlives the window.
    LocalViewerZoomBar(s, 3, 7);
    OpenLocalViewer(s, 3);
    EXPECT_EQ(V(3).ViewerZoom, 7);
}

}  // namespace
}  // namespace vx
