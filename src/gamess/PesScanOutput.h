#pragma once
// Firefly relaxed PES scans and the last geometry of an unconverged search:
// File > "Load New GAMESS" > "Extract Optimized Geometries from Firefly Relaxed
// PES Scan ( *.out ) " shows the first scan point as the model, writes every
// point as PDB/PESResults/PES_<n>.pdb with the list PESResultsList.txt under
// the program folder (the old set deleted first) and fills the point tables of
// the "PES Scan Data Viewer" (s.Frames). An output without a stationary point
// gives its last geometry instead.
//
// Both readings parse the whole output in memory first: a field that is not a
// number is reported with its line and leaves the model, the point files and
// the tables as they were; a point cut off by the end of the file is reported
// and the complete points load.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// One point of a scan: the marker line and base line (from 0), the energy as
// printed and the atoms (Angstrom).
struct PesScanPoint {
    size_t MarkerLine = 0, BaseLine = 0;
    bool Stationary = true;  // false: a CONOPT search whose convergence line has no coordinates after it
    std::string Energy;
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
};

struct PesScan {
    StringList Notes;                 // worksheet lines, in order
    std::vector<PesScanPoint> Points; // the complete points, in file order
    std::string Error;                // a field that is not a number, naming the line; no points then
};

// The point extraction: every stationary-point marker is a point; its energy
// is the nearest "FINAL ENERGY IS" line at or above the marker; its atoms are
// the block under the coordinate header that follows it (the all-atom block,
// or the symmetry-unique block when `onlySymUnique`).
PesScan LoadGamessOutput4PESScan(const StringList& lines, bool onlySymUnique);

// The last geometry of an output that holds no stationary point.
struct GamessLastGeometry {
    StringList Notes;
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
    bool ConoptFailed = false;  // the model is not a stationary point
    std::string Error;          // a field that is not a number, naming the line
};
GamessLastGeometry LoadNotConvergedGamessOutput(const StringList& lines, bool onlySymUnique);

// Sets PESPointCount from PESLines and, for more than one point, builds the
// point tables (ParsePES_PDB); otherwise the tables are emptied.
void LoadPDB_PES(Session& s);
// Reads the point files back into PESX/PESY/PESZ and the bond length and
// orientation of every bond of the model at every point, then enables "PES
// Scan Data Viewer". A missing or short file or a field that is not a number
// is reported and leaves the tables empty. True when the tables were built.
bool ParsePES_PDB(Session& s);

// The loader: reads CurrentFileName.
void LoadGAMESS_PESScan(Session& s);
// The menu item: its own dialog, then the loader.
void LoadNewPCGAMESSOutputoutforPESScan1Click(Session& s);

}  // namespace vx
