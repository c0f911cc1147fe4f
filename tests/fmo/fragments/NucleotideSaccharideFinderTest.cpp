// "Nucleotide", "Saccharide" and "Skip" on the four panels: the phosphate
// placement table, nucleobases, the glycosidic oxygen, thinning by fragment
// size, marks that add to earlier ones, the bonds-on-rings answer against the
// layered walk, and real models through the fragment definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "../FmoTestModels.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "io/SessionForLoads.h"
#include "model/Connectivity.h"

using namespace vx;
using vxtest::Bonds;

namespace {

using NucInts = std::vector<int>;

struct NucMol {
    std::vector<std::string> e;
    Bonds b;
    std::vector<double> x, y, z;
};

// A V2000 molfile fixture: elements, coordinates and the bond block.
NucMol NucReadMolfile(const std::string& name) {
    std::ifstream in(vxtest::TestData(name));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    NucMol m;
    EXPECT_GT(lines.size(), 4u) << name;
    if (lines.size() < 4) return m;
    const int atoms = std::stoi(lines[3].substr(0, 3)), bonds = std::stoi(lines[3].substr(3, 3));
    for (int k = 0; k < atoms; ++k) {
        std::istringstream f(lines[size_t(4 + k)]);
        double x = 0, y = 0, z = 0;
        std::string symbol;
        f >> x >> y >> z >> symbol;
        m.e.push_back(symbol);
        m.x.push_back(x);
        m.y.push_back(y);
        m.z.push_back(z);
    }
    for (int k = 0; k < bonds; ++k) {
        const std::string& l = lines[size_t(4 + atoms + k)];
        m.b.push_back({std::stoi(l.substr(0, 3)), std::stoi(l.substr(3, 3))});
    }
    return m;
}

struct NucFinderRun {
    vxtest::PanelSession p;
    FmoPanelForm* f = nullptr;
    explicit NucFinderRun(const NucMol& m, const char* form = "Form156") {
        f = p.Open(m.e, m.b, form);
        Molecule& mol = p.s.Mol;
        mol.AtomX = m.x;
        mol.AtomY = m.y;
        mol.AtomZ = m.z;
        mol.AtomX.resize(m.e.size());
        mol.AtomY.resize(m.e.size());
        mol.AtomZ.resize(m.e.size());
        f->InitStep();
        p.s.log.Clear();
    }
    Session& s() { return p.s; }
    NucInts Marked(const char* what) {
        NucInts v;
        for (size_t i = 0; i < s().Mol.FragMarkA.size(); ++i)
            if (s().Mol.FragMarkA[i] == what) v.push_back(int(i + 1));
        return v;
    }
};

const char* const kNucForms[] = {"Form156", "Form154", "Form103", "Form140"};

// The molecule with its hydrogens left out, as a crystal structure gives it.
NucMol WithoutHydrogens(const NucMol& m) {
    NucMol out;
    std::vector<int> at(m.e.size() + 1, 0);
    for (size_t i = 0; i < m.e.size(); ++i) {
        if (m.e[i] == "H") continue;
        out.e.push_back(m.e[i]);
        out.x.push_back(m.x[i]);
        out.y.push_back(m.y[i]);
        out.z.push_back(m.z[i]);
        at[i + 1] = int(out.e.size());
    }
    for (const auto& [a, b] : m.b)
        if (at[size_t(a)] && at[size_t(b)]) out.b.push_back({at[size_t(a)], at[size_t(b)]});
    return out;
}

// The reset links separate molecules by initial points between their last
// and first atoms, which the finders skip; models of several molecules that
// test something else drop them.
void NoInitialPoints(NucFinderRun& r) {
    r.s().Fmo.List_InitA.clear();
    r.s().Fmo.List_InitB.clear();
}

// A phosphorus (atom 1) with its partners given by kind: "-" a terminal
// oxygen, "OH" a protonated oxygen, a digit h a bridging oxygen to a carbon
// with h hydrogens (its other partners carbons), "S" a sulphur; then
// `bases` carbons bonded to N, O, C and H. The whole repeated `phosphates` times.
NucMol Phosphate(const std::vector<std::string>& partners, int bases = 0, int phosphates = 1) {
    NucMol m;
    const auto atom = [&](const char* e) {
        m.e.push_back(e);
        return int(m.e.size());
    };
    for (int q = 0; q < phosphates; ++q) {
        const int P = atom("P");
        for (const std::string& kind : partners) {
            if (kind == "S") {
                m.b.push_back({P, atom("S")});
                continue;
            }
            const int O = atom("O");
            m.b.push_back({P, O});
            if (kind == "-") continue;
            if (kind == "OH") {
                m.b.push_back({O, atom("H")});
                continue;
            }
            const int h = std::stoi(kind);
            const int C = atom("C");
            m.b.push_back({O, C});
            for (int k = 0; k < h; ++k) m.b.push_back({C, atom("H")});
            for (int k = h; k < 3; ++k) m.b.push_back({C, atom("C")});
        }
    }
    for (int k = 0; k < bases; ++k) {
        const int C = atom("C");
        for (const char* e : {"N", "O", "C", "H"}) m.b.push_back({C, atom(e)});
    }
    return m;
}

// The layered walk from `b` back to `a` that may not take the bond a-b, as
// the ring test is defined: a reference for the bridge answers.
bool RingWalk(const Molecule& m, int a, int b) {
    const auto partners = [&](int x) {
        NucInts p;
        const int c = ConRecColumn(m, x);
        for (size_t row = 1; c >= 0 && row <= 8; ++row)
            if (const int q = m.ConRec[row][size_t(c)]) p.push_back(q);
        return p;
    };
    std::set<int> previous{b}, current;
    for (int q : partners(b))
        if (q != a) current.insert(q);
    std::set<int> reached = current;
    for (int layer = 1; layer <= m.MaxAtmNum; ++layer) {
        std::set<int> next;
        for (int x : current)
            for (int q : partners(x)) {
                if (x != b && q == a) return true;
                if (!previous.count(q) && !reached.count(q)) next.insert(q);
            }
        if (next.empty()) return false;
        reached.insert(next.begin(), next.end());
        previous = current;
        current = next;
    }
    ADD_FAILURE() << "the walk did not end";
    return false;
}

}  // namespace

