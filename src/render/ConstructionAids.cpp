/*
 * Turns the controls of two drawing windows into state the view paints. In both, a bar move goes
 * through MoveBar to ScrollBarChange, which writes the value into the shared session and repaints.
 * Tetrahedra take two further steps: vertex texts become grid rows, and a separate draw turns the
 * rows into coordinates in the scene. The box needs none, its corners being computed again after
 * each change. Open disables the window's menu item and FormClose enables it again.
 */
#include "render/ConstructionAids.h"

#include <filesystem>

#include "session/Session.h"
#include "common/FileText.h"
#include "render/Labels.h"

namespace vx {

namespace {

// The value box of a bar in hundredths, and the value read back from it.
double HundredthsShown(ScrollBarCtl& bar, double value) {
    // The value goes through its text, so the setting holds the number the box shows; text that
    // does not parse falls back to the value passed in.
    bar.Edit = FloatToStr(value);
    return StrToFloatDef(bar.Edit, value);
}

}  // namespace

// ---- "Tetrahedron Drawer" -------------------------------------------------------

TetrahedronDrawerForm::TetrahedronDrawerForm(Session& s) : s_(s) {
    for (int k = 0; k < 4; ++k) Bars[size_t(k)] = {0, 100, 0, true, ""};
    Bars[4] = {1, 5, 1, true, ""};
}

void TetrahedronDrawerForm::Open() {
    const Settings& t = s_.Set;
    AtomItems.clear();
    for (int n = 1; n <= s_.Mol.MaxAtmNum; ++n) AtomItems.push_back(IntToStr(n));
    // The opacity bar counts transparency: 100 x (1 - TH_al).
    const double values[4] = {t.TH_red, t.TH_green, t.TH_blue, 1 - t.TH_al};
    // Each box shows its bar's value, also where the bar did not move.
    for (int n = 1; n <= 5; ++n) {
        // The handler runs below whatever SetPosition returns, so settings are rounded to
        // hundredths: a red of 0.333 puts the bar at 33 and comes back as 0.33. The test on n
        // keeps values[4], past the array's end, from being read.
        Bars[size_t(n - 1)].SetPosition(n <= 4 ? int(Round(100 * values[n - 1])) : t.TH_lw);
        ScrollBarChange(n);
    }
    TetrahedronCount = 0;
    Rows.clear();
    DrawEnabled = false;
    s_.Scene.Tetrahedra.clear();
    s_.Scene.ShowTetrahedra = false;
    s_.Scene.TetrahedronDrawEdge = true;  // "Draw Edge" starts checked
    s_.Menu.SetEnabled("TetrahedronDrawer1", false);
}

void TetrahedronDrawerForm::Button1Click() {
    // Compares the texts of all six pairs, so two empty boxes count as equal. Whether a text names
    // an atom is left to Button2Click.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (ComboText[size_t(a)] == ComboText[size_t(b)]) {
                s_.prompt().Message("Warning: Set four different atoms");
                return;
            }
    ++TetrahedronCount;
    Rows.push_back({IntToStr(TetrahedronCount), ComboText[0], ComboText[1], ComboText[2], ComboText[3]});
    DrawEnabled = true;
}

// Rebuilds the scene's list from the rows, so drawing again picks up moved atoms without doubling
// a tetrahedron. A refused row stays in the grid.
void TetrahedronDrawerForm::Button2Click() {
    const Molecule& m = s_.Mol;
    const int atoms = std::min<int>(m.MaxAtmNum, int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()})));
    auto& out = s_.Scene.Tetrahedra;
    out.clear();
    for (const auto& row : Rows) {
        std::array<double, 12> t{};
        bool ok = true;
        for (int k = 0; k < 4 && ok; ++k) {
            const auto n = ParseInt(row[size_t(k + 1)]);
            if (!n || *n < 1 || *n > atoms) {
                s_.log.Add("Warning: TH #" + row[0] + ": \"" + row[size_t(k + 1)] +
                           "\" is not an atom number from 1 to " + IntToStr(atoms) + ". It is not drawn.");
                ok = false;
                break;
            }
            // Vertex k fills three consecutive values: for atoms 5, 9, 12 and 40, k = 1 takes atom
            // 9 from index 8 into t[3] to t[5].
            const size_t i = size_t(*n - 1);
            t[size_t(3 * k)] = m.AtomX[i];
            t[size_t(3 * k + 1)] = m.AtomY[i];
            t[size_t(3 * k + 2)] = m.AtomZ[i];
        }
        if (ok) out.push_back(t);
    }
    s_.Scene.ShowTetrahedra = true;
    s_.FormPaint();
}

