#include "model/BondRule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>

#include "session/Session.h"
#include "model/CappedPairs.h"
#include "model/CellGrid.h"
#include "model/PairSweep.h"

namespace vx {

namespace {

// Elements that may bond up to BondLimit (standard and upper-case forms).
constexpr std::array<std::string_view, 50> kLongBondElements = {
    "Be", "B",  "Al", "Si", "P",  "S",  "Cl", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga",
    "Ge", "As", "Se", "Br", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb",
    "Te", "I",  "La", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi"};

bool InLongBondSet(std::string_view e) {
    for (std::string_view k : kLongBondElements) {
        if (e == k) return true;
        if (k.size() == 2 && e.size() == 2 && e[0] == k[0] && e[1] == char(k[1] - 'a' + 'A')) return true;
    }
    return false;
}

double Distance(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, size_t i,
                size_t j) {
    const double dx = x[j] - x[i], dy = y[j] - y[i], dz = z[j] - z[i];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Calls found(i, j, d) for every pair of `members` closer than `cutoff`
// (within rounding: the caller tests d exactly) of which at least one atom
// answers `query`, each pair once. Atoms with a non-finite coordinate take no
// part. A compact set of atoms is searched on a dense grid of cells as wide
// as the cut-off, each cell against itself and its 13 neighbours ahead; a
// spread-out one (few atoms in a large box) on the hashed cell grid. Ends
// early once `stop` is set.
template <class Query, class Found>
void ScanPairs(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
               const std::vector<int>& members, double cutoff, const bool& stop, Query&& query, Found&& found) {
    const double cut2 = cutoff * cutoff * (1 + 1e-9);
    std::vector<int> placed;
    placed.reserve(members.size());
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int i : members) {
        const double p[3] = {x[size_t(i)], y[size_t(i)], z[size_t(i)]};
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
        for (int k = 0; k < 3; ++k) {
            if (placed.empty() || p[k] < lo[k]) lo[k] = p[k];
            if (placed.empty() || p[k] > hi[k]) hi[k] = p[k];
        }
        placed.push_back(i);
    }
    if (placed.empty()) return;
    double dims[3];
    for (int k = 0; k < 3; ++k) dims[k] = std::floor((hi[k] - lo[k]) / cutoff) + 1;
    if (!(dims[0] * dims[1] * dims[2] <= 8.0 * double(placed.size()) + 64)) {
        // Spread out: the hashed grid around every atom that queries.
        CellGrid grid(x, y, z, placed, cutoff);
        const std::vector<int>& order = grid.Order();
        std::vector<char> q(order.size());
        for (size_t k = 0; k < order.size(); ++k) q[k] = query(order[k]) ? 1 : 0;
        for (size_t a = 0; a < order.size() && !stop; ++a) {
            if (!q[a]) continue;
            const int i = order[a];
            const double xi = x[size_t(i)], yi = y[size_t(i)], zi = z[size_t(i)];
            grid.ForEachNearPosition(xi, yi, zi, [&](int b) {
                const int j = order[size_t(b)];
                if (j == i || (q[size_t(b)] && j < i)) return;
                const double dx = x[size_t(j)] - xi, dy = y[size_t(j)] - yi, dz = z[size_t(j)] - zi;
                const double d2 = dx * dx + dy * dy + dz * dz;
                if (d2 <= cut2) found(i, j, std::sqrt(d2));
            });
        }
        return;
    }
    const size_t nx = size_t(dims[0]), ny = size_t(dims[1]), nz = size_t(dims[2]);
    auto cellIndex = [&](size_t k, double v, size_t n) { return std::min(n - 1, size_t((v - lo[k]) / cutoff)); };
    // Atoms sorted by cell (a counting sort), with their data in that order.
    std::vector<uint32_t> cellOf(placed.size());
    std::vector<int> start(nx * ny * nz + 1, 0);
    for (size_t k = 0; k < placed.size(); ++k) {
        const size_t i = size_t(placed[k]);
        cellOf[k] = uint32_t((cellIndex(2, z[i], nz) * ny + cellIndex(1, y[i], ny)) * nx + cellIndex(0, x[i], nx));
        ++start[cellOf[k] + 1];
    }
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    const size_t m = placed.size();
    std::vector<int> atom(m);
    std::vector<double> sx(m), sy(m), sz(m);
    std::vector<char> sq(m);
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t k = 0; k < m; ++k) {
            const size_t to = size_t(fill[cellOf[k]]++);
            const int i = placed[k];
            atom[to] = i;
            sx[to] = x[size_t(i)];
            sy[to] = y[size_t(i)];
            sz[to] = z[size_t(i)];
            sq[to] = query(i) ? 1 : 0;
        }
    }
    auto pairsWith = [&](size_t a, size_t from, size_t to) {
        const double xa = sx[a], ya = sy[a], za = sz[a];
        const bool qa = sq[a];
        for (size_t b = from; b < to; ++b) {
            if (!qa && !sq[b]) continue;
            const double dx = sx[b] - xa, dy = sy[b] - ya, dz = sz[b] - za;
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 <= cut2) found(atom[a], atom[b], std::sqrt(d2));
        }
    };
    for (size_t iz = 0; iz < nz && !stop; ++iz)
        for (size_t iy = 0; iy < ny && !stop; ++iy)
            for (size_t ix = 0; ix < nx && !stop; ++ix) {
                const size_t c = (iz * ny + iy) * nx + ix;
                const size_t b0 = size_t(start[c]), e0 = size_t(start[c + 1]);
                if (b0 == e0) continue;
                for (size_t a = b0; a < e0; ++a) {
                    pairsWith(a, a + 1, e0);
                    // The 13 neighbouring cells ahead: each pair of cells once.
                    for (int dz = 0; dz <= 1; ++dz)
                        for (int dy = (dz ? -1 : 0); dy <= 1; ++dy)
                            for (int dx = (dz || dy ? -1 : 1); dx <= 1; ++dx) {
                                const size_t jx = ix + size_t(dx), jy = iy + size_t(dy), jz = iz + size_t(dz);
                                if (jx >= nx || jy >= ny || jz >= nz) continue;  // also wraps below 0
                                const size_t n = (jz * ny + jy) * nx + jx;
                                pairsWith(a, size_t(start[n]), size_t(start[n + 1]));
                            }
                }
            }
}

