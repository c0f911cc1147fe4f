#pragma once
// Which orbital lobe points can change a pixel of a frame, worked out on the
// CPU so that the software renderer draws only those.
//
// The rasteriser covers a point of whole size s with the pixels whose centres
// lie in the s x s square around it. Vertex rounding inside the renderer
// moves these edges by far less than `kEdgeSlack` pixels, so each point has
// pixels it certainly covers (centres inside by that slack) and
// pixels it may cover (centres outside by less). Depths are window depths;
// two fragments are told apart only when they differ by more than the depth
// margin (far more than the renderer's rounding and the depth buffer's step),
// so the result holds whatever the renderer does with nearly equal depths.
//
// A point is left out only when every pixel it may cover, all inside the
// viewport, already holds (or will hold) a depth nearer by the margin from a
// point that certainly covers it: its fragments all
// fail the depth test (GL_LESS or GL_LEQUAL, depth writes on), so drawing the
// rest alone gives the same picture and the same depth buffer.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/SceneTransform.h"

namespace vx {

inline constexpr double kEdgeSlack = 1.0 / 32;

// The frame as the renderer sees it: matrices, viewport (x, y, width,
// height) and depth range, and the depth buffer's bits.
struct LobeRaster {
    Mat4 ModelView, Projection;
    std::array<int, 4> Viewport{};
    double DepthNear = 0, DepthFar = 1;
    int DepthBits = 24;
    // The smallest window depth difference trusted to order two fragments
    // whose clip z and w sum terms of at most `spread` times w.
    double DepthMargin(double spread) const;
};

// Scratch kept between frames so that a frame allocates nothing once grown.
struct LobeCullScratch {
    std::vector<float> Window;  // per vertex: x, y (pixels from the viewport's corner), depth; NaN when unusable
    std::vector<float> Nearest;  // per pixel: the nearest certain depth
    std::vector<uint8_t> Shown;  // per point, in the order walked: whether it shows
    std::vector<uint8_t> Marks;               // per point index: whether it shows
    std::vector<int32_t> Cells;               // per point: its one cell, or -1
};

// An order of points (x, y, z each) that keeps near points near in the list
// (by the interleaved bits of their coordinates), for walking them with
// few cache misses: order[k] is the index of the k-th point.
void SpatialOrder(std::span<const float> xyz, std::vector<uint32_t>& order);

// Opaque points of whole size `size` drawn run after run (each run x, y, z
// per point; points of one run alike, so their order within it does not
// matter): `keep[k]` receives, ascending, the indices of run k's points that
// can change a pixel. When `orders[k]` is not empty, run k lists its points in
// that order (orders[k][p] the index of its p-th point). `threads` <= 0
// takes the machine's cores.
void KeepVisiblePoints(const LobeRaster& r, std::span<const std::span<const float>> runs,
                       std::span<const std::span<const uint32_t>> orders, int size,
                       std::vector<std::vector<uint32_t>>& keep, LobeCullScratch& scratch, int threads = 0);

}  // namespace vx
