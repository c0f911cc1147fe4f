#pragma once
// A molecular orbital of a minimal basis (STO-3G) on the grid box: each atom
// points work slots at its element's AO octant tables (STO3GTables.h) and
// hands its coefficients with them to the table-driven walk of
// MOAccumulation.h, which mirrors every table around the atom with the sign
// of its Cartesian factor.
//
// The work slots hold one kind of AO each: 0 1s; 1 2s; 2-4 2p; 5 3s; 6-8 3p;
// 9-14 3d; 15 4s; 16-18 4p; 19-24 4d; 25-34 4f; 35 5s; 36-38 5p; 39-44 5d;
// 45 6s; 46-48 6p (p as x, y, z; d as xx, yy, zz, xy, xz, yz). A selection
// sets only the slots of the shells its element has; the others keep what an
// earlier atom left there.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbitals/GridBox.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/STO3GTables.h"
#include "orbitals/SlaterTables.h"

namespace vx {

class Log;
struct Molecule;
struct OrbitalState;

inline constexpr int kAOSlots = 49;

// The AO a work slot holds; Shell 0 for the f slots 25 to 34, which no
// STO-3G atom uses.
MinimalAO SlotAO(int slot);

// The element an atom's symbol names for the dispatch, decided once per
// atom: the whole symbol with letter case ignored ("Cl", "CL" and "cl"
// alike), hydrogen to radon; "" for anything else ("Du", "C1", "").
std::string MinimalBasisElement(std::string_view symbol);

// What the accumulators read, the work slots and the shares they make.
struct MinimalBasisAccumulation {
    const AOTables& Tables;
    TableGrid Grid;                      // Method: the basis whose tables are read ("STO3")
    const GridBox& Box;
    std::span<const double> Coef;        // the orbital's row of MOCoef
    std::vector<std::string> Elements;   // per atom, MinimalBasisElement of its symbol
    int RunningAOIndex = 0;
    std::array<const TGridBoxArray*, kAOSlots> CurrentAtomAOTables{};
    std::vector<AtomShare> Shares;
};

// The selectors of the d-shell accumulators: when the atom's element lies in
// the range, slots 0-18 (Sc-Kr), 0-18 and 35-38 (Rb, Sr) or 0-24 and 35-38
// (Y-Xe) take its tables; any other element changes nothing.
void SelectSTO3GGridsScKr(MinimalBasisAccumulation& a, int atom);
void SelectSTO3GGridsRbSr(MinimalBasisAccumulation& a, int atom);
void SelectSTO3GGridsYXe(MinimalBasisAccumulation& a, int atom);

// One atom each: point the slots at the element's tables, make the share of
// the coefficients from RunningAOIndex on in slot order, and advance the
// column by 1, 5, 9, 13, 19, 23 or 29. An element outside the member's range,
// a missing table or a row too short adds nothing but still advances it.
void AddSTO3GMOHHe(MinimalBasisAccumulation& a, int atom);   // slot 0
void AddSTO3GMOLiNe(MinimalBasisAccumulation& a, int atom);  // slots 0-4
void AddSTO3GMONaAr(MinimalBasisAccumulation& a, int atom);  // slots 0-8
void AddSTO3GMOKCa(MinimalBasisAccumulation& a, int atom);   // slots 0-8, 15-18
void AddSTO3GMOScKr(MinimalBasisAccumulation& a, int atom);  // slots 0-18
void AddSTO3GMORbSr(MinimalBasisAccumulation& a, int atom);  // slots 0-18, 35-38
void AddSTO3GMOYXe(MinimalBasisAccumulation& a, int atom);   // slots 0-24, 35-38

// The dispatch of one atom under "STO3": its element chooses the member;
// false, calling nothing and taking no column, when no STO-3G member serves
// it (a dummy atom, caesium to radon, an unknown label).
bool AddSTO3GAtom(MinimalBasisAccumulation& a, int atom);

// The MO evaluation of the orbital viewer for an STO-3G $VEC: the tables of
// the atoms' elements, the box, and orbital `row` of MOCoef summed into
// MOBoxGrid. Refused with worksheet lines, leaving `o` as it was, when the
// grid choice is below 1, the basis is not "STO3", there is no real atom, an
// atom's element has no STO-3G basis ("Orbital grid: no STO-3G basis for
// Cs."), the atoms do not take NumAO coefficients, the row does not exist,
// or the box would exceed kMaxGridPoints.
bool EvaluateMinimalBasisMO(OrbitalState& o, const Molecule& mol, int row, int gridLimit, int pointsPerAngstrom,
                            Log& log, int threads = 0);

}  // namespace vx
