// The cross-section slab: its moves and the frame that follows them, the
// opening and closing, the grid points inside it against a reference written
// here, the gnuplot data, command and job files, and gnuplot run for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <tuple>
#include <numbers>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "orbitals/CubeMOViewer.h"
#include "results/readers/GaussianCube.h"
#include "results/surfaces/CrossSection.h"
#include "results/surfaces/CrossSectionExport.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

constexpr double kXsDeg = std::numbers::pi / 180;
using XsMat = std::array<double, 9>;

// Matrices are stored row by row, and r starts at zero because the loops add into it. Applied to a
// point, XsMul(a, b) turns by b first and by a second.
XsMat XsMul(const XsMat& a, const XsMat& b) {
    XsMat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[size_t(3 * i + j)] += a[size_t(3 * i + k)] * b[size_t(3 * k + j)];
    return r;
}
// For a rotation the transpose is also the inverse, which is what the frame tests rest on.
XsMat XsTranspose(const XsMat& a) { return {a[0], a[3], a[6], a[1], a[4], a[7], a[2], a[5], a[8]}; }
// Each result is one row of the matrix times the point, with no shift: callers add or subtract the
// slab's centre themselves.
SlabPoint XsApply(const XsMat& m, const SlabPoint& p) {
    return {m[0] * p[0] + m[1] * p[1] + m[2] * p[2], m[3] * p[0] + m[4] * p[1] + m[5] * p[2],
            m[6] * p[0] + m[7] * p[1] + m[8] * p[2]};
}

// A session whose gnuplot is a program that does nothing, with a controller.
struct XsFixture {
    // The order of these three members matters: the session is built from the folder's path and
    // the controller from the session, and they are destroyed the other way round.
    vxtest::TempDir home;
    Session s{home.path()};
    CrossSectionController c{s};
    // /bin/true exists and ends well but writes nothing, so a run gets past the search for the
    // program and then finds no picture.
    XsFixture() {
        s.Set.GnuplotBase = "/bin";
        s.Set.GnuplotExeName = "true";
    }
    // Gives the path only; the folder need not exist yet, and some tests check that it does not.
    fs::path Job(const std::string& name) const { return GnuplotJobFolder(s) / name; }
    // A cube of nx x ny x nz points (bohr) holding f at each point in Angstrom.
    void SetGrid(int nx, int ny, int nz, double origin, double step,
                 const std::function<double(const SlabPoint&)>& f) {
        // The same origin and step serve all three axes. A test that needs another origin for one
        // axis changes it after this call.
        OrbitalState& o = s.Orbitals;
        o.CubeNX = nx, o.CubeNY = ny, o.CubeNZ = nz;
        o.CubeOriginX = o.CubeOriginY = o.CubeOriginZ = origin;
        o.CubeStepX = o.CubeStepY = o.CubeStepZ = step;
        o.CubeGrid.clear();
        // Taken only after counts, origin and steps are set, because f is evaluated at the
        // positions this grid gives.
        const SlabGrid g = CrossSectionGridOf(s);
        // k runs fastest, so point (i, j, k) is stored at (i * ny + j) * nz + k.
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                for (int k = 0; k < nz; ++k) o.CubeGrid.push_back(f(GridPointAngstrom(g, i, j, k)));
        o.CubeDensityLoaded = true;
    }
};

