// The probe-atom window's logic: opening on a surface, the placement types
// and their titles, what the main view is given to show, the checks before
// anything is written, "Create Input Files" and "Save Keywords ".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "app/OutsideCommands.h"
#include "common/IniFile.h"
#include "inputs/GaussianInput.h"
#include "nbo/ProbePlacement.h"
#include "results/surfaces/MsmsVertexLoader.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

struct ProbePlacementVertex {
    double x, y, z, nx, ny, nz;
};

// Puts a surface into the session by hand. The six arrays run in parallel and PAAVertexCount has
// to match their length; clearing them first lets a test replace one surface by another.
void ProbePlacementSurface(Session& s, const std::vector<ProbePlacementVertex>& v) {
    StyleState& st = s.Scene.Styles;
    st.PAAVertexCount = int(v.size());
    st.PAAVertexX.clear();
    st.PAAVertexY.clear();
    st.PAAVertexZ.clear();
    st.MsmsNormalX.clear();
    st.MsmsNormalY.clear();
    st.MsmsNormalZ.clear();
    for (const ProbePlacementVertex& p : v) {
        st.PAAVertexX.push_back(p.x);
        st.PAAVertexY.push_back(p.y);
        st.PAAVertexZ.push_back(p.z);
        st.MsmsNormalX.push_back(p.nx);
        st.MsmsNormalY.push_back(p.ny);
        st.MsmsNormalZ.push_back(p.nz);
    }
}

}  // namespace

class ProbePlacement : public ::testing::Test {
protected:
    // Declared before the session, which needs the path when it is built and is destroyed before
    // the folder goes.
    vxtest::TempDir dir;
    Session s{dir.path()};
    void SetUp() override {
        // The tests ask about "NEDAPAA1" by name, so the menu entries have to be loaded first.
        LoadMenuTable(s.Menu);
        s.Mol.MaxAtmNum = 1;
        s.Mol.AtomElement = std::vector<std::string>{"O"};
        s.Mol.AtomX = {10};
        s.Mol.AtomY = {0};
        s.Mol.AtomZ = {0};
    }
};

TEST_F(ProbePlacement, OpenersRefuseWithoutASurfaceWithNormals) {
    EXPECT_EQ(OpenProbeWindow(s, false), nullptr);
    ProbePlacementSurface(s, {{1, 2, 3, 0, 0, 1}});
    // With one normal array empty the surface has vertices but no usable normals, and that is
    // refused like no surface at all.
    s.Scene.Styles.MsmsNormalX.clear();
    EXPECT_EQ(OpenProbeWindow(s, true), nullptr);
    // One message for either role in the order of the calls: false opens the Firefly window, true
    // the Gaussian one.
    EXPECT_EQ(s.scripted().messages, (StringList{kProbeNeedsSurfaceFirefly, kProbeNeedsSurfaceGaussian}));
    EXPECT_TRUE(s.Menu.Enabled("NEDAPAA1"));
    EXPECT_FALSE(s.Outside.GaussianNboOpen);
}

TEST_F(ProbePlacement, OneVertexSurfaceGivesOnePointAtItForAnyRatio) {
    ProbePlacementSurface(s, {{1, 2, 3, 0, 0, 1}});
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ComboBox1Items, StringList{"1"});
    EXPECT_EQ(f->ComboBox1Text, "1");
    EXPECT_FALSE(s.Menu.Enabled("NEDAPAA1"));
    // The normal line of vertex 1 starts 2 Angstrom out.
    EXPECT_DOUBLE_EQ(s.Scene.Styles.PAALineZ, 5.0);
    // A point is centroid + ratio * (vertex - centroid). With one vertex the difference is zero,
    // so even -3 gives the vertex itself.
    for (const char* ratio : {"1", "2.5", "-3"}) {
        f->SetBox(1, ratio);
        const auto p = f->ProbePoints();
        ASSERT_TRUE(p && p->size() == 1) << ratio;
        EXPECT_NEAR((*p)[0][0], 1, 1e-12);
        EXPECT_NEAR((*p)[0][1], 2, 1e-12);
        EXPECT_NEAR((*p)[0][2], 3, 1e-12);
    }
    f->FormClose();
    EXPECT_TRUE(s.Menu.Enabled("NEDAPAA1"));
}

