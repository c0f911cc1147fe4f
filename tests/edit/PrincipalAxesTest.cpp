// Principal axes of inertia: the log of the small cases, the refusal, the
// diagonalized tensor, and chirality kept whatever exchange of axes occurs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "edit/PrincipalAxes.h"
#include "EditTestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

// The log lines from `first` on that equal one of `wanted`, in their order.
std::vector<std::string> Picked(const Session& s, size_t mark, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const auto& l : s.log.Since(mark))
        if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) out.push_back(l);
    return out;
}

double LoggedValue(const Session& s, size_t mark, const std::string& label) {
    for (const auto& l : s.log.Since(mark))
        if (l.rfind(label, 0) == 0) return std::stod(l.substr(label.size()));
    ADD_FAILURE() << "no line " << label;
    return 0;
}

const std::vector<std::string> kMarks = {"Ixx=Iyy, Iyy=Izz, Ixx=Izz, or Ixx=Iyy=Izz",
                                         "NOT (Ixx < Iyy < Izz)",
                                         "=== Initial Inertia Tensor ===",
                                         "*** Inertia Tensor is already diagonalized!",
                                         "Axes Exchanged : Y -> X  Z -> Y  X -> Z",
                                         "Eigen values of Inertia Tensor are in degenerate.",
                                         "Transformation of principal axes are NOT performed!",
                                         "Transformation of Principal Axes of Inertia Moment :  done"};

TEST(MassTable, SymbolCase) {
    EXPECT_EQ(MostAbundantIsotopeMass("Cl"), 34.968853);
    EXPECT_EQ(MostAbundantIsotopeMass("CL"), 34.968853);
    EXPECT_EQ(MostAbundantIsotopeMass("C"), 12);
    for (const char* none : {"cl", "cL", "c", "X", "Du", ""}) EXPECT_EQ(MostAbundantIsotopeMass(none), 0) << none;
}

TEST(PrincipalAxes, OneAtom) {
    Session s;
    Build(s, {{"C", 1, 2, 3}});
    const size_t mark = s.log.Count();
    ToPrincipalAxesClick(s);
    EXPECT_EQ(Picked(s, mark, kMarks),
              (std::vector<std::string>{"Ixx=Iyy, Iyy=Izz, Ixx=Izz, or Ixx=Iyy=Izz", "NOT (Ixx < Iyy < Izz)",
                                        "=== Initial Inertia Tensor ===",
                                        "*** Inertia Tensor is already diagonalized!"}));
    EXPECT_EQ(LoggedValue(s, mark, "Ixx: "), 0);
    EXPECT_EQ(s.Mol.AtomX[0], 0);
    EXPECT_EQ(s.Mol.AtomZ[0], 0);
}

TEST(PrincipalAxes, LinearMoleculeOnlyMovesToItsCentreOfMass) {
    Session s;
    Build(s, {{"O", 1, 0, 0}, {"C", 2.16, 0, 0}, {"O", 3.32, 0, 0}}, {Conect({1, 2}), Conect({2, 1, 3}),
                                                                    Conect({3, 2})});
    s.Mol.CenterPointX = 5;
    const size_t mark = s.log.Count();
    ToPrincipalAxes(s);
    EXPECT_EQ(Picked(s, mark, kMarks),
              (std::vector<std::string>{"Ixx=Iyy, Iyy=Izz, Ixx=Izz, or Ixx=Iyy=Izz", "NOT (Ixx < Iyy < Izz)",
                                        "=== Initial Inertia Tensor ===",
                                        "*** Inertia Tensor is already diagonalized!"}));
    EXPECT_NEAR(s.Mol.AtomX[1], 0, 1e-12);
    EXPECT_NEAR(s.Mol.AtomX[0], -1.16, 1e-12);
    EXPECT_NEAR(s.Mol.CenterPointX, 5 - 2.16, 1e-12);
    EXPECT_EQ(s.Mol.BondCount, 2);
}

TEST(PrincipalAxes, PlanarMoleculeInTheYZPlane) {
    Session s;
    // Spread wider along Y than along Z: Iyy < Izz, and Ixx is the largest.
    Build(s, {{"C", 0, 0, 0.3}, {"O", 0, 1.3, -0.2}, {"N", 0, -1.4, 0.1}, {"H", 0, 0.2, 1.2}});
    const size_t mark = s.log.Count();
    ToPrincipalAxes(s);
    const auto picked = Picked(s, mark, kMarks);
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(picked[0], "Axes Exchanged : Y -> X  Z -> Y  X -> Z");
    EXPECT_EQ(picked.back(), "Transformation of Principal Axes of Inertia Moment :  done");
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(s.Mol.AtomZ[i], 0, 1e-9);  // the plane is now XY
}

