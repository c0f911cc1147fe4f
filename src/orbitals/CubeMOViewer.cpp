/*
 * Runs the form that extracts the lobes of cube orbitals and shows them, singly or slot by slot in
 * a multi display. A run passes from its checks, which leave a job in Running, through
 * CubeLobeJob::Run to FinishCubeRun, which empties Running and stores the result in the scene.
 * While Multi is set, FinishCubeRun hands on to FinishMultiSlot, which puts the next slot's job
 * into Running until the run ends. The form also keeps its own copy of the cube set's orbital
 * numbers and geometry, and SameCubeSet compares it with the session before a run or an energy
 * look-up.
 */
#include "orbitals/CubeMOViewer.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "common/Prompts.h"
#include "common/ScrollBarCtl.h"
#include "common/Text.h"
#include "orbitals/MultiMODisplay.h"
#include "session/Session.h"

namespace vx {

namespace {

void Repaint(Session& s) { s.FormPaint(); }

constexpr const char* kStaleSet =
    "$CUBE/Molecular Orbital Viewer: the cube orbitals were replaced by a later load; choose "
    "\"CUBE/Molecular Orbital Viewer\" again to show them.";

}  // namespace

void CubeLobeJob::Run() {
    // The mesh choice is passed as a callable, not a value, so a click on the check box during the
    // scan still counts.
    ExtractCubeLobes(Grid, Params, [this] { return Mesh.load(); }, Result);
    // Set last: RunFinished polls this flag from another thread, and Result must be complete by
    // the time it reads true.
    Done = true;
}

bool CubeOrbitalEnergy(const Session& s, int number, std::string& energy, std::string& symmetry) {
    const OrbitalState& o = s.Orbitals;
    const size_t listed = std::min(o.CubeMOEnergyCount, o.MOEnergy.size());
    // A list shorter than the cube set is refused as a whole, even for a number it could hold.
    if (listed < o.CubeMOIndex.size()) return false;
    const long long k = number;
    // Numbers count from 1, and with UHF the second half of the list holds the beta orbitals. With
    // 10 entries, number 3 gives index 2 and number -2 gives 5 + 2 - 1 = 6, the second beta entry.
    // Number 0, or a negative number without UHF, gives a negative index and is refused below.
    const long long at = (o.MOIsUHF && k < 0) ? (long long)(listed / 2) - k - 1 : k - 1;
    if (at < 0 || size_t(at) >= listed || size_t(at) >= o.MOSymmetry.size()) return false;
    energy = FloatToStr(o.MOEnergy[size_t(at)]);
    symmetry = o.MOSymmetry[size_t(at)];
    return true;
}

bool CubeMOViewer::SameCubeSet(const Session& s) const {
    const OrbitalState& o = s.Orbitals;
    // The doubles are compared exactly, which works because OpenCubeMOViewer copied them from
    // these same fields without arithmetic.
    return !Stale && o.CubeMOIndex == Index && o.CubeNX == NX && o.CubeNY == NY && o.CubeNZ == NZ &&
           o.CubeOriginX == Origin[0] && o.CubeOriginY == Origin[1] && o.CubeOriginZ == Origin[2] &&
           o.CubeStepX == Step[0] && o.CubeStepY == Step[1] && o.CubeStepZ == Step[2];
}

// ---- bars and boxes -------------------------------------------------------------

void CubeMOViewer::MoveScrollBar1(int position) {
    if (ScrollBar1.SetPosition(position)) ScrollBar1Change();
}
void CubeMOViewer::MoveScrollBar2(int position) {
    if (ScrollBar2.SetPosition(position)) ScrollBar2Change();
}
void CubeMOViewer::MoveScrollBar3(int position) {
    if (ScrollBar3.SetPosition(position)) ScrollBar3Change();
}

void CubeMOViewer::ScrollBar1Change() {
    // At position 60 the three scales give 0.06, 0.006 and 0.0006; the middle one matches the
    // opening text of Edit1.
    const double scale = Scale == IsoScale::Tenth ? 10000.0 : Scale == IsoScale::Hundredth ? 100000.0 : 1000.0;
    Edit1 = FloatToStr(ScrollBar1.Position / scale);
}
void CubeMOViewer::ScrollBar2Change() { Edit2 = FloatToStr(ScrollBar2.Position / 1000.0); }
void CubeMOViewer::ScrollBar3Change() { Edit5 = FloatToStr(ScrollBar3.Position / 10.0); }
// Edit1 keeps its text here; the new divisor takes effect at the next ScrollBar1Change.
void CubeMOViewer::ChooseScale(IsoScale scale) { Scale = scale; }

void CubeMOViewer::ComboBox1Change(Session& s, int index) {
    if (index < 0 || size_t(index) >= ComboBox1.size()) return;
    ComboBox1Index = index;
    // The choice itself is kept even when the cube set has changed; only the energy and symmetry
    // look-up is left out, as the numbers would belong to another set.
    if (!SameCubeSet(s)) return;
    std::string energy, symmetry;
    if (CubeOrbitalEnergy(s, s.Orbitals.CubeMOIndex[size_t(index)], energy, symmetry)) {
        Edit3 = std::move(energy);
        Edit4 = std::move(symmetry);
    }
}

void CubeMOViewer::CheckBox1Click(Session& s, bool checked) {
    CheckBox1 = checked;
    s.Scene.ShowLobeMinus = checked;  // the point size 2
    Repaint(s);
}

void CubeMOViewer::CheckBox2Click(Session& s, bool checked) {
    CheckBox2 = checked;
    s.Scene.ShowLobePlus = checked;  // the marbled lobes
    // Only the enabled flags change. The two boxes keep their checks and scene flags, so
    // unchecking this one gives the earlier choice back.
    CheckBox1Enabled = CheckBox3Enabled = !checked;
    Repaint(s);
}

void CubeMOViewer::CheckBox3Click(Session& s, bool checked) {
    CheckBox3 = checked;
    if (Running) Running->Mesh = checked;  // a scan under way reads it when it ends
    s.Scene.ShowMesh = checked;
    Repaint(s);
}

void CubeMOViewer::CheckBox4Click(bool checked) {
    CheckBox4 = checked;
    PicturesEnabled = checked;
}

// ---- the extraction -------------------------------------------------------------

bool CubeMOViewer::BeginCubeRun(Session& s) {
    if (Running) return false;  // one run at a time
    SceneState& sc = s.Scene;
    // Zero means no slot, like the 0 FinishCubeRun passes for a single run; slots count from 1.
    // This and the closing of the multi display come before the checks, so they also happen when
    // the run is then refused.
    sc.MultiMOTargetWindow = 0;
    CloseMultiDisplay(s);
    std::string why;
    CubeLobeParams p;
    // Checked before the inputs are read, because ComboBox1Index is a position in the set the list
    // was filled from.
    if (!SameCubeSet(s)) {
        s.log.Add(kStaleSet);
        return false;
    }
    if (!ReadCubeLobeParams(s.Orbitals, Edit1, Edit2, ComboBox1Index, Edit5, p, why)) {
        s.log.Add("$CUBE/Molecular Orbital Viewer: " + why);
        return false;
    }
    // The bars follow the values taken.
    FollowTakenText(ScrollBar2, Edit2, {1 / 1000.0});
    // The factor is the value of one bar step, the inverse of the divisor in the bar's change
    // handler: 0.4 in Edit5 corresponds to position 4.
    FollowTakenText(ScrollBar3, Edit5, {1 / 10.0});
    // Disabled only after the last check, so a refused run leaves both buttons usable.
    Button1Enabled = Button3Enabled = false;
    auto job = std::make_unique<CubeLobeJob>();
    job->Grid = TakeCubeColumn(s.Orbitals, size_t(p.Column));
    job->Params = p;
    job->Mesh = CheckBox3;
    Running = std::move(job);
    return true;
}

void CubeMOViewer::FinishCubeRun(Session& s) {
    if (!Running) return;
    // Covers three cases: a worker is joined, a job already run by Button1Click has Done set and
    // is not run again, and an unstarted job, as in an unthreaded multi run, is run here.
    if (Running->Worker.joinable()) Running->Worker.join();
    else if (!Running->Done) Running->Run();
    // Taken out of Running first, because FinishMultiSlot may put the next slot's job there before
    // this function returns.
    std::unique_ptr<CubeLobeJob> job = std::move(Running);
    const bool thin = StoreCubeLobes(std::move(job->Result), Multi ? Multi->Slot : 0, s.Scene);
    if (thin) s.prompt().Message(kMeshTooThinMessage);
    // The buttons stay disabled on this path; EndMultiRun enables them after the last slot or a
    // failure.
    if (Multi) {
        FinishMultiSlot(s);
        return;
    }
    s.Menu.SetEnabled("CrossSectionController1", true);
    s.Orbitals.CrossSectionMO = job->Params.Column;
    Button1Enabled = Button3Enabled = true;
    Repaint(s);
}

bool CubeMOViewer::StartCubeRun(Session& s) {
    if (!BeginCubeRun(s)) return false;
    CubeLobeJob* job = Running.get();
    // The worker holds a plain pointer. The job lives on the heap, so its address stays the same
    // when the unique_ptr is moved, and its destructor joins the thread before the fields go.
    job->Worker = std::thread([job] { job->Run(); });
    return true;
}

void CubeMOViewer::Button1Click(Session& s) {
    if (!BeginCubeRun(s)) return;
    Running->Run();
    FinishCubeRun(s);
}

// A loop, not a single call, because finishing one slot of a multi run starts the next. It ends
// because Slot rises each time until it reaches Slots or a slot fails.
void CubeMOViewer::WaitForRun(Session& s) {
    // A multi display run goes on to its end.
    while (Running) FinishCubeRun(s);
}

// ---- the multi display ------------------------------------------------------------

bool CubeMOViewer::BeginMultiRun(Session& s, bool threaded) {
    if (Running || ComboBox1.empty()) return false;
    if (!SameCubeSet(s)) {
        s.log.Add(kStaleSet);
        return false;
    }
    std::string why;
    CubeLobeParams p;
    // A trial read with the first list item, so that a bad text is reported before any thumbnail
    // is closed. Each slot reads the texts again with its own index.
    if (!ReadCubeLobeParams(s.Orbitals, Edit1, Edit2, 0, Edit5, p, why)) {
        s.log.Add("$CUBE/Molecular Orbital Viewer: " + why);
        return false;
    }
    auto run = std::make_unique<MultiMORun>();
    run->Threaded = threaded;
    if (CheckBox4 && !MultiMOBaseName(Edit6, run->Base)) {
        s.prompt().Message(BadBaseNameMessage(Edit6));
        return false;
    }
    UpdatePositionSize(s);
    CloseMultiDisplay(s);
    run->Png = RadioButton4;
    if (CheckBox4) {
        run->Save = true;
        run->Folder = Edit7;
        s.Anim.CaptureBaseName = Edit7;
        // Only the last level is made; an existing folder is used.
        std::error_code ec;
        std::filesystem::create_directory(Edit7, ec);
        // The error code of create_directory is not consulted; this test decides, and it accepts a
        // folder that was already there and refuses one whose parent is missing.
        if (!std::filesystem::is_directory(Edit7, ec)) {
            s.prompt().Message("Cannot make the folder " + Edit7);
            return false;
        }
    }
    // The smaller count wins, so a list of 7 items fills 7 slots. This also keeps the index k - 1
    // inside ComboBox1 in FinishMultiSlot.
    run->Slots = int(std::min(ComboBox1.size(), size_t(kMultiMOSlots)));
    // Must be in place before BeginMultiSlot, which counts Multi->Slot up from 0 to reach slot 1.
    Multi = std::move(run);
    Button1Enabled = Button3Enabled = false;
    return BeginMultiSlot(s);
}

bool CubeMOViewer::BeginMultiSlot(Session& s) {
    const int k = ++Multi->Slot;
    ComboBox1Index = k - 1;  // the change handler does not run
    s.Scene.MultiMOTargetWindow = k;
    std::string why;
    CubeLobeParams p;
    // The texts are read anew for each slot, so an edit made during a threaded run applies from
    // the next slot on.
    if (!SameCubeSet(s) || !ReadCubeLobeParams(s.Orbitals, Edit1, Edit2, k - 1, Edit5, p, why)) {
        // An empty reason means the cube set differed, since the || then skips ReadCubeLobeParams.
        s.log.Add(why.empty() ? std::string(kStaleSet) : "$CUBE/Molecular Orbital Viewer: " + why);
        EndMultiRun();
        return false;
    }
    auto job = std::make_unique<CubeLobeJob>();
    job->Grid = TakeCubeColumn(s.Orbitals, size_t(p.Column));
    job->Params = p;
    job->Mesh = CheckBox3;
    Running = std::move(job);
    // Without a worker the job stays unrun in Running, and FinishCubeRun extracts it on the
    // calling thread.
    if (Multi->Threaded) {
        CubeLobeJob* j = Running.get();
        j->Worker = std::thread([j] { j->Run(); });
    }
    return true;
}

void CubeMOViewer::FinishMultiSlot(Session& s) {
    MultiMORun& run = *Multi;
    const int k = run.Slot;
    const std::string& item = ComboBox1[size_t(k - 1)];
    // Repainted before the picture is saved, so that the saved frame shows this slot's lobes.
    Repaint(s);
    if (run.Save) {
        const std::string file = MultiMOPictureFile(run.Folder, run.Base, item, run.Png);
        if (s.windows().SaveViewFrame(file, run.Png) != WindowService::FrameSave::Saved) {
            // The thumbnails opened so far stay.
            EndMultiRun();
            // EndMultiRun has destroyed the object behind run, so only locals such as file may be
            // used from here on.
            s.prompt().Message("Cannot write " + file);
            return;
        }
    }
    MOThumbnail& t = s.Orbitals.MultiMOThumbs[size_t(k - 1)];
    t.Caption = Edit6 + item;
    t.Place = s.Orbitals.MultiMOPlacement[size_t(k - 1)];
    ++t.Generation;
    s.Scene.MultiMOOpen[size_t(k - 1)] = true;
    s.ShowForm(ThumbnailFormName(k));
    // The result can be ignored, because BeginMultiSlot ends the run itself when it fails.
    if (k < run.Slots) BeginMultiSlot(s);
    else EndMultiRun();
}

void CubeMOViewer::EndMultiRun() {
    // With Multi gone, FinishCubeRun treats the next job as a single run again.
    Multi.reset();
    Button1Enabled = Button3Enabled = true;
}

void CubeMOViewer::Button3Click(Session& s) {
    if (!BeginMultiRun(s, false)) return;
    WaitForRun(s);
}

// ---- closing --------------------------------------------------------------------

void CubeMOViewer::Button2Click(Session& s) {
    // Finishing a run writes to the scene, so it has to happen before the flags below are cleared.
    WaitForRun(s);
    SceneState& sc = s.Scene;
    // The button clears all four display flags; FormClose on its own clears only ShowMOLobes.
    sc.ShowMOLobes = sc.ShowMesh = sc.ShowLobeMinus = sc.ShowLobePlus = false;
    if (!Stale) s.Menu.SetEnabled("CUBEMOViewer1", true);
    Repaint(s);
    FormClose(s);
}

void CubeMOViewer::FormClose(Session& s) {
    if (Closed) return;
    WaitForRun(s);
    SavePositionSize(s);
    CloseMultiDisplay(s);
    s.Scene.ShowMOLobes = false;
    // After a load the item is the load's to set: its cube set may be gone.
    if (!Stale) s.Menu.SetEnabled("CUBEMOViewer1", true);
    Closed = true;
    Repaint(s);
}

// ---- opening and release --------------------------------------------------------

CubeMOViewer* HeldCubeMOViewer(Session& s) { return s.Orbitals.Viewer31.get(); }

CubeMOViewer& OpenCubeMOViewer(Session& s) {
    OrbitalState& o = s.Orbitals;
    if (o.Viewer31 && !o.Viewer31->Closed && !o.Viewer31->Stale) return *o.Viewer31;
    if (o.Viewer31) o.Viewer31->WaitForRun(s);
    auto f = std::make_shared<CubeMOViewer>();
    MultiMOFormCreate(s, *f);
    if (o.Form31) {
        const CubeMOViewerForm& v = *o.Form31;
        f->ComboBox1 = v.ComboBox1;
        f->ComboBox1Index = v.ComboBox1Index;
        f->Edit3 = v.Edit3;
        f->Edit4 = v.Edit4;
        f->Label6 = v.Label6;
        f->ScrollBar1.Position = v.ScrollBar1;
        f->Edit1 = v.Edit1;
        f->ScrollBar2.Position = v.ScrollBar2;
        f->Edit2 = v.Edit2;
        f->RadioButton4 = v.RadioButton4;
        f->RadioButton5 = v.RadioButton5;
    }
    // From here to Step is the copy that SameCubeSet later compares with the session.
    f->Index = o.CubeMOIndex;
    f->NX = o.CubeNX;
    f->NY = o.CubeNY;
    f->NZ = o.CubeNZ;
    f->Origin[0] = o.CubeOriginX;
    f->Origin[1] = o.CubeOriginY;
    f->Origin[2] = o.CubeOriginZ;
    f->Step[0] = o.CubeStepX;
    f->Step[1] = o.CubeStepY;
    f->Step[2] = o.CubeStepZ;
    // The list shows the orbitals of this set only (opening values of an
    // earlier set give way).
    std::vector<std::string> items;
    for (int n : o.CubeMOIndex) items.push_back(IntToStr(n));
    // When the opening list matches the set, its selection, energy and symmetry are kept.
    // Otherwise the selection goes to the first item, or to -1 for an empty set.
    if (f->ComboBox1 != items) {
        f->ComboBox1 = std::move(items);
        f->ComboBox1Index = f->ComboBox1.empty() ? -1 : 0;
        f->Edit3 = "Not available";
        f->Edit4 = "---";
    }
    o.Viewer31 = std::move(f);
    return *o.Viewer31;
}

void ReleaseCubeMOViewer(Session& s) {
    // This second owner keeps the form alive through FormClose and until the function returns,
    // even after Viewer31 is reset.
    std::shared_ptr<CubeMOViewer> held = s.Orbitals.Viewer31;
    if (!held) return;
    if (!held->Closed) held->FormClose(s);
    s.Orbitals.Viewer31.reset();
}

void CubeMOViewerModelReplaced(Session& s) {
    CubeMOViewer* f = HeldCubeMOViewer(s);
    if (f && !f->Closed) {
        // Must come before Stale is set: SameCubeSet fails on a stale form, which would end a
        // multi run at its next slot. A run finished later would also store its lobes after
        // ShowMOLobes is cleared below.
        f->WaitForRun(s);
        f->Stale = true;
    }
    s.Scene.ShowMOLobes = false;
}

}  // namespace vx
