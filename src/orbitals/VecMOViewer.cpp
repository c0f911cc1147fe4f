/*
 * Drives the orbital viewer window: bar positions are turned into orbital numbers and table rows,
 * and the chosen orbital is evaluated on a grid and shown as lobes in the scene. A run works on
 * its own LobeRun, filled from the session at the start and emptied back into it at the end.
 * Between those two points the session lacks its AO tables and box storage, so whatever needs
 * them, or closes the window, first waits for the run. The button flags follow the same cycle:
 * cleared at the start, set again from the outcome.
 */
#include "orbitals/VecMOViewer.h"

#include <algorithm>
#include <utility>

#include "common/Log.h"
#include "common/Text.h"
#include "orbitals/CalcElDens.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/MOLobes.h"
#include "orbitals/MinimalBasisMO.h"
#include "orbitals/STO3GTables.h"
#include "orbitals/MINITables.h"
#include "session/Session.h"

namespace vx {

namespace {

bool IsMinimalBasis(const std::string& b) { return b == kSTO3GBasis || b == kMINIBasis; }

int ElectronCount(const OrbitalState& o) { return o.NumMOsInVec; }

void Repaint(Session& s) { s.FormPaint(); }

}  // namespace

// ---- numbering --------------------------------------------------------------------

void OrbitalRange(const OrbitalState& o, int& min, int& max) {
    // Caps the bar when fewer coefficient rows were loaded than the counts promise.
    const int rows = int(o.MOCoef.size());
    if (o.MOBetaSelected) {
        const int F = o.MOBetaRowOffset, L = o.NumMOAlpha;
        min = F;
        // Alpha orbitals F..L are followed by as many beta ones. With F = 3 and L = 7, alpha takes
        // positions 3 to 7 and beta 8 to 12, and 2 * 7 - 3 + 1 = 12.
        max = o.MOIsUHF ? 2 * L - F + 1 : L;
        max = std::min(max, F + rows - 1);
    } else {
        min = 1;
        max = o.MOIsUHF ? 2 * o.NumAO : o.NumAO;
        max = std::min(max, rows);
    }
    // With no rows loaded the cap gives F - 1 or 0, below min; the range then shrinks to the
    // single position min.
    max = std::max(max, min);
}

int OrbitalRow(const OrbitalState& o, int position) {
    // Rows count from 0. The result is negative for a position below the first listed orbital, so
    // callers test it before indexing.
    return o.MOBetaSelected ? position - o.MOBetaRowOffset : position - 1;
}

std::string OrbitalNumberText(const OrbitalState& o, int p) {
    if (o.MOBetaSelected) {
        const int F = o.MOBetaRowOffset, L = o.NumMOAlpha;
        // Beta numbering restarts at F: with F = 3 and L = 7, position 8 gives 8 - 7 + 3 - 1 = 3,
        // shown as "-3".
        if (o.MOIsUHF && p > L) return "-" + IntToStr(p - L + F - 1);
        return IntToStr(p);
    }
    if (o.MOIsUHF && p > o.NumAO) return "-" + IntToStr(p - o.NumAO);
    return IntToStr(p);
}

// ---- the evaluation -------------------------------------------------------------

void LobeRun::Run() {
    // Each branch that cannot evaluate leaves Evaluated false and its reason in Lines, which
    // FinishLobeRun passes to the session's log.
    if (SemiEmpirical) {
        Evaluated = EvaluateSemiEmpiricalMO(Work, Mol, Row, GridLimit, PointsPerAngstrom, Lines, Threads);
    } else if (IsMinimalBasis(Work.MOBasisName)) {
        // No STO-3G tables exist beyond xenon.
        bool refused = false;
        if (Work.MOBasisName == kSTO3GBasis)
            for (int i = 0; i < GridAtomCount(Mol); ++i) {
                const std::string el = MinimalBasisElement(Mol.AtomElement[size_t(i)]);
                // One uncovered atom refuses the whole orbital before any grid work. An element
                // that MinimalBasisElement maps to "" is not refused here.
                if (!el.empty() && STO3GAOs(el).empty()) {
                    Lines.Add("Orbital grid: STO-3G orbitals of " + Mol.AtomElement[size_t(i)] +
                              " cannot be drawn (no STO-3G tables beyond Xe).");
                    refused = true;
                    break;
                }
            }
        if (!refused) Evaluated = EvaluateMinimalBasisMO(Work, Mol, Row, GridLimit, PointsPerAngstrom, Lines, Threads);
    } else {
        Lines.Add("Orbital grid: orbitals of the basis \"" + Work.MOBasisName + "\" cannot be evaluated yet.");
    }
    // Without a filled grid Extracted stays false, and FinishLobeRun then leaves the scene's lobes
    // alone.
    if (Evaluated)
        Extracted = ExtractLobeSet(Work.MOBoxGrid, Isovalue, Thickness, MeshCriterion, Mesh, Result, Lines, Threads);
    // Must stay the last statement: RunFinished polls this flag from another thread, and the
    // atomic store makes the results written before it visible there.
    Done = true;
}

// ---- the handlers ---------------------------------------------------------------

void VecMOViewerForm::MoveScrollBar1(Session& s, int position) {
    if (ScrollBar1.SetPosition(position)) ScrollBar1Change(s);
}
void VecMOViewerForm::MoveScrollBar2(int position) {
    if (ScrollBar2.SetPosition(position)) ScrollBar2Change();
}
void VecMOViewerForm::MoveScrollBar3(int position) {
    if (ScrollBar3.SetPosition(position)) ScrollBar3Change();
}
void VecMOViewerForm::MoveScrollBar4(int position) {
    if (ScrollBar4.SetPosition(position)) ScrollBar4Change();
}

void VecMOViewerForm::ScrollBar1Change(Session& s) {
    const OrbitalState& o = s.Orbitals;
    const int p = ScrollBar1.Position;
    Edit1 = OrbitalNumberText(o, p);
    if (o.MOEnergy.empty()) return;
    const int row = OrbitalRow(o, p);
    if (row < 0) return;
    // Energy and symmetry are checked separately because the lists may differ in length; a box
    // whose list lacks the row keeps its previous text.
    if (size_t(row) < o.MOEnergy.size()) Edit4 = FloatToStr(o.MOEnergy[size_t(row)]);
    if (size_t(row) < o.MOSymmetry.size()) Edit5 = o.MOSymmetry[size_t(row)];
}

namespace {

// Positions of the isosurface bar per unit, as its radio buttons choose, and
// of the thickness bar.
double IsoPerUnit(int isoScale) { return isoScale == 3 ? 100000.0 : isoScale == 2 ? 10000.0 : 1000.0; }
constexpr double kThicknessPerUnit = 1000.0;

}  // namespace

// Position 30 reads 0.03 at scale 1, 0.003 at scale 2 and 0.0003 at scale 3.
void VecMOViewerForm::ScrollBar2Change() { Edit2 = FloatToStr(ScrollBar2.Position / IsoPerUnit(IsoScale)); }
void VecMOViewerForm::ScrollBar3Change() { Edit3 = FloatToStr(ScrollBar3.Position / kThicknessPerUnit); }
void VecMOViewerForm::ScrollBar4Change() { Edit6 = FloatToStr(ScrollBar4.Position / 10.0); }

void VecMOViewerForm::ChooseIsoScale(int radio) {
    // Edit2 keeps its text, and that text is what a run takes as the isovalue. The new scale
    // counts from the next bar change or run start.
    if (radio >= 1 && radio <= 3) IsoScale = radio;
}

void VecMOViewerForm::CheckBox1Click(Session& s, bool checked) {
    CheckBox1 = checked;
    s.Scene.ShowLobePlus = checked;
    // The mesh boxes are only greyed: their checked states survive, and BeginLobeRun still reads
    // CheckBox3.
    CheckBox2Enabled = CheckBox3Enabled = !checked;
    Repaint(s);
}

void VecMOViewerForm::CheckBox2Click(Session& s, bool checked) {
    CheckBox2 = checked;
    s.Scene.ShowLobeMinus = checked;
    Repaint(s);
}

void VecMOViewerForm::CheckBox3Click(Session& s, bool checked) {
    CheckBox3 = checked;
    s.Scene.ShowMesh = checked;
    Repaint(s);
}

bool VecMOViewerForm::BeginLobeRun(Session& s) {
    if (Running) return false;  // one run at a time
    Button1Enabled = Button3Enabled = Button4Enabled = false;
    ComboBox1.Enabled = false;
    const OrbitalState& o = s.Orbitals;
    auto run = std::make_unique<LobeRun>();
    // Work receives just the fields copied below; the rest keep their defaults. If the evaluation
    // comes to read another field of OrbitalState, it has to be copied here as well.
    OrbitalState& w = run->Work;
    w.NumAO = o.NumAO;
    w.MOIsUHF = o.MOIsUHF;
    w.MOBasisName = o.MOBasisName;
    w.MOCentreList = o.MOCentreList;
    w.MOBetaSelected = o.MOBetaSelected;
    w.MOBetaRowOffset = o.MOBetaRowOffset;
    w.NumMOAlpha = o.NumMOAlpha;
    w.MOAtomAORows = o.MOAtomAORows;
    w.MOCoef = o.MOCoef;
    // The table store travels with the run and comes back with it, and so
    // does the box's storage, which the next orbital reuses.
    w.Tables = std::move(s.Orbitals.Tables);
    w.MOBoxGrid = std::move(s.Orbitals.MOBoxGrid);
    run->Mol = s.Mol;
    // The row is fixed now, so moving the orbital bar during the run does not change what is
    // drawn.
    run->Row = OrbitalRow(o, ScrollBar1.Position);
    run->GridLimit = StrToIntDef(ComboBox2.Text(), 2);
    run->PointsPerAngstrom = StrToIntDef(ComboBox1.Text(), 8);
    run->Isovalue = Edit2;
    run->Thickness = Edit3;
    // The bars follow the values taken.
    FollowTakenText(ScrollBar2, Edit2, {1 / IsoPerUnit(IsoScale)});
    FollowTakenText(ScrollBar3, Edit3, {1 / kThicknessPerUnit});
    // The raw bar position is passed (25), not the 2.5 shown in Edit6.
    run->MeshCriterion = ScrollBar4.Position;
    run->Mesh = CheckBox3;
    run->SemiEmpirical = IsSemiEmpiricalMethod(o.MOBasisName);
    Running = std::move(run);
    return true;
}

void VecMOViewerForm::FinishLobeRun(Session& s) {
    if (!Running) return;
    // Join before touching the run, since the worker may still be writing to it. This blocks if
    // the run is not done; after Button1Click there is no thread to join.
    if (Running->Worker.joinable()) Running->Worker.join();
    std::unique_ptr<LobeRun> run = std::move(Running);
    OrbitalState& o = s.Orbitals;
    OrbitalState& w = run->Work;
    // Handed back whatever the outcome, otherwise the session would lose the tables after a
    // refused run.
    o.Tables = std::move(w.Tables);
    for (const std::string& line : run->Lines.Lines()) s.log.Add(line);
    if (run->Evaluated) {
        o.Grid = w.Grid;
        o.Box = std::move(w.Box);
    }
    // Refused before its box was laid, the run leaves the last box as it was.
    o.MOBoxGrid = std::move(w.MOBoxGrid);
    if (run->Extracted) {
        SceneState& sc = s.Scene;
        LobeSet& r = run->Result;
        // A mesh run replaces the whole lobe set. Without a mesh only the plus and minus points
        // are exchanged, and the rest of the set stays.
        if (run->Mesh) {
            sc.Lobes = std::move(r);
            sc.ShowMesh = true;
        } else {
            sc.Lobes.ReplacePlusPoints(std::move(r.LobePlusX), std::move(r.LobePlusY), std::move(r.LobePlusZ));
            sc.Lobes.ReplaceMinusPoints(std::move(r.LobeMinusX), std::move(r.LobeMinusY), std::move(r.LobeMinusZ));
        }
        sc.ShowMOLobes = true;
        Repaint(s);
    }
    Button1Enabled = true;
    // The density needs a semi-empirical orbital's grid, so a failed or minimal-basis run disables
    // this button even if an earlier run had enabled it.
    Button3Enabled = run->Evaluated && run->SemiEmpirical;
    Button4Enabled = Button3Enabled && DensityComputed;
    ComboBox1.Enabled = true;
}

bool VecMOViewerForm::StartLobeRun(Session& s) {
    if (!BeginLobeRun(s)) return false;
    LobeRun* run = Running.get();
    // The raw pointer stays valid because Running owns the run, and both FinishLobeRun and the
    // LobeRun destructor join the thread before the object goes.
    run->Worker = std::thread([run] { run->Run(); });
    return true;
}

void VecMOViewerForm::Button1Click(Session& s) {
    if (!BeginLobeRun(s)) return;
    Running->Run();
    FinishLobeRun(s);
}

void VecMOViewerForm::WaitForRun(Session& s) {
    if (Running) FinishLobeRun(s);
}

void VecMOViewerForm::Button3Click(Session& s) {
    // A run under way holds the AO tables and the box storage, so they must be back in the session
    // before the density is calculated.
    WaitForRun(s);
    Button1Enabled = Button3Enabled = Button4Enabled = false;
    if (CalculateElDensWithSemiEmpMO(s)) DensityComputed = true;
    Button1Enabled = Button3Enabled = true;
    Button4Enabled = DensityComputed;
}

const char* VecMOViewerForm::LobeWhy() const { return Button1Enabled ? "" : RunWhy; }

const char* VecMOViewerForm::DensityWhy(const Session& s) const {
    if (Button3Enabled) return "";
    if (Running) return RunWhy;
    if (!IsSemiEmpiricalMethod(s.Orbitals.MOBasisName))
        return "Waits for semi-empirical orbitals (MNDO, AM1, PM3 or PM6, read from a MOPAC output): the loaded "
               "orbitals are not.";
    return "Waits for an MO lobe drawn by \"Calculate MO Lobe and Show\": the density is calculated on its grid.";
}

const char* VecMOViewerForm::SaveDensityWhy() const {
    if (Button4Enabled) return "";
    if (Running) return RunWhy;
    return "Waits for a density calculated by \"Calculate Electron Density with Semiempirical MO\".";
}

void VecMOViewerForm::Button4Click(Session& s) {
    // Enabled only once a density was computed; the density keeps its box.
    if (DensityComputed) SaveCalculatedElDens(s);
}

void VecMOViewerForm::Button2Click(Session& s) {
    // Has to come before the flags are cleared: finishing a run can set ShowMOLobes and ShowMesh
    // again.
    WaitForRun(s);
    SceneState& sc = s.Scene;
    sc.ShowMOLobes = sc.ShowMesh = sc.ShowLobeMinus = sc.ShowLobePlus = false;
    s.Menu.SetEnabled("MolecularOrbitalViewer1", true);
    s.Menu.SetEnabled("ElDensandElPot1", false);
    Repaint(s);
    FormClose(s);
}

void VecMOViewerForm::FormClose(Session& s) {
    // Makes a second close harmless, as Button2Click and ReleaseVecMOViewer may both lead here.
    if (Closed) return;
    WaitForRun(s);
    s.Scene.ShowMOLobes = false;
    s.Menu.SetEnabled("MolecularOrbitalViewer1", true);
    s.Menu.SetEnabled("ElDensandElPot1", false);
    s.Windows.MOViewerOpen = false;
    Closed = true;
    Repaint(s);
}

// ---- opening and release --------------------------------------------------------

VecMOViewerForm* HeldVecMOViewer(Session& s) { return s.Orbitals.Form22.get(); }

VecMOViewerForm& OpenVecMOViewer(Session& s) {
    OrbitalState& o = s.Orbitals;
    // An open form is returned with its settings; a closed one is replaced by a fresh form with
    // default controls.
    if (o.Form22 && !o.Form22->Closed) return *o.Form22;
    o.Form22 = std::make_shared<VecMOViewerForm>();
    VecMOViewerForm& f = *o.Form22;
    // 2. The range (the maximum first, so the minimum never exceeds it).
    int min = 0, max = 0;
    OrbitalRange(o, min, max);
    if (o.MOBetaSelected) f.Label6 = "eV";
    f.ScrollBar1.Max = std::max(max, f.ScrollBar1.Min);
    f.ScrollBar1.Min = min;
    f.ScrollBar1.Max = max;
    f.MoveScrollBar1(s, f.ScrollBar1.Position);
    // 3-5. The HOMO.
    f.Label4.clear();
    const int electrons = ElectronCount(o);
    // Half the electrons, rounded up: 8 give orbital 4, and 7 also give 4, the singly occupied
    // one.
    o.NumOccupiedMO = electrons % 2 == 0 ? electrons / 2 : (electrons + 1) / 2;
    if (o.NumOccupiedMO != 0) {
        f.MoveScrollBar1(s, o.NumOccupiedMO);
        // MoveScrollBar1 runs the handler only when the position changes; the direct call fills
        // the texts even if the bar already stood there. The bars below are treated alike.
        f.ScrollBar1Change(s);
        f.Label4 = (o.MOIsUHF ? "cf. Alpha SOMO: #" : "cf. HOMO: #") + IntToStr(o.NumOccupiedMO);
    } else {
        f.MoveScrollBar1(s, 1);
        f.ScrollBar1Change(s);
    }
    // 6. Isovalue and thickness.
    f.MoveScrollBar2(30);
    f.ScrollBar2Change();
    f.MoveScrollBar3(12);
    f.ScrollBar3Change();
    // 7. Energy and symmetry of the HOMO, when the lists hold it.
    const int row = OrbitalRow(o, o.NumOccupiedMO);
    // Stricter than ScrollBar1Change: unless both lists hold the row, both texts are overwritten
    // with placeholders.
    const bool listed = (o.MOBetaSelected || o.NumOccupiedMO >= 1) && row >= 0 &&
                        size_t(row) < o.MOEnergy.size() && size_t(row) < o.MOSymmetry.size();
    if (listed) {
        f.Edit4 = FloatToStr(o.MOEnergy[size_t(row)]);
        f.Edit5 = o.MOSymmetry[size_t(row)];
    } else {
        f.Edit4 = "No data";
        f.Edit5 = "---";
    }
    // 8.
    s.Windows.MOViewerOpen = true;
    s.Menu.SetEnabled("MolecularOrbitalViewer1", false);
    return f;
}

void ReleaseVecMOViewer(Session& s) {
    // The local copy keeps the form alive until its close handler has returned. Closing comes
    // before the reset so that a running evaluation hands its tables back to the session instead
    // of being destroyed with them.
    std::shared_ptr<VecMOViewerForm> held = s.Orbitals.Form22;
    if (!held) return;
    if (!held->Closed) held->FormClose(s);
    s.Orbitals.Form22.reset();
}

}  // namespace vx
