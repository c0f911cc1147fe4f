#pragma once
// The geometry report of one molecule, or the differences of two molecules
// that the model holds side by side (atoms 1..FirstMaxAtmNum the 1st, the
// following ones the 2nd): every bond length, bond angle and dihedral angle
// along the bonds of the 1st molecule, measured in both. The atoms of the 2nd
// molecule are paired with those of the 1st by proximity or by position
// (connectivity); everything is named in the 1st molecule's numbering.
#include <array>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Molecule;
struct Session;

// Ordered pairs (i, j) of atom indices (from 0), i of the 1st molecule, j of
// the 2nd; pair k is First[k], Second[k].
struct AtomPairs {
    std::vector<int> First, Second;
};

enum class PairVerdict { Accepted, TooMany, TooFew };

struct PairResult {
    AtomPairs Pairs;
    PairVerdict Verdict = PairVerdict::Accepted;
};

// By connectivity: (i, i + F) for i = 0..F-1, refused as too few when the 2nd
// molecule has fewer than F atoms. By proximity: every (i, j), i outer, j
// inner and ascending, closer than `threshold`; accepted only as a one-to-one
// pairing of every atom of the 1st molecule (an atom with two partners, or
// more than F pairs, is "too many"; otherwise a shortfall is "too few").
PairResult BuildAtomPairs(const Molecule& m, bool byConnectivity, double threshold);

// Nine rows by MaxAtmNum columns, laid out like ConRec: column a of a 1st
// molecule atom holds its own record; the column of its partner s(a) holds
// s(a) + 1 and the bonds of a translated through the pairs. Every other
// column is zero. `pairs` must be an accepted list.
using ConnectivityTable = std::array<std::vector<int>, 9>;
ConnectivityTable BuildMappedConRec(const Molecule& m, const AtomPairs& pairs);

// One kind of internal coordinate: per entry its atoms (numbers from 1 in the
// 1st molecule; 2, 3 or 4 of them, unused slots 0) and its value in the 1st
// molecule, and the values in the 2nd, entry by entry. Values are rounded to
// 15 significant digits; lengths in Angstrom, angles in degrees.
struct InternalCoordinates {
    std::vector<std::array<int, 4>> Atoms;
    std::vector<double> First, Second;
};

// Walks the pairs in order and, at every level, the partner rows 1 to 8: an
// entry is pair -> row k (-> row l (-> row m)). Every bond, angle and
// dihedral therefore appears twice, once from each end. An entry that is not
// defined in either molecule (coincident atoms, a collinear triple) is left
// out of both lists.
InternalCoordinates ListBonds(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& table);
InternalCoordinates ListBondAngles(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& table);
InternalCoordinates ListDihedralAngles(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& table);

// What the report's head and lines need besides the lists.
struct GeometryReportHead {
    bool Information = false;     // one molecule's values only (the "Geometric Information" flow)
    bool ByConnectivity = false;  // the pairing method
    std::string FirstFile, SecondFile;
};

struct GeometryReport {
    StringList Lines;
    bool Bonds = false, Angles = false, Dihedrals = false;  // sections written
    bool Complete() const { return Bonds && Angles && Dihedrals; }
};

// The report: a section is written only when the 2nd molecule's list has at
// least the entries of the 1st; the head goes with the bond section.
// `elements` gives each atom's symbol (index = number - 1).
GeometryReport ComposeGeometryReport(const GeometryReportHead& head, const std::vector<std::string>& elements,
                                     const InternalCoordinates& bonds, const InternalCoordinates& angles,
                                     const InternalCoordinates& dihedrals);

// A path as the report shows it: longer than 65 characters, "..." and its
// last 65.
std::string ShownReportPath(const std::string& path);

// A difference of two angles brought into -180..180 when 180 < |d| <= 360.
double WrappedAngleDifference(double first, double second);

// Utilities > Geometric Comparison > "Geom. Diff. ..." and "Load and Dump":
// pairs, lists, the report, and the save dialog when all three sections were
// written; otherwise the messages and "### Geometry Comparison : Failed".
void DumpGeometry(Session& s);

}  // namespace vx
