// "Find Neighboring Fragments": the search against a plain reading of it on a
// real protein-ligand run and on small models at the window's edges, the
// distance bars, the refusals, and the PDB file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "app/ModelTools.h"
#include "common/FileText.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/local/NeighborFragmentViewer.h"
#include "fmo/local/NeighborFragments.h"
#include "io/SessionForLoads.h"
#include "render/DisplaySnapshot.h"
#include "session/Session.h"

using namespace vx;

namespace {

// The search read plainly: every reference atom against every atom of every
// other fragment, each distance written with "%8.3f" and read back.
NfResult PlainSearch(const Molecule& m, const std::vector<std::vector<int>>& frags, int ref, double minD, double maxD,
                     bool inBetween) {
    NfResult r;
    std::vector<bool> selected(frags.size(), false);
    std::vector<int> order;
    for (int s : frags[size_t(ref)])
        for (size_t j = 0; j < frags.size(); ++j) {
            if (int(j) == ref || frags[j].empty()) continue;
            std::vector<double> distW;
            for (int k : frags[j]) {
                const size_t a = size_t(s - 1), b = size_t(k - 1);
                const double dx = m.AtomX[b] - m.AtomX[a], dy = m.AtomY[b] - m.AtomY[a], dz = m.AtomZ[b] - m.AtomZ[a];
                distW.push_back(std::stod(FormatFixed(std::sqrt(dx * dx + dy * dy + dz * dz), 8, 3)));
            }
            const double lo = *std::min_element(distW.begin(), distW.end());
            const double hi = *std::max_element(distW.begin(), distW.end());
            if (!selected[j] && (inBetween ? lo > minD && hi < maxD : lo < minD)) {
                selected[j] = true;
                order.push_back(int(j) + 1);
            }
            if (selected[j])
                for (size_t k = 0; k < frags[j].size(); ++k) r.Rows.push_back({s, frags[j][k], int(j) + 1, distW[k]});
        }
    r.NearFrag = order;
    std::sort(r.NearFrag.begin(), r.NearFrag.end());
    return r;
}

std::vector<int> FirstAppearances(const std::vector<NfRow>& rows) {
    std::vector<int> order;
    for (const NfRow& r : rows)
        if (std::find(order.begin(), order.end(), r.Frag) == order.end()) order.push_back(r.Frag);
    return order;
}

// A model of carbon atoms (bonds as listed) with fragments given as atom
// numbers; coordinates are set exactly after the load.
struct NfFormModel : vxtest::SaveSession {
    NfFormModel(const std::vector<std::array<double, 3>>& at, const std::vector<std::vector<int>>& frags,
            const std::vector<std::pair<int, int>>& bonds = {}) {
        StringList lines;
        for (size_t i = 0; i < at.size(); ++i)
            lines.push_back(Format("HETATM%5d  C   MOL     1    %8.3f%8.3f%8.3f",
                                   {int(i + 1), at[i][0], at[i][1], at[i][2]}));
        for (const auto& [a, b] : bonds) lines.push_back("CONECT" + FormatInt(a, 5) + FormatInt(b, 5));
        lines.push_back("END");
        Load(Write("model.pdb", lines));
        EXPECT_EQ(s.Mol.MaxAtmNum, int(at.size()));
        for (size_t i = 0; i < at.size() && i < size_t(s.Mol.MaxAtmNum); ++i) {
            s.Mol.AtomX[i] = at[i][0];
            s.Mol.AtomY[i] = at[i][1];
            s.Mol.AtomZ[i] = at[i][2];
        }
        Define(frags);
    }
    void Define(const std::vector<std::vector<int>>& frags) {
        s.Fmo.NumFrag = int(frags.size());
        s.Fmo.FMO_Frag.clear();
        for (const auto& f : frags) {
            s.Fmo.FMO_Frag.emplace_back();
            for (int a : f) s.Fmo.FMO_Frag.back().push_back(IntToStr(a));
        }
    }
    // The command as the menu runs it, with the window taken as built.
    NeighborFragmentsForm& Open() {
        s.recorded().Forms.insert("Form137");
        FindNeighboringFragments1Click(s);
        EXPECT_TRUE(NfForm(s));
        return *NfForm(s);
    }
    NeighborFragmentsForm& Find(const std::string& ref) {
        NeighborFragmentsForm& f = *NfForm(s);
        NfReferenceChange(s, ref);
        FindNF(s);
        return f;
    }
};

}  // namespace

