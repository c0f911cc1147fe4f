#pragma once
// A cube set of orbitals for the cube viewer tests, filled from functions of
// the node indices.
#include <functional>
#include <vector>

#include "orbitals/OrbitalState.h"

namespace vxtest {

using NodeValue = std::function<double(int a, int b, int c)>;

inline void SetCubeSet(vx::OrbitalState& o, int nx, int ny, int nz, double step, std::vector<int> index,
                       const std::vector<NodeValue>& orbitals, double origin = 0) {
    o.CubeNX = nx;
    o.CubeNY = ny;
    o.CubeNZ = nz;
    o.CubeOriginX = o.CubeOriginY = o.CubeOriginZ = origin;
    o.CubeStepX = o.CubeStepY = o.CubeStepZ = step;
    o.CubeMOIndex = std::move(index);
    o.CubeMOFound = true;
    o.CubeMOGrid.clear();
    for (int a = 0; a < nx; ++a)
        for (int b = 0; b < ny; ++b)
            for (int c = 0; c < nz; ++c)
                for (const NodeValue& f : orbitals) o.CubeMOGrid.push_back(f(a, b, c));
}

}  // namespace vxtest
