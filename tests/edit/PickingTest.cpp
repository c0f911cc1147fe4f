#include <gtest/gtest.h>

#include <stdexcept>

#include "session/Session.h"
#include "edit/Picking.h"

using namespace vx;

namespace {

// A selection buffer of hit records (name count 1, min depth, max depth, name).
std::vector<uint32_t> Records(std::initializer_list<std::pair<uint32_t, uint32_t>> depthAndName) {
    std::vector<uint32_t> b;
    for (auto [depth, name] : depthAndName) b.insert(b.end(), {1u, depth, depth + 10u, name});
    return b;
}

// The described choice, read directly: the first record, then every record
// with a strictly smaller minimum depth.
int DirectChoice(const std::vector<uint32_t>& b, int n) {
    if (n == 0) return 0;
    uint32_t depth = b[1];
    int name = int(b[3]);
    for (int k = 0; k < n; ++k)
        if (b[size_t(4 * k + 1)] < depth) {
            depth = b[size_t(4 * k + 1)];
            name = int(b[size_t(4 * k + 3)]);
        }
    return name;
}

// A model of `atoms` atoms; the "Selected Atom" echo is off so that only what
// a test is about is logged.
Session& PickingModel(Session& s, int atoms) {
    s.Menu.SetChecked("ShowSelectedAtomNumber1", false);
    s.Mol.MaxAtmNum = atoms;
    s.Mol.AtomSerial.resize(size_t(atoms));
    s.Mol.AtomX.assign(size_t(atoms), 0.0);
    s.Mol.AtomY.assign(size_t(atoms), 0.0);
    s.Mol.AtomZ.assign(size_t(atoms), 0.0);
    for (int i = 0; i < atoms; ++i) s.Mol.AtomSerial[size_t(i)] = i + 1;
    return s;
}

}  // namespace

TEST(Picking, NearestHitWinsAndTiesKeepTheFirst) {
    struct Case {
        std::vector<uint32_t> buffer;
        int hits;
        int name;
    } cases[] = {
        {{}, 0, 0},
        {Records({{500, 7}}), 1, 7},
        {Records({{900, 3}, {100, 9}, {400, 2}}), 3, 9},
        {Records({{100, 4}, {100, 2}}), 2, 4},               // a tie keeps the earlier record
        {Records({{0x90000000u, 5}, {0x7fffffffu, 6}}), 2, 6},  // depths compare unsigned
    };
    for (const auto& c : cases) {
        const SelectHit h = PickNearestHit(c.buffer, c.hits);
        EXPECT_EQ(h.name, c.name);
        EXPECT_FALSE(h.overflow);
        if (c.hits > 0) {
            EXPECT_EQ(h.name, DirectChoice(c.buffer, c.hits));
        }
    }
}

TEST(Picking, OverflowReportsTheFirstRecordAndAsksForALargerBuffer) {
    const auto b = Records({{900, 3}, {100, 9}});
    const SelectHit h = PickNearestHit(b, -1);
    EXPECT_TRUE(h.overflow);
    EXPECT_EQ(h.name, 3);
    EXPECT_TRUE(PickNearestHit({}, -1).overflow);
    // One record per named object plus the initial name: never overflows.
    EXPECT_GE(RequiredSelectBufferWords(90000), 4 * 90000 + 4);
    EXPECT_EQ(RequiredSelectBufferWords(0), 4);
    // A hit count larger than the buffer never reads past it.
    EXPECT_EQ(PickNearestHit(b, 50).name, 9);
}

TEST(Picking, OutOfRangeNamesWarnAndGiveNothing) {
    Session s;
    PickingModel(s, 5);
    s.Mol.BondCount = 2;
    EXPECT_EQ(ValidateSelectHit(s, 5), 5);
    EXPECT_EQ(ValidateSelectHit(s, 6), 0);
    EXPECT_EQ(s.Pick.LastSelectHit, 6);
    EXPECT_EQ(s.scripted().messages.back(), "Warning : Invalid Atom Select Buffer Hit");
    s.View.PickAtomsNotBonds = false;
    EXPECT_EQ(ValidateSelectHit(s, 2), 2);
    EXPECT_EQ(ValidateSelectHit(s, 3), 0);
    EXPECT_EQ(s.scripted().messages.back(), "Warning : Invalid Bond Select Buffer Hit");
    EXPECT_EQ(s.scripted().messages.size(), 2u);
    EXPECT_EQ(ValidateSelectHit(s, 0), 0);
    EXPECT_EQ(s.scripted().messages.size(), 2u);  // background: no message
}

TEST(Picking, SelectedAtomEchoFollowsItsItem) {
    Session s;
    PickingModel(s, 10);
    s.Menu.SetChecked("ShowSelectedAtomNumber1", true);
    AtomPicked(s, 4);
    AtomPicked(s, 0);  // nothing hit: nothing logged
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"Selected Atom : #4"});
    EXPECT_EQ(s.Pick.CenterTargetAtom, 0);
    EXPECT_EQ(s.Pick.PickedAtom, 0);
    s.Menu.SetChecked("ShowSelectedAtomNumber1", false);
    AtomPicked(s, 5);
    EXPECT_EQ(s.log.Count(), 1u);
    EXPECT_EQ(s.Pick.CenterTargetAtom, 5);
}

