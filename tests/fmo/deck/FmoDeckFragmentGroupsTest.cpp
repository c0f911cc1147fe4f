// The fragment half of the FMO deck: the hybrid orbital catalogue, the $FMO
// group, the hybrid orbital group with the bond rows, the AFO charges, and
// real decks rebuilt from their own fragment definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "../FmoTestModels.h"
#include "GamessDataReader.h"
#include "common/FileText.h"
#include "fmo/deck/FmoDeckDataGroups.h"
#include "fmo/deck/FmoDeckFragmentGroups.h"
#include "fmo/basis/FmoElementShells.h"
#include "fmo/deck/FmoInputParser.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/basis/HybridOrbitalSets.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "io/LoadDispatch.h"
#include "model/Connectivity.h"

using namespace vx;

// ---- the catalogue --------------------------------------------------------------------------------

namespace {

// One orbital as read back from a set's lines: its flags, its numbers and
// the count of numbers on each of its lines.
struct Orbital {
    // The leading integers joined by one blank, "1 0" or "0 1" in a well-formed set. A line with a
    // single word free of a decimal point leaves just that word here, so a comparison with "1 0"
    // fails.
    std::string Flags;
    // Kept as text and not as doubles, because a test counts the digits after the decimal point.
    std::vector<std::string> Numbers;
    // Counted after the flags are taken off, so an orbital's first line counts its coefficients
    // alone.
    std::vector<size_t> PerLine;
};

// A file that cannot be read fails the running test through EXPECT, not ASSERT, so the function
// still returns whatever was loaded and the caller carries on. A caller that indexes the result
// has to check its size first.
StringList FragGroupLines(const std::filesystem::path& file) {
    StringList lines;
    EXPECT_TRUE(LoadLines(file, lines)) << file;
    return lines;
}

// The lines of group `name` of `deck`, from its first line to its " $END".
StringList GroupOf(const StringList& deck, std::string_view name) {
    // The header must equal `name` in full once trailing blanks are off, so the leading blank
    // belongs to the name and " $FMO" does not pick up " $FMOBND". The first group of that name is
    // returned. A name that is absent gives an empty list, and a group without its end line runs
    // to the end of the deck.
    StringList g;
    for (const std::string& l : deck) {
        // An empty `g` doubles as the "not inside the group yet" state: once the header is stored,
        // lines are taken without looking at `name` again.
        if (g.empty() && TrimRight(l) != name) continue;
        g.push_back(l);
        // Tested after the push, so the end line is part of the result. Callers that want the
        // contents alone stop one line short of the end.
        if (Trim(l) == "$END") break;
    }
    return g;
}

// Splits at white space of any length. A blank line gives an empty vector, so callers test the
// size before they index a word.
std::vector<std::string> Words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

// Rebuilds orbitals from set text whose first line is the header. A line whose first word has no
// decimal point opens a new orbital, any other line continues the last one. The 3-21G line "1 0
// -0.070459 0.164841 0.000000 0.000000 0.502116" and its continuation of four numbers give Flags
// "1 0", nine Numbers and PerLine {5, 4}.
std::vector<Orbital> OrbitalsOf(const std::vector<std::string_view>& lines) {
    std::vector<Orbital> orbitals;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> w = Words(lines[i]);
        // Coefficients are written with a decimal point and flags are bare integers, so the point
        // alone tells a first line from a continuation.
        if (!w.empty() && w[0].find('.') == std::string::npos) {
            orbitals.push_back({w.size() > 1 ? w[0] + " " + w[1] : w[0], {}, {}});
            // The min keeps the erase inside the vector when the line holds a single word.
            w.erase(w.begin(), w.begin() + std::min<size_t>(2, w.size()));
        }
        // Numbers ahead of any flags have no orbital to go to. The empty result makes the caller's
        // orbital count check fail, where back() on an empty vector would be undefined.
        if (orbitals.empty()) return {};
        orbitals.back().Numbers.insert(orbitals.back().Numbers.end(), w.begin(), w.end());
        orbitals.back().PerLine.push_back(w.size());
    }
    return orbitals;
}

// Where each word of `line` ends.
std::vector<size_t> WordEnds(std::string_view line) {
    // Gives zero-based positions, and a blank is the one separator it knows. For "  -1  20" the
    // result is {3, 7}. Ends are compared and not starts, because a minus sign widens a
    // right-aligned number to the left and leaves its last column in place.
    std::vector<size_t> ends;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) ends.push_back(i);
    return ends;
}

struct SetText {
    // The exact key for the catalogue lookup, upper and lower case included: "cc-pVDZ" and
    // "CC-PVDZ" are two separate entries in the table below.
    const char* Name;
    bool Whole;  // the lines below are the whole set, else its header and first orbital
    std::vector<std::string> Lines;
};
// The lines are compared character for character, blanks at the line end included, as in " S-3-21G
// 13  9 ". The table's length is also checked against the catalogue's, so a set added to the
// catalogue needs an entry here. An entry that holds a header alone pins that header and says
// nothing about the coefficients. The order of the entries does not matter, since sets are looked
// up by name.
const std::vector<SetText> kStandardText = {
    {"STO-3G", true,
     {" STO-3G       5   5",
      "   1 0  -0.117784   0.542250   0.000000   0.000000   0.850773",
      "   0 1  -0.117787   0.542268   0.802106   0.000000  -0.283585",
      "   0 1  -0.117787   0.542268  -0.401053  -0.694646  -0.283585",
      "   0 1  -0.117787   0.542268  -0.401053   0.694646  -0.283585",
      "   0 1   1.003620  -0.015003   0.000000   0.000000   0.000000"}},
    {"S-STO-3G", false,
     {" S-STO-3G   9   9",
      " 1 0    0.015511   -0.044252   -0.010824    0.000000   -0.274108",
      "        0.200053    0.052845    0.000000    0.971152"}},
    {"3-21G", false,
     {" 3-21G        9   5",
      "   1 0  -0.070459   0.164841   0.000000   0.000000   0.502116",
      "         0.466939   0.000000   0.000000   0.418036"}},
    {"S-3-21G", false,
     {" S-3-21G  13  9 ",
      "   1 0  -0.026652   0.149795  -0.005041   0.000000   0.189660",
      "        -0.186120   0.012093   0.000001  -0.393811  -0.081719",
      "        -0.037508   0.000001  -0.214204"}},
    {"6-31G", false,
     {" 6-31G    9   5",
      "   1 0  -0.067723   0.300280   0.000000   0.000000   0.606750",
      "         0.306535   0.000000   0.000000   0.309792"}},
    {"S-6-31G", false,
     {" S-6-31G  13   9 ",
      "   1 0   0.026859  -0.123283   0.004500   0.000000  -0.187095",
      "         0.244373  -0.010962   0.000001   0.477098   0.000660",
      "         0.035491   0.000000   0.109749"}},
    {"6-31G*", false,
     {" 6-31G*      15   5",
      "   1 0  -0.065034   0.288264   0.000000   0.000000   0.604412",
      "         0.290129   0.000000   0.000000   0.319045  -0.017106",
      "        -0.017106   0.057934   0.000000   0.000000   0.000000"}},
    {"S-6-31G*", false,
     {" S-6-31G*    19   9",
      "  1 0   -0.026795   0.123474  -0.009147   0.000000   0.186277",
      "        -0.222045   0.023852   0.000000  -0.473278  -0.010353",
      "        -0.024347   0.000000  -0.119174   0.035049   0.024479",
      "        -0.092523   0.000000  -0.007788   0.000000"}},
    {"6-31G**", false,
     {" 6-31G**     15   5",
      "   1 0  -0.068254   0.305270   0.000003   0.000000   0.619132",
      "         0.287030   0.000002   0.000000   0.307201  -0.022701",
      "        -0.022701   0.042170   0.000000   0.000000   0.000000"}},
    {"6-31++G**", false,
     {" 6-31++G** 19 5",
      "   1 0  -0.064922    0.305919    0.000000    0.000000    0.622220",
      "         0.288564    0.000000    0.000000    0.309676   -0.024300",
      "         0.000000    0.000000    0.008101   -0.022838   -0.022838",
      "         0.042186    0.000000    0.000000    0.000000"}},
    {"6-311G*", false,
     {" 6-311G*     19   5",
      "   1 0  -0.026793  -0.086612   0.000000   0.000000   0.252561",
      "         0.344233   0.000000   0.000000   0.444258   0.240985",
      "         0.000000   0.000000   0.292724  -0.016320  -0.016320",
      "         0.071304   0.000000   0.000000   0.000000"}},
    // The sulphur sets computed whole: their headers (S-6-311G* in psi4's 6-311G*, the deck's
    // sulphur shells, in place of a bond hybrid made for another 6-311G).
    {"S-6-311G*", false, {" S-6-311G*   27   9"}},
    {"S-631G**", false, {" S-631G**    19   9"}},
    {"S-6-31++G**", false, {" S-6-31++G** 23   9"}},
    {"S-311G**", false, {" S-311G**    27   9"}},
    {"S-cc-pVDZ", false, {" S-cc-pVDZ   19   9"}},
    {"cc-pVTZ", false, {" cc-pVTZ 35 5"}},
    {"S-cc-pVTZ", false, {" S-cc-pVTZ   39   9"}},
    {"S-auccpVDZ", false, {" S-auccpVDZ  29   9"}},
    {"6-311G**", false,
     {" 6-311G**    19   5",
      "   1 0  -0.028936  -0.096031   0.000000   0.000000   0.281162",
      "         0.361942   0.000000   0.000000   0.443062   0.225591",
      "         0.000000   0.000000   0.291288  -0.025026  -0.025026",
      "         0.048302   0.000000   0.000000   0.000000"}},
    {"cc-pVDZ", false,
     {" cc-pVDZ 15 5",
      "   1 0   0.073001  0.327576  0.211428  0.000000  0.000000  0.659685  0.000000",
      "         0.000000  0.308077 -0.021065 -0.021065  0.042131  0.000000  0.000000",
      "         0.000000"}},
    {"auccpVDZ", false,
     {" auccpVDZ 25 5",
      "   1 0   0.093295  0.384824  0.128093  0.000004 -0.000002  0.761998  0.000000",
      "         0.000000  0.193717 -0.024678 -0.024678  0.049356  0.000000  0.000000",
      "         0.000000 -0.000275  0.000000  0.000000 -0.023278  0.025231  0.025231",
      "        -0.050462  0.000000  0.000000  0.000000"}},
    {"CSP3HYB", true,
     {" CSP3HYB      5   5",
      "    1 0  -0.109774    0.515059    0.000000    0.000000    0.864504",
      "    0 1  -0.109774    0.515059    0.815063    0.000000   -0.288167",
      "    0 1  -0.109774    0.515059   -0.407531   -0.705865   -0.288168",
      "    0 1  -0.109774    0.515059   -0.407531    0.705865   -0.288168",
      "    0 1   0.996474    0.015610    0.000000    0.000000    0.000000"}},
    {"DFTB-C", true,
     {" DFTB-C 4 4",
      "   1 0  0.558756  0.000000  0.000000  0.829332",
      "   0 1  0.558757  0.781901  0.000000 -0.276445",
      "   0 1  0.558756 -0.390951  0.677146 -0.276445",
      "   0 1  0.558756 -0.390951 -0.677146 -0.276445"}},
    {"MINI", true,
     {" MINI         5   5",
      "   1 0  -0.104883   0.308874   0.000000   0.000000   0.521806",
      "   0 1  -0.104883   0.308874   0.491961   0.000000  -0.173934",
      "   0 1  -0.104883   0.308876  -0.245980  -0.426050  -0.173933",
      "   0 1  -0.104883   0.308876  -0.245980   0.426050  -0.173933",
      "   0 1   0.988209   0.063992   0.000000   0.000000   0.000000"}},
    {"S-MINI", false,
     {" S-MINI     9   9",
      " 1 0    0.018939   -0.056034   -0.006006    0.000000   -0.270595",
      "       -0.222331    0.035631    0.000000    0.967651"}},
    {"CC-PVDZ", false,
     {" CC-PVDZ 15 5",
      "   1 0   0.071355    0.326228    0.222967    0.000000    0.000000",
      "         0.659127    0.000000    0.000000    0.307872   -0.024953",
      "        -0.024953    0.038295    0.000000    0.000000    0.000000"}},
};

