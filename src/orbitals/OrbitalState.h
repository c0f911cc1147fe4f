#pragma once
// Orbitals and surfaces of the current structure: the punch file's orbitals,
// the density and potential grids, and the shown isosurfaces.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbitals/GridBox.h"
#include "orbitals/MOLevels.h"
#include "orbitals/SlaterTables.h"

namespace vx {

struct Session;
struct VecMOViewerForm;
struct CubeMOViewer;

// What the "$CUBE/Molecular Orbital Viewer" (TForm31) shows when it opens,
// control by control: the orbital list ("MO #"), energy and symmetry of the
// selected orbital, the isosurface value and thickness bars with their texts,
// the HOMO hint and the image format of "Save All MO Lobes". The window reads
// it when it is shown; the items are the texts of CubeMOIndex at that time,
// so a window must look an item up in the current CubeMOIndex (which a later
// load may shorten) before it indexes the grid.
struct CubeMOViewerForm {
    std::vector<std::string> ComboBox1;  // orbital numbers as decimal text
    int ComboBox1Index = -1;             // the selected item (-1: none)
    std::string Edit3, Edit4;            // energy (Hartree), symmetry label
    int ScrollBar1 = 60;
    std::string Edit1 = "0.006";  // isosurface value
    int ScrollBar2 = 3;
    std::string Edit2 = "0.003";  // surface thickness
    std::string Label6;           // "cf. HOMO: #" n, or empty
    bool RadioButton4 = true;     // "As PNG"
    bool RadioButton5 = false;    // "As Bitmap"
};

// A thumbnail window's rectangle in screen pixels: top, left, outer width
// and outer height.
struct ThumbRect {
    int Top = 0, Left = 0, Width = 0, Height = 0;
    friend bool operator==(const ThumbRect&, const ThumbRect&) = default;
};

// MO thumbnail n (1..20) of the multi display as logic knows it.
struct MOThumbnail {
    std::string Caption;  // Edit6 as typed, then the orbital's number
    ThumbRect Place;      // where it opened; the window reports its moves and resizes here
    int Generation = 0;   // counts the openings: a window of an older opening closes itself
};

inline constexpr int kMOThumbnails = 20;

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
    bool MOBetaSelected = false;        // the orbitals come from a MOPAC output (numbered from MOBetaRowOffset, eV)
    // MOPAC orbitals: the MO number of row 0 and of the last alpha (or only)
    // orbital held; the molecular charge the output names; whether an element
    // symbol was outside the valence electron table; the AO rows the listing
    // gives each atom in atom order (1, 4 or 9; what the grid code walks).
    int MOBetaRowOffset = 0, NumMOAlpha = 0;
    int MopacEigenCount = 0;
    bool UnrecognizableAtomFound = false;
    std::vector<int> MOAtomAORows;
    // The last MOPAC output names MOPAC2007 or a later version near its top:
    // its orbitals are read by the reader of the newer layouts.
    bool MopacModernOutput = false;
    // The orbital reader of MOPAC 6 outputs, given the output's lines (set by
    // the session: results/readers/MopacOutput.h).
    void (*ParseMOPAC6Eigenvectors)(Session&, const std::vector<std::string_view>&) = nullptr;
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

    // Orbitals tabulated in a $CUBE punch: their numbers in list order
    // (negative: a beta orbital of an unrestricted run) and their values
    // [ix][iy][iz][orbital] on the grid of the counts above, the orbital
    // fastest. The list and the grid are replaced together, so the grid always
    // holds CubeNX * CubeNY * CubeNZ * CubeMOIndex.size() values.
    bool CubeMOFound = false;
    std::vector<int> CubeMOIndex;
    std::vector<double> CubeMOGrid;
    // The leading entries of MOEnergy / MOSymmetry that the output of the
    // cube set's run gave (the rest completes the list to an earlier NumAO
    // and belongs to no orbital of this set); 0 after any other load.
    size_t CubeMOEnergyCount = 0;
    // The value of orbital `m` (a position in CubeMOIndex) at a grid point.
    double CubeMOValue(int ix, int iy, int iz, size_t m) const {
        return CubeMOGrid[((size_t(ix) * size_t(CubeNY) + size_t(iy)) * size_t(CubeNZ) + size_t(iz)) *
                              CubeMOIndex.size() +
                          m];
    }

