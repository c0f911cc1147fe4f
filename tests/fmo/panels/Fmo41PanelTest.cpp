// The FMO 4.1 panel as a chemist drives it: its option table, its own option
// rules with the toolkit's cascade, the optimizer question by model size, the
// size line of the worksheet, and the EFP water that leaves the solvent alone.
#include <gtest/gtest.h>

#include <map>

#include "../FmoTestModels.h"
#include "PanelSteps.h"
#include "common/FileText.h"
#include "fmo/panels/EfpWater.h"
#include "fmo/panels/Fmo41Panel.h"
#include "fmo/panels/FmoOptionRules.h"

using namespace vx;

namespace {

// Searches the option table first and uses the local map only on a miss, so the map lists just
// controls the table may not give. The returned pointer refers into the form and is good only as
// long as the form exists; an unknown name gives nullptr.
FormControl* Panel41Control(FmoPanelForm& f, const std::string& name) {
    if (FormControl* c = OptionControl(f, name)) return c;
    // The map is rebuilt on each fallback lookup because its values are addresses inside this
    // particular form.
    const std::map<std::string, FormControl*> frame = {
        {"RadioGroup5", &f.RadioGroup5}, {"CheckBox10", &f.CheckBox10}, {"ComboBox19", &f.ComboBox19},
        {"CheckBox1", &f.CheckBox1},     {"RadioGroup2", &f.RadioGroup2}, {"CheckBox16", &f.CheckBox16}};
    const auto it = frame.find(name);
    return it == frame.end() ? nullptr : it->second;
}

// "Name=Item": the user's choice of a list item, a radio item or a check ("1"/"0").
void Panel41Act(FmoPanelForm& f, const std::string& step) {
    // For "ComboBox3=OPTIMIZE" the cut is 9, which gives the name "ComboBox3" and the value
    // "OPTIMIZE". A step must contain "=": without one the whole text would become both name and
    // value.
    const size_t cut = step.find('=');
    const std::string name = step.substr(0, cut), value = step.substr(cut + 1);
    FormControl* c = Panel41Control(f, name);
    // A fatal assertion leaves only this helper, so after a mistyped name the caller still goes on
    // to its next step.
    ASSERT_TRUE(c) << step;
    vxtest::UserChoice(f, c, name, value, step);
}

// "Name=Item", "Name+" / "Name-" (enabled or not), "Accepted=1", "Height=656",
// "GroupBox10=1" (shown).
void Panel41Expect(FmoPanelForm& f, const std::string& e, const std::string& row) {
    // The form-wide expectations are handled before the general split, because their keys name no
    // control that the lookup would find.
    if (e.starts_with("Accepted=")) {
        EXPECT_EQ(f.StdOptimizerAccepted, e.back() == '1') << row;
        return;
    }
    if (e.starts_with("Height=")) {
        // Skips the seven characters of "Height=" and compares as text, so "Height=656" needs the
        // form height to print as "656".
        EXPECT_EQ(IntToStr(f.Height), e.substr(7)) << row;
        return;
    }
    if (e.starts_with("GroupBox10=")) {
        EXPECT_EQ(f.GroupBox10Visible, e.back() == '1') << row;
        return;
    }
    // The first separator decides, since an item may contain the same characters: in
    // "ComboBox5=3-21G" the cut falls on "=" at 9 and the "-" stays part of the item.
    const size_t cut = e.find_first_of("=+-");
    const std::string name = e.substr(0, cut);
    vxtest::ExpectControl(Panel41Control(f, name), name, e, cut, row);
}

// Holds one session with its panel. The session is given the address of the prompts member, so an
// instance has to stay where it was built and must not be copied or moved.
struct Panel41 {
    vxtest::PanelSession p;
    vxtest::OrderedPrompts prompts;
    FmoPanelForm* f = nullptr;
    explicit Panel41(int atoms = 9, bool twoLayers = false) {
        // The prompts are attached before the panel opens, so anything asked or said while it
        // opens is already recorded.
        p.s.SetPrompts(&prompts);
        // Builds a model of the requested number of carbon atoms; only the count matters to the
        // rules that look at model size. "Form140" selects the 4.1 panel.
        f = p.Open(std::vector<std::string>(size_t(atoms), "C"), {}, "Form140");
        // The layer switch is set directly after opening, without FmoLayersEdited, so it
        // influences a row through the rules that its later steps set off.
        p.s.Fmo.FMOHighLayerUsed = twoLayers;
    }
};

// One rule case. Before prepares the state, Change is the single step under test, and Answers and
// Said belong to Change alone. Leaving Said out is itself an expectation: the change must produce
// no question and no message.
struct Panel41Row {
    const char* Name;
    int Atoms;
    bool TwoLayers;
    std::vector<std::string> Before;
    std::string Change;
    std::vector<std::string> Want;
    std::vector<Answer> Answers = {};
    std::vector<std::string> Said = {};
};

// Builds the recorded form of the yes/no question, which quotes the model's own atom count:
// Mxatm(2001) reads "larger than 2001". The leading "?" marks a question, where "!" marks a plain
// message.
std::string Mxatm(int atoms) {
    return "?TOKBottomDlg2: Are you sure that GAMESS was compiled with\nMXATM larger than " + IntToStr(atoms) +
           " and related parameters?";
}
// Must match the recorded message to the character, including its mix of line breaks and single
// spaces.
const std::string kPanel41Large =
    "!Your molecule has more than 500 atoms.\r\nBecause of numeric problems in the non-analytic Hessian,\r\nit is "
    "recommended to use one of the other two optimization methods.";
// The order matters: the method group is grey until RUNTYP is OPTIMIZE. The second step then moves
// off the standard optimizer, which is selected at creation, so that kStd is a change and not a
// repeat.
const std::vector<std::string> kOptimize = {"ComboBox3=OPTIMIZE", "RadioGroup3=Conjugate Gradient"};
const char* const kStd = "RadioGroup3=GAMESS Standard Optimizer";

}  // namespace

