#pragma once
// "Reassign Atom Numbers" (Form63): the atoms clicked get the new numbers 1,
// 2, ... (or from the "Start From" number); the others follow in their old
// order. The model is written in the new order to "Reassigned.pdb" in the
// program folder's work folder and loaded back; the long-format or
// stationary-point set follows the atoms. The clicks reach the table through
// the click dispatch (s.Reassign).
#include <string>

#include "common/Text.h"

namespace vx {

struct Session;

// Utilities > "Reassign Atom Numbers": the modes reset, Edit > "Atom" and
// "Replace H with" disabled, the edit tool box closed, the table sized, the
// atom numbers shown, the window opened and its item disabled.
void ReassignAtomNumbersClick(Session& s);
// "Start From" (ComboBox1) set to `start`: rows 1 .. start - 1 keep their numbers.
void ReassignStartFrom(Session& s, int start);
// A number typed into the table's cell of row `row` (1..MaxAtmNum).
void ReassignSetCell(Session& s, int row, const std::string& text);
// "Clear Table" (Button2) and the end of a reassignment.
void ReassignClearAll(Session& s);
// "Reassign Atom #" (Button1). A table whose new numbers are not each of
// 1..MaxAtmNum once is refused with a message and nothing is written.
void ReassignExecute(Session& s);
// The window closes: the items and the atom-number labels back.
void ReassignClose(Session& s);

// The text of the renumbered model for the new number of each old atom
// (`newOf[k]`, k = 1..MaxAtmNum; the old atom of each new number in `oldOf`):
// the atom lines in the new order, then a CONECT line of each atom that has
// partners, every line ended by CR LF.
std::string ReassignedText(const Session& s, const std::vector<int>& newOf, const std::vector<int>& oldOf);

}  // namespace vx