TEST_F(ProbePlacement, ExpansionAboutCentroidForProbesAboutOriginForTheDotsAndCloseRestores) {
    ProbePlacementSurface(s, {{12, 0, 0, 1, 0, 0}, {8, 0, 0, -1, 0, 0}});
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    ASSERT_NE(f, nullptr);
    // The centroid in x is (12 + 8) / 2 = 10. At the ratio the window opens with, 1.6, the first
    // probe point is 10 + 1.6 * 2 = 13.2.
    EXPECT_DOUBLE_EQ(f->origCX, 10.0);
    const auto p = f->ProbePoints();
    ASSERT_TRUE(p && p->size() == 2);
    EXPECT_NEAR((*p)[0][0], 13.2, 1e-12);
    f->Button2Click();
    // The dots are scaled about the origin instead: 12 * 1.6 = 19.2.
    EXPECT_NEAR(s.Scene.Styles.PAAVertexX[0], 19.2, 1e-12);
    f->CheckBox4Click(true);
    f->CheckBox3Click(true);
    EXPECT_TRUE(f->Bar(12).Enabled);
    // The probe points still come from the unexpanded surface.
    const auto again = f->ProbePoints();
    // Had the expanded dots at 19.2 and 12.8 been used, the centroid would be 16 and the point 16
    // + 1.6 * 3.2 = 21.12.
    EXPECT_NEAR((*again)[0][0], 13.2, 1e-12);
    f->FormClose();
    EXPECT_EQ(s.Scene.Styles.PAAVertexX, (std::vector<double>{12, 8}));
    EXPECT_FALSE(s.Scene.Styles.ShowPAALabels || s.Scene.ShowPAAVertices);
}

TEST_F(ProbePlacement, ModeSwitchTitlesPanelsAndLines) {
    ProbePlacementSurface(s, {{0, 0, 2, 0, 0, 1}, {0, 2, 0, 0, 1, 0}});
    ProbePlacementForm* g = OpenProbeWindow(s, true);
    ASSERT_NE(g, nullptr);
    // Opening sets this title with one space before "at", while the titles set by RadioGroup2Click
    // have two. The texts are compared exactly.
    EXPECT_EQ(g->Edit3, "*** NBO / Probe Atom Analysis (Type 1) at point #");
    EXPECT_TRUE(s.Outside.GaussianNboOpen);
    struct Case {
        bool gaussian;
        int index;
        const char* title;
        bool line1, line2;
    };
    const Case cases[] = {
        {true, 1, "*** NBO / Probe Atom Analysis (Type 2)  at point #", true, false},
        {true, 2, "*** NBO / Probe Atom Analysis (Type 3)  at point #", false, true},
        {false, 1, "*** NEDA / Probe Atom Analysis (Type 2)  at point #", true, false},
        {false, 0, "*** NEDA / Probe Atom Analysis (Type 1)  at point #", false, false},
    };
    ProbePlacementForm* fire = OpenProbeWindow(s, false);
    ASSERT_NE(fire, nullptr);
    // Both windows are open and write the same line flags in the scene, so the window clicked last
    // decides. The third case has to turn off the second line that the Gaussian window switched on
    // just before.
    for (const Case& c : cases) {
        ProbePlacementForm* f = c.gaussian ? g : fire;
        f->RadioGroup2Click(c.index);
        EXPECT_EQ(f->Edit3, c.title);
        EXPECT_EQ(s.Scene.Styles.ShowPAAProbeLine1, c.line1) << c.title;
        EXPECT_EQ(s.Scene.Styles.ShowPAAProbeLine2, c.line2) << c.title;
        // The bars follow the placement type: bar 1 belongs to index 0, bar 10 to index 1 and bar
        // 5 to index 2.
        EXPECT_EQ(f->Bar(1).Enabled, c.index == 0);
        EXPECT_EQ(f->Bar(10).Enabled, c.index == 1);  // with "Edit13"
        EXPECT_EQ(f->Bar(5).Enabled, c.index == 2);
    }
    // Right after the switch to the line the line points are still zero.
    EXPECT_EQ(s.Scene.Styles.PAALineZ1, 0.0);
    g->RadioGroup2Click(2);
    // Bar positions are hundredths here, so 450 becomes 4.5, and moving the bar is what gives the
    // line its end points.
    g->MoveBar(7, 450);
    EXPECT_EQ(g->Bar(7).Edit, "4.5");
    EXPECT_EQ(s.Scene.Styles.PAALineZ1, 4.5);
    EXPECT_EQ(s.Scene.Styles.PAALineZ2, 2.0);
    ReleaseProbeWindow(s, true);
    EXPECT_FALSE(s.Outside.GaussianNboOpen);
    EXPECT_EQ(ProbeForm(s, true), nullptr);
}