// Every pair of the bond rule, (i, j) ascending, when no atom has more than
// `cap` partners and no two atoms lie at one place (the common case, where
// the eight-partner search gives the same pairs); empty otherwise, and then
// that search decides. Two passes: pairs closer than BondCriterion among all
// atoms, then pairs up to BondLimit of which one is of the long-bond set.
std::optional<std::vector<std::pair<int, int>>> UncappedRulePairs(const Settings& set,
                                                                  const std::vector<std::string>& element,
                                                                  const std::vector<double>& x,
                                                                  const std::vector<double>& y,
                                                                  const std::vector<double>& z, int cap) {
    const double crit = set.BondCriterion, hx = set.HX_Max, limit = set.BondLimit;
    if (!(crit > 0) || !std::isfinite(crit) || !std::isfinite(limit)) return std::nullopt;
    const int n = int(std::min({element.size(), x.size(), y.size(), z.size()}));
    // Per atom: hydrogen, and an element of the long-bond set (looked up once
    // per distinct symbol).
    constexpr char kH = 1, kLong = 2;
    std::vector<int> members;
    members.reserve(size_t(n));
    std::vector<char> kind(size_t(n), 0);
    std::vector<std::pair<std::string_view, char>> seen;
    bool anyLong = false;
    for (int i = 0; i < n; ++i) {
        const std::string& e = element[size_t(i)];
        if (e == "Du") continue;
        members.push_back(i);
        const auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == e; });
        char k = 0;
        if (it != seen.end()) {
            k = it->second;
        } else {
            k = char((e == "H" ? kH : 0) | (InLongBondSet(e) ? kLong : 0));
            if (seen.size() < 64) seen.emplace_back(e, k);  // few distinct symbols in any file
        }
        kind[size_t(i)] = k;
        anyLong = anyLong || (k & kLong);
    }
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(size_t(n));
    std::vector<int> degree(size_t(n), 0);
    bool stop = false;
    auto keep = [&](int i, int j) {
        if (++degree[size_t(i)] > cap || ++degree[size_t(j)] > cap) stop = true;
        pairs.emplace_back(std::min(i, j), std::max(i, j));
    };
    ScanPairs(x, y, z, members, crit, stop, [](int) { return true; }, [&](int i, int j, double d) {
        if (d == 0) stop = true;  // atoms at one place: grouped by the eight-partner search
        if (stop || !(d < crit)) return;
        const bool hi = kind[size_t(i)] & kH, hj = kind[size_t(j)] & kH;
        if ((!hi && !hj) || (hi != hj && d < hx)) keep(i, j);
    });
    if (!stop && anyLong && limit > crit) {
        std::vector<int> heavy;
        for (int i : members)
            if (!(kind[size_t(i)] & kH)) heavy.push_back(i);
        ScanPairs(x, y, z, heavy, limit, stop, [&](int i) { return (kind[size_t(i)] & kLong) != 0; },
                  [&](int i, int j, double d) {
                      if (!stop && d >= crit && d < limit) keep(i, j);
                  });
    }
    if (stop) return std::nullopt;
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

