/*
 * Does the arithmetic and bookkeeping the frame viewers share. A timer tick turns a bar position
 * into the next one, energy series become pixel rows and then a display list, and series can also
 * go out as text. LoadViewerFrame sets s.Playback.OwnLoad around the loader, and
 * CloseViewersOnNewModel reads that flag to tell a viewer's own frame from a new model.
 */
#include "results/viewers/Playback.h"

#include <algorithm>

#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "results/viewers/FrameCache.h"
#include "results/viewers/IrcViewer.h"
#include "results/viewers/OptStepViewer.h"
#include "results/viewers/PesViewer.h"
#include "results/viewers/TrajectoryViewer.h"
#include "session/Session.h"
#include "results/viewers/NormalModeViewer.h"

namespace vx {

// With lo = 1 and hi = 3 the shuttle runs 1, 2, 3, 2, 1, 2: an end is not repeated, because the
// turn flips the flag and steps away in the same call.
int NextFrame(int pos, int lo, int hi, bool shuttle, bool& backward) {
    // Has to come first: on a single frame the shuttle's turn would step outside lo..hi.
    if (lo >= hi) return lo;
    if (!shuttle) return pos < hi ? pos + 1 : lo;
    if (!backward) {
        if (pos < hi) return pos + 1;
        backward = true;
        return pos - 1;
    }
    if (pos > lo) return pos - 1;
    backward = false;
    return pos + 1;
}

void PlaybackControls::SetInterval(int position) {
    Interval = std::clamp(position, 1, 30);
    IntervalText = FloatToStr(Interval / 10.0);
}

void PlaybackControls::SetShowAnimation(bool on) {
    ShowAnimation = on;
    ShuttleEnabled = on;
}

int PlaybackControls::Tick(int pos, int lo, int hi, bool& backward) const {
    if (!ShowAnimation) return pos;
    return NextFrame(pos, lo, hi, ShuttleMode, backward);
}

int PlotStep(int frames) { return frames > 1 ? int(Round(400.0 / (frames - 1))) : 0; }

// The reference gives only the scale; the offset is the series' own lowest value. Values 1 and 3
// on a reference spanning 0 to 4 give rows 255 and 130. A spread wider than the reference's climbs
// past row 5 and can go negative.
std::vector<int> ScalePlotSeries(const std::vector<double>& values, const std::vector<double>& reference) {
    std::vector<int> y(values.size(), 255);
    if (values.empty() || reference.empty()) return y;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const auto [rlo, rhi] = std::minmax_element(reference.begin(), reference.end());
    const double width = *rhi - *rlo;
    // Written as a negation so that a NaN width also leaves the flat row.
    if (!(width > 0)) return y;
    for (size_t i = 0; i < values.size(); ++i) y[i] = int(255 - Round(250 * (values[i] - *lo) / width));
    (void)hi;
    return y;
}

PlotDisplayList BuildEnergyPlot(int td, int marker, uint32_t markerColor, const std::vector<PlotCurve>& curves) {
    PlotDisplayList l;
    l.Ops.push_back({PlotOp::Clear, 0, 0, l.Width, l.Height, kPlotWhite});
    l.Ops.push_back({PlotOp::Line, 0, 0, 0, 259, kPlotBlack});
    l.Ops.push_back({PlotOp::Line, 0, 259, 400, 259, kPlotBlack});
    l.Ops.push_back({PlotOp::Line, 400, 259, 400, 0, kPlotBlack});
    l.Ops.push_back({PlotOp::Line, 400, 0, 0, 0, kPlotBlack});
    // Goes in before the curves, so they are drawn over the marker.
    l.Ops.push_back({PlotOp::Line, marker, 0, marker, 259, markerColor});
    for (const PlotCurve& c : curves) {
        if (!c.Shown) continue;
        for (size_t i = 0; i + 1 < c.Y.size(); ++i)
            l.Ops.push_back({PlotOp::Line, int(i) * td, c.Y[i], int(i + 1) * td, c.Y[i + 1], c.Color});
    }
    return l;
}

StringList SeriesLines(const std::vector<double>& values) {
    StringList lines;
    lines.reserve(values.size());
    for (double v : values) lines.push_back(FloatToStr(v));
    return lines;
}

bool ExportSeries(Session& s, const std::vector<std::pair<std::string, StringList>>& files) {
    const std::filesystem::path folder = s.AppFolder / "Work";
    if (!MakeFolder(folder)) {
        s.log.Add("Cannot write the folder " + folder.string());
        return false;
    }
    for (const auto& [name, lines] : files) {
        const std::filesystem::path file = folder / name;
        if (!SaveLines(file, lines)) {
            s.log.Add("Cannot write " + file.string());
            return false;
        }
        s.log.Add("Saved: " + file.string());
    }
    return true;
}

void LoadViewerFrame(Session& s, const std::string& file, FrameCache* cache) {
    s.Load.CurrentFileName = file;
    // The earlier value is put back rather than false, so a load nested in another own load leaves
    // the flag set; the catch does the same when the loader throws.
    const bool was = s.Playback.OwnLoad;
    s.Playback.OwnLoad = true;
    try {
        if (cache) cache->Show(s, file);
        else LoadPDB(s);
    } catch (...) {
        s.Playback.OwnLoad = was;
        throw;
    }
    s.Playback.OwnLoad = was;
}

void CloseViewersOnNewModel(Session& s) {
    PlaybackState& p = s.Playback;
    // A model other than the one the normal modes belong to closes their viewer.
    if (p.Form21) CloseNormalModeViewer(s);
    if (p.OwnLoad) return;
    if (std::shared_ptr<IrcViewerForm> f = p.Form27) f->ModelReplaced();
    if (std::shared_ptr<OptStepViewerForm> f = p.Form100) f->ModelReplaced();
    // The local shared_ptr keeps the form alive while its ModelReplaced drops the session's
    // reference to it.
    if (std::shared_ptr<TrajectoryViewerForm> f = p.Form50) f->ModelReplaced();
    if (std::shared_ptr<TrajectoryViewerForm> f = p.Form157) f->ModelReplaced();
    if (std::shared_ptr<PesViewerForm> f = p.Form87) f->ModelReplaced();
    // The scan's points no longer belong to the model on the screen.
    s.Frames.PESViewerOpen = false;
}

}  // namespace vx
