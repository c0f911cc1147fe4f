/*
 * Appends the fragment part of a GAMESS FMO deck to run.DeckLines: $FMO, then $FMOHYB or $FMOLMO
 * (or, for AFO, the bond charges), then $FMOBND. The steps share run.Frag, so their order counts.
 * ComposeFmoGroup calls FixBondValues, which sets the sulphur and third-row flags; the hybrid or
 * AFO step then fixes the set names, basis codes or charges; ComposeFmoBndGroup puts those into
 * the bond rows. The hybrid step also compares the sets it wrote with the functions $DATA gives
 * carbon and sulphur, and reports what does not fit. Atom numbers stay the model's until
 * DeckNumber or DeckIndatEntry turns them into deck numbers.
 */
#include "fmo/deck/FmoDeckFragmentGroups.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "fmo/deck/FmoDeckDataGroups.h"
#include "fmo/deck/FmoInputLimits.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/deck/DeckInputs.h"
#include "fmo/basis/HybridOrbitalSets.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

const std::string kKey = "      ";            // keyword lines
const std::string kContinuation(17, ' ');     // under the first value of "      ICHARG(1)= "
const std::string kData(10, ' ');             // INDAT and INDATP data lines
constexpr size_t kIndatPiece = 56;            // eight items of seven characters

bool At(const ComboBoxCtl& c, int i) { return c.ItemIndex == i; }
// Any index but 1 counts as hybrid orbitals, so a radio group with nothing chosen takes this path
// and not AFO.
bool Hop(const FmoDeckInputs& f) { return f.RadioGroup5.ItemIndex != 1; }
bool Afo(const FmoDeckInputs& f) { return f.RadioGroup5.ItemIndex == 1; }
// An empty item list means no DFTB. Without that test a box that was never filled, whose index
// need not be 0, would read as DFTB.
bool Dftb(const FmoDeckInputs& f) { return !f.ComboBox34.Items.empty() && !At(f.ComboBox34, 0); }
bool Hf3c(const FmoDeckInputs& f) { return At(f.ComboBox5, 9); }
bool Energy(const FmoDeckInputs& f) { return At(f.ComboBox3, 0); }

// The BDA and BAA of a FMOBND_List entry: characters 1-10 and 11-31, trimmed.
struct BondAtoms {
    // Empty where the text is missing or is not a number; callers must test before using the atom.
    std::optional<int> Bda, Baa;
};
// The size test guards the second substr, which throws when its start lies past the end of the
// entry. An entry of ten characters or fewer therefore gives a BDA at most and leaves Baa empty.
BondAtoms ReadBond(std::string_view entry) {
    BondAtoms b;
    b.Bda = ParseInt(Trim(entry.substr(0, 10)));
    if (entry.size() > 10) b.Baa = ParseInt(Trim(entry.substr(10, 21)));
    return b;
}

// Takes the model's atom number, counted from 1, and answers an empty view when it is out of
// range, so comparisons with an element symbol simply fail. The view points into the molecule and
// must not outlive it.
std::string_view ElementOf(const Molecule& m, int atom) {
    if (atom < 1 || size_t(atom) > m.AtomElement.size()) return {};
    return m.AtomElement[size_t(atom - 1)];
}

// The first line of `lines` after `head`, the others as continuation lines.
void AppendList(StringList& deck, const std::string& head, const StringList& lines) {
    // Without lines the keyword is still written, with no value after it; a caller that wants it
    // left out must test first, as ComposeFmoGroup does for IACTFG.
    if (lines.empty()) {
        deck.push_back(head);
        return;
    }
    deck.push_back(head + lines.front());
    for (size_t i = 1; i < lines.size(); ++i) deck.push_back(kContinuation + lines[i]);
}

// ---- the basis rows of the hybrid sets ------------------------------------------------------

using BasisRow = BasisHybridSets;
// Null where the box's item has no row of hybrid sets, so every caller tests the pointer before
// reading a name.
const BasisRow* RowOf(const ComboBoxCtl& c) { return BasisHybridSetsFor(BoxBasis(c)); }
// Without the "ccd" code the cc-pVDZ row has no basis code (and its set,
// which the layer's entries answer, is "CC-PVDZ").
const char* CodeOf(const FmoDeckRun& run, const BasisRow& row) {
    return run.f.Deck.HasCcdCode ? row.Code : row.CodeWithoutCcd;
}

