// "Reset and Find Initial Fractioning Points": domains, initial fractioning
// points, their marks and checks, the invalid pairs of rings, and real models.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/fragments/AtomLists.h"
#include "gamess/GamessInputReader.h"
#include "io/SessionForLoads.h"
#include "model/Connectivity.h"

using namespace vx;
using vxtest::Bonds;

namespace {

using InitialInts = std::vector<int>;

bool InitialHasLine(const Session& s, const std::string& line) { return s.log.Contains(line); }

}  // namespace

// Each case opens a fresh panel, runs InitStep and compares domains, point pairs and fragment
// count. A model that falls into N domains gets N-1 pairs, so a single molecule leaves both lists
// empty: four waters give the three pairs 1-4, 4-10 and 10-7.
TEST(InitialFragments, DomainsAndPoints) {
    const auto [w2, b2] = vxtest::Waters(2);
    const auto [w4, b4] = vxtest::Waters(4);
    // initA[i] belongs to domain i and is its highest heavy atom, initB[i] belongs to domain i+1
    // and is its lowest one. For the hydrogen molecule, which has no heavy atom, the point is its
    // own atom 2. Domains are listed in the order they are found, not by atom number, so a change
    // in the choice of start atoms shows here first.
    const struct Case {
        const char* what;
        std::vector<std::string> elements;
        Bonds bonds;
        std::vector<InitialInts> domains;
        InitialInts initA, initB;
        int numFrag;
        std::vector<std::string> lines;  // present in the log
    } cases[] = {
        {"one molecule with a hydrogen", {"C", "O", "H", "H"}, {{1, 2}, {2, 3}, {1, 4}}, {{1, 2, 3, 4}}, {}, {}, 1,
         {"Number of FMO Initial Fragment : 1"}},
        {"two waters", w2, b2, {{1, 2, 3}, {4, 5, 6}}, {1}, {4}, 2,
         {"first_H: 5", "Number of FMO Initial Fragment : 2"}},
        {"four waters: text order from the second domain on", w4, b4,
         {{1, 2, 3}, {4, 5, 6}, {10, 11, 12}, {7, 8, 9}}, {1, 4, 10}, {4, 10, 7}, 4,
         {"first_H: 5", "first_H: 11", "first_H: 8"}},
        {"no hydrogen: atom 1, then an end atom", {"C", "C", "C", "C"}, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, {2}, {3},
         2, {"first_H like: 3"}},
        {"benzene from a hydrogen",
         {"C", "C", "C", "C", "C", "C", "H", "H", "H", "H", "H", "H"},
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 12}},
         {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {}, {}, 1, {}},
        {"a hydrogen molecule stands with its own atoms", {"H", "H", "O", "H", "H"}, {{1, 2}, {3, 4}, {3, 5}},
         {{1, 2}, {3, 4, 5}}, {2}, {3}, 2, {}},
        {"an inner atom as a point", {"C", "C", "C", "N", "N"}, {{1, 3}, {3, 2}, {4, 5}}, {{1, 2, 3}, {4, 5}}, {3},
         {4}, 2, {"### Initial Fractioning Point #3 is not terminal. ###"}},
    };
    for (const Case& c : cases) {
        vxtest::PanelSession p;
        // Must be checked before InitStep runs, because the list files read at the end of the loop
        // are part of the verbose output.
        p.s.Menu.SetChecked("Verbose1", true);
        FmoPanelForm* f = p.Open(c.elements, c.bonds);
        ASSERT_TRUE(f) << c.what;
        f->InitStep();
        EXPECT_EQ(vxtest::Domains(*f), c.domains) << c.what;
        EXPECT_EQ(vxtest::Numbers(p.s.Fmo.List_InitA), c.initA) << c.what;
        EXPECT_EQ(vxtest::Numbers(p.s.Fmo.List_InitB), c.initB) << c.what;
        EXPECT_EQ(p.s.Fmo.NumFrag, c.numFrag) << c.what;
        // One entry per domain is expected even when there is only one domain and no points exist.
        EXPECT_EQ(f->DomFPList.size(), c.domains.size()) << c.what;
        for (const std::string& line : c.lines) EXPECT_TRUE(InitialHasLine(p.s, line)) << c.what << ": " << line;
        EXPECT_FALSE(f->InvalidFPFound) << c.what;
        EXPECT_TRUE(InitialHasLine(p.s, "Reset and Find Initial Fractioning Points : Done")) << c.what;
        // The marks: the heavy atoms of the points; hydrogens lose theirs.
        for (int a = 1; a <= p.s.Mol.MaxAtmNum; ++a) {
            const std::string id = IntToStr(a);
            // An atom can stand in both lists, as atom 4 does for four waters, where it closes one
            // pair and opens the next, so the counts are added and only compared with zero.
            const bool point = std::count(p.s.Fmo.List_InitA.begin(), p.s.Fmo.List_InitA.end(), id) +
                                   std::count(p.s.Fmo.List_InitB.begin(), p.s.Fmo.List_InitB.end(), id) >
                               0;
            EXPECT_EQ(p.s.Mol.FragMarkC[size_t(a - 1)], point && c.elements[size_t(a - 1)] != "H" ? "C" : "")
                << c.what << " atom " << a;
        }
        // The verbose dumps go to the session's folder.
        EXPECT_EQ(vxtest::ReadAll(p.home / "List_InitA.txt").empty(), c.initA.empty()) << c.what;
        // The file name carries the number of domains, so the two-water case looks for
        // DomList_2.txt.
        EXPECT_TRUE(std::filesystem::exists(p.home / ("DomList_" + IntToStr(int(c.domains.size())) + ".txt")));
    }
}

