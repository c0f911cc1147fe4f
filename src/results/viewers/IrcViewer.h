#pragma once
// "IRC Data Viewer " (TForm27): steps through the points of an IRC path
// (s.Irc), shows each point's energy and gradient (for a Gaussian path its
// reaction coordinate), loads the point's file quietly and plays the path
// back; its "IRC Energy Plot" (TForm52) draws energy and gradient along the
// path with a marker at the shown point and saves both series as text.
#include <memory>
#include <string>
#include <vector>

#include "results/viewers/FrameCache.h"
#include "results/viewers/Playback.h"

namespace vx {

struct Session;

inline constexpr const char* kIrcViewerCaption = "IRC Data Viewer ";
inline constexpr const char* kIrcPlotCaption = "IRC Energy Plot";

// TForm52.
struct IrcPlotForm {
    int td = 0;                    // pixels per point
    std::vector<int> Ene, Grad;    // y pixel per point
    int IRCLine = 0;               // the marker's x
    bool CheckBox1 = true;         // "Energy"
    bool CheckBox2 = true;         // "RMS Gradient"
    bool CheckBox2Enabled = true;  // off for a Gaussian path
    static constexpr const char* CheckBox2Why = "Waits for gradients along the path: a Gaussian path has none.";
    PlotDisplayList Paint() const;
};

class IrcViewerForm {
public:
    explicit IrcViewerForm(Session& s) : s_(s) {}

    // Controls.
    int ScrollBar1 = 1, BarMin = 1, BarMax = 1;  // "IRC Point #"
    std::string Edit1 = "1", Edit2, Edit3;       // point, energy, gradient
    std::string Label6 = "RMS Gradient", Label7 = "Hartree/Bohr";
    PlaybackControls Play{5};                    // CheckBox3, CheckBox4, ScrollBar2, Edit4
    bool Button2Enabled = true;                  // "Show IRC Energy Plot"
    static constexpr const char* Button2Why = "Waits for the open plot window to close.";
    std::unique_ptr<IrcPlotForm> Plot;           // open while Button2 is disabled
    bool Closed = false;
    bool tmpAutoZoom = true;
    FrameCache Frames;  // the frame files shown so far

    // FormCreate and the opener's filling: automatic zoom off (its item
    // disabled), loads quiet, the bar over the points, point 1's values.
    void Open();
    // The point at bar position p: its values, the plot's marker, its file.
    void ScrollBar1Change(int p);
    void Timer1Timer();
    void CheckBox3Click(bool on) { Play.SetShowAnimation(on); }
    void CheckBox4Click(bool on) { Play.ShuttleMode = on; }
    void ScrollBar2Change(int p) { Play.SetInterval(p); }
    // "Show IRC Energy Plot".
    void Button2Click();
    // The plot's "Close" (and its close box).
    void PlotClose();
    // The plot's "Save As Text": "IRC_Energy.txt" and "IRC_Grad.txt" (a
    // Gaussian path: "IRC.txt") in the work folder.
    void PlotSaveAsText();
    // "Close".
    void Button1Click();
    // The window closes: loads log again, automatic zoom as it was, the item
    // enabled; the plot goes with it.
    void FormClose();
    // Another model replaced the shown one: the viewer closes and its item
    // stays disabled (the path does not fit the new model).
    void ModelReplaced();

    int Points() const;
    // The point number (from 1) shown at bar position p (from 1); 0 when the
    // order list names no point of the tables there.
    int PointAt(int p) const;

private:
    void Close(bool enableItem);
    Session& s_;
};

// Opens the viewer on the session's IRC tables and holds it in
// s.Playback.Form27; null (and nothing changed) without points.
IrcViewerForm* OpenIrcViewer(Session& s);
void ReleaseIrcViewer(Session& s);

}  // namespace vx
