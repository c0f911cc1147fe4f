/*
 * Steps through the points of a reaction path held in the session and plots their energy and
 * gradient. The bar position goes through the order list to a point number, and that number picks
 * the table entries, the plot marker and the PDB file to load. A timer drives the same handler as
 * the bar, so playback and dragging behave alike. Opening changes session-wide settings that
 * closing puts back, so each viewer that was opened has to pass through Close.
 */
#include "results/viewers/IrcViewer.h"

#include <algorithm>

#include "session/Session.h"

namespace vx {

// The gradient curve needs both its check box and the enabled flag, so a Gaussian path draws the
// energy alone.
PlotDisplayList IrcPlotForm::Paint() const {
    return BuildEnergyPlot(td, IRCLine, kPlotGreen,
                           {{Ene, kPlotRed, CheckBox1}, {Grad, kPlotBlue, CheckBox2 && CheckBox2Enabled}});
}

int IrcViewerForm::Points() const { return int(s_.Irc.IRCEnergy.size()); }

// Returns 0 for a position outside the list, for text that is no number, and for a point lacking
// an energy or a gradient, so callers may index both tables with k - 1 unchecked. With the order
// list 3, 1, 2, position 1 gives point 3, which is table entry 2.
int IrcViewerForm::PointAt(int p) const {
    const StringList& order = s_.Irc.IRCOrderList;
    if (p < 1 || size_t(p) > order.size()) return 0;
    const int k = int(StrToIntDef(order[size_t(p - 1)], 0));
    return k >= 1 && k <= Points() && size_t(k) <= s_.Irc.IRCGradient.size() ? k : 0;
}

void IrcViewerForm::Open() {
    Settings& set = s_.Set;
    // Saved before it is cleared, because Close writes this value back.
    tmpAutoZoom = set.AutoZoom;
    set.AutoZoom = false;
    s_.Menu.SetEnabled("AutoZoom1", false);
    s_.Rebuild.QuietReload = true;
    const IrcTables& t = s_.Irc;
    BarMin = 1;
    // At least 1, so that the clamp in ScrollBar1Change never gets an upper bound below its lower
    // one.
    BarMax = std::max(1, Points());
    ScrollBar1 = 1;
    Edit1 = "1";
    if (t.IRCIsGaussian) {
        Label6 = "              IRC";
        Label7.clear();
    }
    if (const int k = PointAt(1)) {
        Edit2 = FloatToStr(t.IRCEnergy[size_t(k - 1)]);
        Edit3 = FloatToStr(t.IRCGradient[size_t(k - 1)]);
    }
    s_.Menu.SetEnabled("IRCDataViewer1", false);
}

void IrcViewerForm::ScrollBar1Change(int p) {
    if (Closed) return;
    ScrollBar1 = std::clamp(p, BarMin, BarMax);
    Edit1 = IntToStr(ScrollBar1);
    const int k = PointAt(ScrollBar1);
    // The bar and Edit1 have already moved; the values, the marker and the loaded model stay those
    // of the previous point.
    if (k == 0) return;  // the order list names no point here
    IrcTables& t = s_.Irc;
    Edit2 = FloatToStr(t.IRCEnergy[size_t(k - 1)]);
    Edit3 = FloatToStr(t.IRCGradient[size_t(k - 1)]);
    t.IRCCurrentPoint = k - 1;
    // The marker sits at the zero-based entry times the pixel step: point 4 with td 10 gives x =
    // 30.
    if (Plot) Plot->IRCLine = (k - 1) * Plot->td;
    LoadViewerFrame(s_, (s_.AppFolder / "PDB" / "IRCResults" / ("IRC_" + IntToStr(k) + ".pdb")).string(), &Frames);
    s_.FormPaint();
}

void IrcViewerForm::Timer1Timer() {
    if (Closed || !Play.ShowAnimation) return;
    const int next = Play.Tick(ScrollBar1, BarMin, BarMax, s_.Playback.Backward(ViewerKind::Irc));
    // A bar set to its own position runs no change handler.
    if (next != ScrollBar1) ScrollBar1Change(next);
}

void IrcViewerForm::Button2Click() {
    if (Closed || Plot) return;
    const IrcTables& t = s_.Irc;
    const int n = Points();
    auto plot = std::make_unique<IrcPlotForm>();
    // Entries that the order list never names keep 255.
    plot->Ene.assign(size_t(n), 255);
    plot->Grad.assign(size_t(n), 255);
    if (t.IRCIsGaussian) {
        plot->CheckBox2 = false;
        plot->CheckBox2Enabled = false;
    }
    plot->td = PlotStep(n);
    std::vector<double> grad(t.IRCGradient.begin(), t.IRCGradient.begin() + std::min<std::ptrdiff_t>(n, std::ptrdiff_t(t.IRCGradient.size())));
    const std::vector<int> ye = ScalePlotSeries(t.IRCEnergy), yg = ScalePlotSeries(grad);
    // Point j + 1 goes to the entry of the point the order list holds at
    // position j + 1.
    for (int j = 0; j < n; ++j)
        if (const int k = PointAt(j + 1)) {
            plot->Ene[size_t(k - 1)] = ye[size_t(j)];
            if (size_t(j) < yg.size()) plot->Grad[size_t(k - 1)] = yg[size_t(j)];
        }
    Plot = std::move(plot);
    Button2Enabled = false;
}

void IrcViewerForm::PlotClose() {
    Plot.reset();
    if (!Closed) Button2Enabled = true;
}

void IrcViewerForm::PlotSaveAsText() {
    const IrcTables& t = s_.Irc;
    std::vector<double> energy, gradient;
    // Rows follow the bar order, and a position without a point is left out of both series, so
    // they stay equally long.
    for (int p = 1; p <= Points(); ++p)
        if (const int k = PointAt(p)) {
            energy.push_back(t.IRCEnergy[size_t(k - 1)]);
            gradient.push_back(t.IRCGradient[size_t(k - 1)]);
        }
    ExportSeries(s_, {{"IRC_Energy.txt", SeriesLines(energy)},
                      {t.IRCIsGaussian ? "IRC.txt" : "IRC_Grad.txt", SeriesLines(gradient)}});
}

void IrcViewerForm::Button1Click() {
    if (Closed) return;
    s_.Menu.SetEnabled("IRCDataViewer1", true);
    s_.FormPaint();
    FormClose();
}

void IrcViewerForm::Close(bool enableItem) {
    if (Closed) return;
    // Set first, so a second call returns at once and cannot overwrite the restored settings or
    // the menu state.
    Closed = true;
    Play.SetShowAnimation(false);
    s_.Rebuild.QuietReload = false;
    s_.Menu.SetEnabled("IRCDataViewer1", enableItem);
    s_.Set.AutoZoom = tmpAutoZoom;
    s_.Menu.SetEnabled("AutoZoom1", true);
    Plot.reset();
}

void IrcViewerForm::FormClose() { Close(true); }

void IrcViewerForm::ModelReplaced() {
    // Must precede the release: ReleaseIrcViewer calls FormClose on a viewer still open, which
    // would enable the menu item again. The release may also destroy this object, so nothing may
    // use its members afterwards.
    Close(false);
    ReleaseIrcViewer(s_);
}

IrcViewerForm* OpenIrcViewer(Session& s) {
    // An earlier viewer has to close before the new one opens; otherwise Open would save the
    // already cleared AutoZoom as the value to restore.
    ReleaseIrcViewer(s);
    if (s.Irc.IRCEnergy.empty()) return nullptr;
    auto f = std::make_shared<IrcViewerForm>(s);
    f->Open();
    s.Playback.Form27 = f;
    return f.get();
}

void ReleaseIrcViewer(Session& s) {
    // The local pointer keeps the viewer alive while FormClose runs, with the session's slot
    // already empty.
    std::shared_ptr<IrcViewerForm> held = std::move(s.Playback.Form27);
    s.Playback.Form27.reset();
    if (held && !held->Closed) held->FormClose();
}

}  // namespace vx