TEST(NeighborFragments, ProteinLigandRunMatchesThePlainReading) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::SaveSession f;
    f.s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string();
    LoadGamessOutput4FMO(f.s);
    ASSERT_EQ(f.s.Fmo.NumFrag, 41);
    f.s.recorded().Forms.insert("Form137");
    FindNeighboringFragments1Click(f.s);
    ASSERT_TRUE(NfForm(f.s));
    EXPECT_FALSE(f.s.Menu.Enabled("FindNeighboringFragments1"));
    // The item given back while the window is open opens no second one.
    f.s.Menu.SetEnabled("FindNeighboringFragments1", true);
    FindNeighboringFragments1Click(f.s);
    const auto shown = f.s.recorded().FormsShown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Form137"), 1);
    EXPECT_FALSE(f.s.Menu.Enabled("FindNeighboringFragments1"));
    std::string error;
    const auto frags = FragmentAtomLists(f.s.Fmo.FMO_Frag, 41, f.s.Mol.MaxAtmNum, error);
    ASSERT_TRUE(frags) << error;

    struct Case {
        int ref;
        std::vector<int> near, firstSeen;
    };
    const Case cases[] = {
        {41, {2, 3, 5, 8, 11, 19, 20, 21, 23, 24, 25, 26, 32, 33, 34, 37, 38, 40}, {19, 37, 11, 21}},
        {7, {1, 3, 4, 5, 13, 14}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        NfReferenceChange(f.s, IntToStr(c.ref));
        FindNF(f.s);
        const NeighborFragmentsForm& form = *NfForm(f.s);
        EXPECT_EQ(form.NearFrag, c.near);
        const NfResult plain = PlainSearch(f.s.Mol, *frags, c.ref - 1, 3, 8, true);
        EXPECT_EQ(form.Rows, plain.Rows);
        const std::vector<int> seen = FirstAppearances(form.Rows);
        ASSERT_GE(seen.size(), c.firstSeen.size());
        EXPECT_TRUE(std::equal(c.firstSeen.begin(), c.firstSeen.end(), seen.begin()));
        // The drawn atoms: the reference and its neighbours, nothing else.
        size_t flagged = 0;
        for (char on : f.s.Fmo.NF.Viewer.NeighborFragMember) flagged += on != 0;
        size_t want = (*frags)[size_t(c.ref - 1)].size();
        for (int j : c.near) want += (*frags)[size_t(j - 1)].size();
        EXPECT_EQ(flagged, want);
        EXPECT_EQ(f.s.Fmo.NF.Viewer.Neig, c.near.front() - 1);
    }
    // The plain mode and other windows agree with the plain reading too.
    for (const auto& [minD, maxD, inBetween] : {std::tuple{3.0, 8.0, false}, std::tuple{1.5, 4.5, true},
                                                std::tuple{6.0, 20.0, true}, std::tuple{2.5, 0.0, false}})
        for (int ref : {1, 20, 41}) {
            const NfResult fast = FindNeighborFragments(f.s.Mol, *frags, ref - 1, minD, maxD, inBetween);
            const NfResult plain = PlainSearch(f.s.Mol, *frags, ref - 1, minD, maxD, inBetween);
            EXPECT_EQ(fast.Rows, plain.Rows) << ref << " " << minD;
            EXPECT_EQ(fast.NearFrag, plain.NearFrag) << ref << " " << minD;
        }

    // Saved with renumbering, the file loads back with the reference's and
    // its 18 neighbours' atoms.
    NfReferenceChange(f.s, "41");
    FindNF(f.s);
    NfRenumber(f.s, true);
    const std::string out = (f.home.path() / "nf.pdb").string();
    f.s.scripted().fileNames.push_back(out);
    SaveNFasPDB(f.s);
    size_t flagged = 0;
    for (char on : f.s.Fmo.NF.Viewer.NeighborFragMember) flagged += on != 0;
    f.Load(out);
    EXPECT_EQ(size_t(f.s.Mol.MaxAtmNum), flagged);
    EXPECT_FALSE(NfForm(f.s));  // a new load closes the window
    EXPECT_TRUE(f.s.Menu.Enabled("FindNeighboringFragments1"));
}