bool CheckBond(double /*d*/, std::string_view A1, std::string_view A2) {
    if (A1 == "H" || A2 == "H") return false;
    return InLongBondSet(A1) || InLongBondSet(A2);
}

bool BondedByRule(const Settings& set, double d, std::string_view a, std::string_view b) {
    const bool ha = a == "H", hb = b == "H";
    if (d < set.BondCriterion) {
        if (!ha && !hb) return true;
        if (ha != hb) return d < set.HX_Max;
        return false;
    }
    return d < set.BondLimit && CheckBond(d, a, b);
}

std::vector<std::pair<int, int>> FindBondsByRule(const Settings& set, const std::vector<std::string>& element,
                                                 const std::vector<double>& x, const std::vector<double>& y,
                                                 const std::vector<double>& z, std::pair<int, int>* coincident) {
    if (auto pairs = UncappedRulePairs(set, element, x, y, z, kMaxBondPartners)) {
        if (coincident) *coincident = {-1, -1};
        return std::move(*pairs);
    }
    const int n = int(std::min({element.size(), x.size(), y.size(), z.size()}));
    // Elements as small class numbers; dummy atoms are left out.
    std::vector<std::string_view> names;
    std::vector<int> kind(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const std::string& e = element[size_t(i)];
        if (e == "Du") continue;
        auto it = std::find(names.begin(), names.end(), std::string_view(e));
        kind[size_t(i)] = int(it - names.begin());
        if (it == names.end()) names.push_back(e);
    }
    // No pair is bonded at or beyond the larger of the two limits.
    const double cutoff = std::max(set.BondCriterion, set.BondLimit);
    CappedPairs found = FindCappedPairs(x, y, z, kind, cutoff, [&](int a, int b, double d) {
        return BondedByRule(set, d, names[size_t(a)], names[size_t(b)]);
    });
    if (coincident) *coincident = found.Coincident;
    return std::move(found.Pairs);
}

StringList MakeConectLinesByRule(const Settings& set, const std::vector<std::string>& element,
                                 const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& z, int numberOffset) {
    return ConectLinesOfBonds(element.size(), FindBondsByRule(set, element, x, y, z), numberOffset);
}

