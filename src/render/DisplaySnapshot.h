#pragma once
// The copy of the model that a mirror window (a local structure viewer, a
// multi-file display window) draws from, and the list of what one paint of
// such a window draws. The snapshot is taken when the window opens (a viewer
// takes it again on Refresh); the view, the sizes and the element colours are
// read live at every paint.
#include <array>
#include <vector>

#include "model/Elements.h"
#include "model/Molecule.h"

namespace vx {

struct DisplaySnapshot {
    // Counts as the model had them. SnapAtomCount is the number of atoms
    // copied (bounded by every per-atom array the copy reads); SnapBondCount
    // and SnapHBondCount count the entries kept (see TakeSnapshot).
    int SnapAtomCount = 0;
    int SnapBondCount = 0;
    int SnapBondCapacity = 0;
    int SnapHBondCount = 0;
    // Per atom (SnapAtomCount entries): position less the centre shift,
    // sphere radius, and the element table index of its colour (-1: no
    // element colour; drawn white). An index, never an address: a colour
    // edit shows at the next paint and nothing dangles after a reload.
    std::vector<double> SnapX, SnapY, SnapZ, SnapRadius;
    std::vector<int> SnapColor;
    // Per bond (SnapBondCount entries): the two end atom numbers (from 1),
    // the two orientation angles (degrees: row 0 polar, row 1 azimuth) and
    // the length (Angstrom).
    std::array<std::vector<int>, 2> SnapBondList;
    std::array<std::vector<double>, 2> SnapBondAngles;
    std::vector<double> SnapBondLength;
    // Per hydrogen of the detection (SnapHBondCount entries): row 0 the
    // hydrogen, rows 1 to 7 its partners (atom numbers from 1; 0 = none).
    std::array<std::vector<int>, 8> SnapHBondTable;

    bool HasAtom(int atomNumber) const { return atomNumber >= 1 && atomNumber <= SnapAtomCount; }
};

// Which radius a snapshot takes: the ball-and-stick radius (a viewer that
// opens) or the display radius of the current style (a refresh, a multi-file
// window).
enum class SnapRadius { Ball, Display };

// Takes the snapshot of the model, replacing `snap` whole (its storage is
// reused), with every position less (cx, cy, cz). Only entries inside the
// model's arrays are read; a bond or a hydrogen bond naming an atom outside
// the snapshot is skipped (a hydrogen-bond partner outside it becomes 0), so
// everything the snapshot holds can be drawn without further checks.
void TakeSnapshot(DisplaySnapshot& snap, const Molecule& m, const ElementTable& elements, SnapRadius radius,
                  double cx = 0, double cy = 0, double cz = 0);

// The element table index of an atom colour reference (the address of an
// entry's Color); -1 when it is none of them.
int ElementColorIndex(const ElementTable& elements, const RGBA* color);
// The colour of snapshot atom i (from 0) as the element table holds it now;
// white for an atom without an element colour.
const RGBA& SnapColorOf(const DisplaySnapshot& snap, const ElementTable& elements, int i);

// What one paint of a mirror draws, in this order: hydrogen-bond segments
// (unlit lines), atom spheres, bond cylinders, then the numeric labels.
// Indexes are into the snapshot (atoms from 0, bonds from 0). The lists keep
// their storage between paints: refilling them allocates nothing once they
// have grown.
struct MirrorDrawList {
    std::vector<std::array<int, 2>> HBonds;  // snapshot atom indexes of the two ends
    std::vector<int> Atoms;
    std::vector<RGBA> AtomColors;            // per entry of Atoms
    std::vector<int> Bonds;
    std::vector<RGBA> BondColors;            // per entry of Bonds
    std::vector<std::array<int, 2>> Labels;  // snapshot atom index, the number shown
    void Clear() {
        HBonds.clear();
        Atoms.clear();
        AtomColors.clear();
        Bonds.clear();
        BondColors.clear();
        Labels.clear();
    }
};

struct LobeSet;

// One paint of a mirror: the snapshot it draws, the camera offset (the eye
// at z = Zoom + 5 looking at z = Zoom) and the list; an MO thumbnail also
// names the lobe set it draws first.
struct MirrorFrame {
    const DisplaySnapshot* Snapshot = nullptr;
    const LobeSet* Lobes = nullptr;
    double Zoom = 0;
    // A rotation of the window's own (16 values, column-major), or the main
    // view's when null.
    const std::array<double, 16>* Rotation = nullptr;
    MirrorDrawList List;
};

// The whole snapshot in ball and stick (a multi-file display window): every
// atom in its element colour, every bond in `bondColor`, and the hydrogen
// bonds when `hydrogenBonds` (the Show menu's "Hydrogen Bonds" enabled and
// checked).
void ListWholeSnapshot(const DisplaySnapshot& snap, const ElementTable& elements, const RGBA& bondColor,
                       bool hydrogenBonds, MirrorDrawList& out);

}  // namespace vx
