/*
 * Backs the window that picks a vibration, builds its frames and plays or steps them. Moving a
 * scroll bar only updates boxes and greys the start button; Button3Click builds the frames and
 * enables the playback controls. The start and stop buttons then set CurrentFrame and
 * MultiFrameMode in the session and ask for a repaint. The image series and the spectrum window
 * each grey their button until their close handler runs. FormClose resets the shared playback
 * flags and menu items, and its body runs once however it is reached.
 */
#include "results/viewers/NormalModeViewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "edit/EditModes.h"
#include "render/Capture.h"
#include "results/viewers/NormalModeFrames.h"
#include "results/viewers/IrRamanPlot.h"
#include "session/Session.h"

namespace vx {

namespace {

// A table's entry for the mode, or nothing when the table is empty (the box
// keeps its text) or holds no such entry. An entry that the output could not
// print (NaN) is not available.
bool EntryText(const std::vector<double>& table, size_t i, std::string& box) {
    if (table.empty() || i >= table.size()) return false;
    box = std::isnan(table[i]) ? "not available" : FloatToStr(table[i]);
    return true;
}

std::string PathWithoutExtension(const std::string& path) {
    if (path.empty()) return path;
    const std::filesystem::path p(path);
    // Only the last extension goes: "run/water.opt.log" becomes "run/water.opt".
    return (p.parent_path() / p.stem()).string();
}

}  // namespace

NormalModeViewerForm::NormalModeViewerForm(Session& s) : s_(s) {}
NormalModeViewerForm::~NormalModeViewerForm() = default;

void NormalModeViewerForm::ShowMode(int mode, bool opening) {
    const VibrationTables& v = s_.Vib;
    const size_t i = size_t(std::max(mode - 1, 0));
    // EntryText leaves a box alone when its table is empty, so this text survives the next call.
    // The later boxes get their placeholder the other way round, after a failed lookup, and only
    // on opening; afterwards a missing entry keeps the old text.
    if (opening && v.VibFrequency.empty()) Edit3 = "No data";
    EntryText(v.VibFrequency, i, Edit3);
    EntryText(v.VibIRIntensity, i, Edit4);
    if (!EntryText(v.VibRamanActivity, i, Edit5) && opening) Edit5 = "not available";
    if (!EntryText(v.VibRotatoryStrength, i, Edit7) && opening) Edit7 = "not available";
}

void NormalModeViewerForm::Open() {
    ResetEditButtons(s_);
    DisableEditButtons(s_);
    const VibrationTables& v = s_.Vib;
    // At least 1 even without modes, since the clamp in ScrollBar1Change needs an upper bound not
    // below its lower one.
    ScrollBar1Max = std::max(int(v.VibFrequency.size()), 1);
    ScrollBar1 = 1;
    Edit1 = "1";
    ScrollBar2 = 7;
    Edit2 = "15";
    ShowMode(1, true);
    Button5Enabled = !v.VibFrequency.empty() && !v.VibIRIntensity.empty();
    if (v.VibModesFromGaussianMopac) {
        Label7 = kOutputIRUnit;
        Label9 = kModesExcluded;
    }
    FrameState& f = s_.Frames;
    // Agrees with the starting position 10 of ScrollBar3, which stands for 10 / 10.
    f.VibAmplitude = 1.0;
    f.StopFrameByFrame = false;
    f.NormalModeViewerOpen = true;
    s_.Menu.SetEnabled("NormalModeViewer1", false);
    s_.Menu.SetEnabled("LoadMOPACOutputforNormalModeVib1", false);
}

void NormalModeViewerForm::ScrollBar1Change(int position) {
    ScrollBar1 = std::clamp(position, 1, ScrollBar1Max);
    Edit1 = std::to_string(ScrollBar1);
    ShowMode(ScrollBar1, false);
    // The kept frames still belong to the mode last built, so starting has to wait for
    // Button3Click.
    Button1Enabled = false;
    Button1Why = kStartWaitsForFrames;
}

void NormalModeViewerForm::ScrollBar2Change(int position) {
    ScrollBar2 = std::clamp(position, 2, 200);
    // The count is always odd, which gives the cycle a middle frame: position 7 makes 15 frames,
    // with index 7 in the middle. The range 2 to 200 allows 5 to 401 frames.
    Edit2 = std::to_string(2 * ScrollBar2 + 1);
    Button1Enabled = false;
    Button1Why = kStartWaitsForFrames;
}

void NormalModeViewerForm::ScrollBar3Change(int position) {
    ScrollBar3 = std::clamp(position, 1, 100);
    // The factor reaches the session at once, while mode and frame count stay in the form until
    // Button3Click. Position 15 gives 1.5.
    s_.Frames.VibAmplitude = ScrollBar3 / 10.0;
    Edit6 = FloatToStr(s_.Frames.VibAmplitude);
    Button1Enabled = false;
    Button1Why = kStartWaitsForFrames;
}

void NormalModeViewerForm::Button3Click() {
    FrameState& f = s_.Frames;
    const int mode = f.VibModeIndex, frames = f.NumFrames;
    // MakeAnimationFrames reads mode and count from the session, so both must be stored before the
    // call; the old pair is held for the case that it refuses.
    f.VibModeIndex = ScrollBar1;
    f.NumFrames = 2 * ScrollBar2 + 1;
    std::string why;
    if (!MakeAnimationFrames(s_, why)) {
        // The frames on show, if any, stay with their own mode and count.
        f.VibModeIndex = mode;
        f.NumFrames = frames;
        s_.prompt().Message(why);
        return;
    }
    Button1Enabled = Button2Enabled = CheckBox2Enabled = Button6Enabled = true;
    Button1Why.clear();
    f.CurrentFrame = 0;
    f.VibCaptureMode = false;
    // Remembers the mode that was built, because ScrollBar1 may move on afterwards; the image
    // series names its folder by this box.
    Edit10 = std::to_string(f.VibModeIndex);
    s_.FormPaint();
}

void NormalModeViewerForm::Button1Click() {
    if (!Button1Enabled) return;
    FrameState& f = s_.Frames;
    if (CheckBox1) {
        AdvanceAnimationFrame(f);
        Edit8 = std::to_string(f.CurrentFrame + 1);
        // Position relative to the middle frame: with 15 frames, (15 + 1) / 2 is 8, so index 7
        // shows 0, index 0 shows -7 and index 14 shows 7.
        Edit9 = std::to_string(f.CurrentFrame - (f.NumFrames + 1) / 2 + 1);
    } else {
        // In a cycle of 2 x ScrollBar2 + 1 frames this index is the middle one, the rest geometry,
        // so continuous play starts from there.
        f.CurrentFrame = ScrollBar2;
    }
    f.MultiFrameMode = true;
    s_.FormPaint();
}

void NormalModeViewerForm::Button2Click() {
    if (!Button2Enabled) return;
    s_.Frames.CurrentFrame = ScrollBar2;
    s_.Frames.MultiFrameMode = false;
    s_.FormPaint();
}

void NormalModeViewerForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    s_.Frames.StopFrameByFrame = checked;
}

