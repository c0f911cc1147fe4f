// The main-menu commands that hand work to other windows and readers: Molekel
// started for real on a stand-in program, the prefills of the Gaussian,
// ONIOM, NEDA and missing-hydrogen windows, the FMO menu, the result viewer
// openers' numbers and the loader commands; a window or reader not built yet
// leaves one worksheet line and nothing else changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "app/Commands.h"
#include "app/FmoMenu.h"
#include "app/Molekel.h"
#include "app/OutsideCommands.h"
#include "app/ResultOpeners.h"
#include "edit/EditTestSupport.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

void HandoverChoose(Session& s, const char* item) {
    ToggleMenuItem(s.Menu, item);
    FindCommand(item)(s);
}

std::string NotBuilt(const std::string& caption) { return "### " + caption + " : this tool is not built yet. ###"; }

// A stand-in Molekel: writes its working folder and arguments there.
class MolekelRun : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMenuTable(s_.Menu);
        s_.Set.MolekelBase = dir_.str();
        s_.Set.MolekelExeName = "molekel";
        vxtest::WriteText(dir_ / "molekel", "#!/bin/bash\n{ pwd; printf '%s\\n' \"$@\"; } > ran.tmp && mv ran.tmp ran.txt\n");
        std::filesystem::permissions(dir_ / "molekel", std::filesystem::perms::owner_all);
    }
    // What the stand-in wrote, once it has run (bounded wait).
    std::string Ran() {
        for (int k = 0; k < 400 && !std::filesystem::exists(Jobs() / "ran.txt"); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return vxtest::ReadAll(Jobs() / "ran.txt");
    }
    std::filesystem::path Jobs() const { return s_.AppFolder / "Jobs" / "Molekel"; }
    vxtest::TempDir dir_;
    Session s_{dir_.path() / "home"};
};

TEST_F(MolekelRun, OneAtomAndABondedPairStartTheProgramOnVexilPdb) {
    vxtest::Build(s_, {{"C", 1.5, -2.25, 0}});
    HandoverChoose(s_, "InvokeMolekel1");
    // The files go to the job folder under the program folder, not beside Molekel.
    EXPECT_EQ(vxtest::ReadAll(Jobs() / "Vexil.pdb"), "HETATM    1  C                   1.500  -2.250   0.000\r\nEND\r\n");
    EXPECT_EQ(Ran(), Jobs().string() + "\n-pdb\n" + (Jobs() / "Vexil.pdb").string() + "\n");
    EXPECT_EQ(vxtest::ReadAll(Jobs() / "Vexil.bat"),
              "\r\ncd \"" + Jobs().string() + "\"\r\n\"" + (dir_ / "molekel").string() + "\" -pdb .\\Vexil.pdb\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Vexil.pdb"));
    EXPECT_TRUE(s_.log.Contains("The job's files are in \"" + Jobs().string() + "\"."));

    std::filesystem::remove(Jobs() / "ran.txt");
    vxtest::Build(s_, {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}}, {vxtest::Conect({1, 2})});
    s_.Set.MolekelExeName = "molekel";
    InvokeMolekel(s_);
    EXPECT_EQ(vxtest::ReadAll(Jobs() / "Vexil.pdb"),
              "HETATM    1  O                   0.000   0.000   0.000\r\n"
              "HETATM    2  H                   0.960   0.000   0.000\r\n"
              "CONECT    1    2\r\nEND\r\n");
    EXPECT_FALSE(Ran().empty());
}

TEST_F(MolekelRun, BatchFileIsWrittenOnceAndAMissingProgramReachesTheLocationWindow) {
    vxtest::Build(s_, {{"C", 0, 0, 0}});
    std::filesystem::create_directories(Jobs());
    vxtest::WriteText(Jobs() / "Vexil.bat", "kept\r\n");
    EXPECT_TRUE(InvokeMolekel(s_));
    EXPECT_EQ(vxtest::ReadAll(Jobs() / "Vexil.bat"), "kept\r\n");

    s_.Set.MolekelExeName = "absent";
    const size_t mark = s_.log.Count();
    HandoverChoose(s_, "InvokeMolekel1");
    EXPECT_EQ(s_.log.Since(mark), std::vector<std::string>{NotBuilt("Location of Molekel")});
    s_.recorded().Forms = {"Form38"};
    HandoverChoose(s_, "InvokeMolekel1");
    EXPECT_EQ(s_.recorded().FormsShown(), std::vector<std::string>{"Form38"});
    // A program that cannot start is said, not hidden.
    EXPECT_FALSE(InvokeMolekel(s_));
    EXPECT_NE(s_.log.Lines().back().find("Cannot start"), std::string::npos);
}

