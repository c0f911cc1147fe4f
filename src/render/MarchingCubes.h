#pragma once
// Metaballs polygonised by marching cubes: the edge and triangle tables, the
// grid of field values over the cube from -1 to 1 and the walk over its
// cubes that hands out the triangles of the iso surface (field = 1).
//
// Cube corners 0-3 are one face in cyclic order, corners 4-7 the opposite
// face with corner c + 4 opposite corner c; edges 0-3 join corners 0-1, 1-2,
// 2-3, 3-0, edges 4-7 join 4-5, 5-6, 6-7, 7-4 and edges 8-11 join 0-4, 1-5,
// 2-6, 3-7. A case index has bit c set when corner c lies below the iso
// level.
#include <array>
#include <cmath>
#include <vector>

namespace vx {

struct TGLCoord {
    float X = 0, Y = 0, Z = 0;
};

// A grid point: its place and the field value there (16 bytes, place first).
struct GridPoint {
    TGLCoord P;
    float Value = 0;
};

struct Metaball {
    float Radius = 0, X = 0, Y = 0, Z = 0;
};

// EdgeTable[case]: bit e set exactly when the corners of edge e lie on
// different sides of the iso level.
extern const std::array<int, 256> EdgeTable;
// TriangleTable[case]: up to five triangles as edge triples, ended by -1.
extern const int TriangleTable[256][16];
// The corners an edge joins, in the edge's order.
extern const int EdgeCorners[12][2];

// TForm163.Interpolate: where the iso level 1 crosses the edge from C1 (value
// V1) to C2 (value V2). An infinite value (a grid point at a ball centre)
// takes the limit of the formula: the crossing lies at the other end.
TGLCoord Interpolate(const TGLCoord& c1, const TGLCoord& c2, float v1, float v2);

// The field of the five balls, the grid it is sampled on and the cubes.
// The grid is sized once for the finest grid (51 x 51 x 51 points); a
// coarser one uses its leading part, so nothing is allocated afterwards.
class MetaballField {
public:
    static constexpr int kMaxGrid = 50;
    MetaballField();

    // TForm163.InitGrid: grid point (i, j, k), i, j, k = 0..n, at
    // (2i/n - 1, 2j/n - 1, 1 - 2k/n). n is clamped to 1..50.
    void InitGrid(int n);
    int GridSize() const { return n_; }
    const GridPoint& At(int i, int j, int k) const { return grid_[Index(i, j, k)]; }

    // The balls' places at clock t (ball 1 never moves).
    void MoveBalls(int t);
    // The field at every grid point: the sum of Radius^2 / distance^2 over the
    // balls, in double precision, stored as float; infinite at a centre.
    void Evaluate();
    static double FieldAt(const std::array<Metaball, 5>& balls, double x, double y, double z);

    // Walks the cubes (i outermost, then j, then k) and calls
    // emit(a, b, c) for each triangle of the iso surface, in table order.
    template <class Emit>
    void Polygonise(Emit&& emit) const;

    std::array<Metaball, 5> MetaBall;

private:
    static constexpr int kSide = kMaxGrid + 1;
    static int Index(int i, int j, int k) { return (i * kSide + j) * kSide + k; }
    std::vector<GridPoint> grid_;
    int n_ = 0;
};

// The five balls at their start: radius 0.3 at (0.5, 0, 0), 0.22 at
// (0, 0.1, 0), 0.25 at (0, 0, 0.3), 0.2 at (-0.4, 0, 0.1), 0.1 at (0.1, 0, -0.5).
std::array<Metaball, 5> InitialMetaballs();

template <class Emit>
void MetaballField::Polygonise(Emit&& emit) const {
    // Cube corner c at grid offset (di, dj, dk).
    static constexpr int kOffset[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                          {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
    int cornerStep[8];
    for (int c = 0; c < 8; ++c) cornerStep[c] = Index(kOffset[c][0], kOffset[c][1], kOffset[c][2]);
    TGLCoord points[12];
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j)
            for (int k = 0; k < n_; ++k) {
                const GridPoint* base = &grid_[Index(i, j, k)];
                int cube = 0;
                for (int c = 0; c < 8; ++c)
                    if (base[cornerStep[c]].Value < 1.0f) cube |= 1 << c;
                const int edges = EdgeTable[cube];
                if (edges == 0) continue;
                for (int e = 0; e < 12; ++e)
                    if (edges & (1 << e)) {
                        const GridPoint& a = base[cornerStep[EdgeCorners[e][0]]];
                        const GridPoint& b = base[cornerStep[EdgeCorners[e][1]]];
                        points[e] = Interpolate(a.P, b.P, a.Value, b.Value);
                    }
                const int* row = TriangleTable[cube];
                for (int t = 0; row[t] != -1; t += 3) emit(points[row[t]], points[row[t + 1]], points[row[t + 2]]);
            }
}

}  // namespace vx
