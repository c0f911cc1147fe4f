// "Find Group Member and Charge in Each Fragment": bond fractioning, the member
// walk, INDAT entries, line packing, names, charges, the electron check, the
// run's controls and faults, and real models.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "edit/IsolatedAtoms.h"
#include "fmo/fragments/AtomLists.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "gamess/GamessInputReader.h"
#include "io/SaveCommands.h"
#include "io/SessionForLoads.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "prep/ProteinHydrogens.h"

using namespace vx;
using vxtest::Bonds;

namespace {

using FragInts = std::vector<int>;

std::vector<std::string> FragChain(int n, const char* element = "C") { return std::vector<std::string>(size_t(n), element); }
Bonds ChainBonds(int n) {
    Bonds b;
    for (int i = 1; i < n; ++i) b.push_back({i, i + 1});
    return b;
}

using FragMarks = std::vector<std::pair<int, const char*>>;

void Mark(Session& s, const FragMarks& marks) {
    for (const auto& [a, m] : marks) s.Mol.FragMarkA[size_t(a - 1)] = m;
}

StringList FragLogOf(const Session& s) { return s.log.Lines(); }

bool FragHasRun(const StringList& log, const StringList& run) {
    return std::search(log.begin(), log.end(), run.begin(), run.end()) != log.end();
}

// The atoms an INDAT entry stands for, read as GAMESS reads it.
FragInts DecodeIndat(const std::string& entry) {
    FragInts out;
    std::istringstream in(entry);
    int v = 0, last = 0;
    while (in >> v && v != 0) {
        if (v < 0)
            for (int a = last + 1; a <= -v; ++a) out.push_back(a);
        else out.push_back(v);
        last = std::abs(v);
    }
    return out;
}

}  // namespace

// ---- bond fractioning ------------------------------------------------------------------------

TEST(BondFractioning, Outcomes) {
    const struct Case {
        const char* what;
        int atoms;
        std::vector<std::pair<int, const char*>> marks;
        StringList paired1, paired2;
        bool extraInitB;
        bool result;
        StringList fmobnd;
        StringList lines;  // a run of log lines
    } cases[] = {
        {"no marks", 8, {}, {}, {}, false, true, {},
         {"", "### No Fractioning Point Defined ###", "### Thus, each fragment consists of one molecule. ###", ""}},
        {"unequal marks", 8, {{2, "A"}, {3, "B"}, {5, "A"}}, {}, {}, false, false, {}, {}},
        {"equal marks, initial points out of step", 8, {{2, "A"}, {3, "B"}}, {}, {}, true, false, {}, {}},
        {"paired point before a later mark, ascending", 40, {{12, "A"}, {15, "B"}, {30, "A"}, {31, "B"}}, {"12"},
         {"15"}, false, true, {"        12        15", "        30        31"}, {"*** Bond Fraction : Done"}},
        {"a BDA paired twice keeps its first partner", 40, {{12, "A"}, {15, "B"}, {20, "B"}, {19, "A"}},
         {"12", "12", "19"}, {"15", "20", "20"}, false, true, {"        12        15", "        19        20"}, {}},
        {"a marked BDA as the BAA", 8, {{2, "A"}, {3, "A"}, {5, "B"}, {6, "B"}}, {}, {}, false, true,
         {"         2         3", "         3         2"}, {}},
    };
    for (const Case& c : cases) {
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(FragChain(c.atoms), ChainBonds(c.atoms));
        f->InitStep();
        for (const auto& [a, m] : c.marks) p.s.Mol.FragMarkA[size_t(a - 1)] = m;
        f->Paired1 = c.paired1;
        f->Paired2 = c.paired2;
        if (c.extraInitB) p.s.Fmo.List_InitB.push_back("1");
        EXPECT_EQ(f->ExecuteBondFactioning(), c.result) << c.what;
        EXPECT_EQ(p.s.Fmo.FMOBND_List, c.fmobnd) << c.what;
        EXPECT_EQ(f->NoBondFractioning, c.fmobnd.empty()) << c.what;
        EXPECT_TRUE(FragHasRun(FragLogOf(p.s), c.lines)) << c.what;
        EXPECT_EQ(p.s.scripted().messages.size(), c.result ? 0u : 1u) << c.what;
        if (!c.result) {
            EXPECT_EQ(p.s.scripted().messages.back(), "*** Bond Fraction was not completed. ***");
            EXPECT_TRUE(p.s.Fmo.List_A.empty() && p.s.Fmo.List_B.empty()) << c.what;
        }
        // List_A and List_B pair each BDA with its BAA.
        ASSERT_EQ(p.s.Fmo.List_A.size(), p.s.Fmo.List_B.size()) << c.what;
        for (size_t i = 0; i < c.fmobnd.size(); ++i) {
            EXPECT_EQ(FormatInt(std::stoi(p.s.Fmo.List_A[i]), 10) + FormatInt(std::stoi(p.s.Fmo.List_B[i]), 10),
                      c.fmobnd[i]);
        }
        EXPECT_FALSE(std::filesystem::exists(p.home / "FMOBND_List.txt")) << c.what;
    }
}

TEST(BondFractioning, InitialPointsWithoutMarksAreNotCopied) {
    vxtest::PanelSession p;
    const auto [e, b] = vxtest::Waters(2);
    FmoPanelForm* f = p.Open(e, b);
    f->InitStep();
    ASSERT_EQ(p.s.Fmo.List_InitA.size(), 1u);
    EXPECT_TRUE(f->ExecuteBondFactioning());
    EXPECT_TRUE(f->NoBondFractioning);
    EXPECT_TRUE(p.s.Fmo.List_A.empty() && p.s.Fmo.List_B.empty());
}

// The BDA's only marked partner sits in row 6: no BAA. The step warns, names
// the BDA and fails instead of going on with List_A and List_B out of step.
TEST(BondFractioning, ABdaWithoutMarkedPartnerFailsNamingIt) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open(FragChain(7), {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}});
    f->InitStep();
    Mark(p.s, {{1, "A"}, {7, "B"}});
    EXPECT_FALSE(f->ExecuteBondFactioning());
    EXPECT_TRUE(FragHasRun(FragLogOf(p.s), {"### WARNING : Invalid Bond Fractioning Point Found.", "### Check the FMOBND_List.txt",
                                  "### BDA #1 has no marked partner to be its BAA. ###"}));
    EXPECT_FALSE(p.s.log.Contains("*** Bond Fraction : Done"));
    EXPECT_EQ(vxtest::ReadAll(p.home / "FMOBND_List.txt"), "         1\r\n");
    EXPECT_EQ(p.s.scripted().messages, (StringList{"*** Bond Fraction was not completed. ***"}));
    EXPECT_TRUE(p.s.Fmo.FMOBND_List.empty() && p.s.Fmo.List_A.empty() && p.s.Fmo.List_B.empty());
    EXPECT_TRUE(f->NoBondFractioning);
    for (const StringList& d : f->DomFPList) EXPECT_TRUE(d.empty());
}

TEST(BondFractioning, PseudoPairsInTheOrderOfTheirPairs) {
    const struct {
        Bonds extra;
        StringList pp1, pp2;
    } cases[] = {
        {{}, {}, {}},
        {{{1, 6}}, {"1"}, {"6"}},
        {{{1, 6}, {5, 2}}, {"1", "5"}, {"6", "2"}},
    };
    for (const auto& c : cases) {
        Bonds bonds = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};
        bonds.insert(bonds.end(), c.extra.begin(), c.extra.end());
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(FragChain(8), bonds);
        Mark(p.s, {{1, "A"}, {2, "B"}, {5, "A"}, {6, "B"}});
        f->Paired1 = {"1", "5"};
        f->Paired2 = {"2", "6"};
        EXPECT_TRUE(f->ExecuteBondFactioning());
        EXPECT_EQ(f->PseudoPair1, c.pp1);
        EXPECT_EQ(f->PseudoPair2, c.pp2);
    }
    // Marks alone make none.
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open(FragChain(8), {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {1, 6}, {6, 7}, {7, 8}});
    Mark(p.s, {{1, "A"}, {2, "B"}, {5, "A"}, {6, "B"}});
    EXPECT_TRUE(f->ExecuteBondFactioning());
    EXPECT_TRUE(f->PseudoPair1.empty());
}

// ---- the member walk --------------------------------------------------------------------------

namespace {

// The walk read word for word: text lists, linear scans, binary searches in
// text-sorted layers.
struct LiteralWalk {
    const Molecule& m;
    StringList A, B, PP1, PP2;
    static int First(const StringList& l, int x) {
        const auto it = std::find(l.begin(), l.end(), IntToStr(x));
        return it == l.end() ? -1 : int(it - l.begin());
    }
    bool InA(int x) const { return First(A, x) >= 0; }
    bool InB(int x) const { return First(B, x) >= 0; }
    int Partner(int a, int slot) const {
        const int c = ConRecColumn(m, a);
        return c < 0 ? 0 : m.ConRec[size_t(slot)][size_t(c)];
    }
    std::pair<StringList, StringList> Walk(int partner, int seed) const {
        StringList member, prev{IntToStr(seed)}, current, next, enc;
        for (int slot = 1; slot <= 8; ++slot)
            if (const int p = Partner(seed, slot); p && p != partner) current.push_back(IntToStr(p));
        std::sort(current.begin(), current.end());
        member = current;
        int pass = 0;
        bool done = false;
        do {
            ++pass;
            for (const std::string& cs : current) {
                const int c = std::stoi(cs);
                const bool cFp = InA(c) || InB(c);
                if (cFp) enc.push_back(cs);
                for (int slot = 1; slot <= 8; ++slot) {
                    const int nb = Partner(c, slot);
                    if (!nb) continue;
                    const bool nFp = InA(nb) || InB(nb);
                    bool join = true, note = false;
                    if (!cFp) note = nFp && pass > 1;
                    else if (nFp && InA(nb)) {
                        const int pc = First(PP2, c);
                        join = (pc >= 0 && First(PP1, nb) == pc) || InA(c);
                        note = join;
                    } else if (nFp) {
                        const int pc = First(PP1, c);
                        join = (pc >= 0 && First(PP2, nb) == pc) || InB(c);
                        note = join;
                    }
                    if (join) next.push_back(IntToStr(nb));
                    if (note) enc.push_back(IntToStr(nb));
                }
            }
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            StringList kept;
            for (const std::string& x : next)
                if (!std::binary_search(prev.begin(), prev.end(), x) && !std::binary_search(member.begin(), member.end(), x))
                    kept.push_back(x);
            next.clear();
            if (kept.empty()) done = true;
            else {
                member.insert(member.end(), kept.begin(), kept.end());
                std::sort(member.begin(), member.end());
                prev = current;
                current = kept;
                std::sort(prev.begin(), prev.end());
            }
        } while (!done && pass <= m.MaxAtmNum);
        if (std::find(member.begin(), member.end(), IntToStr(seed)) == member.end()) member.push_back(IntToStr(seed));
        MyCustomSort(member);
        return {member, enc};
    }
};

}  // namespace

TEST(FragmentMembers, CrossingRule) {
    // A chain 1-2-3-4-5-6 with 3 (BDA) - 4 (BAA) cut, walked from 2 away from 1.
    const struct {
        const char* what;
        StringList A, B, PP1, PP2;
        FragInts members;
        StringList met;
    } cases[] = {
        {"the cut bond is not crossed", {"3"}, {"4"}, {}, {}, {2, 3}, {"3"}},
        {"a BDA also in List_B passes on", {"3"}, {"4", "3"}, {}, {}, {2, 3, 4, 5, 6}, {"3", "4", "4", "4"}},
        {"a pseudo pair is crossed", {"3"}, {"4"}, {"3"}, {"4"}, {2, 3, 4, 5, 6}, {"3", "4", "4", "3", "4"}},
        {"two BDAs bonded lie together", {"3", "4"}, {"9"}, {}, {}, {2, 3, 4, 5, 6}, {"3", "4", "4", "3", "4"}},
        {"a BAA joins a BAA", {"8"}, {"3", "4"}, {}, {}, {2, 3, 4, 5, 6}, {"3", "4", "4", "3", "4"}},
    };
    for (const auto& c : cases) {
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(FragChain(9), ChainBonds(6));
        p.s.Fmo.List_A = c.A;
        p.s.Fmo.List_B = c.B;
        f->PseudoPair1 = c.PP1;
        f->PseudoPair2 = c.PP2;
        f->FindFragMember(1, 2);
        EXPECT_EQ(vxtest::Numbers(f->List_Member), c.members) << c.what;
        EXPECT_EQ(f->List_EncounteredFP, c.met) << c.what;
    }
    // The row of a current atom that is no fractioning point takes any neighbour.
    EXPECT_EQ(&CrossingFor(false, FpKind::InA), &kCrossingRule[0]);
    EXPECT_EQ(CrossingFor(true, FpKind::InBOnly).Join, JoinRule::PseudoOrCurrentInB);
}

TEST(FragmentMembers, WalkEdges) {
    vxtest::PanelSession p;
    // 1-2 alone; 3-4-5-6-3 a ring with 3's partner 4 in it; 7-8-9-10 with 10 an FP atom.
    FmoPanelForm* f = p.Open(FragChain(12), {{1, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 3}, {7, 8}, {8, 9}, {9, 10}});
    p.s.Fmo.List_A = {"10"};
    p.s.Fmo.List_B = {"12"};
    f->FindFragMember(2, 1);
    EXPECT_EQ(f->List_Member, (StringList{"1"}));
    EXPECT_TRUE(f->List_EncounteredFP.empty());
    // The partner comes back round the ring, and the seed after it: the seed
    // is listed once.
    f->FindFragMember(4, 3);
    EXPECT_EQ(f->List_Member, (StringList{"3", "4", "5", "6"}));
    // 10 reached from the first layer is not noted, from the second it is;
    // expanded, it is noted again.
    f->FindFragMember(0, 8);
    EXPECT_EQ(f->List_EncounteredFP, (StringList{"10"}));
    f->FindFragMember(0, 7);
    EXPECT_EQ(f->List_EncounteredFP, (StringList{"10", "10"}));
    f->InvalidFPFound = true;
    f->FindFragMember(0, 3);
    EXPECT_EQ(f->List_Member, (StringList{"7", "8", "9", "10"}));
}