// The corner table of a slab about the origin.
SlabPoint XsResetCorner(size_t k, double e, double t) {
    // The first four corners go round the face at +t, the next four round the face at -t in the
    // same order. Corner 2, for example, is (e, -e, t) and corner 6 lies straight below it.
    static const int sign[8][3] = {{-1, 1, 1},  {1, 1, 1},  {1, -1, 1},  {-1, -1, 1},
                                   {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
    return {sign[k][0] * e, sign[k][1] * e, sign[k][2] * t};
}

}  // namespace

// Bars 1 to 3 shift the slab along x, y and z. One position is 0.01 Angstrom, or 0.001 with the
// fine box ticked.
TEST(CrossSectionTest, OneTranslationStepMovesEveryCornerAndBackIsZero) {
    for (int bar = 1; bar <= 3; ++bar)
        for (bool fine : {false, true}) {
            XsFixture x;
            // The reset slab has half edge 4 and half thickness 0.05 about the origin, the sizes
            // passed to XsResetCorner below.
            x.c.Button2Click();
            x.c.CheckBox1 = fine;
            const double step = fine ? 0.001 : 0.01;
            x.c.SetBar(bar, 1);
            for (size_t k = 0; k < 8; ++k) {
                const SlabPoint r = XsResetCorner(k, 4.0, 0.05);
                for (size_t a = 0; a < 3; ++a)
                    EXPECT_NEAR(x.c.Slab.Corner[k][a], r[a] + (int(a) == bar - 1 ? step : 0), 1e-15) << bar << fine;
            }
            EXPECT_EQ(x.c.Bar(bar).Edit, fine ? "0.001" : "0.01");
            // The scene has its own copy of the corners, which has to follow the move. Entry 2 of
            // the first plane is the x of corner 2.
            EXPECT_EQ(x.s.Scene.CrossSectionPlane1[2], x.c.Slab.Corner[2][0]);
            x.c.SetBar(bar, 0);
            // Compared exactly: going one step out and back may leave no rounding residue, or the
            // edit field would not read "0.0".
            EXPECT_EQ(x.c.Slab.Centre[size_t(bar - 1)], 0.0);
            EXPECT_EQ(x.c.Bar(bar).Edit, "0.0");
        }
}

// Bars 4, 5 and 6 turn about X, Y and Z. The turns pile up in the order they were made, so the
// latest one is the leftmost factor of the expected matrix.
TEST(CrossSectionTest, TheFrameIsTheTransposeOfTheTurnsAppliedToTheCorners) {
    struct Move {
        int Bar, Position;
        bool Fine;
    };
    // A move turns by the change in position times the step then in force. From 30 to 40 with the
    // fine box ticked is 10 steps of 0.1 degree, giving 31 and not 40. In the last case X goes 10,
    // 30, then 45 after a Z turn: 30 degrees before it and 15 after. The shifts by bars 1 and 2
    // leave the rotation alone.
    struct Case {
        const char* name;
        std::vector<Move> moves;
        XsMat rotation;  // the turn the slab has undergone
    } cases[] = {
        {"X 30 then Y 10", {{4, 30, false}, {5, 10, false}},
         XsMul(SlabRotation(1, 10 * kXsDeg), SlabRotation(0, 30 * kXsDeg))},
        // "Fine Adjustment" switched between two moves of one bar.
        {"X 30 then X one fine degree", {{4, 30, false}, {4, 40, true}}, SlabRotation(0, 31 * kXsDeg)},
        {"several moves of one bar between others",
         {{1, 37, false}, {4, 10, false}, {4, 30, false}, {6, -20, false}, {2, -12, false}, {4, 45, false}},
         XsMul(SlabRotation(0, 15 * kXsDeg), XsMul(SlabRotation(2, -20 * kXsDeg), SlabRotation(0, 30 * kXsDeg)))},
    };
    for (const Case& cs : cases) {
        XsFixture x;
        x.c.Button2Click();
        for (const Move& m : cs.moves) {
            // The box must be set before the bar moves, since it decides how far that move turns
            // the slab.
            x.c.CheckBox1 = m.Fine;
            x.c.SetBar(m.Bar, m.Position);
        }
        // The press is needed although it is refused: the latest turn is taken into Frame only
        // here, so Frame read earlier would lag behind the corners.
        x.c.Button1Click();  // no grid: the message, nothing written
        EXPECT_EQ(x.s.scripted().messages.back(), std::string(kTooFewCubePoints) + "\r\n\r\nNo cube grid is loaded.");
        EXPECT_FALSE(fs::exists(x.Job("Vexil.dat")));
        // The rotation carries the slab from its reset position into space; Frame goes the other
        // way, from space into the slab.
        const XsMat f = x.c.Slab.Frame, want = XsTranspose(cs.rotation);
        for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(f[i], want[i], 1e-12) << cs.name << " F" << i + 1;
        // F brings every corner back to the corner table, and a point of the
        // centre plane to w = 0.
        for (size_t k = 0; k < 8; ++k) {
            // InPlane takes the centre off before it turns, so a slab that was also shifted still
            // comes back to the table about the origin.
            const SlabPoint back = x.c.Slab.InPlane(x.c.Slab.Corner[k]), r = XsResetCorner(k, 4.0, 0.05);
            for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(back[a], r[a], 1e-12) << cs.name << " corner " << k;
        }
        // A point with third coordinate 0 lies in the centre plane. Turned and then shifted by the
        // centre it must still have w = 0.
        const SlabPoint in = XsApply(cs.rotation, {1.3, -0.7, 0});
        const SlabPoint& o = x.c.Slab.Centre;
        EXPECT_NEAR(x.c.Slab.InPlane({o[0] + in[0], o[1] + in[1], o[2] + in[2]})[2], 0, 1e-12) << cs.name;
        x.c.Button1Click();
        // A second press with no move in between must not take the same turn in again, so the
        // frame is compared for exact equality.
        EXPECT_EQ(x.c.Slab.Frame, f) << cs.name;
        EXPECT_TRUE(x.c.Button1Enabled);
    }
}

// Covers the controls around the moves: what a reset clears, how far each range lets a bar go, and
// what the transparency and size bars do.
TEST(CrossSectionTest, ResetRangesAndTransparency) {
    XsFixture x;
    x.c.Button2Click();
    x.c.SetBar(1, 50);
    x.c.SetBar(4, 20);
    x.c.Button2Click();
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(x.c.Slab.Corner[k], XsResetCorner(k, 4.0, 0.05));
    EXPECT_EQ(x.c.Bar(1).Edit, "0.0");
    // The reset also forgets the old bar position. One step from there is 0.01; had the 50 been
    // remembered, the move would have counted from 0.5.
    x.c.SetBar(1, 1);
    EXPECT_DOUBLE_EQ(x.c.Slab.Centre[0], 0.01);

    // The range item limits the bar's position and the step turns that into a distance. Item 5
    // allows 10000 positions, which is 100 Angstrom at 0.01 and 10 at 0.001; item 7 allows 30000
    // and item 0 allows 1000.
    struct Range {
        int item;
        bool fine;
        double reach;
    } ranges[] = {{5, false, 100}, {5, true, 10}, {7, false, 300}, {0, false, 10}};
    for (const Range& r : ranges) {
        // Starting each range from a reset makes the centre equal to position times step. 99999 is
        // beyond all of these ranges, so the bar stops at its limit.
        x.c.Button2Click();
        x.c.CheckBox1 = r.fine;
        x.c.ComboBox1Change(r.item);
        x.c.SetBar(2, 99999);
        EXPECT_NEAR(x.c.Slab.Centre[1], r.reach, 1e-9) << r.item;
    }
    // Narrowing the range moves a bar beyond it to the limit, and the slab with it.
    x.c.CheckBox1 = false;
    x.c.ComboBox1Change(5);
    x.c.Button2Click();
    // 5000 positions put the slab at 50 Angstrom. The narrower range holds 1000, so both the bar
    // and the slab must come back, to 10 Angstrom.
    x.c.SetBar(3, 5000);
    x.c.ComboBox1Change(0);
    EXPECT_EQ(x.c.Bar(3).Position, 1000);
    EXPECT_NEAR(x.c.Slab.Centre[2], 10, 1e-9);

    // Bar 9 sets transparency, so alpha falls as it rises: 1 - position / 10.
    for (auto [position, alpha] : {std::pair{9, 0.1}, std::pair{0, 1.0}, std::pair{5, 0.5}}) {
        x.c.SetBar(9, position);
        EXPECT_NEAR(x.s.Scene.CrossSectionAlpha, alpha, 1e-15);
    }
    // The size bars reset the slab with the new size.
    x.c.SetBar(2, 300);
    // Bar 7 counts the half edge in tenths and bar 8 the half thickness in hundredths, so 25 and
    // 12 mean 2.5 and 0.12. The shift of 3 Angstrom made just before is lost with the reset.
    x.c.SetBar(7, 25);
    x.c.SetBar(8, 12);
    EXPECT_EQ(x.c.Slab.Centre, (SlabPoint{0, 0, 0}));
    EXPECT_EQ(x.c.Slab.Corner[6], XsResetCorner(6, 2.5, 0.12));
    EXPECT_EQ(x.c.Bar(7).Edit, "2.5");
}

// The expected half edge is half of n * step in Angstrom to one decimal, the half thickness one
// step to two decimals. 80 * 0.25 = 20 bohr is 10.58 Angstrom, half of it 5.3, and 0.25 bohr is
// 0.13. The second case would round to a thickness of 0.00 and is held at 0.01; the third would
// give an edge of 52.9 and is held at 50.
TEST(CrossSectionTest, OpeningSizesTheSlabFromTheCubeAndClosingEndsIt) {
    struct Case {
        int n;
        double step;  // bohr
        double e, t;
    } cases[] = {{80, 0.25, 5.3, 0.13}, {400, 0.008, 0.8, 0.01}, {200, 1.0, 50, 0.53}};
    for (const Case& cs : cases) {
        XsFixture x;
        // With no program at this place the controller still opens and sizes the slab, but
        // extraction stays disabled and gives its reason.
        x.s.Set.GnuplotBase = "/nowhere";
        x.s.Orbitals.CubeNX = cs.n, x.s.Orbitals.CubeNY = x.s.Orbitals.CubeNZ = 2;
        x.s.Orbitals.CubeStepX = x.s.Orbitals.CubeStepY = x.s.Orbitals.CubeStepZ = cs.step;
        x.s.Mol.MaxAtmNum = 2;
        // The controller copies the atom positions when it opens; the check of CrossSectionZ below
        // sees that copy.
        x.s.Mol.AtomX = {1, 2}, x.s.Mol.AtomY = {3, 4}, x.s.Mol.AtomZ = {5, 6};
        x.s.Menu.SetEnabled("CrossSectionController1", true);
        x.c.Open();
        EXPECT_DOUBLE_EQ(x.c.Slab.HalfEdge, cs.e);
        EXPECT_DOUBLE_EQ(x.c.Slab.HalfThickness, cs.t);
        EXPECT_EQ(x.c.Slab.Corner[0], XsResetCorner(0, cs.e, cs.t));
        // Entry 4 of the third plane is the z of corner 4, the first corner of the lower face.
        EXPECT_EQ(x.s.Scene.CrossSectionPlane3[4], -cs.t);
        EXPECT_TRUE(x.s.Scene.ShowCrossSection);
        EXPECT_EQ(x.s.Scene.CrossSectionAlpha, 0.5);
        EXPECT_EQ(x.c.CrossSectionZ, (std::vector<double>{5, 6}));
        // The menu item is off while the controller is open and the coordinate axes are on;
        // closing turns both round.
        EXPECT_FALSE(x.s.Menu.Enabled("CrossSectionController1"));
        EXPECT_TRUE(x.s.Menu.Checked("ShowCoordinateAxis1"));
        EXPECT_FALSE(x.c.Button1Enabled);
        // "Extract" says what it waits for: the program where it was looked for.
        EXPECT_EQ(x.c.Button1Why.rfind("Waits for GNUPLOT: \"/nowhere/", 0), 0u) << x.c.Button1Why;
        EXPECT_EQ(x.s.scripted().messages.back(), kNoGnuplot);
        x.c.FormClose();
        EXPECT_FALSE(x.s.Scene.ShowCrossSection);
        EXPECT_TRUE(x.s.Menu.Enabled("CrossSectionController1"));
        EXPECT_FALSE(x.s.Menu.Checked("ShowCoordinateAxis1"));
    }
}

TEST(CrossSectionTest, SelectionMatchesAReferenceSlab) {
    // 30 x 30 x 30 points 0.3 bohr apart about the origin, value 2x - y + 3z.
    XsFixture x;
    // The grid runs from -4.5 to 4.2 bohr, about -2.38 to 2.22 Angstrom, so a slab of half edge 2
    // has grid points beyond its edges as well as inside.
    x.SetGrid(30, 30, 30, -4.5, 0.3, [](const SlabPoint& p) { return 2 * p[0] - p[1] + 3 * p[2]; });
    const SlabGrid g = CrossSectionGridOf(x.s);
    struct Move {
        int Bar, Position;
    };
    // The smallest count guards against two empty lists agreeing. In the reset case only layer K =
    // 15, at z = 0, is within 0.1 Angstrom, since its neighbours are 0.159 away; it gives 25 x 25
    // = 625 points.
    struct Case {
        const char* name;
        std::vector<Move> moves;
        XsMat rotation;
        size_t atLeast;
    } cases[] = {
        {"reset", {}, SlabRotation(0, 0), 100},
        {"90 about X", {{4, 90}}, SlabRotation(0, 90 * kXsDeg), 100},
        {"general", {{1, 37}, {2, -12}, {3, 25}, {4, 30}, {6, -50}, {5, 20}},
         XsMul(SlabRotation(1, 20 * kXsDeg), XsMul(SlabRotation(2, -50 * kXsDeg), SlabRotation(0, 30 * kXsDeg))), 50},
    };
    for (const Case& cs : cases) {
        x.c.SetBar(7, 20);  // E = 2
        x.c.SetBar(8, 10);  // T = 0.1
        // Clears the shifts and turns of the case before, as one fixture serves all the cases
        // here.
        x.c.Button2Click();
        for (const Move& m : cs.moves) x.c.SetBar(m.Bar, m.Position);
        x.c.Button1Click();  // takes the last turn into F
        const std::vector<SlabGridPoint> got = FindCubeDataInCrossSec(x.c.Slab, g);

        // The reference: the slab as its centre, its edge directions and normal
        // (the columns of the rotation) and its half sizes.
        const XsMat& r = cs.rotation;
        // The reference works from the expected rotation and does not read Slab.Frame, so an error
        // in the frame cannot hide in both results.
        const SlabPoint e1{r[0], r[3], r[6]}, e2{r[1], r[4], r[7]}, n{r[2], r[5], r[8]};
        const SlabPoint c = x.c.Slab.Centre;
        std::vector<SlabGridPoint> want;
        // The smallest distance found between a grid point and one of the planes of the slab's
        // faces.
        double margin = 1;
        for (int i = 0; i < 30; ++i)
            for (int j = 0; j < 30; ++j)
                for (int k = 0; k < 30; ++k) {
                    const SlabPoint p = GridPointAngstrom(g, i, j, k);
                    const SlabPoint d{p[0] - c[0], p[1] - c[1], p[2] - c[2]};
                    auto dot = [&](const SlabPoint& a) { return a[0] * d[0] + a[1] * d[1] + a[2] * d[2]; };
                    const double u = dot(e1), v = dot(e2), w = dot(n);
                    margin = std::min({margin, std::abs(std::abs(u) - 2), std::abs(std::abs(v) - 2),
                                       std::abs(std::abs(w) - 0.1)});
                    // The faces belong to the slab, hence <= on all three coordinates.
                    if (std::abs(u) <= 2 && std::abs(v) <= 2 && std::abs(w) <= 0.1)
                        want.push_back({i, j, k, u, v, 2 * p[0] - p[1] + 3 * p[2]});
                }
        // Rounding could put a point that lies on a face on either side, and the two lists would
        // then differ for no good reason. The case is rejected instead.
        ASSERT_GT(margin, 1e-9) << cs.name << ": a grid point lies on a face of the reference";
        ASSERT_EQ(got.size(), want.size()) << cs.name;
        EXPECT_GE(got.size(), cs.atLeast) << cs.name;
        // Points are compared place by place, so the selection must also deliver them with i
        // slowest and k fastest, as the loops above do.
        for (size_t q = 0; q < got.size(); ++q) {
            ASSERT_EQ(std::tie(got[q].I, got[q].J, got[q].K), std::tie(want[q].I, want[q].J, want[q].K)) << cs.name;
            EXPECT_NEAR(got[q].U, want[q].U, 1e-9) << cs.name;
            EXPECT_NEAR(got[q].V, want[q].V, 1e-9) << cs.name;
            EXPECT_EQ(got[q].Value, want[q].Value) << cs.name;
        }
    }
    // A point on a face is inside; the next layer beyond it is not.
    CrossSectionSlab slab;
    slab.HalfEdge = 5;
    // Layer 17 lies at 0.6 bohr and gives the half thickness to the last bit, so its points are
    // exactly on the face. Layer 18, at 0.9 bohr, is clearly outside.
    slab.HalfThickness = GridPointAngstrom(g, 0, 0, 17)[2];
    // Reset comes after the sizes are set, because it builds the corners from them.
    slab.Reset();
    const auto onFace = FindCubeDataInCrossSec(slab, g);
    EXPECT_TRUE(std::any_of(onFace.begin(), onFace.end(), [](const SlabGridPoint& p) { return p.K == 17; }));
    EXPECT_TRUE(std::none_of(onFace.begin(), onFace.end(), [](const SlabGridPoint& p) { return p.K == 18; }));
}

TEST(CrossSectionTest, TwentyPointsInRowsAreWrittenNineteenOrOneRowAreRefused) {
    // Grids in the slab's plane: 20 points in two rows make a map; 19 points,
    // or 20 in one row (a slab that only grazes a grid), are refused with
    // where the grid lies.
    const struct {
        // The grid starts at -1.9 bohr with steps of 0.2. For 19 points x ends at 1.7 bohr, or
        // 0.90 Angstrom; for 20 it ends at 1.9, or 1.01.
        int nx, ny;
        const char* refusal;  // null: written
        const char* box;
    } cases[] = {
        {10, 2, nullptr, ""},
        {19, 1, kTooFewCubePoints, "X -1.01 to 0.90, Y 0.00 to 0.00"},
        {20, 1, kCubePointsInOneRow, "X -1.01 to 1.01, Y 0.00 to 0.00"},
        {1, 25, kCubePointsInOneRow, "X -1.01 to -1.01, Y 0.00 to 2.54"},
    };
    for (const auto& cs : cases) {
        const int count = cs.nx * cs.ny;
        XsFixture x;
        x.SetGrid(cs.nx, cs.ny, 1, -1.9, 0.2, [](const SlabPoint& p) { return p[0]; });
        // SetGrid gave y and z the origin of x as well. Setting them to 0 lays the single layer
        // into the slab's centre plane; the values stay right because they depend on x alone.
        x.s.Orbitals.CubeOriginY = x.s.Orbitals.CubeOriginZ = 0;
        x.c.Button2Click();
        x.c.Button1Click();
        const bool written = cs.refusal == nullptr;
        // The files come all together or not at all, so a refusal leaves no partial set behind.
        for (const char* f : {"Vexil.dat", "Vexil_Wire.dat", "Vexil.plt", "Vexil_Wire.plt", "Vexil_Png.plt", "Vexil.sh"})
            EXPECT_EQ(fs::exists(x.Job(f)), written) << count << " " << f;
        EXPECT_EQ(x.s.scripted().messages.empty(), written) << count;
        // The refusal says where the grid lies.
        if (!written) {
            ASSERT_EQ(x.s.scripted().messages.size(), 1u);
            EXPECT_EQ(x.s.scripted().messages.back(), std::string(cs.refusal) + "\r\n\r\nThe cube grid lies within " +
                                                          cs.box + ", Z 0.00 to 0.00 Angstrom.");
            // The worksheet holds the reason too, which the contour-map
            // window points to.
            Log said;
            // Sending the message through a second Log gives the lines the worksheet must hold,
            // however Log divides the text.
            said.Add(x.s.scripted().messages.back());
            EXPECT_EQ(x.s.log.Lines(), said.Lines());
        }
        EXPECT_EQ(x.c.CrossSectionWork1.size(), written ? size_t(count) : 0u);
        if (!written) continue;
        // This gnuplot draws nothing: the worksheet says so, no window opens.
        EXPECT_EQ(x.s.log.Lines().front(), "gnuplot wrote no picture of the contour map (\"" +
                                                x.Job("Vexil.png").string() + "\"); see its data and command files in \"" +
                                                GnuplotJobFolder(x.s).string() + "\".");
        EXPECT_TRUE(x.s.recorded().FormsShown().empty());
        StringList lines;
        ASSERT_TRUE(LoadLines(x.Job("Vexil.dat"), lines));
        ASSERT_EQ(lines.size(), 20u);
        // Each column is 15 wide with six decimals. The first point is at -1.9 bohr = -1.005437
        // Angstrom, and the third column repeats the first because the grid holds x.
        const std::string u = std::string(6, ' ') + "-1.005437", v = std::string(7, ' ') + "0.000000";
        EXPECT_EQ(lines[0], u + "  " + v + "  " + u);
        // Three columns of 15 and two gaps of 2 make 49 characters, so the line end starts at
        // offset 49.
        EXPECT_EQ(vxtest::ReadAll(x.Job("Vexil.dat")).substr(49, 2), "\r\n");
    }
}

TEST(CrossSectionTest, ASlabThatMissesTheGridSaysWhereTheGridLies) {
    XsFixture x;
    x.c.Button2Click();
    x.c.Button1Click();
    ASSERT_EQ(x.s.scripted().messages.size(), 1u);
    EXPECT_EQ(x.s.scripted().messages.back(), std::string(kTooFewCubePoints) + "\r\n\r\nNo cube grid is loaded.");
    // A grid 10 to 15 Angstrom off the origin, where the slab stays.
    x.SetGrid(10, 10, 10, 20, 1, [](const SlabPoint&) { return 1.0; });
    // The grid spans 20 to 29 bohr, which is the 10.58 to 15.35 Angstrom of the message. The slab
    // still sits at the origin with half edge 4, so it takes no points.
    x.c.Button1Click();
    ASSERT_EQ(x.s.scripted().messages.size(), 2u);
    EXPECT_EQ(x.s.scripted().messages.back(),
              std::string(kTooFewCubePoints) +
                  "\r\n\r\nThe cube grid lies within X 10.58 to 15.35, Y 10.58 to 15.35, Z 10.58 to 15.35 Angstrom.");
    // Neither refusal may even create the job folder.
    EXPECT_FALSE(fs::exists(GnuplotJobFolder(x.s)));
}

// Fixes the command text line by line, as gnuplot runs the lines in order and the files load one
// another by name.
TEST(CrossSectionTest, CommandFilesLineByLine) {
    const std::string title = "#*** GNUPLOT commands generated by Vexil 25.1.2.64 ***";
    const StringList head{title,
                          "set contour",
                          "set cntrparam levels 40",
                          "set cntrparam bspline",
                          "set cntrparam order 10",
                          "set dgrid3d 20,20",
                          "set hidden3d",
                          "unset surface"};
    // The colour lines go between the head and the tail, so the tail moves down by three when they
    // are wanted.
    const StringList pm3d{"set pm3d at b", "set palette defined (-2 \"blue\", 0 \"white\", 2 \"red\")",
                          "unset colorbox"};
    const StringList tail{"set view 0,0,1.5",
                          "unset key",
                          "set size ratio -1",
                          "splot \"Vexil.dat\" using 1:2:3 with lines",
                          "",
                          "pause -1 \"The result will be saved as PostScript file, Vexil.ps\"",
                          "",
                          "set output 'Vexil.ps'",
                          "set terminal postscript",
                          "replot"};
    for (bool withPm3d : {false, true}) {
        StringList want = head;
        if (withPm3d) want.insert(want.end(), pm3d.begin(), pm3d.end());
        want.insert(want.end(), tail.begin(), tail.end());
        GnuplotOptions o;
        o.Pm3d = withPm3d;
        EXPECT_EQ(ContourCommandLines("Vexil", o), want);
    }
    // The options in order are contour levels, spline order, grid size, view scale and the colour
    // switch. With colour off, "set view" directly follows the eight head lines and has index 8.
    const StringList chosen = ContourCommandLines("b", {"10", "3", "50", "0.1", false});
    EXPECT_EQ(chosen[2], "set cntrparam levels 10");
    EXPECT_EQ(chosen[4], "set cntrparam order 3");
    EXPECT_EQ(chosen[5], "set dgrid3d 50,50");
    EXPECT_EQ(chosen[8], "set view 0,0,0.1");
    EXPECT_EQ(WireCommandLines("Vexil"),
              (StringList{title, "# --- Wire Model ---", "unset key", "unset xtic", "unset ytic",
                          "# Uncomment the following two command lines and set the range same as contour plot.",
                          "#set xrange [*:*]", "#set yrange [*:*]", "set size ratio -1",
                          "plot \"Vexil_Wire.dat\" with lines", "",
                          "pause -1 \"The result will be saved as PostScript file, Vexil_Wire.ps\"", "",
                          "set output 'Vexil_Wire.ps'", "set terminal postscript", "replot"}));

    // The spaces around the name make the search match a whole word in gnuplot's list of
    // terminals. Where that terminal is absent the plain png one is used.
    const std::string png = "if (strstrt(GPVAL_TERMINALS, \" pngcairo \") > 0) { set terminal pngcairo size 560,560 } "
                            "else { set terminal png size 560,560 }";
    // Both .plt files end with the PostScript terminal selected, so the picture terminal is chosen
    // again before the second. The reset between them keeps the map's settings out of the wire
    // plot.
    EXPECT_EQ(PictureCommandLines("Vexil"),
              (StringList{title, "# The contour map and the wire model as pictures, each followed by its PostScript file.",
                          png, "set output 'Vexil.png'", "load 'Vexil.plt'", "reset", png,
                          "set output 'Vexil_Wire.png'", "load 'Vexil_Wire.plt'"}));
    // The command files hold "pause -1", which waits for a key. Input from /dev/null ends that
    // wait at once, and the quotes allow a space in the folder name.
    const GnuplotScript script = MakeGnuplotScript("/tmp/a b", "/usr/bin/gnuplot");
    EXPECT_EQ(script.Lines,
              (StringList{"#!/bin/bash", "cd \"/tmp/a b\" || exit 1", "\"/usr/bin/gnuplot\" Vexil_Png.plt < /dev/null"}));
    // A dollar sign, a double quote and a backquote keep their meaning inside bash double quotes.
    // For such a folder or program no script is made, which shows as an empty list of lines.
    for (const char* bad : {"/tmp/$HOME", "/tmp/a\"b", "/tmp/`x`"}) {
        EXPECT_TRUE(MakeGnuplotScript(bad, "/usr/bin/gnuplot").Lines.empty()) << bad;
        EXPECT_TRUE(MakeGnuplotScript("/tmp", bad).Lines.empty()) << bad;
    }
}

TEST(CrossSectionTest, BaseNamesAndRepeatedPresses) {
    XsFixture x;
    x.SetGrid(5, 5, 5, -1, 0.5, [](const SlabPoint& p) { return p[0] * p[1]; });
    // The size bar comes first because it resets the slab; a turn or shift made before it would be
    // lost.
    x.c.SetBar(8, 30);
    x.c.SetBar(4, 20);
    x.c.SetBar(1, 7);
    // An empty base name is allowed: the data files are then just the endings, while the command
    // file keeps the name Vexil.plt.
    x.c.Edit10 = "";
    x.c.Button1Click();
    ASSERT_TRUE(fs::exists(x.Job(".dat")));
    ASSERT_TRUE(fs::exists(x.Job("_Wire.dat")));
    StringList plt;
    ASSERT_TRUE(LoadLines(x.Job("Vexil.plt"), plt));
    // Eight head lines and three of the tail come before "splot", so it has index 11 when the
    // colour lines are off.
    EXPECT_EQ(plt[11], "splot \".dat\" using 1:2:3 with lines");
    const std::string data = vxtest::ReadAll(x.Job(".dat")), wire = vxtest::ReadAll(x.Job("_Wire.dat"));
    // Pressing again without a move must write the same bytes. Were the turn about X taken in
    // twice, the points and both files would change.
    x.c.Button1Click();
    EXPECT_EQ(vxtest::ReadAll(x.Job(".dat")), data);
    EXPECT_EQ(vxtest::ReadAll(x.Job("_Wire.dat")), wire);

    // A name gnuplot's quoted file names cannot hold is refused before any file.
    for (const char* bad : {"a\"b", "a'b", "../up", "a\\b"}) {
        x.c.Edit10 = bad;
        // The messages of earlier names stay in the list, so each refusal is counted as one more
        // than before.
        const size_t before = x.s.scripted().messages.size();
        x.c.Button1Click();
        ASSERT_EQ(x.s.scripted().messages.size(), before + 1) << bad;
        EXPECT_NE(x.s.scripted().messages.back().find("No file was written"), std::string::npos);
        EXPECT_FALSE(fs::exists(x.Job(std::string(bad) + ".dat")));
        EXPECT_TRUE(x.c.Button1Enabled);
    }
}

TEST(CrossSectionTest, WireModelFromTheSlabCentre) {
    CrossSectionSlab slab;
    slab.Reset();
    slab.Centre = {1, 0, 0};
    slab.TakeIntoFrame(2, 90 * kXsDeg);  // the slab turned 90 degrees about Z: u = dy, v = -dx
    // Relative to the centre the atoms are at (0, 0), (0, 2) and (2, 0). With u = dy and v = -dx
    // they appear at (0, 0), (2, 0) and (0, -2).
    const std::vector<double> x{1, 1, 3}, y{0, 2, 0}, z{0, 0, 0};
    // The first list holds one end of each bond and the second the other, counted from 1. The
    // bonds are 1-2, 2-4 and 1-3; there is no atom 4, so the second is skipped and the third keeps
    // its number in "#3".
    const std::vector<std::vector<int>> bonds{{1, 2, 1}, {2, 4, 3}};
    int skipped = 0;
    const StringList lines = WireDataLines(slab, x, y, z, bonds, 3, skipped);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(lines, (StringList{"# Wire Model for GNUPLOT", "#1", "       0.000000         0.000000",
                                 "       2.000000         0.000000", "", "#3", "       0.000000         0.000000",
                                 "       0.000000        -2.000000", ""}));
    // With no bonds only the heading is left.
    EXPECT_EQ(WireDataLines(slab, x, y, z, {{}, {}}, 0, skipped), StringList{"# Wire Model for GNUPLOT"});

    // Through the extraction: a bond naming an atom the copy lacks gives one line.
    XsFixture f;
    f.SetGrid(5, 5, 5, -1, 0.5, [](const SlabPoint& p) { return p[2]; });
    f.c.SetBar(8, 50);
    f.c.Button2Click();
    // Open is not called here, so the controller's copy of the atoms is filled by hand. The wire
    // model uses this copy, while the bonds come from the molecule.
    f.c.CrossSectionX = x, f.c.CrossSectionY = y, f.c.CrossSectionZ = z;
    f.s.Mol.BondList = bonds;
    f.s.Mol.BondCount = 3;
    f.c.Button1Click();
    StringList written;
    ASSERT_TRUE(LoadLines(f.Job("Vexil_Wire.dat"), written));
    // One heading and two bonds of four lines each: the number, both ends and a blank line.
    EXPECT_EQ(written.size(), 9u);
    const StringList& log = f.s.log.Lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l == "Cross section wire model: 1 bond(s) name atoms that were not there when the controller opened; "
                    "they are left out.";
    }));
}

