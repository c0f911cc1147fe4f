// The "Neighboring FMO Fragments Viewer": the set of the last search centred
// on the reference fragment in its colours, and its own turning and zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "app/ModelTools.h"
#include "common/FileText.h"
#include "fmo/local/NeighborFragmentViewer.h"
#include "fmo/local/NeighborFragments.h"
#include "io/SessionForLoads.h"
#include "render/DisplaySnapshot.h"
#include "session/Session.h"

using namespace vx;

namespace {

// A model of carbon atoms (bonds as listed) with fragments given as atom
// numbers, the search window opened by the menu command.
struct NfViewerModel : vxtest::SaveSession {
    NfViewerModel(const std::vector<std::array<double, 3>>& at, const std::vector<std::vector<int>>& frags,
            const std::vector<std::pair<int, int>>& bonds = {}) {
        StringList lines;
        for (size_t i = 0; i < at.size(); ++i)
            lines.push_back(Format("HETATM%5d  C   MOL     1    %8.3f%8.3f%8.3f",
                                   {int(i + 1), at[i][0], at[i][1], at[i][2]}));
        for (const auto& [a, b] : bonds) lines.push_back("CONECT" + FormatInt(a, 5) + FormatInt(b, 5));
        lines.push_back("END");
        Load(Write("model.pdb", lines));
        EXPECT_EQ(s.Mol.MaxAtmNum, int(at.size()));
        s.Fmo.NumFrag = int(frags.size());
        s.Fmo.FMO_Frag.clear();
        for (const auto& f : frags) {
            s.Fmo.FMO_Frag.emplace_back();
            for (int a : f) s.Fmo.FMO_Frag.back().push_back(IntToStr(a));
        }
    }
    void Open() {
        s.recorded().Forms.insert("Form137");
        FindNeighboringFragments1Click(s);
        ASSERT_TRUE(NfForm(s));
    }
    const NeighborFragmentsForm& Find(const std::string& ref) {
        NfReferenceChange(s, ref);
        NfFindButton(s);
        return *NfForm(s);
    }
};

}  // namespace

TEST(NeighborFragmentViewer, ViewerDrawsTheSetCentredOnTheReference) {
    // Fragment 1 spans x 10..14 (atoms 1, 2); fragment 2 (atoms 3, 4) is
    // bonded to it through a fractioned bond 2-3; fragment 3 (atom 5) is a
    // second neighbour; fragment 4 (atom 6) lies far away, bonded to atom 5.
    NfViewerModel m({{10, 0, 0}, {14, 0, 0}, {15.5, 0, 0}, {19, 0, 0}, {12, 5, 0}, {60, 0, 0}}, {{1, 2}, {3, 4}, {5}, {6}},
              {{1, 2}, {2, 3}, {3, 4}, {5, 6}});
    m.s.Mol.FragMarkA[1] = "A";
    m.s.Mol.FragMarkA[2] = "B";
    m.Open();
    NfMinBar(m.s, 10);  // 1 A: the bonded fragment is in the window
    const NeighborFragmentsForm& f = m.Find("1");
    ASSERT_EQ(f.NearFrag, (std::vector<int>{2, 3}));
    const NeighborViewerScene& v = m.s.Scene.NeighborViewer;
    EXPECT_DOUBLE_EQ(v.Snapshot.SnapX[0], -2);
    EXPECT_DOUBLE_EQ(v.Snapshot.SnapX[1], 2);
    MirrorDrawList list;
    NfDrawList(m.s, list);
    EXPECT_EQ(list.Atoms, (std::vector<int>{0, 1, 2, 3, 4}));
    const RGBA red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, magenta{0.9f, 0, 0.8f, 1};
    EXPECT_EQ(list.AtomColors[0], red);
    EXPECT_EQ(list.AtomColors[2], yellow);
    EXPECT_NE(list.AtomColors[4], yellow);
    ASSERT_EQ(list.Bonds.size(), 4u);  // the bond 5-6 is drawn in full, atom 6 not
    const auto colourOf = [&](int a, int b) {
        for (size_t k = 0; k < list.Bonds.size(); ++k) {
            const int bond = list.Bonds[k];
            const int e1 = v.Snapshot.SnapBondList[0][size_t(bond)], e2 = v.Snapshot.SnapBondList[1][size_t(bond)];
            if ((e1 == a && e2 == b) || (e1 == b && e2 == a)) return list.BondColors[k];
        }
        return RGBA{};
    };
    EXPECT_EQ(colourOf(1, 2), red);
    EXPECT_EQ(colourOf(2, 3), magenta);
    EXPECT_EQ(colourOf(3, 4), yellow);
    EXPECT_EQ(colourOf(5, 6), m.s.Set.Bond_Color);
    // Another neighbour turns yellow, the previous one back.
    NfNeighborChange(m.s, 1);
    NfDrawList(m.s, list);
    EXPECT_EQ(list.AtomColors[4], yellow);
    EXPECT_NE(list.AtomColors[2], yellow);
    NfShowLabels(m.s, true);
    NfDrawList(m.s, list);
    EXPECT_EQ(list.Labels.size(), 5u);
    // A model of another size: nothing is drawn.
    m.s.Mol.MaxAtmNum = 5;
    NfDrawList(m.s, list);
    EXPECT_TRUE(list.Atoms.empty());
    EXPECT_TRUE(list.Bonds.empty());
}

