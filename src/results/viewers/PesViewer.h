#pragma once
// "PES Scan Data Viewer" (TForm87): steps through the points of a relaxed
// scan (the PES tables of s.Frames), shows each point's energy and its
// energy above the lowest, writes the point's positions and bond geometry
// straight into the model arrays and marks the point on the normalised
// energy profile drawn in the window. While it is open the drawing and the
// measurements read the shown point.
#include <string>
#include <vector>

#include "results/viewers/Playback.h"

namespace vx {

struct Session;

inline constexpr const char* kPesViewerCaption = "PES Scan Data Viewer";

// The profile's pixel places: x = Floor(290 / (n - 1)) k + 5 (x = 5 for a
// single point), y = Round(240 - 240 (E_k - lowest) / range) with row 0 for
// every point when all energies are equal.
struct PesProfile {
    int f = 0;  // pixels per point
    std::vector<int> x, y;
};
PesProfile MakePesProfile(const std::vector<double>& energies, double lowest, double highest);

class PesViewerForm {
public:
    explicit PesViewerForm(Session& s) : s_(s) {}

    static constexpr int w = 300, h = 240;  // the profile's size
    int ScrollBar1 = 0, BarMin = 0, BarMax = 0;  // "PES Scan Point #"
    std::string Edit1, Edit2, Edit3;             // point, energy, relative energy
    PesProfile Profile;
    bool Closed = false;

    int Points() const;
    // FormCreate (the profile) and the opener's filling: the bar from 1,
    // point 1 shown and written into the model, the viewer marked open.
    void Open();
    // The point at bar position p: its energies, the marker, its geometry.
    void ScrollBar1Change(int p);
    // The profile and the red marker at the shown point.
    PlotDisplayList Paint() const;
    // "Close": the scene and the measurements read the model again.
    void Button1Click();
    void FormClose();
    // Another model replaced the shown one: the viewer closes, its item
    // stays disabled.
    void ModelReplaced();

private:
    void Close(bool enableItem);
    Session& s_;
};

// Opens the viewer on the session's PES tables, held in s.Playback.Form87;
// null (and nothing changed) without points.
PesViewerForm* OpenPesViewer(Session& s);
void ReleasePesViewer(Session& s);

}  // namespace vx