void NormalModeViewerForm::CheckBox2Click(bool checked) {
    CheckBox2 = checked;
    s_.Scene.ShowVibVectors = checked;
    s_.FormPaint();
}

void NormalModeViewerForm::Button5Click() {
    if (!Button5Enabled || Form28) return;
    Form28 = std::make_unique<SpectrumForm>(s_);
    Form28->FormCreate();
    Form28->SetUpByData();
    Button5Enabled = false;
}

void NormalModeViewerForm::SpectrumClosed() {
    Form28.reset();
    // Worked out again from the tables, by the same condition as in Open.
    Button5Enabled = !s_.Vib.VibFrequency.empty() && !s_.Vib.VibIRIntensity.empty();
}

const char* NormalModeViewerForm::CaptureWhy() const {
    if (Button6Enabled) return "";
    // The button is grey for one of two reasons, and the series flag tells them apart.
    return s_.Anim.CaptureVibSeries ? kStartWaitsForSeries : kWaitsForFrames;
}

const char* NormalModeViewerForm::SpectrumWhy() const {
    if (Button5Enabled) return "";
    return Form28 ? kSpectrumWaitsForClose : kSpectrumWaitsForIntensities;
}

void NormalModeViewerForm::Button6Click() {
    if (!Button6Enabled) return;
    AnimationState& a = s_.Anim;
    a.CaptureVibSeries = true;
    CaptureForm& c = OpenCaptureForSeries(s_);
    c.Button1Caption = "Capture Frame No.0";
    // The folder is named after the model's file and the mode of the frames.
    c.Edit1 = PathWithoutExtension(s_.Load.CurrentFileName) + "_Mode-" + Edit10;
    // The callback holds a bare pointer to this form, so FormClose has to clear it.
    a.VibCaptureClosed = [this] { CaptureClosed(); };
    a.CaptureCounter = 0;
    Button6Enabled = false;
    Button1Enabled = false;
    Button1Why = kStartWaitsForSeries;
    s_.Menu.SetEnabled("ShowCaptureScreenButton1", false);
    // The series runs in single-step mode; CaptureClosed switches it off again.
    CheckBox1Click(true);
    FrameState& f = s_.Frames;
    f.MultiFrameMode = true;
    f.CurrentFrame = 0;
    f.VibCaptureMode = false;
    s_.ShowForm("Form47");
}

