/*
 * Extracts the positive and negative lobes of one cube orbital and stores them in the scene. The
 * path is: read the input texts, copy one orbital out of the interleaved cube set, scan it into
 * two point lists, join near points to mesh lines if wanted, and move the result into the lobe
 * sets. Up to the storing step the scene is untouched, so a refused input leaves the display as it
 * was. The mesh can be found by two routes that give the same pairs in the same order.
 */
#include "orbitals/CubeMOLobes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "common/Prompts.h"
#include "common/Text.h"
#include "orbitals/OrbitalState.h"
#include "render/SceneState.h"

namespace vx {

CubeColumn TakeCubeColumn(const OrbitalState& o, size_t column) {
    CubeColumn g;
    // A negative count would become a huge number in the size_t product below, so it is taken as
    // 0.
    g.NX = std::max(o.CubeNX, 0);
    g.NY = std::max(o.CubeNY, 0);
    g.NZ = std::max(o.CubeNZ, 0);
    g.OriginX = o.CubeOriginX;
    g.OriginY = o.CubeOriginY;
    g.OriginZ = o.CubeOriginZ;
    g.StepX = o.CubeStepX;
    g.StepY = o.CubeStepY;
    g.StepZ = o.CubeStepZ;
    const size_t nodes = size_t(g.NX) * size_t(g.NY) * size_t(g.NZ), m = o.CubeMOIndex.size();
    // A column outside the set, or a grid whose size does not fit the counts, gives a column with
    // no nodes, which a scan turns into two empty lobes.
    if (column >= m || o.CubeMOGrid.size() != nodes * m) {
        g.NX = g.NY = g.NZ = 0;
        return g;
    }
    g.Values.resize(nodes);
    const double* src = o.CubeMOGrid.data() + column;
    // The values of all m orbitals lie side by side at each node. With m = 3 and column 1 the
    // elements read are 1, 4, 7 and so on.
    for (size_t n = 0; n < nodes; ++n) g.Values[n] = src[n * m];
    return g;
}

bool ReadCubeLobeParams(const OrbitalState& o, std::string_view iso, std::string_view thick, int column,
                        std::string_view crit, CubeLobeParams& p, std::string& why) {
    // The values are collected in q and copied to p only at the end, so p is unchanged when a text
    // is refused.
    CubeLobeParams q;
    if (!TryStrToFloat(iso, q.Iso)) {
        why = "Isosurface Value \"" + std::string(iso) + "\" is not a number.";
        return false;
    }
    if (!TryStrToFloat(thick, q.Thick)) {
        why = "Surface Thickness \"" + std::string(thick) + "\" is not a number.";
        return false;
    }
    // The sign is tested first, because -1 (none chosen) cast to size_t would be a very large
    // number.
    if (column < 0 || size_t(column) >= o.CubeMOIndex.size()) {
        why = "No orbital of the loaded cube set is chosen.";
        return false;
    }
    q.Column = column;
    if (!TryStrToFloat(crit, q.Crit)) {
        why = "Mesh Criterion \"" + std::string(crit) + "\" is not a number.";
        return false;
    }
    p = q;
    return true;
}

namespace {

// Keeps the node's indices beside its position: the stencil search needs the indices, the distance
// test the coordinates. Origin and steps are in bohr and are converted here.
void AddNode(const CubeColumn& g, CubeLobe& l, int a, int b, int c) {
    l.A.push_back(a);
    l.B.push_back(b);
    l.C.push_back(c);
    l.X.push_back((g.OriginX + a * g.StepX) * kBohrToAngstrom);
    l.Y.push_back((g.OriginY + b * g.StepY) * kBohrToAngstrom);
    l.Z.push_back((g.OriginZ + c * g.StepZ) * kBohrToAngstrom);
}

void Clear(CubeLobe& l) {
    for (auto* v : {&l.A, &l.B, &l.C}) v->clear();
    for (auto* v : {&l.X, &l.Y, &l.Z}) v->clear();
}

// Compares squares, which saves the root. Both bounds are strict, so a pair exactly at the
// criterion is not joined.
bool Joined(const CubeLobe& l, size_t i, size_t j, double crit2) {
    const double dx = l.X[j] - l.X[i], dy = l.Y[j] - l.Y[i], dz = l.Z[j] - l.Z[i];
    const double d2 = dx * dx + dy * dy + dz * dz;
    return d2 > kShortestMeshSegment2 && d2 < crit2;
}

// How many nodes along an axis of `n` nodes `step` bohr apart lie within
// `limit` Angstrom (at least all of them when the step is 0).
int Reach(int n, double step, double limit) {
    const double len = std::fabs(step) * kBohrToAngstrom;
    if (n <= 1) return 0;
    // Written with negations so that a step of 0 or a quotient that is not a number also ends
    // here, with the full range. It also keeps a quotient too large for int away from the cast
    // below.
    if (!(len > 0) || !(limit / len < double(n))) return n - 1;
    // One node more than the quotient gives, as room for rounding. A step of 0.2 bohr is 0.1058
    // Angstrom; with a limit of 0.5 the quotient is 4.72 and the reach 5.
    return std::min(n - 1, int(std::floor(limit / len)) + 1);
}

}  // namespace

void ScanCubeLobes(const CubeColumn& g, double iso, double thick, CubeLobe& plus, CubeLobe& minus) {
    Clear(plus);
    Clear(minus);
    const double top = iso + thick;
    // The loops read one value per node through a bare pointer, so a size that does not match the
    // counts leaves both lobes empty.
    if (g.Values.size() != size_t(g.NX) * size_t(g.NY) * size_t(g.NZ)) return;
    const double* v = g.Values.data();
    for (int a = 0; a < g.NX; ++a)
        for (int b = 0; b < g.NY; ++b)
            for (int c = 0; c < g.NZ; ++c) {
                const double x = *v++;
                // With iso 0.05 and thickness 0.01 the value 0.055 goes to plus, -0.055 to minus,
                // and 0.05 itself to neither.
                if (iso < x && x < top) AddNode(g, plus, a, b, c);
                else if (-top < x && x < -iso) AddNode(g, minus, a, b, c);
            }
}

// The work grows with the square of the point count. Since j starts after i, no pair comes twice
// and the first index is the smaller.
CubeMeshPairs CubeMeshAllPairs(const CubeLobe& l, double crit) {
    CubeMeshPairs out;
    const double crit2 = crit * crit;
    const size_t n = l.Size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (Joined(l, i, j, crit2)) out.emplace_back(int(i), int(j));
    return out;
}

// Looks only at grid neighbours of each point. Points are taken in scan order and offsets too,
// which gives the same pair order as testing every pair.
CubeMeshPairs CubeMeshStencil(const CubeColumn& g, const CubeLobe& l, double crit) {
    const double crit2 = crit * crit;
    const size_t n = l.Size();
    // A squared criterion of 0.0289 or less leaves no distance between the two bounds, so there
    // can be no segment.
    if (n < 2 || !(crit2 > kShortestMeshSegment2)) return {};
    // The nominal distance of a node offset differs from the one of the
    // stored coordinates by rounding only; the margin covers that many times.
    double far = 0;
    for (size_t i = 0; i < n; ++i) far = std::max({far, std::fabs(l.X[i]), std::fabs(l.Y[i]), std::fabs(l.Z[i])});
    const double limit = std::fabs(crit) + 1e-9 * (std::fabs(crit) + far) + 1e-12;
    const int ra = Reach(g.NX, g.StepX, limit), rb = Reach(g.NY, g.StepY, limit), rc = Reach(g.NZ, g.StepZ, limit);
    // The neighbours are counted as a box, of which about half come later in scan order. With a
    // reach of 5 on each axis that is 6 * 11 * 11 = 726, half of it 363; a lobe of up to 363
    // points is then handled by testing every pair.
    const double box = double(ra + 1) * double(2 * rb + 1) * double(2 * rc + 1);
    if (box / 2 >= double(n)) return CubeMeshAllPairs(l, crit);

    // The offsets after (0, 0, 0) in scan order that may reach the criterion.
    struct Offset {
        int A, B, C;
        int64_t Delta;
    };
    std::vector<Offset> offsets;
    const double sx = g.StepX * kBohrToAngstrom, sy = g.StepY * kBohrToAngstrom, sz = g.StepZ * kBohrToAngstrom;
    // The start values skip the offsets that lie before the point itself: those pairs are found
    // from the other end.
    for (int da = 0; da <= ra; ++da)
        for (int db = da == 0 ? 0 : -rb; db <= rb; ++db)
            for (int dc = (da == 0 && db == 0) ? 1 : -rc; dc <= rc; ++dc) {
                const double dx = da * sx, dy = db * sy, dz = dc * sz;
                if (std::sqrt(dx * dx + dy * dy + dz * dz) > limit) continue;
                // Delta is the same step in the flat index. With NY = 10 and NZ = 20 the offset
                // (1, -1, 2) gives (1 * 10 - 1) * 20 + 2 = 182.
                offsets.push_back({da, db, dc, (int64_t(da) * g.NY + db) * g.NZ + dc});
            }

    // The lobe's point at each node (-1: none).
    std::vector<int32_t> at(size_t(g.NX) * size_t(g.NY) * size_t(g.NZ), -1);
    // Needs a lobe scanned from this same grid, as its node indices address the table directly.
    for (size_t i = 0; i < n; ++i) at[g.Index(l.A[i], l.B[i], l.C[i])] = int32_t(i);

    CubeMeshPairs out;
    for (size_t i = 0; i < n; ++i) {
        const int a = l.A[i], b = l.B[i], c = l.C[i];
        const int64_t here = int64_t(g.Index(a, b, c));
        for (const Offset& o : offsets) {
            // Each axis is checked by itself, because a flat index past the end of one z row would
            // land in the next row and join distant nodes. A needs no lower check, as its offsets
            // are not negative.
            if (a + o.A >= g.NX || b + o.B < 0 || b + o.B >= g.NY || c + o.C < 0 || c + o.C >= g.NZ) continue;
            const int32_t j = at[size_t(here + o.Delta)];
            // The offsets are chosen with a margin and include segments that are too short, so the
            // exact test on the stored coordinates decides.
            if (j >= 0 && Joined(l, i, size_t(j), crit2)) out.emplace_back(int(i), j);
        }
    }
    return out;
}

namespace {

// Looks up one coordinate for both ends of each segment: the pair (3, 7) puts v[3] in row 0 and
// v[7] in row 1.
LobeSet::Rows Ends(const CubeMeshPairs& pairs, const std::vector<double>& v) {
    LobeSet::Rows r;
    r[0].resize(pairs.size());
    r[1].resize(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) {
        r[0][k] = v[size_t(pairs[k].first)];
        r[1][k] = v[size_t(pairs[k].second)];
    }
    return r;
}

}  // namespace

bool StoreCubeLobes(CubeLobeResult&& r, int target, SceneState& scene) {
    LobeSet& main = scene.Lobes;
    bool thin = false;
    // The meshes must be stored before the points, since they read their end coordinates from the
    // vectors that are moved away below.
    if (r.MeshBuilt) {
        main.ReplacePlusMesh(Ends(r.PlusMesh, r.Plus.X), Ends(r.PlusMesh, r.Plus.Y), Ends(r.PlusMesh, r.Plus.Z),
                             int(r.PlusMesh.size()));
        main.ReplaceMinusMesh(Ends(r.MinusMesh, r.Minus.X), Ends(r.MinusMesh, r.Minus.Y),
                              Ends(r.MinusMesh, r.Minus.Z), int(r.MinusMesh.size()));
    }
    main.ReplacePlusPoints(std::move(r.Plus.X), std::move(r.Plus.Y), std::move(r.Plus.Z));
    main.ReplaceMinusPoints(std::move(r.Minus.X), std::move(r.Minus.Y), std::move(r.Minus.Z));
    // Slots are numbered from 1; another target value means that only the main set is filled.
    if (target >= 1 && target <= kMultiMOSlots) {
        LobeSet& slot = scene.MultiMOLobes[size_t(target - 1)];
        if (r.MeshBuilt) {
            slot.CopyFrom(main);
        } else {
            // The main mesh is an earlier orbital's: the slot keeps none, so
            // no thumbnail shows one orbital's mesh under another's caption.
            slot.ReplacePlusMesh({}, {}, {}, 0);
            slot.ReplaceMinusMesh({}, {}, {}, 0);
            // Copied from the main set, because the vectors in r have been moved from by now.
            slot.ReplacePlusPoints(main.LobePlusX, main.LobePlusY, main.LobePlusZ);
            slot.ReplaceMinusPoints(main.LobeMinusX, main.LobeMinusY, main.LobeMinusZ);
        }
    }
    if (r.MeshBuilt) {
        scene.ShowMesh = true;
        // Both lobes must be short of lines: 99 and 99 count as too thin, 99 and 5000 do not.
        // Without a mesh the answer stays false.
        thin = main.MeshPlusCount < kFewMeshSegments && main.MeshMinusCount < kFewMeshSegments;
    }
    scene.ShowMOLobes = true;
    return thin;
}

bool ExtractCubeMOGrid4IsoSurface(const OrbitalState& o, std::string_view iso, std::string_view thick, int column,
                                  std::string_view crit, bool meshSurface, SceneState& scene, Prompts& prompts,
                                  std::string& why) {
    CubeLobeParams p;
    // Returns before anything in the scene or the prompts is touched; the reason is already in
    // why.
    if (!ReadCubeLobeParams(o, iso, thick, column, crit, p, why)) return false;
    const CubeColumn g = TakeCubeColumn(o, size_t(p.Column));
    CubeLobeResult r;
    // The mesh choice is passed as a callable that is asked after the scan; here it simply returns
    // the fixed argument.
    ExtractCubeLobes(g, p, [&] { return meshSurface; }, r);
    // The result is stored and visible before the message appears, and a mesh that is too thin
    // still counts as success.
    if (StoreCubeLobes(std::move(r), scene.MultiMOTargetWindow, scene)) prompts.Message(kMeshTooThinMessage);
    return true;
}

}  // namespace vx
