#pragma once
// The style commands of the "Models" menu: each sets its style flag, applies
// the radii of the style to a loaded model, sets the related menu items and
// repaints; and the chain visibility of the chain-coloured wire.
namespace vx {

struct Session;

void BallAndStick1Click(Session& s);
void CPK1Click(Session& s);
void Stick1Click(Session& s);
void SeeThrough1Click(Session& s);
void SeeThrough2Click(Session& s);
void Wire1Click(Session& s);
void RainbowWire1Click(Session& s);
void WirecoloredbychainID1Click(Session& s);
void WirecoloredbySecondaryStructure1Click(Session& s);
void DotSurfaceandWire1Click(Session& s);
// Sets the wire style and shows the "TQ Representation" window.
void TrapezoidalQuad1Click(Session& s);

// "Quaternary Structure Visibility": disables its item and asks for the
// window (Form20), whose boxes start from ChainVisible.
void WireColoredbyChainIDOptions1Click(Session& s);
// A box of that window: chain colour k (0 = "Red" .. 9 = "White").
void ChainVisibleClick(Session& s, int k, bool checked);
// The window closes: its item is enabled again.
void ChainVisibilityWindowClosed(Session& s);

// An item of "Secondary Structure Visibility" was toggled: repaint.
void SecondaryStructureItemClick(Session& s);

// After a rebuild: a wire style whose checked variant cannot show the new
// structure (an item unchecked by the reset, fewer than three peptide units,
// nothing in the chosen ranges) falls back to plain wire, so that the model
// is never invisible. Returns true when it fell back.
bool KeepWireVisible(Session& s);

}  // namespace vx
