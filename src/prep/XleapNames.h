#pragma once
// "PDB Atom Name Converter (for Xleap/AMBER)": hydrogen names written digit
// first ("1HB ", "2HB ") renamed to the forms the AMBER tools expect, saved
// as "_CX.pdb".
#include <string>
#include <string_view>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

class Log;

// One line converted: columns 1-12, the (possibly renamed) name in columns
// 13-16 and columns 17-136. Sets `his` when the residue name (columns 18-20)
// is "HIS". A line shorter than 16 columns comes back unchanged.
std::string XleapLine(std::string_view line, bool& his);

struct XleapRun {
    bool Converted = false;  // false: no ATOM record (logged)
    StringList Text;
};

// The whole file, with the REMARK warning of missing residues, the refusal
// of a file without ATOM records and the histidine notes.
XleapRun ConvertAtomNameField4Xleap(const StringList& lines, Log& log);

// The run with its dialogs.
PdbFileTool ConvertAtomNameField4Xleap(Session& s);

// "PDB Atom Name Converter (for Xleap/AMBER)" (TForm130).
struct XleapForm : OneShotToolForm {
    XleapForm() : OneShotToolForm("PDBAtomNameFieldConverterforXleapAMBER1") {}
    // "Load PDB and Execute": one run, then the window closes.
    void Button1Click(Session& s);
};

}  // namespace vx