TEST(CrossSectionTest, AJobFolderThatCannotBeMadeIsNamed) {
    XsFixture x;
    x.SetGrid(5, 5, 5, -1, 0.5, [](const SlabPoint& p) { return p[2]; });
    x.c.SetBar(8, 50);
    x.c.Button2Click();
    // The job folder cannot be made: a plain file stands in its way.
    vxtest::WriteText(x.home / "Jobs", "x");
    // The grid and slab are good, so the failure comes from the folder alone. The message has to
    // name it, and the controller must be ready for another try.
    x.c.Button1Click();
    ASSERT_FALSE(x.s.scripted().messages.empty());
    EXPECT_NE(x.s.scripted().messages.back().find("Jobs"), std::string::npos);
    EXPECT_TRUE(x.c.Button1Enabled);
    EXPECT_FALSE(x.c.Running);
}

// The pictures of a good run do not outlive a later run that is refused
// (before or after the points are taken) or that draws nothing.
TEST(CrossSectionTest, ARunThatDrawsNothingLetsTheLastPicturesGo) {
    struct Case {
        const char* What;
        // Applied just before the press, to a fixture that would otherwise extract normally.
        std::function<void(XsFixture&)> Arrange;
    };
    const Case cases[] = {
        {"a file in the job folder's place",
         [](XsFixture& x) {
             // Here Jobs is a proper folder and a plain file takes the place of the job folder
             // within it.
             ASSERT_TRUE(MakeFolder(x.home / "Jobs"));
             vxtest::WriteText(GnuplotJobFolder(x.s), "x");
         }},
        {"a base name gnuplot cannot hold", [](XsFixture& x) { x.c.Edit10 = "a\"b"; }},
        {"gnuplot drawing nothing", [](XsFixture&) {}},
    };
    for (const Case& c : cases) {
        XsFixture x;
        x.SetGrid(5, 5, 5, -1, 0.5, [](const SlabPoint& p) { return p[2]; });
        x.c.SetBar(8, 50);
        x.c.Button2Click();
        // Only the names are set, as if an earlier run had succeeded. What must go is the
        // controller's reference to these pictures.
        x.c.MapPicture = (x.home / "old.png").string();
        x.c.WirePicture = (x.home / "old_Wire.png").string();
        c.Arrange(x);
        x.c.Button1Click();
        EXPECT_EQ(x.c.MapPicture, "") << c.What;
        EXPECT_EQ(x.c.WirePicture, "") << c.What;
        // The flag is set for refused runs too, so it tells that a run was tried and not that it
        // gave a map.
        EXPECT_TRUE(x.c.Extracted) << c.What;
        EXPECT_TRUE(x.s.recorded().FormsShown().empty()) << c.What;
    }
}