// Appends the catalogue's set named `name`, once, and notes it in `held`.
void AppendSet(FmoDeckRun& run, const std::string& name, std::vector<const HybridOrbitalSet*>& held) {
    // A name the catalogue does not know, the empty one included, adds nothing and raises no error
    // here; SetShortfall later finds it absent from `held`. The comparison is by catalogue
    // pointer, so two layers that share a set write it once.
    const HybridOrbitalSet* set = FindHybridOrbitalSet(name);
    if (set && std::find(held.begin(), held.end(), set) == held.end()) {
        for (std::string_view line : set->Lines) run.DeckLines.emplace_back(line);
        held.push_back(set);
    }
}

// The sulphur sets the H2S recipe of the comment block below built.
constexpr std::array<std::string_view, 9> kRecipeSulfurSets = {
    "S-3-21G", "S-6-31G", "S-6-31G*", "S-631G**", "S-6-31++G**", "S-6-311G*", "S-311G**", "S-cc-pVDZ", "S-cc-pVTZ"};

// What a bond row column names for a BDA element (`name`, the basis `where`
// it serves) that the group does not give over the `need` functions $DATA
// gives that element there (-1: not known), as one sentence, with `wayOut`
// after a set held at another size; empty when the group gives it.
std::string SetShortfall(const std::vector<const HybridOrbitalSet*>& held, const std::string& name,
                         std::string_view element, int need, const std::string& where, std::string_view group,
                         const std::string& wayOut = {}) {
    // The verdict depends on both presence and size. With need 19, a held set of 19 functions
    // passes and one of 15 gets the size sentence; with need -1 any held set of that name passes,
    // since there is nothing to compare.
    const auto it = std::find_if(held.begin(), held.end(), [&](const HybridOrbitalSet* s) { return name == s->Name; });
    const HybridOrbitalSet* set = it == held.end() ? nullptr : *it;
    if (set && (need < 0 || set->Nbf == need)) return {};
    const std::string bdas = "the " + std::string(element) + " BDAs " + where;
    const std::string functions = need < 0 ? "as many basis functions as $DATA gives " + std::string(element)
                                           : IntToStr(need) + " basis functions";
    // Tested before the missing set, because an empty name is not held either and would otherwise
    // give a sentence with a blank in place of the set's name.
    if (name.empty())
        return "The bond rows name no hybrid orbital set for " + bdas + "; GAMESS needs one of " + functions + ".";
    if (!set)
        return "The bond rows name the hybrid orbital set " + name + " for " + bdas +
               ", which this deck does not hold: add it to " + std::string(group) + " with " + functions + ".";
    return "The hybrid orbital set " + name + " has " + IntToStr(set->Nbf) + " basis functions, but $DATA gives " +
           std::string(element) + " " + IntToStr(need) + " " + where + ": provide " + name + " with " + functions +
           "." + wayOut;
}

// The ways out of a set that the diffuse functions of a layer's box ("Heavy
// Atoms", "All Atoms") put the BDA's entry beyond: none of them, or (where
// the basis has an AP set and the panel AP) one layer with AP, whose basis
// set 2 carries them and has its own set; empty without diffuse functions.
std::string DiffuseWayOut(const FmoDeckInputs& f, bool high, bool two) {
    // Each layer has its own diffuse box and basis box; `high` must pick both from the same layer,
    // or the advice would name the wrong basis.
    const ComboBoxCtl& diffuse = high ? f.ComboBox33 : f.ComboBox28;
    if (!At(diffuse, 2) && !At(diffuse, 3)) return {};
    const std::string layer = two ? (high ? " of layer 2" : " of layer 1") : "";
    std::string out = " Or choose Diffuse Function \"None\"" + layer;
    const ComboBoxCtl& basis = high ? f.ComboBox14 : f.ComboBox5;
    const BasisRow* row = RowOf(basis);
    if (row && *row->Ap && HasOption(f.CheckBox24))
        out += std::string(two ? ", or put every fragment in one layer and check AP" : ", or check AP") + " (" +
               basis.Text + ", \"All Atoms\"): its basis set 2 carries the diffuse functions, with a hybrid "
               "orbital set of its own";
    return out + ".";
}

// Written for hybrid orbitals only, as comment lines that GAMESS skips. An entry that is not a
// number is shown as it stands with empty parentheses; a number is shown as the deck's atom
// number, while its element is looked up by the model's number.
void AppendUnsupportedBdaBlock(FmoDeckRun& run) {
    const StringList& atoms = run.f.UnsupportedBDA_List;
    if (atoms.empty() || !Hop(run.f)) return;
    const std::string rule = "!" + std::string(60, '#');
    run.DeckLines.push_back(rule);
    run.DeckLines.push_back("!   Please provide $FMOHYB for your BDA (Bond Detached Atom)");
    for (const std::string& a : atoms) {
        const std::optional<int> n = ParseInt(a);
        run.DeckLines.push_back("!                 Atom #" + (n ? IntToStr(DeckNumber(run, *n)) : a) + "(" +
                                std::string(n ? ElementOf(run.s.Mol, *n) : std::string_view()) + ")");
    }
    run.DeckLines.push_back(rule);
}

