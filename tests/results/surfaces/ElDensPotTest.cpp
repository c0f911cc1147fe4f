// Density and potential isosurface points, their meshes, and the potential
// coloured onto the surface, each against a reference computed here from the
// rules directly (every pair, cells searched plane by plane).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "gamess/GamessCube.h"
#include "io/LoadDispatch.h"
#include "results/CheckpointText.h"
#include "results/surfaces/ElDensPot.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/GaussianCube.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Factor from bohr to Angstrom. The expected coordinates are compared with exact equality in
// several tests, so both this value and the order of the arithmetic that uses it matter down to
// the last bit.
constexpr double kEdpB = 0.529177249;
constexpr int kEdpN = 40;
// With 40 planes per axis the grid runs from -5.0 to -5.0 + 39 * 0.25 = 4.75 bohr, and the last
// cell reaches 5.0 bohr, about 2.65 Angstrom. Test vertices have to stay inside that.
constexpr double kEdpOrigin = -5.0, kEdpStep = 0.25;

// Three Gaussians (bohr); the potential weights them with both signs.
double EdpGauss(int c, double x, double y, double z) {
    // Per Gaussian: centre, amplitude a and exponent w. The index c is not checked and must be 0,
    // 1 or 2.
    static const double cx[3] = {-1.0, 1.2, 0.1}, cy[3] = {0.0, 0.3, -1.4}, cz[3] = {0.2, -0.5, 0.9},
                        a[3] = {0.9, 0.5, 0.35}, w[3] = {1.1, 0.8, 1.3};
    const double dx = x - cx[c], dy = y - cy[c], dz = z - cz[c];
    return a[c] * std::exp(-w[c] * (dx * dx + dy * dy + dz * dz));
}
double EdpDens(int i, int j, int k) {
    const double x = kEdpOrigin + i * kEdpStep, y = kEdpOrigin + j * kEdpStep, z = kEdpOrigin + k * kEdpStep;
    return EdpGauss(0, x, y, z) + EdpGauss(1, x, y, z) + EdpGauss(2, x, y, z);
}
// The weight -1.6 turns the second Gaussian negative. Near its centre it contributes about -0.8,
// which outweighs the others there, so the grid has regions of both signs for the isopotential and
// colour band tests.
double EdpPot(int i, int j, int k) {
    const double x = kEdpOrigin + i * kEdpStep, y = kEdpOrigin + j * kEdpStep, z = kEdpOrigin + k * kEdpStep;
    return EdpGauss(0, x, y, z) - 1.6 * EdpGauss(1, x, y, z) + 0.4 * EdpGauss(2, x, y, z);
}
// A value as the punch file prints it and any reader gets it back.
double EdpPrinted(double v) {
    // Five decimals in E format keep six significant digits, so a loaded grid value equals this
    // round trip and in general not the double that EdpDens or EdpPot returned.
    char b[32];
    std::snprintf(b, sizeof b, "%13.5E", v);
    return std::strtod(b, nullptr);
}

// One header row of the cube group: an integer in five columns and three reals in twelve each, 41
// characters plus the newline.
std::string EdpLine(int n, double a, double b, double c) {
    char l[96];
    std::snprintf(l, sizeof l, "%5d%12.6f%12.6f%12.6f\n", n, a, b, c);
    return l;
}

// Writes one complete $CUBE group: title, a second text line, atom count with origin, one row per
// axis with its plane count and step vector, one atom row, then the values. The function f is
// sampled with z running fastest, the same order in which the loaded grid is indexed by the tests.
std::string EdpGroup(const char* title, double (*f)(int, int, int)) {
    std::string t = " $CUBE\n " + std::string(title) + "\n (not read)\n" +
                    EdpLine(1, kEdpOrigin, kEdpOrigin, kEdpOrigin) + EdpLine(kEdpN, kEdpStep, 0, 0) +
                    EdpLine(kEdpN, 0, kEdpStep, 0) + EdpLine(kEdpN, 0, 0, kEdpStep);
    t += "    8    8.000000    0.000000    0.000000    0.000000\n";
    for (int x = 0; x < kEdpN; ++x)
        for (int y = 0; y < kEdpN; ++y)
            for (int z = 0; z < kEdpN; ++z) {
                char v[16];
                std::snprintf(v, sizeof v, "%13.5E", f(x, y, z));
                t += v;
                // Six values go on a row, and the row also ends when z does, so each z run starts
                // on a new line. With 40 planes that makes six full rows and a last one of four
                // values (z = 36 to 39).
                if (z % 6 == 5 || z == kEdpN - 1) t += "\n";
            }
    return t + " $END\n";
}