TEST(NeighborFragmentViewer, ViewerTurnsAndZoomsOnItsOwn) {
    NfViewerModel m({{0, 0, 0}, {5, 0, 0}}, {{1}, {2}});
    m.Open();
    NeighborViewerScene& v = m.s.Scene.NeighborViewer;
    const TQuaternion main = m.s.View.ViewQuaternion;
    // A 5-pixel drag turns by 10 degrees about an axis in the screen plane.
    NfViewerMouseMove(m.s, 100, 100, false, false, false);
    NfViewerMouseMove(m.s, 105, 100, true, false, false);
    EXPECT_NEAR(v.Quaternion[0], std::cos(5 * M_PI / 180), 1e-12);
    EXPECT_NEAR(v.Quaternion[2], std::sin(5 * M_PI / 180), 1e-12);
    EXPECT_EQ(m.s.View.ViewQuaternion, main);
    // Shift: 10 degrees about the view axis, negative when dy > 0 or dx < 0.
    struct Shift {
        int dx, dy;
        double z;
    };
    for (const Shift& c : {Shift{0, 3, -0.087155742}, Shift{3, 0, 0.087155742}, Shift{-3, -1, -0.087155742}}) {
        v.Quaternion = {1, 0, 0, 0};
        v.LastX = v.LastY = 0;
        NfViewerMouseMove(m.s, c.dx, c.dy, true, true, false);
        EXPECT_DOUBLE_EQ(v.Quaternion[3], c.z) << c.dx << "," << c.dy;
    }
    NfViewerWheel(m.s, true);
    EXPECT_EQ(v.ScrollBar1.Position, 1);
    m.s.View.OrthoProjection = true;
    NfViewerZoomBar(m.s, -50);
    EXPECT_EQ(v.ScrollBar1.Position, 0);
    m.s.View.OrthoProjection = false;
    NfViewerZoomBar(m.s, -50);
    EXPECT_EQ(v.ScrollBar1.Position, -50);
    // "Lock View Point": dragging and the wheel change nothing.
    m.s.View.ViewPointLock = true;
    const TQuaternion q = v.Quaternion;
    NfViewerMouseMove(m.s, 300, 300, true, false, false);
    NfViewerWheel(m.s, true);
    EXPECT_EQ(v.Quaternion, q);
    EXPECT_EQ(v.ScrollBar1.Position, -50);
}
