#pragma once
// The wire styles as geometry: which variant the "Wire" items and the
// trapezoidal-quad item select, and the coloured line segments (and surface
// points) each variant draws, in drawing order. The GL pass hands the arrays
// to OpenGL as they are; tests read them.
#include <array>
#include <string>
#include <vector>

#include "model/Molecule.h"

namespace vx {

struct Session;

enum class WireVariant { None, Plain, TrapezoidalQuad, DottedSurface, Rainbow, Chain, SecondaryStructure };

// The first variant whose item is checked, in the order Plain, trapezoidal
// quads (only with more than two peptide units), dotted surface, rainbow,
// chain, secondary structure; None when no item applies.
WireVariant ActiveWireVariant(const Session& s);

// Line segments with a colour per vertex (both ends of a segment carry the
// same colour), plus points of one colour. The vectors keep their capacity
// between frames.
struct WireGeometry {
    std::vector<float> Vertex;  // x, y, z per vertex; two vertices per segment
    std::vector<float> Color;   // r, g, b, a per vertex
    std::vector<float> Points;  // x, y, z per point
    RGBA PointColor{1, 1, 1, 1};
    int SegmentCount() const { return int(Vertex.size() / 6); }
    int PointCount() const { return int(Points.size() / 3); }
    // Colour of segment k.
    RGBA SegmentColor(int k) const;
    void Clear() {
        Vertex.clear();
        Color.clear();
        Points.clear();
    }
};

// Fills g with what variant v draws for the current model (g is cleared first).
void BuildWireGeometry(const Session& s, WireVariant v, WireGeometry& g);

// Colour of chain j (from 0) of the chain wire and the index (0..9) of its
// visibility flag in the scene state's ChainVisible; the rest after the last chain
// is index 9, white.
const RGBA& ChainWireColor(int chain);
int ChainVisibleIndex(int chain);

// The rainbow band (0..6) of bond b among `bondCount` bonds.
int RainbowBand(int b, int bondCount);

// Number of peptide units of the trapezoidal-quad representation.
int TQUnitCount(const Molecule& m);

}  // namespace vx
