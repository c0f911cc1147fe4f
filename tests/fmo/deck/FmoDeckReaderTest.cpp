// The decks of the four panels read as GAMESS's input reader reads $DATA
// (GamessDataReader.h): over the option combinations their rules allow and
// over small models with the elements of proteins, nucleic acids and
// solvated snapshots, no deck is written that the reader would stop on, and
// every deck written says why where it is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../FmoTestModels.h"
#include "GamessDataReader.h"
#include "common/FileText.h"
#include "fmo/deck/FmoElementShells.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/deck/FmoOptionRules.h"
#include "io/LoadDispatch.h"

using namespace vx;

namespace {

constexpr const char* kPanels[] = {"Form156", "Form154", "Form103", "Form140"};

// A model loaded and fragmented on a panel: "Peptide" (or "Nucleotide"),
// then "Find Group Member and Charge".
struct PanelModel {
    vxtest::TempDir home;
    Session s{home.path()};
    FmoPanelForm* f = nullptr;
    PanelModel(const char* panel, const std::string& file, bool nucleotide, bool breakSS,
               void (*edit)(Molecule&) = nullptr, std::vector<int> bda = {}) {
        s.Load.CurrentFileName = vxtest::TestData(file).string();
        SelectLoadEngine(s);
        if (edit) edit(s.Mol);
        s.Windows.FMOPanelOpen = true;
        f = OpenFmoPanel(s, panel);
        if (!f) return;
        f->InitStep();
        f->CheckBox5.Checked = breakSS;
        f->Click(nucleotide ? f->Button1 : f->Button4);
        // A fractioning point of one's own: its BDA and BAA (atom indices from 0).
        if (bda.size() == 2) s.Mol.FragMarkA[size_t(bda[0])] = "A", s.Mol.FragMarkA[size_t(bda[1])] = "B";
        f->FindGroupMemberAndCharge();
    }
    // The last fragment in layer 2 (or none), as a definition file sets the layers.
    void Layers(bool two) {
        s.Fmo.FMO_FragLayer.assign(size_t(s.Fmo.NumFrag), 1);
        if (two) s.Fmo.FMO_FragLayer.back() = 2;
        StringList layers;
        for (const int l : s.Fmo.FMO_FragLayer) layers.push_back(FormatInt(l, 3));
        s.Fmo.FMO_LayerLines = PackLines(layers, 10, ",");
        HighLayerChanged(*f, two);
    }
    // "Make FMO Input": the deck's lines, empty when none was written.
    StringList Deck() {
        const std::filesystem::path file = home.path() / "deck.inp";
        std::filesystem::remove(file);
        s.scripted().fileNames = {file.string()};
        s.scripted().messages.clear();
        s.scripted().questions.clear();
        s.scripted().answers.clear();
        s.log.Clear();
        f->Button8.Enabled = true;
        f->Click(f->Button8);
        StringList lines;
        if (std::filesystem::exists(file)) LoadLines(file, lines);
        return lines;
    }
};

// One combination of the options that decide the basis.
struct Combination {
    int Low = 0, High = -1, Diffuse = 0, Dftb = 0;
    bool Ap = false;
};

// Chooses `c` as a user would, through the option rules; false where the
// rules do not allow it (a greyed control, a choice the rules undo).
bool Choose(PanelModel& m, const Combination& c) {
    FmoPanelForm& f = *m.f;
    m.Layers(false);
    f.UserClick(f.RadioGroup5, 0);
    if (f.ComboBox34.Items.size() > 1) f.UserSelect(f.ComboBox34, c.Dftb);
    else if (c.Dftb) return false;
    if (!f.ComboBox5.Enabled && c.Low != f.ComboBox5.ItemIndex) return false;
    f.UserSelect(f.ComboBox5, c.Low);
    if (HasOption(f.ComboBox28)) {
        if (!f.ComboBox28.Enabled && c.Diffuse) return false;
        f.UserSelect(f.ComboBox28, c.Diffuse);
        if (f.ComboBox28.ItemIndex != c.Diffuse) return false;
    } else if (HasOption(f.CheckBox17)) {
        // 4.1: the carboxylate box alone.
        if (c.Diffuse != 0 && c.Diffuse != 1) return false;
        f.SetChecked(f.CheckBox17, c.Diffuse == 1);
    } else if (c.Diffuse) {
        return false;
    }
    if (HasOption(f.CheckBox24)) {
        if (c.Ap && !f.CheckBox24.Enabled) return false;
        f.SetChecked(f.CheckBox24, c.Ap);
    } else if (c.Ap) {
        return false;
    }
    if (c.High >= 0) {
        m.Layers(true);
        if (c.Ap) return false;
        if (!f.ComboBox14.Enabled) return false;
        f.UserSelect(f.ComboBox14, c.High);
        if (HasOption(f.ComboBox33) && f.ComboBox33.Enabled) f.UserSelect(f.ComboBox33, c.Diffuse);
    }
    return true;
}

// Every combination on `panel` over the model: the decks the reader stops
// on (each named in `faults`), and the count of decks written.
struct Tally {
    int Decks = 0, Refused = 0, Stopped = 0;
    std::vector<std::string> Faults;
};
void ReadEveryCombination(PanelModel& m, const std::string& what, Tally& t) {
    FmoPanelForm& f = *m.f;
    const int lows = int(f.ComboBox5.Items.size()), highs = int(f.ComboBox14.Items.size());
    for (int low = 0; low < lows; ++low)
        for (int high = -1; high < highs; ++high)
            for (int diffuse = 0; diffuse < 4; ++diffuse)
                for (int dftb = 0; dftb < 2; ++dftb)
                    for (const bool ap : {false, true}) {
                        const Combination c{low, high, diffuse, dftb, ap};
                        if (!Choose(m, c)) continue;
                        const std::string name = what + " " + f.ComboBox5.Text +
                                                 (high >= 0 ? " over " + f.ComboBox14.Text : "") + " diffuse " +
                                                 std::to_string(diffuse) + (dftb ? " DFTB" : "") + (ap ? " AP" : "");
                        const StringList deck = m.Deck();
                        if (deck.empty()) {
                            // A deck refused says why in a box.
                            EXPECT_FALSE(m.s.scripted().messages.empty()) << name << ": no deck and no word";
                            ++t.Refused;
                            continue;
                        }
                        ++t.Decks;
                        const std::vector<std::string> faults = vxtest::DeckDataFaults(deck, high >= 0 ? 2 : 1);
                        if (faults.empty()) continue;
                        ++t.Stopped;
                        t.Faults.push_back(name + ": " + faults.front());
                    }
}

std::string Joined(const std::vector<std::string>& lines, size_t most = 40) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < most; ++i) text += lines[i] + "\n";
    if (lines.size() > most) text += "... and " + std::to_string(lines.size() - most) + " more\n";
    return text;
}

}  // namespace

