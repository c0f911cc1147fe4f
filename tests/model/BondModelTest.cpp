// The bonds of a PDB load by the bond model: the same on every road a file
// takes (with or without its CONECT lines, with or without far waters whose
// bonds by distance rewrite the structure), with the bonds the chemistry has
// and none it has not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/Text.h"
#include "../fmo/FmoTestModels.h"
#include "fmo/panels/FmoPanelForm.h"
#include "io/SaveCommands.h"
#include "io/SessionForLoads.h"
#include "edit/AtomEdits.h"
#include "edit/IsolatedAtoms.h"
#include "model/BondRule.h"
#include "session/Settings.h"
#include "ModelTestSupport.h"
#include "TestSupport.h"

using namespace vx;

namespace {

using Pairs = std::set<std::pair<int, int>>;

struct BondCase {
    const char* file;  // in tests/data/bonds
    Pairs present, absent;
    int charge;  // the sum of the deck's fragment charges (ICHARG); kNoDeck: none made
};
// No deck: a lone haem without hydrogens, where Reset starts at atom 1, the
// NA of a pyrrole ring, and asks for the fractioning points by hand (as it
// does for the ring without its iron).
constexpr int kNoDeck = -99;

// Atom numbers as the model numbers them (a TER record takes one).
const std::vector<BondCase>& BondCases() {
    static const std::vector<BondCase> cases = {
        // Zn-SG 2.30 A and Zn-NE2 2.05 A; the His ring's 1-3 pairs (2.20 A) are none.
        {"zinc_site.pdb", {{6, 30}, {12, 30}, {22, 30}, {28, 30}, {5, 6}, {17, 18}}, {{18, 22}, {19, 20}}, -1},
        // Only the His stated: the Cys SG 1.90 A and the others 2.30 A away bond too.
        {"zinc_partial.pdb", {{6, 30}, {12, 30}, {22, 30}, {28, 30}, {27, 28}}, {{18, 22}}, -1},
        // One Fe-N stated: all four N 2.00 A from the Fe; no C-C across an N (2.20 A).
        {"haem.pdb", {{1, 25}, {6, 25}, {11, 25}, {16, 25}, {1, 2}, {2, 21}}, {{2, 3}, {1, 6}}, kNoDeck},
        // The methyl's hydrogens stated: its C-C to the cap's carbonyl (1.52 A)
        // still bonds. The load puts the ATOM lines first: the cap's HETATM
        // atoms are 10 (CH3) to 15, after the Gly and the TER's dummy.
        {"ace_cap.pdb", {{10, 11}, {10, 13}, {10, 14}, {10, 15}, {11, 12}, {1, 11}, {1, 2}}, {{11, 13}, {1, 12}}, -1},
        // A disulfide (2.04 A) no record states.
        {"disulfide.pdb", {{6, 16}, {5, 6}, {15, 16}}, {{5, 16}}, 0},
        // N (A, B) to the CA of no letter, CB to both OG; no two places of one
        // atom together, no template bond from CG B to OD1 A or ND2 A. The CB
        // with its two OG places is no carboxylate.
        {"altloc.pdb",
         {{1, 3}, {2, 3}, {6, 7}, {6, 8}, {13, 14}, {13, 15}, {14, 17}, {14, 18}, {15, 16}, {4, 9}},
         {{1, 2}, {7, 8}, {14, 15}, {15, 17}, {15, 18}, {16, 17}},
         0},
        // A His ring of 1.295 A bonds: its 1-3 pairs (2.095 A) are none.
        {"villin_his.pdb", {{3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {4, 8}}, {{4, 6}, {4, 7}, {5, 7}, {5, 8}, {6, 8}}, 0},
        // A carboxylate's oxygens 2.05 A apart are none.
        {"asp_carboxylate.pdb", {{6, 7}, {6, 8}, {5, 6}}, {{7, 8}}, -1},
        // Ca-O 2.40 A to two Asp and two waters; not to an Asp's far oxygen.
        {"calcium_site.pdb", {{7, 17}, {15, 17}, {17, 18}, {17, 21}, {6, 7}, {6, 8}, {18, 19}}, {{8, 17}, {16, 17}}, 0},
        // An alpha carbon read as calcium beside its residue's N and C bonds as
        // a carbon: to N, C and CB, not to the next N (2.47 A) or its own O
        // (2.40 A), and is no Ca2+ ion. The residues come in their numbers'
        // order: PCA 1-5, Arg 6-7.
        {"pca_alpha_carbon.pdb", {{1, 2}, {2, 3}, {2, 5}, {3, 4}, {3, 6}, {6, 7}}, {{2, 6}, {2, 4}, {1, 5}}, 0},
        // A water's charge site bonds its oxygen alone; a lone pair its oxygen,
        // not the nitrogen 1.90 A away.
        {"virtual_sites.pdb", {{1, 2}, {1, 3}, {1, 4}, {5, 6}, {5, 7}}, {{2, 4}, {3, 4}, {6, 7}, {7, 8}}, 0},
        // Two waters' oxygens 1.58 A apart, each with its two hydrogens: no O-O.
        {"waters_in_contact.pdb", {{1, 2}, {1, 3}, {4, 5}, {4, 6}}, {{1, 4}}, 0},
        // A methane's hydrogen 1.07 A from the other's carbon, 1.11 A from its
        // own: each carbon keeps its own four.
        {"methanes_in_contact.pdb", {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {6, 7}, {6, 8}, {6, 9}, {6, 10}}, {{1, 7}},
         0},
        // CHARMM names from column 13 without element columns: the side
        // chains keep their bonds (CB-SG, SG-HG1, NE-CZ, CZ-NH1, NH1-HH11).
        {"charmm_tripeptide.pdb",
         {{1, 2}, {1, 5}, {5, 7}, {7, 8}, {7, 10}, {10, 11}, {12, 14}, {14, 15}, {25, 28}, {34, 36}, {36, 37}, {36, 40},
          {37, 38}, {43, 44}, {43, 45}},
         {{7, 11}, {37, 40}, {44, 45}},
         1},
        // GROMACS names with four TIP4P waters: each charge site MW bonds its
        // own oxygen alone.
        {"tip4p_peptide.pdb",
         {{7, 10}, {10, 11}, {36, 37}, {47, 48}, {47, 49}, {47, 50}, {51, 54}, {59, 62}},
         {{48, 50}, {49, 50}, {50, 51}, {50, 54}},
         1},
    };
    return cases;
}

// The fixture's lines without their CONECT records where asked, with
// `waters` waters 30 A and more away (no CONECT records) after the atoms.
StringList Variant(const StringList& file, bool conect, int waters) {
    StringList atoms, bonds;
    int last = 0;
    for (const std::string& l : file) {
        if (l.starts_with("END")) continue;
        if (l.starts_with("CONECT")) {
            if (conect) bonds.push_back(l);
            continue;
        }
        if (l.starts_with("ATOM") || l.starts_with("HETATM") || l.starts_with("TER")) ++last;
        atoms.push_back(l);
    }
    const StringList far = vxtest::FarWaters(last + 1, waters, 30.0, 'W', 500);
    atoms.insert(atoms.end(), far.begin(), far.end());
    atoms.insert(atoms.end(), bonds.begin(), bonds.end());
    atoms.push_back("END");
    return atoms;
}

// The deck of the model on panel `form` after Reset, Peptide (then Skip for
// a file of no amino acid), Find Group Member and Charge, Make FMO Input;
// empty where a step is not open.
StringList PanelDeck(vxtest::SaveSession& t, const char* form, bool peptide = true) {
    t.s.Set.Gamess = t.home.path().string();
    t.s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(t.s, form);
    if (!f) return {};
    f->Click(f->Button7);
    f->Click(f->Button4);
    if (!peptide) f->Click(f->Button14);
    if (!f->Button3.Enabled) return {};
    f->Click(f->Button3);
    if (!f->Button8.Enabled) return {};
    const auto deck = t.home / "fixture.inp";
    t.s.scripted().fileNames = {deck.string()};
    t.s.scripted().answers = {Answer::Yes};  // to a box on odd electrons, should one come
    f->Click(f->Button8);
    return std::filesystem::exists(deck) ? SplitLines(vxtest::ReadAll(deck)) : StringList{};
}

int FixtureAtoms(const StringList& file) {
    int n = 0;
    for (const std::string& l : file) n += l.starts_with("ATOM") || l.starts_with("HETATM") || l.starts_with("TER");
    return n;
}

}  // namespace

TEST(BondModel, TheSameBondsOnEveryRoadAndTheChemistrysBondsOnly) {
    for (const BondCase& c : BondCases()) {
        SCOPED_TRACE(c.file);
        StringList file;
        ASSERT_TRUE(LoadLines(vxtest::TestData(std::string("bonds/") + c.file), file));
        const int n = FixtureAtoms(file);
        const bool peptide = std::any_of(file.begin(), file.end(), [](const std::string& l) { return l.starts_with("ATOM"); });
        std::map<std::string, Pairs> roads;
        for (const bool conect : {true, false})
            for (const int waters : {0, 25})
            for (const bool ahead : {false, true}) {
                const std::string road = std::string(conect ? "CONECT" : "no CONECT") + ", " + IntToStr(waters) +
                                         " waters" + (ahead ? ", searched ahead" : "");
                SCOPED_TRACE(road);
                vxtest::SaveSession t;
                // The search on a thread of its own, as a large load has it.
                if (ahead) t.s.Rebuild.DistanceSearchAhead = RebuildState::SearchAhead::Always;
                t.Load(t.Write("fixture.pdb", Variant(file, conect, waters)));
                EXPECT_EQ(t.s.Rebuild.SearchesTakenAhead, ahead ? 1 : 0);
                const Molecule& m = t.s.Mol;
                ASSERT_EQ(m.MaxAtmNum, n + 3 * waters);
                if (waters > 0) {
                    EXPECT_TRUE(t.s.log.Contains("Making bond to isolated atom..."));
                }
                Pairs site;
                std::map<int, int> hydrogenBonds;
                for (const auto& [a, b] : vxtest::BondSet(m)) {
                    if (b <= n) site.emplace(a, b);
                    else if (a <= n) ADD_FAILURE() << "a bond to a far water: " << a << "-" << b;
                    for (const int h : {a, b})
                        if (m.AtomElement[size_t(h) - 1] == "H") ++hydrogenBonds[h];
                }
                for (const auto& p : c.present) EXPECT_TRUE(site.count(p)) << "no bond " << p.first << "-" << p.second;
                for (const auto& p : c.absent) EXPECT_FALSE(site.count(p)) << "a bond " << p.first << "-" << p.second;
                for (const auto& [h, k] : hydrogenBonds) EXPECT_EQ(k, 1) << "hydrogen #" << h;
                roads[road] = site;
                if (c.charge == kNoDeck) continue;

                // The deck's charges on that road: Reset, Peptide (then Skip for
                // a file of no amino acid), Find Group Member and Charge, Make
                // FMO Input.
                EXPECT_EQ(vxtest::DeckChargeSum(PanelDeck(t, "Form156", peptide)), c.charge);
            }
        for (const auto& [road, bonds] : roads) EXPECT_EQ(bonds, roads.begin()->second) << road;
    }
}

// The reach of the model by element pair (atomic numbers): the 2.1 A of
// ordinary pairs, the covalent radii below it, a metal's coordination.
TEST(BondModel, ReachByElements) {
    const Settings set;
    struct Reach {
        int a, b;
        double bonded, apart;  // a distance they bond at (0: none), one they do not
    };
    const Reach table[] = {
        {6, 6, 1.90, 2.00},    // C-C: radii 1.52 + 0.45
        {6, 7, 1.90, 2.095},   // the villin His CG-NE2
        {8, 8, 1.45, 2.05},    // a peroxide bonds, a carboxylate's oxygens not
        {8, 8, 1.21, 1.00},    // nor two waters' oxygens at a clash
        {16, 16, 2.20, 2.60},  // a disulfide, longer than the criterion
        {30, 16, 2.40, 2.70},  // Zn-S
        {26, 7, 2.10, 2.40},   // Fe-N
        {20, 8, 2.60, 2.75},   // Ca-O
        {12, 8, 2.30, 2.45},   // Mg-O
        {30, 6, 2.05, 2.15},   // a metal to a carbon: an ordinary pair
        {1, 8, 1.00, 1.45},    // O-H, not a short hydrogen bond
        {1, 30, 0, 1.60},      // never a metal's hydrogen
        {1, 1, 0, 0.74},       // never two hydrogens
        {6, 6, 1.20, 0.90},    // a clash is no bond
        {kVirtualSite, 8, 0.15, 1.10},
        {kVirtualSite, 1, 0, 0.87},
        {kVirtualSite, kVirtualSite, 0, 0.5},
        // An element the model does not know: the criterion, no virtual site.
        {kUnknownElement, 6, 2.05, 2.15},
        {kUnknownElement, 1, 1.40, 1.55},
        {kUnknownElement, kUnknownElement, 1.50, 2.15},
        {kUnknownElement, kVirtualSite, 0, 0.5},
        {kUnknownElement, 10, 0, 1.5},
        {0, 6, 0, 1.0},        // a dummy
        {10, 6, 0, 1.5},       // a noble gas
    };
    for (const Reach& r : table) {
        SCOPED_TRACE(IntToStr(r.a) + "-" + IntToStr(r.b));
        if (r.bonded > 0) {
            EXPECT_TRUE(BondedByChemistry(set, r.bonded, r.a, r.b));
            EXPECT_TRUE(BondedByChemistry(set, r.bonded, r.b, r.a));
        }
        EXPECT_FALSE(BondedByChemistry(set, r.apart, r.a, r.b));
        EXPECT_FALSE(BondedByChemistry(set, r.apart, r.b, r.a));
    }
    // Two places of one atom never; a letter beside none always.
    EXPECT_FALSE(BondedByChemistry(set, 1.5, 6, 6, 'A', 'B'));
    EXPECT_TRUE(BondedByChemistry(set, 1.5, 6, 6, 'A', ' '));
    EXPECT_TRUE(BondedByChemistry(set, 1.5, 6, 6, 'B', 'B'));
}

// Reset on a lone haem without hydrogens starts its first domain at atom 1,
// the NA of a pyrrole ring, and the walk from it comes back to it through the
// ring: an invalid pair, with or without the iron and its four bonds (the
// metal's bonds make no fractioning point invalid).
TEST(BondModel, LoneHaemResetStopsAtItsPyrroleNotItsIron) {
    StringList file;
    ASSERT_TRUE(LoadLines(vxtest::TestData("bonds/haem.pdb"), file));
    for (const bool iron : {true, false}) {
        SCOPED_TRACE(iron ? "with Fe" : "without Fe");
        StringList lines;
        for (const std::string& l : file) {
            if (!iron && (l.find(" FE ") != std::string::npos || l.starts_with("CONECT   25"))) continue;
            lines.push_back(!iron && l.starts_with("CONECT    1 ") ? l.substr(0, 21) : l);
        }
        vxtest::SaveSession t;
        t.Load(t.Write("haem.pdb", lines));
        ASSERT_EQ(t.s.Mol.MaxAtmNum, iron ? 25 : 24);
        t.s.Windows.FMOPanelOpen = true;
        FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
        ASSERT_TRUE(f);
        f->Click(f->Button7);
        EXPECT_TRUE(t.s.log.Contains("$$$$$ Invalid fractioning points found : 1 --- 2"));
        EXPECT_TRUE(f->InvalidFPFound);
    }
}

// No atom takes partners by distance past its element's valence, whatever
// the order of the atoms: a water's oxygen already holding its hydrogens
// takes no second water (1.58 A), a carbonyl O no water O (1.57 A), a
// hydrogen of one methane nearer the other's carbon (1.07 A) than its own
// (1.11 A) stays on its own; a water bound to a zinc keeps its hydrogens and
// the zinc; bonds the model holds take their places first.
TEST(BondModel, NoPartnerPastTheValenceInAnyAtomOrder) {
    struct Atom {
        int z;
        double x, y, zc;
    };
    using PairList = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::vector<Atom> atoms;
        PairList held, found, kept;
    } cases[] = {
        {"two waters", {{8, 0, 0, 0}, {1, -0.586, 0.757, 0}, {1, -0.586, -0.757, 0}, {8, 1.58, 0, 0},
                        {1, 2.166, 0, 0.757}, {1, 2.166, 0, -0.757}},
         {}, {{0, 1}, {0, 2}, {0, 3}, {3, 4}, {3, 5}}, {{0, 1}, {0, 2}, {3, 4}, {3, 5}}},
        {"a carbonyl O held, a water O", {{6, -1.23, 0, 0}, {8, 0, 0, 0}, {8, 1.57, 0, 0}, {1, 1.9, 0.9, 0},
                                          {1, 1.9, -0.9, 0}},
         {{0, 1}}, {{1, 2}, {2, 3}, {2, 4}}, {{2, 3}, {2, 4}}},
        {"two methanes", {{6, 0, 0, 0}, {1, 0.641, 0.641, 0.641}, {1, 0.641, -0.641, -0.641},
                          {1, -0.641, 0.641, -0.641}, {1, -0.641, -0.641, 0.641}, {6, -2.18, 0, 0},
                          {1, -1.07, 0, 0}, {1, -2.55, 1.047, 0}, {1, -2.55, -0.523, 0.906},
                          {1, -2.55, -0.523, -0.906}},
         {}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 6}, {5, 6}, {5, 7}, {5, 8}, {5, 9}},
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {5, 6}, {5, 7}, {5, 8}, {5, 9}}},
        {"a water on a zinc", {{30, 0, 0, 0}, {8, 2.05, 0, 0}, {1, 2.4, 0.9, 0}, {1, 2.4, -0.9, 0}},
         {}, {{0, 1}, {1, 2}, {1, 3}}, {{0, 1}, {1, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t n = c.atoms.size();
        // The atoms as listed, then in the reverse order.
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(reversed ? "reversed" : "as listed");
            auto at = [&](int i) { return reversed ? int(n) - 1 - i : i; };
            auto mapped = [&](const PairList& pairs) {
                PairList out;
                for (const auto& [i, j] : pairs) out.emplace_back(std::min(at(i), at(j)), std::max(at(i), at(j)));
                std::sort(out.begin(), out.end());
                return out;
            };
            std::vector<int> z(n);
            std::vector<double> x(n), y(n), zc(n);
            for (size_t i = 0; i < n; ++i) {
                const size_t k = size_t(at(int(i)));
                z[k] = c.atoms[i].z, x[k] = c.atoms[i].x, y[k] = c.atoms[i].y, zc[k] = c.atoms[i].zc;
            }
            EXPECT_EQ(PairsWithinValence(z, {}, mapped(c.held), mapped(c.found), x, y, zc), mapped(c.kept));
        }
    }
}

