#pragma once
// TINKER geometries: the converter of lines in the TINKER xyz layout into the
// model text, the Tinker XYZ file reader (free-format lines normalised to that
// layout) and the reader of a TINKER job's output "Vexil.xyz".
//
// The TINKER xyz layout: line 1 the atom count and a title; then one atom per
// line: serial in columns 1-6, name in 7-11, X, Y and Z as "%12.6f" in
// columns 12-23, 24-35 and 36-47, the atom type in 48-53 and the serials of
// the bonded atoms in six-column fields from column 54 on.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/Text.h"
#include "io/StructureImport.h"

namespace vx {

struct Session;

inline constexpr const char* kTinkerRefusal = "Warning: Loaded file is not a Tinker XYZ File!";
inline constexpr const char* kTinkerMissing = "Warning: File does not exist : Tinker XYZ";
inline constexpr const char* kTinkerNoData = "Warning: There is no data.";

// The atom count at the start of a TINKER header line, or -1 when it is no
// integer.
int64_t TinkerHeaderCount(std::string_view header);

// True when an atom line in the TINKER layout starts as a first atom does:
// "1" in column 6 and "." in columns 17, 29 and 41.
bool LooksLikeFirstTinkerAtom(std::string_view line);

// Converts TINKER lines (entry 0 the header, never an atom) into one HETATM
// line per atom line, its serial the line's position, and one CONECT line per
// atom line with the partners listed from column 54 up to the first blank
// field. The element symbols follow the polymer rule (column 8, else 9) when
// any name holds a polymer name and `jobFailed` is false, else the name as
// written; "N+", "S+", "OW", "HW" become "N", "S", "O", "H". Notes hold the
// worksheet lines in order. Every line is converted before anything is kept:
// a coordinate or partner that is no number gives Invalid with a line naming
// `fileName` and the line; a partner outside the atoms is dropped with a note.
// Trailing empty lines are not atoms.
ImportResult ConvertTinkerLines(const StringList& lines, bool jobFailed, bool bulkModel, std::string_view fileName);

// TMainForm.LoadTinkerOutput: converts Load.TinkerLines by the session's
// flags (TinkerJobFailed, BulkModelLoaded, which it clears). The caller
// commits the result (CommitImport), which puts the records into
// PdbRecordList and rebuilds.
ImportResult LoadTinkerOutput(Session& s, std::string_view fileName);

// The free-format lines of a Tinker XYZ file normalised into `tinkerLines`.
// A periodic box line (six numbers) right after the header is skipped. The
// atom list ends at the first line whose first five blank-separated fields
// are not a serial, a name and three numbers (a blank line, a cut or garbled
// line, the header of a following frame). Converted when the file is accepted
// and holds at least the atoms its header states; Invalid with a line naming
// the file, the line that ended the list and both counts when it holds fewer;
// Refused
// (after the no-data note when no atom was found) when not; Invalid with a line
// naming the file and line for a count that is no integer or a field that does
// not fit its normalised columns.
ImportResult NormaliseTinkerXyz(std::string_view text, std::string_view fileName, StringList& tinkerLines);

// TMainForm.LoadTinker: reads the Tinker XYZ file named by CurrentFileName.
void LoadTinker(Session& s);
// File > "Load New Tinker XYZ ( *.xyz )".
void LoadNewTinkerXYZClick(Session& s);

// The last "Bulk Model" section of a GAMESS SIMOMM output (a line holding
// "Bulk Model" with a line of ten hyphens directly above and below it; the
// count in columns 1-6 of the line after, then that many atom lines) copied
// unchanged into `tinkerLines`; `found` tells whether there was one. Refused
// (after the no-data note when nothing was found) unless the first atom line
// passes the column test; Invalid with a line naming the file and line for a
// count that is no integer or a section cut short by the file's end.
ImportResult FindBulkModel(std::string_view text, std::string_view fileName, StringList& tinkerLines, bool& found);
// File > Load New GAMESS > "Gamess Output ( *.out ) for Bulk Model in SIMOMM Calc.".
void LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1Click(Session& s);

// The parameter line of a key file: `keyword`, `blanks` and the parameter
// file `name` in the folder `prm` (Preferences > External Programs), the
// path in double quotes when it holds a blank.
std::string TinkerParametersLine(std::string_view keyword, std::string_view blanks, const std::string& prm,
                                 const std::string& name);

// TMainForm.ParseTinkerOutput: loads "Vexil.xyz" of the TINKER job folder, left
// by a TINKER job, as the new model. Save is bound to it only while an MM3
// job's result is expected (TinkerJobFailed).
void ParseTinkerOutput(Session& s);

}  // namespace vx
