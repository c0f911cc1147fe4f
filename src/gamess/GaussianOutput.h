#pragma once
// Gaussian outputs: File > "Load New Gaussian Output ( *.out/*.log )" and the
// dispatch of ".out"/".log" files naming Gaussian. The version from the
// banner, every optimisation step as PDB/OptResults/Opt_<n>.pdb (the same
// step record the GAMESS loader writes), the energies, MP2 energies and
// forces of every step, the optimised (or else the last) geometry as the
// model and the long-format set, and the dipole moment.
//
// The whole output is parsed before anything changes: a table cut by the end
// of the file, a number that cannot be read or a last "Dipole moment" line
// with nothing after it is reported and leaves the model and the step files
// as they were.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// One orientation table.
struct GaussianStep {
    size_t HeaderLine = 0;  // the table's header line (from 0)
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;  // Angstrom, as printed
};

// An "NAtoms=" line of an output (from 0) and the count after it.
struct GaussianAtomCount {
    size_t Line = 0;
    uint64_t Count = 0;
};

// Every "NAtoms=" line whose count reads as a whole number, in order.
std::vector<GaussianAtomCount> GaussianAtomCounts(const StringList& lines);
std::vector<GaussianAtomCount> GaussianAtomCounts(const std::vector<std::string_view>& lines);

// An orientation table (header line `header`, from 0) is held to the count
// its output states for it: the first "NAtoms=" line after the header, else
// the last one before it. "" when the table's `rows` agree or the output
// states no count; else the refusal naming both lines and both counts.
std::string GaussianTableCountProblem(const std::vector<GaussianAtomCount>& counts, size_t header, size_t rows);

// What the geometry reader finds in an output, in memory.
struct GaussianGeometry {
    StringList Notes;             // worksheet lines up to the step files, in order
    bool Located = false;         // a geometry was found (else "Warning: No stationary point found")
    bool InputOrientation = true; // the tables read: input (true) or standard orientation
    std::string StationaryText;   // the last "Stationary point found! : Line n" (empty when none)
    StringList Energy, Mp2, MaxForce, RmsForce;  // per step, as printed (MP2 in the general format)
    std::vector<GaussianStep> Steps;  // the tables kept, in order
    std::string Error;            // a table that cannot be read, naming its line; no steps then
};

// The geometry reader on the lines of an output: the orientation tables
// chosen by `inputOrientation` (the Preferences pair), the stationary-point
// search with its fallbacks, the energies and forces, and the tables kept as
// steps (the last table dropped unless the run located no stationary point
// and an energy follows it, the "Entering Link 1" rule; for a trajectory the
// tables a step summary follows, with their energies; an output with a single
// table of the other orientation only reads that table). `oldOutput`: the
// Gaussian 90/94 columns. With `verbose` the notes hold every energy.
GaussianGeometry ParseGaussianGeometry(const StringList& lines, bool inputOrientation, bool oldOutput, bool verbose);

// The loader: reads CurrentFileName.
void LoadGaussian(Session& s);
// The menu item: its own dialog, then the loader.
void LoadNewGaussianClick(Session& s);

}  // namespace vx
