#include "orbitals/MOAccumulation.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "common/Log.h"
#include "model/Molecule.h"
#include "orbitals/OrbitalState.h"
#include "common/ParallelSlabs.h"

namespace vx {

namespace {

// ---- symbol rows ------------------------------------------------------------------

constexpr const char* kSPRow[] = {"Be", "B",  "C",  "N",  "O",  "F",  "Al", "Si", "P",  "S",  "Cl", "Zn", "Ga", "Ge",
                                  "As", "Se", "Br", "Cd", "In", "Sn", "Sb", "Te", "I",  "Hg", "Tl", "Pb", "Bi"};
constexpr const char* kPM6SPRow[] = {"He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg",
                                     "Ar", "K",  "Ca", "Zn", "Ga", "Ge", "Se", "Kr", "Rb", "Sr", "Cd",
                                     "In", "Sn", "Te", "Xe", "Cs", "Ba", "Hg", "Tl", "Pb", "Bi"};
constexpr const char* kPM6SPDRow[] = {"Al", "Si", "P",  "S",  "Cl", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni",
                                      "Cu", "As", "Br", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Sb",
                                      "I",  "La", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au"};

// "Cl" matches "Cl" and "CL"; "C" matches "C" only.
bool MatchesSymbol(std::string_view symbol, std::string_view name) {
    if (symbol == name) return true;
    return name.size() == 2 && symbol.size() == 2 && symbol[0] == name[0] && symbol[1] == name[1] - 'a' + 'A';
}

template <size_t N>
bool InRow(std::string_view symbol, const char* const (&row)[N]) {
    for (const char* name : row)
        if (MatchesSymbol(symbol, name)) return true;
    return false;
}

uint8_t OddAxes(AOKind k) {
    switch (k) {
        case AOKind::Px: return kAxisX;
        case AOKind::Py: return kAxisY;
        case AOKind::Pz: return kAxisZ;
        case AOKind::Dxz: return kAxisX | kAxisZ;
        case AOKind::Dyz: return kAxisY | kAxisZ;
        case AOKind::Dxy: return kAxisX | kAxisY;
        case AOKind::Fxxx: case AOKind::Fyyx: case AOKind::Fzzx: return kAxisX;
        case AOKind::Fyyy: case AOKind::Fxxy: case AOKind::Fzzy: return kAxisY;
        case AOKind::Fzzz: case AOKind::Fxxz: case AOKind::Fyyz: return kAxisZ;
        case AOKind::Fxyz: return kAxisX | kAxisY | kAxisZ;
        default: return 0;
    }
}

uint8_t VanishAxes(AOKind k) {
    switch (k) {
        case AOKind::Dx2y2: return kAxisX | kAxisY;
        case AOKind::Dz2: return kAxisX | kAxisY | kAxisZ;
        case AOKind::Dxx: return kAxisX;
        case AOKind::Dyy: return kAxisY;
        case AOKind::Dzz: return kAxisZ;
        case AOKind::Fxxy: case AOKind::Fxxz: return kAxisX;
        case AOKind::Fyyx: case AOKind::Fyyz: return kAxisY;
        case AOKind::Fzzx: case AOKind::Fzzy: return kAxisZ;
        default: return 0;
    }
}

bool Skipped(const AOTerm& t, uint8_t zeroAxes) {
    return (t.Odd & zeroAxes) || (t.VanishOn && (t.VanishOn & ~zeroAxes) == 0);
}

// ---- the walk -----------------------------------------------------------------------

// The four rows (+a, +b), (+a, -b), (-a, +b), (-a, -b) of the planes
// x = X0 +- a take the same terms (up to the signs of the ones odd in x or
// y), and the point k above the atom's z index the same terms as the point k
// below it (up to the sign of the ones odd in z): a group of R such rows
// reads each table value once for its 2R points. Every point still adds its
// terms one by one in column order into its running value, so the sums are
// those of a walk point by point.
constexpr int kMaxRows = 4;
// The groups b = B .. B + Count - 1 of one plane pair whose rows lie in the
// box alike take the same terms with the same signs: such a run of groups
// is set up once. Row r of group B + j starts (at the atom's z index) at
// Row[r] + j Step[r], and the table rows of its terms at tr[t] + j M.
struct RowGroup {
    double* Row[kMaxRows] = {};
    ptrdiff_t Step[kMaxRows] = {};
    int Count = 0;
    size_t M = 0;
    int Lo = 0, Hi = 0;                    // the points k both sides have
    int UpOnly[2][2] = {}, DownOnly[2][2] = {};  // [lo, hi] only one side has
    bool Centre = false;                   // the plane z = Z0 is in the box
    int CentreCount = 0;                   // the terms not vanishing there
    int CentreTerms[kMaxAOTerms];
    double Up[kMaxRows][kMaxAOTerms];    // coefficients above the atom
    double Down[kMaxRows][kMaxAOTerms];  // and below it
};

// Rows ahead of the one being added are asked for early: the rows of a run
// lie a box row apart, and the box is far larger than the cache, so the
// first atom to reach a row would otherwise wait for it.
constexpr int kRowsAhead = 2;
inline __attribute__((always_inline)) void PrefetchRows(const RowGroup& g, int R, int j) {
    if (j + kRowsAhead >= g.Count) return;
    for (int r = 0; r < R; ++r) {
        const char* p = reinterpret_cast<const char*>(g.Row[r] + ptrdiff_t(j + kRowsAhead) * g.Step[r]);
        // One touch per cache line of the points -Hi .. Hi.
        const ptrdiff_t span = ptrdiff_t(g.Hi) * ptrdiff_t(sizeof(double));
        for (ptrdiff_t b = -span; b < span + 64; b += 64) __builtin_prefetch(p + b, 1, 3);
    }
}

// Several doubles at once; IEEE arithmetic per lane, the same as one at a
// time (products and sums are rounded apart, never fused).
// The helpers are always inlined, so no four-wide value crosses a call
// outside the AVX function: the compiler's notes on the calling convention
// of such values do not apply here (this file is built with -Wno-psabi).
typedef double V2 __attribute__((vector_size(16)));
typedef double V4 __attribute__((vector_size(32)));

#define VX_INLINE inline __attribute__((always_inline))

template <class V>
VX_INLINE V Load(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
VX_INLINE void Store(double* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
template <class V>
VX_INLINE V Splat(double c) {
    if constexpr (sizeof(V) == 16) return V{c, c};
    else return V{c, c, c, c};
}
template <class V>
VX_INLINE V Reverse(V v) {
    if constexpr (sizeof(V) == 16) return V{v[1], v[0]};
    else return V{v[3], v[2], v[1], v[0]};
}

template <class V, int R>
struct Splats {
    V Up[R][kMaxAOTerms], Down[R][kMaxAOTerms];
};

template <class V, int R>
VX_INLINE void MakeSplats(const RowGroup& g, int n, Splats<V, R>& s) {
    for (int r = 0; r < R; ++r)
        for (int t = 0; t < n; ++t) {
            s.Up[r][t] = Splat<V>(g.Up[r][t]);
            s.Down[r][t] = Splat<V>(g.Down[r][t]);
        }
}

// Points k in [lo, hi], above and below, of the rows `row` of one group
// (table values at tr[t] + off + k), L points per side and row at a time,
// the last fewer than L one at a time.
template <class V, int R>
VX_INLINE void AddRowsIn(const RowGroup& g, const Splats<V, R>& s, double* const* row, size_t off, int lo, int hi,
                         int n, const double* const* tr) {
    constexpr int L = int(sizeof(V) / sizeof(double));
    int k = lo;
    // With few rows, 2L points per side and row at a time: enough
    // independent sums to keep the adder busy.
    if constexpr (R <= 2) {
        for (; k + 2 * L - 1 <= hi; k += 2 * L) {
            V u[R][2], d[R][2];
            for (int r = 0; r < R; ++r)
                for (int h = 0; h < 2; ++h) {
                    u[r][h] = Load<V>(row[r] + k + h * L);
                    d[r][h] = Reverse(Load<V>(row[r] - k - h * L - (L - 1)));
                }
            for (int t = 0; t < n; ++t) {
                const V v0 = Load<V>(tr[t] + off + k), v1 = Load<V>(tr[t] + off + k + L);
                for (int r = 0; r < R; ++r) {
                    u[r][0] += s.Up[r][t] * v0;
                    u[r][1] += s.Up[r][t] * v1;
                    d[r][0] += s.Down[r][t] * v0;
                    d[r][1] += s.Down[r][t] * v1;
                }
            }
            for (int r = 0; r < R; ++r)
                for (int h = 0; h < 2; ++h) {
                    Store(row[r] + k + h * L, u[r][h]);
                    Store(row[r] - k - h * L - (L - 1), Reverse(d[r][h]));
                }
        }
    }
    for (; k + L - 1 <= hi; k += L) {
        V u[R], d[R];
        // d holds the points -k .. -(k + L - 1), in the lanes of T[k] ..
        // T[k + L - 1].
        for (int r = 0; r < R; ++r) {
            u[r] = Load<V>(row[r] + k);
            d[r] = Reverse(Load<V>(row[r] - k - (L - 1)));
        }
        for (int t = 0; t < n; ++t) {
            const V v = Load<V>(tr[t] + off + k);
            for (int r = 0; r < R; ++r) {
                u[r] += s.Up[r][t] * v;
                d[r] += s.Down[r][t] * v;
            }
        }
        for (int r = 0; r < R; ++r) {
            Store(row[r] + k, u[r]);
            Store(row[r] - k - (L - 1), Reverse(d[r]));
        }
    }
    for (; k <= hi; ++k)
        for (int r = 0; r < R; ++r) {
            double u = row[r][k], d = row[r][-k];
            for (int t = 0; t < n; ++t) {
                u += g.Up[r][t] * tr[t][off + k];
                d += g.Down[r][t] * tr[t][off + k];
            }
            row[r][k] = u;
            row[r][-k] = d;
        }
}

// Points k in [lo, hi] on one side (Dir +1 above, -1 below) of one row.
template <int Dir>
VX_INLINE void AddSide(double* row, int lo, int hi, int n, const double* const* tr, size_t off, const double* c) {
    for (int k = lo; k <= hi; ++k) {
        double v = row[Dir * k];
        for (int t = 0; t < n; ++t) v += c[t] * tr[t][off + k];
        row[Dir * k] = v;
    }
}

// The points of one group that only one side has, and those on the plane
// z = Z0 (where the terms odd in z vanish), the rows side by side.
template <int R>
VX_INLINE void AddEdgesIn(const RowGroup& g, double* const* row, size_t off, int n, const double* const* tr) {
    for (int r = 0; r < R; ++r) {
        for (const auto& range : g.UpOnly) AddSide<1>(row[r], range[0], range[1], n, tr, off, g.Up[r]);
        for (const auto& range : g.DownOnly) AddSide<-1>(row[r], range[0], range[1], n, tr, off, g.Down[r]);
    }
    if (!g.Centre) return;
    double v[R];
    for (int r = 0; r < R; ++r) v[r] = row[r][0];
    for (int i = 0; i < g.CentreCount; ++i) {
        const int q = g.CentreTerms[i];
        const double value = tr[q][off];
        for (int r = 0; r < R; ++r) v[r] += g.Up[r][q] * value;
    }
    for (int r = 0; r < R; ++r) row[r][0] = v[r];
}

template <int R>
void AddRunSSE2(const RowGroup& g, int n, const double* const* tr) {
    Splats<V2, R> s;
    MakeSplats(g, n, s);
    double* row[R];
    for (int j = 0; j < g.Count; ++j) {
        for (int r = 0; r < R; ++r) row[r] = g.Row[r] + ptrdiff_t(j) * g.Step[r];
        const size_t off = size_t(j) * g.M;
        PrefetchRows(g, R, j);
        AddRowsIn<V2, R>(g, s, row, off, g.Lo, g.Hi, n, tr);
        AddEdgesIn<R>(g, row, off, n, tr);
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same sums four lanes wide on processors with AVX (without FMA: the
// roundings stay those of one multiply and one add). The last one to three
// points per side are one more four-wide step whose lanes past the row are
// neither read nor written (masked), rather than a point at a time.
template <int R>
__attribute__((target("avx"))) void AddRunAVX(const RowGroup& g, int n, const double* const* tr) {
    Splats<V4, R> s;
    MakeSplats(g, n, s);
    const int tail = g.Lo + std::max(g.Hi - g.Lo + 1, 0) / 4 * 4, rest = g.Hi - tail + 1;
    // Lanes 0 .. rest - 1 above (k, k + 1, ...); below, the points -k,
    // -k - 1, ... lie at the high end of the four doubles ending at -k.
    const __m256i above = _mm256_set_epi64x(0, rest > 2 ? -1 : 0, rest > 1 ? -1 : 0, -1);
    const __m256i below = _mm256_set_epi64x(-1, rest > 1 ? -1 : 0, rest > 2 ? -1 : 0, 0);
    double* row[R];
    for (int j = 0; j < g.Count; ++j) {
        for (int r = 0; r < R; ++r) row[r] = g.Row[r] + ptrdiff_t(j) * g.Step[r];
        const size_t off = size_t(j) * g.M;
        PrefetchRows(g, R, j);
        AddRowsIn<V4, R>(g, s, row, off, g.Lo, tail - 1, n, tr);
        if (rest > 0) {
            const int k = tail;
            V4 u[R], d[R];
            for (int r = 0; r < R; ++r) {
                u[r] = V4(_mm256_maskload_pd(row[r] + k, above));
                // Reversed here, not by a call: a function built without AVX
                // cannot take a four-wide vector.
                const V4 b = V4(_mm256_maskload_pd(row[r] - k - 3, below));
                d[r] = V4{b[3], b[2], b[1], b[0]};
            }
            for (int t = 0; t < n; ++t) {
                const V4 v = V4(_mm256_maskload_pd(tr[t] + off + k, above));
                for (int r = 0; r < R; ++r) {
                    u[r] += s.Up[r][t] * v;
                    d[r] += s.Down[r][t] * v;
                }
            }
            for (int r = 0; r < R; ++r) {
                _mm256_maskstore_pd(row[r] + k, above, __m256d(u[r]));
                _mm256_maskstore_pd(row[r] - k - 3, below, __m256d(V4{d[r][3], d[r][2], d[r][1], d[r][0]}));
            }
        }
        AddEdgesIn<R>(g, row, off, n, tr);
    }
}
bool HaveAVX() {
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}
#endif

template <int R>
void AddRun(const RowGroup& g, int n, const double* const* tr) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (HaveAVX()) return AddRunAVX<R>(g, n, tr);
#endif
    AddRunSSE2<R>(g, n, tr);
}

// One atom's share on the box planes X0 + a and X0 - a that lie in [x0, x1).
void WalkPlanes(BoxGrid& box, int m, const AtomShare& s, int ia, int x0, int x1) {
    int planes[2], P = 0;
    if (s.IX + ia >= x0 && s.IX + ia < x1) planes[P++] = ia;
    if (ia > 0 && s.IX - ia >= x0 && s.IX - ia < x1) planes[P++] = -ia;
    if (P == 0) return;
    const int bLo = std::max(-(m - 1), -s.IY), bHi = std::min(m - 1, box.NY - 1 - s.IY);
    const int upLo = std::max(1, -s.IZ), upHi = std::min(m - 1, box.NZ - 1 - s.IZ);
    const int downLo = std::max(1, s.IZ - (box.NZ - 1)), downHi = std::min(m - 1, s.IZ);
    RowGroup g;
    g.M = size_t(m);
    // Both sides at once where both have points, then what only one has.
    g.Lo = std::max(upLo, downLo);
    g.Hi = std::max(std::min(upHi, downHi), g.Lo - 1);
    g.UpOnly[0][0] = upLo, g.UpOnly[0][1] = std::min(upHi, g.Lo - 1);
    g.UpOnly[1][0] = std::max(upLo, g.Hi + 1), g.UpOnly[1][1] = upHi;
    g.DownOnly[0][0] = downLo, g.DownOnly[0][1] = std::min(downHi, g.Lo - 1);
    g.DownOnly[1][0] = std::max(downLo, g.Hi + 1), g.DownOnly[1][1] = downHi;
    g.Centre = s.IZ >= 0 && s.IZ < box.NZ;
    const double* tr[kMaxAOTerms];
    const auto inBox = [&](int b) { return b >= bLo && b <= bHi; };
    for (int ib = 0; ib <= m - 1;) {
        // The rows (a, b) with a = +-ia, b = +-ib that lie in the box, and
        // the groups after this one with the same rows (b = 0 stands alone).
        const bool plus = inBox(ib), minus = ib > 0 && inBox(-ib);
        const int b0 = ib;
        ++ib;
        if (b0 > 0)
            while (ib <= m - 1 && inBox(ib) == plus && inBox(-ib) == minus) ++ib;
        if (!plus && !minus) continue;
        int rowA[kMaxRows], rowB[kMaxRows], R = 0;
        for (int p = 0; p < P; ++p) {
            if (plus) rowA[R] = planes[p], rowB[R] = b0, g.Step[R++] = box.NZ;
            if (minus) rowA[R] = planes[p], rowB[R] = -b0, g.Step[R++] = -ptrdiff_t(box.NZ);
        }
        g.Count = ib - b0;
        const uint8_t zeroXY = uint8_t((ia == 0 ? kAxisX : 0) | (b0 == 0 ? kAxisY : 0));
        const size_t at = (size_t(ia) * size_t(m) + size_t(b0)) * size_t(m);
        // The terms that do not vanish on these rows, with their signs, and
        // those of them that do not vanish on the plane z = Z0 either.
        int n = 0;
        g.CentreCount = 0;
        for (int q = 0; q < s.Count; ++q) {
            const AOTerm& t = s.Terms[size_t(q)];
            if (Skipped(t, zeroXY)) continue;
            if (!Skipped(t, zeroXY | kAxisZ)) g.CentreTerms[g.CentreCount++] = n;
            tr[n] = t.Table + at;
            for (int r = 0; r < R; ++r) {
                double c = t.Coef;
                if ((t.Odd & kAxisX) && rowA[r] < 0) c = -c;
                if ((t.Odd & kAxisY) && rowB[r] < 0) c = -c;
                g.Up[r][n] = c;
                g.Down[r][n] = (t.Odd & kAxisZ) ? -c : c;
            }
            ++n;
        }
        for (int r = 0; r < R; ++r)
            g.Row[r] = box.Values.data() + box.Index(s.IX + rowA[r], s.IY + rowB[r], 0) + s.IZ;
        switch (R) {
            case 1: AddRun<1>(g, n, tr); break;
            case 2: AddRun<2>(g, n, tr); break;
            case 3: AddRun<3>(g, n, tr); break;
            default: AddRun<4>(g, n, tr); break;
        }
    }
}

// ---- the accumulators -------------------------------------------------------------

void AddShare(MOAccumulation& a, int atom, std::string_view element, size_t count) {
    const int c = a.RunningAOIndex;
    a.RunningAOIndex = c + int(count);
    const std::vector<SlaterAO> aos = SemiEmpAOs(a.Grid.Method, element);
    if (aos.size() != count || count > size_t(kMaxAOTerms) || c < 0 || size_t(c) + count > a.Coef.size()) return;
    // The tables first, so that a share is made in place or not at all.
    const TGridBoxArray* tables[kMaxAOTerms];
    for (size_t n = 0; n < count; ++n) {
        tables[n] = a.Tables.Find(SemiEmpKey(a.Grid, element, aos[n]));
        if (!tables[n] || tables[n]->M != a.Grid.M) return;
    }
    AtomShare& s = a.Shares.emplace_back();
    s.IX = a.Box.GridAtomIX[size_t(atom)];
    s.IY = a.Box.GridAtomIY[size_t(atom)];
    s.IZ = a.Box.GridAtomIZ[size_t(atom)];
    for (size_t n = 0; n < count; ++n) s.Terms[n] = MakeAOTerm(aos[n].Kind, *tables[n], a.Coef[size_t(c) + n]);
    s.Count = int(count);
}

const std::string& Symbol(const MOAccumulation& a, int atom) { return a.Mol.AtomElement[size_t(atom)]; }

}  // namespace

AOTerm MakeAOTerm(AOKind kind, const TGridBoxArray& table, double coef) {
    return {table.Values.data(), coef, OddAxes(kind), VanishAxes(kind)};
}

void AccumulateAtomShares(BoxGrid& box, int m, std::span<const AtomShare> shares, int threads) {
    if (m <= 0 || box.Values.empty()) return;
    // Each worker owns the planes of its slab and adds the atoms one after
    // the other there; an atom reaches each point once, so every point takes
    // the atoms in their order.
    ForEachSlab(box.NX, threads, [&](int x0, int x1) {
        for (const AtomShare& s : shares)
            for (int ia = 0; ia <= m - 1; ++ia) WalkPlanes(box, m, s, ia, x0, x1);
    });
}
bool ContainsDOrbital(std::string_view symbol) { return InRow(symbol, kPM6SPDRow); }
bool InSemiEmpSPRow(std::string_view symbol) { return InRow(symbol, kSPRow); }
bool InSemiEmpPM6SPRow(std::string_view symbol) { return InRow(symbol, kPM6SPRow); }
bool InSemiEmpPM6SPDRow(std::string_view symbol) { return InRow(symbol, kPM6SPDRow); }

void AddSemiEmpMOH(MOAccumulation& a, int atom) { AddShare(a, atom, "H", 1); }

void AddSemiEmpMOSP(MOAccumulation& a, int atom) {
    const std::string& sym = Symbol(a, atom);
    if (InSemiEmpSPRow(sym)) AddShare(a, atom, CanonicalElement(sym), 4);
    else a.RunningAOIndex += 4;
}

void AddSemiEmpMOPM6SP(MOAccumulation& a, int atom) {
    const std::string& sym = Symbol(a, atom);
    if (InSemiEmpPM6SPRow(sym)) AddShare(a, atom, CanonicalElement(sym), 4);
    else a.RunningAOIndex += 4;
}

void AddSemiEmpMOPM6SPD(MOAccumulation& a, int atom) {
    const std::string& sym = Symbol(a, atom);
    if (InSemiEmpPM6SPDRow(sym)) AddShare(a, atom, CanonicalElement(sym), 9);
    else a.RunningAOIndex += 9;
}

int SemiEmpAOCount(std::string_view method, std::string_view symbol) {
    if (symbol == "Du") return 0;
    if (symbol == "H") return 1;
    if (method == "PM6" && ContainsDOrbital(symbol)) return 9;
    return 4;
}

SemiEmpAtoms CountSemiEmpAtoms(std::string_view method, const Molecule& mol) {
    SemiEmpAtoms c;
    std::vector<std::string> refused;  // symbols without parameters, each named once
    const int atoms = GridAtomCount(mol);
    for (int i = 0; i < atoms; ++i) {
        const std::string& sym = mol.AtomElement[size_t(i)];
        if (sym == "Du") continue;
        ++c.Real;
        c.Columns += SemiEmpAOCount(method, sym);
        const std::string el = CanonicalElement(sym);
        const bool covered = !el.empty() &&
                             int(SemiEmpAOs(method, el).size()) == SemiEmpAOCount(method, sym);
        if (!covered) {
            if (std::find(refused.begin(), refused.end(), sym) == refused.end()) refused.push_back(sym);
        } else if (std::find(c.Elements.begin(), c.Elements.end(), el) == c.Elements.end()) {
            c.Elements.push_back(el);
        }
    }
    for (const std::string& sym : refused)
        c.Refusals.push_back("Orbital grid: no " + std::string(method) + " parameters for " + sym + ".");
    return c;
}

int CoefficientColumns(const OrbitalState& o) {
    return o.MOCoef.empty() ? o.NumAO : int(o.MOCoef.front().size());
}

bool AcceptMOEvaluation(const OrbitalState& o, const Molecule& mol, int row, int realAtoms,
                        std::span<const std::string> refusals, int columns, const GridParams& params, GridBox& box,
                        Log& log) {
    if (realAtoms == 0) {
        log.Add("Orbital grid: there is no atom.");
        return false;
    }
    if (!refusals.empty()) {
        for (const std::string& line : refusals) log.Add(line);
        return false;
    }
    // The width of the coefficient rows is the basis size: a MOPAC listing
    // of some orbitals only ("VECTORS") has fewer orbitals than AOs.
    // A $VEC's NumAO is its row width as well.
    const int width = CoefficientColumns(o);
    const int have = o.MOBetaSelected ? width : (o.NumAO != width ? o.NumAO : width);
    if (columns != have || have != width) {
        log.Add("Warning: the orbitals do not match the model on the screen.");
        log.Add("Orbital grid: the atoms take " + std::to_string(columns) + " orbital coefficients, the orbitals have " +
                std::to_string(have) + ".");
        return false;
    }
    if (row < 0 || size_t(row) >= o.MOCoef.size() || o.MOCoef[size_t(row)].size() < size_t(columns)) {
        log.Add("Orbital grid: there is no orbital in row " + std::to_string(row + 1) + " of " +
                std::to_string(o.MOCoef.size()) + ".");
        return false;
    }
    LayGridBox(box, mol, params);
    if (box.Points() > kMaxGridPoints) {
        log.Add("Orbital grid: a box of " + std::to_string(box.Points()) +
                " points is too large; reduce Grid Points per Angstrom or Grid Limit.");
        return false;
    }
    return true;
}

bool EvaluateSemiEmpiricalMO(OrbitalState& o, const Molecule& mol, int row, int gridLimit, int pointsPerAngstrom,
                             Log& log, int threads) {
    const std::string& method = o.MOBasisName;
    if (gridLimit < 1 || pointsPerAngstrom < 1) {
        log.Add("Orbital grid: Grid Limit and Grid Points per Angstrom must be 1 or more.");
        return false;
    }
    if (!IsSemiEmpiricalMethod(method)) {
        log.Add("Orbital grid: \"" + method + "\" is not MNDO, AM1, PM3 or PM6.");
        return false;
    }
    const int atoms = GridAtomCount(mol);
    const SemiEmpAtoms counted = CountSemiEmpAtoms(method, mol);
    const std::vector<std::string>& elements = counted.Elements;
    const GridParams params = MakeGridParams(gridLimit, pointsPerAngstrom);
    GridBox box;
    if (!AcceptMOEvaluation(o, mol, row, counted.Real, counted.Refusals, counted.Columns, params, box, log))
        return false;

    // Tables, box, accumulation.
    o.Grid = params;
    const TableGrid tg{method, params.GridPointsPerAxis, params.GridStep};
    o.Tables.KeepOnly(method, tg.M, tg.H);
    BuildSemiEmpTables(o.Tables, tg, elements);
    SetupMOGridBox(o, mol);
    MOAccumulation acc{o.Tables, tg, mol, o.Box, o.MOCoef[size_t(row)], 0, {}};
    acc.Shares.reserve(size_t(counted.Real));
    for (int i = 0; i < atoms; ++i) {
        const std::string& sym = mol.AtomElement[size_t(i)];
        if (sym == "Du") continue;
        if (sym == "H") AddSemiEmpMOH(acc, i);
        else if (method == "PM6" && ContainsDOrbital(sym)) AddSemiEmpMOPM6SPD(acc, i);
        else if (method == "PM6") AddSemiEmpMOPM6SP(acc, i);
        else AddSemiEmpMOSP(acc, i);
    }
    AccumulateAtomShares(o.MOBoxGrid, tg.M, acc.Shares, threads);
    return true;
}

}  // namespace vx