// Random bonded models with rings, atoms in both lists and pseudo pairs: the
// walk from every atom gives the literal reading's members and met points.
TEST(FragmentMembers, MatchTheLiteralWalk) {
    std::mt19937 rng(46);
    for (int model = 0; model < 20; ++model) {
        const int n = 40;
        Bonds bonds;
        std::vector<int> degree(size_t(n) + 1, 0);
        std::set<std::pair<int, int>> have;
        for (int i = 2; i <= n; ++i) {
            const int j = 1 + int(rng() % unsigned(i - 1));
            bonds.push_back({j, i});
            have.insert({j, i});
            ++degree[size_t(i)], ++degree[size_t(j)];
        }
        for (int extra = 0; extra < 8; ++extra) {
            int a = 1 + int(rng() % n), b = 1 + int(rng() % n);
            if (a > b) std::swap(a, b);
            if (a == b || have.count({a, b}) || degree[size_t(a)] >= 6 || degree[size_t(b)] >= 6) continue;
            have.insert({a, b});
            bonds.push_back({a, b});
            ++degree[size_t(a)], ++degree[size_t(b)];
        }
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(FragChain(n), bonds);
        const auto pick = [&](int k) {
            StringList l;
            for (int i = 0; i < k; ++i) l.push_back(IntToStr(1 + int(rng() % n)));
            return l;
        };
        p.s.Fmo.List_A = pick(6);
        p.s.Fmo.List_B = pick(6);
        f->PseudoPair1 = pick(3);
        f->PseudoPair2 = pick(3);
        const LiteralWalk lit{p.s.Mol, p.s.Fmo.List_A, p.s.Fmo.List_B, f->PseudoPair1, f->PseudoPair2};
        for (int seed = 1; seed <= n; ++seed) {
            const int partner = int(rng() % unsigned(n + 1));
            f->FindFragMember(partner, seed);
            const auto [members, met] = lit.Walk(partner, seed);
            ASSERT_EQ(f->List_Member, members) << model << " " << seed;
            ASSERT_EQ(f->List_EncounteredFP, met) << model << " " << seed;
        }
    }
}

// ---- text of the definition ------------------------------------------------------------------

TEST(FragmentText, IndatEntries) {
    const struct {
        FragInts members;
        const char* entry;
    } cases[] = {
        {{1, 2, 3, 4, 7, 9, 10, 12, 13, 14, 20}, "      1     -4      7      9     10     12    -14     20      0"},
        {{4, 5, 6, 8, 9, 10}, "      4     -6      8    -10      0"},
        {{5, 8, 9, 10}, "      5      8    -10      0"},
        {{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 30}, "     12    -23     30      0"},
        {{1, 2}, "      1      2      0"},
        {{7}, "      7      0"},
        {{}, "      0"},
        {{1234567, 1234568, 1234569}, "1234567-1234569      0"},
    };
    for (const auto& c : cases) EXPECT_EQ(IndatEntry(c.members), c.entry);
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::set<int> set;
        const int count = 1 + int(rng() % 40);
        for (int i = 0; i < count; ++i) set.insert(1 + int(rng() % 60));
        const FragInts members(set.begin(), set.end());
        const std::string entry = IndatEntry(members);
        EXPECT_EQ(DecodeIndat(entry), members) << entry;
        EXPECT_EQ(entry.size() % 7, 0u);
    }
}

TEST(FragmentText, LinePacking) {
    const auto charges = [](FragInts v) {
        StringList s;
        for (const int q : v) s.push_back(FormatInt(q, 3));
        return s;
    };
    EXPECT_EQ(PackLines(charges({0, 0, -1, 0, 1, 0, 0, 0, 0, 0, 0, -1}), 10, ","),
              (StringList{"  0,  0, -1,  0,  1,  0,  0,  0,  0,  0,", "  0, -1"}));
    EXPECT_EQ(PackLines(charges(FragInts(10, 1)), 10, ","), (StringList{"  1,  1,  1,  1,  1,  1,  1,  1,  1,  1"}));
    EXPECT_EQ(PackLines(charges({0}), 10, ","), (StringList{"  0"}));
    EXPECT_EQ(PackLines(charges({-10, -100, 3}), 10, ","), (StringList{"-10,-100,  3"}));
    EXPECT_EQ(PackLines({"GLY-1", "ALA-2", "SER-3", "THR-4", "VAL-5", "LEU-6", "HOH1"}, 5, ", "),
              (StringList{"GLY-1, ALA-2, SER-3, THR-4, VAL-5, ", "LEU-6, HOH1"}));
    EXPECT_EQ(PackLines({"A", "", "B"}, 5, ", "), (StringList{"A, , B"}));
    EXPECT_TRUE(PackLines({}, 5, ", ").empty());
}

TEST(FragmentText, ElementElectrons) {
    const struct {
        const char* symbol;
        int electrons;
    } cases[] = {{"H", 1},  {"h", 0},   {"C", 6},   {"CA", 20}, {"Ca", 20}, {"ca", 0},  {"cA", 0},  {"W", 0},
                 {"La", 0}, {"Hf", 0},  {"Os", 0},  {"OS", 0},  {"Ir", 77}, {"RN", 86}, {"Ba", 56}, {"BA", 56},
                 {"Du", 0}, {"I", 53},  {"U", 0},   {"Fr", 0},  {"", 0},    {"Cl", 17}, {"CL", 17}, {"Y", 39}};
    for (const auto& c : cases) EXPECT_EQ(ElementElectrons(c.symbol), c.electrons) << c.symbol;
}

// ---- the definition on given fragments -------------------------------------------------------

namespace {

// A panel over a model with its fragments given as domains: the definition
// then makes one fragment per domain.
struct FragDefined {
    vxtest::PanelSession p;
    FmoPanelForm* f = nullptr;
    FragDefined(const std::vector<std::string>& elements, const Bonds& bonds, const std::vector<FragInts>& fragments,
            const char* form = "Form156") {
        f = p.Open(elements, bonds, form);
        for (const FragInts& frag : fragments) f->DomList.push_back(NumbersAsText(frag));
        f->DomFPList.assign(f->DomList.size(), StringList());
        f->NoBondFractioning = true;
    }
    bool Run() { return f->DefineFMOFragment(); }
    FmoState& fmo() { return p.s.Fmo; }
};

// Adds a group to a model: elements appended, bonds given by local numbers
// (from 1) shifted by the atoms already there.
struct Builder {
    std::vector<std::string> e;
    Bonds b;
    FragInts Add(const std::vector<std::string>& elements, const Bonds& bonds) {
        const int base = int(e.size());
        e.insert(e.end(), elements.begin(), elements.end());
        for (const auto& [x, y] : bonds) b.push_back({x + base, y + base});
        FragInts atoms;
        for (size_t i = 1; i <= elements.size(); ++i) atoms.push_back(base + int(i));
        return atoms;
    }
};

}  // namespace

TEST(FragmentCharges, Groups) {
    const struct {
        const char* what;
        std::vector<std::string> elements;
        Bonds bonds;  // the order of a centre's bonds is the order of its partners
        int charge;
        const char* line;  // null: none
    } cases[] = {
        {"ammonium", {"N", "H", "H", "H", "C"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, 1, "Atom #1 : Ammoium N"},
        {"amine", {"N", "H", "H", "C"}, {{1, 2}, {1, 3}, {1, 4}}, 0, nullptr},
        {"carboxylate (1)", {"C", "O", "O", "C"}, {{1, 2}, {1, 3}, {1, 4}}, -1, "Atom #1 : Carboxylate C (1)"},
        {"carboxylate (2)", {"C", "C", "O", "O"}, {{1, 2}, {1, 3}, {1, 4}}, -1, "Atom #1 : Carboxylate C (2)"},
        {"carboxylate (3)", {"C", "O", "C", "O"}, {{1, 2}, {1, 3}, {1, 4}}, -1, "Atom #1 : Carboxylate C (3)"},
        {"carboxylic acid", {"C", "O", "O", "C", "H"}, {{1, 2}, {1, 3}, {1, 4}, {3, 5}}, 0, nullptr},
        {"arginine with its hydrogens",
         {"C", "N", "N", "N", "H", "H", "H", "H", "C", "H"},
         {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {3, 7}, {3, 8}, {4, 9}, {4, 10}}, 1, "Atom #1 : Guanidium C (1)"},
        {"arginine without hydrogens", {"C", "N", "N", "N", "C"}, {{1, 2}, {1, 3}, {1, 4}, {4, 5}}, 0, nullptr},
        {"phosphate diester", {"P", "O", "O", "O", "O", "C", "C"},
         {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {4, 6}, {5, 7}}, -1, "Atom #1 : Phosphate"},
        {"phosphate triester", {"P", "O", "O", "O", "O", "C", "C", "C"},
         {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {3, 8}, {4, 6}, {5, 7}}, 0, nullptr},
        {"phosphate monoester (a 5' end)", {"P", "O", "O", "O", "O", "C"},
         {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {5, 6}}, -2, "Atom #1 : Phosphate monoester"},
        {"phosphate ion", {"P", "O", "O", "O", "O"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, -1, "Atom #1 : Phosphate"},
        {"sulphate", {"S", "O", "O", "O", "O"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, -2, "Atom #1 : Sulphate"},
        {"sulphate ester", {"S", "O", "O", "O", "O", "C"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {5, 6}}, -1,
         "Atom #1 : Sulphate ester"},
        {"sulphonate", {"S", "O", "O", "O", "C"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, -1, "Atom #1 : Sulphonate"},
        {"sulphone", {"S", "O", "O", "C", "C"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, 0, nullptr},
        {"sulphonic acid", {"S", "O", "O", "O", "C", "H"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {4, 6}}, 0, nullptr},
    };
    for (const auto& c : cases) {
        FragInts all;
        for (size_t i = 1; i <= c.elements.size(); ++i) all.push_back(int(i));
        FragDefined d(c.elements, c.bonds, {all});
        ASSERT_TRUE(d.Run()) << c.what;
        EXPECT_EQ(d.fmo().FMO_Charge, FragInts{c.charge}) << c.what;
        if (c.line) {
            EXPECT_TRUE(d.p.s.log.Contains(c.line)) << c.what;
        }
        const StringList log = FragLogOf(d.p.s);
        const bool anyGroup =
            std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("Atom #"); });
        EXPECT_EQ(anyGroup, c.line != nullptr) << c.what;
    }
}

// An imidazolium ring (both ring nitrogens with a hydrogen) split over two
// fragments counts once, in the fragment processed first; one protonated
// nitrogen counts nothing.
TEST(FragmentCharges, HistidineRing) {
    // CG 1, ND1 2, CE1 3, NE2 4, CD2 5, HD1 6, HE1 7, HE2 8, HD2 9, CB 10.
    const Bonds ring = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {1, 10}};
    const std::vector<std::string> e = {"C", "N", "C", "N", "C", "H", "H", "H", "H", "C"};
    {
        FragDefined d(e, ring, {{4, 5, 8, 9}, {1, 2, 3, 6, 7, 10}});
        ASSERT_TRUE(d.Run());
        EXPECT_EQ(d.fmo().FMO_Charge, (FragInts{1, 0}));
        EXPECT_TRUE(d.p.s.log.Contains("Atom #4 : Histidinium N (2)") || d.p.s.log.Contains("Atom #4 : Histidinium N (1)"));
    }
    {
        FragDefined d(e, ring, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
        ASSERT_TRUE(d.Run());
        EXPECT_EQ(d.fmo().FMO_Charge, FragInts{1});
    }
    Bonds oneH = ring;
    oneH.erase(std::find(oneH.begin(), oneH.end(), std::pair<int, int>{4, 8}));
    FragDefined d(e, oneH, {{1, 2, 3, 4, 5, 6, 7, 9, 10}, {8}});
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(d.fmo().FMO_Charge, (FragInts{0, 0}));
}

// Alternate locations: a residue counts in one location, the first letter
// met in it; atoms of another letter add nothing and are no partners of a
// group, so copies A and B of a group count once and two places of one atom
// never make two atoms of one group.
TEST(FragmentCharges, OneLocationPerResidue) {
    const struct {
        const char* what;
        std::vector<std::string> elements;
        const char* letters;  // column 17 per atom
        Bonds bonds;
        std::vector<FragInts> fragments;
        FragInts charges;
        const char* line;  // null: none
    } cases[] = {
        {"a carbon beside two places of one oxygen", {"C", "C", "O", "O"}, "  AB", {{1, 2}, {1, 3}, {1, 4}},
         {{1, 2, 3, 4}}, {0}, nullptr},
        {"a carboxylate as copies A and B", {"C", "O", "O", "C", "O", "O", "C"}, "AAABBB ",
         {{1, 2}, {1, 3}, {1, 7}, {4, 5}, {4, 6}, {4, 7}}, {{1, 2, 3, 4, 5, 6, 7}}, {-1},
         "Atom #1 : Carboxylate C (1)"},
        {"an ammonium as copies A and B", {"N", "H", "H", "H", "N", "H", "H", "H", "C"}, "AAAABBBB ",
         {{1, 2}, {1, 3}, {1, 4}, {1, 9}, {5, 6}, {5, 7}, {5, 8}, {5, 9}}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1},
         "Atom #1 : Ammoium N"},
        {"a residue whose first letter is B", {"C", "O", "O", "C", "O", "O", "C"}, "CCCBBB ",
         {{1, 2}, {1, 3}, {1, 7}, {4, 5}, {4, 6}, {4, 7}}, {{1, 2, 3, 4, 5, 6, 7}}, {-1},
         "Atom #1 : Carboxylate C (1)"},
        {"a sodium in two places", {"Na", "Na"}, "AB", {}, {{1}, {2}}, {1, 0}, "Atom #1 : Na ion (+1)"},
    };
    for (const auto& c : cases) {
        for (const bool lettered : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (lettered ? "" : ", without letters"));
            FragDefined d(c.elements, c.bonds, c.fragments);
            if (lettered)
                for (const char letter : std::string_view(c.letters))
                    d.p.s.Mol.AltLocation.push_back(SharedText(letter == ' ' ? "" : std::string(1, letter)));
            ASSERT_TRUE(d.Run());
            if (!lettered) {
                // Every copy counts: the faults the letters mend.
                EXPECT_NE(d.fmo().FMO_Charge, c.charges);
                continue;
            }
            EXPECT_EQ(d.fmo().FMO_Charge, c.charges);
            const StringList log = FragLogOf(d.p.s);
            const auto groups =
                std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("Atom #"); });
            EXPECT_EQ(groups, c.line ? 1 : 0);
            if (c.line) {
                EXPECT_TRUE(d.p.s.log.Contains(c.line));
            }
            const std::string_view letters(c.letters);
            const char first = letters[letters.find_first_not_of(' ')];
            const auto away =
                std::count_if(letters.begin(), letters.end(), [&](char l) { return l != ' ' && l != first; });
            EXPECT_TRUE(d.p.s.log.Contains(IntToStr(int(away)) + (away == 1 ? " atom" : " atoms") +
                                           " of another alternate location than its residue's first: no charge, "
                                           "no partner of a group"));
        }
    }
}

