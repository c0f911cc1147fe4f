#pragma once
// What the readers of other programs' structure files (XYZ, Molfile, Mol2,
// CIF) share: the steps before the conversion (verbose line, missing file,
// caption, separator), the internal HETATM and CONECT lines of a converted
// structure, and the rebuild that makes it the model. A reader only parses;
// nothing of the model changes until the whole file has been read, so a
// refused or broken file leaves the model the user had.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Text.h"

namespace vx {

class LoadFrame;
struct Session;
struct Settings;

// The words a reader writes to the worksheet.
struct ReaderWords {
    std::string_view VerboseLead;     // "MDL Molfile: " (followed by the path in Verbose mode)
    std::string_view Separator;       // "---------------------New MDL Molfile-----------------------"
    std::string_view MissingWarning;  // "Warning: File does not exist. : New MDL Molfile"
    std::string_view RefusalLine;     // "Warning: Loaded file is not a MDL Molfile!"
};

// A structure as a reader converted it: per atom its element symbol and
// coordinates at full precision; bonds from the file (0-based atom indices,
// in file order) or, with BondsByDistance, by the distance bond rule.
struct ImportedStructure {
    PackedLines Records;                // the text kept in PdbRecordList (empty for XYZ and CIF)
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
    std::vector<std::string> SiteLabel; // CIF site labels; empty for the other formats
    std::vector<std::pair<int, int>> Bonds;
    StringList ConectLines;             // one CONECT line per atom as the file lists its partners (used instead of Bonds)
    bool BondsByDistance = false;
    bool KeepLongCoords = false;        // the coordinates become the long-format set
    std::string DebugFileName;          // written in Verbose mode with the atom lines ("MDLMOLtoPDB.pdb")
};

// How a reading ended.
enum class ImportOutcome {
    Converted,  // Structure holds at least one atom
    NoAtoms,    // a readable file of the right kind without atoms
    Refused,    // a file of another kind: the reader's refusal line
    Invalid,    // a number or a required part that cannot be read: the invalid-format message
};

struct ImportResult {
    ImportOutcome Outcome = ImportOutcome::Converted;
    ImportedStructure Structure;
    StringList Notes;  // worksheet lines written in any case, in order (cell values, dropped bonds)
    std::string Refusal;  // Refused: the line that says why, when the reader's refusal line would not
    StringList AfterLoad;  // worksheet lines written once the structure is the model (MoreMoleculesLine)
};

// The line after the load of a file that holds more molecules than the one
// read: "This file holds <count> <what>; the first was loaded."
inline std::string MoreMoleculesLine(size_t count, std::string_view what) {
    return "This file holds " + std::to_string(count) + " " + std::string(what) + "; the first was loaded.";
}

inline constexpr const char* kInvalidFormatMessage = "Warning : Invalid format was found. Please check the loaded file.";
inline constexpr const char* kNoAtomLine = "MaxAtmNum = 0 : There is no atom.";

// The number of slabs a reading of `rows` rows (or a writing of as many
// lines) runs on: `threads` when positive, else one per some sixteen thousand
// rows (a smaller slab costs more in waking its worker than it saves), at
// most DefaultWorkerCount().
int ReadingSlabs(size_t rows, int threads);

// The first failing row of a reading split into slabs: each slab stops at
// its own first failure, and the earliest of them is the one a reading on
// one thread reports.
class FirstFailure {
public:
    explicit FirstFailure(int slabs) : row_(size_t(std::max(slabs, 1)), kNone), why_(size_t(std::max(slabs, 1))) {}
    void Fail(int slab, size_t row, ImportOutcome why) {
        row_[size_t(slab)] = row;
        why_[size_t(slab)] = why;
    }
    bool Failed() const { return Row() != kNone; }
    // The earliest failing row (kNone when none failed) and its outcome.
    size_t Row() const { return *std::min_element(row_.begin(), row_.end()); }
    ImportOutcome Outcome() const { return why_[size_t(std::min_element(row_.begin(), row_.end()) - row_.begin())]; }
    static constexpr size_t kNone = size_t(-1);

private:
    std::vector<size_t> row_;
    std::vector<ImportOutcome> why_;
};

// The lines of a text as views: split at CR LF, LF or a lone CR; a final line
// break makes no empty last line.
std::vector<std::string_view> LineViews(std::string_view text);
// fn(line) for each line of LineViews, in order, without the list.
template <class Fn>
void ForEachLineView(std::string_view text, Fn&& fn) {
    const char* p = text.data();
    const char* const end = p + text.size();
    // Most texts hold no CR at all: then only LFs are looked for.
    const bool anyCr = !text.empty() && std::memchr(p, '\r', text.size());
    while (p < end) {
        // The line runs to the next LF or to a CR before it.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) lf = end;
        const char* cr = anyCr ? static_cast<const char*>(std::memchr(p, '\r', size_t(lf - p))) : nullptr;
        if (cr) {
            fn(std::string_view(p, size_t(cr - p)));
            p = cr + 1 == lf && lf < end ? lf + 1 : cr + 1;
        } else {
            fn(std::string_view(p, size_t(lf - p)));
            p = lf < end ? lf + 1 : end;
        }
    }
}
// Fields of a line separated by runs of blanks, tabs and other control
// characters, into `fields` (cleared first).
void WhiteFields(std::string_view line, std::vector<std::string_view>& fields);
// Fields of a line separated by runs of blanks only (a tab belongs to a
// field): at most `max` into `f`; the count stored, or max + 1 when the line
// holds more.
size_t BlankFields(std::string_view line, std::string_view* f, size_t max);
// A finite number ("." as the decimal separator) into `out`.
bool ReadFiniteNumber(std::string_view text, double& out);

// The atom lines of a structure (HETATM lines, then CONECT lines: two
// one-partner lines per bond of the file, or one line per bonded atom with
// its partners ascending when the bonds come from distances). Empty with
// `problem` set when the structure cannot be written in the record layout
// (too many atoms, a symbol longer than three characters, a coordinate
// outside the "%8.3f" field; the first such atom is named). Large
// structures are written on `threads` threads (<= 0: as many as pay); the
// lines do not depend on the count.
StringList MakeImportedAtomLines(const Settings& set, const ImportedStructure& st, std::string& problem,
                                 int threads = 0);

// Reads the file named by CurrentFileName and makes it the model: clears
// ShowHighlightOnLoad and writes the verbose line; a missing, unreadable or
// oversized file is reported and changes nothing (an empty path logs
// nothing). Otherwise, within a load frame, shows the path in the caption,
// logs the separator, converts the text with `convert` and commits the
// result (CommitImport). True when the file became the model.
bool RunStructureReader(Session& s, const ReaderWords& words, const std::function<ImportResult(std::string&)>& convert);

// Makes a reading the model, inside the open `frame`: a converted structure
// is written as atom lines and rebuilt, the frame committed and the previous
// molecule's state reset; anything else (and a structure that does not fit
// the record layout or whose rebuild fails) is reported and refused, so the
// frame puts the model, its text, caption and coordinate sets back. True when
// the structure became the model.
bool CommitImport(Session& s, LoadFrame& frame, const ReaderWords& words, ImportResult&& result);

// The steps every reader ends with: CheckExternalPrograms and DialogFolderReset.
void FinishStructureLoad(Session& s);

// The folder a coordinate-file dialog opens in: the program folder's
// sub-folder `sub` once after a load (DialogFolderReset, which it clears),
// else `sub` in the process's current folder.
std::string CoordinateDialogFolder(Session& s, std::string_view sub);

}  // namespace vx