// The public sp3-carbon tables of the shared data: per set its orbitals' numbers.
std::map<std::string, std::vector<std::vector<double>>> PublicTables() {
    // Reads the file as a stream of headers and coefficient lines. A header such as "3-21G 9 5"
    // sets the current name and size, and the lines after it are appended to that set until the
    // next header. The first line after a header has to carry the flags, since a continuation is
    // added to the last orbital.
    std::map<std::string, std::vector<std::vector<double>>> sets;
    std::string name;
    int nbf = 0;
    for (const std::string& line : FragGroupLines(vxtest::SharedData("fmo/carbon-sp3-hybrid-orbitals.txt"))) {
        const std::vector<std::string> w = Words(line);
        // The size test comes first, as w[0][0] needs at least one word. Blank lines and lines
        // starting with # are dropped here.
        if (w.empty() || w[0][0] == '#') continue;
        // Three words alone do not make a header, because a short coefficient line can have three
        // as well. The first word must also hold a character other than digits, minus and point,
        // like the G of "6-31G".
        if (w.size() == 3 && w[0].find_first_not_of("0123456789-.") != std::string::npos) {
            name = w[0];
            nbf = std::stoi(w[1]);
            continue;
        }
        // The map entry comes into being with the first coefficient line, so a header with nothing
        // under it leaves no table.
        auto& orbitals = sets[name];
        size_t from = 0;
        // Flags open a new orbital, and `from` then steps over both of them so that they are not
        // read as coefficients.
        if (w[0].find('.') == std::string::npos) {
            orbitals.emplace_back();
            from = 2;
        }
        for (size_t k = from; k < w.size(); ++k) orbitals.back().push_back(std::stod(w[k]));
        // Checked while the orbital is still growing, so just the upper bound can be tested here.
        // The exact length is compared in the test that uses the tables.
        EXPECT_LE(orbitals.back().size(), size_t(nbf)) << name;
    }
    return sets;
}

// Turns the text into doubles, so that a comparison with the public tables is about values and not
// about how they are spaced or padded.
std::vector<double> Values(const Orbital& o) {
    std::vector<double> v;
    for (const std::string& n : o.Numbers) v.push_back(std::stod(n));
    return v;
}

}  // namespace

// Checks the catalogue against itself: the header's two counts must match the set's Nbf and Nho
// and also what the coefficient lines hold. It needs no expected text, so a set added later is
// covered without a change here.
TEST(FmoHybridSets, EverySetIsWholeAndLaidOutAsItsHeaderSays) {
    for (const HybridOrbitalSet& set : HybridOrbitalSets()) {
        const std::vector<std::string> header = Words(set.Lines.at(0));
        // An ASSERT, because the next lines read header[1] and header[2].
        ASSERT_EQ(header.size(), 3u) << set.Name;
        EXPECT_EQ(header[0], set.Name);
        EXPECT_EQ(std::stoi(header[1]), set.Nbf) << set.Name;
        EXPECT_EQ(std::stoi(header[2]), set.Nho) << set.Name;
        const std::vector<Orbital> orbitals = OrbitalsOf(set.Lines);
        ASSERT_EQ(orbitals.size(), size_t(set.Nho)) << set.Name;
        const std::string_view name = set.Name;
        // These three sets are laid out with seven coefficients to a line, the rest of the
        // catalogue with five.
        const size_t perLine = name == "cc-pVDZ" || name == "auccpVDZ" || name == "cc-pVTZ" ? 7 : 5;
        for (size_t k = 0; k < orbitals.size(); ++k) {
            const Orbital& o = orbitals[k];
            // The first orbital is the one marked "1 0", and those after it carry "0 1".
            EXPECT_EQ(o.Flags, k == 0 ? "1 0" : "0 1") << set.Name << " orbital " << k + 1;
            EXPECT_EQ(o.Numbers.size(), size_t(set.Nbf)) << set.Name << " orbital " << k + 1;
            // Lines before the last must be full. The last holds (Nbf - 1) % perLine + 1 numbers,
            // which gives a full line and not 0 when the size divides evenly: 15 functions at five
            // a line give 14 % 5 + 1 = 5, 9 give 4, and cc-pVDZ with 15 at seven a line gives 1.
            for (size_t l = 0; l < o.PerLine.size(); ++l)
                EXPECT_EQ(o.PerLine[l], l + 1 < o.PerLine.size() ? perLine : (set.Nbf - 1) % perLine + 1)
                    << set.Name << " orbital " << k + 1 << " line " << l + 1;
            for (const std::string& n : o.Numbers) {
                const size_t dot = n.find('.');
                // The count from the point to the end includes the point itself, so 7 means six
                // decimals: "-0.117784" has nine characters with the point at index 2, and 9 - 2 =
                // 7.
                EXPECT_TRUE(dot != std::string::npos && n.size() - dot == 7) << set.Name << ": " << n;
            }
        }
        // Every orbital keeps the columns of the set's first orbital: its flags and numbers
        // end where the first orbital's do, line for line.
        const size_t lines = orbitals.at(0).PerLine.size();
        // Proves that the orbitals take up equal numbers of lines, which the index arithmetic
        // below relies on.
        ASSERT_EQ(set.Lines.size(), 1 + orbitals.size() * lines) << set.Name;
        for (size_t i = 1 + lines; i < set.Lines.size(); ++i)
            EXPECT_EQ(WordEnds(set.Lines[i]), WordEnds(set.Lines[1 + (i - 1) % lines]))
                << set.Name << " line " << i + 1 << ": " << set.Lines[i];
    }
}

// Equal sizes and a successful lookup of each table name together tie the catalogue to the table
// from both sides. After that the text of each set is compared, and then the carbon to sulphur
// pairing.
TEST(FmoHybridSets, StandardTextAndSulfurCounterparts) {
    ASSERT_EQ(HybridOrbitalSets().size(), kStandardText.size());
    for (const SetText& t : kStandardText) {
        const HybridOrbitalSet* set = FindHybridOrbitalSet(t.Name);
        ASSERT_TRUE(set) << t.Name;
        // The set's lines are views, so they are copied into strings to be compared with the
        // table's.
        const std::vector<std::string> lines(set->Lines.begin(), set->Lines.end());
        // A set not marked Whole is compared over as many lines as the table gives. The min keeps
        // that range inside a set that is shorter, and the shorter list then fails the comparison
        // by its length.
        if (t.Whole) EXPECT_EQ(lines, t.Lines) << t.Name;
        else EXPECT_EQ(StringList(lines.begin(), lines.begin() + long(std::min(lines.size(), t.Lines.size()))), t.Lines)
            << t.Name;
    }
    // The lookup takes case into account: this name differs from "STO-3G" in nothing but case and
    // must not be found.
    EXPECT_FALSE(FindHybridOrbitalSet("sto-3g"));

    // The carbon set of every basis row, the AP sets and MINI have a sulphur counterpart, no other
    // set has one; the two-star Pople ones named apart from the one-star ones in eight characters.
    const std::map<std::string, std::string> kSulfur = {
        {"STO-3G", "S-STO-3G"},   {"3-21G", "S-3-21G"},         {"6-31G", "S-6-31G"},     {"6-31G*", "S-6-31G*"},
        {"6-31G**", "S-631G**"},  {"6-31++G**", "S-6-31++G**"}, {"6-311G*", "S-6-311G*"}, {"6-311G**", "S-311G**"},
        {"cc-pVDZ", "S-cc-pVDZ"}, {"cc-pVTZ", "S-cc-pVTZ"},     {"MINI", "S-MINI"},       {"auccpVDZ", "S-auccpVDZ"}};
    // Walks the whole catalogue and not just the keys of kSulfur, so sets without a counterpart
    // are tested too. S-STO-3G, for one, is no key of the map, and SulfurSetOf must return null
    // for it.
    for (const HybridOrbitalSet& set : HybridOrbitalSets()) {
        const auto it = kSulfur.find(set.Name);
        const HybridOrbitalSet* sulfur = SulfurSetOf(set.Name);
        EXPECT_EQ(sulfur != nullptr, it != kSulfur.end() && FindHybridOrbitalSet(it->second)) << set.Name;
        if (sulfur) {
            EXPECT_EQ(sulfur->Name, it->second);
        }
    }
}

// Compares with an outside source, where the test above compares with text kept in this document.
// Both sides are parsed to numbers, so the layout plays no part here.
TEST(FmoHybridSets, OrbitalsAfterTheBondHybridAreThePublicTables) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    const auto tables = PublicTables();
    for (const char* name : {"3-21G", "6-31G", "6-31G*", "6-31G**", "6-31++G**", "6-311G*"}) {
        // The lookup is dereferenced without a check. The six names stand in kStandardText, whose
        // test looks up each of its entries.
        const std::vector<Orbital> ours = OrbitalsOf(FindHybridOrbitalSet(name)->Lines);
        // at() throws when the file lacks the set, which fails the test, whereas operator[] would
        // quietly make an empty table.
        const auto& theirs = tables.at(name);
        ASSERT_EQ(ours.size(), theirs.size()) << name;
        for (size_t k = 0; k < ours.size(); ++k) {
            const std::vector<double> v = Values(ours[k]);
            ASSERT_EQ(v.size(), theirs[k].size()) << name;
            for (size_t i = 0; i < v.size(); ++i)
                if (k == 0) {
                    // The bond hybrid may differ by one unit in the sixth decimal: a difference of
                    // 0.000001 is within 1.5e-6, one of 0.000002 is not.
                    EXPECT_NEAR(v[i], theirs[k][i], 1.5e-6) << name << " coefficient " << i + 1;
                } else {
                    // Exact equality of doubles is sound here, because both sides come from
                    // decimal text and equal decimals parse to the same double.
                    EXPECT_EQ(v[i], theirs[k][i]) << name << " orbital " << k + 1 << " coefficient " << i + 1;
                }
        }
    }
}

// ---- the $FMO group ----------------------------------------------------------------------------------

namespace {

// A composer run on the session's fragments, the high-layer count as the run derives it.
FmoDeckRun DeckRun(Session& s, FmoPanelForm& f) {
    // Builds the run that the composers write into, with no deck lines yet. Fragments whose layer
    // is 2 count as high-layer ones, so FMO_FragLayer = {2, 1} gives 1. The count is taken now, so
    // a change of the layers afterwards needs a new run.
    FmoDeckRun r{s, f, {}, {}};
    r.v.HighLayerFragCount = int(std::count(s.Fmo.FMO_FragLayer.begin(), s.Fmo.FMO_FragLayer.end(), 2));
    return r;
}

// Writes a pair as two fields of ten columns, the form FMOBND_List keeps. The first atom is the
// BDA, which comes out negative in the bond rows, and the second is its partner: {1, 2} leads to
// the row "-1 2".
StringList FragGroupBonds(std::initializer_list<std::pair<int, int>> pairs) {
    StringList list;
    for (const auto& [a, b] : pairs) list.push_back(FormatInt(a, 10) + FormatInt(b, 10));
    return list;
}

// Two fragments over ten atoms (C, C, S, S, Cl, cl, s, N, C, C) cut at the bond 1-2.
struct FragGroupDeck : vxtest::PanelSession {
    FmoPanelForm* f = nullptr;
    // The atoms form a plain chain, 1-2 up to 9-10, so a test can cut at C, S, Cl or N by naming
    // two neighbours. The panel has to be open before SetFragments runs, as that writes the
    // panel's own fragment count too.
    FragGroupDeck() {
        f = Open({"C", "C", "S", "S", "Cl", "cl", "s", "N", "C", "C"},
                 {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}});
        SetFragments(2);
        s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}});
    }
    // Gives n fragments of one atom each, fragment i holding atom i. The last has charge -1 and
    // the others 0, so the ICHARG text shows which end is which. FMO_FragLayer is left as it was,
    // because TwoLayers sets it separately.
    void SetFragments(int n) {
        s.Fmo.NumFrag = f->FragCount = n;
        StringList charges, names, layers;
        // This list lives in the session and is filled with push_back, so a second call would add
        // to the first one's entries without the clear.
        s.Fmo.FMO_IndatLines.clear();
        for (int i = 0; i < n; ++i) {
            charges.push_back(FormatInt(i == n - 1 ? -1 : 0, 3));
            layers.push_back(FormatInt(1, 3));
            names.push_back("F" + IntToStr(i + 1));
            s.Fmo.FMO_IndatLines.push_back(IndatEntry({i + 1}));
        }
        // Charges and layers go ten to a line and names five, so eleven fragments are enough to
        // make all three lists wrap.
        s.Fmo.FMO_ChargeLines = PackLines(charges, 10, ",");
        s.Fmo.FMO_LayerLines = PackLines(layers, 10, ",");
        s.Fmo.FMO_FragNameLines = PackLines(names, 5, ", ");
    }
    // Changes the layer numbers that the run counts, and not the packed FMO_LayerLines. That is
    // why a two-layer deck in these tests still prints "LAYER(1)=   1,  1".
    void TwoLayers() { s.Fmo.FMO_FragLayer = {2, 1}; }
    FmoDeckRun Run() { return DeckRun(s, *f); }
    // Composes the $FMO group alone into a new run, so repeated calls do not pile up lines and
    // each call shows the panel and session as they are at that moment.
    StringList Fmo() {
        FmoDeckRun r = Run();
        ComposeFmoGroup(r);
        return r.DeckLines;
    }
};

