#pragma once
// Small models and comparisons the orbital grid tests share.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "model/Molecule.h"

namespace vxtest {

// Element symbol and Cartesian position (Angstrom) of each atom.
using Atoms = std::vector<std::tuple<std::string, double, double, double>>;

// A molecule of bare atoms: symbols and coordinates, no bonds.
inline vx::Molecule Mol(const Atoms& atoms) {
    vx::Molecule m;
    for (const auto& [el, x, y, z] : atoms) {
        m.AtomElement.push_back(el);
        m.AtomX.push_back(x);
        m.AtomY.push_back(y);
        m.AtomZ.push_back(z);
    }
    m.MaxAtmNum = int(atoms.size());
    return m;
}

inline double MaxAbs(std::span<const double> v) {
    double m = 0;
    for (double x : v) m = std::max(m, std::abs(x));
    return m;
}

inline double MaxDiff(std::span<const double> a, std::span<const double> b) {
    double m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
    return m;
}

}  // namespace vxtest
