/*
 * Shows the energies or gradients of an optimisation as a list and a graph, and loads the file of
 * a chosen step into the main view. List clicks and timer ticks both end in ShowStep, which
 * records Selected; Paint draws the current series with the red line at that step. ItemIndex is
 * kept apart, since a change of series clears the list's selection but not the shown step.
 * Playback and capture share the session's two quiet-loading flags, so each must leave them
 * cleared. Open switches automatic zoom off and FormClose puts the saved setting back.
 */
#include "results/viewers/OptStepViewer.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/FileText.h"
#include "render/Capture.h"
#include "session/Session.h"

namespace vx {

// The points share 500 pixels, so 11 values lie 50 apart; the test keeps a single value from
// dividing by zero.
int OptGraphStep(int values) { return values > 1 ? int(Round(500.0 / (values - 1))) : 0; }

PlotDisplayList BuildOptGraph(const StringList& series, int amplitude, int shift, int selected, bool draw) {
    PlotDisplayList l;
    l.Width = kOptGraphWidth;
    l.Height = kOptGraphHeight;
    l.Ops.push_back({PlotOp::Clear, 0, 0, l.Width, l.Height, kPlotWhite});
    if (!draw) return l;
    const int n = int(series.size());
    std::vector<std::optional<double>> v(series.size());
    std::optional<double> lo, hi;
    for (size_t i = 0; i < series.size(); ++i) {
        v[i] = ParseFloat(Trim(series[i]));
        if (!v[i]) continue;
        lo = lo ? std::min(*lo, *v[i]) : *v[i];
        hi = hi ? std::max(*hi, *v[i]) : *v[i];
    }
    const int s = OptGraphStep(n);
    // One value sets both lo and hi, so testing lo covers the two. The width is 0 when no text is
    // a number or all values are equal, and y then stays 0 instead of being divided by it.
    const double width = lo ? *hi - *lo : 0;
    std::optional<std::pair<int, int>> previous;
    std::vector<PlotOp> squares;
    for (int i = 0; i < n; ++i) {
        if (!v[size_t(i)]) {
            previous.reset();  // a text that is no number breaks the line
            continue;
        }
        // Heights count up from the lowest value at row 402. With amplitude 1 and the values -10,
        // -9 and -8, y is 0, 200 and 400, giving rows 402, 202 and 2. A larger amplitude stretches
        // upwards from the lowest value and can push points off the top.
        const int y = width > 0 ? int(Round(amplitude * 400.0 * (*v[size_t(i)] - *lo) / width)) : 0;
        const int x = i * s - shift + 2;
        if (previous) l.Ops.push_back({PlotOp::Line, previous->first, previous->second, x, 402 - y, kPlotBlack});
        previous = std::pair{x, 402 - y};
        squares.push_back({PlotOp::Fill, x - 2, 400 - y, x + 2, 404 - y, kPlotBlack});
    }
    l.Ops.insert(l.Ops.end(), squares.begin(), squares.end());
    // With no step shown (-1), a step of 50 and no shift, the column falls at x = -48, outside the
    // picture.
    const int xs = selected * s - shift + 2;
    l.Ops.push_back({PlotOp::Line, xs, 0, xs, kOptGraphHeight, kPlotRed});
    return l;
}

int OptStepViewerForm::Steps() const { return int(s_.Gamess.EnergyChangeFiles.size()); }

const StringList& OptStepViewerForm::Series() const {
    const GamessState& g = s_.Gamess;
    switch (RadioGroup1) {
        case 1: return g.EnergyChangeList3;
        case 2: return g.EnergyChangeList4;
        // The MP2 box counts only while the energy item is chosen; the gradient items ignore it.
        default: return CheckBox3 ? g.EnergyChangeList2 : g.EnergyChangeList1;
    }
}

std::string OptStepViewerForm::StepFile(int step) const {
    return (s_.AppFolder / "PDB" / "OptResults" / ("Opt_" + IntToStr(step) + ".pdb")).string();
}

void OptStepViewerForm::FillList() {
    ListBox1 = Series();
    ItemIndex = -1;  // the red line keeps the shown step
    if (RadioGroup1 == 1) Color = kOptMoneyGreen;
    else if (RadioGroup1 == 2) Color = kOptSkyBlue;
    else Color = CheckBox3 ? kOptYellow : kOptCream;
}

void OptStepViewerForm::Open() {
    const IniFile& winPos = s_.Ini("WinPos.ini");
    Top = winPos.ReadInteger("Form100", "F100_T", 250);
    Left = winPos.ReadInteger("Form100", "F100_L", 12);
    // Saved before it is switched off, for FormClose to restore.
    tmpAutoZoom = s_.Set.AutoZoom;
    s_.Set.AutoZoom = false;
    s_.Menu.SetEnabled("AutoZoom1", false);
    const std::filesystem::path output(s_.Load.CurrentFileName);
    // An output "run/water.log" proposes the folder "run/water_Opt".
    Edit5 = output.empty() ? std::string() : (output.parent_path() / output.stem()).string() + "_Opt";
    Caption = std::string(kOptViewerCaption) + "  [ " + output.filename().string() + " ]";
    const GamessState& g = s_.Gamess;
    // MP2 values are used only if there are as many as energies; the test for empty is needed
    // because two empty lists also have equal sizes. This must precede FillList, which picks the
    // series by CheckBox3.
    CheckBox3Enabled = CheckBox3 = !g.EnergyChangeList1.empty() && g.EnergyChangeList2.size() == g.EnergyChangeList1.size();
    FillList();
    s_.Menu.SetEnabled("SummarizeEnergyChangesDuring1", false);
}

void OptStepViewerForm::ShowStep(int index, bool fromTimer) {
    Selected = index;
    Edit2 = IntToStr(index + 1);
    // Indexes count from 0 and files from 1: index 4 loads "Opt_5.pdb" and shows 5.
    LoadViewerFrame(s_, StepFile(index + 1), &Frames);
    if (fromTimer) s_.FormPaint();
}

void OptStepViewerForm::ListBox1Click(int index) {
    if (Closed || index < 0 || size_t(index) >= ListBox1.size()) return;
    ItemIndex = index;
    ShowStep(index, false);
}

void OptStepViewerForm::ScrollBar1Change(int p) {
    ScrollBar1 = std::clamp(p, 1, 1000);
    Edit1 = IntToStr(ScrollBar1);
}

void OptStepViewerForm::ScrollBar3Change(int p) {
    ScrollBar3 = std::clamp(p, 0, 330);
    Edit4 = IntToStr(ScrollBar3);
}

void OptStepViewerForm::CheckBox1Click(bool on) {
    Play.SetShowAnimation(on);
    s_.Rebuild.QuietReload = on;
    s_.Rebuild.SuppressBondPhaseRepaint = on;
}

void OptStepViewerForm::Timer1Timer() {
    if (Closed || !Play.ShowAnimation) return;
    const int hi = Steps() - 1;
    if (hi < 0) return;
    // A step beyond the last file is pulled back to it. With nothing shown yet, playback begins at
    // step 0 without asking Tick.
    const int from = Selected < 0 ? -1 : std::min(Selected, hi);
    const int next = from < 0 ? 0 : Play.Tick(from, 0, hi, s_.Playback.Backward(ViewerKind::OptSteps));
    if (next == Selected) return;
    // The list follows while it holds the step; a shorter series leaves it unselected.
    ItemIndex = size_t(next) < ListBox1.size() ? next : -1;
    ShowStep(next, true);
}

void OptStepViewerForm::CheckBox3Click(bool on) {
    CheckBox3 = on;
    // Back to the energy item, as Series would otherwise ignore the box just changed.
    RadioGroup1 = 0;
    FillList();
}

void OptStepViewerForm::RadioGroup1Click(int item) {
    // Stored before the test below, because Series() chooses by this field.
    RadioGroup1 = std::clamp(item, 0, 2);
    // An empty gradient series cannot be chosen.
    if (RadioGroup1 != 0 && Series().empty()) RadioGroup1 = 0;
    FillList();
}

void OptStepViewerForm::RadioButton1Click() {
    RadioButton1 = true;
    s_.Set.asPNG = true;
}

void OptStepViewerForm::RadioButton2Click() {
    RadioButton1 = false;
    s_.Set.asPNG = false;
}

// Every way out of Button1Click once the controls are greyed comes through here; a return without
// it would leave them grey and loading quiet.
void OptStepViewerForm::EndCapture() {
    Button1 = "Capture Screenshots";
    Button1Enabled = RadioButtonsEnabled = Edit5Enabled = true;
    s_.Rebuild.QuietReload = false;
    s_.Rebuild.SuppressBondPhaseRepaint = false;
}

void OptStepViewerForm::Button1Click() {
    if (Closed || !Button1Enabled) return;
    AnimationState& a = s_.Anim;
    a.CaptureBaseName = Edit5;
    a.CaptureCounter = 1;
    Button1 = "Working ...";
    Button1Enabled = RadioButtonsEnabled = Edit5Enabled = false;
    // CheckBox1Click(false) clears both quiet flags, so it has to run before they are set for the
    // capture.
    if (Play.ShowAnimation) CheckBox1Click(false);
    Play.ShuttleMode = false;
    s_.Rebuild.QuietReload = true;
    s_.Rebuild.SuppressBondPhaseRepaint = true;
    if (Edit5.empty() || !MakeFolder(Edit5)) {
        EndCapture();
        s_.prompt().Message("Cannot create the folder " + Edit5);
        return;
    }
    // Waiting events are handled here. Button1Enabled is already false, so a second click returns
    // at once.
    s_.windows().ProcessEvents();
    const int steps = Steps();
    try {
        for (int n = 1; n <= steps && !Closed; ++n) {
            LoadViewerFrame(s_, StepFile(n), &Frames);
            OptMolCapture(s_, steps);
            ++a.CaptureCounter;
        }
    } catch (const std::exception& e) {
        // A picture that cannot be written ends the series with the controls back.
        EndCapture();
        s_.prompt().Message(e.what());
        return;
    }
    EndCapture();
}

PlotDisplayList OptStepViewerForm::Paint() const {
    // The energy list decides whether anything is drawn, whichever series is chosen: with a single
    // energy the graph stays white.
    return BuildOptGraph(Series(), ScrollBar1, ScrollBar3, Selected, s_.Gamess.EnergyChangeList1.size() > 1);
}

void OptStepViewerForm::FormClose() {
    if (Closed) return;
    Closed = true;
    Play.SetShowAnimation(false);
    IniFile& winPos = s_.Ini("WinPos.ini");
    winPos.BeginUpdate();
    winPos.WriteInteger("Form100", "F100_T", Top);
    winPos.WriteInteger("Form100", "F100_L", Left);
    winPos.EndUpdate();
    s_.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
    s_.Rebuild.QuietReload = false;
    s_.Rebuild.SuppressBondPhaseRepaint = false;
    // The Closed test above lets this run only once, so a second call cannot overwrite a zoom
    // setting changed since.
    s_.Set.AutoZoom = tmpAutoZoom;
    s_.Menu.SetEnabled("AutoZoom1", true);
}

// The session may hold the last reference to this form, so no member may be used after this call.
void OptStepViewerForm::ModelReplaced() { ReleaseOptStepViewer(s_); }

OptStepViewerForm* OpenOptStepViewer(Session& s) {
    // The old window must close before the new one opens: its FormClose restores automatic zoom,
    // and otherwise Open would save the switched-off state as the user's setting.
    ReleaseOptStepViewer(s);
    auto f = std::make_shared<OptStepViewerForm>(s);
    f->Open();
    s.Playback.Form100 = f;
    // Harmless once the window has closed (the loaders call it only while
    // the summary item is disabled).
    s.Gamess.Form100Close = [&s] { ReleaseOptStepViewer(s); };
    return f.get();
}

void ReleaseOptStepViewer(Session& s) {
    // The local pointer keeps the form alive through FormClose, also when the call came from the
    // form's own ModelReplaced.
    std::shared_ptr<OptStepViewerForm> held = std::move(s.Playback.Form100);
    s.Playback.Form100.reset();
    if (held && !held->Closed) held->FormClose();
}

}  // namespace vx
