/*
 * Builds a GAMESS FMO input file from the dialog's controls and the session's model and fragments.
 * WriteFmoDeck first runs the checks that can refuse or need a yes from the user, then asks for a
 * path, derives the shared run values and walks a table of groups. A row's condition decides
 * whether its composer runs on the common FmoDeckRun, which collects the lines in memory, so an
 * error while composing leaves no file. Atoms that are virtual sites are left out, and DeckAtom
 * maps model numbers to deck numbers. Messages about the finished deck follow the write.
 */
#include "fmo/deck/FmoInputWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "common/FileText.h"
#include "common/Prompts.h"
#include "fmo/deck/FmoDeckDataGroups.h"
#include "fmo/deck/FmoDeckFragmentGroups.h"
#include "fmo/deck/FmoDeckMethodGroups.h"
#include "fmo/deck/FmoInputLimits.h"
#include "fmo/deck/DeckInputs.h"
#include "fmo/fragments/AtomLists.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "io/LoadState.h"
#include "model/BondRule.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

// Above this many millions of words per core NINTIC no longer fits 64 bits.
constexpr double kMaxWordsPerCore = 9.0e12;

std::string FieldMessage(const EditCtl& e, const char* what) {
    return "Make FMO Input: \"" + e.Caption + "\" must be " + what + " (it reads \"" + e.Text + "\").";
}

