/*
 * Turns a grid of orbital values into two point clouds, one per sign, and on request into the line
 * segments that join nearby points of the same cloud. ExtractLobeSet parses the two texts, scans
 * the grid into bands, converts indices to coordinates, pairs the points and then moves the arrays
 * into the output. The scan order of the points matters throughout: the pairing finds its grid
 * rows by it and emits segments in it. Scan and pairing run in parallel but write to one list per
 * plane or chunk, so the result does not depend on how the work is split.
 */
#include "orbitals/MOLobes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Text.h"
#include "orbitals/GridBox.h"
#include "common/ParallelSlabs.h"
#include "render/SceneState.h"

namespace vx {

namespace {

struct GridPoint {
    int I, J, K;
};

// The points of both bands in scan order: each x plane is scanned on its
// own and the planes are joined in order.
void ScanBands(const BoxGrid& g, double iso, double top, std::vector<GridPoint>& plus, std::vector<GridPoint>& minus,
               int threads) {
    // One list per x plane lets the workers append without a lock. A negative NX is taken as 0.
    std::vector<std::vector<GridPoint>> planePlus(size_t(std::max(g.NX, 0))), planeMinus(planePlus.size());
    ForEachSlab(g.NX, threads, [&](int x0, int x1) {
        for (int i = x0; i < x1; ++i) {
            std::vector<GridPoint>& p = planePlus[size_t(i)];
            std::vector<GridPoint>& m = planeMinus[size_t(i)];
            for (int j = 0; j < g.NY; ++j) {
                const double* row = g.Values.data() + g.Index(i, j, 0);
                for (int k = 0; k < g.NZ; ++k) {
                    const double v = row[k];
                    // Both ends are open, so a value equal to iso or top is dropped, and a
                    // thickness of zero or less leaves both lists empty. For iso 0.05 and
                    // thickness 0.01, 0.055 goes to plus and -0.055 to minus. With a negative
                    // isovalue the bands overlap around zero, and a value in both goes to plus
                    // because that test comes first.
                    if (iso < v && v < top) p.push_back({i, j, k});
                    else if (-top < v && v < -iso) m.push_back({i, j, k});
                }
            }
        }
    });
    plus.clear();
    minus.clear();
    for (const auto& p : planePlus) plus.insert(plus.end(), p.begin(), p.end());
    for (const auto& m : planeMinus) minus.insert(minus.end(), m.begin(), m.end());
}

// Index p means the same grid point in Points, X, Y and Z once PlacePoints has run.
struct Lobe {
    std::vector<GridPoint> Points;
    std::vector<double> X, Y, Z;
};

void PlacePoints(const BoxGrid& g, Lobe& l) {
    const size_t n = l.Points.size();
    l.X.resize(n);
    l.Y.resize(n);
    l.Z.resize(n);
    for (size_t p = 0; p < n; ++p) {
        // Multiplying the index, rather than adding up steps, keeps rounding from building up
        // along an axis.
        l.X[p] = g.OriginX + g.Step * l.Points[p].I;
        l.Y[p] = g.OriginY + g.Step * l.Points[p].J;
        l.Z[p] = g.OriginZ + g.Step * l.Points[p].K;
    }
}

// The segments of one lobe. Two grid points (di, dj, dk) apart lie
// (di^2 + dj^2 + dk^2)^(1/2) steps apart, and the window never reaches 3
// steps: so only the points within 3 steps on every axis need the distance
// test, which is the one of the all-pairs rule on the same coordinates.
// Points come in scan order, so the candidates q > p of a point are found
// row by row ((i, j) rows after its own, each sorted by k), already in
// ascending order.
void BuildMesh(const BoxGrid& g, const Lobe& l, double lower, double upper, std::array<std::vector<double>, 2>& mx,
               std::array<std::vector<double>, 2>& my, std::array<std::vector<double>, 2>& mz, int& count,
               int threads) {
    // Offsets of exactly 3 stay in the search: at criterion 30 the upper bound is 9 h^2, and a
    // rounded distance can land just below it.
    constexpr int kReach = 3;
    const std::vector<GridPoint>& pts = l.Points;
    const int n = int(pts.size());
    // rowStart[i * NY + j]: the first point of row (i, j); the row ends where the next begins.
    const size_t rows = size_t(g.NX) * size_t(g.NY);
    std::vector<int> rowStart(rows + 1, 0);
    // Counting sort offsets: each point is counted one entry after its row, and the running sum
    // then turns counts into starts. With NY = 4, point (1, 2) is in row 6 and is counted in
    // rowStart[7], the end of that row. An empty row gets equal start and end.
    for (const GridPoint& p : pts) ++rowStart[size_t(p.I) * size_t(g.NY) + size_t(p.J) + 1];
    for (size_t r = 0; r < rows; ++r) rowStart[r + 1] += rowStart[r];

    // Pairs per chunk of first ends; the chunks are joined in order.
    const int chunks = std::max(1, std::min(n, 256));
    std::vector<std::vector<std::pair<int, int>>> found(static_cast<size_t>(chunks));
    ForEachSlab(chunks, threads, [&](int c0, int c1) {
        for (int c = c0; c < c1; ++c) {
            auto& out = found[size_t(c)];
            // The product is taken in 64 bits because n * c can exceed an int. For n = 1000 and
            // 256 chunks, chunk 0 takes points 0 to 2 and chunk 1 points 3 to 6, with no gap or
            // overlap.
            const int pBegin = int(int64_t(n) * c / chunks), pEnd = int(int64_t(n) * (c + 1) / chunks);
            for (int p = pBegin; p < pEnd; ++p) {
                const GridPoint& a = pts[size_t(p)];
                for (int di = 0; di <= kReach; ++di) {
                    const int i = a.I + di;
                    if (i >= g.NX) break;
                    // In the point's own x plane the rows with smaller j come earlier in scan
                    // order, so those pairs are found from their other end.
                    for (int dj = di == 0 ? 0 : -kReach; dj <= kReach; ++dj) {
                        const int j = a.J + dj;
                        if (j < 0) continue;
                        if (j >= g.NY) break;
                        const size_t r = size_t(i) * size_t(g.NY) + size_t(j);
                        int q = rowStart[r];
                        const int qEnd = rowStart[r + 1];
                        // In its own row the search starts just past the point, which rules out
                        // pairing it with itself and keeps q > p.
                        const int kLo = (di == 0 && dj == 0) ? a.K + 1 : a.K - kReach;
                        q = int(std::lower_bound(pts.begin() + q, pts.begin() + qEnd, kLo,
                                                 [](const GridPoint& x, int k) { return x.K < k; }) -
                                pts.begin());
                        for (; q < qEnd && pts[size_t(q)].K <= a.K + kReach; ++q) {
                            const double dx = l.X[size_t(q)] - l.X[size_t(p)];
                            const double dy = l.Y[size_t(q)] - l.Y[size_t(p)];
                            const double dz = l.Z[size_t(q)] - l.Z[size_t(p)];
                            const double d2 = dx * dx + dy * dy + dz * dz;
                            // In squared steps the lower bound is 2.89, so direct neighbours (1)
                            // and face diagonals (2) are left out while the cube diagonal (3) is
                            // joined. At criterion 25 the upper bound is 6.25, which admits 3, 4,
                            // 5 and 6.
                            if (lower < d2 && d2 < upper) out.emplace_back(p, q);
                        }
                    }
                }
            }
        }
    });
    size_t total = 0;
    for (const auto& f : found) total += f.size();
    // The caller passes the same arrays again after moving from them, so they are cleared and
    // sized afresh here.
    for (auto* a : {&mx, &my, &mz})
        for (auto& r : *a) {
            r.clear();
            r.resize(total);
        }
    size_t s = 0;
    for (const auto& f : found)
        for (const auto& [p, q] : f) {
            mx[0][s] = l.X[size_t(p)];
            my[0][s] = l.Y[size_t(p)];
            mz[0][s] = l.Z[size_t(p)];
            mx[1][s] = l.X[size_t(q)];
            my[1][s] = l.Y[size_t(q)];
            mz[1][s] = l.Z[size_t(q)];
            ++s;
        }
    count = int(total);
}

}  // namespace

bool ExtractLobeSet(const BoxGrid& grid, std::string_view isovalueText, std::string_view thicknessText,
                    int meshCriterion, bool meshSurface, LobeSet& out, Log& log, int threads) {
    double iso = 0, thickness = 0;
    // Both texts are parsed before `out` is touched, so a refusal leaves it unchanged.
    if (!TryStrToFloat(isovalueText, iso)) {
        log.Add("Isosurface Value \"" + std::string(isovalueText) + "\" is not a number.");
        return false;
    }
    if (!TryStrToFloat(thicknessText, thickness)) {
        log.Add("Surface Thickness \"" + std::string(thicknessText) + "\" is not a number.");
        return false;
    }
    const double top = iso + thickness;
    const double h = grid.Step;
    const double lower = (h * 1.7) * (h * 1.7);
    // The criterion counts tenths of a step: 25 gives 2.5 h. Dividing as double keeps the
    // fraction.
    const double reach = double(std::clamp(meshCriterion, kMeshCriterionMin, kMeshCriterionMax)) / 10 * h;
    const double upper = reach * reach;

    Lobe plus, minus;
    ScanBands(grid, iso, top, plus.Points, minus.Points, threads);
    PlacePoints(grid, plus);
    PlacePoints(grid, minus);
    // The meshes must be built before the points are handed over below, because BuildMesh reads
    // the coordinates that those moves take away.
    if (meshSurface) {
        LobeSet::Rows x, y, z;
        int count = 0;
        BuildMesh(grid, plus, lower, upper, x, y, z, count, threads);
        out.ReplacePlusMesh(std::move(x), std::move(y), std::move(z), count);
        BuildMesh(grid, minus, lower, upper, x, y, z, count, threads);
        out.ReplaceMinusMesh(std::move(x), std::move(y), std::move(z), count);
    }
    out.ReplacePlusPoints(std::move(plus.X), std::move(plus.Y), std::move(plus.Z));
    out.ReplaceMinusPoints(std::move(minus.X), std::move(minus.Y), std::move(minus.Z));
    return true;
}

bool ExtractMOLobePoints(const BoxGrid& grid, std::string_view isovalueText, std::string_view thicknessText,
                         int meshCriterion, bool meshSurface, SceneState& scene, Log& log, int threads) {
    if (!ExtractLobeSet(grid, isovalueText, thicknessText, meshCriterion, meshSurface, scene.Lobes, log, threads))
        return false;
    // The flags are raised after the extraction has succeeded. ShowMesh is not lowered when no
    // mesh was asked for.
    if (meshSurface) scene.ShowMesh = true;
    scene.ShowMOLobes = true;
    return true;
}

}  // namespace vx
