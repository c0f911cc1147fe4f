// The further job steps and the route presets of the "Gaussian Input"
// window: the steps editor's buttons and its charge line (plain, ONIOM with
// two and three layers, the link-atom warning), "Apply" and the steps a save
// consumes, the thirty presets as the settings give them and where a chosen
// one goes, and a real multi-step job composed again in the editor.
#include <gtest/gtest.h>

#include <sstream>

#include "GaussianTestSupport.h"
#include "TestSupport.h"
#include "app/SettingsReader.h"
#include "common/FileText.h"
#include "edit/EditTestSupport.h"
#include "gamess/GaussianOutput.h"
#include "inputs/GaussianInput.h"
#include "session/Session.h"

using namespace vx;

namespace {

const std::string kGaussianStepsLinkWarning = "*** Warning ***\r\nLink atoms for ONIOM calculation are NOT specified.";

}  // namespace

struct GaussianSteps : vxtest::GaussianFormTest {
    void SetUp() override {
        GaussianFormTest::SetUp();
        BuildWater();
        s.Load.CurrentFileName = "/work/jobs/water.pdb";
        f.Open(s);
        f.Memo3 = {"water"};
    }
    GaussianStepsEditor& Editor() {
        if (!f.Form59) f.Button25Click(s);
        return *f.Form59;
    }
    StringList Save() {
        const std::string path = (dir / "job.gjf").string();
        s.scripted().fileNames = {path};
        if (FileExists(path)) s.scripted().answers = {Answer::Yes};
        f.Button1Click(s);
        StringList lines;
        EXPECT_TRUE(f.ExecuteOK && LoadLines(path, lines));
        return lines;
    }
};

TEST_F(GaussianSteps, EditorButtonsAppendAtTheEnd) {
    f.Memo1 = {"%Chk=water", "%Mem=1GB"};
    GaussianStepsEditor& e = Editor();
    EXPECT_FALSE(f.Button25Enabled);
    EXPECT_EQ(e.Memo1, (StringList{"", "--Link1--"}));
    EXPECT_FALSE(e.Button5Enabled);
    e.Button1Click();
    EXPECT_EQ(e.Memo1, (StringList{"", "--Link1--", "", "--Link1--"}));
    EXPECT_TRUE(e.Button5Enabled);
    e.Button5Click(s);
    EXPECT_FALSE(e.Button5Enabled);
    e.Button3Click();
    e.Button3Click();
    EXPECT_TRUE(e.Button5Enabled);
    e.Button2Click(f);
    e.Button4Click(s, f);
    EXPECT_EQ(e.Memo1, (StringList{"", "--Link1--", "%Chk=water", "%Mem=1GB", "", "water", "", "0   1"}));
    EXPECT_TRUE(s.scripted().messages.empty());
    // "Delete the last line" empties the text line by line and then does nothing.
    e.Button5Click(s);
    for (int k = 0; k < 9; ++k) e.Button3Click();
    EXPECT_TRUE(e.Memo1.empty());
    e.Button5Click(s);
    e.Button3Click();
    EXPECT_FALSE(e.Button5Enabled);
    // Text typed by hand enables "Apply"; the same text again does not.
    e.Memo1Change({"--Link1--"});
    EXPECT_TRUE(e.Button5Enabled);
    e.Button5Click(s);
    e.Memo1Change({"--Link1--"});
    EXPECT_FALSE(e.Button5Enabled);
    f.Form59Close();
    EXPECT_TRUE(f.Button25Enabled);
    EXPECT_FALSE(f.Form59);
}

