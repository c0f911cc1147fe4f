#pragma once
// The PIEDA column chart (TForm110, "PIEDA (Pair Interaction Energy
// Decomposition Analysis)"): one reference fragment's pair interactions with
// every fragment of a range, term by term or stacked. The window's state is
// the plain struct PiedaChartState; PiedaChartForm adds the handlers, which
// reproduce the toolkit's cascades explicitly: a check box set from code runs
// its click handler when its state changes, a scroll bar its change handler
// when its position changes, a combo box nothing. The Qt window mirrors the
// state and feeds the user's events in; the drawing is fmo/analysis/ChartDrawing.h.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "fmo/analysis/FmoAnalysis.h"

namespace vx {

struct Session;
class IniFile;

struct ChartCheck {
    std::string Caption;
    bool Checked = false;
    bool Enabled = true;
    std::string Why = {};  // while not Enabled, what it waits for
};

struct ChartEdit {
    std::string Text;
    bool Enabled = true;
    int Color = 0xFFFFFF;  // $00BBGGRR
    std::string Why = {};  // while not Enabled, what it waits for
};

// What the charts' grey controls wait for.
inline constexpr const char* kChartWaitsForThreshold = "Waits for \"Threshold\" to be checked.";
inline constexpr const char* kChartWaitsForBrushes =
    "Waits for the brush patterns BM-1.bmp ... of the program folder, which could not be read.";

// An 8 x 8 brush pattern, top row first, colours $00BBGGRR.
struct BrushPattern {
    bool Loaded = false;
    std::array<int, 64> Pixels{};
};

// The 2D map (Form118) and the levels editor (Form126) as the chart keeps
// them in step; their windows read these.
struct PiedaMapLink {
    bool Created = false, Visible = false;
    bool PaintBox_Clicked = false;
    int cur_x = 0, cur_y = 0, FromF = 0, ToF = 0, CW = 0, ps = 1;
    std::string Edit2, Edit3, Label1;
    bool CheckBox2 = false, CheckBox3 = false, CheckBox4 = false, CheckBox5 = false;
    int Repaints = 0;
};
struct LevelsEditorLink {
    bool Created = false, Enabled = true;
    std::string Label11;
    std::string Levels;  // the level set shown: "Tot", "Ees", "Eex", "Ectmix", "Edisp", "Q"
    // What the 2D map sets besides: the ten level names, "Symmetrize" and
    // its box, and whether the editor is asked to show.
    std::array<std::string, 10> LevelNames{"Level_5",  "Level_4",  "Level_3",  "Level_2",  "Level_1",
                                           "Level_M1", "Level_M2", "Level_M3", "Level_M4", "Level_M5"};
    bool SymmetrizeEnabled = true, Visible = false;
};

// The eight charted terms in the order of their check boxes' table.
enum PiedaTerm { kTot, kEes, kEex, kEctmix, kEdisp, kQij, kGsol, kEbs, kTermCount };
// The check box number (CheckBox<n>) and value edit number (Edit<n>) of a term.
inline constexpr int kTermBox[kTermCount] = {1, 2, 3, 4, 5, 9, 15, 17};
inline constexpr int kTermEdit[kTermCount] = {5, 6, 7, 8, 9, 12, 17, 18};

inline constexpr int kChartWidth = 1000, kChartHeight = 450;
inline constexpr int kYellow = 0x00FFFF, kLime = 0x00FF00, kWhite = 0xFFFFFF;

// The chart comes in two configurations. The PIEDA chart (TForm110) charts
// the fragments of the two-body table. The partition-analysis chart (TForm159,
// "PA (Partition Analysis)") charts the segments of a partition analysis with
// five terms in the first five term slots: E (PAMatrix7) as Tot, EES
// (PAMatrix3) as Ees, EDI (PAMatrix4) as Eex, E_es (PAMatrix5) as Ectmix and
// Enones (PAMatrix6) as Edisp, with their maxima MaxE .. MaxEnones in
// MaxTot .. MaxEdisp; it has no charge-transfer, solute-solvent or
// basis-set term, and its pair distance is PAMatrix1.
struct PiedaChartState {
    AnalysisKind Kind = AnalysisKind::Pieda;
    int N = 0;  // fragments (PIEDANumFrag at creation) or segments (PANumFrag)
    int RefFrag = 0, BarWidth = 10, BarHeight = 1, Cursor = 0;
    double f_Tot = 1, f_Ees = 1, f_Eex = 1, f_Ectmix = 1, f_Edisp = 0, f_Qij = 1, f_Gsol = 1, f_Ebs = 0, f_Erc = 0;
    bool StackedColumn = false;
    std::vector<int> cumP, cumM;
    double MaxStackCol = 0;
    std::array<BrushPattern, 8> BM{};
    bool ubmp = false;
    int CW = 200;
    double sp = 1.0;
    std::array<double, 124> LB{};
    bool isNormalized = false;
    double TH_P = 0, TH_M = 0;
    bool ThresholdON = false;
    std::string FrameCap, PIEDA, PA;  // PA: the output's file name of a partition-analysis chart
    double MaxTot = 0, MaxEes = 0, MaxEex = 0, MaxEctmix = 0, MaxEdisp = 0, MaxQij = 0, MaxEEE = 0, MaxdDV = 0,
           MaxDeltaQ = 0, MaxGsol = 0, MaxEbs = 0, MaxErc = 0;
    int FromF = 0, ToF = 0;

