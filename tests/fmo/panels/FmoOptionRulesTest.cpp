// The option rules of the 5.5, 5.4 and 5.3 panels, driven as a user drives
// them: each row starts a panel (profile, atoms, layers, active fragments),
// makes earlier changes, then one change, and reads the controls and the
// questions and messages in the order they came.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "../FmoTestModels.h"
#include "PanelSteps.h"
#include "fmo/panels/FmoOptionRules.h"
#include "io/SessionForLoads.h"
#include "model/Rebuild.h"

using namespace vx;

namespace {

// Takes the option table's control if there is one and otherwise one of three frame controls.
// Unknown names return nullptr, which OptAct turns into a failed assertion that quotes the step.
FormControl* OptControl(FmoPanelForm& f, const std::string& name) {
    if (FormControl* c = OptionControl(f, name)) return c;
    const std::map<std::string, FormControl*> frame = {
        {"RadioGroup5", &f.RadioGroup5}, {"CheckBox10", &f.CheckBox10}, {"ComboBox19", &f.ComboBox19}};
    const auto it = frame.find(name);
    return it == frame.end() ? nullptr : it->second;
}

// A step: "Name=Item" the user's choice (list item, radio item, check "1"/"0"),
// "Name#3" the user's choice by index, "Name:=Item" a list set from code (no
// rule runs).
void OptAct(FmoPanelForm& f, const std::string& step) {
    // The first separator selects the form of the step. "ComboBox34#1" is cut at 10 and passes "1"
    // as an index; "ComboBox23:=MP2" is cut at the colon, before its "=", so it is not taken for a
    // user's choice.
    const size_t cut = step.find_first_of("=#:");
    // Checked before the cut is used, because npos would later serve as an index into the step.
    ASSERT_NE(cut, std::string::npos) << step;
    const std::string name = step.substr(0, cut);
    FormControl* c = OptControl(f, name);
    ASSERT_TRUE(c) << step;
    if (step[cut] == ':') {
        // Skips both characters of ":=". The cast is unchecked, so this form of step may be used
        // with list controls only.
        static_cast<ComboBoxCtl*>(c)->SelectText(step.substr(cut + 2));
        return;
    }
    // The last argument tells UserChoice to read the value as an index and not as item text.
    vxtest::UserChoice(f, c, name, step.substr(cut + 1), step, step[cut] == '#');
}

// An expectation: "Name=Item" (an empty item: no item selected), "Name+" /
// "Name-" enabled or not, "ComboBox18|UFF" the list's last item,
// "Accepted=1" the standard optimizer accepted.
void OptExpect(FmoPanelForm& f, const std::string& e, const std::string& row) {
    // The accepted flag is a member of the form and not a control, so it is read before any name
    // lookup.
    if (e.starts_with("Accepted=")) {
        EXPECT_EQ(f.StdOptimizerAccepted, e.back() == '1') << row;
        return;
    }
    // Only the first separator counts, so the item in "ComboBox5=6-31G*" keeps its "-". For
    // "ComboBox18|UFF" the cut is the bar, and the position is passed on so that ExpectControl can
    // see which check is meant.
    const size_t cut = e.find_first_of("=+-|");
    const std::string name = e.substr(0, cut);
    vxtest::ExpectControl(OptControl(f, name), name, e, cut, row);
}

// The starting state of a row, filled by position. What is left out falls back to the 5.5 panel
// with nine atoms, one layer and no active fragment.
struct OptStart {
    const char* Form = "Form156";
    int Atoms = 9;
    bool TwoLayers = false;
    bool Active = false;
};

// Owns the session and the prompts behind one panel. As the session receives a pointer to prompts,
// the object must stay in place for its whole life.
struct OptPanel {
    vxtest::PanelSession p;
    vxtest::OrderedPrompts prompts;
    FmoPanelForm* f = nullptr;

    explicit OptPanel(const OptStart& st) {
        // The four parameter folders are set before the panel opens, so the opening code already
        // finds them in the settings.
        p.s.Set.DFTBpath1 = "/opt/dftb/3ob-3-1";
        p.s.Set.DFTBpath2 = "/opt/dftb/mio-1-1";
        p.s.Set.DFTBpath3 = "/opt/dftb/pbc-0-3";
        p.s.Set.DFTBpath4 = "/opt/dftb/matsci-0-3";
        p.s.SetPrompts(&prompts);
        std::vector<std::string> elements(size_t(st.Atoms), "C");
        f = p.Open(elements, {}, st.Form);
        // Layers and active fragments are written straight into the session after opening. No rule
        // runs at this point; the values take effect when a later step's rule reads them.
        p.s.Fmo.FMOHighLayerUsed = st.TwoLayers;
        // One entry is enough for the FDD rule to see an active fragment; with the list left empty
        // the same step ends in a warning.
        if (st.Active) p.s.Fmo.FMO_ActiveFragList = {"    1"};
    }
};

// A rule case like those of a table run by RunRows: Want is checked after Change, while Answers
// and Said cover Change and not the steps in Before.
struct OptRow {
    const char* Name;
    OptStart From;
    std::vector<std::string> Before;
    std::string Change;
    std::vector<std::string> Want;
    std::vector<Answer> Answers = {};
    std::vector<std::string> Said = {};
};

// Runs rows independently, each on its own session. Expectations carry the row's name, so a
// failure can be traced to its row although the whole table shares one test.
void RunRows(const std::vector<OptRow>& rows) {
    for (const OptRow& r : rows) {
        OptPanel x(r.From);
        // Being fatal, this leaves RunRows and skips the remaining rows of the table, since
        // nothing below works without a panel.
        ASSERT_TRUE(x.f) << r.Name;
        for (const std::string& step : r.Before) OptAct(*x.f, step);
        // Questions and messages from the preparation are forgotten here, and the answers are
        // replaced on the next line, so the tested change starts with a known queue.
        x.prompts.said.clear();
        x.prompts.answers.assign(r.Answers.begin(), r.Answers.end());
        OptAct(*x.f, r.Change);
        for (const std::string& e : r.Want) OptExpect(*x.f, e, r.Name);
        // Also checked when a row gives no messages, so a rule that begins to warn fails in rows
        // that expect silence.
        EXPECT_EQ(x.prompts.said, r.Said) << r.Name;
    }
}

// The braces keep all the defaults, which makes this the 5.5 panel with one layer; the constants
// below change the form or add the second layer.
const OptStart kOpt55{};
const OptStart k54{"Form154"};
const OptStart k53{"Form103"};
const OptStart k55Two{"Form156", 9, true};
const OptStart k53Two{"Form103", 9, true};

// The atom count is fixed in the text, so it fits rows with 2001 atoms, the smallest model that is
// asked.
const std::string kMxatm2001 =
    "?TOKBottomDlg2: Are you sure that GAMESS was compiled with\nMXATM larger than 2001 and related parameters?";
const std::string kOptLarge =
    "!Your molecule has more than 500 atoms.\r\nBecause of numeric problems in the non-analytic Hessian,\r\nit is "
    "recommended to use one of the other two optimization methods.";

}  // namespace

