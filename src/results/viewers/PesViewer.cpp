/*
 * Shows the energy profile of a scan and writes the geometry of the chosen point into the model.
 * Open turns the energy texts into pixel positions once; each move of the bar then updates the
 * boxes, the current point and the model, and asks for a repaint. Closing by the user gives the
 * menu item back, while closing because the model was replaced leaves it disabled.
 */
#include "results/viewers/PesViewer.h"

#include <algorithm>
#include <cmath>

#include "results/viewers/StepWriter.h"
#include "session/Session.h"

namespace vx {

PesProfile MakePesProfile(const std::vector<double>& energies, double lowest, double highest) {
    PesProfile p;
    const int n = int(energies.size());
    const double range = highest - lowest;
    // Rounded down so that the last point, at f (n - 1) + 5, stays at least 5 pixels inside the
    // right edge.
    p.f = n > 1 ? int(std::floor(double(PesViewerForm::w - 10) / (n - 1))) : 0;
    for (int k = 0; k < n; ++k) {
        p.x.push_back(p.f * k + 5);
        const double h = PesViewerForm::h;
        // Rows count downwards: energies -3, -2 and -1 land at h, h / 2 and 0. Without a range
        // every point lies on row 0.
        p.y.push_back(range > 0 ? int(Round(h - h * (energies[size_t(k)] - lowest) / range)) : 0);
    }
    return p;
}

int PesViewerForm::Points() const { return int(s_.Frames.PESEnergyList.size()); }

void PesViewerForm::Open() {
    FrameState& f = s_.Frames;
    std::vector<double> energies;
    // A text that is no number counts as the minimum, which keeps the points in step with the
    // list.
    for (const std::string& e : f.PESEnergyList) energies.push_back(StrToFloatDef(e, f.PESEnergyMin));
    Profile = MakePesProfile(energies, f.PESEnergyMin, f.PESEnergyMax);
    BarMin = 1;
    BarMax = std::max(1, Points());
    // Besides setting the boxes, this writes the first point's geometry into the model.
    ScrollBar1Change(1);
    f.PESCurrentPoint = 0;
    f.PESViewerOpen = true;
    s_.Menu.SetEnabled("PESScanViewer1", false);
}

void PesViewerForm::ScrollBar1Change(int p) {
    if (Closed) return;
    ScrollBar1 = std::clamp(p, BarMin, BarMax);
    Edit1 = IntToStr(ScrollBar1);
    FrameState& f = s_.Frames;
    const int k = ScrollBar1 - 1;
    f.PESCurrentPoint = k;
    if (size_t(k) < f.PESEnergyList.size()) {
        const std::string& e = f.PESEnergyList[size_t(k)];
        Edit2 = e;
        // Energy above the minimum: -10.5 over a minimum of -12 gives 1.5.
        Edit3 = FormatFixed(StrToFloatDef(e, f.PESEnergyMin) - f.PESEnergyMin, 3, 10);
    }
    Molecule& m = s_.Mol;
    // A point that does not fit the model is not written.
    if (const TableStep step = PesStep(f, k, m.BondCount); StepFitsModel(m, step)) WriteStep(m, step);
    s_.FormPaint();
}

PlotDisplayList PesViewerForm::Paint() const {
    PlotDisplayList l;
    l.Width = w;
    l.Height = h;
    l.Ops.push_back({PlotOp::Clear, 0, 0, w, h, kPlotWhite});
    for (size_t k = 0; k + 1 < Profile.x.size(); ++k)
        l.Ops.push_back({PlotOp::Line, Profile.x[k], Profile.y[k], Profile.x[k + 1], Profile.y[k + 1], kPlotBlack});
    const size_t shown = size_t(std::max(0, s_.Frames.PESCurrentPoint));
    if (shown < Profile.x.size()) l.Ops.push_back({PlotOp::Line, Profile.x[shown], 0, Profile.x[shown], 300, kPlotRed});
    return l;
}

void PesViewerForm::Close(bool enableItem) {
    if (Closed) return;
    Closed = true;
    s_.Frames.PESViewerOpen = false;
    if (enableItem) s_.Menu.SetEnabled("PESScanViewer1", true);
    s_.FormPaint();
}

void PesViewerForm::Button1Click() { FormClose(); }

void PesViewerForm::FormClose() { Close(true); }

void PesViewerForm::ModelReplaced() {
    // Must come first: it sets Closed, so ReleasePesViewer skips FormClose, which would enable the
    // menu item again.
    Close(false);
    ReleasePesViewer(s_);
}

PesViewerForm* OpenPesViewer(Session& s) {
    ReleasePesViewer(s);
    // Tested after the old viewer has been released, so an empty list still closes that one.
    if (s.Frames.PESEnergyList.empty()) return nullptr;
    auto f = std::make_shared<PesViewerForm>(s);
    f->Open();
    s.Playback.Form87 = f;
    return f.get();
}

void ReleasePesViewer(Session& s) {
    std::shared_ptr<PesViewerForm> held = std::move(s.Playback.Form87);
    s.Playback.Form87.reset();
    if (held && !held->Closed) held->FormClose();
}

}  // namespace vx
