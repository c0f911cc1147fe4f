#pragma once
// Two-molecule models for the geometry tools' tests: the 1st molecule's atoms,
// then the 2nd's, with each molecule's bonds given by atom numbers within it.
#include <utility>
#include <vector>

#include "model/ModelTestSupport.h"

namespace vxtest {

using BondPairs = std::vector<std::pair<int, int>>;

inline vx::StringList ConectLines(int atoms, const BondPairs& bonds) {
    std::vector<std::vector<int>> partners(size_t(atoms) + 1);
    for (auto [a, b] : bonds) {
        partners[size_t(a)].push_back(b);
        partners[size_t(b)].push_back(a);
    }
    vx::StringList lines;
    for (int a = 1; a <= atoms; ++a) {
        if (partners[size_t(a)].empty()) continue;
        std::vector<int> line{a};
        line.insert(line.end(), partners[size_t(a)].begin(), partners[size_t(a)].end());
        lines.push_back(Conect(line));
    }
    return lines;
}

// One molecule (second empty) or two side by side; FirstMaxAtmNum set when
// `second` is not empty.
inline void BuildModel(vx::Session& s, const std::vector<TestAtom>& first, const BondPairs& firstBonds,
                       const std::vector<TestAtom>& second = {}, const BondPairs& secondBonds = {}) {
    std::vector<TestAtom> all = first;
    all.insert(all.end(), second.begin(), second.end());
    BondPairs bonds = firstBonds;
    const int f = int(first.size());
    for (auto [a, b] : secondBonds) bonds.emplace_back(a + f, b + f);
    FillModel(s, all, ConectLines(int(all.size()), bonds));
    RunConnectivity(s);
    s.Mol.FirstMaxAtmNum = second.empty() ? 0 : f;
}

}  // namespace vxtest
