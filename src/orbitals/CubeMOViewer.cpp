#include "orbitals/CubeMOViewer.h"

#include <algorithm>
#include <utility>

#include "common/Text.h"
#include "session/Session.h"

namespace vx {

namespace {

void Repaint(Session& s) { s.FormPaint(); }

constexpr const char* kStaleSet =
    "$CUBE/Molecular Orbital Viewer: the cube orbitals were replaced by a later load; choose "
    "\"CUBE/Molecular Orbital Viewer\" again to show them.";

}  // namespace

void CubeLobeJob::Run() {
    ExtractCubeLobes(Grid, Params, [this] { return Mesh.load(); }, Result);
    Done = true;
}

bool CubeOrbitalEnergy(const Session& s, int number, std::string& energy, std::string& symmetry) {
    const OrbitalState& o = s.Orbitals;
    const size_t listed = std::min(o.CubeMOEnergyCount, o.MOEnergy.size());
    if (listed < o.CubeMOIndex.size()) return false;
    const long long k = number;
    const long long at = (o.MOIsUHF && k < 0) ? (long long)(listed / 2) - k - 1 : k - 1;
    if (at < 0 || size_t(at) >= listed || size_t(at) >= o.MOSymmetry.size()) return false;
    energy = FloatToStr(o.MOEnergy[size_t(at)]);
    symmetry = o.MOSymmetry[size_t(at)];
    return true;
}

bool CubeMOViewer::SameCubeSet(const Session& s) const {
    const OrbitalState& o = s.Orbitals;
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
    const double scale = Scale == IsoScale::Tenth ? 10000.0 : Scale == IsoScale::Hundredth ? 100000.0 : 1000.0;
    Edit1 = FloatToStr(ScrollBar1.Position / scale);
}
void CubeMOViewer::ScrollBar2Change() { Edit2 = FloatToStr(ScrollBar2.Position / 1000.0); }
void CubeMOViewer::ScrollBar3Change() { Edit5 = FloatToStr(ScrollBar3.Position / 10.0); }
void CubeMOViewer::ChooseScale(IsoScale scale) { Scale = scale; }

void CubeMOViewer::ComboBox1Change(Session& s, int index) {
    if (index < 0 || size_t(index) >= ComboBox1.size()) return;
    ComboBox1Index = index;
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
    sc.MultiMOTargetWindow = 0;
    sc.MultiMOOpen.fill(false);  // the thumbnails close
    std::string why;
    CubeLobeParams p;
    if (!SameCubeSet(s)) {
        s.log.Add(kStaleSet);
        return false;
    }
    if (!ReadCubeLobeParams(s.Orbitals, Edit1, Edit2, ComboBox1Index, Edit5, p, why)) {
        s.log.Add("$CUBE/Molecular Orbital Viewer: " + why);
        return false;
    }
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
    if (Running->Worker.joinable()) Running->Worker.join();
    std::unique_ptr<CubeLobeJob> job = std::move(Running);
    const bool thin = StoreCubeLobes(std::move(job->Result), 0, s.Scene);
    if (thin) s.prompt().Message(kMeshTooThinMessage);
    s.Menu.SetEnabled("CrossSectionController1", true);
    s.Orbitals.CrossSectionMO = job->Params.Column;
    Button1Enabled = Button3Enabled = true;
    Repaint(s);
}

bool CubeMOViewer::StartCubeRun(Session& s) {
    if (!BeginCubeRun(s)) return false;
    CubeLobeJob* job = Running.get();
    job->Worker = std::thread([job] { job->Run(); });
    return true;
}

void CubeMOViewer::Button1Click(Session& s) {
    if (!BeginCubeRun(s)) return;
    Running->Run();
    FinishCubeRun(s);
}

void CubeMOViewer::WaitForRun(Session& s) {
    if (Running) FinishCubeRun(s);
}

// ---- closing --------------------------------------------------------------------

void CubeMOViewer::Button2Click(Session& s) {
    WaitForRun(s);
    SceneState& sc = s.Scene;
    sc.ShowMOLobes = sc.ShowMesh = sc.ShowLobeMinus = sc.ShowLobePlus = false;
    s.Menu.SetEnabled("MOProperties", false);
    if (!Stale) s.Menu.SetEnabled("CUBEMOViewer1", true);
    Repaint(s);
    FormClose(s);
}

void CubeMOViewer::FormClose(Session& s) {
    if (Closed) return;
    WaitForRun(s);
    s.Scene.MultiMOOpen.fill(false);
    s.Scene.ShowMOLobes = false;
    s.Menu.SetEnabled("MOProperties", false);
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
    std::shared_ptr<CubeMOViewer> held = s.Orbitals.Viewer31;
    if (!held) return;
    if (!held->Closed) held->FormClose(s);
    s.Orbitals.Viewer31.reset();
}

void CubeMOViewerModelReplaced(Session& s) {
    CubeMOViewer* f = HeldCubeMOViewer(s);
    if (f && !f->Closed) {
        f->WaitForRun(s);
        f->Stale = true;
    }
    s.Scene.ShowMOLobes = false;
}

}  // namespace vx
