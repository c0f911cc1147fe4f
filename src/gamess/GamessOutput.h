#pragma once
// The GAMESS/Firefly output loader: File > "Load New GAMESS" > "Output ( *.out )
// for Optimized Geometry/Saddle Point/FMO", the dispatch of ".out"/".log" files
// naming GAMESS, and the step reader that turns every coordinate block of an
// optimisation into a replayable PDB file under PDB/OptResults.
//
// The whole output is parsed before anything changes: a garbled number is
// reported with its line and leaves the model and the old step files as they
// were; a last block cut off by the end of the file is dropped with a
// worksheet line and the complete steps load.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// One atom line of a GAMESS coordinate block.
struct GamessAtomLine {
    std::string Element;
    double X = 0, Y = 0, Z = 0;  // Angstrom
};

// The element of a labelled atom: the label when it is an element symbol
// whose atomic number is the nuclear charge of the line, else the element of
// that charge ("C1" and "CARBON" with 6.0 are carbon; "CA" with 6.0 is not
// calcium); a charge of no element (ghost or dummy) keeps the label's first
// three characters.
std::string GamessElement(std::string_view label, double charge);

// Where the coordinates of an atom line stand (column/width) and the factor
// to Angstrom; the label and nuclear charge fill the columns before X.
struct GamessColumns {
    size_t X, XW, Y, YW, Z, ZW;
    double Scale;
};
inline constexpr GamessColumns kGamessAngstromColumns{17, 15, 32, 15, 47, 15, 1.0};
inline constexpr GamessColumns kGamessBohrColumns{17, 17, 34, 20, 54, 20, 0.529177249};
inline constexpr GamessColumns kPunchDataColumns{16, 18, 34, 18, 52, 18, 1.0};  // a punch file's $DATA group

// Parses one atom line laid out by `c`. False with `why` naming the field
// when a number cannot be read.
bool ParseGamessAtomColumns(std::string_view line, const GamessColumns& c, GamessAtomLine& out, std::string& why);

struct ImportedStructure;

// Appends the atoms of `lines`, one atom a line laid out by `c`, to the
// element and coordinate lists of `st`. False when a line cannot be read,
// with `bad` its index in `lines` and `why` the field; the atoms before it
// stay appended.
bool AppendGamessAtoms(const StringList& lines, const GamessColumns& c, ImportedStructure& st, size_t& bad,
                       std::string& why);

// Parses one coordinate line of an output: label and nuclear charge in
// columns 1-16, then X, Y, Z in columns 17/15, 32/15, 47/15 (Angstrom) or
// 17/17, 34/20, 54/20 (bohr, converted with 0.529177249).
inline bool ParseGamessCoordinateLine(std::string_view line, bool bohr, GamessAtomLine& out, std::string& why) {
    return ParseGamessAtomColumns(line, bohr ? kGamessBohrColumns : kGamessAngstromColumns, out, why);
}

// One step: the line that introduces its block (from 0) and its atoms.
struct GamessStep {
    size_t HeaderLine = 0;
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
};

// Every coordinate block of an output, parsed in memory.
struct GamessGeometry {
    std::vector<GamessStep> Steps;
    StringList Notes;            // worksheet lines of the search, in order
    std::string StationaryLine;  // "*** Equilibrium Geometry Located *** : Line n" or empty
    int StationaryVerdict = 0;   // 1: a stationary point, -1: CONOPT failed, 0: no marker
    std::string Error;           // a field that is not a number, naming the line; no steps then
    bool LastCut = false;        // the last block was cut off by the end of the file and dropped
    // An FMO geometry optimisation: the energy found above each step's block
    // (a step without one adds nothing) and every gradient line's maximum and
    // RMS gradient, as printed.
    bool FmoOptimization = false;
    StringList FmoEnergies, FmoMaxGradients, FmoRmsGradients;
};

