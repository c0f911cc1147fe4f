// The lobes of an orbital grid as the main view takes them: the two bands,
// the scan order, the mesh window and order against the all-pairs rule, and
// what a call leaves in place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "common/Log.h"
#include "orbitals/GridBox.h"
#include "orbitals/MOLobes.h"
#include "render/SceneState.h"

using namespace vx;

namespace {

// Every value starts at 0, which lies outside the bands the tests ask for, so only the grid points
// a test writes itself can land in a lobe.
BoxGrid LobesGrid(int nx, int ny, int nz, double step = 0.125, double ox = 0, double oy = 0, double oz = 0) {
    BoxGrid g;
    g.NX = nx;
    g.NY = ny;
    g.NZ = nz;
    g.Step = step;
    g.OriginX = ox;
    g.OriginY = oy;
    g.OriginZ = oz;
    g.Values.assign(size_t(nx) * size_t(ny) * size_t(nz), 0.0);
    return g;
}

// Every unordered pair of a lobe once, p before q, with the strict window.
struct Segments {
    // Start x, y, z, then end x, y, z. The lists are compared with ==, so the order of the
    // segments counts as well as their coordinates.
    std::vector<std::array<double, 6>> S;
};
Segments AllPairs(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, double h,
                  int crit) {
    // The bound is 1.7 steps, or 2.89 squared steps. Neighbours along an axis (1) and across a
    // face diagonal (2) fall below it, while a cube diagonal (3) passes.
    const double lower = (h * 1.7) * (h * 1.7);
    // The criterion is in tenths of a step, so 25 means 2.5 steps. Without the cast, integer
    // division would turn that into 2.
    const double up = double(crit) / 10 * h;
    Segments out;
    // With p ascending in the outer loop and q after it, the list is ordered by first point, then
    // by second. The mesh is held to this same order.
    for (size_t p = 0; p < x.size(); ++p)
        for (size_t q = p + 1; q < x.size(); ++q) {
            const double dx = x[q] - x[p], dy = y[q] - y[p], dz = z[q] - z[p];
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (lower < d2 && d2 < up * up) out.S.push_back({x[p], y[p], z[p], x[q], y[q], z[q]});
        }
    return out;
}

// Index 0 of each array holds the segment starts and index 1 the ends. Only the first count
// entries are read, so each vector must hold at least that many; longer ones go unnoticed here.
Segments Mesh(const std::array<std::vector<double>, 2>& x, const std::array<std::vector<double>, 2>& y,
              const std::array<std::vector<double>, 2>& z, int count) {
    Segments out;
    for (int s = 0; s < count; ++s)
        out.S.push_back({x[0][size_t(s)], y[0][size_t(s)], z[0][size_t(s)], x[1][size_t(s)], y[1][size_t(s)],
                         z[1][size_t(s)]});
    return out;
}

// Which lobe a single grid value lands in: +1, -1 or 0.
int LobeOf(double v, const char* iso, const char* thickness) {
    BoxGrid g = LobesGrid(1, 1, 1);
    g.Values[0] = v;
    SceneState sc;
    Log log;
    // EXPECT is used since the ASSERT macros return without a value and so cannot stand in a
    // function that returns int.
    EXPECT_TRUE(ExtractMOLobePoints(g, iso, thickness, 25, false, sc, log));
    EXPECT_EQ(sc.Lobes.LobePlusX.size(), sc.Lobes.LobePlusZ.size());
    EXPECT_EQ(sc.Lobes.LobeMinusX.size(), sc.Lobes.LobeMinusZ.size());
    // The sizes are cast before the subtraction because an unsigned 0 - 1 would wrap. A value
    // counted in both lobes would also give 0.
    return int(sc.Lobes.LobePlusX.size()) - int(sc.Lobes.LobeMinusX.size());
}

}  // namespace

