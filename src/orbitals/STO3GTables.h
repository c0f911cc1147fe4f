#pragma once
// STO-3G atomic orbitals of hydrogen to xenon tabulated on one octant of a
// cubic grid around a nucleus, in the store of SlaterTables.h under the basis
// "STO3". Every shell is a Slater function of exponent zeta expanded in three
// Gaussians: the exponents are zeta^2 times the expansion exponents of the
// shell type, rounded to 7 significant figures, and the contraction
// coefficients are the same for every element. A table at [i][j][k] holds
//     A(x, y, z) * sum over p of c_p N_p exp(-alpha_p r^2)
// at the offset (i h, j h, k h) Angstrom, x, y, z, r in bohr, A = 1; x, y, z;
// x^2, y^2, z^2, xy, xz, yz (the six Cartesian d, no s-like part removed),
// N_p the norm of the primitive alone:
//     s (2a/pi)^(3/4), p (128 a^5/pi^3)^(1/4),
//     xx (2048 a^7/(9 pi^3))^(1/4), xy (2048 a^7/pi^3)^(1/4).
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbitals/SlaterTables.h"

namespace vx {

// The basis name of an STO-3G $VEC (MOBasisName) and of its tables' keys.
inline constexpr const char* kSTO3GBasis = "STO3";

// The shell types, each with its expansion exponents and coefficients.
enum class STO3GShell : uint8_t { S1, SP2, SP3, SP4, SP5, D3, D4 };

// The contraction coefficients c1, c2, c3 of a shell type for its s ('s'),
// p ('p') or d ('d') functions; the first belongs to the largest exponent.
// Zeros where the type has no such function.
std::array<double, 3> STO3GContraction(STO3GShell shell, char function);
// The expansion exponents of a shell type for zeta = 1.
std::array<double, 3> STO3GExpansion(STO3GShell shell);
// The principal number of a shell type (the label of its tables).
int STO3GPrincipal(STO3GShell shell);

// The zeta of an element's shell (canonical symbol), 0 when it has none.
double STO3GZeta(std::string_view element, STO3GShell shell);
// The element's three exponents of a shell (bohr^-2), largest first; zeros
// when the element has no such shell.
std::array<double, 3> STO3GExponents(std::string_view element, STO3GShell shell);
// The element's shells in the order they are tabulated (Y to Xe: 4sp before
// 3d); empty outside hydrogen to xenon.
std::vector<STO3GShell> STO3GShellsOf(std::string_view element);

// One AO of a minimal basis: its table's label and kind.
struct MinimalAO {
    int Shell;
    AOKind Kind;
};
// The AOs of an element in storage order, which is also the column order of
// its coefficients: 1s; 2s 2p; 3s 3p; 3d; 4s 4p; 4d; 5s 5p (1, 5, 9, 13, 19,
// 23 or 29 of them). Empty outside hydrogen to xenon.
std::vector<MinimalAO> STO3GAOs(std::string_view element);

// The key of an element's AO in the store under `basis` and the grid.
AOTableKey MinimalBasisKey(std::string_view basis, const TableGrid& g, std::string_view element, const MinimalAO& ao);

// The element an entry of the centre list names under the tabulation's
// rule: the whole entry, a one-letter symbol in capitals, a two-letter one in
// capitals or capitalised ("CL", "Cl"); hydrogen to xenon. "" otherwise.
std::string STO3GTableElement(std::string_view entry);

// ---- the kernels --------------------------------------------------------------
// Each reallocates its tables at g.M^3, all zero, and fills them with the
// shell of exponents a1 > a2 > a3: three exponentials per point serve all of
// its tables. The octant is cut into i-slabs over g.Threads workers; the
// values do not depend on their number.
void CalcSTO3GGrid1s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3);
void CalcSTO3GGrid2sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3);
void CalcSTO3GGrid3sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3);
void CalcSTO3GGrid4sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3);
void CalcSTO3GGrid5sp(TGridBoxArray& s, TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g,
                      double a1, double a2, double a3);
void CalcSTO3GGrid3d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                     TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3);
void CalcSTO3GGrid4d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                     TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3);

// Tabulates, for every entry of `centres` that STO3GTableElement accepts,
// all STO-3G tables of its element under the key ("STO3", element, AO, g.M,
// g.H), replacing what they held; other entries are passed over.
void CalcSTO3G(AOTables& t, const TableGrid& g, std::span<const std::string> centres);

}  // namespace vx
