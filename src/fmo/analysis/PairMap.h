#pragma once
// The 2D map of fragment-pair interactions (TForm118, "2D Map of FMO Fragment
// Interaction"): every pair of the chart's fragment range as one coloured
// cell. The map's state is the plain struct PairMapState; PairMapForm adds
// the handlers with the toolkit's cascades made explicit (SetCheck runs a
// click handler on a change, SetPosition a change handler). The cursor, the
// Row and Column boxes, the title and the four quantity boxes live in the
// chart's map link (PiedaChartState::Map), which the chart writes too.
//
// The picture is a one-byte band per cell (BandGrid), rebuilt only when
// the data, the quantity, the levels, the mode, the threshold or the range
// change; the Qt painter turns bands into colours.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/analysis/MapLevels.h"

namespace vx {

struct Session;
class IniFile;
class PiedaChartForm;
class PartialMapForm;
struct PiedaMapLink;
struct ChartColorState;

// ---- level bands ------------------------------------------------------------------

// The thirteen bands from "Over Level +5" down to "Under Level -5", then the
// silver and white cells.
enum MapBand : uint8_t {
    kOverP5 = 0, kLevelP5, kLevelP4, kLevelP3, kLevelP2, kLevelP1, kLevel0,
    kLevelM1, kLevelM2, kLevelM3, kLevelM4, kLevelM5, kUnderM5,
    kBandSilver, kBandWhite, kBandCount
};
inline constexpr int kSilverColor = 0xC0C0C0;

// v against levels L5 .. LM5; the first rule that holds decides.
MapBand PredefinedBand(double v, const LevelSet& L);
// v divided by the maximum: fixed bounds 0.8, 0.6, ... -1.
MapBand RelativeBand(double n);
// The distance's eleven bands (no over or under band); silver for r <= 0.
MapBand DistanceBand(double r, const LevelSet& R);
// The distance bands of the relative mode: 2.0, 1.8, ... 0.2.
const LevelSet& RelativeDistanceLevels();

// The level key of band b (0 .. 12): "LP6" .. "LP1", "L0", "LM1" .. "LM6".
const char* BandColorKey(int band);
// The colours of the 15 bands ($00BBGGRR) from the chart colours.
std::array<int, kBandCount> BandColors(const ChartColorState& c);

// ---- the quantity shown -----------------------------------------------------------

enum class MapQuantity { None, Qij, Stacked, Tot, Ees, Eex, Ectmix, Edisp, Gsol, Ebs, Erc, R, EEE, dDV, DeltaQ };

// The boxes that choose it: the chart's and the map's own.
struct QuantityBoxes {
    bool Qij = false, Stacked = false, Tot = false, Ees = false, Eex = false, Ectmix = false, Edisp = false,
         Gsol = false, Basis = false;
    bool R = false, EEE = false, dDV = false, DeltaQ = false;
    bool HasEbs = false, HasErc = false;
};
MapQuantity ChooseQuantity(const QuantityBoxes& b);
QuantityBoxes BoxesOf(const PiedaChartForm& chart, const PiedaMapLink& map, const FmoAnalysisData& d);

// What a quantity draws: its level set (-1 none), whether a cell needs a
// positive distance, threshold greying, the fragment model.
struct QuantityTraits {
    int Levels = -1;
    bool NeedsDistance = false, Threshold = false, Model = false;
};
QuantityTraits TraitsOf(MapQuantity q);
// The chart's maximum that divides the quantity in the relative mode.
double MaximumOf(MapQuantity q, const PiedaChartForm& chart);

// The value of pair (i, j) in the unit its levels are in (Eij-Ei-Ej and
// dDij*Vij scaled to kcal/mol when `scaled` and the table holds hartree);
// false when the pair has none (matrix absent, or outside the data). For
// segments the five chart quantities and the distance read the partition
// analysis (Tot: E, Ees: EES, Eex: EDI, Ectmix: E_es, Edisp: Enones, R: the
// distance in Angstrom); Eij-Ei-Ej, dDij*Vij and Delta Q read the pair
// arrays at segment indexes only where those cover the segments.
bool PairValue(MapQuantity q, const FmoAnalysisData& d, int i, int j, bool scaled, double& v,
               AnalysisKind kind = AnalysisKind::Pieda);

// ---- the band grid ----------------------------------------------------------------

// Everything a grid depends on.
struct BandGridKey {
    AnalysisKind Kind = AnalysisKind::Pieda;
    unsigned Revision = 0;
    int N = 0;
    MapQuantity Quantity = MapQuantity::None;
    bool Predefined = true;
    LevelSet Levels{};
    double Maximum = 0;
    bool Threshold = false;
    double TH_P = 0, TH_M = 0;
    int FromX = 0, ToX = -1, FromY = 0, ToY = -1;
    bool operator==(const BandGridKey&) const = default;
};
// Column-major would do as well; rows of cells, Cols cells each.
struct BandGrid {
    int Cols = 0, Rows = 0;
    std::vector<uint8_t> Cells;
    BandGridKey Key;
    bool Valid = false;
    uint8_t At(int col, int row) const { return Cells[size_t(row) * size_t(Cols) + size_t(col)]; }
};
// The band of one cell (column fragment i, row fragment j, from 0).
MapBand CellBand(const BandGridKey& k, const FmoAnalysisData& d, int i, int j);
// Fills the grid for the key's ranges; nothing when the grid already holds it.
// True when it was rebuilt.
bool UpdateBandGrid(const BandGridKey& k, const FmoAnalysisData& d, BandGrid& g);

// What the painter draws: bands, colours, cell pitch and the outlines.
struct MapPicture {
    const BandGrid* Grid = nullptr;
    std::array<int, kBandCount> Colors{};
    int ps = 4;
    bool EdgeLines = true;
    bool Cursor = false;
    int cur_x = 0, cur_y = 0;
    bool Extract = false;
    int a = 0, b = 0, c = 0, d = 0;  // the extract's columns and rows, relative to the map's first fragment
    int Width() const { return Grid ? Grid->Cols * ps : 0; }
    int Height() const { return Grid ? Grid->Rows * ps : 0; }
};

// ---- the map form -----------------------------------------------------------------

struct MapPanel {
    int Color = 0;
    std::string Hint;
    bool Visible = true;
};

struct PairMapState {
    AnalysisKind Kind = AnalysisKind::Pieda;  // the PIEDA map (Form118) or the segments' (Form160)
    bool inX = false, inY = false;
    double TH_P = 0, TH_M = 0;
    int rf_R = 154, rf_G = 154, rf_B = 154;

