#pragma once
// The element and residue tables read at start (AtomProp.ini, TQC.ini), the
// per-atom ball radii taken from the element table, and the part of the
// "Atom Properties" command that backs the element table up.
#include <string_view>

namespace vx {

struct Session;

// Reads AtomProp.ini: section "Color" (keys "H_Color[0]" .. "Du_Color[3]",
// single precision), then "Ball" ("H_Ball" ..), then "CPK" ("H_CPK" ..), each
// value with its built-in default.
void ReadAtomProp(Session& s);
// Reads TQC.ini section "Color": the 21 residue colours ("Gly_TQC[0]" ..).
void ReadTQC(Session& s);

// Every atom's AtomBallRadius from the ball radius of its element: "H", "1H",
// "2H", "3H" are hydrogen; a two-letter symbol matches as written or in upper
// case ("Cl", "CL"); "Du" only as written; anything else takes "X".
void SetBallRadiiByElement(Session& s);
// The table index whose ball radius an atom of this element symbol takes,
// found by comparing with each entry in turn (SetBallRadiiByElement gives the
// same result through a hash map).
int BallEntryIndex(std::string_view symbol);

// Before the "Atom Properties" window opens: with no molecule loaded, shows
// "Load molecular model before changing atom properties." and gives false;
// otherwise copies every ball radius and colour to its backup and gives true.
bool BackupAtomProperties(Session& s);

}  // namespace vx