// ---- nucleotides ---------------------------------------------------------------------------------

TEST(NucleotideFinder, PlacementTableOnEveryPanel) {
    const struct Case {
        const char* what;
        NucMol model;
        const char* initial;  // an atom of an initial fractioning point, or none
        NucInts plainA, plainB;  // "Conventional Nucleotide" unchecked
        NucInts convA, convB;    // checked
    } cases[] = {
        // P 1, then per partner its oxygen, carbon and the carbon's partners.
        {"diester", Phosphate({"1", "-", "2", "-"}), nullptr, {9}, {8}, {3}, {2}},
        {"5'-terminal", Phosphate({"-", "2", "-", "-"}), nullptr, {4}, {3}, {4}, {3}},
        {"3'-terminal", Phosphate({"-", "1", "-", "-"}), nullptr, {}, {}, {}, {}},
        {"two CH2 carbons", Phosphate({"2", "2", "-", "-"}), nullptr, {3}, {2}, {8}, {7}},
        {"protonated oxygen and O3' first", Phosphate({"OH", "1", "2", "-"}), nullptr, {}, {}, {}, {}},
        {"no hydrogens", Phosphate({"0", "-", "0", "-"}), nullptr, {}, {}, {}, {}},
        {"thiophosphate", Phosphate({"1", "S", "2", "-"}), nullptr, {}, {}, {}, {}},
        {"five partners", Phosphate({"1", "-", "2", "-", "-"}), nullptr, {}, {}, {}, {}},
        {"phosphorus of an initial point", Phosphate({"1", "-", "2", "-"}), "1", {}, {}, {}, {}},
    };
    for (const char* form : kNucForms)
        for (const Case& c : cases)
            for (const bool conventional : {false, true}) {
                NucFinderRun r(c.model, form);
                if (c.initial) r.s().Fmo.List_InitB = {c.initial};
                r.f->CheckBox25.Checked = conventional;
                r.f->Click(r.f->Button1);
                // Only the 5.5 panel has the box; the others cut as if unchecked.
                const bool conv = conventional && r.f->Profile.ConventionalNucleotide;
                const std::string what = std::string(form) + " " + c.what + (conventional ? ", checked" : "");
                EXPECT_EQ(r.Marked("A"), conv ? c.convA : c.plainA) << what;
                EXPECT_EQ(r.Marked("B"), conv ? c.convB : c.plainB) << what;
                EXPECT_EQ(r.s().log.Lines(),
                          (StringList{FoundLine(int(c.plainA.size())),
                                      "Automatic Definition of Fractioning Points for Polynucleotide", ": Done"}))
                    << what;
                EXPECT_TRUE(r.f->Button3.Enabled && r.f->Button1.Enabled && r.f->Button13.Enabled) << what;
            }
}