TEST(GaussianPrefill, FileNamesChargeAndNoMolecule) {
    Session s;
    s.Set.Linux = false;
    const std::string sixty = "/data/" + std::string(50, 'a') + ".pdb";
    ASSERT_EQ(sixty.size(), 60u);
    struct Case {
        std::string File;
        std::string Chk, Title;
    } cases[] = {
        {sixty, "%Chk=" + std::string(50, 'a'), "*** " + sixty.substr(20) + " ***"},
        {"/data/.pdb", "%Chk=ChkFile", "*** /data/.pdb ***"},
        {"C:\\jobs\\water.xyz", "%Chk=water", "*** C:\\jobs\\water.xyz ***"},
    };
    vxtest::Build(s, {{"C", 0, 0, 0}});
    for (const Case& c : cases) {
        s.Load.CurrentFileName = c.File;
        const GaussianPrefill p = MakeGaussianPrefill(s);
        EXPECT_EQ(p.Link0, (StringList{c.Chk, "%Mem=500MB", "%NProcShared=1"}));
        EXPECT_EQ(p.Title, StringList{c.Title});
        EXPECT_TRUE(p.SaveEnabled && p.SaveAndRunEnabled && p.QstButtonsEnabled);
    }
    // The window's own lists: charges -12 .. 12, multiplicities 1 .. 11.
    s.Outside.OniomChargeReal = "13";
    s.Outside.OniomMultReal = "2";
    s.Outside.QstProduct = {"HETATM"};
    s.Set.Ssh.SshServer = "Set_Host";
    s.Set.Ssh.SshUser = "me";
    GaussianPrefill p = MakeGaussianPrefill(s);
    EXPECT_EQ(p.Charge.ItemIndex, -1);
    EXPECT_EQ(p.Charge.Text, "13");
    EXPECT_EQ(p.Multiplicity.ItemIndex, 1);
    EXPECT_EQ(p.Route, StringList{"# RHF/6-31G(d) Opt Pop=Reg"});
    EXPECT_EQ(p.ReactantLabel + p.ProductLabel + p.InitialTSLabel, "-----OK-----");
    EXPECT_FALSE(p.ConnectEnabled);
    // The Linux-Wine mode runs the job through its shell script; the Mac
    // mode cannot run it.
    s.Set.Linux = true;
    EXPECT_TRUE(MakeGaussianPrefill(s).SaveAndRunEnabled);
    s.Set.WineskinApp = true;
    EXPECT_FALSE(MakeGaussianPrefill(s).SaveAndRunEnabled);

    Session empty;
    p = MakeGaussianPrefill(empty);
    EXPECT_TRUE(p.Link0.empty() && p.Route.empty() && p.Title.empty());
    EXPECT_FALSE(p.SaveEnabled || p.SaveAndRunEnabled || p.QstButtonsEnabled);
}

TEST(OutsideCommands, NedaWithoutSurfaceMissingHydrogensAndEmptyHooks) {
    Session s;
    LoadMenuTable(s.Menu);
    HandoverChoose(s, "NEDAPAA1");
    EXPECT_EQ(s.scripted().messages, std::vector<std::string>{kNedaNeedsSurface});
    EXPECT_TRUE(s.Menu.Enabled("NEDAPAA1"));
    s.Set.FireflyLines[0] = " $NBO NEDA $END";
    s.Set.FireflyLines[3] = "$DEL";
    s.Set.AdditionalLines[2] = "extra";
    const NedaPrefill n = MakeNedaPrefill(s);
    EXPECT_EQ(n.FireflyKeywords, (StringList{" $NBO NEDA $END", "$DEL"}));
    EXPECT_EQ(n.AdditionalKeywords, StringList{"extra"});

    vxtest::Build(s, {{"C", 0, 0, 0}, {"O", 1.2, 0, 0}});
    const MissingHPrefill h = MakeMissingHPrefill(s);
    EXPECT_EQ(h.CountLabel, "Number of atoms in HETATM record : 2");
    EXPECT_TRUE(h.HetatmOnlyEnabled);

    // Not built yet: one line, no item, flag or pick mode changed.
    s.Menu.SetChecked("MoveAtom", true);
    for (const char* item : {"Gaussian1", "ONIOMLayers1", "CompleteMissingH1", "GaussianUtilities1"}) {
        const size_t mark = s.log.Count();
        HandoverChoose(s, item);
        EXPECT_EQ(s.log.Since(mark).size(), 1u) << item;
        EXPECT_TRUE(s.Menu.Enabled(item)) << item;
    }
    EXPECT_TRUE(s.Menu.Checked("MoveAtom"));
    EXPECT_FALSE(s.Outside.GaussianWindowOpen || s.PickConsumers.OniomPickMode);
    // Built: the window is asked for and the item waits for it to close.
    s.recorded().Forms = {"Form36", "Form48"};
    HandoverChoose(s, "Gaussian1");
    HandoverChoose(s, "ONIOMLayers1");
    EXPECT_TRUE(s.Outside.GaussianWindowOpen && s.PickConsumers.OniomPickMode);
    EXPECT_FALSE(s.Menu.Enabled("Gaussian1"));
    EXPECT_TRUE(s.Menu.Enabled("ONIOMLayers1"));
    EXPECT_FALSE(s.Menu.Checked("MoveAtom"));
}

