#include "orbitals/MOAccumulation.h"

#include <algorithm>
#include <cstdlib>

#include "common/Log.h"
#include "model/Molecule.h"
#include "orbitals/OrbitalState.h"
#include "orbitals/ParallelSlabs.h"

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

// Adds the n active terms of one row segment, point by point: each point
// takes the terms in column order into its running value. Dir is +1 above
// the atom's z index and -1 below it.
template <int N, int Dir>
void AddSegment(double* row, int lo, int hi, const double* const* tr, const double* c) {
    for (int k = lo; k <= hi; ++k) {
        double v = row[Dir * k];
        for (int t = 0; t < N; ++t) v += c[t] * tr[t][k];
        row[Dir * k] = v;
    }
}

// More than nine terms go in passes of nine: a point reads back the value
// the pass before stored, so it takes its terms in the same order, and with
// the same roundings, as in one pass.
template <int Dir>
void AddSegment(int n, double* row, int lo, int hi, const double* const* tr, const double* c) {
    for (; n > 9; n -= 9, tr += 9, c += 9) AddSegment<9, Dir>(row, lo, hi, tr, c);
    switch (n) {
        case 1: AddSegment<1, Dir>(row, lo, hi, tr, c); break;
        case 2: AddSegment<2, Dir>(row, lo, hi, tr, c); break;
        case 3: AddSegment<3, Dir>(row, lo, hi, tr, c); break;
        case 4: AddSegment<4, Dir>(row, lo, hi, tr, c); break;
        case 5: AddSegment<5, Dir>(row, lo, hi, tr, c); break;
        case 6: AddSegment<6, Dir>(row, lo, hi, tr, c); break;
        case 7: AddSegment<7, Dir>(row, lo, hi, tr, c); break;
        case 8: AddSegment<8, Dir>(row, lo, hi, tr, c); break;
        case 9: AddSegment<9, Dir>(row, lo, hi, tr, c); break;
        default: break;
    }
}

// One atom's share on the box plane x = X.
void WalkPlane(BoxGrid& box, int m, const AtomShare& s, int X) {
    const int a = X - s.IX;
    const int ia = std::abs(a);
    const int bLo = std::max(-(m - 1), -s.IY), bHi = std::min(m - 1, box.NY - 1 - s.IY);
    const int upLo = std::max(1, -s.IZ), upHi = std::min(m - 1, box.NZ - 1 - s.IZ);
    const int downLo = std::max(1, s.IZ - (box.NZ - 1)), downHi = std::min(m - 1, s.IZ);
    const bool centre = s.IZ >= 0 && s.IZ < box.NZ;
    const double* tr[kMaxAOTerms];
    double up[kMaxAOTerms], down[kMaxAOTerms];
    for (int b = bLo; b <= bHi; ++b) {
        const int ib = std::abs(b);
        const uint8_t zeroXY = uint8_t((a == 0 ? kAxisX : 0) | (b == 0 ? kAxisY : 0));
        double* row = box.Values.data() + box.Index(X, s.IY + b, 0) + s.IZ;
        const size_t at = (size_t(ia) * size_t(m) + size_t(ib)) * size_t(m);
        // The terms that do not vanish on this row, with their signs.
        int n = 0;
        for (int q = 0; q < s.Count; ++q) {
            const AOTerm& t = s.Terms[size_t(q)];
            if (Skipped(t, zeroXY)) continue;
            double c = t.Coef;
            if ((t.Odd & kAxisX) && a < 0) c = -c;
            if ((t.Odd & kAxisY) && b < 0) c = -c;
            tr[n] = t.Table + at;
            up[n] = c;
            down[n] = (t.Odd & kAxisZ) ? -c : c;
            ++n;
        }
        AddSegment<1>(n, row, upLo, upHi, tr, up);
        AddSegment<-1>(n, row, downLo, downHi, tr, down);
        if (!centre) continue;
        // The point on the plane z = Z0: the terms odd in z vanish there.
        double v = row[0];
        for (int q = 0; q < s.Count; ++q) {
            const AOTerm& t = s.Terms[size_t(q)];
            if (Skipped(t, zeroXY | kAxisZ)) continue;
            double c = t.Coef;
            if ((t.Odd & kAxisX) && a < 0) c = -c;
            if ((t.Odd & kAxisY) && b < 0) c = -c;
            v += c * t.Table[at];
        }
        row[0] = v;
    }
}

// ---- the accumulators -------------------------------------------------------------

void AddShare(MOAccumulation& a, int atom, std::string_view element, size_t count) {
    const int c = a.RunningAOIndex;
    a.RunningAOIndex = c + int(count);
    const std::vector<SlaterAO> aos = SemiEmpAOs(a.Grid.Method, element);
    if (aos.size() != count || c < 0 || size_t(c) + count > a.Coef.size()) return;
    AtomShare s;
    s.IX = a.Box.GridAtomIX[size_t(atom)];
    s.IY = a.Box.GridAtomIY[size_t(atom)];
    s.IZ = a.Box.GridAtomIZ[size_t(atom)];
    for (size_t n = 0; n < count; ++n) {
        const TGridBoxArray* t = a.Tables.Find(SemiEmpKey(a.Grid, element, aos[n]));
        if (!t || t->M != a.Grid.M) return;
        s.Terms[n] = MakeAOTerm(aos[n].Kind, *t, a.Coef[size_t(c) + n]);
    }
    s.Count = int(count);
    a.Shares.push_back(s);
}

const std::string& Symbol(const MOAccumulation& a, int atom) { return a.Mol.AtomElement[size_t(atom)]; }

}  // namespace

AOTerm MakeAOTerm(AOKind kind, const TGridBoxArray& table, double coef) {
    return {table.Values.data(), coef, OddAxes(kind), VanishAxes(kind)};
}

void AccumulateAtomShares(BoxGrid& box, int m, std::span<const AtomShare> shares, int threads) {
    if (m <= 0 || box.Values.empty()) return;
    ForEachSlab(box.NX, threads, [&](int x0, int x1) {
        for (int X = x0; X < x1; ++X)
            for (const AtomShare& s : shares)
                if (std::abs(X - s.IX) <= m - 1) WalkPlane(box, m, s, X);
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