TEST(NucleotideFinder, FragmentSizeBasesAndMarksThatAddUp) {
    // Three diesters of 13 atoms each (cuts at carbons 9, 22, 35), then two
    // base carbons 40 and 45 with their nitrogens 41 and 46.
    const NucMol three = Phosphate({"1", "-", "2", "-"}, 2, 3);
    for (const char* form : kNucForms) {
        for (const bool bases : {false, true}) {
            NucFinderRun r(three, form);
            r.f->UserClick(r.f->RadioGroup2, 1);
            r.f->CheckBox6.Checked = bases;
            NoInitialPoints(r);
            r.f->Click(r.f->Button1);
            EXPECT_EQ(r.f->List_AutoA, (StringList{"9", "22", "35"})) << form;
            EXPECT_EQ(r.f->List_AutoB, (StringList{"8", "21", "34"})) << form;
            // The second cut only; bases are never thinned.
            EXPECT_EQ(r.Marked("A"), (bases ? NucInts{22, 40, 45} : NucInts{22})) << form;
            EXPECT_EQ(r.Marked("B"), (bases ? NucInts{21, 41, 46} : NucInts{21})) << form;
            EXPECT_EQ(r.f->List_BasePair, (bases ? StringList{"40", "41", "45", "46"} : StringList{})) << form;
            EXPECT_TRUE(r.s().log.Contains(bases ? "*** 3 Fractioning Points : Found" : "*** 1 Fractioning Point : Found"))
                << form;
        }
        // A base carbon of an initial fractioning point is skipped.
        NucFinderRun r(three, form);
        NoInitialPoints(r);
        r.s().Fmo.List_InitA = {"45"};
        r.f->CheckBox6.Checked = true;
        r.f->Click(r.f->Button1);
        EXPECT_EQ(r.f->List_BasePair, (StringList{"40", "41"})) << form;
    }
    // Runs with and without "Conventional Nucleotide": both sets stay marked.
    NucFinderRun r(Phosphate({"1", "-", "2", "-"}));
    r.f->Click(r.f->Button1);
    r.f->CheckBox25.Checked = true;
    r.f->Click(r.f->Button1);
    EXPECT_EQ(r.Marked("A"), (NucInts{3, 9}));
    EXPECT_TRUE(r.s().log.Contains("*** 2 Fractioning Points : Found"));
    // An unbalanced earlier mark wipes every mark, the new ones too.
    r.s().Mol.FragMarkA[4] = "A";
    const int paints = r.s().RepaintCount;
    r.f->Click(r.f->Button1);
    EXPECT_TRUE(r.Marked("A").empty() && r.Marked("B").empty());
    EXPECT_EQ(r.s().log.Lines().back(), "### WARNING : Failed to Find Proper Fractioning Point ###");
    EXPECT_EQ(r.s().RepaintCount, paints);
}

TEST(NucleotideFinder, DinucleotideWithFivePrimePhosphate) {
    // pTpT drawn flat: the 5'-terminal phosphate and the internucleotide one.
    const NucMol mol = NucReadMolfile("nuc_ptpt.mol");
    const auto hydrogens = [&](int atom) {
        int h = 0;
        for (const auto& [a, b] : mol.b)
            if ((a == atom && mol.e[size_t(b - 1)] == "H") || (b == atom && mol.e[size_t(a - 1)] == "H")) ++h;
        return h;
    };
    const auto bonded = [&](int x, const char* e) {
        for (const auto& [a, b] : mol.b)
            if ((a == x && mol.e[size_t(b - 1)] == e) || (b == x && mol.e[size_t(a - 1)] == e)) return true;
        return false;
    };
    for (const bool conventional : {false, true}) {
        NucFinderRun r(mol);
        r.f->CheckBox25.Checked = conventional;
        r.f->CheckBox6.Checked = true;
        r.f->Click(r.f->Button1);
        ASSERT_EQ(r.f->List_AutoA.size(), 2u) << conventional;
        // The terminal phosphate is cut at C5'-O5' either way; the linkage at
        // C5' (two hydrogens) or, with the box, at C3' (one).
        for (size_t k = 0; k < 2; ++k) {
            const int c = std::stoi(r.f->List_AutoA[k]), o = std::stoi(r.f->List_AutoB[k]);
            EXPECT_EQ(mol.e[size_t(o - 1)], "O");
            EXPECT_TRUE(bonded(o, "P"));
            EXPECT_EQ(hydrogens(c), conventional && k == 1 ? 1 : 2) << conventional << " cut " << k;
        }
        // Both thymines at C1'-N1.
        ASSERT_EQ(r.f->List_BasePair.size(), 4u);
        for (size_t k = 0; k < 4; k += 2) EXPECT_EQ(mol.e[size_t(std::stoi(r.f->List_BasePair[k + 1]) - 1)], "N");
        EXPECT_TRUE(r.s().log.Contains("*** 4 Fractioning Points : Found")) << conventional;
    }
}

