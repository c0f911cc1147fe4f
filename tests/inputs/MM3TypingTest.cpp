// MM3 atom types of small molecules whose types are known, built from their
// elements and bonds alone, and of the real aniline file's connectivity.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "TestSupport.h"
#include "inputs/MM3Typing.h"

using namespace vx;

namespace {

// Atoms from symbols and bonds (atom numbers from 1); each atom's partners in
// the order its bonds are listed.
std::vector<MM3Atom> MM3TypingMolecule(std::vector<std::string> elements, std::vector<std::pair<int, int>> bonds) {
    // Every atom starts with no partners; add below takes a 0 in Partner as a free slot.
    std::vector<MM3Atom> atoms(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) atoms[i].Element = elements[i];
    // Writes b into the first free slot of atom a. Atom numbers start at 1, hence the a - 1, which
    // leaves 0 free to mean no partner. Once the slots are full, a further bond is dropped without
    // a word.
    const auto add = [&](int a, int b) {
        for (int& p : atoms[size_t(a - 1)].Partner)
            if (p == 0) {
                p = b;
                return;
            }
    };
    // Each bond is entered from both ends, so the lists agree: bonds 1-2 and 1-3 give atom 1 the
    // partners 2 and 3, and atoms 2 and 3 the partner 1.
    for (const auto& [a, b] : bonds) {
        add(a, b);
        add(b, a);
    }
    return atoms;
}

// Hydrogens bonded to `heavy`, numbered on from `next`.
void MM3TypingAddH(std::vector<std::string>& el, std::vector<std::pair<int, int>>& bonds, int heavy, int n) {
    // The symbol goes in before its bond, because el.size() is then the new atom's number. With el
    // holding one O, heavy 1 and n 2, the hydrogens become atoms 2 and 3.
    for (int k = 0; k < n; ++k) {
        el.push_back("H");
        bonds.push_back({heavy, int(el.size())});
    }
}

// One molecule of the table. Hydrogens follow the atoms of el in the order of their list, so the
// expected numbers depend on that order. Ethanol has three heavy atoms: {1, 3} makes atoms 4 to 6,
// {2, 2} makes 7 and 8, and {3, 1} makes 9, the hydrogen on the oxygen.
struct MM3TypingCase {
    const char* what;
    std::vector<std::string> el;
    std::vector<std::pair<int, int>> bonds;
    std::vector<std::pair<int, int>> hydrogens;  // heavy atom, count
    // Atoms left out here are not checked.
    std::vector<std::pair<int, int>> expect;     // atom number, type
};

}  // namespace

TEST(MM3Typing, SmallMoleculesGetTheirKnownTypes) {
    // No bond orders are given, so a double bond shows only in the number of partners: a ring
    // carbon has four in cyclobutane (56) and three in cyclobutene (57). An expected type of 0
    // marks an atom that gets no type although the typing as a whole succeeds.
    const std::vector<MM3TypingCase> cases = {
        {"water", {"O"}, {}, {{1, 2}}, {{1, 6}, {2, 21}, {3, 21}}},
        {"ethanol", {"C", "C", "O"}, {{1, 2}, {2, 3}}, {{1, 3}, {2, 2}, {3, 1}}, {{1, 1}, {2, 1}, {3, 6}, {4, 5}, {7, 5}, {9, 21}}},
        {"formaldehyde", {"C", "O"}, {{1, 2}}, {{1, 2}}, {{1, 3}, {2, 7}, {3, 5}, {4, 5}}},
        {"acetate", {"C", "C", "O", "O"}, {{1, 2}, {2, 3}, {2, 4}}, {{1, 3}}, {{2, 3}, {3, 47}, {4, 47}, {1, 1}}},
        {"cyclopropane", {"C", "C", "C"}, {{1, 2}, {2, 3}, {3, 1}}, {{1, 2}, {2, 2}, {3, 2}}, {{1, 22}, {2, 22}, {3, 22}}},
        {"cyclobutane", {"C", "C", "C", "C"}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}},
         {{1, 56}, {2, 56}, {3, 56}, {4, 56}}},
        {"cyclobutene", {"C", "C", "C", "C"}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {{1, 1}, {2, 1}, {3, 2}, {4, 2}},
         {{1, 57}, {2, 57}, {3, 56}}},
        {"cyclopropene", {"C", "C", "C"}, {{1, 2}, {2, 3}, {3, 1}}, {{1, 1}, {2, 1}, {3, 2}}, {{1, 38}, {2, 38}, {3, 22}}},
        {"cyclobutanone", {"C", "C", "C", "C", "O"}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}}, {{2, 2}, {3, 2}, {4, 2}},
         {{1, 58}, {5, 7}, {3, 56}}},
        {"ethylene oxide", {"O", "C", "C"}, {{1, 2}, {1, 3}, {2, 3}}, {{2, 2}, {3, 2}}, {{1, 49}, {2, 22}}},
        {"diethyl ether", {"C", "C", "O", "C", "C"}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, {{1, 3}, {2, 2}, {4, 2}, {5, 3}},
         {{3, 6}, {2, 1}}},
        {"nitromethane", {"C", "N", "O", "O"}, {{1, 2}, {2, 3}, {2, 4}}, {{1, 3}}, {{2, 46}, {3, 7}, {4, 7}}},
        {"formamide", {"C", "O", "N"}, {{1, 2}, {1, 3}}, {{1, 1}, {3, 2}}, {{3, 9}, {1, 3}, {4, 5}, {5, 28}, {6, 28}}},
        {"ammonium", {"N"}, {}, {{1, 4}}, {{1, 39}, {2, 48}, {5, 48}}},
        {"ammonia", {"N"}, {}, {{1, 3}}, {{1, 8}, {2, 23}}},
        {"acetylene", {"C", "C"}, {{1, 2}}, {{1, 1}, {2, 1}}, {{1, 4}, {3, 124}, {4, 124}}},
        {"carbon monoxide: one-partner C", {"C", "O"}, {{1, 2}}, {}, {{1, 0}, {2, 7}}},
        {"thioformaldehyde: one-partner S", {"C", "S"}, {{1, 2}}, {{1, 2}}, {{2, 0}, {1, 2}}},
        {"methanethiol", {"C", "S"}, {{1, 2}}, {{1, 3}, {2, 1}}, {{2, 15}, {6, 44}}},
        {"dimethyl sulfone", {"S", "O", "O", "C", "C"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {{4, 3}, {5, 3}}, {{1, 18}}},
        {"halides and silane", {"C", "F", "Cl", "BR", "I", "Si"}, {{1, 2}, {1, 3}, {1, 4}, {1, 6}, {6, 5}}, {{6, 2}},
         {{2, 11}, {3, 12}, {4, 13}, {5, 14}, {6, 19}}},
    };
    for (const MM3TypingCase& c : cases) {
        std::vector<std::string> el = c.el;
        std::vector<std::pair<int, int>> bonds = c.bonds;
        for (const auto& [heavy, n] : c.hydrogens) MM3TypingAddH(el, bonds, heavy, n);
        const MM3Typing t = EvaluateMM3AtomType(MM3TypingMolecule(el, bonds));
        // This has to stop the test, since a failed typing returns an empty Types and the lookups
        // below would read past its end.
        ASSERT_EQ(t.Types.size(), el.size()) << c.what;
        // Holds for the rows with a type 0 too: such an atom does not count as a failure.
        EXPECT_EQ(t.FailedAtom, 0) << c.what;
        for (const auto& [atom, type] : c.expect) EXPECT_EQ(t.Types[size_t(atom - 1)], type) << c.what << ", atom " << atom;
    }
}

