/*
 * Sums squared atomic orbital terms into a density grid around the atoms. The AddSemiEmpElDens
 * functions do this for one atom of one orbital per call and share RunningAOIndex, so atoms must
 * be visited in coefficient order. EvaluateSemiEmpiricalDensity instead folds the occupied
 * orbitals into one weight per AO column, packs each atom's centre, tables and weights into a
 * DensityShare, and AccumulateDensityShares squares and mirrors each octant once. The tables and
 * the box are set up before the shares, which copy pointers and positions out of them.
 */
#include "orbitals/SemiEmpDensity.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/Log.h"
#include "model/Molecule.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"
#include "common/ParallelSlabs.h"

namespace vx {

namespace {

// The AO tables of an atom of `element`, in column order; false when one is
// missing or of another grid.
bool AtomTables(const DensityAccumulation& a, const std::string& element, size_t count,
                std::array<const double*, 9>& tables) {
    const std::vector<SlaterAO> aos = SemiEmpAOs(a.Grid.Method, element);
    // Tables and coefficient columns are paired by position, so the AO list must have exactly the
    // length the caller counts on: chlorine has 4 AOs under PM3 and fails here when 9 are asked
    // for.
    if (aos.size() != count) return false;
    for (size_t n = 0; n < count; ++n) {
        const TGridBoxArray* t = a.Tables.Find(SemiEmpKey(a.Grid, element, aos[n]));
        if (!t || t->M != a.Grid.M) return false;
        // Borrowed from the store, not copied: the tables must not be replaced or erased while the
        // pointers are in use.
        tables[n] = t->Values.data();
    }
    return true;
}

// One orbital's squares of one atom, spread from each octant point to its
// images (an offset 0 has one image on its axis).
void AddAtomSquares(DensityAccumulation& a, int atom, int row, const std::string& element, size_t count) {
    // The index moves on before any test below can return, so the next atom finds its own columns
    // even when this one adds nothing.
    const int r = a.RunningAOIndex;
    a.RunningAOIndex = r + int(count);
    if (row < 0 || size_t(row) >= a.MOCoef.size()) return;
    const std::vector<double>& coefRow = a.MOCoef[size_t(row)];
    if (r < 0 || size_t(r) + count > coefRow.size()) return;
    std::array<const double*, 9> tables{};
    if (!AtomTables(a, element, count, tables)) return;
    const int m = a.Grid.M;
    BoxGrid& g = a.Density;
    if (m <= 0 || g.Values.empty()) return;
    const int X = a.Box.GridAtomIX[size_t(atom)], Y = a.Box.GridAtomIY[size_t(atom)],
              Z = a.Box.GridAtomIZ[size_t(atom)];
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            for (int k = 0; k < m; ++k) {
                // k runs fastest in a table: with m = 3 the offset (1, 2, 0) is entry (1 * 3 + 2)
                // * 3 + 0 = 15.
                const size_t at = (size_t(i) * size_t(m) + size_t(j)) * size_t(m) + size_t(k);
                double v = 0;
                for (size_t n = 0; n < count; ++n) {
                    const double tc = tables[n][at] * coefRow[size_t(r) + n];
                    // The 2 is the occupation of a closed-shell orbital. A table value 0.5 with
                    // coefficient 0.4 gives tc = 0.2 and adds 0.08.
                    v += (tc * 2) * tc;
                }
                // Each sign loop ends after +1 when its offset is 0, otherwise the cell on that
                // plane would be counted twice. So (1, 2, 3) reaches eight cells, (2, 0, 1) four,
                // and the nucleus itself one.
                for (int sx : {1, -1}) {
                    if (sx < 0 && i == 0) break;
                    const int x = X + sx * i;
                    if (x < 0 || x >= g.NX) continue;
                    for (int sy : {1, -1}) {
                        if (sy < 0 && j == 0) break;
                        const int y = Y + sy * j;
                        if (y < 0 || y >= g.NY) continue;
                        for (int sz : {1, -1}) {
                            if (sz < 0 && k == 0) break;
                            const int z = Z + sz * k;
                            if (z < 0 || z >= g.NZ) continue;
                            g.Values[g.Index(x, y, z)] += v;
                        }
                    }
                }
            }
}

const std::string& Symbol(const DensityAccumulation& a, int atom) { return a.Mol.AtomElement[size_t(atom)]; }

// The octant of one share: sum of weight x table^2 at every offset.
std::vector<double> OctantDensity(const DensityShare& s, int m) {
    // Reads the first s.Count table pointers without a test; each must point to m^3 values laid
    // out like v.
    const size_t n = size_t(m) * size_t(m) * size_t(m);
    std::vector<double> v(n, 0.0);
    for (int t = 0; t < s.Count; ++t) {
        const double* tab = s.Tables[size_t(t)];
        const double w = s.Weights[size_t(t)];
        for (size_t p = 0; p < n; ++p) v[p] += w * (tab[p] * tab[p]);
    }
    return v;
}

// One share's octant on the box plane x = X, every image of the plane.
void WalkPlane(BoxGrid& box, int m, const DensityShare& s, const std::vector<double>& oct, int X) {
    // The caller has made sure that |X - s.IX| is at most m - 1; a larger distance would read past
    // the octant.
    const int ia = std::abs(X - s.IX);
    // Both signs of y share one loop, cut to the table's reach and to the box. The source row is
    // picked by |b|, so b = -2 and b = 2 read the same values.
    const int bLo = std::max(-(m - 1), -s.IY), bHi = std::min(m - 1, box.NY - 1 - s.IY);
    const int upLo = std::max(0, -s.IZ), upHi = std::min(m - 1, box.NZ - 1 - s.IZ);
    // The z line is split into an upward and a downward run so that both read src forwards. The
    // downward run starts at 1 because k = 0 belongs to the upward one. With m = 5, NZ = 10 and IZ
    // = 2, up covers k = 0 to 4 (cells 2 to 6) and down k = 1 to 2 (cells 1 and 0).
    const int downLo = std::max(1, s.IZ - (box.NZ - 1)), downHi = std::min(m - 1, s.IZ);
    for (int b = bLo; b <= bHi; ++b) {
        const double* src = oct.data() + (size_t(ia) * size_t(m) + size_t(std::abs(b))) * size_t(m);
        // Relies on z being the fastest index of the box. The atom's own cell may lie outside the
        // box; the k ranges then start late enough to land inside it, as with IZ = -2, where the
        // upward run begins at k = 2, cell 0.
        double* row = box.Values.data() + box.Index(X, s.IY + b, 0) + s.IZ;
        for (int k = upLo; k <= upHi; ++k) row[k] += src[k];
        for (int k = downLo; k <= downHi; ++k) row[-k] += src[k];
    }
}

}  // namespace

void AddSemiEmpElDensH(DensityAccumulation& a, int atom, int row) { AddAtomSquares(a, atom, row, "H", 1); }

void AddSemiEmpElDensSP(DensityAccumulation& a, int atom, int row) {
    const std::string& sym = Symbol(a, atom);
    // The tables are keyed by canonical symbols, so an atom written "CL" has to be looked up as
    // "Cl".
    if (InSemiEmpSPRow(sym)) AddAtomSquares(a, atom, row, CanonicalElement(sym), 4);
    else a.RunningAOIndex += 4;
}

void AddSemiEmpElDensPM6SP(DensityAccumulation& a, int atom, int row) {
    const std::string& sym = Symbol(a, atom);
    if (InSemiEmpPM6SPRow(sym)) AddAtomSquares(a, atom, row, CanonicalElement(sym), 4);
    else a.RunningAOIndex += 4;
}

void AddSemiEmpElDensPM6SPD(DensityAccumulation& a, int atom, int row) {
    const std::string& sym = Symbol(a, atom);
    if (InSemiEmpPM6SPDRow(sym)) AddAtomSquares(a, atom, row, CanonicalElement(sym), 9);
    else a.RunningAOIndex += 9;
}

void AccumulateDensityShares(BoxGrid& box, int m, std::span<const DensityShare> shares, int threads) {
    if (m <= 0 || box.Values.empty() || shares.empty()) return;
    // The atoms' octants are made a batch at a time (at most about 8 M
    // values held), then every worker adds the batch to its own x planes.
    const size_t octant = size_t(m) * size_t(m) * size_t(m);
    // With m = 64 an octant has 262144 values and a batch takes 32 atoms. An octant larger than
    // the limit gives a quotient of 0, which is raised to 1 so that the outer loop still advances.
    const size_t batch = std::max<size_t>(1, (size_t(8) << 20) / octant);
    std::vector<std::vector<double>> octants;
    for (size_t first = 0; first < shares.size(); first += batch) {
        const size_t n = std::min(batch, shares.size() - first);
        // One empty slot per atom is made beforehand, so each worker fills slots of its own and
        // needs no lock.
        octants.assign(n, {});
        ForEachSlab(int(n), threads, [&](int a0, int a1) {
            for (int a = a0; a < a1; ++a) octants[size_t(a)] = OctantDensity(shares[first + size_t(a)], m);
        });
        // The work is cut by x plane and not by atom, since neighbouring atoms overlap in the same
        // cells. Within a plane the atoms come in list order, which keeps the rounding of the sums
        // independent of the thread count.
        ForEachSlab(box.NX, threads, [&](int x0, int x1) {
            for (int X = x0; X < x1; ++X)
                for (size_t a = 0; a < n; ++a) {
                    const DensityShare& s = shares[first + a];
                    if (std::abs(X - s.IX) <= m - 1) WalkPlane(box, m, s, octants[a], X);
                }
        });
    }
}

bool EvaluateSemiEmpiricalDensity(OrbitalState& o, const Molecule& mol, Log& log, int threads) {
    const GridParams params = o.Grid;
    // Written as a negated comparison so that a step that is not a number is refused too.
    if (params.GridPointsPerAxis < 1 || !(params.GridStep > 0)) {
        log.Add("Orbital grid: no grid is chosen yet; calculate an MO lobe first.");
        return false;
    }
    // A MOPAC listing that starts above orbital 1 lacks occupied rows.
    if (o.MOBetaSelected && o.MOBetaRowOffset != 1) {
        log.Add("Electron density not calculated: it takes every occupied orbital, and the output lists orbitals "
                "from #" + std::to_string(o.MOBetaRowOffset) + " only; run MOPAC with the keyword ALLVEC.");
        return false;
    }
    const std::string& method = o.MOBasisName;
    if (!IsSemiEmpiricalMethod(method)) {
        log.Add("Orbital grid: \"" + method + "\" is not MNDO, AM1, PM3 or PM6.");
        return false;
    }
    const SemiEmpAtoms counted = CountSemiEmpAtoms(method, mol);
    GridBox box;
    if (!AcceptMOEvaluation(o, mol, 0, counted.Real, counted.Refusals, counted.Columns, params, box, log))
        return false;

    // The occupied rows: alpha from 0, beta from NumAO for unrestricted orbitals.
    std::vector<int> rows;
    const int alpha = o.NumOccupiedMO, beta = o.MOIsUHF ? o.NumOccupiedBetaMO : 0;
    // With NumAO = 6, 3 alpha and 2 beta orbitals the rows are 0, 1, 2, 6 and 7, so 8 must be
    // present. Without beta electrons the beta block is not asked for.
    const int needed = o.MOIsUHF && beta > 0 ? o.NumAO + beta : alpha;
    bool rowsThere = alpha >= 0 && beta >= 0 && alpha <= o.NumAO && beta <= o.NumAO && size_t(needed) <= o.MOCoef.size();
    if (rowsThere) {
        for (int r = 0; r < alpha; ++r) rows.push_back(r);
        for (int r = 0; r < beta; ++r) rows.push_back(o.NumAO + r);
        // The weights below read counted.Columns entries of every one of these rows without a
        // further test.
        for (int r : rows) rowsThere = rowsThere && o.MOCoef[size_t(r)].size() >= size_t(counted.Columns);
    }
    if (!rowsThere) {
        log.Add("Orbital grid: the density takes " + std::to_string(alpha) +
                (o.MOIsUHF ? " alpha and " + std::to_string(beta) + " beta" : std::string()) +
                " occupied orbitals; the loaded set has " + std::to_string(o.MOCoef.size()) + " rows.");
        return false;
    }

    const TableGrid tg{method, params.GridPointsPerAxis, params.GridStep};
    // Tables of the same method and grid survive this call, and the build after it fills in only
    // the shells that are absent.
    o.Tables.KeepOnly(method, tg.M, tg.H);
    BuildSemiEmpTables(o.Tables, tg, counted.Elements);
    SetupElDensGridBox(o, mol);

    // Each AO column weighted by the sum of 2 c^2 over the occupied rows.
    // A MOPAC listing of some orbitals has fewer rows per spin (NumAO) than
    // AO columns: the columns are those the atoms take.
    std::vector<double> weight(size_t(counted.Columns), 0.0);
    for (int r : rows) {
        const std::vector<double>& c = o.MOCoef[size_t(r)];
        // Coefficient and table value separate in the square, so the orbitals can be summed before
        // any grid point is touched. Coefficients 0.5 and 0.1 in two occupied rows give 2 * (0.25
        // + 0.01) = 0.52.
        for (size_t n = 0; n < weight.size(); ++n) weight[n] += 2 * (c[n] * c[n]);
    }
    std::vector<DensityShare> shares;
    DensityAccumulation acc{o.Tables, tg, mol, o.Box, o.MOCoef, o.DensityBoxGrid, 0};
    const int atoms = GridAtomCount(mol);
    int column = 0;
    for (int i = 0; i < atoms; ++i) {
        const std::string& sym = mol.AtomElement[size_t(i)];
        const int count = SemiEmpAOCount(method, sym);
        // An atom without AOs takes no columns, so `column` stays where it is; for the others it
        // grows by count, in atom order.
        if (count == 0) continue;
        DensityShare s;
        s.IX = o.Box.GridAtomIX[size_t(i)];
        s.IY = o.Box.GridAtomIY[size_t(i)];
        s.IZ = o.Box.GridAtomIZ[size_t(i)];
        s.Count = count;
        AtomTables(acc, CanonicalElement(sym), size_t(count), s.Tables);
        for (int n = 0; n < count; ++n) s.Weights[size_t(n)] = weight[size_t(column + n)];
        column += count;
        shares.push_back(s);
    }
    AccumulateDensityShares(o.DensityBoxGrid, tg.M, shares, threads);
    CopyElDensToCubeGrid(o);
    return true;
}

}  // namespace vx