    std::string Caption = "2D Map of FMO Fragment Interaction";
    int Top = 4, Left = 170, Width = 869, Height = 833;
    // ScrollBar1 magnification, 2 and 3 threshold P and M, 4 .. 6 red, green,
    // blue of the reference fragment, 7 alpha (index 0 unused).
    std::array<ScrollBarCtl, 8> ScrollBar{};
    // Edit1 magnification, Edit4 Delta Q, Edit5 Eij-Ei-Ej, Edit6 dDij*Vij,
    // Edit7 / Edit8 threshold, Edit9 .. Edit11 colour, Edit12 alpha.
    std::array<std::string, 13> Edit{};
    bool Edit4Enabled = false;
    bool CheckBox1 = true;   // "Crossed Cursor Boxes"
    bool CheckBox6 = false;  // "Set Threshold"
    bool CheckBox7 = true;   // "Use Predefined Levels"
    bool CheckBox8 = false;  // "Show Partially Extracted Map"
    bool CheckBox9 = false, CheckBox9Enabled = true;  // "Colored Fragment Model"
    bool ThresholdEnabled = false;  // ScrollBar2, ScrollBar3, Edit7, Edit8, ComboBox1
    int ComboBox1 = 1;              // "1/1" .. "1/100000"
    bool Button1Enabled = true;     // "Edit"
    // "Eij-Ei-Ej", "dDij*Vij" and "Delta Q": for segments only where the
    // pair arrays cover them.
    bool PairArrayBoxesEnabled = true;
    // What the grey controls wait for.
    static constexpr const char* Edit4Why = "Waits for the map of \"Delta Q\".";
    static constexpr const char* ThresholdWhy = "Waits for \"Set Threshold\" to be checked.";
    static constexpr const char* LevelsWhy = "Waits for \"Use Predefined Levels\" to be checked.";
    static constexpr const char* PairArraysWhy = "Waits for pair values that cover the segments of the map.";
    std::string Label3 = "Interfragment Distance = 0";
    std::string Label10 = "colored by predefined levels";
    // The thirteen band panels by name: Panel1 .. Panel14 (Panel12 the
    // silver key), Panel15 the reference colour swatch.
    std::array<MapPanel, 16> Panel{};
    // The legend: Label17 unit, Label18 .. Label30; shown flags of 23, 29, 30.
    std::array<std::string, 31> Label{};
    bool Label23Visible = true, Label29Visible = false, Label30Visible = false;
    bool Closed = false;