// A session in its own temporary directory, with helpers that fill it from files or directly. The
// direct setters bypass the loaders, so a test can use tiny grids whose results can be worked out
// by hand.
struct EdpSession {
    vxtest::TempDir home;
    // Must stay declared after home: members are built in order of declaration and this one needs
    // the directory's path. On destruction the session goes first, while the directory object
    // still exists.
    Session s{home.path()};
    // Loads a one-atom molecule first and then a punch file holding both the density and the
    // potential group, so that one call to the punch loader fills both grids. CurrentFileName has
    // to be set before each of the two loads.
    void LoadAnalytic() {
        vxtest::WriteText(home / "w.xyz", "1\n\nO 0 0 0\n");
        s.Load.CurrentFileName = (home / "w.xyz").string();
        SelectLoadEngine(s);
        vxtest::WriteText(home / "c.pun", "punch\n" + EdpGroup("ELECTRON DENSITY", EdpDens) +
                                              EdpGroup("ES POTENTIAL", EdpPot));
        s.Load.CurrentFileName = (home / "c.pun").string();
        LoadGamessPunchElDensElPot(s);
    }
    // A grid set by hand: nx x ny x nz values, origin and step in bohr on every axis.
    void SetGrid(int nx, int ny, int nz, double origin, double step, std::vector<double> dens,
                 std::vector<double> pot) {
        OrbitalState& o = s.Orbitals;
        o.CubeNX = nx;
        o.CubeNY = ny;
        o.CubeNZ = nz;
        o.CubeOriginX = o.CubeOriginY = o.CubeOriginZ = origin;
        o.CubeStepX = o.CubeStepY = o.CubeStepZ = step;
        o.CubeGrid = std::move(dens);
        o.PotentialGrid = std::move(pot);
        // The flags are taken from the members after the moves, since the parameters no longer
        // hold the data. An empty vector therefore means "not loaded", which lets a test supply
        // just one of the two grids. The sizes are not compared with nx * ny * nz here.
        o.CubeDensityLoaded = !o.CubeGrid.empty();
        o.PotentialLoaded = !o.PotentialGrid.empty();
    }
    void SetVertices(std::vector<double> x, std::vector<double> y, std::vector<double> z) {
        StyleState& st = s.Scene.Styles;
        // The count is read before x is moved from; after the move its size could no longer be
        // relied on. The three vectors are expected to have equal length.
        st.PAAVertexCount = int(x.size());
        st.PAAVertexX = std::move(x);
        st.PAAVertexY = std::move(y);
        st.PAAVertexZ = std::move(z);
    }
};

// Expected points as parallel arrays: entry n of X, Y and Z together is one point, in the order
// the grid was visited.
struct EdpRef {
    std::vector<double> X, Y, Z;
};

// The rule as written: visit i, j, k, select in the open band, place in Angstrom.
EdpRef EdpSelect(const OrbitalState& o, const std::vector<double>& v, double lo, double hi) {
    EdpRef r;
    for (int i = 0; i < o.CubeNX; ++i)
        for (int j = 0; j < o.CubeNY; ++j)
            for (int k = 0; k < o.CubeNZ; ++k) {
                // Flat index with k fastest, then j, then i. On a 2 x 2 x 1 grid, i = 1, j = 0, k
                // = 0 gives (1 * 2 + 0) * 1 + 0 = 2. The factors are widened to size_t before
                // multiplying so that the product is not formed in int.
                const double x = v[(size_t(i) * size_t(o.CubeNY) + size_t(j)) * size_t(o.CubeNZ) + size_t(k)];
                // Both bounds are strict, so a value equal to the isovalue or to the far edge of
                // the band is left out.
                if (lo < x && x < hi) {
                    r.X.push_back((o.CubeOriginX + i * o.CubeStepX) * kEdpB);
                    r.Y.push_back((o.CubeOriginY + j * o.CubeStepY) * kEdpB);
                    r.Z.push_back((o.CubeOriginZ + k * o.CubeStepZ) * kEdpB);
                }
            }
    return r;
}