// Fixes the starting state that the rows of the Rules test build on. PIEDA starts checked and PCM
// grey, which is why rows that need PCM first uncheck CheckBox2.
TEST(Fmo41Panel, OptionTableAtCreation) {
    Panel41 x;
    FmoPanelForm& f = *x.f;
    EXPECT_EQ(f.Caption, "FMO 4.1 (Gamess)  Control Panel");
    // List comparisons cover the order and the length too, so an added or moved item fails as well
    // as a renamed one.
    EXPECT_EQ(f.ComboBox4.Items, (StringList{"RHF", "DFT", "MP2"}));
    EXPECT_EQ(f.ComboBox15.Items, (StringList{"B3LYP", "PBE0", "PW91", "LCBLYP"}));
    // The first item is "none" in lower case here, while the 5.5 rows use "None". Steps and
    // expectations name items by text, so the spelling has to follow the panel.
    EXPECT_EQ(f.ComboBox18.Items, (StringList{"none", "Grimme, v2", "Grimme, v3"}));
    EXPECT_EQ(f.ComboBox17.Items, (StringList{"Lebedev", "SG1"}));
    EXPECT_EQ(f.ComboBox10.Items, (StringList{"PCM[1]", "PCM[1(2)]", "PCM[2]"}));
    EXPECT_EQ(f.CheckBox17.Caption, "Add Diffuse Functions on Carboxylate");
    EXPECT_EQ(f.RadioGroup2.Items, (StringList{"1 Residue per Fragment", "2 Residues per Fragment"}));
    for (const char* e : {"CheckBox2=1", "CheckBox2+", "CheckBox8=0", "CheckBox8-", "CheckBox17=1", "ComboBox5=3-21G",
                          "ComboBox14-", "ComboBox10=PCM[1(2)]", "RadioGroup3=GAMESS Standard Optimizer",
                          "RadioGroup3-", "Accepted=1", "GroupBox10=0"})
        Panel41Expect(f, e, "creation");
    // The 5.x controls the panel lacks are not offered.
    for (const char* absent : {"ComboBox21", "CheckBox20", "ComboBox28", "ComboBox32", "CheckBox18"})
        EXPECT_FALSE(HasOption(*OptionControl(f, absent))) << absent;
}