TEST(MM3Typing, AnElementWithoutRuleStopsTypingAtIt) {
    // Sodium hydroxide, then an atom after it that would type fine; a
    // lower-case symbol has no rule either.
    for (const auto& [symbol, atom] : {std::pair<std::string, int>{"Na", 2}, {"cl", 2}, {"Du", 2}}) {
        // The symbol under test is atom 2, with one atom before it and two after. Types must come
        // back empty, not filled up to the failure.
        const MM3Typing t = EvaluateMM3AtomType(MM3TypingMolecule({"O", symbol, "H", "F"}, {{1, 2}, {1, 3}, {2, 4}}));
        EXPECT_TRUE(t.Types.empty()) << symbol;
        EXPECT_EQ(t.FailedAtom, atom) << symbol;
        EXPECT_EQ(t.FailedElement, symbol);
    }
    const std::string w = MM3TypingWarning(2, "Na");
    EXPECT_NE(w.find("Vexil failed to assign MM3 atom type to the atom #2.    Atom Name : Na"), std::string::npos) << w;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the warning opens with its heading.
    EXPECT_EQ(w.rfind("***** Warning *****", 0), 0u);
}

TEST(MM3Typing, RealAnilineFromItsConnectivity) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    std::ifstream in(vxtest::SharedData("tinker/aniline.xyz"));
    ASSERT_TRUE(in) << "tinker/aniline.xyz";
    std::string line;
    // The first line is no atom record and is dropped before the loop.
    std::getline(in, line);
    std::vector<MM3Atom> atoms;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        int serial = 0, type = 0;
        double x, y, z;
        MM3Atom a;
        // Coordinates and the file's own type are read only to reach the partners behind them. A
        // line without all six fields is passed over.
        if (!(f >> serial >> a.Element >> x >> y >> z >> type)) continue;
        // After the last partner the stream stays failed, so the remaining slots all become 0.
        for (int& p : a.Partner)
            if (!(f >> p)) p = 0;
        atoms.push_back(a);
    }
    ASSERT_EQ(atoms.size(), 14u);
    const MM3Typing t = EvaluateMM3AtomType(atoms);
    ASSERT_EQ(t.Types.size(), 14u);
    int ringC = 0, hOnC = 0, hOnN = 0;
    for (size_t i = 0; i < 14; ++i) {
        if (atoms[i].Element == "C") ringC += t.Types[i] == 2;
        if (atoms[i].Element == "N") {
            EXPECT_EQ(t.Types[i], 8);
        }
        if (atoms[i].Element == "H") {
            // A hydrogen's one bond is in slot 0. The slot must not be 0 here, or the index would
            // wrap round.
            const bool onN = atoms[size_t(atoms[i].Partner[0] - 1)].Element == "N";
            EXPECT_EQ(t.Types[i], onN ? 23 : 5) << "atom " << i + 1;
            (onN ? hOnN : hOnC)++;
        }
    }
    // The totals keep the loop from passing on atoms it never met: 6 carbons, 2 and 5 hydrogens,
    // and one atom left for the nitrogen.
    EXPECT_EQ(ringC, 6);
    EXPECT_EQ(hOnN, 2);
    EXPECT_EQ(hOnC, 5);
}