TEST(FragmentCharges, IonTables) {
    const struct {
        const char* symbol;
        std::optional<int> charge;
    } usual[] = {
        {"Li", 1},  {"NA", 1},  {"Na", 1},  {"K", 1},   {"Rb", 1},  {"CS", 1},  {"Mg", 2},
        {"CA", 2},  {"Sr", 2},  {"BA", 2},  {"Zn", 2},  {"F", -1},  {"Cl", -1}, {"BR", -1},
        {"I", -1},  {"Fe", {}}, {"CU", {}}, {"Mn", {}}, {"C", {}},  {"N", {}},  {"H", {}},
        {"na", {}}, {"k", {}},  {"nA", {}}, {"Du", {}}, {"", {}},   {"Nax", {}},
    };
    for (const auto& c : usual) EXPECT_EQ(UsualIonCharge(c.symbol), c.charge) << c.symbol;

    const std::string head = "HETATM   29 FE    FE I   9      32.000   0.000   0.000  1.00  0.00          FE";
    const struct {
        std::string record;
        std::optional<int> charge;
    } stated[] = {
        {head + "3+", 3},
        {head + "2-", -2},
        {"ATOM   " + head.substr(7) + "1+", 1},
        {head, {}},            // no columns 79-80
        {head + "  ", {}},     // blank
        {head + "3", {}},      // no sign
        {head + "+3", 3},      // sign first
        {head + "-2", -2},
        {head + "++", {}},
        {head + "0+", {}},
        {head + "3+ ", 3},     // text after column 80
        {"REMARK" + head.substr(6) + "1+", {}},
    };
    for (const auto& c : stated) EXPECT_EQ(StatedFormalCharge(c.record), c.charge) << c.record;

    for (const char* metal : {"Li", "NA", "Mg", "Al", "K", "Ca", "Fe", "CU", "Zn", "Cd", "Sn", "Hg", "Pb", "Bi", "Eu",
                              "Po", "Ra", "RA", "Ac", "U", "Pu", "LR", "Cn"})
        EXPECT_TRUE(MetalElement(metal)) << metal;
    for (const char* other : {"H", "C", "N", "O", "S", "Si", "Ge", "As", "Se", "Cl", "BR", "I", "Xe", "At", "Rn", "X",
                              "Du", "", "ra", "Og", "Uu"})
        EXPECT_FALSE(MetalElement(other)) << other;
}

// An atom without bonds alone in its fragment is an ion where its element
// has a usual charge; a metal of the table adds its charge wherever it is.
TEST(FragmentCharges, LoneAtoms) {
    const struct {
        const char* what;
        std::vector<std::string> elements;
        Bonds bonds;
        std::vector<FragInts> fragments;
        FragInts charges;
        const char* line;  // null: no line on atom 1
    } cases[] = {
        {"sodium", {"Na"}, {}, {{1}}, {1}, "Atom #1 : Na ion (+1)"},
        {"bromide in capitals", {"BR"}, {}, {{1}}, {-1}, "Atom #1 : Br ion (-1)"},
        {"copper", {"Cu"}, {}, {{1}}, {0}, "Atom #1 : Cu alone in Fragment #1 (Frag1), charge not estimated"},
        {"radium", {"Ra"}, {}, {{1}}, {0}, "Atom #1 : Ra alone in Fragment #1 (Frag1), charge not estimated"},
        {"carbon", {"C"}, {}, {{1}}, {0}, nullptr},
        {"dummy atom", {"Du"}, {}, {{1}}, {0}, nullptr},
        {"sodium bonded to a water", {"Na", "O", "H", "H"}, {{1, 2}, {2, 3}, {2, 4}}, {{1}, {2, 3, 4}}, {1, 0},
         "Atom #1 : Na ion (+1)"},
        {"sodium with its water", {"Na", "O", "H", "H"}, {}, {{1, 2, 3, 4}}, {1}, "Atom #1 : Na ion (+1)"},
        {"bromine of a bromomethane", {"Br", "C"}, {{1, 2}}, {{1, 2}}, {0}, nullptr},
        {"iron bonded to a water", {"Fe", "O", "H", "H"}, {{1, 2}, {2, 3}, {2, 4}}, {{1, 2, 3, 4}}, {0},
         "Atom #1 : Fe in Fragment #1 (Frag1), charge not estimated"},
    };
    for (const auto& c : cases) {
        FragDefined d(c.elements, c.bonds, c.fragments);
        ASSERT_TRUE(d.Run()) << c.what;
        EXPECT_EQ(d.fmo().FMO_Charge, c.charges) << c.what;
        const StringList log = FragLogOf(d.p.s);
        const auto onAtom1 =
            std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("Atom #1 "); });
        EXPECT_EQ(onAtom1 == log.end() ? std::string() : *onAtom1, c.line ? c.line : "") << c.what;
    }
}

// Lone atoms of no ion share one line; the advice names how many were left.
TEST(FragmentCharges, LoneAtomsOfNoIonAndTheAdvice) {
    FragDefined d({"O", "O", "C", "Cu", "Na"}, {}, {{1}, {2}, {3}, {4}, {5}});
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(d.fmo().FMO_Charge, (FragInts{0, 0, 0, 0, 1}));
    EXPECT_TRUE(FragHasRun(FragLogOf(d.p.s),
                           {"Atom #4 : Cu alone in Fragment #4 (Frag4), charge not estimated", "Atom #5 : Na ion (+1)",
                            "3 lone atoms of no ion (1 C, 2 O, waters without hydrogens and the like): charge 0",
                            "### Charge not estimated for 1 atom named above; it adds 0 to its fragment. ###",
                            "To set one: FMO > Local Structure Viewers > # 1, \"by FMO Fragment\","}));
}

// A metal's bonds are left out of the groups around it: a His bound to a Zn
// by NE2 stays neutral, a carboxylate bound to an Mg stays one, a Cys
// sulphur bound to a Zn without its hydrogen is a thiolate; the metal adds
// its charge to the fragment that holds it.
TEST(FragmentCharges, MetalsWhereTheySit) {
    // His side chain: CG 1, ND1 2, CE1 3, NE2 4, CD2 5, HD1 6, HE1 7, HD2 8, CB 9.
    const std::vector<std::string> his = {"C", "N", "C", "N", "C", "H", "H", "H", "C"};
    const Bonds hisBonds = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {2, 6}, {3, 7}, {5, 8}, {1, 9}};
    const struct {
        const char* what;
        std::vector<std::pair<std::vector<std::string>, Bonds>> groups;  // the first atom of group 1 is the metal
        Bonds toMetal;  // (metal, atom) by the model's numbers
        int charge;
        std::vector<std::string> lines;
        const char* absent;  // a line that must not appear
    } cases[] = {
        {"His NE2 to Zn", {{{"Zn"}, {}}, {his, hisBonds}}, {{1, 5}}, 2, {"Atom #1 : Zn ion (+2)"}, "Histidinium"},
        {"Asp carboxylate to Mg",
         {{{"Mg"}, {}}, {{"C", "O", "O", "C"}, {{1, 2}, {1, 3}, {1, 4}}}},
         {{1, 3}},
         1,
         {"Atom #1 : Mg ion (+2)", "Atom #2 : Carboxylate C (1)"},
         nullptr},
        {"Cys thiolate to Zn",
         {{{"Zn"}, {}}, {{"S", "C"}, {{1, 2}}}, {{"S", "C", "H"}, {{1, 2}, {1, 3}}}},
         {{1, 2}, {1, 4}},
         1,
         {"Atom #1 : Zn ion (+2)", "Atom #2 : Thiolate S (bound to Zn)"},
         "Atom #4 :"},
        {"Mg with two waters", {{{"Mg"}, {}}, {{"O", "H", "H"}, {{1, 2}, {1, 3}}}, {{"O", "H", "H"}, {{1, 2}, {1, 3}}}},
         {{1, 2}, {1, 5}}, 2, {"Atom #1 : Mg ion (+2)"}, nullptr},
        {"Fe to His NE2", {{{"Fe"}, {}}, {his, hisBonds}}, {{1, 5}}, 0,
         {"Atom #1 : Fe in Fragment #1 (Frag1), charge not estimated"}, "Histidinium"},
    };
    for (const auto& c : cases) {
        Builder b;
        for (const auto& [elements, bonds] : c.groups) b.Add(elements, bonds);
        b.b.insert(b.b.end(), c.toMetal.begin(), c.toMetal.end());
        FragInts all;
        for (size_t i = 1; i <= b.e.size(); ++i) all.push_back(int(i));
        FragDefined d(b.e, b.b, {all});
        ASSERT_TRUE(d.Run()) << c.what;
        EXPECT_EQ(d.fmo().FMO_Charge, FragInts{c.charge}) << c.what;
        for (const std::string& line : c.lines) EXPECT_TRUE(d.p.s.log.Contains(line)) << c.what << ": " << line;
        if (c.absent) {
            const StringList log = FragLogOf(d.p.s);
            EXPECT_FALSE(std::any_of(log.begin(), log.end(),
                                     [&](const std::string& l) { return l.find(c.absent) != std::string::npos; }))
                << c.what;
        }
    }
}