// The sulphur recipe's sentence in the deck's comment block.
const std::string kSulfurRecipe =
    "!    The hybrid orbitals for sp3 S in 3-21G, 6-31G, 6-31G*, 6-31G**, 6-31++G**, 6-311G*, 6-311G**, cc-pVDZ "
    "and cc-pVTZ";

// Matches a whole line, leading blanks included. A line with more text after the keyword does not
// count, which the "must not have" lists depend on as well.
bool FragGroupHas(const StringList& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(FmoDeckGroups, FmoGroupWithThePanelDefaults) {
    FragGroupDeck d;
    // The full list pins the order of the keywords as well as their text. INDAT members sit in
    // fields of seven columns after ten blanks, so atom 1 ends in column 17 and the closing 0 in
    // column 24.
    EXPECT_EQ(d.Fmo(), (StringList{" $FMO", "      SCFTYP(1)=RHF", "      MODGRD=10", "      MODMUL=0",
                                   "      MAXCAO=5", "      MAXBND=2", "      NLAYER=1", "      NFRAG=2",
                                   "      ICHARG(1)=   0, -1", "      FRGNAM(1)= F1, F2", "      INDAT(1)= 0",
                                   "                1      0", "                2      0", " $END"}));
}

TEST(FmoDeckGroups, FmoGroupCases) {
    using Set = std::function<void(FragGroupDeck&)>;
    // Each case changes one fresh deck and names whole lines that must or must not appear. MAXBND
    // follows the number of cuts plus one: no bond gives 1, one gives 2, two give 3. MAXCAO is 5
    // for a carbon BDA and 9 for S or Cl, and the element is matched by case, so "s" and "cl" stay
    // at 5.
    struct Case {
        const char* what;
        Set set;
        StringList has, hasNot;
    } cases[] = {
        {"one fragment", [](FragGroupDeck& d) { d.SetFragments(1), d.f->RadioGroup1.ItemIndex = 1; }, {"      NBODY=1"},
         {"      NBODY=3"}},
        {"no bonds", [](FragGroupDeck& d) { d.s.Fmo.FMOBND_List.clear(); }, {"      MAXBND=1", "      MAXCAO=5"}, {}},
        {"S BDA", [](FragGroupDeck& d) { d.s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}, {3, 4}}); },
         {"      MAXCAO=9", "      MAXBND=3"}, {}},
        {"s BDA", [](FragGroupDeck& d) { d.s.Fmo.FMOBND_List = FragGroupBonds({{7, 8}}); }, {"      MAXCAO=5"}, {}},
        {"Cl BDA", [](FragGroupDeck& d) { d.s.Fmo.FMOBND_List = FragGroupBonds({{5, 6}}); }, {"      MAXCAO=9"}, {}},
        {"cl BDA", [](FragGroupDeck& d) { d.s.Fmo.FMOBND_List = FragGroupBonds({{6, 7}}); }, {"      MAXCAO=5"}, {}},
        {"EFMO", [](FragGroupDeck& d) { d.f->CheckBox17.Checked = true, d.f->RadioGroup1.ItemIndex = 1; },
         {"      IEFMO=1", "      RESPPC=2.5 RESDIM=2.5 RITRIM(1)=0.001,-1,1.25", "      NBODY=3"},
         {"      MODGRD=10", "      MODMUL=0"}},
        {"AP, screened charge, three-body gradient",
         [](FragGroupDeck& d) {
             d.f->CheckBox24.Checked = true;
             d.f->ComboBox25.Select(1);
             d.f->ComboBox3.Select(1);
             // This item gives NBODY=3 in the EFMO case above and in the medium case below.
             // Together with the other choices of this case it must not.
             d.f->RadioGroup1.ItemIndex = 1;
         },
         {"      NDUALB=1", "      MODGRD=10 MODESP=0"},
         {"      RESPPC=-1 SCREEN(1)=1,1", "      RESDIM=0 RITRIM(1)=0.001,-1,1.25", "      NBODY=3"}},
        {"three-body, density ESP, medium",
         [](FragGroupDeck& d) { d.f->ComboBox25.Select(3), d.f->ComboBox6.Select(1), d.f->RadioGroup1.ItemIndex = 1; },
         {"      RESPPC=0", "      RESPPC=2.5 RESDIM=3.25 RITRIM(1)=1.25,-1,2", "      NBODY=3"}, {}},
        {"Exact, FDD, HOP",
         [](FragGroupDeck& d) {
             d.f->ComboBox26.Select(2), d.f->CheckBox20.Checked = true;
             // Filled by hand, as the fixture sets no active fragment. The next case leaves it
             // empty and must not write a bare IACTFG keyword.
             d.s.Fmo.FMO_ActiveFragLines = {"    1"};
         },
         {"      MODFD=3", "      IACTFG(1)=     1", "      MODGRD=42 RESDIM=2.5"}, {}},
        {"Exact, FDD, AFO, small",
         [](FragGroupDeck& d) {
             d.f->ComboBox26.Select(2), d.f->CheckBox20.Checked = true;
             // Choosing AFO raises MODGRD by 16: the 42 of the HOP case above becomes 58 here,
             // just as the default 10 becomes 26 in the next case. The second choice sets the
             // first RAFO number, 0.1 here and 1 otherwise.
             d.f->RadioGroup5.ItemIndex = 1, d.f->RadioGroup6.ItemIndex = 1;
         },
         {"      MODFD=3", "      MODGRD=58 MODESP=0", "      RAFO(1)=0.1, 1.0, 1"}, {"      IACTFG(1)= "}},
        {"AFO, bond criterion 2.52", [](FragGroupDeck& d) { d.f->RadioGroup5.ItemIndex = 1, d.s.Set.BondCriterion = 2.52; },
         {"      MODGRD=26", "      RAFO(1)=1, 1.2, 1"}, {}},
        {"SCFFRG by the high layer's box in a one-layer deck",
         [](FragGroupDeck& d) { d.f->ComboBox13.Select(2), d.f->ComboBox29.Text = "3", d.f->ComboBox20.Select(1); },
         {"      SCFTYP(1)=RHF", "      SCFFRG(3)=UHF", "      MULT(3)=2"}, {}},
        {"DFT and MP2, one layer", [](FragGroupDeck& d) { d.f->ComboBox15.Select(1), d.f->ComboBox21.Select(1); },
         {"      DFTTYP(1)=B3LYP"}, {"      MPLEVL(1)=2"}},
        {"DFT and MP2, two layers",
         [](FragGroupDeck& d) { d.TwoLayers(), d.f->ComboBox15.Select(1), d.f->ComboBox21.Select(1); },
         {"      SCFTYP(1)=RHF, RHF", "      DFTTYP(1)=B3LYP, NONE", "      MPLEVL(1)=2, 0", "      NLAYER=2",
          "       LAYER(1)=   1,  1"},
         {}},
        {"coupled cluster in one layer, MP2 in the other",
         [](FragGroupDeck& d) { d.TwoLayers(), d.f->ComboBox21.Select(3), d.f->ComboBox23.Select(1); },
         {"      CCTYP(1)=CCSD, MP2", "      MPLEVL(1)=0, 2"}, {}},
        {"TDDFT gradient",
         [](FragGroupDeck& d) { d.f->ComboBox22.Select(2), d.f->ComboBox3.Select(1), d.f->ComboBox29.Text = "2"; },
         {"      IEXCIT(1)=2,2,1,2"}, {}},
    };
    // A new deck for each case keeps one case's choices from leaking into the next.
    for (const auto& c : cases) {
        FragGroupDeck d;
        c.set(d);
        const StringList lines = d.Fmo();
        for (const std::string& l : c.has) EXPECT_TRUE(FragGroupHas(lines, l)) << c.what << ": " << l;
        for (const std::string& l : c.hasNot) EXPECT_FALSE(FragGroupHas(lines, l)) << c.what << ": " << l;
        // Whatever the options are, the group must still be closed by its end line.
        EXPECT_EQ(lines.back(), " $END") << c.what;
    }
    // AP comes first of the keywords.
    FragGroupDeck ap;
    // Kept out of the table because it tests a position: index 1 is the line right after " $FMO".
    ap.f->CheckBox24.Checked = true;
    EXPECT_EQ(ap.Fmo().at(1), "      NDUALB=1");
}

TEST(FmoDeckGroups, LongListsAndAtoms) {
    FragGroupDeck d;
    // Two layers are needed for the LAYER list to be checked at all. SetFragments(11) then packs
    // eleven layer numbers of 1 and leaves FMO_FragLayer at two entries.
    d.TwoLayers();
    d.SetFragments(11);
    const std::string eight = IndatEntry({1, 3, 5, 7, 9, 11, 13});  // seven items and the closing 0
    // Eight items of seven columns fill 56 characters, the longest INDAT line that stays in one
    // piece. The next statement builds its lengths around that limit.
    ASSERT_EQ(eight.size(), 56u);
    // Replaces what SetFragments packed, so it has to come after it. The entries test the split:
    // 56 characters stay whole, 57 become 56 and 1, 112 become two full lines, and an empty entry
    // writes no line.
    d.s.Fmo.FMO_IndatLines = {eight, std::string(57, '1'), std::string(112, '2'), ""};
    const StringList lines = d.Fmo();
    const auto from = [&](std::string_view first) {
        // A line that is not found gives lines.size(), and the ASSERTs on the index then stop the
        // test before a following line is read.
        return size_t(std::find(lines.begin(), lines.end(), first) - lines.begin());
    };
    // Continuation lines are indented by the width of the keyword part: "      ICHARG(1)= " and "
    // LAYER(1)= " are both 17 characters long, and so is the FRGNAM one.
    const std::string cont(17, ' ');
    const size_t q = from("      ICHARG(1)=   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,");
    ASSERT_LT(q + 1, lines.size());
    EXPECT_EQ(lines[q + 1], cont + " -1");
    const size_t l = from("       LAYER(1)=   1,  1,  1,  1,  1,  1,  1,  1,  1,  1,");
    ASSERT_LT(l + 1, lines.size());
    EXPECT_EQ(lines[l + 1], cont + "  1");
    // The LAYER list comes directly after NFRAG in a two-layer deck.
    EXPECT_EQ(lines[l - 1], "      NFRAG=11");
    const size_t n = from("      FRGNAM(1)= F1, F2, F3, F4, F5, ");
    ASSERT_LT(n + 2, lines.size());
    // A name line that is continued keeps its comma and the blank after it, unlike the charge
    // lines, which end in the comma.
    EXPECT_EQ(lines[n + 1], cont + "F6, F7, F8, F9, F10, ");
    EXPECT_EQ(lines[n + 2], cont + "F11");
    const size_t a = from("      INDAT(1)= 0");
    // Compared up to the end of the deck, so a stray line for the empty entry or after the split
    // would be noticed.
    EXPECT_EQ(StringList(lines.begin() + long(a) + 1, lines.end()),
              (StringList{std::string(10, ' ') + eight, std::string(10, ' ') + std::string(56, '1'),
                          std::string(10, ' ') + "1", std::string(10, ' ') + std::string(56, '2'),
                          std::string(10, ' ') + std::string(56, '2'), " $END"}));
}

TEST(FmoDeckGroups, PartitionSegmentsWithoutResidues) {
    // Runs both partition choices with an empty FMO_IndatP. The keyword is still written, with "0"
    // for item 1 and "-0" for item 2, and the log line about the zero length goes with item 2
    // alone.
    for (int by : {1, 2}) {
        FragGroupDeck d;
        d.f->CheckBox23.Checked = true;
        d.f->ComboBox40.Select(by);
        const StringList lines = d.Fmo();
        // Keeps size() - 2, the index of the line before the end line, from wrapping below zero.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], by == 1 ? "      INDATP(1)= 0" : "      INDATP(1)= -0");
        EXPECT_EQ(d.s.log.Contains("Length(FMO_IndatP) : 0"), by == 2);
    }
    FragGroupDeck d;
    d.f->CheckBox23.Checked = true;
    d.f->ComboBox40.Select(1);
    // Seventy characters come out as one line: the 56-character split of the INDAT entries does
    // not apply to this list.
    d.s.Fmo.FMO_IndatP = {std::string(70, '3')};
    EXPECT_EQ(d.Fmo().at(d.Fmo().size() - 2), std::string(10, ' ') + std::string(70, '3'));
}

// ---- hybrid orbital group, bond rows, AFO ----------------------------------------------------------