// Elements from scandium on whose presence makes the basis spherical: the
// two-letter symbols in mixed and upper case, the one-letter ones once.
bool NeedsSphericalBasis(std::string_view symbol) {
    static constexpr std::array<std::string_view, 51> kSymbols = {
        "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb",
        "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe",
        "Cs", "Ba", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn"};
    // The upper-case form is tried for two-letter symbols, so "Fe" and "FE" match but "fe" does
    // not.
    for (std::string_view e : kSymbols)
        if (symbol == e || (e.size() == 2 && symbol == UpperCase(e))) return true;
    return false;
}

// ---- conditions of the group table ----------------------------------------------------

bool Always(const FmoDeckRun&) { return true; }
// Shorthand for the deck steps that rows such as $FORCE, $GRID and $PDB test before they look at
// the controls.
const DeckSteps& Deck(const FmoDeckRun& r) { return r.f.Deck; }
bool Index(const ComboBoxCtl& c, int i) { return c.ItemIndex == i; }

// Table order is the order of the groups in the deck. The conditions read the controls when they
// are called, not when the table is built, so this one static table serves repeated runs.
const std::vector<FmoGroupRow>& Rows() {
    using R = const FmoDeckRun&;
    static const std::vector<FmoGroupRow> rows = {
        {2, "$CONTRL", Always, ComposeContrl},
        {3, "$MP2 $RIMP2 $AUXBAS",
         [](R r) { return Index(r.f.ComboBox21, 1) && r.f.CheckBox19.Checked && Index(r.f.ComboBox4, 0); },
         ComposeRiMp2},
        {4, "$MP2 (SCS)", [](R r) { return Index(r.f.ComboBox21, 2); }, ComposeScsMp2},
        {5, "$CIS", [](R r) { return Index(r.f.ComboBox22, 1) || Index(r.f.ComboBox24, 1); }, ComposeCis},
        {6, "$TDDFT", [](R r) { return Index(r.f.ComboBox22, 2) || Index(r.f.ComboBox24, 2); }, ComposeTddft},
        {7, "$MD", [](R r) { return Index(r.f.ComboBox3, 3); }, ComposeMd},
        {8, "$SYSTEM", Always, ComposeSystem},
        {9, "$STATPT", [](R r) { return r.v.RuntypText == "OPTIMIZE"; }, ComposeStatpt},
        {10, "$GDDI", Always, ComposeGddi},
        {11, "$INTGRL", ConventionalScf, ComposeIntgrl},
        {12, "$SCF", Always, ComposeScf},
        {13, "$FORCE", [](R r) { return Deck(r).HasForce && Index(r.f.ComboBox3, 4); }, ComposeForce},
        {14, "$BASIS", WritesBasisGroup, ComposeBasis},
        {14, "$DFTBSK", [](R r) { return Deck(r).HasDftbSk && WritesDftb(r); }, ComposeDftbSk},
        {15, "$GUESS", [](R r) { return Index(r.f.ComboBox4, 2) || Index(r.f.ComboBox13, 2); }, ComposeGuess},
        {16, "resource comment", Always, ComposeResourceComment},
        {17, "$OPTFMO", [](R r) { return r.v.RuntypText == "OPTFMO"; }, ComposeOptfmo},
        {18, "$DFT", WantsDft, ComposeDft},
        {19, "$PCM $PCMCAV $TESCAV", [](R r) { return r.f.CheckBox8.Checked; }, ComposePcm},
        {20, "$PCMITR", [](R r) { return !r.f.CheckBox9.Checked; }, ComposePcmitr},
        {21, "$FMOEFP", [](R r) { return r.f.CheckBox18.Enabled; }, ComposeFmoefp},
        {22, "$BASIS (HF-3c)", WritesHf3cBasis, ComposeHf3cBasis},
        {23, "$FMOPRP", Always, ComposeFmoprp},
        {23, "$ELMOM", MultilayerThreeBody, ComposeElmom},
        {24, "$GRID", [](R r) { return Deck(r).HasGrid && !Index(r.f.ComboBox41, 0); }, ComposeGrid},
        {25, "$FMO", Always, ComposeFmoGroup},
        {26, "$FMOLMO",
         [](R r) {
             // This condition and the one of the $FMOHYB row are exact opposites once RadioGroup5
             // is 0, so one of the two groups is written and not both. Change them together.
             return r.f.RadioGroup5.ItemIndex == 0 && (!Index(r.f.ComboBox34, 0) || Index(r.f.ComboBox5, 9));
         },
         ComposeHybridOrbitalGroup},
        {26, "$FMOHYB",
         [](R r) {
             return r.f.RadioGroup5.ItemIndex == 0 && Index(r.f.ComboBox34, 0) && !Index(r.f.ComboBox5, 9);
         },
         ComposeHybridOrbitalGroup},
        // With AFO the charges of the fractioned bonds (AFOCharge, one per
        // FMOBND_List entry) are found here; no line is written.
        {26, "AFO charges", [](R r) { return r.f.RadioGroup5.ItemIndex == 1; }, ComposeAfoCharges},
        {27, "$FMOBND", [](R r) { return r.s.Fmo.NumFrag >= 2; }, ComposeFmoBndGroup},
        {28, "$DATA", Always, ComposeDataGroup},
        {29, "$ECP", [](R r) { return !r.f.Edit12.Text.empty() && Index(r.f.ComboBox35, 2); }, ComposeCorePotential},
        {29, "$MCP", [](R r) { return !r.f.Edit12.Text.empty() && Index(r.f.ComboBox35, 3); }, ComposeCorePotential},
        {30, "$FMOXYZ", Always, ComposeFmoxyz},
        // Without the model's own PDB lines the composer stops the run: $FMO
        // already points its segments at this copy.
        {31, "$PDB",
         [](R r) {
             // Four conditions must hold together: the deck supports the group, the box is ticked,
             // there are at least two fragments and ComboBox40 stands at 2.
             return Deck(r).HasPdb && r.f.CheckBox23.Checked && r.s.Fmo.NumFrag >= 2 && Index(r.f.ComboBox40, 2);
         },
         ComposePdbCopy},
        {32, "$EFRAG",
         [](R r) { return !r.f.EFPWaterLines.empty() && r.f.EFPWaterLines.size() % 3 == 0; }, ComposeEfrag},
    };
    return rows;
}

// A member atom of a fragment outside the model (edited since the
// definition) or not a number: the message, else empty.
std::string MemberOutsideModel(const Session& s) {
    // WriteFmoDeck relies on this check when it later turns member texts into indices without
    // testing them again. The first bad member ends the search, and fragments are counted from 1
    // in the message.
    const int atoms = s.Mol.MaxAtmNum;
    for (size_t fr = 0; fr < s.Fmo.FMO_Frag.size(); ++fr)
        for (const std::string& m : s.Fmo.FMO_Frag[fr]) {
            const std::optional<int> n = ParseInt(m);
            if (!n || *n < 1 || *n > atoms)
                return "Make FMO Input: fragment " + IntToStr(int(fr + 1)) + " holds the atom \"" + m +
                       "\", which the model (" + IntToStr(atoms) +
                       " atoms) does not have. Define the fragments again.";
        }
    return {};
}

// The separator is added once the text is no longer empty, so a single name comes out without a
// comma.
std::string Joined(const StringList& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

// ---- the deck's atom numbers ----------------------------------------------------------------

std::vector<int> DeckAtomNumbers(const Molecule& m) {
    // An empty result means that the model has no virtual sites and the deck uses the model's own
    // numbers. Otherwise there is one entry per atom, with 0 for a site: if the fourth of five
    // atoms is a site, the result is 1, 2, 3, 0, 4. The min keeps the loop inside AtomElement when
    // MaxAtmNum is larger.
    const size_t n = std::min(size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size());
    std::vector<int> deck;
    int next = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool site = VirtualSiteElement(m.AtomElement[i]);
        // The first site starts the map, and the atoms before it are filled in with their
        // unchanged numbers.
        if (site && deck.empty()) {
            deck.resize(i);
            for (size_t k = 0; k < i; ++k) deck[k] = int(k) + 1;
        }
        if (!site) ++next;
        // The test of `site` is needed for a site at index 0: the resize above then leaves the map
        // empty, yet its 0 must still be stored.
        if (!deck.empty() || site) deck.push_back(site ? 0 : next);
    }
    return deck;
}

int DeuteriumCount(const Molecule& m) {
    const size_t n = std::min(size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size());
    int k = 0;
    // The bool counts as 0 or 1 in the sum.
    for (size_t i = 0; i < n; ++i) k += DeuteriumElement(m.AtomElement[i]);
    return k;
}

// Gives no lines when the model has neither virtual sites nor deuterium. Sites are counted as the
// zeros in DeckAtom, so the map must be filled first.
StringList LeftOutRemark(const FmoDeckRun& run) {
    StringList lines;
    const auto sites = std::count(run.DeckAtom.begin(), run.DeckAtom.end(), 0);
    if (sites > 0)
        lines.push_back("! " + IntToStr(int64_t(sites)) + (sites == 1 ? " virtual site" : " virtual sites") +
                        " of the model (extra points of waters, lone pairs, Drude particles) left out;");
    if (sites > 0) lines.push_back("! the atoms of this deck are numbered without them.");
    if (const int d = DeuteriumCount(run.s.Mol))
        lines.push_back("! " + IntToStr(d) + (d == 1 ? " deuterium atom" : " deuterium atoms") +
                        " written as H (nuclear charge 1; isotope masses go in $MASS).");
    return lines;
}

// A result of 0 marks a virtual site, which callers must leave out. With no map, or for a number
// outside it, the atom number comes back unchanged.
int DeckNumber(const FmoDeckRun& run, int atom) {
    if (run.DeckAtom.empty() || atom < 1 || size_t(atom) > run.DeckAtom.size()) return atom;
    return run.DeckAtom[size_t(atom - 1)];
}

// Renumbers an entry by expanding its runs, mapping the atoms and packing them again. With atom 4
// a virtual site, "3 -6 0" expands to 3, 4, 5, 6 and maps to 3, 4, 5.
std::string DeckIndatEntry(const FmoDeckRun& run, const std::string& entry) {
    if (run.DeckAtom.empty()) return entry;
    // The entry's members: a number, or a run from the number before to a
    // negated last; 0 closes it.
    std::vector<int> members;
    std::istringstream fields(entry);
    for (std::string field; fields >> field;) {
        const std::optional<int> v = ParseInt(field);
        if (!v || *v == 0) break;
        // A negative number with nothing before it has no start for a run, so it is taken as a
        // single atom.
        if (*v > 0 || members.empty()) {
            members.push_back(std::abs(*v));
            continue;
        }
        // The run begins one after the last member, since that member is already in the list.
        for (int a = members.back() + 1; a <= -*v; ++a) members.push_back(a);
    }
    std::vector<int> deck;
    deck.reserve(members.size());
    for (const int a : members)
        if (const int d = DeckNumber(run, a)) deck.push_back(d);
    return IndatEntry(deck);
}

// ---- derived values ---------------------------------------------------------------------

std::optional<FmoResources> ReadFmoResources(const FmoDeckInputs& f, std::string& why) {
    // The first field that fails sets `why` and ends the reading. On success `why` is not touched,
    // so the caller has to pass it in empty.
    FmoResources r;
    const std::optional<double> memory = ParseFloat(f.Edit1.Text);
    // The finite test is separate because infinity would pass the comparison with 0.
    if (!memory || !std::isfinite(*memory) || *memory <= 0) {
        why = FieldMessage(f.Edit1, "a number above 0");
        return std::nullopt;
    }
    const std::optional<double> cores = ParseFloat(f.Edit7.Text);
    if (!cores || !std::isfinite(*cores) || *cores <= 0) {
        why = FieldMessage(f.Edit7, "a number above 0");
        return std::nullopt;
    }
    const std::optional<int> nodes = ParseInt(f.Edit6.Text);
    if (!nodes || *nodes <= 0) {
        why = FieldMessage(f.Edit6, "a whole number above 0");
        return std::nullopt;
    }
    // The same quotient that MemWordsPerCoreFor rounds. At the limit, 9.0e12 times the 1,000,000
    // of NinticWordsFor is 9.0e18, just under the 64-bit maximum of about 9.22e18.
    if (*memory * 0.9 / (*cores * 8.0) >= kMaxWordsPerCore) {
        why = FieldMessage(f.Edit1, "a memory this program can count");
        return std::nullopt;
    }
    r.MemoryPerNode = *memory;
    r.CoresPerNode = *cores;
    r.Nodes = *nodes;
    return r;
}

std::string IspherTextFor(const FmoDeckInputs& f, const Molecule& m) {
    // Either basis choice at index 3 or above settles the answer without looking at the elements.
    if (f.ComboBox5.ItemIndex >= 3 || f.ComboBox14.ItemIndex >= 3) return "1";
    const size_t n = std::min(size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size());
    // One matching atom is enough to switch the whole deck to "1".
    for (size_t i = 0; i < n; ++i)
        if (NeedsSphericalBasis(m.AtomElement[i])) return "1";
    return "-1";
}

std::string RuntypTextFor(const FmoDeckInputs& f) {
    // Outside index 2 the text of the control itself becomes the run type, so changing the items
    // of ComboBox3 changes the deck.
    if (f.ComboBox3.ItemIndex != 2) return f.ComboBox3.Text;
    // The result decides between two table rows: "OPTIMIZE" brings in $STATPT and "OPTFMO" brings
    // in $OPTFMO.
    if (f.RadioGroup3.ItemIndex == 2) return f.StdOptimizerAccepted ? "OPTIMIZE" : "OPTFMO";
    return "OPTFMO";
}

// Takes 90 % of the node's memory, shares it among the cores and divides by 8 bytes a word. Memory
// 64000 with 16 cores gives 57600 / 128 = 450 million words.
int64_t MemWordsPerCoreFor(double memoryPerNode, double coresPerNode) {
    // nearbyint rounds halves to the even neighbour in the default mode.
    return int64_t(std::nearbyint(memoryPerNode * 0.9 / (coresPerNode * 8.0)));
}

int64_t NinticWordsFor(int64_t memWordsPerCore) {
    // Keeps 20 million words back, with a floor of one million: 450 gives 430,000,000 and 15 gives
    // 1,000,000. The limit checked in ReadFmoResources keeps the product within 64 bits.
    return (memWordsPerCore - 20 > 1 ? memWordsPerCore - 20 : 1) * 1000000;
}

// Caps the node count at the bound and then raises the result to at least 1, in that order,
// because an empty layer gives a bound of 0.
int GroupCountFor(int nodes, double bound) {
    double x = nodes;
    if (x > bound) x = bound;
    if (x <= 1) x = 1;
    return int(std::nearbyint(x));
}

FmoRunValues DeriveFmoValues(const FmoDeckInputs& f, const Session& s, const FmoResources& r) {
    FmoRunValues v;
    v.IspherText = IspherTextFor(f, s.Mol);
    v.RuntypText = RuntypTextFor(f);
    // Layers other than 1 and 2 are counted in neither total; WriteFmoDeck compares the sum with
    // NumFrag to warn about them.
    for (int layer : s.Fmo.FMO_FragLayer) {
        if (layer == 1) ++v.LowLayerFragCount;
        if (layer == 2) ++v.HighLayerFragCount;
    }
    v.MemWordsPerCore = MemWordsPerCoreFor(r.MemoryPerNode, r.CoresPerNode);
    v.NinticWords = NinticWordsFor(v.MemWordsPerCore);
    // Held as doubles so that the thirds keep their fraction until GroupCountFor rounds. With 16
    // nodes and 10 fragments the bounds are 3.33, 13.33 and 40, which give 3, 13 and 16 groups.
    const double l1 = v.LowLayerFragCount, l2 = v.HighLayerFragCount;
    v.GroupsMonomer1 = GroupCountFor(r.Nodes, l1 / 3);
    v.GroupsDimer1 = GroupCountFor(r.Nodes, 4 * l1 / 3);
    v.GroupsTrimer1 = GroupCountFor(r.Nodes, 12 * l1 / 3);
    v.GroupsMonomer2 = GroupCountFor(r.Nodes, l2 / 3);
    v.GroupsDimer2 = GroupCountFor(r.Nodes, 4 * l2 / 3);
    v.GroupsTrimer2 = GroupCountFor(r.Nodes, 12 * l2 / 3);
    // CheckBox13 counts only while it is enabled, so a tick left in a greyed box has no effect.
    v.RobustScf = f.CheckBox11.Checked || f.CheckBox12.Checked || (f.CheckBox13.Checked && f.CheckBox13.Enabled) ||
                  f.CheckBox14.Checked || f.CheckBox15.Checked;
    return v;
}

// ---- the group table ----------------------------------------------------------------------

const std::vector<FmoGroupRow>& FmoGroupRows55() { return Rows(); }

// Tests the conditions without composing anything, so the names show what a run would include.
StringList FmoGroupsFor(const FmoDeckRun& run) {
    StringList names;
    for (const FmoGroupRow& row : FmoGroupRows55())
        if (row.When(run)) names.push_back(row.Name);
    return names;
}

// ---- the fragments' electrons --------------------------------------------------------------

std::vector<ElectronMismatch> ElectronMismatches(const StringList& electrons, const std::vector<int>& charges,
                                                 int openFragment, int openMultiplicity) {
    std::vector<ElectronMismatch> bad;
    // Stops at the end of the shorter list, so a fragment lacking either a count or a charge is
    // not judged.
    for (size_t i = 0; i < electrons.size() && i < charges.size(); ++i) {
        const int fragment = int(i + 1), e = StrToIntDef(electrons[i], 0), q = charges[i];
        const int mult = fragment == openFragment ? openMultiplicity : 1;
        // The electrons left after the charge must cover the unpaired ones, and the rest must pair
        // up. With count 40, charge 1 and multiplicity 1, 39 electrons leave an odd rest and are
        // reported; multiplicity 2 leaves 38, which fits.
        const long long unpaired = mult - 1, held = (long long)e - q;
        if (held < unpaired || (held - unpaired) % 2 != 0) bad.push_back({fragment, int(held), q, mult});
    }
    return bad;
}

std::string ElectronMismatchList(const std::vector<ElectronMismatch>& bad, const std::string& separator) {
    constexpr size_t kNamed = 5;
    std::string text;
    // At most five fragments are spelled out so that the message box stays readable; seven
    // mismatches end in "... and 2 more".
    for (size_t i = 0; i < bad.size() && i < kNamed; ++i)
        text += (i ? separator : "") + "Fragment #" + IntToStr(bad[i].Fragment) + " : " +
                IntToStr(bad[i].Electrons) + " electrons, charge " + IntToStr(bad[i].Charge) + ", multiplicity " +
                IntToStr(bad[i].Multiplicity);
    if (bad.size() > kNamed) text += separator + "... and " + IntToStr(int(bad.size() - kNamed)) + " more";
    return text;
}

std::string ElectronMismatchQuestion(const std::vector<ElectronMismatch>& bad) {
    const std::string which = bad.size() == 1 ? "1 fragment do not fit its charge and multiplicity"
                                              : IntToStr(int(bad.size())) +
                                                    " fragments do not fit their charges and multiplicities";
    return "GAMESS will stop on this input: the electrons of " + which + ".\n\n" + ElectronMismatchList(bad, "\n") +
           "\n\nA singlet needs an even number of electrons. Missing hydrogen atoms or a wrong fragment "
           "charge make the count odd.\n\nWrite the FMO input file anyway?";
}

// Converts the electron counts of the fragment definition into those GAMESS arrives at. First the
// extra electron of the bond atoms is taken off, then one electron moves across each listed bond.
// Counts of 31 and 41 joined by one bond, with one flagged atom on either side, become 30 and 40,
// then 29 and 41.
StringList GamessFragmentElectrons(const StringList& counted, const Session& s) {
    const FmoState& fmo = s.Fmo;
    const int n = s.Mol.MaxAtmNum;
    const std::vector<char> inA = AtomFlags(fmo.List_A, n), inB = AtomFlags(fmo.List_B, n);
    const std::vector<char> initA = AtomFlags(fmo.List_InitA, n), initB = AtomFlags(fmo.List_InitB, n);
    // Indexed by atom number from 1, hence the extra slot. The value is the fragment number from
    // 1, and 0 means that the atom belongs to no counted fragment.
    std::vector<size_t> fragmentOf(size_t(std::max(n, 0)) + 1, 0);
    std::vector<long long> count(counted.size(), 0);
    for (size_t k = 0; k < counted.size(); ++k) {
        count[k] = StrToIntDef(counted[k], 0);
        // Fragments beyond the member lists keep their plain count.
        if (k >= fmo.FMO_Frag.size()) continue;
        // The definition's count gives every BDA and BAA one electron.
        for (const std::string& a : fmo.FMO_Frag[k])
            if (const int v = CanonicalAtom(a, n)) {
                fragmentOf[size_t(v)] = k + 1;
                // Atoms flagged in either initial list are exempt from the correction.
                if ((inA[size_t(v)] || inB[size_t(v)]) && !initA[size_t(v)] && !initB[size_t(v)]) --count[k];
            }
    }
    const auto fragmentOfAtom = [&](std::string_view text) -> size_t {
        const std::optional<int> a = ParseInt(Trim(text));
        return a && *a >= 1 && *a <= n ? fragmentOf[size_t(*a)] : 0;
    };
    for (const std::string& entry : fmo.FMOBND_List) {
        // The first atom fills the first ten characters, so an entry no longer than that has no
        // second atom.
        if (entry.size() <= 10) continue;
        const size_t from = fragmentOfAtom(std::string_view(entry).substr(0, 10));
        const size_t to = fragmentOfAtom(std::string_view(entry).substr(10));
        // Nonzero values come from the loop over `counted`, so both indices below lie inside
        // `count`.
        if (!from || !to) continue;
        // The fragment of the entry's first atom loses the electron and that of the second gains
        // it; a bond inside one fragment cancels out.
        --count[from - 1];
        ++count[to - 1];
    }
    StringList out;
    out.reserve(count.size());
    for (const long long c : count) out.push_back(IntToStr(int64_t(c)));
    return out;
}

// Fills `accepted` even when the answer is no. An empty list returns true without a question, so
// after a true result a non-empty list means that the user agreed to the mismatches.
bool FragmentElectronsAccepted(FmoDeckInputs& f, bool openShellFragment, std::vector<ElectronMismatch>& accepted) {
    Session& s = f.session();
    const OpenShellFragment open = openShellFragment ? FmoOpenShellFragment(f) : OpenShellFragment{};
    accepted = ElectronMismatches(GamessFragmentElectrons(f.FMO_Electrons, s), s.Fmo.FMO_Charge, open.Fragment,
                                  open.Multiplicity);
    return accepted.empty() || s.prompt().Ask(ElectronMismatchQuestion(accepted)) == Answer::Yes;
}

// ---- the run --------------------------------------------------------------------------------

void MakeFmoInput(FmoDeckInputs& f) {
    WriteFmoDeck(f, FmoGroupRows55(), true);
}

void WriteFmoDeck(FmoDeckInputs& f, const std::vector<FmoGroupRow>& rows, bool openShellFragment) {
    Session& s = f.session();
    FmoState& fmo = s.Fmo;
    // Every number and every member atom is checked before anything changes.
    std::string why;
    const std::optional<FmoResources> resources = ReadFmoResources(f, why);
    // The checks form a chain in which the first reason wins; later ones are skipped once `why` is
    // set.
    if (why.empty()) why = MemberOutsideModel(s);
    if (why.empty()) why = FmoBondOutsideModel(s);
    // FMO/FDD names the active fragments' atoms; without any the deck is invalid.
    if (why.empty() && f.CheckBox20.Checked && fmo.FMO_ActiveFragList.empty())
        why = "WARNING: No Active Fragment is defined.";
    if (why.empty()) why = BasisStyleRefusal(f, s);
    if (why.empty())
        if (const StringList refused = InputLimitsHolding(f, LimitKind::Refused); !refused.empty()) why = refused[0];
    // Testing `resources` as well guards the dereference further down.
    if (!resources || !why.empty()) {
        s.prompt().Message(why);
        return;
    }
    // A pair GAMESS's input check stops on, which a newer GAMESS may run: the user says.
    const StringList limits = InputLimitsHolding(f, LimitKind::Asked);
    if (!limits.empty() && s.prompt().Ask(InputLimitQuestion(limits)) != Answer::Yes) return;
    // A deck GAMESS refuses for its fragments' electrons only when the user says so.
    std::vector<ElectronMismatch> mismatches;
    // Asked before the file dialog, so a no here costs the user no file choice.
    if (!FragmentElectronsAccepted(f, openShellFragment, mismatches)) return;

    // 1.-2. The file.
    const std::string base = std::filesystem::path(s.Load.CurrentFileName).stem().string();
    // Proposes the loaded file's name without its extension, in the folder used last.
    const std::string path = SaveFileNameAskingOverwrite(s.prompt(), "Save As FMO (GAMESS) input file",
                                                         "Gamess input file ( *.inp )|*.inp",
                                                         InFolder(s.Set.Gamess, base), "inp");
    // An empty path ends the run before settings or fragment layers change.
    if (path.empty()) return;
    // 3.-4.
    s.Set.Gamess = std::filesystem::path(path).parent_path().string();

    // 5. The layer of every atom: "2" for the members of layer-2 fragments.
    const size_t atoms = size_t(std::max(s.Mol.MaxAtmNum, 0));
    fmo.AtomFragLayer.assign(atoms, "1");
    // ParseInt is dereferenced and used as an index without a test because MemberOutsideModel has
    // refused members that are not numbers or lie outside the model.
    for (size_t fr = 0; fr < fmo.FMO_FragLayer.size() && fr < fmo.FMO_Frag.size(); ++fr)
        if (fmo.FMO_FragLayer[fr] == 2)
            for (const std::string& m : fmo.FMO_Frag[fr]) fmo.AtomFragLayer[size_t(*ParseInt(m) - 1)] = "2";

    // 6.-9.
    FmoDeckRun run{s, f, DeriveFmoValues(f, s, *resources), {}};
    // Must be set before the composers run, since DeckNumber and DeckIndatEntry would otherwise
    // return the model's numbers.
    run.DeckAtom = DeckAtomNumbers(s.Mol);
    if (!run.DeckAtom.empty()) {
        const auto sites = std::count(run.DeckAtom.begin(), run.DeckAtom.end(), 0);
        s.log.Add("Make FMO Input : " + IntToStr(int64_t(sites)) +
                  (sites == 1 ? " virtual site" : " virtual sites") +
                  " (extra points of waters, lone pairs, Drude particles) left out of the deck; its atoms are "
                  "numbered without them.");
    }
    if (const int d = DeuteriumCount(s.Mol))
        s.log.Add("Make FMO Input : " + IntToStr(d) + (d == 1 ? " deuterium atom (D)" : " deuterium atoms (D)") +
                  " written as H, nuclear charge 1.");
    // A warning that does not stop the run: ten fragments with one in layer 3 count 9 against 10.
    if (run.v.LowLayerFragCount + run.v.HighLayerFragCount != fmo.NumFrag)
        s.prompt().Message("WARNING: Check the fragment layer setting.");
    if (f.CheckBox24.Checked && FmoTwoLayerDeck(run))
        s.log.Add("Make FMO Input : " + std::string(kApOneLayerOnly) + " This two-layer deck is written without AP.");

    // 10.-12.
    run.DeckLines.push_back("!*** FMO " + s.Set.FMOVersion + " (Gamess) INPUT generated by " + ProgramTitle + " ***");
    StringList notBuilt;
    try {
        for (const FmoGroupRow& row : rows) {
            // Conditions are evaluated inside the try block too, so an exception from one of them
            // also ends the run without a deck.
            if (!row.When(run)) continue;
            // A row may have no composer; its name is collected and logged instead of failing the
            // run.
            if (row.Compose) row.Compose(run);
            else notBuilt.push_back(row.Name);
        }
    } catch (const std::exception& e) {
        // A number a group needs did not convert: no deck.
        s.prompt().Message(e.what());
        return;
    }
    run.DeckLines.push_back("       ");
    if (!notBuilt.empty())
        s.log.Add("Make FMO Input : not built yet, left out of the deck: " + Joined(notBuilt));

    // 13. One piece, LF line ends; an old file stays whole when this fails.
    if (!SaveLines(path, run.DeckLines, "\n")) {
        s.log.Add("The FMO input file could not be written: " + path);
        s.prompt().Message("The FMO input file could not be written: " + path);
        return;
    }
    // Held back until the save has succeeded, as the text says that the deck was written.
    for (const std::string& limit : limits)
        s.log.Add("### Make FMO Input : written as asked, though " + limit + " ###");
    // These notes neither refuse nor ask, so they are looked up here for the first time.
    for (const std::string& note : InputLimitsHolding(f, LimitKind::Noted)) s.log.Add(note);
    if (!mismatches.empty())
        s.log.Add("### Make FMO Input : written as asked, though GAMESS will stop on " +
                  ElectronMismatchList(mismatches, "; ") + " ###");
    // The distance check follows the write, so that its "Done." never
    // stands before a deck that could not be written.
    CheckInteratomicDistance(s);

    // 14. Fractioned bonds whose BDA has no built-in hybrid orbitals: one
    // message a run.
    bool askForOrbitals = false;
    if (f.RadioGroup5.ItemIndex == 0)
        for (const std::string& mark : s.Mol.FragMarkB)
            if (!mark.empty() && mark != "C" && mark != "S") {
                s.log.Add("### Unsupported FMO BND : " + mark);
                askForOrbitals = true;
                break;
            }
    if (askForOrbitals)
        s.prompt().Message(
            "Please provide hybridized molecular orbitals\r\nfor the covalent bonds, you fractioned.\r\n  "
            "\r\nFor details, see the FMO input file created.");
    // 15.
    s.log.Add("Make FMO Input : Done");
}

}  // namespace vx
