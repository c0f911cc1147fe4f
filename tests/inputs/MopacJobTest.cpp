// "Execute Calculation" of the MOPAC window: with a fake MOPAC that writes
// nothing, and with the real MOPAC (the Debian package "mopac"; skipped when
// it is not installed) on water, a hydrogen peroxide Z-matrix, a keyword set
// MOPAC refuses, and a model with a dummy atom.
#include <gtest/gtest.h>

#include <cmath>

#include "MopacTestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on.
#define NEED_MOPAC()                                                                             \
    if (FindExecutable("mopac").empty())                                                         \
        GTEST_SKIP() << "MOPAC is not installed (the Debian package \"mopac\"; scripts/setup installs it)";

struct Xyz3 {
    double x, y, z;
};

// Returns a copy, so a list taken before a job still holds the old positions after the job has
// changed the model.
std::vector<Xyz3> Coordinates(const Molecule& m) {
    std::vector<Xyz3> out;
    for (int a = 0; a < m.MaxAtmNum; ++a) out.push_back({m.AtomX[size_t(a)], m.AtomY[size_t(a)], m.AtomZ[size_t(a)]});
    return out;
}

double Distance(const Xyz3& a, const Xyz3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// The angle at v in degrees, from the dot product of the two arms over their lengths. Neither arm
// may have length zero. The water loaded here gives 0.957 * -0.24 / (0.957 * 0.9566) = -0.251,
// about 104.5 degrees.
double AngleAt(const Xyz3& v, const Xyz3& a, const Xyz3& b) {
    const double ux = a.x - v.x, uy = a.y - v.y, uz = a.z - v.z, wx = b.x - v.x, wy = b.y - v.y, wz = b.z - v.z;
    return std::acos((ux * wx + uy * wy + uz * wz) / (Distance(v, a) * Distance(v, b))) * 180 / M_PI;
}

// The atoms of the output's last "CARTESIAN COORDINATES" block.
std::vector<Xyz3> LastCartesianBlock(const fs::path& out) {
    StringList lines;
    EXPECT_TRUE(LoadLines(out, lines));
    // Stands for "not found": the reading loop then starts past the end and the result is empty.
    size_t title = lines.size();
    // Searches from the end, so the first hit is the last block. The test comes before the
    // decrement because an unsigned index cannot go below 0.
    for (size_t i = lines.size(); i-- > 0;)
        if (Trim(lines[i]) == "CARTESIAN COORDINATES") {
            title = i;
            break;
        }
    std::vector<Xyz3> atoms;
    // Skips the title and the line under it, then reads up to the first blank line.
    for (size_t i = title + 2; i < lines.size() && !Trim(lines[i]).empty(); ++i) {
        char symbol[8];
        int n = 0;
        Xyz3 p{};
        // %7s leaves room for the terminator in symbol[8]. Lines that lack one of the five fields
        // are not atoms.
        if (std::sscanf(lines[i].c_str(), "%d %7s %lf %lf %lf", &n, symbol, &p.x, &p.y, &p.z) == 5) atoms.push_back(p);
    }
    return atoms;
}

}  // namespace

// Success without output is reported as a missing file, not as an abnormal end, and the model, the
// caption and the atom count stay as they were.
TEST(MopacJob, AnExecutableThatWritesNothingChangesNothing) {
    vxtest::MopacSession m;
    m.LoadWater();
    m.FakeMopac("mopac", "exit 0");
    const auto before = Coordinates(m.s.Mol);
    const std::string caption = m.s.Load.MainCaption;
    MopacForm& f = m.Open();
    f.Click(f.Button1);
    EXPECT_TRUE(m.Logged("*** MOPAC has started. ***"));
    EXPECT_TRUE(m.Logged("... finished."));
    EXPECT_TRUE(m.Logged("Warning: File does not exist : MOPAC Output for Optimized Geometry"));
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    const auto after = Coordinates(m.s.Mol);
    // Exactly zero, not nearly: even rewriting the same positions with rounding would show.
    for (size_t a = 0; a < 3; ++a) EXPECT_EQ(Distance(before[a], after[a]), 0.0) << a;
    EXPECT_EQ(m.s.Load.MainCaption, caption);
    EXPECT_TRUE(m.s.Outside.MopacOptGeometryMode);
    EXPECT_TRUE(m.Form().Closed);
}