// Needs a real gnuplot and skips without one. It follows one extraction from the grid through the
// script to the pictures, the PostScript files, the worksheet lines and the map window.
TEST(CrossSectionTest, GnuplotWritesThePostScriptFile) {
    const std::string gnuplot = FindExecutable("gnuplot");
    if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not installed";
    XsFixture x;
    x.s.Set.GnuplotBase = fs::path(gnuplot).parent_path().string();
    x.s.Set.GnuplotExeName = "gnuplot";
    x.SetGrid(24, 24, 24, -4.6, 0.4, [](const SlabPoint& p) { return std::exp(-(p[0] * p[0] + 2 * p[1] * p[1])); });
    // The two sizes are set before the turn, since each of them resets the slab.
    x.c.SetBar(7, 40);
    x.c.SetBar(8, 12);
    x.c.SetBar(4, 30);
    // Two atoms with a bond across the slab for the wire model.
    x.c.CrossSectionX = {-1, 1}, x.c.CrossSectionY = {0, 0.5}, x.c.CrossSectionZ = {0, 0};
    // The first list names atom 1 and the second atom 2, which makes one bond.
    x.s.Mol.BondList = {{1}, {2}};
    x.s.Mol.BondCount = 1;
    // A picture of an earlier run is not taken for this one's.
    ASSERT_TRUE(MakeFolder(GnuplotJobFolder(x.s)));
    vxtest::WriteText(x.Job("Vexil_Wire.png"), "old");
    x.c.Button1Click();
    const std::string ps = vxtest::ReadAll(x.Job("Vexil.ps"));
    ASSERT_GT(ps.size(), 1000u);
    EXPECT_EQ(ps.substr(0, 10), "%!PS-Adobe");
    // Both pictures drawn, named in the worksheet with the PostScript files,
    // and the map window asked for.
    const std::string png = vxtest::ReadAll(x.Job("Vexil.png")), wirePng = vxtest::ReadAll(x.Job("Vexil_Wire.png"));
    // These eight bytes open a PNG file. For the wire model they also prove that the text "old"
    // put there before the run was replaced.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(wirePng.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(vxtest::ReadAll(x.Job("Vexil_Wire.ps")).substr(0, 10), "%!PS-Adobe");
    EXPECT_EQ(x.c.MapPicture, x.Job("Vexil.png").string());
    EXPECT_EQ(x.c.WirePicture, x.Job("Vexil_Wire.png").string());
    EXPECT_EQ(x.s.log.Lines(),
              (StringList{"The contour map is shown from \"" + x.Job("Vexil.png").string() + "\" and saved as \"" +
                              x.Job("Vexil.ps").string() + "\".",
                          "The wire model is shown from \"" + x.Job("Vexil_Wire.png").string() +
                              "\" and saved as \"" + x.Job("Vexil_Wire.ps").string() + "\"."}));
    EXPECT_EQ(x.s.recorded().FormsShown(), StringList{kContourMapForm});
    const std::string gs = FindExecutable("gs");
    if (gs.empty()) GTEST_SKIP() << "ghostscript is not installed";
    // Ghostscript draws it: the marks' bounding box covers a map, not a speck.
    const fs::path box = x.home / "bbox.txt", run = x.home / "bbox.sh";
    // The arguments are the Ghostscript program, the PostScript file and the result file. The bbox
    // device reports on the error stream, hence the 2>.
    vxtest::WriteText(run, "\"$1\" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox \"$2\" 2> \"$3\"\n");
    ASSERT_EQ(RunAndWait("/bin/bash", {run.string(), gs, x.Job("Vexil.ps").string(), box.string()}).exitCode, 0);
    std::istringstream in(vxtest::ReadAll(box));
    std::string tag;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    in >> tag >> x0 >> y0 >> x1 >> y1;
    ASSERT_EQ(tag, "%%BoundingBox:");
    // The box is in points of 1/72 inch, so the drawing must be more than about two inches each
    // way.
    EXPECT_GT(x1 - x0, 150);
    EXPECT_GT(y1 - y0, 150);
}

