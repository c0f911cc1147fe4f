#pragma once
// The electron density of semi-empirical orbitals on the grid box: for every
// occupied orbital, atom and AO the square 2 (c phi)^2 of its own term,
// mirrored from the AO's octant table to all images around the atom (a
// square has no sign to mirror). Products of two different AOs are not
// formed; the density is the sum of single-AO squares.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "orbitals/GridBox.h"
#include "orbitals/SlaterTables.h"

namespace vx {

class Log;
struct Molecule;
struct OrbitalState;

// What the per-orbital accumulators read and the grid they add into.
struct DensityAccumulation {
    const AOTables& Tables;
    TableGrid Grid;
    const Molecule& Mol;
    const GridBox& Box;
    const std::vector<std::vector<double>>& MOCoef;
    BoxGrid& Density;
    int RunningAOIndex = 0;
};

// One atom of orbital `row` each: add ((t c) 2) (t c) per AO at every point
// of the atom's cube (cells outside the grid are left out) and advance
// RunningAOIndex by 1, 4, 4 or 9. A symbol outside the member's row, a
// missing table or a row too short adds nothing but still advances it.
void AddSemiEmpElDensH(DensityAccumulation& a, int atom, int row);
void AddSemiEmpElDensSP(DensityAccumulation& a, int atom, int row);
void AddSemiEmpElDensPM6SP(DensityAccumulation& a, int atom, int row);
void AddSemiEmpElDensPM6SPD(DensityAccumulation& a, int atom, int row);

// One atom's AOs with the weight of each square: the density it adds at an
// offset (i, j, k) is the sum of weight x table^2 over its AOs.
struct DensityShare {
    int IX = 0, IY = 0, IZ = 0;
    int Count = 0;
    std::array<const double*, 9> Tables{};
    std::array<double, 9> Weights{};
};

// Adds the shares into `box` (tables of m points per axis), each cell taking
// the atoms in their order whatever the number of threads. Cells outside the
// box are left out.
void AccumulateDensityShares(BoxGrid& box, int m, std::span<const DensityShare> shares, int threads = 0);

// The density evaluation of the orbital viewer, on the grid of its last MO
// evaluation (OrbitalState::Grid): the AO tables of the atoms' elements, the
// density box, the occupied orbitals summed in one pass (each AO weighted by
// the sum of 2 c^2 over the occupied rows), and the copy into CubeGrid.
// Closed shell: rows 0 to NumOccupiedMO - 1. Unrestricted: those alpha rows
// and the beta rows NumAO to NumAO + NumOccupiedBetaMO - 1, each with
// occupation 1 (weighted 2 here and halved by the copy). Refused with
// worksheet lines, leaving `o` as it was, when no grid was chosen, the
// orbitals are a MOPAC listing from an orbital other than the first, the atoms do
// not fit the method (AcceptMOEvaluation, with row 0), an occupied row is
// missing or the box would be too large.
bool EvaluateSemiEmpiricalDensity(OrbitalState& o, const Molecule& mol, Log& log, int threads = 0);

}  // namespace vx
