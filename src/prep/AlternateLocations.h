#pragma once
// FMO > "PDB Utilities" > "Delete Alternate Location ( Atom Variant ) of
// PDB": keeps one position of every atom a PDB file gives in several
// (column 17 of ATOM and HETATM records), drops the others and the CONECT
// records, and writes the result beside the input as "<name>_D.pdb". The
// shown molecule is not touched.
#include <string>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

struct Session;
class Log;

// The outcome of the deletion over a file's lines.
struct AltLocDeletion {
    bool Found = false;  // some atom record has an indicator (else nothing to save)
    StringList Lines;    // the new file's lines (when Found)
    int Deleted = 0;     // atom records dropped
};

// The deletion over lines. For each atom (atom name, chain, residue number
// and insertion code) the position of the first record met is kept, with
// column 17 blanked; its other positions are dropped, with their ANISOU
// records; the ANISOU records of kept atoms are blanked like them. Where
// alternates give two residue names at one place, the first residue stays. Logs "Warning: No ATOM record
// in the loaded PDB file!", "*** No Alternate Location ***" or "Deleting
// Alternate Location...".
AltLocDeletion DeleteAltLocLines(const StringList& input, Log& log);

// The count line: "1 alternate location has been deleted.", "3 alternate
// locations have been deleted.".
std::string AltLocDeletedLine(int deleted);

// The whole command on the session: the open dialog, the deletion, the save
// dialog ("<name>_D.pdb" beside the input), the write and the count line.
PdbFileTool DeleteAltLoc(Session& s);

// The window "Delete Alternate Location in PDB" (TForm115).
struct DeleteAltLocForm {
    bool Button1Enabled = true;
    bool Closed = false;
    PdbFileTool LastRun;

    void Open(Session& s);          // disables the menu item
    void Button1Click(Session& s);  // "Load PDB and Execute": one run, then the window closes
    void FormClose(Session& s);     // enables the menu item again
};

}  // namespace vx
