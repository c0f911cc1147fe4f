#pragma once
// Normal modes of a GAMESS or Firefly Hessian run: File > "Load New GAMESS" >
// "Punch ( *.pun/*.dat ) for Normal Mode Vibration" (the punch file's geometry
// becomes the model, its modes fill the vibration tables), the mode parser the
// job runner calls after a Hessian job, and the IR and Raman intensities of
// the matching output.
//
// Everything is parsed before anything changes: a punch or output that is cut
// short or holds a field that is not a number is reported, and the model and
// the tables stay as they were.
#include <filesystem>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

struct NormalModes {
    std::vector<double> Frequency;                // per mode
    std::vector<std::vector<double>> DX, DY, DZ;  // [mode][atom]
};

// The normal-mode section of a punch file for `n` atoms: 3n modes. False with
// `why` when the section is missing, too short or holds a field that is not
// a number.
bool ParseNormalModes(const StringList& punch, int n, NormalModes& out, std::string& why);

struct VibIntensities {
    std::vector<double> IR;     // 3n values
    std::vector<double> Raman;  // 3n values, or none when the output has no Raman lines
};

// The IR and Raman intensities of an output for `n` atoms. False with `why`
// when the IR lines are missing or too few, or a field is not a number.
bool ParseIntensities(const StringList& output, int n, VibIntensities& out, std::string& why);

// The atom lines of an output's symmetry-expanded geometry (bohr), appended to
// `workLines`; nothing when the file does not exist.
void ExtractAllAtoms(Session& s, const std::string& outputPath, StringList& workLines);

// The punch file `jobPunch` of the job that just ran (by default "PUNCH" in
// the Firefly folder or "scr/Vexil.dat" in the GAMESS (US) folder), or
// CurrentFileName when PunchForMO is set: reads the normal modes for the model's atoms into the vibration
// tables (after a HESSIAN or RAMAN job, or for the menu), enables the
// normal-mode viewer item and disables the other result viewers. A punch that
// cannot be read is reported and the tables stay.
void ParseGamessPunch(Session& s, const std::filesystem::path& jobPunch = {});

// The IR and Raman intensities from the output at `outputPath` (asked for when
// it does not exist); the output's lines become GamessOutputLines. A missing,
// cancelled or broken output leaves both intensity tables empty with a
// worksheet line.
void LoadCorrespondOutFile(Session& s, const std::string& outputPath);

// The menu item.
void LoadNewGAMESSPunchClick(Session& s);

}  // namespace vx
