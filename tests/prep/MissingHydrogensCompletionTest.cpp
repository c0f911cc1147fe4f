// The completion of missing hydrogens as one edit: where the new hydrogens
// lie (measured from the result), the CONECT text, the undo, the HETATM
// option on a real protein file, the refusals, and the agreement with
// Open Babel's hydrogen addition on real small molecules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "prep/MissingHydrogens.h"
#include "common/FileText.h"
#include "edit/EditTestSupport.h"
#include "io/PdbLoader.h"
#include "model/Extraction.h"
#include "session/MenuTable.h"
#include "TestSupport.h"

using namespace vx;
using namespace vxtest;
namespace fs = std::filesystem;

namespace {

// No default values here, unlike a zero origin: positions are read from a session or computed.
struct MhVec {
    double x, y, z;
};
MhVec MhPos(const Session& s, int a) {
    // Atom numbers count from 1, the coordinate arrays from 0.
    const size_t i = size_t(a - 1);
    return {s.Mol.AtomX[i], s.Mol.AtomY[i], s.Mol.AtomZ[i]};
}
MhVec MhSub(MhVec a, MhVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double MhDot(MhVec a, MhVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
MhVec MhCross(MhVec a, MhVec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double MhLen(MhVec a) { return std::sqrt(MhDot(a, a)); }
double MhDist(const Session& s, int a, int b) { return MhLen(MhSub(MhPos(s, a), MhPos(s, b))); }
// The angle a-b-c in degrees.
double MhAngle(const Session& s, int a, int b, int c) {
    const MhVec u = MhSub(MhPos(s, a), MhPos(s, b)), v = MhSub(MhPos(s, c), MhPos(s, b));
    return std::acos(MhDot(u, v) / (MhLen(u) * MhLen(v))) * 180 / std::numbers::pi;
}
// Distance of d from the plane through a, b, c.
double MhOffPlane(const Session& s, int a, int b, int c, int d) {
    // The three points must not lie on one line, or the normal has no length to divide by.
    const MhVec n = MhCross(MhSub(MhPos(s, b), MhPos(s, a)), MhSub(MhPos(s, c), MhPos(s, a)));
    return std::abs(MhDot(n, MhSub(MhPos(s, d), MhPos(s, a)))) / MhLen(n);
}
// Keeps the order in which Partners lists them; the tests that compare with ascending serials rely
// on it.
std::vector<int> HydrogensOf(const Session& s, int a) {
    std::vector<int> h;
    for (int p : Partners(s.Mol, a))
        if (s.Mol.AtomElement[size_t(p - 1)].str() == "H") h.push_back(p);
    return h;
}
// Matches a whole log line from the start of the session, not a part of one.
bool MhLogged(const Session& s, const std::string& line) {
    const StringList all = s.log.Since(0);
    return std::find(all.begin(), all.end(), line) != all.end();
}

// The completion with a fixed generator.
void Complete(Session& s, bool hetatmOnly = false, unsigned seed = 1) {
    // A fixed seed makes the random turn of a lone water repeatable, so a test can compare two
    // runs exactly.
    std::mt19937 g(seed);
    CompleteMissingHydrogens(s, hetatmOnly, &g);
}

TEST(CompleteMissingHydrogens, EthaneFromTwoBareCarbons) {
    Session s;
    LoadMenuTable(s.Menu);
    Build(s, {{"C", 0, 0, 0}, {"C", 1.53, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
    Complete(s);
    // Two carbons and three hydrogens on each.
    ASSERT_EQ(s.Mol.MaxAtmNum, 8);
    // New atoms go after the existing ones, grouped by the atom they complete, in that atom's
    // order.
    EXPECT_EQ(HydrogensOf(s, 1), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(HydrogensOf(s, 2), (std::vector<int>{6, 7, 8}));
    for (int c : {1, 2}) {
        // Swaps the two carbons: 1 gives 2 and 2 gives 1.
        const int other = 3 - c;
        const std::vector<int> hs = HydrogensOf(s, c);
        for (int h : hs) {
            EXPECT_NEAR(MhDist(s, c, h), 1.10, 0.01);
            EXPECT_NEAR(MhAngle(s, h, c, other), 109.6, 0.3);
        }
        // Four neighbours at tetrahedral angles.
        const std::vector<int> all{other, hs[0], hs[1], hs[2]};
        // Checks all six pairs among the four neighbours. The angle to the other carbon alone
        // would not show hydrogens crowded on one side.
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NEAR(MhAngle(s, all[i], c, all[j]), 109.5, 0.5);
    }
    const StringList conect = ConectLines(s.Mol.AtomRecordList);
    // The carbon's own line is extended by its new partners, and the hydrogens get lines pointing
    // back, so the bonds can be read from either end.
    EXPECT_NE(std::find(conect.begin(), conect.end(), "CONECT    1    2    3    4    5"), conect.end());
    for (const char* l : {"CONECT    3    1", "CONECT    4    1", "CONECT    5    1"})
        EXPECT_NE(std::find(conect.begin(), conect.end(), l), conect.end()) << l;
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Complete Missing Hydrogens");
    EXPECT_TRUE(MhLogged(s, "*** There are 6 missing hydrogens. ***"));
    // Both items have to be disabled after the completion; one left enabled fails the check.
    EXPECT_FALSE(s.Menu.Enabled("WirecoloredbychainID1") || s.Menu.Enabled("WirecoloredbySecondaryStructure1"));
}

// Each routine's own statement, measured on the output.
TEST(CompleteMissingHydrogens, PlacementGeometryPerRoutine) {
    {  // ethene: two trigonal hydrogens per carbon, 0.991 at 121 degrees, in the plane
        Session s;
        Build(s, {{"C", 0, 0, 0}, {"C", 1.34, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
        Complete(s);
        // Two hydrogens per carbon rather than three: with the same CONECT text as ethane, the
        // shorter distance of 1.34 instead of 1.53 decides.
        ASSERT_EQ(s.Mol.MaxAtmNum, 6);
        for (int c : {1, 2})
            for (int h : HydrogensOf(s, c)) {
                EXPECT_NEAR(MhDist(s, c, h), 0.991, 0.005);
                EXPECT_NEAR(MhAngle(s, h, c, 3 - c), 121.0, 0.3);
            }
        const std::vector<int> h1 = HydrogensOf(s, 1);
        // The plane runs through the other carbon and both hydrogens; the distance measured is
        // that of the carbon they sit on.
        EXPECT_NEAR(MhOffPlane(s, 2, h1[0], h1[1], 1), 0, 0.01);
        // What is left around a flat centre: 360 - 2 * 121 = 118.
        EXPECT_NEAR(MhAngle(s, h1[0], 1, h1[1]), 118.0, 0.5);
    }
    {  // an aromatic CH: on the far side of the partners' midpoint, in their plane
        Session s;
        const double a = 120 * std::numbers::pi / 180;
        Build(s, {{"C", 0, 0, 0}, {"C", 1.40, 0, 0}, {"C", 1.40 * std::cos(a), 1.40 * std::sin(a), 0}},
              {Conect({1, 2, 3}), Conect({2, 1}), Conect({3, 1})});
        // Indexes 1 and 2 are atoms 2 and 3. As ATOM records they are skipped by the HETATM-only
        // run, so just atom 1 is completed and the new hydrogen is atom 4.
        s.Mol.AtomRecordName[1] = s.Mol.AtomRecordName[2] = "ATOM";
        Complete(s, true);
        ASSERT_EQ(s.Mol.MaxAtmNum, 4);
        EXPECT_NEAR(MhOffPlane(s, 1, 2, 3, 4), 0, 0.005);
        // The expected length is 1.113.
        EXPECT_NEAR(MhDist(s, 1, 4), 1.59 * 0.70, 0.005);
        // With 120 degrees between the partners, a hydrogen opposite their midpoint makes (360 -
        // 120) / 2 = 120 with either.
        EXPECT_NEAR(MhAngle(s, 2, 1, 4), 120, 0.3);
    }
    {  // a hydroxyl hydrogen and an acetylenic one
        Session s;
        // The second carbon is set off by 1.2 rad, 68.8 degrees, which makes the O-C-C angle
        // 111.2, near tetrahedral. The carbon chain gives the oxygen's only partner a neighbour of
        // its own.
        Build(s, {{"O", 0, 0, 0}, {"C", 1.43, 0, 0}, {"C", 1.43 + 1.53 * std::cos(1.2), 1.53 * std::sin(1.2), 0}},
              {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})});
        s.Mol.AtomRecordName[1] = s.Mol.AtomRecordName[2] = "ATOM";
        Complete(s, true);
        ASSERT_EQ(s.Mol.MaxAtmNum, 4);
        EXPECT_NEAR(MhDist(s, 1, 4), 1.104, 0.005);
        EXPECT_NEAR(MhAngle(s, 4, 1, 2), 109.6, 0.3);
    }
    {
        Session s;
        // A bond of 1.18 with an almost straight chain, bent by less than one degree at atom 2,
        // reads as a triple bond.
        Build(s, {{"C", 0, 0, 0}, {"C", 1.18, 0, 0}, {"C", 2.64, 0.02, 0}},
              {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})});
        s.Mol.AtomRecordName[1] = s.Mol.AtomRecordName[2] = "ATOM";
        Complete(s, true);
        ASSERT_EQ(s.Mol.MaxAtmNum, 4);
        // The length follows the triple bond: 0.9 * 1.18 = 1.062.
        EXPECT_NEAR(MhDist(s, 1, 4), 0.9 * 1.18, 0.005);
        EXPECT_NEAR(MhAngle(s, 4, 1, 2), 180, 0.2);
    }
    {  // an amine: two tetrahedral hydrogens
        Session s;
        Build(s, {{"N", 0, 0, 0}, {"C", 1.47, 0, 0}, {"C", 1.47 + 1.53 * std::cos(1.2), 1.53 * std::sin(1.2), 0}},
              {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})});
        s.Mol.AtomRecordName[1] = s.Mol.AtomRecordName[2] = "ATOM";
        Complete(s, true);
        // Two new atoms on the nitrogen, serials 4 and 5; the carbons are ATOM records and get
        // none.
        ASSERT_EQ(s.Mol.MaxAtmNum, 5);
        for (int h : {4, 5}) {
            EXPECT_NEAR(MhDist(s, 1, h), 1.104, 0.005);
            EXPECT_NEAR(MhAngle(s, h, 1, 2), 109.6, 0.3);
        }
        EXPECT_NEAR(MhAngle(s, 4, 1, 5), 109.3, 0.5);
        // The old partner 2 keeps its place and the new hydrogens follow it on the nitrogen's
        // line.
        EXPECT_EQ(ConectLines(s.Mol.AtomRecordList).front(), "CONECT    1    2    4    5");
    }
}

TEST(CompleteMissingHydrogens, LoneWaterFollowsTheTemplateAndTheSeed) {
    // Gathers the distinct directions found over the seeds, to show at the end that the seed has
    // an effect.
    std::set<std::vector<long>> orientations;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Session s;
        Build(s, {{"O", 1, 2, 3}});
        Complete(s, false, seed);
        ASSERT_EQ(s.Mol.MaxAtmNum, 3);
        EXPECT_NEAR(MhDist(s, 1, 2), 0.989, 0.003);
        EXPECT_NEAR(MhDist(s, 1, 3), 0.989, 0.003);
        EXPECT_NEAR(MhAngle(s, 2, 1, 3), 104.1, 0.3);
        // Atom 3 (the higher number) is the first template point turned by
        // 90 or 180 degrees about x and then about y.
        const MhVec h = MhSub(MhPos(s, 3), MhPos(s, 1));
        bool match = false;
        for (double alpha : {90.0, 180.0})
            for (double beta : {90.0, 180.0}) {
                const double ca = std::cos(alpha * std::numbers::pi / 180), sa = std::sin(alpha * std::numbers::pi / 180);
                const double cb = std::cos(beta * std::numbers::pi / 180), sb = std::sin(beta * std::numbers::pi / 180);
                const MhVec t{0.002, -0.807, -0.572};
                // The turn about x comes first and the one about y acts on its result; swapping
                // them gives other points. For 90 and 90 degrees, (0.002, -0.807, -0.572) becomes
                // (0.002, 0.572, -0.807) and then (-0.807, 0.572, -0.002).
                const MhVec r{t.x, t.y * ca - t.z * sa, t.y * sa + t.z * ca};
                const MhVec q{r.x * cb + r.z * sb, r.y, -r.x * sb + r.z * cb};
                // The margin leaves room for coordinates rounded to three decimals.
                if (MhLen(MhSub(q, h)) < 0.002) match = true;
            }
        EXPECT_TRUE(match) << seed;
        // Whole thousandths serve as the key, so tiny floating-point differences do not count as
        // new orientations.
        orientations.insert({std::lround(h.x * 1000), std::lround(h.y * 1000), std::lround(h.z * 1000)});
        // The same seed places them the same way.
        Session again;
        Build(again, {{"O", 1, 2, 3}});
        Complete(again, false, seed);
        // Compares the full record text, which covers both hydrogens and not only the one matched
        // above.
        EXPECT_EQ(again.Mol.AtomRecordList, s.Mol.AtomRecordList);
    }
    // Twelve seeds must not all end in the same one of the four turns.
    EXPECT_GT(orientations.size(), 1u);
}

TEST(CompleteMissingHydrogens, NothingMissingLeavesTheModelAsItWas) {
    Session s;
    LoadMenuTable(s.Menu);
    Build(s, {{"C", 0, 0, 0}, {"H", 0.63, 0.63, 0.63}, {"H", -0.63, -0.63, 0.63}, {"H", -0.63, 0.63, -0.63},
              {"H", 0.63, -0.63, -0.63}},
          {Conect({1, 2, 3, 4, 5}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1})});
    // A full copy, so the comparison covers the whole model and not only its atom count.
    const Molecule before = s.Mol;
    // Limits the search below to lines written by the completion, leaving out those from the
    // setup.
    const size_t mark = s.log.Count();
    Complete(s);
    EXPECT_TRUE(s.Mol == before);
    // A run that changes nothing must not offer an undo step.
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
    const StringList lines = s.log.Since(mark);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "*** There is NO missing hydrogen. ***"), lines.end());
    EXPECT_EQ(lines.back(), "Nothing to complete: the model is left as it was.");
}

TEST(CompleteMissingHydrogens, ColouredWireAndTheAtomLimitRefuseWithoutChange) {
    {
        Session s;
        LoadMenuTable(s.Menu);
        Build(s, {{"O", 0, 0, 0}});
        // The lone oxygen would get two hydrogens otherwise, so the checked wire item is what
        // stops the run.
        s.Menu.SetChecked("RainbowWire1", true);
        const Molecule before = s.Mol;
        const size_t mark = s.log.Count();
        Complete(s);
        EXPECT_TRUE(s.Mol == before);
        // The refusal comes before anything is logged; the user sees only the message.
        EXPECT_EQ(s.log.Count(), mark);
        EXPECT_EQ(s.scripted().messages, std::vector<std::string>{kUncheckColoredWire});
    }
    {
        // 34 000 lone oxygens would become 102 000 atoms.
        Session s;
        LoadMenuTable(s.Menu);
        std::vector<TestAtom> atoms;
        // A grid of 40 by 40 per layer, 3.0 apart, so no two atoms share a place. Atom index 1641
        // falls at 3, 3, 3: column 1, row 1, layer 1.
        for (int i = 0; i < 34000; ++i) atoms.push_back({"O", 3.0 * (i % 40), 3.0 * (i / 40 % 40), 3.0 * (i / 1600)});
        Build(s, atoms);
        ASSERT_EQ(s.Mol.MaxAtmNum, 34000);
        const Molecule before = s.Mol;
        Complete(s);
        EXPECT_TRUE(s.Mol == before);
        EXPECT_FALSE(s.Menu.Enabled("Undo1"));
        ASSERT_EQ(s.scripted().messages.size(), 1u);
        // The message names the total that would result, 34000 oxygens plus 68000 hydrogens, so
        // the size is known before atoms are added.
        EXPECT_NE(s.scripted().messages[0].find("102000"), std::string::npos);
    }
}

TEST(CompleteMissingHydrogens, SingularLineAndVerboseListsAfterTheFilter) {
    // The verbose lists are written under the session's home, so each run gets a folder of its
    // own.
    TempDir home;
    Session s{home.path()};
    LoadMenuTable(s.Menu);
    s.Menu.SetChecked("Verbose1", true);
    // A hydroxyl oxygen (HETATM) on a carbon chain read as ATOM records.
    Build(s, {{"O", 0, 0, 0}, {"C", 1.43, 0, 0}, {"C", 1.43 + 1.53 * std::cos(1.2), 1.53 * std::sin(1.2), 0}},
          {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})});
    // The carbons lack hydrogens too, but as ATOM records they fall outside the HETATM-only run,
    // which leaves a single missing one.
    s.Mol.AtomRecordName[1] = s.Mol.AtomRecordName[2] = "ATOM";
    Complete(s, true);
    EXPECT_TRUE(MhLogged(s, "*** There is 1 missing hydrogen. ***"));
    StringList counts, configs;
    ASSERT_TRUE(LoadLines(home / "Work" / "NumMissH.txt", counts));
    ASSERT_TRUE(LoadLines(home / "Work" / "AtomConfig.txt", configs));
    // One line per atom of the model. The filter sets the carbons' counts to 0 instead of dropping
    // their lines, so line numbers still match atom numbers.
    EXPECT_EQ(counts, (StringList{"1", "0", "0"}));
    // The filter does not touch the configurations: the carbons keep SP3 although nothing is added
    // to them.
    EXPECT_EQ(configs, (StringList{"SP3", "SP3", "SP3"}));
}

