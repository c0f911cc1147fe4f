#pragma once
// The logic of the preference windows: "Atom Properties" (TForm6), "Bond
// Properties" (TForm7), "Background Color" (TForm5), "Graphics Quality"
// (TForm11), "Mouse Picking Sensitivity" (TForm151), "Molecular Surface
// Properties" (TForm15) and "Molecular Orbital Properties" (TForm24).
//
// Each form is a plain object holding the state of its controls (scroll-bar
// positions, edit texts, check boxes) and the values it restores on Cancel.
// Its methods are the windows' event handlers; the Qt windows only mirror the
// control state and call them, and tests drive them without a display.
//
// Scroll bars follow one rule: setting a position from code clamps it to the
// bar's range and runs the bar's change handler only when the position
// actually changes. `ScrollBarCtl::SetPosition` reports whether it did.
#include <array>
#include <string>

#include "common/ScrollBarCtl.h"
#include "model/Molecule.h"

namespace vx {

struct Session;

// ---- "Atom Properties" ------------------------------------------------------------

class AtomPropertiesForm {
public:
    explicit AtomPropertiesForm(Session& s);

    // TMainForm.AtomProperties1Click without the window: with no model shows
    // "Load molecular model before changing atom properties." and gives false;
    // otherwise takes the Cancel copies and disables AtomProperties1.
    bool Open();

    void ComboBox1Change(const std::string& text);
    // A user move of slider k (0 red, 1 green, 2 blue, 3 radius): the bar is
    // set and, when that changes its position, its change handler runs.
    void MoveBar(int k, int position);
    void ScrollBarChange(int k);
    void Button1Click();  // Apply
    void Button2Click();  // Cancel
    bool Button3Click();  // Save to AtomProp.ini; false when a write failed (logged)
    void Button4Click();  // Load Default Atom Properties
    void FormClose();

    // Table index of the chooser's text (exact, case-sensitive), -1 for none.
    int SelectedElement() const;

    std::string ComboText;
    std::array<ScrollBarCtl, 4> Bars;  // ScrollBar1..ScrollBar4 with Edit1..Edit4
    static constexpr const char* BarsWhy = "Waits for an element chosen or typed in \"Atom\".";
    bool Closed = false;

private:
    void RadiusRefresh();
    Session& s_;
};

// Writes the element colours (section "Color", 352 keys) and ball radii
// ("Ball", 88 keys) to AtomProp.ini; the "CPK" section is left as it is.
// Stops at the first write that fails and reports it in the worksheet.
bool SaveAtomPropIni(Session& s);
// Every element's colour (alpha 1) and ball radius at the built-in default.
void LoadDefaultAtomProperties(Session& s);

// ---- "Bond Properties" ------------------------------------------------------------

class BondPropertiesForm {
public:
    // Bar numbers as on the window: ScrollBar1 .. ScrollBar13.
    static constexpr int kBars = 13;
    explicit BondPropertiesForm(Session& s);

    // TForm7.FormCreate followed by TMainForm.BondProperties1Click: the
    // check box and line width from the session, the Cancel copies, every bar
    // set from the values (each moved bar runs its handler), BondProperties1
    // disabled.
    void Open();

    void MoveBar(int n, int position);  // n = 1..13
    void ScrollBarChange(int n);
    void CheckBox1Click(bool checked);
    void Button1Click();  // Apply
    void Button2Click();  // Cancel
    void FormClose();

    ScrollBarCtl& Bar(int n) { return Bars[size_t(n - 1)]; }
    const ScrollBarCtl& Bar(int n) const { return Bars[size_t(n - 1)]; }

    std::array<ScrollBarCtl, kBars> Bars;
    bool CheckBox1 = true;  // "As Broken Line"
    bool Closed = false;

    // The copies "Cancel" restores.
    RGBA Bond_ColorBackup{};
    double BondRadiusBackup = 0, BondCriterionBackup = 0, BondLimitBackup = 0, HX_MaxBackup = 0;
    RGBA HBondColorBackup{};
    double H_BondCriterionBackup = 0, H_BondAngleCriterionBackup = 0;

private:
    void SetBarFromCode(int n, int position);
    Session& s_;
};

// ---- "Background Color" -----------------------------------------------------------

class BackgroundColorForm {
public:
    explicit BackgroundColorForm(Session& s);

    void Open();  // TMainForm.Background1Click
    void MoveBar(int n, int position);  // n = 1 red, 2 green, 3 blue
    void ScrollBarChange(int n);
    void PanelClick(int panel);  // the preset swatches Panel1 .. Panel6
    void Button1Click();         // Apply
    void Button2Click();         // Cancel
    void FormClose();

    std::array<ScrollBarCtl, 3> Bars;
    double tmpBG_Red = 0, tmpBG_Green = 0, tmpBG_Blue = 0;
    bool Closed = false;

private:
    double& Component(int n);
    Session& s_;
};

// ---- "Graphics Quality" -----------------------------------------------------------

class GraphicsQualityForm {
public:
    explicit GraphicsQualityForm(Session& s);

    void Open();  // TMainForm.GraphicsQuality21Click
    bool CPKMode() const;  // "CPK ( Space Filling )" checked
    void MoveBar(int n, int position);  // n = 1 ball and stick, 2 CPK
    void ScrollBarChange(int n);
    void CheckBox1Click(bool checked);
    void Button1Click();  // Apply
    void Button2Click();  // Cancel
    void FormClose();