// The second domain is the hydrogen pair 4-5 without a heavy atom, so its point falls on hydrogen
// 4. The point stays in List_InitB and only the mark is removed; atom 1, the oxygen of the other
// pair half, keeps its "C".
TEST(InitialFragments, PointOnAHydrogenLosesItsMark) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open({"O", "H", "H", "H", "H"}, {{1, 2}, {1, 3}, {4, 5}});
    f->InitStep();
    EXPECT_EQ(p.s.Fmo.List_InitB, (StringList{"4"}));
    EXPECT_EQ(p.s.Mol.FragMarkC, (std::vector<std::string>{"C", "", "", "", ""}));
    EXPECT_EQ(std::count(p.s.log.Lines().begin(), p.s.log.Lines().end(),
                         "### Initial Fractioning Point at H was deleted."),
              1);
}

// Here the start atom 1 lies on the ring itself, so the walk over its partner 2 comes round to it
// again and the pair 1-2 cannot split the model. Benzene with hydrogens in the first test is valid
// because its walk starts from a hydrogen outside the ring.
TEST(InitialFragments, RingsGiveInvalidPairs) {
    const struct {
        const char* what;
        std::vector<std::string> elements;
        Bonds bonds;
        std::vector<std::string> lines;
        InitialInts walk;  // the member walk from 1 over 2 as far as it got
    } cases[] = {
        {"three-membered ring", {"C", "C", "C"}, {{1, 2}, {2, 3}, {3, 1}},
         {"#####", "##### Invalid fractioning points found :1 --- 2", "#####"}, {3}},
        {"benzene without hydrogens", {"C", "C", "C", "C", "C", "C"},
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}},
         {"$$$$$", "$$$$$ Invalid fractioning points found : 1 --- 2", "$$$$$"}, {3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(c.elements, c.bonds);
        // The walk is first run alone, start atom 1 over partner 2, to see its raw result before
        // InitStep does the whole search. Neither 1 nor 2 is in List_Member at this stage; for
        // benzene it holds 3, 4, 5 and 6.
        f->FindInitFragMember(1, 2);
        InitialInts walked = vxtest::Numbers(f->List_Member);
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(walked, c.walk) << c.what;

        f->InitStep();
        const auto& log = p.s.log.Lines();
        // std::search demands the three lines next to each other and in this order, so a message
        // logged between the frame lines would fail the test.
        auto at = std::search(log.begin(), log.end(), c.lines.begin(), c.lines.end());
        EXPECT_NE(at, log.end()) << c.what;
        EXPECT_EQ(p.s.scripted().messages.back(), "Set Initial Fractioning Points and Define Domain.") << c.what;
        EXPECT_TRUE(f->InvalidFPFound);
        // After an invalid pair only the controls for setting points by hand are open. The casts
        // give the braced list one element type, since it mixes buttons with a combo box.
        for (const FormControl* on : {static_cast<FormControl*>(&f->Button22), static_cast<FormControl*>(&f->Button23),
                                      static_cast<FormControl*>(&f->Button24), static_cast<FormControl*>(&f->ComboBox19)})
            EXPECT_TRUE(on->Enabled) << c.what << " " << on->Name;
        // The later steps stay locked until a valid domain is defined; the end of the loop checks
        // that Button4 opens again.
        for (const ButtonCtl* off : {&f->Button4, &f->Button1, &f->Button13, &f->Button14, &f->Button10, &f->Button11,
                                     &f->Button15, &f->Button5, &f->Button3, &f->Button8, &f->Button6})
            EXPECT_FALSE(off->Enabled) << c.what << " " << off->Name;
        EXPECT_TRUE(f->Button7.Enabled);
        EXPECT_FALSE(p.s.PickConsumers.EchoPickToFMOPanel);
        // The domain is recorded with the start atom but without its partner.
        ASSERT_FALSE(f->DomList.empty());
        EXPECT_EQ(f->DomList[0].front(), "1") << c.what;
        EXPECT_EQ(std::count(f->DomList[0].begin(), f->DomList[0].end(), "2"), 0) << c.what;
        // The user marks the last atom and defines the domain by hand.
        f->ComboBox19.Select(int(f->ComboBox19.Items.size()) - 1);
        f->Click(f->Button24);
        f->Click(f->Button23);
        EXPECT_EQ(f->DomList.size(), 1u) << c.what;
        EXPECT_EQ(f->DomList[0].size(), c.elements.size()) << c.what;
        EXPECT_TRUE(f->Button4.Enabled && p.s.PickConsumers.EchoPickToFMOPanel) << c.what;
    }
}