// Several settings exclude each other, and mostly the last change wins: Grimme v3 pulls the basis
// back to 3-21G, while a different basis chosen afterwards resets the dispersion. Some choices are
// refused instead, such as a dispersion while MP2 is selected, and the list then returns to None.
TEST(FmoOptionRules, MethodRules) {
    // Compare two rows on bond detachment. Choosing cc-pVTZ moves the panel to AFO and expert
    // mode, but the user may go back to HOP afterwards and HOP stays. With diffuse functions on
    // heavy atoms the same choice of HOP is turned back into AFO. The basis thus acts when it is
    // chosen, the diffuse functions also when the detachment is. With AP checked the force works
    // the other way, and a choice of AFO ends as HOP.
    RunRows({
        {"Grimme v3 brings the basis back to 3-21G", kOpt55, {"ComboBox5=6-31G"}, "ComboBox18=Grimme, v3",
         {"ComboBox5=3-21G", "ComboBox18=Grimme, v3"}},
        {"another basis resets the dispersion", kOpt55, {"ComboBox18=Grimme, v3"}, "ComboBox5=6-31G*",
         {"ComboBox18=None"}},
        {"HF-3c selects 3c", kOpt55, {}, "ComboBox5=HF-3c", {"ComboBox18=3c"}},
        {"3c selects HF-3c", kOpt55, {}, "ComboBox18=3c", {"ComboBox5=HF-3c"}},
        {"a correlation refuses any dispersion", kOpt55, {"ComboBox21=MP2"}, "ComboBox18=Grimme, v2",
         {"ComboBox18=None", "ComboBox5=3-21G"}},
        {"UHF keeps MP2 for ENERGY", kOpt55, {"ComboBox4=UHF"}, "ComboBox21=MP2",
         {"ComboBox21=MP2", "CheckBox2-", "CheckBox19-"}},
        // GAMESS runs PIEDA for RHF, MP2 or CC only: a functional or an excitation greys it, and it comes back.
        {"a DFT functional greys PIEDA", kOpt55, {"CheckBox2=1"}, "ComboBox15=B3LYP", {"CheckBox2=0", "CheckBox2-"}},
        {"no functional gives PIEDA back", kOpt55, {"ComboBox15=B3LYP"}, "ComboBox15=None", {"CheckBox2+"}},
        {"TDDFT greys PIEDA", kOpt55, {"CheckBox2=1"}, "ComboBox22=TDDFT", {"CheckBox2=0", "CheckBox2-"}},
        {"CIS greys PIEDA on 5.3", k53, {"CheckBox2=1"}, "ComboBox22=CIS", {"CheckBox2=0", "CheckBox2-"}},
        {"UHF refuses MP2 for GRADIENT", kOpt55, {"ComboBox3=GRADIENT", "ComboBox4=UHF"}, "ComboBox21=MP2",
         {"ComboBox21=None"}},
        {"UHF refuses SCS-MP2", kOpt55, {"ComboBox4=UHF"}, "ComboBox21=SCS-MP2", {"ComboBox21=None"}},
        {"CCSD(T) locks RUNTYP at ENERGY", kOpt55, {"ComboBox3=GRADIENT"}, "ComboBox21=CCSD(T)",
         {"ComboBox3=ENERGY", "ComboBox3-", "ComboBox22=None", "ComboBox22-"}},
        {"MP2 unlocks RUNTYP", kOpt55, {"ComboBox21=CCSD(T)"}, "ComboBox21=MP2",
         {"ComboBox3=ENERGY", "ComboBox3+", "CheckBox19+"}},
        {"high MP2 unlocks RUNTYP", k55Two, {"ComboBox21=CCSD"}, "ComboBox23=MP2", {"ComboBox3+", "ComboBox21=CCSD"}},
        {"a functional clears the correlation", kOpt55, {"ComboBox21=MP2"}, "ComboBox15=B3LYP",
         {"ComboBox21=None", "ComboBox17+", "CheckBox13+", "CheckBox13=0"}},
        {"CIS keeps the functional off", kOpt55, {"ComboBox22=CIS"}, "ComboBox15=PBE0",
         {"ComboBox15=None", "ComboBox17-"}},
        {"cc-pVTZ forces AFO and expert mode", kOpt55, {"CheckBox2=1"}, "ComboBox5=cc-pVTZ",
         {"RadioGroup5=AFO", "CheckBox10=1", "ComboBox19+", "RadioGroup6+", "CheckBox2=0", "CheckBox2-"}},
        {"HOP leaves expert mode", kOpt55, {"ComboBox5=cc-pVTZ"}, "RadioGroup5=HOP",
         {"RadioGroup5=HOP", "CheckBox10=0", "ComboBox19-", "RadioGroup6-", "CheckBox2+"}},
        {"heavy-atom diffuse functions force AFO", kOpt55, {"ComboBox28=Heavy Atoms"}, "RadioGroup5=HOP",
         {"RadioGroup5=AFO", "CheckBox10=1"}},
        {"AP forces HOP", kOpt55, {"ComboBox5=6-31G**", "ComboBox28=All Atoms", "CheckBox24=1"}, "RadioGroup5=AFO",
         {"RadioGroup5=HOP", "CheckBox10=0", "CheckBox24=1", "CheckBox24+"}},
        {"another basis clears AP", kOpt55, {"ComboBox5=6-31G**", "ComboBox28=All Atoms", "CheckBox24=1"},
         "ComboBox5=6-31G*", {"CheckBox24=0", "CheckBox24-", "RadioGroup5=HOP"}},
        {"5.4 always forces AFO", k54, {"ComboBox28=Heavy Atoms"}, "RadioGroup5=HOP",
         {"RadioGroup5=AFO", "CheckBox10=1"}},
        {"SpinDen takes ROHF without its rule", kOpt55, {}, "ComboBox41=SpinDen",
         {"ComboBox4=ROHF", "ComboBox15+", "CheckBox2-", "ComboBox22+"}},
        {"ROHF under EFMO ends with PIEDA grey (RHF only) and multipole enabled", kOpt55, {"CheckBox17=1"},
         "ComboBox4=ROHF", {"CheckBox17=0", "CheckBox17-", "CheckBox2=0", "CheckBox2-", "ComboBox27=None", "ComboBox27+",
          "ComboBox29+", "ComboBox15=None", "ComboBox15-"}},
        {"MCSCF keeps two bodies", kOpt55, {"RadioGroup1=3"}, "ComboBox4=MCSCF",
         {"RadioGroup1=2", "ComboBox6-", "ComboBox26=Approximate"}},
    });
}