    std::array<ScrollBarCtl, 2> Bars;
    // What a grey bar waits for: the drawing style it sets.
    static constexpr const char* BallAndStickWhy = "Waits for a model drawn as Models > Ball and Stick (not CPK).";
    static constexpr const char* CpkWhy = "Waits for a model drawn as Models > CPK ( Space Filling ).";
    bool CheckBox1 = false;  // "Antialiasing for Wire Model"
    int tmpDivBS = 0, tmpDivCPK = 0;
    bool Closed = false;

private:
    Session& s_;
};

// ---- "Mouse Picking Sensitivity" --------------------------------------------------

class MousePickingForm {
public:
    explicit MousePickingForm(Session& s);

    void Open();  // TForm151.FormCreate and TMainForm.MousePickingSensitivity1Click
    void MoveBar(int position);
    void ScrollBar1Change();
    void Button1Click();  // Apply
    void Button2Click();  // Cancel
    void FormClose();

    ScrollBarCtl Bar;
    double tmpMousePickSize = 0;
    bool Closed = false;

private:
    Session& s_;
};

// ---- "Molecular Surface Properties" -----------------------------------------------

class SurfacePropertiesForm {
public:
    // Bars as on the window: 1 to 3 the dot colour (red, green, blue), 4 the
    // bead radius, 5 the point size in pixels.
    static constexpr int kBars = 5;
    explicit SurfacePropertiesForm(Session& s);

    // TMainForm.DotSurfaceProperties1Click: the Cancel copies, every bar moved
    // to its setting (a bar that moves runs its handler), the item disabled.
    void Open();
    void MoveBar(int n, int position);  // n = 1..5; the handler runs when the position changes
    void ScrollBarChange(int n);
    void Button1Click();  // "Apply": the values stay
    void Button2Click();  // "Cancel": the values found at opening come back
    void FormClose();     // the close box: the values stay

    ScrollBarCtl& Bar(int n) { return Bars[size_t(n - 1)]; }
    const ScrollBarCtl& Bar(int n) const { return Bars[size_t(n - 1)]; }
    std::array<ScrollBarCtl, kBars> Bars;
    RGBA Dot_ColorBackup{};
    double Dot_BallBackup = 0, DotPointSizeBackup = 0;
    bool Closed = false;

private:
    Session& s_;
};

// ---- "Molecular Orbital Properties" -----------------------------------------------

class OrbitalPropertiesForm {
public:
    // Bars as on the window: 1 to 3 the red, green and blue of the phase
    // colour chosen by the radio buttons, 4 the bead size of the lobes.
    static constexpr int kBars = 4;
    explicit OrbitalPropertiesForm(Session& s);

    // TMainForm.MOPropertiesClick: the Cancel copies, the colour bars from the
    // positive phase, the size bar, "Positive Phase Color" chosen, the item
    // disabled.
    void Open();
    void MoveBar(int n, int position);  // n = 1..4
    void ScrollBarChange(int n);
    // "Positive Phase Color" (true) or "Negative Phase Color": the colour bars
    // move to the chosen colour.
    void RadioButtonClick(bool positive);
    void Button1Click();  // "Apply"
    void Button2Click();  // "Cancel"
    void FormClose();

    ScrollBarCtl& Bar(int n) { return Bars[size_t(n - 1)]; }
    const ScrollBarCtl& Bar(int n) const { return Bars[size_t(n - 1)]; }
    std::array<ScrollBarCtl, kBars> Bars;
    bool RadioButton1 = true;   // "Positive Phase Color"
    bool RadioButton2 = false;  // "Negative Phase Color"
    RGBA PPhase_ColorBackup{}, NPhase_ColorBackup{};
    double MODotSizeBackup = 0;
    bool Closed = false;

private:
    RGBA& EditedColor();
    void ColorBarsFrom(const RGBA& c);
    Session& s_;
};

// ---- "Isosurface Properties" ------------------------------------------------------

class IsosurfacePropertiesForm {
public:
    // Bars as on the window: 1 to 3 the red, green and blue of the colour
    // chosen by the radio buttons (shown as position / 100).
    static constexpr int kBars = 3;
    explicit IsosurfacePropertiesForm(Session& s);

    // TMainForm.IsosurfaceProperties1Click: the Cancel copies and the item
    // disabled; no colour is chosen and the bars stand at 0 with empty texts.
    void Open();
    void MoveBar(int n, int position);  // n = 1..3; the handler runs when the position changes
    void ScrollBarChange(int n);
    // "Electron Density" (1), "Positive" (2) or "Negative " (3): the colour
    // bars move to the chosen colour.
    void RadioButtonClick(int n);
    void Button1Click();  // "Apply"
    void Button2Click();  // "Cancel"
    void FormClose();

    ScrollBarCtl& Bar(int n) { return Bars[size_t(n - 1)]; }
    const ScrollBarCtl& Bar(int n) const { return Bars[size_t(n - 1)]; }
    std::array<ScrollBarCtl, kBars> Bars;
    int Chosen = 0;  // the radio button checked (0: none)
    RGBA ElDensColorBackup{}, P_ElPotColorBackup{}, N_ElPotColorBackup{};
    bool Closed = false;

private:
    RGBA* EditedColor();
    Session& s_;
};

}  // namespace vx