TEST_F(GaussianSteps, ChargeLineOfTheEditorByRouteAndOniomLayers) {
    s.Outside.OniomChargeReal = "0";
    s.Outside.OniomMultReal = "1";
    s.Outside.OniomChargeInter = "-1";
    s.Outside.OniomMultInter = "2";
    s.Outside.OniomChargeModel = "1";
    s.Outside.OniomMultModel = "2";
    struct Case {
        const char* Name;
        StringList Route;
        size_t LinkAtoms;
        bool ThreeLayers;
        std::string Line;
        bool Warned;
    } cases[] = {
        {"two layers", {"# Opt oniom(HF:UFF)"}, 3, false, "0  1   1  2   1  2", false},
        {"three layers", {"# ONIOM(B3LYP/6-31G(d):HF/3-21G:UFF)"}, 3, true, "0  1   -1  2   -1  2   1  2   1  2   1  2",
         false},
        {"link atoms of another molecule", {"# ONIOM(HF:UFF)"}, 5, false, "0   1", true},
        {"ONIOM only on the second route line", {"# Opt", "ONIOM(HF:UFF)"}, 3, false, "0   1", false},
        {"no route", {}, 3, false, "0   1", false},
    };
    for (const Case& c : cases) {
        f.Memo2 = c.Route;
        s.Mol.OniomLinkAtoms = StringList(c.LinkAtoms, "");
        s.Outside.OniomThreeLayer = c.ThreeLayers;
        s.scripted().messages.clear();
        GaussianStepsEditor e;
        e.Button4Click(s, f);
        EXPECT_EQ(e.Memo1, (StringList{"", "--Link1--", "", "water", "", c.Line})) << c.Name;
        EXPECT_EQ(s.scripted().messages, c.Warned ? StringList{kGaussianStepsLinkWarning} : StringList{}) << c.Name;
    }
}

TEST_F(GaussianSteps, AppliedStepsReachOneJobFileAndReopenTheEditor) {
    GaussianStepsEditor& e = Editor();
    e.Memo1Change({"", "--Link1--", "%Chk=water", "# HF/6-31G(d) Freq Geom=AllCheck", ""});
    // Closed without "Apply": nothing stored.
    f.Form59Close();
    EXPECT_TRUE(s.Outside.GaussianStepsList.empty());
    Editor().Memo1Change({"", "--Link1--", "%Chk=water", "# HF/6-31G(d) Freq Geom=AllCheck", ""});
    f.Form59->Button5Click(s);
    EXPECT_EQ(s.Outside.GaussianStepsList.size(), 5u);
    // Reopened: the designed lines, then the stored ones.
    f.Form59Close();
    EXPECT_EQ(Editor().Memo1, (StringList{"", "--Link1--", "", "--Link1--", "%Chk=water",
                                          "# HF/6-31G(d) Freq Geom=AllCheck", ""}));
    f.Form59Close();

    // The molecule's blank line, the steps as applied, one blank line.
    const StringList first = Save();
    ASSERT_GE(first.size(), 7u);
    EXPECT_EQ(StringList(first.end() - 7, first.end()),
              (StringList{"", "", "--Link1--", "%Chk=water", "# HF/6-31G(d) Freq Geom=AllCheck", "", ""}));
    EXPECT_TRUE(s.Outside.GaussianStepsList.empty());
    const StringList second = Save();
    EXPECT_EQ(StringList(second.begin(), second.end()), StringList(first.begin(), first.end() - 6));
}