TEST(FragmentNames, Sources) {
    // Fragment 1: residues with alpha carbons 2 and 5; 2: a water; 3: alpha
    // carbon 11; 4: another water; 5: a lone carbon.
    Builder m;
    const FragInts f1 = m.Add({"N", "C", "C", "N", "C", "C"}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    const FragInts w1 = m.Add({"O", "H", "H"}, {{1, 2}, {1, 3}});
    const FragInts f3 = m.Add({"N", "C", "C"}, {{1, 2}, {2, 3}});
    const FragInts w2 = m.Add({"O", "H", "H"}, {{1, 2}, {1, 3}});
    const FragInts f5 = m.Add({"C"}, {});
    const std::vector<FragInts> frags = {f1, w1, f3, w2, f5};
    const struct Case {
        const char* what;
        bool rsq;
        StringList seq, names, ca;  // the residue sequence table
        StringList alphaC, residues;
        bool oneLetter;
        StringList preNames;
        StringList expected;
        StringList lines;
    } cases[] = {
        {"counters", false, {}, {}, {}, {}, {}, false, {}, {"Frag1", "HOH1", "Frag2", "HOH2", "Frag3"}, {}},
        {"peptide search, three-letter", false, {}, {}, {}, {"2", "5", "11"}, {"Gly", "Ala", "Leu"}, false, {},
         {"Gly-1", "HOH1", "Leu-3", "HOH2", "Frag1"}, {}},
        {"peptide search, one-letter", false, {}, {}, {}, {"2", "5", "11"}, {"G", "A", "L"}, true, {},
         {"G1A", "HOH1", "L3", "HOH2", "Frag1"}, {}},
        {"residue table shorter", true, {"45", "46"}, {"LYS", "GLU"}, {"2", "11"}, {}, {}, false, {},
         {"LYS-45", "Frag1", "GLU-46", "Frag2", "Frag3"},
         {"Number of Fragments(5) > Length(PDB_ResName)(2)", "filling dummy data ..."}},
        {"residue table longer, last alpha carbon names", true, {"1", "2", "3", "4", "5", "6"},
         {"A", "B", "C", "D", "E", "F"}, {"2", "5", "11", "30", "31", "32"}, {}, {}, false, {},
         {"B-2", "Frag1", "C-3", "Frag2", "Frag3"}, {"Number of Fragments(5) < Length(PDB_ResName)(6)"}},
        {"preloaded names replace all", false, {}, {}, {}, {}, {}, false, {"a", "", "c", "d", "e"},
         {"a", "", "c", "d", "e"}, {}},
        {"preloaded names of another count", false, {}, {}, {}, {}, {}, false, {"a"},
         {"Frag1", "HOH1", "Frag2", "HOH2", "Frag3"}, {}},
    };
    for (const Case& c : cases) {
        FragDefined d(m.e, m.b, frags);
        d.f->FMOResSeqLoaded = c.rsq;
        d.fmo().RsqResidueSeq = c.seq;
        d.fmo().RsqResName = c.names;
        d.fmo().RsqCAPDB = c.ca;
        d.fmo().AlphaC = c.alphaC;
        d.fmo().ResidueList = c.residues;
        d.f->CheckBox4.Checked = c.oneLetter;
        d.fmo().preFMO_FragName = c.preNames;
        ASSERT_TRUE(d.Run()) << c.what;
        EXPECT_EQ(d.fmo().FMO_FragName, c.expected) << c.what;
        EXPECT_TRUE(FragHasRun(FragLogOf(d.p.s), c.lines)) << c.what;
        if (c.rsq) {
            // The table was lengthened once: the next run logs "=".
            EXPECT_GE(d.fmo().RsqResName.size(), 5u);
            d.p.s.log.Clear();
            d.Run();
            EXPECT_EQ(d.p.s.log.Contains("Number of Fragments(5) = Length(PDB_ResName)(5)"), c.seq.size() <= 5)
                << c.what;
        }
    }
}

TEST(FragmentDefinition, LayersActiveFlagsAndTheirLines) {
    const auto [e, b] = vxtest::Waters(4);
    const std::vector<FragInts> frags = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    {
        FragDefined d(e, b, frags);
        d.fmo().preFMO_FragLayer = {1, 2, 1, 1};
        d.fmo().preFMO_ActiveFrag = {0, 1, 2, 1};
        d.fmo().preFMO_Charge = {0, 0, 1, 0};
        ASSERT_TRUE(d.Run());
        EXPECT_EQ(d.fmo().FMO_LayerLines, (StringList{"  1,  2,  1,  1"}));
        EXPECT_EQ(d.fmo().FMO_ChargeLines, (StringList{"  0,  0,  1,  0"}));
        EXPECT_EQ(d.fmo().FMO_FragNameLines, (StringList{"HOH1, HOH2, HOH3, HOH4"}));
        EXPECT_EQ(d.fmo().FMO_ActiveFragList, (StringList{"2", "4"}));
        EXPECT_EQ(d.fmo().FMO_ActiveFragLines, (StringList{"    2,    4"}));
        EXPECT_EQ(d.fmo().FMO_ActiveAtom, (FragInts{4, 5, 6, 10, 11, 12}));
        EXPECT_EQ(d.fmo().FMO_ActiveAtomLines, (StringList{"    4,    5,    6,   10,   11,", "   12"}));
        EXPECT_EQ(d.p.s.Scene.AtomFragment, (FragInts{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
        // The water with charge 1 has an odd difference.
        EXPECT_TRUE(FragHasRun(FragLogOf(d.p.s), {"", "Fragment  #3  :  [ 10 Electrons ] Charge=1 Multiplicity=1",
                                        "### There is discrepancy between Electrons and Charge. ###", "",
                                        "Find Group Member and Charge in Each Fragment : Done"}));
        // A run without active fragments keeps the active lines of the last one.
        d.fmo().preFMO_ActiveFrag.clear();
        d.Run();
        EXPECT_TRUE(d.fmo().FMO_ActiveFragList.empty());
        EXPECT_EQ(d.fmo().FMO_ActiveFragLines, (StringList{"    2,    4"}));
    }
    // The 4.1 panel has no active fragments and logs the name counts.
    FragDefined d(e, b, frags, "Form140");
    d.fmo().preFMO_ActiveFrag = {1, 1, 1, 1};
    ASSERT_TRUE(d.Run());
    EXPECT_TRUE(d.fmo().FMO_ActiveFragList.empty() && d.p.s.Scene.AtomFragment.empty());
    EXPECT_TRUE(FragHasRun(FragLogOf(d.p.s), {"preFMO_FragName : 0", "   FMO_FragName : 4"}));
    EXPECT_TRUE(FragHasRun(FragLogOf(d.p.s), {"", "Find Group Member and Charge in Each Fragment : Done"}));
}

// The border electrons: each BDA and BAA of a fractioned bond adds one, the
// atoms of initial points none.
TEST(FragmentDefinition, ElectronCheckCountsBorderAtoms) {
    vxtest::PanelSession p;
    // H3C-CH2-CH3 cut between carbons 1 and 2 (propane: 3 C, 8 H).
    FmoPanelForm* f = p.Open({"C", "C", "C", "H", "H", "H", "H", "H", "H", "H", "H"},
                             {{1, 2}, {2, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {3, 9}, {3, 10}, {3, 11}});
    f->InitStep();
    Mark(p.s, {{1, "A"}, {2, "B"}});
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_EQ(p.s.Fmo.FMO_Frag, (std::vector<StringList>{{"1", "4", "5", "6"}, {"2", "3", "7", "8", "9", "10", "11"}}));
    EXPECT_EQ(f->FMO_Electrons, (StringList{"10", "18"}));
    EXPECT_TRUE(FragHasRun(FragLogOf(p.s), {"", "Find Group Member and Charge in Each Fragment : Done"}));
    EXPECT_EQ(p.s.Fmo.FMO_IndatLines, (StringList{"      1      4     -6      0", "      2      3      7    -11      0"}));
}

// Per residue an INDAT entry on the 5.5 panel; residues without atoms give
// none, and the other panels leave the entries alone.
TEST(FragmentDefinition, ResidueEntries) {
    for (const char* form : {"Form156", "Form154"}) {
        const auto [e, b] = vxtest::Waters(2);
        FragDefined d(e, b, {{1, 2, 3}, {4, 5, 6}}, form);
        d.p.s.Mol.ResSeqPDB = {"1", "2", "3"};
        d.p.s.Mol.ResidueAtomLists = {{"1", "2", "3"}, {}, {"4", "5", "6"}};
        d.fmo().FMO_IndatP = {"old"};
        ASSERT_TRUE(d.Run());
        const StringList expected = std::string(form) == "Form156"
                                        ? StringList{"      1     -3      0", "      4     -6      0"}
                                        : StringList{"old"};
        EXPECT_EQ(d.fmo().FMO_IndatP, expected) << form;
    }
}

TEST(FragmentDefinition, VerboseDumpsAndLines) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open(FragChain(4), ChainBonds(4));
    f->InitStep();
    Mark(p.s, {{2, "A"}, {3, "B"}});
    p.s.Menu.SetChecked("Verbose1", true);
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_TRUE(FragHasRun(FragLogOf(p.s), {"Finding Fragment Member : 3 ==> 2"}));
    EXPECT_TRUE(FragHasRun(FragLogOf(p.s), {"Finding Fragment Member : 2 ==> 3"}));
    EXPECT_EQ(vxtest::ReadAll(p.home / "FMO_Frag.txt"), "1\r\n2\r\n**********\r\n3\r\n4\r\n**********\r\n");
    EXPECT_EQ(vxtest::ReadAll(p.home / "FMOBND_List.txt"), "         2         3\r\n");
    for (const char* file : {"Paired1.txt", "PseudoPair2.txt", "DomFPList_1.txt", "List_A.txt", "EncounteredFP_0.txt",
                             "EncounteredFP_1.txt", "FMO_Indat.txt", "Carboxylate_C.txt", "FMO_Charge.txt"})
        EXPECT_TRUE(std::filesystem::exists(p.home / file)) << file;
}

// ---- the run ------------------------------------------------------------------------------------

TEST(FragmentDefinitionRun, Outcomes) {
    const struct Case {
        const char* what;
        const char* form;
        std::vector<std::pair<int, const char*>> marks;
        bool completed;
        StringList lines;
    } cases[] = {
        {"failed bond fractioning", "Form156", {{1, "A"}}, false, {}},
        {"no fractioning point: one fragment per molecule", "Form156", {}, true,
         {"Length of DomList :2", "*** Number of Fragment :  2"}},
        {"the 4.1 panel", "Form140", {}, true, {"*** Number of Fragment :  2"}},
    };
    for (const Case& c : cases) {
        vxtest::PanelSession p;
        const auto [e, b] = vxtest::Waters(2);
        FmoPanelForm* f = p.Open(e, b, c.form);
        f->InitStep();
        p.s.Menu.SetEnabled("FindNeighboringFragments1", false);
        Mark(p.s, c.marks);
        const int widenings = f->SizeRequests;
        EXPECT_EQ(f->FindGroupMemberAndCharge(), c.completed) << c.what;
        EXPECT_TRUE(FragHasRun(FragLogOf(p.s), c.lines)) << c.what;
        const bool newer = std::string(c.form) != "Form140";
        for (const ButtonCtl* on : {&f->Button7, &f->Button1, &f->Button3, &f->Button4, &f->Button13, &f->Button14})
            EXPECT_TRUE(on->Enabled) << c.what << " " << on->Name;
        EXPECT_TRUE(p.s.PickConsumers.EchoPickToFMOPanel);
        for (const ButtonCtl* b2 : {&f->Button8, &f->Button6, &f->Button16, &f->Button19})
            EXPECT_EQ(b2->Enabled, c.completed) << c.what << " " << b2->Name;
        EXPECT_EQ(p.s.Menu.Enabled("FindNeighboringFragments1"), c.completed) << c.what;
        EXPECT_EQ(f->CheckBox1.Checked, c.completed && newer) << c.what;
        EXPECT_EQ(f->SizeRequests > widenings, c.completed && newer) << c.what;
        const StringList offered = c.completed && newer ? StringList{"1", "2"} : StringList{};
        EXPECT_EQ(f->ComboBox29.Items, offered) << c.what;
        if (c.completed && newer) {
            EXPECT_EQ(f->Width, p.s.Set.F156_W2);
        }
        EXPECT_EQ(p.s.scripted().messages.empty(), c.completed) << c.what;
    }
}

namespace {

// A panel whose one domain is the whole model, as "Define Domain" without
// marks makes it.
FmoPanelForm* OneDomain(vxtest::PanelSession& p, const std::vector<std::string>& elements, const Bonds& bonds) {
    FmoPanelForm* f = p.Open(elements, bonds);
    FragInts all;
    for (size_t i = 1; i <= elements.size(); ++i) all.push_back(int(i));
    f->DomList = {NumbersAsText(all)};
    f->DomFPList.assign(1, StringList());
    return f;
}

}  // namespace

// Two rings, each cut once: each walk goes round its ring to the BAA, and
// both cut bonds lie inside a fragment.
TEST(FragmentDefinitionRun, FractionedBondsInsideOneFragment) {
    vxtest::PanelSession p;
    FmoPanelForm* f = OneDomain(p, FragChain(12),
                                {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12},
                                 {12, 7}});
    Mark(p.s, {{2, "A"}, {3, "B"}, {8, "A"}, {9, "B"}});
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_EQ(p.s.Fmo.NumFrag, 2);
    EXPECT_TRUE(FragHasRun(FragLogOf(p.s), {"### Warning ###", "Invalid fractioning points are found in fragment #1",
                                  "BDA: 2 --- BAA: 3", "Invalid fractioning points are found in fragment #2",
                                  "BDA: 8 --- BAA: 9", "### Please undefin invalid BDA and BAA manually. ###"}));
    // The 4.1 panel makes no such check.
    vxtest::PanelSession q;
    FmoPanelForm* g = q.Open(FragChain(6), {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}, "Form140");
    g->DomList = {{"1", "2", "3", "4", "5", "6"}};
    g->DomFPList.assign(1, StringList());
    Mark(q.s, {{2, "A"}, {3, "B"}});
    EXPECT_TRUE(g->FindGroupMemberAndCharge());
    EXPECT_FALSE(q.s.log.Contains("### Warning ###"));
}

// Two molecules with a cut each in one domain make four fragments, one more
// than List_A's count + 1: every fragment gets its own slot.
TEST(FragmentDefinitionRun, OneSlotPerFragment) {
    vxtest::PanelSession p;
    FmoPanelForm* f = OneDomain(p, FragChain(6), {{1, 2}, {2, 3}, {4, 5}, {5, 6}});
    Mark(p.s, {{1, "A"}, {2, "B"}, {4, "A"}, {5, "B"}});
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_EQ(p.s.Fmo.FMO_Frag, (std::vector<StringList>{{"1"}, {"2", "3"}, {"4"}, {"5", "6"}}));
    EXPECT_EQ(p.s.Fmo.NumFrag, 4);
    EXPECT_EQ(f->FMO_Electrons.size(), 4u);
}

namespace {
int definerRefills = 0;
}

// The local structure definer offers the new fragments while it is open.
TEST(FragmentDefinitionRun, RefillsTheOpenDefiner) {
    for (const bool open : {false, true}) {
        vxtest::PanelSession p;
        const auto [e, b] = vxtest::Waters(2);
        FmoPanelForm* f = p.Open(e, b);
        f->InitStep();
        definerRefills = 0;
        p.s.Fmo.Reset_FragMem_1234 = [](Session&) { ++definerRefills; };
        p.s.Modes.LSVControlOpen = open;
        EXPECT_TRUE(f->FindGroupMemberAndCharge());
        EXPECT_EQ(definerRefills, open ? 1 : 0);
    }
}

TEST(FragmentDefinitionRun, Faults) {
    // A seed outside the model ends the definition with a fault.
    {
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(FragChain(4), ChainBonds(4));
        f->InitStep();
        Mark(p.s, {{2, "A"}, {3, "B"}});
        ASSERT_TRUE(f->ExecuteBondFactioning());
        f->DomFPList[0].push_back("99");
        EXPECT_THROW(f->DefineFMOFragment(), std::exception);
    }
    // A domain entry that is no number, through the button: the log line and
    // the box; the input stays off.
    {
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(FragChain(4), ChainBonds(4));
        f->InitStep();
        f->DomList[0].push_back("x");
        EXPECT_FALSE(f->FindGroupMemberAndCharge());
        EXPECT_TRUE(p.s.log.Contains("*** Definition was not completed. ***"));
        EXPECT_EQ(p.s.scripted().messages, (StringList{"WARNING : Definition of FMO Fragment was not completed."}));
        EXPECT_FALSE(f->Button8.Enabled);
        EXPECT_FALSE(p.s.log.Contains("### Warning ###"));
        EXPECT_TRUE(f->Button3.Enabled && f->Button7.Enabled);
    }
    // A member outside the model ends the charge block at its fragment; the
    // run goes on to its end.
    {
        const auto [e, b] = vxtest::Waters(2);
        FragDefined d(e, b, {{1, 2, 3}, {4, 5, 6, 7}});
        EXPECT_TRUE(d.Run());
        EXPECT_EQ(d.p.s.scripted().messages, (StringList{"Exception Occurred : Check Fragment #2"}));
        EXPECT_EQ(d.fmo().FMO_Charge, (FragInts{0, 0}));
        EXPECT_EQ(d.fmo().FMO_FragLayer, (FragInts{0, 0}));  // the layers were not reached
        EXPECT_TRUE(FragHasRun(FragLogOf(d.p.s), {"*** Charge in Each Fragment : Estimated"}));
        EXPECT_TRUE(d.p.s.log.Contains("Find Group Member and Charge in Each Fragment : Done"));
    }
}

// ---- real models ------------------------------------------------------------------------------

namespace {

// What a GAMESS FMO deck says of its fragments: the INDAT lines (without the
// ten leading blanks) and the atoms they stand for, the charges and the
// $FMOBND pairs (sign dropped).
struct FragDeck {
    StringList indatLines;
    std::vector<FragInts> indat;
    FragInts charges;
    std::vector<std::pair<int, int>> bonds;
};

FragDeck ReadDeck(const std::filesystem::path& file) {
    FragDeck d;
    StringList lines;
    EXPECT_TRUE(LoadLines(file, lines));
    enum { None, Charges, Indat, Bonds } part = None;
    for (const std::string& line : lines) {
        if (line.find("ICHARG(1)=") != std::string::npos) part = Charges;
        else if (line.find("FRGNAM(1)=") != std::string::npos) part = None;
        else if (line.find("INDAT(1)= 0") != std::string::npos) {
            part = Indat;
            continue;
        } else if (line.starts_with(" $FMOBND")) {
            part = Bonds;
            continue;
        } else if (line.starts_with(" $END")) part = None;
        if (part == Charges) {
            std::string values = line.substr(line.find('=') == std::string::npos ? 0 : line.find('=') + 1);
            std::replace(values.begin(), values.end(), ',', ' ');
            std::istringstream in(values);
            for (int q; in >> q;) d.charges.push_back(q);
        } else if (part == Indat) {
            d.indatLines.push_back(line.substr(10));
            d.indat.push_back(DecodeIndat(line));
        } else if (part == Bonds) {
            std::istringstream in(line);
            int a = 0, b = 0;
            if (in >> a >> b) d.bonds.push_back({std::abs(a), b});
        }
    }
    return d;
}

}  // namespace

TEST(FragmentDefinitionReal, ProteinSiteWithoutMarks) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::SaveSession t;
    t.Load(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb"));
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    t.s.log.Clear();
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_TRUE(FragHasRun(FragLogOf(t.s), {"", "### No Fractioning Point Defined ###",
                                  "### Thus, each fragment consists of one molecule. ###", ""}));
    EXPECT_EQ(t.s.Fmo.NumFrag, 9);
    EXPECT_EQ(t.s.Fmo.FMO_Charge, (FragInts{0, -1, 1, 1, -1, 1, -1, 0, 1}));
    EXPECT_EQ(t.s.Fmo.FMO_FragName,
              (StringList{"Frag1", "Frag2", "Frag3", "Frag4", "Frag5", "Frag6", "Frag7", "HOH1", "Frag8"}));
    EXPECT_FALSE(t.s.log.Contains("### There is discrepancy between Electrons and Charge. ###"));
    for (const std::string& line : FragLogOf(t.s)) EXPECT_EQ(line.find("is missing in FMO_Frag"), std::string::npos);
    // The charges are the deck's summed over each molecule.
    const FragDeck deck = ReadDeck(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"));
    ASSERT_EQ(deck.charges.size(), deck.indat.size());
    FragInts summed(9, 0);
    for (size_t k = 0; k < deck.indat.size(); ++k)
        for (size_t d = 0; d < 9; ++d)
            if (std::count(t.s.Fmo.FMO_Frag[d].begin(), t.s.Fmo.FMO_Frag[d].end(), IntToStr(deck.indat[k][0])))
                summed[d] += deck.charges[k];
    EXPECT_EQ(summed, t.s.Fmo.FMO_Charge);
}

TEST(FragmentDefinitionReal, ProteinSiteAtTheDecksBonds) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    const FragDeck deck = ReadDeck(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"));
    ASSERT_EQ(deck.bonds.size(), 32u);
    ASSERT_EQ(deck.indat.size(), 41u);
    vxtest::SaveSession t;
    t.Load(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb"));
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    for (const auto& [a, b] : deck.bonds) {
        t.s.Mol.FragMarkA[size_t(a - 1)] = "A";
        t.s.Mol.FragMarkA[size_t(b - 1)] = "B";
    }
    ASSERT_TRUE(f->ExecuteBondFactioning());
    // The seeds walked as written: text lists and linear scans.
    const LiteralWalk lit{t.s.Mol, t.s.Fmo.List_A, t.s.Fmo.List_B, f->PseudoPair1, f->PseudoPair2};
    std::vector<StringList> literal;
    std::set<std::string> visited;
    for (const StringList& seeds : f->DomFPList)
        for (const std::string& seed : seeds) {
            if (visited.count(seed)) continue;
            int partner = 0;
            if (const int i = LiteralWalk::First(lit.A, std::stoi(seed)); i >= 0) partner = std::stoi(lit.B[size_t(i)]);
            else if (const int j = LiteralWalk::First(lit.B, std::stoi(seed)); j >= 0) partner = std::stoi(lit.A[size_t(j)]);
            const auto [members, met] = lit.Walk(partner, std::stoi(seed));
            literal.push_back(members);
            visited.insert(members.begin(), members.end());
            visited.insert(met.begin(), met.end());
        }

    t.s.log.Clear();
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_EQ(t.s.Fmo.NumFrag, 41);
    EXPECT_EQ(t.s.Fmo.FMO_Frag, literal);
    ASSERT_EQ(t.s.Fmo.FMO_Frag.size(), 41u);
    for (size_t k = 0; k < 41; ++k) EXPECT_EQ(vxtest::Numbers(t.s.Fmo.FMO_Frag[k]), deck.indat[k]) << k;
    EXPECT_EQ(t.s.Fmo.FMO_IndatLines, deck.indatLines);
    EXPECT_EQ(t.s.Fmo.FMO_Charge, deck.charges);
    EXPECT_EQ(t.s.Fmo.FMOBND_List.size(), 32u);
    EXPECT_TRUE(t.s.log.Contains("*** Bond Fraction : Done"));
    EXPECT_FALSE(t.s.log.Contains("### Warning ###"));
    EXPECT_FALSE(t.s.log.Contains("### There is discrepancy between Electrons and Charge. ###"));
}

TEST(FragmentDefinitionReal, WaterClusterFromAGamessInput) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::SaveSession t;
    t.s.Load.CurrentFileName = vxtest::SharedData("fmo/water_2.fixture").string();
    LoadGamessInput(t.s);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 12);
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    f->InitStep();
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_EQ(t.s.Fmo.FMO_Frag,
              (std::vector<StringList>{{"1", "2", "3"}, {"4", "5", "6"}, {"10", "11", "12"}, {"7", "8", "9"}}));
    EXPECT_EQ(t.s.Fmo.FMO_Charge, (FragInts{0, 0, 0, 0}));
    EXPECT_EQ(t.s.Fmo.FMO_FragName, (StringList{"HOH1", "HOH2", "HOH3", "HOH4"}));
    EXPECT_EQ(t.s.Fmo.FMO_IndatLines[2], "     10    -12      0");
}

// ---- lone ions through the panel's steps ------------------------------------------------------

namespace {

// The panel `form` opened on the session's model, after Reset, Peptide and
// Find Group Member and Charge; null where it does not open.
FmoPanelForm* DefinedOn(Session& s, const char* form) {
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, form);
    if (!f) return nullptr;
    f->Click(f->Button7);
    f->Click(f->Button4);
    f->Click(f->Button3);
    return f;
}

// The fragment (from 1) that is atom a alone; 0 for none.
int LoneFragment(const FmoState& f, int a) {
    for (size_t k = 0; k < f.FMO_Frag.size(); ++k)
        if (f.FMO_Frag[k] == StringList{IntToStr(a)}) return int(k + 1);
    return 0;
}

}  // namespace

// A neutralised snapshot in small (tests/data/fmo_ions.pdb): the Ala-Gly
// zwitterion, a water and six lone atoms, Na, Cl, Mg, Zn, an iron whose
// record states 3+ in columns 79-80 and an iron that states nothing; the
// N-terminal nitrogen states 1+, which its fragment of many atoms leaves to
// the groups' estimate. On each panel: Reset, Peptide, Find Group Member and
// Charge, Make FMO Input.
TEST(FragmentChargesRun, LoneIonsOnTheFourPanels) {
    const struct {
        int atom;
        int charge;
        const char* line;  // the worksheet line of the atom
        int electrons;     // reported by the electron check when not 0
    } ions[] = {
        {25, 1, "Atom #25 : Na ion (+1)", 0},
        {26, -1, "Atom #26 : Cl ion (-1)", 0},
        {27, 2, "Atom #27 : Mg ion (+2)", 0},
        {28, 2, "Atom #28 : Zn ion (+2)", 0},
        {29, 3, "Atom #29 : Fe ion (+3, as its record states)", 26},
        {30, 0, nullptr, 0},
    };
    for (const char* form : {"Form156", "Form154", "Form103", "Form140"}) {
        vxtest::SaveSession t;
        t.s.Set.Gamess = t.home.path().string();
        t.Load(vxtest::TestData("fmo_ions.pdb"));
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 30) << form;
        t.s.Windows.FMOPanelOpen = true;
        FmoPanelForm* f = OpenFmoPanel(t.s, form);
        ASSERT_TRUE(f) << form;
        f->Click(f->Button7);
        f->Click(f->Button4);
        t.s.log.Clear();
        ASSERT_TRUE(f->Button3.Enabled) << form;
        f->Click(f->Button3);
        ASSERT_TRUE(f->Button8.Enabled) << form;
        const FmoState& st = t.s.Fmo;
        const StringList log = FragLogOf(t.s);
        for (const auto& ion : ions) {
            const int k = LoneFragment(st, ion.atom);
            ASSERT_GT(k, 0) << form << " " << ion.atom;
            EXPECT_EQ(st.FMO_Charge[size_t(k - 1)], ion.charge) << form << " " << ion.atom;
            const std::string line =
                ion.line ? std::string(ion.line)
                         : "Atom #" + IntToStr(ion.atom) + " : Fe alone in Fragment #" + IntToStr(k) + " (" +
                               st.FMO_FragName[size_t(k - 1)] + "), charge not estimated";
            EXPECT_TRUE(t.s.log.Contains(line)) << form << " " << line;
            const std::string reported = "Fragment  #" + IntToStr(k) + "  :  [ ";
            const bool speaks =
                std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(reported); });
            EXPECT_EQ(speaks, ion.electrons != 0) << form << " " << ion.atom;
            if (ion.electrons) {
                EXPECT_TRUE(t.s.log.Contains(reported + IntToStr(ion.electrons) + " Electrons ] Charge=" +
                                             IntToStr(ion.charge) + " Multiplicity=1"))
                    << form;
            }
        }
        // The peptide's own groups stay, and the advice follows the estimate once.
        EXPECT_TRUE(t.s.log.Contains("Atom #1 : Ammoium N")) << form;
        EXPECT_TRUE(FragHasRun(log, {"### Charge not estimated for 1 atom named above; it adds 0 to its fragment. ###",
                                     "To set one: FMO > Local Structure Viewers > # 1, \"by FMO Fragment\",",
                                     "its fragment, \"Estimated Fragment Charge\", \"Modify Fragment Charge\";",
                                     "or [Fragment Charge] of a definition file, read by \"Load Def. File\".",
                                     "*** Charge in Each Fragment : Estimated"}))
            << form;

        // The deck's ICHARG adds up to the system's charge: +1 -1 +2 +2 +3.
        const auto deck = t.home / "ions.inp";
        t.s.scripted().fileNames = {deck.string()};
        t.s.scripted().answers = {Answer::Yes};  // to the box on odd electrons, should one come
        f->Click(f->Button8);
        ASSERT_TRUE(std::filesystem::exists(deck)) << form;
        EXPECT_EQ(vxtest::DeckChargeSum(SplitLines(vxtest::ReadAll(deck))), 7) << form;
    }
}

