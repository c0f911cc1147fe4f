#include "fmo/deck/FmoInputLimits.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "fmo/deck/FmoInputWriter.h"
#include "fmo/deck/DeckInputs.h"
#include "session/Session.h"

namespace vx {

namespace {

bool Is(const ComboBoxCtl& c, int item) { return c.ItemIndex == item; }
bool Older41(const FmoDeckInputs& f) { return std::string_view(f.Version) == "4.1"; }
bool HasLayerTwo(const Session& s) {
    const std::vector<int>& layers = s.Fmo.FMO_FragLayer;
    return std::find(layers.begin(), layers.end(), 2) != layers.end();
}
bool DftbChosen(const FmoDeckInputs& f) { return !f.ComboBox34.Items.empty() && !Is(f.ComboBox34, 0); }

// The RESPPC value the $FMO group ends with, as its composer writes them in
// turn (FMO/FDD's, the ESP list's, the three-body accuracy line's); none
// where it writes none (EFMO sets its own).
std::optional<double> LastPointChargeValue(const FmoDeckInputs& f, const Session& s) {
    if (f.CheckBox17.Checked && !Older41(f)) return std::nullopt;
    std::optional<double> resppc;
    if (Is(f.ComboBox3, 2) && f.CheckBox20.Checked) resppc = 0.0;
    if (Is(f.ComboBox25, 0) || Is(f.ComboBox25, 1)) resppc = -1.0;
    if (Is(f.ComboBox25, 3)) resppc = 0.0;
    if (s.Fmo.NumFrag >= 2 && f.RadioGroup1.ItemIndex == 1 && f.ComboBox6.ItemIndex >= 0 && f.ComboBox6.ItemIndex < 3 &&
        (Is(f.ComboBox25, 2) || Is(f.ComboBox25, 3)))
        resppc = 2.5;
    return resppc;
}

std::string Quoted(const std::string& caption) { return "\"" + caption + "\""; }

// ---- the refusals: GAMESS stops, and no deck is written -----------------------------------

std::string MultilayerThreeBody(const FmoDeckInputs& f, const Session& s, const FmoRunChoice&) {
    if (s.Fmo.NumFrag < 2 || f.RadioGroup1.ItemIndex != 1 || !HasLayerTwo(s)) return {};
    const std::string runtyp = RuntypTextFor(f);
    if (runtyp != "ENERGY")
        return "Make FMO Input: GAMESS runs a three-body FMO (n-Body Expansion 3) of two layers for RUNTYP=ENERGY "
               "only, and this deck asks for RUNTYP=" + runtyp +
               ". Choose RUNTYP ENERGY, n-Body Expansion 2, or put every fragment in one layer.";
    if (f.CheckBox8.Checked)
        return "Make FMO Input: GAMESS runs a three-body FMO (n-Body Expansion 3) of two layers without a solvent "
               "only, and this deck asks for PCM. Uncheck \"" + f.CheckBox8.Caption +
               "\", choose n-Body Expansion 2, or put every fragment in one layer.";
    return {};
}

std::string FddOfOneLayer(const FmoDeckInputs& f, const Session& s, const FmoRunChoice&) {
    if (!HasOption(f.CheckBox20) || !f.CheckBox20.Checked || HasLayerTwo(s)) return {};
    return "Make FMO Input: GAMESS runs FMO/FDD (MODFD) with two layers only, and every fragment of this deck "
           "is in layer 1. Define the second layer, or uncheck \"" + f.CheckBox20.Caption + "\".";
}

// FMO-TDDFT's IEXCIT asks for two bodies; a deck of one fragment has NBODY=1.
std::string TddftOfOneFragment(const FmoDeckInputs& f, const Session& s, const FmoRunChoice&) {
    if (s.Fmo.NumFrag != 1 || !HasOption(f.ComboBox22) || !Is(f.ComboBox22, 2)) return {};
    return "Make FMO Input: GAMESS computes the TDDFT excitation of an FMO run from its pairs, and this model "
           "has one fragment. Choose another excitation method, or define two fragments or more.";
}

std::string ThreeBodyOfTwoFragments(const FmoDeckInputs& f, const Session& s, const FmoRunChoice&) {
    if (f.RadioGroup1.ItemIndex != 1 || s.Fmo.NumFrag != 2 || (HasOption(f.CheckBox24) && f.CheckBox24.Checked))
        return {};
    // Diffuse shells on heavy atoms hold the panel at three bodies, so the
    // way out is the diffuse choice, not the expansion.
    const bool diffuse =
        HasOption(f.ComboBox28) && (f.ComboBox28.Text == "Heavy Atoms" || f.ComboBox28.Text == "All Atoms");
    return "Make FMO Input: GAMESS needs three fragments or more for a three-body FMO (n-Body Expansion 3), "
           "and this model has two. " +
           std::string(diffuse ? "Diffuse Function \"" + f.ComboBox28.Text +
                                     "\" asks for the three-body expansion: choose Diffuse Function \"None\" "
                                     "or \"Carboxylate\", or define three fragments or more."
                               : "Choose n-Body Expansion 2, or define three fragments or more.");
}

std::string DftbExactGradient(const FmoDeckInputs& f, const Session&, const FmoRunChoice&) {
    if (!DftbChosen(f) || f.CheckBox17.Checked || !Is(f.ComboBox26, 2) || RuntypTextFor(f) == "ENERGY") return {};
    return "Make FMO Input: GAMESS has no \"Exact\" gradient (MODGRD=42) for DFTB, and this deck asks for it "
           "with RUNTYP=" + RuntypTextFor(f) + ". Choose Gradient \"Standard\" or \"Approximate\", or no DFTB.";
}

std::string DftbWithoutPointCharges(const FmoDeckInputs& f, const Session& s, const FmoRunChoice&) {
    if (!DftbChosen(f) || f.CheckBox17.Checked) return {};
    const std::optional<double> resppc = LastPointChargeValue(f, s);
    if (!resppc || *resppc != 0.0) return {};
    return "Make FMO Input: GAMESS needs a nonzero RESPPC for DFTB, and this deck writes RESPPC=0 (ESP "
           "\"Density\"). Choose another ESP, or no DFTB.";
}

// The 5.x panels' "EFMO" box writes IEFMO=1 (the 4.1 panel's CheckBox17 is another box).
std::string EfmoThreeBody(const FmoDeckInputs& f, const Session& s, const FmoRunChoice&) {
    if (Older41(f) || f.RadioGroup1.ItemIndex != 1 || s.Fmo.NumFrag < 2 || !f.CheckBox17.Checked) return {};
    return "Make FMO Input: GAMESS runs EFMO with n-Body Expansion 2 only. Choose n-Body Expansion 2, or uncheck \"" +
           f.CheckBox17.Caption + "\".";
}

// ---- the limits a newer GAMESS may lift: asked before the deck --------------------------

// "GAMESS's FMO input check stops on this deck: <GAMESS's words> <what the
// deck asks for>. <the way out>"
std::string Limit(const std::string& gamess, const std::string& asks, const std::string& wayOut) {
    return "GAMESS's FMO input check stops on " + asks + ": " + gamess + " " + wayOut;
}

std::string PiedaMethod(const FmoRunChoice& c) {
    for (int l = 0; l < c.Layers(); ++l) {
        if (c.Dft[l]) return "a DFT functional";
        if (c.Scf[l] != "RHF") return "SCFTYP " + c.Scf[l];
        if (c.Excitation[l] == 1) return "CIS excitations";
        if (c.Excitation[l] == 2) return "TDDFT excitations";
    }
    if (c.Runtyp != "ENERGY") return "RUNTYP " + c.Runtyp;
    if (c.NBody == 3) return "n-Body Expansion 3";
    if (c.TwoLayers) return "two layers";
    if (c.Afo) return "Bond Detachment AFO";
    return {};
}

std::string Pieda(const FmoDeckInputs& f, const Session&, const FmoRunChoice& c) {
    if (!c.Pieda || c.NBody < 2) return {};
    const std::string with = PiedaMethod(c);
    if (with.empty()) return {};
    return Limit("\"PIEDA has to be run as RUNTYP=ENERGY, nbody=2, MODORB=3; RHF, MP2 or CC only.\"",
                 "PIEDA with " + with, "Uncheck " + Quoted(f.CheckBox2.Caption) + ", or choose what PIEDA needs.");
}

std::string CisOfPairs(const FmoDeckInputs&, const Session&, const FmoRunChoice& c) {
    for (int l = 0; l < c.Layers(); ++l)
        if (c.Excitation[l] == 1 && (c.NBody > 1 || c.Runtyp != "ENERGY"))
            return Limit("\"This FMO-CI is not implemented.\"",
                         c.NBody > 1 ? "CIS excitations of a run of two fragments or more"
                                     : "CIS excitations with RUNTYP " + c.Runtyp,
                         "GAMESS runs FMO-CIS for the energy of one fragment only: choose Excitation Method "
                         "\"TDDFT\" or \"None\".");
    return {};
}

std::string TddftLimits(const FmoDeckInputs&, const Session&, const FmoRunChoice& c) {
    for (int l = 0; l < c.Layers(); ++l) {
        if (c.Excitation[l] != 2) continue;
        if (c.NBody == 3)
            return Limit("its FMO-TDDFT takes two-body terms only.", "TDDFT excitations with n-Body Expansion 3",
                         "Choose n-Body Expansion 2, or Excitation Method \"None\".");
        if (c.Pcm && c.Runtyp != "ENERGY")
            return Limit("it has no PCM gradient for FMO-TDDFT.", "TDDFT excitations with PCM and RUNTYP " + c.Runtyp,
                         "Choose RUNTYP ENERGY, or uncheck \"Use PCM / SMD\".");
    }
    return {};
}

std::string McscfThreeBody(const FmoDeckInputs&, const Session&, const FmoRunChoice& c) {
    for (int l = 0; l < c.Layers(); ++l)
        if (c.Scf[l] == "MCSCF" && c.NBody == 3)
            return Limit("its FMO-MCSCF takes two-body terms only.", "SCFTYP MCSCF with n-Body Expansion 3",
                         "Choose n-Body Expansion 2, or another SCFTYP.");
    return {};
}

std::string OpenShellLimits(const FmoDeckInputs&, const Session&, const FmoRunChoice& c) {
    for (int l = 0; l < c.Layers(); ++l) {
        if (!c.OpenShell(l)) continue;
        if (c.Mp2[l] || c.Cc[l])
            return Limit("\"FMO-ROHF or UHF may not be combined with MP2 or CC.\"",
                         "SCFTYP " + c.Scf[l] + " with a correlated method",
                         "Choose SCFTYP RHF, or Correlation \"None\".");
        if (c.Afo)
            return Limit("its FMO-ROHF and FMO-UHF take hybrid orbitals (HOP) only.",
                         "SCFTYP " + c.Scf[l] + " with Bond Detachment AFO",
                         "Choose Bond Detachment HOP, or SCFTYP RHF.");
        if (c.Pcm)
            return Limit("its FMO-ROHF and FMO-UHF run in the gas phase only.", "SCFTYP " + c.Scf[l] + " with PCM",
                         "Uncheck \"Use PCM / SMD\", or choose SCFTYP RHF.");
    }
    return {};
}

std::string HessianWith(const FmoRunChoice& c) {
    for (int l = 0; l < c.Layers(); ++l) {
        if (c.Mp2[l] || c.Cc[l]) return "a correlated method";
        if (c.Scf[l] == "ROHF" || c.Scf[l] == "MCSCF") return "SCFTYP " + c.Scf[l];
        if (c.Excitation[l]) return "an excitation method";
    }
    if (c.TwoLayers) return "two layers";
    if (c.Pcm) return "PCM";
    if (c.Afo) return "Bond Detachment AFO";
    if (c.Efmo) return "EFMO";
    if (c.Dftb) return "DFTB";
    if (c.PointCharges) return "the point charges of the ESP approximation (RESPPC other than 0)";
    return {};
}

std::string FmoHessian(const FmoDeckInputs&, const Session&, const FmoRunChoice& c) {
    if (c.Runtyp != "FMOHESS") return {};
    if (const std::string with = HessianWith(c); !with.empty())
        return Limit("\"Analytic FMO Hessian is implemented only for gas-phase R/U-HF/DFT with HOP, no RESPPC.\"",
                     "RUNTYP FMOHESS with " + with,
                     "Choose another RUNTYP, or RHF, UHF or DFT in one layer with HOP, no solvent and ESP "
                     "\"Density\" (RESPPC=0).");
    if (c.AnalyticForce && (c.Dft[0] || c.Dft[1]))
        return Limit("its analytic Hessian ($FORCE METHOD=ANALYTIC) takes no DFT functional.",
                     "RUNTYP FMOHESS with a DFT functional and Hessian \"analytic\"",
                     "Choose Hessian \"seminumeric\", or no DFT functional.");
    return {};
}

std::string PcmLimits(const FmoDeckInputs&, const Session&, const FmoRunChoice& c) {
    if (!c.Pcm) return {};
    if (c.Fdd)
        return Limit("its FMO/FD runs in the gas phase only.", "FMO/FDD with PCM",
                     "Uncheck \"FMO / FDD\", or uncheck \"Use PCM / SMD\".");
    if (c.PcmLevel > c.NBody)
        return Limit("its PCM level may not exceed the n-body order.",
                     "a PCM level of two bodies in a run of one body", "Choose FMO Level PCM[1].");
    return {};
}

// ---- what GAMESS says and runs on ------------------------------------------------------

std::string CorrelatedThreeBodyGradient(const FmoDeckInputs&, const Session&, const FmoRunChoice& c) {
    if (c.NBody != 3 || c.Runtyp == "ENERGY" || !CorrelatedRun(c)) return {};
    return "Make FMO Input : GAMESS says \"FMO3-MP2 gradient is not implemented\" for this three-body correlated "
           "run of RUNTYP=" + c.Runtyp + ", and runs on with the two-body gradient.";
}

inline constexpr const char* kWaitsForPiedaMethod =
    "Waits for what PIEDA needs in GAMESS: RUNTYP ENERGY, SCFTYP RHF with no DFT functional and no excitation "
    "method (RHF, MP2 or CC only), n-Body Expansion 2, one layer and Bond Detachment HOP.";

}  // namespace

bool FmoRunChoice::Correlated(int layer) const { return Mp2[layer] || Cc[layer] || Excitation[layer] != 0; }

bool CorrelatedRun(const FmoRunChoice& c) {
    for (int l = 0; l < c.Layers(); ++l)
        if (c.Correlated(l)) return true;
    return false;
}

std::string ThreeBodyTrimmers(int level, bool correlated) {
    static constexpr const char* kRitrim[3] = {"RITRIM(1)=0.001,-1,1.25", "RITRIM(1)=1.25,-1,2", "RITRIM(1)=2,2,2"};
    if (level < 0 || level > 2) return {};
    // GAMESS's default fourth threshold (2.0) passes the third of Medium and High.
    return std::string(kRitrim[level]) + (correlated && level == 0 ? ",1.25" : "");
}

FmoRunChoice RunChoiceOf(const FmoDeckInputs& f, const Session& s) {
    FmoRunChoice c;
    c.Runtyp = RuntypTextFor(f);
    c.TwoLayers = HasLayerTwo(s);
    c.NBody = s.Fmo.NumFrag == 1 ? 1 : f.RadioGroup1.ItemIndex == 1 ? 3 : 2;
    c.Pieda = f.CheckBox2.Checked && s.Fmo.NumFrag != 1;
    c.Pcm = f.CheckBox8.Checked;
    c.Afo = f.RadioGroup5.ItemIndex == 1;
    c.Dftb = DftbChosen(f);
    if (Older41(f)) {
        // The wave function list: RHF, DFT, MP2.
        const ComboBoxCtl* wave[2] = {&f.ComboBox4, &f.ComboBox13};
        for (int l = 0; l < 2; ++l) {
            c.Dft[l] = Is(*wave[l], 1);
            c.Mp2[l] = Is(*wave[l], 2);
        }
        c.PcmLevel = Is(f.ComboBox10, 2) ? 2 : 1;
        c.PointCharges = true;
        return c;
    }
    const ComboBoxCtl* scf[2] = {&f.ComboBox4, &f.ComboBox13};
    const ComboBoxCtl* dft[2] = {&f.ComboBox15, &f.ComboBox16};
    const ComboBoxCtl* correlation[2] = {&f.ComboBox21, &f.ComboBox23};
    const ComboBoxCtl* excitation[2] = {&f.ComboBox22, &f.ComboBox24};
    for (int l = 0; l < 2; ++l) {
        if (!scf[l]->Text.empty()) c.Scf[l] = scf[l]->Text;
        c.Dft[l] = dft[l]->ItemIndex > 0 && !c.Dftb;
        c.Mp2[l] = Is(*correlation[l], 1) || Is(*correlation[l], 2);
        c.Cc[l] = correlation[l]->ItemIndex > 2;
        if (HasOption(*excitation[l]) && excitation[l]->ItemIndex > 0) c.Excitation[l] = excitation[l]->ItemIndex;
    }
    c.Efmo = HasOption(f.CheckBox17) && f.CheckBox17.Checked;
    c.Fdd = HasOption(f.CheckBox20) && f.CheckBox20.Checked;
    c.PcmLevel = Is(f.ComboBox10, 3) ? 2 : 1;
    c.AnalyticForce = HasOption(f.ComboBox38) && Is(f.ComboBox38, 0);
    const std::optional<double> resppc = LastPointChargeValue(f, s);
    c.PointCharges = !c.Efmo && (!resppc || *resppc != 0.0);
    return c;
}

const std::vector<InputLimit>& FmoInputLimits() {
    using K = LimitKind;
    static const std::vector<InputLimit> rows = {
        {K::Refused, nullptr, "", MultilayerThreeBody},
        {K::Refused, nullptr, "", FddOfOneLayer},
        {K::Refused, nullptr, "", TddftOfOneFragment},
        {K::Refused, nullptr, "", ThreeBodyOfTwoFragments},
        {K::Refused, nullptr, "", DftbExactGradient},
        {K::Refused, nullptr, "", DftbWithoutPointCharges},
        {K::Refused, nullptr, "", EfmoThreeBody},
        {K::Asked, "CheckBox2", kWaitsForPiedaMethod, Pieda},
        {K::Asked, nullptr, "", CisOfPairs},
        {K::Asked, nullptr, "", TddftLimits},
        {K::Asked, nullptr, "", McscfThreeBody},
        {K::Asked, nullptr, "", OpenShellLimits},
        {K::Asked, nullptr, "", FmoHessian},
        {K::Asked, nullptr, "", PcmLimits},
        {K::Noted, nullptr, "", CorrelatedThreeBodyGradient},
    };
    return rows;
}

std::vector<std::string> InputLimitsHolding(FmoDeckInputs& f, LimitKind kind) {
    const Session& s = f.session();
    const FmoRunChoice c = RunChoiceOf(f, s);
    std::vector<std::string> out;
    for (const InputLimit& row : FmoInputLimits())
        if (row.Kind == kind)
            if (std::string says = row.Says(f, s, c); !says.empty()) out.push_back(std::move(says));
    return out;
}

std::string InputLimitQuestion(const std::vector<std::string>& limits) {
    std::string text = "Make FMO Input:";
    for (const std::string& l : limits) text += "\r\n" + l;
    return text + "\r\n\r\nWrite the deck anyway (for a newer GAMESS that runs it)? \"No\" goes back to the panel.";
}

}  // namespace vx