TEST(FmoMenu, PanelByVersionSizeAndDummyAtoms) {
    Session s;
    LoadMenuTable(s.Menu);
    for (const int atoms : {500, 501}) {
        std::vector<vxtest::TestAtom> list(size_t(atoms), {"C", 0, 0, 0});
        for (int i = 0; i < atoms; ++i) list[size_t(i)].x = 1.6 * i;
        vxtest::Build(s, list);
        EXPECT_EQ(FmoPanelFor(s).RadioGroup3, atoms > 500 ? 1 : 2);
    }
    s.Load.CurrentFileName = "/x/protein.pdb";
    const FmoPanelPrefill p = FmoPanelFor(s);
    EXPECT_EQ(p.FormName, "Form156");
    EXPECT_EQ(p.Edit2, "protein.pdb");
    EXPECT_EQ(p.Top, s.Set.F156_T);

    // Empty hook: one line, no flag.
    HandoverChoose(s, "FMOInput1");
    EXPECT_EQ(s.log.Lines().back(), NotBuilt("FMO 5.5 (Gamess) Control Panel"));
    EXPECT_FALSE(s.Windows.FMOPanelOpen);
    EXPECT_TRUE(s.Menu.Enabled("FMOInput1"));

    // The tenth atom a dummy one: its number in the message, the item stays.
    std::vector<vxtest::TestAtom> ten(10, {"C", 0, 0, 0});
    for (int i = 0; i < 10; ++i) ten[size_t(i)].x = 1.6 * i;
    vxtest::Build(s, ten);
    s.Mol.AtomElement[9] = "Du";
    s.recorded().Forms = {"Form156", "Form103"};
    HandoverChoose(s, "FMOInput1");
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(s.scripted().messages[0].substr(0, 36), "Atom #10 exists as dummy atom.\r\n\r\nDu");
    // The menu item by its caption.
    EXPECT_TRUE(s.scripted().messages[0].ends_with(
        "Or use FMO > PDB Utilities > \"Delete TER Record Serial Number and Renumber\"."));
    EXPECT_TRUE(s.Menu.Enabled("FMOInput1"));
    EXPECT_FALSE(s.Windows.FMOPanelOpen);

    // Recaption with no panel open, then the panel of the new version opens.
    vxtest::Build(s, {{"C", 0, 0, 0}});
    HandoverChoose(s, "UseFMO53GUI1");
    EXPECT_EQ(s.Menu.Find("FMOInput1")->Caption, "FMO 5.3 (Gamess) Control Panel");
    HandoverChoose(s, "FMOInput1");
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form103"});
    EXPECT_TRUE(s.Windows.FMOPanelOpen);
    EXPECT_FALSE(s.Menu.Enabled("FMOInput1"));
    // With a panel open only the (disabled) item's caption changes.
    HandoverChoose(s, "UseFMO54GUI1");
    EXPECT_EQ(s.Menu.Find("FMOInput1")->Caption, "FMO 5.4 (Gamess) Control Panel");
    EXPECT_FALSE(s.Menu.Enabled("FMOInput1"));
    EXPECT_TRUE(s.Menu.Checked("UseFMO54GUI1"));
    EXPECT_FALSE(s.Menu.Checked("UseFMO53GUI1"));
}

