#pragma once
// Orbitals and surfaces of the current structure: the punch file's orbitals
// and the shown isosurfaces.
namespace vx {

struct OrbitalState {
    bool PunchOrbitalsLoaded = false;
    bool IsosurfaceShown = false, IsosurfaceShown2 = false;

    void ResetForNewModel() {
        IsosurfaceShown = false;
        IsosurfaceShown2 = false;
        PunchOrbitalsLoaded = false;
    }
};

}  // namespace vx