    // Semi-empirical orbitals on a grid: the grid of the last MO evaluation
    // (the density evaluation reuses it), the AO octant tables, the
    // description of the last box laid, and the MO and density boxes.
    GridParams Grid;
    AOTables Tables;
    GridBox Box;
    BoxGrid MOBoxGrid;
    BoxGrid DensityBoxGrid;

    // The "$VEC/Molecular Orbital Viewer" (orbitals/VecMOViewer.h) while it
    // is open, and its release (closes it after any run under way), which
    // the after-load reset calls while s.Windows.MOViewerOpen is set.
    std::shared_ptr<VecMOViewerForm> Form22;
    void (*ReleaseForm22)(Session&) = nullptr;

    // The cube orbital viewer: its controls as opened, the HOMO it hints at
    // and the orbital list position it started on.
    std::optional<CubeMOViewerForm> Form31;
    // The viewer's form while it is open (orbitals/CubeMOViewer.h), and what
    // a load that replaces the model does to it (waits for a run, marks it
    // stale, hides the lobes).
    std::shared_ptr<CubeMOViewer> Viewer31;
    void (*ModelReplaced31)(Session&) = nullptr;
    int NumOccupiedMO = 0;
    // The occupied beta orbitals of an unrestricted set (the density sums
    // NumOccupiedMO alpha rows and these beta rows).
    int NumOccupiedBetaMO = 0;
    int CrossSectionMO = 0;
    // The multi display (orbitals/MultiMODisplay.h): the rectangles at which
    // a run opens thumbnails 1..20 (MultiMO1Top .. MultiMO20Height; read from
    // MultiMO.ini when the cube viewer is created, written when it closes),
    // and the thumbnails themselves. They outlive the viewer and every load.
    std::array<ThumbRect, kMOThumbnails> MultiMOPlacement{};
    std::array<MOThumbnail, kMOThumbnails> MultiMOThumbs;

    // The MO level diagrams: the energies (Hartree) of the alpha and the beta
    // orbitals, one entry per orbital, as the level windows' readers left them;
    // they outlive the windows. The beta window's GAMESS reader fills
    // MOEnergyBeta / MOSymmetryBeta as the alpha one fills MOEnergy /
    // MOSymmetry. The open windows "Alpha MO Levels" (Form40) and "Beta MO
    // Levels" (Form88); empty when closed.
    std::vector<double> MOLevelEnergy, MOLevelEnergyBeta;
    std::vector<double> MOEnergyBeta;
    std::vector<std::string> MOSymmetryBeta;
    std::optional<MOLevelsForm> Form40, Form88;

    // Drops every grid that does not have the shape of the counts (a load of
    // one kind of grid leaves no other grid of another shape behind).
    void DropGridsOfOtherShape() {
        const size_t points = size_t(CubeNX) * size_t(CubeNY) * size_t(CubeNZ);
        if (CubeGrid.size() != points) {
            CubeGrid.clear();
            CubeDensityLoaded = false;
        }
        if (PotentialGrid.size() != points) {
            PotentialGrid.clear();
            PotentialLoaded = false;
        }
        if (CubeMOGrid.size() != points * CubeMOIndex.size()) {
            CubeMOGrid.clear();
            CubeMOIndex.clear();
            CubeMOFound = false;
        }
    }

    void ResetForNewModel() {
        IsosurfaceShown = false;
        IsosurfaceShown2 = false;
        PunchOrbitalsLoaded = false;
        CubeMOEnergyCount = 0;
    }
};

}  // namespace vx
