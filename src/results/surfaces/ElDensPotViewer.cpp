/*
 * Holds the state of the isosurface window and carries out its buttons: the texts go to
 * ExtractIsoDens or ExtractIsoPot as isovalue and thickness, then the molecule is switched to the
 * see-through style and repainted. Density and potential share the two bars and texts, so each
 * radio handler files the outgoing texts before it loads the other quantity's. Mapping the
 * potential disables the bars, and that state later decides whether calculation is offered. Both
 * ways of closing end in FormClose, which acts once per form.
 */
#include "results/surfaces/ElDensPotViewer.h"

#include <memory>

#include "common/Log.h"
#include "common/Text.h"
#include "results/surfaces/MsmsOutput.h"
#include "model/ModelGeometry.h"
#include "results/surfaces/CrossSection.h"
#include "results/surfaces/ElDensPot.h"
#include "session/Session.h"

namespace vx {

namespace {

// Tests the potential grid only; whether a surface exists is not part of the answer.
bool EldensViewerMayMap(const Session& s) {
    return s.Orbitals.PotentialLoaded && !s.Orbitals.PotentialGrid.empty();
}

}  // namespace

ElDensPotViewerForm::ElDensPotViewerForm(Session& s) : s_(s) {}

void ElDensPotViewerForm::Open() {
    const OrbitalState& o = s_.Orbitals;
    const StyleState& st = s_.Scene.Styles;
    const bool haveSurface = st.PAAVertexCount > 0 && !st.PAAVertexX.empty();
    Button3Enabled = haveSurface && o.PotentialLoaded;
    RadioButton1Enabled = o.CubeDensityLoaded;
    RadioButton2Enabled = o.PotentialLoaded;
    if (o.ElDensPotPunchKind > 0)
        s_.log.Add("*** Electron Density of MO #" + std::to_string(o.ElDensPotPunchKind) + " will be displayed. ***");
    // Position 1000 stands for 1000 / 10000 = 0.1 and position 10 for 10 percent of that, 0.01, so
    // bars and texts agree. They must be set before the radio handlers below load them.
    currPos1Den = currPos1Pot = 1000;
    currPos2Den = currPos2Pot = 10;
    currVal1Den = currVal1Pot = "0.1";
    currVal2Den = currVal2Pot = "0.01";
    if (o.CubeDensityLoaded) {
        RadioButton1 = true;
        RadioButton2 = false;
        RadioButton1Click();
    }
    // With both grids loaded this block runs last, so the window starts on the potential.
    if (o.PotentialLoaded) {
        RadioButton1 = false;
        RadioButton2 = true;
        RadioButton2Click();
    }
    Edit1 = "0.1";
    Edit2 = "0.01";
    if (s_.Set.Linux && haveSurface) Button4Enabled = true;
    s_.Playback.ElDensPotViewerOpen = true;
    s_.Menu.SetEnabled("ElDensandElPot1", false);
}

// Any n other than 1 means the second bar. A disabled bar ignores the move, which keeps both bars
// still after a mapping.
void ElDensPotViewerForm::MoveBar(int n, int position) {
    ScrollBarCtl& b = n == 1 ? ScrollBar1 : ScrollBar2;
    if (!b.Enabled || !b.SetPosition(position)) return;
    if (n == 1) ScrollBar1Change();
    else ScrollBar2Change();
}

// The range 1 to 10000 gives isovalues from 0.0001 to 1. Edit2 is not recomputed here, so the
// thickness stays until the second bar moves.
void ElDensPotViewerForm::ScrollBar1Change() { Edit1 = FloatToStr(ScrollBar1.Position / 10000.0); }

void ElDensPotViewerForm::ScrollBar2Change() {
    double iso = 0;
    if (!TryStrToFloat(Edit1, iso)) {
        s_.log.Add("Absolute Value \"" + Edit1 + "\" is not a number.");
        return;
    }
    // The thickness is a percentage of the isovalue: 0.2 in Edit1 and position 25 give 0.2 * 25 /
    // 100 = 0.05.
    Edit2 = FloatToStr(iso * ScrollBar2.Position / 100.0);
}

// Sets both mesh flags whichever quantity is shown and extracts nothing; the box also decides
// whether the next extraction builds segments.
void ElDensPotViewerForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    s_.Scene.Styles.ShowIsoDensMesh = checked;
    s_.Scene.Styles.ShowIsoPotMesh = checked;
    s_.FormPaint();
}

void ElDensPotViewerForm::RadioButton1Click() {
    // The shared texts are saved before they are overwritten. The bars are set directly and not
    // through MoveBar, so no change handler runs from here and the stored texts stand.
    currVal1Pot = Edit1;
    currVal2Pot = Edit2;
    ScrollBar1.SetPosition(currPos1Den);
    Edit1 = currVal1Den;
    ScrollBar2.SetPosition(currPos2Den);
    Edit2 = currVal2Den;
    Button1Enabled = ScrollBar1.Enabled;  // a mapping keeps it off until the window is opened again
}

void ElDensPotViewerForm::RadioButton2Click() {
    currVal1Den = Edit1;
    currVal2Den = Edit2;
    ScrollBar1.SetPosition(currPos1Pot);
    Edit1 = currVal1Pot;
    ScrollBar2.SetPosition(currPos2Pot);
    Edit2 = currVal2Pot;
    Button1Enabled = ScrollBar1.Enabled;
}