TEST_F(ProbePlacement, BarsWriteShortestDecimalsAndTheNormalReachesRootOfTheRatio) {
    ProbePlacementSurface(s, {{0, 0, 2, 0, 0, 1}, {0, 2, 0, 0, 1, 0}});
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    ASSERT_NE(f, nullptr);
    // 200 hundredths are written "2" and not "2.00"; trailing zeros are dropped.
    f->MoveBar(1, 200);
    EXPECT_EQ(f->Bar(1).Edit, "2");
    f->MoveBar(1, 165);
    EXPECT_EQ(f->Bar(1).Edit, "1.65");
    // Bar 12 counts in tenths, unlike bar 1, so position 7 is 0.7.
    f->MoveBar(12, 7);
    EXPECT_EQ(f->Bar(12).Edit, "0.7");
    EXPECT_DOUBLE_EQ(s.Scene.PAAThreshold, 0.7);
    f->ComboBox1Change("2");
    f->MoveBar(9, 400);
    EXPECT_EQ(s.Scene.Styles.PAALineIndex, 1);
    // Vertex 2 is at y = 2 with its normal along y. Ratio 4 reaches out by its root, 2, which puts
    // the end at 4.
    EXPECT_DOUBLE_EQ(s.Scene.Styles.PAALineY, 4.0);
    // A typed text naming no vertex leaves the line alone.
    f->ComboBox1Change("77");
    f->MoveBar(9, 900);
    // Position 900 would have moved the end to 2 + 3 = 5; with no valid vertex both the index and
    // the end stay.
    EXPECT_EQ(s.Scene.Styles.PAALineIndex, 1);
    EXPECT_DOUBLE_EQ(s.Scene.Styles.PAALineY, 4.0);
}