// ---- real files -------------------------------------------------------------------------

struct LoadedSession {
    // Declared before the session because members are built in this order and the session takes
    // its path; it is also destroyed last, so the folder outlives the session.
    TempDir home;
    Session s{home.path()};
    LoadedSession() {
        LoadMenuTable(s.Menu);
        s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
        s.Menu.SetEnabled("IRCDataViewer1", false);
    }
    void Load(const fs::path& p) {
        // The loader takes its file from the session, so the name has to be set before the call.
        s.Load.CurrentFileName = p.string();
        LoadPDB(s);
    }
};

TEST(CompleteMissingHydrogens, UndoRestoresTheModelText) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    LoadedSession l;
    l.Load(SharedData("pdb/304d.pdb"));
    // Stops here if the file gave no atoms; the undo check would otherwise compare two empty
    // models.
    ASSERT_GT(l.s.Mol.MaxAtmNum, 0);
    const StringList atoms = l.s.Mol.AtomRecordList;
    const int n = l.s.Mol.MaxAtmNum;
    Complete(l.s);
    // Makes sure there is something to undo, since an unchanged model would pass the checks below
    // by itself.
    ASSERT_GT(l.s.Mol.MaxAtmNum, n);
    Undo1Click(l.s);
    EXPECT_EQ(l.s.Mol.MaxAtmNum, n);
    EXPECT_EQ(l.s.Mol.AtomRecordList, atoms);
    // The completion is a single step: one undo brings the old text back and leaves nothing more
    // to undo.
    EXPECT_FALSE(l.s.Menu.Enabled("Undo1"));
}

