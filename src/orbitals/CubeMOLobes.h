#pragma once
// The lobes of one orbital of the loaded cube set: the grid nodes whose value
// lies strictly inside the band (iso, iso + thickness) form the positive
// lobe, those strictly inside (-(iso + thickness), -iso) the negative one (a
// node in both bands goes positive; a value that is not a number is in
// neither). Points are the nodes' positions in Angstrom in scan order (x
// index slowest, z fastest). The mesh joins two points of one lobe whose
// squared distance lies strictly between 0.0289 (0.17 Angstrom squared) and
// the squared criterion, every pair once, by first point, then second point.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/LobeSet.h"

namespace vx {

class Prompts;
struct OrbitalState;
struct SceneState;

inline constexpr double kBohrToAngstrom = 0.529177249;
// The shortest mesh segment, squared (Angstrom squared).
inline constexpr double kShortestMeshSegment2 = 0.0289;
// With fewer segments than this in both lobes the mesh is called too thin.
inline constexpr int kFewMeshSegments = 100;
inline constexpr const char* kMeshTooThinMessage =
    "Mesh lines are NOT sufficient for mesh surface representation.\r\n*** Increase Mesh Criterion value. ***";

// One orbital of a cube set on its own: node counts, origin and steps in
// bohr, values [a][b][c] with c fastest.
struct CubeColumn {
    int NX = 0, NY = 0, NZ = 0;
    double OriginX = 0, OriginY = 0, OriginZ = 0, StepX = 0, StepY = 0, StepZ = 0;
    std::vector<double> Values;
    size_t Index(int a, int b, int c) const { return (size_t(a) * size_t(NY) + size_t(b)) * size_t(NZ) + size_t(c); }
};

// The orbital at position `column` of CubeMOIndex, copied out of the cube set.
CubeColumn TakeCubeColumn(const OrbitalState& o, size_t column);

// The inputs of an extraction, read from the viewer in this order:
// isosurface value, thickness, the orbital's position in CubeMOIndex (-1:
// none chosen), mesh criterion. False with a worksheet line in `why` at the
// first text that is not a number or a position outside the cube set.
struct CubeLobeParams {
    double Iso = 0, Thick = 0, Crit = 0;
    int Column = -1;
};
bool ReadCubeLobeParams(const OrbitalState& o, std::string_view iso, std::string_view thick, int column,
                        std::string_view crit, CubeLobeParams& p, std::string& why);

// A lobe's grid nodes in scan order and their points in Angstrom.
struct CubeLobe {
    std::vector<int> A, B, C;
    std::vector<double> X, Y, Z;
    size_t Size() const { return X.size(); }
};
// A lobe's mesh as point index pairs (first < second), in discovery order.
using CubeMeshPairs = std::vector<std::pair<int, int>>;

// The grid scan and the points of both lobes.
void ScanCubeLobes(const CubeColumn& g, double iso, double thick, CubeLobe& plus, CubeLobe& minus);
// The mesh of one lobe from a lattice stencil: only the nodes within the
// criterion's reach are tested, with the same test on the same coordinates
// as every pair, so the pairs and their order are those of CubeMeshAllPairs.
CubeMeshPairs CubeMeshStencil(const CubeColumn& g, const CubeLobe& lobe, double crit);
// The same by testing every pair (the reference).
CubeMeshPairs CubeMeshAllPairs(const CubeLobe& lobe, double crit);

// What one extraction produced. `MeshBuilt`: the mesh was asked for when the
// scan ended.
struct CubeLobeResult {
    CubeLobe Plus, Minus;
    CubeMeshPairs PlusMesh, MinusMesh;
    bool MeshBuilt = false;
};
// The scan, then the mesh when `mesh()` answers true after the scan.
template <class MeshWanted>
void ExtractCubeLobes(const CubeColumn& g, const CubeLobeParams& p, MeshWanted mesh, CubeLobeResult& r) {
    ScanCubeLobes(g, p.Iso, p.Thick, r.Plus, r.Minus);
    r.MeshBuilt = mesh();
    if (r.MeshBuilt) {
        r.PlusMesh = CubeMeshStencil(g, r.Plus, p.Crit);
        r.MinusMesh = CubeMeshStencil(g, r.Minus, p.Crit);
    }
}

// Stores a result: the main set's points always; with a mesh the main
// meshes; slot `target` (1 to 20) gets the same whole set, without a mesh
// the points and an empty mesh; ShowMesh with a mesh, ShowMOLobes always. True when the mesh is too thin (both lobes
// below kFewMeshSegments): the caller shows kMeshTooThinMessage.
bool StoreCubeLobes(CubeLobeResult&& r, int target, SceneState& scene);

// The whole extraction on the session's parts, on the calling thread: reads
// the texts and the orbital position (-1: none chosen, nothing happens),
// extracts, stores into the main set (and slot MultiMOTargetWindow), and
// shows the too-thin message through `prompts`. False, changing nothing,
// when a text is not a number or the position is outside the cube set;
// `why` then says so.
bool ExtractCubeMOGrid4IsoSurface(const OrbitalState& o, std::string_view iso, std::string_view thick, int column,
                                  std::string_view crit, bool meshSurface, SceneState& scene, Prompts& prompts,
                                  std::string& why);

}  // namespace vx