// "Missing Bonds" keeps the bonds the model holds (the zinc's four, stated
// or found by the load; the disulfide the load found) and adds back a bond
// the user deleted.
TEST(BondModel, MissingBondsKeepsTheMetalBondsAndTheDisulfideAndAddsADeletedBond) {
    StringList file;
    ASSERT_TRUE(LoadLines(vxtest::TestData("bonds/zinc_and_disulfide.pdb"), file));
    for (const bool conect : {true, false}) {
        SCOPED_TRACE(conect ? "CONECT" : "no CONECT");
        StringList lines;
        for (const std::string& l : file)
            if (conect || !l.starts_with("CONECT")) lines.push_back(l);
        vxtest::SaveSession t;
        t.Load(t.Write("site.pdb", lines));
        const Molecule& m = t.s.Mol;
        int zinc = 0;
        for (int i = 1; i <= m.MaxAtmNum; ++i)
            if (m.AtomElement[size_t(i) - 1] == "Zn" || m.AtomElement[size_t(i) - 1] == "ZN") zinc = i;
        ASSERT_GT(zinc, 0);
        auto zincBonds = [&](const Pairs& bonds) {
            return std::count_if(bonds.begin(), bonds.end(),
                                 [&](const auto& p) { return p.first == zinc || p.second == zinc; });
        };
        auto disulfides = [&](const Pairs& bonds) {
            return std::count_if(bonds.begin(), bonds.end(), [&](const auto& p) {
                return m.AtomElement[size_t(p.first) - 1] == "S" && m.AtomElement[size_t(p.second) - 1] == "S";
            });
        };
        const Pairs loaded = vxtest::BondSet(m);
        ASSERT_EQ(zincBonds(loaded), 4);
        ASSERT_EQ(disulfides(loaded), 1);
        ASSERT_TRUE(loaded.count({1, 2}));
        ExecDeleteBond(t.s, 1, 2);
        ASSERT_FALSE(vxtest::BondSet(t.s.Mol).count({1, 2}));
        CompleteMissingBonds1Click(t.s);
        EXPECT_TRUE(t.s.log.Contains("Making bond to isolated atom..."));
        EXPECT_EQ(vxtest::BondSet(t.s.Mol), loaded);
    }
}