TEST_F(GaussianSteps, ThirtyPresetsFromTheSettings) {
    const StringList defaults = {
        "# RHF/6-31G(d) Opt Pop=Reg",
        "# B3LYP/6-31G(d)/Auto Opt Pop=Reg",
        "# RHF/LANL2DZ Opt",
        "# B3LYP/6-311+G(2df,2p)",
        "# B3LYP/6-31+G(d, p) Opt Freq",
        "# PM3 Opt",
        "# MP2/6-31+G(d) SCF=Tight",
        "# RHF/6-31G(d) Opt Freq=VCD",
        "# RHF/6-31G(d) NMR",
        "# RHF/6-31G(d) Opt=(QST2, CalcFC) Pop=Reg",
        "# RHF/6-31G(d) Opt=(TS, CalcAll, NoEigenTest) Pop=Reg",
        "# RHF/6-31G(d) IRC=(CalcAll, MaxPoints=12, StepSize=10) NoSymm",
        "# MP2/6-31G(d) Pop=NPA Density=MP2",
        "# TD=(NStates=6, 50-50) B3LYP/6-31G(d)/Auto",
        "# RCIS(NStates=5)/6-31+G(d) Density=All",
        "# ZINDO",
        "# SAC-CI=(Full, Singlet=(NState=4), LevelOne)/6-31G(d)",
        "# B3LYP/6-31+G(d) SCRF=(PCM, Solvent=CH3CN) SCF=Tight",
        "# B3LYP/6-31+G(d) SCRF=(IPCM, Solvent=H2O) SCF=Tight",
        "# B3LYP/6-31+G(d) SCRF=(SCIPCM, Solvent=C6H6) SCF=Tight",
        "# Opt ONIOM(HF:UFF)",
        "# CBS-4M",
        "# G2",
        "# MP4/6-31G(d)",
        "# MP4/6-311++G(d,p)",
        "# CASSCF(6,5)/6-31G(d) Opt",
        "# CIS/6-31+G(d) Opt",
        "#",
        "#",
        "#",
    };
    // The presets of a settings file holding `vexil`.
    auto presets = [](const std::string& vexil) {
        vxtest::TempDir home;
        Session fresh{home.path()};
        vxtest::WriteText(home / "Vexil.ini", vexil);
        LoadSettings(fresh);
        GaussianInputForm form;
        form.Button24Click(fresh);
        EXPECT_FALSE(form.Button24Enabled);
        EXPECT_EQ(form.Form58->ItemIndex, -1);
        return form.Form58->Items;
    };
    // A settings file without the keys gives the defaults.
    EXPECT_EQ(presets("[Gaussian]\r\nMem=1GB\r\n"), defaults);
    // An edited key shows its value, a key present but empty an empty row.
    StringList edited = defaults;
    edited[6] = "# wB97XD/def2TZVP Opt";
    edited[28] = "";
    EXPECT_EQ(presets("[Gaussian]\r\nCustomRoute7=# wB97XD/def2TZVP Opt\r\nCustomRoute29=\r\n"), edited);
    // Choosing an empty row leaves an empty route line; closing enables the
    // button again.
    s.Set.CustomRoute29 = "";
    f.Button24Click(s);
    f.Form58->RadioGroup1Click(f, 28);
    EXPECT_EQ(f.Memo2, StringList{""});
    f.Form58Close();
    EXPECT_TRUE(f.Button24Enabled);
    EXPECT_FALSE(f.Form58);
}

TEST_F(GaussianSteps, PresetGoesToTheRouteBoxOrWhileTheEditorIsOpenToTheEditor) {
    f.Button24Click(s);
    GaussianRoutePresets& p = *f.Form58;
    f.Memo2 = {"# HF Opt", "NoSymm"};
    // Before any choice the appender acts on the first route line alone.
    p.Button1Click(f);
    EXPECT_EQ(f.Memo2, StringList{"# HF Opt Geom=Check Guess=Read"});
    EXPECT_FALSE(p.Button1Enabled);
    p.RadioGroup1Click(f, 5);
    EXPECT_EQ(f.Memo2, StringList{"# PM3 Opt"});
    EXPECT_TRUE(p.Button1Enabled);
    p.Button1Click(f);
    EXPECT_EQ(f.Memo2, StringList{"# PM3 Opt Geom=Check Guess=Read"});
    EXPECT_FALSE(p.Button1Enabled);

    // With the editor open the presets and the appender go to its end.
    GaussianStepsEditor& e = Editor();
    for (int item : {0, 1, 0}) p.RadioGroup1Click(f, item);
    p.Button1Click(f);
    EXPECT_EQ(e.Memo1, (StringList{"", "--Link1--", "# RHF/6-31G(d) Opt Pop=Reg", "# B3LYP/6-31G(d)/Auto Opt Pop=Reg",
                                   "# RHF/6-31G(d) Opt Pop=Reg Geom=Check Guess=Read"}));
    EXPECT_TRUE(e.Button5Enabled);
    EXPECT_EQ(f.Memo2, StringList{"# PM3 Opt Geom=Check Guess=Read"});
    // The ONIOM preset as the first route line makes the editor's charge line
    // an ONIOM one.
    f.Form59Close();
    p.RadioGroup1Click(f, 20);
    s.Mol.OniomLinkAtoms = StringList(3, "");
    GaussianStepsEditor oniom;
    oniom.Button4Click(s, f);
    EXPECT_EQ(oniom.Memo1.back(), "0  1   0  1   0  1");

    // Closing the Gaussian window takes its companions along.
    f.Button25Click(s);
    f.FormClose(s);
    EXPECT_FALSE(f.Form58 || f.Form59);
}