// Brute-force reference for the neighbour search. Each pair appears once with the smaller index
// first, sorted by a and then b, and callers compare that order too. Both limits are strict; a
// negative lower limit admits coincident points, whose distance is 0.
std::vector<std::pair<int, int>> EdpAllPairs(const std::vector<double>& x, const std::vector<double>& y,
                                             const std::vector<double>& z, double lower, double upper) {
    std::vector<std::pair<int, int>> out;
    for (size_t a = 0; a < x.size(); ++a)
        for (size_t b = a + 1; b < x.size(); ++b) {
            const double d = std::sqrt((x[b] - x[a]) * (x[b] - x[a]) + (y[b] - y[a]) * (y[b] - y[a]) +
                                       (z[b] - z[a]) * (z[b] - z[a]));
            if (lower < d && d < upper) out.emplace_back(int(a), int(b));
        }
    return out;
}

// Checks a mesh given as line segments: element [0] of each array pair holds the start points and
// [1] the end points, with segment s joining the s-th pair of the reference. The window of 0.17 to
// 0.4 Angstrom applies to density and potential meshes alike. ASSERT macros need a void function
// and leave only this helper when they fail.
void EdpExpectMesh(const EdpRef& p, const std::array<std::vector<double>, 2>& mx,
                   const std::array<std::vector<double>, 2>& my, const std::array<std::vector<double>, 2>& mz,
                   int count) {
    const auto pairs = EdpAllPairs(p.X, p.Y, p.Z, 0.17, 0.4);
    ASSERT_EQ(count, int(pairs.size()));
    ASSERT_EQ(mx[0].size(), pairs.size());
    for (size_t s = 0; s < pairs.size(); ++s) {
        const size_t a = size_t(pairs[s].first), b = size_t(pairs[s].second);
        ASSERT_EQ(mx[0][s], p.X[a]) << s;
        ASSERT_EQ(my[0][s], p.Y[a]) << s;
        ASSERT_EQ(mz[0][s], p.Z[a]) << s;
        ASSERT_EQ(mx[1][s], p.X[b]) << s;
        ASSERT_EQ(my[1][s], p.Y[b]) << s;
        ASSERT_EQ(mz[1][s], p.Z[b]) << s;
    }
}

// The cell of one axis, searched from plane 0 upward.
int EdpCell(double c, double origin, double step, int n) {
    for (int a = 0; a < n; ++a)
        if ((origin + a * step) * kEdpB < c && c < (origin + (a + 1) * step) * kEdpB) return a;
    return -1;
}

}  // namespace

