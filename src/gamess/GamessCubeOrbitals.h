#pragma once
// Molecular orbitals tabulated on one grid in the $CUBE group of a GAMESS
// punch file: File > "Load New GAMESS" > "Punch ( *.pun ) for $CUBE( Molecular
// Orbitals )   ". The molecule comes from the output of the same run or from
// the punch, the orbitals fill the cube orbital grid, and the output gives
// their energies and labels; Tools > "Viewers" > "CUBE/Molecular Orbital
// Viewer" then opens on them.
//
// Everything is read before anything changes: an orbital list, header, atom
// line or value that cannot be read, or a file that ends too early, leaves the
// model, the grids and the orbital list as they were, with a message naming
// the file.
#include <cstddef>
#include <string>
#include <vector>

#include "common/Text.h"
#include "gamess/GamessCube.h"

namespace vx {

struct Session;
struct CubeMOViewerForm;
struct OrbitalState;

// The orbital list of the group whose "$CUBE" line is `cube`: from line
// cube + 2 (which holds "Orbitals #") up to the header, the first line after
// it exactly 43 characters long (`header`). A line of 12 + 5k characters
// (k = 1 .. 12) holds k numbers in 5-column fields from column 13; a line of
// another length holds none. False with `why` when there is no header line or
// a number cannot be read.
bool ParseCubeOrbitalList(const StringList& lines, size_t cube, std::vector<int>& index, size_t& header,
                          std::string& why);

// The 43-character header at line `header` and the three axis lines after it:
// atom count (1-4) and origin (5-17, 18-30, 31-43); NX and step X (1-4,
// 5-15), NY and step Y (1-4, 16-26), NZ and step Z (1-4, 27-37), in bohr.
bool ReadCubeMOHeader(const StringList& lines, size_t header, CubeHeader& h, std::string& why);

// A punch file's cube orbitals, as read.
struct CubeOrbitalPunch {
    std::vector<int> Index;    // orbital numbers in list order
    CubeHeader Header;
    std::vector<double> Grid;  // [NX][NY][NZ][M], the orbital fastest
    std::string BasisName;     // from the $DATA group; empty without one
    bool HasBasis = false;
};

// TMainForm.ParseGamessPunch4CubeMO: the basis name of the $DATA group, the
// header of the group at `cubeLine` with `listLines` lines of orbital list,
// and the values of `moCount` orbitals: for each X and Y index a row of
// NZ x M values (the orbital fastest) in lines of six 13-column fields, each
// row on new lines. False with `why` when a field cannot be read or the file
// ends too early; the grid is sized once, after the lines were counted.
bool ParseGamessPunch4CubeMO(const StringList& lines, size_t cubeLine, size_t moCount, size_t listLines,
                             CubeOrbitalPunch& out, std::string& why);

// The worksheet line of a basis name ("STO3" -> "BasisSet : STO-3G").
std::string BasisSetLine(const std::string& name);

// The menu item.
void LoadNewGAMESSPunchpunforCubeMOClick(Session& s);
// The reader on CurrentFileName (after the dialog).
void LoadGamessPunchCubeMO(Session& s);

// What the "$CUBE/Molecular Orbital Viewer" opens with for the loaded
// orbitals: the list of CubeMOIndex, the first orbital's energy and label (or
// "Not available" and "---"), the bars at 60 and 3, the HOMO hint from the
// output's electron count and the image format of the `asPNG` setting.
CubeMOViewerForm MakeCubeMOViewerForm(const OrbitalState& o, bool asPNG);
// The highest occupied orbital the viewer hints at: the output's electron
// count (less the ECP core electrons) halved and rounded up; 0 without one.
int CubeMOHomo(const OrbitalState& o);

}  // namespace vx
