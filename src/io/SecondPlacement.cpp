/*
 * Turns scroll bar events into shifts and rotations of the atom arrays past the first molecule. A
 * bar event becomes a step since the bar's last position; the step is stored in the session,
 * applied to the coordinates, and then bond geometry and record lines are brought up to date. The
 * form holds the remembered bar positions and the coordinate snapshot that cancelling copies back.
 * Steps are increments on already moved atoms, so each one must be applied exactly once.
 */
#include "io/SecondPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Text.h"
#include "edit/AtomEditForms.h"
#include "edit/AtomEdits.h"
#include "model/Connectivity.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {
// Limits in bar units, not lengths: position 1000 is a shift of 10 coordinate units, or 1 with
// fine adjustment.
constexpr int kRangeLimits[8] = {1000, 2000, 3000, 4000, 5000, 10000, 20000, 30000};

// The null result is what turns the handlers of a closed window into no-ops. The pointer leads
// into the session's optional, so a later emplace ends its use.
PlacementForm* OpenForm(Session& s) {
    if (!s.Windows.AdjustPositionWindowOpen || !s.Load.Two.Form18 || s.Load.Two.Form18->Closed) return nullptr;
    return &*s.Load.Two.Form18;
}

// Bounded by the shortest coordinate array as well as the atom count, so loops up to it stay
// inside all three; a negative count gives 0.
size_t MovableAtoms(const Molecule& m) {
    return std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()});
}

// Moves 0..2 are shifts along X, Y, Z and 3..5 are turns in radians. The index is not checked, so
// callers must stay within 0..5.
double& StepOf(Session& s, int move) {
    LoadState& l = s.Load;
    double* steps[6] = {&l.SecondShiftX, &l.SecondShiftY, &l.SecondShiftZ,
                        &l.SecondRotStepX, &l.SecondRotStepY, &l.SecondRotStepZ};
    return *steps[move];
}

double& TiltOf(Session& s, int axis) {
    LoadState& l = s.Load;
    double* tilts[3] = {&l.SecondRotX, &l.SecondRotY, &l.SecondRotZ};
    return *tilts[axis];
}

double& CentreOf(Session& s, int axis) {
    Molecule& m = s.Mol;
    double* c[3] = {&m.CenterPointX, &m.CenterPointY, &m.CenterPointZ};
    return *c[axis];
}

// Every last step, remembered position and accumulated tilt back to 0.
void ZeroSteps(Session& s, PlacementForm& f) {
    for (int k = 0; k < 6; ++k) StepOf(s, k) = 0;
    for (int k = 0; k < 3; ++k) TiltOf(s, k) = 0;
    f.Remembered = {0, 0, 0, 0, 0, 0};
}

void DropSideCoordinateSets(Session& s) {
    s.Mol.HasStationaryPoint = false;
    s.Mol.LongCoordsValid = false;
    s.Load.UseAltCoords = false;
}

// What every way of closing does.
void FormClose(Session& s, PlacementForm& f) {
    s.Menu.SetChecked("ShowCoordinateAxis1", false);
    s.View.OrthoProjection = s.Menu.Checked("OrthographicProjection1");
    s.Menu.SetEnabled("AdjustRelativeDistance1", true);
    s.FormPaint();
    // The form is marked closed rather than destroyed, because f refers to the object inside the
    // optional.
    f.Closed = true;
    s.Windows.AdjustPositionWindowOpen = false;
}

}  // namespace

bool PlacementWindowOpen(const Session& s) {
    return s.Windows.AdjustPositionWindowOpen && s.Load.Two.Form18 && !s.Load.Two.Form18->Closed;
}

