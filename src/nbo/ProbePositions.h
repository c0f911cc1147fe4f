#pragma once
// Where the probe atom goes: the three ways of placing it around a molecular
// surface, as ordered lists of points (Angstrom). Point k of a list becomes
// input k of a probe input set.
#include <array>
#include <vector>

namespace vx {

using ProbePoint = std::array<double, 3>;

// The arithmetic mean of the first `count` vertices.
ProbePoint VertexCentroid(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                          int count);

// One point per vertex on the surface expanded about `centroid` by `ratio`
// (sign kept): c + ratio * (v - c). Computed as v * ratio less the shift of
// the scaled centroid, so a ratio of 1 lands on the vertices.
std::vector<ProbePoint> ExpandedSurfacePoints(const std::vector<double>& x, const std::vector<double>& y,
                                              const std::vector<double>& z, int count, const ProbePoint& centroid,
                                              double ratio);

// `count` points evenly along the ray from the origin through the vertex
// position `u`, from minRatio * u to (1 + maxRatio) * u: point k (from 0) is
// minRatio * u + k * ((1 - minRatio) * u + maxRatio * u) / (count - 1).
// `count` must be at least 2.
std::vector<ProbePoint> ExpansionDirectionPoints(const ProbePoint& u, double minRatio, double maxRatio, int count);

// `count` points evenly from `from` to `to`, both ends included. `count`
// must be at least 2.
std::vector<ProbePoint> LinePoints(const ProbePoint& from, const ProbePoint& to, int count);

}  // namespace vx