TEST(CompleteMissingHydrogens, HetatmOnlyCompletesExactlyTheHetatmAtomsOfAProtein) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    LoadedSession l;
    l.Load(SharedData("pdb/1DRF.pdb"));
    const Molecule before = l.s.Mol;
    const int n0 = before.MaxAtmNum;
    ASSERT_GT(n0, 1000);
    // One element longer than the atom count, so it can be indexed by atom number directly;
    // element 0 is unused.
    std::vector<bool> hetatm(size_t(n0) + 1, false);
    int hetatms = 0;
    for (int a = 1; a <= n0; ++a)
        if (before.AtomRecordName[size_t(a - 1)].str() == "HETATM") {
            hetatm[size_t(a)] = true;
            ++hetatms;
        }
    // Pins the count for this file, so a change in how records are read shows up here and not as a
    // puzzling failure below.
    ASSERT_EQ(hetatms, 291);

    Complete(l.s, true);
    const Molecule& m = l.s.Mol;
    ASSERT_GT(m.MaxAtmNum, n0);
    std::set<int> completed;
    // The hydrogens are appended, so those beyond the old count are exactly the new atoms.
    for (int h = n0 + 1; h <= m.MaxAtmNum; ++h) {
        const std::vector<int> p = Partners(m, h);
        // A hydrogen with no partner or with two would make the p[0] below meaningless.
        ASSERT_EQ(p.size(), 1u) << h;
        completed.insert(p[0]);
        EXPECT_TRUE(hetatm[size_t(p[0])]) << "hydrogen " << h << " on atom " << p[0];
    }
    // Every water oxygen got its two hydrogens; the ATOM atoms kept their
    // places and partners.
    for (int a = 1; a <= n0; ++a) {
        const size_t i = size_t(a - 1);
        // A HETATM oxygen without partners is taken for a water; it is looked up in the copy from
        // before, since by now it has its hydrogens.
        if (hetatm[size_t(a)] && before.AtomElement[i].str() == "O" && Partners(before, a).empty()) {
            EXPECT_EQ(HydrogensOf(l.s, a).size(), 2u) << a;
        }
        if (!hetatm[size_t(a)]) {
            EXPECT_EQ(Partners(m, a), Partners(before, a)) << a;
            EXPECT_NEAR(m.AtomX[i], before.AtomX[i], 1e-9);
        }
    }
    EXPECT_FALSE(completed.empty());
}

