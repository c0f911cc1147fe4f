#pragma once
// Commands that move the whole molecule without changing its shape, or snap
// it onto symmetry elements: Utilities > "Move Whole Molecule" and
// Utilities > "Forced Move". Each change is applied to the display
// coordinates and to each valid side set alike.
namespace vx {

struct Session;

// Moves atom `atom` (from 1) to the origin with the whole molecule and the
// marker point, then repaints. Without such an atom nothing moves and the
// worksheet asks for a click.
void MoveSpecifiedAtomToCenter(Session& s, int atom);

// Mirror images in the XY (Z negated), YZ (X negated) and ZX (Y negated)
// planes; the model is rewritten as HETATM and CONECT text and rebuilt.
void ConvertToEnantiomer(Session& s);
void ReflectInYZPlane(Session& s);
void ReflectInZXPlane(Session& s);

// Forced moves with the tolerance ApproximityCriterion (strict comparisons),
// followed by a rebuild of the bond list from the connectivity.
void AdjustToXYPlane(Session& s);  // |Z| < t: Z := 0
void AdjustToXZPlane(Session& s);  // |Y| < t: Y := 0
void AdjustToYZPlane(Session& s);  // |X| < t: X := 0
void AdjustToZAxis(Session& s);    // |X| < t and |Y| < t: X, Y := 0
void AdjustToYXLine(Session& s);   // |X - Y| / sqrt(2) < t: X := Y

// Menu handlers; without atoms each writes one worksheet line to load a model.
void Movetocenter1Click(Session& s);
void Movespecifiedatomtocenter1Click(Session& s);
void ConverttoEnantiomer1Click(Session& s);
void ReflectioninYZPlanemirrorimage1Click(Session& s);
void ReflectioninZXPlanemirrorimage1Click(Session& s);
void AdjusttoXYPlaneClick(Session& s);
void AdjusttoXZPlaneClick(Session& s);
void AdjusttoYZPlanesigmavplane1Click(Session& s);
void AdjusttoXAxisprincipalrotationaxis1Click(Session& s);
void AdjusttoYXLine1Click(Session& s);

}  // namespace vx