TEST_F(ProbePlacement, BadProbeOrBoxStopsBeforeTheFolderIsAsked) {
    ProbePlacementSurface(s, {{0, 0, 2, 0, 0, 1}});
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    ASSERT_NE(f, nullptr);
    // A box of 0 means that no box is changed and the fault lies in the probe symbol, which is
    // read when probe is 4.
    struct Case {
        int probe;
        const char* symbol;
        int type;
        int box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {4, "", 0, 0, "", "*** Specify Atom X ***"},
        {4, "X", 0, 0, "", "*** Atom Name Specified to X is invalid ***"},
        {4, "Du", 0, 0, "", "*** Atom Name Specified to X is invalid ***"},
        {4, "na", 0, 0, "", "*** Atom Name Specified to X is invalid ***"},
        {0, "", 0, 1, "1,6", "\"Expansion Ratio of SES\" takes a number (it reads \"1,6\")."},
        {0, "", 1, 10, "1", "\"Number of Point\" takes a whole number from 2 to 10000 (it reads \"1\")."},
        {0, "", 2, 8, "0", "\"Number of Point\" takes a whole number from 2 to 10000 (it reads \"0\")."},
        {1, "", 2, 4, "z", "\"From Z\" takes a number (it reads \"z\")."},
        {2, "", 1, 9, "", "\"Max Expansion Ratio\" takes a number (it reads \"\")."},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that a bad text from one case cannot cause the message of
        // the next.
        ProbePlacementForm fresh(s, false);
        fresh.Open();
        fresh.RadioGroup1 = c.probe;
        fresh.Edit18 = c.symbol;
        // The type is chosen before the box is filled because the boxes checked depend on it: box
        // 10 is tried with type index 1, box 8 with index 2.
        fresh.RadioGroup2Click(c.type);
        if (c.box) fresh.SetBox(c.box, c.text);
        s.scripted().messages.clear();
        fresh.Button1Click();
        EXPECT_EQ(s.scripted().messages, StringList{c.message});
    }
    f->RadioGroup2Click(1);
    f->ComboBox1Change("2");
    // The surface has a single vertex, so "2" is a number but names nothing.
    f->Button1Click();
    EXPECT_EQ(s.scripted().messages.back(), "\"Vertex #\" names no vertex (it reads \"2\").");
    // Covers the whole test: not one of the refused clicks got as far as the folder dialog.
    EXPECT_TRUE(s.scripted().dialogs.empty());
}

// The Gaussian role's charge and multiplicity are held to the ranges of the
// Gaussian window's boxes before a folder is asked for.
TEST_F(ProbePlacement, GaussianChargeAndMultiplicityHeldToTheirRanges) {
    ProbePlacementSurface(s, {{0, 0, 2, 0, 0, 1}});
    // The texts are kept as typed, because the messages quote them. "-2147483649" is one below the
    // smallest 32-bit int, so it must be refused without being changed by the conversion.
    struct Case {
        const char *charge, *mult, *message;
    } cases[] = {
        {"1000", "1", "\"Charge\" takes a whole number from -999 to 999 (it reads \"1000\")."},
        {"-2147483649", "1", "\"Charge\" takes a whole number from -999 to 999 (it reads \"-2147483649\")."},
        {"0", "0", "\"Multiplicity\" takes a whole number from 1 to 99 (it reads \"0\")."},
        {"0", "2.5", "\"Multiplicity\" takes a whole number from 1 to 99 (it reads \"2.5\")."},
    };
    for (const Case& c : cases) {
        ProbePlacementForm f(s, true);
        f.Open();
        f.Edit16 = c.charge;
        f.Edit17 = c.mult;
        s.scripted().messages.clear();
        f.Button1Click();
        EXPECT_EQ(s.scripted().messages, StringList{c.message});
        EXPECT_TRUE(s.scripted().dialogs.empty()) << c.charge << " " << c.mult;
    }
}