void AdjustRelativeDistance1Click(Session& s) {
    s.Menu.SetChecked("ShowCoordinateAxis1", true);
    PlacementForm& f = s.Load.Two.Form18.emplace();
    const Molecule& m = s.Mol;
    const size_t n = MovableAtoms(m);
    // The count of first-molecule atoms doubles as the 0-based index of the second's first atom:
    // with 20 of 50 atoms in the first, the snapshot covers indices 20..49.
    const size_t first = std::min(size_t(std::max(m.FirstMaxAtmNum, 0)), n);
    f.SnapshotFirst = int(first);
    f.SnapshotModelAtoms = m.MaxAtmNum;
    f.SnapshotX.assign(m.AtomX.begin() + long(first), m.AtomX.begin() + long(n));
    f.SnapshotY.assign(m.AtomY.begin() + long(first), m.AtomY.begin() + long(n));
    f.SnapshotZ.assign(m.AtomZ.begin() + long(first), m.AtomZ.begin() + long(n));
    s.Scene.DifferentColorForEachMolecule = s.Menu.Checked("DifferentColorforEachMolecule1");
    s.Windows.AdjustPositionWindowOpen = true;
    s.Menu.SetEnabled("AdjustRelativeDistance1", false);
    s.ShowForm("Form18");
}

void AdjustSecondPDB(Session& s) {
    PlacementForm* f = OpenForm(s);
    Molecule& m = s.Mol;
    const int move = f ? f->Move : 0;
    const double step = StepOf(s, move);
    const size_t n = MovableAtoms(m);
    const size_t first = std::min(size_t(std::max(m.FirstMaxAtmNum, 0)), n);
    if (move < 3) {
        std::vector<double>& v = move == 0 ? m.AtomX : move == 1 ? m.AtomY : m.AtomZ;
        for (size_t i = first; i < n; ++i) v[i] += step;
    } else {
        // The two coordinates that turn about the move's axis.
        const int axis = move - 3;
        // Axis 0 turns Y and Z, axis 1 turns X and Z, axis 2 turns X and Y.
        std::vector<double>& p = axis == 0 ? m.AtomY : m.AtomX;
        std::vector<double>& q = axis == 2 ? m.AtomY : m.AtomZ;
        const double cp = axis == 0 ? m.CenterPointY : m.CenterPointX;
        const double cq = axis == 2 ? m.CenterPointY : m.CenterPointZ;
        const double c = std::cos(step), sn = std::sin(step);
        for (size_t i = first; i < n; ++i) {
            // Both offsets are read before either coordinate is written, since each result needs
            // both old values. With the centre at 0 and a quarter turn, (1, 0) becomes (0, 1).
            const double a = p[i] - cp, b = q[i] - cq;
            p[i] = cp + a * c - b * sn;
            q[i] = cq + a * sn + b * c;
        }
    }
    Recalc2ndMolecule(s);
}

void Recalc2ndMolecule(Session& s) {
    Molecule& m = s.Mol;
    const int first = m.FirstMaxAtmNum;
    // Bond ends count from 1, so with 20 atoms in the first molecule, atom 21 is the first to
    // pass. Bonds wholly inside the first have not moved.
    OrientBondsOf(m, [first](int end) { return end > first; });
    RewriteAtomRecordList(m);
}

void PlacementBarChange(Session& s, int bar, int position) {
    PlacementForm* f = OpenForm(s);
    if (!f || bar < 1 || bar > 6) return;
    const int k = bar - 1;
    ScrollBarCtl& b = f->ScrollBar[size_t(k)];
    if (!b.SetPosition(position)) return;
    // Uses the position the bar accepted, not the one requested, which may lie outside its range.
    const double delta = double(b.Position) - f->Remembered[size_t(k)];
    f->Move = k;
    if (k < 3) {
        // From 100 to 250 the delta is 150: a step of 1.5, or 0.15 with fine adjustment.
        const double step = delta / (f->FineAdjustment ? 1000 : 100);
        StepOf(s, k) = step;
        double& c = CentreOf(s, k);
        // The centre travels with the atoms, so later tilts turn about the moved centre.
        c += step;
        if (std::fabs(c) < 0.001) c = 0;
        b.Edit = FloatToStr(c);
    } else {
        // One bar unit is 1 degree, or 0.1 degree with fine adjustment.
        const double step = delta * kPi / (f->FineAdjustment ? 1800 : 180);
        StepOf(s, k) = step;
        double& tilt = TiltOf(s, k - 3);
        tilt += step;
        // The threshold is 0.1 degree in radians. It clears the accumulated total only; the atoms
        // still turn by the full step.
        if (std::fabs(tilt) < 0.0017453292519943296) tilt = 0;
        b.Edit = FloatToStr(tilt * 180 / kPi);
    }
    // Reads the move and step set above, so both must be stored first.
    AdjustSecondPDB(s);
    f->Remembered[size_t(k)] = b.Position;
    s.FormPaint();
}