    // ---- controls ----
    std::string Caption = "PIEDA (Pair Interaction Energy Decomposition Analysis)";
    int Top = 3, Left = 4;
    int WindowHeight = 689, PaintBoxHeight = kChartHeight, Panel1Top = 464;
    // ScrollBar1 reference, 2 bar width, 3 magnification, 4 cursor, 5 and 6
    // thresholds (index 0 unused).
    std::array<ScrollBarCtl, 7> ScrollBar{};
    std::array<ChartCheck, 18> CheckBox{};  // CheckBox1 .. CheckBox17
    std::array<ChartEdit, 19> Edit{};       // Edit1 .. Edit18
    std::array<std::string, 23> Label{};    // the labels whose text changes
    std::array<int, 20> Panel{};            // swatch colours; -1 the panel face
    int ComboBox1 = 0, ComboBox2 = 0;       // item indices of "from" and "to" (items "1" .. "N")
    int Panel1Color = 0x008000;             // the control panel: green, or grey for segments
    bool Button1Enabled = true, Button3Enabled = false;
    // What "Save As Graphics" and "Save As PDB" wait for while grey.
    static constexpr const char* Button1Why = "Waits for the series of pictures under way to end.";
    static constexpr const char* Button3Why =
        "Waits for an output whose fragments (their atoms and names) are known and match the chart's pairs.";
    bool Closed = false;

    // The 2D map and levels editor it owns.
    PiedaMapLink Map;
    LevelsEditorLink Editor;

    // Repaints asked for (the chart, and the chart with its map).
    int ChartRepaints = 0;
};

class PiedaChartForm : public PiedaChartState {
public:
    explicit PiedaChartForm(Session& s, AnalysisKind kind = AnalysisKind::Pieda);
    bool Segments() const { return Kind == AnalysisKind::PartitionAnalysis; }
    // The output's file name the chart shows (PIEDA or PA).
    const std::string& OutputName() const { return Segments() ? PA : PIEDA; }
    // Whether a picture series of this chart is under way (no cursor,
    // cursor label or threshold lines then).
    bool CaptureMode() const;

    // FormCreate over s.FmoData (which must be complete): captions by the
    // table's layout, colours, ranges, value edits, maxima, patterns, ticks.
    // `brushFolder` holds BM-1.bmp .. BM-8.bmp.
    void FormCreate(const std::string& brushFolder);
    // A load into the open chart: ranges, lists, stacks, maxima and value
    // edits taken again from the new data (the controls keep their state).
    void Reload();

    // ---- cascading setters (code acting as the user does) ----
    void SetCheck(int box, bool checked);   // runs the click handler on a change
    void SetPosition(int bar, int position);  // runs the change handler on a change
    void SetMax(int bar, int max);

    // ---- handlers ----
    void CheckBoxClick(int box);
    void ScrollBarChange(int bar);
    void ComboBoxChange();  // ComboBox1Change and ComboBox2Change
    void PaintBox1MouseDown(int x);
    void Normalize();
    void Button1Click();  // "Save As Graphics"
    void PanelClick(int panel);
    void FormClose();