// Choosing a DFTB set clears and greys the settings that do not go with it, and None releases
// them. The high-layer lists are included only when two layers are in use, and 5.3 differs from
// the later panels in what its dispersion list shows.
TEST(FmoOptionRules, DftbCompatibility) {
    // The end state shared by the one-layer and the two-layer row. The dispersion appears twice
    // because its selection becomes None while UFF becomes the last item of its list.
    const std::vector<std::string> oneLayerLeft = {"ComboBox5-", "ComboBox15=None", "ComboBox15-", "ComboBox18=None",
                                                  "ComboBox18|UFF", "ComboBox21-", "ComboBox22-", "ComboBox4=RHF",
                                                  "ComboBox4-", "ComboBox28-", "CheckBox18-", "Button21-",
                                                  "ComboBox32-"};
    // Takes the common list by value, so each row extends its own copy and oneLayerLeft stays
    // unchanged for the next.
    auto with = [](std::vector<std::string> a, std::initializer_list<std::string> b) {
        a.insert(a.end(), b);
        return a;
    };
    // The first row puts MP2 into ComboBox23 with ":=", so no rule reacts to it, and expects it to
    // survive the DFTB set. With two layers the same list must go to None and turn grey. On 5.3
    // the set is chosen by index, and the empty item in "ComboBox18=" means that nothing is
    // selected there, where 5.4 and 5.5 select None.
    RunRows({
        {"one layer leaves the high layer", kOpt55, {"ComboBox23:=MP2", "ComboBox15=B3LYP"}, "ComboBox34=3OB-3-1",
         with(oneLayerLeft, {"ComboBox23=MP2", "CheckBox23+", "ComboBox5=3-21G"})},
        {"two layers reset the high layer", k55Two, {"ComboBox23=MP2"}, "ComboBox34=3OB-3-1",
         with(oneLayerLeft, {"ComboBox23=None", "ComboBox23-", "ComboBox13-", "ComboBox16-"})},
        {"back to None", kOpt55, {"ComboBox34=MATSCI03", "CheckBox23=1", "ComboBox5=HF-3c"}, "ComboBox34=None",
         {"ComboBox5+", "ComboBox18=None", "ComboBox18|3c", "ComboBox15+", "ComboBox21+", "CheckBox23=0",
          "CheckBox23-", "RadioGroup5=HOP", "CheckBox2+", "ComboBox4+"}},
        {"5.4 has no partition analysis", k54, {}, "ComboBox34=3OB-3-1",
         {"ComboBox18=None", "ComboBox18|UFF", "ComboBox15-"}},
        {"5.3 leaves the dispersion without an item", k53, {}, "ComboBox34#1",
         {"ComboBox18=", "ComboBox18|UFF", "ComboBox15-"}},
        {"5.3 two layers", k53Two, {}, "ComboBox34#4", {"ComboBox18=", "ComboBox24-", "ComboBox33-"}},
        {"PA needs a DFTB set and ENERGY", kOpt55, {"ComboBox34=3OB-3-1", "CheckBox23=1"}, "ComboBox3=GRADIENT",
         {"CheckBox23=0", "CheckBox23-", "ComboBox40-"}},
    });
}

