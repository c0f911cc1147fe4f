#pragma once
// Isosurfaces of the loaded density and potential grids as point sets (with
// an optional wire mesh of near points), and the electrostatic potential
// coloured onto the molecular surface. The "ElDens & ElPot Viewer" calls
// these; none of them repaints.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Molecule.h"

namespace vx {

struct Session;

inline constexpr double kIsoBohrToAngstrom = 0.529177249;

// The colours of the potential on the surface, most negative band first.
extern const std::array<RGBA, 10> SESPotentialColors;

// Every pair (a, b), a < b, a ascending then b ascending, whose distance d
// satisfies lower < d < upper (Angstrom). Found through a cell grid; the list
// and its order equal those of testing every pair.
std::vector<std::pair<int, int>> NearPointPairs(const std::vector<double>& x, const std::vector<double>& y,
                                                const std::vector<double>& z, double lower, double upper,
                                                int threads = 0);

// The band (1..10) of a vertex potential t on the scale spread by MinPot <= 0
// <= MaxPot; 0 for a potential of exactly 0 (no colour).
int SESPotentialBand(double t, double minPot, double maxPot);

// The density grid points with iso < v < iso + thickness, x index slowest,
// z fastest, in Angstrom, into the isosurface arrays of s.Scene.Styles
// (IsoDensAsMesh is the "points found" flag the drawing reads). With
// `meshSurface` the points 0.17 < d < 0.4 Angstrom apart are joined and
// ShowIsoDensMesh set; without it the earlier mesh stays. The density is
// the cube or punch grid when one is loaded, else the grid box of the last
// density evaluation. A text that is not a number, or a grid not holding
// its point count, is refused with a worksheet line and changes nothing.
bool ExtractIsoDens(Session& s, std::string_view isoText, std::string_view thicknessText, bool meshSurface);

// The same for the potential grid, with a positive band (iso, iso + t) and
// a negative one (-(iso + t), -iso); IsoPotAsMesh and IsoPotBothSigns are
// the positive and negative "found" flags. An empty set keeps its earlier
// points (count 0) and, when meshing, gets no segment.
bool ExtractIsoPot(Session& s, std::string_view isoText, std::string_view thicknessText, bool meshSurface);

// Colours every surface vertex by the potential at the lower corner of its
// grid cell (open bounds on each axis) and joins the vertices closer than
// 0.4 Angstrom by segments (SESTriangle* arrays). A vertex outside the grid
// or on a grid plane stops the mapping with a warning and the per-axis
// counts; the earlier colours and segments stay. True when mapped.
bool MapElPotOntoSES(Session& s);

}  // namespace vx