void NormalModeViewerForm::CaptureClosed() {
    Button1Enabled = true;
    Button1Why.clear();
    Button6Enabled = true;
    CheckBox1Click(false);
}

void NormalModeViewerForm::Button4Click() {
    EnableEditButtons(s_);
    s_.Frames.MultiFrameMode = false;
    s_.Menu.SetEnabled("NormalModeViewer1", true);
    FormClose();
}

void NormalModeViewerForm::FormClose() {
    if (Closed) return;
    Closed = true;
    AnimationState& a = s_.Anim;
    if (a.CaptureVibSeries) {
        a.CaptureVibSeries = false;
        // Cleared before the capture window is closed, so that its closing does not call
        // CaptureClosed on a form that is itself closing.
        a.VibCaptureClosed = nullptr;
        CloseCaptureWindow(s_);
    }
    a.VibCaptureClosed = nullptr;
    if (Form28) {
        Form28->FormClose();
        Form28.reset();
    }
    s_.Scene.ShowVibVectors = false;
    EnableEditButtons(s_);
    FrameState& f = s_.Frames;
    f.MultiFrameMode = false;
    f.StopFrameByFrame = false;
    f.CurrentFrame = 0;
    s_.Menu.SetEnabled("NormalModeViewer1", true);
    s_.Menu.SetEnabled("LoadMOPACOutputforNormalModeVib1", true);
    f.NormalModeViewerOpen = false;
    s_.FormPaint();
}

bool StartNormalModeViewer(Session& s) {
    // An older viewer goes first, so that its FormClose cannot undo the menu and frame state that
    // Open sets for the new one.
    CloseNormalModeViewer(s);
    auto form = std::make_shared<NormalModeViewerForm>(s);
    s.Playback.Form21 = form;
    s.Vib.Form21Close = [&s] { CloseNormalModeViewer(s); };
    form->Open();
    return true;
}

void CloseNormalModeViewer(Session& s) {
    // Taking the pointer out first empties the session's slot, so a nested call finds nothing to
    // close, while the local copy keeps the form alive until FormClose has returned.
    std::shared_ptr<NormalModeViewerForm> f = std::move(s.Playback.Form21);
    s.Playback.Form21.reset();
    if (f) f->FormClose();
    s.Frames.NormalModeViewerOpen = false;
}

void CloseOutdatedModeFrames(Session& s) {
    FrameState& f = s.Frames;
    if (!f.Mode.Empty() && ModeFramesFit(f.Mode, s.Mol)) return;
    if (!f.Mode.Empty()) {
        // The source is emptied before the viewer closes, because FormClose asks for a repaint and
        // the old displacements no longer fit the model. Without a source this function does
        // nothing, so a viewer that has built no frames stays open.
        f.Mode = {};
        ClearFrameCache(f);
        f.MultiFrameMode = false;
        s.Scene.ShowVibVectors = false;
        CloseNormalModeViewer(s);
    }
}

}  // namespace vx