// Runs the whole path from punch file through loader to isosurface and mesh, and compares points
// and segments with the brute-force references. Point order is part of the check, because the mesh
// refers to points by their position in the list.
TEST(ElDensPot, AnalyticPunchGridsMatchTheRules) {
    EdpSession e;
    e.LoadAnalytic();
    const OrbitalState& o = e.s.Orbitals;
    ASSERT_TRUE(o.CubeDensityLoaded && o.PotentialLoaded);
    ASSERT_EQ(o.CubeNX, kEdpN);
    // Samples the first, an inner and the last x plane at y = 3, z = 5. Fixed unequal y and z
    // indices would reveal axes swapped by the loader.
    for (int i : {0, 7, 39})
        ASSERT_EQ(o.CubeGrid[(size_t(i) * kEdpN + 3) * kEdpN + 5], EdpPrinted(EdpDens(i, 3, 5)));
    e.s.Menu.SetChecked("Verbose1", true);

    // The second text is the thickness added to the isovalue: 0.1 and 0.02 select densities
    // strictly between 0.1 and 0.12.
    ASSERT_TRUE(ExtractIsoDens(e.s, "0.1", "0.02", true));
    const EdpRef dens = EdpSelect(o, o.CubeGrid, 0.1, 0.12);
    const StyleState& st = e.s.Scene.Styles;
    // Guards against a comparison that would pass on empty or nearly empty lists.
    ASSERT_GT(dens.X.size(), 200u);
    EXPECT_TRUE(e.s.log.Contains("Number of IsoDens Point : " + std::to_string(dens.X.size())));
    EXPECT_TRUE(st.IsoDensAsMesh);
    EXPECT_EQ(st.IsoDensCount, int(dens.X.size()));
    EXPECT_EQ(st.IsoDensX, dens.X);
    EXPECT_EQ(st.IsoDensY, dens.Y);
    EXPECT_EQ(st.IsoDensZ, dens.Z);
    EXPECT_TRUE(st.ShowIsoDensMesh);
    EdpExpectMesh(dens, st.IsoDensMeshX, st.IsoDensMeshY, st.IsoDensMeshZ, st.IsoDensMeshCount);

    ASSERT_TRUE(ExtractIsoPot(e.s, "0.05", "0.01", true));
    // The thickness grows away from zero on both sides, so the negative band is the mirror image,
    // -0.06 to -0.05.
    const EdpRef plus = EdpSelect(o, o.PotentialGrid, 0.05, 0.06), minus = EdpSelect(o, o.PotentialGrid, -0.06, -0.05);
    ASSERT_FALSE(plus.X.empty());
    ASSERT_FALSE(minus.X.empty());
    EXPECT_TRUE(e.s.log.Contains("IsoPot Point --- Positive : " + std::to_string(plus.X.size()) +
                                 "  Negative : " + std::to_string(minus.X.size())));
    EXPECT_TRUE(st.IsoPotAsMesh && st.IsoPotBothSigns && st.ShowIsoPotMesh);
    EXPECT_EQ(st.IsoPotPlusX, plus.X);
    EXPECT_EQ(st.IsoPotPlusZ, plus.Z);
    EXPECT_EQ(st.IsoPotMinusY, minus.Y);
    EXPECT_EQ(st.IsoPotMinusZ, minus.Z);
    EdpExpectMesh(plus, st.IsoPotMeshPlusX, st.IsoPotMeshPlusY, st.IsoPotMeshPlusZ, st.IsoPotMeshPlusCount);
    EdpExpectMesh(minus, st.IsoPotMeshMinusX, st.IsoPotMeshMinusY, st.IsoPotMeshMinusZ, st.IsoPotMeshMinusCount);
}

// Recomputes each vertex's potential, the colour band derived from it and the joined vertex pairs,
// then compares them with what the mapping stored.
TEST(ElDensPot, SurfaceMappingOnTheAnalyticGridMatchesTheRules) {
    EdpSession e;
    e.LoadAnalytic();
    const OrbitalState& o = e.s.Orbitals;
    // A spiral of vertices on a sphere around the Gaussians, some close enough to join.
    std::vector<double> x, y, z;
    const int n = 1500;
    for (int v = 0; v < n; ++v) {
        // Heights h are spread evenly over the open range -1 to 1, so the square root never sees a
        // negative number. The sphere has radius 1.3 Angstrom, which keeps the vertices well
        // within the grid's 2.65.
        const double h = -1 + 2.0 * (v + 0.5) / n, r = std::sqrt(1 - h * h), phi = v * 2.399963229728653;
        x.push_back(1.3 * r * std::cos(phi) + 0.1);
        y.push_back(1.3 * r * std::sin(phi) - 0.05);
        z.push_back(1.3 * h);
    }
    // Gives one pair at distance zero, which the surface mesh must join, unlike the isosurface
    // meshes with their lower limit of 0.17.
    x.push_back(x[10]);  // coincident with vertex 10
    y.push_back(y[10]);
    z.push_back(z[10]);
    e.SetVertices(x, y, z);
    ASSERT_TRUE(MapElPotOntoSES(e.s));
    std::vector<double> t;
    // Both extremes start at 0, so the range includes zero even if the potentials all share one
    // sign.
    double maxPot = 0, minPot = 0;
    for (size_t v = 0; v < x.size(); ++v) {
        const int ax = EdpCell(x[v], o.CubeOriginX, o.CubeStepX, o.CubeNX);
        const int ay = EdpCell(y[v], o.CubeOriginY, o.CubeStepY, o.CubeNY);
        const int az = EdpCell(z[v], o.CubeOriginZ, o.CubeStepZ, o.CubeNZ);
        ASSERT_TRUE(ax >= 0 && ay >= 0 && az >= 0);
        // A vertex takes the value stored at its cell's lower corner; nothing is interpolated
        // between the planes.
        t.push_back(o.PotentialGrid[(size_t(ax) * kEdpN + size_t(ay)) * kEdpN + size_t(az)]);
        maxPot = std::max(maxPot, t.back());
        minPot = std::min(minPot, t.back());
    }
    ASSERT_LT(minPot, 0);
    ASSERT_GT(maxPot, 0);
    const StyleState& st = e.s.Scene.Styles;
    EXPECT_TRUE(e.s.log.Contains("MaxPot : " + FloatToStr(maxPot)));
    EXPECT_TRUE(e.s.log.Contains("MinPot : " + FloatToStr(minPot)));
    ASSERT_EQ(st.SESVertexColor.size(), x.size());
    const double p = maxPot / 5, q = -minPot / 5;
    // Upper edges of ten bands: five equal ones from minPot to 0 and five from 0 to maxPot. The
    // last edge is a huge number so that maxPot itself still falls in the tenth band.
    const double up[10] = {minPot + q, minPot + 2 * q, minPot + 3 * q, minPot + 4 * q, 0, maxPot - 4 * p,
                           maxPot - 3 * p, maxPot - 2 * p, maxPot - p, 1e300};
    for (size_t v = 0; v < x.size(); ++v) {
        int band = 0;
        while (band < 10 && !(t[v] < up[band])) ++band;
        // A potential of exactly zero belongs to no band (SESPotentialBand returns 0 for it), so
        // no table colour is expected.
        if (t[v] == 0) continue;
        ASSERT_EQ(st.SESVertexColor[v], SESPotentialColors[size_t(band)]) << v;
    }
    const auto pairs = EdpAllPairs(x, y, z, -1, 0.4);
    ASSERT_EQ(st.SESTriangleCount, int(pairs.size()));
    ASSERT_GT(pairs.size(), 100u);
    for (size_t k = 0; k < pairs.size(); ++k) {
        ASSERT_EQ(st.SESTriangleVertex[0][k], pairs[k].first) << k;
        ASSERT_EQ(st.SESTriangleVertex[1][k], pairs[k].second) << k;
        ASSERT_EQ(st.SESTriangleX[0][k], x[size_t(pairs[k].first)]) << k;
        ASSERT_EQ(st.SESTriangleZ[1][k], z[size_t(pairs[k].second)]) << k;
    }
    EXPECT_TRUE(e.s.log.Contains("Done"));
    EXPECT_TRUE(st.ShowSESMesh);
}