TEST(ResultOpeners, CrossSectionPesNmrAndSummary) {
    Session s;
    s.Set.GnuplotBase = "/nowhere";
    struct Case {
        int N;
        double Step;
        int Edge;
        const char* EdgeText;
        int Thickness;
        const char* ThicknessText;
    } cases[] = {{80, 0.25, 53, "5.3", 13, "0.13"}, {10, 0.2, 5, "0.5", 11, "0.11"}};
    for (const Case& c : cases) {
        const CrossSectionStart x = MakeCrossSectionStart(s, c.N, 2, 2, c.Step, c.Step, c.Step);
        EXPECT_EQ(x.EdgeBar, c.Edge);
        EXPECT_EQ(x.EdgeText, c.EdgeText);
        EXPECT_EQ(x.ThicknessBar, c.Thickness);
        EXPECT_EQ(x.ThicknessText, c.ThicknessText);
        EXPECT_FALSE(x.ContourButtonEnabled);
        EXPECT_EQ(x.GnuplotPath, "/nowhere/gnuplot");
        EXPECT_EQ(x.Plane1[1], 4.0);
        EXPECT_EQ(x.Plane3[4], -0.05);
    }

    const auto pes = MakePesViewerStart({"-76.0266", "-76.0100", "-75.9"});
    ASSERT_TRUE(pes);
    EXPECT_EQ(pes->Relative, "0.0000000000");
    EXPECT_EQ(pes->PESEnergyMax, -75.9);
    EXPECT_EQ(MakePesViewerStart({"-1.5", "-2.25"})->Relative, "0.7500000000");
    EXPECT_FALSE(MakePesViewerStart({}));
    EXPECT_FALSE(MakeIrcViewerStart({}, {}, false));
    const auto irc = MakeIrcViewerStart({-1.5, -1.25}, {0.01, 0.02}, true);
    EXPECT_EQ(irc->IRCOrderList, (StringList{"1", "2"}));
    EXPECT_EQ(irc->Energy, "-1.5");
    EXPECT_EQ(irc->GradientLabel, "              IRC");

    EXPECT_FALSE(MakeMdViewerStart({{}, {}}));
    const auto md = MakeMdViewerStart({{-10.5, -10.4, -10.3}, {0.25}, {300}, {0}});
    EXPECT_EQ(md->BarMax, 2);
    EXPECT_EQ(md->Boxes, (StringList{"-10.5", "0.25", "300", "0"}));
    EXPECT_EQ(md->Interval, "0.5");
    const auto admp = MakeAdmpViewerStart({{0, 0.1}});
    EXPECT_EQ(admp->BarMin, 1);
    EXPECT_EQ(admp->BarMax, 2);
    EXPECT_EQ(admp->StepText, "1");
    EXPECT_EQ(MakeBuilderPrefill(s, true).ForceField, "amber99.prm");

    EXPECT_EQ(NmrShiftLines({{3, 170.5}, {12, 199.9853}}, 199.9853),
              (StringList{"    3     29.4853", "   12     0.0000"}));

    s.Load.CurrentFileName = "/runs/opt.out";
    EnergySummary e = MakeEnergySummary(s);
    EXPECT_EQ(e.Caption, "Energy/Grad/Geometry Changes during Optimization  [ opt.out ]");
    EXPECT_FALSE(e.Mp2Enabled);
    EXPECT_EQ(e.LogLines, (StringList{"----------------------------", "FinalEnergyList.Count : 0",
                                      "MP2EnergyList.Count : 0", "MaxGradList.Count : 0", "RMSGradList.Count : 0"}));
    s.Gamess.EnergyChangeList1 = {"-1.0", "-1.1"};
    s.Gamess.EnergyChangeList2 = {"-1.2", "-1.3"};
    e = MakeEnergySummary(s);
    EXPECT_TRUE(e.Mp2Enabled && e.Mp2Checked);
    EXPECT_EQ(e.Steps, s.Gamess.EnergyChangeList2);

    // The command with its window: the count lines, the item waits for the close.
    LoadMenuTable(s.Menu);
    s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
    s.recorded().Forms = {"Form100"};
    const size_t mark = s.log.Count();
    HandoverChoose(s, "SummarizeEnergyChangesDuring1");
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form100"});
    EXPECT_EQ(s.log.Since(mark), (StringList{"----------------------------", "FinalEnergyList.Count : 2",
                                             "MP2EnergyList.Count : 2", "MaxGradList.Count : 0", "RMSGradList.Count : 0"}));
    EXPECT_FALSE(s.Menu.Enabled("SummarizeEnergyChangesDuring1"));
}