// Compares the third column of the data file with a separate reading of the cube, so a mistake in
// the order of the axes would show as wrong values.
TEST(CrossSectionTest, BenzeneHomoValuesAreTheCubesValues) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const fs::path file = vxtest::SharedData("cube/benzene-homo.cube");
    XsFixture x;
    x.s.scripted().fileNames.push_back(file.string());
    LoadGaussianCube4MO(x.s);
    x.s.recorded().Forms.insert("Form31");
    CUBEMOViewer1Click(x.s);
    OpenCubeMOViewer(x.s).Button1Click(x.s);
    ASSERT_TRUE(x.s.Scene.ShowMOLobes);
    ASSERT_TRUE(x.s.Menu.Enabled("CrossSectionController1"));
    x.c.Open();
    x.c.SetBar(4, 30);
    x.c.Button1Click();
    StringList data;
    ASSERT_TRUE(LoadLines(x.Job("Vexil.dat"), data));
    // The same selection is taken again after the run. Its order is that of the lines in the file,
    // so point q belongs to line q.
    const std::vector<SlabGridPoint> points = FindCubeDataInCrossSec(x.c.Slab, CrossSectionGridOf(x.s));
    ASSERT_EQ(data.size(), points.size());
    ASSERT_GT(points.size(), 100u);

    // The cube read here: the counts, then every number after the atom lines
    // and the orbital list.
    std::istringstream in(vxtest::ReadAll(file));
    std::string line;
    // A cube file starts with two lines of text.
    std::getline(in, line), std::getline(in, line);
    // The atom count is negative in a cube that holds orbitals, so the loop over the atoms takes
    // its absolute value.
    int atoms = 0, n[3] = {0, 0, 0};
    double skip = 0;
    in >> atoms >> skip >> skip >> skip;
    for (int& c : n) in >> c >> skip >> skip >> skip;
    for (int a = 0; a < std::abs(atoms); ++a) in >> skip >> skip >> skip >> skip >> skip;
    int listed = 0, mo = 0;
    in >> listed >> mo;
    // With one orbital there is one value for each point; with more they would alternate and the
    // index below would be wrong.
    ASSERT_EQ(listed, 1);
    std::vector<double> values;
    for (double v; in >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), size_t(n[0]) * size_t(n[1]) * size_t(n[2]));
    for (size_t q = 0; q < points.size(); ++q) {
        const SlabGridPoint& p = points[q];
        // The file runs through z fastest, then y, then x.
        const double v = values[(size_t(p.I) * size_t(n[1]) + size_t(p.J)) * size_t(n[2]) + size_t(p.K)];
        // The value starts after two columns of 15 and two gaps of 2, at offset 34.
        ASSERT_EQ(data[q].substr(34), Format("%15.6f", {v})) << q;
    }
}