// Small grid with values placed on and around the limits. The density band 0.1 to 0.11 takes
// points 1 and 4 and rejects 0.09, 0.12 and the exact 0.1. For the potential, 0.105 and -0.105 are
// selected, one for each sign.
TEST(ElDensPot, BandsAreOpenAndPositionsInAngstrom) {
    EdpSession e;
    // Density 0.09, 0.105, 0.12 and exactly the isovalue; potential of both signs.
    e.SetGrid(5, 1, 1, -10.0, 0.5, {0.09, 0.105, 0.12, 0.1, 0.105}, {-0.105, 0.105, -0.1, 0.1, 0.2});
    ASSERT_TRUE(ExtractIsoDens(e.s, "0.1", "0.01", false));
    const StyleState& st = e.s.Scene.Styles;
    ASSERT_EQ(st.IsoDensCount, 2);
    EXPECT_NEAR(st.IsoDensX[0], (-10.0 + 1 * 0.5) * kEdpB, 1e-12);
    // Point 4 lies at -10 + 4 * 0.5 = -8 bohr, and -8 * 0.529177249 = -4.233417992 Angstrom.
    EXPECT_NEAR(st.IsoDensX[1], -4.233417992, 1e-9);
    EXPECT_NEAR(st.IsoDensY[1], -10.0 * kEdpB, 1e-12);
    ASSERT_TRUE(ExtractIsoPot(e.s, "0.1", "0.01", false));
    EXPECT_EQ(st.IsoPotPlusCount, 1);
    EXPECT_EQ(st.IsoPotMinusCount, 1);
    EXPECT_NEAR(st.IsoPotPlusX[0], -9.5 * kEdpB, 1e-12);
    EXPECT_NEAR(st.IsoPotMinusX[0], -10.0 * kEdpB, 1e-12);
    EXPECT_FALSE(st.ShowIsoPotMesh);
}

