// How many hydrogens an atom lacks, and its configuration word, for small
// geometries on both sides of every length and angle threshold; the ordered
// connectivity against a direct search.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "prep/MissingHydrogens.h"
#include "edit/EditTestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

// Converts the degrees used in the case tables to the radians that std::cos and std::sin take.
constexpr double kRad = std::numbers::pi / 180;

// A point `d` from `from` along the direction at `deg` degrees in the xy plane.
TestAtom RulesAt(const std::string& e, const TestAtom& from, double d, double deg, double z = 0) {
    // z is an offset from the start atom, not an absolute height, so with the default the new
    // point stays in the plane of `from`.
    return {e, from.x + d * std::cos(deg * kRad), from.y + d * std::sin(deg * kRad), from.z + z};
}
TestAtom Origin(const std::string& e) { return {e, 0, 0, 0}; }
// Tetrahedral directions.
TestAtom Tetra(const std::string& e, const TestAtom& c, double d, int k) {
    // Each row has length sqrt(3), hence the division below. Any two rows have the dot product -1,
    // so the cosine between them is -1/3 and the angle 109.47 degrees. k must lie in 0 to 3.
    static const double t[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    const double f = d / std::sqrt(3.0);
    return {e, c.x + f * t[k][0], c.y + f * t[k][1], c.z + f * t[k][2]};
}

// One geometry and the answer expected for one of its atoms. The CONECT numbers and `atom` count
// from 1 in the order of `atoms`, so the test subtracts 1 before it indexes the result vectors.
struct RulesCase {
    std::string what;
    std::vector<TestAtom> atoms;
    StringList conect;
    int atom;  // the atom judged
    int count;
    std::string config;
};

// Atom 1 bonded to atom 2 at `d`; atom 2 bonded on to atom 3 at 1.53, the
// angle 1-2-3 being `angle`.
RulesCase Terminal(const std::string& what, const std::string& e, double d, double angle, int count, std::string config,
              const std::string& partner = "C") {
    // The partner sits at the origin with atom 1 at 0 degrees and atom 3 at `angle` degrees, so
    // the angle at atom 2 is exactly the argument. Atom 3 is a carbon whatever the partner is.
    const TestAtom b = Origin(partner);
    return {what,
            {RulesAt(e, b, d, 0), b, RulesAt("C", b, 1.53, angle)},
            {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})},
            1,
            count,
            std::move(config)};
}

// Atom 1 at the origin with partners 2 and 3 at d2 and d3, `angle` apart.
RulesCase TwoPartners(const std::string& what, const std::string& e, const std::string& e2, double d2, const std::string& e3,
                 double d3, double angle, int count, std::string config) {
    // Here the judged atom itself is the vertex, so `angle` is measured at atom 1, whereas
    // Terminal measures it at the partner.
    const TestAtom a = Origin(e);
    return {what,
            {a, RulesAt(e2, a, d2, 0), RulesAt(e3, a, d3, angle)},
            {Conect({1, 2, 3}), Conect({2, 1}), Conect({3, 1})},
            1,
            count,
            std::move(config)};
}

// A carbon with three partners at d1..d3, tetrahedral or in one plane.
RulesCase ThreePartners(const std::string& what, std::array<std::string, 3> e, std::array<double, 3> d, bool planar,
                   int count, std::string config, const std::string& centre = "C") {
    const TestAtom c = Origin(centre);
    std::vector<TestAtom> atoms{c};
    // The planar form uses 0, 120 and 240 degrees. The other form fills three tetrahedral corners
    // and leaves the fourth empty, where a hydrogen would go. Distances are the same in both, so a
    // pair of cases can differ in shape alone.
    for (int k = 0; k < 3; ++k) atoms.push_back(planar ? RulesAt(e[k], c, d[k], 120.0 * k) : Tetra(e[k], c, d[k], k));
    return {what, atoms, {Conect({1, 2, 3, 4}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1})}, 1, count,
            std::move(config)};
}

