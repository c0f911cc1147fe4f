// Structures stored for Opt=QST2/QST3 from the "Gaussian Input" window: the
// block each button stores (titles, charge line, atom lines in the
// orientation of a frequency output or the displayed coordinates, dummy
// atoms left out), the blocks copied into the job file as stored, the
// missing-block warning, the worksheet warning for blocks whose atoms do not
// match, and "Reset All".
#include <gtest/gtest.h>

#include "GaussianTestSupport.h"
#include "TestSupport.h"
#include "common/FileText.h"
#include "edit/EditTestSupport.h"
#include "inputs/GaussianInput.h"
#include "inputs/GaussianJob.h"
#include "io/LoaderCommon.h"
#include "io/SessionForLoads.h"
#include "model/ModelTestSupport.h"
#include "results/readers/GaussianModes.h"
#include "session/Session.h"

using namespace vx;

namespace {

// An atom line of a stored block (the program's own formatting, which
// writes a negative zero as 0.000000).
std::string GaussianQstAtomLine(const char* element, int number, double x, double y, double z) {
    return Format("%3s%-5d%15.6f%15.6f%15.6f", {element, number, x, y, z});
}

}  // namespace

struct GaussianQst : vxtest::GaussianFormTest {
    void SetUp() override {
        GaussianFormTest::SetUp();
        Water(0.0);
        f.Open(s);
    }
    // Water moved along x by `dx`, as if loaded from water.pdb.
    void Water(double dx) {
        BuildWater(dx);
        SetCaptionToFile(s, "/work/jobs/water.pdb");
    }
    StringList WaterAtoms(double dx) {
        return {GaussianQstAtomLine("O", 1, dx, 0, 0.117), GaussianQstAtomLine("H", 2, dx, 0.757, -0.469), GaussianQstAtomLine("H", 3, dx, -0.757, -0.469)};
    }
    StringList Save(const StringList& route) {
        f.Memo2 = route;
        const std::string path = (dir / "ts.gjf").string();
        s.scripted().fileNames = {path};
        if (FileExists(path)) s.scripted().answers = {Answer::Yes};
        f.Button1Click(s);
        StringList lines;
        EXPECT_TRUE(f.ExecuteOK && LoadLines(path, lines));
        return lines;
    }
    // The job's lines after the header, Link 0, route and separator.
    StringList Molecules(const StringList& lines) const {
        const size_t head = 1 + f.Memo1.size() + f.Memo2.size() + 1;
        return lines.size() < head ? StringList{} : StringList(lines.begin() + long(head), lines.end());
    }
};