// A definition file's charges win over the estimate of the lone atoms; the
// worksheet then says so, without the estimate's ion lines and advice.
TEST(FragmentChargesRun, DefinitionFileChargesWin) {
    vxtest::SaveSession t;
    t.Load(vxtest::TestData("fmo_ions.pdb"));
    t.s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->Click(f->Button7);
    f->Click(f->Button4);
    f->Click(f->Button3);
    const int na = LoneFragment(t.s.Fmo, 25), fe = LoneFragment(t.s.Fmo, 30);
    ASSERT_TRUE(na && fe);
    // Saved, then the sodium set to 0 and the plain iron to +2 in the file.
    const auto def = t.home / "ions.def";
    t.s.scripted().fileNames = {def.string()};
    f->Click(f->Button6);
    std::vector<int> charges = t.s.Fmo.FMO_Charge;
    charges[size_t(na - 1)] = 0;
    charges[size_t(fe - 1)] = 2;
    StringList lines = SplitLines(vxtest::ReadAll(def));
    const auto header = std::find(lines.begin(), lines.end(), "[Fragment Charge] : format 10I5");
    ASSERT_NE(header, lines.end());
    auto at = header + 1;
    for (size_t i = 0; i < charges.size(); i += 10, ++at) {
        ASSERT_NE(at, lines.end());
        *at = "";
        for (size_t k = i; k < std::min(i + 10, charges.size()); ++k) *at += FormatInt(charges[k], 5);
    }
    ASSERT_TRUE(SaveLines(def, lines));

    f->Click(f->Button7);
    t.s.scripted().fileNames = {def.string()};
    f->Click(f->Button5);
    t.s.log.Clear();
    f->Click(f->Button3);
    EXPECT_EQ(t.s.Fmo.FMO_Charge, charges);
    EXPECT_TRUE(t.s.log.Contains("*** Charge in Each Fragment : From the definition file (\"Load Def. File\")"));
    const StringList log = FragLogOf(t.s);
    for (const char* absent : {"### Charge not estimated", "Atom #25 :", "Atom #30 :", "*** Charge in Each Fragment : Estimated"})
        EXPECT_FALSE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(absent); }))
            << absent;
    // The peptide's groups are still reported.
    EXPECT_TRUE(t.s.log.Contains("Atom #1 : Ammoium N"));
}