TEST_F(ProbePlacement, CreateInputFilesAsksFromTheRolesLastFolderAndWrites) {
    ProbePlacementSurface(s, {{0, 0, 2, 0, 0, 1}, {0, 2, 0, 0, 1, 0}});
    s.Set.NEDAPAA = "/last/neda";
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    ASSERT_NE(f, nullptr);
    // Choice 4 takes the element from Edit18. "NA" in capitals is accepted, whereas "na" is
    // refused in the test above.
    f->RadioGroup1 = 4;
    f->Edit18 = "NA";
    f->RadioGroup2Click(1);
    const std::string out = (dir / "out").string();
    // The two answers go to the two clicks in turn; the empty one stands for a cancelled dialog.
    s.scripted().fileNames = {"", out};
    f->Button1Click();  // cancelled: nothing stored
    EXPECT_EQ(s.Set.NEDAPAA, "/last/neda");
    f->Button1Click();
    // The part of the first dialog's record from '|' on holds the folder it started in, the one
    // stored for this role.
    EXPECT_EQ(s.scripted().dialogs.front().substr(s.scripted().dialogs.front().find('|')), "|/last/neda");
    EXPECT_EQ(s.Set.NEDAPAA, out);
    EXPECT_EQ(f->SelectFolder, out);
    const std::string ver = vxtest::ReadAll(dir / "out/Vexil.ver");
    // A line has 29 columns, three numbers nine wide with a blank between them, and CR LF makes
    // 31. The first point is the vertex itself at z = 2.
    EXPECT_EQ(ver.substr(0, 31), "    0.000     0.000     2.000\r\n");
    EXPECT_NE(ver.find("    0.000     0.000     7.000\r\n"), std::string::npos);
    // The tenth point lies 5 further along the normal, at z = 2 + 5 = 7, and its input carries
    // sodium with the charge 11.
    EXPECT_NE(vxtest::ReadAll(dir / "out/10.inp").find("\r\n  NA 11.0   0.000   0.000   7.000\r\n"),
              std::string::npos);
}

TEST_F(ProbePlacement, SaveKeywordsWritesTheRolesKeysButNotTheSettingsOfThisRun) {
    ProbePlacementSurface(s, {{0, 0, 2, 0, 0, 1}});
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    ASSERT_NE(f, nullptr);
    f->Memo2 = {" $CONTRL $END", " $NBO NEDA $END"};
    f->Memo1 = {"extra"};
    f->Button3Click();
    IniFile ini(dir / "NBONEDA.ini");
    EXPECT_EQ(ini.ReadString("Firefly", "Line2", "?"), " $NBO NEDA $END");
    // Lines without text are written as empty keys. The default "?" tells an empty key from one
    // that is not there.
    for (int j = 3; j <= 15; ++j) EXPECT_EQ(ini.ReadString("Firefly", "Line" + std::to_string(j), "?"), "") << j;
    EXPECT_EQ(ini.ReadString("Additional", "Line1", "?"), "extra");
    EXPECT_EQ(ini.ReadString("Additional", "Line3", "?"), "");
    EXPECT_FALSE(ini.ValueExists("Gaussian", "Route"));
    // Saving changes the file and leaves the settings in memory as they were.
    EXPECT_EQ(s.Set.FireflyLines[0], "");

    ProbePlacementForm* g = OpenProbeWindow(s, true);
    ASSERT_NE(g, nullptr);
    g->Edit1 = "#P HF/3-21G Pop=NBORead";
    g->Button3Click();
    // Opens the file anew, since the object read above was loaded before this save.
    EXPECT_EQ(IniFile(dir / "NBONEDA.ini").ReadString("Gaussian", "Route", "?"), "#P HF/3-21G Pop=NBORead");
    EXPECT_EQ(s.Set.Route, "");
}

