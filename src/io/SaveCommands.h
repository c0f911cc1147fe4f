#pragma once
// File > "Save" and File > "Save As" in four formats, and the "Dipole Moment"
// display item.
#include <string>

#include "model/CoordinateSets.h"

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

// The coordinates shown: the animation frame during a normal-mode animation,
// else the display coordinates.
CoordinateArrays ShownCoordinates(const Session& s);
// The four worksheet lines after a saved file lost its dummy atoms (TER
// records) and is about to be reloaded.
void LogDummyAtomsDeleted(Session& s);

// Miscellaneous > Show > "Dipole Moment", after the item toggled itself.
void ShowDipoleMoment1Click(Session& s);

}  // namespace vx
