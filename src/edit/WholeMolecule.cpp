/*
 * Mirrors, shifts and snaps the coordinates of the whole model held in s.Mol. Each menu handler
 * first asks ModelLoadedFor, then calls a command, which checks the coordinate arrays again
 * through HasAtoms. Mirror images and forced moves work on the display arrays and use
 * ForEachValidSideSet to make the same change on the side sets, so the two stay in step. They end
 * by rebuilding the model or its bond list, while the plain moves end with a repaint.
 */
#include "edit/WholeMolecule.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "session/ModelNeeded.h"
#include "session/Session.h"
#include "edit/AtomEdits.h"
#include "model/ModelGeometry.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

// A negative MaxAtmNum is raised to 0 before the cast, which would otherwise turn it into a huge
// size. True means that indexes 0 to MaxAtmNum - 1 are in range in all four arrays, which the
// loops below rely on.
bool HasAtoms(const Molecule& m) {
    const size_t n = size_t(std::max(m.MaxAtmNum, 0));
    return n > 0 && m.AtomX.size() >= n && m.AtomY.size() >= n && m.AtomZ.size() >= n && m.AtomElement.size() >= n;
}

// A single atom goes to the origin, the side sets with it.
void SingleAtomToOrigin(Session& s) {
    // The shift is read from the atom itself, so the side sets have to move before its coordinates
    // are zeroed.
    Molecule& m = s.Mol;
    ShiftSideSets(s, m.AtomX[0], m.AtomY[0], m.AtomZ[0]);
    m.AtomX[0] = m.AtomY[0] = m.AtomZ[0] = 0;
}

enum class Axis { X, Y, Z };

// Negates one coordinate of every atom. Both branches go on to RewriteModel, so a lone atom moved
// to the origin is rebuilt too.
void Reflect(Session& s, Axis axis) {
    Molecule& m = s.Mol;
    if (!HasAtoms(m)) return;
    if (m.MaxAtmNum < 2) {
        SingleAtomToOrigin(s);
    } else {
        auto negate = [axis](std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
            std::vector<double>& v = axis == Axis::X ? x : axis == Axis::Y ? y : z;
            for (double& e : v) e = -e;
        };
        std::vector<double>& v = axis == Axis::X ? m.AtomX : axis == Axis::Y ? m.AtomY : m.AtomZ;
        for (int i = 0; i < m.MaxAtmNum; ++i) v[size_t(i)] = -v[size_t(i)];
        ForEachValidSideSet(s, negate);
        m.CenterPointX = m.CenterPointY = m.CenterPointZ = 0;
    }
    // A reflection changes no bonds, so the CONECT lines are reused as they stand, without the
    // empty ones. They go into a list of their own because RewriteModel works on the session that
    // holds the originals.
    StringList conect;
    conect.reserve(m.ConectStrings.size());
    for (const std::string& line : m.ConectStrings)
        if (!line.empty()) conect.push_back(line);
    RewriteModel(s, conect);
}

// The symmetry element a forced move snaps atoms onto.
enum class Snap { XYPlane, XZPlane, YZPlane, ZAxis, YXLine };

// Works in two passes: the display coordinates decide which atoms snap, then that one decision is
// applied to every set. An atom therefore snaps in all sets or in none, even where a side set
// holds other values for it.
void ForcedMove(Session& s, Snap snap) {
    Molecule& m = s.Mol;
    if (!HasAtoms(m)) return;
    const size_t n = size_t(m.MaxAtmNum);
    if (n < 2) {
        SingleAtomToOrigin(s);
    } else {
        // The comparisons are strict, so a tolerance of 0 snaps nothing.
        const double t = s.Set.ApproximityCriterion;
        // The atoms that snap, then the same change on the display
        // coordinates and on every valid side set.
        std::vector<char> moved(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const double x = m.AtomX[i], y = m.AtomY[i], z = m.AtomZ[i];
            switch (snap) {
                case Snap::XYPlane: moved[i] = std::fabs(z) < t; break;
                case Snap::XZPlane: moved[i] = std::fabs(y) < t; break;
                case Snap::YZPlane: moved[i] = std::fabs(x) < t; break;
                case Snap::ZAxis: moved[i] = std::fabs(x) < t && std::fabs(y) < t; break;
                // The distance of the point (x, y) from the line Y = X. For x = 1.00 and y = 1.10
                // it is 0.10 / 1.414 = 0.071, which snaps at a tolerance of 0.1 but not at 0.05.
                case Snap::YXLine: moved[i] = std::fabs(x - y) / std::sqrt(2.0) < t; break;
            }
        }
        auto apply = [&](std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
            // A side set may be shorter than the model, and moved has only n flags, so the
            // shortest length limits the loop.
            const size_t k = std::min({n, x.size(), y.size(), z.size()});
            for (size_t i = 0; i < k; ++i) {
                if (!moved[i]) continue;
                switch (snap) {
                    case Snap::XYPlane: z[i] = 0; break;
                    case Snap::XZPlane: y[i] = 0; break;
                    case Snap::YZPlane: x[i] = 0; break;
                    case Snap::ZAxis: x[i] = y[i] = 0; break;
                    // Y is kept and X takes its value: (1.00, 1.10) becomes (1.10, 1.10), not the
                    // nearest point on the line.
                    case Snap::YXLine: x[i] = y[i]; break;
                }
            }
        };
        apply(m.AtomX, m.AtomY, m.AtomZ);
        ForEachValidSideSet(s, apply);
    }
    ParseRegularCONECT(s);
}

}  // namespace

