#pragma once
// Slater-type atomic orbitals of the MNDO, AM1, PM3 and PM6 methods tabulated
// on one octant of a cubic grid around a nucleus. Each AO of an element is
// computed once for the current grid (m points per axis, step h Angstrom) and
// mirrored around every atom of that element by the accumulation
// (MOAccumulation.h).
//
// A table at index [i][j][k] holds the orbital at the offset (i h, j h, k h)
// Angstrom from its nucleus, in atomic units:
//     N * r^(n-1-l) * A(x, y, z) * exp(-zeta r)
// with x, y, z, r in bohr (Angstrom / 0.529177249), the principal number n,
// l = 0, 1, 2 for s, p, d, and A = 1; x, y, z; x^2-y^2, xz, 3z^2-r^2, yz, xy.
// N^2 = (2 zeta)^(2n+1) / (2n)! times the squared factor of the real
// spherical harmonic. The products are formed in that order, left to right.
#include <compare>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "common/Units.h"

namespace vx {

// The AOs of one atom in the column order of the orbital coefficients: the
// semi-empirical d are the five real functions, the minimal bases' d the six
// Cartesian ones xx, yy, zz, xy, xz, yz (Dxy, Dxz, Dyz serving both); the
// minimal bases' f the ten Cartesian ones xxx, yyy, zzz, xxy, xxz, yyx, yyz,
// zzx, zzy, xyz.
enum class AOKind : uint8_t {
    S, Px, Py, Pz, Dx2y2, Dxz, Dz2, Dyz, Dxy, Dxx, Dyy, Dzz,
    Fxxx, Fyyy, Fzzz, Fxxy, Fxxz, Fyyx, Fyyz, Fzzx, Fzzy, Fxyz
};

// One octant table: M^3 values, [i][j][k] with k fastest.
struct TGridBoxArray {
    int M = 0;
    std::vector<double> Values;
    double At(int i, int j, int k) const { return Values[(size_t(i) * size_t(M) + size_t(j)) * size_t(M) + size_t(k)]; }
};

// An entry of the store is named by everything its values depend on: the
// method (or minimal basis) that filled it, the element, the AO label
// ("2s" of Ne keeps the label 2 although it is built with n = 3) and the grid.
// A lookup under another method or grid finds nothing, never a stale table.
struct AOTableKey {
    std::string Method;   // "MNDO", "AM1", "PM3", "PM6", or a minimal basis
    std::string Element;  // canonical symbol: "H", "Cl"
    int Shell = 0;        // the principal number of the label
    AOKind Kind = AOKind::S;
    int M = 0;
    double H = 0;
    auto operator<=>(const AOTableKey&) const = default;
};

class AOTables {
public:
    const TGridBoxArray* Find(const AOTableKey& key) const;
    bool Has(const AOTableKey& key) const { return Find(key) != nullptr; }
    TGridBoxArray& Put(const AOTableKey& key, TGridBoxArray table);
    // Drops every entry of another method or grid (keeps memory to the
    // tables of the evaluation at hand).
    void KeepOnly(const std::string& method, int m, double h);
    size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::map<AOTableKey, TGridBoxArray> entries_;
};

// What every table of one evaluation shares.
struct TableGrid {
    std::string Method;
    int M = 0;        // GridPointsPerAxis
    double H = 0;     // GridStep, Angstrom
    int Threads = 0;  // workers filling a table (0: one per core); the values do not depend on it
};

// ---- elements and exponents -------------------------------------------------

// The canonical symbol ("Cl") of an element symbol as a loader wrote it: a
// one-letter symbol in capitals, a two-letter one in capitals or as a capital
// and a lower-case letter ("CL", "Cl"); helium only as "He". Hydrogen to
// bismuth; anything else gives "".
std::string CanonicalElement(std::string_view symbol);
int AtomicNumber(std::string_view canonical);  // 0 when unknown

// The Slater exponent (inverse bohr) of `method` for the s, p or d shell of
// an element (canonical symbol); 0 when the method does not parametrise it.
// The d exponents are the PM6 ones, under every method.
double SlaterExponent(std::string_view method, std::string_view element, char shell);

// One AO of an element as a method takes it.
struct SlaterAO {
    AOKind Kind;
    int Shell;    // label
    int N;        // principal number of the radial factor
    double Zeta;
};
// The AOs an atom of `element` takes under `method` (one of the four), in
// column order: 1s for H; s, px, py, pz; under PM6 the five d after them for
// the elements with a d shell. Empty when the method does not cover the
// element (or a shell of it).
std::vector<SlaterAO> SemiEmpAOs(std::string_view method, std::string_view element);

bool IsSemiEmpiricalMethod(std::string_view method);

// N of the rule above.
double SlaterNormalisation(AOKind kind, int n, double zeta);

// ---- the builders -----------------------------------------------------------
// Each fills, for the elements of `elements` (canonical symbols) in its group
// that the method covers, the entries it owns under the key of `grid`, and
// leaves entries that exist already. d builders use the PM6 exponents under
// every method. One pass over the octant serves all AOs of a shell, with one
// square root and one exponential per point.
void CalcSemiEmpGrid1s(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid2s(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid2p(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid3s(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid3p(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid3dAlCl(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid3dScCu(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid4s(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid4p(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid4dAsBr(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid4dYAg(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid5s(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid5p(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid5dSbI(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid5dLaAu(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid6s(AOTables& t, const TableGrid& g, std::span<const std::string> elements);
void CalcSemiEmpGrid6p(AOTables& t, const TableGrid& g, std::span<const std::string> elements);

// The builders of every element's row, as the orbital viewer calls them per
// centre (each element's tables are built once).
void BuildSemiEmpTables(AOTables& t, const TableGrid& g, std::span<const std::string> elements);

// The key of an element's AO under the grid.
AOTableKey SemiEmpKey(const TableGrid& g, std::string_view element, const SlaterAO& ao);

// The value of the rule at one offset in bohr (r = |(x, y, z)|), products in
// the tables' order; the tables hold exactly this at the grid offsets.
double SlaterValue(AOKind kind, int n, double zeta, double norm, double x, double y, double z);

}  // namespace vx
