#pragma once
// Picking without drawing: the name the selection pass would choose at a
// point of the main view, found from the same tessellated spheres and
// cylinders (and the same overlays in front of them) projected on the CPU.
// The selection pass clips every primitive to the 5 x 5 pixel pick box and
// records the smallest window depth per name; the nearest record wins, the
// earlier one on ties. Overlays are recorded under name 0 before the model,
// so one lying nearer than an atom makes the click pick nothing, and no
// overlay ever picks anything itself.
#include <vector>

namespace vx {

struct Session;

// The label font as the context holds it: per character code the glyph's
// triangles (x, y, z per vertex, em units) and its advance. Without a font
// no label is drawn, so none hides an atom.
struct PickFont {
    const std::vector<std::vector<float>>* Triangles = nullptr;
    const std::vector<double>* Advance = nullptr;
};

// Whether the pick pass names atoms (else bonds, while an FMO control panel
// picks bonds), and how many atoms it draws.
bool PickPassNamesAtoms(const Session& s);
int PickPassAtomCount(const Session& s);
// The bonds it draws: those below the first whose arrays run short; the index
// of bond b's first atom, -1 when it has none with coordinates.
int PickPassBondCount(const Session& s);
int PickPassBondStart(const Session& s, int b);

// The raw name at device pixel (x, y) (origin top left) of a view of
// width x height device pixels: an atom number, or a bond number while bonds
// are picked, 0 for nothing. Not validated (see ValidateSelectHit). Only the
// objects near the pick box are tessellated; nothing is kept between calls.
int ScenePickName(const Session& s, int x, int y, int width, int height, const PickFont& font);

}  // namespace vx
