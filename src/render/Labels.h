#pragma once
// Atom labels: the text each atom carries in the current label mode, the
// three label menu commands, the glyph codes a text draws, and the logic of
// the "Label Properties" window.
#include <string>
#include <string_view>
#include <vector>

#include "session/Settings.h"

namespace vx {

struct Session;

// Whether the atom label overlay is on (site labels, numbers or symbols).
bool AtomLabelsShown(const Session& s);
// The label text of atom index i in the current mode: the site label; the
// element followed by the number ("C12"); the number; or the element. Empty
// when no mode is on or the atom has no such text.
std::string AtomLabelText(const Session& s, int i);
// The label of every atom index, empty for an atom that carries no label
// (AtomVisible off) and for all atoms while the labels are off.
std::vector<std::string> AtomLabelTexts(const Session& s);
// The text of vertex number k (from 0) of the probe-atom analysis.
std::string VertexLabelText(int k);

// The glyph of each character of a UTF-8 text: its code's low byte (a
// character above 255 draws the glyph of its low byte). Malformed bytes
// stand for themselves.
std::vector<unsigned char> LabelGlyphCodes(std::string_view utf8);

// Numeric labels on (checks "Numeric Labels", turns the CIF site labels off
// and unchecks their item) or off (unchecks "Numeric Labels"); no repaint.
void SetNumericLabels(Session& s, bool on);

// The menu commands; each runs after its item toggled its own check.
void ShowAtomNumber1Click(Session& s);
void ShowAtomSymbols1Click(Session& s);
void ShowatomsitelabelofCIF1Click(Session& s);

// ---- "Label Properties" ---------------------------------------------------------
// The seven settings and the labelled range as the window found them.
struct LabelPropertiesBackup {
    LabelSettings Label;
    int tmpL = 0, tmpH = 0;     // first and last labelled atom index
    bool AnyLabelled = false;  // no atom labelled: both stay 0 and nothing is selected
};
// TMainForm.LabelProperties1Click, the logic: takes the backups, finds the
// labelled range and disables the menu item.
LabelPropertiesBackup LabelPropertiesOpen(Session& s);
// Bars 1 to 7 (red, green, blue, dX, dY, dZ, size): range and the position
// that the window sets from the current setting.
int LabelBarMin(int bar);
int LabelBarMax(int bar);
int LabelBarPosition(const Session& s, int bar);
// The setting bar k edits.
double LabelBarValue(const Session& s, int bar);
// A bar's change handler: writes the setting (position / 100), repaints and
// returns the read-out box's text (the position for the colours, the value
// for the others).
std::string LabelBarChanged(Session& s, int bar, int position);
// A change of the "from" or "to" list: labels exactly the atoms numbered
// from min(a, b) to max(a, b) and repaints. A text that is no integer
// changes nothing and returns false.
bool SetLabelRange(Session& s, const std::string& from, const std::string& to);
// "Cancel": the seven settings and the range found at opening come back,
// the item is enabled, the view repaints.
void LabelPropertiesCancel(Session& s, const LabelPropertiesBackup& b);
// "Apply" and the close box.
void LabelPropertiesClosed(Session& s);

}  // namespace vx