void MoveSpecifiedAtomToCenter(Session& s, int atom) {
    Molecule& m = s.Mol;
    if (!HasAtoms(m)) return;
    if (atom < 1 || atom > m.MaxAtmNum) {
        s.log.Add("Click the atom to be moved to the origin, then choose this command again.");
        return;
    }
    const size_t a = size_t(atom - 1);
    // Copied before the shift, which changes the arrays they come from.
    const double tx = m.AtomX[a], ty = m.AtomY[a], tz = m.AtomZ[a];
    ShiftWholeMolecule(s, tx, ty, tz);
    s.FormPaint();
}

// Negating any single axis gives the mirror image; with Z, the X and Y of each atom stay as they
// were.
void ConvertToEnantiomer(Session& s) { Reflect(s, Axis::Z); }
void ReflectInYZPlane(Session& s) { Reflect(s, Axis::X); }
void ReflectInZXPlane(Session& s) { Reflect(s, Axis::Y); }

void AdjustToXYPlane(Session& s) { ForcedMove(s, Snap::XYPlane); }
void AdjustToXZPlane(Session& s) { ForcedMove(s, Snap::XZPlane); }
void AdjustToYZPlane(Session& s) { ForcedMove(s, Snap::YZPlane); }
void AdjustToZAxis(Session& s) { ForcedMove(s, Snap::ZAxis); }
void AdjustToYXLine(Session& s) { ForcedMove(s, Snap::YXLine); }

// Each item of Utilities > Move Whole Molecule and > Forced Move says so
// when there is no model to move.
constexpr const char* kMovingWhole = "moving the whole molecule";
constexpr const char* kForcedMove = "a forced move";

// Repaints here, whereas MoveSpecifiedAtomToCenter does its own repaint.
void Movetocenter1Click(Session& s) {
    if (!ModelLoadedFor(s, kMovingWhole)) return;
    MoveToCenter(s);
    s.FormPaint();
}
void Movespecifiedatomtocenter1Click(Session& s) {
    if (ModelLoadedFor(s, kMovingWhole)) MoveSpecifiedAtomToCenter(s, s.Pick.CenterTargetAtom);
}
void ConverttoEnantiomer1Click(Session& s) {
    if (ModelLoadedFor(s, kMovingWhole)) ConvertToEnantiomer(s);
}
void ReflectioninYZPlanemirrorimage1Click(Session& s) {
    if (ModelLoadedFor(s, kMovingWhole)) ReflectInYZPlane(s);
}
void ReflectioninZXPlanemirrorimage1Click(Session& s) {
    if (ModelLoadedFor(s, kMovingWhole)) ReflectInZXPlane(s);
}
void AdjusttoXYPlaneClick(Session& s) {
    if (ModelLoadedFor(s, kForcedMove)) AdjustToXYPlane(s);
}
void AdjusttoXZPlaneClick(Session& s) {
    if (ModelLoadedFor(s, kForcedMove)) AdjustToXZPlane(s);
}
void AdjusttoYZPlanesigmavplane1Click(Session& s) {
    if (ModelLoadedFor(s, kForcedMove)) AdjustToYZPlane(s);
}
void AdjusttoXAxisprincipalrotationaxis1Click(Session& s) {
    // Runs the snap onto the Z axis, so it is X and Y that become 0.
    if (ModelLoadedFor(s, kForcedMove)) AdjustToZAxis(s);
}
void AdjusttoYXLine1Click(Session& s) {
    if (ModelLoadedFor(s, kForcedMove)) AdjustToYXLine(s);
}

}  // namespace vx
