// The glycosyl groups: methyl glycosides built on methanol, every template's
// shape against the layout of its family, and the "Glycosyl Set" choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "prep/Glycosyl.h"
#include "prep/GlycosylSet.h"
#include "prep/Substituents.h"
#include "edit/EditModes.h"
#include "edit/EditTestSupport.h"
#include "edit/SingleAtomEdits.h"
#include "model/Connectivity.h"
#include "session/MenuTable.h"

using namespace vx;
using namespace vxtest;

namespace {

// Members default to zero because GlyVec{} stands for the anomeric carbon, which is the origin of
// the template coordinates.
struct GlyVec {
    double x = 0, y = 0, z = 0;
};
GlyVec GlySub(GlyVec a, GlyVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double GlyDot(GlyVec a, GlyVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed product, x cross y gives z; the torsion's sign further down depends on this order.
GlyVec GlyCross(GlyVec a, GlyVec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double GlyLen(GlyVec a) { return std::sqrt(GlyDot(a, a)); }
double GlyDeg(double r) { return r * 180 / M_PI; }

// A family's layout: per new atom its role, element and bonded roles ("C1"
// .. ; "A" is the anomeric carbon, which is not in the list).
struct Role {
    // Compared as text through string_view, so a role must be spelled alike here, in the bonded
    // lists and in kFaces.
    const char* role;
    const char* element;
    std::vector<const char*> bonded;
};
// The order is part of the test: entry p is both atom p of a template and serial 7 + p of the
// built glycoside. The 21 entries, with the converted hydrogen as the anomeric carbon, turn
// methanol's 6 atoms into 27.
const std::vector<Role> kPyranose = {
    {"C2", "C", {"A", "C3", "O2", "H2"}},  {"C3", "C", {"C2", "C4", "O3", "H3"}},
    {"C4", "C", {"C3", "C5", "O4", "H4"}}, {"C5", "C", {"C4", "C6", "O5", "H5"}},
    {"C6", "C", {"C5", "O6", "H6", "H6'"}}, {"O2", "O", {"C2", "HO2"}}, {"O3", "O", {"C3", "HO3"}},
    {"O4", "O", {"C4", "HO4"}},            {"O5", "O", {"C5", "A"}},    {"O6", "O", {"C6", "HO6"}},
    {"H1", "H", {"A"}},   {"H2", "H", {"C2"}},   {"H3", "H", {"C3"}},   {"H4", "H", {"C4"}},  {"H5", "H", {"C5"}},
    {"H6", "H", {"C6"}},  {"H6'", "H", {"C6"}},  {"HO2", "H", {"O2"}},  {"HO3", "H", {"O3"}}, {"HO4", "H", {"O4"}},
    {"HO6", "H", {"O6"}},
};
// The anomeric carbon here carries C1, C3 and O5 besides the parent, so no hydrogen lists "A" as
// its partner. There are 21 entries, as for the pyranoses, and the order again matches the
// templates.
const std::vector<Role> kKetofuranose = {
    {"C1", "C", {"A", "O1", "H1", "H1'"}},  {"C3", "C", {"A", "C4", "O3", "H3"}},
    {"C4", "C", {"C3", "C5", "O4", "H4"}},  {"C5", "C", {"C4", "C6", "O5", "H5"}},
    {"C6", "C", {"C5", "O6", "H6", "H6'"}}, {"O1", "O", {"C1", "HO1"}}, {"O3", "O", {"C3", "HO3"}},
    {"O4", "O", {"C4", "HO4"}},             {"O5", "O", {"C5", "A"}},   {"O6", "O", {"C6", "HO6"}},
    {"H1", "H", {"C1"}},  {"H1'", "H", {"C1"}}, {"H3", "H", {"C3"}},  {"H4", "H", {"C4"}},  {"H5", "H", {"C5"}},
    {"H6", "H", {"C6"}},  {"H6'", "H", {"C6"}}, {"HO1", "H", {"O1"}}, {"HO3", "H", {"O3"}}, {"HO4", "H", {"O4"}},
    {"HO6", "H", {"O6"}},
};
// The ring closes through O4, which leaves C5 outside it with two hydrogens and a hydroxyl. That
// makes 17 entries, four fewer than in the other two layouts.
const std::vector<Role> kPentofuranose = {
    {"C2", "C", {"A", "C3", "O2", "H2"}},  {"C3", "C", {"C2", "C4", "O3", "H3"}},
    {"C4", "C", {"C3", "C5", "O4", "H4"}}, {"C5", "C", {"C4", "O5", "H5", "H5'"}},
    {"O2", "O", {"C2", "HO2"}},            {"O3", "O", {"C3", "HO3"}},  {"O4", "O", {"A", "C4"}},
    {"O5", "O", {"C5", "HO5"}},            {"H1", "H", {"A"}},          {"H2", "H", {"C2"}},
    {"H3", "H", {"C3"}},  {"H4", "H", {"C4"}},  {"H5", "H", {"C5"}},  {"H5'", "H", {"C5"}}, {"HO2", "H", {"O2"}},
    {"HO3", "H", {"O3"}}, {"HO5", "H", {"O5"}},
};
// Families are numbered from 1; a number other than 1 or 2 falls through to the pentofuranoses.
// The reference stays valid because the layouts live as long as the program.
const std::vector<Role>& GlyLayout(int family) {
    return family == 1 ? kPyranose : family == 2 ? kKetofuranose : kPentofuranose;
}
// Zero-based place of a role in its layout. A role that is not listed gives -1, which the callers
// take for the anomeric carbon, so a misspelt role would land on that carbon.
int Position(const std::vector<Role>& layout, std::string_view role) {
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i].role == role) return int(i);
    return -1;  // the anomeric carbon
}

// The faces (true upper) of O2, O3, O4 per sugar, in button order; the
// furanoses' anomeric carbon or ring oxygen is not tested.
struct Faces {
    // Must equal the template's name at the same index; the shape test checks this before it uses
    // the faces.
    const char* name;
    int family;
    std::vector<std::pair<const char*, bool>> oxygens;
};
// Runs parallel to SugarTemplates(). Within a family the faces count up in binary with the first
// oxygen as the lowest bit: Idopyranosyl at index 5, binary 101, has O2 up, O3 down and O4 up.
const Faces kFaces[] = {
    {"Allopyranosyl", 1, {{"O2", false}, {"O3", false}, {"O4", false}}},
    {"Altropyranosyl", 1, {{"O2", true}, {"O3", false}, {"O4", false}}},
    {"Glucopyranosyl", 1, {{"O2", false}, {"O3", true}, {"O4", false}}},
    {"Mannopyranosyl", 1, {{"O2", true}, {"O3", true}, {"O4", false}}},
    {"Gulopyranosyl", 1, {{"O2", false}, {"O3", false}, {"O4", true}}},
    {"Idopyranosyl", 1, {{"O2", true}, {"O3", false}, {"O4", true}}},
    {"Galactopyranosyl", 1, {{"O2", false}, {"O3", true}, {"O4", true}}},
    {"Talopyranosyl", 1, {{"O2", true}, {"O3", true}, {"O4", true}}},
    {"Psicofuranosyl", 2, {{"O3", false}, {"O4", false}}},
    {"Fructofuranosyl", 2, {{"O3", true}, {"O4", false}}},
    {"Sorbofuranosyl", 2, {{"O3", false}, {"O4", true}}},
    {"Tagatofuranosyl", 2, {{"O3", true}, {"O4", true}}},
    {"Ribofuranosyl", 3, {{"O2", false}, {"O3", false}}},
    {"Arabinofuranosyl", 3, {{"O2", true}, {"O3", false}}},
    {"Xylofuranosyl", 3, {{"O2", false}, {"O3", true}}},
    {"Lyxofuranosyl", 3, {{"O2", true}, {"O3", true}}},
};

// Methanol: C1, O2, methyl hydrogens 3-5, hydroxyl hydrogen 6 (O-H 0.96).
void Methanol(Session& s) {
    // The serials matter to the tests: 6 is the hydrogen that the sugar replaces and 2 the oxygen
    // that stays bonded. The angle 1.2479 rad is 71.5 degrees from the C-O axis, which gives a
    // C-O-H angle of 108.5.
    Build(s, {{"C", 0, 0, 0}, {"O", 1.43, 0, 0}, {"H", -0.36, 1.03, 0}, {"H", -0.36, -0.51, 0.89},
              {"H", -0.36, -0.51, -0.89}, {"H", 1.43 + 0.96 * std::cos(1.2479), 0.96 * std::sin(1.2479), 0}},
          {Conect({1, 2, 3, 4, 5}), Conect({2, 1, 6}), Conect({3, 1}), Conect({4, 1}), Conect({5, 1}),
           Conect({6, 2})});
}

// Partner serials in the row order of the connectivity table. They are not sorted here, so the
// tests that compare them with ascending lists also check that order.
std::vector<int> GlyPartnersOf(const Session& s, int atom) {
    std::vector<int> out;
    const int c = ConRecColumn(s.Mol, atom);
    // An atom without a column in the table counts as having no partners.
    if (c < 0) return out;
    // Rows 1 to 8 are read as partner slots, and a zero marks an empty slot.
    for (size_t r = 1; r <= 8; ++r)
        if (s.Mol.ConRec[r][size_t(c)] != 0) out.push_back(s.Mol.ConRec[r][size_t(c)]);
    return out;
}

double GlyDistance(const Session& s, int a, int b) {
    // Serials count from 1, the coordinate arrays from 0.
    const size_t i = size_t(a - 1), j = size_t(b - 1);
    return GlyLen({s.Mol.AtomX[i] - s.Mol.AtomX[j], s.Mol.AtomY[i] - s.Mol.AtomY[j], s.Mol.AtomZ[i] - s.Mol.AtomZ[j]});
}

}  // namespace

TEST(Glycosyl, MethylBetaGlucopyranosideFollowsTheLayout) {
    Session s;
    Methanol(s);
    s.Modes.GlycosylAnomer = "beta";
    // Family 1, sugar 3, attached at atom 6; without the ASSERT a refused build would make the
    // lookups below read past the six atoms of methanol.
    ASSERT_TRUE(SubstituteGlycosyl(s, 1, 3, 6));
    ASSERT_EQ(s.Mol.MaxAtmNum, 27);
    // Index 5 is serial 6: the hydroxyl hydrogen itself becomes the anomeric carbon, so one atom
    // fewer is appended than the sugar has.
    EXPECT_EQ(s.Mol.AtomElement[5], "C");
    // The bond grows from the 0.96 of O-H to 1.41, so the converted atom has to move as well as
    // change its element.
    EXPECT_NEAR(GlyDistance(s, 2, 6), 1.41, 0.002);
    // Serial of each role: the anomeric carbon keeps 6, the new atoms 7..27.
    auto serial = [&](std::string_view role) { return role == "A" ? 6 : 7 + Position(kPyranose, role); };
    for (size_t p = 0; p < kPyranose.size(); ++p) {
        SCOPED_TRACE(kPyranose[p].role);
        // Serial 7 + p sits at zero-based index 6 + p.
        EXPECT_EQ(s.Mol.AtomElement[6 + p], kPyranose[p].element);
        std::vector<int> want;
        for (const char* b : kPyranose[p].bonded) want.push_back(serial(b));
        // The layout lists partners by role, not by serial: O5 names C5 and then "A", serials 10
        // and 6, while the table is expected to give 6, 10.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(GlyPartnersOf(s, 7 + int(p)), want);
    }
    // In numbers 2, 7, 15, 17: the methanol oxygen, C2, the ring oxygen and H1, and no fifth
    // partner.
    EXPECT_EQ(GlyPartnersOf(s, 6), (std::vector<int>{2, serial("C2"), serial("O5"), serial("H1")}));

    // The alpha anomer: the same atoms and bonds, other coordinates.
    Session a;
    Methanol(a);
    a.Modes.GlycosylAnomer = "alpha";
    ASSERT_TRUE(SubstituteGlycosyl(a, 1, 3, 6));
    ASSERT_EQ(a.Mol.MaxAtmNum, 27);
    double moved = 0;
    for (int i = 1; i <= 27; ++i) {
        EXPECT_EQ(a.Mol.AtomElement[size_t(i - 1)], s.Mol.AtomElement[size_t(i - 1)]);
        EXPECT_EQ(GlyPartnersOf(a, i), GlyPartnersOf(s, i));
        // The largest shift of one atom, taken as the sum of its x and z differences; it stays 0
        // if both anomers were built from the same template.
        moved = std::max(moved, std::fabs(a.Mol.AtomX[size_t(i - 1)] - s.Mol.AtomX[size_t(i - 1)]) +
                                    std::fabs(a.Mol.AtomZ[size_t(i - 1)] - s.Mol.AtomZ[size_t(i - 1)]));
    }
    EXPECT_GT(moved, 0.5);
}

TEST(Glycosyl, FamiliesAddTheirAtomsAndTheKetosesCarbonHasNoHydrogen) {
    struct Case {
        // The count of atoms appended to methanol, not counting the hydrogen that turns into the
        // anomeric carbon.
        int family, sugar, added;
    };
    for (const Case c : {Case{1, 7, 21}, Case{2, 2, 21}, Case{3, 1, 17}}) {
        SCOPED_TRACE(c.family);
        Session s;
        Methanol(s);
        s.Modes.GlycosylAnomer = "alpha";
        ASSERT_TRUE(SubstituteGlycosyl(s, c.family, c.sugar, 6));
        EXPECT_EQ(s.Mol.MaxAtmNum, 6 + c.added);
        std::string partners;
        // Strings the partners' elements together in table order, so the text shows both which
        // partners there are and how they are sorted.
        for (int p : GlyPartnersOf(s, 6)) partners += std::string(s.Mol.AtomElement[size_t(p - 1)]);
        // The parent oxygen, serial 2, comes first. A ketose then has C1, C3 and O5, giving OCCO;
        // the others have C2, the ring oxygen and H1, giving OCOH.
        EXPECT_EQ(partners, c.family == 2 ? "OCCO" : "OCOH");
    }
}

TEST(Glycosyl, IndexOutOfRangeGivesTheLastSugarAndOnlyAlphaIsAlpha) {
    // Sugars are numbered from 1 within their family, so 0 is already out of range and falls to
    // the last one, as 9 does.
    EXPECT_EQ(SugarOf(1, 0).name, "Talopyranosyl");
    EXPECT_EQ(SugarOf(1, 9).name, "Talopyranosyl");
    EXPECT_EQ(SugarOf(1, 3).name, "Glucopyranosyl");
    EXPECT_EQ(SugarOf(2, 0).name, "Tagatofuranosyl");
    EXPECT_EQ(SugarOf(2, 5).name, "Tagatofuranosyl");
    EXPECT_EQ(SugarOf(3, -1).name, "Lyxofuranosyl");
    EXPECT_EQ(SugarOf(3, 5).name, "Lyxofuranosyl");
    EXPECT_EQ(SugarOf(3, 1).name, "Ribofuranosyl");

    // Builds a pyranoside on fresh methanol and returns its record text, so two runs can be
    // compared atom by atom as a whole.
    auto built = [](const std::string& anomer, int sugar) {
        Session s;
        Methanol(s);
        s.Modes.GlycosylAnomer = anomer;
        SubstituteGlycosyl(s, 1, sugar, 6);
        return s.Mol.AtomRecordList;
    };
    const StringList beta = built("beta", 3);
    // The anomer is matched with its case: "Alpha", "ALPHA" and the empty text all build the beta
    // form.
    EXPECT_EQ(built("Alpha", 3), beta);
    EXPECT_EQ(built("ALPHA", 3), beta);
    EXPECT_EQ(built("", 3), beta);
    // Shows that the comparison can tell the anomers apart; without it the three equalities above
    // would also hold if the anomer were ignored.
    EXPECT_NE(built("alpha", 3), beta);
    EXPECT_EQ(built("beta", 9), built("beta", 8));
}

// Every template, alpha and beta, against the shape its sugar must have:
// bonds as the layout (and no others), bond lengths, D configuration, the
// anomer's side, the fourth partner of the anomeric carbon in the yz plane,
// the pyranoses' 4C1 chair and their hydroxymethyl group.
TEST(Glycosyl, EveryTemplateHasItsSugarsShape) {
    const auto sugars = SugarTemplates();
    // Sixteen is also the length of kFaces, so this stops the loop from indexing past its end.
    ASSERT_EQ(sugars.size(), 16u);
    for (size_t k = 0; k < sugars.size(); ++k) {
        const SugarTemplate& t = sugars[k];
        ASSERT_EQ(t.name, kFaces[k].name);
        ASSERT_EQ(t.family, kFaces[k].family);
        const std::vector<Role>& layout = GlyLayout(t.family);
        for (const bool alpha : {true, false}) {
            SCOPED_TRACE(std::string(t.name) + (alpha ? " alpha" : " beta"));
            const auto atoms = alpha ? t.alpha : t.beta;
            // Has to come before the lookups below, which index the atoms with positions taken
            // from the layout.
            ASSERT_EQ(atoms.size(), layout.size());
            // Coordinates of a role in the template's own frame; a position of -1 gives the
            // origin, where the anomeric carbon sits.
            auto at = [&](std::string_view role) {
                const int p = Position(layout, role);
                return p < 0 ? GlyVec{} : GlyVec{atoms[size_t(p)].x, atoms[size_t(p)].y, atoms[size_t(p)].z};
            };
            // Bonds: each layout bond in its range (three decimals allow the
            // rounding), every other pair apart.
            std::map<std::string, std::pair<double, double>> range = {
                {"CC", {1.538, 1.575}}, {"CO", {1.390, 1.436}}, {"CH", {1.104, 1.157}}, {"HO", {0.946, 0.987}}};
            // "A" is put in by hand because the layout has no entry for it; otherwise its bonds
            // and contacts would go unchecked.
            std::vector<std::string> roles = {"A"};
            for (const Role& r : layout) roles.push_back(r.role);
            auto element = [&](std::string_view role) {
                return role == "A" ? std::string("C") : std::string(layout[size_t(Position(layout, role))].element);
            };
            // Searches the lists of both atoms. "A" has no list of its own, so the bond A-C2 is
            // found only through C2 naming "A".
            auto bonded = [&](std::string_view a, std::string_view b) {
                for (const Role& r : layout)
                    if (r.role == a || r.role == b)
                        for (const char* x : r.bonded)
                            if ((r.role == a && x == b) || (r.role == b && x == a)) return true;
                return false;
            };
            for (size_t i = 0; i < roles.size(); ++i)
                for (size_t j = i + 1; j < roles.size(); ++j) {
                    const double d = GlyLen(GlySub(at(roles[i]), at(roles[j])));
                    if (bonded(roles[i], roles[j])) {
                        std::string key = element(roles[i]) + element(roles[j]);
                        // Makes the key independent of the pair's order: "OC" becomes "CO" and
                        // "OH" becomes "HO", the spellings used in the range table. A bond between
                        // elements not in the table makes at() throw.
                        std::sort(key.begin(), key.end());
                        const auto [lo, hi] = range.at(key);
                        EXPECT_TRUE(d >= lo - 0.0006 && d <= hi + 0.0006) << roles[i] << "-" << roles[j] << " " << d;
                    } else {
                        // The limit lies above the longest bond range, 1.575, so an unbonded pair
                        // at bonding distance fails.
                        EXPECT_GT(d, 1.6) << roles[i] << " " << roles[j];
                    }
                }
            // The ring in order from the anomeric carbon to the ring oxygen;
            // seen from the upper face it runs clockwise, so the upper face
            // lies against the ring's counter-clockwise normal.
            const std::vector<std::string> ring =
                t.family == 1 ? std::vector<std::string>{"A", "C2", "C3", "C4", "C5", "O5"}
                : t.family == 2 ? std::vector<std::string>{"A", "C3", "C4", "C5", "O5"}
                                : std::vector<std::string>{"A", "C2", "C3", "C4", "O4"};
            GlyVec n;
            for (size_t i = 0; i < ring.size(); ++i) {
                const GlyVec a = at(ring[i]), b = at(ring[(i + 1) % ring.size()]);
                // Newell's sum over the ring's edges. It gives a mean normal for a puckered ring
                // without picking three of its atoms; its length is twice the projected area, a
                // unit square giving 2, and is not used.
                n = {n.x + (a.y - b.y) * (a.z + b.z), n.y + (a.z - b.z) * (a.x + b.x), n.z + (a.x - b.x) * (a.y + b.y)};
            }
            const GlyVec up{-n.x, -n.y, -n.z};
            // Which of two partners of a ring atom lies nearer the upper face.
            auto upper = [&](std::string_view on, GlyVec x, GlyVec other) {
                // Both heights are measured from the same ring atom, so the unnormalised length of
                // the up vector does not affect the comparison.
                return GlyDot(GlySub(x, at(on)), up) > GlyDot(GlySub(other, at(on)), up);
            };
            // The carbon outside the ring hangs on the last ring carbon: C5 on C4 for the
            // pentofuranoses, C6 on C5 for the other two families.
            const char* terminal = t.family == 3 ? "C5" : "C6";
            const char* terminalOn = t.family == 3 ? "C4" : "C5";
            const char* terminalH = t.family == 3 ? "H4" : "H5";
            EXPECT_TRUE(upper(terminalOn, at(terminal), at(terminalH))) << "D configuration";
            for (const auto& [oxygen, onUpper] : kFaces[k].oxygens) {
                // Skips the letter O of the name, so "O3" leads to its carbon "C3" and to "H3",
                // the other substituent there.
                const std::string c = std::string("C") + (oxygen + 1), h = std::string("H") + (oxygen + 1);
                EXPECT_EQ(upper(c, at(oxygen), at(h)), onUpper) << oxygen;
            }
            // The parent (on -y) below for alpha, above for beta; the fourth
            // partner in the yz plane, +z for alpha.
            const GlyVec fourth = at(t.family == 2 ? "C1" : "H1");
            // The parent direction is -y from the origin. For alpha the fourth partner must be the
            // higher of the two, which puts the parent below; for beta it is the reverse.
            EXPECT_EQ(upper("A", fourth, GlyVec{0, -1, 0}), alpha) << "anomer";
            EXPECT_LE(std::fabs(fourth.x), 0.04);
            EXPECT_EQ(fourth.z > 0, alpha);
            // The parent bond against the other three of the anomeric carbon.
            for (const std::string& p : {ring[1], ring.back(), std::string(t.family == 2 ? "C1" : "H1")}) {
                const GlyVec v = at(p);
                // The anomeric carbon is the origin, so v is the bond itself, and its cosine with
                // the direction (0, -1, 0) is -v.y over its length. A y of one third of the length
                // gives 109.5 degrees.
                const double ang = GlyDeg(std::acos(-v.y / GlyLen(v)));
                EXPECT_TRUE(ang >= 97 && ang <= 117) << p << " " << ang;
            }
            // The five-membered rings are done here; the chair and the C5-C6 torsion below use
            // pyranose roles.
            if (t.family != 1) continue;
            // 4C1: C4 above and C1 below the plane of C2, C3, C5, O5.
            const GlyVec c2 = at("C2"), c3 = at("C3"), c5 = at("C5"), o5 = at("O5");
            const GlyVec mid{(c2.x + c3.x + c5.x + o5.x) / 4, (c2.y + c3.y + c5.y + o5.y) / 4, (c2.z + c3.z + c5.z + o5.z) / 4};
            // C2-C5 and C3-O5 are the diagonals of the four-atom plane, so their product is its
            // normal.
            GlyVec pn = GlyCross(GlySub(c5, c2), GlySub(o5, c3));
            // Turned towards the upper face, so that a positive height below means above the
            // plane.
            if (GlyDot(pn, up) < 0) pn = {-pn.x, -pn.y, -pn.z};
            pn = {pn.x / GlyLen(pn), pn.y / GlyLen(pn), pn.z / GlyLen(pn)};
            // C1's height is negated, which makes both numbers positive for 4C1; the opposite
            // chair would make both negative.
            const double c4 = GlyDot(GlySub(at("C4"), mid), pn), c1 = -GlyDot(GlySub(at("A"), mid), pn);
            EXPECT_TRUE(c4 >= 0.62 && c4 <= 0.73) << "C4 " << c4;
            EXPECT_TRUE(c1 >= 0.45 && c1 <= 0.64) << "C1 " << c1;
            // O6 gauche to O5: the torsion O5-C5-C6-O6.
            const GlyVec b0 = GlySub(c5, o5), b1 = GlySub(at("C6"), c5), b2 = GlySub(at("O6"), at("C6"));
            const GlyVec n1 = GlyCross(b0, b1), n2 = GlyCross(b1, b2);
            // atan2 keeps the sign that acos would lose, so a hydroxymethyl group turned to +68
            // degrees fails although it is gauche as well.
            const double tor = GlyDeg(std::atan2(GlyDot(GlyCross(n1, n2), b1) / GlyLen(b1), GlyDot(n1, n2)));
            EXPECT_TRUE(tor >= -73 && tor <= -64) << tor;
        }
    }
}

TEST(GlycosylSet, OpensOnceKeepsTheChoiceAndEndsTheModeOnClose) {
    Session s;
    LoadMenuTable(s.Menu);
    Methanol(s);
    s.Menu.SetChecked("AddGlycosyl", true);
    // The menu click opens the set and presets alpha; the anomer is read before GlycosylSetCreate
    // runs.
    EditModeItemClick(s, "AddGlycosyl");
    ASSERT_TRUE(s.Modes.GlycosylSetOpen);
    EXPECT_EQ(s.Modes.GlycosylAnomer, "alpha");
    GlycosylSetCreate(s);
    EXPECT_EQ(GlycosylSetAnomerItem(s), 0);
    EXPECT_EQ(s.Modes.GlycosylSugar, 3);

    // Moves away from the preset, so that the second menu click below would be seen if it reset
    // the choice.
    GlycosylSetRadioGroup1Click(s, 1);
    EXPECT_EQ(s.Modes.GlycosylAnomer, "beta");
    EditModeItemClick(s, "AddGlycosyl");  // chosen again while open
    EXPECT_EQ(s.Modes.GlycosylAnomer, "beta");
    // One entry although the menu item was clicked twice: the open form is not shown again.
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form30"});
    GlycosylSetRadioGroup1Click(s, 0);
    EXPECT_EQ(s.Modes.GlycosylAnomer, "alpha");

    // A click on the hydroxyl hydrogen builds the chosen sugar.
    GlycosylSetSugarClick(s, 13);
    s.Pick.PickedAtom = 6;
    SingleAtomPicked(s);
    // The pentofuranose adds 17 atoms to the 6 of methanol.
    EXPECT_EQ(s.Mol.MaxAtmNum, 23);
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo -- Add Substituent");

    GlycosylSetFormClose(s);
    EXPECT_FALSE(s.Modes.GlycosylSetOpen);
    EXPECT_FALSE(s.Menu.Checked("AddGlycosyl"));
    // Closing clears the anomer, where opening had set "alpha".
    EXPECT_EQ(s.Modes.GlycosylAnomer, "");
    // Atom 9 belongs to the sugar just built. Picking it after the close must add nothing, so the
    // count stays at 23.
    s.Pick.PickedAtom = 9;
    SingleAtomPicked(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 23);
}
