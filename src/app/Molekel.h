#pragma once
// Miscellaneous > "Invoke Molekel": the current molecule handed to Molekel as
// "Vexil.pdb" in the Molekel job folder (Jobs/Molekel under the program
// folder), started there without waiting.
#include "common/Text.h"

namespace vx {

struct Molecule;
struct Session;

// The lines of "Vexil.pdb": one HETATM line per atom, the non-empty merged
// CONECT lines when there is more than one atom, "END".
StringList MolekelPdbLines(const Molecule& m);

// TMainForm.InvokeMolekel1Click: with the program present, InvokeMolekel;
// otherwise the "Location of Molekel" window (Form38), which lets the user
// set the path.
void InvokeMolekel1Click(Session& s);
// The "Location of Molekel" window on a form that saves through the settings
// writer and starts Molekel with InvokeMolekel (one window at a time).
void OpenMolekelLocation(Session& s);
// TMainForm.InvokeMolekel: writes "Vexil.pdb" (CRLF) and, once, "Vexil.bat"
// in the job folder, then starts the program of the Molekel folder there
// with "-pdb" and the file, detached, and names the folder in the worksheet. A file that cannot be written or a program that cannot
// start is said in the worksheet; false then.
bool InvokeMolekel(Session& s);

}  // namespace vx