// An oxygen on atom 2, which has two more partners (atoms 3, 4) in one
// plane with it; the angle O-2-3 is `angle`, 3 and 4 of elements e3, e4.
RulesCase OxygenOn(const std::string& what, const std::string& e2, double d, double angle, const std::string& e3,
              const std::string& e4, int count, std::string config) {
    // Atoms 3 and 4 lie at plus and minus `angle` from the oxygen's direction. With 120 all three
    // angles at atom 2 are 120; with 109.5 the one between atoms 3 and 4 opens to 141.
    const TestAtom b = Origin(e2);
    return {what,
            {RulesAt("O", b, d, 0), b, RulesAt(e3, b, 1.45, angle), RulesAt(e4, b, 1.45, -angle)},
            {Conect({1, 2}), Conect({2, 1, 3, 4}), Conect({3, 2}), Conect({4, 2})},
            1,
            count,
            std::move(config)};
}

// Most thresholds are pinned by neighbouring rows that change one quantity and expect different
// answers. When a limit moves, the row that fails names the side that was crossed.
std::vector<RulesCase> Cases() {
    std::vector<RulesCase> v;
    // ---- carbon
    {
        const TestAtom c = Origin("C");
        // A full valence gives the count 0 but still a configuration word, so the word must not be
        // derived from the count.
        v.push_back({"methyl with its hydrogens",
                     {c, Tetra("C", c, 1.53, 0), Tetra("H", c, 1.09, 1), Tetra("H", c, 1.09, 2), Tetra("H", c, 1.09, 3)},
                     {Conect({1, 2, 3, 4, 5}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1})},
                     1,
                     0,
                     "SP3"});
    }
    v.push_back(Terminal("bare methyl carbon", "C", 1.53, 109.5, 3, "SP3"));
    v.push_back(Terminal("terminal carbon 1.34", "C", 1.34, 120, 2, "SP2"));
    // This row and the next bracket the length limit for a terminal carbon: 1.37 still lacks two
    // hydrogens as SP2, 1.39 lacks three as SP3.
    v.push_back(Terminal("terminal carbon 1.37", "C", 1.37, 120, 2, "SP2"));
    v.push_back(Terminal("terminal carbon 1.39", "C", 1.39, 120, 3, "SP3"));
    v.push_back(Terminal("linear chain end 1.18", "C", 1.18, 175, 1, "SP"));
    // A nearly straight chain is not enough for SP. At 175 degrees 1.18 gives SP but 1.25 gives
    // SP2, and the next two rows show that 1.18 also needs an angle above a limit between 169.5
    // and 170.5.
    v.push_back(Terminal("linear chain end 1.25", "C", 1.25, 175, 2, "SP2"));
    v.push_back(Terminal("chain end at 169.5 degrees", "C", 1.18, 169.5, 2, "SP2"));
    v.push_back(Terminal("chain end at 170.5 degrees", "C", 1.18, 170.5, 1, "SP"));
    // The partner has no further partner here, so there is no angle to measure and the answer has
    // to come without one.
    v.push_back({"isolated C-C pair", {Origin("C"), {"C", 1.53, 0, 0}}, {Conect({1, 2}), Conect({2, 1})}, 1, 3, "SP3"});
    v.push_back(ThreePartners("three heavy partners", {"C", "C", "C"}, {1.52, 1.53, 1.54}, false, 1, "SP3"));
    v.push_back(ThreePartners("three heavy partners in a plane", {"C", "C", "C"}, {1.52, 1.53, 1.54}, true, 0, "SP2"));
    // One short bond outweighs the shape: the partners are tetrahedral, as in the SP3 row above,
    // yet 1.37 makes the carbon SP2 with nothing missing.
    v.push_back(ThreePartners("one partner at 1.37", {"C", "C", "C"}, {1.37, 1.53, 1.54}, false, 0, "SP2"));
    // With one hydrogen the middle one of the three lengths decides. Sorted they are 1.09, 1.40,
    // 1.53 here and 1.09, 1.38, 1.53 in the next row, and only the second is SP2.
    v.push_back(ThreePartners("one H, middle 1.40", {"H", "C", "C"}, {1.09, 1.40, 1.53}, false, 1, "SP3"));
    v.push_back(ThreePartners("one H, middle 1.38", {"H", "C", "C"}, {1.09, 1.38, 1.53}, false, 0, "SP2"));
    // The shapes run against the answers in this pair: the planar carbon is SP3 and the
    // tetrahedral one SP2. With two hydrogens the length to the heavy partner decides, not the
    // plane.
    v.push_back(ThreePartners("two H, longest 1.40", {"H", "H", "C"}, {1.09, 1.09, 1.40}, true, 1, "SP3"));
    v.push_back(ThreePartners("two H, longest 1.38", {"H", "H", "C"}, {1.09, 1.09, 1.38}, false, 0, "SP2"));
    v.push_back(TwoPartners("CH2 between carbons", "C", "C", 1.53, "C", 1.53, 109.5, 2, "SP3"));
    v.push_back(TwoPartners("aromatic CH", "C", "C", 1.40, "C", 1.40, 120, 1, "SP2"));
    // The angle is 120 as in the aromatic row, but the shorter bond has grown from 1.40 to 1.42,
    // which is enough to turn SP2 into SP3 and one missing hydrogen into two.
    v.push_back(TwoPartners("shorter bond 1.42", "C", "C", 1.42, "C", 1.50, 120, 2, "SP3"));
    v.push_back(TwoPartners("linear carbon", "C", "C", 1.20, "C", 1.46, 179, 0, "SP"));
    v.push_back(TwoPartners("one H, other bond 1.50", "C", "H", 1.09, "C", 1.50, 110, 2, "SP3"));
    v.push_back(TwoPartners("one H, other bond 1.34", "C", "H", 1.09, "C", 1.34, 120, 1, "SP2"));
    v.push_back({"carbon alone", {Origin("C")}, {}, 1, 0, ""});
    // ---- nitrogen
    v.push_back(ThreePartners("tertiary amine", {"C", "C", "C"}, {1.47, 1.47, 1.47}, false, 0, "SP3", "N"));
    {
        const TestAtom n = Origin("N");
        std::vector<TestAtom> atoms{n};
        for (int k = 0; k < 4; ++k) atoms.push_back(Tetra("C", n, 1.5, k));
        v.push_back({"ammonium nitrogen N+",
                     atoms,
                     {Conect({1, 2, 3, 4, 5}), Conect({2, 1}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1})},
                     1,
                     0,
                     "SP3"});
    }
    {
        // Peptide: CA(2) - N(1) - C'(3) = O(4), C' - CA'(5).
        const TestAtom n = Origin("N");
        // Direction 0 at the carbonyl carbon points away from N, so placing O and the next carbon
        // at 60 and -60 makes both angles to N 120 degrees.
        const TestAtom c = RulesAt("C", n, 1.33, 0), ca = RulesAt("C", n, 1.46, 122);
        v.push_back({"peptide nitrogen without its hydrogen",
                     {n, ca, c, RulesAt("O", c, 1.23, 60), RulesAt("C", c, 1.52, -60)},
                     {Conect({1, 2, 3}), Conect({2, 1}), Conect({3, 1, 4, 5}), Conect({4, 3}), Conect({5, 3})},
                     1,
                     1,
                     "SP2"});
        // The same coordinates with atoms 2 and 3 exchanged. The answer must not depend on which
        // partner the nitrogen's CONECT record names first.
        v.push_back({"peptide nitrogen, carbonyl listed first",
                     {n, c, ca, RulesAt("O", c, 1.23, 60), RulesAt("C", c, 1.52, -60)},
                     {Conect({1, 2, 3}), Conect({2, 1, 4, 5}), Conect({3, 1}), Conect({4, 2}), Conect({5, 2})},
                     1,
                     1,
                     "SP2"});
    }
    v.push_back(TwoPartners("N-H, other bond 1.29", "N", "H", 1.01, "C", 1.29, 120, 0, "SP2"));
    v.push_back(TwoPartners("N-H, other bond 1.35", "N", "H", 1.01, "C", 1.35, 120, 1, "SP2"));
    // The carbon comes first so that it lies at 0 degrees, where the cosine is 1 and the length
    // gets no rounding from it. At exactly 1.3 neither SP2 row above applies; the result is that
    // of 1.45.
    v.push_back(TwoPartners("N-H, other bond exactly 1.3", "N", "C", 1.3, "H", 1.01, 120, 1, "SP3"));
    v.push_back(TwoPartners("N-H, other bond 1.45", "N", "H", 1.01, "C", 1.45, 120, 1, "SP3"));
    // At 107 degrees, the angle of a five-membered ring, a few hundredths in the lengths separate
    // a nitrogen with a hydrogen from one without. The two rows at 120 degrees have a limit of
    // their own, between 1.31 and 1.33.
    v.push_back(TwoPartners("N between carbons, 107 degrees, long", "N", "C", 1.36, "C", 1.38, 107, 1, "SP2"));
    v.push_back(TwoPartners("N between carbons, 107 degrees, short", "N", "C", 1.35, "C", 1.36, 107, 0, "SP2"));
    v.push_back(TwoPartners("N between carbons, 120 degrees, 1.33", "N", "C", 1.33, "C", 1.40, 120, 1, "SP2"));
    v.push_back(TwoPartners("N between carbons, 120 degrees, 1.31", "N", "C", 1.31, "C", 1.40, 120, 0, "SP2"));
    v.push_back(TwoPartners("N between carbons, 100 degrees", "N", "C", 1.40, "C", 1.40, 100, 0, "UNKNOWN"));
    v.push_back(Terminal("amine N 1.47", "N", 1.47, 109.5, 2, "SP3"));
    v.push_back(Terminal("amine N 1.35", "N", 1.35, 120, 2, "SP2"));
    v.push_back(Terminal("imine N 1.27", "N", 1.27, 120, 1, "SP3"));
    v.push_back(Terminal("nitrile N", "N", 1.16, 179, 0, "SP"));
    // ---- oxygen
    v.push_back({"lone oxygen", {Origin("O")}, {}, 1, 2, "SP3"});
    v.push_back(Terminal("oxygen on sulfur", "O", 1.45, 105, 0, "", "S"));
    v.push_back(OxygenOn("oxygen on phosphorus", "P", 1.52, 109.5, "O", "O", 0, "SP3"));
    v.push_back(Terminal("hydroxyl oxygen", "O", 1.43, 109.5, 1, "SP3"));
    v.push_back(OxygenOn("carbonyl of a ketone", "C", 1.23, 120, "C", "C", 0, "SP2"));
    v.push_back(OxygenOn("acid OH", "C", 1.36, 120, "C", "C", 1, "SP3"));
    // Length and angle equal those of the acid OH above; only atom 3 changes from C to N. A
    // nitrogen on the same carbon makes the oxygen a carbonyl in spite of its long bond.
    v.push_back(OxygenOn("amide carbonyl, long bond", "C", 1.36, 120, "N", "C", 0, "SP2"));
    // At 1.43 and 109.5 degrees this oxygen would be a hydroxyl. Angles of 94 and 136 fall outside
    // the accepted range on either side, so no hydrogen is counted.
    v.push_back(Terminal("oxygen at 94 degrees", "O", 1.43, 94, 0, "UNKNOWN"));
    v.push_back(Terminal("oxygen at 136 degrees", "O", 1.43, 136, 0, "UNKNOWN"));
    // ---- sulfur
    v.push_back(TwoPartners("thioether", "S", "C", 1.82, "C", 1.82, 100, 0, "SP3"));
    // The sulfur is atom 3 here. Seen from atom 2, atom 1 lies at 180 degrees, so the direction
    // 180 - 105 = 75 gives a C-C-S angle of 105.
    v.push_back({"thiol sulfur",
                 {Origin("C"), {"C", 1.53, 0, 0}, RulesAt("S", {"C", 1.53, 0, 0}, 1.82, 180 - 105)},
                 {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})},
                 3,
                 1,
                 "SP3"});
    v.push_back({"sulfur at 120 degrees",
                 {Origin("C"), {"C", 1.53, 0, 0}, RulesAt("S", {"C", 1.53, 0, 0}, 1.82, 180 - 120)},
                 {Conect({1, 2}), Conect({2, 1, 3}), Conect({3, 2})},
                 3,
                 0,
                 "UNKNOWN"});
    v.push_back(Terminal("sulfur listed first by its carbon", "S", 1.82, 105, 0, "UNKNOWN"));
    v.push_back({"lone sulfur", {Origin("S")}, {}, 1, 0, "UNKNOWN"});
    // ---- other elements
    for (const char* e : {"Cl", "Na", "Os", "Se", "H", "P"})
        v.push_back(Terminal(std::string("element ") + e, e, 1.5, 109.5, 0, "UNKNOWN"));
    return v;
}

