/*
 * Runs the two trajectory viewers through one form class, with a profile and a few branches on the
 * kind for their differences. A bar move or timer tick ends in ScrollBar1Change, which updates the
 * read-outs, the plot marker and the session's current step, then writes the geometry into the
 * model and repaints. The plot works on its own copies of the energies. The session holds the open
 * form, and closing goes through Close, which acts once.
 */
#include "results/viewers/TrajectoryViewer.h"

#include <algorithm>

#include "common/IniFile.h"
#include "results/viewers/StepWriter.h"
#include "session/Session.h"

namespace vx {

// Both profiles are function statics, so the reference a form keeps stays valid for the whole run.
// The Series entries must stand in the order PlotValues returns, since colours, check boxes and
// file names are matched to values by index.
const TrajectoryProfile& TrajProfile(ViewerKind kind) {
    static const TrajectoryProfile gaussian{ViewerKind::Trajectory,
                                            "ADMPBOMDTrajectoryViewer1",
                                            1,
                                            {{"  Nuclear Kinetic Energy", kPlotRed, "Traj_NKE.txt"},
                                             {"Electronic Kinetic Energy", kPlotBlue, "Traj_EKE.txt"},
                                             {"        Potential Energy", kPlotGreen, "Traj_PE.txt"},
                                             {"           Total Energy", kPlotBlack, "Traj_TE.txt"}},
                                            {"NKE", "EKE", "PE", "TE", "itself"},
                                            true};
    static const TrajectoryProfile md{ViewerKind::Md,
                                      "GamessMDTrajectoryViewer1",
                                      0,
                                      {{"Potential Energy", kPlotRed, "MD_Potential.txt"},
                                       {"Kinetic Energy", kPlotBlue, "MD_Kinetic.txt"}},
                                      {"Potential Energy", "Kinetic Energy", "Itself"},
                                      false};
    return kind == ViewerKind::Md ? md : gaussian;
}

// Fills Y, which stays empty until this has run. With four series, items 0 to 3 scale all curves
// by that series' range and item 4 scales each by its own; other items are clamped into 0 to 4.
void TrajPlotForm::RadioGroup1Click(int item) {
    RadioGroup1 = std::clamp(item, 0, int(Values.size()));
    Y.clear();
    for (const std::vector<double>& v : Values)
        Y.push_back(size_t(RadioGroup1) < Values.size() ? ScalePlotSeries(v, Values[size_t(RadioGroup1)])
                                                        : ScalePlotSeries(v));
}

PlotDisplayList TrajPlotForm::Paint() const {
    std::vector<PlotCurve> curves;
    for (size_t k = 0; k < Y.size(); ++k) curves.push_back({Y[k], Colors[k], Shown[k]});
    return BuildEnergyPlot(td, TimeLine, kPlotMaroon, curves);
}

// One table stands for the step count; the others may be shorter, which BoxesOf and Button2Click
// allow for.
int TrajectoryViewerForm::Steps() const {
    return Profile.Kind == ViewerKind::Md ? int(s_.Md.MD_Potential.size()) : int(s_.Traj.TrajTime.size());
}

std::vector<const std::vector<double>*> TrajectoryViewerForm::PlotValues() const {
    if (Profile.Kind == ViewerKind::Md) return {&s_.Md.MD_Potential, &s_.Md.MD_Kinetic};
    const TrajTables& t = s_.Traj;
    return {&t.Traj_NKE, &t.Traj_EKE, &t.Traj_PE, &t.Traj_TE};
}

// A table without this step gives an empty box instead of a read past its end.
StringList TrajectoryViewerForm::BoxesOf(int step) const {
    auto text = [step](const std::vector<double>& v) {
        return step >= 0 && size_t(step) < v.size() ? FloatToStr(v[size_t(step)]) : std::string();
    };
    if (Profile.Kind == ViewerKind::Md) {
        const MdTables& t = s_.Md;
        return {text(t.MD_Potential), text(t.MD_Kinetic), text(t.MDTime), text(t.MDTemperature)};
    }
    const TrajTables& t = s_.Traj;
    return {text(t.TrajTime), text(t.Traj_NKE), text(t.Traj_EKE), text(t.Traj_PE), text(t.Traj_TE)};
}

void TrajectoryViewerForm::Open() {
    BarMin = Profile.First;
    // Bar positions are offset by Profile.First: 50 steps give 1 to 50 for the Gaussian viewer and
    // 0 to 49 for the MD one.
    BarMax = std::max(0, Steps() - 1) + Profile.First;
    ScrollBar1 = BarMin;
    Edit1 = IntToStr(BarMin);
    Boxes = BoxesOf(0);
    if (Profile.Kind == ViewerKind::Md) {
        s_.Md.MDCurrentStep = 0;
        const IniFile& winPos = s_.Ini("WinPos.ini");
        // The last argument is the place used when the file holds none.
        Top = winPos.ReadInteger("Form157", "F157_T", 423);
        Left = winPos.ReadInteger("Form157", "F157_L", 121);
    } else {
        s_.Traj.TrajCurrentStep = 0;
    }
    s_.Menu.SetEnabled(Profile.Item, false);
}

void TrajectoryViewerForm::ScrollBar1Change(int p) {
    if (Closed) return;
    ScrollBar1 = std::clamp(p, BarMin, BarMax);
    Edit1 = IntToStr(ScrollBar1);
    // Back from bar position to table index: position 1 of the Gaussian viewer is step 0.
    const int k = ScrollBar1 - Profile.First;
    Boxes = BoxesOf(k);
    // Same spacing as the curve's points, so with td = 100 step 3 puts the marker at x = 300.
    if (Plot) Plot->TimeLine = Plot->td * k;
    Molecule& m = s_.Mol;
    TableStep step;
    if (Profile.Kind == ViewerKind::Md) {
        s_.Md.MDCurrentStep = k;
        step = MdStep(s_.Md, k);
    } else {
        s_.Traj.TrajCurrentStep = k;
        // These tables carry no bond list, so the model's own bond count says how many angles and
        // lengths to take.
        step = TrajStep(s_.Traj, k, m.BondCount);
    }
    // A step that does not fit the model is not written.
    if (StepFitsModel(m, step)) WriteStep(m, step);
    s_.FormPaint();
}

void TrajectoryViewerForm::Timer1Timer() {
    if (Closed || !Play.ShowAnimation) return;
    // The direction is passed by reference from the session, so a turn made here is still in force
    // when the viewer is opened again.
    const int next = Play.Tick(ScrollBar1, BarMin, BarMax, s_.Playback.Backward(Profile.Kind));
    // A bar set to its own position runs no change handler.
    if (next != ScrollBar1) ScrollBar1Change(next);
}

void TrajectoryViewerForm::Button2Click() {
    if (Closed || Plot) return;
    const int n = Steps();
    auto plot = std::make_unique<TrajPlotForm>();
    plot->td = PlotStep(n);
    const std::vector<double>& time = Profile.Kind == ViewerKind::Md ? s_.Md.MDTime : s_.Traj.TrajTime;
    if (n > 0 && size_t(n) <= time.size()) plot->LastTime = FloatToStr(time[size_t(n - 1)]);
    for (const std::vector<double>* v : PlotValues()) {
        // Each series is brought to exactly n values so all curves span the same steps: a longer
        // one is cut, a shorter one repeats its last value. With n = 5, values a, b, c become a,
        // b, c, c, c; an empty series becomes zeros.
        std::vector<double> values(v->begin(), v->begin() + std::min<std::ptrdiff_t>(n, std::ptrdiff_t(v->size())));
        values.resize(size_t(std::max(n, 0)), values.empty() ? 0 : values.back());
        plot->Values.push_back(std::move(values));
    }
    for (const TrajSeriesInfo& i : Profile.Series) {
        plot->Colors.push_back(i.Color);
        plot->Shown.push_back(Profile.CurvesShown);
    }
    // The item past the last series, so each curve starts on its own scale; this call also
    // computes the first pixel rows.
    plot->RadioGroup1Click(int(plot->Values.size()));
    Plot = std::move(plot);
    Button2Enabled = false;
}

void TrajectoryViewerForm::PlotCheckBoxClick(size_t series, bool on) {
    if (Plot && series < Plot->Shown.size()) Plot->Shown[series] = on;
}

void TrajectoryViewerForm::PlotRadioGroup1Click(int item) {
    if (Plot) Plot->RadioGroup1Click(item);
}

// Reads the session's tables, not the plot's cut or padded copies, so the files hold the values as
// stored.
void TrajectoryViewerForm::PlotSaveAsText() {
    std::vector<std::pair<std::string, StringList>> files;
    const auto values = PlotValues();
    for (size_t k = 0; k < values.size(); ++k) files.push_back({Profile.Series[k].File, SeriesLines(*values[k])});
    ExportSeries(s_, files);
}

void TrajectoryViewerForm::PlotClose() {
    Plot.reset();
    if (!Closed) Button2Enabled = true;
}

void TrajectoryViewerForm::Button1Click() {
    if (Closed) return;
    // Closing comes first so that the repaint already finds the current step back at 0.
    FormClose();
    s_.FormPaint();
}

void TrajectoryViewerForm::Close(bool enableItem) {
    // Makes a second close harmless: the item's state and the stored window place are not touched
    // again.
    if (Closed) return;
    Closed = true;
    Play.SetShowAnimation(false);
    if (Profile.Kind == ViewerKind::Md) {
        s_.Md.MDCurrentStep = 0;
        IniFile& winPos = s_.Ini("WinPos.ini");
        winPos.BeginUpdate();
        winPos.WriteInteger("Form157", "F157_T", Top);
        winPos.WriteInteger("Form157", "F157_L", Left);
        winPos.EndUpdate();
    } else {
        s_.Traj.TrajCurrentStep = 0;
    }
    if (enableItem) s_.Menu.SetEnabled(Profile.Item, true);
    Plot.reset();
}

void TrajectoryViewerForm::FormClose() { Close(true); }

// Close(false) has to run first: it sets Closed, so the release skips FormClose, which would
// enable the menu item. The release may drop the last reference to this form, so no member may be
// used after it.
void TrajectoryViewerForm::ModelReplaced() {
    Close(false);
    ReleaseTrajectoryViewer(s_, Profile.Kind);
}

namespace {

// Returns the session's slot by reference, so callers can fill or empty it.
std::shared_ptr<TrajectoryViewerForm>& HeldTrajectoryViewer(Session& s, ViewerKind kind) {
    return kind == ViewerKind::Md ? s.Playback.Form157 : s.Playback.Form50;
}

}  // namespace

TrajectoryViewerForm* OpenTrajectoryViewer(Session& s, ViewerKind kind) {
    ReleaseTrajectoryViewer(s, kind);
    auto f = std::make_shared<TrajectoryViewerForm>(s, kind);
    // Tested before Open, so a form without steps is dropped without touching the menu item or the
    // current step.
    if (f->Steps() == 0) return nullptr;
    f->Open();
    HeldTrajectoryViewer(s, kind) = f;
    return f.get();
}

void ReleaseTrajectoryViewer(Session& s, ViewerKind kind) {
    // Moved into a local first, so the session's slot is already empty while FormClose runs and
    // the form lives until the end of this function.
    std::shared_ptr<TrajectoryViewerForm> held = std::move(HeldTrajectoryViewer(s, kind));
    HeldTrajectoryViewer(s, kind).reset();
    if (held && !held->Closed) held->FormClose();
}

}  // namespace vx