TEST(NucleotideFinder, PanelRows) {
    const struct Row {
        const char* form;
        const char* baseCaption;
        bool conventional, emptiesUnsupported, activeValuesEmptied;
    } rows[] = {{"Form156", "Break Nucleobase", true, false, true},
                {"Form154", "Break Nucleobase", false, false, true},
                {"Form103", "Break Nucleobase", false, false, true},
                {"Form140", "Break Base", false, true, false}};
    for (const Row& row : rows) {
        NucFinderRun r(Phosphate({"1", "-", "2", "-"}), row.form);
        EXPECT_EQ(r.f->CheckBox6.Caption, row.baseCaption) << row.form;
        const auto controls = r.f->LeftControls();
        const bool listed = std::any_of(controls.begin(), controls.end(),
                                        [&](const ControlEntry& c) { return c.Control == &r.f->CheckBox25; });
        EXPECT_EQ(listed, row.conventional) << row.form;
        EXPECT_EQ(r.f->CheckBox25.Caption, "Conventional Nucleotide");
        EXPECT_EQ(r.f->CheckBox25.Hint, "No : C5'--O5' ; Yes: C3'--O3'");
        r.f->UnsupportedBDA_List = {"9"};
        FmoState& fs = r.s().Fmo;
        fs.preFMO_Charge = {0};
        fs.preFMO_ActiveFrag = {1};
        r.f->Click(r.f->Button1);
        EXPECT_EQ(r.f->UnsupportedBDA_List.empty(), row.emptiesUnsupported) << row.form;
        EXPECT_TRUE(fs.preFMO_Charge.empty()) << row.form;
        EXPECT_EQ(fs.preFMO_ActiveFrag.empty(), row.activeValuesEmptied) << row.form;
        // The saccharide run leaves the unsupported-BDA list alone on every panel.
        r.f->UnsupportedBDA_List = {"9"};
        r.f->Click(r.f->Button13);
        EXPECT_EQ(r.f->UnsupportedBDA_List, (StringList{"9"})) << row.form;
    }
}

// ---- why a molecule without hydrogens stays whole -----------------------------------------------

// The model is said to come from "crambin.pdb": the PDB utilities' way on
// names the file they write beside it, the opening of that file and the
// buttons. A nucleic acid (pTpT) on "Peptide" has no peptide bond to speak
// of, with or without hydrogens (its thymine C4=O and N3 are a ring amide):
// the box names its phosphodiester links and "Nucleotide".
TEST(AutomaticFinders, SayWhyAMoleculeWithoutHydrogensGetsNoPoint) {
    const StringList peptide{
        "### Peptide cuts only where it finds the H on the amide N and on the alpha carbon, which crystal "
        "structures leave out, so each molecule stays one fragment. ###",
        "### Add the hydrogens with FMO > PDB Utilities > \"Add Hydrogen Atoms to Protein PDB by ATOM Record\", "
        "choosing crambin.pdb: it writes crambin_H.pdb beside it and leaves the molecule shown as it is. Open "
        "crambin_H.pdb with File > \"Load New PDB File ( *.pdb )\", then press \"Reset and Find Initial "
        "Fractioning Points\" and \"Peptide\". ###"};
    const StringList nucleotide{
        "### Nucleotide cuts only where it finds the two H on the sugar's 5' carbon, which crystal structures "
        "leave out, so each molecule stays one fragment. ###",
        "### Add the hydrogens with FMO > PDB Utilities > \"Add Hydrogen Atoms to Nucleic Acid PDB by ATOM "
        "Record\", choosing crambin.pdb: it writes crambin_H.pdb beside it and leaves the molecule shown as it is. "
        "Open crambin_H.pdb with File > \"Load New PDB File ( *.pdb )\", then press \"Reset and Find Initial "
        "Fractioning Points\" and \"Nucleotide\". ###"};
    const StringList saccharide{
        "### Saccharide cuts only where it finds the H on the anomeric carbon, which crystal structures leave "
        "out, so each molecule stays one fragment. ###",
        "### Add the hydrogens with Utilities > Complete > \"Missing Hydrogen Atoms\", then press \"Reset and "
        "Find Initial Fractioning Points\" and \"Saccharide\" again. ###"};
    const struct Case {
        const char* fixture;
        ButtonCtl FmoPanelForm::*button;
        int found;  // points with the hydrogens
        const char* sites;
        const StringList& rest;
    } cases[] = {
        {"pep_seven.mol", &FmoPanelForm::Button4, 6, "hydrogen atoms are missing at 6 peptide bonds", peptide},
        // As many sites as points with the hydrogens: the amides of Asn and Gln are not counted.
        {"pep_twenty.mol", &FmoPanelForm::Button4, 20, "hydrogen atoms are missing at 20 peptide bonds", peptide},
        {"nuc_ptpt.mol", &FmoPanelForm::Button1, 2, "hydrogen atoms are missing at 2 phosphodiester links",
         nucleotide},
        {"nuc_ptpt.mol", &FmoPanelForm::Button4, 0,
         "the molecule has no peptide bond, and hydrogen atoms are missing at 2 phosphodiester links", nucleotide},
        {"sac_maltose.mol", &FmoPanelForm::Button13, 1, "hydrogen atoms are missing at 1 anomeric carbon",
         saccharide},
    };
    for (const Case& c : cases)
        for (const bool stripped : {false, true}) {
            const std::string what = std::string(c.fixture) + (stripped ? " without hydrogens" : "");
            const NucMol full = NucReadMolfile(c.fixture);
            NucFinderRun r(stripped ? WithoutHydrogens(full) : full, "Form156");
            r.s().Load.CurrentFileName = (std::filesystem::path("models") / "crambin.pdb").string();
            r.f->Click(r.f->*c.button);
            const StringList log = r.s().log.Lines();
            const auto found = std::find_if(log.begin(), log.end(),
                                            [](const std::string& l) { return l.ends_with("Found"); });
            ASSERT_NE(found, log.end()) << what;
            EXPECT_EQ(*found, FoundLine(stripped ? 0 : c.found)) << what;
            ASSERT_GE(log.end() - found, 3) << what;
            // The reason follows the run's own lines; the box says it in the same words.
            const StringList tail(found + 3, log.end());
            if (!stripped) {
                EXPECT_TRUE(tail.empty()) << what;
                EXPECT_TRUE(r.s().scripted().messages.empty()) << what;
                continue;
            }
            StringList reason{"### No fractioning point was found: " + std::string(c.sites) + ". ###"};
            reason.insert(reason.end(), c.rest.begin(), c.rest.end());
            EXPECT_EQ(tail, reason) << what;
            std::string box;
            for (const std::string& l : reason) box += (box.empty() ? "" : "\n\n") + l.substr(4, l.size() - 8);
            EXPECT_EQ(r.s().scripted().messages, (std::vector<std::string>{box})) << what;
            // The fragment definition still gives one fragment per molecule.
            r.f->Click(r.f->Button3);
            EXPECT_EQ(r.s().Fmo.NumFrag, 1) << what;
        }
    // A model of no PDB file: the file is named by its pattern.
    const StringList reason =
        NoPointReason({1, "peptide bond", "peptide bonds", "Peptide", "the H", "the tool", true}, "model.mol2");
    ASSERT_EQ(reason.size(), 3u);
    EXPECT_EQ(reason[2],
              "Add the hydrogens with the tool, choosing the PDB file NAME.pdb: it writes NAME_H.pdb beside it and "
              "leaves the molecule shown as it is. Open NAME_H.pdb with File > \"Load New PDB File ( *.pdb )\", "
              "then press \"Reset and Find Initial Fractioning Points\" and \"Peptide\".");
}

