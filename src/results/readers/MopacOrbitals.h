#pragma once
// What the two MOPAC orbital readers share: the set of orbitals a listing
// gives, read whole before anything of the session changes, the run's method
// and charge, the AO label check against the molecule, and the last steps that
// hand a read set to the MO tables.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "results/readers/MopacText.h"

namespace vx {

struct Session;
struct Molecule;

// One listing's orbitals: NumAO orbitals per spin (alpha rows, then beta rows
// when Uhf), each with a coefficient per AO line, its eigenvalue (eV) and its
// label; First and LastAlpha the numbers of the first and last orbital listed.
struct MopacOrbitalSet {
    bool Uhf = false;
    int NumAO = 0, First = 0, LastAlpha = 0, Charge = 0;
    std::vector<std::vector<double>> Coef;
    std::vector<double> Energy;
    std::vector<std::string> Symmetry;
    std::vector<int> AtomRows;  // AO lines per model atom (1, 4 or 9)
    std::string Method;
    bool Pm7 = false;
};

// The method of the run from its "CALCULATION" line: PM6 for PM6 and PM7
// (PM7 prints d orbitals as PM6 does; `pm7` tells), AM1, MNDO and PM3 their
// own, PM3 for anything else.
std::string RunMethod(const std::vector<std::string_view>& lines, bool& pm7);

// The whole signed integer after the first "CHARGE=" (0 without one); a
// "CHARGE=" without a number fails on its line.
int RunCharge(const MopacLines& f);

// The AO labels of the `n` lines from `first` against the model, atom by atom
// in model order: as many lines as the grid code takes for the atom under
// `method` (1, 4 or 9), each with its orbital kind, the element and the atom
// number among the blank-separated words of its first `labelWidth` columns.
// Returns the lines per atom; a label that does not fit fails on its line.
// The caller makes sure the `n` lines exist.
std::vector<int> CheckLabels(const MopacLines& f, size_t first, size_t n, int labelWidth, const Molecule& m,
                             const std::string& method);

// The last steps of both readers, on a set read whole: the worksheet lines of
// the orbitals found, the MO tables replaced by the set, the element list,
// the charge (its "CHARGE= " line when not 0), the valence electron count for
// the HOMO, the method whose Slater exponents draw the lobes, and the viewer's
// menu item enabled unless an element symbol was not recognised.
void CommitMopacOrbitals(Session& s, MopacOrbitalSet&& got);

// An output without orbitals: the worksheet lines, the viewer's item disabled.
void NoMopacOrbitals(Session& s);

}  // namespace vx