namespace {

// The "%" lines, route and title of each job step that Gaussian echoed
// after its banner, in file order.
struct GaussianEchoedStep {
    StringList Link0, Route, Title;
};

std::vector<GaussianEchoedStep> GaussianEchoedSteps(const StringList& log) {
    auto dashes = [](const std::string& l) { return l.size() > 5 && l.starts_with(" -----"); };
    auto unecho = [](const std::string& l) { return l.empty() ? l : l.substr(1); };
    std::vector<GaussianEchoedStep> steps;
    for (size_t i = 0; i < log.size(); ++i) {
        if (!log[i].starts_with(" *****")) continue;
        GaussianEchoedStep step;
        size_t r = i + 1;
        for (; r < log.size() && !log[r].starts_with(" -----") && !log[r].starts_with(" #"); ++r)
            if (log[r].starts_with(" %")) step.Link0.push_back(unecho(log[r]));
        if (r >= log.size() || !dashes(log[r]) || step.Link0.empty()) continue;
        for (++r; r < log.size() && !dashes(log[r]); ++r) step.Route.push_back(unecho(log[r]));
        if (r + 2 >= log.size() || !dashes(log[r + 1])) continue;
        for (r += 2; r < log.size() && !dashes(log[r]); ++r) step.Title.push_back(unecho(log[r]));
        steps.push_back(step);
        i = r;
    }
    return steps;
}

}  // namespace

TEST(GaussianStepsReal, SecondStepOfARealJobComposedInTheEditor) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::filesystem::path file = vxtest::SharedData("gaussian/tms_nmr.log");
    if (!FileExists(file)) GTEST_SKIP() << "shared file absent: " << file;
    StringList log;
    ASSERT_TRUE(LoadLines(file, log));
    const std::vector<GaussianEchoedStep> steps = GaussianEchoedSteps(log);
    ASSERT_EQ(steps.size(), 2u);
    const GaussianEchoedStep& second = steps[1];
    ASSERT_EQ(second.Route.size(), 1u);

    vxtest::TempDir home;
    Session s{home.path()};
    s.Set.Linux = false;
    s.Set.Gaussian = home.str();
    s.Load.CurrentFileName = file.string();
    LoadGaussian(s);
    ASSERT_GT(s.Mol.MaxAtmNum, 0);
    s.Set.CustomRoute28 = second.Route[0];
    GaussianInputForm f;
    f.Open(s);
    f.Memo1 = steps[0].Link0;
    f.Memo3 = second.Title;
    // The second step: the separator, the "%" lines, the route from its
    // preset, the title, charge and multiplicity.
    f.Button25Click(s);
    f.Button24Click(s);
    GaussianStepsEditor& e = *f.Form59;
    e.Button2Click(f);
    f.Form58->RadioGroup1Click(f, 27);
    e.Button4Click(s, f);
    e.Button5Click(s);
    f.Form59Close();
    f.Form58Close();
    const std::string job = (home / "tms.gjf").string();
    s.scripted().fileNames = {job};
    f.Button1Click(s);
    ASSERT_TRUE(f.ExecuteOK);

    StringList lines;
    ASSERT_TRUE(LoadLines(job, lines));
    size_t link = 0;
    while (link < lines.size() && lines[link] != "--Link1--") ++link;
    ASSERT_LT(link, lines.size());
    StringList expected = second.Link0;
    expected.insert(expected.end(), second.Route.begin(), second.Route.end());
    expected.push_back("");
    expected.insert(expected.end(), second.Title.begin(), second.Title.end());
    expected.push_back("");
    ASSERT_GE(lines.size(), link + 1 + expected.size());
    EXPECT_EQ(StringList(lines.begin() + long(link) + 1, lines.begin() + long(link + 1 + expected.size())), expected);
    std::istringstream charge(lines[link + 1 + expected.size()]);
    int q = -99, mult = -99;
    charge >> q >> mult;
    EXPECT_EQ(q, 0);
    EXPECT_EQ(mult, 1);
}