// ---- saccharides --------------------------------------------------------------------------------

TEST(SaccharideFinder, GlycosidicLinkagesOnEveryPanel) {
    const struct Case {
        const char* fixture;
        int sizeItem;  // RadioGroup2's item index
        int found;     // cuts in List_AutoA
        int marked;
        bool hydrogenless = false;  // the run says why it found nothing
    } cases[] = {
        {"sac_maltose.mol", 0, 1, 1},
        {"sac_methyl_glucoside.mol", 0, 1, 1},
        {"sac_glucose.mol", 0, 0, 0},           // reducing end only
        {"sac_dimethoxymethane.mol", 0, 0, 0},  // an acetal on no ring
        {"sac_alpha_cyclodextrin.mol", 0, 6, 6},
        {"sac_trehalose.mol", 0, 1, 1},
        {"sac_benzylidene_acetal.mol", 0, 1, 1},
        {"sac_o_glycosyl_serine.mol", 0, 1, 1},
        {"sac_n_glycosyl_asparagine.mol", 0, 0, 0},
        {"sac_maltose_no_hydrogens.mol", 0, 0, 0, true},
        {"sac_maltohexaose.mol", 1, 5, 2},
        {"sac_maltose.mol", 1, 1, 0},
    };
    for (const char* form : kNucForms)
        for (const Case& c : cases) {
            const NucMol mol = NucReadMolfile(c.fixture);
            NucFinderRun r(mol, form);
            r.f->UserClick(r.f->RadioGroup2, c.sizeItem);
            r.f->Click(r.f->Button13);
            const std::string what = std::string(form) + " " + c.fixture;
            ASSERT_EQ(int(r.f->List_AutoA.size()), c.found) << what;
            ASSERT_EQ(r.f->List_AutoB.size(), r.f->List_AutoA.size()) << what;
            StringList lines{FoundLine(c.marked), "Automatic Definition of Fractioning Points for Polysaccharide",
                             ": Done"};
            StringList log = r.s().log.Lines();
            if (c.hydrogenless && log.size() == 6) {
                EXPECT_EQ(log[3], "### No fractioning point was found: hydrogen atoms are missing at 1 anomeric "
                                  "carbon. ###")
                    << what;
                log.resize(3);
            }
            EXPECT_EQ(log, lines) << what;
            EXPECT_EQ(r.s().scripted().messages.size(), c.hydrogenless ? 1u : 0u) << what;
            // The second and fourth cuts at size "2".
            NucInts expected;
            for (size_t k = 0; k < r.f->List_AutoA.size(); ++k)
                if (c.sizeItem == 0 || k % 2 == 1) expected.push_back(std::stoi(r.f->List_AutoA[k]));
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(r.Marked("A"), expected) << what;
            EXPECT_EQ(int(r.Marked("B").size()), c.marked) << what;
            // Every cut joins a carbon to a bonded oxygen.
            for (size_t k = 0; k < r.f->List_AutoA.size(); ++k) {
                const int C = std::stoi(r.f->List_AutoA[k]), O = std::stoi(r.f->List_AutoB[k]);
                EXPECT_EQ(mol.e[size_t(C - 1)] + mol.e[size_t(O - 1)], "CO") << what;
                EXPECT_TRUE(std::count(mol.b.begin(), mol.b.end(), std::make_pair(C, O)) +
                            std::count(mol.b.begin(), mol.b.end(), std::make_pair(O, C)))
                    << what;
            }
        }
}