// The ordered connectivity is filled in first because the evaluation gets it through the same
// struct that receives the counts and configurations.
MissingHEvaluation Evaluate(const Molecule& m, bool hetatmOnly = false) {
    MissingHEvaluation e;
    e.OrderedConRec = CheckConRecOrdering(m);
    EvaluateMissingHydrogens(m, e, hetatmOnly);
    return e;
}

TEST(MissingHydrogenRules, CountAndConfigurationPerGeometry) {
    for (const RulesCase& c : Cases()) {
        Session s;
        Build(s, c.atoms, c.conect);
        // Guards the indexing below: if Build kept fewer atoms, the judged index could point at
        // another atom or past the end.
        ASSERT_EQ(s.Mol.MaxAtmNum, int(c.atoms.size())) << c.what;
        const MissingHEvaluation e = Evaluate(s.Mol);
        EXPECT_EQ(e.MissingHCount[size_t(c.atom - 1)], c.count) << c.what;
        EXPECT_EQ(e.AddHAtomConfig[size_t(c.atom - 1)], c.config) << c.what;
    }
}

TEST(MissingHydrogenRules, SymbolsAreComparedExactly) {
    Session s;
    Build(s, {Origin("C"), {"C", 1.53, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
    for (const char* e : {"c", "CL", "Ca"}) {
        // The symbol is replaced after Build, so nothing done while loading can alter it, and the
        // bond stays in place. With "C" the same pair gives 3 and SP3, as the isolated pair above
        // shows.
        s.Mol.AtomElement[0] = e;
        const MissingHEvaluation r = Evaluate(s.Mol);
        EXPECT_EQ(r.MissingHCount[0], 0) << e;
        EXPECT_EQ(r.AddHAtomConfig[0], "UNKNOWN") << e;
    }
}

TEST(MissingHydrogenRules, HetatmOnlyKeepsConfigurationsAndZeroesOtherCounts) {
    Session s;
    Build(s, {Origin("C"), {"C", 1.53, 0, 0}, {"O", 9, 0, 0}}, {Conect({1, 2}), Conect({2, 1})});
    // Atoms 1 and 2 become ATOM records while the lone oxygen keeps the record name Build gave it.
    // Unrestricted, the counts would be 3, 3, 2; restricted, only the oxygen's 2 remains.
    s.Mol.AtomRecordName[0] = "ATOM";
    s.Mol.AtomRecordName[1] = "ATOM";
    const MissingHEvaluation e = Evaluate(s.Mol, true);
    EXPECT_EQ(e.MissingHCount, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(e.AddHAtomConfig[0], "SP3");
    EXPECT_EQ(e.AddHAtomConfig[1], "SP3");
}

// The ordering as described: for each atom, the first ConRec column whose
// row 0 holds the atom's number as text.
std::vector<OrderedColumn> OrderedBySearch(const Molecule& m) {
    std::vector<OrderedColumn> out;
    for (int k = 1; k <= m.MaxAtmNum; ++k) {
        // An atom without a column keeps its number followed by eight zeros, so the result has one
        // entry per atom whatever ConRec holds.
        OrderedColumn col{k, 0, 0, 0, 0, 0, 0, 0, 0};
        for (size_t c = 0; c < m.ConRec[0].size(); ++c)
            if (std::to_string(m.ConRec[0][c]) == std::to_string(k)) {
                for (size_t r = 0; r < 9; ++r) col[r] = m.ConRec[r][c];
                break;
            }
        out.push_back(col);
    }
    return out;
}

TEST(MissingHydrogenRules, OrderingInOnePassMatchesTheSearch) {
    // Shuffled columns, a repeated atom (the first column counts), spare
    // columns and atoms without any column.
    Molecule m;
    m.MaxAtmNum = 400;
    std::mt19937 rng(7);
    // 450 columns draw from 430 values, so at least one value must repeat, and numbers are also
    // left out, which gives atoms without a column. The fixed seed makes each run use the same
    // table.
    const int columns = 450;
    m.ConRec.assign(9, std::vector<int>(columns, 0));
    for (int c = 0; c < columns; ++c) {
        m.ConRec[0][size_t(c)] = int(rng() % 430);  // 0 spare, above 400 no atom
        // About one partner in five is 0, with other partners possibly after it. Rows therefore
        // have to be copied in place; closing the gaps would differ from the search.
        for (size_t r = 1; r < 9; ++r) m.ConRec[r][size_t(c)] = int(rng() % 5 == 0 ? 0 : 1 + rng() % 400);
    }
    EXPECT_EQ(CheckConRecOrdering(m), OrderedBySearch(m));
}

}  // namespace
