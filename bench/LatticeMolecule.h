#pragma once
// The orbital benchmarks' molecule: C/N/O, S and H atoms on a jittered cubic
// lattice 1.5 Angstrom apart, 7 x 7 per layer (300 atoms: 240 C/N/O, 10 S,
// 50 H).
#include <random>

#include "model/Molecule.h"

namespace vxbench {

inline vx::Molecule LatticeMolecule(int atoms = 300) {
    vx::Molecule m;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    const char* heavy[] = {"C", "N", "O"};
    for (int n = 0; n < atoms; ++n) {
        const int i = n % 7, j = (n / 7) % 7, k = n / 49;
        const char* el = n % 30 == 29 ? "S" : n % 6 == 5 ? "H" : heavy[n % 3];
        m.AtomElement.push_back(el);
        m.AtomX.push_back(1.5 * i + jitter(rng));
        m.AtomY.push_back(1.5 * j + jitter(rng));
        m.AtomZ.push_back(1.5 * k + jitter(rng));
    }
    m.MaxAtmNum = atoms;
    return m;
}

}  // namespace vxbench