TEST(SaccharideFinder, WhichOxygen) {
    // Methyl glucoside: the methoxy oxygen (atom 2), which goes with the methyl.
    {
        NucFinderRun r(NucReadMolfile("sac_methyl_glucoside.mol"));
        r.f->Click(r.f->Button13);
        EXPECT_EQ(r.f->List_AutoB, (StringList{"2"}));
    }
    // Trehalose: one oxygen between two anomeric carbons, cut at the lower one.
    {
        const NucMol mol = NucReadMolfile("sac_trehalose.mol");
        NucFinderRun r(mol);
        r.f->Click(r.f->Button13);
        ASSERT_EQ(r.f->List_AutoA.size(), 1u);
        const int O = std::stoi(r.f->List_AutoB[0]);
        NucInts carbons;
        for (const auto& [a, b] : mol.b)
            if (a == O || b == O) carbons.push_back(a == O ? b : a);
        ASSERT_EQ(carbons.size(), 2u);
        EXPECT_EQ(std::stoi(r.f->List_AutoA[0]), *std::min_element(carbons.begin(), carbons.end()));
    }
    // The benzylidene acetal's longer C-O bond is its earlier oxygen, 3.
    {
        NucFinderRun r(NucReadMolfile("sac_benzylidene_acetal.mol"));
        r.f->Click(r.f->Button13);
        EXPECT_EQ(r.f->List_AutoA, (StringList{"4"}));
        EXPECT_EQ(r.f->List_AutoB, (StringList{"3"}));
    }
    // alpha-Cyclodextrin: both oxygens of each anomeric carbon on a ring,
    // the farther one taken, the later partner on equal distances.
    {
        const NucMol mol = NucReadMolfile("sac_alpha_cyclodextrin.mol");
        NucFinderRun r(mol);
        r.f->Click(r.f->Button13);
        ASSERT_EQ(r.f->List_AutoA.size(), 6u);
        const Molecule& m = r.s().Mol;
        const auto d = [&](int a, int b) {
            return std::hypot(mol.x[size_t(a - 1)] - mol.x[size_t(b - 1)], mol.y[size_t(a - 1)] - mol.y[size_t(b - 1)],
                              mol.z[size_t(a - 1)] - mol.z[size_t(b - 1)]);
        };
        for (size_t k = 0; k < 6; ++k) {
            const int C = std::stoi(r.f->List_AutoA[k]);
            NucInts oxygens;
            for (size_t row = 1; row <= 4; ++row)
                if (const int q = m.ConRec[row][size_t(ConRecColumn(m, C))]; mol.e[size_t(q - 1)] == "O")
                    oxygens.push_back(q);
            ASSERT_EQ(oxygens.size(), 2u);
            const int farther = d(C, oxygens[0]) > d(C, oxygens[1]) ? oxygens[0] : oxygens[1];
            EXPECT_EQ(r.f->List_AutoB[k], std::to_string(farther)) << "C " << C;
        }
    }
    // Both oxygens on rings (a 1,3-dioxolane, C1 bonded to O2 first, O5
    // second): the farther one, the later one on equal distances.
    const struct {
        double d2, d5;
        const char* oxygen;
    } rings[] = {{1.50, 1.40, "2"}, {1.40, 1.50, "5"}, {1.42, 1.42, "5"}};
    for (const auto& c : rings) {
        NucMol m;
        m.e = {"C", "O", "C", "C", "O", "H", "H", "H", "H", "H", "H"};
        m.b = {{1, 2}, {1, 5}, {1, 6}, {1, 7}, {2, 3}, {3, 4}, {4, 5}, {3, 8}, {3, 9}, {4, 10}, {4, 11}};
        m.x.assign(11, 0.0), m.y.assign(11, 0.0), m.z.assign(11, 0.0);
        m.x[1] = c.d2;
        m.y[4] = c.d5;
        for (size_t k = 2; k < 11; ++k)
            if (k != 4) m.z[k] = double(k);  // the rest away from the carbon
        NucFinderRun r(m);
        r.f->Click(r.f->Button13);
        EXPECT_EQ(r.f->List_AutoA, (StringList{"1"})) << c.d2 << " " << c.d5;
        EXPECT_EQ(r.f->List_AutoB, (StringList{c.oxygen})) << c.d2 << " " << c.d5;
    }
}