// The numeric limits are tested on both sides: 500 atoms is silent and 501 brings the advice, 2000
// asks nothing and 2001 brings the question followed by the advice. The advice follows even when
// the answer is No.
TEST(Fmo41Panel, Rules) {
    // Traced example, "RUNTYP switches PCM off": PIEDA is unchecked to free PCM, PCM is checked
    // and ICOMP set to 1; choosing GRADIENT then unchecks PCM but leaves it enabled, greys its
    // lists, puts ICOMP back to 0 and greys PIEDA.
    const std::vector<Panel41Row> rows = {
        // The optimizer question and advice by model size.
        {"2000 atoms: no question", 2000, false, kOptimize, kStd, {"Accepted=1"}, {}, {kPanel41Large}},
        {"2001 atoms: asked", 2001, false, kOptimize, kStd, {"Accepted=1", kStd}, {Answer::Yes},
         {Mxatm(2001), kPanel41Large}},
        {"500 atoms: silent", 500, false, kOptimize, kStd, {"Accepted=1"}, {}, {}},
        {"501 atoms: advice only", 501, false, kOptimize, kStd, {"Accepted=1"}, {}, {kPanel41Large}},
        {"No at 3000 atoms", 3000, false, kOptimize, kStd, {"Accepted=0", "RadioGroup3=Conjugate Gradient"},
         {Answer::No}, {Mxatm(3000), kPanel41Large}},
        // n-body expansion and PIEDA.
        {"three bodies clear PIEDA", 9, false, {}, "RadioGroup1=3",
         {"CheckBox2=0", "CheckBox2-", "ComboBox6+", "CheckBox8+", "CheckBox8=0"}},
        {"two bodies offer PIEDA again, unchecked", 9, false, {"RadioGroup1=3"}, "RadioGroup1=2",
         {"CheckBox2=0", "CheckBox2+", "ComboBox6-"}},
        {"two bodies under GRADIENT", 9, false, {"ComboBox3=GRADIENT", "RadioGroup1=3"}, "RadioGroup1=2",
         {"CheckBox2-", "ComboBox6+"}},
        {"two bodies with a DFT low layer", 9, false, {"ComboBox4=DFT", "RadioGroup1=3"}, "RadioGroup1=2",
         {"CheckBox2-", "ComboBox6+"}},
        {"two bodies with two layers", 9, true, {"RadioGroup1=3"}, "RadioGroup1=2", {"CheckBox2-", "ComboBox6+"}},
        // RUNTYP and PCM.
        {"RUNTYP switches PCM off", 9, false, {"CheckBox2=0", "CheckBox8=1", "ComboBox7=1"}, "ComboBox3=GRADIENT",
         {"CheckBox8=0", "CheckBox8+", "ComboBox1-", "CheckBox9-", "ComboBox7=0", "CheckBox2-", "RadioGroup3-"}},
        {"OPTIMIZE enables the method group", 9, false, {}, "ComboBox3=OPTIMIZE",
         {"RadioGroup3+", "CheckBox2=0", "CheckBox2-"}},
        {"ENERGY offers PIEDA again", 9, false, {"ComboBox3=GRADIENT"}, "ComboBox3=ENERGY",
         {"CheckBox2+", "CheckBox2=0", "CheckBox8+"}},
        {"MP2 under GRADIENT refuses PCM", 9, false, {"ComboBox4=MP2"}, "ComboBox3=GRADIENT",
         {"CheckBox8-", "ComboBox1-"}},
        {"PIEDA refuses PCM", 9, false, {"CheckBox2=0", "CheckBox8=1"}, "CheckBox2=1",
         {"CheckBox8=0", "CheckBox8-", "ComboBox1-"}},
        {"PCM on", 9, false, {"CheckBox2=0"}, "CheckBox8=1", {"ComboBox1+", "ComboBox12+", "CheckBox9+"}},
        {"ICOMP needs ENERGY", 9, false, {"ComboBox3=GRADIENT"}, "ComboBox7=2", {"ComboBox7=0"}},
        // Wave functions.
        {"DFT under OPTIMIZE", 9, false, {"ComboBox3=OPTIMIZE"}, "ComboBox4=DFT",
         {"CheckBox8-", "CheckBox2=0", "CheckBox2-", "ComboBox15+", "ComboBox17+", "CheckBox13+"}},
        {"RHF after DFT under OPTIMIZE", 9, false, {"ComboBox3=OPTIMIZE", "ComboBox4=DFT"}, "ComboBox4=RHF",
         {"CheckBox8+", "CheckBox8=0", "ComboBox15-", "ComboBox17-", "CheckBox13-", "CheckBox2-"}},
        {"RHF enables PCM while PIEDA is checked", 9, false, {}, "ComboBox4=RHF", {"CheckBox8+", "CheckBox2=1"}},
        {"DFT in the high layer keeps the grid", 9, true, {"ComboBox13=DFT"}, "ComboBox4=MP2",
         {"ComboBox17+", "CheckBox13+", "ComboBox15-", "ComboBox16+"}},
        {"PCM under GRADIENT sets both layers to RHF", 9, true,
         {"ComboBox3=GRADIENT", "ComboBox13=DFT", "ComboBox4=RHF"}, "CheckBox8=1",
         {"ComboBox4=RHF", "ComboBox13=RHF", "ComboBox16+", "ComboBox17+"}},
        // The MP2 dispersion reset.
        {"MP2 resets the dispersion", 9, false, {"ComboBox18=Grimme, v2"}, "ComboBox4=MP2", {"ComboBox18=none"}},
        {"MP2 keeps it at none", 9, false, {"ComboBox4=MP2"}, "ComboBox18=Grimme, v3", {"ComboBox18=none"}},
        {"one MP2 layer of two keeps it", 9, true, {"ComboBox18=Grimme, v2"}, "ComboBox4=MP2",
         {"ComboBox18=Grimme, v2"}},
        {"both layers MP2 reset it", 9, true, {"ComboBox18=Grimme, v2", "ComboBox4=MP2"}, "ComboBox13=MP2",
         {"ComboBox18=none"}},
        // Bond detachment and expert mode.
        {"AFO", 9, false, {}, "RadioGroup5=AFO",
         {"CheckBox10=1", "CheckBox2=0", "CheckBox2-", "RadioGroup6+", "ComboBox19+", "GroupBox10=1", "Height=656",
          "CheckBox8+"}},
        {"HOP under GRADIENT", 9, false, {"ComboBox3=GRADIENT", "RadioGroup5=AFO"}, "RadioGroup5=HOP",
         {"CheckBox10=0", "CheckBox2-", "CheckBox2=0", "RadioGroup6-", "GroupBox10=0", "Height=560"}},
        // Basis sets and the carboxylate box: the list changed last decides.
        {"STO-3G in the high layer", 9, true, {}, "ComboBox14=STO-3G", {"CheckBox17=0", "CheckBox17-"}},
        {"6-31G in the other list afterwards", 9, true, {"ComboBox14=STO-3G"}, "ComboBox5=6-31G",
         {"CheckBox17=1", "CheckBox17+"}},
        {"STO-3G in the low layer", 9, false, {}, "ComboBox5=STO-3G", {"CheckBox17=0", "CheckBox17-"}},
        // Frame rules.
        {"two residues allow GLY combining", 9, false, {}, "RadioGroup2=2 Residues per Fragment", {"CheckBox16+"}},
    };
    for (const Panel41Row& r : rows) {
        // A fresh session and panel per row keeps one row's selections and accepted flag out of
        // the next.
        Panel41 x(r.Atoms, r.TwoLayers);
        ASSERT_TRUE(x.f) << r.Name;
        for (const std::string& step : r.Before) Panel41Act(*x.f, step);
        // Drops whatever the preparing steps said, so that Said describes the tested change alone.
        x.prompts.said.clear();
        // Replaces the queue instead of appending, so no answer left from the preparation can
        // reach the tested question.
        x.prompts.answers.assign(r.Answers.begin(), r.Answers.end());
        Panel41Act(*x.f, r.Change);
        for (const std::string& e : r.Want) Panel41Expect(*x.f, e, r.Name);
        // Compares the full list in order; an extra message, a missing one or a swapped pair
        // fails.
        EXPECT_EQ(x.prompts.said, r.Said) << r.Name;
    }
}

