#pragma once
// The logic of the two construction-aid windows of the Utilities menu:
// "Tetrahedron Drawer" (TForm155: translucent tetrahedra spanned by four atoms
// each) and "Box Drawer" (TForm165: an axis-aligned box given by its centre and
// edge lengths, which can be saved as a PDB file). Each form holds the state of
// its controls; its methods are the window's handlers, and the Qt windows only
// mirror the state and call them. What they draw lives in the scene state.
#include <array>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"

namespace vx {

struct Session;

// ---- "Tetrahedron Drawer" -------------------------------------------------------

class TetrahedronDrawerForm {
public:
    explicit TetrahedronDrawerForm(Session& s);

    // TMainForm.TetrahedronDrawer1Click with TForm155.FormCreate: fills the atom
    // lists, sets the bars from the settings, starts with no tetrahedron and
    // disables the menu item.
    void Open();
    void Button1Click();  // "Set Tetrahedron Vertex"
    // "Draw Tetrahedron": one tetrahedron per grid row from the atoms' current
    // places. A row naming an atom that is not a number from 1 to the atom
    // count is reported in the worksheet and left out.
    void Button2Click();
    void Button4Click();  // "Reset"
    // A user move of bar n (1 red, 2 green, 3 blue, 4 "Transparancy", 5 line
    // width): the bar is set and, when that changes its position, its change
    // handler runs.
    void MoveBar(int n, int position);
    void ScrollBarChange(int n);
    void CheckBox1Click(bool checked);  // "Draw Edge"
    void CheckBox2Click(bool checked);  // "Show Numeric Labels"
    void FormClose();

    StringList AtomItems;                      // the lists' entries: "1" to the atom count
    std::array<std::string, 4> ComboText;      // ComboBox1..ComboBox4
    std::vector<std::array<std::string, 5>> Rows;  // the grid's data rows: "TH #", "Atom 1".."Atom 4"
    std::array<ScrollBarCtl, 5> Bars;          // ScrollBar1..ScrollBar5 with Edit5..Edit9
    bool ShowNumericLabels = false;            // CheckBox2
    bool DrawEnabled = false;                  // Button2
    static constexpr const char* DrawWhy = "Waits for a tetrahedron set by its four atoms: \"Set Tetrahedron Vertex\".";
    int TetrahedronCount = 0;
    bool Closed = false;

private:
    Session& s_;
};

// ---- "Box Drawer" -----------------------------------------------------------------

class BoxDrawerForm {
public:
    explicit BoxDrawerForm(Session& s);

    // TMainForm.BoxDrawer1Click with TForm165.FormCreate: the half edges, the
    // corners, the box shown, the bars at ten times the centre and edges;
    // disables the menu item.
    void Open();
    // Bars 1 to 3: the centre's X, Y, Z; 4 to 6: the edge lengths. A position
    // p stands for p / 10 Angstrom.
    void MoveBar(int n, int position);
    void ScrollBarChange(int n);
    void CalcVert();
    void Button1Click();  // "Save the Box as PDB file"
    void FormClose();

    std::array<ScrollBarCtl, 6> Bars;  // ScrollBar1..ScrollBar6 with Edit1..Edit6
    double hX = 0, hY = 0, hZ = 0;
    bool Closed = false;

private:
    Session& s_;
};

// The eight corners of the box of centre (cx, cy, cz) and half edges
// (hx, hy, hz): corners 0 to 3 at z + hz (x+ y-, x- y-, x- y+, x+ y+), 4 to 7
// the same at z - hz.
std::array<std::array<double, 3>, 8> BoxCornerPoints(double cx, double cy, double cz, double hx, double hy,
                                                      double hz);
// The box as PDB lines: eight HETATM nitrogen atoms at the corners, the eight
// CONECT lines of its twelve edges and "END".
StringList BoxPdbLines(const std::array<std::array<double, 3>, 8>& corners);

}  // namespace vx