// Orthonormal axes and a diagonal tensor after the transformation.
TEST(PrincipalAxes, DiagonalizedTensorAndUnitAxes) {
    Session s;
    Build(s, {{"C", 0.1, 0.2, 0.3}, {"O", 1.3, 0.4, -0.2}, {"N", -0.7, 1.1, 0.5}, {"S", 0.4, -1.3, 0.9}});
    const size_t mark = s.log.Count();
    ToPrincipalAxes(s);
    for (const char* off : {"Ixy : ", "Ixz : ", "Iyz : "}) EXPECT_NEAR(LoggedValue(s, mark, off), 0, 1e-9) << off;
    for (int k = 1; k <= 9; ++k)
        EXPECT_NEAR(LoggedValue(s, mark, "t" + std::to_string(k) + " : "), (k == 1 || k == 5 || k == 9) ? 1 : 0,
                    1e-12)
            << k;
    const double ixx = LoggedValue(s, mark, "Ixx : "), iyy = LoggedValue(s, mark, "Iyy : "),
                 izz = LoggedValue(s, mark, "Izz : ");
    EXPECT_LT(ixx, iyy);
    EXPECT_LT(iyy, izz);
}

// A spherical top turned off the axes has three equal moments: refused, and
// the molecule stays where it was (its centre of mass is not at the origin).
TEST(PrincipalAxes, DegenerateMomentsAreRefusedAndTheMoleculeKept) {
    Session s;
    const double a = 0.629;
    std::vector<TestAtom> atoms = {{"C", 0, 0, 0}, {"H", a, a, a}, {"H", -a, -a, a}, {"H", -a, a, -a}, {"H", a, -a, -a}};
    const double c = std::cos(0.4), sn = std::sin(0.4);
    for (auto& t : atoms) {
        const double x = t.x * c - t.y * sn, y = t.x * sn + t.y * c;
        t.x = x + 3;
        t.y = y - 1;
        t.z += 2;
    }
    Build(s, atoms, {Conect({1, 2, 3, 4, 5})});
    s.Menu.SetEnabled("Undo1", true);
    const std::vector<double> x = s.Mol.AtomX, y = s.Mol.AtomY, z = s.Mol.AtomZ;
    const size_t mark = s.log.Count();
    ToPrincipalAxes(s);
    const auto picked = Picked(s, mark, kMarks);
    ASSERT_GE(picked.size(), 2u);
    EXPECT_EQ(picked[picked.size() - 2], "Eigen values of Inertia Tensor are in degenerate.");
    EXPECT_EQ(picked.back(), "Transformation of principal axes are NOT performed!");
    EXPECT_EQ(s.Mol.AtomX, x);
    EXPECT_EQ(s.Mol.AtomY, y);
    EXPECT_EQ(s.Mol.AtomZ, z);
    EXPECT_FALSE(s.Menu.Enabled("Undo1"));
    EXPECT_EQ(s.Menu["Undo1"].Caption, "Undo");
}

TEST(PrincipalAxes, NoWeightIsRefused) {
    Session s;
    Build(s, {{"X", 1, 2, 3}, {"X", 2, 5, 3}, {"Du", 0, 0, 0}});
    const std::vector<double> x = s.Mol.AtomX;
    ToPrincipalAxes(s);
    EXPECT_TRUE(s.log.Contains("Transformation of principal axes are NOT performed!"));
    EXPECT_EQ(s.Mol.AtomX, x);
}

// CHFClBr placed so that each of the six orders of the moments occurs: the
// signed dihedral H-C-F-Cl keeps its sign (the molecule is never mirrored).
TEST(PrincipalAxes, ChiralMoleculeKeepsItsHandedness) {
    Session base;
    Build(base, {{"C", 0, 0, 0}, {"H", 0.63, 0.63, 0.63}, {"F", -0.8, -0.8, 0.8}, {"Cl", -1.0, 1.0, -1.0},
                 {"Br", 1.1, -1.1, -1.1}});
    ToPrincipalAxes(base);  // now Ixx < Iyy < Izz
    const std::array<std::array<int, 3>, 6> orders = {{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1},
                                                       {2, 1, 0}}};
    auto dihedral = [](const Session& s) {
        return DihedralDegrees(AtomPoint(s, 2), AtomPoint(s, 1), AtomPoint(s, 3), AtomPoint(s, 4));
    };
    for (const auto& order : orders) {
        for (double sign : {1.0, -1.0}) {  // the molecule and its mirror image
            std::vector<TestAtom> atoms;
            for (int i = 1; i <= 5; ++i) {
                const Point3 p = AtomPoint(base, i);
                const double c[3] = {p.x, p.y, p.z};
                // Axes exchanged, one turned a little so that the tensor is not diagonal.
                const double x = c[order[0]], y = c[order[1]], z = sign * c[order[2]];
                const double t = 0.05;
                atoms.push_back({base.Mol.AtomElement[size_t(i - 1)], x * std::cos(t) - y * std::sin(t) + 0.5,
                                 x * std::sin(t) + y * std::cos(t) - 0.2, z + 0.3});
            }
            Session s;
            Build(s, atoms);
            const double before = dihedral(s);
            const size_t mark = s.log.Count();
            ToPrincipalAxes(s);
            ASSERT_TRUE(s.log.Contains("Transformation of Principal Axes of Inertia Moment :  done"));
            const double after = dihedral(s);
            EXPECT_GT(before * after, 0) << order[0] << order[1] << order[2] << " " << sign;
            EXPECT_NEAR(std::fabs(after), std::fabs(before), 0.05);
            const auto lines = s.log.Since(mark);
            const bool exchanged =
                std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Axes Exchanged", 0) == 0; });
            const bool identity = order == std::array<int, 3>{{0, 1, 2}};
            EXPECT_EQ(exchanged, !identity);
        }
    }
}

}  // namespace