namespace {

// What the three composers leave: the names of the sets written (by their
// headers), the other lines of the hybrid group, the bond rows.
struct Composed {
    StringList Sets, Others, Rows;
    // The fragment values the composers leave in the run. The tests read HybName1 and BasisCode1
    // from it.
    FmoFragmentValues Frag;
    std::vector<std::string> Messages;
};
// Composes $FMO first and then the rows of order 26 and 27, the hybrid orbital group and the bond
// rows, where a row's own When lets it through. The new lines are then sorted into set headers,
// bond rows and the rest. Coefficient lines are recognised by their indent or flags and dropped,
// so this shows which sets were written but not whether they are complete.
Composed Compose(FragGroupDeck& d) {
    FmoDeckRun r = d.Run();
    ComposeFmoGroup(r);
    // Marks where $FMO ends, so its lines are left out of the sorting below.
    const size_t start = r.DeckLines.size();
    for (const FmoGroupRow& row : FmoGroupRows55())
        if (row.Order >= 26 && row.Order <= 27 && row.When(r)) row.Compose(r);
    Composed c;
    bool rows = false;
    for (size_t i = start; i < r.DeckLines.size(); ++i) {
        const std::string& l = r.DeckLines[i];
        const std::vector<std::string> w = Words(l);
        // Once set, it stays set: what follows the bond group, such as the block on unsupported
        // BDAs, is collected in Rows as well and not in Others.
        if (l == " $FMOBND") rows = true;
        // Three words are needed for a header, and the whole line must also equal the set's own
        // first line before the name is recorded.
        const HybridOrbitalSet* set = w.size() == 3 ? FindHybridOrbitalSet(w[0]) : nullptr;
        if (rows) c.Rows.push_back(l);
        else if (set && l == set->Lines[0]) c.Sets.push_back(w[0]);
        else if (!l.starts_with("   ") && !l.starts_with("  1 0") && !l.starts_with("  0 1") && !l.starts_with(" 1 0") &&
                 !l.starts_with(" 0 1"))
            c.Others.push_back(l);
    }
    c.Frag = r.Frag;
    // The boxes shown in this session so far. They add up when Compose is run twice on the same
    // deck.
    c.Messages = d.s.scripted().messages;
    return c;
}

}  // namespace

TEST(FmoDeckGroups, HybridSetsAndBondRows) {
    const std::string hashes = "!" + std::string(60, '#');
    const std::string stars = "!" + std::string(80, '*');
    using Set = std::function<void(FragGroupDeck&)>;
    // `sets` lists the set headers in deck order, `rows` the lines between " $FMOBND" and its end
    // line. A row holds the negated BDA, its partner, one name per layer and then the MINI set.
    // With AP in one layer, the set of the second basis stands where MINI would. The layer's
    // carbon set is expected in the deck even where the one cut is at a sulphur.
    struct Case {
        const char* what;
        Set set;
        StringList sets, rows;
        std::string hyb1, code1;
    } cases[] = {
        {"defaults", [](FragGroupDeck&) {}, {"3-21G", "MINI"}, {"        -1         2  3-21G      MINI"}, "3-21G",
         "N21 3"},
        {"6-31G*", [](FragGroupDeck& d) { d.f->ComboBox5.Select(3); }, {"6-31G*", "MINI"},
         {"        -1         2  6-31G*      MINI"}, "6-31G*", "N31 6"},
        {"S with 3-21G", [](FragGroupDeck& d) { d.s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}, {3, 4}}); },
         {"3-21G", "S-3-21G", "MINI", "S-MINI"},
         {"        -1         2  3-21G      MINI", "        -3         4  S-3-21G      S-MINI"}, "3-21G", "N21 3"},
        {"S with 6-311G*",
         [](FragGroupDeck& d) { d.f->ComboBox5.Select(5), d.s.Fmo.FMOBND_List = FragGroupBonds({{3, 4}}); },
         {"6-311G*", "S-6-311G*", "MINI", "S-MINI"}, {"        -3         4  S-6-311G*      S-MINI"},
         "6-311G*", "N311 6"},
        {"S with 6-311G**",
         [](FragGroupDeck& d) { d.f->ComboBox5.Select(6), d.s.Fmo.FMOBND_List = FragGroupBonds({{3, 4}}); },
         {"6-311G**", "S-311G**", "MINI", "S-MINI"}, {"        -3         4  S-311G**      S-MINI"}, "6-311G**",
         "N311 6"},
        // Diffuse functions give sulphur's 6-31G* entry the L shell its 6-31++G** set is computed over.
        {"S with 6-31G* and diffuse functions",
         [](FragGroupDeck& d) {
             d.f->ComboBox5.Select(3), d.f->ComboBox28.Select(2), d.s.Fmo.FMOBND_List = FragGroupBonds({{3, 4}});
         },
         {"6-31G*", "S-6-31++G**", "MINI", "S-MINI"}, {"        -3         4  S-6-31++G**      S-MINI"}, "6-31G*",
         "N31 6"},
        {"HF-3c with 3c", [](FragGroupDeck& d) { d.f->ComboBox5.Select(9), d.f->ComboBox18.Select(4); }, {"CSP3HYB"},
         {"        -1         2  CSP3HYB"}, "CSP3HYB", ""},
        {"HF-3c without 3c", [](FragGroupDeck& d) { d.f->ComboBox5.Select(9); }, {}, {"        -1         2  "}, "", ""},
        {"cc-pVTZ", [](FragGroupDeck& d) { d.f->ComboBox5.Select(8); }, {"cc-pVTZ", "MINI"},
         {"        -1         2  cc-pVTZ      MINI"}, "cc-pVTZ", ""},
        {"S with cc-pVTZ",
         [](FragGroupDeck& d) { d.f->ComboBox5.Select(8), d.s.Fmo.FMOBND_List = FragGroupBonds({{3, 4}}); },
         {"cc-pVTZ", "S-cc-pVTZ", "MINI", "S-MINI"}, {"        -3         4  S-cc-pVTZ      S-MINI"}, "cc-pVTZ", ""},
        {"cc-pVDZ with AP", [](FragGroupDeck& d) { d.f->ComboBox5.Select(7), d.f->CheckBox24.Checked = true; },
         {"cc-pVDZ", "auccpVDZ"}, {"        -1         2  cc-pVDZ   auccpVDZ"}, "cc-pVDZ", "ccd"},
        {"6-31G** with AP", [](FragGroupDeck& d) { d.f->ComboBox5.Select(4), d.f->CheckBox24.Checked = true; },
         {"6-31G**", "6-31++G**"}, {"        -1         2  6-31G**   6-31++G**"}, "6-31G**", "N31 6"},
        // With AP a sulphur row's second name is the sulphur set over its AP entry, not S-MINI.
        {"S with 6-31G** and AP",
         [](FragGroupDeck& d) {
             d.f->ComboBox5.Select(4), d.f->ComboBox28.Select(3), d.f->CheckBox24.Checked = true;
             d.s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}, {3, 4}});
         },
         {"6-31G**", "S-6-31++G**", "6-31++G**"},
         {"        -1         2  6-31G**   6-31++G**", "        -3         4  S-6-31++G**      S-6-31++G**"},
         "6-31G**", "N31 6"},
        {"S with cc-pVDZ and AP",
         [](FragGroupDeck& d) {
             d.f->ComboBox5.Select(7), d.f->ComboBox28.Select(3), d.f->CheckBox24.Checked = true;
             d.s.Fmo.FMOBND_List = FragGroupBonds({{3, 4}});
         },
         FindHybridOrbitalSet("S-auccpVDZ") ? StringList{"cc-pVDZ", "S-cc-pVDZ", "auccpVDZ", "S-auccpVDZ"}
                                            : StringList{"cc-pVDZ", "S-cc-pVDZ", "auccpVDZ"},
         {"        -3         4  S-cc-pVDZ      S-auccpVDZ"}, "cc-pVDZ", "ccd"},
        {"two layers", [](FragGroupDeck& d) { d.TwoLayers(), d.f->ComboBox14.Select(3); }, {"3-21G", "6-31G*", "MINI"},
         {"        -1         2  3-21G   6-31G*      MINI"}, "3-21G", "N21 3"},
        {"two layers, one basis", [](FragGroupDeck& d) { d.TwoLayers(); }, {"3-21G", "MINI"},
         {"        -1         2  3-21G   3-21G      MINI"}, "3-21G", "N21 3"},
        // A two-layer deck leaves AP out.
        {"two layers with AP",
         [](FragGroupDeck& d) {
             d.TwoLayers(), d.f->ComboBox5.Select(4), d.f->CheckBox24.Checked = true, d.f->ComboBox14.Select(3);
             d.s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}, {3, 4}});
         },
         {"6-31G**", "S-631G**", "6-31G*", "S-6-31G*", "MINI", "S-MINI"},
         {"        -1         2  6-31G**   6-31G*      MINI", "        -3         4  S-631G**  S-6-31G*      S-MINI"},
         "6-31G**", "N31 6"},
        {"DFTB", [](FragGroupDeck& d) { d.f->ComboBox34.Select(1), d.s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}, {3, 4}}); },
         {"DFTB-C", "S-MINI"}, {"        -1         2  DFTB-C", "        -3         4  S-DFTB-C      S-MINI"}, "DFTB-C",
         ""},
    };
    for (const auto& c : cases) {
        FragGroupDeck d;
        c.set(d);
        // Composed before anything is compared, so the sets, the rows and the fragment values all
        // come from one run.
        const Composed got = Compose(d);
        EXPECT_EQ(got.Sets, c.sets) << c.what;
        // The row comparison drops the first and the last line, so both have to exist.
        ASSERT_GE(got.Rows.size(), 2u) << c.what;
        EXPECT_EQ(StringList(got.Rows.begin() + 1, got.Rows.end() - 1), c.rows) << c.what;
        EXPECT_EQ(got.Frag.HybName1, c.hyb1) << c.what;
        EXPECT_EQ(got.Frag.BasisCode1, c.code1) << c.what;
        // The condition before the question mark is the whole "or": DFTB, or basis item 9, which
        // is HF-3c, writes $FMOLMO and the rest $FMOHYB. The group line is expected even in the
        // HF-3c case that holds no set at all.
        EXPECT_EQ(got.Others.at(0), d.f->ComboBox34.ItemIndex != 0 || d.f->ComboBox5.ItemIndex == 9 ? " $FMOLMO"
                                                                                                  : " $FMOHYB");
    }

    // The sulphur recipe follows " $END" once, at every basis with a computed sulphur set; no
    // warning where the deck holds every set its rows name.
    for (const int basis : {1, 4, 6, 7, 8}) {
        FragGroupDeck s;
        s.f->ComboBox5.Select(basis);
        // Atom 3 is a sulphur, so each of these decks needs a computed sulphur set.
        s.s.Fmo.FMOBND_List = FragGroupBonds({{3, 4}});
        const Composed got = Compose(s);
        EXPECT_EQ(std::count(got.Others.begin(), got.Others.end(), kSulfurRecipe), 1) << basis;
        EXPECT_TRUE(got.Messages.empty()) << basis;
        EXPECT_FALSE(s.s.log.Contains("Make FMO Input : ")) << basis;
    }
    // A set the program cannot make is named in the deck, the worksheet and a box, with the
    // element and the functions GAMESS needs for it.
    FragGroupDeck dftb;
    // DFTB with a cut at sulphur names S-DFTB-C, which the catalogue does not have. The carbon cut
    // 1-2 in the same deck finds DFTB-C, so the warning must speak of sulphur alone.
    dftb.f->ComboBox34.Select(1);
    dftb.s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}, {3, 4}});
    Composed got = Compose(dftb);
    const std::string why = "The bond rows name the hybrid orbital set S-DFTB-C for the S BDAs in layer 1, which this "
                            "deck does not hold: add it to $FMOLMO with 9 basis functions.";
    const std::string sharps = "!" + std::string(66, '#');
    const StringList block = {sharps, "! " + why, sharps};
    // Searches for the three lines in a row, so the sentence has to stand between its two rules
    // and not merely somewhere in the deck.
    EXPECT_NE(std::search(got.Others.begin(), got.Others.end(), block.begin(), block.end()), got.Others.end());
    EXPECT_TRUE(dftb.s.log.Contains("Make FMO Input : " + why));
    // Equality with a list of one also shows that the second bond and the second layer name add no
    // further box.
    EXPECT_EQ(got.Messages, StringList{"##### Warning #####\r\n" + why});

    // The sp2 warning, and the block of unsupported BDAs, also without $FMOBND.
    FragGroupDeck n;
    // Both panel fields are set directly, so the two blocks are tested without running the steps
    // that would find such bonds.
    n.f->Sp2BDAWarning = true;
    n.f->UnsupportedBDA_List = {"8"};
    n.s.Fmo.FMOBND_List = FragGroupBonds({{8, 9}});
    got = Compose(n);
    // Index 0 is the group's header line and is left out. The warning block comes after the end
    // line of the hybrid orbital group.
    EXPECT_EQ(StringList(got.Others.begin() + 1, got.Others.end()),
              (StringList{" $END", stars, "!*   WARNING ",
                          "!*   Please be sure to provide suitable $FMOHYB for sp2-BDA (Bond Detached Atom).", stars}));
    EXPECT_EQ(got.Rows, (StringList{" $FMOBND", "        -8         9  3-21G      MINI", " $END", hashes,
                                    "!   Please provide $FMOHYB for your BDA (Bond Detached Atom)",
                                    "!                 Atom #8(N)", hashes}));
    // With one fragment there is no $FMOBND group, although FMOBND_List still holds the bond. The
    // hash block is then collected in Others, where it must be the last four lines.
    n.SetFragments(1);
    got = Compose(n);
    EXPECT_TRUE(got.Rows.empty());
    EXPECT_EQ(std::vector<std::string>(got.Others.end() - 4, got.Others.end()),
              (StringList{hashes, "!   Please provide $FMOHYB for your BDA (Bond Detached Atom)",
                          "!                 Atom #8(N)", hashes}));
}

