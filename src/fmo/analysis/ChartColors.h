#pragma once
// The colours of the FMO column charts and 2D maps, kept in FMOColumnChart.ini,
// and the colour dialog that edits them ("Column Chart Color", TForm117).
// A colour is R + 256 G + 65536 B (red in the low byte). One key table drives
// the reader, the dialog and the writer.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vx {

class IniFile;
struct Session;

enum class ColorFamily { Pieda, PartitionAnalysis, Level, Solvation };

// One editable colour: its dialog key, variable name, ini section and key
// stem (stem + "_R", "_G", "_B"), default, the swatch that shows it, the
// label the opening window puts into the dialog, and its backup (-1: none).
struct ChartColorKey {
    const char* Key;
    const char* Variable;
    const char* Section;
    const char* Stem;
    int R, G, B;
    const char* SwatchForm;
    int SwatchPanel;
    const char* Label;
    int Backup;
    ColorFamily Family;
};

inline constexpr int kChartColorCount = 63;
inline constexpr int kChartColorBackups = 53;

// The 63 keys in the dialog's comparison order: "1P", "1M" .. "9M",
// "PA_1P" .. "PA_5M", "LP6" .. "LP1", "L0", "LM1" .. "LM6", "s1P" .. "s11M".
const std::array<ChartColorKey, kChartColorCount>& ChartColorKeys();
// Index of a key (exact, case-sensitive), -1 for none.
int ChartColorIndex(std::string_view key);

constexpr int ComposeColor(int r, int g, int b) { return (r & 255) + 256 * (g & 255) + 65536 * (b & 255); }
constexpr int RedOf(int c) { return c & 255; }
constexpr int GreenOf(int c) { return (c >> 8) & 255; }
constexpr int BlueOf(int c) { return (c >> 16) & 255; }

// The chart colour dialog and the process-wide colour variables.
struct ChartColorState {
    ChartColorState();

    std::array<int, kChartColorCount> Color{};    // by key index
    std::array<int, kChartColorBackups> Backup{};  // tmp_cl1P .. tmp_scl11M

    int Get(std::string_view key) const { return Color[size_t(ChartColorIndex(key))]; }

    // ---- the dialog (created hidden at start) ----
    std::string Caption = "Column Chart Color";
    std::string Label1;
    int Panel1 = 0;                    // preview swatch
    int R = 0, G = 0, B = 0;           // the colour being edited
    std::array<int, 3> ScrollBar{};    // ScrollBar1..3 (0 .. 255)
    std::array<std::string, 3> Label567{"0", "0", "0"};
    std::string curr;                  // the key being edited
    bool CheckBox1 = false;            // "Save to FMOColumnChart.ini"
    std::string Button1Caption = "Temporarily Apply";
    bool Visible = false;

    // The swatch panels of the windows that show the colours, by form name;
    // a form without an entry (its window does not exist) is skipped.
    std::map<std::string, std::function<void(int panel, int color)>> Swatches;
    // Repaint of the PIEDA chart and its 2D map, when they exist.
    std::function<void()> RepaintCharts;
};

// Reads the colours of one family from the file into the variables, each
// component the low 8 bits of the integer stored (defaults where missing),
// and refreshes their backups (the partition-analysis family has none).
void ReadChartColors(const IniFile& ini, ColorFamily family, ChartColorState& c);

// A swatch click of a chart: caption, label, preview, components, bars, the
// key, then the dialog shown.
void OpenColorDialog(ChartColorState& c, const std::string& caption, const std::string& label, int color,
                     const std::string& key);

// The dialog's handlers.
void ColorScrollBarChange(ChartColorState& c, int bar, int position);  // bar 0..2
void ColorCheckBox1Click(ChartColorState& c, bool checked);
// Apply (and with CheckBox1 "Apply and Save": the 53 colours written in one
// update, backups refreshed, the dialog hidden). False when the file could
// not be written (the colours are applied all the same).
bool ColorButton1Click(ChartColorState& c, IniFile& ini);
void ColorButton2Click(ChartColorState& c);  // "Cancel"

}  // namespace vx
