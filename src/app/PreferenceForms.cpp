/*
 * Holds the logic of the preference windows, which edit the live settings while they are open.
 * Opening takes backups, moves the bars to the current values and disables the menu item; a bar
 * that moves runs its change handler, which writes the setting and usually repaints. For that
 * reason the OK buttons have little left to store, while the Cancel buttons copy the backups back
 * and repaint. Both end in FormClose, which enables the menu item again and acts only once per
 * form.
 */
#include "app/PreferenceForms.h"

#include <algorithm>

#include "app/ElementSettings.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/IniFile.h"
#include "common/Text.h"
#include "model/ModelGeometry.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

// The bar position of a value on the hundredths scale, halves to even.
int Hundredths(double v) {
    // The limits come before the conversion because casting a double outside the int range is
    // undefined. With halves to even, 0.125 becomes 12.5 and then 12, while 0.38 becomes 38.
    const double x = v * 100;
    if (x > 1e9) return 1000000000;
    if (x < -1e9) return -1000000000;
    return int(Round(x));
}

// The counterpart for settings shown in whole units, such as an angle or a pick size; the clamp
// again keeps the cast within int.
int Whole(double v) { return int(Round(std::clamp(v, -1e9, 1e9))); }

// Fills the fields directly, so no change handler runs and building a form cannot alter a setting.
ScrollBarCtl MakeBar(int min, int max, int position, std::string edit = {}, bool enabled = true) {
    ScrollBarCtl b;
    b.Min = min;
    b.Max = max;
    b.Position = position;
    b.Edit = std::move(edit);
    b.Enabled = enabled;
    return b;
}

}  // namespace

// ---- "Atom Properties" ------------------------------------------------------------

AtomPropertiesForm::AtomPropertiesForm(Session& s) : s_(s) {
    // The bars stay disabled until ComboBox1Change, since there is no element to edit before that.
    for (auto& b : Bars) b = MakeBar(0, 100, 0, {}, false);
}

bool AtomPropertiesForm::Open() {
    // Without a backup Button2Click could not undo the edits, so the window refuses to open and
    // the menu item stays enabled.
    if (!BackupAtomProperties(s_)) return false;
    s_.Menu.SetEnabled("AtomProperties1", false);
    return true;
}

// Returns the index shared by kElementDefaults and the session's element table, or -1 when the
// text matches no symbol. Callers must test for -1 before indexing.
int AtomPropertiesForm::SelectedElement() const {
    for (int i = 0; i < kElementCount; ++i)
        if (ComboText == kElementDefaults[size_t(i)].Symbol) return i;
    return -1;
}

// Ball values live in the element table and the radii are set separately from it, so this has to
// follow a change of Ball before the repaint.
void AtomPropertiesForm::RadiusRefresh() {
    SetBallRadiiByElement(s_);
    SetBallAndStickRadii(s_);
}

void AtomPropertiesForm::ComboBox1Change(const std::string& text) {
    ComboText = text;
    for (auto& b : Bars) b.Enabled = true;
    const int e = SelectedElement();
    if (e < 0) return;  // no symbol: the sliders keep what they show
    const ElementProps& p = s_.Elements.E[size_t(e)];
    const int values[4] = {Hundredths(double(p.Color[0])), Hundredths(double(p.Color[1])),
                           Hundredths(double(p.Color[2])), Hundredths(p.Ball)};
    for (int k = 0; k < 4; ++k) {
        // The handler runs only if SetPosition reports a move, so the text is set separately below
        // for a bar that was already in place. A move also writes the value back in hundredths: a
        // colour part of 0.333 gives position 33 and is stored as 0.33.
        if (Bars[size_t(k)].SetPosition(values[k])) ScrollBarChange(k);
        Bars[size_t(k)].Edit = FloatToStr(values[k] / 100.0);
    }
}

void AtomPropertiesForm::MoveBar(int k, int position) {
    if (k < 0 || k > 3) return;
    if (Bars[size_t(k)].SetPosition(position)) ScrollBarChange(k);
}

