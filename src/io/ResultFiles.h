#pragma once
// What the result readers that write numbered sets of files share (the
// optimisation steps in PDB/OptResults, the IRC points in PDB/IRCResults) and
// the dipole arrow of a loaded dipole moment.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

struct Session;

// The number in columns first..last (from 1) of a line, trimmed, "." as the
// decimal separator; false when the field is empty or not a finite number.
bool ColumnNumber(std::string_view line, int first, int last, double& out);

// Deletes from `folder` every file that its list file `listName` names, one
// name a line. Only plain names count: a line holding a path cannot delete a
// file elsewhere. Missing or locked files are skipped without a message.
void DeleteListedFiles(const std::filesystem::path& folder, std::string_view listName);

// Writes `lines` to `path` (CRLF); a failure is reported in the worksheet.
// True when written.
bool SaveResultFile(Session& s, const std::filesystem::path& path, const StringList& lines);

// The arrow of the loaded dipole (s.Gamess.DipoleX/Y/Z from the origin in
// s.Scene): its length, tip and the two angles that orient it, as a bond
// cylinder is oriented.
void SetDipoleArrow(Session& s);

}  // namespace vx
