// "RMS Fit by Quaternion Method": rotated copies, mirror images, a single
// atom, refused counts, the Jacobi rotation on a nearly diagonal matrix, and
// two frames of a real trajectory.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "io/SessionForLoads.h"
#include "io/TwoMoleculeDrop.h"
#include "tools/QuaternionFit.h"
#include "tools/ToolsTestSupport.h"

using namespace vx;
using vxtest::TestAtom;

namespace {

// The atoms are out of one plane and have no symmetry, so no turn can lay the shape on its mirror
// image; the mirror case below depends on that.
const std::vector<TestAtom> kShape = {{"C", 0, 0, 0},      {"C", 1.54, 0, 0},   {"C", 2.05, 1.45, 0},
                                      {"C", 3.59, 1.45, 0.3}, {"O", 2.0, -0.8, 0.9}, {"H", 4.0, 2.4, 0.6},
                                      {"N", -0.7, 0.4, -1.1}};

// Turned by the unit quaternion (w, x, y, z) and shifted.
std::vector<TestAtom> Turned(const std::vector<TestAtom>& atoms, double w, double x, double y, double z, double dx) {
    // Scaling to unit length lets the cases give rounded components: for (0.3, -0.6, 0.5, 0.55)
    // the squares sum to 1.0025. Unscaled, the matrix would not be a pure rotation and the copy
    // would be distorted. The four must not all be zero.
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    w /= n, x /= n, y /= n, z /= n;
    // For (0, 0, 0, 1) this is diag(-1, -1, 1): with dx = 4.5 the atom at (1.54, 0, 0) goes to
    // (-1.54, 0, 0) and then, shifted by (dx, -dx, 2dx), to (2.96, -4.5, 9).
    const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    std::vector<TestAtom> out;
    for (const TestAtom& a : atoms)
        out.push_back({a.element, r[0][0] * a.x + r[0][1] * a.y + r[0][2] * a.z + dx,
                       r[1][0] * a.x + r[1][1] * a.y + r[1][2] * a.z - dx,
                       r[2][0] * a.x + r[2][1] * a.y + r[2][2] * a.z + 2 * dx});
    return out;
}

// The number after the last worksheet line that begins with `head`.
double FitLogged(const Session& s, const std::string& head) {
    const auto& lines = s.log.Lines();
    // Searched from the end, so that after several fits in one session the latest value is the one
    // read.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->starts_with(head)) return StrToFloat(it->substr(head.size()));
    ADD_FAILURE() << "no line " << head;
    // NAN fails every later comparison as well, so a missing line cannot pass as a number.
    return NAN;
}

int Rotations(const Session& s) {
    int n = 0;
    for (const std::string& l : s.log.Lines()) n += l.starts_with("Eliminating off-diagonal element : [");
    return n;
}

// Unweighted, pairing atom i of the first molecule with atom i + f of the second. It needs two
// molecules of equal size; with f at 0 the result is 0 / 0.
double Rmsd(const Molecule& m) {
    const int f = m.FirstMaxAtmNum;
    double sum = 0;
    for (int i = 0; i < f; ++i) {
        const size_t a = size_t(i), b = size_t(i + f);
        sum += std::pow(m.AtomX[a] - m.AtomX[b], 2) + std::pow(m.AtomY[a] - m.AtomY[b], 2) +
               std::pow(m.AtomZ[a] - m.AtomZ[b], 2);
    }
    return std::sqrt(sum / f);
}

}  // namespace

