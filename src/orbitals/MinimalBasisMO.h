#pragma once
// A molecular orbital of a minimal basis (STO-3G or MINI) on the grid box:
// each atom points work slots at its element's AO octant tables
// (STO3GTables.h, MINITables.h) and
// hands its coefficients with them to the table-driven walk of
// MOAccumulation.h, which mirrors every table around the atom with the sign
// of its Cartesian factor.
//
// The work slots hold one kind of AO each: 0 1s; 1 2s; 2-4 2p; 5 3s; 6-8 3p;
// 9-14 3d; 15 4s; 16-18 4p; 19-24 4d; 25-34 4f; 35 5s; 36-38 5p; 39-44 5d;
// 45 6s; 46-48 6p (p as x, y, z; d as xx, yy, zz, xy, xz, yz; f as xxx,
// yyy, zzz, xxy, xxz, yyx, yyz, zzx, zzy, xyz). A selection sets only the
// slots of the shells its element has; the others keep what an earlier atom
// left there. A member reads its slots in the column order of its atom's
// coefficients, which is the slot order except for lanthanum to ytterbium
// under MINI (5s and 5p before the 4f).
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

// The AO a work slot holds.
MinimalAO SlotAO(int slot);

// The element an atom's symbol names for the dispatch, decided once per
// atom: the whole symbol with letter case ignored ("Cl", "CL" and "cl"
// alike), hydrogen to radon; "" for anything else ("Du", "C1", "").
std::string MinimalBasisElement(std::string_view symbol);

// What the accumulators read, the work slots and the shares they make.
struct MinimalBasisAccumulation {
    const AOTables& Tables;
    TableGrid Grid;                      // Method: the basis whose tables are read ("STO3", "MINI")
    const GridBox& Box;
    std::span<const double> Coef;        // the orbital's row of MOCoef
    std::vector<std::string> Elements;   // per atom, its element under the basis ("" for none)
    int RunningAOIndex = 0;
    std::array<const TGridBoxArray*, kAOSlots> CurrentAtomAOTables{};
    std::vector<AtomShare> Shares;
    std::vector<std::string> Unfilled;   // elements a selector found without tables for the grid
};

// The selectors: when the atom's element lies in the member's range and the
// store holds all of its tables for the grid, the member's slots take them
// (no values are copied) and the result is true. An element outside the
// range changes nothing; one whose tables are missing changes nothing and is
// noted in Unfilled, so the evaluation refuses it rather than read another
// atom's tables. STO-3G: slots 0-18 (Sc-Kr), 0-18 and 35-38 (Rb, Sr), 0-24
// and 35-38 (Y-Xe).
bool SelectSTO3GGridsScKr(MinimalBasisAccumulation& a, int atom);
bool SelectSTO3GGridsRbSr(MinimalBasisAccumulation& a, int atom);
bool SelectSTO3GGridsYXe(MinimalBasisAccumulation& a, int atom);

// One atom each: point the slots at the element's tables, make the share of
// the coefficients from RunningAOIndex on in column order, and advance the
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

// The MINI selectors: Sc-Zn slots 0-15; Rb, Sr 0-18 and 35; Y-Cd 0-24 and
// 35; Cs, Ba 0-24, 35-38 and 45; La-Yb 0-38 and 45; Lu-Hg 0-45; Tl-Rn 0-48.
bool SelectMINIGridsScZn(MinimalBasisAccumulation& a, int atom);
bool SelectMINIGridsRbSr(MinimalBasisAccumulation& a, int atom);
bool SelectMINIGridsYCd(MinimalBasisAccumulation& a, int atom);
bool SelectMINIGridsCsBa(MinimalBasisAccumulation& a, int atom);
bool SelectMINIGridsLaYb(MinimalBasisAccumulation& a, int atom);
bool SelectMINIGridsLuHg(MinimalBasisAccumulation& a, int atom);
bool SelectMINIGridsTlRn(MinimalBasisAccumulation& a, int atom);

// The MINI members of the elements whose shells differ from STO-3G's, as the
// STO-3G members above: 2, 6, 10, 16, 20, 26, 30, 40, 46 or 49 columns.
void AddMINIMOLiBe(MinimalBasisAccumulation& a, int atom);  // slots 0, 1
void AddMINIMONaMg(MinimalBasisAccumulation& a, int atom);  // slots 0-5
void AddMINIMOKCa(MinimalBasisAccumulation& a, int atom);   // slots 0-8, 15
void AddMINIMOScZn(MinimalBasisAccumulation& a, int atom);
void AddMINIMORbSr(MinimalBasisAccumulation& a, int atom);
void AddMINIMOYCd(MinimalBasisAccumulation& a, int atom);
void AddMINIMOCsBa(MinimalBasisAccumulation& a, int atom);
void AddMINIMOLaYb(MinimalBasisAccumulation& a, int atom);  // columns: slots 0-24, 35-38, 25-34, 45
void AddMINIMOLuHg(MinimalBasisAccumulation& a, int atom);
void AddMINIMOTlRn(MinimalBasisAccumulation& a, int atom);

// The dispatch of one atom under "MINI": H, He, B-Ne, Al-Ar, Ga-Kr and In-Xe
// to the STO-3G members (the same shells), the others to the MINI members;
// false, calling nothing and taking no column, for an atom without element.
bool AddMINIAtom(MinimalBasisAccumulation& a, int atom);

// The MO evaluation of the orbital viewer for an STO-3G or MINI $VEC: the
// tables of the atoms' elements, the box, and orbital `row` of MOCoef summed
// into MOBoxGrid. Symbols count in capitals or capitalised ("LI", "Li") under
// MINI, in any letter case under STO-3G. Refused with worksheet lines,
// leaving `o` as it was but for the kept tables, when the grid choice is
// below 1, the basis is neither "STO3" nor "MINI", there is no real atom, an
// atom's element has no basis ("Orbital grid: no MINI basis for U."), the
// atoms do not take NumAO coefficients, the row does not exist, the box
// would exceed kMaxGridPoints, or an element's tables are missing.
bool EvaluateMinimalBasisMO(OrbitalState& o, const Molecule& mol, int row, int gridLimit, int pointsPerAngstrom,
                            Log& log, int threads = 0);

}  // namespace vx