// An isolated atom still becomes a domain of its own, so all cases end with two domains. What
// differs is the report: Form156 logs the atom, and shows a message box when it stands at number 2
// among bonded atoms but not when it is the last atom; Form140 does neither.
TEST(InitialFragments, IsolatedAtoms) {
    const struct {
        const char* form;
        std::vector<std::string> elements;
        Bonds bonds;
        const char* line;  // null: none
        bool box;
    } cases[] = {
        {"Form156", {"O", "Zn", "H", "H"}, {{1, 3}, {1, 4}}, "Atom #2 : isolated atom", true},
        {"Form156", {"O", "H", "H", "Zn"}, {{1, 2}, {1, 3}}, "Atom #4 : isolated atom", false},
        {"Form140", {"O", "Zn", "H", "H"}, {{1, 3}, {1, 4}}, nullptr, false},
    };
    for (const auto& c : cases) {
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(c.elements, c.bonds, c.form);
        f->InitStep();
        const bool any = std::any_of(p.s.log.Lines().begin(), p.s.log.Lines().end(),
                                     [](const std::string& l) { return l.ends_with(" : isolated atom"); });
        // Looks for the ending alone, so a line about a wrong atom also fails the case that
        // expects none.
        EXPECT_EQ(any, c.line != nullptr) << c.form;
        if (c.line) {
            EXPECT_TRUE(InitialHasLine(p.s, c.line));
        }
        EXPECT_EQ(p.s.scripted().messages.size(), c.box ? 1u : 0u) << c.form;
        EXPECT_EQ(f->DomList.size(), 2u);
    }
}

