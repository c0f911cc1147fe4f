#pragma once
// "Energy/Grad/Geometry Changes during Optimization" (TForm100): the energy,
// MP2 energy, maximum and RMS gradient of every optimisation step (the
// series of s.Gamess) as a list and a line graph; a step shown in the main
// view from its file "Opt_<n>.pdb", played back, or captured as a numbered
// series of pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Text.h"
#include "results/viewers/FrameCache.h"
#include "results/viewers/Playback.h"

namespace vx {

struct Session;

inline constexpr const char* kOptViewerCaption = "Energy/Grad/Geometry Changes during Optimization";
inline constexpr int kOptGraphWidth = 525, kOptGraphHeight = 405;
inline constexpr uint32_t kOptCream = 0xFFFBF0, kOptYellow = 0xFFFF00, kOptMoneyGreen = 0xC0DCC0,
                          kOptSkyBlue = 0xA6CAF0;

// The graph of a series of n values (list texts): step s = Round(500 / (n -
// 1)) (0 for one value), point i at (i s - shift + 2, 402 - Round(A 400 (v -
// L) / (H - L))) joined by black lines, a black 4 x 4 square on each, and
// the red column of the selected step. Only white when `draw` is false.
PlotDisplayList BuildOptGraph(const StringList& series, int amplitude, int shift, int selected, bool draw);
// The horizontal step of the graph of n values.
int OptGraphStep(int values);

class OptStepViewerForm {
public:
    explicit OptStepViewerForm(Session& s) : s_(s) {}

    std::string Caption;
    int Top = 250, Left = 12;         // WinPos.ini [Form100] F100_T, F100_L
    uint32_t Color = kOptCream;
    StringList ListBox1;
    int ItemIndex = -1;               // the list's selection
    int Selected = -1;                // the shown step, from 0 (graph and "SCF # ")
    std::string Edit2;                // "SCF # "
    int RadioGroup1 = 0;              // " Energy", "Max Grad", "RMS Grad"
    bool CheckBox3 = false, CheckBox3Enabled = false;  // "MP2 Energy"
    int ScrollBar1 = 1;               // "Y-amplitude" 1..1000
    std::string Edit1 = "1";
    int ScrollBar3 = 0;               // "X-Shift" 0..330
    std::string Edit4 = "0";
    PlaybackControls Play{1};         // CheckBox1, CheckBox2, ScrollBar2, Edit3
    std::string Button1 = "Capture Screenshots As";
    bool Button1Enabled = true, RadioButtonsEnabled = true, Edit5Enabled = true;
    // What the grey controls wait for.
    static constexpr const char* Mp2Why = "Waits for MP2 energies of every step in the output read.";
    static constexpr const char* CaptureWhy = "Waits for the capture under way to end.";
    bool RadioButton1 = true;         // "PNG" (else "Bitmap")
    std::string Edit5;                // the capture folder
    bool Closed = false;
    bool tmpAutoZoom = true;
    FrameCache Frames;  // the frame files shown so far

    // FormCreate and the opener: the place, the caption, the series (MP2
    // when it has every step), automatic zoom off, the summary item disabled.
    void Open();
    // A click on entry `index` of the list: that step shown with the
    // loader's usual lines (quiet while playback runs).
    void ListBox1Click(int index);
    void ScrollBar1Change(int p);
    void ScrollBar3Change(int p);
    void ScrollBar2Change(int p) { Play.SetInterval(p); }
    // "Show Animation": loads quiet and without the bond phase's repaint
    // while it is checked.
    void CheckBox1Click(bool on);
    void CheckBox2Click(bool on) { Play.ShuttleMode = on; }
    void Timer1Timer();
    void CheckBox3Click(bool on);
    void RadioGroup1Click(int item);
    void RadioButton1Click();
    void RadioButton2Click();
    // "Capture Screenshots As": one picture per step file into Edit5's folder.
    void Button1Click();
    PlotDisplayList Paint() const;
    // The window closes (its place in Top/Left).
    void FormClose();
    // Another model replaced the shown step: the window closes.
    void ModelReplaced();

    // The number of step files.
    int Steps() const;
    const StringList& Series() const;
    std::string StepFile(int step) const;  // step from 1

private:
    void ShowStep(int index, bool fromTimer);
    void FillList();
    void EndCapture();
    Session& s_;
};

// Opens the window's form over the session's series (s.Playback.Form100)
// and sets s.Gamess.Form100Close while it is open.
OptStepViewerForm* OpenOptStepViewer(Session& s);
void ReleaseOptStepViewer(Session& s);

}  // namespace vx
