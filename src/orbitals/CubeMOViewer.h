#pragma once
// "$CUBE/Molecular Orbital Viewer" (TForm31): shows one orbital of the loaded
// cube set (CubeMOIndex, CubeMOGrid) as lobes in the main view, with its
// energy and symmetry and the lobe display options. The opener
// (CUBEMOViewer1Click) leaves the opening values in s.Orbitals.Form31;
// OpenCubeMOViewer builds the form from them, held in s.Orbitals.Viewer31.
//
// "Calculate MO Lobe and Show" runs in three steps so the window can keep
// the extraction off its thread: BeginCubeRun (on the caller's thread: the
// inputs read in order, the chosen orbital copied out of the cube set, the
// buttons disabled), CubeLobeJob::Run (anywhere; touches nothing shared and
// reads "Mesh surface" after the scan), FinishCubeRun (on the caller's
// thread: the lobes stored, the buttons enabled, the main view redrawn).
// Closing the form and loading a structure wait for a run.
//
// "Calculate All MO Lobes and Show in Multi Display" (the multi display,
// orbitals/MultiMODisplay.h) is a run of up to twenty such extractions, one
// per slot: BeginMultiRun starts it with slot 1, and FinishCubeRun takes each
// slot's result (stored, repainted, pictured, its thumbnail opened) and
// starts the next slot, until the last or the first failure ends the run.
//
// The list items are the orbital numbers of the cube set the form opened
// on. A load that replaces the model marks the form stale: its extraction
// and energy look-ups then change nothing, so an orbital of one molecule is
// never drawn over another.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "orbitals/CubeMOLobes.h"
#include "render/DisplaySnapshot.h"

namespace vx {

struct Session;
struct CubeMOViewerForm;

// One extraction with its own copy of the orbital.
struct CubeLobeJob {
    CubeColumn Grid;
    CubeLobeParams Params;
    std::atomic<bool> Mesh{true};  // "Mesh surface" as it stands now
    CubeLobeResult Result;
    std::atomic<bool> Done{false};
    std::thread Worker;
    void Run();
    ~CubeLobeJob() {
        if (Worker.joinable()) Worker.join();
    }
};

// A multi display run under way.
struct MultiMORun {
    int Slot = 0;   // the slot being extracted (1..Slots)
    int Slots = 0;  // the slots this run fills: the list's first twenty items
    bool Threaded = false;  // each extraction on a worker thread
    bool Save = false, Png = true;
    std::string Folder, Base;
};

// The radio buttons of the isosurface bar's scale.
enum class IsoScale { One, Tenth, Hundredth };  // "x 1", "x 1/10", "x 1/100"

struct CubeMOViewer {
    // The controls, as named on the window.
    std::vector<std::string> ComboBox1;  // "MO #" (choice only)
    int ComboBox1Index = -1;
    std::string Edit3, Edit4;            // energy (Hartree), symmetry
    std::string Label6;                  // "cf. HOMO: #" n
    ScrollBarCtl ScrollBar1{0, 100, 60, true, {}};
    std::string Edit1 = "0.006";
    IsoScale Scale = IsoScale::Tenth;
    ScrollBarCtl ScrollBar2{0, 100, 3, true, {}};
    std::string Edit2 = "0.003";
    bool CheckBox1 = false, CheckBox1Enabled = true;  // "Point Size = 2 at Mesh Nodes"
    bool CheckBox3 = true, CheckBox3Enabled = true;   // "Mesh surface"
    bool CheckBox2 = false;                           // "Marbled surface "
    bool Button1Enabled = true, Button3Enabled = true;
    bool CheckBox4 = false;      // "Save All MO Lobes"
    bool PicturesEnabled = false;  // Label14, Edit6, Label16, Edit7, RadioButton4, RadioButton5
    // What the grey controls wait for.
    static constexpr const char* MeshWhy = "Waits for \"Marbled surface \" to be unchecked.";
    static constexpr const char* RunWhy = "Waits for the lobe calculation under way to end.";
    static constexpr const char* PicturesWhy = "Waits for \"Save All MO Lobes\" to be checked.";
    bool RadioButton4 = true, RadioButton5 = false;  // "As PNG", "As Bitmap"
    std::string Edit6 = "MO_", Edit7 = "Edit7";
    ScrollBarCtl ScrollBar3{2, 30, 4, true, {}};
    std::string Edit5 = "0.4";
    bool Closed = false;
    // A load replaced the model since the form opened.
    bool Stale = false;
    std::unique_ptr<CubeLobeJob> Running;
    std::unique_ptr<MultiMORun> Multi;
    // The model as the thumbnails draw it (orbitals/MultiMODisplay.h) and
    // the repaint it was taken at.
    DisplaySnapshot ThumbnailModel;
    int ThumbnailModelPaint = -1;

    // The cube set the list was filled from.
    std::vector<int> Index;
    int NX = 0, NY = 0, NZ = 0;
    double Origin[3] = {}, Step[3] = {};
    bool SameCubeSet(const Session& s) const;

    // Handlers; a bar moved by the user runs its change handler when its
    // position changed.
    void MoveScrollBar1(int position);
    void MoveScrollBar2(int position);
    void MoveScrollBar3(int position);
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ChooseScale(IsoScale scale);  // no action of its own
    void ComboBox1Change(Session& s, int index);
    void CheckBox1Click(Session& s, bool checked);
    void CheckBox2Click(Session& s, bool checked);
    void CheckBox3Click(Session& s, bool checked);
    void CheckBox4Click(bool checked);
    // "Calculate MO Lobe and Show", whole or in its three steps.
    void Button1Click(Session& s);
    bool BeginCubeRun(Session& s);
    bool StartCubeRun(Session& s);  // BeginCubeRun, then Run on a worker
    bool RunFinished() const { return Running && Running->Done.load(); }
    void FinishCubeRun(Session& s);
    void WaitForRun(Session& s);
    // "Calculate All MO Lobes and Show in Multi Display", whole on the
    // calling thread, or started with each extraction on a worker (the
    // window then calls FinishCubeRun whenever RunFinished). An empty list
    // does nothing; a refused base name, a text that is not a number or a
    // folder that cannot be made changes nothing further.
    void Button3Click(Session& s);
    bool BeginMultiRun(Session& s, bool threaded);

private:
    bool BeginMultiSlot(Session& s);
    void FinishMultiSlot(Session& s);
    void EndMultiRun();

public:
    // "Close" and the close box.
    void Button2Click(Session& s);
    void FormClose(Session& s);
};

// The energy and symmetry of cube orbital `number` (negative: beta), from
// the energy list read with the cube set; false when the list does not
// hold it.
bool CubeOrbitalEnergy(const Session& s, int number, std::string& energy, std::string& symmetry);

// Builds the form from the opening values in s.Orbitals.Form31 (an open,
// current form is kept; a stale one is replaced).
CubeMOViewer& OpenCubeMOViewer(Session& s);
CubeMOViewer* HeldCubeMOViewer(Session& s);
// Closes the form (its close handler, after any run) and frees it.
void ReleaseCubeMOViewer(Session& s);
// What a load that replaces the model does to an open form.
void CubeMOViewerModelReplaced(Session& s);

}  // namespace vx
