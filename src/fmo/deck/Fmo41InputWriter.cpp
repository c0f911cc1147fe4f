/*
 * Writes the GAMESS deck of the 4.1 panel one $ group at a time. MakeFmo41Input passes
 * WriteFmoDeck a table that pairs each group with a condition and a composer. The composers read
 * the panel's controls (r.f), the session (r.s) and values worked out beforehand (r.v, r.Frag),
 * and append finished lines to r.DeckLines, so the order of their Add calls is the order of the
 * text. Most list controls are tested by item position, so reordering a panel list changes the
 * deck.
 */
#include "fmo/deck/Fmo41InputWriter.h"

#include <string>

#include "fmo/deck/FmoDeckDataGroups.h"
#include "fmo/deck/FmoInputLimits.h"
#include "fmo/deck/FmoDeckFragmentGroups.h"
#include "fmo/deck/FmoDeckMethodGroups.h"
#include "fmo/deck/DeckInputs.h"
#include "session/Session.h"

namespace vx {

namespace {

const std::string kKey = "      ";  // $FMO keyword lines
const std::string kPrp = "    ";    // $FMOPRP keyword lines

// The lists of the 4.1 panel are read by position.
enum Wave { kDft = 1, kMp2 = 2 };

void Add(FmoDeckRun& r, std::string line) { r.DeckLines.push_back(std::move(line)); }
bool At(const ComboBoxCtl& c, int item) { return c.ItemIndex == item; }
// A box that is ticked but greyed out counts as off here; code that tests Checked alone still
// counts it.
bool On(const CheckBoxCtl& c) { return c.Checked && c.Enabled; }
bool Afo(const FmoDeckInputs& f) { return f.RadioGroup5.ItemIndex == 1; }
// The same bound of 20 stands in the $INTGRL row of the table; change both together, as $SCF,
// NAODIR and MCONV follow this one.
bool BigMemory(const FmoDeckRun& r) { return r.v.MemWordsPerCore >= 20; }
// Carries the closing $END, so it has to be the last text of $CONTRL.
std::string Maxit(const FmoDeckRun& r) { return r.v.RobustScf ? "MAXIT=80 $END" : "MAXIT=50 $END"; }

// CheckBox12 decides whether there is a value, CheckBox13 only which one.
std::string Swdiis(const FmoDeckInputs& f) {
    if (!f.CheckBox12.Checked) return {};
    return On(f.CheckBox13) ? " SWDIIS=3E-4" : " SWDIIS=1E-3";
}

// " DC=.TRUE. IDCVER=2" or 3 for a Grimme correction, else empty.
std::string Dispersion(const FmoDeckInputs& f) {
    if (At(f.ComboBox18, 1)) return " DC=.TRUE. IDCVER=2";
    if (At(f.ComboBox18, 2)) return " DC=.TRUE. IDCVER=3";
    return {};
}

// Matches the panel's exact basis name; starred, 6-311G and cc sets all end at 180.
int NaodirFor41(const std::string& basis) {
    if (basis == "STO-3G") return 220;
    if (basis == "3-21G") return 210;
    if (basis == "6-31G") return 200;
    return 180;
}

}  // namespace

// When both layers use DFT, the low layer's functional is the one written. With AFO the group
// takes two lines, the second holding only MAXIT and $END.
void Compose41Contrl(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    std::string line = " $CONTRL RUNTYP=" + r.v.RuntypText;
    // The high layer's functional counts whether or not a second layer is in force.
    if (At(f.ComboBox4, kDft)) line += " DFTTYP=" + f.ComboBox15.Text;
    else if (At(f.ComboBox13, kDft)) line += " DFTTYP=" + f.ComboBox16.Text;
    line += " NPRINT=-5 ISPHER=" + r.v.IspherText;
    if (!Afo(f)) return Add(r, line + " " + Maxit(r));
    Add(r, line + " LOCAL=RUEDNBRG");
    Add(r, std::string(9, ' ') + Maxit(r));
}

void Compose41Statpt(FmoDeckRun& r) { Add(r, " $STATPT NSTEP=200 $END"); }

void Compose41Scf(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    // Returns before DIRTHR and CONV, so CheckBox14 and CheckBox15 have an effect only with direct
    // SCF.
    if (BigMemory(r)) return Add(r, " $SCF DIRSCF=.FALSE. NPUNCH=0" + Swdiis(f) + " $END");
    std::string line = " $SCF DIRSCF=.TRUE. NPUNCH=0" + Swdiis(f);
    if (f.CheckBox14.Checked) line += " DIRTHR=1E-9";
    if (f.CheckBox15.Checked) line += " CONV=3E-8";
    Add(r, line + " $END");
}

void Compose41Optfmo(FmoDeckRun& r) {
    // The standard optimizer not accepted falls back to conjugate gradients.
    Add(r, r.f.RadioGroup3.ItemIndex == 1 ? " $OPTFMO METHOD=HSSUPD $END" : " $OPTFMO METHOD=CG $END");
}

void Compose41Dft(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    std::string line = At(f.ComboBox17, 0) ? " $DFT NRAD0=96 NLEB0=302" : " $DFT SG1=.TRUE.";
    line += Dispersion(f);
    // Pairs with Swdiis in $SCF. Both boxes on give SWDIIS=3E-4 and SWOFF=3E-3, CheckBox13 alone
    // gives SWOFF=1E-3 and no SWDIIS, and CheckBox12 alone gives SWDIIS=1E-3 and no SWOFF.
    if (On(f.CheckBox13)) line += f.CheckBox12.Checked ? " SWOFF=3E-3" : " SWOFF=1E-3";
    Add(r, line + " $END");
}

// With no correction this would be an empty group; its table row tests for that first.
void Compose41Dispersion(FmoDeckRun& r) { Add(r, " $DFT" + Dispersion(r.f) + " $END"); }

void Compose41Pcm(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    std::string line = " $PCM SOLVNT=" + f.ComboBox1.Text;
    // Any other item, or none selected, leaves IEF out.
    if (At(f.ComboBox2, 0)) line += " IEF=-10";
    else if (At(f.ComboBox2, 1)) line += " IEF=-3";
    line += " ICOMP=" + f.ComboBox7.Text + " ICAV=" + f.ComboBox8.Text + " IDISP=" + f.ComboBox9.Text;
    // PCM[1(2)] and PCM[2] differ in $FMOPRP only.
    Add(r, line + (At(f.ComboBox10, 0) ? " IFMO=1 $END" : " IFMO=2 $END"));
    Add(r, " $PCMCAV RADII=" + f.ComboBox11.Text + " $END");
    Add(r, " $TESCAV NTSALL=" + f.ComboBox12.Text + " $END");
}

void Compose41Fmoprp(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    Add(r, " $FMOPRP");
    if (BigMemory(r)) Add(r, kPrp + "NAODIR=" + IntToStr(NaodirFor41(f.ComboBox5.Text)));
    // Stays 50 even for a robust SCF, where $CONTRL has 80.
    if (f.ComboBox4.Text == "DFT" || f.ComboBox13.Text == "DFT" || r.v.RobustScf) Add(r, kPrp + "MAXIT=50");
    // Follows the same memory test as DIRSCF, so both switch together: 17 goes with
    // DIRSCF=.FALSE., 785 with .TRUE.
    const std::string mconv = BigMemory(r) ? "17" : "785";
    if (f.CheckBox11.Checked) Add(r, kPrp + "NCVSCF=2 MCONV(2)=" + mconv);
    if (f.CheckBox12.Checked) Add(r, kPrp + "MCONV(4)=" + mconv);
    ComposeProcessorGroups(r);
    // PIEDA splits up pair interactions, and a single fragment has no pair.
    if (f.CheckBox2.Checked && r.s.Fmo.NumFrag > 1) Add(r, kPrp + "IPIEDA=1");
    if (f.CheckBox3.Checked) Add(r, ThreeBodyPrintLevel(r, kPrp + "NPRINT=9"));
    // Separates the two choices that share IFMO=2: item 1 adds NPCMIT=2, a later item doesn't.
    if (f.CheckBox8.Checked && At(f.ComboBox10, 1)) Add(r, kPrp + "NPCMIT=2");
    Add(r, " $END");
}

void Compose41Fmo(FmoDeckRun& r) {
    const FmoDeckInputs& f = r.f;
    const FmoState& st = r.s.Fmo;
    FixBondValues(r);
    Add(r, " $FMO");
    if (Afo(f))
        Add(r, kKey + (f.RadioGroup6.ItemIndex == 0 ? "RAFO(1)=1, " : "RAFO(1)=0.1, ") + r.Frag.AFOScaleText + ", 1");
    // A single fragment overrides the n-body choice, even when three-body is selected.
    if (st.NumFrag == 1) {
        Add(r, kKey + "NBODY=1");
    } else if (f.RadioGroup1.ItemIndex == 1) {
        static constexpr const char* kAccuracy[3] = {"RESPPC=2.5 RESDIM=2.5 ", "RESPPC=2.5 RESDIM=3.25 ",
                                                     "RESPPC=2.5 RESDIM=4.0 "};
        const int level = f.ComboBox6.ItemIndex;
        // ItemIndex is -1 when nothing is selected; the check keeps the array index in range, and
        // only NBODY=3 is then written.
        if (level >= 0 && level < 3)
            Add(r, kKey + kAccuracy[level] + ThreeBodyTrimmers(level, CorrelatedRun(RunChoiceOf(f, r.s))));
        Add(r, kKey + "NBODY=3");
    }
    // One sulphur or third-row detached atom is enough to raise the limit for the whole deck.
    Add(r, kKey + (r.Frag.SulfurBDA || r.Frag.ThirdRowBDA ? "MAXCAO=9" : "MAXCAO=5"));
    // One more than the number of bonds, so a model without bonds gives 1, not 0.
    Add(r, kKey + "MAXBND=" + IntToStr(int(st.FMOBND_List.size()) + 1));
    const bool two = FmoTwoLayerDeck(r);
    Add(r, kKey + (two ? "NLAYER=2" : "NLAYER=1"));
    if (two) {
        // Values go by layer, so a layer without DFT needs NONE to hold its place: Hartree-Fock
        // below B3LYP gives "DFTTYP(1)=NONE, B3LYP".
        if (At(f.ComboBox4, kDft) || At(f.ComboBox13, kDft))
            Add(r, kKey + "DFTTYP(1)=" + (At(f.ComboBox4, kDft) ? f.ComboBox15.Text + ", " : "NONE, ") +
                       (At(f.ComboBox13, kDft) ? f.ComboBox16.Text : "NONE"));
        // Tested apart from DFT, since the layers can differ: DFT below MP2 writes both keywords,
        // here "MPLEVL(1)=0, 2".
        if (At(f.ComboBox4, kMp2) || At(f.ComboBox13, kMp2))
            Add(r, kKey + "MPLEVL(1)=" + (At(f.ComboBox4, kMp2) ? "2, " : "0, ") + (At(f.ComboBox13, kMp2) ? "2" : "0"));
    } else if (At(f.ComboBox4, kDft)) {
        Add(r, kKey + "DFTTYP(1)=" + f.ComboBox15.Text);
    } else if (At(f.ComboBox4, kMp2)) {
        Add(r, kKey + "MPLEVL(1)=2");
    }
    AppendFragmentTables(r);
    Add(r, " $END");
}

DataGroupStyle DataStyle41(const FmoDeckInputs& f) {
    // One box for both layers; entries close with three blanks; no lists saved.
    const bool carboxylates = f.CheckBox17.Checked;
    return {carboxylates, carboxylates, "   ", false};
}

// Shares DataStyle41 with $FMOXYZ, so a change of style reaches both groups.
void Compose41Data(FmoDeckRun& r) { ComposeDataGroup(r, DataStyle41(r.f)); }

void Compose41Fmoxyz(FmoDeckRun& r) { ComposeFmoxyz(r, DataStyle41(r.f)); }

const std::vector<FmoGroupRow>& FmoGroupRows41() {
    using R = const FmoDeckRun&;
    // Built on the first call and kept for the run. Of the two rows numbered 15, only one applies,
    // depending on HOP or AFO. $EFRAG needs water lines in threes: 6 lines are written, 7 drop the
    // group.
    static const std::vector<FmoGroupRow> rows = {
        {1, "$CONTRL", [](R) { return true; }, Compose41Contrl},
        {2, "$SYSTEM", [](R) { return true; }, ComposeSystem},
        {3, "$STATPT", [](R r) { return r.v.RuntypText == "OPTIMIZE"; }, Compose41Statpt},
        {4, "$GDDI", [](R) { return true; }, ComposeGddi},
        {5, "$INTGRL", [](R r) { return r.v.MemWordsPerCore >= 20; }, ComposeIntgrl},
        {6, "$SCF", [](R) { return true; }, Compose41Scf},
        {7, "resource comment", [](R) { return true; }, ComposeResourceComment},
        {8, "$OPTFMO", [](R r) { return r.v.RuntypText == "OPTFMO"; }, Compose41Optfmo},
        {9, "$DFT",
         [](R r) { return At(r.f.ComboBox4, kDft) || (FmoTwoLayerDeck(r) && At(r.f.ComboBox13, kDft)); },
         Compose41Dft},
        {10, "$DFT (dispersion)", [](R r) { return !At(r.f.ComboBox4, kDft) && !Dispersion(r.f).empty(); },
         Compose41Dispersion},
        {11, "$PCM $PCMCAV $TESCAV", [](R r) { return r.f.CheckBox8.Checked; }, Compose41Pcm},
        {12, "$PCMITR", [](R r) { return !r.f.CheckBox9.Checked; }, ComposePcmitr},
        {13, "$FMOPRP", [](R) { return true; }, Compose41Fmoprp},
        {13, "$ELMOM", MultilayerThreeBody, ComposeElmom},
        {14, "$FMO", [](R) { return true; }, Compose41Fmo},
        {15, "$FMOHYB", [](R r) { return !Afo(r.f); }, ComposeHybridOrbitalGroup},
        {15, "AFO charges", [](R r) { return Afo(r.f); }, ComposeAfoCharges},
        {16, "$FMOBND", [](R r) { return r.s.Fmo.NumFrag >= 2; }, ComposeFmoBndGroup},
        {17, "$DATA", [](R) { return true; }, Compose41Data},
        {18, "$FMOXYZ", [](R) { return true; }, Compose41Fmoxyz},
        {19, "$EFRAG",
         [](R r) { return !r.f.EFPWaterLines.empty() && r.f.EFPWaterLines.size() % 3 == 0; }, ComposeEfrag},
    };
    return rows;
}

// The 4.1 $FMO group gives every fragment multiplicity 1.
void MakeFmo41Input(FmoDeckInputs& f) { WriteFmoDeck(f, FmoGroupRows41(), false); }

}  // namespace vx