void AtomPropertiesForm::ScrollBarChange(int k) {
    ScrollBarCtl& b = Bars[size_t(k)];
    b.Edit = FloatToStr(b.Position / 100.0);
    // The stored number is read back from the text, so setting and display agree; the bar position
    // is the fallback if the text does not parse.
    const double v = StrToFloatDef(b.Edit, b.Position / 100.0);
    const int e = SelectedElement();
    // Bars 0 to 2 are the colour parts and bar 3 is the ball size. The fourth colour component has
    // no bar and is left alone. Without a selected element nothing is stored, though the view is
    // still repainted.
    if (k < 3) {
        if (e >= 0) s_.Elements.E[size_t(e)].Color[size_t(k)] = float(v);
    } else {
        if (e >= 0) s_.Elements.E[size_t(e)].Ball = v;
        RadiusRefresh();
    }
    s_.FormPaint();
}

// The sliders have already written their values, so accepting needs no copying.
void AtomPropertiesForm::Button1Click() {
    RadiusRefresh();
    FormClose();
}

void AtomPropertiesForm::Button2Click() {
    // Ball sizes go back first because RadiusRefresh reads them; the colours only have to be back
    // before the repaint.
    for (auto& e : s_.Elements.E) e.Ball = e.BallBackup;
    RadiusRefresh();
    for (auto& e : s_.Elements.E) e.Color = e.ColorBackup;
    s_.Menu.SetEnabled("AtomProperties1", true);
    s_.FormPaint();
    FormClose();
}

bool AtomPropertiesForm::Button3Click() { return SaveAtomPropIni(s_); }

// The element choice is dropped and the colour bars are greyed until ComboBox1Change enables them.
// The backups are not touched, so Button2Click can still undo the defaults.
void AtomPropertiesForm::Button4Click() {
    ComboText.clear();
    for (int k = 0; k < 3; ++k) {
        Bars[size_t(k)].Enabled = false;
        Bars[size_t(k)].Edit.clear();
    }
    LoadDefaultAtomProperties(s_);
    RadiusRefresh();
    s_.FormPaint();
}

void AtomPropertiesForm::FormClose() {
    // A second close must do nothing: it could otherwise enable the menu item while a newer window
    // has it disabled.
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("AtomProperties1", true);
}

// Changes only the table, with the fourth colour component set to 1; the caller has to refresh the
// radii and repaint. Both tables are walked with one index, so they must list the elements in the
// same order.
void LoadDefaultAtomProperties(Session& s) {
    for (size_t i = 0; i < s.Elements.E.size(); ++i) {
        const ElementDefault& d = kElementDefaults[i];
        s.Elements.E[i].Color = {d.Color[0], d.Color[1], d.Color[2], 1.0f};
        s.Elements.E[i].Ball = d.Ball;
    }
}

bool SaveAtomPropIni(Session& s) {
    IniFile& ini = s.Ini("AtomProp.ini");
    // The writes are bracketed as one update, and EndUpdate tells whether it succeeded. A symbol X
    // gives the keys X_Color[0] to X_Color[3] and X_Ball.
    ini.BeginUpdate();
    for (size_t i = 0; i < s.Elements.E.size(); ++i) {
        const std::string sym = kElementDefaults[i].Symbol;
        for (size_t c = 0; c < 4; ++c)
            ini.WriteString("Color", sym + "_Color[" + std::to_string(c) + "]", FloatToStr(double(s.Elements.E[i].Color[c])));
    }
    for (size_t i = 0; i < s.Elements.E.size(); ++i) {
        const std::string sym = kElementDefaults[i].Symbol;
        ini.WriteString("Ball", sym + "_Ball", FloatToStr(s.Elements.E[i].Ball));
    }
    if (ini.EndUpdate()) return true;
    s.log.Add("Cannot write " + ini.FileName().string());
    return false;
}

// ---- "Bond Properties" ------------------------------------------------------------

