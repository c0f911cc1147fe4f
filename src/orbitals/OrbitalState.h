#pragma once
// Orbitals and surfaces of the current structure: the punch file's orbitals,
// the density and potential grids, and the shown isosurfaces.
#include <string>
#include <vector>

namespace vx {

struct OrbitalState {
    bool PunchOrbitalsLoaded = false;

    // Molecular orbitals of a $VEC punch (orbitals and basis functions from
    // 0): NumAO coefficients per orbital; MOCoef [row][basis function] holds
    // NumAO rows, or 2 NumAO for an unrestricted run (alpha, then beta);
    // rows the file does not fill hold 0.
    int NumAO = 0;
    std::vector<std::vector<double>> MOCoef;
    bool MOIsUHF = false;
    std::string MOBasisName;               // "STO3", "N316", "AM1", ...
    std::vector<std::string> MOCentreList; // element labels of the $DATA atoms, each once, sorted
    // From the run's output: energy and symmetry label per orbital (alpha then
    // beta), completed with 0 and "---" up to the rows of MOCoef.
    std::vector<double> MOEnergy;
    std::vector<std::string> MOSymmetry;
    // As the output prints them: shells (NumMO), basis functions
    // (NumOccMOAlpha, also the coefficient lines of a listing block),
    // electrons less ECP core electrons (NumMOsInVec; the viewers take the
    // highest occupied orbital from it), occupied alpha (NumOccMOBeta) and
    // beta (NumMOBeta) orbitals, core electrons an ECP removed (NumElectrons).
    int NumMO = 0, NumOccMOAlpha = 0, NumMOsInVec = 0, NumOccMOBeta = 0, NumMOBeta = 0, NumElectrons = 0;
    bool IsUHF = false;                 // the output is an ECP run
    bool OrbitalEnergiesRead = false;   // the output holds an orbital listing
    bool PolDiffuseBasis = false;       // the output's basis has polarization or diffuse functions
    bool GeometryFromBohrTable = false; // the geometry came from the output's bohr table
    bool MOBetaSelected = false;        // the $VEC viewer shows the beta orbitals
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
