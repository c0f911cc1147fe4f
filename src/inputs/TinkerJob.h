#pragma once
// Calculations > "TINKER-MM3": the molecule typed with MM3 atom types,
// written as TINKER coordinate and keyword files ("Vexil.xyz", "Vexil.key")
// into the TINKER job folder (Jobs/TINKER under the program folder, made when
// first needed), minimised there by the script "Vexil.sh" that runs the
// configured TINKER program of TinkerBase while the program keeps its event
// loop going, and the result read back as the new model.
//
// The same two files serve the GAMESS deck's SIMOMM groups: MakeMM3Input
// leaves the coordinate lines in s.Gamess.SimommLines.
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

class CommandTable;
struct Molecule;
struct Session;

// Atom line of the coordinate file: "%6d %2s  %12.6f%12.6f%12.6f", the type
// as "%6d" and one "%6d" per partner (at most four).
std::string MM3AtomLine(int serial, std::string_view element, double x, double y, double z, int type,
                        const int* partners, int count);

// Header line: the atom count as "%6d", two blanks, "*** ", `fileName` cut to
// its last 60 characters and " ***".
std::string MM3HeaderLine(int atoms, const std::string& fileName);

// The keyword file: the parameter line naming mm3.prm in the parameter folder
// `prm` (in double quotes when the path holds a blank) and "NOVERSION".
StringList MM3KeyLines(const std::string& prm);

// The run line of the job for the program written as `program` and configured
// as `exeName` (compared exactly: "minimize", "optimize", "newton", with or
// without ".exe").
std::string TinkerRunLine(const std::string& program, const std::string& exeName, bool tinker5);

struct TinkerScript {
    StringList Lines;     // "Vexil.sh", LF
    std::string Refusal;  // a name no quoted word holds: nothing is to be written
};
// The job in the job folder `folder` running `exeName` of `programFolder`.
TinkerScript MakeMM3Script(const std::string& folder, const std::string& programFolder, const std::string& exeName,
                           bool tinker5);

// Types the molecule and writes "Vexil.xyz" and "Vexil.key" into the job folder,
// each whole or not at all. s.Outside.MM3AtomType holds the types and
// s.Gamess.SimommLines the coordinate lines only when both files were
// written; otherwise both are empty and a message box said why (an isolated
// atom, an atom of more than four partners, an element without MM3 type, a
// TINKER job still running, a folder that cannot be written).
bool MakeMM3Input(Session& s);

// TMainForm.Tinker1Click.
void Tinker1Click(Session& s);

void RegisterTinkerCommands(CommandTable& t);

}  // namespace vx