StringList ConectLinesOfBonds(size_t n, const std::vector<std::pair<int, int>>& bonds, int numberOffset) {
    // Partners in compressed rows: those of atom i are adj[start[i]] ..
    // adj[start[i + 1] - 1].
    std::vector<int> start(n + 1, 0), adj(bonds.size() * 2);
    for (const auto& [i, j] : bonds) {
        ++start[size_t(i) + 1];
        ++start[size_t(j) + 1];
    }
    for (size_t k = 1; k <= n; ++k) start[k] += start[k - 1];
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [i, j] : bonds) {
        adj[size_t(fill[size_t(i)]++)] = j;
        adj[size_t(fill[size_t(j)]++)] = i;
    }
    StringList lines;
    for (size_t i = 0; i < n; ++i) {
        const int b = start[i], e = start[i + 1];
        if (b == e) continue;
        std::sort(adj.begin() + b, adj.begin() + e);
        std::string line;
        line.reserve(11 + 5 * size_t(e - b));
        line += "CONECT";
        AppendInt(line, int64_t(i) + 1 + numberOffset, 5);
        for (int k = b; k < e; ++k) AppendInt(line, int64_t(adj[size_t(k)]) + 1 + numberOffset, 5);
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// The real atoms (no dummy "Du") among the first `n`.
std::vector<int> CloseContactMembers(const Molecule& m, int n) {
    std::vector<int> members;
    members.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (const std::string& e = m.AtomElement[size_t(i)]; !(e.size() == 2 && e[0] == 'D' && e[1] == 'u'))
            members.push_back(i);
    return members;
}

// The real atoms in a cell grid of cell size `nearMiss`, with their
// coordinates copied into the grid's order (neighbours then lie close in
// memory).
struct CloseContactGrid {
    CloseContactGrid(const Molecule& m, int n, double nearMiss)
        : grid(m.AtomX, m.AtomY, m.AtomZ, CloseContactMembers(m, n), nearMiss) {
        const std::vector<int>& order = grid.Order();
        x.resize(order.size());
        y.resize(order.size());
        z.resize(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            const size_t i = size_t(order[k]);
            x[k] = m.AtomX[i];
            y[k] = m.AtomY[i];
            z[k] = m.AtomZ[i];
        }
    }
    CellGrid grid;
    std::vector<double> x, y, z;
};

// Whether atoms a and b of the sweep may lie closer than `limit`: their
// squared distance against a bound a little above limit squared, before
// the square root of Distance decides.
bool MaybeCloser(const PairSweep& sweep, size_t a, size_t b, double limit) {
    const double dx = sweep.X()[b] - sweep.X()[a], dy = sweep.Y()[b] - sweep.Y()[a], dz = sweep.Z()[b] - sweep.Z()[a];
    return dx * dx + dy * dy + dz * dz < limit * limit * (1 + 1e-9);
}

int CheckedAtomCount(const Molecule& m) {
    return std::min<int>(m.MaxAtmNum,
                         int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(), m.AtomElement.size()})));
}

}  // namespace

std::pair<int, int> FindFirstCloseContact(const Molecule& m, double nearMiss) {
    const int n = CheckedAtomCount(m);
    if (n < 2 || !(nearMiss > 0)) return {0, 0};
    std::pair<int, int> first{0, 0};
    // The first pair of the scan is the least (i, j) of all close pairs.
    const PairSweep sweep(m.AtomX, m.AtomY, m.AtomZ, CloseContactMembers(m, n), nearMiss);
    if (sweep.Ok()) {
        const std::vector<int>& order = sweep.Order();
        int bi = -1, bj = -1;
        sweep.ForEachPair([&](size_t a, size_t b) {
            int i = order[a], j = order[b];
            if (i > j) {
                std::swap(i, j);
                std::swap(a, b);
            }
            if (bi >= 0 && (i > bi || (i == bi && j >= bj))) return;
            if (MaybeCloser(sweep, a, b, nearMiss) && Distance(sweep.X(), sweep.Y(), sweep.Z(), a, b) < nearMiss) {
                bi = i;
                bj = j;
            }
        });
        if (bi >= 0) first = {bi + 1, bj + 1};
        return first;
    }
    // Far-out coordinates: look at every atom, in grid order, for its
    // closest-numbered partner above it.
    const CloseContactGrid g(m, n, nearMiss);
    const std::vector<int>& order = g.grid.Order();
    for (size_t a = 0; a < order.size(); ++a) {
        const int i = order[a];
        if (first.first != 0 && i + 1 > first.first) continue;
        int best = -1;
        g.grid.ForEachNearPosition(g.x[a], g.y[a], g.z[a], [&](int b) {
            const int j = order[size_t(b)];
            if (j <= i || (best >= 0 && j >= best)) return;
            if (Distance(g.x, g.y, g.z, a, size_t(b)) < nearMiss) best = j;
        });
        if (best >= 0 && (first.first == 0 || std::make_pair(i + 1, best + 1) < first)) first = {i + 1, best + 1};
    }
    return first;
}