// The AFO charge contribution of one atom as a charged centre.
int CentreCharge(const Molecule& m, int atom) {
    // Tells the bond count from the connection slots: slot 4 filled and slot 5 empty reads as four
    // bonds. So N with four bonds gives 1, O with three gives 1, Al with four gives -1, and N with
    // three gives 0. Other elements count as neutral.
    const int column = ConRecColumn(m, atom);
    const auto filled = [&](size_t slot) { return ConRecAt(m, slot, column) != 0; };
    const std::string_view e = ElementOf(m, atom);
    if (e == "N" && filled(4) && !filled(5)) return 1;
    if (e == "O" && filled(3) && !filled(4)) return 1;
    if ((e == "Al" || e == "AL") && filled(4) && !filled(5)) return -1;
    return 0;
}

}  // namespace

// Decided by the number of fragments in the high layer, not by the layer 2 boxes: those may hold
// choices while the deck still has one layer.
bool FmoTwoLayerDeck(const FmoDeckRun& run) { return run.v.HighLayerFragCount > 0; }

// The checked box is not enough: a second layer or DFTB turns AP off. Code below relies on this,
// since it never has to write AP and layer 2 names in one bond row.
bool FmoApDeck(const FmoDeckRun& run) { return run.f.CheckBox24.Checked && !FmoTwoLayerDeck(run) && !Dftb(run.f); }

// ---- $FMO -------------------------------------------------------------------------------------

void FixBondValues(FmoDeckRun& run) {
    // Only sets the flags to true and never clears them, so run.Frag must start fresh for each
    // deck. Sulphur has its own flag because it needs its own hybrid sets as well as the larger
    // MAXCAO.
    const FmoState& st = run.s.Fmo;
    const Molecule& m = run.s.Mol;
    // Two-letter symbols are listed in both spellings because the comparison is exact. S is left
    // out, as the loop before handles it.
    static constexpr std::array<std::string_view, 13> kThirdRow = {"Na", "NA", "Mg", "MG", "Al", "AL", "Si",
                                                                   "SI", "P",  "Cl", "CL", "Ar", "AR"};
    for (const std::string& entry : st.FMOBND_List) {
        const std::optional<int> bda = ReadBond(entry).Bda;
        if (bda && ElementOf(m, *bda) == "S") {
            run.Frag.SulfurBDA = true;
            break;
        }
    }
    for (const std::string& entry : st.FMOBND_List) {
        const std::optional<int> bda = ReadBond(entry).Bda;
        if (bda && std::find(kThirdRow.begin(), kThirdRow.end(), ElementOf(m, *bda)) != kThirdRow.end()) {
            run.Frag.ThirdRowBDA = true;
            break;
        }
    }
    // The bond criterion relative to 2.1, used as the middle value of RAFO: a criterion of 2.1
    // gives a ratio of 1.
    run.Frag.AFOScaleText = FormatFixed(run.s.Set.BondCriterion / 2.1, 2, 1);
}

void AppendFragmentTables(FmoDeckRun& run) {
    const FmoState& st = run.s.Fmo;
    StringList& d = run.DeckLines;
    d.push_back(kKey + "NFRAG=" + IntToStr(run.f.FragCount));
    // The head has one blank more than the others, so that it too is 17 characters long and the
    // continuation lines stand under its first value.
    if (FmoTwoLayerDeck(run)) AppendList(d, "       LAYER(1)= ", st.FMO_LayerLines);
    AppendList(d, kKey + "ICHARG(1)= ", st.FMO_ChargeLines);
    AppendList(d, kKey + "FRGNAM(1)= ", st.FMO_FragNameLines);
    d.push_back(kKey + "INDAT(1)= 0");
    for (const std::string& entry : st.FMO_IndatLines) {
        const std::string atoms = DeckIndatEntry(run, entry);
        // Cuts the atom list into pieces of 56 characters: a list of 150 gives lines of 56, 56 and
        // 38. The cuts fall between numbers only while each item is seven characters wide, so
        // kIndatPiece must change together with that width.
        for (size_t at = 0; at < atoms.size(); at += kIndatPiece) d.push_back(kData + atoms.substr(at, kIndatPiece));
    }
}

namespace {

bool WritesOpenShellFragment(const FmoDeckInputs& f) { return f.ComboBox4.Text != "RHF" || f.ComboBox13.Text != "RHF"; }

}  // namespace

