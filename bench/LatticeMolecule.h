#pragma once
// The orbital benchmarks' molecules: atoms on a jittered cubic lattice.
#include <random>

#include "model/Molecule.h"

namespace vxbench {

// `atoms` atoms filling layers of `perRow` x `rows` sites `spacing` Angstrom
// apart, each coordinate moved by up to 0.2 Angstrom (x, y, z drawn in turn
// from a generator seeded with `seed`); `element(n)` names atom n (called once
// per atom, in order).
template <class ElementOf>
vx::Molecule JitteredLattice(int atoms, unsigned seed, int perRow, int rows, double spacing, ElementOf element) {
    vx::Molecule m;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    for (int n = 0; n < atoms; ++n) {
        const int i = n % perRow, j = (n / perRow) % rows, k = n / (perRow * rows);
        m.AtomElement.push_back(element(n));
        m.AtomX.push_back(spacing * i + jitter(rng));
        m.AtomY.push_back(spacing * j + jitter(rng));
        m.AtomZ.push_back(spacing * k + jitter(rng));
    }
    m.MaxAtmNum = atoms;
    return m;
}

// C/N/O, S and H atoms 1.5 Angstrom apart, 7 x 7 per layer (300 atoms:
// 240 C/N/O, 10 S, 50 H).
inline vx::Molecule LatticeMolecule(int atoms = 300) {
    return JitteredLattice(atoms, 11, 7, 7, 1.5, [](int n) {
        const char* heavy[] = {"C", "N", "O"};
        return n % 30 == 29 ? "S" : n % 6 == 5 ? "H" : heavy[n % 3];
    });
}

}  // namespace vxbench