TEST(QuaternionFit, TurnedCopiesLandOnTheFirstAndMirrorImagesStayProper) {
    struct Case {
        const char* what;
        double w, x, y, z;
        bool mirror;
    };
    const Case cases[] = {
        {"small turn", 0.99, 0.05, -0.1, 0.02, false},
        {"half turn about z", 0, 0, 0, 1, false},
        {"general", 0.3, -0.6, 0.5, 0.55, false},
        {"mirror image", 0.9, 0.1, 0.3, -0.2, true},
    };
    for (const Case& c : cases) {
        std::vector<TestAtom> second = Turned(kShape, c.w, c.x, c.y, c.z, 4.5);
        // Negating one coordinate reverses the handedness. Doing it after the shift only moves the
        // copy elsewhere, which the fit takes out again.
        if (c.mirror)
            for (auto& a : second) a.z = -a.z;
        Session s;
        // Each molecule has two bonds, so index 2 in the bond arrays is the second molecule's 1-2
        // bond, 1.54 long.
        vxtest::BuildModel(s, kShape, {{1, 2}, {2, 3}}, second, {{1, 2}, {2, 3}});
        const int paints = s.RepaintCount;
        LeastSquaresFit1Click(s);
        // A reflection would give -1. The mirror case has to give 1 too, and so keeps a residual
        // instead of a perfect match.
        EXPECT_NEAR(FitLogged(s, "det(RR) = "), 1, 1e-9) << c.what;
        const double rmsd = FitLogged(s, "### RMSD : ");
        // The logged value is compared with one worked out from the moved coordinates, so the
        // report and the model must agree.
        EXPECT_NEAR(rmsd, Rmsd(s.Mol), 1e-12) << c.what;
        if (c.mirror) {
            EXPECT_GT(rmsd, 0.1) << c.what;
        } else {
            EXPECT_LT(rmsd, 1e-6) << c.what;
            // Comparing x alone is enough here: the RMSD limit already holds each of the seven
            // atoms within about 2.6e-6 in every direction.
            for (size_t i = 0; i < kShape.size(); ++i) EXPECT_NEAR(s.Mol.AtomX[i + kShape.size()], kShape[i].x, 1e-6);
        }
        EXPECT_EQ(s.RepaintCount, paints + 1);
        // The moved molecule's bonds follow it.
        EXPECT_NEAR(s.Mol.BondLength[2], 1.54, 1e-6) << c.what;
    }
}

TEST(QuaternionFit, OneAtomPairIsMovedOntoTheFirst) {
    Session s;
    vxtest::BuildModel(s, {{"C", 1, 2, 3}}, {}, {{"C", -4, 5, 9}}, {});
    const size_t mark = s.log.Count();
    LeastSquaresFit(s);
    // A single atom lies at its own centre, so the centred coordinates and the matrix are all
    // zero. There is nothing to eliminate, and the rotation stays the identity.
    EXPECT_EQ(Rotations(s), 0);
    EXPECT_TRUE(s.log.Contains("The smallest eigenvalue :  0"));
    EXPECT_TRUE(s.log.Contains("TTT[0, 0] : 1"));
    for (const char* line : {"RR[0,0] : 1", "RR[1,1] : 1", "RR[2,2] : 1", "RR[0,1] : 0"})
        EXPECT_TRUE(s.log.Contains(line)) << line;
    EXPECT_TRUE(s.log.Contains("### RMSD : 0"));
    EXPECT_EQ(s.Mol.AtomX[1], 1);
    EXPECT_EQ(s.Mol.AtomZ[1], 3);
    const StringList head = s.log.Since(mark);
    ASSERT_GE(head.size(), 10u);
    EXPECT_EQ(head[0], "");
    EXPECT_EQ(head[1], "*** RMS Fit by Quaternion Method ***");
    // The centre of one atom is the atom itself: x is 1 for the first molecule and z is 9 for the
    // second.
    EXPECT_EQ(head[2], "cow1_x :1");
    EXPECT_EQ(head[7], "cow2_z :9");
    EXPECT_EQ(head[8], "Symmetric matrix to be diagonalized");
    EXPECT_EQ(head[10], "PP[0,1] : 0");
}

