/*
 * Keeps a movable slab that cuts through a cube grid, together with the nine bars that steer it. A
 * bar change becomes a difference from the bar's last position, which moves the eight corners;
 * Publish then copies them to the scene and a repaint shows them. The frame matrix follows the
 * turns with a delay: turns about one axis collect until another axis is used or an extraction
 * starts. Changing the size puts the slab back at the origin, unturned.
 */
#include "results/surfaces/CrossSection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/FileText.h"
#include "render/ViewMath.h"
#include "results/surfaces/CrossSectionExport.h"
#include "session/Session.h"

namespace vx {

namespace {

// Angstrom per Bohr, which turns the grid steps into the units of the slab.
constexpr double kSlabBohr = 0.529177249;
constexpr double kSlabPi = std::numbers::pi;

// The corner table of a slab of half edge e and half thickness t about the origin.
std::array<SlabPoint, 8> SlabCorners(double e, double t) {
    // The first four corners are the face at +t and the last four the face at -t in the same
    // order, so corners k and k + 4 share an edge across the thickness.
    return {{{-e, e, t}, {e, e, t}, {e, -e, t}, {-e, -e, t}, {-e, e, -t}, {e, e, -t}, {e, -e, -t}, {-e, -e, -t}}};
}

// What the edit boxes of the centre and the turns show: "0.0" for zero as at
// a reset, the general decimal text otherwise.
std::string SlabValueText(double v) { return v == 0 ? "0.0" : FloatToStr(v); }

}  // namespace

CrossSectionStart MakeCrossSectionStart(const Session& s, int nx, int ny, int nz, double stepX, double stepY,
                                        double stepZ) {
    CrossSectionStart c;
    const auto corners = SlabCorners(c.Contour1, c.Contour2);
    for (size_t k = 0; k < 8; ++k) {
        c.Plane1[k] = corners[k][0];
        c.Plane2[k] = corners[k][1];
        c.Plane3[k] = corners[k][2];
    }
    const double edge = std::max({nx * stepX, ny * stepY, nz * stepZ}) * kSlabBohr;
    // The bar counts tenths of the half edge, and half of the edge times ten is edge * 5. With 80
    // steps of 0.2 Bohr the edge is 8.467, the bar 42 and the text 4.2. An empty grid gives 0,
    // which the clamp raises to 1.
    c.EdgeBar = int(std::clamp<int64_t>(Round(edge * 5), 1, 500));
    c.EdgeText = FloatToStr(c.EdgeBar / 10.0);
    // This bar counts hundredths, so the half thickness is about one X step: 0.2 Bohr gives 10.58,
    // rounded to 11, shown as 0.11.
    c.ThicknessBar = int(std::clamp<int64_t>(Round(stepX * 52.9177249), 1, 100));
    c.ThicknessText = FloatToStr(c.ThicknessBar / 100.0);
    c.GnuplotPath = GnuplotProgram(s);
    c.ContourButtonEnabled = FileExists(c.GnuplotPath);
    return c;
}

void EnableCrossSectionController(Session& s) { s.Menu.SetEnabled("CrossSectionController1", true); }

// ---- the slab ----------------------------------------------------------------

void CrossSectionSlab::Reset() {
    Corner = SlabCorners(HalfEdge, HalfThickness);
    Centre = {0, 0, 0};
    Angle = {0, 0, 0};
    // The identity, stored row by row: with no turns, InPlane only subtracts the centre.
    Frame = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

// Moves the corners only; Centre, Angle and Frame are left to the caller. The enumerators of the
// moves, and those of the turns, must stay consecutive in the order X, Y, Z, because the axis is
// found by subtraction.
void CrossSectionSlab::Apply(SlabMove move, double d) {
    switch (move) {
    case SlabMove::None:
        return;
    case SlabMove::AlongX:
    case SlabMove::AlongY:
    case SlabMove::AlongZ: {
        const size_t a = size_t(int(move) - int(SlabMove::AlongX));
        for (SlabPoint& p : Corner) p[a] += d;
        return;
    }
    default:
        break;
    }
    // The two coordinates that the turn changes: (x, y) := (x c - y s, x s + y c).
    const int axis = int(move) - int(SlabMove::AboutX);
    // A turn about X changes (Y, Z), about Y (X, Z) and about Z (X, Y). All three use the same
    // formula, so the turn about Y runs opposite to the right-hand rule; TakeIntoFrame and
    // SlabRotation have the same signs and must change together with it.
    const size_t a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
    const double c = std::cos(d), s = std::sin(d);
    for (SlabPoint& p : Corner) {
        const double x = p[a] - Centre[a], y = p[b] - Centre[b];
        p[a] = Centre[a] + x * c - y * s;
        p[b] = Centre[b] + x * s + y * c;
    }
}

// Multiplies Frame on the right by the inverse of the turn, so that InPlane undoes what Apply did
// to the corners. After 90 degrees about Z, the offset (1, 0, 0) has become (0, 1, 0), and the new
// Frame maps it back to (1, 0, 0).
void CrossSectionSlab::TakeIntoFrame(int axis, double delta) {
    const size_t a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
    const double c = std::cos(delta), s = std::sin(delta);
    for (size_t r = 0; r < 3; ++r) {
        const double f1 = Frame[3 * r + a], f2 = Frame[3 * r + b];
        Frame[3 * r + a] = f1 * c - f2 * s;
        Frame[3 * r + b] = f1 * s + f2 * c;
    }
}

SlabPoint CrossSectionSlab::InPlane(const SlabPoint& p) const {
    const double dx = p[0] - Centre[0], dy = p[1] - Centre[1], dz = p[2] - Centre[2];
    return {Frame[0] * dx + Frame[1] * dy + Frame[2] * dz, Frame[3] * dx + Frame[4] * dy + Frame[5] * dz,
            Frame[6] * dx + Frame[7] * dy + Frame[8] * dz};
}

std::array<double, 9> SlabRotation(int axis, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    switch (axis) {
    case 0:
        return {1, 0, 0, 0, c, -s, 0, s, c};
    case 1:
        return {c, 0, -s, 0, 1, 0, s, 0, c};
    default:
        return {c, -s, 0, s, c, 0, 0, 0, 1};
    }
}

// ---- the controller ------------------------------------------------------------

CrossSectionController::CrossSectionController(Session& s) : s_(s) {
    // Bars 1 to 3 shift, 4 to 6 turn in degrees, 7 and 8 set half edge and half thickness, and 9
    // sets the transparency. The texts are position / 10 for bars 7 and 9 and position / 100 for
    // bar 8.
    for (int n = 1; n <= 3; ++n) Bar(n) = {-1000, 1000, 0, true, "0.0"};
    for (int n = 4; n <= 6; ++n) Bar(n) = {-180, 180, 0, true, "0.0"};
    Bar(7) = {1, 500, 40, true, "4.0"};
    Bar(8) = {1, 100, 5, true, "0.05"};
    Bar(9) = {0, 9, 5, true, "0.5"};
}

void CrossSectionController::Open() {
    const OrbitalState& o = s_.Orbitals;
    const CrossSectionStart start =
        MakeCrossSectionStart(s_, o.CubeNX, o.CubeNY, o.CubeNZ, o.CubeStepX, o.CubeStepY, o.CubeStepZ);
    Slab.HalfEdge = start.Contour1;
    Slab.HalfThickness = start.Contour2;
    Slab.Reset();
    s_.Scene.CrossSectionAlpha = start.Alpha;
    s_.Scene.ShowCrossSection = true;
    const Molecule& m = s_.Mol;
    const size_t n = size_t(std::max(0, m.MaxAtmNum));
    // The count is capped by each vector's own size, so a MaxAtmNum beyond the stored atoms does
    // not read past the end.
    CrossSectionX.assign(m.AtomX.begin(), m.AtomX.begin() + std::min(n, m.AtomX.size()));
    CrossSectionY.assign(m.AtomY.begin(), m.AtomY.begin() + std::min(n, m.AtomY.size()));
    CrossSectionZ.assign(m.AtomZ.begin(), m.AtomZ.begin() + std::min(n, m.AtomZ.size()));
    Publish();
    SetBar(7, start.EdgeBar);
    // SetBar refreshes the text only if the position changed, so it is written here for the case
    // where the bar already stood there.
    Bar(7).Edit = FloatToStr(Bar(7).Position / 10.0);
    SetBar(8, start.ThicknessBar);
    Bar(8).Edit = FloatToStr(Bar(8).Position / 100.0);
    s_.Menu.SetEnabled("CrossSectionController1", false);
    s_.Menu.SetChecked("ShowCoordinateAxis1", true);
    Button1Enabled = start.ContourButtonEnabled;
    Button1Why = Button1Enabled ? std::string()
                                : "Waits for GNUPLOT: \"" + start.GnuplotPath +
                                      "\" was not found (GnuplotBase and GnuplotExeName in Vexil.ini).";
    s_.FormPaint();
    if (!Button1Enabled) s_.prompt().Message(kNoGnuplot);
}

void CrossSectionController::SetBar(int n, int position) {
    if (n < 1 || n > 9) return;
    if (Bar(n).SetPosition(position)) BarChanged(n);
}

void CrossSectionController::BarChanged(int n) {
    const int p = Bar(n).Position;
    if (n <= 3) return Translate(n - 1);
    if (n <= 6) return Rotate(n - 4);
    if (n == 7 || n == 8) {
        if (n == 7) Slab.HalfEdge = p / 10.0;
        else Slab.HalfThickness = p / 100.0;
        Bar(n).Edit = FloatToStr(n == 7 ? Slab.HalfEdge : Slab.HalfThickness);
        // Must follow the new size, because the reset builds the corners from it. Shifts and turns
        // made so far are lost.
        AllReset();
        s_.FormPaint();
        return;
    }
    // Transparency: shown at the next repaint.
    s_.Scene.CrossSectionAlpha = 1 - p / 10.0;
    Bar(9).Edit = FloatToStr(p / 10.0);
}

void CrossSectionController::Translate(int axis) {
    // Bars going back to 0 during a reset must not count as moves, or they would shift the fresh
    // slab.
    if (isResetting) return;
    const size_t a = size_t(axis);
    const int p = Bar(axis + 1).Position;
    // The step depends on the mode at the time of the move, so the centre is a running sum and
    // cannot be computed from the bar. From 0 to 250 adds 2.5; then 260 in fine mode adds 0.01.
    const double d = (p - last_[a]) / (CheckBox1 ? 1000.0 : 100.0);
    double& c = Slab.Centre[a];
    c += d;
    // Clears the rounding residue of a sum that has come back to zero, so the box shows "0.0".
    if (std::abs(c) < 0.001) c = 0;
    Bar(axis + 1).Edit = SlabValueText(c);
    Slab.Apply(SlabMove(int(SlabMove::AlongX) + axis), d);
    last_[a] = p;
    Publish();
    s_.FormPaint();
}

void CrossSectionController::Rotate(int axis) {
    if (isResetting) return;
    // Turns about different axes do not commute, so the collected turn enters the frame before
    // another axis begins. Turns about the same axis simply add up.
    if (prevAxis_ >= 0 && prevAxis_ != axis) TakePendingTurn();
    const size_t a = size_t(axis);
    const int p = Bar(axis + 4).Position;
    const double d = (p - lastTurn_[a]) * kSlabPi / (CheckBox1 ? 1800.0 : 180.0);
    double& total = Slab.Angle[a];
    total += d;
    if (std::abs(total) < kSlabPi / 1800) total = 0;
    Bar(axis + 4).Edit = SlabValueText(total * 180 / kSlabPi);
    Slab.Apply(SlabMove(int(SlabMove::AboutX) + axis), d);
    // F takes in the turns as they were applied to the corners, whatever
    // "Fine Adjustment" says when it takes them.
    pending_[a] += d;
    lastTurn_[a] = p;
    Publish();
    s_.FormPaint();
    prevAxis_ = axis;
}

void CrossSectionController::TakePendingTurn() {
    if (prevAxis_ < 0) return;
    const size_t a = size_t(prevAxis_);
    Slab.TakeIntoFrame(prevAxis_, pending_[a]);
    // Cleared so that the same turn is not taken twice.
    pending_[a] = 0;
}

void CrossSectionController::AllReset() {
    isResetting = true;
    Slab.Reset();
    CrossSectionWork1.clear();
    CrossSectionWork2.clear();
    CrossSectionWork3.clear();
    // The remembered positions must return to 0 with the bars. If 250 were kept, the next move to
    // 1 would shift by -2.49 instead of 0.01.
    last_ = lastTurn_ = pending_ = {0, 0, 0};
    prevAxis_ = -1;
    for (int n = 1; n <= 6; ++n) {
        Bar(n).SetPosition(0);
        Bar(n).Edit = "0.0";
    }
    Publish();
    isResetting = false;
}

void CrossSectionController::ComboBox1Change(int item) {
    static constexpr int kRange[8] = {1000, 2000, 3000, 4000, 5000, 10000, 20000, 30000};
    if (item < 0 || item > 7) return;
    ComboBox1 = item;
    for (int n = 1; n <= 3; ++n) {
        // A bar beyond the new range moves to its limit, which moves the slab
        // like any other move.
        ScrollBarCtl& b = Bar(n);
        b.Min = -kRange[item];
        b.Max = kRange[item];
        // Setting the same position again applies the new limits: a bar at 1500 cut to 1000 moves
        // the slab by -5 in coarse mode.
        SetBar(n, b.Position);
    }
}

void CrossSectionController::ViewAlong(int button) {
    constexpr double h = 0.707106781;
    static constexpr TQuaternion kViews[6] = {{h, 0, -h, 0}, {h, h, 0, 0},  {1, 0, 0, 0},
                                              {h, 0, h, 0},  {h, -h, 0, 0}, {0, 0, 1, 0}};
    if (button < 1 || button > 6) return;
    s_.View.ViewQuaternion = kViews[button - 1];
    // The matrix has to be renewed after the quaternion and before the repaint, to keep the two in
    // step.
    Qrot(s_.View.ViewRotation, s_.View.ViewQuaternion);
    s_.FormPaint();
}

void CrossSectionController::Button1Click() {
    if (Running) return;
    // InPlane is right only when Frame holds all turns, so the last one is taken in before the
    // extraction.
    TakePendingTurn();
    prevAxis_ = -1;
    Button1Enabled = false;
    Button1Why = "Waits for the extraction under way to end.";
    ExtractCrossSection(s_, *this);
    Button1Enabled = true;
    Button1Why.clear();
}

void CrossSectionController::Button2Click() {
    // AllReset publishes the corners but does not repaint, so its callers do. The slab keeps its
    // size.
    AllReset();
    s_.FormPaint();
}

void CrossSectionController::FormClose() {
    // Closing twice has no further effect, so a later call cannot undo the menu and scene state of
    // a controller opened since.
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("CrossSectionController1", true);
    s_.Menu.SetChecked("ShowCoordinateAxis1", false);
    s_.Scene.ShowCrossSection = false;
}

void CrossSectionController::Publish() {
    for (size_t k = 0; k < 8; ++k) {
        s_.Scene.CrossSectionPlane1[k] = Slab.Corner[k][0];
        s_.Scene.CrossSectionPlane2[k] = Slab.Corner[k][1];
        s_.Scene.CrossSectionPlane3[k] = Slab.Corner[k][2];
    }
}

}  // namespace vx