namespace {

constexpr const char* kFourSites =
    "Make FMO Input : 4 virtual sites (extra points of waters, lone pairs, Drude particles) left out of the deck; "
    "its atoms are numbered without them.";

// The lines of a deck's group `name` (" $FMOXYZ"), without its head and $END.
StringList GroupLines(const StringList& deck, const std::string& name) {
    StringList lines;
    bool in = false;
    for (const std::string& l : deck) {
        if (l == name) {
            in = true;
            continue;
        }
        if (in && l.starts_with(" $END")) break;
        if (in) lines.push_back(l);
    }
    return lines;
}

// The members of every INDAT entry of the deck's $FMO group, in order.
std::vector<std::vector<int>> IndatMembers(const StringList& deck) {
    std::vector<std::vector<int>> fragments;
    bool in = false;
    std::vector<int> current;
    for (const std::string& l : deck) {
        if (l.find("INDAT(1)=") != std::string::npos) {
            in = true;
            continue;
        }
        if (!in) continue;
        if (l.find('=') != std::string::npos || l.starts_with(" $END")) break;
        std::istringstream read(l);
        for (int v = 0; read >> v;) {
            if (v == 0) {
                fragments.push_back(current);
                current.clear();
            } else if (v < 0) {
                for (int a = current.back() + 1; a <= -v; ++a) current.push_back(a);
            } else {
                current.push_back(v);
            }
        }
    }
    return fragments;
}

}  // namespace

