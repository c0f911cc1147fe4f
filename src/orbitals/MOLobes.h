#pragma once
// The lobes of an evaluated orbital as the main view draws them: the grid
// points whose amplitude lies in a thin band above the isovalue (positive
// lobe) or in the mirrored band below minus the isovalue (negative lobe),
// and on request a wire mesh joining the points of a lobe that lie between
// 1.7 and criterion / 10 grid steps apart.
#include <string_view>

namespace vx {

class Log;
struct BoxGrid;
struct LobeSet;
struct SceneState;

// The viewer's "Mesh Criterion" bar: 20 to 30 tenths of a grid step.
inline constexpr int kMeshCriterionMin = 20, kMeshCriterionMax = 30;

// Fills the lobe arrays of `scene` from `grid` (x index slowest, z fastest;
// both band tests strict) and sets ShowMOLobes. With `meshSurface` it also
// fills both meshes: every pair (p, q > p) of a lobe's points, p ascending,
// then q ascending, whose squared distance lies strictly between
// (1.7 h)^2 and (criterion / 10 h)^2, p as the first end; and it sets
// ShowMesh. Without it the meshes, their counts and ShowMesh stay as they
// were. `meshCriterion` is clamped to the bar's range.
//
// An isovalue or thickness text that is not a number is refused with a
// worksheet line and changes nothing. The call runs as one piece (the
// viewer may run it on a worker while its buttons are disabled).
bool ExtractMOLobePoints(const BoxGrid& grid, std::string_view isovalueText, std::string_view thicknessText,
                         int meshCriterion, bool meshSurface, SceneState& scene, Log& log, int threads = 0);

// The same into any lobe set, raising no flag: its points always, its
// meshes only with `meshSurface`; false, `out` untouched, on a text that is
// not a number.
bool ExtractLobeSet(const BoxGrid& grid, std::string_view isovalueText, std::string_view thicknessText,
                    int meshCriterion, bool meshSurface, LobeSet& out, Log& log, int threads = 0);

}  // namespace vx
