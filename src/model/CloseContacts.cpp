// Close contacts: pairs of real atoms nearer than the near-miss length, for the
// distance warning and the closely-located-atoms tool.
#include "model/BondRule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "model/CellGrid.h"
#include "model/PairSweep.h"
#include "model/PlaceScan.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

}  // namespace

namespace {

// The real atoms (no dummy "Du", no virtual site) among the first `n`.
std::vector<int> CloseContactMembers(const Molecule& m, int n) {
    std::vector<int> members;
    members.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        // A dummy atom and a virtual site (a water's extra point, a Drude
        // particle, each close to its atom by design) are no atoms here.
        if (const std::string& e = m.AtomElement[size_t(i)];
            !(e.size() == 2 && e[0] == 'D' && e[1] == 'u') && !VirtualSiteElement(e))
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
            if (MaybeCloser(sweep, a, b, nearMiss) && AtomDistance(sweep.X(), sweep.Y(), sweep.Z(), a, b) < nearMiss) {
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
            if (AtomDistance(g.x, g.y, g.z, a, size_t(b)) < nearMiss) best = j;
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
            const double d = AtomDistance(sweep.X(), sweep.Y(), sweep.Z(), a, b);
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
                const double d = AtomDistance(g.x, g.y, g.z, a, size_t(b));
                if (d < nearMiss) found.push_back({i + 1, j + 1, d});
            });
        }
    }
    // The order of the all-pairs walk: by the first atom, then the second.
    std::sort(found.begin(), found.end(),
              [](const CloseContact& p, const CloseContact& q) { return std::tie(p.i, p.j) < std::tie(q.i, q.j); });
    return found;
}


}  // namespace vx