// A molecular-dynamics snapshot: cobrotoxin (62 residues) in 4612 waters
// with 8 Na+ and 11 Cl- (atoms 19367-19385), no CONECT lines, so its bonds
// come by distance. The file names its ions " NA " and " CL " in residues
// "NA" and "CL", without element columns: loaded as it is, they are sodium
// and chloride, which a worksheet line counts. Through the 5.5 panel's steps
// each ion is a fragment of its own with its charge, the worksheet lists the
// 19, the electron check names none of them and the deck's ICHARG adds up to
// the protein's fragments' charges less 3. The protein's are +4 where its
// residues make +3: the two oxygens of Asp 31, 2.088 Angstrom apart, are
// bonded by distance, so that carboxylate is not counted.
TEST(FragmentChargesRun, SolvatedToxinWithCounterIons) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no ../shared/data";
    const auto pdb = vxtest::SharedData("pdb/cobrotoxin.pdb");
    if (!std::filesystem::exists(pdb)) GTEST_SKIP() << "pdb/cobrotoxin.pdb absent";
    vxtest::SaveSession t;
    t.s.Set.Gamess = t.home.path().string();
    t.Load(pdb);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 19385);
    EXPECT_TRUE(t.s.log.Contains("19 atoms read as ions by their atom and residue names, without element columns: "
                                 "8 Na, 11 Cl"));
    constexpr int kFirstIon = 19367, kFirstCl = 19375, kLastIon = 19385;
    for (int a = kFirstIon; a <= kLastIon; ++a)
        ASSERT_EQ(t.s.Mol.AtomElement[size_t(a - 1)].str(), a < kFirstCl ? "Na" : "Cl") << a;

    t.s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->Click(f->Button7);
    f->Click(f->Button4);
    t.s.log.Clear();
    f->Click(f->Button3);
    ASSERT_TRUE(f->Button8.Enabled);
    const FmoState& st = t.s.Fmo;
    const StringList log = FragLogOf(t.s);
    int ions = 0, others = 0;
    for (int a = kFirstIon; a <= kLastIon; ++a) {
        const int k = LoneFragment(st, a);
        ASSERT_GT(k, 0) << a;
        const int q = a < kFirstCl ? 1 : -1;
        EXPECT_EQ(st.FMO_Charge[size_t(k - 1)], q) << a;
        ions += st.FMO_Charge[size_t(k - 1)];
        EXPECT_TRUE(t.s.log.Contains("Atom #" + IntToStr(a) + (q > 0 ? " : Na ion (+1)" : " : Cl ion (-1)"))) << a;
        const std::string reported = "Fragment  #" + IntToStr(k) + "  :  [ ";
        EXPECT_FALSE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(reported); }))
            << a;
    }
    for (size_t k = 0; k < st.FMO_Frag.size(); ++k)
        if (st.FMO_Frag[k].size() > 1) others += st.FMO_Charge[k];
    EXPECT_EQ(ions, -3);
    const auto ionLine = [](const std::string& l) { return l.find(" ion (") != std::string::npos; };
    EXPECT_EQ(std::count_if(log.begin(), log.end(), ionLine), 19);
    EXPECT_FALSE(std::any_of(log.begin(), log.end(),
                             [](const std::string& l) { return l.starts_with("### Charge not estimated"); }));

    const auto deck = t.home / "cobrotoxin.inp";
    t.s.scripted().fileNames = {deck.string()};
    t.s.scripted().answers = {Answer::Yes};  // to the box on odd electrons, should one come
    f->Click(f->Button8);
    ASSERT_TRUE(std::filesystem::exists(deck));
    // The protein's +3 (Asp 31's oxygens, 2.09 A apart, are no bond, so it
    // counts as a carboxylate) and the ions' -3: the box is neutral.
    EXPECT_EQ(others, 3);
    EXPECT_EQ(vxtest::DeckChargeSum(SplitLines(vxtest::ReadAll(deck))), 0);

    // Saved as (HETATM/CONECT) PDB, all in residue LIG, and read again: the
    // same fragments with the same charges, the same deck sum.
    const std::vector<int> before = st.FMO_Charge;
    const auto fragments = st.FMO_Frag;
    t.s.scripted().fileNames = {(t.home / "saved.pdb").string()};
    SaveAsPDBClick(t.s);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 19385);
    f = DefinedOn(t.s, "Form156");
    ASSERT_TRUE(f && f->Button8.Enabled);
    EXPECT_EQ(st.FMO_Frag, fragments);
    EXPECT_EQ(st.FMO_Charge, before);
    const auto savedDeck = t.home / "saved.inp";
    t.s.scripted().fileNames = {savedDeck.string()};
    t.s.scripted().answers = {Answer::Yes};  // to the box on odd electrons, should one come
    f->Click(f->Button8);
    EXPECT_EQ(vxtest::DeckChargeSum(SplitLines(vxtest::ReadAll(savedDeck))), 0);
}

// ---- metals and ions named by MD programs, through the four panels --------------------------

namespace {

// A PDB atom line with its element columns 77-78 and charge columns 79-80
// (either may be blank).
std::string PdbAtom(const char* rec, int serial, const std::string& name4, const std::string& res, int seq, double x,
                    double y, double z, const std::string& element, const std::string& charge = "") {
    std::string line = Format("%-6s%5d %-4s %3s  %4d    %8.3f%8.3f%8.3f  1.00  0.00",
                              {std::string(rec), serial, name4, res, seq, x, y, z});
    if (element.empty() && charge.empty()) return line;
    line.resize(76, ' ');
    return line + Format("%2s", {element}) + charge;
}

struct Fixture {
    StringList lines;
    int atoms = 0;
    // Adds an atom; returns its number.
    int Add(const char* rec, const std::string& name4, const std::string& res, int seq, double x, double y, double z,
            const std::string& element, const std::string& charge = "") {
        lines.push_back(PdbAtom(rec, ++atoms, name4, res, seq, x, y, z, element, charge));
        return atoms;
    }
    // Adds a HETATM atom at the next point of a grid of five columns wider
    // than any bond the load finds by distance (for atoms bonded by CONECT
    // lines, each bond at least as long as a C-S single bond); returns its
    // number.
    int OnGrid(const std::string& name4, const std::string& res, int seq, const std::string& element) {
        return Add("HETATM", name4, res, seq, 3.2 * (atoms % 5), 3.2 * (atoms / 5), 0, element);
    }
    // CONECT lines of bonds given by atom numbers, one line per atom.
    void Conect(const std::vector<std::pair<int, int>>& bonds) {
        std::map<int, std::vector<int>> partners;
        for (const auto& [a, b] : bonds) partners[a].push_back(b), partners[b].push_back(a);
        for (const auto& [a, list] : partners) {
            std::string line = Format("CONECT%5d", {a});
            for (const int b : list) line += Format("%5d", {b});
            lines.push_back(line);
        }
    }
    // Waters 10 Angstrom apart from x on, without bonds in the file: with 20
    // atoms or more without bonds, bonds by distance rewrite the lines.
    void FarWaters(int count, double x) {
        for (int w = 0; w < count; ++w) {
            Add("HETATM", " O  ", "HOH", 90 + w, x + 10.0 * w, 30, 0, "O");
            Add("HETATM", " H1 ", "HOH", 90 + w, x + 10.0 * w + 0.96, 30, 0, "H");
            Add("HETATM", " H2 ", "HOH", 90 + w, x + 10.0 * w - 0.24, 30.93, 0, "H");
        }
    }
};

// A metal at x0 with six waters on the axes at distance d, each hydrogen
// 0.96 Angstrom from its oxygen, pointing away; no CONECT lines, so the
// bonds come by distance.
void HydratedMetal(Fixture& f, const char* name, const char* element, int seq, double x0, double d) {
    f.Add("HETATM", name, name, seq, x0, 0, 0, element);
    const double axes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int w = 0; w < 6; ++w) {
        const double* u = axes[w];
        const double v[3] = {u[2] != 0 ? 1.0 : 0, u[0] != 0 ? 1.0 : 0, u[1] != 0 ? 1.0 : 0};  // across u
        const double o[3] = {x0 + d * u[0], d * u[1], d * u[2]};
        f.Add("HETATM", " O  ", "HOH", seq + 1 + w, o[0], o[1], o[2], "O");
        for (const double side : {0.75, -0.75})
            f.Add("HETATM", " H  ", "HOH", seq + 1 + w, o[0] + 0.6 * u[0] + side * v[0], o[1] + 0.6 * u[1] + side * v[1],
                  o[2] + 0.6 * u[2] + side * v[2], "H");
    }
}

// What one fixture must give on every panel.
struct IonCase {
    const char* what;
    Fixture model;
    std::vector<std::pair<int, int>> fragmentCharges;  // (atom, charge of the fragment that holds it)
    StringList lines;                                  // worksheet lines, each the start of a line
    StringList absent;                                 // texts no worksheet line holds
    int deckSum;
    std::map<std::string, int> deckElements = {};     // the atoms of $FMOXYZ by element, where checked
    // Whether the file saved as (HETATM/CONECT) PDB and read again gives the
    // same fragment charges: not for a trace whose calcium the saved file states.
    bool sameWhenSaved = true;
};

// The element counts of a deck's $FMOXYZ group.
std::map<std::string, int> DeckElementCounts(const StringList& deck) {
    std::map<std::string, int> counts;
    bool in = false;
    for (const std::string& line : deck) {
        if (line.find("$FMOXYZ") != std::string::npos) in = true;
        else if (in && line.find("$END") != std::string::npos) break;
        else if (in) {
            std::istringstream fields(line);
            std::string number, element;
            if (fields >> number >> element) ++counts[element];
        }
    }
    return counts;
}

