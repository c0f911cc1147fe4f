#pragma once
// The predefined levels editor of a 2D map (TForm126 for the PIEDA map and
// chart, TForm161 for the partition-analysis map and chart): ten rows of a
// scroll bar 0 .. 100000 and an edit box, one per level boundary of the
// quantity the map and chart show. The editor keeps no levels of its own: a
// change goes straight into the shared MapLevels record and asks the map to
// repaint; which quantity is edited is looked up anew at every change.
//
// Setting a position from code runs the row's change handler when the
// position changes, as a scroll bar does; the handler keeps the rows in strict
// order and stores the row's level. A row whose neighbours leave it no legal
// position stays where it is and stores nothing.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "common/ScrollBarCtl.h"
#include "fmo/analysis/MapLevels.h"

namespace vx {

struct Session;
class IniFile;
struct LevelsEditorLink;
class PiedaChartForm;
class PairMapForm;

// The checked quantity boxes of the editor's map (first) and chart.
struct QuantitySelection {
    bool R = false, EEE = false, dDV = false, DeltaQ = false;                              // the map's
    bool Tot = false, Ees = false, Eex = false, Ectmix = false, Edisp = false, Q = false;  // the chart's
    bool MapGroup() const { return R || EEE || dDV || DeltaQ; }
    bool Distance() const { return R; }
    // The level set edited (LevelSetId), -1 when none.
    int Set() const;
};

// What an editor reaches of its windows and of the session.
struct LevelsEditorBinding {
    MapLevels* Levels = nullptr;
    bool* Loading = nullptr;  // LevelsLoading, one for both editors
    std::function<QuantitySelection()> Selection;
    std::function<void()> Repaint;  // the map's paint box
    // What the driving chart and map set directly: the title, the row
    // captions and whether the editor is to be shown (null: the design's).
    std::function<LevelsEditorLink*()> Link;
};

// The design of one editor window: its form name and where it keeps its place.
struct LevelsEditorProfile {
    const char* FormName;  // "Form126", "Form161"
    LevelsEditorId Id;
    const char* WinPosSection;  // "Form126", "Form161"
    const char* TopKey;         // "F126_T", "F161_T"
    const char* LeftKey;        // "F126_L", "F161_L"
};
const LevelsEditorProfile& Form126Profile();
const LevelsEditorProfile& Form161Profile();

// What a levels editor greyed by its chart waits for.
inline constexpr const char* kLevelsWaitForQuantity = "Waits for a quantity of the chart or the map to be checked.";
inline constexpr const char* kLevelsWaitForSingleColumns = "Waits for \"Stacked Column\" to be unchecked.";

inline constexpr int kLevelRows = 10;
inline constexpr int kLevelScale = 100000;

// The level of a bar position: position / 1000 to three decimals. The
// quotient of the integer is already the double nearest that decimal, so
// no text is formatted and read back.
inline double PositionLevel(int position) { return position / 1000.0; }

class LevelsEditorForm {
public:
    LevelsEditorForm(const LevelsEditorProfile& profile, LevelsEditorBinding binding);

    const LevelsEditorProfile& Profile() const { return profile_; }
    LevelsEditorLink* Link() const { return b_.Link ? b_.Link() : nullptr; }
    MapLevels* Levels() const { return b_.Levels; }

    // ---- state the window mirrors (rows from 1; index 0 unused) ----
    std::string Caption = "Predefined Levels Editor for FMO 2D Map";
    int Top = 0, Left = 0;
    std::array<ScrollBarCtl, kLevelRows + 1> Bar{};
    std::array<std::string, kLevelRows + 1> Edit{};
    bool Enabled = true;             // bars, edit boxes and "Save As FMO2DMap.ini"
    std::string Why;                 // while not Enabled, what they wait for
    bool SymmetrizeEnabled = true;   // "Symmetrize" and its box
    // What "Symmetrize" and its box wait for while grey.
    std::string SymmetrizeWhy() const;
    bool CheckBox1 = true;           // "with respect to positive values"
    std::string Status;              // the last rejected entry, empty otherwise
    bool Closed = false;

    // ---- what the map and chart call ----
    void EnableAll();
    // Greys every control, saying what they wait for (kLevelsWaitFor...).
    void DisableAll(std::string_view why);
    // Loads a set's ten levels into the bars and boxes (SetTotLevelValues ..
    // SetDeltaQLevelValues) under LevelsLoading: bars at the rounded,
    // clamped positions, boxes with the exact values, nothing stored.
    void LoadLevels(int set);
    void SetTotLevelValues() { LoadLevels(kTotSet); }
    void SetEesLevelValues() { LoadLevels(kEesSet); }
    void SetEexLevelValues() { LoadLevels(kEexSet); }
    void SetEctmixLevelValues() { LoadLevels(kEctmixSet); }
    void SetEdispLevelValues() { LoadLevels(kEdispSet); }
    void SetQLevelValues() { LoadLevels(kQSet); }
    void SetRLevelValues() { LoadLevels(kRSet); }
    void SetEEELevelValues() { LoadLevels(kEEESet); }
    void SetdDVLevelValues() { LoadLevels(kdDVSet); }
    void SetDeltaQLevelValues() { LoadLevels(kDeltaQSet); }

    // ---- handlers ----
    // Moves a row's bar (clamped) and runs its change handler when it moved.
    void SetPosition(int row, int position);
    void ScrollBarChange(int row);
    void Symmetrize();  // "Symmetrize"
    // "Save As FMO2DMap.ini": empty, or the message naming the file.
    std::string Save(IniFile& ini) const;
    // The character filter of the edit boxes: digits, "-", ".", backspace, Enter.
    static bool KeyAllowed(char c);
    // Enter in a row's edit box.
    void EditEnter(int row);

private:
    // The row's level as the bars give it, negated on the negative half of signed mode.
    double LevelOfPosition(int row, int position, bool distance) const;
    void Store(int row, double level, const QuantitySelection& sel);
    void Repaint() const;

    const LevelsEditorProfile& profile_;
    LevelsEditorBinding b_;
};

// Creates a session's editor hidden at its remembered place, then moves it
// to its WinPos.ini place and loads the Tot levels.
std::shared_ptr<LevelsEditorForm> CreateLevelsEditor(Session& s, const LevelsEditorProfile& profile,
                                                     LevelsEditorBinding binding);
// Writes the editor's place to WinPos.ini (on destruction or close).
void StoreLevelsEditorPlace(Session& s, const LevelsEditorForm& f);

// An editor bound to a chart and its map as the session holds them (looked
// up at every use); `chargeTransfer`: the chart's "Q(I->J)" box selects the Q set.
LevelsEditorBinding ChartBinding(Session& s, std::function<PiedaChartForm*()> chart,
                                 std::function<PairMapForm*()> map, bool chargeTransfer);
// The binding of the PIEDA chart and map.
LevelsEditorBinding PiedaBinding(Session& s);
// The binding of the newest partition-analysis chart (Form159) and its map.
LevelsEditorBinding PaBinding(Session& s);
// The levels editor that a chart drives (null while it has none).
LevelsEditorForm* EditorOf(Session& s, const PiedaChartForm& chart);
// The PIEDA map's editor (Form126), owned by the chart and bound to it and
// its map; created with them by the output loader, dropped with the chart.
void CreateForm126(Session& s);
void ReleaseForm126(Session& s);
// The partition-analysis map's editor (Form161) over the windows `binding`
// reaches; closing it keeps its place, releasing it drops it.
void CreateForm161(Session& s, LevelsEditorBinding binding);
void CloseForm161(Session& s);
void ReleaseForm161(Session& s);

}  // namespace vx