TEST_F(ProbePlacement, RealSurfaceAtRatioOneWritesAnInputPerVertexOnTheVertices) {
    const std::filesystem::path vert = vxtest::SharedData("msms/gly.vert");
    if (!std::filesystem::exists(vert)) GTEST_SKIP() << "msms/gly.vert is not in the shared data";
    ASSERT_TRUE(LoadMsmsVertexFile(s, vert.string()));
    ASSERT_EQ(s.Scene.Styles.PAAVertexCount, 642);
    ProbePlacementForm* f = OpenProbeWindow(s, false);
    ASSERT_NE(f, nullptr);
    // At ratio 1 the centroid cancels out and the points fall on the vertices, so the written file
    // can be compared with the source directly.
    f->SetBox(1, "1.00");
    s.scripted().fileNames = {(dir / "gly").string()};
    f->Button1Click();
    EXPECT_TRUE(std::filesystem::exists(dir / "gly/642.inp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "gly/643.inp"));

    // The file's vertices, read here on their own, against the columns the
    // visualisers read (1-9, 11-19, 21-29) of the vertex file's lines.
    std::istringstream file(vxtest::ReadAll(vert)), written(vxtest::ReadAll(dir / "gly/Vexil.ver"));
    std::string line, out;
    // Skips the three header lines of the vertex file.
    for (int k = 0; k < 3; ++k) std::getline(file, line);
    int compared = 0;
    while (std::getline(file, line)) {
        double v[3];
        if (std::sscanf(line.c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]) != 3) continue;
        ASSERT_TRUE(std::getline(written, out));
        // getline drops the LF and leaves the CR, hence 30 characters. The numbers start at 0, 10
        // and 20, and three decimals allow an error of 0.0005.
        ASSERT_EQ(out.size(), 30u) << out;  // 29 columns and the CR
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(std::stod(out.substr(size_t(10 * a), 9)), v[a], 0.0005) << out;
        ++compared;
    }
    // Without this count the test would pass if the loop had met no vertex lines at all.
    EXPECT_EQ(compared, 642);
    EXPECT_FALSE(std::getline(written, out));
}

TEST_F(ProbePlacement, ASecondWindowAndTheGaussianWindowsCloseKeepTheUnexpandedSurface) {
    ProbePlacementSurface(s, {{2, 0, 0, 1, 0, 0}, {0, 4, 0, 0, 1, 0}});
    ProbePlacementForm* fire = OpenProbeWindow(s, false);
    ASSERT_NE(fire, nullptr);
    fire->SetBox(1, "2");
    fire->Button2Click();
    // The expansion is about the origin: 2 * 2 = 4.
    ASSERT_EQ(s.Scene.Styles.PAAVertexX[0], 4.0);
    // Opened over the expanded dots, the Gaussian window still places about
    // the surface as it was.
    GaussianInputForm gaussian;
    gaussian.Memo1 = {"%Chk=probe"};
    gaussian.Button13Click(s);
    ProbePlacementForm* g = ProbeForm(s, true);
    ASSERT_NE(g, nullptr);
    // The centroid of x = 2 and 0 is 1; taken from the expanded dots it would be 2.
    EXPECT_DOUBLE_EQ(g->origCX, 1.0);
    EXPECT_EQ(g->Link0Lines(), StringList{"%Chk=probe"});
    g->SetBox(1, "1");
    EXPECT_DOUBLE_EQ((*g->ProbePoints())[0][0], 2.0);
    // The Gaussian window's close takes the probe window with it, dots restored.
    gaussian.FormClose(s);
    EXPECT_EQ(ProbeForm(s, true), nullptr);
    EXPECT_FALSE(s.Outside.GaussianNboOpen);
    // The dots go back to 2 and 0 although the Firefly window, which expanded them, is still open.
    EXPECT_EQ(s.Scene.Styles.PAAVertexX, (std::vector<double>{2, 0}));
    EXPECT_NE(ProbeForm(s, false), nullptr);
}

TEST_F(ProbePlacement, FireflyMenuCommandFillsTheMemosWithTheSavedLinesAndShowsTheWindow) {
    ProbePlacementSurface(s, {{2, 0, 0, 1, 0, 0}});
    s.Set.FireflyLines[0] = " $CONTRL SCFTYP=RHF $END";
    s.Set.FireflyLines[2] = " $NBO NEDA $END";
    s.Set.AdditionalLines[1] = "more";
    NEDAPAA1Click(s);
    ProbePlacementForm* f = ProbeForm(s, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Memo2, (StringList{" $CONTRL SCFTYP=RHF $END", " $NBO NEDA $END"}));
    EXPECT_EQ(f->Memo1, StringList{"more"});
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form145"});
    EXPECT_FALSE(s.Menu.Enabled("NEDAPAA1"));
}