TEST(SaccharideFinder, MarksAddToThePeptideMarks) {
    // Ac-Gly-Ser(O-glucosyl)-Gly-NMe.
    const NucMol mol = NucReadMolfile("glycopeptide_ags_glc.mol");
    NucFinderRun r(mol);
    r.f->Click(r.f->Button4);
    const NucInts peptideA = r.Marked("A"), peptideB = r.Marked("B");
    ASSERT_FALSE(peptideA.empty());
    r.s().log.Clear();
    r.f->Click(r.f->Button13);
    ASSERT_EQ(r.f->List_AutoA.size(), 1u);
    NucInts a = peptideA;
    a.push_back(std::stoi(r.f->List_AutoA[0]));
    std::sort(a.begin(), a.end());
    EXPECT_EQ(r.Marked("A"), a);
    EXPECT_EQ(r.Marked("B").size(), peptideB.size() + 1);
    EXPECT_TRUE(r.s().log.Contains(FoundLine(int(a.size()))));
    // The definition cuts the sugar off the serine.
    EXPECT_TRUE(FindGroupMemberAndCharge(r.s()));
    EXPECT_EQ(r.s().Fmo.NumFrag, int(a.size()) + 1);
}

TEST(SaccharideFinder, RingBondsMatchTheWalk) {
    std::vector<std::pair<std::string, NucMol>> models;
    for (const char* fixture : {"sac_alpha_cyclodextrin.mol", "sac_maltohexaose.mol", "sac_trehalose.mol",
                                "sac_benzylidene_acetal.mol", "nuc_ptpt.mol", "pep_cyclic.mol"})
        models.emplace_back(fixture, NucReadMolfile(fixture));
    // Fused and bridged rings: a norbornane (1-7) sharing the bond 2-3 with
    // a cyclobutane (2, 3, 8, 9), an epoxide on 5-6, a chain 11-12 off atom 1
    // and a bond 12-13 listed twice, which is still no ring.
    NucMol fused;
    fused.e = {"C", "C", "C", "C", "C", "C", "C", "C", "C", "O", "C", "O", "C"};
    fused.b = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}, {7, 4}, {2, 8},
               {8, 9}, {9, 3}, {5, 10}, {10, 6}, {1, 11}, {11, 12}, {12, 13}, {12, 13}};
    models.emplace_back("fused", fused);
    for (const auto& [name, mol] : models) {
        NucFinderRun r(mol);
        const Molecule& m = r.s().Mol;
        const RingBonds rings(m);
        for (const auto& [a, b] : mol.b)
            for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}})
                EXPECT_EQ(rings.IsInRingStructure(x, y), RingWalk(m, x, y)) << name << " " << x << "-" << y;
    }
    // The answers of the small model, written out.
    NucFinderRun r(fused);
    const RingBonds rings(r.s().Mol);
    for (const auto& [a, b] : Bonds{{2, 3}, {1, 7}, {8, 9}, {5, 10}, {5, 6}})
        EXPECT_TRUE(rings.IsInRingStructure(a, b)) << a << "-" << b;
    for (const auto& [a, b] : Bonds{{1, 11}, {11, 12}, {12, 13}})
        EXPECT_FALSE(rings.IsInRingStructure(a, b)) << a << "-" << b;
}

// ---- "Skip" ---------------------------------------------------------------------------------------

TEST(SkipButton, EnablesTheDefinitionOnly) {
    for (const char* form : kNucForms) {
        NucFinderRun r(Phosphate({"1", "-", "2", "-"}), form);
        EXPECT_EQ(r.f->Button14.Hint, "No more fractioning point will be set.");
        EXPECT_FALSE(r.f->Button3.Enabled) << form;
        r.f->List_AutoA = {"9"};
        const int paints = r.s().RepaintCount;
        r.f->Click(r.f->Button14);
        EXPECT_TRUE(r.f->Button3.Enabled) << form;
        EXPECT_TRUE(r.f->Button4.Enabled && r.f->Button1.Enabled && r.f->Button13.Enabled && r.f->Button14.Enabled)
            << form;
        EXPECT_TRUE(r.s().log.Lines().empty()) << form;
        EXPECT_EQ(r.s().RepaintCount, paints) << form;
        EXPECT_TRUE(r.Marked("A").empty()) << form;
        EXPECT_EQ(r.f->List_AutoA, (StringList{"9"})) << form;
    }
}