TEST(FmoOptionRules, RunRules) {
    // FMOHESS and PCM[2] exclude each other, and the later choice wins. With PCM[2] set, choosing
    // FMOHESS changes the PCM level to PCM<1>; with FMOHESS set, choosing PCM[2] returns RUNTYP to
    // ENERGY. In the optimizer rows the question comes before the advice, and No puts the method
    // on Conjugate Gradient even though no preparing step had selected it. FDD without active
    // fragments warns but stays checked, and the ESP list remains at Standard.
    RunRows({
        {"2000 atoms: no question", {"Form156", 2000}, {"ComboBox3=OPTIMIZE"}, "RadioGroup3=GAMESS Standard Optimizer",
         {"Accepted=1", "RadioGroup3=GAMESS Standard Optimizer"}, {}, {kOptLarge}},
        {"2001 atoms, Yes", {"Form156", 2001}, {"ComboBox3=OPTIMIZE"}, "RadioGroup3=GAMESS Standard Optimizer",
         {"Accepted=1", "RadioGroup3=GAMESS Standard Optimizer"}, {Answer::Yes}, {kMxatm2001, kOptLarge}},
        {"2001 atoms, No", {"Form156", 2001}, {"ComboBox3=OPTIMIZE"}, "RadioGroup3=GAMESS Standard Optimizer",
         {"Accepted=0", "RadioGroup3=Conjugate Gradient"}, {Answer::No}, {kMxatm2001, kOptLarge}},
        {"5.4 asks the same", {"Form154", 2001}, {"ComboBox3=OPTIMIZE"}, "RadioGroup3=GAMESS Standard Optimizer",
         {"Accepted=0"}, {Answer::No}, {kMxatm2001, kOptLarge}},
        {"500 atoms: no advice", {"Form156", 500}, {"ComboBox3=OPTIMIZE", "RadioGroup3=Conjugate Gradient"},
         "RadioGroup3=GAMESS Standard Optimizer", {"Accepted=1"}},
        {"501 atoms: the advice", {"Form156", 501}, {"ComboBox3=OPTIMIZE"}, "RadioGroup3=GAMESS Standard Optimizer",
         {"Accepted=1"}, {}, {kOptLarge}},
        {"OPTIMIZE under CIS falls back to ENERGY", kOpt55, {"ComboBox22=CIS"}, "ComboBox3=OPTIMIZE",
         {"ComboBox3=ENERGY", "RadioGroup3+", "CheckBox20+", "ComboBox26=Standard"}},
        {"FMOHESS takes PCM<1>", kOpt55, {"ComboBox10=PCM[2]"}, "ComboBox3=FMOHESS",
         {"ComboBox10=PCM<1>", "ComboBox38+", "CheckBox17-", "ComboBox36=Local", "ComboBox7=0", "CheckBox2-"}},
        {"PCM[2] ends FMOHESS", kOpt55, {"ComboBox3=FMOHESS"}, "ComboBox10=PCM[2]", {"ComboBox3=ENERGY"}},
        {"n-body 3 clears PIEDA in 5.5 too", kOpt55, {"CheckBox2=1"}, "RadioGroup1=3",
         {"CheckBox2=0", "CheckBox2-", "ComboBox6+"}},
        {"n-body 3 clears PIEDA in 5.4", k54, {"CheckBox2=1"}, "RadioGroup1=3",
         {"CheckBox2=0", "CheckBox2-", "ComboBox6+"}},
        {"n-body 3 clears PIEDA in 5.3", k53, {"CheckBox2=1"}, "RadioGroup1=3", {"CheckBox2=0", "CheckBox2-"}},
        {"n-body 2 gives PIEDA back", k54, {"RadioGroup1=3"}, "RadioGroup1=2", {"CheckBox2+", "ComboBox6-"}},
        {"5.5 GRADIENT keeps partial screening", kOpt55, {}, "ComboBox3=GRADIENT", {"ComboBox36=Partial", "ComboBox36+"}},
        {"5.5 MD takes local screening", kOpt55, {}, "ComboBox3=MD",
         {"ComboBox36=Local", "ComboBox31+", "Edit5+", "ComboBox26=Exact"}},
        {"5.4 GRADIENT greys the screening", k54, {}, "ComboBox3=GRADIENT",
         {"ComboBox36=Local", "ComboBox36-", "CheckBox2-", "ComboBox26=Standard"}},
        {"5.4 ENERGY gives it back", k54, {"ComboBox3=GRADIENT"}, "ComboBox3=ENERGY",
         {"ComboBox36=Local", "ComboBox36+", "CheckBox2+"}},
        {"5.3 RUNTYP as 5.4", k53, {}, "ComboBox3=OPTIMIZE", {"RadioGroup3+", "CheckBox2-", "ComboBox7=0"}},
        {"a method keeps PCM off for gradients", kOpt55, {"ComboBox15=B3LYP", "CheckBox8=1"}, "ComboBox3=GRADIENT",
         {"CheckBox8=0", "CheckBox8-", "ComboBox1-", "ComboBox10-"}},
        {"FDD without active fragments warns and stays", kOpt55, {"ComboBox3=OPTIMIZE"}, "CheckBox20=1",
         {"CheckBox20=1", "ComboBox25=Standard", "ComboBox26=Exact"}, {}, {"!WARNING: No Active Fragment is defined."}},
        {"FDD with active fragments", {"Form156", 9, false, true}, {"ComboBox3=OPTIMIZE", "ComboBox26=Standard"},
         "CheckBox20=1", {"ComboBox25=Density", "ComboBox26=Exact"}},
        {"FDD cleared by ENERGY", {"Form156", 9, false, true}, {"ComboBox3=OPTIMIZE", "CheckBox20=1"},
         "ComboBox3=ENERGY", {"CheckBox20=0", "CheckBox20-", "ComboBox25=Standard", "ComboBox26=Approximate"}},
        {"PCM takes both SCFTYPs to RHF silently", kOpt55, {"ComboBox3=GRADIENT", "ComboBox4=ROHF"}, "CheckBox8=1",
         {"ComboBox4=RHF", "ComboBox15-", "ComboBox22-", "CheckBox17-", "ComboBox32-", "ComboBox1+"}},
        {"PCM drops CIS", kOpt55, {"ComboBox22=TDDFT"}, "CheckBox8=1", {"ComboBox22=TDDFT", "ComboBox3=ENERGY"}},
        {"PCM off puts FMO/EFP back", kOpt55, {"CheckBox8=1", "ComboBox32:=subsystem"}, "CheckBox8=0",
         {"ComboBox32=monomer", "ComboBox32+", "CheckBox17+", "CheckBox18+", "ComboBox1-"}},
        {"EFMO", kOpt55, {"CheckBox2=1", "CheckBox8=1"}, "CheckBox17=1",
         {"CheckBox2=0", "CheckBox2-", "CheckBox8-", "ComboBox25-", "Button21-", "CheckBox18-"}},
        {"PIEDA refused under EFMO", kOpt55, {"CheckBox17=1", "CheckBox17=0"}, "CheckBox2=1",
         {"CheckBox2=1", "CheckBox18-"}},
        {"segmentation needs residues", kOpt55, {"ComboBox34=3OB-3-1", "CheckBox23=1"}, "ComboBox40=residue",
         {"ComboBox40=fragmentation", "ComboBox40+", "CheckBox3=1"}, {},
         {"!If there is no resigue sequence information, \r\nthe only possible item is \"fragmentation\"."}},
        {"Mulliken off clears PA", kOpt55, {"ComboBox34=3OB-3-1", "CheckBox23=1"}, "CheckBox3=0",
         {"CheckBox23=0", "ComboBox40-"}},
        {"screening stays partial under PA", kOpt55, {"ComboBox34=3OB-3-1", "CheckBox23=1"}, "ComboBox36=Local",
         {"ComboBox36=Partial"}},
        {"ICOMP is 0 off ENERGY", kOpt55, {"ComboBox3=GRADIENT"}, "ComboBox7=2", {"ComboBox7=0"}},
        {"C-SMD greys ICOMP, ICAV, IDISP, RADII", kOpt55, {}, "ComboBox2=C-SMD",
         {"ComboBox7-", "ComboBox8-", "ComboBox9-", "ComboBox11-", "ComboBox1+"}},
        {"exact gradient refused with a functional", k53, {"ComboBox15=PBE0"}, "ComboBox26=Exact",
         {"ComboBox26=Standard"}},
        {"exact gradient taken otherwise", k53, {"ComboBox25=Density"}, "ComboBox26=Exact", {"ComboBox26=Exact"}},
        {"ESP screened under heavy diffuse functions", kOpt55, {"ComboBox28=Heavy Atoms"}, "ComboBox25=Density",
         {"ComboBox25=Screened Charge"}},
        {"multipole All needs point charges", kOpt55, {}, "ComboBox27=All", {"ComboBox27=None"}},
        {"output short only off ENERGY", kOpt55, {}, "ComboBox39=short", {"ComboBox39=normal"}},
        {"seminumeric Hessian wants the exact gradient", kOpt55, {"ComboBox3=FMOHESS"}, "ComboBox38=seminumeric",
         {"ComboBox26=Exact"}},
    });
}