// The flag belongs to the panel: a new panel starts accepted, whatever the
// last one was told.
TEST(Fmo41Panel, OptimizerFlagIsThePanels) {
    // 3000 atoms is above the 2000 limit, so choosing the standard optimizer raises the question
    // that the queued No answers.
    Panel41 x(3000);
    x.prompts.answers = {Answer::No};
    for (const std::string& step : kOptimize) Panel41Act(*x.f, step);
    Panel41Act(*x.f, kStd);
    EXPECT_FALSE(x.f->StdOptimizerAccepted);
    // Ends the panel that x.f points to, so the code below goes through the new pointer. The
    // session stays the same, which would expose a flag stored there.
    ReleaseFmoPanel(x.p.s);
    FmoPanelForm* again = OpenFmoPanel(x.p.s, "Form140");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->StdOptimizerAccepted);
}

// The log ends in either a size line, which the next resize overwrites, or some other line, which
// it must keep and add to. Both cases are walked through with three resizes and then one more.
TEST(Fmo41Panel, SizeLineReplacesOnlyASizeLine) {
    Panel41 x;
    Log& log = x.p.s.log;
    log.Add("Make FMO Input : Done");
    x.f->FormResize(406, 560);
    x.f->FormResize(500, 600);
    Panel41Act(*x.f, "CheckBox1=1");
    // AFO brings the form to height 656, as the Rules test expects, which matches the size passed
    // next.
    Panel41Act(*x.f, "RadioGroup5=AFO");
    x.f->FormResize(912, 656);
    const StringList& lines = log.Lines();
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would wrap
    // around.
    ASSERT_GE(lines.size(), 2u);
    // The earlier note directly above the last line shows that the resizes together left one size
    // line.
    EXPECT_EQ(lines[lines.size() - 2], "Make FMO Input : Done");
    EXPECT_EQ(lines.back(), "FMO Control Panel       F140_W2 : 912        F140_H2 : 656");
    // Now the last line is no size line, so the next resize has to append after it.
    log.Add("Error : something");
    x.f->FormResize(406, 560);
    EXPECT_EQ(log.Lines()[log.Count() - 2], "Error : something");
    EXPECT_EQ(log.Lines().back(), "FMO Control Panel       F140_W2 : 406        F140_H2 : 560");
}

