#pragma once
// What the overlays before the model draw, as plain line and arrow geometry:
// the marker boxes of the tool windows (Z-matrix row, ONIOM and SIMOMM
// layers, fractioning points, highlighted atom), the local structure boxes,
// the hydrogen bonds, the molecular box, the guides, the coordinate axes and
// the dipole arrow. Each builder returns nothing while its overlay is off, so
// the drawing side only emits what it gets. The arrow properties' window
// controller lives here too.
#include <vector>

#include "model/Molecule.h"
#include "session/Settings.h"

namespace vx {

struct Session;

struct LineVertex {
    double X = 0, Y = 0, Z = 0;
    RGBA Color{1, 1, 1, 1};
};
// One GL_LINES group: vertices in pairs.
using LineGroup = std::vector<LineVertex>;

// The marker box: the twelve edges of the axis-aligned cube of half-edge
// 0.3 A around a point, 24 vertices, the four edges parallel to X first,
// then those parallel to Y, then those parallel to Z.
void AppendMarkerBox(LineGroup& g, double x, double y, double z, const RGBA& c);
// The twelve edges of an axis-aligned box: the four edges of the face at
// z0, the four of the face at z1 in the same order, the four along Z.
void AppendBoxEdges(LineGroup& g, double x0, double x1, double y0, double y1, double z0, double z1,
                    const RGBA& c);

// An atom index that addresses the coordinate arrays (0 to MaxAtmNum - 1).
bool ValidAtomIndex(const Molecule& m, int i);

// The overlays in frame order; each is empty while its switch is off.
LineGroup HighlightMarks(const Session& s);          // the highlighted atom, green
LineGroup ZMatrixMarks(const Session& s);            // the row's atom and its references
LineGroup OniomLayerMarks(const Session& s);         // "H" red, "M" green
LineGroup SimommLayerMarks(const Session& s);        // "H" red
LineGroup FractioningPointMarks(const Session& s);   // "A" red, "B" yellow, "C" cyan
LineGroup LocalStructureBox(const Session& s, int viewer);  // viewer 0 to 3
LineGroup HydrogenBondLines(const Session& s);
LineGroup MolecularBoxLines(const Session& s);
LineGroup GuideLines(const Session& s);
LineGroup CoordinateAxisLines(const Session& s);

// The box of the "Box Drawer": its twelve edges in red, 0-1, 1-2, 2-3, 3-0,
// 4-5, 5-6, 6-7, 7-4, 0-4, 1-5, 2-6, 3-7 of its corners; empty while the box
// is off.
LineGroup DrawerBoxLines(const Session& s);

// One lit arrow: a shaft from the base along the direction given by the
// polar angle (from +Z) and the azimuth (from +X), and a cone of the arrow
// head settings from the head point on.
struct ArrowShape {
    double BaseX = 0, BaseY = 0, BaseZ = 0;
    double HeadX = 0, HeadY = 0, HeadZ = 0;
    double Polar = 0, Azimuth = 0;  // degrees
    double ShaftLength = 0;
};
// The dipole arrow, one Debye drawn as one A times the magnifying factor;
// empty unless "Dipole Moment" is checked and a dipole was read.
std::vector<ArrowShape> DipoleArrow(const Session& s);
// The normal-mode displacement arrows, one per atom that has arrow data.
std::vector<ArrowShape> VibrationArrows(const Session& s);

// ---- "Arrow Properties" ---------------------------------------------------------
// The settings as the window found them; "Cancel" puts them back.
struct ArrowPropertiesBackup {
    ArrowSettings Arrow;
    int ArrowMagnifierBackup = 1;
};
// The bars of the window, 1 to 10: ranges and positions.
struct BarRange {
    int Min = 0, Max = 100;
};
BarRange ArrowBarRange(int bar);
// TMainForm.ArrowProperties1Click, the logic: takes the backups and
// disables the menu item. The window then sets bar k to ArrowBarPosition.
ArrowPropertiesBackup ArrowPropertiesOpen(Session& s);
int ArrowBarPosition(const Session& s, int bar);
// A bar's change handler: writes its setting and repaints; returns the text
// of the bar's read-out box.
std::string ArrowBarChanged(Session& s, int bar, int position);
// "Cancel": restores the six settings, enables the item and repaints.
void ArrowPropertiesCancel(Session& s, const ArrowPropertiesBackup& b);
// "Apply" and the close box: the item is enabled again.
void ArrowPropertiesClosed(Session& s);

// A value's bar position: value x 100 to the nearest integer, halves to even.
int BarPositionOf(double value);

}  // namespace vx