// Uses the same test as ComposeFmoGroup, so it names a fragment just where the deck gets SCFFRG
// and MULT lines. Text that is not a number reads as fragment 0 and multiplicity 1.
OpenShellFragment FmoOpenShellFragment(const FmoDeckInputs& f) {
    if (!WritesOpenShellFragment(f)) return {};
    return {ParseInt(f.ComboBox29.Text).value_or(0), ParseInt(f.ComboBox20.Text).value_or(1)};
}

void ComposeFmoGroup(FmoDeckRun& run) {
    const FmoDeckInputs& f = run.f;
    const FmoState& st = run.s.Fmo;
    const Molecule& m = run.s.Mol;
    StringList& d = run.DeckLines;
    const bool two = FmoTwoLayerDeck(run);
    const bool ap = FmoApDeck(run);

    // Values the hybrid orbital and bond groups read too.
    FixBondValues(run);

    d.push_back(" $FMO");
    if (ap) d.push_back(kKey + "NDUALB=1");
    if (At(f.ComboBox3, 2) && f.CheckBox20.Checked) d.push_back(kKey + "RESPPC=0.0");
    if (f.CheckBox20.Checked) {
        d.push_back(kKey + "MODFD=3");
        // Without active fragment lines the IACTFG list is left out.
        if (!st.FMO_ActiveFragLines.empty()) AppendList(d, kKey + "IACTFG(1)= ", st.FMO_ActiveFragLines);
    }
    d.push_back(kKey + "SCFTYP(1)=" + f.ComboBox4.Text + (two ? ", " + f.ComboBox13.Text : ""));
    if (WritesOpenShellFragment(f)) {
        // The deck names one open-shell fragment with one type; when neither box is RHF, the layer
        // 1 box decides.
        const std::string& type = f.ComboBox4.Text != "RHF" ? f.ComboBox4.Text : f.ComboBox13.Text;
        d.push_back(kKey + "SCFFRG(" + f.ComboBox29.Text + ")=" + type);
        d.push_back(kKey + "MULT(" + f.ComboBox29.Text + ")=" + f.ComboBox20.Text);
    }
    // CCTYP takes one value per layer, so with two layers both texts are written as soon as either
    // box is past item 2. Items 1 and 2 are the MP2 ones and go into MPLEVL below.
    if (two) {
        if (f.ComboBox21.ItemIndex > 2 || f.ComboBox23.ItemIndex > 2)
            d.push_back(kKey + "CCTYP(1)=" + f.ComboBox21.Text + ", " + f.ComboBox23.Text);
    } else if (f.ComboBox21.ItemIndex > 2) {
        d.push_back(kKey + "CCTYP(1)=" + f.ComboBox21.Text);
    }

    // IEFMO replaces the whole choice of ESP approximation, gradient mode and multipoles; none of
    // those boxes is read in this branch.
    if (f.CheckBox17.Checked) {
        d.push_back(kKey + "IEFMO=1");
    } else {
        if (At(f.ComboBox25, 0)) d.push_back(kKey + "RESPPC=-1");
        if (At(f.ComboBox25, 1) && !ap) d.push_back(kKey + "RESPPC=-1 SCREEN(1)=1,1");
        if (At(f.ComboBox25, 3)) d.push_back(kKey + "RESPPC=0");
        // Added for runs other than energy, and only to items 0 and 1 of the gradient box, because
        // item 2 settles MODESP or RESDIM in its own text.
        const std::string esp = Energy(f) ? "" : " MODESP=0";
        const bool afo = Afo(f);
        // AFO adds 16 to the mode of the hybrid orbital deck in each of the three items: 0 becomes
        // 16, 10 becomes 26 and 42 becomes 58.
        if (At(f.ComboBox26, 0)) d.push_back(kKey + (afo ? "MODGRD=16" : "MODGRD=0") + esp);
        if (At(f.ComboBox26, 1)) d.push_back(kKey + (afo ? "MODGRD=26" : "MODGRD=10") + esp);
        if (At(f.ComboBox26, 2))
            d.push_back(kKey + (afo                   ? "MODGRD=58 MODESP=0"
                                : f.CheckBox20.Checked ? "MODGRD=42 RESDIM=2.5"
                                                       : "MODGRD=42 MODESP=0"));
        static constexpr std::array<const char*, 3> kMultipoles = {"MODMUL=0", "MODMUL=1", "MODMUL=9"};
        // The range test keeps an unselected box (index -1) from indexing the array; no MODMUL is
        // written then.
        if (f.ComboBox27.ItemIndex >= 0 && f.ComboBox27.ItemIndex < 3)
            d.push_back(kKey + kMultipoles[size_t(f.ComboBox27.ItemIndex)]);
    }

    if (At(f.ComboBox22, 1)) d.push_back(kKey + "IEXCIT(1)=" + f.ComboBox29.Text + ",1");
    if (At(f.ComboBox22, 2)) d.push_back(kKey + "IEXCIT(1)=" + f.ComboBox29.Text + (Energy(f) ? ",2,0,2" : ",2,1,2"));
    // Item 0 of this radio group is also what ComposeAfoCharges passes as the large model, so the
    // RAFO value and the charges in $FMOBND must keep following the same item.
    if (Afo(f) && f.RadioGroup6.ItemIndex == 0) d.push_back(kKey + "RAFO(1)=1, " + run.Frag.AFOScaleText + ", 1");
    if (Afo(f) && f.RadioGroup6.ItemIndex == 1) d.push_back(kKey + "RAFO(1)=0.1, " + run.Frag.AFOScaleText + ", 1");

    // A single fragment forces the one-body run whatever the radio group says. For two or more
    // fragments a line is written only for the three-body choice.
    if (st.NumFrag == 1) {
        d.push_back(kKey + "NBODY=1");
    } else if (f.RadioGroup1.ItemIndex == 1) {
        // The accuracy of the three-body terms by ESP class, run type and level.
        static constexpr const char* kResdim[3] = {"RESDIM=2.5 ", "RESDIM=3.25 ", "RESDIM=4.0 "};
        const int level = f.ComboBox6.ItemIndex;
        const bool classA = At(f.ComboBox25, 2) || At(f.ComboBox25, 3);
        // Example: ESP item 2, an energy run and level 1 give "RESPPC=2.5 RESDIM=3.25 " followed
        // by the trimmers. The line is left out for an index outside 0 to 2, which would overrun
        // kResdim, and for an AP run that is not an energy run at level 0 with the other ESP
        // items.
        if (level >= 0 && level < 3 && !(!classA && !Energy(f) && level == 0 && ap))
            d.push_back(kKey + (classA ? "RESPPC=2.5 " : "") + (Energy(f) ? kResdim[level] : "RESDIM=0 ") +
                        ThreeBodyTrimmers(level, CorrelatedRun(RunChoiceOf(f, run.s))));
        if (!ap) d.push_back(kKey + "NBODY=3");
    }
    // Reads the flags FixBondValues set at the top; one sulphur or third-row BDA raises the limit
    // for the whole deck.
    d.push_back(kKey + (run.Frag.SulfurBDA || run.Frag.ThirdRowBDA ? "MAXCAO=9" : "MAXCAO=5"));
    // One more than the number of bonds, so the value is at least 1 even without any: three bonds
    // give MAXBND=4.
    d.push_back(kKey + "MAXBND=" + IntToStr(int(st.FMOBND_List.size()) + 1));
    d.push_back(kKey + (two ? "NLAYER=2" : "NLAYER=1"));

    const auto mp2 = [](const ComboBoxCtl& c) { return At(c, 1) || At(c, 2); };
    // With two layers DFTTYP and MPLEVL can both appear, since one layer may use a functional and
    // the other MP2; for instance MP2 in layer 2 alone gives "MPLEVL(1)=0, 2". With one layer a
    // functional shuts MPLEVL out.
    if (two) {
        if (!At(f.ComboBox15, 0) || !At(f.ComboBox16, 0))
            d.push_back(kKey + "DFTTYP(1)=" + (At(f.ComboBox15, 0) ? "NONE" : f.ComboBox15.Text) + ", " +
                        (At(f.ComboBox16, 0) ? "NONE" : f.ComboBox16.Text));
        // A layer at a coupled-cluster item has no MP2 level: it writes 0.
        if (mp2(f.ComboBox21) || mp2(f.ComboBox23))
            d.push_back(kKey + "MPLEVL(1)=" + (mp2(f.ComboBox21) ? "2" : "0") + ", " +
                        (mp2(f.ComboBox23) ? "2" : "0"));
    } else if (!At(f.ComboBox15, 0)) {
        d.push_back(kKey + "DFTTYP(1)=" + f.ComboBox15.Text);
    } else if (mp2(f.ComboBox21)) {
        d.push_back(kKey + "MPLEVL(1)=2");
    }

    AppendFragmentTables(run);

    if (f.CheckBox23.Checked && At(f.ComboBox40, 1)) {
        d.push_back(kKey + "INDATP(1)= 0");
        // Each segment goes out as one line, uncut, unlike the INDAT lists.
        for (const std::string& segment : st.FMO_IndatP) d.push_back(kData + DeckIndatEntry(run, segment));
    }
    // Here only the number of segments is written, as a negative value (four segments give -4),
    // and no atom list follows.
    if (f.CheckBox23.Checked && At(f.ComboBox40, 2)) {
        d.push_back(kKey + "INDATP(1)= -" + IntToStr(int(st.FMO_IndatP.size())));
        run.s.log.Add("ResSeqPDB.Count : " + IntToStr(int(m.ResSeqPDB.size())));
        run.s.log.Add("Length(FMO_IndatP) : " + IntToStr(int(st.FMO_IndatP.size())));
    }
    d.push_back(" $END");
}