// The four charge sites of TIP4P waters beside a peptide named as GROMACS
// names it: no element, one bond each to its oxygen, and no place in the
// deck: $FMOXYZ and INDAT number the other atoms from 1 without a gap, $DATA
// holds no entry for them, and the worksheet says how many were left out.
TEST(BondModel, VirtualSitesStayOutOfTheDeck) {
    vxtest::SaveSession t;
    t.Load(vxtest::TestData("bonds/tip4p_peptide.pdb"));
    const Molecule& m = t.s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 62);
    for (const int site : {50, 54, 58, 62}) {
        EXPECT_EQ(m.AtomElement[size_t(site) - 1], "EP") << site;
        EXPECT_EQ(vxtest::Partners(m, site), std::vector<int>{site - 3}) << site;
    }
    EXPECT_EQ(m.AtomElement[36], "N");   // NH1
    EXPECT_EQ(m.AtomElement[9], "S");    // SG
    EXPECT_EQ(m.AtomElement[46], "O");   // OW

    const StringList deck = PanelDeck(t, "Form156");
    ASSERT_FALSE(deck.empty());
    EXPECT_EQ(vxtest::DeckChargeSum(deck), 1);

    const StringList xyz = GroupLines(deck, " $FMOXYZ");
    int expected = 0;
    for (int a = 1; a <= m.MaxAtmNum; ++a) expected += m.AtomElement[size_t(a) - 1] != "EP";
    ASSERT_EQ(int(xyz.size()), expected);
    for (size_t k = 0; k < xyz.size(); ++k) {
        std::istringstream read(xyz[k]);
        int number = 0;
        std::string element;
        read >> number >> element;
        EXPECT_EQ(number, int(k) + 1);
        EXPECT_NE(element, "EP");
        EXPECT_NE(element, "MW");
    }
    // Every deck atom in exactly one fragment; the waters' oxygens follow the peptide.
    std::vector<int> seen;
    for (const std::vector<int>& frag : IndatMembers(deck)) seen.insert(seen.end(), frag.begin(), frag.end());
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(static_cast<size_t>(expected), 0);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(seen, all);
    for (const std::string& l : GroupLines(deck, " $DATA")) EXPECT_EQ(l.find(" EP"), std::string::npos) << l;
    EXPECT_TRUE(t.s.log.Contains(kFourSites));

    // Saved (the sites stated "EP", the TER's dummy left out) and read
    // again: the same sites, each bonded to its oxygen alone, the same bonds.
    const size_t bonds = vxtest::BondSet(m).size();
    t.s.scripted().fileNames = {(t.home / "saved.pdb").string()};
    SaveAsPDBClick(t.s);
    ASSERT_EQ(t.s.Load.CurrentFileName, (t.home / "saved.pdb").string());
    ASSERT_EQ(m.MaxAtmNum, 61);
    EXPECT_EQ(vxtest::BondSet(m).size(), bonds);
    for (const int site : {49, 53, 57, 61}) {
        EXPECT_EQ(m.AtomElement[size_t(site) - 1], "EP") << site;
        EXPECT_EQ(vxtest::Partners(m, site), std::vector<int>{site - 3}) << site;
    }
}

