#include "edit/IsolatedAtoms.h"

#include <algorithm>
#include <cmath>

#include "app/Session.h"
#include "model/CellGrid.h"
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
    CellGrid grid(x, y, z, members, set.BondCriterion);
    for (int i : members) {
        const size_t si = size_t(i);
        const bool hi = element[si] == "H";
        auto& out = partners[si];
        grid.ForEachNear(x[si], y[si], z[si], [&](int j) {
            if (j == i) return;
            const size_t sj = size_t(j);
            const double dx = x[sj] - x[si], dy = y[sj] - y[si], dz = z[sj] - z[si];
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (!(d < set.BondCriterion)) return;
            const bool hj = element[sj] == "H";
            if (hi && hj) return;
            if ((hi || hj) && !(d < set.HX_Max)) return;
            out.push_back(j);
        });
        std::sort(out.begin(), out.end());
    }
    return partners;
}

void MakeBondToIsolatedAtoms(Session& s) {
    Molecule& m = s.Mol;
    ++s.IsolatedAtomCount;
    const int n = std::min<int>(m.MaxAtmNum, int(std::min({m.AtomElement.size(), m.AtomX.size(), m.AtomY.size(),
                                                              m.AtomZ.size()})));
    StringList buffer;
    buffer.reserve(size_t(std::max(n, 0)) * 2);
    for (int i = 0; i < n; ++i) {
        const size_t si = size_t(i);
        buffer.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f",
                                {"HETATM", i + 1, m.AtomElement[si], "", m.AtomX[si], m.AtomY[si], m.AtomZ[si]}));
    }
    s.log.Add("Making bond to isolated atom...");
    const auto partners = DistanceBondPartners(s.Set, m.AtomElement, m.AtomX, m.AtomY, m.AtomZ);
    for (int i = 0; i < n; ++i) {
        const auto& p = partners[size_t(i)];
        if (p.empty()) continue;
        std::string line = "CONECT" + FormatInt(i + 1, 5);
        for (int j : p) line += FormatInt(j + 1, 5);
        buffer.push_back(std::move(line));
    }
    m.RebuildBuffer = std::move(buffer);
    Refresh(s);
}

void CompleteMissingBonds1Click(Session& s) {
    if (s.Mol.MaxAtmNum == 0) return;
    MakeBondToIsolatedAtoms(s);
}

}  // namespace vx
