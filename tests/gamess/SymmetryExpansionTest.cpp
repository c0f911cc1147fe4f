// The whole molecule from its symmetry-unique atoms: one row per group and
// placement, asserting every line in order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gamess/SymmetryExpansion.h"
#include "model/Molecule.h"

using namespace vx;

namespace {

struct SymAtom {
    const char* element;
    double x, y, z;
};

// MaxAtmNum is set beside the four lists, as the model keeps its atom count apart from them.
Molecule SymModel(const std::vector<SymAtom>& atoms) {
    Molecule m;
    for (const SymAtom& a : atoms) {
        m.AtomElement.push_back(a.element);
        m.AtomX.push_back(a.x);
        m.AtomY.push_back(a.y);
        m.AtomZ.push_back(a.z);
    }
    m.MaxAtmNum = int(atoms.size());
    return m;
}

// The expected lines go through WholeAtomLine, so the table below checks which atoms come in which
// order, at the precision of that layout. The layout itself is checked against a literal text in
// the LineLayout test.
StringList SymLines(const std::vector<SymAtom>& atoms) {
    StringList r;
    for (const SymAtom& a : atoms) r.push_back(WholeAtomLine(a.element, a.x, a.y, a.z));
    return r;
}

struct ExpansionCase {
    const char* group;
    const char* naxis;
    std::vector<SymAtom> unique;
    std::vector<SymAtom> whole;
};

const std::vector<SymAtom> kSymWater = {{"O", 0, 0, 0.119}, {"H", 0.757, 0, -0.477}};

// In each row the unique atoms come first and the images after them. For S2N with order 2, the
// atom (1, 2, 3) gives (-2, 1, -3), (-1, -2, 3) and (2, -1, -3): quarter turns about z, each
// flipping the sign of z. The lower-case "cs" gets no mirror image, so group names are matched by
// case.
const ExpansionCase kSymCases[] = {
    {"C1", "0", kSymWater, kSymWater},
    {"T", "0", kSymWater, kSymWater},
    {"TH", "0", kSymWater, kSymWater},
    {"cs", "0", {{"H", 0, 0, 1}}, {{"H", 0, 0, 1}}},
    {"CS", "0", {}, {}},
    {"OH", "0", {}, {}},
    // Zero as read back from three decimals: no image; 0.001 is not zero.
    {"CS", "0",
     {{"C", 1, 2, -0.0004}, {"N", 1, 2, 0}, {"O", 1, 2, 0.001}},
     {{"C", 1, 2, -0.0004}, {"N", 1, 2, 0}, {"O", 1, 2, 0.001}, {"O", 1, 2, -0.001}}},
    {"CNV", "2", kSymWater, {{"O", 0, 0, 0.119}, {"H", 0.757, 0, -0.477}, {"H", -0.757, 0, -0.477}}},
    // In the YZ plane: the mirror image, no rotation (x = 0).
    {"CNV", "3", {{"C", 0, 1.5, 0}}, {{"C", 0, 1.5, 0}, {"C", 0, -1.5, 0}}},
    {"CI", "0", {{"C", 1, 0, 0}, {"N", 0, 0, 0}}, {{"C", 1, 0, 0}, {"N", 0, 0, 0}, {"C", -1, 0, 0}}},
    {"S2N", "2",
     {{"C", 1, 2, 3}, {"N", 1, 0, 3}},
     {{"C", 1, 2, 3}, {"N", 1, 0, 3}, {"C", -2, 1, -3}, {"C", -1, -2, 3}, {"C", 2, -1, -3}}},
    {"DN", "5", {{"C", 1, 1, 1}}, {{"C", 1, 1, 1}, {"C", 1, -1, -1}}},
    {"DNH", "2",
     {{"C", 1, 1, 1}},
     {{"C", 1, 1, 1}, {"C", 1, 1, -1}, {"C", 1, -1, 1}, {"C", 1, -1, -1}, {"C", -1, -1, 1}, {"C", -1, -1, -1},
      {"C", -1, 1, 1}, {"C", -1, 1, -1}}},
    {"TD", "0",
     {{"C", 0, 0, 0}, {"H", 0.629, 0.629, 0.629}},
     {{"C", 0, 0, 0}, {"H", 0.629, 0.629, 0.629}, {"H", 0.629, -0.629, -0.629}, {"H", -0.629, -0.629, 0.629},
      {"H", -0.629, 0.629, -0.629}}},
    {"OH", "0",
     {{"S", 0, 0, 0}, {"F", 0, 0, 1.564}},
     {{"S", 0, 0, 0}, {"F", 0, 0, 1.564}, {"F", 1.564, 0, 0}, {"F", 0, 1.564, 0}, {"F", 0, 0, -1.564},
      {"F", -1.564, 0, 0}, {"F", 0, -1.564, 0}}},
    // Orders outside a group's table add no rotation images.
    {"CN", "8", {{"C", 1, 1, 1}}, {{"C", 1, 1, 1}}},
    {"CN", "x", {{"C", 1, 1, 1}}, {{"C", 1, 1, 1}}},
    {"DN", "6", {{"C", 1, 0, 0}}, {{"C", 1, 0, 0}}},
    {"CNH", "2", {{"C", 1, 0, 1}}, {{"C", 1, 0, 1}, {"C", 1, 0, -1}, {"C", -1, 0, 1}, {"C", -1, 0, -1}}},
};

}  // namespace

