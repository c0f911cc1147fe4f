#include "edit/IsolatedAtoms.h"

#include <algorithm>
#include <cmath>

#include "session/Session.h"
#include "edit/AtomEdits.h"
#include "model/CellGrid.h"
#include "model/Pipeline.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

// Partners by distance in compressed rows: the partners of atom i are
// adj[start[i]] .. adj[start[i + 1] - 1], ascending.
struct PartnerRows {
    std::vector<int> start, adj;
};

PartnerRows DistancePartnerRows(const Settings& set, const std::vector<std::string>& element,
                                const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<double>& z) {
    const int n = int(std::min({element.size(), x.size(), y.size(), z.size()}));
    PartnerRows rows;
    rows.start.assign(size_t(n) + 1, 0);
    if (!(set.BondCriterion > 0)) return rows;
    std::vector<int> members;
    members.reserve(size_t(n));
    std::vector<char> isH(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const std::string& e = element[size_t(i)];
        if (e != "Du") members.push_back(i);
        isH[size_t(i)] = e == "H";
    }
    const double crit = set.BondCriterion, hx = set.HX_Max;
    // A pair is looked at exactly only when its squared distance is near or
    // below the criterion's square.
    const double crit2 = crit * crit * (1 + 1e-9);
    CellGrid grid(x, y, z, members, crit);
    // The test is symmetric in the two atoms, so each pair is looked at once
    // (from its lower index) and given to both.
    // The atoms' data in the grid's order: neighbours then lie close in memory.
    const std::vector<int>& order = grid.Order();
    const size_t placed = order.size();
    std::vector<double> ox(placed), oy(placed), oz(placed);
    std::vector<char> oh(placed);
    for (size_t k = 0; k < placed; ++k) {
        const size_t i = size_t(order[k]);
        ox[k] = x[i];
        oy[k] = y[i];
        oz[k] = z[i];
        oh[k] = isH[i];
    }
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(size_t(n));
    for (size_t a = 0; a < placed; ++a) {
        const int i = order[a];
        const bool hi = oh[a];
        const double xi = ox[a], yi = oy[a], zi = oz[a];
        grid.ForEachNearPosition(xi, yi, zi, [&](int b) {
            const size_t sb = size_t(b);
            const int j = order[sb];
            if (j <= i) return;
            const double dx = ox[sb] - xi, dy = oy[sb] - yi, dz = oz[sb] - zi;
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (!(d2 <= crit2)) return;
            const bool hj = oh[sb];
            if (hi && hj) return;
            const double d = std::sqrt(d2);
            if (!(d < crit)) return;
            if ((hi || hj) && !(d < hx)) return;
            pairs.emplace_back(i, j);
        });
    }
    std::vector<int>& start = rows.start;
    for (const auto& [i, j] : pairs) {
        ++start[size_t(i) + 1];
        ++start[size_t(j) + 1];
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    rows.adj.resize(pairs.size() * 2);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [i, j] : pairs) {
        rows.adj[size_t(fill[size_t(i)]++)] = j;
        rows.adj[size_t(fill[size_t(j)]++)] = i;
    }
    for (int i = 0; i < n; ++i) std::sort(rows.adj.begin() + start[size_t(i)], rows.adj.begin() + start[size_t(i) + 1]);
    return rows;
}

}  // namespace

std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const std::vector<std::string>& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z) {
    const PartnerRows rows = DistancePartnerRows(set, element, x, y, z);
    const size_t n = rows.start.size() - 1;
    std::vector<std::vector<int>> partners(n);
    for (size_t i = 0; i < n; ++i)
        partners[i].assign(rows.adj.begin() + rows.start[i], rows.adj.begin() + rows.start[i + 1]);
    return partners;
}

void MakeBondToIsolatedAtoms(Session& s) { MakeBondToIsolatedAtoms(s, false); }

void MakeBondToIsolatedAtoms(Session& s, bool nested) {
    Molecule& m = s.Mol;
    ++s.Rebuild.IsolatedAtomCount;
    const int n = std::min<int>(m.MaxAtmNum, int(std::min({m.AtomElement.size(), m.AtomX.size(), m.AtomY.size(),
                                                              m.AtomZ.size()})));
    StringList buffer;
    buffer.reserve(size_t(std::max(n, 0)) * 2);
    for (int i = 0; i < n; ++i) {
        const size_t si = size_t(i);
        buffer.push_back(
            RewrittenAtomLine(i + 1, m.AtomElement[si], m.AtomX[si], m.AtomY[si], m.AtomZ[si]));
    }
    s.log.Add("Making bond to isolated atom...");
    const PartnerRows rows = DistancePartnerRows(s.Set, m.AtomElement, m.AtomX, m.AtomY, m.AtomZ);
    for (int i = 0; i < n; ++i) {
        const int b = rows.start[size_t(i)], e = rows.start[size_t(i) + 1];
        if (b == e) continue;
        std::string line;
        line.reserve(11 + 5 * size_t(e - b));
        line += "CONECT";
        AppendInt(line, i + 1, 5);
        for (int k = b; k < e; ++k) AppendInt(line, rows.adj[size_t(k)] + 1, 5);
        buffer.push_back(std::move(line));
    }
    m.RebuildBuffer = std::move(buffer);
    RefreshFromBuffer(s, !nested);
}

void CompleteMissingBonds1Click(Session& s) {
    if (s.Mol.MaxAtmNum == 0) return;
    MakeBondToIsolatedAtoms(s);
}

}  // namespace vx
