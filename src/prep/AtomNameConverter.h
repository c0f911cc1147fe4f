#pragma once
// FMO > "PDB Utilities" > "PDB Atom Name Field Converter": renames the
// hydrogens of the standard amino acids, N-terminal amino groups, waters and
// nucleotides between the version 3 style of PDB atom names (" HB2", "HG21",
// " H5'") and the version 2 style ("1HB ", "1HG2", "1H5*"), by fixed tables,
// and writes the result beside the input as "<name>_c.pdb" (version down) or
// "<name>_C.pdb" (version up). Every other character is copied. The shown
// molecule is not touched.
#include <string>
#include <string_view>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

struct Session;
class Log;

// RadioGroup1's items: 0 "Ver.3 ---> Ver.2  (version down)", 1 "Ver.2 --->
// Ver.3  (version up)".
enum class NameFieldDirection { Down = 0, Up = 1 };

// The new four-character name for `name` (columns 13-16) in a residue named
// `residue` (columns 18-20); `name` itself when no table renames it. A water
// hydrogen " H  " in version up is " H1 " when `secondWaterHydrogen` is false
// and " H2 " when it is true.
std::string ConvertedAtomName(std::string_view name, std::string_view residue, NameFieldDirection dir,
                              bool secondWaterHydrogen = false);

// The outcome of a conversion over a file's lines.
struct NameFieldConversion {
    bool Converted = false;  // the file has ATOM records (else nothing to save)
    StringList Lines;
};

// Converts every line (of any record) whose residue name selects a rename;
// logs "*** No ATOM record to be converted ***", or "Converting Atom Name
// Format..." and the direction line.
NameFieldConversion RepairAtomNameFieldLines(const StringList& input, NameFieldDirection dir, Log& log);

// The whole command on the session: the open dialog, the conversion, the
// save dialog ("<name>_c.pdb" or "<name>_C.pdb" beside the input) and the write.
PdbFileTool RepairAtomNameField(Session& s, NameFieldDirection dir);

// The window "PDB ATOM Record Name Field Converter" (TForm116).
struct AtomNameConverterForm {
    int RadioGroup1ItemIndex = 0;  // version down
    bool Button1Enabled = true;
    bool Closed = false;
    PdbFileTool LastRun;

    void Open(Session& s);          // disables the menu item
    void Button1Click(Session& s);  // "Load PDB and Execute": one run, then the window closes
    void FormClose(Session& s);     // enables the menu item again
};

}  // namespace vx
