#pragma once
// Orbitals and surfaces of the current structure: the punch file's orbitals,
// the density and potential grids, and the shown isosurfaces.
#include <vector>

namespace vx {

struct OrbitalState {
    bool PunchOrbitalsLoaded = false;
    // Grids of a $CUBE punch: point counts, origin and steps in bohr as in
    // the file; values [ix][iy][iz] with iz fastest. A grid is empty unless
    // its flag is set, and both have the shape of the counts.
    int CubeNX = 0, CubeNY = 0, CubeNZ = 0;
    double CubeOriginX = 0, CubeOriginY = 0, CubeOriginZ = 0, CubeStepX = 0, CubeStepY = 0, CubeStepZ = 0;
    std::vector<double> CubeGrid;       // electron density
    std::vector<double> PotentialGrid;  // electrostatic potential
    bool CubeDensityLoaded = false, PotentialLoaded = false;
    int ElDensPotPunchKind = 0;  // orbital of an orbital density shown (0: total density)
    double ElDensMin = 0, ElDensMax = 0, ElPotMin = 0, ElPotMax = 0;
    bool IsosurfaceShown = false, IsosurfaceShown2 = false;

    void ResetForNewModel() {
        IsosurfaceShown = false;
        IsosurfaceShown2 = false;
        PunchOrbitalsLoaded = false;
    }
};

}  // namespace vx
