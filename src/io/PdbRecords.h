#pragma once
// The clean-up of a PDB file's lines before the rebuild.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

struct PdbPreparation {
    PackedLines Records;            // the cleaned lines: the model text
    bool MissingResidueWarning = false;  // a REMARK names MISSING RESIDUES or MISSING ATOM
    bool MultiModel = false;        // an ENDMDL or a second MODEL record was found
    bool HasAtoms = false;          // some line is an ATOM or HETATM record
    bool AtomWithoutTer = false;    // ATOM records and no TER record: rewritten as HETATM
    StringList Messages;            // worksheet lines, in order
    size_t ErasedAt = size_t(-1);   // where the later models' lines were taken out
    size_t Erased = 0;              // how many
    // The line of the file (from 1) that record `record` of Records was.
    size_t FileLine(size_t record) const { return (record >= ErasedAt ? record + Erased : record) + 1; }
};

// True when the first six characters of `line` are `name` exactly.
inline bool IsRecord(std::string_view line, std::string_view name) {
    return name.size() == 6 && line.size() >= 6 && line.substr(0, 6) == name;
}

// Cleans the lines of a PDB file's text (split as SplitLines splits it):
// - notes a REMARK that mentions missing residues or atoms;
// - blanks TER records without a serial (shorter than 11 characters or blank
//   columns 7-11), keeping the empty line in place;
// - keeps the first model only: it stops at the first ENDMDL or at the second
//   MODEL record, whichever comes first, and the later models go up to the
//   last ENDMDL, or for a last model left unclosed (a cut file) up to the END
//   record or the end of the file;
// - rewrites ATOM as HETATM when the file has ATOM records and no TER record.
PdbPreparation PreparePdbText(std::string_view text);
// The same for a file's lines.
inline PdbPreparation PreparePdbRecords(const StringList& lines) { return PreparePdbText(JoinLines(lines, "\n")); }

// The ATOM and HETATM records that PreparePdbText keeps of a file (those
// of the first model of a multi-model file), counted while the file is read
// in blocks, so that a file beyond the atom limit is known without holding
// its text; -1 when it cannot be read. Lines end at CR, LF or CR LF.
int64_t CountKeptAtomRecords(const std::filesystem::path& file);

}  // namespace vx