// One choice in the diffuse list moves several others on this panel: the ESP type, the n-body
// expansion, the bond detachment and, through them, PIEDA. The basis decides whether the choice is
// accepted at all.
TEST(FmoOptionRules, DiffuseFunctionsOnThe53Panel) {
    // With 6-31G*, Heavy Atoms is taken and brings Screened Charge, three bodies and AFO, which
    // clears PIEDA. With cc-pVDZ the same choice falls back to None and the others keep their
    // start values. Undoing is partial: None in the high layer returns the ESP type to Standard,
    // but three bodies and AFO remain.
    RunRows({
        {"heavy atoms with 6-31G*", k53, {"ComboBox5=6-31G*", "CheckBox2=1"}, "ComboBox28=Heavy Atoms",
         {"ComboBox28=Heavy Atoms", "ComboBox25=Screened Charge", "RadioGroup1=3", "RadioGroup5=AFO", "CheckBox2=0",
          "CheckBox2-", "CheckBox10=1"}},
        {"heavy atoms with cc-pVDZ", k53, {"ComboBox5=cc-pVDZ"}, "ComboBox28=Heavy Atoms",
         {"ComboBox28=None", "ComboBox25=Standard", "RadioGroup1=2", "RadioGroup5=HOP"}},
        {"all atoms with cc-pVTZ", k53, {"ComboBox5=cc-pVTZ"}, "ComboBox28=All Atoms",
         {"ComboBox28=All Atoms", "RadioGroup5=AFO", "RadioGroup1=3"}},
        {"high layer None sets back", k53Two, {"ComboBox28=Heavy Atoms"}, "ComboBox33=None",
         {"ComboBox25=Standard", "RadioGroup1=3", "RadioGroup5=AFO"}},
    });
}

// The lookup accepts "Cl" and "CL" but not "cl", so it is not simply blind to case. Symbols it
// does not know, such as "Du", give 0 and not an error.
TEST(FmoOptionRules, ElementNumbersOfThe53Writer) {
    const std::pair<const char*, int> cases[] = {{"Cl", 17}, {"CL", 17}, {"cl", 0}, {"C", 6}, {"Rn", 86}, {"Du", 0}};
    for (const auto& [symbol, z] : cases) EXPECT_EQ(AtomNameToAtomicNumber(symbol), z) << symbol;
}