// Water for EFP fills the list and leaves the 4.1 panel's PCM controls alone.
TEST(Fmo41Panel, WaterLeavesThePcmAlone) {
    // Button21 works as a toggle: the first click loads the chosen file, the second drops the
    // water again.
    Panel41 x;
    const auto file = x.p.home.path() / "w.pdb";
    SaveLines(file, {"HETATM    1  O   HOH A   1       0.000   0.000   0.000  1.00  0.00           O",
                     "HETATM    2  H1  HOH A   1       0.757   0.586   0.000  1.00  0.00           H",
                     "HETATM    3  H2  HOH A   1      -0.757   0.586   0.000  1.00  0.00           H", "END"});
    // One file name is queued for the first click; the second click gets none, as dropping needs
    // no file.
    x.prompts.fileNames = {file.string()};
    Button21Click(*x.f);
    // The single water has three atom records; the closing END is not counted.
    EXPECT_EQ(x.f->EFPWaterLines.size(), 3u);
    EXPECT_EQ(x.f->Button21.Caption, "Reset Water for EFP");
    EXPECT_EQ(x.f->Label35.Caption, "w.pdb");
    // This and the next check repeat the creation state: PIEDA still checked and PCM therefore
    // still grey.
    Panel41Expect(*x.f, "CheckBox8-", "loaded");
    Panel41Expect(*x.f, "CheckBox2=1", "loaded");
    Button21Click(*x.f);
    EXPECT_TRUE(x.f->EFPWaterLines.empty());
    EXPECT_EQ(x.f->Label35.Caption, "none");
    // Dropping the water must not enable PCM as a side effect, since PIEDA is still checked.
    Panel41Expect(*x.f, "CheckBox8-", "dropped");
    Panel41Expect(*x.f, "ComboBox1-", "dropped");
}