TEST(CrossSectionTest, ASlabGrazingBenzeneHomoIsRefused) {
    // The X bar at 9.5 Angstrom: the slab meets the grid only along its edge.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    XsFixture x;
    x.s.scripted().fileNames.push_back(vxtest::SharedData("cube/benzene-homo.cube").string());
    LoadGaussianCube4MO(x.s);
    x.s.recorded().Forms.insert("Form31");
    CUBEMOViewer1Click(x.s);
    OpenCubeMOViewer(x.s).Button1Click(x.s);
    x.c.Open();
    x.c.SetBar(1, 950);
    const SlabGrid grid = CrossSectionGridOf(x.s);
    const std::vector<SlabGridPoint> points = FindCubeDataInCrossSec(x.c.Slab, grid);
    // There are enough points for a map, so the refusal below is owed to their lying in one row
    // and not to their number.
    ASSERT_GE(points.size(), size_t(kMinContourPoints));
    x.c.Button1Click();
    ASSERT_EQ(x.s.scripted().messages.size(), 1u);
    EXPECT_EQ(x.s.scripted().messages.back(), std::string(kCubePointsInOneRow) + "\r\n\r\n" + GridBoxText(grid));
    EXPECT_FALSE(fs::exists(x.Job("Vexil.dat")));
    const StringList shown = x.s.recorded().FormsShown();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), kContourMapForm), shown.end());
    // A step back into the grid gives rows again.
    x.c.SetBar(1, 900);
    // At 900 the centre is at 9.0 Angstrom, half an Angstrom further in, and the points are spread
    // over more than one row.
    EXPECT_FALSE(InOneRow(FindCubeDataInCrossSec(x.c.Slab, grid)));
}