BondPropertiesForm::BondPropertiesForm(Session& s) : s_(s) {
    // Bar numbers start at 1. The loop gives bars 1 to 8 the range 0.00 to 1.00, and bar 5 is then
    // replaced with a wider one, so the order matters. Bars 10 and 13 count whole units; the
    // others count hundredths, so bar 9 runs from 1.00 to 3.00.
    for (int n = 1; n <= 8; ++n) Bar(n) = MakeBar(0, 100, 0);
    Bar(5) = MakeBar(0, 400, 0);
    Bar(9) = MakeBar(100, 300, 200);
    Bar(10) = MakeBar(0, 180, 0);
    Bar(11) = MakeBar(0, 400, 100);
    Bar(12) = MakeBar(0, 400, 200);
    Bar(13) = MakeBar(1, 7, 2, "2");
}

// Gives a position set from code the same effect as a drag. It does not check n, which MoveBar
// does for outside callers.
void BondPropertiesForm::SetBarFromCode(int n, int position) {
    if (Bar(n).SetPosition(position)) ScrollBarChange(n);
}

void BondPropertiesForm::Open() {
    Settings& t = s_.Set;
    // FormCreate: a check box set from code runs its click handler when its
    // state changes.
    if (CheckBox1 != s_.Scene.HBondBrokenLine) CheckBox1Click(s_.Scene.HBondBrokenLine);
    SetBarFromCode(13, s_.Scene.HBondLineWidth);

    // These copies must be taken before the bars below are set, because a bar that moves
    // overwrites its setting with a value in hundredths. Cancelling then brings back the unrounded
    // number.
    Bond_ColorBackup = t.Bond_Color;
    BondRadiusBackup = t.BondRadius;
    BondCriterionBackup = t.BondCriterion;
    BondLimitBackup = t.BondLimit;
    HX_MaxBackup = t.HX_Max;
    HBondColorBackup = t.H_Bond_Color;
    H_BondCriterionBackup = t.H_BondCriterion;
    H_BondAngleCriterionBackup = t.H_BondAngleCriterion;

    // The text is taken from the position the bar actually holds, and it is written even when no
    // move ran the handler. A radius of 0.25 gives position 25 and the text for 0.25; passing
    // false shows the position itself, as the angle needs.
    auto set = [&](int n, int position, bool scaled = true) {
        SetBarFromCode(n, position);
        Bar(n).Edit = scaled ? FloatToStr(Bar(n).Position / 100.0) : IntToStr(Bar(n).Position);
    };
    for (int c = 0; c < 3; ++c) set(1 + c, Hundredths(double(Bond_ColorBackup[size_t(c)])));
    set(4, Hundredths(t.BondRadius));
    set(5, Hundredths(t.BondCriterion));
    set(12, Hundredths(t.BondLimit));
    set(11, Hundredths(t.HX_Max));
    for (int c = 0; c < 3; ++c) set(6 + c, Hundredths(double(HBondColorBackup[size_t(c)])));
    set(9, Hundredths(H_BondCriterionBackup));
    set(10, Whole(H_BondAngleCriterionBackup), false);
    s_.Menu.SetEnabled("BondProperties1", false);
}

void BondPropertiesForm::MoveBar(int n, int position) {
    if (n < 1 || n > kBars) return;
    SetBarFromCode(n, position);
}

void BondPropertiesForm::ScrollBarChange(int n) {
    Settings& t = s_.Set;
    const int p = Bar(n).Position;
    const double v = p / 100.0;
    if (n == 10 || n == 13)
        Bar(n).Edit = IntToStr(p);
    else
        Bar(n).Edit = FloatToStr(v);
    switch (n) {
        // Bars 1 to 3 and 6 to 8 map to colour indices 0 to 2, so bar 7 writes index 1 of the
        // hydrogen bond colour.
        case 1: case 2: case 3: t.Bond_Color[size_t(n - 1)] = float(v); break;
        case 4: t.BondRadius = v; break;
        case 5: t.BondCriterion = v; break;
        case 6: case 7: case 8: t.H_Bond_Color[size_t(n - 6)] = float(v); break;
        case 9: t.H_BondCriterion = v; break;
        case 10: t.H_BondAngleCriterion = p; break;
        case 11: t.HX_Max = v; break;
        case 12: t.BondLimit = v; break;
        case 13: s_.Scene.HBondLineWidth = p; break;
        default: return;
    }
    // Only the settings that affect drawing directly repaint here. Bars 5 and 9 to 12 set criteria
    // and limits, which a repaint alone would not apply; the hydrogen bond list waits for
    // Button1Click.
    if (n <= 4 || (n >= 6 && n <= 8) || n == 13) s_.FormPaint();
}

void BondPropertiesForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    s_.Scene.HBondBrokenLine = checked;
    s_.FormPaint();
}

void BondPropertiesForm::Button1Click() {
    // Stick radii are set again only in the two modes tested here.
    if (s_.Menu.Checked("Stick1") || s_.Menu.Checked("SeeThrough1")) SetStickRadii(s_);
    // The hydrogen bond list is rebuilt with the new criteria only while it is shown, and a
    // disabled item does not count even if it is checked.
    if (s_.Menu.Enabled("ShowHydrogenBonds1") && s_.Menu.Checked("ShowHydrogenBonds1")) {
        MakeHydrogenBondList(s_);
        s_.FormPaint();
    }
    FormClose();
}

void BondPropertiesForm::Button2Click() {
    Settings& t = s_.Set;
    // Moving the bars never rebuilt the hydrogen bond list, so putting the settings back and
    // repainting is enough here.
    t.Bond_Color = Bond_ColorBackup;
    t.BondRadius = BondRadiusBackup;
    t.BondCriterion = BondCriterionBackup;
    t.BondLimit = BondLimitBackup;
    t.HX_Max = HX_MaxBackup;
    t.H_Bond_Color = HBondColorBackup;
    t.H_BondCriterion = H_BondCriterionBackup;
    t.H_BondAngleCriterion = H_BondAngleCriterionBackup;
    s_.Menu.SetEnabled("BondProperties1", true);
    s_.FormPaint();
    FormClose();
}

void BondPropertiesForm::FormClose() {
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("BondProperties1", true);
}

// ---- "Background Color" -----------------------------------------------------------

namespace {

struct BackgroundPreset {
    double Red, Green, Blue;
    int R, G, B;  // bar positions
};

constexpr BackgroundPreset kPresets[6] = {
    {0, 0, 0, 0, 0, 0},           {0, 0.38, 0.67, 0, 38, 67},   {0.4, 0.5, 0.5, 40, 50, 50},
    {0, 0.3, 0.35, 0, 30, 35},    {1, 1, 0.8, 100, 100, 80},    {1, 1, 1, 100, 100, 100},
};

}  // namespace

BackgroundColorForm::BackgroundColorForm(Session& s) : s_(s) {
    for (auto& b : Bars) b = MakeBar(0, 100, 0);
}

// Returns a reference into the settings, so assigning to it changes the live background. Any n
// other than 1 or 2 selects blue; callers keep n within 1 to 3.
double& BackgroundColorForm::Component(int n) {
    return n == 1 ? s_.Set.BG_Red : n == 2 ? s_.Set.BG_Green : s_.Set.BG_Blue;
}

void BackgroundColorForm::Open() {
    tmpBG_Red = s_.Set.BG_Red;
    tmpBG_Green = s_.Set.BG_Green;
    tmpBG_Blue = s_.Set.BG_Blue;
    for (int n = 1; n <= 3; ++n) {
        MoveBar(n, Hundredths(Component(n)));
        // This window shows whole hundredths, so a component of 0.38 reads "38". The component is
        // read again after the move and thus shows what was stored.
        Bars[size_t(n - 1)].Edit = IntToStr(Hundredths(Component(n)));
    }
    s_.Menu.SetEnabled("Background1", false);
}

void BackgroundColorForm::MoveBar(int n, int position) {
    if (n < 1 || n > 3) return;
    if (Bars[size_t(n - 1)].SetPosition(position)) ScrollBarChange(n);
}

