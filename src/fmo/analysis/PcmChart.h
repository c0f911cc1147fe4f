#pragma once
// The PCM monomer column chart (TForm142, "Monomer Surface Areas, Charges
// and Solute-Solvent Energies "): one column per fragment of a range for one
// of the eleven per-fragment terms of the continuum model. It shares the
// PIEDA chart's frame, ticks, colour dialog and painter (fmo/analysis/ChartDrawing.h);
// the state is the plain struct PcmChartState, PcmChartForm adds the
// handlers with the toolkit's cascades made explicit: a check box set from
// code runs its click handler when its state changes, a scroll bar its change
// handler when its position changes.
#include <array>
#include <functional>
#include <string>

#include "common/ScrollBarCtl.h"
#include "fmo/analysis/PiedaChart.h"

namespace vx {

struct Session;
struct FmoAnalysisData;
class IniFile;

inline constexpr int kPcmTermCount = 11;

// A term's check box caption, the name its normalisation line gives it and
// the unit of its values.
struct PcmTermInfo {
    const char* Caption;
    const char* MaxName;
    const char* Unit;
};
// Terms 1 .. 11 at 0 .. 10: sigma(cav), sigma(disp/rep), sigma(es) (areas in
// A**2), "Cover (%)", "Q_Cav", "Eps_Eff", "Ges", "Gcav", "Gdisp", "Grep", "Gsol".
const std::array<PcmTermInfo, kPcmTermCount>& PcmTerms();

struct PcmChartState {
    int N = 0;  // fragments (PIEDANumFrag when the data was taken)
    int RefFrag = 0, BarWidth = 10, BarHeight = 1, Cursor = 0;
    int CW = 200;
    double sp = 1.0;
    std::array<double, 124> LB{};
    bool isNormalized = false;
    bool ubmp = false;
    std::array<BrushPattern, kPcmTermCount> BM{};
    double f_Surf_Cav = 1, f_Disp_Rep = 1, f_Surf_Es = 1, f_Cover = 1, f_Q_Cav = 1, f_Eps_Eff = 1, f_Ges = 1,
           f_Gcav = 1, f_Gdisp = 1, f_Grep = 1, f_MonoGsol = 1;
    double TH_P = 0, TH_M = 0;
    bool ThresholdON = false;
    double MaxSurf_Cav = 0, MaxDisp_Rep = 0, MaxSurf_Es = 0, MaxCover = 0, MaxQ_Cav = 0, MaxEps_Eff = 0, MaxGes = 0,
           MaxGcav = 0, MaxGdisp = 0, MaxGrep = 0, MaxMonoGsol = 0;
    int FromF = 0, ToF = 0;
    std::string PCM;  // the output's file name

    // Term k (1 .. 11): its maximum and scale field.
    double MaxOf(int k) const;
    double ScaleOf(int k) const;
    // The first checked term (1 .. 11), 0 for none.
    int CheckedTerm() const;

    // ---- controls ----
    std::string Caption = "Monomer Surface Areas, Charges and Solute-Solvent Energies ";
    int Top = 3, Left = 20;
    // ScrollBar1 cursor, 2 bar width, 3 magnification, 4 and 5 thresholds.
    std::array<ScrollBarCtl, 6> ScrollBar{};
    // CheckBox1 .. 11 the terms, 12 "Show Cursor Box", 13 "Use Bitmap
    // Pattern", 14 "Auto Normalize", 15 "Threshold", 16 "Hide Frag.".
    std::array<ChartCheck, 17> CheckBox{};
    // Edit1 .. 11 the cursor fragment's values, 12 its number, 13 bar width,
    // 14 magnification, 15 and 16 thresholds.
    std::array<ChartEdit, 17> Edit{};
    std::array<int, 24> Panel{};  // Panel2 .. Panel23: the swatches, P above M
    int ComboBox1 = 0, ComboBox2 = 0;  // item indices of "From" and "To" (items "1" .. "N")
    bool Button1Enabled = false;       // "Normalize"
    static constexpr const char* Button1Why = "Waits for \"Auto Normalize\" to be unchecked.";
    bool Closed = false;
    int ChartRepaints = 0;
};

class PcmChartForm : public PcmChartState {
public:
    explicit PcmChartForm(Session& s);

    // FormCreate over s.FmoData: values, ranges, maxima, patterns from
    // `brushFolder` (BM-1.bmp .. BM-11.bmp), colours, ticks, then sigma(cav)
    // checked (and so normalised).
    void FormCreate(const std::string& brushFolder);
    // A load with PCM data into the open chart: values, ranges, lists and
    // maxima taken from the new data, normalised again under "Auto Normalize".
    void Reload();

    // ---- cascading setters ----
    void SetCheck(int box, bool checked);
    void SetPosition(int bar, int position);
    void SetMax(int bar, int max);

    // ---- handlers ----
    void CheckBoxClick(int box);
    void ScrollBarChange(int bar);
    void ComboBoxChange();  // ComboBox1Change and ComboBox2Change; the lists are pick-only
    void Normalize();       // also "Normalize" (Button1)
    void Button2Click();    // "Save As Graphics": the chart as PNG or bitmap
    void PanelClick(int panel);
    void FormClose();

    void RepaintChart();

    // The Qt window's picture of the chart as it shows now.
    std::function<bool(const std::string& file, bool png)> SavePicture;
    std::function<void()> Invalidate;

private:
    void TermClick(int k);
    void ShowValues();
    void TakeData();
    Session& ses_;
};

// The place of the chart from WinPos.ini ("Form142": "F142_T", "F142_L").
PiedaPlace ReadPcmPlace(const IniFile& winPos);

// The PCM step of the PIEDA window sequence after a load that read the PCM
// table: the chart created, placed and shown when none is open, or the open
// one rebuilt on the new data. Nothing in the difference mode.
void OpenPcmWindow(Session& s);
// Releases a closed chart (its window closed).
void ReleasePcmChart(Session& s);

}  // namespace vx