// A water read before the protein and a ligand with a gap in the serials:
// the rebuild renumbers them and puts the HETATM records after the ATOM run,
// so their serials as read name other atoms of the model.
TEST(CompleteMissingHydrogens, HetatmOnlyFollowsTheRecordsNotTheSerialsAsRead) {
    TempDir dir;
    const fs::path file = dir / "mixed.pdb";
    WriteText(file,
              "HETATM    1  O   HOH A   1       9.000   9.000   9.000  1.00  0.00           O\n"
              "ATOM      2  N   GLY A   2       0.000   0.000   0.000  1.00  0.00           N\n"
              "ATOM      3  CA  GLY A   2       1.460   0.000   0.000  1.00  0.00           C\n"
              "ATOM      4  C   GLY A   2       2.010   1.420   0.000  1.00  0.00           C\n"
              "ATOM      5  O   GLY A   2       1.250   2.390   0.000  1.00  0.00           O\n"
              "TER       6      GLY A   2\n"
              "HETATM   40  C1  LIG A   3       6.000   0.000   0.000  1.00  0.00           C\n"
              "HETATM   41  C2  LIG A   3       7.530   0.000   0.000  1.00  0.00           C\n"
              "CONECT   40   41\nCONECT   41   40\nEND\n");
    LoadedSession l;
    l.Load(file);
    // Copied after loading, so its numbers are those of the rebuilt model and not those written in
    // the file.
    const Molecule before = l.s.Mol;
    ASSERT_EQ(before.MaxAtmNum, 8);
    std::set<int> hetatm, named;
    for (int a = 1; a <= 8; ++a)
        if (before.AtomRecordName[size_t(a - 1)].str() == "HETATM") hetatm.insert(a);
    // MissingHLines holds atom numbers as text; they are collected as a set to compare them with
    // the true HETATM atoms.
    for (size_t k = 0; k < before.MissingHLines.size(); ++k) named.insert(std::stoi(std::string(before.MissingHLines[k])));
    ASSERT_EQ(hetatm.size(), 3u);
    // The two sets have to differ, or a completion that trusted the listed numbers would pass this
    // test as well.
    EXPECT_NE(named, hetatm);

    Complete(l.s, true);
    std::set<int> completed;
    // at(0) throws for a hydrogen without a partner, so an unbonded one cannot slip through.
    for (int h = 9; h <= l.s.Mol.MaxAtmNum; ++h) completed.insert(Partners(l.s.Mol, h).at(0));
    EXPECT_EQ(completed, hetatm);
    // Two hydrogens for the water and three for each carbon of the ligand, 16 atoms in all.
    EXPECT_EQ(l.s.Mol.MaxAtmNum, 8 + 2 + 3 + 3);
}

