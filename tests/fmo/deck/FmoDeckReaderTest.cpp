// The decks of the four panels read as GAMESS's input reader reads $DATA
// (GamessDataReader.h): over the option combinations their rules allow and
// over small models with the elements of proteins, nucleic acids and
// solvated snapshots, no deck is written that the reader would stop on,
// every deck written says why where it is refused, and every entry of a deck
// holds the basis its panel names as psi4's library gives it (LibraryBasis.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../FmoTestModels.h"
#include "GamessDataReader.h"
#include "LibraryBasis.h"
#include "PanelModel.h"
#include "common/FileText.h"
#include "fmo/basis/FmoElementShells.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/panels/FmoOptionRules.h"
#include "io/LoadDispatch.h"

using namespace vx;

namespace {

using vxtest::PanelModel;

constexpr const char* kPanels[] = {"Form156", "Form154", "Form103", "Form140"};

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
        // 4.1: the carboxylate box alone, grey where the basis has no diffuse shells.
        if (c.Diffuse != 0 && c.Diffuse != 1) return false;
        if (c.Diffuse == 1 && !f.CheckBox17.Enabled) return false;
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

// The sets the panel names for entry `e` of a deck of `layers` layers, as
// its controls show them: the layer's basis with the diffuse shells of its
// "Heavy Atoms" or "All Atoms" (the older panels have none; 4.1's box is for
// the carboxylates alone; STO-3G takes none); basis set 2 is AP's (6-31++G** at 6-31G**,
// aug-cc-pVDZ at cc-pVDZ) or the carboxylate's diffuse set. With AP the
// diffuse shells are basis set 2's, and a basis-set-1 entry may carry them
// or not: both sets are given, the plain one first.
std::vector<vxtest::NamedSet> NamedFor(const FmoPanelForm& f, int layers, const vxtest::ReadEntry& e) {
    const std::string symbol = e.Label.substr(0, e.Label.find('.'));
    const bool high = e.Layer == 2;
    const std::string basis = high ? f.ComboBox14.Text : f.ComboBox5.Text;
    const ComboBoxCtl& box = high ? f.ComboBox33 : f.ComboBox28;
    const std::string diffuse = HasOption(f.ComboBox28) && HasOption(box) ? box.Text : "None";
    // STO-3G takes no diffuse shells (the panels' rules reset the choice).
    const bool plain = basis == "STO-3G";
    const bool heavy = !plain && (diffuse == "Heavy Atoms" || diffuse == "All Atoms");
    const bool all = heavy && diffuse == "All Atoms";
    const bool ap = layers == 1 && HasOption(f.CheckBox24) && f.CheckBox24.Checked;
    if (e.Set == 2) {
        if (ap && basis == "cc-pVDZ") return {vxtest::PanelNamedSet("aug-cc-pVDZ", symbol, false, false)};
        return {vxtest::PanelNamedSet(basis, symbol, !plain, ap)};
    }
    if (ap)
        return {vxtest::PanelNamedSet(basis, symbol, false, false), vxtest::PanelNamedSet(basis, symbol, true, true)};
    return {vxtest::PanelNamedSet(basis, symbol, heavy, all)};
}

// Every entry of `deck` beside the set its panel names (NamedFor): per
// entry that is not that set, its label and what differs. A placeholder is
// named in the deck's comments (DeckDataFaults) and a worksheet line.
std::vector<std::pair<std::string, std::string>> EntriesNotNamed(const PanelModel& m, const StringList& deck,
                                                                  int layers) {
    std::vector<std::pair<std::string, std::string>> faults;
    const vxtest::DataReading r = vxtest::ReadGamessData(deck);
    // DFTB's parameters and HF-3c's MINIX are no basis of the panel's list.
    if (r.BasisGroup == "DFTB" || r.BasisGroup == "HF-3c") return faults;
    const std::string group = r.BasisGroup == "CCD" || r.BasisGroup == "CCT" ? r.BasisGroup : "";
    const StringList& log = m.s.log.Lines();
    for (const vxtest::ReadEntry& e : r.Entries) {
        std::string why;
        for (const vxtest::NamedSet& n : NamedFor(*m.f, layers, e)) {
            const std::string w = vxtest::EntryAgainstNamed(e, group, n);
            if (w.empty()) {
                why.clear();
                break;
            }
            if (why.empty()) why = "not " + n.Name + ": " + w;
        }
        const auto names = [&](const std::string& l) { return l.find(e.Label) != std::string::npos; };
        if (why.empty() && e.Placeholder && std::none_of(log.begin(), log.end(), names))
            why = "a placeholder no worksheet line names";
        if (!why.empty()) faults.emplace_back(e.Label, why);
    }
    return faults;
}

// Every combination on `panel` over the model: the decks the reader stops
// on (each named in `Faults`), the count of decks written, and with
// `HoldBasis` the entries that are not the set the panel names: each fault
// once (entry and what differs) with the first deck it stands in and the
// count of decks.
struct BasisFault {
    std::string Fault, FirstDeck;
    int Decks = 0;
};
struct Tally {
    bool HoldBasis = false;
    int Decks = 0, Refused = 0, Stopped = 0;
    std::vector<std::string> Faults;
    std::vector<BasisFault> Basis;
    void AddBasis(const std::string& deck, const std::string& fault) {
        for (BasisFault& b : Basis)
            if (b.Fault == fault) {
                ++b.Decks;
                return;
            }
        Basis.push_back({fault, deck, 1});
    }
    std::vector<std::string> BasisLines() const {
        std::vector<std::string> lines;
        for (const BasisFault& b : Basis)
            lines.push_back(b.FirstDeck + " " + b.Fault +
                            (b.Decks > 1 ? " [and in " + std::to_string(b.Decks - 1) + " more decks]" : ""));
        return lines;
    }
};
// A deck's name in messages: the model (`what`) and the options chosen as the panel shows them.
std::string DeckName(const std::string& what, const FmoPanelForm& f, const Combination& c) {
    const std::string diffuse = HasOption(f.ComboBox28) ? f.ComboBox28.Text
                                : HasOption(f.CheckBox17) && f.CheckBox17.Checked ? "Carboxylate"
                                                                                 : "None";
    return what + " " + f.ComboBox5.Text + (c.High >= 0 ? " over " + f.ComboBox14.Text : "") + " diffuse " + diffuse +
           (c.Dftb ? " DFTB" : "") + (c.Ap ? " AP" : "") + ":";
}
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
                        const std::string name = DeckName(what, f, c);
                        const StringList deck = m.Deck();
                        if (deck.empty()) {
                            // A deck refused says why in a box.
                            EXPECT_FALSE(m.s.scripted().messages.empty()) << name << ": no deck and no word";
                            ++t.Refused;
                            continue;
                        }
                        ++t.Decks;
                        const int layers = high >= 0 ? 2 : 1;
                        if (t.HoldBasis)
                            for (const auto& [label, why] : EntriesNotNamed(m, deck, layers))
                                t.AddBasis(name, label + " " + why);
                        const std::vector<std::string> faults = vxtest::DeckDataFaults(deck, layers);
                        if (faults.empty()) continue;
                        ++t.Stopped;
                        t.Faults.push_back(name + " " + faults.front());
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

// Every entry of every deck the panels write, over every combination their
// rules allow, holds the set the panel names for its element, layer and
// basis set (AP's second one too) as psi4's library gives it: the functions
// per shell type and the exponents, the keyword's set where GAMESS's keyword
// is the library's; a placeholder only where the library has no such set.
// The models: a peptide with a disulfide and a chlorine; lone ions (Na, Cl,
// Mg, Zn, Ca, Cd, K); lone Li, Br, Zn, K and Ca beside a hydrogen sulphide;
// a dinucleotide's phosphorus.
namespace {
struct BasisModel {
    const char* Name;
    const char* File;
    bool Nucleotide, BreakSS;
    void (*Edit)(Molecule&);
    std::vector<int> Bda;
};
void Chloroacetyl(Molecule& mol) { mol.AtomElement[43] = "Cl"; }
enum ModelRow { Disulfide, DisulfideBroken, Ions, LithiumBromide, Nucleotide };
const BasisModel kBasisModels[] = {
    {"disulfide", "pep_disulfide.mol", false, false, Chloroacetyl, {4, 18}},
    {"disulfide S-S", "pep_disulfide.mol", false, true, Chloroacetyl, {4, 18}},
    {"ions", "fmo_ions_basis.pdb", false, false, nullptr, {}},
    {"LiBr", "fmo_ions_lithium_bromide.pdb", false, false, nullptr, {}},
    {"nucleotide", "nuc_ptpt.mol", true, false, nullptr, {}},
};
void PrintTo(const BasisModel& b, std::ostream* os) { *os << b.Name; }
class FmoDeckReaderBasis : public ::testing::TestWithParam<BasisModel> {};
TEST_P(FmoDeckReaderBasis, EveryEntryIsTheSetItsPanelNames) {
    if (!vxtest::LibraryPresent())
        GTEST_SKIP() << vxtest::LibraryFolder() << " is absent (Debian package psi4-data, scripts/setup)";
    const BasisModel& b = GetParam();
    Tally t;
    t.HoldBasis = true;
    for (const char* panel : kPanels) {
        PanelModel m(panel, b.File, b.Nucleotide, b.BreakSS, b.Edit, b.Bda);
        ASSERT_TRUE(m.f) << panel;
        ASSERT_GE(m.s.Fmo.NumFrag, 2) << panel;
        ReadEveryCombination(m, std::string(panel) + " " + b.Name, t);
    }
    EXPECT_GT(t.Decks, 0);
    EXPECT_EQ(t.Stopped, 0) << t.Stopped << " of " << t.Decks << " decks stop GAMESS's reader:\n" << Joined(t.Faults);
    EXPECT_TRUE(t.Basis.empty()) << t.Basis.size() << " kinds of entry in " << t.Decks
                                 << " decks are not the set their panel names:\n"
                                 << Joined(t.BasisLines(), 80);
}
INSTANTIATE_TEST_SUITE_P(Models, FmoDeckReaderBasis, ::testing::ValuesIn(kBasisModels),
                         [](const ::testing::TestParamInfo<BasisModel>& i) {
                             std::string n;
                             for (const char c : std::string(i.param.Name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });
}  // namespace

// Single entries, each the set its panel names: polarisation shells past Ca
// at 6-31G* and 6-31G** (zinc's f, bromine's d); the diffuse shells of
// "Heavy Atoms" for Li, K, Ca and sulphur; one source per basis (Na-Ar at
// cc-pVDZ beside sulphur's plain cc-pVDZ, sulphur at STO-3G and at 6-311G*
// beside chlorine); with entries beside them the deck gives rightly
// (keywords with their shells, written-out sets, hydrogen's diffuse s, AP's
// aug-cc-pVDZ).
TEST(FmoDeckReader, SingleEntriesAreTheSetsTheirPanelsName) {
    if (!vxtest::LibraryPresent())
        GTEST_SKIP() << vxtest::LibraryFolder() << " is absent (Debian package psi4-data, scripts/setup)";
    enum Basis { Sto3g, B321, B631, B631s, B631ss, B6311s, B6311ss, Ccpvdz };
    enum Diffuse { NoDiffuse, Carboxylate, Heavy, All };
    struct Case {
        const char* Panel;
        ModelRow Model;
        Combination Options;
        const char* Entry;
    };
    // Diffuse shells on heavy atoms choose the three-body expansion, which
    // GAMESS runs over three fragments or more: those cases take the model
    // with its S-S bond broken.
    const Case cases[] = {
        {"Form156", LithiumBromide, {B631s, -1, NoDiffuse}, "Zn.1-1"},
        {"Form156", LithiumBromide, {B631s, -1, NoDiffuse}, "Br.1-1"},
        {"Form154", LithiumBromide, {B631ss, -1, NoDiffuse}, "Zn.1-1"},
        {"Form140", LithiumBromide, {B631ss, -1, NoDiffuse}, "Br.1-1"},
        {"Form156", LithiumBromide, {B631s, B631s, NoDiffuse}, "Zn.1-2"},
        {"Form156", LithiumBromide, {B631s, -1, Heavy}, "Li.1-1"},
        {"Form156", LithiumBromide, {B631ss, -1, Heavy}, "K.1-1"},
        {"Form156", LithiumBromide, {B631s, -1, All}, "Ca.1-1"},
        {"Form156", LithiumBromide, {B6311s, -1, Heavy}, "S.1-1"},
        {"Form156", LithiumBromide, {B6311ss, -1, All}, "K.1-1"},
        {"Form156", Ions, {Ccpvdz, -1, NoDiffuse}, "Na.1-1"},
        {"Form156", Disulfide, {Ccpvdz, -1, NoDiffuse}, "Cl.1-1"},
        {"Form156", Disulfide, {Sto3g, -1, NoDiffuse}, "S.1-1"},
        {"Form156", Disulfide, {B6311s, -1, NoDiffuse}, "S.1-1"},
        // Beside them, sets the decks give as named.
        {"Form156", Disulfide, {B6311s, -1, NoDiffuse}, "Cl.1-1"},
        {"Form156", Ions, {B6311s, -1, NoDiffuse}, "Mg.1-1"},
        {"Form156", Disulfide, {Ccpvdz, -1, NoDiffuse}, "S.1-1"},
        {"Form156", Ions, {Ccpvdz, -1, NoDiffuse}, "Zn.1-1"},
        {"Form156", DisulfideBroken, {B631ss, -1, All}, "H.1-1"},
        {"Form156", DisulfideBroken, {B631ss, -1, All}, "C.1-1"},
        {"Form156", DisulfideBroken, {B6311ss, -1, Heavy}, "Cl.1-1"},
        {"Form156", LithiumBromide, {B631s, -1, NoDiffuse}, "Li.1-1"},
        {"Form156", Ions, {B631s, -1, Carboxylate}, "O.2-1"},
        {"Form156", Ions, {Ccpvdz, -1, All, 0, true}, "Zn.2-1"},
        {"Form156", Ions, {Ccpvdz, -1, All, 0, true}, "O.2-1"},
        {"Form140", Ions, {B631s, B6311s, Carboxylate}, "C.2-2"},
    };
    for (const Case& c : cases) {
        const BasisModel& b = kBasisModels[c.Model];
        PanelModel m(c.Panel, b.File, b.Nucleotide, b.BreakSS, b.Edit, b.Bda);
        ASSERT_TRUE(m.f) << c.Panel;
        ASSERT_TRUE(Choose(m, c.Options)) << c.Panel << " " << b.Name << " " << c.Entry;
        const std::string deck = DeckName(std::string(c.Panel) + " " + b.Name, *m.f, c.Options);
        const StringList lines = m.Deck();
        ASSERT_FALSE(lines.empty()) << deck;
        const vxtest::DataReading r = vxtest::ReadGamessData(lines);
        ASSERT_TRUE(std::any_of(r.Entries.begin(), r.Entries.end(),
                                [&](const vxtest::ReadEntry& e) { return e.Label == c.Entry; }))
            << deck << " no entry " << c.Entry;
        for (const auto& [label, why] : EntriesNotNamed(m, lines, c.Options.High >= 0 ? 2 : 1))
            EXPECT_NE(label, c.Entry) << deck << " " << label << " " << why;
    }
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