void BackgroundColorForm::ScrollBarChange(int n) {
    const ScrollBarCtl& b = Bars[size_t(n - 1)];
    Component(n) = b.Position / 100.0;
    Bars[size_t(n - 1)].Edit = IntToStr(b.Position);
    s_.FormPaint();
}

void BackgroundColorForm::PanelClick(int panel) {
    if (panel < 1 || panel > 6) return;
    const BackgroundPreset& p = kPresets[panel - 1];
    // The whole colour is set and painted before the bars follow, so the first repaint does not
    // show a mix of old and new parts. Panel 2 sets 0, 0.38, 0.67 and then moves the bars to 0, 38
    // and 67.
    s_.Set.BG_Red = p.Red;
    s_.Set.BG_Green = p.Green;
    s_.Set.BG_Blue = p.Blue;
    s_.FormPaint();
    MoveBar(1, p.R);
    MoveBar(2, p.G);
    MoveBar(3, p.B);
}

void BackgroundColorForm::Button1Click() { FormClose(); }

void BackgroundColorForm::Button2Click() {
    // The saved components are put back before the repaint, so the view returns to the colour it
    // had when the window opened.
    s_.Set.BG_Red = tmpBG_Red;
    s_.Set.BG_Green = tmpBG_Green;
    s_.Set.BG_Blue = tmpBG_Blue;
    s_.Menu.SetEnabled("Background1", true);
    s_.FormPaint();
    FormClose();
}

void BackgroundColorForm::FormClose() {
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("Background1", true);
}

// ---- "Graphics Quality" -----------------------------------------------------------

GraphicsQualityForm::GraphicsQualityForm(Session& s) : s_(s) {
    Bars[0] = MakeBar(4, 100, 4, "16");
    Bars[1] = MakeBar(4, 100, 32, "32");
    // Creation: the mode decides which bar can be used; the check box shows
    // the wire antialiasing.
    const bool cpk = CPKMode();
    Bars[0].Enabled = !cpk;
    Bars[1].Enabled = cpk;
    CheckBox1 = s_.Scene.Styles.WireAntialias;
}

// Asked from the menu on each use rather than stored, so the handlers follow the mode in force at
// that moment.
bool GraphicsQualityForm::CPKMode() const { return s_.Menu.Checked("CPK1"); }

void GraphicsQualityForm::Open() {
    Settings& t = s_.Set;
    MoveBar(1, t.HdivBS);
    // Set here as well because ScrollBarChange returns early for the bar of the other mode and
    // would leave its text unchanged.
    Bars[0].Edit = IntToStr(t.HdivBS);
    tmpDivBS = t.HdivBS;
    MoveBar(2, t.HdivCPK);
    Bars[1].Edit = IntToStr(t.HdivCPK);
    tmpDivCPK = t.HdivCPK;
    if (CheckBox1 != s_.Scene.Styles.WireAntialias) CheckBox1Click(s_.Scene.Styles.WireAntialias);
    s_.Menu.SetEnabled("GraphicsQuality21", false);
}

void GraphicsQualityForm::MoveBar(int n, int position) {
    if (n < 1 || n > 2) return;
    if (Bars[size_t(n - 1)].SetPosition(position)) ScrollBarChange(n);
}

void GraphicsQualityForm::ScrollBarChange(int n) {
    Settings& t = s_.Set;
    const int p = Bars[size_t(n - 1)].Position;
    // Only the bar of the current mode acts. Outside CPK mode, moving bar 1 to 24 sets both BS
    // divisions and the slices and stacks to 24; the CPK divisions keep their values.
    if (n == 1 && !CPKMode()) {
        t.HdivBS = t.VdivBS = p;
        t.SphereSlices = t.HdivBS;
        t.SphereStacks = t.VdivBS;
    } else if (n == 2 && CPKMode()) {
        t.HdivCPK = t.VdivCPK = p;
        t.SphereSlices = t.HdivCPK;
        t.SphereStacks = t.VdivCPK;
    } else {
        return;
    }
    Bars[size_t(n - 1)].Edit = IntToStr(p);
    s_.FormPaint();
}

void GraphicsQualityForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    s_.Scene.Styles.WireAntialias = checked;
    s_.FormPaint();
}

void GraphicsQualityForm::Button1Click() {
    Settings& t = s_.Set;
    if (CPKMode())
        t.HdivCPK = t.VdivCPK = Bars[1].Position;
    else
        t.HdivBS = t.VdivBS = Bars[0].Position;
    FormClose();
}

void GraphicsQualityForm::Button2Click() {
    Settings& t = s_.Set;
    // One backup serves both directions, since this window keeps the horizontal and vertical
    // divisions equal.
    t.HdivBS = t.VdivBS = tmpDivBS;
    t.HdivCPK = t.VdivCPK = tmpDivCPK;
    // The slices and stacks are shared by both modes, so they must be reloaded from the divisions
    // of the mode in force, after those have been restored.
    if (CPKMode()) {
        t.SphereSlices = t.HdivCPK;
        t.SphereStacks = t.VdivCPK;
    } else {
        t.SphereSlices = t.HdivBS;
        t.SphereStacks = t.VdivBS;
    }
    s_.Menu.SetEnabled("GraphicsQuality21", true);
    s_.FormPaint();
    FormClose();
}

void GraphicsQualityForm::FormClose() {
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("GraphicsQuality21", true);
}

// ---- "Mouse Picking Sensitivity" --------------------------------------------------

MousePickingForm::MousePickingForm(Session& s) : s_(s) { Bar = MakeBar(1, 15, 5, "5"); }

void MousePickingForm::Open() {
    // Saved before the bar moves, because the bar holds whole numbers: a size of 4.6 would be
    // stored as 5, and cancelling must return 4.6.
    tmpMousePickSize = s_.Set.MousePickSize;
    MoveBar(Whole(s_.Set.MousePickSize));
    s_.Menu.SetEnabled("MousePickingSensitivity1", false);
}

void MousePickingForm::MoveBar(int position) {
    if (Bar.SetPosition(position)) ScrollBar1Change();
}

void MousePickingForm::ScrollBar1Change() {
    s_.Set.MousePickSize = Bar.Position;
    Bar.Edit = IntToStr(Bar.Position);
    s_.FormPaint();
}

void MousePickingForm::Button1Click() {
    s_.Menu.SetEnabled("MousePickingSensitivity1", true);
    FormClose();
}

void MousePickingForm::Button2Click() {
    // The size is restored before FormClose because the repaint happens there.
    s_.Set.MousePickSize = tmpMousePickSize;
    s_.Menu.SetEnabled("MousePickingSensitivity1", true);
    FormClose();
}

void MousePickingForm::FormClose() {
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("MousePickingSensitivity1", true);
    // Unlike the other windows here, closing itself repaints, so both buttons get a repaint with
    // the final pick size.
    s_.FormPaint();
}

// ---- "Molecular Surface Properties" -----------------------------------------------

SurfacePropertiesForm::SurfacePropertiesForm(Session& s) : s_(s) {
    // Bars 1 to 4 count hundredths for the colour and the ball size; bar 5 is the point size in
    // whole units from 1 to 10.
    for (int n = 1; n <= 4; ++n) Bar(n) = MakeBar(0, 100, 0);
    Bar(5) = MakeBar(1, 10, 1);
}

void SurfacePropertiesForm::Open() {
    const Settings& t = s_.Set;
    Dot_ColorBackup = t.Dot_Color;
    Dot_BallBackup = t.Dot_Ball;
    DotPointSizeBackup = s_.Scene.Styles.DotPointSize;
    for (int c = 0; c < 3; ++c) {
        // The positions come from the backups, which stay fixed while each moving bar writes to
        // the live colour.
        MoveBar(1 + c, Hundredths(double(Dot_ColorBackup[size_t(c)])));
        Bar(1 + c).Edit = FloatToStr(Bar(1 + c).Position / 100.0);
    }
    MoveBar(4, Hundredths(Dot_BallBackup));
    Bar(4).Edit = FloatToStr(Bar(4).Position / 100.0);
    MoveBar(5, Whole(DotPointSizeBackup));
    Bar(5).Edit = IntToStr(Bar(5).Position);
    s_.Menu.SetEnabled("DotSurfaceProperties1", false);
}

