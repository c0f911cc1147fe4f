#pragma once
// The coordinate sets of the model. Beside the display coordinates (AtomX..,
// what the view shows and edits change) a model may carry the stationary
// point of a computation (StationaryX.., HasStationaryPoint) and the
// coordinates exactly as a loader read them (LongX.., LongCoordsValid).
// Writers of coordinate files and of job inputs take the full-precision set
// that applies by one rule, here.
#include <cstddef>
#include <vector>

namespace vx {

struct Molecule;

enum class CoordinateSet { Display, Long, Stationary };

// Three coordinate arrays of one set, each holding MaxAtmNum entries.
struct CoordinateArrays {
    CoordinateSet Set = CoordinateSet::Display;
    const std::vector<double>* X = nullptr;
    const std::vector<double>* Y = nullptr;
    const std::vector<double>* Z = nullptr;
    double x(size_t i) const { return (*X)[i]; }
    double y(size_t i) const { return (*Y)[i]; }
    double z(size_t i) const { return (*Z)[i]; }
};

// True when the stationary-point (resp. long-format) set counts: its flag is
// set and each of its arrays holds MaxAtmNum entries.
bool StationarySetUsable(const Molecule& m);
bool LongSetUsable(const Molecule& m);

// The preference rule of the coordinate writers: the stationary-point set,
// else the long-format set, else the display coordinates.
CoordinateArrays PreferredCoordinates(const Molecule& m);
// The rule of the GAMESS input decks: the long-format set, else the
// stationary-point set, else the display coordinates.
CoordinateArrays DeckCoordinates(const Molecule& m);
// The display coordinates AtomX, AtomY, AtomZ.
CoordinateArrays DisplayCoordinates(const Molecule& m);

}  // namespace vx
