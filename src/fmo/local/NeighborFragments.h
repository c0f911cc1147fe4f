#pragma once
// FMO > "Find Neighboring Fragments" (Form137): the fragments lying within a
// distance window of a reference fragment, listed atom pair by atom pair,
// marked for the viewer (Form138; its snapshot, drawing and mouse are
// fmo/local/NeighborFragmentViewer.h) and saved as PDB.
//
// The window is open while s.Fmo.NF.Form137 holds a form that is not Closed;
// the menu item stays disabled until it closes.
#include <optional>
#include <string>
#include <vector>

#include "common/Text.h"
#include "fmo/local/NeighborFragmentState.h"

namespace vx {

struct Session;
struct Molecule;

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

// The window with `items` ("1" .. NumFrag), item 0 selected, and its viewer
// hidden, centred on nothing.
void OpenNfForm(Session& s, StringList items);
NeighborFragmentsForm* NfForm(Session& s);
void NfClose(Session& s);  // FormClose: the menu item back, the viewer hidden

// The search of "Find": the reference (a whole number of 1 .. NumFrag, else
// refused with a message) and the fragment lists checked first; then the
// rows, the neighbour list, the drawn atoms, the centre of the reference
// fragment's bounding box and the coordinates less it. False when refused.
bool FindNF(Session& s);

// Whether the marks of the last search still describe the model's atoms
// (nothing is drawn or saved otherwise).
bool NfSearchFits(const NfViewerState& v, const Molecule& m);

void NfReferenceChange(Session& s, const std::string& text);  // ComboBox1
void NfLongRange(Session& s, bool checked);                    // CheckBox5
void NfMinBar(Session& s, int position);                       // ScrollBar1
void NfMaxBar(Session& s, int position);                       // ScrollBar2
void NfInBetween(Session& s, bool checked);                    // CheckBox3
void NfViewerButton(Session& s);                               // Button2
void NfShowLabels(Session& s, bool checked);                   // CheckBox1
void NfNeighborChange(Session& s, int index);                  // ComboBox2
void NfRenumber(Session& s, bool checked);                     // CheckBox2

// "Save Neighboring Fragments As PDB": the proposed file name, the file's
// lines (renumbered 1 .. n with the CONECT lines following when asked), and
// the whole command (dialog, overwrite question, write).
std::string NfProposedName(const Session& s);
StringList NfPdbLines(const Session& s, bool renumber);
void SaveNFasPDB(Session& s);

}  // namespace vx