TEST(QuaternionFit, UnequalCountsAreRefused) {
    Session s;
    vxtest::BuildModel(s, {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}}, {}, {{"C", 0, 3, 0}, {"C", 1.5, 3, 0}, {"C", 3, 3, 0}}, {});
    const Molecule before = s.Mol;
    const size_t mark = s.log.Count();
    const int paints = s.RepaintCount;
    LeastSquaresFit1Click(s);
    // An assertion, since the next line reads the last log line and must find the refusal there.
    ASSERT_EQ(s.log.Count(), mark + 1);
    EXPECT_TRUE(s.log.Lines().back().starts_with("### RMS Fit : "));
    // The molecules stand 3 apart in y, so moving one onto the other would show in this array.
    EXPECT_EQ(s.Mol.AtomY, before.AtomY);
    EXPECT_EQ(s.RepaintCount, paints);
    // One molecule: the command does nothing at all.
    Session one;
    vxtest::BuildModel(one, {{"C", 0, 0, 0}}, {});
    const size_t oneMark = one.log.Count();
    LeastSquaresFit1Click(one);
    EXPECT_EQ(one.log.Count(), oneMark);
}

TEST(QuaternionFit, RotationOfATinyElementBesideALargeDiagonal) {
    JacobiState j;
    // The angle follows from tan 2t = 2 * 2e-5 / (1e4 - 1), which gives t of about 2e-9. In double
    // precision cos 2t rounds to 1, so a formula built on 1 - cos 2t would lose the rotation
    // altogether.
    j.PP = {{{1e4, 2e-5, 0, 0}, {2e-5, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 3}}};
    j.TTT = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    FindPivot(j);
    StringList log;
    JacobiDiagonalize(j, log);
    // One rotation is enough: rows 2 and 3 have no off-diagonal elements that it could spread.
    EXPECT_EQ(log, StringList{"Eliminating off-diagonal element : [0, 1]"});
    EXPECT_LT(std::abs(j.PP[0][1]), 1e-15);
    EXPECT_EQ(j.PP[0][1], j.PP[1][0]);
    EXPECT_NEAR(std::abs(j.TTT[1][0]), 2e-9, 1e-12);  // the angle b / 2a, not zero
    FindPivot(j);
    EXPECT_LT(j.Largest, 1e-6);
}

TEST(QuaternionFit, TwoFramesOfAProteinTrajectory) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    StringList all;
    ASSERT_TRUE(LoadLines(vxtest::SharedData("xyz/2r9r-1b.xyz"), all));
    // An xyz frame is a count line, a comment line and the atoms: 2 + 1284 lines. Frame 9
    // therefore starts at index 11574, and ten whole frames are needed.
    constexpr size_t kFrame = 1286;
    ASSERT_GE(all.size(), 10 * kFrame);
    const struct {
        int second;
        double rmsd;
    } cases[] = {{9, 0.662595}, {5, 0.641245}};
    for (const auto& c : cases) {
        vxtest::SaveSession t;
        const auto frame = [&](int k) {
            return t.Write("frame" + std::to_string(k) + ".xyz",
                           StringList(all.begin() + long(k * kFrame), all.begin() + long((k + 1) * kFrame)));
        };
        LoadTwoFilesforGeometryComparison1Click(t.s);
        CompareDropFiles(t.s, {frame(0).string(), frame(c.second).string()});
        CompareLoad(t.s);
        ASSERT_EQ(t.s.Mol.FirstMaxAtmNum, 1284);
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 2568);
        // The distance before the fit; the fit then lowers it from 0.688288 to 0.662595.
        if (c.second == 9) {
            EXPECT_NEAR(Rmsd(t.s.Mol), 0.688288, 1e-6);
        }
        LeastSquaresFit1Click(t.s);
        EXPECT_FALSE(t.s.log.Contains("### Matrix Diagonalization --- NOT converged! ###"));
        EXPECT_NEAR(FitLogged(t.s, "### RMSD : "), c.rmsd, 1e-6) << c.second;
        EXPECT_NEAR(FitLogged(t.s, "det(RR) = "), 1, 1e-9);
        EXPECT_LE(Rotations(t.s), 1000);
        EXPECT_GT(Rotations(t.s), 0);
    }
}