TEST(MopacJob, WaterIsOptimisedAndReadBack) {
    NEED_MOPAC();
    vxtest::MopacSession m;
    // The real MOPAC placed in a folder the job could write, as /usr/bin is
    // for root: nothing of the job may land beside it.
    fs::create_symlink(FindExecutable("mopac"), m.mopac / "mopac");
    // Together with the MOPACBase set by the session, this name leads to the link made above.
    m.s.Set.MOPACExeName = "mopac";
    m.LoadWater();
    const std::string file = m.s.Load.CurrentFileName, caption = m.s.Load.MainCaption;
    MopacForm& f = m.Open();
    ASSERT_TRUE(f.Button1.Enabled);
    f.Click(f.Button1);
    EXPECT_TRUE(m.Logged("*** MOPAC has started. ***"));
    EXPECT_TRUE(m.Logged("... finished."));
    EXPECT_FALSE(m.LoggedPart("abnormally"));
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    const auto w = Coordinates(m.s.Mol);
    // The loaded bond lengths, about 0.957, nearly meet these limits already. The angle is what
    // proves that a new geometry was read: it starts near 104.5 and must end between 105.0 and
    // 105.6.
    EXPECT_NEAR(Distance(w[0], w[1]), 0.955, 0.002);
    EXPECT_NEAR(Distance(w[0], w[2]), 0.955, 0.002);
    EXPECT_NEAR(AngleAt(w[0], w[1], w[2]), 105.3, 0.3);
    // The archived copies take their name from the loaded file, water.xyz, while the job itself
    // works under the name Vexil.
    EXPECT_TRUE(fs::exists(m.job / "VexilArch" / "water.dat"));
    EXPECT_TRUE(fs::exists(m.job / "VexilArch" / "water.out"));
    EXPECT_TRUE(m.Logged("The job's files are in \"" + m.job.string() + "\"."));
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(m.mopac)) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"mopac"});
    EXPECT_EQ(m.s.Load.CurrentFileName, file);
    EXPECT_EQ(m.s.Load.MainCaption, caption);
    EXPECT_FALSE(m.s.Menu.Enabled("Save"));
    EXPECT_TRUE(m.s.Menu.Enabled("MOPAC"));
    EXPECT_TRUE(m.Form().Closed);
}

TEST(MopacJob, PeroxideZMatrixEchoesTheModel) {
    NEED_MOPAC();
    vxtest::MopacSession m;
    m.LoadText("h2o2.xyz", "4\n\nO 0 0 0\nO 1.45 0 0\nH -0.3 0.9 0\nH 1.75 0.3 0.85\n");
    const auto model = Coordinates(m.s.Mol);
    MopacForm& f = m.Open();
    f.SetChecked(f.CheckBox1, true);
    // 1SCF computes the energy at the given geometry without moving atoms, so the output must
    // repeat the model.
    f.Edit1.Text = "EF VECTORS MMOK CHARGE=0 GNORM=1.0 1SCF";
    f.Click(f.Button1);
    EXPECT_TRUE(m.LoggedPart("FINAL HEAT OF FORMATION"));
    const auto out = LastCartesianBlock(m.job / "Vexil.out");
    ASSERT_EQ(out.size(), 4u);
    // Compares the six distances between pairs, which do not change if the output places or turns
    // the molecule differently.
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            EXPECT_NEAR(Distance(out[a], out[b]), Distance(model[a], model[b]), 1e-4) << a + 1 << "-" << b + 1;
    EXPECT_EQ(m.s.Mol.MaxAtmNum, 4);
}

TEST(MopacJob, AnAbandonedRunLeavesTheModel) {
    NEED_MOPAC();
    vxtest::MopacSession m;
    m.LoadWater();
    const auto before = Coordinates(m.s.Mol);
    const std::string caption = m.s.Load.MainCaption;
    MopacForm& f = m.Open();
    // This call comes first because the next line works on Form62.
    f.Button3Click();
    f.Form62->UserClick(f.Form62->RadioGroup1, 2);  // "AM1 EXTERNAL=RM1.rm1 EF VECTORS MMOK"
    f.Click(f.Button1);
    EXPECT_TRUE(m.Logged("*** Calculation was abnormally terminated. ***"));
    EXPECT_TRUE(m.Logged("EXTERNAL file: 'RM1.rm1' does not exist!"));
    // Stops the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(m.s.scripted().messages.empty());
    EXPECT_NE(m.s.scripted().messages.back().find("RM1.rm1"), std::string::npos);
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    const auto after = Coordinates(m.s.Mol);
    for (size_t a = 0; a < 3; ++a) EXPECT_EQ(Distance(before[a], after[a]), 0.0) << a;
    EXPECT_EQ(m.s.Load.MainCaption, caption);
    EXPECT_TRUE(m.Form().Closed);
}

TEST(MopacJob, ADummyAtomStaysOutOfTheJob) {
    NEED_MOPAC();
    vxtest::MopacSession m;
    m.LoadText("du.pdb",
               "HETATM    1  O           0       0.000   0.000   0.000\n"
               "HETATM    2  H           0       0.957   0.000   0.000\n"
               "HETATM    3  C           0       4.000   4.000   4.000\n"
               "HETATM    4  H           0      -0.240   0.926   0.000\nEND\n");
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 4);
    // Done after loading, on the third atom, which the file gives as a carbon; index 2 is atom 3.
    m.s.Mol.AtomElement[2] = "Du";  // the dummy atom a model may hold
    MopacForm& f = m.Open();
    f.Click(f.Button1);
    EXPECT_EQ(vxtest::ReadAll(m.job / "Vexil.dat").find("Du"), std::string::npos);
    EXPECT_FALSE(m.LoggedPart("abnormally"));
    // The result read back holds only the atoms of the job, so the model drops from four atoms to
    // three.
    EXPECT_EQ(m.s.Mol.MaxAtmNum, 3);
}
