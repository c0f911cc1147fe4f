#include "model/BondRule.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "session/Session.h"
#include "model/CellGrid.h"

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
                                                 const std::vector<double>& z) {
    const int n = int(std::min({element.size(), x.size(), y.size(), z.size()}));
    std::vector<int> members;
    members.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (element[size_t(i)] != "Du") members.push_back(i);
    // No pair is bonded at or beyond the larger of the two limits.
    const double cutoff = std::max(set.BondCriterion, set.BondLimit);
    std::vector<std::pair<int, int>> bonds;
    if (!(cutoff > 0)) return bonds;
    CellGrid grid(x, y, z, members, cutoff);
    // Partners of higher index per atom, found in grid order, emitted in the
    // order of the pair scan.
    std::vector<std::vector<int>> higher(static_cast<size_t>(n));
    for (int i : grid.Order()) {
        const size_t si = size_t(i);
        auto& partners = higher[si];
        grid.ForEachNear(x[si], y[si], z[si], [&](int j) {
            if (j <= i) return;
            const double d = Distance(x, y, z, si, size_t(j));
            if (BondedByRule(set, d, element[si], element[size_t(j)])) partners.push_back(j);
        });
        std::sort(partners.begin(), partners.end());
    }
    for (int i = 0; i < n; ++i)
        for (int j : higher[size_t(i)]) bonds.emplace_back(i, j);
    return bonds;
}

StringList MakeConectLinesByRule(const Settings& set, const std::vector<std::string>& element,
                                 const std::vector<double>& x, const std::vector<double>& y,
                                 const std::vector<double>& z, int numberOffset) {
    const auto bonds = FindBondsByRule(set, element, x, y, z);
    std::vector<std::vector<int>> adj(element.size());
    for (const auto& [i, j] : bonds) {
        adj[size_t(i)].push_back(j);
        adj[size_t(j)].push_back(i);
    }
    StringList lines;
    for (size_t i = 0; i < adj.size(); ++i) {
        auto& a = adj[i];
        if (a.empty()) continue;
        std::sort(a.begin(), a.end());
        for (size_t k = 0; k < a.size(); k += 8) {
            std::string line = "CONECT" + FormatInt(int64_t(i) + 1 + numberOffset, 5);
            for (size_t m = k; m < a.size() && m < k + 8; ++m) line += FormatInt(int64_t(a[m]) + 1 + numberOffset, 5);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::pair<int, int> FindFirstCloseContact(const Molecule& m, double nearMiss) {
    const int n = std::min<int>(m.MaxAtmNum, int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size(),
                                                              m.AtomElement.size()})));
    if (n < 2 || !(nearMiss > 0)) return {0, 0};
    std::vector<int> members;
    members.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (m.AtomElement[size_t(i)] != "Du") members.push_back(i);
    CellGrid grid(m.AtomX, m.AtomY, m.AtomZ, members, nearMiss);
    // The first pair of the scan is the least (i, j): look at every atom, in
    // grid order, for its closest-numbered partner above it.
    // (The coordinates are copied into the grid's order: neighbours then lie
    // close in memory.)
    const std::vector<int>& order = grid.Order();
    const size_t placed = order.size();
    std::vector<double> ox(placed), oy(placed), oz(placed);
    for (size_t k = 0; k < placed; ++k) {
        const size_t i = size_t(order[k]);
        ox[k] = m.AtomX[i];
        oy[k] = m.AtomY[i];
        oz[k] = m.AtomZ[i];
    }
    std::pair<int, int> first{0, 0};
    for (size_t a = 0; a < placed; ++a) {
        const int i = order[a];
        if (first.first != 0 && i + 1 > first.first) continue;
        int best = -1;
        grid.ForEachNearPosition(ox[a], oy[a], oz[a], [&](int b) {
            const int j = order[size_t(b)];
            if (j <= i || (best >= 0 && j >= best)) return;
            if (Distance(ox, oy, oz, a, size_t(b)) < nearMiss) best = j;
        });
        if (best >= 0 && (first.first == 0 || std::make_pair(i + 1, best + 1) < first)) first = {i + 1, best + 1};
    }
    return first;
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
