/*
 * Carries out the clicks on the drawing-style menu items and on the windows that belong to them. A
 * style click sets the molecule's style flags, adjusts the atom radii where the style needs it,
 * enables or disables the dependent menu items, clears the check marks of competing styles and
 * repaints last, once that state is complete. The click handlers clear check marks but set none.
 * KeepWireVisible stands apart: it replaces a wire variant that would leave the view empty with
 * the plain wire.
 */
#include "render/StyleCommands.h"

#include <initializer_list>

#include "session/Session.h"
#include "model/ModelGeometry.h"
#include "render/WireStyles.h"

namespace vx {

namespace {

constexpr const char* kWireItems[] = {"Wire1", "RainbowWire1", "WirecoloredbychainID1",
                                      "WirecoloredbySecondaryStructure1", "DotSurfaceandWire1"};

enum class Style { BallAndStick, CPK, Stick, SeeThrough, Wire };

// Writes all five flags from one value, so exactly one style is on afterwards.
void SetStyle(Molecule& m, Style st) {
    m.StyleBallAndStick = st == Style::BallAndStick;
    m.StyleCPK = st == Style::CPK;
    m.StyleStick = st == Style::Stick;
    m.StyleSeeThrough = st == Style::SeeThrough;
    m.StyleWire = st == Style::Wire;
}

void Uncheck(Session& s, std::initializer_list<const char*> items) {
    for (const char* it : items) s.Menu.SetChecked(it, false);
}

void UncheckWire(Session& s) {
    for (const char* it : kWireItems) s.Menu.SetChecked(it, false);
}

// "Quaternary Structure Visibility" and "Secondary Structure Visibility".
void VisibilityItems(Session& s, bool chain, bool secondary) {
    s.Menu.SetEnabled("WireColoredbyChainIDOptions1", chain);
    s.Menu.SetEnabled("SecondaryStructureVisibility1", secondary);
    // The four sub-items are only ever enabled here; otherwise just their parent item is disabled
    // and they keep their state.
    if (secondary)
        for (const char* it : {"ShowAlphaHelixRed1", "ShowBetaSheetYellow1", "ShowBetaTurnGreen1", "ShowBackbonewhite1"})
            s.Menu.SetEnabled(it, true);
}

void PropertyItems(Session& s, bool atom, bool bond) {
    s.Menu.SetEnabled("AtomProperties1", atom);
    s.Menu.SetEnabled("BondProperties1", bond);
}

// The see-through items: stick radii, only bond colours editable elsewhere.
void SeeThroughClick(Session& s) {
    SetStyle(s.Mol, Style::SeeThrough);
    // The radii are per atom, so an empty model skips this step but still changes style.
    if (s.Mol.MaxAtmNum > 0) SetStickRadii(s);
    PropertyItems(s, false, false);
    VisibilityItems(s, false, false);
    Uncheck(s, {"BallAndStick1", "CPK1", "TrapezoidalQuad1"});
    UncheckWire(s);
    s.FormPaint();
}

// Common to the five items of the "Wire" submenu.
void WireClick(Session& s, bool chain, bool secondary) {
    // Unlike the solid styles, the wire leaves the atom radii as they are.
    SetStyle(s.Mol, Style::Wire);
    PropertyItems(s, false, false);
    VisibilityItems(s, chain, secondary);
    // The other wire items are not cleared here, because this helper does not know which of the
    // five was clicked.
    Uncheck(s, {"BallAndStick1", "CPK1", "TrapezoidalQuad1", "Stick1", "SeeThrough1", "SeeThrough2"});
    s.FormPaint();
}

}  // namespace

void BallAndStick1Click(Session& s) {
    SetStyle(s.Mol, Style::BallAndStick);
    if (s.Mol.MaxAtmNum > 0) SetBallAndStickRadii(s);
    PropertyItems(s, true, true);
    VisibilityItems(s, false, false);
    Uncheck(s, {"Stick1", "SeeThrough1", "SeeThrough2"});
    UncheckWire(s);
    s.FormPaint();
}

void CPK1Click(Session& s) {
    SetStyle(s.Mol, Style::CPK);
    if (s.Mol.MaxAtmNum > 0) SetCPKRadii(s);
    PropertyItems(s, false, false);
    VisibilityItems(s, false, false);
    Uncheck(s, {"Stick1", "SeeThrough1", "SeeThrough2"});
    UncheckWire(s);
    s.FormPaint();
}

void Stick1Click(Session& s) {
    SetStyle(s.Mol, Style::Stick);
    if (s.Mol.MaxAtmNum > 0) SetStickRadii(s);
    PropertyItems(s, false, true);
    VisibilityItems(s, false, false);
    Uncheck(s, {"BallAndStick1", "CPK1", "TrapezoidalQuad1"});
    UncheckWire(s);
    s.FormPaint();
}

void SeeThrough1Click(Session& s) { SeeThroughClick(s); }
void SeeThrough2Click(Session& s) { SeeThroughClick(s); }

void Wire1Click(Session& s) { WireClick(s, false, false); }
void RainbowWire1Click(Session& s) { WireClick(s, false, false); }
void WirecoloredbychainID1Click(Session& s) { WireClick(s, true, false); }
void WirecoloredbySecondaryStructure1Click(Session& s) { WireClick(s, false, true); }
void DotSurfaceandWire1Click(Session& s) { WireClick(s, false, false); }

// Uses the wire style flag but clears every wire item, and leaves the property and visibility
// items as they were.
void TrapezoidalQuad1Click(Session& s) {
    SetStyle(s.Mol, Style::Wire);
    Uncheck(s, {"Stick1", "SeeThrough1", "SeeThrough2"});
    UncheckWire(s);
    s.ShowForm("Form128");
    // The view follows the new style at once, as with every other style item.
    s.FormPaint();
}

void WireColoredbyChainIDOptions1Click(Session& s) {
    s.ShowForm("Form20");
    // Disabled while the window is open; ChainVisibilityWindowClosed enables it again.
    s.Menu.SetEnabled("WireColoredbyChainIDOptions1", false);
}

void ChainVisibleClick(Session& s, int k, bool checked) {
    // An index outside the ten chain colours is ignored, without a repaint.
    if (k < 0 || k >= int(s.Scene.ChainVisible.size())) return;
    s.Scene.ChainVisible[size_t(k)] = checked;
    s.FormPaint();
}

void ChainVisibilityWindowClosed(Session& s) { s.Menu.SetEnabled("WireColoredbyChainIDOptions1", true); }

void SecondaryStructureItemClick(Session& s) { s.FormPaint(); }

// Returns true only when it has switched to the plain wire. It does not repaint, so that is left
// to the caller.
bool KeepWireVisible(Session& s) {
    const Molecule& m = s.Mol;
    if (!m.StyleWire || m.MaxAtmNum <= 0) return false;
    const WireVariant v = ActiveWireVariant(s);
    bool shows = v != WireVariant::None;
    // A coloured variant that finds nothing of its kind in this structure
    // (no ranges, no chains) draws nothing at all.
    if (shows && (v == WireVariant::Chain || v == WireVariant::SecondaryStructure) && m.BondCount > 0) {
        WireGeometry g;
        BuildWireGeometry(s, v, g);
        shows = g.SegmentCount() > 0;
    }
    if (shows) return false;
    // This clears Wire1 too, so Wire1 must be checked after it; in the reverse order no wire item
    // would remain checked.
    UncheckWire(s);
    s.Menu.SetChecked("TrapezoidalQuad1", false);
    s.Menu.SetChecked("Wire1", true);
    VisibilityItems(s, false, false);
    return true;
}

}  // namespace vx
