#pragma once
// The readers of the MO level windows: "Load Gaussian" and "Load GAMESS" read
// the orbital energies of one spin set from an output into the window's level
// list, select the HOMO, reset the range and build the diagram, then load the
// output's structure through the output loaders.
//
// Each output is read completely into local lists first: a field that is not
// a number, a block cut by the end of the file or a block without energies is
// reported in the worksheet and leaves the window, its level list and the
// orbital tables as they were.
#include <cstddef>
#include <string>
#include <vector>

#include "common/Text.h"
#include "orbitals/MOLevels.h"

namespace vx {

struct Session;

// How a read ended.
enum class LevelReadEnd {
    Read,     // energies read
    NoBlock,  // no output of the program or no orbital block: the no-block words, the file name box restored
    Nothing,  // the block has no energies in the described places: nothing more is said
    Failed,   // a field that is not a number or a block cut short: `Error` says which
};

// ---- Gaussian ---------------------------------------------------------------

struct GaussianLevelRead {
    LevelReadEnd End = LevelReadEnd::Nothing;
    StringList Notes;             // worksheet lines of the read, in order
    std::vector<double> Energies; // ascending
    int Homo = 0;                 // occupied energies read (counted before the sort)
    std::string Error;
};

// The energies of the block after the last "Population analysis using" line:
// occupied and virtual lines of `spin` (the beta window falls back to the
// alpha lines of a closed-shell output), five ten-column fields a line.
GaussianLevelRead ReadGaussianLevels(const StringList& lines, Spin spin);

// "Load Gaussian" of the window of `spin`.
void LoadGaussianLevels(Session& s, Spin spin);

// ---- GAMESS / Firefly --------------------------------------------------------

// The counts of an output header (Firefly or GAMESS (US) columns).
struct GamessHeaderCounts {
    int NumBasisFunctions = 0, MOElectronCount = 0, NumOccAlpha = 0, NumOccBeta = 0;
    int EcpRemovedElectrons = 0;
    bool IsEcpRun = false;
};

struct GamessLevelRead {
    LevelReadEnd End = LevelReadEnd::Nothing;
    StringList Notes;               // worksheet lines of the read, in order
    bool Recognised = false;        // the output names a GAMESS run
    bool IsGamessUS = false;        // GAMESS (US) layout; false for Firefly and PC GAMESS
    bool OrbitalEnergiesRead = false;
    bool SetMarker = false;         // the block is the window's spin set of an unrestricted run
    size_t Start = 0;               // the eigenvalue line of the first row (from 0)
    GamessHeaderCounts Counts;      // MOElectronCount less the ECP core electrons
    std::vector<double> Energies;   // in the output's order, dummy entries included
    StringList Labels;
    size_t Dummies = 0;
    int Homo = 0;
    std::string Error;
};

// The energies and labels of the last orbital block of `spin` (an
// unrestricted run's set marker, else the last orbital header), the header
// counts and the HOMO; the lists are completed with "0.0000" / "---" up to
// the orbitals of the loaded orbital set (`numAO`, twice that when
// `loadedSetUHF`).
GamessLevelRead ReadGamessLevels(const StringList& lines, Spin spin, int numAO, bool loadedSetUHF);

// "Load GAMESS" of the window of `spin`.
void LoadGamessLevels(Session& s, Spin spin);

}  // namespace vx