// A peptide with a disulfide, a chlorine and a carbon BDA, with and without "Break S-S", on
// each panel: basis of each layer x diffuse functions x AP x DFTB.
TEST(FmoDeckReader, EveryCombinationOfThePanelsReadsToTheEnd) {
    Tally t;
    for (const char* panel : kPanels)
        for (const bool breakSS : {false, true}) {
            PanelModel m(panel, "pep_disulfide.mol", false, breakSS, [](Molecule& mol) {
                // A chloroacetyl end: a chlorine in place of a methyl hydrogen.
                mol.AtomElement[43] = "Cl";
            }, {4, 18});
            ASSERT_TRUE(m.f) << panel;
            ASSERT_GE(m.s.Fmo.NumFrag, 2) << panel;
            ReadEveryCombination(m, std::string(panel) + (breakSS ? " S-S" : ""), t);
        }
    EXPECT_GT(t.Decks, 0);
    EXPECT_EQ(t.Stopped, 0) << t.Stopped << " of " << t.Decks << " decks stop GAMESS's reader:\n" << Joined(t.Faults);
}

// Lone Na, Cl, Mg, Zn, Ca, Cd and K beside a peptide and a water, and a
// dinucleotide's phosphorus, on each panel over every combination.
TEST(FmoDeckReader, IonsAndPhosphorusReadToTheEnd) {
    Tally t;
    for (const char* panel : kPanels) {
        PanelModel ions(panel, "fmo_ions_basis.pdb", false, false);
        ASSERT_TRUE(ions.f) << panel;
        ReadEveryCombination(ions, std::string(panel) + " ions", t);
        PanelModel nucleotide(panel, "nuc_ptpt.mol", true, false);
        ASSERT_TRUE(nucleotide.f) << panel;
        ASSERT_GE(nucleotide.s.Fmo.NumFrag, 2) << panel;
        // Its 5' phosphate (a monoester, -2) leaves every fragment's electrons paired: no box.
        EXPECT_EQ(nucleotide.s.Fmo.FMO_Charge.front(), -2) << panel;
        ReadEveryCombination(nucleotide, std::string(panel) + " nucleotide", t);
    }
    EXPECT_GT(t.Decks, 0);
    EXPECT_EQ(t.Stopped, 0) << t.Stopped << " of " << t.Decks << " decks stop GAMESS's reader:\n" << Joined(t.Faults);
}

