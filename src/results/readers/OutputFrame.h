#pragma once
// The frame of the readers of Gaussian, GAMESS (US) NMR and MOPAC outputs,
// formatted checkpoints and cube files. Every reader is one row of
// OutputReaderRows(): its dialog, folders, worksheet words, the items its
// failure path disables, its no-atom line and what it keeps of the previous
// load. The steps are those of the result frame (dialog, entry, refusal,
// commit) with what these readers do differently:
//
//     void LoadSomething(Session& s) {
//         const OutputReaderRow& row = OutputReader("LoadSomething");
//         ChooseOutputFile(s, row);
//         OutputEntry entry;
//         if (!OpenOutputFile(s, row, entry)) return NotContained(s, row, entry);
//         LoadFrame frame(s);
//         ... parse entry.Text completely into locals ...
//         if (bad) return RefuseOutput(s, frame, entry, {"Warning: ... Line 12 ..."});
//         if (!CommitOutput(s, frame, row, entry, std::move(atoms))) return;
//         ... the reader's own tables and items ...
//         CloseOutputReader(s);
//     }
//
// Nothing of the model, the tables or the files changes before the commit.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "gamess/ResultFrame.h"

namespace vx {

class LoadFrame;
struct Session;
struct Settings;

struct OutputReaderRow {
    std::string_view Member;          // "LoadGaussianFChk4Geometry"
    ResultReaderParams Entry;         // dialog title and filter, folders, Verbose label, missing-file warning, header
    std::string (*FallbackFolder)(const Settings&) = nullptr;  // the dialog's folder when Entry.Folder does not exist
    bool HasDialog = true;            // false: the caller sets CurrentFileName (a list window, a job window)
    std::string_view NotContained;    // "Warning: Loaded file does NOT contain Gaussian Geometry."
    std::vector<std::string_view> ItemsOffWhenNotContained;  // disabled on the not-contained path (also cancel)
    bool NotContainedAfterMissing = true;  // a missing file also logs the not-contained warning
    bool KeepsOrient = false;         // OrientX/Y/Z stay after the rebuild (checkpoints, Gaussian normal modes)
    bool LongCoordsValid = true;      // the long coordinates become the model's full-precision set
};

// The rows of every member, in menu order.
const std::vector<OutputReaderRow>& OutputReaderRows();
// The row of `member`; a name without a row is a programming error (throws).
const OutputReaderRow& OutputReader(std::string_view member);

// What the entry steps hand the reader: the old caption path for the failure
// caption and the whole file as text.
struct OutputEntry {
    std::string OldCaptionPath;
    std::string Text;
};

// The dialog: title and filter of the row, its folder when that exists,
// else the fallback folder; the chosen name (empty when cancelled) goes to
// CurrentFileName.
void ChooseOutputFile(Session& s, const OutputReaderRow& row);

// The entry steps of the result frame on CurrentFileName: the Verbose line,
// a missing file (its warning and the old caption; false), the last folder,
// the caption and the header line. The reader reads the file itself.
bool EnterOutputFile(Session& s, const OutputReaderRow& row, OutputEntry& entry);

// The entry steps of the result frame on CurrentFileName, the file read as
// one text. False when there is nothing to parse: a cancelled dialog, a
// missing file (its warning and the old caption), a file that cannot be read
// or is too large (a line saying so).
bool OpenOutputFile(Session& s, const OutputReaderRow& row, OutputEntry& entry);

// The not-contained path: the row's items disabled; with a file name the
// not-contained warning and the old caption; then the closing steps.
void NotContained(Session& s, const OutputReaderRow& row, const OutputEntry& entry);

// A reading that cannot be used: the lines, the model and everything else
// as it was, the old caption, the closing steps.
void RefuseOutput(Session& s, LoadFrame& frame, const OutputEntry& entry, std::initializer_list<std::string> why);

// The atoms a reader hands the frame: symbols and Angstrom coordinates in
// file order.
struct OutputAtoms {
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
};

// Makes the atoms the model: HETATM lines, CONECT lines of FrameConectLines,
// the rebuild and its settings (Auto Centering off with its line, Save
// unbound, the long coordinates, OrientX/Y/Z emptied unless the row keeps
// them). No atoms: the row's no-atom line and the model kept. False (the
// closing steps done) when the atoms did not become the model.
bool CommitOutput(Session& s, LoadFrame& frame, const OutputReaderRow& row, const OutputEntry& entry,
                  OutputAtoms&& atoms);

// The closing steps of every path (the external-program check, the dialog
// folders of the coordinate files).
void CloseOutputReader(Session& s);

// The bonds of the output readers: atom j is a partner of atom i (j != i)
// when d < BondCriterion and neither symbol is exactly "H", or exactly one is
// and d < HX_Max; otherwise (d not below BondCriterion, or two hydrogens)
// when d < BondLimit and CheckBond holds. One CONECT line per atom with a
// partner: "CONECT", "%5d" of its serial and of every partner, ascending,
// with no limit on their number. Found on a cell grid.
StringList FrameConectLines(const Settings& set, const std::vector<std::string>& element,
                            const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& z);

// Appends the frame's HETATM line ("%6s%5d%3s%16s%8.3f%8.3f%8.3f": "HETATM",
// the serial, the symbol, 16 blanks, X, Y, Z). False when the symbol or a
// coordinate does not fit its field (the line would be misread).
bool AppendFrameAtomLine(std::string& out, int serial, std::string_view element, double x, double y, double z);

// The words of a line: the runs of characters between blanks and tabs, for
// the blocks whose fields are separated rather than set in columns.
std::vector<std::string_view> BlankSeparatedWords(std::string_view line);

}  // namespace vx