void ElDensPotViewerForm::SeeThroughAlone() {
    Molecule& m = s_.Mol;
    m.StyleSeeThrough = true;
    m.StyleBallAndStick = m.StyleCPK = m.StyleStick = m.StyleWire = false;
    for (const char* item :
         {"AtomProperties1", "BondProperties1", "WireColoredbyChainIDOptions1", "SecondaryStructureVisibility1"})
        s_.Menu.SetEnabled(item, false);
    if (s_.Rebuild.ModelLoaded) SetStickRadii(s_);
}

void ElDensPotViewerForm::Button1Click() {
    if (!Button1Enabled) return;
    Button1Enabled = false;
    if (Edit1.empty()) Edit1 = "0.00";
    if (Edit2.empty()) Edit2 = "0.00";
    const bool density = RadioButton1;
    if (!density && !RadioButton2) {
        Button1Enabled = true;
        return;
    }
    // A text that is not a number or a grid of another shape: the
    // extraction says why and nothing changes; the button comes back.
    const bool done = density ? ExtractIsoDens(s_, Edit1, Edit2, CheckBox1) : ExtractIsoPot(s_, Edit1, Edit2, CheckBox1);
    if (!done) {
        Button1Enabled = true;
        return;
    }
    SeeThroughAlone();
    // The two flags are opposites, so showing one quantity hides the other.
    s_.Scene.Styles.ShowIsoDens = density;
    s_.Scene.Styles.ShowIsoPot = !density;
    s_.FormPaint();
    Button1Enabled = true;
    EnableCrossSectionController(s_);
}

void ElDensPotViewerForm::Button3Click() {
    if (!Button3Enabled) return;
    MapElPotOntoSES(s_);
    // The radio handlers copy ScrollBar1.Enabled into Button1Enabled, so without this line a
    // change of quantity would offer the calculation again.
    ScrollBar1.Enabled = ScrollBar2.Enabled = false;
    CheckBox1Enabled = false;
    Button1Enabled = false;
    s_.Menu.SetChecked("SeeThrough1", true);
    SeeThroughAlone();
    s_.FormPaint();
}

void ElDensPotViewerForm::Button4Click() {
    if (!Button4Enabled) return;
    ParseMsmsOutput(s_, MsmsJobFolder(s_));
    if (s_.Playback.ElDensPotViewerOpen && EldensViewerMayMap(s_)) Button3Enabled = true;
}

// The Close button passes true and drops the mesh flags as well; FormClose passes false and leaves
// them as they are.
void ElDensPotViewerForm::CloseSteps(bool clearMeshes) {
    StyleState& st = s_.Scene.Styles;
    st.ShowSESMesh = st.ShowIsoDens = st.ShowIsoPot = false;
    st.IsoDensAsMesh = st.IsoPotAsMesh = st.IsoPotBothSigns = false;
    if (clearMeshes) st.ShowIsoPotMesh = st.ShowIsoDensMesh = false;
    Molecule& m = s_.Mol;
    m.StyleBallAndStick = true;
    m.StyleCPK = m.StyleSeeThrough = m.StyleStick = m.StyleWire = false;
    s_.Menu.SetEnabled("AtomProperties1", true);
    s_.Menu.SetEnabled("BondProperties1", true);
    s_.Menu.SetEnabled("WireColoredbyChainIDOptions1", false);
    s_.Menu.SetEnabled("SecondaryStructureVisibility1", false);
    if (s_.Rebuild.ModelLoaded) SetBallAndStickRadii(s_);
    s_.Menu.SetChecked("BallAndStick1", true);
    s_.Menu.SetEnabled("ElDensandElPot1", true);
    s_.Playback.ElDensPotViewerOpen = false;
}

void ElDensPotViewerForm::Button2Click() {
    if (Closed) return;
    CloseSteps(true);
    s_.FormPaint();
    FormClose();
}

// Closed is set last and tested first, so a second call does nothing. Clearing the hook stops
// later MSMS runs from reaching this window.
void ElDensPotViewerForm::FormClose() {
    if (Closed) return;
    CloseSteps(false);
    s_.Menu.SetChecked("SeeThrough1", false);
    s_.Scene.Styles.MsmsSurfaceJobEnded = nullptr;
    Closed = true;
}

bool OpenElDensPotViewer(Session& s) {
    if (s.Playback.Form25 && !s.Playback.Form25->Closed) return false;
    auto f = std::make_shared<ElDensPotViewerForm>(s);
    s.Playback.Form25 = f;
    f->Open();
    // An MSMS run that ends while the window is open offers the mapping.
    s.Scene.Styles.MsmsSurfaceJobEnded = [&s] {
        // The form is looked up when the hook runs instead of being captured, so one that was
        // closed or released meanwhile is left alone.
        ElDensPotViewerForm* open = s.Playback.Form25.get();
        if (open && !open->Closed && s.Playback.ElDensPotViewerOpen && EldensViewerMayMap(s))
            open->Button3Enabled = true;
    };
    s.ShowForm("Form25");
    return true;
}

void ReleaseElDensPotViewer(Session& s) {
    if (!s.Playback.Form25) return;
    s.Playback.Form25->FormClose();
    s.Playback.Form25.reset();
}

}  // namespace vx
