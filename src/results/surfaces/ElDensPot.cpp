/*
 * Turns volume grids into point sets and line meshes for the scene, writing its results to
 * s.Scene.Styles and its messages to the log. The two extractions parse a value band, check that
 * the grid matches its counts, collect the grid points inside the band and, on request, join near
 * points into segments. The mapping instead takes the surface vertices already in the style state,
 * looks up the potential of the grid cell around each, and colours them by band. NearPointPairs
 * supplies the segments for both, so its ordering and distance rules apply to every mesh made
 * here.
 */
#include "results/surfaces/ElDensPot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "common/Log.h"
#include "common/ParallelSlabs.h"
#include "common/Text.h"
#include "model/CellGrid.h"
#include "session/Session.h"

namespace vx {

// Indexed by band minus one: SESPotentialBand returns 1 to 10 for coloured values, and 0, which
// has no entry here. Entries 1 to 5 are for negative potential and 6 to 10 for positive, so
// changing the order recolours the surface.
const std::array<RGBA, 10> SESPotentialColors = {{
    {0.0f, 0.0f, 0.8f, 1.0f},
    {0.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.1f, 0.45f, 1.0f},
    {0.0f, 0.45f, 0.0f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f},
    {0.7f, 0.56f, 0.0f, 1.0f},
    {0.7f, 0.2f, 0.0f, 1.0f},
    {0.9f, 0.4f, 0.85f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
}};

namespace {

constexpr const char* kEldensNoIsosurface = "No isosurface found. Adjust isosurface value and thickness.";
// Distances in Angstrom. The first two bound the segments of an isosurface mesh, and the last is
// the longest reach between joined surface vertices.
constexpr double kEldensMeshLower = 0.17, kEldensMeshUpper = 0.4, kEldensSesReach = 0.4;

// A grid as the extraction walks it: point (i, j, k) at X(i), Y(j), Z(k) Angstrom.
struct EldensGridView {
    int NX = 0, NY = 0, NZ = 0;
    // Borrowed, not copied: the vector behind it must outlive the view. Values run with x slowest
    // and z fastest.
    std::span<const double> Values;
    // When true, origin and steps are in bohr and X, Y and Z convert them; when false they are
    // already in Angstrom and pass through unscaled.
    bool Cube = true;
    double OX = 0, OY = 0, OZ = 0, SX = 0, SY = 0, SZ = 0;
    double X(int i) const { return Cube ? (OX + i * SX) * kIsoBohrToAngstrom : OX + i * SX; }
    double Y(int j) const { return Cube ? (OY + j * SY) * kIsoBohrToAngstrom : OY + j * SY; }
    double Z(int k) const { return Cube ? (OZ + k * SZ) * kIsoBohrToAngstrom : OZ + k * SZ; }
};

// Negative counts are refused before the casts, which would turn them into huge unsigned numbers.
// A zero count with no values passes, so callers that need data also test for empty.
bool EldensShapeHolds(std::span<const double> v, int nx, int ny, int nz) {
    if (nx < 0 || ny < 0 || nz < 0) return false;
    return uint64_t(v.size()) == uint64_t(nx) * uint64_t(ny) * uint64_t(nz);
}

EldensGridView EldensCubeView(const OrbitalState& o, const std::vector<double>& values) {
    EldensGridView g;
    g.NX = o.CubeNX;
    g.NY = o.CubeNY;
    g.NZ = o.CubeNZ;
    g.Values = values;
    g.OX = o.CubeOriginX;
    g.OY = o.CubeOriginY;
    g.OZ = o.CubeOriginZ;
    g.SX = o.CubeStepX;
    g.SY = o.CubeStepY;
    g.SZ = o.CubeStepZ;
    return g;
}

// Gives the open band from iso to iso plus thickness: "0.02" and "0.005" select values between
// 0.02 and 0.025. A zero or negative thickness parses but leaves a band that no value can meet.
bool EldensReadBand(Log& log, std::string_view isoText, std::string_view thicknessText, double& iso, double& top) {
    double t = 0;
    if (!TryStrToFloat(isoText, iso)) {
        log.Add("Absolute Value \"" + std::string(isoText) + "\" is not a number.");
        return false;
    }
    if (!TryStrToFloat(thicknessText, t)) {
        log.Add("Surface Thickness \"" + std::string(thicknessText) + "\" is not a number.");
        return false;
    }
    top = iso + t;
    return true;
}

struct EldensPoints {
    std::vector<double> X, Y, Z;
};

// Both bands in one pass, x slowest, z fastest.
void EldensScan(const EldensGridView& g, double iso, double top, bool negative, EldensPoints& plus,
                EldensPoints& minus) {
    const std::span<const double> v = g.Values;
    // Advances in step with the loops instead of being computed from i, j and k, so the callers
    // must have checked the shape first, or v[at] could run past the end.
    size_t at = 0;
    for (int i = 0; i < g.NX; ++i)
        for (int j = 0; j < g.NY; ++j)
            for (int k = 0; k < g.NZ; ++k, ++at) {
                const double x = v[at];
                EldensPoints* into = nullptr;
                // Both bounds are exclusive, and a value that is not a number fails every test.
                // With iso 0.02 and top 0.03, the value 0.025 goes to plus and, if negative is
                // set, -0.025 goes to minus.
                if (iso < x && x < top) into = &plus;
                else if (negative && -top < x && x < -iso) into = &minus;
                if (!into) continue;
                into->X.push_back(g.X(i));
                into->Y.push_back(g.Y(j));
                into->Z.push_back(g.Z(k));
            }
}

void EldensMesh(const EldensPoints& p, std::array<std::vector<double>, 2>& mx, std::array<std::vector<double>, 2>& my,
                std::array<std::vector<double>, 2>& mz, int& count) {
    // Each pair becomes one segment, its first point in element 0 of the arrays and its second in
    // element 1. No points or no pairs empties the arrays and sets the count to 0, so an earlier
    // mesh does not linger.
    const auto pairs = NearPointPairs(p.X, p.Y, p.Z, kEldensMeshLower, kEldensMeshUpper);
    for (auto* a : {&mx, &my, &mz})
        for (auto& r : *a) r.assign(pairs.size(), 0.0);
    for (size_t s = 0; s < pairs.size(); ++s) {
        const size_t a = size_t(pairs[s].first), b = size_t(pairs[s].second);
        mx[0][s] = p.X[a];
        my[0][s] = p.Y[a];
        mz[0][s] = p.Z[a];
        mx[1][s] = p.X[b];
        my[1][s] = p.Y[b];
        mz[1][s] = p.Z[b];
    }
    count = int(pairs.size());
}

// The cell a of one axis with g(a) < c < g(a + 1), a in 0..n-1; -1 for none.
// g rises with a, so at most one cell qualifies; the estimate from the
// inverse is checked against the planes themselves.
int EldensCellOf(double c, double origin, double step, int n) {
    // Written as a negated comparison so that a step that is not a number is refused along with
    // zero and negative ones.
    if (n <= 0 || !(step > 0) || !std::isfinite(c)) return -1;
    auto plane = [&](int64_t a) { return (origin + double(a) * step) * kIsoBohrToAngstrom; };
    const double guess = std::floor((c / kIsoBohrToAngstrom - origin) / step);
    // Must come before the cast, because converting a double that int64_t cannot hold is
    // undefined. The margin of 4 leaves room for the search around the estimate.
    if (!(guess > -4.0) || !(guess < double(n) + 4.0)) return -1;
    const int64_t g = int64_t(guess);
    // Rounding can put the estimate one cell off near a plane, hence the search two cells either
    // way. With origin 0, step 1 and n 3, a coordinate equal to 1.9 bohr gives estimate 1 and lies
    // between planes 1 and 2, so the cell is 1. A coordinate exactly on a plane belongs to no
    // cell, and the last cell reaches one step beyond the last grid point.
    for (int64_t a = std::max<int64_t>(g - 2, 0); a <= std::min<int64_t>(g + 2, n - 1); ++a)
        if (plane(a) < c && c < plane(a + 1)) return int(a);
    return -1;
}

}  // namespace

// Returns index pairs (a, b) with a < b whose distance lies strictly between lower and upper,
// sorted by a and then b. A negative lower also admits coincident points.
std::vector<std::pair<int, int>> NearPointPairs(const std::vector<double>& x, const std::vector<double>& y,
                                                const std::vector<double>& z, double lower, double upper,
                                                int threads) {
    const int n = int(std::min({x.size(), y.size(), z.size()}));
    std::vector<std::pair<int, int>> out;
    if (n < 2 || !(upper > 0)) return out;
    std::vector<int> members(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) members[size_t(i)] = i;
    const CellGrid cells(x, y, z, members, upper);
    // Depends on the point count and not on the threads; with the results joined in chunk order,
    // the output is the same however many workers run.
    const int chunks = std::max(1, std::min(n, 256));
    std::vector<std::vector<std::pair<int, int>>> found(static_cast<size_t>(chunks));
    ForEachSlab(chunks, threads, [&](int c0, int c1) {
        // The grid keeps the neighbourhood of its last query: one copy per worker.
        const CellGrid local = cells;
        std::vector<int> near;
        for (int c = c0; c < c1; ++c) {
            auto& f = found[size_t(c)];
            // The product is taken in 64 bits because n times c can overflow an int. For 1000
            // points in 256 chunks, chunk 0 covers 0 to 2 and chunk 1 covers 3 to 6, so
            // neighbouring chunks meet without gap or overlap.
            const int a0 = int(int64_t(n) * c / chunks), a1 = int(int64_t(n) * (c + 1) / chunks);
            for (int a = a0; a < a1; ++a) {
                const size_t sa = size_t(a);
                near.clear();
                local.ForEachNear(x[sa], y[sa], z[sa], [&](int b) {
                    // Keeps each pair once and drops the point itself.
                    if (b > a) near.push_back(b);
                });
                std::sort(near.begin(), near.end());
                for (int b : near) {
                    const size_t sb = size_t(b);
                    const double dx = x[sb] - x[sa], dy = y[sb] - y[sa], dz = z[sb] - z[sa];
                    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                    // The cell search only narrows the candidates; this test decides. Each chunk
                    // has its own list, so workers need no lock.
                    if (lower < d && d < upper) f.emplace_back(a, b);
                }
            }
        }
    });
    size_t total = 0;
    for (const auto& f : found) total += f.size();
    out.reserve(total);
    for (const auto& f : found) out.insert(out.end(), f.begin(), f.end());
    return out;
}

int SESPotentialBand(double t, double minPot, double maxPot) {
    const double p = maxPot / 5, q = -minPot / 5;
    if (t < minPot + q) return 1;
    if (t < minPot + 2 * q) return 2;
    if (t < minPot + 3 * q) return 3;
    if (t < minPot + 4 * q) return 4;
    if (t < 0) return 5;
    if (t == 0) return 0;
    if (t < maxPot - 4 * p) return 6;
    if (t < maxPot - 3 * p) return 7;
    if (t < maxPot - 2 * p) return 8;
    if (t < maxPot - p) return 9;
    return 10;
}

// A loaded cube density takes precedence over the box grid. The result is false only when a number
// cannot be read or the grid does not fit; finding no points still returns true, with a message.
bool ExtractIsoDens(Session& s, std::string_view isoText, std::string_view thicknessText, bool meshSurface) {
    double iso = 0, top = 0;
    if (!EldensReadBand(s.log, isoText, thicknessText, iso, top)) return false;
    const OrbitalState& o = s.Orbitals;
    EldensGridView g;
    if (o.CubeDensityLoaded) {
        if (!EldensShapeHolds(o.CubeGrid, o.CubeNX, o.CubeNY, o.CubeNZ)) {
            s.log.Add("The electron density grid does not hold " + std::to_string(o.CubeNX) + " x " +
                      std::to_string(o.CubeNY) + " x " + std::to_string(o.CubeNZ) + " values.");
            return false;
        }
        g = EldensCubeView(o, o.CubeGrid);
    } else {
        const BoxGrid& b = o.DensityBoxGrid;
        if (b.Values.empty() || !EldensShapeHolds(b.Values, b.NX, b.NY, b.NZ)) {
            s.log.Add("No electron density grid is loaded.");
            return false;
        }
        g.NX = b.NX;
        g.NY = b.NY;
        g.NZ = b.NZ;
        g.Values = b.Values;
        // The box grid's origin and its single step are used as Angstrom, so the bohr conversion
        // must be off.
        g.Cube = false;
        g.OX = b.OriginX;
        g.OY = b.OriginY;
        g.OZ = b.OriginZ;
        g.SX = g.SY = g.SZ = b.Step;
    }
    EldensPoints found, unused;
    EldensScan(g, iso, top, false, found, unused);
    StyleState& st = s.Scene.Styles;
    const int n = int(found.X.size());
    st.IsoDensCount = n;
    if (s.Verbose()) s.log.Add("Number of IsoDens Point : " + std::to_string(n));
    if (n == 0) {
        // Only the count and this flag are reset; the point arrays keep their earlier contents, so
        // readers must go by the count or flag.
        st.IsoDensAsMesh = false;
        s.log.Add(kEldensNoIsosurface);
    } else {
        st.IsoDensAsMesh = true;
        st.IsoDensX = found.X;
        st.IsoDensY = found.Y;
        st.IsoDensZ = found.Z;
    }
    if (meshSurface) {
        EldensMesh(found, st.IsoDensMeshX, st.IsoDensMeshY, st.IsoDensMeshZ, st.IsoDensMeshCount);
        st.ShowIsoDensMesh = true;
    }
    return true;
}

// Like the density extraction, but collects both signs in one scan. The potential has no counts of
// its own: it must match those of the cube grid, whose origin and steps also place its points.
bool ExtractIsoPot(Session& s, std::string_view isoText, std::string_view thicknessText, bool meshSurface) {
    double iso = 0, top = 0;
    if (!EldensReadBand(s.log, isoText, thicknessText, iso, top)) return false;
    const OrbitalState& o = s.Orbitals;
    if (!o.PotentialLoaded || !EldensShapeHolds(o.PotentialGrid, o.CubeNX, o.CubeNY, o.CubeNZ) ||
        o.PotentialGrid.empty()) {
        s.log.Add("The electrostatic potential grid does not hold " + std::to_string(o.CubeNX) + " x " +
                  std::to_string(o.CubeNY) + " x " + std::to_string(o.CubeNZ) + " values.");
        return false;
    }
    EldensPoints plus, minus;
    EldensScan(EldensCubeView(o, o.PotentialGrid), iso, top, true, plus, minus);
    StyleState& st = s.Scene.Styles;
    st.IsoPotPlusCount = int(plus.X.size());
    st.IsoPotMinusCount = int(minus.X.size());
    if (s.Verbose())
        s.log.Add("IsoPot Point --- Positive : " + std::to_string(st.IsoPotPlusCount) +
                  "  Negative : " + std::to_string(st.IsoPotMinusCount));
    if (plus.X.empty() && minus.X.empty()) s.log.Add(kEldensNoIsosurface);
    // The two flags are independent: the first follows the positive points, the second the
    // negative ones, and either may be set alone. A side without points keeps its old arrays, with
    // its count at 0.
    st.IsoPotAsMesh = !plus.X.empty();
    st.IsoPotBothSigns = !minus.X.empty();
    if (!plus.X.empty()) {
        st.IsoPotPlusX = plus.X;
        st.IsoPotPlusY = plus.Y;
        st.IsoPotPlusZ = plus.Z;
    }
    if (!minus.X.empty()) {
        st.IsoPotMinusX = minus.X;
        st.IsoPotMinusY = minus.Y;
        st.IsoPotMinusZ = minus.Z;
    }
    if (meshSurface) {
        EldensMesh(plus, st.IsoPotMeshPlusX, st.IsoPotMeshPlusY, st.IsoPotMeshPlusZ, st.IsoPotMeshPlusCount);
        EldensMesh(minus, st.IsoPotMeshMinusX, st.IsoPotMeshMinusY, st.IsoPotMeshMinusZ, st.IsoPotMeshMinusCount);
        st.ShowIsoPotMesh = true;
    }
    return true;
}

bool MapElPotOntoSES(Session& s) {
    StyleState& st = s.Scene.Styles;
    const OrbitalState& o = s.Orbitals;
    // Hidden first and shown again only at the very end, so every early return leaves the mesh
    // off.
    st.ShowSESMesh = false;
    s.log.Add("... mapping electrostatic potential onto SES");
    if (!o.PotentialLoaded || o.PotentialGrid.empty() ||
        !EldensShapeHolds(o.PotentialGrid, o.CubeNX, o.CubeNY, o.CubeNZ)) {
        s.log.Add("The electrostatic potential grid does not hold " + std::to_string(o.CubeNX) + " x " +
                  std::to_string(o.CubeNY) + " x " + std::to_string(o.CubeNZ) + " values.");
        return false;
    }
    // The shortest of the count and the three arrays, with a negative count taken as 0, so no
    // vertex is read past an array's end.
    const size_t n = std::min({size_t(std::max(st.PAAVertexCount, 0)), st.PAAVertexX.size(), st.PAAVertexY.size(),
                               st.PAAVertexZ.size()});
    std::vector<double> pot(n);
    size_t inX = 0, inY = 0, inZ = 0;
    bool all = true;
    for (size_t v = 0; v < n; ++v) {
        const int ax = EldensCellOf(st.PAAVertexX[v], o.CubeOriginX, o.CubeStepX, o.CubeNX);
        const int ay = EldensCellOf(st.PAAVertexY[v], o.CubeOriginY, o.CubeStepY, o.CubeNY);
        const int az = EldensCellOf(st.PAAVertexZ[v], o.CubeOriginZ, o.CubeStepZ, o.CubeNZ);
        inX += ax >= 0;
        inY += ay >= 0;
        inZ += az >= 0;
        // One vertex outside the grid refuses the whole map, but the loop continues so that the
        // logged counts of vertices inside along each axis are complete.
        if (ax < 0 || ay < 0 || az < 0) {
            all = false;
            continue;
        }
        // Takes the value at the cell's lower corner, without interpolation. With NY 10 and NZ 20,
        // cell (2, 3, 4) reads index (2 * 10 + 3) * 20 + 4 = 464.
        pot[v] = o.PotentialGrid[(size_t(ax) * size_t(o.CubeNY) + size_t(ay)) * size_t(o.CubeNZ) + size_t(az)];
    }
    if (!all) {
        s.log.Add("Warning: Potential Map is not produced.");
        s.log.Add("X : " + std::to_string(inX));
        s.log.Add("Y : " + std::to_string(inY));
        s.log.Add("Z : " + std::to_string(inZ));
        return false;
    }
    // Starting both at 0 guarantees the minPot <= 0 <= maxPot that SESPotentialBand relies on,
    // even when all potentials share one sign.
    double maxPot = 0, minPot = 0;
    for (double t : pot) {
        maxPot = std::max(maxPot, t);
        minPot = std::min(minPot, t);
    }
    s.log.Add("MaxPot : " + FloatToStr(maxPot));
    s.log.Add("MinPot : " + FloatToStr(minPot));
    // Vertices in band 0 keep this colour, whose alpha is 0.
    st.SESVertexColor.assign(n, RGBA{0, 0, 0, 0});
    for (size_t v = 0; v < n; ++v) {
        const int band = SESPotentialBand(pot[v], minPot, maxPot);
        if (band > 0) st.SESVertexColor[v] = SESPotentialColors[size_t(band - 1)];
    }
    // Cut to n so that the pair indices below also index SESVertexColor.
    std::vector<double> x(st.PAAVertexX.begin(), st.PAAVertexX.begin() + std::ptrdiff_t(n));
    std::vector<double> y(st.PAAVertexY.begin(), st.PAAVertexY.begin() + std::ptrdiff_t(n));
    std::vector<double> z(st.PAAVertexZ.begin(), st.PAAVertexZ.begin() + std::ptrdiff_t(n));
    // The lower limit of -1 lets vertices at the same place be paired too, since a distance of 0
    // still exceeds it.
    const auto pairs = NearPointPairs(x, y, z, -1.0, kEldensSesReach);
    for (int e = 0; e < 2; ++e) {
        st.SESTriangleX[size_t(e)].assign(pairs.size(), 0.0);
        st.SESTriangleY[size_t(e)].assign(pairs.size(), 0.0);
        st.SESTriangleZ[size_t(e)].assign(pairs.size(), 0.0);
        st.SESTriangleVertex[size_t(e)].assign(pairs.size(), 0);
    }
    for (size_t k = 0; k < pairs.size(); ++k) {
        const int ends[2] = {pairs[k].first, pairs[k].second};
        for (size_t e = 0; e < 2; ++e) {
            const size_t v = size_t(ends[e]);
            st.SESTriangleX[e][k] = x[v];
            st.SESTriangleY[e][k] = y[v];
            st.SESTriangleZ[e][k] = z[v];
            // Keeps the vertex index beside the coordinates, so that each end of a segment can be
            // matched to its colour.
            st.SESTriangleVertex[e][k] = ends[e];
        }
    }
    st.SESTriangleCount = int(pairs.size());
    s.log.Add("Done");
    st.ShowSESMesh = true;
    return true;
}

}  // namespace vx