// Opens the three forms in turn and checks which controls they offer, the start values that differ
// between them and the keys they write to the size line.
TEST(FmoOptionRules, ProfilesHaveTheirOwnControls) {
    // Despite its name the list serves all three forms: these controls must be offered by 5.5 and
    // be missing from both 5.4 and 5.3.
    const char* const absent54[] = {"CheckBox24", "CheckBox23", "ComboBox40", "ComboBox38", "ComboBox39",
                                    "ComboBox41", "ComboBox37", "Edit13",     "Edit14"};
    // An index of -1 means that no item is selected. The text is listed separately because it can
    // still show something: on 5.4 ComboBox2 has index -1 and the text "C-PCM". The -1 under
    // screen for Form103 is not compared, as that form offers no screening list.
    const struct {
        const char* form;
        bool screening;
        bool dirscf;
        int type, idisp, mdType, screen;
        const char* typeText;
        const char* idispText;
        const char* cpuLabel;
        const char* sizeLine;
    } cases[] = {
        {"Form156", true, true, 0, 0, 1, 1, "C-PCM", "0", "Number of CPU Core / Node",
         "FMO Control Panel       F156_W2 : 900        F156_H : 640"},
        {"Form154", true, false, -1, -1, 0, 0, "C-PCM", "1", "Number of CPU Core per Node",
         "FMO Control Panel       F154_W2 : 900        F154_H : 640"},
        {"Form103", false, false, -1, 1, 0, -1, "C-PCM", "1", "Number of CPU Core per Node",
         "FMO Control Panel       F103_W2 : 900        F103_H : 640"},
    };
    for (const auto& c : cases) {
        OptPanel x({c.form});
        FmoPanelForm& f = *x.f;
        std::vector<std::string> shown;
        // Collects the names from the option table and not from the form's members, because a
        // control can exist in the form without being offered.
        for (const ControlEntry& e : f.OptionControls()) shown.push_back(e.Control->Name);
        auto has = [&](const char* n) { return std::find(shown.begin(), shown.end(), n) != shown.end(); };
        // Both sides are booleans, so one line demands presence on 5.5 and absence on the other
        // two.
        for (const char* n : absent54) EXPECT_EQ(has(n), std::string(c.form) == "Form156") << c.form << " " << n;
        EXPECT_EQ(has("ComboBox36"), c.screening) << c.form;
        EXPECT_EQ(f.CheckBox21.Checked, c.dirscf) << c.form;
        EXPECT_EQ(f.ComboBox2.ItemIndex, c.type) << c.form;
        EXPECT_EQ(f.ComboBox2.Text, c.typeText) << c.form;
        EXPECT_EQ(f.ComboBox9.ItemIndex, c.idisp) << c.form;
        EXPECT_EQ(f.ComboBox9.Text, c.idispText) << c.form;
        EXPECT_EQ(f.ComboBox31.ItemIndex, c.mdType) << c.form;
        // The selection counts only where the list is offered, so the 5.3 form is left out here.
        if (c.screening) {
            EXPECT_EQ(f.ComboBox36.ItemIndex, c.screen) << c.form;
        }
        EXPECT_EQ(f.Edit7.Caption, c.cpuLabel) << c.form;
        // A 5.4 "TYPE" without an item is a state the rules and the start keep.
        OptAct(f, "ComboBox3=GRADIENT");
        // The GRADIENT step has just run the rules, and index -1 must not have been replaced by a
        // real item meanwhile.
        EXPECT_EQ(f.ComboBox2.ItemIndex, c.type) << c.form;
        // The size line names the panel's own keys.
        x.p.s.Menu.SetChecked("Verbose1", true);
        // Sets the field directly, so no click rule runs between the rule checks above and the
        // resize.
        f.CheckBox1.Checked = true;
        f.FormResize(900, 640);
        // The height key lacks the "2" that the 4.1 panel's key carries: F156_H here against
        // F140_H2 there.
        EXPECT_EQ(x.p.s.log.Lines().back(), c.sizeLine) << c.form;
    }
}

// Layers can change while the panel is open, through the fragment list and not through a control.
// The caller edits FMO_FragLayer first and then calls FmoLayersEdited, which derives the switch
// from the list and updates the open panel.
TEST(FmoOptionRules, LayersChangedFromOutside) {
    OptPanel x(kOpt55);
    FmoPanelForm& f = *x.f;
    OptAct(f, "CheckBox2=1");
    OptAct(f, "ComboBox34=3OB-3-1");
    // One fragment in layer 2 is enough to turn the high layer on; the layers of the others do not
    // matter.
    x.p.s.Fmo.FMO_FragLayer = {1, 2};
    FmoLayersEdited(x.p.s);
    EXPECT_TRUE(x.p.s.Fmo.FMOHighLayerUsed);
    EXPECT_FALSE(f.CheckBox2.Checked);
    // Two layers with a DFTB set: the high-layer lists reset and greyed by the compatibility rule.
    EXPECT_FALSE(f.ComboBox13.Enabled);
    EXPECT_EQ(f.ComboBox23.Text, "None");
    EXPECT_FALSE(f.ComboBox23.Enabled);
    // The high layer's basis list stays usable under a DFTB set, unlike the wave function,
    // correlation and excitation lists next to it.
    EXPECT_TRUE(f.ComboBox14.Enabled);

    OptAct(f, "ComboBox34=None");
    // Dropping the DFTB set gives the high-layer lists back, because two layers are still in use
    // at this point.
    EXPECT_TRUE(f.ComboBox13.Enabled && f.ComboBox24.Enabled);
    x.p.s.Fmo.FMO_FragLayer = {1, 1};
    FmoLayersEdited(x.p.s);
    EXPECT_FALSE(x.p.s.Fmo.FMOHighLayerUsed);
    // In one layer the whole high-layer group is grey, including the basis list that the DFTB set
    // had left enabled.
    for (ComboBoxCtl* b : {&f.ComboBox13, &f.ComboBox14, &f.ComboBox33, &f.ComboBox16, &f.ComboBox23, &f.ComboBox24})
        EXPECT_FALSE(b->Enabled) << b->Name;
    // The layer change also leaves the bond detachment on its first item.
    EXPECT_EQ(f.RadioGroup5.ItemIndex, 0);

    // Without an open panel only the switch follows the layers.
    ReleaseFmoPanel(x.p.s);
    // The form is released, so f must not be used from here on; the checks read the session alone.
    x.p.s.Fmo.FMO_FragLayer = {2};
    FmoLayersEdited(x.p.s);
    EXPECT_TRUE(x.p.s.Fmo.FMOHighLayerUsed);
}

