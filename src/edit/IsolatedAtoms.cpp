#include "edit/IsolatedAtoms.h"

#include <algorithm>
#include <cmath>

#include "app/Session.h"
#include "model/CellGrid.h"
#include "model/Pipeline.h"
#include "model/Rebuild.h"

namespace vx {

std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const std::vector<std::string>& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z) {
    const int n = int(std::min({element.size(), x.size(), y.size(), z.size()}));
    std::vector<std::vector<int>> partners(static_cast<size_t>(n));
    std::vector<int> members;
    members.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (element[size_t(i)] != "Du") members.push_back(i);
    if (!(set.BondCriterion > 0)) return partners;
    std::vector<char> isH(size_t(n), 0);
    for (int i = 0; i < n; ++i) isH[size_t(i)] = element[size_t(i)] == "H";
    const double crit = set.BondCriterion, hx = set.HX_Max;
    // A pair is looked at exactly only when its squared distance is near or
    // below the criterion's square.
    const double crit2 = crit * crit * (1 + 1e-9);
    CellGrid grid(x, y, z, members, crit);
    // The test is symmetric in the two atoms, so each pair is looked at once
    // (from its lower index) and given to both.
    std::vector<std::pair<int, int>> pairs;
    for (int i : grid.Order()) {
        const size_t si = size_t(i);
        const bool hi = isH[si];
        grid.ForEachNear(x[si], y[si], z[si], [&](int j) {
            if (j <= i) return;
            const size_t sj = size_t(j);
            const double dx = x[sj] - x[si], dy = y[sj] - y[si], dz = z[sj] - z[si];
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (!(d2 <= crit2)) return;
            const bool hj = isH[sj];
            if (hi && hj) return;
            const double d = std::sqrt(d2);
            if (!(d < crit)) return;
            if ((hi || hj) && !(d < hx)) return;
            pairs.emplace_back(i, j);
        });
    }
    std::vector<int> degree(size_t(n), 0);
    for (const auto& [i, j] : pairs) {
        ++degree[size_t(i)];
        ++degree[size_t(j)];
    }
    for (int i = 0; i < n; ++i) partners[size_t(i)].reserve(size_t(degree[size_t(i)]));
    for (const auto& [i, j] : pairs) {
        partners[size_t(i)].push_back(j);
        partners[size_t(j)].push_back(i);
    }
    for (auto& p : partners) std::sort(p.begin(), p.end());
    return partners;
}

void MakeBondToIsolatedAtoms(Session& s) { MakeBondToIsolatedAtoms(s, false); }

void MakeBondToIsolatedAtoms(Session& s, bool nested) {
    Molecule& m = s.Mol;
    ++s.IsolatedAtomCount;
    const int n = std::min<int>(m.MaxAtmNum, int(std::min({m.AtomElement.size(), m.AtomX.size(), m.AtomY.size(),
                                                              m.AtomZ.size()})));
    StringList buffer;
    buffer.reserve(size_t(std::max(n, 0)) * 2);
    for (int i = 0; i < n; ++i) {
        const size_t si = size_t(i);
        // "%6s%5d%3s%16s%8.3f%8.3f%8.3f"
        const std::string& e = m.AtomElement[si];
        std::string line;
        line.reserve(56);
        line += "HETATM";
        line += FormatInt(i + 1, 5);
        if (e.size() < 3) line.append(3 - e.size(), ' ');
        line += e;
        line.append(16, ' ');
        line += FormatFixed(m.AtomX[si], 8, 3);
        line += FormatFixed(m.AtomY[si], 8, 3);
        line += FormatFixed(m.AtomZ[si], 8, 3);
        buffer.push_back(std::move(line));
    }
    s.log.Add("Making bond to isolated atom...");
    const auto partners = DistanceBondPartners(s.Set, m.AtomElement, m.AtomX, m.AtomY, m.AtomZ);
    for (int i = 0; i < n; ++i) {
        const auto& p = partners[size_t(i)];
        if (p.empty()) continue;
        std::string line;
        line.reserve(11 + 5 * p.size());
        line += "CONECT";
        line += FormatInt(i + 1, 5);
        for (int j : p) line += FormatInt(j + 1, 5);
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