// ---- $FMOHYB / $FMOLMO ------------------------------------------------------------------------

void ComposeHybridOrbitalGroup(FmoDeckRun& run) {
    FmoDeckInputs& f = run.f;
    FmoFragmentValues& v = run.Frag;
    StringList& d = run.DeckLines;
    const bool two = FmoTwoLayerDeck(run);
    const bool ap = FmoApDeck(run);
    // The sets written so far, in deck order. Both the duplicate test and the shortfall check at
    // the end rest on it, so a set must go in through AppendSet and not straight into the deck
    // lines.
    std::vector<const HybridOrbitalSet*> held;
    // A layer's carbon and sulphur sets: those that fit its $DATA entries
    // (the sulphur set over the diffuse L shell where the entry carries one).
    const auto withSulfur = [&](bool high) {
        AppendSet(run, LayerHybridSet(run, high, "C"), held);
        if (v.SulfurBDA) AppendSet(run, LayerHybridSet(run, high, "S"), held);
    };

    const std::string group = Dftb(f) || Hf3c(f) ? " $FMOLMO" : " $FMOHYB";
    d.push_back(group);
    // Null for DFTB even when the basis box names a basis with a row, so a DFTB deck does not pick
    // up that basis's sets or code.
    const BasisRow* row1 = Dftb(f) ? nullptr : RowOf(f.ComboBox5);
    if (Dftb(f)) {
        v.HybName1 = "DFTB-C";
        AppendSet(run, v.HybName1, held);
    } else if (row1) {
        v.HybName1 = LayerHybridSet(run, false, "C");
        v.BasisCode1 = CodeOf(run, *row1);
        withSulfur(false);
        // The row's name is a C string; its first character tells whether the basis has an AP set
        // at all. Without one APHybName stays as it was, and the check below reports it.
        if (*row1->Ap && ap) {
            v.APHybName = row1->Ap;
            AppendSet(run, v.APHybName, held);
            v.SulfurAPHybName = row1->SulfurAp;
            if (v.SulfurBDA) AppendSet(run, v.SulfurAPHybName, held);
        }
    } else if (At(f.ComboBox18, 4)) {
        v.HybName1 = "CSP3HYB";
        AppendSet(run, v.HybName1, held);
    }
    // A sulphur BDA's set: the row's, or "S-" and the carbon set's name where no row gives one.
    v.SulfurHybName1 = row1 ? LayerHybridSet(run, false, "S") : v.HybName1.empty() ? "" : "S-" + v.HybName1;
    if (two)
        if (const BasisRow* row = RowOf(f.ComboBox14)) {
            v.HybName2 = LayerHybridSet(run, true, "C");
            v.SulfurHybName2 = LayerHybridSet(run, true, "S");
            v.BasisCode2 = CodeOf(run, *row);
            // Runs after layer 1, so a set both layers need is already held and is not repeated.
            withSulfur(true);
        }
    // The minimal-basis set, which the bond rows name but with AP; the
    // sulphur rows name S-MINI with DFTB and HF-3c too.
    if (!Dftb(f) && !Hf3c(f) && !ap) AppendSet(run, "MINI", held);
    // Also needed with DFTB and HF-3c, because ComposeFmoBndGroup tests for a sulphur BDA before
    // it tests for those methods and ends the row with S-MINI.
    if (v.SulfurBDA && !ap) AppendSet(run, "S-MINI", held);
    d.push_back(" $END");

    if (f.Sp2BDAWarning) {
        const std::string stars = "!" + std::string(80, '*');
        d.push_back(stars);
        d.push_back("!*   WARNING ");
        d.push_back("!*   Please be sure to provide suitable $FMOHYB for sp2-BDA (Bond Detached Atom).");
        d.push_back(stars);
    }
    // The comment block tells how certain sulphur sets were made, so it is written only if at
    // least one of them went into this deck.
    const bool recipeSet = std::any_of(held.begin(), held.end(), [](const HybridOrbitalSet* s) {
        return std::find(kRecipeSulfurSets.begin(), kRecipeSulfurSets.end(), s->Name) != kRecipeSulfurSets.end();
    });
    if (recipeSet) {
        const std::string stars = "!" + std::string(87, '*');
        d.insert(d.end(),
                 {"     ", stars,
                  "!    The hybrid orbitals for sp3 S in 3-21G, 6-31G, 6-31G*, 6-31G**, 6-31++G**, 6-311G*, 6-311G**, "
                  "cc-pVDZ and cc-pVTZ",
                  "!    given here were built as follows.",
                  "!    The procedure is based on the makeLMO.inp in WinGamess\\Utilities\\fmo\\LMO. ", "!     ",
                  "! 1. With GAMESS, perform geometry optimization for SH2.",
                  "! 2. Rotate and translate the molecule so that one S-H bond is placed on Z-axis.",
                  "! 3. Perform again geometry optimization with IFREEZ option to keep the S-H on Z-axis,",
                  "!    and with LOCAL=RUEDNBRG option to obtain Edmiston-Ruedenberg localized orbitals. ",
                  "! 4. Identify the sp3 orbital in the Z direction.",
                  "! 5. Transpose the LMO matrix and complete building input for $FMOHYB.", stars, "     "});
    }

    // Every set a bond row names for a carbon or sulphur BDA, held over the
    // functions $DATA gives the element in that layer, or said here.
    bool carbonBda = false, sulfurBda = false;
    // Notes which elements really occur as BDA, so that no set is reported missing for an element
    // that no bond row names.
    for (const std::string& entry : run.s.Fmo.FMOBND_List) {
        const std::optional<int> bda = ReadBond(entry).Bda;
        const std::string_view e = bda ? ElementOf(run.s.Mol, *bda) : std::string_view();
        carbonBda = carbonBda || e == "C";
        sulfurBda = sulfurBda || e == "S";
    }
    StringList shortfalls;
    // Keeps each sentence once, so the same finding does not fill the deck, the log and the
    // message box twice.
    const auto note = [&](const std::string& why) {
        if (!why.empty() && std::find(shortfalls.begin(), shortfalls.end(), why) == shortfalls.end())
            shortfalls.push_back(why);
    };
    for (const std::string_view element : {"C", "S"}) {
        if (!(element == "C" ? carbonBda : sulfurBda)) continue;
        const bool s = element == "S";
        note(SetShortfall(held, s ? v.SulfurHybName1 : v.HybName1, element, DataEntryFunctions(run, false, element),
                          "in layer 1", Trim(group), ap ? std::string() : DiffuseWayOut(f, false, two)));
        if (two)
            note(SetShortfall(held, s ? v.SulfurHybName2 : v.HybName2, element,
                              DataEntryFunctions(run, true, element), "in layer 2", Trim(group),
                              DiffuseWayOut(f, true, two)));
        if (ap)
            note(SetShortfall(held, s ? v.SulfurAPHybName : v.APHybName, element, ApEntryFunctions(run, element),
                              "in the AP basis (basis set 2)", Trim(group)));
    }
    // GAMESS's dual-basis pass takes basis set 2 for every atom.
    if (ap)
        for (const std::string& e : ApElementsWithoutEntry(run))
            note("AP: $DATA has no basis-set-2 entry for " + e + " at " + v.HybName1 +
                 (v.HybName1 == "cc-pVDZ" ? " (GAMESS has no aug-cc-pVDZ for it)"
                                          : " (no 6-31+G diffuse shell for it here)") +
                 ", which GAMESS's dual-basis pass needs: give its basis in the entry " + e + ".2-1.");
    // A shortfall does not stop the deck: the sentences go into it as comment lines, into the log
    // and into one message for the user.
    if (!shortfalls.empty()) {
        const std::string hashes = "!" + std::string(66, '#');
        std::string box = "##### Warning #####";
        d.insert(d.end(), {"     ", hashes});
        for (const std::string& why : shortfalls) {
            d.push_back("! " + why);
            run.s.log.Add("Make FMO Input : " + why);
            box += "\r\n" + why;
        }
        d.insert(d.end(), {hashes, "     "});
        run.s.prompt().Message(box);
    }
    // Without a $FMOBND group the comment block stands in its place.
    if (run.s.Fmo.NumFrag < 2) AppendUnsupportedBdaBlock(run);
}

