#pragma once
// The residue filter of the trapezoidal-quad representation ("TQ
// Representation" window): one check box per residue type, in the order
// Gly, Ala, Val, Leu, Ile, Met, Pro, Phe, Trp, Ser, Thr, Asn, Gln, Tyr, Cys,
// Lys, Arg, His, Asp, Glu, Xaa, held in the window flags' TQRepresentationChecked, and
// four group buttons.
#include <array>
#include <string>

namespace vx {

struct Session;

struct TQBox {
    const char* Caption;  // "Gly"
    const char* Code;     // one-letter residue code, "X" for Xaa
    int Group;            // group button 0..3, -1 for none
};
const std::array<TQBox, 21>& TQBoxes();

// TForm128.ApplySetting: every unit's visibility from the box of its code;
// repaints.
void TQApplySetting(Session& s);
// A check box (0..20) set by the user.
void TQCheckBoxClick(Session& s, int box, bool checked);
// A group button (0..3): unchecks its boxes while its flag is False (and
// captions itself "Check"), checks them while True ("Uncheck"), then inverts
// the flag. Returns the new caption.
std::string TQGroupButtonClick(Session& s, int group);
// The caption a group button shows now.
std::string TQGroupButtonCaption(const Session& s, int group);

}  // namespace vx