TEST(Picking, ChainSlotsFillInOrderAndABackgroundClickWaits) {
    Session s;
    PickingModel(s, 10);
    s.Menu.SetChecked("DihedralAngle1", true);
    AtomPicked(s, 2);
    AtomPicked(s, 0);  // stores 0 in the second slot: it stays empty
    AtomPicked(s, 3);
    AtomPicked(s, 4);
    EXPECT_EQ(s.Pick.SelectedAtom1, 2);
    EXPECT_EQ(s.Pick.SelectedAtom2, 3);
    EXPECT_EQ(s.Pick.SelectedAtom3, 4);
    EXPECT_EQ(s.Pick.SelectedAtom4, 0);
    // A last pick of nothing ends the chain without a line.
    AtomPicked(s, 0);
    EXPECT_EQ(s.Pick.SelectedAtom1 + s.Pick.SelectedAtom2 + s.Pick.SelectedAtom3 + s.Pick.SelectedAtom4, 0);
    EXPECT_EQ(s.log.Count(), 0u);
}

TEST(Picking, NoModeArmedLeavesTheChainEmpty) {
    Session s;
    PickingModel(s, 3);
    AtomPicked(s, 1);
    AtomPicked(s, 2);
    EXPECT_EQ(s.Pick.SelectedAtom1, 0);
    EXPECT_EQ(s.log.Count(), 0u);
}

TEST(Picking, LocalViewerBlocksAngleButNotDistance) {
    Session s;
    PickingModel(s, 3);
    s.Mol.AtomX[1] = 2.0;
    s.Fmo.LSVRanges[0].Open = true;
    s.Menu.SetChecked("BondAngle1", true);
    for (int a : {1, 2, 3}) AtomPicked(s, a);
    EXPECT_EQ(s.log.Count(), 0u);
    EXPECT_EQ(s.Pick.SelectedAtom3, 0);  // the completion did not run: the chain waits
    EXPECT_EQ(s.Pick.SelectedAtom1, 1);
    s.Menu.SetChecked("BondAngle1", false);
    ResetSelectedAtom1234(s);
    s.Menu.SetChecked("InteratomicDistance1", true);
    AtomPicked(s, 1);
    AtomPicked(s, 2);
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"Interatomic Distance #1 - #2 = 2.0000 Angstrom"});
}

TEST(Picking, BondNumbersAboveTheAtomCountNeverIndexAtoms) {
    Session s;
    PickingModel(s, 2);
    s.Mol.BondCount = 50;
    s.View.PickAtomsNotBonds = false;
    s.Menu.SetChecked("InteratomicDistance1", true);
    AtomPicked(s, 40);
    AtomPicked(s, 41);
    EXPECT_EQ(s.log.Count(), 0u);
    EXPECT_EQ(s.Pick.SelectedAtom1, 0);
}

namespace {

// A stand-in for the selection pass: `objects` atoms along the view axis, the
// nearest being `nearest`; it overflows as a real selection buffer does.
SelectPass FakePass(int objects, int nearest, int* calls) {
    return [=](std::vector<uint32_t>& buffer) {
        ++*calls;
        const size_t capacity = buffer.size() / 4;
        for (int i = 0; i < objects; ++i) {
            if (size_t(i) >= capacity) return -1;
            const uint32_t depth = i + 1 == nearest ? 1u : 1000u + uint32_t(i);
            buffer[size_t(4 * i)] = 1;
            buffer[size_t(4 * i + 1)] = depth;
            buffer[size_t(4 * i + 2)] = depth;
            buffer[size_t(4 * i + 3)] = uint32_t(i + 1);
        }
        return objects;
    };
}

}  // namespace

TEST(Picking, OverflowingPassIsRepeatedWithABufferLargeEnough) {
    int calls = 0;
    EXPECT_EQ(RunPickPasses(FakePass(40, 17, &calls), 40).name, 17);
    EXPECT_EQ(calls, 1);
    calls = 0;
    const SelectHit h = RunPickPasses(FakePass(3000, 2500, &calls), 3000);
    EXPECT_EQ(h.name, 2500);  // the first pass alone would have given atom 1
    EXPECT_FALSE(h.overflow);
    EXPECT_EQ(calls, 2);
}

TEST(Picking, GetSelectBufferHitValidatesAndSurvivesAThrowingPass) {
    Session s;
    PickingModel(s, 3000);
    int calls = 0;
    EXPECT_EQ(GetSelectBufferHit(s, FakePass(3000, 2999, &calls)), 2999);
    EXPECT_EQ(s.Pick.LastSelectHit, 2999);
    PickingModel(s, 10);  // a name beyond the model: warned, nothing picked
    EXPECT_EQ(GetSelectBufferHit(s, FakePass(20, 15, &calls)), 0);
    EXPECT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(GetSelectBufferHit(s, [](std::vector<uint32_t>&) -> int { throw std::runtime_error("lost context"); }), 0);
}