// ---- Open Babel ---------------------------------------------------------------------------

bool HaveObabel() { return std::system("command -v obabel >/dev/null 2>&1") == 0; }

// Runs a shell command; false when it fails.
bool Run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

// The heavy atoms of a structure file as a PDB file of HETATM records with
// one CONECT partner per bond (Open Babel writes a double bond twice).
bool StrippedPdb(const fs::path& source, const fs::path& out, const TempDir& dir) {
    const fs::path raw = dir / "raw.pdb";
    // The -d option removes the hydrogens the source may hold, so both programs start from the
    // same bare skeleton.
    if (!Run("obabel '" + source.string() + "' -d -opdb -O '" + raw.string() + "'")) return false;
    StringList lines;
    if (!LoadLines(raw, lines)) return false;
    std::string text;
    for (const std::string& l : lines) {
        if (l.rfind("ENDMDL", 0) == 0) break;  // the first molecule of the file
        // Only the six-character record name is replaced and the columns after it stay as they
        // are. ATOM records become HETATM as well, so all atoms are read alike.
        if (l.rfind("HETATM", 0) == 0 || l.rfind("ATOM  ", 0) == 0) text += "HETATM" + l.substr(6) + "\n";
        if (l.rfind("CONECT", 0) != 0) continue;
        std::vector<int> f;
        // Fields are five characters wide from column 6 on: the atom itself first, then its
        // partners.
        for (size_t c = 6; c + 5 <= l.size(); c += 5) {
            const std::string field = l.substr(c, 5);
            if (field.find_first_not_of(' ') == std::string::npos) break;
            const int v = std::stoi(field);
            // Drops the repeats that mark bond order: fields 1, 2, 2, 3 become 1, 2, 3. The loader
            // then has to judge double bonds from the geometry alone.
            if (std::find(f.begin(), f.end(), v) == f.end()) f.push_back(v);
        }
        std::string c = "CONECT";
        for (int v : f) c += Format("%5d", {v});
        text += c + "\n";
    }
    text += "END\n";
    WriteText(out, text);
    return true;
}

