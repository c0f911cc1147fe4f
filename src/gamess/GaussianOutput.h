#pragma once
// Gaussian outputs: File > "Load New Gaussian Output ( *.out/*.log )" and the
// dispatch of ".out"/".log" files naming Gaussian. The version from the
// banner, every optimisation step as PDB/OptResults/Opt_<n>.pdb (the same
// step record the GAMESS loader writes), the energies, MP2 energies and
// forces of every step, the optimised (or else the last) geometry as the
// model and the long-format set, and the dipole moment.
//
// The whole output is parsed before anything changes: a table cut by the end
// of the file, a table number that cannot be read, a table other than the
// atoms the output states or with two atoms at one place, or a last "Dipole
// moment" line with nothing after it is reported and leaves the model and the
// step files as they were. The dipole is read from its labelled fields (X=,
// Y=, Z=, Tot=) however they are spaced. A dipole line of another layout or an
// MP2 energy that does not read is left unread with a warning line; the
// geometry loads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// One orientation table: its atoms. Rows of a Z-matrix dummy atom (atomic
// number -1) or of a periodic job's translation vector (-2) are no atoms and
// are left out; a ghost atom (0: basis functions without a nucleus) is an atom
// of the output, which "NAtoms=" counts, and is kept (element "X").
struct GaussianStep {
    size_t HeaderLine = 0;  // the table's header line (from 0)
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;  // Angstrom, as printed
    std::vector<size_t> Lines;    // the line of each atom (from 0)
    size_t Ghosts = 0;            // the atoms of atomic number 0
};

// Whether a row of atomic number `z` is an atom (not -1 or -2).
inline bool GaussianRowIsAtom(int z) { return z != -1 && z != -2; }

// Whether a line is the title of an orientation table ("Input orientation:",
// "Standard orientation:", "Z-Matrix orientation:"): the title alone on its
// line, in any case ("Forces in standard orientation:" is no such title).
bool IsGaussianTableTitle(std::string_view line, std::string_view title);

// A count of atoms an output states (line from 0): an "NAtoms=" line, or in
// an output without one, the formula of a "Stoichiometry" line (`Formula`:
// it counts the atoms that have a nucleus, no ghost atom).
struct GaussianAtomCount {
    size_t Line = 0;
    uint64_t Count = 0;
    bool Formula = false;
};

// Every "NAtoms=" line whose count reads as a whole number, in order; where
// the output has none, every "Stoichiometry" line whose formula reads.
std::vector<GaussianAtomCount> GaussianAtomCounts(const StringList& lines);
std::vector<GaussianAtomCount> GaussianAtomCounts(const std::vector<std::string_view>& lines);

// An orientation table is held to the count its output states for it (the
// first count after the header, else the last one before it) and holds no two
// atoms at one place. "" when it does; else the refusal naming the lines.
std::string GaussianTableProblem(const std::vector<GaussianAtomCount>& counts, const GaussianStep& table);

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
