#pragma once
// The lobes of one orbital as the views draw them: the points of the
// positive and the negative lobe and, when an extraction built one, a mesh of
// short segments per lobe. The main view draws the main set
// (SceneState::Lobes); each of the twenty thumbnails of the MO multi display
// draws its slot set (SceneState::MultiMOLobes). All coordinates are Angstrom
// in the molecule's frame.
//
// The fourteen parts carry the names the viewers use for the main set;
// slot n's parts are the same fields of MultiMOLobes[n - 1].
//
// What holds, whoever writes:
// 1. The three point arrays of a lobe have one length, its number of points.
// 2. Every point is a node of the grid the writer scanned; no node occurs
//    twice in a lobe or in both lobes.
// 3. The segment counts count segments; the mesh rows hold at least that
//    many entries, and entries beyond the count are never drawn or copied.
// 4. Both ends of a segment are two distinct points of the same lobe.
// 5. The mesh changes only when a writer builds a mesh.
// 6. A slot set filled by an extraction equals the main set it left.
// Points come in the writer's scan order and segments by first end, then
// second end; no reader depends on the order.
//
// Every change goes through the four operations below, which also give the
// set a new Generation, so a drawer that keeps vertices on the GPU uploads
// them once per change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

// A new, never repeated generation number (0 is never handed out).
uint64_t NextLobeGeneration();

struct LobeSet {
    std::vector<double> LobePlusX, LobePlusY, LobePlusZ;
    std::vector<double> LobeMinusX, LobeMinusY, LobeMinusZ;
    // [end][segment]: row 0 the first end, row 1 the second end.
    std::array<std::vector<double>, 2> MeshPlusX, MeshPlusY, MeshPlusZ;
    std::array<std::vector<double>, 2> MeshMinusX, MeshMinusY, MeshMinusZ;
    int MeshPlusCount = 0, MeshMinusCount = 0;
    uint64_t Generation = 0;

    size_t PlusPoints() const { return LobePlusX.size(); }
    size_t MinusPoints() const { return LobeMinusX.size(); }

    // 1. Replace a lobe's points (three arrays of one length).
    void ReplacePlusPoints(std::vector<double> x, std::vector<double> y, std::vector<double> z);
    void ReplaceMinusPoints(std::vector<double> x, std::vector<double> y, std::vector<double> z);
    // 2. Replace a lobe's mesh: rows of at least `count` entries; the count
    //    is clamped to the shortest row.
    using Rows = std::array<std::vector<double>, 2>;
    void ReplacePlusMesh(Rows x, Rows y, Rows z, int count);
    void ReplaceMinusMesh(Rows x, Rows y, Rows z, int count);
    // 3 and 4. Copy a whole set (main to slot, slot to main): the counts, the
    // mesh rows up to the counts, the point arrays.
    void CopyFrom(const LobeSet& other);
};

// The twenty thumbnails of the MO multi display.
inline constexpr int kMultiMOSlots = 20;

}  // namespace vx