// Hydrogens per heavy atom (1..n) of Open Babel's "-h" on a PDB file.
std::vector<int> ObabelHydrogens(const fs::path& pdb, int n, const TempDir& dir) {
    const fs::path mol = dir / "h.mol";
    if (!Run("obabel '" + pdb.string() + "' -h -omol -O '" + mol.string() + "'")) return {};
    StringList lines;
    // A molfile has three header lines and then the counts line, so fewer than four lines hold
    // nothing to read.
    if (!LoadLines(mol, lines) || lines.size() < 4) return {};
    // Atom and bond counts stand in fixed columns of three characters and may touch, so they are
    // cut out by position instead of split at blanks.
    const int atoms = std::stoi(lines[3].substr(0, 3)), bonds = std::stoi(lines[3].substr(3, 3));
    std::vector<std::string> element(size_t(atoms) + 1);
    for (int i = 1; i <= atoms; ++i) {
        // The element symbol is a padded field; reading it through a stream strips the blanks, so
        // "H" compares equal below.
        std::istringstream in(lines[size_t(3 + i)].substr(31, 3));
        in >> element[size_t(i)];
    }
    std::vector<int> count(size_t(n) + 1, 0);
    for (int b = 0; b < bonds; ++b) {
        // Bond lines follow the atom lines directly: with 10 atoms the first bond is at index 14.
        const std::string& l = lines[size_t(4 + atoms + b)];
        const int x = std::stoi(l.substr(0, 3)), y = std::stoi(l.substr(3, 3));
        // A bond may name the hydrogen first or second, so both ends are tried. The limit n keeps
        // the count to the heavy atoms that were in the file.
        if (element[size_t(y)] == "H" && x <= n) ++count[size_t(x)];
        if (element[size_t(x)] == "H" && y <= n) ++count[size_t(y)];
    }
    return count;
}