void PlacementFineAdjustment(Session& s, bool checked) {
    // Affects later bar events only; atoms already moved stay where they are.
    if (PlacementForm* f = OpenForm(s)) f->FineAdjustment = checked;
}

void PlacementRange(Session& s, int index) {
    PlacementForm* f = OpenForm(s);
    if (!f || index < 0 || index > 7) return;
    f->RangeIndex = index;
    const int limit = kRangeLimits[index];
    // Only the three shift bars change range; the tilt bars keep theirs.
    for (int k = 0; k < 3; ++k) {
        ScrollBarCtl& b = f->ScrollBar[size_t(k)];
        // Min first: a bar outside the new range is moved to its limit, which
        // counts as a movement.
        b.Min = -limit;
        if (b.Position < b.Min) PlacementBarChange(s, k + 1, -limit);
        b.Max = limit;
        // A bar at 1500 cut to 1000 shifts the atoms by -5 without fine adjustment.
        if (b.Position > b.Max) PlacementBarChange(s, k + 1, limit);
    }
}

void PlacementViewAlong(Session& s, int button) {
    PlacementForm* f = OpenForm(s);
    if (!f || button < 1 || button > 6) return;
    f->ViewButton = button;
    MoveAtomViewAlong(s, button);
}

void PlacementDifferentColors(Session& s, bool checked) {
    if (!OpenForm(s)) return;
    s.Scene.DifferentColorForEachMolecule = checked;
    s.Menu.SetChecked("DifferentColorforEachMolecule1", checked);
    s.FormPaint();
}

void PlacementApply(Session& s) {
    PlacementForm* f = OpenForm(s);
    if (!f) return;
    // Clears the step bookkeeping only; the atoms keep their moved coordinates.
    ZeroSteps(s, *f);
    s.Menu.SetChecked("ShowCoordinateAxis1", false);
    DropSideCoordinateSets(s);
    s.FormPaint();
    FormClose(s, *f);
}

void PlacementCancel(Session& s) {
    PlacementForm* f = OpenForm(s);
    if (!f) return;
    Molecule& m = s.Mol;
    // The snapshot belongs to the model it was taken of: another model (an
    // edit rebuilt it meanwhile) is left as it is.
    const size_t first = size_t(f->SnapshotFirst), count = f->SnapshotX.size();
    // Three things must still match: the total atom count, room for the copy in the arrays, and
    // the index where the second molecule begins.
    if (m.MaxAtmNum == f->SnapshotModelAtoms && first + count <= MovableAtoms(m) &&
        std::min(size_t(std::max(m.FirstMaxAtmNum, 0)), MovableAtoms(m)) == first) {
        std::copy(f->SnapshotX.begin(), f->SnapshotX.end(), m.AtomX.begin() + long(first));
        std::copy(f->SnapshotY.begin(), f->SnapshotY.end(), m.AtomY.begin() + long(first));
        std::copy(f->SnapshotZ.begin(), f->SnapshotZ.end(), m.AtomZ.begin() + long(first));
        // Bond geometry and record lines still describe the moved atoms until this runs.
        Recalc2ndMolecule(s);
    }
    ZeroSteps(s, *f);
    m.CenterPointX = m.CenterPointY = m.CenterPointZ = 0;
    s.Menu.SetChecked("ShowCoordinateAxis1", false);
    s.Menu.SetEnabled("AdjustRelativeDistance1", true);
    s.FormPaint();
    FormClose(s, *f);
}

void PlacementClose(Session& s) {
    PlacementForm* f = OpenForm(s);
    if (!f) return;
    // The moves stay, so the stored coordinate sets no longer match.
    DropSideCoordinateSets(s);
    FormClose(s, *f);
}

}  // namespace vx
