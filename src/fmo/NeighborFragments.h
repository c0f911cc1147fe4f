#pragma once
// FMO > "Find Neighboring Fragments" (Form137) and the "Neighboring FMO
// Fragments Viewer" (Form138): the fragments lying within a distance window
// of a reference fragment, listed atom pair by atom pair, drawn around the
// reference (red) with one chosen neighbour (yellow), and saved as PDB.
//
// The window is open while s.Fmo.NF.Form137 holds a form that is not Closed;
// the menu item stays disabled until it closes.
#include <optional>
#include <string>
#include <vector>

#include "common/Text.h"
#include "fmo/NeighborFragmentState.h"

namespace vx {

struct Session;
struct Molecule;
struct MirrorDrawList;

// The fragment lists of the definition as atom numbers (fragment k at
// k - 1); nullopt with `error` set when a list names something that is not
// an atom of the model (1 .. atomCount) or fragments are missing.
std::optional<std::vector<std::vector<int>>> FragmentAtomLists(const std::vector<std::vector<std::string>>& lists,
                                                              int numFrag, int atomCount, std::string& error);

// A distance as the grid shows it: rounded to three decimals, halves of the
// exact value away from zero ("%8.3f" read back).
double RoundDistance3(double d);

// The search. For each atom s of fragment `ref` (from 0), in list order, and
// each other fragment j in order: fragment j becomes selected (and stays so)
// when, with s, all its atoms lie strictly between minD and maxD (in-between
// mode) or one of its atoms lies nearer than minD (plain mode), distances
// rounded to three decimals; a selected fragment then gives one row per atom
// of it. NearFrag: the selected fragment numbers (from 1), ascending.
struct NfResult {
    std::vector<NfRow> Rows;
    std::vector<int> NearFrag;
};
NfResult FindNeighborFragments(const Molecule& m, const std::vector<std::vector<int>>& frags, int ref, double minD,
                               double maxD, bool inBetween);

// The menu command's part after its guard: the window with `items` ("1" ..
// NumFrag), item 0 selected, and a new hidden viewer with the uncentred
// snapshot of the model.
void OpenNeighborFragments(Session& s, StringList items);
NeighborFragmentsForm* NfForm(Session& s);
void NfClose(Session& s);  // FormClose: the menu item back, the viewer hidden

// "Find": the reference (a whole number of 1 .. NumFrag, else refused with a
// message) and the fragment lists checked first; then the rows, the
// neighbour list, the drawn atoms and the viewer's snapshot.
void FindNF(Session& s);
// The viewer's snapshot: the whole model less the centre of the reference
// fragment's bounding box.
void RefreshNF(Session& s);

void NfReferenceChange(Session& s, const std::string& text);  // ComboBox1
void NfLongRange(Session& s, bool checked);                    // CheckBox5
void NfMinBar(Session& s, int position);                       // ScrollBar1
void NfMaxBar(Session& s, int position);                       // ScrollBar2
void NfInBetween(Session& s, bool checked);                    // CheckBox3
void NfViewerButton(Session& s);                               // Button2
void NfShowLabels(Session& s, bool checked);                   // CheckBox1
void NfNeighborChange(Session& s, int index);                  // ComboBox2
void NfRenumber(Session& s, bool checked);                     // CheckBox2

// What one paint of the viewer draws: the flagged atoms (reference red, the
// chosen neighbour yellow, others in their colours), the bonds touching them
// (fractioned bonds magenta), the labels. Nothing when the snapshot no
// longer fits the model. Reads the live fragment marks and atom numbers.
void NfDrawList(const Session& s, MirrorDrawList& out);

// "Save Neighboring Fragments As PDB": the proposed file name, the file's
// lines (renumbered 1 .. n with the CONECT lines following when asked), and
// the whole command (dialog, overwrite question, write).
std::string NfProposedName(const Session& s);
StringList NfPdbLines(const Session& s, bool renumber);
void SaveNFasPDB(Session& s);

// The viewer's mouse and zoom; nothing while "Lock View Point" is checked
// (the bar itself is disabled then).
void NfViewerMouseMove(Session& s, int x, int y, bool leftButton, bool shift, bool alt);
void NfViewerWheel(Session& s, bool down);
void NfViewerZoomBar(Session& s, int position);

}  // namespace vx