TEST(ElDensPot, MeshJoinsOnlyPointsInTheOpenDistanceWindow) {
    // Pairs far from each other: 0.17 (not joined), 0.2 (joined), 0.4 (not), 0.3999 (joined).
    const std::vector<double> x = {0, 0.17, 10, 10.2, 0, 0.4, 30, 30.3999}, y = {0, 0, 0, 0, 5, 5, 0, 0}, z(8, 1.0);
    EXPECT_EQ(NearPointPairs(x, y, z, 0.17, 0.4), (std::vector<std::pair<int, int>>{{2, 3}, {6, 7}}));
    // Without a lower bound coincident points join; pair order is a, then b.
    const std::vector<double> cx = {0, 5, 0, 0.39, 0.4}, cy(5, 0.0), cz(5, 0.0);
    // Point 1 at x = 5 has no neighbour. Points 0 and 2 coincide and are joined; each is also
    // joined to point 3 at 0.39, but not to point 4 at exactly 0.4.
    EXPECT_EQ(NearPointPairs(cx, cy, cz, -1, 0.4), (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {2, 3}, {3, 4}}));
}

// Two rules about stale meshes: extracting without the mesh option replaces the points but keeps
// the earlier mesh and its visibility, while a meshed extraction that finds no points of one sign
// clears that sign's segments.
TEST(ElDensPot, MeshKeptWhenUncheckedAndEmptySignGetsNoSegment) {
    EdpSession e;
    e.SetGrid(2, 2, 1, 0.0, 0.35, {0.15, 0.15, 0.15, 0.15}, {0.15, 0.15, -0.15, -0.15});
    const StyleState& st = e.s.Scene.Styles;
    ASSERT_TRUE(ExtractIsoDens(e.s, "0.1", "0.1", true));
    const int meshed = st.IsoDensMeshCount;
    // The step of 0.35 bohr is 0.185 Angstrom and the diagonal 0.262, both inside the 0.17 to 0.4
    // window, so all four points are joined with each other.
    ASSERT_EQ(meshed, 6);  // four edges of 0.185 A and two diagonals
    // Only two opposite corners stay in the band. A rebuilt mesh would have a single segment, so a
    // count still at 6 shows that the old one was kept.
    e.s.Orbitals.CubeGrid = {0.15, 0.0, 0.0, 0.15};
    ASSERT_TRUE(ExtractIsoDens(e.s, "0.1", "0.1", false));
    EXPECT_EQ(st.IsoDensCount, 2);
    EXPECT_EQ(st.IsoDensMeshCount, meshed);
    EXPECT_TRUE(st.ShowIsoDensMesh);

    ASSERT_TRUE(ExtractIsoPot(e.s, "0.1", "0.1", true));
    EXPECT_GT(st.IsoPotMeshMinusCount, 0);
    e.s.Orbitals.PotentialGrid = {0.15, 0.15, 0.15, 0.15};
    ASSERT_TRUE(ExtractIsoPot(e.s, "0.1", "0.1", true));
    EXPECT_TRUE(st.IsoPotAsMesh);
    EXPECT_FALSE(st.IsoPotBothSigns);
    EXPECT_EQ(st.IsoPotMinusCount, 0);
    EXPECT_EQ(st.IsoPotMeshMinusCount, 0);
    EXPECT_TRUE(st.IsoPotMeshMinusX[0].empty());
}

