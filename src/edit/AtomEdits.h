#pragma once
// The edits that change what the model holds: delete an atom, add a
// hydrogen, make and delete a bond, and the preset of the "Change Atom"
// window. Each edit that changes the model saves the one undo copy, names
// itself in the "Undo" item, writes the edited model back as HETATM and
// CONECT text and rebuilds it (Refresh).
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "model/RecordLines.h"

namespace vx {

struct Session;
struct Molecule;

// The coordinate columns (31-54) of the atom lines of AtomRecordList brought
// up to date from AtomX, AtomY, AtomZ (everything else on the lines kept), so
// that a copy of the lines holds the geometry the view shows after moves made
// in place.
void UpdateAtomRecordCoordinates(Molecule& m);

// The undo copy alone: the atom lines (coordinates brought up to date) copied
// into UndoRecordList with FirstMaxAtmNum and the marker point; the
// substituent placement's copy (UndoRecordList2) is dropped.
void KeepUndoCopy(Molecule& m);
// The undo save: the atom lines (coordinates brought up to date) copied into
// UndoRecordList with FirstMaxAtmNum and the marker point; the "Undo" item
// enabled and captioned `caption`.
void SaveUndoCopy(Session& s, std::string_view caption);

// AtomRecordList := one rewritten atom line per atom, then the non-empty
// ConectStrings: the atom lines follow atoms moved or changed in place.
void RewriteAtomRecordList(Molecule& m);

// The model rewrite: RebuildBuffer := one rewritten atom line per atom, then
// `conect`; then Refresh.
void RewriteModel(Session& s, const StringList& conect);

// Removes atom `a` (from 1) and, in a model of more than three atoms, every
// atom left without a partner ("Lone atom was found." each); undo "Undo --
// Delete Atom".
void ExecDeleteAtom(Session& s, int a);
// The number each atom has after ExecDeleteAtom(a) (index: the number
// before, from 1), 0 for a and for every lone atom the deletion removes.
std::vector<int> NumbersAfterDeletion(const Molecule& m, int a);
// Drops the record lines (atom line and own CONECT line) of serial `serial`
// and rebuilds; no undo copy.
void DeleteAtomRecord(Session& s, int serial);
// Adds one hydrogen bonded to atom `a`, placed by the placement rule; undo
// "Undo -- Add Hydrogen".
void ExecAddHydrogen(Session& s, int a);
// Records a bond between atoms `a` and `b`; undo "Undo -- Make Bond".
void ExecMakeBond(Session& s, int a, int b);
// Removes the bond between atoms `a` and `b`; undo "Undo -- Delete Bond".
void ExecDeleteBond(Session& s, int a, int b);
// Presets the "Change Atom" window for atom `n` (s.ChangeAtom).
void PrepareChangeAtom(Session& s, int n);

}  // namespace vx
