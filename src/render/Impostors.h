#pragma once
// Where on the screen a sphere or a capped cylinder can appear: the quad that
// the sphere and cylinder shaders cover with fragments, each of which then
// finds the exact surface along its own eye ray. Everything here is in eye
// coordinates (the eye at the origin looking down -Z) and in normalised
// device coordinates of the projection.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/SceneTransform.h"

namespace vx {

// Four corners (x, y) in normalised device coordinates, counter-clockwise.
using ScreenQuad = std::array<float, 8>;

// A projection with what the quads of one frame share worked out once: its
// four side planes (left, right, bottom, top) in eye coordinates, each with
// the length of its normal.
struct QuadProjection {
    explicit QuadProjection(const Mat4& p);
    Mat4 P;
    std::array<std::array<double, 4>, 4> Side{};
    std::array<double, 4> SideLength{};
    bool Orthographic = false;
    double NearD = 0, FarD = 0;  // a perspective's near and far distances along -z
};

// Whether the ball of radius r around eye point c lies wholly between the
// near and far planes of a plain perspective or orthographic projection
// (false for any other projection).
bool WithinDepthRange(const QuadProjection& projection, const std::array<double, 3>& c, double r);

// How far along a bond cylinder of radius r from its end, inside the sphere
// of radius `ball` around that end (`offset` from it), the cylinder lies
// wholly inside the sphere, side and cap, with a margin: an opaque sphere
// drawn there hides that length. 0 when none does.
double LengthInsideBall(double ball, double offset, double r);

// Where the eye rays of a projection start: the eye point (x, y, z, 1) in
// eye coordinates, through which every ray passes, or for a parallel
// projection (x, y, z, 0) with (-x, -y, -z) the rays' unit direction towards
// growing depth.
std::array<double, 4> EyePoint(const Mat4& projection);

// The quad of a sphere of radius r around eye point c: its projected
// bounding rectangle, or the whole view when the sphere reaches the eye's
// plane. False when nothing of it can show (wholly behind the near plane or
// beside the view).
bool SphereQuad(const Mat4& projection, const std::array<double, 3>& c, double r, ScreenQuad& quad);
bool SphereQuad(const QuadProjection& projection, const std::array<double, 3>& c, double r, ScreenQuad& quad);

// The quad of the cylinder of radius r from eye point a to eye point b,
// capped at both ends: a rectangle along the projected axis that holds both
// end spheres. False when nothing of it can show.
bool CylinderQuad(const Mat4& projection, const std::array<double, 3>& a, const std::array<double, 3>& b, double r,
                  ScreenQuad& quad);
bool CylinderQuad(const QuadProjection& projection, const std::array<double, 3>& a, const std::array<double, 3>& b,
                  double r, ScreenQuad& quad);

// What the hidden test below takes of a sphere: the bounds of its quad
// (x0, y0 to x1, y1 in device coordinates) and its eye-space centre and
// radius.
struct SphereBounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float cx = 0, cy = 0, cz = 0, r = 0;
};
// The bounds of the quad a SphereQuad gave.
inline SphereBounds BoundsOf(const ScreenQuad& q, const std::array<double, 3>& c, double r) {
    return {q[0], q[1], q[4], q[5], float(c[0]), float(c[1]), float(c[2]), float(r)};
}

// The one triangle (corners x, y in device coordinates) that holds the whole
// image of the sphere `s` stands for: equilateral, about the middle of the
// image, around the circle that holds it (pixelsX, pixelsY: pixels per
// device unit, which may differ). False where the right triangle holding the
// sphere's quad (twice the quad's area) would be smaller, as for an image
// drawn out near the edge of a wide view, or where the sphere reaches the
// eye's plane.
bool SphereTriangle(const QuadProjection& projection, const SphereBounds& s, float pixelsX, float pixelsY,
                    std::array<float, 6>& corners);

// What is gathered of a bond cylinder: the four corners (x, y) of its quad
// in device coordinates, the two eye-space ends and the radius, then the
// colour.
constexpr int kCylinderRecordFloats = 8 + 3 + 3 + 1 + 4;

// Marks the gathered opaque spheres and cylinders that no pixel of the frame
// can show, because nearer spheres of the same set cover every pixel centre
// of their quad (one sample per pixel, at its centre, as the shaders see
// it). A sphere a few pixels wide
// stands in as an occluder by the depth of its own surface (a little
// shrunk) at each pixel centre it covers; a larger one by the square
// inscribed in its cross section through the centre facing the eye, at the
// centre's depth: the eye ray through any point of that square meets the
// sphere's surface nearer still. These depths go into a grid over the
// viewport (x, y, width, height in window pixels) that keeps, per pixel
// centre, the nearest one. A small sphere is hidden at a pixel where the
// grid holds a depth nearer than its own surface there, a larger one where
// it holds one nearer than its nearest point; a cylinder where the grid is
// nearer than its nearest point; an object is hidden when it is at every
// pixel its quad touches. Drawing the others alone with the depth test
// gives the same picture. Marks nothing when the projection is not a plain
// perspective or orthographic one. The cylinders come as records of
// kCylinderRecordFloats floats each.
//
// `scratch` is kept between calls. A second call in the same frame (the same
// projection and viewport) with more spheres appended passes the count the
// first one returned as `spheresInGrid`: those spheres are already in the
// grid and keep their marks, only the ones after them are added and tested,
// and every cylinder is tested. Returns the number of spheres now in the
// grid (0 when it marked nothing). The work is shared by `threads` threads
// (0: the processors this process may use); the marks are the same for any
// number. With `testCylinders` false no cylinder is marked (each is drawn).
struct HiddenTestScratch {
    std::vector<float> Grid;  // per pixel, the nearest occluding depth
    // Per sphere: the pixels its quad touches, the pixels it covers as an
    // occluder and at which depth (for a small sphere, by its own surface).
    struct Cells {
        int32_t I0, I1, J0, J1;      // tested; I0 > I1 when none
        int32_t OI0, OI1, OJ0, OJ1;  // covered; OI0 > OI1 when none
        float Depth;                 // the square's depth (a small sphere covers by its own surface)
        uint8_t Small;
    };
    std::vector<Cells> Spheres;
    std::vector<uint32_t> Order, Buckets;  // the occluders nearest first
    int Width = 0, Height = 0;
};
size_t MarkHiddenImpostors(const Mat4& projection, const std::array<int, 4>& viewport,
                           const std::vector<SphereBounds>& spheres, std::span<const float> cylinderRecords,
                           std::vector<uint8_t>& sphereHidden, std::vector<uint8_t>& cylinderHidden,
                           HiddenTestScratch& scratch, size_t spheresInGrid = 0, int threads = 0,
                           bool testCylinders = true);

// How often a frame's cylinders go through the hidden test. Testing costs a
// look at the grid for every cylinder, and pays only where the spheres hide
// a fair share of them: thin spheres, as in stick, hide almost none. After a
// test that hid fewer than one in twenty of the cylinders, the next
// kCylinderTestRest frames draw theirs untested (all drawn, the picture the
// same); then they are tested again.
struct CylinderTestPace {
    static constexpr int kCylinderTestRest = 7;
    int Rest = 0;
    // Whether this frame's cylinders are tested.
    bool Due() const { return Rest == 0; }
    // A frame whose cylinders went untested.
    void Skipped() {
        if (Rest > 0) --Rest;
    }
    // A frame whose test hid `hidden` of `tested` cylinders.
    void Tested(size_t hidden, size_t tested) { Rest = hidden * 20 < tested ? kCylinderTestRest : 0; }
};

}  // namespace vx
