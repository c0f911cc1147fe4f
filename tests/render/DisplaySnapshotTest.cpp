// The snapshot a mirror window draws from, and the list of a multi-file
// display window's paint.
#include <gtest/gtest.h>

#include "render/DisplaySnapshot.h"
#include "render/SceneState.h"
#include "session/Session.h"

namespace vx {
namespace {

// Three atoms (C, O, H) with two bonds and one hydrogen bond.
struct SnapshotModel : ::testing::Test {
    Session s;
    SnapshotModel() {
        Molecule& m = s.Mol;
        m.MaxAtmNum = 3;
        m.AtomX = {1, 2, 3};
        m.AtomY = {10, 20, 30};
        m.AtomZ = {-1, -2, -3};
        m.AtomBallRadius = {0.4, 0.5, 0.2};
        m.AtomRadius = {1.7, 1.5, 1.2};
        m.AtomColor = {&s.Elements.Of("C").Color, &s.Elements.Of("O").Color, &s.Elements.Of("H").Color};
        m.BondCapacity = 12;
        m.BondCount = 2;
        m.BondList = {std::vector<int>(12, 0), std::vector<int>(12, 0)};
        m.BondList[0][0] = 1, m.BondList[1][0] = 2;
        m.BondList[0][1] = 1, m.BondList[1][1] = 3;
        m.BondAngles = {std::vector<double>(12, 0), std::vector<double>(12, 0)};
        m.BondAngles[0][1] = 30, m.BondAngles[1][1] = 60;
        m.BondLength.assign(12, 1.0);
        m.BondLength[1] = 1.1;
        m.HBondCount = 1;
        m.HBondTable.assign(8, std::vector<int>(1, 0));
        m.HBondTable[0][0] = 3;
        m.HBondTable[1][0] = 2;
    }
};

TEST_F(SnapshotModel, CopiesShiftedCoordinatesRadiiBondsAndHydrogenBonds) {
    DisplaySnapshot snap;
    TakeSnapshot(snap, s.Mol, s.Elements, SnapRadius::Ball, 1, 10, -1);
    EXPECT_EQ(snap.SnapAtomCount, 3);
    EXPECT_EQ(snap.SnapBondCount, 2);
    EXPECT_EQ(snap.SnapBondCapacity, 12);
    EXPECT_EQ(snap.SnapHBondCount, 1);
    EXPECT_EQ(snap.SnapX, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(snap.SnapY, (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(snap.SnapZ, (std::vector<double>{0, -1, -2}));
    EXPECT_EQ(snap.SnapRadius, (std::vector<double>{0.4, 0.5, 0.2}));
    EXPECT_EQ(snap.SnapBondList[1][1], 3);
    EXPECT_EQ(snap.SnapBondAngles[0][1], 30);
    EXPECT_EQ(snap.SnapBondAngles[1][1], 60);
    EXPECT_EQ(snap.SnapBondLength[1], 1.1);
    EXPECT_EQ(snap.SnapHBondTable[0][0], 3);
    EXPECT_EQ(snap.SnapHBondTable[1][0], 2);

    TakeSnapshot(snap, s.Mol, s.Elements, SnapRadius::Display);
    EXPECT_EQ(snap.SnapRadius, (std::vector<double>{1.7, 1.5, 1.2}));
    EXPECT_EQ(snap.SnapX, (std::vector<double>{1, 2, 3}));
}

TEST_F(SnapshotModel, ColoursFollowTheElementTableByIndex) {
    DisplaySnapshot snap;
    TakeSnapshot(snap, s.Mol, s.Elements, SnapRadius::Ball);
    EXPECT_EQ(snap.SnapColor[1], s.Elements.IndexOf("O"));
    s.Elements.Of("O").Color = {0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(SnapColorOf(snap, s.Elements, 1), (RGBA{0.1f, 0.2f, 0.3f, 1}));
    // Another table (a session that ended, a reload): the index still names
    // an entry, never an address of the old table.
    ElementTable other;
    EXPECT_EQ(SnapColorOf(snap, other, 1), other.Of("O").Color);
    // No colour reference, or one outside the table: white.
    RGBA stray{0, 0, 0, 1};
    s.Mol.AtomColor = {nullptr, &stray, &s.Elements.Of("H").Color};
    TakeSnapshot(snap, s.Mol, s.Elements, SnapRadius::Ball);
    EXPECT_EQ(snap.SnapColor[0], -1);
    EXPECT_EQ(snap.SnapColor[1], -1);
    EXPECT_EQ(SnapColorOf(snap, s.Elements, 1), ColorWhite);
    EXPECT_EQ(SnapColorOf(snap, s.Elements, 7), ColorWhite);
}

TEST_F(SnapshotModel, EntriesNamingAtomsOutsideTheSnapshotAreSkipped) {
    Molecule& m = s.Mol;
    // A per-atom array shorter than the count bounds the snapshot.
    m.AtomBallRadius.resize(2);
    m.BondCount = 5;                     // beyond the bonds the angles hold are never read
    m.BondAngles[0].resize(3);
    m.BondList[0][2] = 2, m.BondList[1][2] = 9;  // an end outside the model
    m.HBondCount = 3;                    // columns beyond the table are not read
    m.HBondTable[0].push_back(9);        // a hydrogen outside the model
    for (size_t k = 1; k < 8; ++k) m.HBondTable[k].push_back(1);
    m.HBondTable[0][0] = 2;
    m.HBondTable[2][0] = 3;              // a partner outside the snapshot of two atoms
    DisplaySnapshot snap;
    TakeSnapshot(snap, m, s.Elements, SnapRadius::Ball);
    EXPECT_EQ(snap.SnapAtomCount, 2);
    ASSERT_EQ(snap.SnapBondCount, 1);  // 1-2 only: 1-3 and 2-9 name atoms beyond the snapshot
    EXPECT_EQ(snap.SnapBondList[1][0], 2);
    ASSERT_EQ(snap.SnapHBondCount, 1);
    EXPECT_EQ(snap.SnapHBondTable[1][0], 2);
    EXPECT_EQ(snap.SnapHBondTable[2][0], 0);

    // An empty model empties the snapshot whole.
    Molecule empty;
    TakeSnapshot(snap, empty, s.Elements, SnapRadius::Display);
    EXPECT_EQ(snap.SnapAtomCount, 0);
    EXPECT_EQ(snap.SnapBondCount, 0);
    EXPECT_EQ(snap.SnapHBondCount, 0);
    EXPECT_TRUE(snap.SnapX.empty());
}

TEST_F(SnapshotModel, WholeSnapshotListsEveryAtomBondAndOptionallyTheHydrogenBonds) {
    DisplaySnapshot snap;
    TakeSnapshot(snap, s.Mol, s.Elements, SnapRadius::Display);
    MirrorDrawList list;
    const RGBA bond{0.5f, 0.5f, 0.5f, 1};
    ListWholeSnapshot(snap, s.Elements, bond, false, list);
    EXPECT_EQ(list.Atoms, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.AtomColors[2], s.Elements.Of("H").Color);
    EXPECT_EQ(list.Bonds, (std::vector<int>{0, 1}));
    EXPECT_EQ(list.BondColors[0], bond);
    EXPECT_TRUE(list.HBonds.empty());
    EXPECT_TRUE(list.Labels.empty());
    ListWholeSnapshot(snap, s.Elements, bond, true, list);
    ASSERT_EQ(list.HBonds.size(), 1u);
    EXPECT_EQ(list.HBonds[0], (std::array<int, 2>{2, 1}));
    EXPECT_EQ(list.Atoms.size(), 3u);  // refilled, not appended
}

}  // namespace
}  // namespace vx