// The fixtures of molecular-dynamics names: every atom the element a chemist
// gives it (no two-letter element, none unknown), every bond the chemistry
// has and no other (44 in the Cys-Gly-Arg; each water two O-H and its site's
// one bond), and a deck without a word of virtual sites where there are none.
TEST(BondModel, MolecularDynamicsNamesGiveTheChemistrysElementsAndBonds) {
    const struct {
        const char* file;
        std::map<std::string, int> elements;
        int bonds;
        const char* sites;  // the deck's line of virtual sites, "" for none
    } cases[] = {
        {"charmm_tripeptide.pdb", {{"C", 11}, {"H", 23}, {"N", 6}, {"O", 4}, {"S", 1}}, 44, ""},
        {"tip4p_peptide.pdb", {{"C", 11}, {"H", 31}, {"N", 6}, {"O", 8}, {"S", 1}, {"EP", 4}, {"Du", 1}}, 56,
         kFourSites},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        vxtest::SaveSession t;
        t.Load(vxtest::TestData(std::string("bonds/") + c.file));
        std::map<std::string, int> elements;
        for (int a = 0; a < t.s.Mol.MaxAtmNum; ++a) ++elements[t.s.Mol.AtomElement[size_t(a)].str()];
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(int(vxtest::BondSet(t.s.Mol).size()), c.bonds);
        const StringList deck = PanelDeck(t, "Form140");
        ASSERT_FALSE(deck.empty());
        EXPECT_EQ(vxtest::DeckChargeSum(deck), 1);
        EXPECT_EQ(int(GroupLines(deck, " $FMOXYZ").size()), t.s.Mol.MaxAtmNum - (c.sites[0] ? 4 : 0));
        const bool said = std::any_of(t.s.log.Lines().begin(), t.s.log.Lines().end(),
                                      [](const std::string& l) { return l.find("virtual site") != std::string::npos; });
        EXPECT_EQ(said, c.sites[0] != 0);
        if (c.sites[0]) {
            EXPECT_TRUE(t.s.log.Contains(c.sites));
        }
    }
}