TEST(FmoDeckGroups, AfoChargesAndRows) {
    // One small molecule per case, with atoms numbered from 1 in `bonds` and in `cut`, whose first
    // atom is the BDA.
    struct Case {
        const char* what;
        std::vector<std::string> elements;
        vxtest::Bonds bonds;
        std::pair<int, int> cut;
        // The charge expected from FindAFOCharge with its last argument true (`large`) and false
        // (`small`). They differ where a charged atom is a neighbour of the cut bond and not one
        // of its two atoms.
        int large, small;
    } cases[] = {
        {"ammonium BDA", {"N", "C", "H", "H", "H"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {1, 2}, 1, 1},
        {"oxonium BAA", {"C", "O", "H", "H"}, {{1, 2}, {2, 3}, {2, 4}}, {1, 2}, 1, 1},
        {"AL with four partners", {"AL", "C", "O", "O", "O"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {1, 2}, -1, -1},
        {"ammonium next to the BDA", {"C", "C", "N", "H", "H", "H"}, {{1, 2}, {1, 3}, {3, 4}, {3, 5}, {3, 6}}, {1, 2},
         1, 0},
        {"neutral N and O, lower-case n", {"N", "O", "n", "H", "H", "H", "H", "H"},
         {{1, 2}, {1, 4}, {2, 6}, {3, 1}, {3, 6}, {3, 7}, {3, 8}}, {1, 2}, 0, 0},
        {"ammonium on both bond atoms", {"C", "C", "N", "H", "H"}, {{1, 2}, {1, 3}, {2, 3}, {3, 4}, {3, 5}}, {1, 2},
         2, 0},
        {"ammonium in slot 5 of the BDA", {"C", "C", "H", "H", "H", "N", "H", "H", "H"},
         {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {6, 7}, {6, 8}, {6, 9}}, {1, 2}, 0, 0},
    };
    for (const auto& c : cases) {
        vxtest::TempDir home;
        Session s{home.path()};
        vxtest::SetModel(s, c.elements, c.bonds);
        const StringList list = FragGroupBonds({c.cut});
        // One charge is returned per cut. A nitrogen with four partners counts +1: as the BDA
        // itself it gives 1 and 1, as a neighbour of the BDA 1 and 0. In the case "ammonium on
        // both bond atoms", atom 3 is bonded to both ends, so it is counted from each side and
        // gives 2. As the fifth partner of the BDA it adds nothing and the result stays 0.
        EXPECT_EQ(FindAFOCharge(s.Mol, list, true), std::vector<int>{c.large}) << c.what;
        EXPECT_EQ(FindAFOCharge(s.Mol, list, false), std::vector<int>{c.small}) << c.what;
        // Without cuts the result is an empty list and not a single zero.
        EXPECT_TRUE(FindAFOCharge(s.Mol, {}, true).empty());
    }

    // Through the deck: no hybrid group, names from the basis rows, rows with charges.
    FragGroupDeck d;
    d.f->RadioGroup5.ItemIndex = 1;
    // The second pair has its BDA numbered above its partner. The row must keep that direction, -9
    // and 8, and not sort the atoms.
    d.s.Fmo.FMOBND_List = FragGroupBonds({{1, 2}, {9, 8}});
    Composed got = Compose(d);
    EXPECT_TRUE(got.Sets.empty());
    EXPECT_TRUE(got.Others.empty());
    // The name is filled in although AFO writes no hybrid orbital group.
    EXPECT_EQ(got.Frag.HybName1, "3-21G");
    // The composers store one charge per bond in the session, and a charge of zero leaves the row
    // with nothing but its two atoms.
    EXPECT_EQ(d.s.Fmo.AFOCharge, (std::vector<int>{0, 0}));
    EXPECT_EQ(got.Rows, (StringList{" $FMOBND", "        -1         2", "        -9         8", " $END"}));
    // A fourth partner makes N8 an ammonium centre.
    d.s.Mol.ConRec[3][size_t(ConRecColumn(d.s.Mol, 8))] = 3;
    d.s.Mol.ConRec[4][size_t(ConRecColumn(d.s.Mol, 8))] = 4;
    // The second layer is what doubles the NONE in the expected row: one per layer and then the
    // charge. The other row has no charge and gets no NONE either.
    d.TwoLayers();
    // The hash block for unsupported BDAs must not appear with AFO, as the full comparison of the
    // rows shows.
    d.f->UnsupportedBDA_List = {"8"};
    got = Compose(d);
    EXPECT_EQ(got.Rows,
              (StringList{" $FMOBND", "        -1         2", "        -9         8   NONE  NONE 1", " $END"}));
}

// ---- the run -----------------------------------------------------------------------------------------

TEST(FmoDeckGroups, RunAsksOnceForUnsupportedBondsAndRefusesBondsOutsideTheModel) {
    // Goes through the panel's button and a real file, unlike the tests that call the composers
    // directly. The fragment lists, file name and layers therefore have to be in the session
    // first.
    FragGroupDeck d;
    d.s.Load.CurrentFileName = (d.home.path() / "ss.pdb").string();
    d.s.Fmo.FMO_Frag = {{"1", "2", "3", "4", "5"}, {"6", "7", "8", "9", "10"}};
    d.s.Fmo.FMO_FragLayer = {1, 1};
    d.s.Fmo.FMOBND_List = FragGroupBonds({{3, 4}});
    d.s.Mol.FragMarkB[7] = "N";
    const std::string deck = (d.home.path() / "ss.inp").string();
    // Answers the file dialog, so the deck goes into the temporary folder of the test.
    d.s.scripted().fileNames = {deck};
    // Enabled by hand, because the panel steps that come before it are not run in this test.
    d.f->Button8.Enabled = true;
    d.f->Click(d.f->Button8);
    const std::string text = vxtest::ReadAll(deck);
    EXPECT_NE(text.find(" S-MINI     9   9\n"), std::string::npos);
    EXPECT_NE(text.find(" S-3-21G  13  9 \n"), std::string::npos);
    EXPECT_TRUE(d.s.log.Contains("### Unsupported FMO BND : N"));
    // One box for the whole run. The sulphur cut adds none of its own, since the deck holds both
    // sets its row names.
    EXPECT_EQ(d.s.scripted().messages.size(), 1u);

    FragGroupDeck bad;
    bad.s.Fmo.FMO_Frag = {{"1"}, {"2"}};
    // The model has ten atoms, so atom 11 does not exist.
    bad.s.Fmo.FMOBND_List = FragGroupBonds({{1, 11}});
    bad.s.scripted().fileNames = {(bad.home.path() / "bad.inp").string()};
    bad.f->Button8.Enabled = true;
    bad.f->Click(bad.f->Button8);
    ASSERT_EQ(bad.s.scripted().messages.size(), 1u);
    // The message quotes the bond entry without its leading blanks. The eight blanks that remain
    // between the numbers come from the second field of ten columns.
    EXPECT_NE(bad.s.scripted().messages[0].find("\"1        11\""), std::string::npos);
    // The refusal has to come before the file is opened, so that no empty or partial deck is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(bad.home.path() / "bad.inp"));
}

namespace {


// The sets of `names` whose lines, header first, do not stand whole and in order in `deck`.
StringList SetsNotWhole(const StringList& deck, const StringList& names) {
    // Returns the failing names and not a flag, so a comparison with an empty list prints which
    // sets are missing or cut short.
    StringList notWhole;
    for (const std::string& name : names) {
        const HybridOrbitalSet* set = FindHybridOrbitalSet(name);
        const StringList lines = set ? StringList(set->Lines.begin(), set->Lines.end()) : StringList{};
        // The null test matters by itself: for an unknown name `lines` is empty, and std::search
        // finds an empty pattern at the start of a deck, which would pass the set as whole.
        if (!set || std::search(deck.begin(), deck.end(), lines.begin(), lines.end()) == deck.end())
            notWhole.push_back(name);
    }
    return notWhole;
}

}  // namespace

// Decks written from the 5.5 panel carry the computed sets whole.
TEST(FmoDeckGroups, DecksCarryTheComputedSetsWhole) {
    // `basis` is the item of the panel's basis box, `ap` adds the second basis set, and `sulfur`
    // moves the cut from the bond 1-2 to the bond 3-4.
    const struct Case {
        const char* what;
        int basis;
        bool ap, sulfur;
        StringList whole;
    } cases[] = {
        {"6-311G**", 6, false, false, {"6-311G**", "MINI"}},
        {"cc-pVDZ", 7, false, false, {"cc-pVDZ", "MINI"}},
        {"cc-pVDZ with AP", 7, true, false, {"cc-pVDZ", "auccpVDZ"}},
        {"S-S cut, 6-31G*", 3, false, true, {"6-31G*", "S-6-31G*", "MINI", "S-MINI"}},
        {"S-S cut, cc-pVDZ", 7, false, true, {"cc-pVDZ", "S-cc-pVDZ", "MINI", "S-MINI"}},
    };
    for (const Case& c : cases) {
        FragGroupDeck d;
        d.s.Load.CurrentFileName = (d.home.path() / "cut.pdb").string();
        d.s.Fmo.FMO_Frag = {{"1", "2", "3"}, {"4", "5", "6", "7", "8", "9", "10"}};
        d.s.Fmo.FMO_FragLayer = {1, 1};
        d.f->ComboBox5.Select(c.basis);
        if (c.ap) {
            // Diffuse functions are chosen together with AP, item 3 as in the peptide test further
            // down.
            d.f->ComboBox28.Select(3);
            d.f->CheckBox24.Checked = true;
        }
        d.s.Fmo.FMOBND_List = FragGroupBonds({c.sulfur ? std::pair{3, 4} : std::pair{1, 2}});
        const std::filesystem::path file = d.home.path() / "cut.inp";
        d.s.scripted().fileNames = {file.string()};
        d.f->Button8.Enabled = true;
        d.f->Click(d.f->Button8);
        // The deck is read back from the file, so the writing of the file is tested along with the
        // composers.
        const StringList deck = FragGroupLines(file);
        EXPECT_EQ(SetsNotWhole(deck, c.whole), StringList{}) << c.what;
        // The recipe belongs to sulphur cuts at bases other than item 0, STO-3G. The bases in this
        // table are 3 and above, so here the cut alone decides.
        EXPECT_EQ(FragGroupHas(deck, kSulfurRecipe), c.sulfur && c.basis != 0) << c.what;
    }
}

// A disulfide cut by the peptide finder with "Break S-S": at every basis with a sulphur set
// the deck carries that set and S-MINI whole, and the sulphur recipe where it applies.
TEST(FmoDeckGroups, BreakSSDecksCarryTheSulfurSetsWhole) {
    // In each case the second name of `whole` is the sulphur set. The loop uses it as the label of
    // the case and to build the expected bond row.
    const struct Case {
        int basis;
        StringList whole;
    } cases[] = {
        {0, {"STO-3G", "S-STO-3G", "MINI", "S-MINI"}},    {1, {"3-21G", "S-3-21G", "MINI", "S-MINI"}},
        {2, {"6-31G", "S-6-31G", "MINI", "S-MINI"}},       {3, {"6-31G*", "S-6-31G*", "MINI", "S-MINI"}},
        {4, {"6-31G**", "S-631G**", "MINI", "S-MINI"}},   {5, {"6-311G*", "S-6-311G*", "MINI", "S-MINI"}},
        {6, {"6-311G**", "S-311G**", "MINI", "S-MINI"}}, {7, {"cc-pVDZ", "S-cc-pVDZ", "MINI", "S-MINI"}},
    };
    for (const Case& c : cases) {
        const std::string what = c.whole[1];
        vxtest::TempDir home;
        Session s{home.path()};
        s.Load.CurrentFileName = vxtest::TestData("pep_disulfide.mol").string();
        SelectLoadEngine(s);
        s.Windows.FMOPanelOpen = true;
        FmoPanelForm* f = OpenFmoPanel(s, "Form156");
        ASSERT_TRUE(f);
        f->InitStep();
        // Ticked before the click on Button4, which runs the finder: the finder has to know by
        // then whether disulfides are to be cut.
        f->CheckBox5.Checked = true;
        f->Click(f->Button4);
        ASSERT_TRUE(f->FindGroupMemberAndCharge()) << what;
        // The peptide splits in two at its disulfide. With any other count the bond row checked
        // below would not be the one under test.
        ASSERT_EQ(s.Fmo.NumFrag, 2) << what;
        f->ComboBox5.Select(c.basis);
        const std::filesystem::path file = home.path() / "ss.inp";
        s.scripted().fileNames = {file.string()};
        f->Button8.Enabled = true;
        f->Click(f->Button8);
        const StringList deck = FragGroupLines(file);
        EXPECT_EQ(SetsNotWhole(deck, c.whole), StringList{}) << what;
        // The cut runs from sulphur 8 to sulphur 7, with the set for the layer's basis first and
        // S-MINI after it.
        EXPECT_TRUE(FragGroupHas(deck, "        -8         7  " + what + "      S-MINI")) << what;
        EXPECT_EQ(FragGroupHas(deck, kSulfurRecipe), c.basis != 0) << what;
    }
}

// ---- every bond row's set held, on every panel -----------------------------------------------------

namespace {

// Sulphur's exponents in the decks: psi4's shells the entries write out at every panel basis, the
// d shell of the 6-31G* family and the diffuse shell.
const std::vector<double>& SulfurExponents() {
    // Built once on first use and kept, since it is consulted for each exponent of the sulphur
    // entries in many decks.
    static const std::vector<double> exponents = [] {
        std::vector<double> x = {0.650, 0.0405};
        for (const char* basis : {"STO-3G", "6-311G*", "cc-pVDZ", "aug-cc-pVDZ", "cc-pVTZ"})
            for (std::string_view line : WrittenOutShells("S", basis)) {
                const std::vector<std::string> w = Words(line);
                // A line of a shell's numbers holds an index, an exponent and at least one
                // coefficient, so three words or more. Shell headings have fewer and are passed
                // over.
                if (w.size() >= 3) x.push_back(std::stod(w[1]));
            }
        return x;
    }();
    return exponents;
}

// Basis functions (Cartesian d and f) of the keyword bases GAMESS gives carbon and sulphur;
// GAMESS's cc sets give sulphur one tight d shell more than the plain ones (cc-pV(n+d)Z).
int KeywordSize(std::string keyword, const std::string& element) {
    // Works on its own copy, so the case of the keyword does not matter: "ccd" and "CCD" both give
    // 15 for carbon and 25 for sulphur. An unknown keyword or another element gives -1000, which
    // keeps the sum below zero after explicit shells are added, so it cannot pass for the size of
    // a set.
    for (char& c : keyword) c = char(std::toupper(c));
    static const std::map<std::string, std::pair<int, int>> sizes = {
        {"STO 3", {5, 9}}, {"N21 3", {9, 13}}, {"N31 6", {9, 13}}, {"N311 6", {13, 21}}, {"CCD", {15, 25}},
        {"ACCD", {25, 35}}, {"CCT", {35, 45}}, {"DFTB", {4, 9}},  {"HF-3C", {5, 15}}};
    const auto it = sizes.find(keyword);
    if (it == sizes.end()) return -1000;
    return element == "C" ? it->second.first : element == "S" ? it->second.second : -1000;
}

// One $DATA entry: its label's element and layer, its lines after the label.
struct DataEntry {
    std::string Element;
    // The digit at the end of the label, so "S.1-2" is layer 2. A label without a point, such as
    // "I", keeps layer 1.
    int Layer = 1;
    bool Second = false;  // basis set 2 (AP, carboxylates)
    StringList Lines;
};
std::vector<DataEntry> DataEntries(const StringList& deck) {
    std::vector<DataEntry> entries;
    // The loop starts at index 3, past the group line, the title and the symmetry line. Writing
    // the bound as i + 1 < size leaves out the end line and also holds for an empty group.
    const StringList data = GroupOf(deck, " $DATA");
    for (size_t i = 3; i + 1 < data.size(); ++i) {
        const std::vector<std::string> w = Words(data[i]);
        if (w.empty()) continue;
        // A label stands within the first three columns (" S.1-1   16", "  I  53"), a shell deeper.
        const bool label = w.size() == 2 && data[i].find_first_not_of(' ') < 3 &&
                           std::isupper(static_cast<unsigned char>(w[0][0])) &&
                           std::all_of(w[1].begin(), w[1].end(), ::isdigit);
        if (label) {
            // For "S.2-1" the text before the point is the element, the 2 after it marks basis set
            // 2 and the last digit gives layer 1. Without a point, substr takes the whole word as
            // the element.
            const size_t dot = w[0].find('.');
            entries.push_back({w[0].substr(0, dot), dot == std::string::npos ? 1 : w[0].back() - '0',
                               dot != std::string::npos && w[0][dot + 1] == '2', {}});
        } else if (!entries.empty()) {
            entries.back().Lines.push_back(data[i]);
        }
    }
    return entries;
}

// The entry takes its basis from the $BASIS group: it names no keyword and has no s shell of its own.
bool LeftToGroup(const DataEntry& e) {
    // Added shells do not count as a basis: a d or an l shell alone still leaves the entry to the
    // group. This is not the reverse of EntryHasBasis, for which an l shell is enough, so an entry
    // with a lone l shell passes both. An entry without lines returns true.
    for (const std::string& line : e.Lines) {
        const std::vector<std::string> w = Words(line);
        if (w.empty() || std::isdigit(static_cast<unsigned char>(w[0][0]))) continue;
        if (w.size() != 2 || w[0].size() != 1 || std::tolower(w[0][0]) == 's') return false;
    }
    return true;
}

// The functions of an entry: its keyword (or the deck's $BASIS keyword) and explicit shells.
int EntryFunctions(const DataEntry& e, const std::string& defaultBasis) {
    // Adds keyword and shells. "N31 6" with one d shell gives 9 + 6 = 15 for carbon and 13 + 6 =
    // 19 for sulphur, the sizes in the headers of 6-31G* and S-6-31G*. One l shell more makes the
    // carbon entry 19, the size of 6-31++G**.
    int n = 0;
    for (const std::string& line : e.Lines) {
        const std::vector<std::string> w = Words(line);
        // Lines that start with a digit are the numbers of a shell whose letter was already
        // counted.
        if (w.empty() || std::isdigit(static_cast<unsigned char>(w[0][0]))) continue;
        // "N31 6" has two words like a shell heading, so the length of the first word decides: one
        // letter is a shell, anything longer a keyword.
        const std::string shell = w.size() == 2 && w[0].size() == 1 ? w[0] : "";
        if (shell.empty()) {
            n += KeywordSize(Trim(line), e.Element);
            continue;
        }
        const char c = char(std::tolower(shell[0]));
        // An l shell is an s and a p sharing exponents, hence 1 + 3 = 4. A letter not listed here
        // pushes the sum far below zero, so the entry matches no set.
        n += c == 's' ? 1 : c == 'p' ? 3 : c == 'l' ? 4 : c == 'd' ? 6 : c == 'f' ? 10 : -1000;
    }
    if (LeftToGroup(e)) n += KeywordSize(defaultBasis, e.Element);
    return n;
}

// The entry names its basis itself: a keyword line, or explicit shells from an s (or l) shell on.
bool EntryHasBasis(const DataEntry& e) {
    for (const std::string& line : e.Lines) {
        const std::vector<std::string> w = Words(line);
        // Lines that start with a digit or with "<" say nothing about the basis and are skipped.
        if (w.empty() || std::isdigit(static_cast<unsigned char>(w[0][0])) || w[0][0] == '<') continue;
        if (w.size() == 2 && w[0].size() == 1) {
            const char c = char(std::tolower(w[0][0]));
            if (c == 's' || c == 'l') return true;
            // Other shells, such as an added d, are no basis by themselves, so the search goes on.
            continue;
        }
        return true;
    }
    return false;
}

// A keyword of $FMO ("NLAYER"): its value, 0 when the group does not set it.
int FmoKeyword(const StringList& deck, const std::string& key) {
    // Looks at single words, so keywords sharing a line are found too. The key must be followed
    // directly by "=", which rules out indexed keywords such as SCFTYP(1).
    for (const std::string& l : GroupOf(deck, " $FMO"))
        for (const std::string& w : Words(l))
            if (w.starts_with(key + "=")) return std::stoi(w.substr(key.size() + 1));
    return 0;
}

// The hybrid orbital sets of the deck's group: per name the coefficients of each orbital.
std::map<std::string, std::vector<size_t>> DeckSets(const StringList& deck) {
    // A deck has its sets in $FMOHYB or, with DFTB or HF-3c, in $FMOLMO. With AFO neither is there
    // and the result is empty.
    StringList group = GroupOf(deck, " $FMOHYB");
    if (group.empty()) group = GroupOf(deck, " $FMOLMO");
    std::map<std::string, std::vector<size_t>> sets;
    // Points into the map. Adding further sets does not move existing map elements, so the pointer
    // stays valid.
    std::vector<size_t>* set = nullptr;
    for (size_t i = 1; i + 1 < group.size(); ++i) {
        const std::vector<std::string> w = Words(group[i]);
        if (w.empty()) continue;
        // A letter in the first word marks a header, as coefficients and flags have none.
        // operator[] makes the entry even if no orbital follows, so the caller tests for an empty
        // list.
        if (w[0].find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") != std::string::npos) {
            set = &sets[w[0]];
            continue;
        }
        if (!set) continue;
        const bool flags = w.size() > 1 && w[0].find('.') == std::string::npos;
        if (flags) set->push_back(0);
        // The two flags are not coefficients: a first line of seven words adds 5, and a
        // continuation of four makes it 9.
        if (!set->empty()) set->back() += w.size() - (flags ? 2 : 0);
    }
    return sets;
}

// The high-layer basis items a low-layer `basis` is tried with: none (-1, one
// layer) and the next item; beside HF-3c also the cc ones, whose basis the
// HF-3c $BASIS group does not give.
std::vector<int> HighLayerBases(const FmoPanelForm& f, size_t basis) {
    const StringList& items = f.ComboBox14.Items;
    // -1 stands for a deck with one layer. The remainder wraps the last item round to the first,
    // so each basis is paired with a different one as long as the box has more than one item.
    std::vector<int> high = {-1, int((basis + 1) % items.size())};
    if (f.ComboBox5.Items[basis] == "HF-3c")
        for (const char* cc : {"cc-pVDZ", "cc-pVTZ"})
            if (const auto it = std::find(items.begin(), items.end(), cc); it != items.end())
                high.push_back(int(it - items.begin()));
    return high;
}

}  // namespace

// A peptide with a disulfide and a chlorine on every panel, at every basis, with and without
// "Break S-S", DFTB, AP and a second layer (beside HF-3c also a cc one), read as GAMESS reads
// it: each bond row carries a name per layer (per layer and basis set with NDUALB), and each
// set it names is in the
// deck's group with as many coefficients per orbital as $DATA gives the BDA's element in that
// layer and basis set, or the deck says so in a comment naming the set and the count; with
// NDUALB every element has its basis-set-2 entry; every entry of every layer has its layer's basis
// (its own lines, or a $BASIS group that gives it); the held sets' names differ in their first 8 characters
// upper-cased; sulphur's entries hold sulphur's exponents only; no line calls a held set not
// available; AP in a two-layer deck is left out, with a worksheet line; each group is written
// once; with DFTB the deck has DFTB's $BASIS and $DFTB groups whatever the basis box shows.
TEST(FmoDeckGroups, EveryBondRowSetIsHeldOverItsLayersFunctions) {
    // The sets no recipe here makes: a sulphur BDA's with DFTB or HF-3c. Any other set a
    // bond row names is held.
    static const std::set<std::string> kUnmakeable = {"S-DFTB-C", "S-CSP3HYB"};
    // Counts how often the special branches were reached. They are checked at the end, because a
    // loop that skipped all of those decks would otherwise pass without having tested them.
    int sulfurRows = 0, warned = 0, apDecks = 0, apRefused = 0, refused = 0;
    for (const char* panel : {"Form156", "Form154", "Form103", "Form140"})
        for (const bool breakSS : {false, true}) {
            vxtest::TempDir home;
            Session s{home.path()};
            s.Load.CurrentFileName = vxtest::TestData("pep_disulfide.mol").string();
            SelectLoadEngine(s);
            // A chloroacetyl end: a chlorine in place of a methyl hydrogen.
            ASSERT_EQ(s.Mol.AtomElement[43], "H");
            // Changed in the loaded model before the panel opens, so the panel sees the chlorine
            // from the start.
            s.Mol.AtomElement[43] = "Cl";
            s.Windows.FMOPanelOpen = true;
            FmoPanelForm* f = OpenFmoPanel(s, panel);
            ASSERT_TRUE(f);
            f->InitStep();
            f->CheckBox5.Checked = breakSS;
            f->Click(f->Button4);
            // A carbon BDA too: the bond from the first alpha carbon to its carbonyl carbon.
            s.Mol.FragMarkA[4] = "A", s.Mol.FragMarkA[18] = "B";
            ASSERT_TRUE(f->FindGroupMemberAndCharge()) << panel;
            ASSERT_EQ(s.Fmo.NumFrag, breakSS ? 3 : 2) << panel;
            const size_t bases = f->ComboBox5.Items.size();
            for (size_t basis = 0; basis < bases; ++basis)
                for (const bool dftb : {false, true})
                    for (const bool ap : {false, true})
                        for (const int high : HighLayerBases(*f, basis)) {
                            const bool two = high >= 0;
                            // DFTB greys the diffuse box that AP needs.
                            if ((dftb && (ap || f->ComboBox34.Items.size() < 2)) || (ap && !HasOption(f->CheckBox24)))
                                continue;
                            // Spells out the whole combination, as a failure deep in these loops
                            // would otherwise not tell which deck it came from.
                            const std::string what = std::string(panel) + (breakSS ? " S-S" : "") + " " +
                                                     f->ComboBox5.Items[basis] + (dftb ? " DFTB" : "") +
                                                     (ap ? " AP" : "") +
                                                     (two ? " high layer " + f->ComboBox14.Items[size_t(high)] : "");
                            // The options chosen in one layer, then the layers as a definition file
                            // sets them, behind the panel's back.
                            s.Fmo.FMOHighLayerUsed = false;
                            // One session and panel serve many combinations, so each pass first
                            // puts back what the one before may have changed: the bond method, the
                            // diffuse box, DFTB and then the basis.
                            f->UserClick(f->RadioGroup5, 0);
                            f->UserSelect(f->ComboBox28, 0);
                            // A panel whose box has fewer than two items offers no DFTB, and the
                            // passes with DFTB were already skipped for it.
                            if (f->ComboBox34.Items.size() > 1) f->UserSelect(f->ComboBox34, dftb ? 1 : 0);
                            f->UserSelect(f->ComboBox5, int(basis));
                            if (ap) {
                                f->UserSelect(f->ComboBox28, 3);
                                // Read after the basis and the diffuse functions are chosen. If
                                // the box is still greyed, AP cannot be had at this basis and the
                                // combination is dropped.
                                if (!f->CheckBox24.Enabled) continue;
                                f->SetChecked(f->CheckBox24, true);
                            } else if (HasOption(f->CheckBox24)) {
                                f->SetChecked(f->CheckBox24, false);
                            }
                            // The last fragment alone goes into layer 2. The layer list, its
                            // packed lines and the session's flag are all set, so that the
                            // composers find them in agreement.
                            s.Fmo.FMO_FragLayer.assign(size_t(s.Fmo.NumFrag), 1);
                            s.Fmo.FMO_FragLayer.back() = two ? 2 : 1;
                            StringList layers;
                            for (const int l : s.Fmo.FMO_FragLayer) layers.push_back(FormatInt(l, 3));
                            s.Fmo.FMO_LayerLines = PackLines(layers, 10, ",");
                            s.Fmo.FMOHighLayerUsed = two;
                            if (two) {
                                // Enabled by hand, as the layers were set in the session and not
                                // through the panel.
                                f->ComboBox14.Enabled = true;
                                f->UserSelect(f->ComboBox14, high);
                            }
                            const std::filesystem::path file = home.path() / "ss.inp";
                            // The file name is the same in each pass, so a deck left from the
                            // previous one would hide a deck that was not written.
                            std::filesystem::remove(file);
                            s.scripted().fileNames = {file.string()};
                            // Log and boxes are cleared as well, because the checks below look for
                            // messages of this pass.
                            s.log.Clear();
                            s.scripted().messages.clear();
                            f->Button8.Enabled = true;
                            f->Click(f->Button8);
                            // DFTB or HF-3c beside a second layer: no deck GAMESS could read, and a box says why.
                            const std::string refusal = BasisStyleRefusal(*f, s);
                            // An empty text means that the deck is to be written. Otherwise the
                            // refusal must be the one box shown and no file may exist, and there
                            // is nothing more to check for this pass.
                            if (!refusal.empty()) {
                                EXPECT_FALSE(std::filesystem::exists(file)) << what;
                                EXPECT_EQ(s.scripted().messages, StringList{refusal}) << what;
                                ++refused;
                                continue;
                            }
                            const StringList deck = FragGroupLines(file);
                            ASSERT_FALSE(deck.empty()) << what;
                            // GAMESS's reader reads its $DATA to the end.
                            EXPECT_EQ(vxtest::DeckDataFaults(deck, two ? 2 : 1), std::vector<std::string>{}) << what;

                            // A keyword that is missing reads as 0: NLAYER must therefore be
                            // present in each deck, while a deck without AP may leave out NDUALB.
                            const int nlayer = FmoKeyword(deck, "NLAYER"), ndualb = FmoKeyword(deck, "NDUALB");
                            ASSERT_EQ(nlayer, two ? 2 : 1) << what;
                            // AP in a two-layer deck is left out, and the worksheet says so.
                            EXPECT_EQ(ndualb, ap && !two ? 1 : 0) << what;
                            EXPECT_EQ(s.log.Contains("Make FMO Input : " + std::string(kApOneLayerOnly) +
                                                     " This two-layer deck is written without AP."),
                                      ap && two)
                                << what;
                            apDecks += ndualb;
                            apRefused += ap && two;
                            // Hybrid orbital names per layer in a bond row: two with NDUALB, one
                            // for each basis set, and one without.
                            const int sets2 = ndualb ? 2 : 1;

                            // GAMESS reads one group of a name: the deck holds each once.
                            std::map<std::string, int> groups;
                            for (const std::string& l : deck)
                                if (l.starts_with(" $") && Trim(l) != "$END") ++groups[Words(l)[0]];
                            for (const auto& [group, n] : groups)
                                EXPECT_EQ(n, 1) << what << ": " << group << " written " << n << " times";

                            const auto sets = DeckSets(deck);
                            const std::vector<DataEntry> entries = DataEntries(deck);
                            // One comment line has to hold all three texts. An empty text is found
                            // in any line, so callers pass "" for what they do not care about.
                            const auto said = [&](const std::string& a, const std::string& b, const std::string& c) {
                                return std::any_of(deck.begin(), deck.end(), [&](const std::string& l) {
                                    return l.starts_with("! ") && l.find(a) != std::string::npos &&
                                           l.find(b) != std::string::npos && l.find(c) != std::string::npos;
                                });
                            };
                            // Holds what follows "GBASIS=" up to the next blank, "CCD" for
                            // instance. It stays empty in a deck without such a line, and
                            // groupGives treats that as no basis.
                            std::string defaultBasis;
                            for (const std::string& l : deck)
                                if (l.starts_with(" $BASIS GBASIS="))
                                    defaultBasis = Words(l)[1].substr(std::string("GBASIS=").size());
                            // DFTB and HF-3c write $FMOLMO under HOP, and bring their own basis to layer 1.
                            const bool lmo = !GroupOf(deck, " $FMOLMO").empty();
                            // With DFTB the deck is DFTB's whatever the greyed basis box shows: its
                            // $BASIS and $DFTB groups; under HOP the layer-1 entries are left to it (no
                            // cc keyword, no sulphur cc shells), while AFO writes the box's keyword.
                            const bool dftb = f->ComboBox34.ItemIndex > 0, hf3c = f->ComboBox5.Text == "HF-3c";
                            // The basis that layer 1 falls back on. DFTB wins over HF-3c, as the
                            // basis box may still show HF-3c while DFTB is in force.
                            const std::string lowBasis = dftb ? "DFTB" : hf3c ? "HF-3c" : defaultBasis;
                            if (dftb) {
                                EXPECT_EQ(defaultBasis, "DFTB") << what;
                                EXPECT_FALSE(GroupOf(deck, " $DFTB").empty()) << what;
                                for (const DataEntry& e : entries)
                                    EXPECT_TRUE(!lmo || e.Layer != 1 || LeftToGroup(e))
                                        << what << ": the " << e.Element << " entry of layer 1 has a basis of its own";
                            }
                            // Every entry of every layer has a basis; with NDUALB every element has
                            // its basis-set-2 entry of layer 1, or a comment names the element.
                            // An entry left to the $BASIS group of a cc layer takes that layer's basis.
                            const auto groupGives = [&](int layer) {
                                // Tells whether the $BASIS group suits an entry that brings no
                                // basis. For a cc choice the group must name that same family,
                                // with or without diffuse functions. For the others it is enough
                                // that the group names something.
                                const std::string& group = layer == 1 ? lowBasis : defaultBasis;
                                if (layer == 1 && (dftb || hf3c)) return true;  // DFTB's or HF-3c's own
                                const std::string& box = (layer == 1 ? f->ComboBox5 : f->ComboBox14).Text;
                                if (box == "cc-pVDZ") return group == "CCD" || group == "ACCD";
                                if (box == "cc-pVTZ") return group == "CCT" || group == "ACCT";
                                return !group.empty();
                            };
                            for (const DataEntry& e : entries) {
                                if (!EntryHasBasis(e) && !groupGives(e.Layer)) {
                                    // The one excuse for an entry without a basis is a basis-set-2
                                    // entry that an "AP: " comment names by element and label.
                                    EXPECT_TRUE(e.Second && said("AP: ", " " + e.Element + " ", e.Element + ".2-1"))
                                        << what << ": the " << e.Element << " entry of layer " << e.Layer
                                        << (e.Second ? " basis set 2" : "") << " has no basis of its layer";
                                }
                                const bool second = std::any_of(entries.begin(), entries.end(), [&](const DataEntry& x) {
                                    return x.Second && x.Layer == 1 && x.Element == e.Element;
                                });
                                // Asked of the basis-set-1 entries of layer 1 in a deck with
                                // NDUALB. In all other cases the first conditions already make it
                                // true.
                                EXPECT_TRUE(!ndualb || e.Layer != 1 || e.Second || second)
                                    << what << ": no basis-set-2 entry for " << e.Element;
                            }
                            // GAMESS reads the names into 8 characters, upper-cased.
                            std::map<std::string, std::string> eight;
                            for (const auto& [name, orbitals] : sets) {
                                // "S-6-31G**" would be cut to "S-6-31G*" and clash with the
                                // one-star set, while "S-631G**" has eight characters and stays
                                // distinct. Upper case matters too: cc-pVDZ and CC-PVDZ could not
                                // stand in one deck.
                                std::string key = name.substr(0, 8);
                                for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
                                // emplace leaves the first name in place, so on a clash `it` still
                                // gives the earlier set for the message.
                                const auto [it, fresh] = eight.emplace(key, name);
                                EXPECT_TRUE(fresh) << what << ": " << name << " and " << it->second << " are both "
                                                   << key << " to GAMESS";
                            }

                            for (const std::string& row : GroupOf(deck, " $FMOBND")) {
                                const std::vector<std::string> w = Words(row);
                                // Passes over the group's first and last line and rows without any
                                // set name, as AFO writes them.
                                if (w.size() < 3 || w[0] == "$FMOBND" || w[2] == "NONE") continue;
                                // The BDA is stored negated and counted from 1: "-8" gives index
                                // 7.
                                const std::string element = s.Mol.AtomElement[size_t(-std::stoi(w[0]) - 1)];
                                sulfurRows += element == "S";
                                // A name per layer and basis set; a row short of one names no set for
                                // some layer.
                                const size_t names = size_t(nlayer * sets2);
                                // The two leading words are the atoms. What remains must cover
                                // each layer and basis set, and a MINI name at the end may make it
                                // longer.
                                if (w.size() - 2 < names) {
                                    EXPECT_TRUE(said("name no hybrid orbital set for the " + element + " BDAs", "",
                                                     ""))
                                        << what << ": " << row;
                                    // A short row fails the test even if a comment in the deck
                                    // owns up to it. The check before it just adds whether the
                                    // deck said so.
                                    ADD_FAILURE() << what << ": " << row << " names no set for a layer";
                                    continue;
                                }
                                for (size_t k = 0; k < names; ++k) {
                                    // With NDUALB in one layer, k = 0 and 1 are basis sets 1 and 2
                                    // of layer 1. With two layers and no AP they are layers 1 and
                                    // 2.
                                    const int layer = int(k) / sets2 + 1;
                                    const bool second = int(k) % sets2 == 1;
                                    const std::string& name = w[2 + k];
                                    // Stays -1 when $DATA has no matching entry, a size that no
                                    // set can have.
                                    int need = -1;
                                    for (const DataEntry& e : entries)
                                        if (e.Element == element && e.Layer == layer && e.Second == second)
                                            need = EntryFunctions(e, layer == 1 && !second ? lowBasis : defaultBasis);
                                    const auto set = sets.find(name);
                                    // The test for an empty list is needed because all_of is true
                                    // over nothing, which would pass a header without orbitals as
                                    // held.
                                    const bool held = set != sets.end() && !set->second.empty() &&
                                                      std::all_of(set->second.begin(), set->second.end(),
                                                                  [&](size_t n) { return int(n) == need; });
                                    if (held) continue;
                                    // The blanks around the name and the element keep a short name
                                    // from being found inside a longer one, such as S-6-31G*
                                    // inside a two-star name.
                                    EXPECT_TRUE(said(" " + name + " ", " " + element + " ",
                                                     IntToStr(need) + " basis functions"))
                                        << what << ": " << row << " layer " << layer << (second ? " basis set 2" : "")
                                        << " names " << name << ", $DATA gives " << element << " " << need;
                                    // The deck that leaves AP out keeps the diffuse shells on all atoms,
                                    // whose sets are made by hand.
                                    EXPECT_TRUE(kUnmakeable.contains(name) || (ap && two))
                                        << what << ": " << name << " is warned of, not held over " << need;
                                    // There the diffuse functions make the set too small: the ways out are named.
                                    if (ap && two && !kUnmakeable.contains(name)) {
                                        EXPECT_TRUE(said(" " + name + " ", "Or choose Diffuse Function \"None\" of layer 1",
                                                         "or put every fragment in one layer and check AP (" +
                                                             f->ComboBox5.Text + ", \"All Atoms\")"))
                                            << what << ": the ways out of " << name << " are not named";
                                    }
                                    warned += said(" " + name + " ", " " + element + " ", "");
                                }
                            }
                            for (const DataEntry& e : entries) {
                                if (e.Element != "S") continue;
                                // GAMESS's cc sets for sulphur are cc-pV(n+d)Z, which no sulphur set is
                                // computed in: no sulphur entry is left to one.
                                const auto cc = [](std::string k) {
                                    for (char& c : k) c = char(std::toupper(static_cast<unsigned char>(c)));
                                    return k == "CCD" || k == "ACCD" || k == "CCT";
                                };
                                const std::string& group = e.Layer == 1 && !e.Second ? lowBasis : defaultBasis;
                                EXPECT_FALSE(LeftToGroup(e) && cc(group))
                                    << what << ": a sulphur entry of layer " << e.Layer << " is left to " << group;
                                for (const std::string& line : e.Lines)
                                    EXPECT_FALSE(cc(Trim(line))) << what << ": a sulphur entry names " << line;
                                for (const std::string& line : e.Lines) {
                                    const std::vector<std::string> w = Words(line);
                                    // Headings and keyword lines are left out here, so w[1] is an
                                    // exponent.
                                    if (w.size() < 3 || !std::isdigit(static_cast<unsigned char>(w[0][0]))) continue;
                                    const double x = std::stod(w[1]);
                                    // The tolerance is relative to the exponent, so it is equally
                                    // strict for the large core exponents and for the diffuse one
                                    // at 0.0405.
                                    EXPECT_TRUE(std::any_of(SulfurExponents().begin(), SulfurExponents().end(),
                                                            [&](double y) { return std::abs(x - y) < 1e-9 * y; }))
                                        << what << ": sulphur entry holds " << line;
                                }
                            }
                            for (const std::string& l : deck) {
                                if (l.find("not available") == std::string::npos) continue;
                                for (const auto& [name, orbitals] : sets)
                                    EXPECT_EQ(l.find(name), std::string::npos) << what << ": " << l;
                            }
                        }
        }
    // The table reached sulphur BDAs, AP decks and refused AP, and decks that must speak of a set
    // they lack.
    EXPECT_GT(sulfurRows, 0);
    EXPECT_GT(warned, 0);
    EXPECT_GT(apDecks, 0);
    EXPECT_GT(apRefused, 0);
    EXPECT_GT(refused, 0);
}

// ---- real decks ----------------------------------------------------------------------------------------

namespace {

// The fragment state of a parsed deck packed as the definition packs it, and
// FMOBND_List from the deck's own pairs.
void PackDefinition(Session& s, FmoPanelForm& f, const StringList& deck) {
    // Expects a session already filled by ParseFMOInput, with charges, layers, names and members
    // for all NumFrag fragments, since they are indexed without a check. The packing uses the same
    // widths and line lengths as the fixture's SetFragments.
    FmoState& st = s.Fmo;
    f.FragCount = st.NumFrag;
    StringList charges, names, layers;
    st.FMO_IndatLines.clear();
    for (int i = 0; i < st.NumFrag; ++i) {
        charges.push_back(FormatInt(st.FMO_Charge[size_t(i)], 3));
        layers.push_back(FormatInt(st.FMO_FragLayer[size_t(i)], 3));
        names.push_back(st.FMO_FragName[size_t(i)]);
        std::vector<int> members;
        for (const std::string& m : st.FMO_Frag[size_t(i)]) members.push_back(std::stoi(m));
        // Sorted as numbers, which is why the members are converted first: as text, "10" would
        // come before "9".
        std::sort(members.begin(), members.end());
        st.FMO_IndatLines.push_back(IndatEntry(members));
    }
    st.FMO_ChargeLines = PackLines(charges, 10, ",");
    st.FMO_LayerLines = PackLines(layers, 10, ",");
    st.FMO_FragNameLines = PackLines(names, 5, ", ");
    st.FMOBND_List.clear();
    // The group's first and last line are skipped. The deck stores the BDA negated while
    // FMOBND_List keeps it positive, so "-8 7" becomes 8 and 7 in two fields of ten columns.
    const StringList bnd = GroupOf(deck, " $FMOBND");
    for (size_t i = 1; i + 1 < bnd.size(); ++i) {
        const std::vector<std::string> w = Words(bnd[i]);
        st.FMOBND_List.push_back(FormatInt(-std::stoi(w[0]), 10) + FormatInt(std::stoi(w[1]), 10));
    }
}

// Returns the lines from the one that starts with `first` up to, but not including, the one that
// starts with `until`. A missing `first` gives an empty list, and a missing `until` runs to the
// end.
StringList Between(const StringList& lines, std::string_view first, std::string_view until) {
    StringList out;
    bool in = false;
    for (const std::string& l : lines) {
        if (l.starts_with(first)) in = true;
        else if (in && l.starts_with(until)) break;
        if (in) out.push_back(l);
    }
    return out;
}

}  // namespace

TEST(FmoDeckGroups, TheProteinSiteDeckWithDftb) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::TempDir home;
    Session s{home.path()};
    s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb").string();
    SelectLoadEngine(s);
    const StringList deck = FragGroupLines(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"));
    // The deck is handed to the parser in memory, after the structure was loaded from its own
    // file.
    s.Fmo.FMOInputList4 = deck;
    s.Fmo.FMOOutputLoaded = true;
    ASSERT_TRUE(ParseFMOInput(s));
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form156");
    ASSERT_TRUE(f);
    // Comes after the panel is open, as it also sets the panel's fragment count, and before any
    // composing, which reads the packed lines.
    PackDefinition(s, *f, deck);
    ASSERT_EQ(s.Fmo.FMOBND_List.size(), 32u);
    f->ComboBox34.Select(1);

    FmoDeckRun r = DeckRun(s, *f);
    // Runs $FMO, the hybrid orbital group and the bond rows, in the order of the table and under
    // each row's own condition.
    for (const FmoGroupRow& row : FmoGroupRows55())
        if (row.Order >= 25 && row.Order <= 27 && row.When(r)) row.Compose(r);
    const StringList& ours = r.DeckLines;
    // MAXBND is again the number of cuts plus one: 32 bonds give 33.
    for (const char* line : {"      SCFTYP(1)=RHF", "      MODGRD=10", "      MODMUL=0", "      MAXCAO=5",
                             "      MAXBND=33", "      NLAYER=1", "      NFRAG=41"})
        EXPECT_TRUE(FragGroupHas(ours, line)) << line;
    const StringList theirFmo = GroupOf(deck, " $FMO");
    EXPECT_EQ(Between(ours, "      FRGNAM(1)=", "      INDAT(1)="),
              Between(theirFmo, "      FRGNAM(1)=", "      INDAT(1)="));
    const StringList indat = Between(ours, "      INDAT(1)=", " $END");
    // One line for each of the 41 fragments and one for the keyword.
    EXPECT_EQ(indat.size(), 42u);
    EXPECT_EQ(indat, Between(theirFmo, "      INDAT(1)=", " $END"));
    // The charges: the same values, in another layout.
    const auto values = [](const StringList& lines) {
        // Reduces a charge list to its numbers: the part up to "=" is cut off and commas are taken
        // out. A word that was nothing but a comma is empty afterwards and is skipped.
        std::vector<int> v;
        for (std::string l : lines) {
            if (auto eq = l.find('='); eq != std::string::npos) l = l.substr(eq + 1);
            for (std::string& w : Words(l)) {
                std::erase(w, ',');
                if (!w.empty()) v.push_back(std::stoi(w));
            }
        }
        return v;
    };
    EXPECT_EQ(values(Between(ours, "      ICHARG(1)=", "      FRGNAM(1)=")),
              values(Between(theirFmo, "      ICHARG(1)=", "      FRGNAM(1)=")));
    // The hybrid orbital group and the bond rows must match the stored deck line for line, blanks
    // included.
    EXPECT_EQ(GroupOf(ours, " $FMOLMO"), GroupOf(deck, " $FMOLMO"));
    EXPECT_EQ(GroupOf(ours, " $FMOBND"), GroupOf(deck, " $FMOBND"));

    // HOP with 6-31G*: the 6-31G* and MINI sets whole, every row naming both.
    f->ComboBox34.Select(0);
    f->ComboBox5.Select(3);
    // A new run, so the lines of the DFTB deck are not mixed into this one.
    FmoDeckRun hop = DeckRun(s, *f);
    for (const FmoGroupRow& row : FmoGroupRows55())
        if (row.Order >= 25 && row.Order <= 27 && row.When(hop)) row.Compose(hop);
    StringList sets = GroupOf(hop.DeckLines, " $FMOHYB");
    StringList expected = {" $FMOHYB"};
    for (const char* name : {"6-31G*", "MINI"})
        for (std::string_view l : FindHybridOrbitalSet(name)->Lines) expected.emplace_back(l);
    expected.push_back(" $END");
    EXPECT_EQ(sets, expected);
    const StringList rows = GroupOf(hop.DeckLines, " $FMOBND");
    // The 32 bonds with the group's first and last line.
    ASSERT_EQ(rows.size(), 34u);
    // The ending is checked with its blanks: two before the layer's set and six before MINI.
    for (size_t i = 1; i + 1 < rows.size(); ++i) EXPECT_TRUE(rows[i].ends_with("  6-31G*      MINI")) << rows[i];

    // AFO: the backbone cuts lie between neutral atoms.
    EXPECT_EQ(FindAFOCharge(s.Mol, s.Fmo.FMOBND_List, true), std::vector<int>(32, 0));
}

TEST(FmoDeckGroups, TheAlanineDeckWithAfo) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::TempDir home;
    Session s{home.path()};
    const StringList deck = FragGroupLines(vxtest::SharedData("fmo/5ala_2_afo.fixture"));
    s.Fmo.FMOInputList4 = deck;
    ASSERT_TRUE(ParseFMOInput(s));
    ASSERT_EQ(s.Fmo.NumFrag, 4);
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form156");
    ASSERT_TRUE(f);
    // Charges, layers, names and bonds all come from the stored deck, so the composed groups can
    // be held against that same deck.
    PackDefinition(s, *f, deck);
    f->RadioGroup5.ItemIndex = 1;
    f->RadioGroup6.ItemIndex = 0;
    FmoDeckRun r = DeckRun(s, *f);
    for (const FmoGroupRow& row : FmoGroupRows55())
        if (row.Order >= 25 && row.Order <= 27 && row.When(r)) row.Compose(r);
    // Four fragments in a chain have three cuts, and none of them touches a charged atom.
    EXPECT_EQ(s.Fmo.AFOCharge, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(GroupOf(r.DeckLines, " $FMOBND"), GroupOf(deck, " $FMOBND"));
    EXPECT_TRUE(FragGroupHas(r.DeckLines, "      RAFO(1)=1, 1.0, 1"));
    // The first fragment is the high-layer one, so this deck takes the two-layer path of the
    // composers with AFO.
    EXPECT_TRUE(FragGroupHas(r.DeckLines, "       LAYER(1)=   2,  1,  1,  1"));
}