// Where no library has an element's basis the entry holds a placeholder that
// names element and basis, and the deck, the worksheet and one box say so.
TEST(FmoDeckReader, PlaceholdersAreNamedInTheDeckTheWorksheetAndABox) {
    PanelModel m("Form156", "fmo_ions_basis.pdb", false, false);
    ASSERT_TRUE(m.f);
    ASSERT_TRUE(Choose(m, {7, -1, 0, 0, false}));  // cc-pVDZ
    const StringList deck = m.Deck();
    ASSERT_FALSE(deck.empty());
    EXPECT_EQ(vxtest::DeckDataFaults(deck, 1), std::vector<std::string>{});
    // Zinc's cc-pVDZ written out; potassium and cadmium have none here.
    const vxtest::DataReading r = vxtest::ReadGamessData(deck);
    EXPECT_EQ(r.BasisGroup, "");
    std::set<std::string> placeholders;
    for (const vxtest::ReadEntry& e : r.Entries)
        if (e.Placeholder) placeholders.insert(e.Label);
    EXPECT_EQ(placeholders, (std::set<std::string>{"K.1-1", "Cd.1-1"}));
    for (const char* what : {"K at cc-pVDZ", "Cd at cc-pVDZ"}) {
        EXPECT_TRUE(std::any_of(m.s.log.Lines().begin(), m.s.log.Lines().end(),
                                [&](const std::string& l) { return l.find(what) != std::string::npos; }))
            << what;
        ASSERT_EQ(m.s.scripted().messages.size(), 1u);
        EXPECT_NE(m.s.scripted().messages[0].find(what), std::string::npos) << what;
    }
    EXPECT_NE(std::find(deck.begin(), deck.end(), "      <Enter the cc-pVDZ basis set of Cd here.>"), deck.end());

    // AP at cc-pVDZ: basis set 2 is aug-cc-pVDZ, which GAMESS's ACCD lacks for
    // Ca (it would give plain cc-pVDZ) and no library here has for Ca, K or Cd;
    // zinc's is written out.
    ASSERT_TRUE(Choose(m, {7, -1, 3, 0, true}));
    const StringList ap = m.Deck();
    ASSERT_FALSE(ap.empty());
    EXPECT_EQ(vxtest::DeckDataFaults(ap, 1), std::vector<std::string>{});
    std::set<std::string> second;
    for (const vxtest::ReadEntry& e : vxtest::ReadGamessData(ap).Entries)
        if (e.Placeholder && e.Set == 2) second.insert(e.Label);
    EXPECT_EQ(second, (std::set<std::string>{"K.2-1", "Ca.2-1", "Cd.2-1"}));
}

// A two-layer three-body run (6-31G** over 6-31G*) on every panel: GAMESS's
// multilayer FMO3 wants NPRINT without its 8 and $ELMOM IEMOM=0, and
// RUNTYP=ENERGY, which another run type is refused for with a reason.
TEST(FmoDeckReader, MultilayerThreeBodyRunsAsGamessAsks) {
    for (const char* panel : kPanels) {
        PanelModel m(panel, "pep_disulfide.mol", false, true, nullptr, {4, 18});
        ASSERT_TRUE(m.f) << panel;
        ASSERT_GE(m.s.Fmo.NumFrag, 3) << panel;
        ASSERT_TRUE(Choose(m, {3, 4, 0, 0, false})) << panel;
        FmoPanelForm& f = *m.f;
        f.UserClick(f.RadioGroup1, 1);
        f.SetChecked(f.CheckBox3, true);
        const StringList deck = m.Deck();
        ASSERT_FALSE(deck.empty()) << panel;
        const auto has = [&](const char* line) { return std::find(deck.begin(), deck.end(), line) != deck.end(); };
        EXPECT_TRUE(has("      NBODY=3")) << panel;
        EXPECT_TRUE(has("      NLAYER=2")) << panel;
        EXPECT_TRUE(has("    NPRINT=1")) << panel;
        EXPECT_FALSE(has("    NPRINT=9")) << panel;
        EXPECT_TRUE(has(" $ELMOM IEMOM=0 $END")) << panel;
        EXPECT_TRUE(std::any_of(deck.begin(), deck.end(), [](const std::string& l) {
            return l.starts_with(" $CONTRL RUNTYP=ENERGY ");
        })) << panel;
        EXPECT_EQ(vxtest::DeckDataFaults(deck, 2), std::vector<std::string>{}) << panel;
        // One layer: Mulliken charges as asked, no $ELMOM.
        m.Layers(false);
        const StringList one = m.Deck();
        EXPECT_NE(std::find(one.begin(), one.end(), "    NPRINT=9"), one.end()) << panel;
        EXPECT_EQ(std::find(one.begin(), one.end(), " $ELMOM IEMOM=0 $END"), one.end()) << panel;
        // Two layers and a gradient: no deck, and the box says why.
        m.Layers(true);
        f.UserSelect(f.ComboBox3, 1);
        ASSERT_EQ(f.ComboBox3.Text, "GRADIENT") << panel;
        EXPECT_TRUE(m.Deck().empty()) << panel;
        ASSERT_EQ(m.s.scripted().messages.size(), 1u) << panel;
        EXPECT_NE(m.s.scripted().messages[0].find("RUNTYP=ENERGY only"), std::string::npos) << panel;
    }
}

// The reader's keyword ranges, written from GAMESS's own code and messages,
// are the ones the writer decides every entry by (GamessKeywordCovers).
TEST(FmoDeckReader, KeywordRangesAreTheWritersOwn) {
    for (const char* keyword : {"STO 3", "N21 3", "N31 6", "N311 6", "ccd", "cct", "accd", "acct"})
        for (int z = 1; z <= 86; ++z)
            EXPECT_EQ(vxtest::KeywordCovers(keyword, z), GamessKeywordCovers(keyword, z)) << keyword << " Z=" << z;
}