void TetrahedronDrawerForm::Button4Click() {
    s_.Scene.Tetrahedra.clear();
    Rows.clear();
    TetrahedronCount = 0;
    DrawEnabled = false;
    s_.FormPaint();
}

void TetrahedronDrawerForm::MoveBar(int n, int position) {
    if (n < 1 || n > 5) return;
    if (Bars[size_t(n - 1)].SetPosition(position)) ScrollBarChange(n);
}

void TetrahedronDrawerForm::ScrollBarChange(int n) {
    Settings& t = s_.Set;
    ScrollBarCtl& bar = Bars[size_t(n - 1)];
    // Bar 4 at 30 gives v = 0.3, so its box shows 0.3 and TH_al becomes 0.7. Bar 5 is a whole
    // number and does not use v.
    const double v = bar.Position / 100.0;
    switch (n) {
        case 1: t.TH_red = HundredthsShown(bar, v); break;
        case 2: t.TH_green = HundredthsShown(bar, v); break;
        case 3: t.TH_blue = HundredthsShown(bar, v); break;
        // The bar is the transparency; the faces' opacity is what is left.
        case 4: t.TH_al = 1 - HundredthsShown(bar, v); break;
        case 5:
            t.TH_lw = bar.Position;
            bar.Edit = IntToStr(bar.Position);
            break;
        default: return;
    }
    s_.FormPaint();
}

void TetrahedronDrawerForm::CheckBox1Click(bool checked) {
    s_.Scene.TetrahedronDrawEdge = checked;
    s_.FormPaint();
}

void TetrahedronDrawerForm::CheckBox2Click(bool checked) {
    ShowNumericLabels = checked;
    SetNumericLabels(s_, checked);
    s_.FormPaint();
}

// Only the first call acts. The tetrahedra are hidden but stay listed until an Open clears them.
void TetrahedronDrawerForm::FormClose() {
    if (Closed) return;
    Closed = true;
    Settings& t = s_.Set;
    t.TH_red = Bars[0].Position / 100.0;
    t.TH_green = Bars[1].Position / 100.0;
    t.TH_blue = Bars[2].Position / 100.0;
    t.TH_al = 1 - Bars[3].Position / 100.0;
    t.TH_lw = Bars[4].Position;
    s_.Scene.ShowTetrahedra = false;
    s_.Menu.SetEnabled("TetrahedronDrawer1", true);
    s_.FormPaint();
}

// ---- "Box Drawer" -----------------------------------------------------------------

std::array<std::array<double, 3>, 8> BoxCornerPoints(double cx, double cy, double cz, double hx, double hy,
                                                      double hz) {
    // BoxPdbLines depends on this order: corners k and k + 4 differ only in z, and 0 to 3 go round
    // one face.
    return {{{cx + hx, cy - hy, cz + hz},
             {cx - hx, cy - hy, cz + hz},
             {cx - hx, cy + hy, cz + hz},
             {cx + hx, cy + hy, cz + hz},
             {cx + hx, cy - hy, cz - hz},
             {cx - hx, cy - hy, cz - hz},
             {cx - hx, cy + hy, cz - hz},
             {cx + hx, cy + hy, cz - hz}}};
}

StringList BoxPdbLines(const std::array<std::array<double, 3>, 8>& corners) {
    StringList lines;
    for (int k = 0; k < 8; ++k) {
        const auto& c = corners[size_t(k)];
        // The widths give the fixed PDB columns: 6 + 5 + 3 + 16 puts x at column 31, then y at 39
        // and z at 47. Corner k gets serial k + 1, the number the CONECT lines use.
        lines.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f", {"HETATM", k + 1, "N", "", c[0], c[1], c[2]}));
    }
    for (const char* l : {"CONECT    1    2    4    5", "CONECT    2    1    3    6", "CONECT    3    2    4    7",
                          "CONECT    4    1    3    8", "CONECT    5    1    6    8", "CONECT    6    2    5    7",
                          "CONECT    7    3    6    8", "CONECT    8    4    5    7", "END"})
        lines.emplace_back(l);
    return lines;
}