// AP is for one-layer runs: a second layer unchecks and greys it, saying why (in its tip, before
// any other reason, and in the worksheet when it was checked); back in one layer it waits for
// its basis again.
TEST(FmoOptionRules, ApIsForOneLayerRuns) {
    // Follows AP through three stages: checked in one layer, refused in two, and available but
    // unchecked after the return to one. In two layers the reason shown has to be the layer count,
    // even where the basis would not fit either.
    OptPanel x(kOpt55);
    FmoPanelForm& f = *x.f;
    // The basis and the diffuse functions come first because AP depends on both, and another basis
    // clears it again.
    OptAct(f, "ComboBox5=6-31G**");
    OptAct(f, "ComboBox28=All Atoms");
    OptAct(f, "CheckBox24=1");
    // Without this the later checks would prove nothing: a box that was unchecked from the start
    // would pass them too.
    ASSERT_TRUE(f.CheckBox24.Checked);
    x.p.s.Fmo.FMO_FragLayer = {1, 2};
    FmoLayersEdited(x.p.s);
    EXPECT_FALSE(f.CheckBox24.Checked);
    EXPECT_FALSE(f.CheckBox24.Enabled);
    EXPECT_EQ(f.CheckBox24.Why, kOptWaitsForOneLayerAp);
    // The note goes to the log because a choice the user had made was taken back.
    EXPECT_TRUE(x.p.s.log.Contains(std::string("AP unchecked: ") + kApOneLayerOnly));
    // The first two steps reach cc-pVDZ with All Atoms, the pair that enables AP in one layer
    // further down. The last moves to 6-31G*, which does not fit AP. The reason must be the same
    // throughout, so the layer test has to come before the basis test.
    for (const char* step : {"ComboBox5=cc-pVDZ", "ComboBox28=All Atoms", "ComboBox5=6-31G*"}) {
        OptAct(f, step);
        EXPECT_FALSE(f.CheckBox24.Enabled) << step;
        EXPECT_EQ(f.CheckBox24.Why, kOptWaitsForOneLayerAp) << step;
    }
    // Back in one layer (the layer change resets the diffuse boxes): it waits for its basis.
    x.p.s.log.Clear();
    // The log was emptied just before, so the check at the end of the test sees only what the
    // return to one layer writes.
    x.p.s.Fmo.FMO_FragLayer = {1, 1};
    FmoLayersEdited(x.p.s);
    // With the diffuse boxes reset, the reason changes from the layer count to the missing basis.
    EXPECT_EQ(f.CheckBox24.Why, kOptWaitsForAp);
    OptAct(f, "ComboBox5=cc-pVDZ");
    OptAct(f, "ComboBox28=All Atoms");
    EXPECT_TRUE(f.CheckBox24.Enabled);
    // AP becomes available again but is not restored; checking it is left to the user.
    EXPECT_FALSE(f.CheckBox24.Checked);
    // AP was already unchecked when the layers changed back, so there was nothing to report.
    EXPECT_FALSE(x.p.s.log.Contains(std::string("AP unchecked: ") + kApOneLayerOnly));
}