// What molecular-dynamics and neutron files hold, as a chemist reads it:
// five-site waters (M1, M2), Drude particles (on their atoms, named after
// them or not: DOT2 on OXT), deuterium with and without element columns, and
// ligand elements without element columns (gemmi reads the same elements;
// Open Babel reads AS as S). Per file: the elements, the bonds, and the 5.5
// deck: fragments, charge, $FMOXYZ without a site, an X or a D, and the
// remark after $DATA. The Drude and the deuterated files give the fragments
// and charges of the plain Cys-Gly-Arg; a deuterated deck is the H copy's,
// card for card.
TEST(BondModel, SitesIsotopesAndLigandElementsAsAChemistReadsThem) {
    const struct {
        const char* file;
        std::map<std::string, int> elements;
        int bonds, fragments, charge;
        const char* remark;  // a line the deck's remark after $DATA holds, "" for none
    } cases[] = {
        {"charmm_tripeptide.pdb", {{"C", 11}, {"H", 23}, {"N", 6}, {"O", 4}, {"S", 1}}, 44, 3, 1, ""},
        {"tip5p_waters.pdb", {{"O", 10}, {"H", 20}, {"EP", 20}}, 40, 10, 0,
         "! 20 virtual sites of the model (extra points of waters, lone pairs, Drude particles) left out;"},
        {"drude_tripeptide.pdb", {{"C", 11}, {"H", 23}, {"N", 6}, {"O", 4}, {"S", 1}, {"EP", 22}}, 66, 3, 1,
         "! 22 virtual sites of the model (extra points of waters, lone pairs, Drude particles) left out;"},
        {"deuterated_tripeptide.pdb", {{"C", 11}, {"D", 23}, {"N", 6}, {"O", 4}, {"S", 1}}, 44, 3, 1,
         "! 23 deuterium atoms written as H (nuclear charge 1; isotope masses go in $MASS)."},
        {"deuterated_tripeptide_elements.pdb", {{"C", 11}, {"D", 23}, {"N", 6}, {"O", 4}, {"S", 1}}, 44, 3, 1,
         "! 23 deuterium atoms written as H (nuclear charge 1; isotope masses go in $MASS)."},
        {"ligand_elements.pdb",
         {{"As", 2}, {"C", 14}, {"Cl", 2}, {"Ge", 1}, {"N", 3}, {"O", 3}, {"Pt", 1}, {"S", 1}, {"Si", 1}}, 23, 0, 0,
         ""},
    };
    StringList plain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        vxtest::SaveSession t;
        t.Load(vxtest::TestData(std::string("bonds/") + c.file));
        const Molecule& m = t.s.Mol;
        std::map<std::string, int> elements;
        for (int a = 0; a < m.MaxAtmNum; ++a) {
            std::string e = m.AtomElement[size_t(a)].str();
            if (e.size() == 2) e[1] = char(std::tolower(static_cast<unsigned char>(e[1])));
            ++elements[e == "Ep" ? "EP" : e];
        }
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(int(vxtest::BondSet(m).size()), c.bonds);
        // Each site bonded to its own atom alone, never between waters.
        for (int a = 1; a <= m.MaxAtmNum; ++a)
            if (m.AtomElement[size_t(a - 1)] == "EP") {
                const std::vector<int> p = vxtest::Partners(m, a);
                ASSERT_EQ(p.size(), 1u) << a;
                EXPECT_NE(m.AtomElement[size_t(p[0] - 1)], "EP") << a;
            }
        if (!c.fragments) continue;
        const StringList deck = PanelDeck(t, "Form156");
        ASSERT_FALSE(deck.empty()) << JoinLines(t.s.scripted().messages, "\n");
        EXPECT_TRUE(t.s.scripted().questions.empty()) << t.s.scripted().questions.front();
        EXPECT_EQ(int(IndatMembers(deck).size()), c.fragments);
        EXPECT_EQ(vxtest::DeckChargeSum(deck), c.charge);
        for (const std::string& l : GroupLines(deck, " $FMOXYZ")) {
            std::istringstream read(l);
            std::string number, element;
            read >> number >> element;
            EXPECT_TRUE(element != "EP" && element != "X" && element != "D" && element != "M1") << l;
        }
        // A site by its atom is no close contact.
        EXPECT_FALSE(t.s.log.Contains("### Small Interatomic Distance Encountered! ###"));
        const bool remarked = std::find(deck.begin(), deck.end(), c.remark) != deck.end();
        EXPECT_EQ(remarked, c.remark[0] != 0) << c.remark;
        // The deuterated decks: the H copy's, card for card, the title and the remark left aside.
        StringList cards;
        for (const std::string& l : deck)
            if (!l.starts_with("!") && !l.starts_with(" FMO calculation")) cards.push_back(l);
        if (std::string(c.file) == "charmm_tripeptide.pdb") plain = cards;
        if (std::string(c.file).starts_with("deuterated")) {
            EXPECT_EQ(cards, plain);
        }
    }
}