std::vector<IonCase> IonCases() {
    std::vector<IonCase> cases;
    {
        IonCase c{"hydrated Mg and Zn", {}, {{1, 2}, {20, 2}}, {"Atom #1 : Mg ion (+2)", "Atom #20 : Zn ion (+2)"},
                  {"Electrons ] Charge="}, 4};
        HydratedMetal(c.model, "MG", "MG", 1, 0, 2.07);
        HydratedMetal(c.model, "ZN", "ZN", 10, 12, 2.09);
        cases.push_back(std::move(c));
    }
    {
        // A Zn bound to two His by NE2 (HD1 on ND1), a Cys sulphur without
        // its hydrogen and one with it, by CONECT lines.
        IonCase c{"Zn bound to His and Cys", {}, {{1, 1}}, {"Atom #1 : Zn ion (+2)"}, {"Histidinium", "Electrons ] Charge="}, 1};
        Fixture& f = c.model;
        const auto add = [&](const char* name, const char* res, int seq, const char* el) {
            return f.OnGrid(name, res, seq, el);
        };
        std::vector<std::pair<int, int>> bonds;
        const int zn = add("ZN", "ZN", 1, "ZN");
        for (int his = 0; his < 2; ++his) {
            const int cb = add(" CB ", "MIM", 2 + his, "C"), cg = add(" CG ", "MIM", 2 + his, "C");
            const int nd1 = add(" ND1", "MIM", 2 + his, "N"), cd2 = add(" CD2", "MIM", 2 + his, "C");
            const int ce1 = add(" CE1", "MIM", 2 + his, "C"), ne2 = add(" NE2", "MIM", 2 + his, "N");
            const int hd1 = add(" HD1", "MIM", 2 + his, "H"), he1 = add(" HE1", "MIM", 2 + his, "H");
            const int hd2 = add(" HD2", "MIM", 2 + his, "H");
            bonds.insert(bonds.end(), {{cb, cg}, {cg, nd1}, {cg, cd2}, {nd1, ce1}, {ce1, ne2}, {cd2, ne2}, {nd1, hd1},
                                       {ce1, he1}, {cd2, hd2}, {zn, ne2}});
        }
        const int cb1 = add(" CB ", "MSH", 4, "C"), sg1 = add(" SG ", "MSH", 4, "S");
        const int cb2 = add(" CB ", "MSH", 5, "C"), sg2 = add(" SG ", "MSH", 5, "S"), hg = add(" HG ", "MSH", 5, "H");
        bonds.insert(bonds.end(), {{cb1, sg1}, {zn, sg1}, {cb2, sg2}, {sg2, hg}, {zn, sg2}});
        c.lines.push_back("Atom #" + IntToStr(sg1) + " : Thiolate S (bound to Zn)");
        c.absent.push_back("Atom #" + IntToStr(sg2) + " :");
        f.Conect(bonds);
        cases.push_back(std::move(c));
    }
    // Ions as Amber, GROMACS and CHARMM write them, beside two waters whose
    // hydrogens are not in the file; without and with element columns.
    const struct {
        const char* name;
        const char* res;
        const char* element;
        int charge;
    } named[] = {{" Na+", "Na+", "NA", 1}, {" Cl-", "Cl-", "CL", -1}, {" NA ", "NA", "NA", 1},
                 {" CL ", "CL", "CL", -1}, {" SOD", "SOD", "NA", 1},   {" CLA", "CLA", "CL", -1},
                 {" POT", "POT", "K", 1},  {" CAL", "CAL", "CA", 2}};
    for (const bool columns : {false, true}) {
        IonCase c{columns ? "MD-named ions with element columns" : "MD-named ions without element columns",
                  {}, {}, {}, {}, 3};
        for (const auto& ion : named) {
            const int a = c.model.Add("ATOM  ", ion.name, ion.res, c.model.atoms + 1, 6.0 * c.model.atoms, 0, 0,
                                      columns ? ion.element : "");
            c.fragmentCharges.push_back({a, ion.charge});
            const std::string el = ion.element[1] ? std::string{ion.element[0], char(ion.element[1] + 32)} : ion.element;
            c.lines.push_back("Atom #" + IntToStr(a) + " : " + el + " ion (" + (ion.charge > 0 ? "+" : "") +
                              IntToStr(ion.charge) + ")");
        }
        for (int w = 0; w < 2; ++w) c.model.Add("ATOM  ", " OW ", "SOL", 20 + w, 6.0 * w, 8, 0, columns ? "O" : "");
        c.lines.push_back("2 lone atoms of no ion (2 O, waters without hydrogens and the like): charge 0");
        const std::string read = "8 atoms read as ions by their atom and residue names, without element columns: "
                                 "3 Na, 3 Cl, 1 K, 1 Ca";
        (columns ? c.absent : c.lines).push_back(read);
        c.absent.push_back("charge not estimated");
        c.deckElements = {{"Na", 3}, {"Cl", 3}, {"K", 1}, {"Ca", 1}, {"O", 2}};
        cases.push_back(std::move(c));
    }
    {
        // Charges stated in columns 79-80, either order, one unlike the usual.
        IonCase c{"stated charges", {}, {{1, 1}, {2, 2}, {3, -1}, {4, 2}},
                  {"Atom #1 : Na ion (+1, as its record states)",
                   "Atom #2 : Na ion (+2, as its record states; the usual charge is +1)",
                   "Atom #3 : Cl ion (-1, as its record states)", "Atom #4 : Zn ion (+2, as its record states)"},
                  {},
                  4};
        c.model.Add("HETATM", "NA  ", "NA", 1, 0, 0, 0, "NA", "+1");
        c.model.Add("HETATM", "NA  ", "NA", 2, 6, 0, 0, "NA", "2+");
        c.model.Add("HETATM", "CL  ", "CL", 3, 12, 0, 0, "CL", "-1");
        c.model.Add("HETATM", "ZN  ", "ZN", 4, 18, 0, 0, "ZN", "+2");
        cases.push_back(std::move(c));
    }
    // Traces of alpha carbons named from column 13: carbons, as the name
    // rule reads "CA" of an amino acid; the longer leaves enough atoms
    // without bonds for bonds by distance to rewrite its atom lines.
    for (const int residues : {5, 24}) {
        IonCase c{residues == 5 ? "short C-alpha trace" : "C-alpha trace", {}, {},
                  {IntToStr(residues) + " lone atoms of no ion (" + IntToStr(residues) + " C"},
                  {" ion (+", "Ca "}, 0};
        c.sameWhenSaved = false;
        const char* names[] = {"ALA", "GLY", "SER", "LYS", "GLU"};
        for (int r = 0; r < residues; ++r) {
            const int a = c.model.Add("ATOM  ", "CA  ", names[r % 5], r + 1, 3.8 * r, 0, 0, "");
            c.fragmentCharges.push_back({a, 0});
        }
        cases.push_back(std::move(c));
    }
    {
        // The same trace in residues "UNK", which the templates read as
        // alanine: its CA atoms are still no calcium.
        IonCase c{"C-alpha trace in UNK", {}, {}, {"5 lone atoms of no ion (5 C"}, {" ion (+", "Ca "}, 0};
        c.sameWhenSaved = false;
        for (int r = 0; r < 5; ++r) {
            const int a = c.model.Add("ATOM  ", "CA  ", "UNK", r + 1, 3.8 * r, 0, 0, "");
            c.fragmentCharges.push_back({a, 0});
        }
        cases.push_back(std::move(c));
    }
    {
        // Ions in residues that name no polymer, as toolkits write molecules
        // without residue names; the element columns state each element (a
        // calcium named CA among them) but a sodium's, read from its name.
        // Far waters leave enough atoms without bonds for bonds by distance
        // to rewrite the lines, which keeps what the columns stated.
        IonCase c{"ions in UNK, UNL and LIG", {}, {}, {}, {"no ion", "charge not estimated"}, 4};
        const struct {
            const char* name;
            const char* res;
            const char* element;
            int charge;
        } ions[] = {{"LI  ", "UNK", "LI", 1}, {" K  ", "UNL", " K", 1}, {"MG  ", "LIG", "MG", 2},
                    {"CL  ", "UNK", "CL", -1}, {"BR  ", "UNL", "BR", -1}, {"CA  ", "UNK", "CA", 2},
                    {"I   ", "LIG", " I", -1}, {"NA  ", "UNK", "", 1}};
        for (const auto& ion : ions) {
            const int a = c.model.Add("HETATM", ion.name, ion.res, c.model.atoms + 1, 6.0 * c.model.atoms, 0, 0,
                                      ion.element);
            c.fragmentCharges.push_back({a, ion.charge});
        }
        c.model.FarWaters(5, 100);
        cases.push_back(std::move(c));
    }
    {
        // A Zn with three waters and a chloride at 2.09 Angstrom, bonds by
        // distance: one fragment, +2 - 1.
        IonCase c{"Zn with a bonded chloride", {}, {}, {"Atom #1 : Zn ion (+2)", "Atom #11 : Cl ion (-1)"},
                  {"Electrons ] Charge=", "charge not estimated"}, 1};
        Fixture& f = c.model;
        f.Add("HETATM", "ZN  ", "ZN", 1, 0, 0, 0, "ZN");
        const double dirs[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int w = 0; w < 3; ++w) {
            const double* u = dirs[w];
            const double o[3] = {2.05 * u[0], 2.05 * u[1], 2.05 * u[2]};
            const double v[3] = {u[1], u[2], u[0]};  // across u
            f.Add("HETATM", " O  ", "HOH", 2 + w, o[0], o[1], o[2], "O");
            for (const double side : {0.75, -0.75})
                f.Add("HETATM", " H  ", "HOH", 2 + w, o[0] + 0.6 * u[0] + side * v[0], o[1] + 0.6 * u[1] + side * v[1],
                      o[2] + 0.6 * u[2] + side * v[2], "H");
        }
        const int cl = f.Add("HETATM", "CL  ", "CL", 5, -1.2067, -1.2067, -1.2067, "CL");  // 2.09 Angstrom
        f.FarWaters(4, 20);
        c.fragmentCharges = {{1, 1}, {cl, 1}};
        cases.push_back(std::move(c));
    }
    {
        // A thiourea bound to a Zn by its C=S (1.68 Angstrom) is neutral; a
        // methanethiolate (C-S 1.82) at another Zn is an anion; the bonds are
        // the file's CONECT lines.
        IonCase c{"thione and thiolate at a Zn", {}, {}, {"Atom #1 : Zn ion (+2)", "Atom #10 : Zn ion (+2)"},
                  {"Electrons ] Charge="}, 3};
        Fixture& f = c.model;
        f.Add("HETATM", "ZN  ", "ZN", 1, 0, 0, 0, "ZN");
        const int s1 = f.Add("HETATM", " S  ", "TOU", 2, 2.30, 0, 0, "S");
        const int c1 = f.Add("HETATM", " C  ", "TOU", 2, 3.98, 0, 0, "C");
        f.Add("HETATM", " N1 ", "TOU", 2, 4.645, 1.152, 0, "N");
        f.Add("HETATM", " N2 ", "TOU", 2, 4.645, -1.152, 0, "N");
        f.Add("HETATM", " H11", "TOU", 2, 5.655, 1.152, 0, "H");
        f.Add("HETATM", " H12", "TOU", 2, 4.14, 2.027, 0, "H");
        f.Add("HETATM", " H21", "TOU", 2, 5.655, -1.152, 0, "H");
        f.Add("HETATM", " H22", "TOU", 2, 4.14, -2.027, 0, "H");
        f.Add("HETATM", "ZN  ", "ZN", 3, 20, 0, 0, "ZN");
        const int s2 = f.Add("HETATM", " S  ", "MSH", 4, 22.30, 0, 0, "S");
        const int c2 = f.Add("HETATM", " C  ", "MSH", 4, 24.12, 0, 0, "C");
        for (const auto& [y, z] : {std::pair{1.03, 0.0}, {-0.515, 0.892}, {-0.515, -0.892}})
            f.Add("HETATM", " H  ", "MSH", 4, 24.46, y, z, "H");
        f.Conect({{1, s1}, {s1, c1}, {c1, 4}, {c1, 5}, {4, 6}, {4, 7}, {5, 8}, {5, 9}, {10, s2}, {s2, c2}, {c2, 13},
                  {c2, 14}, {c2, 15}});
        c.fragmentCharges = {{1, 2}, {c1, 2}, {10, 1}, {c2, 1}};
        c.lines.push_back("Atom #" + IntToStr(s2) + " : Thiolate S (bound to Zn)");
        c.absent.push_back("Atom #" + IntToStr(s1) + " :");
        cases.push_back(std::move(c));
    }
    {
        // A Zn bound to the first Cys thiolate of a Cys-Gly-Cys chain, all in
        // one residue "PEP" as a file may hold a whole protein: a residue
        // that holds a chain excludes no ion, so the save (one residue too)
        // changes nothing.
        IonCase c{"Zn at a chain in one residue", {}, {{1, 1}}, {"Atom #1 : Zn ion (+2)"}, {"no ion"}, 1};
        Fixture& f = c.model;
        const auto add = [&](const char* name, const char* el) { return f.OnGrid(name, "PEP", 1, el); };
        const int zn = add("ZN  ", "ZN");
        std::vector<std::pair<int, int>> bonds;
        int previousC = 0;
        for (int r = 1; r <= 3; ++r) {
            const int n = add(" N  ", "N"), ca = add(" CA ", "C"), c1 = add(" C  ", "C"), o = add(" O  ", "O");
            bonds.insert(bonds.end(), {{n, ca}, {ca, c1}, {c1, o}});
            if (previousC) bonds.push_back({previousC, n});
            previousC = c1;
            if (r == 2) continue;
            const int cb = add(" CB ", "C"), sg = add(" SG ", "S");
            bonds.insert(bonds.end(), {{ca, cb}, {cb, sg}});
            if (r == 1) {
                bonds.push_back({zn, sg});
                c.lines.push_back("Atom #" + IntToStr(sg) + " : Thiolate S (bound to Zn)");
            }
        }
        f.Conect(bonds);
        cases.push_back(std::move(c));
    }
    {
        // An Mg bound to a nitrogen of a ring of four that is its residue's
        // one molecule, as in a chlorophyll (bound to one only: the initial
        // fractioning points take a ring through a metal for invalid):
        // named, not charged; the saved file holds that molecule alone, so it
        // reads the same.
        IonCase c{"Mg inside a ligand", {}, {{1, 0}}, {}, {" ion ("}, 0};
        Fixture& f = c.model;
        const auto add = [&](const char* name, const char* el) { return f.OnGrid(name, "CHL", 1, el); };
        const int mg = add("MG  ", "MG");
        std::vector<std::pair<int, int>> bonds;
        int first = 0, previous = 0;
        for (int k = 0; k < 4; ++k) {
            const int n = add(" N  ", "N"), c1 = add(" C  ", "C"), c2 = add(" C  ", "C");
            bonds.insert(bonds.end(), {{n, c1}, {c1, c2}});
            if (k == 0) bonds.push_back({mg, n});
            if (previous) bonds.push_back({previous, n});
            else first = n;
            previous = c2;
        }
        bonds.push_back({previous, first});
        f.Conect(bonds);
        c.lines.push_back("Atom #1 : Mg of residue CHL 1, bound into the residue's molecule, no ion, in Fragment #");
        cases.push_back(std::move(c));
    }
    {
        // Beads named CA from column 13 (carbons: the file puts no name in
        // column 14) joined by CONECT lines 3.8 Angstrom apart in a residue
        // that is no amino acid.
        IonCase c{"bead chain", {}, {}, {}, {" ion (", "Ca "}, 0};
        for (int k = 0; k < 3; ++k) {
            const int a = c.model.Add("ATOM  ", "CA  ", "ABC", 1, 3.8 * k, 0, 0, "");
            c.fragmentCharges.push_back({a, 0});
        }
        c.model.lines.push_back("CONECT    1    2");
        c.model.lines.push_back("CONECT    2    1    3");
        c.model.lines.push_back("CONECT    3    2");
        cases.push_back(std::move(c));
    }
    {
        // A box as a snapshot of a protein with its counter-ions is: 8
        // methylammoniums for the protein's +8, 8 Na+ and 16 Cl-, the
        // element columns stated; enough lone atoms for bonds by distance to
        // rewrite the lines.
        IonCase c{"box of 8 Na+ and 16 Cl-", {}, {}, {}, {"charge not estimated"}, 0};
        Fixture& f = c.model;
        for (int k = 0; k < 8; ++k) {
            const double x = 8.0 * k;
            const int n = f.Add("HETATM", " N  ", "MAM", k + 1, x, 0, 0, "N");
            f.Add("HETATM", " C  ", "MAM", k + 1, x + 1.47, 0, 0, "C");
            f.Add("HETATM", " H1 ", "MAM", k + 1, x - 0.34, 0.96, 0, "H");
            f.Add("HETATM", " H2 ", "MAM", k + 1, x - 0.34, -0.48, 0.83, "H");
            f.Add("HETATM", " H3 ", "MAM", k + 1, x - 0.34, -0.48, -0.83, "H");
            c.fragmentCharges.push_back({n, 1});
        }
        for (int k = 0; k < 24; ++k)
            c.fragmentCharges.push_back(
                {f.Add("HETATM", k < 8 ? "NA  " : "CL  ", k < 8 ? "NA" : "CL", 20 + k, 5.0 * (k % 8), 8.0 + 6.0 * (k / 8), 0,
                       k < 8 ? "NA" : "CL"),
                 k < 8 ? 1 : -1});
        cases.push_back(std::move(c));
    }
    {
        // A Ca among six waters at 2.4 Angstrom, beyond the bonds by distance.
        IonCase c{"Ca in water", {}, {{1, 2}}, {"Atom #1 : Ca ion (+2)"}, {"Electrons ] Charge="}, 2};
        HydratedMetal(c.model, "CA", "CA", 1, 0, 2.4);
        c.model.FarWaters(1, 20);
        cases.push_back(std::move(c));
    }
    return cases;
}

// The charge of the fragment that holds atom a; nullopt for none.
std::optional<int> ChargeHolding(const FmoState& f, int a) {
    const std::string t = IntToStr(a);
    for (size_t k = 0; k < f.FMO_Frag.size() && k < f.FMO_Charge.size(); ++k)
        if (std::find(f.FMO_Frag[k].begin(), f.FMO_Frag[k].end(), t) != f.FMO_Frag[k].end()) return f.FMO_Charge[k];
    return std::nullopt;
}

// One fixture through a panel's steps (Reset, Peptide, Find Group Member and
// Charge, Make FMO Input) and what it must give: read from its text, or
// (saved) after File > Save As > (HETATM/CONECT) PDB and the reload that
// follows, where the worksheet's lines are not compared.
void CheckIonCase(const IonCase& c, const char* form, bool saved) {
    SCOPED_TRACE(std::string(c.what) + (saved ? " saved, on " : " on ") + form);
    vxtest::SaveSession t;
    t.s.Set.Gamess = t.home.path().string();
    t.Load(t.Write("ions.pdb", c.model.lines));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, c.model.atoms);
    if (saved) {
        t.s.scripted().fileNames = {(t.home / "saved.pdb").string()};
        SaveAsPDBClick(t.s);
        EXPECT_EQ(t.s.Load.CurrentFileName, (t.home / "saved.pdb").string());
        ASSERT_EQ(t.s.Mol.MaxAtmNum, c.model.atoms);
    }
    FmoPanelForm* f = DefinedOn(t.s, form);
    ASSERT_TRUE(f && f->Button8.Enabled);
    for (const auto& [atom, charge] : c.fragmentCharges) EXPECT_EQ(ChargeHolding(t.s.Fmo, atom), charge) << "atom " << atom;
    if (!saved) {
        const StringList log = FragLogOf(t.s);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(line); }))
                << line;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(std::any_of(log.begin(), log.end(),
                                     [&](const std::string& l) { return l.find(text) != std::string::npos; }))
                << text;
    }
    const auto deck = t.home / "ions.inp";
    t.s.scripted().fileNames = {deck.string()};
    t.s.scripted().answers = {Answer::Yes};  // to the box on odd electrons, should one come
    f->Click(f->Button8);
    ASSERT_TRUE(std::filesystem::exists(deck));
    const StringList text = SplitLines(vxtest::ReadAll(deck));
    if (!c.deckElements.empty()) {
        EXPECT_EQ(DeckElementCounts(text), c.deckElements);
    }
    EXPECT_EQ(vxtest::DeckChargeSum(text), c.deckSum);
}

}  // namespace

TEST(FragmentChargesRun, MetalsAndMdNamedIonsOnTheFourPanels) {
    for (const IonCase& c : IonCases())
        for (const char* form : {"Form156", "Form154", "Form103", "Form140"}) CheckIonCase(c, form, false);
}

// The program's own save puts every atom in one residue "LIG" with its
// element columns: read again, the fragments have the charges of the file
// the model came from (not a C-alpha trace, whose calcium the saved file
// states).
TEST(FragmentChargesRun, TheSameChargesAfterSaveAsAndReload) {
    for (const IonCase& c : IonCases())
        if (c.sameWhenSaved)
            for (const char* form : {"Form156", "Form140"}) CheckIonCase(c, form, true);
}