TEST(MOLobes, BandsAreStrictAndMirrored) {
    // Summed from the same two numbers as the texts in the cases, so that the value sits exactly
    // on the outer edge of the band; a literal could round differently.
    const double top = 0.03 + 0.012;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The plus band runs from iso to iso + thickness with both ends excluded, and the minus band
    // is its negation. An iso of -0.03 gives plus (-0.03, -0.018), so -0.025 is in plus and 0.025
    // in minus. A zero or negative thickness leaves no value between the ends, and NaN fails every
    // comparison.
    struct Case {
        double v;
        const char *iso, *thickness;
        int lobe;
    } cases[] = {
        {0.035, "0.03", "0.012", 1},    {-0.035, "0.03", "0.012", -1}, {0.05, "0.03", "0.012", 0},
        {-0.02, "0.03", "0.012", 0},    {0.03, "0.03", "0.012", 0},    {top, "0.03", "0.012", 0},
        {-0.03, "0.03", "0.012", 0},    {-top, "0.03", "0.012", 0},    {nan, "0.03", "0.012", 0},
        {-0.025, "-0.03", "0.012", 1},  {0.025, "-0.03", "0.012", -1}, {0.031, "0.03", "0", 0},
        {0.025, "0.03", "-0.01", 0},    {-0.025, "0.03", "-0.01", 0},  {0.0301, " 3e-2 ", "0.012", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(LobeOf(c.v, c.iso, c.thickness), c.lobe) << c.v << " " << c.iso << " " << c.thickness;
}

TEST(MOLobes, PointsComeInScanOrderAtTheirGridPositions) {
    // Step and origin are exact in binary, so the positions below can be compared with == on
    // doubles.
    BoxGrid g = LobesGrid(3, 2, 2, 0.25, -1.0, 2.0, 0.5);
    // Positive at (0,1,1), (2,0,0), (1,1,0); negative at (2,1,1), (0,0,1).
    g.Values[g.Index(2, 0, 0)] = 0.035;
    g.Values[g.Index(0, 1, 1)] = 0.035;
    g.Values[g.Index(1, 1, 0)] = 0.04;
    g.Values[g.Index(2, 1, 1)] = -0.035;
    g.Values[g.Index(0, 0, 1)] = -0.04;
    SceneState sc;
    Log log;
    ASSERT_TRUE(ExtractMOLobePoints(g, "0.03", "0.012", 25, false, sc, log));
    // Position is origin + index * step: (0,1,1) gives -1.0, 2.25, 0.75. The points of a lobe all
    // differ in i, and they come out by rising i.
    EXPECT_EQ(sc.Lobes.LobePlusX, (std::vector<double>{-1.0, -0.75, -0.5}));
    EXPECT_EQ(sc.Lobes.LobePlusY, (std::vector<double>{2.25, 2.25, 2.0}));
    EXPECT_EQ(sc.Lobes.LobePlusZ, (std::vector<double>{0.75, 0.5, 0.5}));
    EXPECT_EQ(sc.Lobes.LobeMinusX, (std::vector<double>{-1.0, -0.5}));
    EXPECT_EQ(sc.Lobes.LobeMinusY, (std::vector<double>{2.0, 2.25}));
    EXPECT_EQ(sc.Lobes.LobeMinusZ, (std::vector<double>{0.75, 0.75}));
    EXPECT_TRUE(sc.ShowMOLobes);
    EXPECT_FALSE(sc.ShowMesh);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(MOLobes, JoinsOnlyPairsInsideTheWindow) {
    // The second point at each offset from (0,0,0) with the criterion given.
    struct Case {
        // In squared steps a pair joins when 2.89 < di² + dj² + dk² < (crit / 10)². (2,1,1) gives
        // 6, under 6.25 at 25; (2,2,0) gives 8, which needs 30. (2,2,1) and (3,0,0) both give
        // exactly 9, the limit at 30, and stay out because the bound is strict.
        int di, dj, dk, crit, joined;
    } cases[] = {
        {1, 0, 0, 25, 0}, {1, 1, 0, 25, 0}, {0, 1, 1, 30, 0}, {1, 1, 1, 20, 1}, {2, 0, 0, 25, 1},
        {2, 1, 1, 25, 1}, {2, 2, 0, 25, 0}, {2, 2, 0, 30, 1}, {2, 2, 1, 30, 0}, {3, 0, 0, 30, 0},
    };
    for (const Case& c : cases) {
        BoxGrid g = LobesGrid(4, 4, 4);
        g.Values[g.Index(0, 0, 0)] = 0.035;
        g.Values[g.Index(c.di, c.dj, c.dk)] = 0.035;
        SceneState sc;
        Log log;
        ASSERT_TRUE(ExtractMOLobePoints(g, "0.03", "0.012", c.crit, true, sc, log));
        EXPECT_EQ(sc.Lobes.MeshPlusCount, c.joined) << c.di << c.dj << c.dk << " " << c.crit;
        EXPECT_EQ(sc.Lobes.MeshMinusCount, 0);
        EXPECT_TRUE(sc.ShowMesh);
    }
}

TEST(MOLobes, SegmentsRunFromTheLowerPointInPairOrder) {
    // The three points lie 3, 4 and 3 squared steps apart, all inside the window 2.89 to 6.25, so
    // each pair gives a segment. (1,1,1) is scanned before (2,0,0), which makes it the start of
    // the last one.
    BoxGrid g = LobesGrid(3, 3, 3, 0.5);
    for (auto [i, j, k] : {std::array{0, 0, 0}, std::array{1, 1, 1}, std::array{2, 0, 0}})
        g.Values[g.Index(i, j, k)] = -0.035;
    SceneState sc;
    Log log;
    ASSERT_TRUE(ExtractMOLobePoints(g, "0.03", "0.012", 25, true, sc, log));
    ASSERT_EQ(sc.Lobes.MeshMinusCount, 3);
    const Segments m = Mesh(sc.Lobes.MeshMinusX, sc.Lobes.MeshMinusY, sc.Lobes.MeshMinusZ, sc.Lobes.MeshMinusCount);
    const std::vector<std::array<double, 6>> want = {
        {0, 0, 0, 0.5, 0.5, 0.5}, {0, 0, 0, 1.0, 0, 0}, {0.5, 0.5, 0.5, 1.0, 0, 0}};
    EXPECT_EQ(m.S, want);
    EXPECT_EQ(sc.Lobes.MeshPlusCount, 0);
}

TEST(MOLobes, MeshEqualsTheAllPairsListOnRandomLobes) {
    // A fixed seed gives the same grids on each run with a given standard library.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-0.05, 0.05);
    // Steps such as 1/6 and 1/12 are not exact in binary. At criterion 20 or 30, pairs 2 or 3
    // steps apart sit on the upper limit, where rounding decides, so the reference list is
    // computed from the stored positions. The thread count must not change the list or its order.
    struct Case {
        int nx, ny, nz;
        double step, ox, oy, oz;
        int crit, threads;
    } cases[] = {
        {14, 11, 9, 0.125, 0.3, -1.7, 2.05, 25, 1},
        {12, 12, 12, 1.0 / 6, -2.1, 0.7, -0.45, 20, 4},
        {10, 13, 11, 1.0 / 12, 1.3, 5.2, -3.3, 30, 3},
        {9, 10, 8, 0.1, -0.35, 0.95, 7.05, 23, 0},
    };
    for (const Case& c : cases) {
        BoxGrid g = LobesGrid(c.nx, c.ny, c.nz, c.step, c.ox, c.oy, c.oz);
        for (double& v : g.Values) v = u(rng);
        SceneState sc;
        Log log;
        ASSERT_TRUE(ExtractMOLobePoints(g, "0.01", "0.02", c.crit, true, sc, log, c.threads));
        // The band from 0.01 to 0.03 takes about a fifth of the values for each sign, some 144 of
        // the 720 in the smallest grid. The guard keeps the comparison from passing on nearly
        // empty lobes.
        ASSERT_GT(sc.Lobes.LobePlusX.size(), 100u);
        ASSERT_GT(sc.Lobes.LobeMinusX.size(), 100u);
        const Segments plus = AllPairs(sc.Lobes.LobePlusX, sc.Lobes.LobePlusY, sc.Lobes.LobePlusZ, c.step, c.crit);
        const Segments minus = AllPairs(sc.Lobes.LobeMinusX, sc.Lobes.LobeMinusY, sc.Lobes.LobeMinusZ, c.step, c.crit);
        EXPECT_GT(plus.S.size(), 100u);
        EXPECT_EQ(Mesh(sc.Lobes.MeshPlusX, sc.Lobes.MeshPlusY, sc.Lobes.MeshPlusZ, sc.Lobes.MeshPlusCount).S, plus.S) << c.crit;
        EXPECT_EQ(Mesh(sc.Lobes.MeshMinusX, sc.Lobes.MeshMinusY, sc.Lobes.MeshMinusZ, sc.Lobes.MeshMinusCount).S, minus.S) << c.crit;
        // Mesh() stops at the count, so leftover entries past it would show only here.
        EXPECT_EQ(sc.Lobes.MeshPlusX[0].size(), size_t(sc.Lobes.MeshPlusCount));
    }
}

TEST(MOLobes, WithoutMeshTheEarlierMeshStays) {
    BoxGrid g = LobesGrid(4, 4, 4);
    // Two points 2 steps apart, 4 squared steps, give exactly one segment.
    g.Values[g.Index(0, 0, 0)] = g.Values[g.Index(2, 0, 0)] = 0.035;
    SceneState sc;
    Log log;
    ASSERT_TRUE(ExtractMOLobePoints(g, "0.03", "0.012", 25, true, sc, log));
    ASSERT_EQ(sc.Lobes.MeshPlusCount, 1);
    const auto meshX = sc.Lobes.MeshPlusX;
    // A grid with nothing in either band, mesh off: the lobes empty, the mesh kept.
    sc.ShowMesh = false;
    // Both flags are cleared so the next call's effect shows: it must raise this one even for
    // empty lobes and leave the mesh flag down.
    sc.ShowMOLobes = false;
    ASSERT_TRUE(ExtractMOLobePoints(LobesGrid(2, 2, 2), "0.03", "0.012", 25, false, sc, log));
    EXPECT_TRUE(sc.Lobes.LobePlusX.empty());
    EXPECT_TRUE(sc.Lobes.LobeMinusX.empty());
    EXPECT_TRUE(sc.ShowMOLobes);
    EXPECT_FALSE(sc.ShowMesh);
    EXPECT_EQ(sc.Lobes.MeshPlusCount, 1);
    EXPECT_EQ(sc.Lobes.MeshPlusX, meshX);
    // With the mesh on, an empty band empties the mesh and shows it.
    ASSERT_TRUE(ExtractMOLobePoints(LobesGrid(2, 2, 2), "0.03", "0.012", 25, true, sc, log));
    EXPECT_EQ(sc.Lobes.MeshPlusCount, 0);
    EXPECT_TRUE(sc.Lobes.MeshPlusX[0].empty());
    EXPECT_TRUE(sc.ShowMesh);
}

TEST(MOLobes, TextThatIsNotANumberChangesNothing) {
    BoxGrid g = LobesGrid(4, 4, 4);
    g.Values[g.Index(0, 0, 0)] = g.Values[g.Index(2, 0, 0)] = 0.035;
    SceneState sc;
    Log log;
    ASSERT_TRUE(ExtractMOLobePoints(g, "0.03", "0.012", 25, true, sc, log));
    // Cleared after the good call, so that a failing call which still raised the flag would be
    // caught.
    sc.ShowMOLobes = false;
    const SceneState before = sc;
    struct Case {
        // A number at the start of the text is not enough: "0.0x3" and "0,012" must be refused
        // whole, and the message names the field and quotes the text as given.
        const char *iso, *thickness, *line;
    } cases[] = {
        {"0.0x3", "0.012", "Isosurface Value \"0.0x3\" is not a number."},
        {"", "0.012", "Isosurface Value \"\" is not a number."},
        {"0.03", "0,012", "Surface Thickness \"0,012\" is not a number."},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so only the lines added after this mark belong to the
        // current one.
        const size_t mark = log.Count();
        // This grid is all zeros and would empty the lobes and the mesh if it were processed, so
        // finding the earlier points intact shows the call left them alone.
        EXPECT_FALSE(ExtractMOLobePoints(LobesGrid(3, 3, 3), c.iso, c.thickness, 25, true, sc, log));
        EXPECT_EQ(log.Since(mark), std::vector<std::string>{c.line});
        EXPECT_EQ(sc.Lobes.LobePlusX, before.Lobes.LobePlusX);
        EXPECT_EQ(sc.Lobes.MeshPlusX, before.Lobes.MeshPlusX);
        EXPECT_EQ(sc.Lobes.MeshPlusCount, before.Lobes.MeshPlusCount);
        EXPECT_FALSE(sc.ShowMOLobes);
    }
}
