#pragma once
// Molecular orbitals of a GAMESS or Firefly run from its punch file: File >
// "Load New GAMESS" > "Punch ( *.pun/*.dat ) for $VEC/Molecular Orbitals".
// The geometry comes from the run's output (the punch path with ".out") when
// the output holds one, else from the punch; the $VEC group gives the orbital
// coefficients, and the output the orbital energies, symmetry labels and
// electron counts.
//
// Everything is read before anything changes: a group cut short, a field that
// is not a number or an orbital listing that cannot be read is reported with
// the file's name, and the model and the orbital tables stay as they were.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// What the run's output gives for the geometry.
struct OutputGeometry {
    bool Exists = false;          // the output file exists (its lines are read)
    StringList OutputLines;       // the output, one entry per line
    StringList Lines;             // the geometry lines; empty: the punch's are taken
    bool FromBohrTable = false;   // the lines are the input table in bohr
    bool PolDiffuseBasis = false; // the basis options show polarization or diffuse functions
    std::string Why;              // why the final block cannot be read (Lines then empty)
};

// Reads the output at `outputPath`: its final geometry lines (the last
// "COORDINATES OF" block, else the input table in bohr) and its basis
// options. Worksheet lines are appended to `log`; an output that does not
// exist or cannot be read leaves `g` empty (Exists false). A final block
// without its rule of dashes under the column titles is not read: `g.Why`
// says so, and the caller refuses the load.
void ParseGamessOutput4Geometry(const std::string& outputPath, bool verbose, OutputGeometry& g, StringList& log);

// The layout of the last $VEC group of a punch file.
struct VecGroupLayout {
    bool Found = false;      // a line holding "$VEC"
    bool Closed = false;     // its "$END" line follows
    size_t Begin = 0;        // first line of the group (after the "$VEC" line)
    size_t End = 0;          // the "$END" line, or the end of the file
    int NumAO = 0;           // coefficients per orbital; 0 when orbital 1 cannot be measured
    int LinesPerOrbital = 0;
    int Orbitals = 0;        // complete orbitals in the group
    int BetaStart = 0;       // the first orbital numbered 1 again (Orbitals when none)
    bool Unrestricted() const { return BetaStart < Orbitals; }
};
VecGroupLayout LocateVecGroup(const StringList& punch);

// What the punch gives for the orbitals.
struct PunchOrbitals {
    std::string BasisName;               // "STO3", "N316", "AM1", ...
    std::vector<std::string> CentreList; // element labels of the $DATA atoms, each once, sorted
    bool Accepted = false;               // the basis lets the coefficients be read
    int NumAO = 0;
    std::vector<std::vector<double>> MOCoef;  // NumAO rows, or 2 NumAO when unrestricted
};

// The basis name, the centres and (for STO-3G, MINI, MNDO, AM1 and PM3
// without polarization or diffuse functions) the coefficients of the $VEC
// group. `previousBasis` stays the name when the punch has no $DATA group.
// False with `why` when the group is cut short or a field is not a number.
bool ParseGamessPunch4MO(const StringList& punch, const VecGroupLayout& vec, bool uhf, bool polDiffuse,
                         const std::string& previousBasis, PunchOrbitals& mo, StringList& log, std::string& why);

// What the output gives for the orbitals (meanings as in OrbitalState).
struct OrbitalEnergies {
    bool KindRead = false;   // the program kind was read (IsGamessUS holds it)
    bool IsGamessUS = false;
    std::vector<double> MOEnergy;
    std::vector<std::string> MOSymmetry;
    int NumMO = 0, NumOccMOAlpha = 0, NumMOsInVec = 0, NumOccMOBeta = 0, NumMOBeta = 0, NumElectrons = 0;
    bool IsUHF = false, OrbitalEnergiesRead = false;
    size_t Listed = 0;  // entries the output gave, before any completion
};

// The orbital energies and labels, counts, ECP core electrons and program
// kind of the output `g` (read by ParseGamessOutput4Geometry from
// `outputPath`); the list is completed to `numAO` entries (2 numAO when
// `moIsUHF`). False with `why` when a listing line is missing or an energy
// is not a number. A missing output was named by the geometry reader and
// is not named again.
bool ParseGamessOutput4Energy(const OutputGeometry& g, const std::string& outputPath, bool verbose, bool moIsUHF,
                              int numAO, OrbitalEnergies& e, StringList& log, std::string& why);

// Puts what ParseGamessOutput4Energy read into the MO tables of `s.Orbitals`
// and, when it was read, the output's program kind into `s.Gamess`.
void StoreOrbitalEnergies(Session& s, OrbitalEnergies&& en);

// The GAMESS output loader as a user opens an output (File > "Load New
// GAMESS" > "Output ( *.out ) ...", a dropped file, the command line): when the
// output became the model and the run has orbitals (the output lists
// eigenvectors, or a punch file lies beside it), one line says that they are
// read from the run's punch file, naming it when it is there, and by which
// menu item; an output of a Hessian run (it lists frequencies) gets the same
// line for its normal modes. An FMO output gets no such line.
void LoadGAMESSNotingPunchOrbitals(Session& s);

// The menu item.
void LoadNewGAMESSPunchpunforMolecularOrbitals1Click(Session& s);
// The reader on CurrentFileName (after the dialog).
void LoadGamessPunch4MO(Session& s);

}  // namespace vx