TEST(ResultOpeners, PesAndGaussianTrajectoryViewersStartAtTheFirstPoint) {
    Session s;
    LoadMenuTable(s.Menu);
    vxtest::Build(s, {{"O", 0, 0, 0}, {"H", 0.96, 0, 0}}, {vxtest::Conect({1, 2})});
    ASSERT_EQ(s.Mol.BondCount, 1);
    s.recorded().Forms = {"Form87", "Form50"};
    for (const char* item : {"PESScanViewer1", "ADMPBOMDTrajectoryViewer1"}) s.Menu.SetEnabled(item, true);

    // Empty tables: no window, nothing changed.
    HandoverChoose(s, "PESScanViewer1");
    HandoverChoose(s, "ADMPBOMDTrajectoryViewer1");
    EXPECT_TRUE(s.recorded().FormsShown().empty());
    EXPECT_FALSE(s.Frames.PESViewerOpen);
    EXPECT_TRUE(s.Menu.Enabled("PESScanViewer1") && s.Menu.Enabled("ADMPBOMDTrajectoryViewer1"));

    // The scan: extremes over the list, point 0, the side sets dropped, the model kept.
    s.Frames.PESEnergyList = {"-76.01", "-76.03", "-75.99"};
    s.Frames.PESCurrentPoint = 2;
    s.Mol.HasStationaryPoint = s.Mol.LongCoordsValid = true;
    HandoverChoose(s, "PESScanViewer1");
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form87"});
    EXPECT_TRUE(s.Frames.PESViewerOpen);
    EXPECT_EQ(s.Frames.PESCurrentPoint, 0);
    EXPECT_EQ(s.Frames.PESEnergyMin, -76.03);
    EXPECT_EQ(s.Frames.PESEnergyMax, -75.99);
    EXPECT_FALSE(s.Mol.HasStationaryPoint || s.Mol.LongCoordsValid);
    EXPECT_FALSE(s.Menu.Enabled("PESScanViewer1"));
    EXPECT_EQ(s.Mol.AtomX[1], 0.96);

    // The trajectory: step 0 on the model's own bond list.
    TrajTables& t = s.Traj;
    t.TrajStepCount = 2;
    t.TrajTime = {0, 0.1};
    t.Traj_NKE = t.Traj_EKE = t.Traj_PE = t.Traj_TE = {1, 2};
    t.TrajX = {{0, 1.0}, {0, 1.2}};
    t.TrajY = t.TrajZ = {{0, 0}, {0, 0}};
    t.TrajBondLength = {{1.0}, {1.2}};
    t.TrajBondAngles = {{{{90}, {0}}}, {{{90}, {0}}}};
    t.TrajCurrentStep = 1;
    HandoverChoose(s, "ADMPBOMDTrajectoryViewer1");
    EXPECT_EQ(s.recorded().FormsShown(), (std::vector<std::string>{"Form87", "Form50"}));
    EXPECT_EQ(t.TrajCurrentStep, 0);
    EXPECT_EQ(s.Mol.AtomX[1], 1.0);
    EXPECT_EQ(s.Mol.BondLength[0], 1.0);
    EXPECT_EQ(s.Mol.BondAngles[0][0], 90);
    EXPECT_EQ(s.Mol.BondCount, 1);
    EXPECT_FALSE(s.Menu.Enabled("ADMPBOMDTrajectoryViewer1"));
}

TEST(LoaderMenu, CancelledMopacDialogAndGaussianCoordinates) {
    Session s;
    LoadMenuTable(s.Menu);
    vxtest::Build(s, {{"C", 0, 0, 0}});
    s.Load.CurrentFileName = "/kept.pdb";
    HandoverChoose(s, "LoadMOPACOutputforOptimizedGeometry1");
    EXPECT_EQ(s.scripted().dialogs.back(), "Load new MOPAC Output File for Optimized Geometry|" + s.Set.MOPACBase);
    EXPECT_EQ(s.Load.CurrentFileName, "/kept.pdb");
    EXPECT_EQ(s.Mol.MaxAtmNum, 1);

    const size_t mark = s.log.Count();
    HandoverChoose(s, "GaussianOutputCoordinate2");
    EXPECT_EQ(s.log.Since(mark), std::vector<std::string>{"### Gaussian Coordinate System : Standard Orientation"});
    EXPECT_FALSE(s.Menu.Checked("GaussianOutputCoordinate1"));
}

}  // namespace
