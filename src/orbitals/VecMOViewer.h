#pragma once
// "$VEC/Molecular Orbital Viewer" (TForm22): picks one orbital of the loaded
// MO tables (a GAMESS punch's $VEC or a MOPAC output's eigenvectors) by its
// number, shows its energy and symmetry, and has it evaluated on the grid box
// and drawn as lobes in the main view (the main lobe set, render/LobeSet.h).
//
// The form is held in s.Orbitals.Form22 while the window is open. Names of the
// MO tables as the readers fill them: the electron count is NumMOsInVec, a
// MOPAC set is marked by MOBetaSelected, its first listed orbital is
// MOBetaRowOffset and its last listed alpha orbital NumMOAlpha.
//
// "Calculate MO Lobe and Show" runs in three steps so the window can keep
// the evaluation off its thread: BeginLobeRun (on the caller's thread: reads
// the controls, copies what the evaluation reads, disables the buttons),
// LobeRun::Run (anywhere: the grid and the lobes, touching no shared state),
// FinishLobeRun (on the caller's thread: the grid, the tables and the lobes
// taken over at once, the log lines, the buttons). Button1Click runs all
// three in turn. Closing the form or loading a structure waits for a run.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Log.h"
#include "common/ScrollBarCtl.h"
#include "model/Molecule.h"
#include "orbitals/OrbitalState.h"
#include "render/LobeSet.h"

namespace vx {

struct Session;

// A choice-only list: its items and the chosen one.
struct ChoiceBox {
    std::vector<std::string> Items;
    int ItemIndex = 0;
    bool Enabled = true;
    const std::string& Text() const { return Items[size_t(ItemIndex)]; }
    // A choice outside the list changes nothing.
    void Choose(int index) {
        if (index >= 0 && size_t(index) < Items.size()) ItemIndex = index;
    }
};

// The number the orbital box shows at a position of the orbital bar: beta
// orbitals of an unrestricted set as negative numbers.
std::string OrbitalNumberText(const OrbitalState& o, int position);
// The row of the MO tables at a position of the orbital bar.
int OrbitalRow(const OrbitalState& o, int position);
// The range of the orbital bar, bounded by the coefficient rows loaded.
void OrbitalRange(const OrbitalState& o, int& min, int& max);

// One evaluation, with its own copies of what it reads.
struct LobeRun {
    OrbitalState Work;  // MO tables, the AO table store (handed back), the grid
    Molecule Mol;
    int Row = 0, GridLimit = 0, PointsPerAngstrom = 0, MeshCriterion = 25;
    std::string Isovalue, Thickness;
    bool Mesh = true;
    bool SemiEmpirical = false;
    int Threads = 0;  // workers of the grid code (0: one per core)
    // What Run left.
    Log Lines;
    bool Evaluated = false, Extracted = false;
    LobeSet Result;
    std::atomic<bool> Done{false};
    std::thread Worker;
    void Run();
    ~LobeRun() {
        if (Worker.joinable()) Worker.join();
    }
};

struct VecMOViewerForm {
    // The controls, as named on the window.
    ScrollBarCtl ScrollBar1{0, 1000, 0, true, {}};  // the orbital
    std::string Edit1;                              // its number
    std::string Label4;                             // "cf. HOMO: #" n
    std::string Edit5, Edit4;                       // symmetry, energy
    std::string Label6 = "Hartrees";
    ScrollBarCtl ScrollBar2{1, 1000, 6, true, {}};   // isosurface value
    std::string Edit2;
    int IsoScale = 1;  // the checked radio button: 1 "x 1", 2 "x 1/10", 3 "x 1/100"
    ScrollBarCtl ScrollBar3{1, 200, 100, true, {}};  // surface thickness
    std::string Edit3;
    bool CheckBox2 = false, CheckBox2Enabled = true;  // "Point Size = 2 at Mesh Nodes"
    bool CheckBox1 = false;                           // "Marbled surface"
    bool CheckBox3 = true, CheckBox3Enabled = true;   // "Mesh surface"
    ChoiceBox ComboBox2{{"2", "3", "4", "5"}, 0, true};                           // "Grid Limit"
    ChoiceBox ComboBox1{{"2", "4", "6", "8", "10", "12", "14", "16"}, 3, true};  // "Grid Points per Angstrom"
    ScrollBarCtl ScrollBar4{20, 30, 25, true, {}};  // "Mesh Criterion"
    std::string Edit6 = "2.5";
    bool Button1Enabled = true, Button3Enabled = false, Button4Enabled = false;
    // What the grey controls wait for: the mesh boxes for the marbled
    // surface to be off, the grid's point density (ComboBox1) for the run.
    static constexpr const char* MeshWhy = "Waits for \"Marbled surface\" to be unchecked.";
    static constexpr const char* RunWhy = "Waits for the lobe calculation under way to end.";
    bool Closed = false;
    std::unique_ptr<LobeRun> Running;

    // Handlers. A bar moved by the user runs its change handler when the
    // position changed.
    void MoveScrollBar1(Session& s, int position);
    void MoveScrollBar2(int position);
    void MoveScrollBar3(int position);
    void MoveScrollBar4(int position);
    void ScrollBar1Change(Session& s);
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void ChooseIsoScale(int radio);  // no action of its own
    void CheckBox1Click(Session& s, bool checked);
    void CheckBox2Click(Session& s, bool checked);
    void CheckBox3Click(Session& s, bool checked);
    // "Calculate MO Lobe and Show", whole or in its three steps.
    void Button1Click(Session& s);
    bool BeginLobeRun(Session& s);
    // BeginLobeRun, then the run on a worker thread; false when a run is
    // under way already.
    bool StartLobeRun(Session& s);
    bool RunFinished() const { return Running && Running->Done.load(); }
    void FinishLobeRun(Session& s);
    // Waits for a run under way and takes its result.
    void WaitForRun(Session& s);
    // "Calculate Electron Density with Semiempirical MO" on the grid of the
    // last lobe run, and "Save calculated ElDens to 'CalcElDens.txt'", which
    // is enabled only once this window has computed a density.
    void Button3Click(Session& s);
    void Button4Click(Session& s);
    bool DensityComputed = false;
    // While grey, what "Calculate MO Lobe and Show" and the two density
    // buttons wait for ("" while enabled).
    const char* LobeWhy() const;
    const char* DensityWhy(const Session& s) const;
    const char* SaveDensityWhy() const;
    // "Close" and the close box.
    void Button2Click(Session& s);
    void FormClose(Session& s);
};

// The menu item's opener: creates and pre-fills the form (kept when open).
VecMOViewerForm& OpenVecMOViewer(Session& s);
VecMOViewerForm* HeldVecMOViewer(Session& s);
// Closes the form (its close handler, after any run) and frees it.
void ReleaseVecMOViewer(Session& s);

}  // namespace vx