// An unbonded ion between two chains shifts the connectivity records of the
// second chain; the domains are those of the same model with the ion last.
TEST(InitialFragments, UnbondedIonBetweenChainsGivesTheDomainsOfTheIonLast) {
    const Bonds chain1 = {{1, 2}, {2, 3}, {3, 4}};
    vxtest::PanelSession between, last;
    FmoPanelForm* a = between.Open({"H", "C", "C", "H", "Zn", "H", "O", "H"}, [&] {
        Bonds b = chain1;
        b.insert(b.end(), {{6, 7}, {7, 8}});
        return b;
    }());
    FmoPanelForm* b = last.Open({"H", "C", "C", "H", "H", "O", "H", "Zn"}, [&] {
        Bonds bb = chain1;
        bb.insert(bb.end(), {{5, 6}, {6, 7}});
        return bb;
    }());
    a->InitStep();
    b->InitStep();
    // Maps atom numbers of the first model to the second: 1 to 4 stay, the ion 5 becomes 8, and 6,
    // 7, 8 move down to 5, 6, 7.
    const auto toLast = [](int n) { return n < 5 ? n : n == 5 ? 8 : n - 1; };
    std::vector<InitialInts> mapped;
    for (InitialInts d : vxtest::Domains(*a)) {
        for (int& x : d) x = toLast(x);
        // Only the atoms inside a domain are sorted after renumbering. The order of the domains is
        // left alone, because it must agree between the two models as well.
        std::sort(d.begin(), d.end());
        mapped.push_back(d);
    }
    EXPECT_EQ(mapped, vxtest::Domains(*b));
    InitialInts initA = vxtest::Numbers(between.s.Fmo.List_InitA), initB = vxtest::Numbers(between.s.Fmo.List_InitB);
    // The points are mapped but not sorted, since their position ties them to a pair of
    // neighbouring domains.
    std::transform(initA.begin(), initA.end(), initA.begin(), toLast);
    std::transform(initB.begin(), initB.end(), initB.begin(), toLast);
    EXPECT_EQ(initA, vxtest::Numbers(last.s.Fmo.List_InitA));
    EXPECT_EQ(initB, vxtest::Numbers(last.s.Fmo.List_InitB));
    EXPECT_EQ(vxtest::Domains(*b), (std::vector<InitialInts>{{1, 2, 3, 4}, {5, 6, 7}, {8}}));
}

namespace {

// The search read word for word: the remaining atoms as a text list sorted
// again each iteration, the walk's layers as text lists with binary searches.
struct Literal {
    explicit Literal(const Molecule& model) : m(model) {}
    const Molecule& m;
    StringList initA, initB;
    std::vector<InitialInts> domains;
    int numFrag = 0;

