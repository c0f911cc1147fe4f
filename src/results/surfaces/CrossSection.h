#pragma once
// "Cross Section Controller" (TForm33): a thin square slab placed in the
// space of the loaded cube grid, moved along and turned about the model's
// axes, and the grid points inside it sent to gnuplot as a contour map
// (results/surfaces/CrossSectionExport.h). Coordinates are in Angstrom in the model's
// frame. The slab's corners and transparency are published to the scene
// (s.Scene.CrossSectionPlane1..3, CrossSectionAlpha, ShowCrossSection).
#include <array>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"

namespace vx {

struct Session;

inline constexpr const char* kCrossSectionCaption = "Cross Section Controller";

// What the controller opens with for a cube of nx x ny x nz points with the
// steps in bohr: the slab at E = 4, T = 0.05, the edge length bar at
// Round(5 L) (L the longest cube edge in Angstrom) and the thickness bar at
// Round(100 x the X step in Angstrom), both held to their ranges, and whether
// the gnuplot program is there.
struct CrossSectionStart {
    double Contour1 = 4.0, Contour2 = 0.05;
    std::array<double, 8> Plane1{}, Plane2{}, Plane3{};  // x, y, z of the plate's corners
    double Alpha = 0.5;
    std::array<double, 9> Frame{1, 0, 0, 0, 1, 0, 0, 0, 1};
    int EdgeBar = 0;  // 1..500, the edge length x 5
    std::string EdgeText;
    int ThicknessBar = 0;  // 1..100
    std::string ThicknessText;
    std::string GnuplotPath;
    bool ContourButtonEnabled = false;
};
CrossSectionStart MakeCrossSectionStart(const Session& s, int nx, int ny, int nz, double stepX, double stepY,
                                        double stepZ);
inline constexpr const char* kNoGnuplot =
    "*** WARNING ***\r\n  \r\nVexil cannot find GNUPLOT executable!\r\nInstall GNUPLOT first.\r\nIf you have "
    "installed GNUPLOT, then set correctly\r\nGnuplotBase and GnuplotExeName in Vexil.ini.";

// The menu item is enabled once a grid has been shown: by the cube orbital
// viewer after its lobes, and by the density and potential viewer after an
// isosurface of the main grid (which calls this then).
void EnableCrossSectionController(Session& s);

using SlabPoint = std::array<double, 3>;

// The six moves of the slab.
enum class SlabMove { None, AlongX, AlongY, AlongZ, AboutX, AboutY, AboutZ };

// The slab: its eight corners (0..3 one square face in order round it, 4..7
// the opposite face in the same order), its centre, the summed turns about
// X, Y and Z, and the frame F (by rows), the transpose of the rotation the
// slab has undergone so far as it has been taken in, so that F (p - centre)
// gives p along the slab's two edges and its normal.
struct CrossSectionSlab {
    double HalfEdge = 4.0;        // E: the faces are squares of side 2E
    double HalfThickness = 0.05;  // T: the slab is 2T thick
    std::array<SlabPoint, 8> Corner{};
    SlabPoint Centre{};
    SlabPoint Angle{};  // radians
    std::array<double, 9> Frame{1, 0, 0, 0, 1, 0, 0, 0, 1};

    // Corners from E and T about the origin, centre and turns 0, F identity.
    void Reset();
    // Moves the corners rigidly: a shift by d along an axis, or a turn by d
    // radians about an axis of the model through the (already updated) centre.
    void Apply(SlabMove move, double d);
    // Takes a turn of `delta` about axis 0, 1 or 2 into F (F := F R^T).
    void TakeIntoFrame(int axis, double delta);
    // F (p - centre).
    SlabPoint InPlane(const SlabPoint& p) const;
};

// The rotation by `angle` about axis 0, 1 or 2 as the slab's turns apply it
// (by rows).
std::array<double, 9> SlabRotation(int axis, double angle);

class CrossSectionController {
public:
    explicit CrossSectionController(Session& s);

    // ---- the controls ----
    int ComboBox1 = 0;  // "Range" item
    // ScrollBar1..9 as Bar(1)..Bar(9), each with the edit box beside it:
    // 1-3 translation, 4-6 rotation, 7 edge length, 8 thickness, 9 transparency.
    std::array<ScrollBarCtl, 9> Bars;
    ScrollBarCtl& Bar(int n) { return Bars[size_t(n - 1)]; }
    const ScrollBarCtl& Bar(int n) const { return Bars[size_t(n - 1)]; }
    bool CheckBox1 = false;  // "Fine Adjustment"
    std::string Edit10 = "Vexil";
    std::string ComboBox2 = "40", ComboBox3 = "10", ComboBox4 = "20", ComboBox5 = "1.5";
    bool CheckBox2 = false;  // "set  pm3d  at  b"
    bool Button1Enabled = true;
    std::string Button1Why;  // while "Extract" is grey: GNUPLOT not found, or the extraction under way

    // ---- the slab and what the extraction reads ----
    CrossSectionSlab Slab;
    std::vector<double> CrossSectionX, CrossSectionY, CrossSectionZ;  // the atoms at opening
    std::vector<double> CrossSectionWork1, CrossSectionWork2, CrossSectionWork3;
    bool Running = false;  // gnuplot is being waited for
    bool Closed = false;
    // The pictures gnuplot drew at the last extraction (empty: none, also
    // after a refused or failed one) and whether one has been asked for.
    std::string MapPicture, WirePicture;
    bool Extracted = false;

    // The opening on the loaded cube grid: the slab, the atom copy, the two
    // size bars (their handlers reset the slab), the menu item and the axes,
    // the contour button (disabled with a warning without gnuplot).
    void Open();
    // Bar n moved to `position` (clamped to its range) by the user or by
    // program: its handler runs when the position changed.
    void SetBar(int n, int position);
    void ComboBox1Change(int item);
    // "View Along" button 1..6 ("X", "Y", "Z", "-X", "-Y", "-Z").
    void ViewAlong(int button);
    // "Extract and Show As Contour Map".
    void Button1Click();
    // "Reset Cross Section's Position".
    void Button2Click();
    // Whether the window may close now (not while gnuplot runs).
    bool CanClose() const { return !Running; }
    // Ends the slab's display, enables the item, unchecks the axes.
    void FormClose();

private:
    void BarChanged(int n);
    void Translate(int axis);
    void Rotate(int axis);
    void TakePendingTurn();
    void AllReset();
    void Publish();

    Session& s_;
    SlabPoint last_{};      // lastX, lastY, lastZ
    SlabPoint lastTurn_{};  // lastPhi, lastTheta, lastLambda
    int prevAxis_ = -1;     // the rotation bar moved last whose turn F has not taken in
    SlabPoint pending_{};   // the turns applied to the corners since F last took them in
    bool isResetting = false;
};

}  // namespace vx
