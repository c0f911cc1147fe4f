/*
 * Turns the settings of one FMO run into the method groups of a GAMESS deck, from $CONTRL and $SCF
 * to $PCM, $FMOPRP and $GRID. Each composer appends finished lines to DeckLines, so the order of
 * calls is the order in the deck. They read the panel through r.f, computed values through r.v and
 * the session through r.s. The bool functions beside them tell whether a group applies, and one
 * basis keyword, planned in the data groups, settles whether the $BASIS, DFTB or HF-3c form is
 * written. GAMESS expects a group's "$" in column two, hence the single leading blank.
 */
#include "fmo/deck/FmoDeckMethodGroups.h"

#include "fmo/deck/FmoDeckDataGroups.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "fmo/deck/FmoDeckDataGroups.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/deck/DeckInputs.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "gamess/DftbParameters.h"
#include "session/Session.h"

namespace vx {

namespace {

// The width of " $CONTRL " and " $OPTFMO ", so continued keywords line up under the group's first
// one.
const std::string kNine(9, ' ');

// An index of -1 matches none of the items asked for here, so such a box ends in the else or
// default branch of a choice.
bool At(const ComboBoxCtl& c, int item) { return c.ItemIndex == item; }
// A box holding anything but its first item (also typed text).
bool NotFirst(const ComboBoxCtl& c) { return c.ItemIndex != 0; }
// A ticked but disabled box counts as off here. Code that reads Checked alone still sees it as on,
// so the two tests are not interchangeable.
bool On(const CheckBoxCtl& c) { return c.Checked && c.Enabled; }
// A DFTB set is chosen (a panel without the DFTB list never has one).
bool Dftb(const FmoDeckInputs& f) { return !f.ComboBox34.Items.empty() && NotFirst(f.ComboBox34); }
bool ShortOutput(const FmoDeckInputs& f) { return At(f.ComboBox39, 1); }
// A two-layer run: some fragment lies in layer 2.
bool TwoLayers(const FmoDeckRun& r) { return r.v.HighLayerFragCount > 0; }

// Takes the line by value and moves it into the deck, so a temporary built by the caller is not
// copied again.
void Add(FmoDeckRun& r, std::string line) { r.DeckLines.push_back(std::move(line)); }
const DeckSteps& Deck(const FmoDeckRun& r) { return r.f.Deck; }

// The limit of SCF iterations in $CONTRL.
std::string Maxit(const FmoDeckRun& r) { return r.v.RobustScf ? "MAXIT=80" : "MAXIT=50"; }

// The atoms of the active fragments after "IACTAT(1)=", continued under
// the first line's numbers.
void ActiveAtoms(FmoDeckRun& r) {
    // Declared out here because the lines chosen below may come from it after the block that fills
    // it has closed.
    std::vector<std::string> deckLines;
    if (!r.DeckAtom.empty()) {
        std::vector<int> atoms;
        // Translates each active atom to its number in the deck; an atom for which DeckNumber
        // gives 0 is left out.
        for (const int a : r.s.Fmo.FMO_ActiveAtom)
            if (const int d = DeckNumber(r, a)) atoms.push_back(d);
        deckLines = ActiveAtomLines(atoms);
    }
    // An empty DeckAtom means there is no renumbering to apply, and the session's ready-made lines
    // are used as they are.
    const std::vector<std::string>& lines = r.DeckAtom.empty() ? r.s.Fmo.FMO_ActiveAtomLines : deckLines;
    // The test keeps lines[0] from being read on an empty list.
    Add(r, kNine + "IACTAT(1)=" + (lines.empty() ? std::string() : lines[0]));
    // Nine blanks plus the ten characters of "IACTAT(1)=" make 19, so later numbers stand under
    // the first.
    for (size_t i = 1; i < lines.size(); ++i) Add(r, std::string(19, ' ') + lines[i]);
}

// " SWDIIS=..." of both $SCF forms.
std::string Swdiis(const FmoDeckInputs& f) {
    // The second box counts only when the first is ticked. ComposeDft reads the same pair for
    // SWOFF, so with both on the deck has SWDIIS=3E-4 and SWOFF=3E-3; change the two together.
    if (!f.CheckBox12.Checked) return {};
    return On(f.CheckBox13) ? " SWDIIS=3E-4" : " SWDIIS=1E-3";
}

// The AO integral buffer of a basis set.
int NaodirFor(std::string_view basis) {
    // Names are compared exactly, star for star. Any other text, typed names included, takes the
    // smallest value, 160.
    if (basis == "STO-3G") return 220;
    if (basis == "3-21G" || basis == "6-31G") return 210;
    if (basis == "6-31G*") return 200;
    if (basis == "6-31G**" || basis == "6-311G*") return 180;
    return 160;
}

// The print level of $FMOPRP as the run asks for it, or empty.
std::string RunPrintLevel(const FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const bool mulliken = f.CheckBox3.Checked;
    // Without this deck feature the print choice is not consulted: a line appears only when
    // CheckBox3 is ticked, with 3 for items 2 to 4 and 9 otherwise.
    if (!Deck(r).HasRunPrintLevel) {
        if (!mulliken) return {};
        return f.ComboBox3.ItemIndex >= 2 && f.ComboBox3.ItemIndex <= 4 ? "    NPRINT=3" : "    NPRINT=9";
    }
    const bool normal = At(f.ComboBox39, 0);
    // CheckBox3 adds 8 to the level: 1 becomes 9, and below 2 becomes 10 and 3 becomes 11.
    // ThreeBodyPrintLevel later removes exactly that 8.
    const std::string plain = mulliken ? "    NPRINT=9" : "    NPRINT=1";
    const bool analytic = At(f.ComboBox38, 0);
    // An empty result means no NPRINT line at all. Items 2 and 3 need the first output choice,
    // while item 4 also accepts analytic forces; an index outside 0 to 4 writes nothing.
    switch (f.ComboBox3.ItemIndex) {
    case 0:
    case 1: return plain;
    case 2: return normal ? plain : std::string();
    case 4: return analytic || normal ? plain : std::string();
    case 3: {
        if (!normal) return {};
        // Above 500 atoms the level rises by one, from 2 to 3 or from 10 to 11; exactly 500 still
        // takes the lower one.
        const bool large = r.s.Mol.MaxAtmNum > 500;
        if (mulliken) return large ? "    NPRINT=11" : "    NPRINT=10";
        return large ? "    NPRINT=3" : "    NPRINT=2";
    }
    default: return {};
    }
}

// The print level of $FMOPRP, or empty.
std::string PrintLevel(const FmoDeckRun& r) { return ThreeBodyPrintLevel(r, RunPrintLevel(r)); }

}  // namespace

// Writes NGRFMO as ten values per layer. The leading counts are two or three, and the tail pads
// with eight or seven zeros, so a second layer's values begin at element 11. Changing the counts
// without the tail would shift every later element.
void ComposeProcessorGroups(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const FmoRunValues& v = r.v;
    const bool three = f.RadioGroup1.ItemIndex != 0;
    auto counts = [&](int m, int d, int t) {
        // With DFTB the arguments are ignored and the text of Edit6 is repeated: "4" gives "4, 4",
        // or "4, 4, 4" when three-body terms are on.
        if (Dftb(f)) {
            const std::string& n = f.Edit6.Text;
            return three ? n + ", " + n + ", " + n : n + ", " + n;
        }
        return three ? IntToStr(m) + ", " + IntToStr(d) + ", " + IntToStr(t) : IntToStr(m) + ", " + IntToStr(d);
    };
    const std::string first = "    NGRFMO(1)=" + counts(v.GroupsMonomer1, v.GroupsDimer1, v.GroupsTrimer1);
    const char* tail = three ? ", 0, 0,   0, 0, 0, 0, 0" : ", 0, 0, 0,   0, 0, 0, 0, 0";
    if (!TwoLayers(r)) return Add(r, first + tail);
    // The trailing comma carries the list on to the next line, which is indented by 14 to stand
    // under the first value.
    Add(r, first + tail + ",");
    const char* tail2 = three ? ", 0, 0,   0, 0, 0, 0, 0" : ", 0 ,0, 0,   0, 0, 0, 0, 0";
    Add(r, std::string(14, ' ') + counts(v.GroupsMonomer2, v.GroupsDimer2, v.GroupsTrimer2) + tail2);
}

// ---- $CONTRL and the correlation and excited-state groups -------------------------------

void ComposeContrl(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    std::string line = " $CONTRL RUNTYP=" + r.v.RuntypText;
    // One functional at most; the low layer's wins.
    if (NotFirst(f.ComboBox15)) line += " DFTTYP=" + f.ComboBox15.Text;
    else if (NotFirst(f.ComboBox16)) line += " DFTTYP=" + f.ComboBox16.Text;
    line += " NPRINT=-5 ISPHER=" + r.v.IspherText;
    // One box picks either keyword, so CITYP and TDDFT cannot appear together.
    if (At(f.ComboBox22, 1)) line += " CITYP=CIS";
    else if (At(f.ComboBox22, 2)) line += " TDDFT=EXCITE";
    // Item 1 splits the group over two lines: LOCAL ends the first, and MAXIT opens the
    // continuation. Both paths leave the group open for the PP choice below.
    if (f.RadioGroup5.ItemIndex == 1) {
        Add(r, line + " LOCAL=RUEDNBRG");
        line = kNine + Maxit(r);
    } else {
        line += " " + Maxit(r);
    }
    // Every branch must close the group, since nothing after this adds $END. An unlisted index
    // simply leaves PP out.
    switch (f.ComboBox35.ItemIndex) {
    case 1: line += " PP=SBKJC $END"; break;
    case 2: line += " PP=READ $END"; break;
    case 3: line += " PP=MCP $END"; break;
    default: line += " $END";
    }
    Add(r, line);
}

void ComposeRiMp2(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    Add(r, " $MP2 CODE=RIMP2 $END");
    Add(r, " $RIMP2 USEDM=.FALSE. $END");
    // The choice goes by position in the basis list, not by name, so reordering that list changes
    // the result. For example, item 5 with item 2 of ComboBox28 gives "ACCT", and item 4 with item
    // 0 gives "CCD".
    const int basis = f.ComboBox5.ItemIndex;
    const bool triple = basis == 5 || basis == 6 || basis == 8 || basis == 9;
    const bool augmented = At(f.ComboBox28, 2) || At(f.ComboBox28, 3);
    Add(r, std::string(" $AUXBAS CABNAM=") + (augmented ? "A" : "") + (triple ? "CCT" : "CCD") + " $END");
}

// Opens a $MP2 group of its own, as ComposeRiMp2 does, so calling both would put two $MP2 groups
// in the deck.
void ComposeScsMp2(FmoDeckRun& r) { Add(r, " $MP2 SCSPT=SCS $END"); }

namespace {
// The shared tail of $CIS and $TDDFT, closing $END included. The numbers go in as typed, only
// trimmed, without being parsed.
std::string ExcitedStates(const FmoDeckInputs& f) {
    return " MULT=" + f.ComboBox30.Text + " IROOT=" + Trim(f.Edit8.Text) + " NSTATE=" + Trim(f.Edit9.Text) + " $END";
}
}  // namespace

void ComposeCis(FmoDeckRun& r) { Add(r, " $CIS" + ExcitedStates(r.f)); }
void ComposeTddft(FmoDeckRun& r) { Add(r, " $TDDFT" + ExcitedStates(r.f)); }

void ComposeMd(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    if (!Deck(r).HasFemtosecondMd) {
        // A time step of 0.25 fs: four steps per fs of the duration.
        const std::string duration = Trim(f.Edit5.Text);
        // Only this form parses the duration, because it has to multiply it. The throw comes
        // before the first line is added, so a bad entry leaves no half-written $MD group.
        const std::optional<int> fs = ParseInt(duration);
        if (!fs)
            throw std::runtime_error("Make FMO Input: \"MD Duration\" must be a whole number of fs (it reads \"" +
                                     duration + "\").");
        // Widened to 64 bits before the multiplication so that a long duration cannot overflow
        // int; 1000 fs gives 4000 steps.
        Add(r, " $MD DT=2.5E-16 MBT=.TRUE. MBR=.TRUE. NSTEPS=" + std::to_string(int64_t(*fs) * 4));
        std::string line = At(f.ComboBox31, 0) ? "     RSTEMP=.FALSE." : "     RSTEMP=.TRUE.";
        line += " BATHT=" + Trim(f.Edit10.Text);
        const std::string radius = Trim(f.Edit11.Text);
        // The radius is compared as text: "0" leaves DROFF out, but "0.0" would write it.
        if (radius != "0") line += " DROFF=" + radius;
        Add(r, line);
        if (f.CheckBox22.Checked) Add(r, " MODFLU=1");
        return Add(r, " $END");
    }
    // A time step of 1 fs: the duration in fs is the step count.
    Add(r, " $MD DT=1.0E-15 MBT=.TRUE. MBR=.TRUE. NSTEPS=" + Trim(f.Edit5.Text) + " IRATTL(1)=1,1,1");
    std::string line = At(f.ComboBox31, 0) ? "     RSTEMP=.FALSE." : "     RSTEMP=.TRUE.";
    line += " BATHT=" + Trim(f.Edit10.Text);
    const std::string radius = Trim(f.Edit11.Text);
    if (radius != "0") line += " DROFF=" + radius;
    if (f.CheckBox22.Checked) line += " MODFLU=1";
    Add(r, line + " TRJFMT=F15o8");
    Add(r, " $END");
}

// ---- $SYSTEM, $STATPT, $GDDI, $INTGRL, $SCF and $FORCE ---------------------------------------

void ComposeSystem(FmoDeckRun& r) {
    // Short output raises the written memory to at least 20, so 12 becomes 20 and 64 stays 64. The
    // stored value is not changed, and the 20-word tests in ConventionalScf and ComposeFmoprp
    // still see 12.
    const int64_t words = r.v.MemWordsPerCore;
    if (ShortOutput(r.f))
        Add(r, " $SYSTEM MWORDS=" + std::to_string(words > 20 ? words : 20) + " MODIO=3072 $END");
    else
        Add(r, " $SYSTEM MWORDS=" + std::to_string(words) + " $END");
}

void ComposeStatpt(FmoDeckRun& r) {
    if (!r.f.CheckBox20.Checked) return Add(r, " $STATPT NSTEP=200 OPTTOL=1E-4 NPRT=-2 NPUN=-2 $END");
    // Left open, unlike the line above, so that the active atoms fall inside the group.
    Add(r, " $STATPT NSTEP=200 OPTTOL=1E-4 NPRT=-2 NPUN=-2");
    ActiveAtoms(r);
    Add(r, " $END");
}

void ComposeGddi(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    if (!Dftb(f)) return Add(r, " $GDDI NGROUP=" + f.Edit6.Text + " $END");
    // With DFTB the group count is the product of the two boxes: 2 and 16 give 32. It is formed in
    // 64 bits so that it cannot overflow int.
    const int64_t groups = int64_t(IntValue(f.Edit6.Text)) * int64_t(IntValue(f.Edit7.Text));
    Add(r, " $GDDI NGROUP=" + std::to_string(groups) + " $END");
}

// Stored integrals need at least 20 memory words per core, CheckBox21 off, and no DFTB set on a
// deck that asks for direct SCF with DFTB. Failing one of these makes ComposeScf write the direct
// form.
bool ConventionalScf(const FmoDeckRun& r) {
    return r.v.MemWordsPerCore >= 20 && !r.f.CheckBox21.Checked && !(Deck(r).HasDftbDirectScf && Dftb(r.f));
}

// The minus sign is part of the text, so NinticWords must itself not be negative or the deck would
// read "--".
void ComposeIntgrl(FmoDeckRun& r) { Add(r, " $INTGRL NINTIC=-" + std::to_string(r.v.NinticWords) + " $END"); }

void ComposeScf(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const std::string fdd = f.CheckBox20.Checked ? " DIIS=.TRUE. DAMP=.TRUE." : "";
    // The conventional form returns here, so the DIRTHR and CONV boxes act only on a direct SCF.
    if (ConventionalScf(r)) return Add(r, " $SCF DIRSCF=.FALSE. NPUNCH=0" + fdd + Swdiis(f) + " $END");
    std::string line = " $SCF DIRSCF=.TRUE. NPUNCH=0" + fdd + Swdiis(f);
    if (f.CheckBox14.Checked) line += " DIRTHR=1E-9";
    if (f.CheckBox15.Checked) line += " CONV=3E-8";
    Add(r, line + " $END");
}

void ComposeForce(FmoDeckRun& r) {
    Add(r, At(r.f.ComboBox38, 0) ? " $FORCE METHOD=ANALYTIC $END" : " $FORCE METHOD=SEMINUM $END");
}

// ---- $BASIS, $DFTB, $GUESS, the machine comment, $OPTFMO and $DFT ----------------------------

std::string BasisGroupKeyword(const FmoDeckRun& r) { return PlanDeckBasis(r, DataStyleOf(r.f)).Group; }

// HF-3c is left to WritesHf3cBasis and ComposeHf3cBasis, so the two tests are never both true and
// one deck gets one $BASIS group.
bool WritesBasisGroup(const FmoDeckRun& r) {
    const std::string keyword = BasisGroupKeyword(r);
    return !keyword.empty() && keyword != "HF-3c";
}

void ComposeBasis(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const std::string keyword = BasisGroupKeyword(r);
    // Repeats the test of WritesBasisGroup, so a call made without asking first writes nothing.
    if (keyword.empty() || keyword == "HF-3c") return;
    if (keyword != "DFTB") return Add(r, " $BASIS GBASIS=" + keyword + " $END");
    const std::string& set = f.ComboBox34.Text;
    const DeckSteps& deck = Deck(r);
    // The third entry after the first in the DFTB list, on a deck that supports it. It switches
    // off the damping below and adds the LCDFTB line, so the two must follow the same flag.
    const bool rangeSeparated = deck.HasLongDftb && At(f.ComboBox34, 3);
    Add(r, " $BASIS GBASIS=DFTB $END");
    Add(r, " $DFTB");
    std::string line = "   SCC=.TRUE.";
    // Decided by the name of the parameter set: any name containing "3ob" turns the third-order
    // form on.
    line += ContainsText(set, "3ob") ? " DFTB3=.TRUE." : " DFTB3=.FALSE.";
    if (At(f.ComboBox18, 4)) line += " DISP=UFF";
    line += rangeSeparated ? " DAMPXH=.FALSE." : " DAMPXH=.TRUE. DAMPEX=4.00";
    Add(r, line);
    // MODGAM shares the PARAM line, so it is written only when the deck takes PARAM as well.
    if (deck.HasDftbParam) Add(r, "   PARAM=" + set + (deck.HasLongDftb && ShortOutput(f) ? " MODGAM=13" : ""));
    if (rangeSeparated) Add(r, "   LCDFTB=.TRUE. EMU=0.3 ICUT=-1 ITYPMX=-1");
    Add(r, " $END");
}

bool WritesDftb(const FmoDeckRun& r) { return BasisGroupKeyword(r) == "DFTB"; }

void ComposeDftbSk(FmoDeckRun& r) {
    // A reference to the session's own setting, not a copy; the call below works on that field,
    // and the group is written from it afterwards.
    std::string& folder = r.s.Gamess.DFTBParamFolder;
    SelectDftbParamFolder(folder, r.f.ComboBox34.ItemIndex, r.s.Set);
    // Borrows the molecule's work list, so whatever WorkLines held before is overwritten.
    StringList& elements = r.s.Mol.WorkLines;
    elements = DftbElements(r.s.Mol);
    AppendDftbSkGroup(r.DeckLines, elements, folder, r.s.Set.Linux);
}

void ComposeGuess(FmoDeckRun& r) { Add(r, " $GUESS MIX=.TRUE. $END"); }

void ComposeResourceComment(FmoDeckRun& r) {
    // GAMESS treats a line starting with "!" as a comment, so this records the resources without
    // affecting the run.
    Add(r, "!*** NumCPU : " + r.f.Edit7.Text + "  MemPerNode : " + r.f.Edit1.Text + "MB");
}

void ComposeOptfmo(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    // Stays null for an index outside 0 to 2. Then the first two forms below write no group at
    // all, while the last still writes one without a method.
    const char* method = nullptr;
    switch (f.RadioGroup3.ItemIndex) {
    case 0:
    case 2: method = "METHOD=CG NSTEP=200 OPTTOL=1E-4"; break;
    case 1: method = "METHOD=HSSUPD NSTEP=200 OPTTOL=1E-4"; break;
    default: break;
    }
    if (!Deck(r).HasOptfmoBlock && !f.CheckBox20.Checked) {
        if (method) Add(r, std::string(" $OPTFMO ") + method + " $END");
        return;
    }
    // The form with active atoms takes precedence over the block form, so NFGD and IREST are not
    // written with it even for short output.
    if (f.CheckBox20.Checked) {
        if (!method) return;
        Add(r, std::string(" $OPTFMO ") + method);
        ActiveAtoms(r);
        return Add(r, " $END");
    }
    Add(r, " $OPTFMO");
    if (method) Add(r, kNine + method);
    if (ShortOutput(f)) Add(r, kNine + "NFGD=" + IntToStr(f.FragCount) + " IREST=0 NPRICO=5");
    Add(r, " $END");
}

namespace {
bool AnyFunctional(const FmoDeckInputs& f) { return NotFirst(f.ComboBox15) || NotFirst(f.ComboBox16); }
// Items 1 to 3 only. Item 4 of the same box is the UFF dispersion, which ComposeBasis writes into
// $DFTB.
bool Grimme(const FmoDeckInputs& f) { return f.ComboBox18.ItemIndex >= 1 && f.ComboBox18.ItemIndex <= 3; }
}  // namespace

// True in exactly the cases where ComposeDft writes a line, so the two must change together.
bool WantsDft(const FmoDeckRun& r) { return AnyFunctional(r.f) || Grimme(r.f); }

void ComposeDft(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    // The version is the item number plus one: item 2 gives IDCVER=3.
    const std::string dispersion =
        Grimme(f) ? " DC=.TRUE. IDCVER=" + IntToStr(f.ComboBox18.ItemIndex + 1) : std::string();
    // Without a functional only the dispersion correction; never both groups.
    if (!AnyFunctional(f)) {
        if (Grimme(f)) Add(r, " $DFT" + dispersion + " $END");
        return;
    }
    std::string line = At(f.ComboBox17, 0) ? " $DFT SG1=.TRUE." : " $DFT NRAD0=96 NLEB0=302";
    line += dispersion;
    // Depends on CheckBox13 first, the reverse of Swdiis: SWOFF appears without CheckBox12 too,
    // then with the smaller 1E-3.
    if (On(f.CheckBox13)) line += f.CheckBox12.Checked ? " SWOFF=3E-3" : " SWOFF=1E-3";
    Add(r, line + " $END");
}

// ---- solvation and EFP --------------------------------------------------------------------------

void ComposePcm(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const bool smd = At(f.ComboBox2, 2);
    std::string line = " $PCM SOLVNT=" + f.ComboBox1.Text;
    switch (f.ComboBox2.ItemIndex) {
    case 0: line += " IEF=-10"; break;
    case 1: line += " IEF=-3"; break;
    case 2: line += " SMD=.T. IEF=-10"; break;
    default: break;
    }
    // SMD brings its own non-electrostatic terms, so the separate ones are set to 0 whatever the
    // three boxes say.
    if (smd)
        line += " ICOMP=0 ICAV=0 IDISP=0";
    else
        line += " ICOMP=" + f.ComboBox7.Text + " ICAV=" + f.ComboBox8.Text + " IDISP=" + f.ComboBox9.Text;
    // Appended without a separator, so PcmPartialModpar must bring its own leading blank. It wins
    // over the MODPAR=65 of short output, which keeps the keyword from appearing twice.
    if (At(f.ComboBox36, 1)) line += Deck(r).PcmPartialModpar;
    else if (At(f.ComboBox3, 2) && ShortOutput(f)) line += " MODPAR=65";
    if (At(f.ComboBox10, 0)) line += " IFMO=1 $END";
    else if (At(f.ComboBox10, 1)) line += " IFMO=-1 $END";
    else line += " IFMO=2 $END";
    Add(r, line);
    // SMD also does without the cavity radii and tessellation groups that follow.
    if (smd) return;
    Add(r, " $PCMCAV RADII=" + f.ComboBox11.Text + " $END");
    Add(r, " $TESCAV NTSALL=" + f.ComboBox12.Text + " $END");
}

void ComposePcmitr(FmoDeckRun& r) { Add(r, " $PCMITR IMUL=0 RCUT1=9999 RCUT2=9999 $END"); }

void ComposeFmoefp(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const std::string level = At(f.ComboBox32, 0) ? "NLEVEL=2" : "NLEVEL=1";
    Add(r, std::string(" $FMOEFP ") + (f.CheckBox18.Checked ? "IEACAL=1 " : "") + level + " $END");
}

bool WritesHf3cBasis(const FmoDeckRun& r) { return BasisGroupKeyword(r) == "HF-3c"; }
void ComposeHf3cBasis(FmoDeckRun& r) { Add(r, " $BASIS GBASIS=HF-3c $END"); }

// ---- $FMOPRP, $GRID and $DFTBAO ------------------------------------------------------------------

std::vector<int> IsolatedAtoms(const Molecule& m) {
    const int atoms = std::max(m.MaxAtmNum, 0);
    // One entry more than there are atoms, since atom numbers start at 1 and slot 0 stays unused.
    std::vector<char> held(size_t(atoms) + 1, 0);
    // An atom is bonded when its number occurs in ConRec[0]; zeros and numbers out of range are
    // skipped. With an empty ConRec every atom counts as isolated.
    if (!m.ConRec.empty())
        for (int n : m.ConRec[0])
            if (n >= 1 && n <= atoms) held[size_t(n)] = 1;
    std::vector<int> out;
    for (int a = 1; a <= atoms; ++a)
        if (!held[size_t(a)]) out.push_back(a);
    return out;
}

int FirstIsolatedAtom(const Molecule& m) {
    const std::vector<int> isolated = IsolatedAtoms(m);
    // 0 can stand for "none" because atom numbers start at 1.
    return isolated.empty() ? 0 : isolated.front();
}

std::string IsolatedAtomsQuestion(const Molecule& m, const std::vector<int>& atoms) {
    // At most five atoms are named: for seven, the question lists the first five and ends in ",
    // ...", while the count still says 7.
    constexpr size_t kNamed = 5;
    std::string names;
    for (size_t k = 0; k < atoms.size() && k < kNamed; ++k) {
        // Atom numbers start at 1 and AtomElement at 0. An atom beyond the element list is named
        // by its number alone.
        const size_t a = size_t(atoms[k] - 1);
        names += (k ? ", #" : "#") + IntToStr(atoms[k]) +
                 (a < m.AtomElement.size() ? " (" + m.AtomElement[a].str() + ")" : std::string());
    }
    if (atoms.size() > kNamed) names += ", ...";
    const std::string count = atoms.size() == 1 ? "1 isolated atom" : IntToStr(int(atoms.size())) + " isolated atoms";
    return "Do you want to force FMO to use isolated atom(s)?\r\n" + count + ": " + names;
}

void ComposeFmoprp(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const FmoRunValues& v = r.v;
    Add(r, " $FMOPRP");
    if (At(f.ComboBox37, 1) || At(f.ComboBox37, 2))
        Add(r, std::string(At(f.ComboBox37, 1) ? "    NLCMO(1)=13, " : "    NLCMO(1)=15, ") + f.Edit13.Text + ", " +
                   f.Edit14.Text);
    const std::vector<int> isolated = IsolatedAtoms(r.s.Mol);
    const bool pcm = f.CheckBox8.Checked;
    // Exactly one MODPAR line at most comes out of this chain. With solvation the value is the
    // plain one plus 8192: 13 becomes 8205 and 1033 becomes 9225.
    if (!Deck(r).HasOutputModpar) {
        if (pcm && At(f.ComboBox36, 1)) Add(r, "    MODPAR=8205");
    } else if (At(f.ComboBox39, 0)) {
        Add(r, pcm ? "    MODPAR=8205" : "    MODPAR=13");
    } else if (At(f.ComboBox39, 1)) {
        Add(r, pcm ? "    MODPAR=9225" : "    MODPAR=1033");
    }
    // Asks the user while the deck is being written, and only when isolated atoms exist. Any
    // answer but Yes leaves the line out.
    if (!isolated.empty() &&
        r.s.prompt().Confirm("TOKBottomDlg4", IsolatedAtomsQuestion(r.s.Mol, isolated)) == Answer::Yes)
        Add(r, "    PRTDST(3)=0.3");
    if (NotFirst(f.ComboBox4) || NotFirst(f.ComboBox13) || At(f.ComboBox3, 4)) Add(r, "    MODORB=3");
    // The same limit of 20 as in ConventionalScf; keep them equal, or the buffer and thresholds
    // here would no longer match the SCF form.
    const bool bigMemory = v.MemWordsPerCore >= 20;
    if (bigMemory) {
        int buffer = NaodirFor(f.ComboBox5.Text);
        // Two layers: the smaller buffer of the two basis sets.
        if (TwoLayers(r)) buffer = std::min(buffer, NaodirFor(f.ComboBox14.Text));
        Add(r, "    NAODIR=" + IntToStr(buffer));
    }
    if (f.ComboBox4.Text == "DFT" || f.ComboBox13.Text == "DFT" || v.RobustScf) Add(r, "    MAXIT=50");
    // Little memory decides first, and CheckBox21 matters only above the limit. Both MCONV lines
    // below use the same value.
    const std::string mconv = !bigMemory ? "785" : f.CheckBox21.Checked ? "768" : "17";
    if (f.CheckBox11.Checked) Add(r, "    NCVSCF=2 MCONV(2)=" + mconv);
    if (f.CheckBox12.Checked) Add(r, "    MCONV(4)=" + mconv);
    ComposeProcessorGroups(r);
    // Pair analyses need two fragments, so a one-fragment run ignores both boxes.
    const bool pairs = r.s.Fmo.NumFrag >= 2;
    if (f.CheckBox2.Checked && pairs) Add(r, "    IPIEDA=1");
    if (f.CheckBox23.Checked && pairs) Add(r, At(f.ComboBox40, 0) ? "    MODPAN=33" : "    MODPAN=1");
    switch (f.ComboBox41.ItemIndex) {
    case 1: Add(r, "    MODPRP=20 GRDPAD(1)=2.0"); break;
    case 2: Add(r, "    MODPRP=52 GRDPAD(1)=2.0"); break;
    case 3: Add(r, "    MODPRP=148 GRDPAD(1)=2.0"); break;
    default: break;
    }
    // An empty level means no line, so GAMESS keeps its own default.
    if (const std::string print = PrintLevel(r); !print.empty()) Add(r, print);
    if (pcm && At(f.ComboBox10, 2)) Add(r, "    NPCMIT=2");
    Add(r, " $END");
}

bool MultilayerThreeBody(const FmoDeckRun& r) {
    return r.s.Fmo.NumFrag >= 2 && r.f.RadioGroup1.ItemIndex == 1 && TwoLayers(r);
}

std::string ThreeBodyPrintLevel(const FmoDeckRun& r, std::string level) {
    if (level.empty() || !MultilayerThreeBody(r)) return level;
    const size_t at = level.find("NPRINT=");
    // The 7 skips the length of "NPRINT=". A level without the keyword, or with a number that does
    // not parse, comes back unchanged.
    const std::optional<int> n = at == std::string::npos ? std::nullopt : ParseInt(Trim(level.substr(at + 7)));
    // Clears only the 8: 9 becomes 1 and 11 becomes 3, while 2 stays 2. The text before the
    // keyword is kept, so the indentation survives.
    if (n && (*n & 8)) level = level.substr(0, at) + "NPRINT=" + IntToStr(*n & ~8);
    return level;
}

void ComposeElmom(FmoDeckRun& r) { Add(r, " $ELMOM IEMOM=0 $END"); }

void ComposeGrid(FmoDeckRun& r) {
    Add(r, " $GRID SIZE=0.2 XVEC(1)=1 YVEC(2)=1 ZVEC(3)=1 $END");
    // Written empty, and only when a DFTB set is chosen.
    if (Dftb(r.f)) Add(r, " $DFTBAO $END");
}

}  // namespace vx