TEST(NeighborFragments, EdgesOfTheDistanceWindow) {
    // Reference fragment 1 is atom 1 at the origin (atom 2 far behind it);
    // each other fragment is one or two atoms on the x axis.
    struct Case {
        const char* what;
        std::vector<double> xs;  // the fragment's atoms
        bool inBetween, taken;
    };
    const Case cases[] = {
        {"nearest at 3.000 exactly", {3.0, 5.0}, true, false},
        {"3.001 to 7.999", {3.001, 7.999}, true, true},
        {"3.0004 reads as 3.000", {3.0004, 5.0}, true, false},
        {"3.0006 reads as 3.001", {3.0006, 5.0}, true, true},
        {"7.9996 reads as 8.000", {4.0, 7.9996}, true, false},
        {"7.9994 reads as 7.999", {4.0, 7.9994}, true, true},
        {"one atom beyond", {4.0, 9.0}, true, false},
        {"plain: nearer than 3", {2.9995, 40.0}, false, true},
        {"plain: 3.000 is not nearer", {3.0004, 40.0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::array<double, 3>> at = {{0, 0, 0}, {-100, 0, 0}};
        std::vector<int> frag;
        for (double x : c.xs) {
            at.push_back({x, 0, 0});
            frag.push_back(int(at.size()));
        }
        NfFormModel m(at, {{1}, {2}, frag});
        m.Open();
        NfInBetween(m.s, c.inBetween);
        const NeighborFragmentsForm& f = m.Find("1");
        EXPECT_EQ(f.NearFrag, c.taken ? std::vector<int>{3} : std::vector<int>{});
        std::string error;
        const auto frags = FragmentAtomLists(m.s.Fmo.FMO_Frag, 3, 2 + int(c.xs.size()), error);
        EXPECT_EQ(f.Rows, PlainSearch(m.s.Mol, *frags, 0, 3, 8, c.inBetween).Rows);
    }
}

TEST(NeighborFragments, RowsRunByReferenceAtomAndListsComeOutSorted) {
    // Reference fragment 1: atoms 1 (origin) and 2 (x = 100). Fragment 12 is
    // 5 A from atom 1; fragments 5 and 9 are 5 A from atom 2; the others far.
    std::vector<std::array<double, 3>> at = {{0, 0, 0}, {100, 0, 0}};
    std::vector<std::vector<int>> frags = {{1, 2}};
    for (int j = 2; j <= 12; ++j) {
        const std::array<double, 3> p = j == 12 ? std::array<double, 3>{0, 5, 0}
                                        : j == 5 ? std::array<double, 3>{100, 5, 0}
                                        : j == 9 ? std::array<double, 3>{100, 0, 5}
                                                 : std::array<double, 3>{500.0 + 10 * j, 0, 0};
        at.push_back(p);
        frags.push_back({int(at.size())});
    }
    NfFormModel m(at, frags);
    m.Open();
    const NeighborFragmentsForm& f = m.Find("1");
    EXPECT_EQ(f.NearFrag, (std::vector<int>{5, 9, 12}));
    // Fragment 12 taken at atom 1 has a row for atom 2 as well.
    const std::vector<NfRow> rows = {{1, 13, 12, 5}, {2, 6, 5, 5}, {2, 10, 9, 5}, {2, 13, 12, 100.125}};
    EXPECT_EQ(f.Rows, rows);
    // A second search gives the same grid; a new reference disables saving.
    const std::vector<NfRow> first = f.Rows;
    FindNF(m.s);
    EXPECT_EQ(NfForm(m.s)->Rows, first);
    EXPECT_TRUE(NfForm(m.s)->SaveEnabled);
    NfReferenceChange(m.s, "2");
    EXPECT_FALSE(NfForm(m.s)->SaveEnabled);
    // Nothing found: one blank grid row, an empty neighbour list, nothing drawn.
    FindNF(m.s);
    EXPECT_TRUE(NfForm(m.s)->Rows.empty());
    EXPECT_TRUE(NfForm(m.s)->NearFrag.empty());
    MirrorDrawList list;
    NfDrawList(m.s, list);
    EXPECT_TRUE(list.Atoms.empty());
}

TEST(NeighborFragments, BarsStayATenthApartAndReachTheirRange) {
    NfFormModel m({{0, 0, 0}, {5, 0, 0}}, {{1}, {2}});
    NeighborFragmentsForm& f = m.Open();
    NfMinBar(m.s, 75);
    EXPECT_EQ(f.ScrollBar2.Position, 85);
    EXPECT_EQ(f.ScrollBar2.Edit, "8.5");
    EXPECT_DOUBLE_EQ(f.MaxD, 8.5);
    // Max Distance to 40 with Min Distance at 35 pushes Min Distance to 30.
    NfMinBar(m.s, 35);
    NfMaxBar(m.s, 40);
    EXPECT_EQ(f.ScrollBar1.Position, 30);
    EXPECT_EQ(f.ScrollBar1.Edit, "3");
    EXPECT_DOUBLE_EQ(f.MinD, 3);
    EXPECT_DOUBLE_EQ(f.MaxD, 4);
    NfLongRange(m.s, true);
    EXPECT_EQ(f.ScrollBar1.Max, 2000);
    // Min Distance at the end of the range stops a whole Angstrom short.
    NfMaxBar(m.s, 2000);
    NfMinBar(m.s, 2000);
    EXPECT_EQ(f.ScrollBar2.Position, 2000);
    EXPECT_EQ(f.ScrollBar1.Position, 1990);
    EXPECT_EQ(f.ScrollBar2.Edit, "200");
    // Back to 500: both bars come in, still a whole Angstrom apart.
    NfLongRange(m.s, false);
    EXPECT_EQ(f.ScrollBar2.Position, 500);
    EXPECT_EQ(f.ScrollBar1.Position, 490);
    EXPECT_DOUBLE_EQ(f.MinD, 49);
    NfInBetween(m.s, false);
    EXPECT_FALSE(f.ScrollBar2.Enabled);
}

TEST(NeighborFragments, RefusalsChangeNothing) {
    NfFormModel m({{0, 0, 0}, {5, 0, 0}}, {{1}, {2}});
    m.Open();
    FindNF(m.s);
    const std::vector<NfRow> rows = NfForm(m.s)->Rows;
    const std::vector<char> flags = m.s.Fmo.NF.Viewer.NeighborFragMember;
    for (const char* text : {"0", "3", "x", "1.5"}) {
        m.s.scripted().messages.clear();
        NfReferenceChange(m.s, text);
        FindNF(m.s);
        EXPECT_EQ(m.s.scripted().messages.size(), 1u) << text;
        EXPECT_EQ(NfForm(m.s)->Rows, rows) << text;
        EXPECT_TRUE(NfForm(m.s)->FindEnabled);
    }
    NfReferenceChange(m.s, "1");
    m.s.Fmo.FMO_Frag[1] = {"2", "9"};  // atom 9 is not in the model
    m.s.scripted().messages.clear();
    FindNF(m.s);
    ASSERT_EQ(m.s.scripted().messages.size(), 1u);
    EXPECT_NE(m.s.scripted().messages[0].find("\"9\""), std::string::npos);
    EXPECT_EQ(NfForm(m.s)->Rows, rows);
    EXPECT_EQ(m.s.Fmo.NF.Viewer.NeighborFragMember, flags);
    // Without the window built the command writes its one line.
    vxtest::SaveSession bare;
    bare.s.Fmo.NumFrag = 2;
    FindNeighboringFragments1Click(bare.s);
    EXPECT_FALSE(NfForm(bare.s));
    EXPECT_TRUE(bare.s.Menu.Enabled("FindNeighboringFragments1"));
}

TEST(NeighborFragments, SavedAsPdb) {
    // Fragment 1 (atom 1 at x 10, the centre) and fragment 2 (atoms 2, 3)
    // are saved; fragment 3 (atom 4) lies beyond 8 A, bonded to atom 3.
    NfFormModel m({{10, 0, 0}, {15, 0, 0}, {16.5, 0, 0}, {30, 0, 0}}, {{1}, {2, 3}, {4}}, {{2, 3}, {3, 4}});
    m.s.Load.CurrentFileName = (m.home.path() / "lysozyme.pdb").string();
    m.Open();
    NfReferenceChange(m.s, "3");
    EXPECT_EQ(NfProposedName(m.s), "lysozyme_NF(ref_3)_3-8A");
    NfInBetween(m.s, false);
    EXPECT_EQ(NfProposedName(m.s), "lysozyme_NF(ref_3)-3A");
    NfInBetween(m.s, true);
    m.Find("1");
    // Serials with gaps, as a model after edits may hold. Atom 1 has no
    // partner and no connection record: no CONECT line.
    m.s.Mol.AtomSerial = {5, 9, 12, 20};
    const StringList plain = {"HETATM    5  C                   0.000   0.000   0.000",
                              "HETATM    9  C                   5.000   0.000   0.000",
                              "HETATM   12  C                   6.500   0.000   0.000",
                              "CONECT    9   12",
                              "CONECT   12    9",
                              "END"};
    EXPECT_EQ(NfPdbLines(m.s, false), plain);
    const StringList renumbered = {"HETATM    1  C                   0.000   0.000   0.000",
                                   "HETATM    2  C                   5.000   0.000   0.000",
                                   "HETATM    3  C                   6.500   0.000   0.000",
                                   "CONECT    2    3",
                                   "CONECT    3    2",
                                   "END"};
    EXPECT_EQ(NfPdbLines(m.s, true), renumbered);

    // The command: the dialog in the last drop folder, the overwrite question.
    m.s.Load.LastDropFolder = m.home.path().string();
    const std::string out = (m.home.path() / "nf.pdb").string();
    m.s.scripted().fileNames.push_back(out);
    NfRenumber(m.s, true);
    SaveNFasPDB(m.s);
    EXPECT_EQ(m.Read(out), renumbered);
    EXPECT_TRUE(m.s.log.Contains("Renumbering HETATM serial numbers..."));
    EXPECT_EQ(m.s.scripted().dialogs.back(),
              "Save Neighboring Fragments As PDB|" + InFolder(m.home.path().string(), "lysozyme_NF(ref_1)_3-8A"));
    m.s.scripted().fileNames.push_back(out);
    m.s.scripted().answers.push_back(Answer::No);
    NfRenumber(m.s, false);
    SaveNFasPDB(m.s);
    EXPECT_EQ(m.Read(out), renumbered);  // not overwritten
}