    BandGrid Grid;
};

class PairMapForm : public PairMapState {
public:
    explicit PairMapForm(Session& s, AnalysisKind kind = AnalysisKind::Pieda);
    bool Segments() const { return Kind == AnalysisKind::PartitionAnalysis; }
    // The form names of the set: chart, map, extract, levels editor.
    const char* MapName() const { return Segments() ? "Form160" : "Form118"; }
    const char* ExtractName() const { return Segments() ? "Form162" : "Form127"; }
    const char* EditorName() const { return Segments() ? "Form161" : "Form126"; }
    PartialMapForm* Extract() const;

    // FormCreate: settings, pitch 4, range from the chart, panels, colour bars.
    void FormCreate();
    // Brings the derived state up to date with the data, the chart and the
    // boxes: range, band grid, fragment colours (repainting the main view
    // when they changed with the model on) and legend. Cheap when nothing changed.
    void Update();

    // ---- cascading setters ----
    void SetCheck(int box, bool checked);
    void SetPosition(int bar, int position);

    // ---- handlers ----
    void CheckBoxClick(int box);
    void ScrollBarChange(int bar);
    void ComboBox1Change();
    void PaintBox1MouseDown(int x, int y);
    void Button1Click();     // "Edit": the level editor
    void PanelClick(int panel);
    void FormClose();        // hides the window
    void FormDestroy();      // the chart releases it: places and reference colour saved

    // The picture of the map as it stands (Update first).
    MapPicture Picture() const;
    // The grid key of a range under the map's and the chart's boxes.
    BandGridKey KeyFor(int fromX, int toX, int fromY, int toY) const;
    // The quantity the map shows now.
    MapQuantity Quantity() const;

    PiedaMapLink& Link() const;
    PiedaChartForm& Chart() const;
    Session& ses() { return ses_; }

    // The Qt window's repaint.
    std::function<void()> Invalidate;

private:
    void QuantityClick(int box);
    void TitleFromChart(int unchecked);
    void DistanceHints(bool distance);
    void ModeClick();
    void ModelClick();
    void DrawLabelCap();
    void FragmentColors();
    int RowFragment() const;  // the Row box's fragment number, 0 when it holds none of 1 .. N
    Session& ses_;
};

// The map and its partial map created with the chart (hidden), or dropped:
// Form118 and Form127 of the PIEDA chart, or Form160 and Form162 of the
// partition-analysis chart.
void CreatePairMapForms(Session& s, AnalysisKind kind = AnalysisKind::Pieda);
void ReleasePairMapForms(Session& s, AnalysisKind kind = AnalysisKind::Pieda);

}  // namespace vx