TEST(SymmetryExpansion, EachGroupGivesItsLinesInOrder) {
    for (const ExpansionCase& c : kSymCases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.naxis);
        // The list starts with a foreign line, so the comparison fails unless the expansion
        // empties the list first.
        StringList whole = {"left over"};
        SymUnique2Whole(SymModel(c.unique), c.group, c.naxis, whole);
        EXPECT_EQ(whole, SymLines(c.whole));
    }
}

// Counts include the unique atom. For DNH and DND it lies on the x axis and seven lines are
// expected; for S2N with order 4 it lies off every axis and gives eight, the atom and seven
// images.
TEST(SymmetryExpansion, SevenfoldAndEightfoldCounts) {
    const std::pair<const char*, size_t> counts[] = {{"DNH", 7}, {"DND", 7}, {"S2N", 8}};
    for (const auto& [group, n] : counts) {
        StringList whole;
        const bool s2n = std::string(group) == "S2N";
        SymUnique2Whole(SymModel({{"C", 1, s2n ? 2.0 : 0.0, s2n ? 3.0 : 0.0}}), group, s2n ? "4" : "7", whole);
        EXPECT_EQ(whole.size(), n) << group;
        // Index 4 is four steps of 45 degrees, a half turn: x and y change sign, and z, flipped
        // four times, is 3 again.
        if (s2n) {
            EXPECT_EQ(whole[4], WholeAtomLine("C", -1, -2, 3));  // the half turn keeps z
        }
    }
}

TEST(SymmetryExpansion, LineLayout) {
    StringList whole;
    SymUnique2Whole(SymModel({{"Cl", -0.0001, 12.5, -3}}), "C1", "0", whole);
    ASSERT_EQ(whole.size(), 1u);
    // The x value -0.0001 rounds to zero and is written as 0.000 without a minus sign.
    EXPECT_EQ(whole[0], " Cl                   0.000  12.500  -3.000");
    EXPECT_EQ(whole[0].size(), 43u);
}

TEST(SymmetryExpansion, AFieldThatIsNoNumberEndsTheExpansion) {
    // 12345.678 is nine characters wide and pushes y out of its columns.
    StringList whole;
    EXPECT_THROW(SymUnique2Whole(SymModel({{"C", 12345.678, 0, 1}}), "CS", "0", whole), std::runtime_error);
    // The line of the unique atom was already written when the exception came, and it stays in the
    // list; the mirror image of z = 1 is not added.
    EXPECT_EQ(whole.size(), 1u);
}