// ---- AFO -----------------------------------------------------------------------------------------

void ComposeAfoCharges(FmoDeckRun& run) {
    // AFO writes no orbital sets, so only the names and basis codes are taken from the rows; they
    // keep their earlier values where a box has no row.
    FmoFragmentValues& v = run.Frag;
    if (const BasisRow* row = RowOf(run.f.ComboBox5)) {
        v.HybName1 = row->Carbon;
        v.BasisCode1 = CodeOf(run, *row);
    }
    if (FmoTwoLayerDeck(run))
        if (const BasisRow* row = RowOf(run.f.ComboBox14)) {
            v.HybName2 = row->Carbon;
            v.BasisCode2 = CodeOf(run, *row);
        }
    // The charges are matched to FMOBND_List by position. A change to that list after this call
    // would put them on the wrong bonds.
    run.s.Fmo.AFOCharge = FindAFOCharge(run.s.Mol, run.s.Fmo.FMOBND_List, run.f.RadioGroup6.ItemIndex == 0);
}

std::vector<int> FindAFOCharge(const Molecule& m, const StringList& bonds, bool largeModel) {
    // One entry per bond, in the same order; a bond whose atoms cannot be read keeps 0 instead of
    // being dropped, which would shift the ones after it.
    std::vector<int> charges(bonds.size(), 0);
    for (size_t i = 0; i < bonds.size(); ++i) {
        const BondAtoms b = ReadBond(bonds[i]);
        if (!b.Bda || !b.Baa) continue;
        const int d = *b.Bda, a = *b.Baa;
        // Opposite charges cancel: an N with four bonds joined to an Al with four gives 1 - 1 = 0.
        int q = CentreCharge(m, d) + CentreCharge(m, a);
        if (largeModel)
            for (const auto& [atom, other] : {std::pair{d, a}, std::pair{a, d}}) {
                const int column = ConRecColumn(m, atom);
                for (size_t slot = 1; slot <= 4; ++slot) {
                    // The large model also counts the atoms next to both ends. The other end is
                    // skipped because its charge is already in the sum: for a C-C bond whose BDA
                    // carries an N with four bonds, q goes from 0 to 1.
                    const int p = ConRecAt(m, slot, column);
                    if (p != 0 && p != other) q += CentreCharge(m, p);
                }
            }
        charges[i] = q;
    }
    return charges;
}