// Shared files whose CA atoms stand in column 13 are carbons, no ions: the beads of
// pdb/CONECT2TER.pdb bonded to each other by CONECT lines, whose TER record
// (a dummy atom) only the save leaves out, and the C-alpha atoms of
// pdb/incomplete.pdb's amino acids, read as the file is.
TEST(FragmentChargesRun, SharedBeadsAndTraceStayNeutral) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no ../shared/data";
    for (const auto& [name, saved] : {std::pair{"pdb/CONECT2TER.pdb", true}, {"pdb/incomplete.pdb", false}}) {
        SCOPED_TRACE(name);
        const auto pdb = vxtest::SharedData(name);
        if (!std::filesystem::exists(pdb)) GTEST_SKIP() << name << " absent";
        vxtest::SaveSession t;
        t.Load(pdb);
        if (saved) {
            t.s.scripted().fileNames = {(t.home / "saved.pdb").string()};
            SaveAsPDBClick(t.s);
        }
        const auto atoms = [&](int z) {
            return std::count_if(t.s.Mol.AtomElement.begin(), t.s.Mol.AtomElement.end(),
                                 [&](const auto& e) { return AtomNameToAtomicNumber(e.str()) == z; });
        };
        ASSERT_EQ(atoms(6), 3);
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
        FmoPanelForm* f = DefinedOn(t.s, "Form156");
        ASSERT_TRUE(f && f->Button8.Enabled);
        EXPECT_EQ(t.s.Fmo.FMO_Charge, std::vector<int>(t.s.Fmo.FMO_Charge.size(), 0));
        const StringList log = FragLogOf(t.s);
        EXPECT_FALSE(std::any_of(log.begin(), log.end(),
                                 [](const std::string& l) { return l.find(" ion (+") != std::string::npos; }));
    }
}

// A crystal structure with alternate locations (pdb/19hc.pdb, a nine-haem
// cytochrome without hydrogens, two chains): one location per residue gives
// the carboxylates a chemist counts, 40 Asp, 38 Glu, 36 haem propionates, 5
// acetates and 2 chain ends, -121; the Glu whose CD and oxygens stand in A and
// B count once.
TEST(FragmentChargesRun, SharedCrystalCountsOneLocationPerResidue) {
    const auto pdb = vxtest::SharedData("pdb/19hc.pdb");
    if (!std::filesystem::exists(pdb)) GTEST_SKIP() << "pdb/19hc.pdb absent";
    vxtest::SaveSession t;
    t.Load(pdb);
    FmoPanelForm* f = DefinedOn(t.s, "Form156");
    ASSERT_TRUE(f && f->Button8.Enabled);
    int sum = 0;
    for (const int q : t.s.Fmo.FMO_Charge) sum += q;
    EXPECT_EQ(sum, -121);
    EXPECT_TRUE(t.s.log.Contains(
        "77 atoms of another alternate location than its residue's first: no charge, no partner of a group"));
}

// Alternate locations through File > Save As > (HETATM/CONECT) PDB and the
// reload that follows: the saved lines keep each atom's letter (column 17),
// occupancy and temperature factor (columns 55-66), so the reloaded model has
// the bonds and fragment charges of the file it came from. The fixture
// (tests/data/altloc_triglycine.pdb) holds Gly 2 and 3 in locations A and B
// 0.45 Angstrom apart: read without the letters, each copy bonds to both
// copies of its neighbours and Gly 3's N becomes an ammonium. pdb/19hc.pdb,
// where shared, is the crystal of the test above (its TER records, dummy
// atoms, the save leaves out: atoms are compared by their order).
TEST(FragmentChargesRun, SaveAsKeepsAlternateLocations) {
    const struct {
        std::filesystem::path pdb;
        int atoms, bonds, charge;  // atoms other than dummies; bonds 0: not counted
    } cases[] = {{vxtest::TestData("altloc_triglycine.pdb"), 22, 21, -1},
                 {vxtest::SharedData("pdb/19hc.pdb"), 6098, 0, -121}};
    const auto chargeOf = [](const FmoState& f) {
        int sum = 0;
        for (const int q : f.FMO_Charge) sum += q;
        return sum;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdb.string());
        if (!std::filesystem::exists(c.pdb)) {
            std::cout << "skipped: " << c.pdb << " absent\n";
            continue;
        }
        vxtest::SaveSession t;
        t.Load(c.pdb);
        // The file's atom lines, and per atom of the model its number in the
        // save (its place among the atoms that are no dummy).
        StringList read;
        for (const std::string& l : t.Read(c.pdb))
            if (l.starts_with("ATOM  ") || l.starts_with("HETATM")) read.push_back(l);
        ASSERT_EQ(read.size(), size_t(c.atoms));
        std::vector<int> saveNumber(size_t(t.s.Mol.MaxAtmNum) + 1, 0);
        for (int a = 1, k = 0; a <= t.s.Mol.MaxAtmNum; ++a)
            if (t.s.Mol.AtomElement[size_t(a - 1)] != "Du") saveNumber[size_t(a)] = ++k;
        std::set<std::pair<int, int>> bonds;
        for (int k = 0; k < t.s.Mol.BondCount; ++k)
            bonds.emplace(saveNumber[size_t(t.s.Mol.BondList[0][size_t(k)])],
                          saveNumber[size_t(t.s.Mol.BondList[1][size_t(k)])]);
        if (c.bonds) {
            EXPECT_EQ(bonds.size(), size_t(c.bonds));
        }
        ASSERT_TRUE(DefinedOn(t.s, "Form156"));
        EXPECT_EQ(chargeOf(t.s.Fmo), c.charge);

        const auto saved = t.home / "saved.pdb";
        t.s.scripted().fileNames = {saved.string()};
        SaveAsPDBClick(t.s);
        ASSERT_EQ(t.s.Mol.MaxAtmNum, c.atoms);
        const StringList lines = t.Read(saved);
        ASSERT_GE(lines.size(), size_t(c.atoms));
        for (size_t a = 0; a < read.size(); ++a) {
            const std::string &was = read[a], &now = lines[a];
            EXPECT_EQ(now.substr(16, 1), was.substr(16, 1)) << now;
            EXPECT_EQ(now.substr(54, 12), was.substr(54, 12)) << now;
            EXPECT_EQ(now.substr(76, 2), was.substr(76, 2)) << now;
        }
        std::set<std::pair<int, int>> reloaded;
        for (int k = 0; k < t.s.Mol.BondCount; ++k)
            reloaded.emplace(t.s.Mol.BondList[0][size_t(k)], t.s.Mol.BondList[1][size_t(k)]);
        EXPECT_EQ(reloaded, bonds);
        ASSERT_TRUE(DefinedOn(t.s, "Form156"));
        EXPECT_EQ(chargeOf(t.s.Fmo), c.charge);
    }
}

// A protein without hydrogens and with a TER record, as a new user meets it:
// the TER's dummy atom asks for the HETATM/CONECT save and its reload; the
// peptide finder's box then names the saved file, the hydrogen tool reads
// that file's amino acids (HETATM lines) and writes its _H copy beside it,
// and that copy opened gives the fragments of the hydrogenated protein.
TEST(FragmentChargesRun, TheNoHydrogenBoxLeadsOnAfterSaveAs) {
    vxtest::SaveSession t;
    t.Load(vxtest::TestData("pep_no_hydrogens_ter.pdb"));
    const auto& elements = t.s.Mol.AtomElement;
    ASSERT_NE(std::find(elements.begin(), elements.end(), "Du"), elements.end());
    const auto saved = t.home / "peptide_saved.pdb";
    t.s.scripted().fileNames = {saved.string()};
    SaveAsPDBClick(t.s);
    ASSERT_EQ(t.s.Load.CurrentFileName, saved.string());
    ASSERT_EQ(std::find(elements.begin(), elements.end(), "Du"), elements.end());

    t.s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->Click(f->Button7);
    f->Click(f->Button4);
    ASSERT_EQ(t.s.scripted().messages.size(), 1u);
    const std::string& box = t.s.scripted().messages[0];
    EXPECT_NE(box.find("choosing pep_no_hydrogens_ter.pdb, the file this model was read from before its save, "
                       "which holds no ATOM records: it writes pep_no_hydrogens_ter_H.pdb beside it"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("where it holds TER records, save it with File > Save As > \"(HETATM/CONECT) format PDB\""),
              std::string::npos)
        << box;
    ReleaseFmoPanel(t.s);

    // The steps as the box names them.
    AddHOptions o;
    AddHQuestions ask;
    const AddHRun run = AddHydrogenByATOMRecord(t.Read(vxtest::TestData("pep_no_hydrogens_ter.pdb")),
                                                "pep_no_hydrogens_ter.pdb", o, ask, t.s.log, t.s.Set);
    ASSERT_EQ(run.Stop, AddHStop::Done);
    EXPECT_GT(run.AddedHydrogens, 20);
    t.Load(t.Write("pep_no_hydrogens_ter_H.pdb", run.Text));
    if (std::find(elements.begin(), elements.end(), "Du") != elements.end()) {
        t.s.scripted().fileNames = {(t.home / "peptide_H_saved.pdb").string()};
        SaveAsPDBClick(t.s);
    }
    ASSERT_EQ(std::find(elements.begin(), elements.end(), "Du"), elements.end());
    ASSERT_TRUE(DefinedOn(t.s, "Form156"));
    EXPECT_GE(t.s.Fmo.NumFrag, 2);
    int sum = 0;
    for (const int q : t.s.Fmo.FMO_Charge) sum += q;
    EXPECT_EQ(sum, 1);
}

// Alternate locations through Utilities > Complete > "Missing Bonds": the
// bonds it keeps and adds leave each atom's letter, so the fragment charges
// stay those of the load (the fixture -1; pdb/19hc.pdb, where shared, -121).
TEST(FragmentChargesRun, MissingBondsKeepsAlternateLocations) {
    const struct {
        std::filesystem::path pdb;
        int charge;
    } cases[] = {{vxtest::TestData("altloc_triglycine.pdb"), -1}, {vxtest::SharedData("pdb/19hc.pdb"), -121}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdb.string());
        if (!std::filesystem::exists(c.pdb)) {
            std::cout << "skipped: " << c.pdb << " absent\n";
            continue;
        }
        vxtest::SaveSession t;
        t.Load(c.pdb);
        const TextColumn letters = t.s.Mol.AltLocation;
        CompleteMissingBonds1Click(t.s);
        EXPECT_TRUE(t.s.Mol.AltLocation == letters);
        ASSERT_TRUE(DefinedOn(t.s, "Form156"));
        int sum = 0;
        for (const int q : t.s.Fmo.FMO_Charge) sum += q;
        EXPECT_EQ(sum, c.charge);
    }
}

// FMO > PDB Utilities > "Add Hydrogen Atoms to Protein PDB by ATOM Record" at
// metal sites, then the file it writes opened and charged on a panel. A Cys
// whose SG binds a metal by the bond model's metal-donor rule keeps its
// thiolate, a His whose ring N binds one has no H there, and the other ring N
// follows the His choice (HE2 by default); a free Cys and His far away are
// protonated as before. The N-termini are left neutral (NH2) so that the
// fragment of the metal counts only the site. Fixtures: a Zn bound by three
// Cys SG and a His ND1 (tests/data/zinc_cys3_his.pdb, with a free Cys and His),
// and a Cd2Cys6 cluster, two Cys bridging (tests/data/cadmium_cys6.pdb).
TEST(FragmentChargesRun, HydrogensRespectMetalSites) {
    const struct {
        const char* file;
        int metal;                        // atomic number of the site's metal
        std::vector<const char*> absent;  // "name residue" of hydrogens not written
        std::vector<const char*> present;
        int metalBonds, siteCharge, total;
    } cases[] = {
        {"zinc_cys3_his.pdb", 30, {"HG 10", "HG 20", "HG 30", "HD1 40"}, {"HE2 40", "HG 60", "HD1 70", "HE2 70"},
         4, -1, 0},
        {"cadmium_cys6.pdb", 48, {"HG 11", "HG 15", "HG 19", "HG 23", "HG 27", "HG 31"}, {"HA 11", "1HB 31"},
         8, -2, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        vxtest::SaveSession t;
        AddHOptions o;
        o.AddHOption1 = false;
        AddHQuestions ask;
        const AddHRun run =
            AddHydrogenByATOMRecord(t.Read(vxtest::TestData(c.file)), c.file, o, ask, t.s.log, t.s.Set);
        ASSERT_EQ(run.Stop, AddHStop::Done);
        std::set<std::string> written;
        for (const std::string& l : run.Text)
            if (l.starts_with("ATOM  ") && Trim(Col(l, 77, 78)) == "H")
                written.insert(Trim(Col(l, 13, 16)) + " " + Trim(Col(l, 23, 26)));
        for (const char* h : c.absent) EXPECT_FALSE(written.contains(h)) << h;
        for (const char* h : c.present) EXPECT_TRUE(written.contains(h)) << h;
        const std::string skipped = c.metal == 30 ? "HD1 on ND1 of HIS A 40" : "HG on SG of CYS A 11";
        EXPECT_TRUE(t.s.log.Contains("No hydrogen " + skipped + ": it binds a metal."));

        t.Load(t.Write("site_H.pdb", run.Text));
        const Molecule& m = t.s.Mol;
        const auto z = [&](int a) { return AtomNameToAtomicNumber(std::string(m.AtomElement[size_t(a - 1)])); };
        int hydrogens = 0, metal = 0;
        for (int a = 1; a <= m.MaxAtmNum; ++a) {
            if (z(a) == 1) ++hydrogens;
            if (z(a) == c.metal && !metal) metal = a;
        }
        EXPECT_EQ(hydrogens, run.AddedHydrogens);
        ASSERT_GT(metal, 0);
        int metalBonds = 0;
        for (int k = 0; k < m.BondCount; ++k) {
            const int a = m.BondList[0][size_t(k)], b = m.BondList[1][size_t(k)];
            if (z(a) == c.metal || z(b) == c.metal) {
                ++metalBonds;
                const int donor = z(a) == c.metal ? z(b) : z(a);
                EXPECT_TRUE(donor == 16 || donor == 7) << a << "-" << b;
            }
        }
        EXPECT_EQ(metalBonds, c.metalBonds);
        ASSERT_TRUE(DefinedOn(t.s, "Form156"));
        EXPECT_EQ(ChargeHolding(t.s.Fmo, metal), c.siteCharge);
        int sum = 0;
        for (const int q : t.s.Fmo.FMO_Charge) sum += q;
        EXPECT_EQ(sum, c.total);
    }
}
