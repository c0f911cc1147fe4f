#pragma once
// A second molecule loaded beside the first and merged with it into one
// model: atoms 1..FirstMaxAtmNum are the first molecule, the rest the
// second. Both are written out of the atom arrays as HETATM and CONECT text
// (the second with its numbers shifted past the first's), the texts are
// joined and rebuilt once, so the merged model keeps elements, coordinates
// and bonds only.
//
// A second file that loads nothing (missing, of another kind, without atoms,
// a failed rebuild or merge) leaves the model as it was before that load; no
// two-molecule state starts. A second molecule needs a first one.
#include <string>
#include <string_view>

#include "common/Text.h"
#include "model/RecordLines.h"

namespace vx {

struct Session;
struct Molecule;

// FirstMoleculeRecords from the model as it stands.
void MakeFirstPDB(Session& s);
// SecondMoleculeRecords from the model, numbers shifted by FirstMaxSerNum.
void MakeSecondPDB(Session& s);
// PdbRecordList := the two texts; rebuilt. True when merged ("First and
// Second PDB are merged."); false with "MaxAtmNum = 0 : Merge was not
// performed." when the texts hold no atom. A failing rebuild throws.
bool MergeFirstSecond(Session& s);

// Both molecules have the same number of atoms and every atom of the first
// lists, row by row, the partners of its twin in the second shifted back
// (a zero on either side is no mismatch).
bool IdenticalConectRecord(const Molecule& m);

// While one lives the bond phase of the rebuilds does not repaint; it
// repaints again on every way out of a two-molecule load.
class BondPhaseQuiet {
public:
    explicit BondPhaseQuiet(Session& s);
    ~BondPhaseQuiet();
    BondPhaseQuiet(const BondPhaseQuiet&) = delete;
    BondPhaseQuiet& operator=(const BondPhaseQuiet&) = delete;

private:
    Session& s_;
};

// What taking the first molecule keeps while the second file loads.
struct FirstMolecule {
    int MaxAtmNum = 0, MaxSerNum = 0, BondCapacity = 0;
};
// The current model becomes the first molecule (its text, counts and file).
FirstMolecule TakeFirstMolecule(Session& s);
// The current model, read from `secondFile`, becomes the second molecule
// after `first` and the two are merged; "Auto Centering" is unchecked
// afterwards. False when nothing was merged.
bool TakeSecondMolecule(Session& s, const FirstMolecule& first, const std::string& secondFile);

// Loads `path` with the readers of every format as the second molecule after
// the model now on the screen, and merges. A file that yields no model, or a
// failed merge, puts the model before back, logs and shows
// NotLoadableMessage and gives false.
bool LoadAndMergeSecond(Session& s, const std::string& path);

// Loads a PDB file chosen in a dialog titled `title` as the second molecule:
// "Load another PDB File" from the menu. While "User Defined Substituent"
// is checked the dialog opens in the program folder's
// "UserDefinedSubstituents" and the load is quiet (no placement window,
// comparison items or distance check). SecondFileName tells whether a file
// was chosen. The distances are checked only when a molecule was appended.
void Load2ndPDB(Session& s, std::string_view title);
// File > "Load and Append Another Molecule" > "with Open Dialog ( for PDB only )".
void Rendezvous2Click(Session& s);

// The message for a file that yielded no model.
std::string NotLoadableMessage(const std::string& path);

}  // namespace vx