// ---- $FMOBND ---------------------------------------------------------------------------------------

void ComposeFmoBndGroup(FmoDeckRun& run) {
    const FmoDeckInputs& f = run.f;
    const FmoFragmentValues& v = run.Frag;
    const FmoState& st = run.s.Fmo;
    const bool two = FmoTwoLayerDeck(run);
    const bool ap = FmoApDeck(run);
    StringList& d = run.DeckLines;
    d.push_back(" $FMOBND");
    for (size_t i = 0; i < st.FMOBND_List.size(); ++i) {
        const BondAtoms b = ReadBond(st.FMOBND_List[i]);
        // An atom that cannot be read becomes 0 here, with no message; FmoBondOutsideModel is the
        // check that reports such an entry.
        const int bda = b.Bda.value_or(0), baa = b.Baa.value_or(0);
        // GAMESS tells the BDA from the BAA by the minus sign, so deck numbers 12 and 13 give -12
        // and 13, each in a field of ten.
        std::string row = FormatInt(-DeckNumber(run, bda), 10) + FormatInt(DeckNumber(run, baa), 10);
        if (Afo(f)) {
            const int q = i < st.AFOCharge.size() ? st.AFOCharge[i] : 0;
            // The charge comes after the orbital names, so NONE holds the place of one name per
            // layer. A charge of 0 leaves the row with its two atoms only.
            if (q != 0) row += (two ? "   NONE  NONE " : "   NONE ") + IntToStr(q);
        } else if (ElementOf(run.s.Mol, bda) == "S") {
            row += "  " + v.SulfurHybName1 + (two ? "  " + v.SulfurHybName2 : "") + "      " +
                   (ap ? v.SulfurAPHybName : "S-MINI");
        } else if (Dftb(f) || Hf3c(f)) {
            row += "  " + v.HybName1 + (two ? "   " + v.HybName2 : "");
        } else if (ap) {
            // The AP set takes the place of both the layer 2 name and MINI, as an AP deck has one
            // layer; ComposeHybridOrbitalGroup accordingly leaves MINI out.
            row += "  " + v.HybName1 + "   " + v.APHybName;
        } else {
            row += "  " + v.HybName1 + (two ? "   " + v.HybName2 : "") + "      MINI";
        }
        d.push_back(row);
    }
    d.push_back(" $END");
    AppendUnsupportedBdaBlock(run);
}

// Answers the sentence for the first bond with an unreadable atom or one outside 1 to MaxAtmNum,
// and an empty string when all bonds fit. An entry of ten characters or fewer has no BAA and is
// therefore refused too.
std::string FmoBondOutsideModel(const Session& s) {
    const int atoms = s.Mol.MaxAtmNum;
    for (const std::string& entry : s.Fmo.FMOBND_List) {
        const BondAtoms b = ReadBond(entry);
        for (const std::optional<int>& n : {b.Bda, b.Baa})
            if (!n || *n < 1 || *n > atoms)
                return "Make FMO Input: the fractioned bond \"" + Trim(entry) + "\" names an atom that the model (" +
                       IntToStr(atoms) + " atoms) does not have. Define the fragments again.";
    }
    return {};
}

}  // namespace vx