BoxDrawerForm::BoxDrawerForm(Session& s) : s_(s) {
    // In tenths, the centre can run from -50 to 50 and an edge from 0 to 50.
    for (int k = 0; k < 3; ++k) Bars[size_t(k)] = {-500, 500, 0, true, ""};
    for (int k = 3; k < 6; ++k) Bars[size_t(k)] = {0, 500, 0, true, ""};
}

void BoxDrawerForm::Open() {
    SceneState& sc = s_.Scene;
    // CalcVert reads the half edges, not the scene's edge lengths, so they are set first. Calling
    // it here gives corners even if no bar moves below.
    hX = sc.BoxEdgeX / 2;
    hY = sc.BoxEdgeY / 2;
    hZ = sc.BoxEdgeZ / 2;
    CalcVert();
    sc.ShowBox = true;
    const double values[6] = {sc.BoxCentreX, sc.BoxCentreY, sc.BoxCentreZ, sc.BoxEdgeX, sc.BoxEdgeY, sc.BoxEdgeZ};
    // The boxes get the exact values first, since MoveBar runs the handler only for a bar that
    // moves. A centre of 0.04 leaves a fresh bar at 0 and stays 0.04, while 1.234 moves it to 12
    // and becomes 1.2.
    for (int n = 1; n <= 6; ++n) Bars[size_t(n - 1)].Edit = FloatToStr(values[n - 1]);
    for (int n = 1; n <= 6; ++n) MoveBar(n, int(Round(10 * values[n - 1])));
    s_.Menu.SetEnabled("BoxDrawer1", false);
}

void BoxDrawerForm::MoveBar(int n, int position) {
    if (n < 1 || n > 6) return;
    if (Bars[size_t(n - 1)].SetPosition(position)) ScrollBarChange(n);
}

void BoxDrawerForm::ScrollBarChange(int n) {
    SceneState& sc = s_.Scene;
    ScrollBarCtl& bar = Bars[size_t(n - 1)];
    const double v = bar.Position / 10.0;
    bar.Edit = FloatToStr(v);
    switch (n) {
        case 1: sc.BoxCentreX = v; break;
        case 2: sc.BoxCentreY = v; break;
        case 3: sc.BoxCentreZ = v; break;
        // The half edge must follow its edge: 25 on the bar is an edge of 2.5 and hX = 1.25.
        case 4: sc.BoxEdgeX = v, hX = v / 2; break;
        case 5: sc.BoxEdgeY = v, hY = v / 2; break;
        case 6: sc.BoxEdgeZ = v, hZ = v / 2; break;
        default: return;
    }
    CalcVert();
}

void BoxDrawerForm::CalcVert() {
    SceneState& sc = s_.Scene;
    sc.BoxCorners = BoxCornerPoints(sc.BoxCentreX, sc.BoxCentreY, sc.BoxCentreZ, hX, hY, hZ);
    s_.FormPaint();
}

void BoxDrawerForm::Button1Click() {
    const std::string proposal = std::filesystem::path(s_.Load.CurrentFileName).stem().string();
    const std::string start = proposal.empty() ? s_.Set.PDB : InFolder(s_.Set.PDB, proposal);
    const std::string name =
        SaveFileNameAskingOverwrite(s_.prompt(), "Save As PDB", "PDB file ( *.pdb )|*.pdb", start, "pdb");
    if (name.empty()) return;
    if (!SaveLines(name, BoxPdbLines(s_.Scene.BoxCorners), "\r\n")) s_.log.Add("Error : cannot write " + name);
}

void BoxDrawerForm::FormClose() {
    if (Closed) return;
    Closed = true;
    // Centre and edges stay in the scene, so a later Open can start from the same box.
    s_.Scene.ShowBox = false;
    s_.FormPaint();
    s_.Menu.SetEnabled("BoxDrawer1", true);
}

}  // namespace vx
