#pragma once
// File > "Save" and File > "Save As" in four formats, and the "Dipole Moment"
// display item.
#include <string>

namespace vx {

struct Session;

// "Save" (Ctrl+S): rewrites the file the model was last loaded from or saved
// as, in the format of its extension (".pdb", ".cc2", ".xyz", ".vcc", lower
// or upper case), without asking. Writes nothing without atoms or for any
// other extension (the worksheet says so).
void SaveClick(Session& s);

// "Save As": asks for a file (the format's extension is added to a name
// typed without one) and whether to overwrite an existing one, writes it,
// and only then makes it the current file (caption, CurrentFileName, "Save").
// The PDB form also reloads the written file.
void SaveAsPDBClick(Session& s);
void SaveAsCC2Click(Session& s);
void SaveasWebLab1Click(Session& s);
void SaveAsVCCClick(Session& s);

// Miscellaneous > Show > "Dipole Moment", after the item toggled itself.
void ShowDipoleMoment1Click(Session& s);

}  // namespace vx
