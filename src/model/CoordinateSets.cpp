/*
 * Chooses which of a model's coordinate sets a writer reads and returns pointers into the
 * Molecule, not copies, so the result must not outlive the model and shows later changes to it.
 */
#include "model/CoordinateSets.h"

#include "model/Molecule.h"

namespace vx {

namespace {

// A negative count is taken as 0, which only empty arrays match; with n = 10, an array of 9 or 11
// entries fails.
bool Holds(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int n) {
    const size_t count = n < 0 ? 0 : size_t(n);
    return x.size() == count && y.size() == count && z.size() == count;
}

}  // namespace

bool StationarySetUsable(const Molecule& m) {
    return m.HasStationaryPoint && Holds(m.StationaryX, m.StationaryY, m.StationaryZ, m.MaxAtmNum);
}

bool LongSetUsable(const Molecule& m) { return m.LongCoordsValid && Holds(m.LongX, m.LongY, m.LongZ, m.MaxAtmNum); }

CoordinateArrays PreferredCoordinates(const Molecule& m) {
    if (StationarySetUsable(m))
        return {CoordinateSet::Stationary, &m.StationaryX, &m.StationaryY, &m.StationaryZ};
    if (LongSetUsable(m)) return {CoordinateSet::Long, &m.LongX, &m.LongY, &m.LongZ};
    return DisplayCoordinates(m);
}

// Differs from PreferredCoordinates only when both full-precision sets are usable: the long-format
// set then wins.
CoordinateArrays DeckCoordinates(const Molecule& m) {
    if (LongSetUsable(m)) return {CoordinateSet::Long, &m.LongX, &m.LongY, &m.LongZ};
    if (StationarySetUsable(m))
        return {CoordinateSet::Stationary, &m.StationaryX, &m.StationaryY, &m.StationaryZ};
    return DisplayCoordinates(m);
}

CoordinateArrays DisplayCoordinates(const Molecule& m) {
    return {CoordinateSet::Display, &m.AtomX, &m.AtomY, &m.AtomZ};
}

}  // namespace vx