// ---- real models --------------------------------------------------------------------------------

TEST(SkipButtonReal, EachMoleculeOfTheSiteBecomesAFragment) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::SaveSession t;
    t.Load(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb"));
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    f->Click(f->Button14);
    EXPECT_TRUE(FindGroupMemberAndCharge(t.s));
    EXPECT_EQ(t.s.Fmo.NumFrag, 9);
}

TEST(NucleotideFinderReal, DnaDodecamer) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    const struct Case {
        const char* form;
        bool conventional, bases;
        int sizeItem;
        int points;
        const char *bda, *baa;  // PDB atom names of the phosphate cuts
    } cases[] = {
        {"Form156", false, false, 0, 22, "C5'", "O5'"}, {"Form156", true, false, 0, 22, "C3'", "O3'"},
        {"Form156", false, true, 0, 46, "C5'", "O5'"},  {"Form156", false, false, 1, 11, "C5'", "O5'"},
        {"Form154", true, false, 0, 22, "C5'", "O5'"},  {"Form103", false, false, 0, 22, "C5'", "O5'"},
        {"Form140", false, false, 0, 22, "C5'", "O5'"}, {"Form140", false, true, 0, 46, "C5'", "O5'"},
    };
    for (const Case& c : cases) {
        vxtest::SaveSession t;
        t.Load(vxtest::SharedData("pdb/bdna.pdb"));
        FmoPanelForm* f = OpenFmoPanel(t.s, c.form);
        ASSERT_TRUE(f);
        f->InitStep();
        f->CheckBox25.Checked = c.conventional;
        f->CheckBox6.Checked = c.bases;
        f->UserClick(f->RadioGroup2, c.sizeItem);
        f->Click(f->Button1);
        const std::string what = std::string(c.form) + (c.conventional ? " conventional" : "") +
                                 (c.bases ? " bases" : "") + " size item " + std::to_string(c.sizeItem);
        EXPECT_TRUE(t.s.log.Contains(FoundLine(c.points))) << what;
        ASSERT_EQ(f->List_AutoA.size(), 22u) << what;
        const auto name = [&](const std::string& atom) { return Trim(t.s.Mol.AtomName[size_t(std::stoi(atom) - 1)]); };
        for (size_t k = 0; k < f->List_AutoA.size(); ++k) {
            EXPECT_EQ(name(f->List_AutoA[k]), c.bda) << what;
            EXPECT_EQ(name(f->List_AutoB[k]), c.baa) << what;
        }
        for (size_t k = 0; k + 1 < f->List_BasePair.size(); k += 2) {
            EXPECT_EQ(name(f->List_BasePair[k]), "C1'") << what;
            const std::string n = name(f->List_BasePair[k + 1]);
            EXPECT_TRUE(n == "N1" || n == "N9") << what << " " << n;
        }
        EXPECT_EQ(f->List_BasePair.size(), c.bases ? 48u : 0u) << what;
        if (c.sizeItem != 0 || c.conventional) continue;
        EXPECT_TRUE(FindGroupMemberAndCharge(t.s)) << what;
        const auto& q = t.s.Fmo.FMO_Charge;
        EXPECT_EQ(t.s.Fmo.NumFrag, c.bases ? 48 : 24) << what;
        EXPECT_EQ(std::count(q.begin(), q.end(), -1), 22) << what;
        EXPECT_EQ(std::count(q.begin(), q.end(), 0), c.bases ? 26 : 2) << what;
        EXPECT_FALSE(t.s.log.Contains("### There is discrepancy between Electrons and Charge. ###")) << what;
        if (c.bases) continue;
        // Each phosphate goes with the sugar it binds through O3': one
        // phosphorus and one O3' in 22 fragments.
        int withPhosphate = 0;
        for (const auto& members : t.s.Fmo.FMO_Frag) {
            std::multiset<std::string> names;
            for (const std::string& a : members) names.insert(name(a));
            if (!names.count("P")) continue;
            ++withPhosphate;
            EXPECT_EQ(names.count("P"), 1u) << what;
            EXPECT_EQ(names.count("O3'"), 1u) << what;
        }
        EXPECT_EQ(withPhosphate, 22) << what;
        // The saccharide finder finds nothing in DNA.
        f->InitStep();
        t.s.log.Clear();
        f->Click(f->Button13);
        EXPECT_TRUE(t.s.log.Contains("*** 0 Fractioning Point : Found")) << what;
    }
}