// The step search of an output: stationary marker, block layout, the step
// list and every block's atoms. Every block holds the atoms the output states
// ("TOTAL NUMBER OF ATOMS", unless only the symmetry unique atoms are shown)
// or else as many as the first block (the input geometry even where it is no
// step): a shorter block sets Error naming the line that ended it, a longer
// one or one with two atoms at one place names its line too. A last block cut
// by the end of the file is dropped (LastCut), or, when it is the only one,
// sets Error.
GamessGeometry ParseAllGamessGeom(const StringList& lines, bool isGamessUS, bool ircRun, bool saddleLocated,
                                  bool onlySymUnique);

// Writes the steps of `g` as PDB/OptResults/Opt_<n>.pdb with the list
// OptResultsList.txt (CRLF) under the program folder, after deleting the files
// the old list names; fills EnergyChangeFiles and logs each step. For an FMO
// optimisation the energy and gradient series with their ranges come from the
// steps first.
void LoadALLGamessGeom(Session& s, const GamessGeometry& g);

// Counts the imaginary frequencies of the "FREQUENCY:" lines of the output last
// read (GamessOutputLines) and logs the count, the mode of a single one, and
// the warning of an analysis away from a stationary point.
void CheckImgFreq(Session& s);

// The program that wrote an output, from its first 37 lines: true for
// GAMESS (US) and WinGamess, false for Firefly and PC GAMESS; `kindLine` is
// the worksheet line that names it (`gamessUsLine` when the lines name none
// of the other programs).
bool OutputIsGamessUS(const StringList& lines, std::string& kindLine,
                      std::string_view gamessUsLine = "*** GAMESS (US) Output ***");
// The same on the session: sets IsGamessUSOutput and logs the program-kind
// line.
void ReadProgramKind(Session& s, const StringList& lines,
                     std::string_view gamessUsLine = "*** GAMESS (US) Output ***");

// The credit line of the FMO banner, printed in every GAMESS FMO output: the
// GAMESS loader hands an output holding it to the FMO output reader.
inline constexpr std::string_view kFmoCreditLine = "coded by D. G. Fedorov and K. Kitaura";

// The recognition steps the output readers share. A GAMESS-family output
// holds the line that starts the run.
bool IsGamessOutputText(const StringList& lines);

// A line of dashes only (leading and trailing blanks aside): the rule under
// the column titles of a coordinate block.
bool IsDashRule(std::string_view line);
// A stationary point was located: from the last line up, "EQUILIBRIUM
// GEOMETRY LOCATED", "SADDLE POINT LOCATED", or "CONVERGENCE ON GRADIENT AND
// STEPLENGTH" with "COORDINATES OF ALL ATOMS ARE" four lines below it.
bool HasStationaryMarker(const StringList& lines);
// Echoes the last final-energy line with its "DFT" line and the line two
// below it (unless a rule or the step time).
void EchoFinalEnergy(Session& s, const StringList& lines);

// GAMESS's own diagnostics, from the last line up. The output loader writes
// the failure to locate a stationary point with four inner blanks; after a
// job the line has none and unconverged SCF is reported too; after a fragment
// optimisation both the spaced line and unconverged SCF.
enum class DiagnosticsOf { Loader, Job, FragmentJob };
void ReadDiagnostics(Session& s, const StringList& lines, DiagnosticsOf of);

// The last error line a failed run left ("non-local drive", "DO NOT USE F
// WITH", "Error" but not "DIIS ERROR"), framed by asterisks.
void ReportRunErrors(Session& s, const StringList& lines);

// The loader: reads CurrentFileName.
void LoadGAMESS(Session& s);
// The check after a job: loads "Vexil.out" of the program's folder (Firefly's
// or GAMESS (US)'s) and writes the verdict on termination, geometry search by
// run type, errors and SCF failures. Save is never bound to the file the
// structure came from.
// `jobFolder`, when given, is the folder the job ran in.
void ParseGamessOutput(Session& s, const std::filesystem::path& jobFolder = {});
// The menu item: the GAMESS output dialog, then LoadGAMESS.
void LoadNewGamessOutputClick(Session& s);

}  // namespace vx
