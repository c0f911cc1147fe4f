#pragma once
// Utilities > Find > "Closely Located Atoms" (Form121) and its viewer
// (Form122): every atom closer to a reference atom than a distance, in a grid,
// in the viewer around the reference atom and as a green box in the main
// view; the Edit menu's modes run on typed atom numbers; the neighbourhood
// saved as a picture or a PDB file.
//
// The window is open while s.Tools.Form121 holds a form that is not Closed;
// s.Windows.CloselyLocatedAtomsOpen and the disabled menu item say so to the
// rest of the program.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct CloselyLocatedForm;
struct Molecule;

// The menu command: only with atoms; the window opens with "1" .. MaxAtmNum,
// the first selected, every edit mode unchecked.
void FindCloselyLocatedAtoms1Click(Session& s);
CloselyLocatedForm* ClaForm(Session& s);

// The search: every atom but the reference closer than MaxD (strictly), in
// atom order; without "Include Bonded Atom(s)" an atom whose own partners
// name the reference is left out. A reference that is not a number of 1 ..
// MaxAtmNum is refused with a message. Then the viewer's snapshot.
void FindCLA(Session& s);
// The search itself: atom numbers and distances.
struct ClaHit {
    int Atom;
    double Distance;
};
std::vector<ClaHit> CloselyLocatedAtoms(const Molecule& m, int reference, double maxD, bool includeBonded);

void ClaScrollBarChange(Session& s, int position);  // ScrollBar1
// ComboBox1: a listed number selects its item (the green box moves);
// other text is kept as typed and selects nothing.
void ClaReferenceChange(Session& s, const std::string& text);
void ClaIncludeBonded(Session& s, bool checked);     // CheckBox1
void ClaViewerButton(Session& s);                    // Button3
void ClaShowLabels(Session& s, bool checked);        // CheckBox2
void ClaPictureFormat(Session& s, bool bitmap);      // RadioGroup1
// "Execute": the checked mode on the typed atoms; after a deletion or a bond
// made or deleted the search runs again, the reference keeping its atom.
void ClaExecute(Session& s);
void ClaClose(Session& s);                           // the close box (FormClose)

// "Save As": the proposed name "<file>_<reference>-<distance text>", the
// dialog's title and filter by the picture format; the chosen file (the
// overwrite question answered) or empty.
std::string ClaPictureFileName(Session& s);

// The viewer's snapshot of the last search (RefreshCLA): the found atoms in
// grid order, then the reference atom, less the reference's position; the
// bonds of the model among them in BondList order.
void RefreshCLA(Session& s);
// "Save Closely Located Atoms As PDB": the snapshot atoms (dummy atoms left
// out, with the worksheet notice), CONECT lines only among the atoms written.
void SaveCLAAsPDB(Session& s);
// The lines SaveCLAAsPDB writes, and whether a dummy atom was left out.
StringList ClaPdbLines(const Session& s, bool& droppedDummy);

// The viewer's mouse: a left drag turns its own orientation (SHIFT: 10
// degrees about the viewing axis per event); the wheel and the bar zoom.
// All ignored while "Lock View Point" is checked.
void ClaViewerMouseMove(Session& s, int x, int y, bool leftButton, bool shift, bool alt);
void ClaViewerWheel(Session& s, bool down);
void ClaViewerZoomBar(Session& s, int position);

}  // namespace vx
