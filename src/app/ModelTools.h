#pragma once
// Model tool commands of the main menu: the connectivity dump, the searches of
// Utilities > Find, "Calculate RMSD", the molecular box report, the two
// mirrored check items, and the commands whose tool or window another part of
// the program builds. Such a command keeps its guard here and, until its tool
// exists, changes nothing and writes one worksheet line saying so.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct Molecule;

// ---- commands that compute their result here ------------------------------------

// Utilities > Dump > "Connectivity": the save dialog proposes <file>_ConRec;
// an existing file is replaced only after "<name> already exists.
// Overwrite?"; a failed write is reported and leaves no partial file.
void DumpClick(Session& s);
// The dump's lines: per atom 1 to MaxAtmNum its ConRec column (found through
// the atom-to-column lookup) as nine "%5d" fields separated by blanks; nine
// zeros for an atom without a column.
StringList ConnectivityDumpLines(const Molecule& m);

void ShowTERRecord1Click(Session& s);              // Find > "TER Record in PDB"
void FindIsolatedAtom1Click(Session& s);           // Find > "Isolated Atom"
void SmallInteratomicDistance1Click(Session& s);   // Find > "Small Interatomic Distance"
void Hatomwhichhastwobonds1Click(Session& s);      // Find > "H atom which has two bonds"
void CalculateRMSD1Click(Session& s);              // Geometric Comparison > "Calculate RMSD"
// Calculations > "Molecular Box": checked, reports the box of the real atoms
// widened by MBoxMargin in ten lines and repaints; unchecked, only repaints.
// Without a real atom the box is zeroed and nothing is reported.
void MolecularBoxClick(Session& s);

// Preferences > "Show Only Symmetry Unique (for GAMESS)": onlySymUnique
// follows the item's check.
void ShowOnlySymmetryUniqueforGAMESS1Click(Session& s);
// Models > "Different Colors for Two Molecules": while "Adjust
// Position/Tilting Angles" is open, its colouring check follows the item.
void DifferentColorforEachMolecule1Click(Session& s);

// ---- commands of tools and windows built elsewhere --------------------------------

// Writes "### <caption> : this tool is not built yet. ###".
void ToolNotBuiltYet(Session& s, std::string_view caption);

// Geometry analysis (guard: a model is loaded).
void DumpDiff1Click(Session& s);
void DumpDiff2Click(Session& s);
// Windows of other parts.
void PickOutSpecifiedAtom1Click(Session& s);
void FindNeighboringFragments1Click(Session& s);
// Calculations > "UTChem": the "UTChem Input" window (Form54) opens with
// MakeUTChemInputTexts (io/UTChemReader.h) and disables the item while it is
// open.
void UTChem1Click(Session& s);

// What those windows are opened with.
struct HighlightAtomPrefill {
    StringList Items;  // ComboBox1: "1" to the atom count
    int ItemIndex = -1;
    std::string Label7 = "0.000", Label8 = "0.000", Label9 = "0.000";  // X, Y, Z of atom 1, "%8.3f"
    bool RadioButton2Enabled = false;  // long-format coordinates held
    bool RadioButton3Enabled = false;  // a stationary point held
};
HighlightAtomPrefill PickOutSpecifiedAtomPrefill(const Molecule& m);

struct ReassignPrefill {
    std::vector<std::array<std::string, 2>> Grid;  // row 0 " Old", " New"; row k: k, ""
    StringList Items;                               // ComboBox1: "1" to the atom count
};
ReassignPrefill ReassignAtomNumbersPrefill(int atomCount);

// The fragment list "1" to NumFrag of "Find Neighboring Fragments"; without
// fragments the message "No FMO fragment" and nothing.
std::optional<StringList> NeighboringFragmentsPrefill(Session& s);

}  // namespace vx