void SurfacePropertiesForm::MoveBar(int n, int position) {
    if (n < 1 || n > kBars) return;
    if (Bar(n).SetPosition(position)) ScrollBarChange(n);
}

void SurfacePropertiesForm::ScrollBarChange(int n) {
    Settings& t = s_.Set;
    const int p = Bar(n).Position;
    if (n <= 3) {
        t.Dot_Color[size_t(n - 1)] = float(p / 100.0);
    } else if (n == 4) {
        // Dot_Ball and DotRadius are kept equal, which is why a single backup restores both in
        // Button2Click.
        t.Dot_Ball = t.DotRadius = p / 100.0;
    } else {
        // The point size belongs to the scene's styles rather than the settings, so it is saved
        // and restored separately.
        s_.Scene.Styles.DotPointSize = p;
    }
    Bar(n).Edit = n == 5 ? IntToStr(p) : FloatToStr(p / 100.0);
    s_.FormPaint();
}

void SurfacePropertiesForm::Button1Click() { FormClose(); }

void SurfacePropertiesForm::Button2Click() {
    Settings& t = s_.Set;
    t.Dot_Color = Dot_ColorBackup;
    t.Dot_Ball = t.DotRadius = Dot_BallBackup;
    s_.Scene.Styles.DotPointSize = DotPointSizeBackup;
    s_.Menu.SetEnabled("DotSurfaceProperties1", true);
    s_.FormPaint();
    FormClose();
}

void SurfacePropertiesForm::FormClose() {
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("DotSurfaceProperties1", true);
}

// ---- "Molecular Orbital Properties" -----------------------------------------------

OrbitalPropertiesForm::OrbitalPropertiesForm(Session& s) : s_(s) {
    for (auto& b : Bars) b = MakeBar(0, 100, 0);
}

// Selects the live colour that the three shared bars write to, so the radio flags must be right
// before any bar moves.
RGBA& OrbitalPropertiesForm::EditedColor() { return RadioButton2 ? s_.Set.NPhase_Color : s_.Set.PPhase_Color; }

void OrbitalPropertiesForm::ColorBarsFrom(const RGBA& c) {
    // A copy: a bar that moves writes into the colour it was read from.
    const RGBA from = c;
    for (int k = 0; k < 3; ++k) {
        MoveBar(1 + k, Hundredths(double(from[size_t(k)])));
        // Colour parts read as whole hundredths in this window, while the dot size on bar 4 reads
        // as a fraction: position 25 shows "25" on a colour bar and the text for 0.25 on bar 4.
        Bar(1 + k).Edit = IntToStr(Bar(1 + k).Position);
    }
}

void OrbitalPropertiesForm::Open() {
    const Settings& t = s_.Set;
    PPhase_ColorBackup = t.PPhase_Color;
    NPhase_ColorBackup = t.NPhase_Color;
    MODotSizeBackup = t.MODotSize;
    ColorBarsFrom(t.PPhase_Color);
    MoveBar(4, Hundredths(t.MODotSize));
    Bar(4).Edit = FloatToStr(Bar(4).Position / 100.0);
    RadioButton1 = true;
    RadioButton2 = false;
    s_.Menu.SetEnabled("MOProperties", false);
}

void OrbitalPropertiesForm::MoveBar(int n, int position) {
    if (n < 1 || n > kBars) return;
    if (Bar(n).SetPosition(position)) ScrollBarChange(n);
}

void OrbitalPropertiesForm::ScrollBarChange(int n) {
    const int p = Bar(n).Position;
    if (n <= 3) {
        EditedColor()[size_t(n - 1)] = float(p / 100.0);
        Bar(n).Edit = IntToStr(p);
    } else {
        s_.Set.MODotSize = p / 100.0;
        Bar(n).Edit = FloatToStr(p / 100.0);
    }
    s_.FormPaint();
}

