#pragma once
// Display properties of the atoms (element properties and the radius of each
// style), the bounding box, and the centring and zoom of a freshly built
// molecule.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace vx {

struct Session;
struct Molecule;

void SetBallAndStickRadii(Session& s);
void SetCPKRadii(Session& s);
void SetStickRadii(Session& s);
// Every atom's radii and colour from its element's entries: a one-letter
// symbol as written, a two-letter symbol in mixed case or capitals ("Cl",
// "CL"); any other symbol takes the entries of "X". The display radius is the
// ball radius whatever the style; the colour is a reference to the element's.
void SetAtomPropertiesByElement(Session& s);

// Minimum and maximum of X, Y and Z: seeded with the first atom and widened by
// every further atom that is not a dummy atom "Du". Needs one atom at least.
struct CoordinateBox {
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
};
CoordinateBox FindMaxMinCoord(const Molecule& m);

// Runs `f` on each coordinate set beside the display coordinates that is
// valid: the stationary-point set, the long-format set and the alternative
// set. A change of the whole molecule is applied to each of them too, so a
// writer that prefers one of them writes what the view shows.
using CoordinateSetFn = std::function<void(std::vector<double>& x, std::vector<double>& y, std::vector<double>& z)>;
void ForEachValidSideSet(Session& s, const CoordinateSetFn& f);
// Subtracts (cx, cy, cz) from every point of each valid side set.
void ShiftSideSets(Session& s, double cx, double cy, double cz);
// Subtracts (cx, cy, cz) from every atom, from each valid side set and from
// the marker point.
void ShiftWholeMolecule(Session& s, double cx, double cy, double cz);

// Two atoms nearer each other than a thousandth of an angstrom (the model's
// coordinates keep three decimals) lie at one place: a reader's block that
// lists an atom twice. The first such pair (from 0; the smaller later atom,
// then its earlier partner) as (earlier, later); (0, 0) when no two are.
std::pair<size_t, size_t> CoincidentAtoms(const std::vector<double>& x, const std::vector<double>& y,
                                          const std::vector<double>& z);

void MoveToCenter(Session& s);
void SetAutoZoom(Session& s);

}  // namespace vx
