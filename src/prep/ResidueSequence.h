#pragma once
// FMO > "PDB Utilities" > "Residue Sequence Viewer" (TForm102): the residues
// of the loaded model by number, the chosen one's name and chain, its
// highlight in the main view, and the residue sequence file (".rsq") that the
// FMO panels read to name fragments after residues.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Molecule;
struct Session;

// What the window opens with: the residues' sequence numbers, names and
// chains in order, the first selected, its name and chain in "Res Name" and
// "Chain ID", the current file's name without folder and extension in "File
// Name", and "Save Residue Sequence As RSQ File" enabled with more than one
// residue.
struct ResidueSequencePrefill {
    std::vector<std::string> ComboBox1, ComboBox2, ComboBox3;
    int ItemIndex = -1;  // 0 when there is a residue
    std::string Edit1, Edit2, Edit3;
    bool Button1Enabled = false;
};
ResidueSequencePrefill ResidueSequenceFor(const Session& s);

// A residue as the atom records name it: chain (column 22), number
// (columns 23-26) and insertion code (column 27), each trimmed.
struct ResidueKey {
    std::string Chain, Seq, ICode;
    bool operator==(const ResidueKey&) const = default;
};
// One key per entry of the model's residue lists, taken from the residue's
// first atom.
std::vector<ResidueKey> ResidueKeysOf(const Molecule& m);
// The atom number (counted from 1) of each residue's alpha carbon "CA" in the
// model, else of its first atom; "0" for a residue the model does not hold.
StringList ResidueAtomNumbers(const Molecule& m, const std::vector<ResidueKey>& keys);
// The file's lines: residue number, name and atom number, five columns each,
// right-aligned (a longer value is written whole).
StringList ResidueSequenceLines(const StringList& seq, const StringList& names, const StringList& atoms);

// The window's state. Its lists are copies taken when it opens.
struct ResidueSequenceForm {
    StringList ComboBox1, ComboBox2, ComboBox3;  // numbers (shown), names, chains
    std::vector<ResidueKey> Keys;                // parallel to the lists
    int ItemIndex = -1;
    std::string Edit1, Edit2, Edit3;  // "Res Name", "Chain ID", "File Name"
    bool Button1Enabled = false;      // "Save Residue Sequence As RSQ File"
    static constexpr const char* Button1Why =
        "Waits for a model with two residues or more from its PDB file (File > Load New PDB File).";
    bool Closed = false;

    void Open(Session& s);
    // A residue chosen in "Residue Sequence #": its name and chain show, the
    // main view highlights it and is repainted.
    void ComboBox1Change(Session& s, int index);
    // "Save Residue Sequence As RSQ File": the save dialog, the overwrite
    // question, and the whole file written at once (CR LF line ends); a file
    // that cannot be written is named in a message and left as it was.
    void Button1Click(Session& s);
    // Enables the menu item again and ends the highlight (shown at the next
    // repaint).
    void FormClose(Session& s);
};

}  // namespace vx