// A rejected input has to leave the previous surface untouched. Each case starts from a copy of a
// valid result, provokes one failure in both extractions, and checks the logged message and the
// stored surface.
TEST(ElDensPot, BadTextsAndGridsOfAnotherShapeChangeNothing) {
    EdpSession e;
    e.SetGrid(2, 1, 1, 0.0, 0.5, {0.15, 0.15}, {0.15, -0.15});
    ASSERT_TRUE(ExtractIsoDens(e.s, "0.1", "0.1", true));
    ASSERT_TRUE(ExtractIsoPot(e.s, "0.1", "0.1", true));
    const StyleState before = e.s.Scene.Styles;
    struct Case {
        const char* iso;
        const char* thickness;
        bool shrink;  // the grids lose a value
        const char* line;
    } cases[] = {
        {"abc", "0.1", false, "Absolute Value \"abc\" is not a number."},
        {"0.1", "", false, "Surface Thickness \"\" is not a number."},
        {"0.1", "0.1", true, "does not hold 2 x 1 x 1 values."},
    };
    for (const auto& c : cases) {
        EdpSession f;
        f.SetGrid(2, 1, 1, 0.0, 0.5, {0.15, 0.15}, {0.15, -0.15});
        f.s.Scene.Styles = before;
        if (c.shrink) {
            f.s.Orbitals.CubeGrid.pop_back();
            f.s.Orbitals.PotentialGrid.pop_back();
        }
        EXPECT_FALSE(ExtractIsoDens(f.s, c.iso, c.thickness, true)) << c.line;
        EXPECT_FALSE(ExtractIsoPot(f.s, c.iso, c.thickness, true)) << c.line;
        if (c.shrink) {
            // The vertex lies inside the first cell on each axis (0 to 0.265 Angstrom), so the
            // refusal is due to the grid that lacks a value and not to the vertex position.
            f.SetVertices({0.1}, {0.1}, {0.1});
            EXPECT_FALSE(MapElPotOntoSES(f.s));
        }
        const auto& l = f.s.log.Lines();
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const std::string& x) { return x.find(c.line) != x.npos; }))
            << c.line;
        const StyleState& st = f.s.Scene.Styles;
        EXPECT_EQ(st.IsoDensX, before.IsoDensX);
        EXPECT_EQ(st.IsoDensMeshCount, before.IsoDensMeshCount);
        EXPECT_EQ(st.IsoPotPlusCount, before.IsoPotPlusCount);
        EXPECT_EQ(st.IsoPotMinusX, before.IsoPotMinusX);
    }
    // Finding no point is not an error: 0.0 lies outside the band, yet the call returns true and
    // just logs a hint.
    EdpSession g;
    g.SetGrid(1, 1, 1, 0.0, 0.5, {0.0}, {0.0});
    ASSERT_TRUE(ExtractIsoDens(g.s, "0.1", "0.01", false));
    EXPECT_FALSE(g.s.Scene.Styles.IsoDensAsMesh);
    EXPECT_TRUE(g.s.log.Contains("No isosurface found. Adjust isosurface value and thickness."));
}