    // The pair value display for [RefFrag][Cursor].
    void ShowPairValues();
    void RepaintChart();
    void RepaintBoth();

    // Pictures of the series: the Qt window saves the chart as it shows now.
    std::function<bool(const std::string& file, bool png)> SavePicture;
    // The Qt window's repaint of the chart.
    std::function<void()> Invalidate;

    Session& ses() { return ses_; }

private:
    void TermClick(int t);
    void StackedClick();
    void SyncClick();
    void SyncViewer(int viewer, const std::string& number);
    bool SyncPossible() const;
    void CaptureSeries();
    void LoadBrushes(const std::string& brushFolder);
    Session& ses_;
};

// The 124 tick values.
std::array<double, 124> ChartTickValues();

// The maxima of the terms over the upper triangle (pairs with R > 0 and
// |v| < 1000; Q without the bound; EEE and dDV over positive values) and the
// stacked maximum, in one pass over the pairs.
struct PiedaMaxima {
    double Tot = 0, Ees = 0, Eex = 0, Ectmix = 0, Edisp = 0, Ebs = 0, Erc = 0, Gsol = 0, Qij = 0, EEE = 0, dDV = 0,
           DeltaQ = 0, StackCol = 0;
};
PiedaMaxima ComputePiedaMaxima(const FmoAnalysisData& d, bool dispersion, bool basisOrRemainder);
// The partition analysis's maxima in the term slots (E as Tot, EES as Ees,
// EDI as Eex, E_es as Ectmix, Enones as Edisp), the stacked maximum over
// EES, EDI, E_es and Enones, and those of the pair arrays at segment indexes
// (0 unless they cover the segments).
PiedaMaxima ComputePaMaxima(const FmoAnalysisData& d);

// Reads an uncompressed 24- or 32-bit 8 x 8 bitmap; false when it is not one.
bool ReadBrushBitmap(const std::string& file, BrushPattern& out);
// The message of a chart whose brush patterns cannot be read.
inline constexpr const char* kBrushMessage =
    "8x8 bitmap files are required for drawing bar with patterns.\r\n"
    "Place them in the Brush_BMP folder at the base folder of Vexil.";

// Places of the result windows from WinPos.ini.
struct PiedaPlace {
    int Top, Left;
};
PiedaPlace ReadPiedaPlace(const IniFile& winPos);

// Room kept for a chart window with its frame and controls, and the screen
// the windows are laid out for.
inline constexpr int kChartWindowWidth = kChartWidth + 40, kChartWindowHeight = 760;
inline constexpr int kLayoutScreenWidth = 1600, kLayoutScreenHeight = 1200;
// Where a chart that opens together with another (at first) goes: at wanted
// when that leaves at least 200 px of the first's title bar in view, else at
// the first of the screen's corners (lower right, upper left, lower left,
// upper right) that does, so both windows show.
PiedaPlace PlaceBesideChart(PiedaPlace first, PiedaPlace wanted);
// True when a chart window at second leaves 200 px of the title bar of the
// one at first uncovered.
bool TitleBarInView(PiedaPlace first, PiedaPlace second);

// Opening of the PIEDA result windows after a load read a two-body table:
// the chart created or reused (its data taken again), placed, captioned by
// the table's kind, shown by form name, and "Load GAMESS/FMO Output"
// disabled. Nothing in the difference mode.
void OpenPiedaWindows(Session& s, bool isPiedaTable);
// The loader's last step: "Save As PDB" enabled when the run's fragments are
// known and fit the table.
void EnablePiedaSaveAsPdb(Session& s);
// Releases a closed chart (its window closed).
void ReleasePiedaChart(Session& s);

// Opening of the partition-analysis windows after a load read one: a new
// chart per load, captioned and placed, and its 2D map and extract (hidden)
// while none are open; "Load GAMESS/FMO Output" disabled.
void OpenPaWindows(Session& s);
// Closes and releases one partition-analysis chart (its window closed); the
// map set goes with it.
void ReleasePaChart(Session& s, const PiedaChartForm* chart);
// The repaint of every open chart and its map (after a colour is applied).
void RepaintFmoCharts(Session& s);

}  // namespace vx