    // Returns the atom in a bond slot from 1 to 8, or 0 when the slot is empty or the atom has no
    // connectivity record. Zero is free for this because atom numbers start at 1.
    int Partner(int a, int slot) const {
        const int c = ConRecColumn(m, a);
        return c < 0 ? 0 : m.ConRec[size_t(slot)][size_t(c)];
    }
    bool IsH(int a) const { return m.AtomElement[size_t(a - 1)] == "H"; }
    // Needs a list in text order, where "10" comes before "9"; a list in numeric order would make
    // the binary search miss entries.
    static bool In(const StringList& sorted, const std::string& x) {
        return std::binary_search(sorted.begin(), sorted.end(), x);
    }
    // Collects the atoms reached from S over P, layer by layer. S is left out of the first layer,
    // so the walk leads away from it, and other partners of S are not followed directly. P is
    // added only after the loop; until then the previous layer keeps the walk from stepping
    // straight back to it.
    StringList Walk(int S, int P) const {
        StringList prev = {IntToStr(P)}, current, member, next;
        for (int slot = 1; slot <= 8; ++slot)
            if (const int q = Partner(P, slot); q && q != S) current.push_back(IntToStr(q));
        std::sort(current.begin(), current.end());
        member = current;
        // The walk normally ends at the first layer without new atoms; the atom count is just an
        // upper bound on the layers.
        for (int c = 1; c <= m.MaxAtmNum; ++c) {
            for (const std::string& a : current)
                for (int slot = 1; slot <= 8; ++slot)
                    if (const int q = Partner(std::stoi(a), slot)) next.push_back(IntToStr(q));
            std::sort(next.begin(), next.end());
            // Two atoms of one layer can share a neighbour, as in a ring with an even number of
            // atoms. Duplicates are adjacent only after the sort above.
            next.erase(std::unique(next.begin(), next.end()), next.end());
            StringList kept;
            for (const std::string& q : next)
                if (!In(prev, q) && !In(member, q)) kept.push_back(q);
            next.clear();
            if (kept.empty()) break;
            member.insert(member.end(), kept.begin(), kept.end());
            std::sort(member.begin(), member.end());
            // The previous layer must be saved before current is replaced. Both stay in text
            // order, because kept is filled from the sorted next.
            prev = current;
            current = kept;
        }
        member.push_back(IntToStr(P));
        MyCustomSort(member);
        return member;
    }
    // An atom without a partner skips the walk and forms a domain of its own. The ascending order
    // matters to Run, which searches domains[0] with a binary search on integers.
    InitialInts Build(int S) {
        StringList member;
        if (const int P = Partner(S, 1)) member = Walk(S, P);
        member.push_back(IntToStr(S));
        MyCustomSort(member);
        domains.push_back(vxtest::Numbers(member));
        return domains.back();
    }
    int Heavy(const InitialInts& d, bool highest) const {
        // The start value is returned unchanged when the domain has only hydrogens: 1 for the
        // highest, MaxAtmNum for the lowest.
        int h = highest ? 1 : m.MaxAtmNum;
        for (const int a : d)
            if (!IsH(a)) h = highest ? std::max(h, a) : std::min(h, a);
        return h;
    }
    void Run() {
        const int n = m.MaxAtmNum;
        // Without any hydrogen the first domain starts at atom 1.
        int S = 1;
        for (int a = 1; a <= n; ++a)
            if (IsH(a)) {
                S = a;
                break;
            }
        int Hmax = Heavy(Build(S), true);
        StringList remaining;
        // This first list is in numeric order, and the second domain is chosen from it before any
        // text sort. That is why four waters continue with hydrogen 5 and not 11.
        for (int a = 1; a <= n; ++a)
            if (!std::binary_search(domains[0].begin(), domains[0].end(), a)) remaining.push_back(IntToStr(a));
        int r = 1;
        std::set<int> covered(domains[0].begin(), domains[0].end());
        // One domain covers the model, so there is nothing to pair and both lists stay empty.
        if (covered.size() == size_t(n)) {
            numFrag = 1;
            return;
        }
        for (; r <= n; ++r) {
            // Preference for the next start atom: the first remaining hydrogen, then the first
            // atom whose second bond slot is empty, which includes isolated atoms, and last the
            // front of the list. The list cannot be empty here, as it holds exactly the atoms not
            // yet covered.
            int pick = 0;
            for (const std::string& a : remaining)
                if (IsH(std::stoi(a))) {
                    pick = std::stoi(a);
                    break;
                }
            if (!pick)
                for (const std::string& a : remaining)
                    if (Partner(std::stoi(a), 2) == 0) {
                        pick = std::stoi(a);
                        break;
                    }
            if (!pick) pick = std::stoi(remaining.front());
            const InitialInts d = Build(pick);
            // Hmax still belongs to the previous domain at this point; updating it earlier would
            // pair the new domain with itself.
            initA.push_back(IntToStr(Hmax));
            initB.push_back(IntToStr(Heavy(d, false)));
            Hmax = Heavy(d, true);
            // A set, because overlapping domains would make a plain sum of their sizes reach the
            // atom count too soon.
            covered.insert(d.begin(), d.end());
            if (covered.size() == size_t(n)) break;
            // From here on the list is in text order: for four waters 10, 11, 12 now come before
            // 7, 8, 9, so the next start is 11 and then 8.
            std::sort(remaining.begin(), remaining.end());
            StringList work = remaining;
            const std::set<int> inDomain(d.begin(), d.end());
            for (std::string& a : work)
                if (inDomain.count(std::stoi(a))) a.clear();
            remaining.clear();
            for (const std::string& a : work)
                if (!a.empty()) remaining.push_back(a);
        }
        // At the break r equals the number of pairs, and there is one fragment more: three pairs
        // for four waters give 4.
        numFrag = r + 1;
    }
};

}  // namespace

