// The one answer per element's entry: the hybrid orbital set that fits the
// entry of a bond detached atom's element, at every panel basis set.
#include <gtest/gtest.h>

#include <string>

#include "fmo/basis/ElementBasis.h"
#include "fmo/basis/HybridOrbitalSets.h"

using namespace vx;

namespace {

constexpr std::string_view kBdaBases[] = {"STO-3G",  "3-21G",    "6-31G",   "6-31G*", "6-31G**",
                                            "6-311G*", "6-311G**", "cc-pVDZ", "cc-pVTZ"};

ElementBasis EntryAnswer(std::string_view basis, int diffuse, std::string_view symbol, bool ccd = true) {
    ElementBasisChoice c;
    c.Basis = basis;
    c.Diffuse = diffuse;
    c.CcdCode = ccd;
    return ElementBasisFor(c, symbol, " X.1-1");
}

}  // namespace

// Without diffuse shells the set each panel basis names holds the functions
// of the carbon and sulphur entries the deck writes there; with "Heavy
// Atoms" sulphur's entry in the 6-31G* family takes the set computed over
// its diffuse shell, and carbon's entry outgrows its set (the deck says so).
TEST(ElementBasis, TheHybridSetFitsTheEntryOfCarbonAndSulphur) {
    for (const std::string_view basis : kBdaBases)
        for (const std::string_view symbol : {"C", "S"})
            for (const int diffuse : {0, 2}) {
                const std::string what = std::string(symbol) + " at " + std::string(basis) + " diffuse " +
                                         std::to_string(diffuse);
                const ElementBasis b = EntryAnswer(basis, diffuse, symbol);
                const HybridOrbitalSet* set = FindHybridOrbitalSet(b.Hybrid);
                ASSERT_NE(set, nullptr) << what << ": " << b.Hybrid;
                EXPECT_EQ(std::string_view(set->Element), symbol) << what;
                const bool sulfur31 = symbol == "S" && (basis == "6-31G*" || basis == "6-31G**");
                if (diffuse == 0 || sulfur31)
                    EXPECT_EQ(set->Nbf, b.Functions) << what;
                else
                    EXPECT_GE(b.Functions, set->Nbf) << what;
                if (sulfur31) {
                    EXPECT_EQ(b.Hybrid, diffuse ? "S-6-31++G**" : basis == "6-31G*" ? "S-6-31G*" : "S-631G**");
                }
            }
    EXPECT_EQ(EntryAnswer("6-31G*", 2, "C").Functions, 19);  // its 15 and the diffuse L shell
}

TEST(ElementBasis, OtherElementsCorePotentialsAndGamessWithoutTheCcdCode) {
    EXPECT_EQ(EntryAnswer("cc-pVDZ", 0, "C").Hybrid, "cc-pVDZ");
    EXPECT_EQ(EntryAnswer("cc-pVDZ", 0, "C", false).Hybrid, "CC-PVDZ");
    EXPECT_EQ(FindHybridOrbitalSet("CC-PVDZ")->Nbf, EntryAnswer("cc-pVDZ", 0, "C", false).Functions);

    const ElementBasis n = EntryAnswer("6-31G*", 0, "N");
    EXPECT_EQ(n.Functions, -1);
    EXPECT_TRUE(n.Hybrid.empty());
    EXPECT_FALSE(n.Lines.empty());

    // A core potential's basis has no count here; the set is still the basis's.
    ElementBasisChoice c;
    c.Basis = "6-31G";
    c.Core = CorePotential::Sbkjc;
    c.CoreFrom = [] { return 11; };
    const ElementBasis s = ElementBasisFor(c, "S", " S.1-1");
    EXPECT_EQ(s.Source, BasisSource::CorePotential);
    EXPECT_EQ(s.Functions, -1);
    EXPECT_EQ(s.Hybrid, "S-6-31G");

    EXPECT_TRUE(EntryAnswer("DFTB", 0, "C").Hybrid.empty());
}

// An entry's functions as GAMESS counts them: keyword lines and shells.
TEST(ElementBasis, EntryFunctionsOfKeywordsAndShells) {
    struct Case {
        StringList lines;
        std::string_view symbol;
        int functions;
    } cases[] = {
        {{"      N31 6", "      d 1", "      1 0.800 1.0"}, "C", 15},
        {{"      N31 6", "      l 1", "      1 0.0438 1.0 1.0", "      d 1", "      1 0.650 1.0"}, "S", 23},
        {{"      ccd"}, "S", 25},
        {{"      SBKJC"}, "C", -1},
        {{"      N31 6"}, "O", -1},
        {{}, "C", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryFunctions(c.lines, c.symbol), c.functions) << c.lines.size();
    EXPECT_EQ(KeywordFunctions("dftb", "S"), 9);
}
