#pragma once
// The scaled MINI basis of hydrogen to radon tabulated on one octant of a
// cubic grid around a nucleus, in the store of SlaterTables.h under the basis
// "MINI". Every shell is a contraction of three Gaussians (four for the 4f of
// lanthanum to ytterbium) with its own exponents and coefficients, held in
// MINIBasisData.cpp (written by scripts/mini-basis-table, which names the
// source of every row). A table at [i][j][k] holds
//     A(x, y, z) * sum over p of c_p N_p exp(-alpha_p r^2)
// at the offset (i h, j h, k h) Angstrom, x, y, z, r in bohr, A the
// Cartesian factor (1; x; xx .. yz; xxx .. xyz) and N_p the norm of the
// primitive x^l y^m z^n exp(-alpha r^2) alone:
//     (2a/pi)^(3/4) (4a)^(L/2) / sqrt((2l-1)!! (2m-1)!! (2n-1)!!).
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbitals/STO3GTables.h"
#include "orbitals/SlaterTables.h"

namespace vx {

// The basis name of a MINI $VEC (MOBasisName) and of its tables' keys.
inline constexpr const char* kMINIBasis = "MINI";

// One contracted shell of the basis.
struct MINIShellRow {
    int Z;           // atomic number
    int N;           // principal number of the label
    char L;          // 's', 'p', 'd', 'f'
    int Primitives;  // 3, or 4
    int Source;      // index into MINISources()
    std::array<double, 4> Exponents;     // bohr^-2
    std::array<double, 4> Coefficients;  // of normalised primitives
};

// Every shell, elements in order of atomic number, each element's shells in
// the order of tabulation (1s 2s 2p 3s 3p 3d 4s 4p 4d 4f 5s 5p 5d 6s 6p). An
// element none of whose rows passed the transcription's checks is absent.
std::span<const MINIShellRow> MINIRows();
// The sources the rows name.
std::span<const char* const> MINISources();

// The shells of an element (canonical symbol) in the order of tabulation;
// empty when the basis has no row for it.
std::vector<const MINIShellRow*> MINIShellsOf(std::string_view element);
// Its AOs in that order (the order of its tables).
std::vector<MinimalAO> MINIAOs(std::string_view element);
// Its AOs in the column order of its coefficients: the order above, except
// lanthanum to ytterbium, whose 5s and 5p come before the 4f.
std::vector<MinimalAO> MINIColumnAOs(std::string_view element);

// The element an entry of the centre list or an atom's symbol names: the
// whole string, a one-letter symbol in capitals, a two-letter one in
// capitals or capitalised ("CS", "Cs"), hydrogen to radon; "" otherwise
// ("cs", "Du", "Ne ", "U").
std::string MINITableElement(std::string_view entry);

// ---- the kernels --------------------------------------------------------------
// Each reallocates its tables at g.M^3, all zero, and fills them with the
// shell of exponents a and coefficients c (c_k belongs to a_k): the
// exponentials of a point serve all of its tables. The octant is cut into
// i-slabs over g.Threads workers; the values do not depend on their number.
void CalcMINIGrid1s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid2s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid3s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid4s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid5s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid6s(TGridBoxArray& s, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid2p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3);
void CalcMINIGrid3p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3);
void CalcMINIGrid4p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3);
void CalcMINIGrid5p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3);
void CalcMINIGrid6p(TGridBoxArray& px, TGridBoxArray& py, TGridBoxArray& pz, const TableGrid& g, double a1,
                    double a2, double a3, double c1, double c2, double c3);
void CalcMINIGrid3d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                    TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid4d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                    TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid5d(TGridBoxArray& xx, TGridBoxArray& yy, TGridBoxArray& zz, TGridBoxArray& xy, TGridBoxArray& xz,
                    TGridBoxArray& yz, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
// The ten f tables in the order xxx, yyy, zzz, xxy, xxz, yyx, yyz, zzx, zzy, xyz.
using FTables = std::array<TGridBoxArray*, 10>;
void CalcMINIGrid4f(const FTables& f, const TableGrid& g, double a1, double a2, double a3, double c1, double c2,
                    double c3);
void CalcMINIGrid4fFour(const FTables& f, const TableGrid& g, double a1, double a2, double a3, double a4, double c1,
                        double c2, double c3, double c4);

// Tabulates, for every entry of `centres` that MINITableElement accepts and
// the basis covers, all MINI tables of its element under the key ("MINI",
// element, AO, g.M, g.H), replacing what they held; other entries are passed
// over.
void CalcMINI(AOTables& t, const TableGrid& g, std::span<const std::string> centres);

}  // namespace vx