TEST(InitialFragments, MatchTheWordForWordSearchOn400Waters) {
    auto [e, b] = vxtest::Waters(400);
    // Hydrogens bonded to the oxygen of another water: a later domain walks
    // into an earlier one again, and the domains overlap.
    b.push_back({5, 7});
    // With the bond 5-7 a walk from hydrogen 8 over oxygen 7 goes on to 5 and then to 4 and 6.
    // Atom 301 is an oxygen and 602 a hydrogen of a distant water, so the overlap is also tried
    // far from its neighbours.
    b.push_back({301, 602});
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open(e, b);
    f->InitStep();
    Literal lit(p.s.Mol);
    lit.Run();
    EXPECT_EQ(vxtest::Domains(*f), lit.domains);
    EXPECT_EQ(p.s.Fmo.List_InitA, lit.initA);
    EXPECT_EQ(p.s.Fmo.List_InitB, lit.initB);
    EXPECT_EQ(p.s.Fmo.NumFrag, lit.numFrag);
}

TEST(InitialFragments, RealProteinSite) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::SaveSession t;
    t.Load(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb"));
    // Stops early if the model did not load, since the expected numbers below run up to 653.
    ASSERT_GT(t.s.Mol.MaxAtmNum, 600);
    auto f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    EXPECT_TRUE(t.s.log.Contains("Number of FMO Initial Fragment : 9"));
    InitialInts starts;
    for (const auto& d : f->DomList) starts.push_back(std::stoi(d.front()));
    // The first atoms of the nine domains. From the second on they equal List_InitB below, so in
    // this model each of those domains begins with its lowest heavy atom.
    EXPECT_EQ(starts, (InitialInts{1, 70, 124, 204, 265, 433, 542, 602, 605}));
    EXPECT_EQ(f->DomList[7], (StringList{"602", "603", "604"}));
    EXPECT_EQ(f->DomList[8].back(), "653");
    EXPECT_EQ(vxtest::Numbers(t.s.Fmo.List_InitA), (InitialInts{63, 113, 195, 250, 418, 529, 591, 602}));
    EXPECT_EQ(vxtest::Numbers(t.s.Fmo.List_InitB), (InitialInts{70, 124, 204, 265, 433, 542, 602, 605}));
}

TEST(InitialFragments, WaterClusterFromAGamessInput) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::SaveSession t;
    // The reader receives only the session, so the file name has to be set before the call.
    t.s.Load.CurrentFileName = vxtest::SharedData("fmo/water_2.fixture").string();
    LoadGamessInput(t.s);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 12);
    auto f = OpenFmoPanel(t.s, "Form156");
    f->InitStep();
    // The same domains and points as the four waters built in memory, including the text order
    // that puts 10 to 12 before 7 to 9, now for a model read from a file.
    EXPECT_EQ(vxtest::Domains(*f), (std::vector<InitialInts>{{1, 2, 3}, {4, 5, 6}, {10, 11, 12}, {7, 8, 9}}));
    EXPECT_EQ(vxtest::Numbers(t.s.Fmo.List_InitA), (InitialInts{1, 4, 10}));
    EXPECT_EQ(vxtest::Numbers(t.s.Fmo.List_InitB), (InitialInts{4, 10, 7}));
}