void OrbitalPropertiesForm::RadioButtonClick(bool positive) {
    // The flags change before the bars are loaded. In the other order the moving bars would write
    // the newly chosen colour into the phase being left.
    RadioButton1 = positive;
    RadioButton2 = !positive;
    ColorBarsFrom(EditedColor());
}

void OrbitalPropertiesForm::Button1Click() { FormClose(); }

void OrbitalPropertiesForm::Button2Click() {
    Settings& t = s_.Set;
    t.PPhase_Color = PPhase_ColorBackup;
    t.NPhase_Color = NPhase_ColorBackup;
    t.MODotSize = MODotSizeBackup;
    s_.Menu.SetEnabled("MOProperties", true);
    s_.FormPaint();
    FormClose();
}

void OrbitalPropertiesForm::FormClose() {
    if (Closed) return;
    Closed = true;
    s_.Menu.SetEnabled("MOProperties", true);
}

// ---- "Isosurface Properties" ------------------------------------------------------

IsosurfacePropertiesForm::IsosurfacePropertiesForm(Session& s) : s_(s) {
    for (auto& b : Bars) b = MakeBar(0, 100, 0);
}

// Null for any choice outside 1 to 3; a bar moved in that state updates only its text and
// repaints.
RGBA* IsosurfacePropertiesForm::EditedColor() {
    switch (Chosen) {
    case 1: return &s_.Set.ElDensColor;
    case 2: return &s_.Set.P_ElPotColor;
    case 3: return &s_.Set.N_ElPotColor;
    default: return nullptr;
    }
}

void IsosurfacePropertiesForm::Open() {
    const Settings& t = s_.Set;
    // Only the backups are taken here; the bars are loaded by RadioButtonClick once one of the
    // three colours is chosen.
    ElDensColorBackup = t.ElDensColor;
    P_ElPotColorBackup = t.P_ElPotColor;
    N_ElPotColorBackup = t.N_ElPotColor;
    s_.Menu.SetEnabled("IsosurfaceProperties1", false);
}

void IsosurfacePropertiesForm::MoveBar(int n, int position) {
    if (n < 1 || n > kBars) return;
    if (Bar(n).SetPosition(position)) ScrollBarChange(n);
}

void IsosurfacePropertiesForm::ScrollBarChange(int n) {
    const int p = Bar(n).Position;
    Bar(n).Edit = FloatToStr(p / 100.0);
    if (RGBA* c = EditedColor()) (*c)[size_t(n - 1)] = float(p / 100.0);
    s_.FormPaint();
}

void IsosurfacePropertiesForm::RadioButtonClick(int n) {
    if (n < 1 || n > 3) return;
    // Set before the bars move, so their values go to the new choice. The range check above also
    // guarantees that EditedColor is not null when it is dereferenced below.
    Chosen = n;
    // A copy: a bar that moves writes into the colour it was read from.
    const RGBA from = *EditedColor();
    for (int k = 0; k < 3; ++k) {
        MoveBar(1 + k, Hundredths(double(from[size_t(k)])));
        Bar(1 + k).Edit = FloatToStr(Bar(1 + k).Position / 100.0);
    }
}

void IsosurfacePropertiesForm::Button1Click() { FormClose(); }

void IsosurfacePropertiesForm::Button2Click() {
    Settings& t = s_.Set;
    // All three colours are restored whichever was edited, since the user may have switched
    // between them while the window was open.
    t.ElDensColor = ElDensColorBackup;
    t.P_ElPotColor = P_ElPotColorBackup;
    t.N_ElPotColor = N_ElPotColorBackup;
    EnableAsWaitedFor(s_, "IsosurfaceProperties1");
    s_.FormPaint();
    FormClose();
}

void IsosurfacePropertiesForm::FormClose() {
    // Button2Click has already enabled the item when it gets here; the flag only stops a repeated
    // close.
    if (Closed) return;
    Closed = true;
    EnableAsWaitedFor(s_, "IsosurfaceProperties1");
}

}  // namespace vx
