#pragma once
// The transforms of the main view's frame in plain arithmetic: 4 x 4
// column-major matrices as OpenGL keeps them, the camera with the view
// rotation, and the projection. The picking on the CPU and the impostor
// arrays use them to see the scene exactly as the drawing does.
#include <array>

#include "render/ViewMath.h"

namespace vx {

struct Mat4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double operator()(int row, int col) const { return m[size_t(4 * col + row)]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 TranslateMatrix(double x, double y, double z);
Mat4 ScaleMatrix(double x, double y, double z);
// A turn of `degrees` about the unit axis (x, y, z), as glRotate builds it.
Mat4 RotateMatrix(double degrees, double x, double y, double z);

// The model-view matrix of the frame: the camera, then the view rotation.
Mat4 ViewModelMatrix(const ViewState& v);
// The projection matrix of the view (identity for an invalid projection).
Mat4 ProjectionMatrix(const Projection& p);

// The image of the point (x, y, z, 1).
std::array<double, 4> Transform(const Mat4& a, double x, double y, double z);

}  // namespace vx
