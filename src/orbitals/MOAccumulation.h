#pragma once
// A molecular orbital on the grid box: each atom adds, at every box point
// within m - 1 steps of its grid point, the sum of its AO tables times their
// coefficients, mirrored from the one tabulated octant with the sign of each
// AO's symmetry. No Slater function is evaluated here.
//
// The walk is table-driven: an atom's share is a list of AO terms (table,
// coefficient, the axes in which the AO is odd, the axes on which it
// vanishes), so every basis with octant tables can hand its atoms to it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbitals/GridBox.h"
#include "orbitals/SlaterTables.h"

namespace vx {

class Log;
struct Molecule;
struct OrbitalState;

// Axis bits.
inline constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4;

// One AO of an atom as the walk takes it. A term is not added where an odd
// axis has offset 0, nor where every axis of `VanishOn` has offset 0
// (d(x2-y2) on the z axis, d(z2) at the nucleus, a Cartesian xx wherever x
// is 0): the AO is zero there.
struct AOTerm {
    const double* Table = nullptr;  // M^3 values, [i][j][k] with k fastest
    double Coef = 0;
    uint8_t Odd = 0;
    uint8_t VanishOn = 0;
};
AOTerm MakeAOTerm(AOKind kind, const TGridBoxArray& table, double coef);

// One atom's share: its grid point and its AO terms in column order (49 for
// a MINI atom of thallium to radon, the most of any basis walked here).
inline constexpr int kMaxAOTerms = 49;
struct AtomShare {
    int IX = 0, IY = 0, IZ = 0;
    int Count = 0;
    std::array<AOTerm, kMaxAOTerms> Terms{};
};

// Adds the shares, in their order, into `box` (tables of m points per axis).
// Every point receives each atom's terms in column order after those of the
// atoms before it, whatever the number of threads: the box is cut into
// x-slabs and each worker walks every atom for its own slab. The caller
// guarantees that every share's cube lies inside the box.
void AccumulateAtomShares(BoxGrid& box, int m, std::span<const AtomShare> shares, int threads = 0);

// The symbol rows of the accumulators and the d list. Symbols are compared
// exactly: a one-letter symbol in capitals, a two-letter one in capitals or
// as a capital and a lower-case letter.
bool ContainsDOrbital(std::string_view symbol);
bool InSemiEmpSPRow(std::string_view symbol);      // AddSemiEmpMOSP
bool InSemiEmpPM6SPRow(std::string_view symbol);   // AddSemiEmpMOPM6SP
bool InSemiEmpPM6SPDRow(std::string_view symbol);  // AddSemiEmpMOPM6SPD

// What the accumulators read and the shares they make.
struct MOAccumulation {
    const AOTables& Tables;
    TableGrid Grid;
    const Molecule& Mol;
    const GridBox& Box;
    std::span<const double> Coef;  // the orbital's row of MOCoef
    int RunningAOIndex = 0;
    // Over a kilobyte an atom, written once: on huge pages when large.
    HugePageVector<AtomShare> Shares;
};

// One atom each: take the atom's tables by its symbol, make its share from
// the coefficients from RunningAOIndex on and advance it by 1, 4, 4 or 9. A
// symbol outside the rows, or an element without tables for the grid and
// method, adds nothing but still advances the column.
void AddSemiEmpMOH(MOAccumulation& a, int atom);
void AddSemiEmpMOSP(MOAccumulation& a, int atom);
void AddSemiEmpMOPM6SP(MOAccumulation& a, int atom);
void AddSemiEmpMOPM6SPD(MOAccumulation& a, int atom);

// The number of coefficient columns an atom takes under `method`: 0 for a
// dummy atom, 1 for "H", 9 for a PM6 atom of the d list, else 4.
int SemiEmpAOCount(std::string_view method, std::string_view symbol);

// Grid boxes above this many points are refused.
inline constexpr int64_t kMaxGridPoints = 200'000'000;

// The atoms of a semi-empirical evaluation: the real atoms (dummies left
// out), the coefficient columns they take, the canonical symbols present
// with parameters (each once) and one refusal line per symbol without them.
struct SemiEmpAtoms {
    int Real = 0, Columns = 0;
    std::vector<std::string> Elements, Refusals;
};
SemiEmpAtoms CountSemiEmpAtoms(std::string_view method, const Molecule& mol);

// The coefficients per orbital: the width of the rows of MOCoef (NumAO
// while there are none).
int CoefficientColumns(const OrbitalState& o);

// The refusals every MO evaluation makes once it has counted its atoms: no
// real atom, symbols without a basis (`refusals`, one worksheet line each),
// atoms that do not take NumAO coefficients, a row outside MOCoef, or a box
// above kMaxGridPoints. Writes the lines of the first that applies and
// returns false; otherwise lays `box` for `params` and returns true.
bool AcceptMOEvaluation(const OrbitalState& o, const Molecule& mol, int row, int realAtoms,
                        std::span<const std::string> refusals, int columns, const GridParams& params, GridBox& box,
                        Log& log);

// The MO evaluation of the orbital viewer for a semi-empirical method: the
// AO tables of the atoms' elements, the box, and orbital `row` of MOCoef
// summed into MOBoxGrid. Refused with worksheet lines, leaving `o` as it
// was, when the grid choice is below 1, there is no real atom, the method is
// not MNDO, AM1, PM3 or PM6, an element has no parameters under it, the
// atoms do not take NumAO coefficients, the row does not exist, or the box
// would exceed kMaxGridPoints.
bool EvaluateSemiEmpiricalMO(OrbitalState& o, const Molecule& mol, int row, int gridLimit, int pointsPerAngstrom,
                             Log& log, int threads = 0);

}  // namespace vx