std::vector<CloseContact> FindCloseContacts(const Molecule& m, double nearMiss) {
    std::vector<CloseContact> found;
    const int n = CheckedAtomCount(m);
    if (n < 2 || !(nearMiss > 0)) return found;
    const PairSweep sweep(m.AtomX, m.AtomY, m.AtomZ, CloseContactMembers(m, n), nearMiss);
    if (sweep.Ok()) {
        const std::vector<int>& order = sweep.Order();
        sweep.ForEachPair([&](size_t a, size_t b) {
            int i = order[a], j = order[b];
            if (i > j) {
                std::swap(i, j);
                std::swap(a, b);
            }
            if (!MaybeCloser(sweep, a, b, nearMiss)) return;
            const double d = Distance(sweep.X(), sweep.Y(), sweep.Z(), a, b);
            if (d < nearMiss) found.push_back({i + 1, j + 1, d});
        });
    } else {
        // Far-out coordinates: the hashed grid around every atom.
        const CloseContactGrid g(m, n, nearMiss);
        const std::vector<int>& order = g.grid.Order();
        for (size_t a = 0; a < order.size(); ++a) {
            const int i = order[a];
            g.grid.ForEachNearPosition(g.x[a], g.y[a], g.z[a], [&](int b) {
                const int j = order[size_t(b)];
                if (j <= i) return;
                const double d = Distance(g.x, g.y, g.z, a, size_t(b));
                if (d < nearMiss) found.push_back({i + 1, j + 1, d});
            });
        }
    }
    // The order of the all-pairs walk: by the first atom, then the second.
    std::sort(found.begin(), found.end(),
              [](const CloseContact& p, const CloseContact& q) { return std::tie(p.i, p.j) < std::tie(q.i, q.j); });
    return found;
}

void ClearDistanceWarning(Session& s) {
    if (s.Rebuild.QuietReload) return;
    s.Rebuild.ShowDistanceWarningOnLoad = false;
    s.Rebuild.Form123 = {};
}

void CheckInteratomicDistance(Session& s) {
    Molecule& m = s.Mol;
    s.Rebuild.ShowDistanceWarningOnLoad = false;
    s.log.Add("Checking Interatomic Distances...");
    const auto [i, j] = FindFirstCloseContact(m, s.Set.NearMissLength);
    s.log.Add("Done.");
    if (i > 0) {
        s.Rebuild.Form123.Label4 = IntToStr(i);
        s.Rebuild.Form123.Label5 = IntToStr(j);
        s.Rebuild.ShowDistanceWarningOnLoad = true;
        s.log.Add("### Small Interatomic Distance Encountered! ###");
        s.log.Add("Check atoms #" + IntToStr(i) + " and #" + IntToStr(j) + ". (at least)");
    }
    // Hydrogen scan: the first ConRec column of a hydrogen with a second partner.
    if (m.ConRec.size() >= 3) {
        const size_t cols = m.ConRec[0].size();
        for (size_t c = 0; c < cols; ++c) {
            const int k = m.ConRec[0][c];
            if (k < 1 || k > m.MaxAtmNum || size_t(k) > m.AtomElement.size()) continue;
            if (c < m.ConRec[2].size() && m.ConRec[2][c] != 0 && m.AtomElement[size_t(k - 1)] == "H") {
                s.log.Add("### Hydrogen atom #" + IntToStr(k) + " has two bonds. ###");
                s.log.Add("Check atom #" + IntToStr(k) + ".");
                break;
            }
        }
    }
}

}  // namespace vx