namespace {

// Every option control as text: selection, check, enabled state.
std::string Snapshot(FmoPanelForm& f) {
    std::string t;
    for (const ControlEntry& e : f.OptionControls()) {
        const FormControl* c = e.Control;
        t += c->Name + (c->Enabled ? "+" : "-");
        // The Kind of the entry decides which cast is valid, as the entry itself holds a plain
        // FormControl pointer.
        if (e.Kind == ControlKind::ComboBox) t += static_cast<const ComboBoxCtl*>(c)->Text;
        if (e.Kind == ControlKind::CheckBox) t += static_cast<const CheckBoxCtl*>(c)->Checked ? "1" : "0";
        if (e.Kind == ControlKind::RadioGroup) t += std::to_string(static_cast<const RadioGroupCtl*>(c)->ItemIndex);
        t += ";";
    }
    // Adds the state kept outside the option table: bond detachment, expert mode as x or o, and
    // the optimizer flag as a or r.
    return t + std::to_string(f.RadioGroup5.ItemIndex) + (f.CheckBox10.Checked ? "x" : "o") +
           (f.StdOptimizerAccepted ? "a" : "r");
}

// `steps` random choices of enabled option controls (seeded), checking after
// each one that no selection lies outside its list.
std::string Sweep(const char* form, unsigned seed, int steps) {
    // With 2001 atoms the optimizer question can come up. The seed picks the rest: 1 gives two
    // layers without active fragments, 2 gives one layer without them, 3 gives two layers with
    // them.
    OptPanel x({form, 2001, seed % 2 == 1, seed % 3 == 0});
    FmoPanelForm& f = *x.f;
    // The engine is used directly with a remainder, since the standard fixes its sequence of
    // numbers but leaves the results of its distributions to the library.
    std::mt19937 rng(seed);
    std::vector<ControlEntry> entries = f.OptionControls();
    // Bond detachment is not part of the option table but takes part in many rules, so it is added
    // by hand. The entries hold pointers, so the enabled state read in the loop is the current
    // one.
    entries.push_back({&f.RadioGroup5, ControlKind::RadioGroup, ""});
    for (int i = 0; i < steps; ++i) {
        const ControlEntry& e = entries[rng() % entries.size()];
        // A grey control could not be chosen by a user. The attempt still counts, so a sweep
        // usually makes fewer than the given number of changes.
        if (!e.Control->Enabled) continue;
        // An answer is queued before the choice, whether or not it leads to a question, so that a
        // prompt finds one waiting.
        x.prompts.answers.push_back(rng() % 2 ? Answer::Yes : Answer::No);
        if (e.Kind == ControlKind::ComboBox) {
            auto* box = static_cast<ComboBoxCtl*>(e.Control);
            // An empty list has nothing to choose, and the remainder by its size would divide by
            // zero.
            if (!box->Items.empty()) f.UserSelect(*box, int(rng() % box->Items.size()));
        } else if (e.Kind == ControlKind::CheckBox) {
            auto* box = static_cast<CheckBoxCtl*>(e.Control);
            f.SetChecked(*box, !box->Checked);
        } else if (e.Kind == ControlKind::RadioGroup) {
            auto* group = static_cast<RadioGroupCtl*>(e.Control);
            f.UserClick(*group, int(rng() % group->Items.size()));
        }
        // Looks at the whole table and not just the changed control, because a rule may have moved
        // a selection or replaced a list elsewhere.
        for (const ControlEntry& c : f.OptionControls()) {
            if (c.Kind == ControlKind::ComboBox) {
                const auto* box = static_cast<const ComboBoxCtl*>(c.Control);
                // -1 stands for no selection and is allowed. The size is cast to int because
                // comparing -1 with an unsigned size would turn it into a huge number.
                EXPECT_TRUE(box->ItemIndex >= -1 && box->ItemIndex < int(box->Items.size())) << form << " " << box->Name;
                if (box->ItemIndex >= 0) {
                    // Index and text are separate fields, so a rule that changed one without the
                    // other would show here.
                    EXPECT_EQ(box->Text, box->Items[size_t(box->ItemIndex)]) << box->Name;
                }
            } else if (c.Kind == ControlKind::RadioGroup) {
                const auto* group = static_cast<const RadioGroupCtl*>(c.Control);
                EXPECT_TRUE(group->ItemIndex >= -1 && group->ItemIndex < int(group->Items.size())) << group->Name;
            }
        }
        // Stops at the first bad state to keep the output short. The test's failure mark remains
        // set, so later sweeps in the same test also end after their first real change.
        if (::testing::Test::HasFailure()) break;
    }
    return Snapshot(f);
}

}  // namespace

TEST(FmoOptionRules, RandomChangesStayInTheirListsAndRepeat) {
    for (const char* form : {"Form156", "Form154", "Form103"})
        for (unsigned seed : {1u, 2u, 3u}) {
            // Both sweeps build their own session from the same seed. A difference would mean that
            // the result depends on something besides the seed, such as state left over from the
            // previous panel. With three forms and three seeds this makes 18 sweeps of 400
            // attempts.
            const std::string a = Sweep(form, seed, 400);
            EXPECT_EQ(a, Sweep(form, seed, 400)) << form << " seed " << seed;
        }
}

// Repeats the main rules on a loaded protein structure, where the other tests use models of plain
// carbon atoms.
TEST(FmoOptionRulesReal, ProteinSiteOnTheThreePanels) {
    // The structure comes from a shared folder that a machine may not have; the test is then
    // reported as skipped and not as failed.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    for (const char* form : {"Form156", "Form154", "Form103"}) {
        vxtest::SaveSession t;
        vxtest::OrderedPrompts prompts;
        t.s.SetPrompts(&prompts);
        t.Load(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb"));
        // The count matters below: 653 lies above 500 and not above 2000, so the optimizer must
        // bring the advice but not the question.
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 653);
        FmoPanelForm* f = OpenFmoPanel(t.s, form);
        ASSERT_TRUE(f);
        const std::string row = std::string("protein site ") + form;
        if (std::string(form) == "Form156") {
            OptAct(*f, "ComboBox5=HF-3c");
            OptExpect(*f, "ComboBox18=3c", row);
            // Moving from HF-3c to cc-pVTZ drops the 3c dispersion that came with HF-3c and forces
            // AFO with expert mode in the same step.
            OptAct(*f, "ComboBox5=cc-pVTZ");
            for (const char* e : {"RadioGroup5=AFO", "CheckBox10=1", "ComboBox18=None"}) OptExpect(*f, e, row);
            OptAct(*f, "ComboBox34=3OB-3-1");
            for (const char* e : {"ComboBox15=None", "ComboBox15-", "ComboBox21-", "ComboBox22-", "ComboBox4-",
                                  "ComboBox28-", "ComboBox5-", "ComboBox18|UFF", "ComboBox18=None"})
                OptExpect(*f, e, row);
            // Clears what the earlier steps may have said, so the comparison covers the two
            // optimizer steps alone.
            prompts.said.clear();
            OptAct(*f, "ComboBox3=OPTIMIZE");
            OptAct(*f, "RadioGroup3=GAMESS Standard Optimizer");
            EXPECT_EQ(prompts.said, std::vector<std::string>{kOptLarge});
            EXPECT_TRUE(f->StdOptimizerAccepted);
            // The rest of the loop body is for 5.4 and 5.3, where the controls checked next must
            // be missing.
            continue;
        }
        for (const ControlEntry& e : f->OptionControls())
            for (const char* absent : {"CheckBox24", "CheckBox23", "ComboBox40", "ComboBox38", "ComboBox39", "ComboBox41"})
                EXPECT_NE(e.Control->Name, absent) << row;
        OptAct(*f, "CheckBox2=1");
        // Three bodies must uncheck and grey PIEDA, which the step before has just switched on.
        OptAct(*f, "RadioGroup1=3");
        for (const char* e : {"CheckBox2=0", "CheckBox2-"}) OptExpect(*f, e, row);
    }
}