TEST(CompleteMissingHydrogens, AgreesWithOpenBabelOnRealMolecules) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    if (!HaveObabel()) GTEST_SKIP() << "obabel (Open Babel) is not installed; scripts/setup installs it";
    // Molecules with measured or optimised coordinates: the rules read bond
    // lengths and angles, so sketches with bonds of 1.0 or 1.5 Angstrom
    // (mol/alanine.mol, mol2/azulene.mol2, mol/cubane.mdl) cannot be judged.
    for (const char* file : {"pdb/00T_ideal_het.pdb", "mol/nsc3dmol.mol", "mol2/adrenalin.mol2", "mol2/caffeine.mol2"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        const fs::path stripped = dir / "stripped.pdb";
        ASSERT_TRUE(StrippedPdb(SharedData(file), stripped, dir));
        LoadedSession l;
        l.Load(stripped);
        // Taken before the completion: numbers 1 to n are the heavy atoms in both programs'
        // results.
        const int n = l.s.Mol.MaxAtmNum;
        ASSERT_GT(n, 0);
        MissingHEvaluation e;
        e.OrderedConRec = CheckConRecOrdering(l.s.Mol);
        // Run separately and before the completion, because the test needs the configuration
        // judged for the bare skeleton, which the added hydrogens would change.
        EvaluateMissingHydrogens(l.s.Mol, e, false);
        const std::vector<std::string> elements = ToStrings(l.s.Mol.AtomElement);
        Complete(l.s);
        const std::vector<int> theirs = ObabelHydrogens(stripped, n, dir);
        // Catches a failed Open Babel run, which returns an empty list, before the loop indexes
        // it.
        ASSERT_EQ(theirs.size(), size_t(n) + 1);
        std::string unknown;
        for (int a = 1; a <= n; ++a) {
            const std::string_view w = e.AddHAtomConfig[size_t(a - 1)];
            // The counts are compared only where the rules settled on a hybridisation; atoms with
            // another word are collected as left open.
            if (w == "SP" || w == "SP2" || w == "SP3") {
                EXPECT_EQ(int(HydrogensOf(l.s, a).size()), theirs[size_t(a)])
                    << "atom " << a << " " << elements[size_t(a - 1)] << " " << w;
            } else {
                unknown += " " + std::to_string(a) + elements[size_t(a - 1)] + "(" + std::string(w) + ")";
                // The rules leave only these open: never a carbon.
                EXPECT_NE(elements[size_t(a - 1)], "C") << a;
                // An atom without a settled configuration must be left alone, not filled on a
                // guess.
                EXPECT_TRUE(HydrogensOf(l.s, a).empty()) << a;
            }
        }
        // Information for the reader of the test output; open atoms do not fail the test by
        // themselves.
        if (!unknown.empty()) std::printf("%s: left open:%s\n", file, unknown.c_str());
    }
}

}  // namespace
