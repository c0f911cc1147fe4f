#pragma once
// FMO > "PDB Utilities" > "Add Hydrogen Atoms to Nucleic Acid PDB by ATOM
// Record": hydrogens for the nucleotide residues of a PDB file's ATOM records
// (base, sugar, and the hydroxyls of the strand ends) from fixed templates,
// written beside the input as "<name>_H.pdb" with version 2 names ("1H5*").
// The run, the renumbering and the CONECT translation are the protein tool's;
// only the residue step differs. The shown molecule is not touched.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "prep/PdbFileTool.h"
#include "prep/ProteinHydrogens.h"
#include "common/Text.h"
#include "edit/HydrogenPlacement.h"

namespace vx {

struct Session;
class Log;

inline constexpr int kNucleotideReferenceCount = 28;

// The coordinates of one residue group by atom name ("C1'" and "C1*" are one
// entry); only atoms of the current group count.
struct NucleotideReferences {
    std::array<Point3, kNucleotideReferenceCount> At{};
    std::array<bool, kNucleotideReferenceCount> InGroup{};
};

// What the residue step keeps over a run.
struct NucleotideStep {
    Log& log;
    bool StrandStart = true;  // the next group opens a strand (its 5' end)
    NucleotideReferences Refs;
};

// The residue step for one group (residue lines, columns 12-80 of ATOM
// records, and perhaps a closing TER line, `isTer` tells which): appends the
// hydrogen lines of its base, sugar and strand ends to `out` in the order of
// their bearing atoms. A hydrogen whose reference atom the group lacks is left
// out with one log line. The strand-start flag is cleared after the group.
// Throws std::runtime_error for a coordinate that is not a number.
void AddHydrogenToResidue4Nuc(const std::vector<std::string>& group, const std::vector<bool>& isTer,
                              std::string_view residueName, bool endsWithTer, NucleotideStep& step, StringList& out);

// The run over a file's lines up to the text to save (see
// AddHydrogenByATOMRecord for the shared part); refuses version 3 nucleotide
// hydrogen names in any line.
AddHRun AddHydrogenByATOMRecord4Nuc(const StringList& input, std::string_view inputName, AddHQuestions& ask, Log& log);

// The whole command on the session ("<name>_H.pdb" beside the input).
PdbFileTool AddHydrogenByATOMRecord4Nuc(Session& s);

// The window "Add Hydrogen Atoms to Nucleic Acid PDB" (TForm124).
struct AddHydrogen4NucForm {
    bool Button1Enabled = true;
    std::string Button1Caption = "Load New PDB and Execute";
    bool Closed = false;
    PdbFileTool LastRun;

    void Open(Session& s);         // disables the menu item
    void Button1Click(Session& s);  // one run, then the window closes
    void FormClose(Session& s);    // enables the menu item again
};

}  // namespace vx
