#pragma once
// What the result readers that write numbered sets of files share (the
// optimisation steps in PDB/OptResults, the IRC points in PDB/IRCResults) and
// the dipole arrow of a loaded dipole moment.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Molecule;
struct Session;

// The number in columns first..last (from 1) of a line, trimmed, "." as the
// decimal separator; false when the field is empty or not a finite number.
bool ColumnNumber(std::string_view line, int first, int last, double& out);

// The token that starts after position `pos` of a line: blanks skipped, then
// up to the next blank or the end, trimmed.
std::string TokenAfter(std::string_view line, size_t pos);

// The largest and smallest value of a series of more than one entry (numbers
// as text); a shorter series leaves both as they are.
void SeriesRange(const StringList& list, double& hi, double& lo);

// Deletes from `folder` every file that its list file `listName` names, one
// name a line. Only plain names count: a line holding a path cannot delete a
// file elsewhere. Missing or locked files are skipped without a message.
void DeleteListedFiles(const std::filesystem::path& folder, std::string_view listName);

// The length and the two angles of every bond of the model's bond list at
// one point of a path or trajectory (coordinates [atom]).
void MeasureBonds(const Molecule& m, const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<double>& z, std::vector<double>& length, std::array<std::vector<double>, 2>& angles);

// Writes `lines` to `path` (CRLF); a failure is reported in the worksheet.
// True when written.
bool SaveResultFile(Session& s, const std::filesystem::path& path, const StringList& lines);

// The arrow of the loaded dipole (s.Gamess.DipoleX/Y/Z from the origin in
// s.Scene): its length, tip and the two angles that orient it, as a bond
// cylinder is oriented.
void SetDipoleArrow(Session& s);

}  // namespace vx