namespace {

StringList GaussianQstCat(std::initializer_list<StringList> parts) {
    StringList all;
    for (const StringList& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST_F(GaussianQst, EachButtonStoresItsBlockAndSetsItsLabel) {
    const std::string path60 = "/work/projects/reaction-paths/diels-alder/step2/water.pdb";
    ASSERT_EQ(path60.size(), 57u);
    const std::string longPath = "/ab" + path60;
    ASSERT_EQ(longPath.size(), 60u);
    f.Memo3 = {"t1", "t2", "t3", "t4", "t5", "t6", "t7"};
    f.ComboBox1Change(s, "1");
    f.ComboBox2Change(s, "2");
    f.Button20Click(s);
    EXPECT_EQ(s.Outside.QstReactant, GaussianQstCat({{"t1", "t2", "t3", "t4", "t5", "", "1    2"}, WaterAtoms(0), {""}}));
    EXPECT_EQ(f.Label28, "OK");
    EXPECT_EQ(f.Label29, "-----");

    // Another molecule loaded meanwhile from a long path: the product is
    // titled with the caption's last 45 characters.
    Water(1.5);
    SetCaptionToFile(s, longPath);
    f.Button21Click(s);
    const std::string title = "*** " + longPath.substr(longPath.size() - 45) + " ***";
    EXPECT_EQ(s.Outside.QstProduct, GaussianQstCat({{title, "", "1    2"}, WaterAtoms(1.5), {""}}));
    EXPECT_EQ(f.Label29, "OK");
    f.ComboBox1Change(s, "0");
    f.Button22Click(s);
    EXPECT_EQ(s.Outside.QstInitialTS, GaussianQstCat({{title, "", "0    2"}, WaterAtoms(1.5), {""}}));
    EXPECT_EQ(f.Label30, "OK");
    // The reactant is untouched by the others; pressed again it is replaced.
    EXPECT_EQ(s.Outside.QstReactant.size(), 11u);
    f.Button20Click(s);
    EXPECT_EQ(s.Outside.QstReactant[5], "");
    EXPECT_EQ(s.Outside.QstReactant[6], "0    2");

    // Reopened, the window shows what is stored; "Reset All" forgets it.
    GaussianInputForm again;
    again.Open(s);
    EXPECT_EQ(again.Label28 + again.Label29 + again.Label30, "OKOKOK");
    again.Button23Click(s);
    EXPECT_EQ(again.Label28 + again.Label29 + again.Label30, "---------------");
    EXPECT_TRUE(s.Outside.QstReactant.empty() && s.Outside.QstProduct.empty() && s.Outside.QstInitialTS.empty());
}

TEST_F(GaussianQst, OrientationOfAStationaryPointElseTheDisplayedCoordinates) {
    const std::vector<double> orient = {1.5, 2.5, 3.5}, other = {4.25, 5.25, 6.25};
    struct Case {
        const char* Name;
        bool FullOrient, Stationary, Long;
        bool TakesOrient;
    } cases[] = {
        {"orientation of a stationary point", true, true, false, true},
        {"orientation without a stationary point", true, false, true, false},
        {"stationary point with a stale orientation", false, true, true, false},
        {"coordinates as read", false, false, true, false},
    };
    for (const Case& c : cases) {
        s.Load.OrientX = s.Load.OrientY = s.Load.OrientZ = c.FullOrient ? orient : std::vector<double>{1.5, 2.5};
        s.Mol.HasStationaryPoint = c.Stationary;
        s.Mol.StationaryX = s.Mol.StationaryY = s.Mol.StationaryZ = other;
        s.Mol.LongCoordsValid = c.Long;
        s.Mol.LongX = s.Mol.LongY = s.Mol.LongZ = other;
        f.Button20Click(s);
        const StringList oriented = {GaussianQstAtomLine("O", 1, 1.5, 1.5, 1.5), GaussianQstAtomLine("H", 2, 2.5, 2.5, 2.5),
                                     GaussianQstAtomLine("H", 3, 3.5, 3.5, 3.5)};
        const StringList expected = c.TakesOrient ? oriented : WaterAtoms(0);
        EXPECT_EQ(StringList(s.Outside.QstReactant.begin() + 3, s.Outside.QstReactant.end() - 1), expected) << c.Name;
    }
}

TEST_F(GaussianQst, DummyAtomIsLeftOutAndTheAtomsNumberedAsWritten) {
    vxtest::FillModel(s, {{"C", 0, 0, 0}, {"Du", 0, 0, 0}, {"O", 1.2, 0, 0}}, {});
    vxtest::RunConnectivity(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    ASSERT_EQ(s.Mol.AtomElement[1].str(), "Du");
    f.Button20Click(s);
    EXPECT_EQ(StringList(s.Outside.QstReactant.begin() + 3, s.Outside.QstReactant.end()),
              (StringList{GaussianQstAtomLine("C", 1, 0, 0, 0), GaussianQstAtomLine("O", 2, 1.2, 0, 0), ""}));
}

TEST_F(GaussianQst, JobFileCopiesTheBlocksAsStoredAndWarns) {
    f.Button20Click(s);
    Water(0.4);
    f.Button22Click(s);
    Water(0.8);
    f.Button21Click(s);
    const StringList reactant = s.Outside.QstReactant, product = s.Outside.QstProduct, ts = s.Outside.QstInitialTS;
    size_t mark = s.log.Count();
    EXPECT_EQ(Molecules(Save({"# HF/3-21G Opt=QST3"})), GaussianQstCat({reactant, product, ts}));
    EXPECT_TRUE(s.scripted().messages.empty());
    EXPECT_TRUE(s.log.Since(mark).empty());
    EXPECT_EQ(Molecules(Save({"# HF/3-21G Opt=(QST2, CalcFC)"})), GaussianQstCat({reactant, product}));

    // A product with its atoms in another order: the file is written with a
    // worksheet warning naming it.
    vxtest::Build(s, {{"H", 0, 0.757, -0.469}, {"O", 0, 0, 0.117}, {"H", 0, -0.757, -0.469}});
    f.Button21Click(s);
    mark = s.log.Count();
    EXPECT_EQ(Molecules(Save({"# HF/3-21G Opt=QST2"})), GaussianQstCat({reactant, s.Outside.QstProduct}));
    const StringList warned = s.log.Since(mark);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("product"), std::string::npos);
    EXPECT_NE(warned[0].find("same atoms in the same order"), std::string::npos);
    // QST3 with a guess of one atom less names the two that differ.
    vxtest::Build(s, {{"O", 0, 0, 0.117}, {"H", 0, 0.757, -0.469}});
    f.Button22Click(s);
    mark = s.log.Count();
    Save({"# HF/3-21G Opt=QST3"});
    ASSERT_EQ(s.log.Since(mark).size(), 1u);
    EXPECT_NE(s.log.Since(mark)[0].find("product, Initial_TS"), std::string::npos);

    // After "Reset All" and the reactant alone, a QST2 job holds the reactant
    // and the two-line warning is shown; the file is written all the same.
    f.Button23Click(s);
    f.Button20Click(s);
    s.scripted().messages.clear();
    mark = s.log.Count();
    EXPECT_EQ(Molecules(Save({"# HF/3-21G Opt=QST2"})), s.Outside.QstReactant);
    EXPECT_EQ(s.scripted().messages,
              StringList{"***** WARNING *****\r\nOpt=QST2 requires two structures (reactant and product)"});
    EXPECT_TRUE(s.log.Since(mark).empty());
}

TEST(GaussianQstReal, FrequencyOutputIsStoredInItsOrientation) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::filesystem::path file = vxtest::SharedData("gaussian/dvb_ir.out");
    if (!FileExists(file)) GTEST_SKIP() << "shared file absent: " << file;
    vxtest::SaveSession t;
    Session& s = t.s;
    s.scripted().fileNames.push_back(file.string());
    LoadGaussianOutput4NormalMode(s);
    ASSERT_GT(s.Mol.MaxAtmNum, 0);
    ASSERT_TRUE(s.Mol.HasStationaryPoint);
    ASSERT_EQ(s.Load.OrientX.size(), size_t(s.Mol.MaxAtmNum));
    // The displayed molecule moved meanwhile; the block keeps the output's
    // orientation.
    for (double& x : s.Mol.AtomX) x += 2.0;
    GaussianInputForm f;
    f.Open(s);
    f.Button21Click(s);
    const StringList& block = s.Outside.QstProduct;
    ASSERT_EQ(block.size(), size_t(s.Mol.MaxAtmNum) + 4);
    for (int i = 0; i < s.Mol.MaxAtmNum; ++i) {
        const size_t k = size_t(i);
        EXPECT_EQ(block[3 + k], GaussianQstAtomLine(s.Mol.AtomElement[k].c_str(), i + 1, s.Load.OrientX[k],
                                                    s.Load.OrientY[k], s.Load.OrientZ[k]));
    }
}

// Reactant and product stored, a QST2 route, and a second step whose route
// is a preset chosen while the steps editor is open: the saved job holds the
// two blocks and then the second step.
TEST_F(GaussianQst, ReactionJobWithASecondStepFromAPreset) {
    f.Memo1 = {"%Chk=ts"};
    f.Memo3 = {"proton shift"};
    f.Button20Click(s);
    Water(0.6);
    f.Button21Click(s);
    f.Button25Click(s);
    f.Button24Click(s);
    f.Form59->Button2Click(f);
    f.Form58->RadioGroup1Click(f, 10);  // a transition-state search from the checkpoint
    f.Form58->Button1Click(f);
    f.Form59->Button4Click(s, f);
    f.Form59->Button5Click(s);
    f.Form59Close();
    f.Form58Close();
    const StringList lines = Save({"# HF/3-21G Opt=QST2"});
    const StringList step = {"",
                             "--Link1--",
                             "%Chk=ts",
                             s.Set.CustomRoute11 + " Geom=Check Guess=Read",
                             "",
                             "proton shift",
                             "",
                             "0   1",
                             ""};
    EXPECT_EQ(Molecules(lines), GaussianQstCat({s.Outside.QstReactant, s.Outside.QstProduct, step}));
    EXPECT_TRUE(s.scripted().messages.empty());
}