// Bands are numbered from 1, and their colour is at index band - 1. For -0.05 to 0.02 the negative
// bands are 0.01 wide and the positive ones 0.004. A value on an edge goes to the upper band, so
// -0.04 gives 2 and 0.016 gives 10; zero gives 0.
TEST(ElDensPot, PotentialBands) {
    struct Case {
        double t, minPot, maxPot;
        int band;
    } cases[] = {
        {-0.045, -0.05, 0.02, 1}, {-0.05, -0.05, 0.02, 1}, {-0.04, -0.05, 0.02, 2}, {-0.005, -0.05, 0.02, 5},
        {0.001, -0.05, 0.02, 6},  {0.017, -0.05, 0.02, 10}, {0.016, -0.05, 0.02, 10}, {0.0, -0.05, 0.02, 0},
        {0.0001, 0.0, 0.02, 6},   {0.02, 0.0, 0.02, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(SESPotentialBand(c.t, c.minPot, c.maxPot), c.band) << c.t;
    EXPECT_EQ(SESPotentialColors[0], (RGBA{0.0f, 0.0f, 0.8f, 1.0f}));
    EXPECT_EQ(SESPotentialColors[9], (RGBA{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(ElDensPot, VertexCellsAndTheOutsideWarning) {
    EdpSession e;
    // Origin -10 bohr, step 0.5: X = -4.0 A lies in cell 4; the last cell
    // reaches one step past the last plane.
    const int n = 6;
    std::vector<double> pot(size_t(n * n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) pot[size_t((i * n + j) * n + k)] = 0.01 * (i + 1) - 0.001 * j;
    e.SetGrid(n, n, n, -10.0, 0.5, {}, pot);
    // Lies 5.2 steps from the origin, at -7.4 bohr, and so in cell 5 between the last plane at
    // -7.5 and its outer edge at -7.0.
    const double last = (-10.0 + 5.2 * 0.5) * kEdpB;
    e.SetVertices({-4.0, last, -4.0}, {last, -5.2, -5.2}, {-5.2, -5.2, last});
    ASSERT_TRUE(MapElPotOntoSES(e.s));
    const StyleState& st = e.s.Scene.Styles;
    // Potentials 0.045, 0.06 and 0.05: MaxPot 0.06, bands of 0.012.
    EXPECT_TRUE(e.s.log.Contains("MaxPot : 0.06"));
    EXPECT_TRUE(e.s.log.Contains("MinPot : 0"));
    // 0.045 falls between 0.036 and 0.048, the ninth band and thus index 8; the maximum 0.06 falls
    // in the tenth.
    EXPECT_EQ(st.SESVertexColor[0], SESPotentialColors[8]);
    EXPECT_EQ(st.SESVertexColor[1], SESPotentialColors[9]);
    const auto colours = st.SESVertexColor;
    const int segments = st.SESTriangleCount;

    // Positions of the middle vertex that belong to no cell on the x axis. The other two vertices
    // stay in cell 4, so the warning counts 2 placed vertices for X and 3 each for Y and Z.
    struct Case {
        double x;
        const char* counts;
    } outside[] = {
        {(-10.0 + 0.5 * 3) * kEdpB, "X : 2"},  // on a grid plane
        {-10.0 * kEdpB, "X : 2"},              // on the first plane
        {(-10.0 + 6 * 0.5) * kEdpB, "X : 2"},  // one step past the last plane
        {-20.0, "X : 2"},
    };
    for (const auto& c : outside) {
        e.SetVertices({-4.0, c.x, -4.0}, {-5.2, -5.2, -5.2}, {-5.2, -5.2, -5.2});
        // Marks the log position so that the comparison covers just the lines of this call.
        const size_t mark = e.s.log.Count();
        EXPECT_FALSE(MapElPotOntoSES(e.s));
        EXPECT_EQ(e.s.log.Since(mark), (std::vector<std::string>{"... mapping electrostatic potential onto SES",
                                                                  "Warning: Potential Map is not produced.", c.counts,
                                                                  "Y : 3", "Z : 3"}));
        // A failed mapping hides the surface mesh but leaves the colours and segments of the last
        // successful one in place.
        EXPECT_FALSE(st.ShowSESMesh);
        EXPECT_EQ(st.SESVertexColor, colours);
        EXPECT_EQ(st.SESTriangleCount, segments);
    }
    // No vertex at all: an empty surface, mapped.
    e.SetVertices({}, {}, {});
    ASSERT_TRUE(MapElPotOntoSES(e.s));
    EXPECT_TRUE(e.s.log.Contains("MaxPot : 0"));
    EXPECT_EQ(e.s.Scene.Styles.SESTriangleCount, 0);
    EXPECT_TRUE(e.s.Scene.Styles.ShowSESMesh);
}

// Repeats the density check on cube files from the shared data folder, and is skipped when that
// folder is absent. Both cubes are loaded after the same small three-atom geometry, because the
// checks concern the grid and not the atoms.
TEST(ElDensPot, RealDensityCubesSelectTheReferencePoints) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    for (const char* file : {"cube/cubegen_h2o_5points.cube", "cube/cubegen_nh3_7points.cube"}) {
        EdpSession e;
        vxtest::WriteText(e.home / "m.fchk", vxtest::FchkGeometry({8, 1, 1}, {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0}));
        // The file name is queued before the loader that uses it is called, first for the geometry
        // and then for the cube.
        e.s.scripted().fileNames.push_back((e.home / "m.fchk").string());
        LoadGaussianFChk4Geometry(e.s);
        e.s.scripted().fileNames.push_back(vxtest::SharedData(file).string());
        LoadGaussianCube4ElDens(e.s);
        const OrbitalState& o = e.s.Orbitals;
        ASSERT_TRUE(o.CubeDensityLoaded) << file;
        ASSERT_TRUE(ExtractIsoDens(e.s, "0.001", "0.5", true)) << file;
        const EdpRef r = EdpSelect(o, o.CubeGrid, 0.001, 0.501);
        // The band must accept some grid values and reject others, otherwise the comparison would
        // not show that values are selected at all.
        ASSERT_FALSE(r.X.empty()) << file;
        ASSERT_LT(r.X.size(), o.CubeGrid.size()) << file;
        const StyleState& st = e.s.Scene.Styles;
        EXPECT_EQ(st.IsoDensX, r.X) << file;
        EXPECT_EQ(st.IsoDensY, r.Y) << file;
        EXPECT_EQ(st.IsoDensZ, r.Z) << file;
        EdpExpectMesh(r, st.IsoDensMeshX, st.IsoDensMeshY, st.IsoDensMeshZ, st.IsoDensMeshCount);
    }
}
