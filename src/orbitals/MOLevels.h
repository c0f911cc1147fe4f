#pragma once
// The MO level diagram windows, "Alpha MO Levels" (TForm40) and "Beta MO
// Levels" (TForm88): one form for both, told apart by its spin. A window
// draws its level list (s.Orbitals.MOLevelEnergy or MOLevelEnergyBeta, which
// outlive it) as one short line per orbital at the height of its energy,
// degenerate levels side by side, the selected orbital marked in red and
// reference lines at zero and at both ends of the shown range, and saves the
// diagram as a PostScript page. Its readers ("Load Gaussian", "Load GAMESS")
// are in orbitals/MOLevelReaders.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"

namespace vx {

struct Session;

enum class Spin { Alpha, Beta };

// The rows and offsets of a diagram (pixels below the row of the top of the
// range; offsets from the column of a single level).
struct LevelDiagram {
    std::vector<int> Levels, offX;
    int ZeroLevel = 0, MinLevel = 0, MaxLevel = 0;
};

// Neighbouring levels closer than this (Hartree) stand side by side.
inline constexpr double kDegenerateGap = 0.0001;

// Builds the diagram of `energies` for the range maxEV (row 0) down to minEV
// at `fac` pixels per Hartree: rows rounded half to even; runs of degenerate
// neighbours cut from the lowest level up into groups of at most four, with
// offsets -30, 30 / -55, 0, 55 / -85, -28, 28, 85.
void BuildLevelDiagram(const std::vector<double>& energies, double maxEV, double minEV, double fac, LevelDiagram& d);

// One horizontal run of pixels of the painted diagram: columns X to
// X + Width - 1 of row Y of the paint box, colour 0xRRGGBB.
struct LevelSpan {
    int X = 0, Y = 0, Width = 0;
    uint32_t Color = 0;
};
inline constexpr uint32_t kLevelBlack = 0x000000, kLevelRed = 0xFF0000, kLevelBlue = 0x0000FF,
                          kLevelLime = 0x00FF00, kLevelAqua = 0x00FFFF;
inline constexpr uint32_t kAlphaLevelsBackground = 0xFFFFFF, kBetaLevelsBackground = 0xFFFBF0;

// A range box: an editable list with its items, chosen item (-1 when the text
// is typed) and text.
struct RangeBox {
    StringList Items;
    int ItemIndex = -1;
    std::string Text;
    void Choose(int index);
};

struct MOLevelsForm {
    explicit MOLevelsForm(Spin spin);

    Spin Which;
    std::string Caption;  // "Alpha MO Levels" / "Beta MO Levels"
    uint32_t Background;  // the window's colour, also the diagram's background
    std::string Label7;   // "Alpha" (blue) / "Beta" (red)
    int DesignLeft;       // 161 / 408

    // The diagram and its range.
    double MaxEV = 0, MinEV = 0, fac = 0;
    LevelDiagram Diagram;
    int offY = 0;
    bool MOLevelsOK = false;

    // The controls.
    std::string Label4 = "GAMESS / Gaussian";  // kind of the loaded output
    std::string Edit3;                         // its file name
    bool Button4Enabled = false;               // "Save As PS"
    static constexpr const char* LevelsWhy = "Waits for orbital levels: \"Load GAMESS\" or \"Load Gaussian\".";
    ScrollBarCtl ScrollBar1{1, 100, 100, true, {}};     // selected MO, from 1
    ScrollBarCtl ScrollBar2{500, 1000, 500, true, {}};  // "Expand MO levels"
    ScrollBarCtl ScrollBar3{-1000, 500, 0, true, {}};   // "Shift MO levels vertically"
    std::string Edit1;                 // energy of the selected MO
    std::string Edit2;                 // its number
    std::string Edit2Hint = "HOMO: #";
    std::string Edit4 = "500", Edit5 = "0";
    bool CheckBox1 = false, CheckBox2 = false;  // "10 X ", "100 X "
    RangeBox ComboBox1, ComboBox2;              // bottom and top of the range
    bool Closed = false;

    // The window's level list.
    std::vector<double>& List(Session& s) const;
    const std::vector<double>& List(const Session& s) const;
    // Its menu item ("Alpha MO" / "Beta MO").
    const char* MenuItem() const;

    // Rebuilds the diagram from the level list and the range, and enables
    // "Save As PS".
    void MakeLevelDiagram(const Session& s);

    // Handlers. A bar moved by the user runs its change handler when the
    // position changed.
    void MoveScrollBar1(const Session& s, int position);
    void MoveScrollBar2(const Session& s, int position);
    void MoveScrollBar3(int position);
    void ScrollBar1Change(const Session& s);
    void ScrollBar2Change(const Session& s);
    void ScrollBar3Change();
    void CheckBox1Click(bool checked);
    void CheckBox2Click(bool checked);
    // A range box's text changed (an item chosen or the text edited). A text
    // that is not a number, "Min"/"Max" on an empty list or a top not above
    // the bottom leave the range and the diagram as they were.
    void ComboBox1Change(const Session& s, std::string_view text);
    void ComboBox2Change(const Session& s, std::string_view text);
    // "Save As PS".
    void Button4Click(Session& s);
    // "Close" and the close box: the menu item back; the window goes.
    void Button2Click(Session& s);
    void FormClose(Session& s);

    // What a reader does after a successful read: the list, the HOMO
    // selected, the bars enabled, the range -1.0 to 1.0 at 500 pixels, the
    // diagram, the energy of the HOMO.
    void ShowLoadedLevels(Session& s, std::vector<double>&& levels, int homo);

    // What one paint draws: nothing before a diagram exists; else the level
    // lines, the red marks of the selected MO, the dotted zero line and the
    // dashed bottom and top lines, all shifted by offY.
    std::vector<LevelSpan> DisplayList(const Session& s) const;
    void FillDisplayList(const Session& s, std::vector<LevelSpan>& out) const;

    // The PostScript page of the diagram: n + 422 lines.
    StringList PostScriptLines() const;
};

// The window of `spin` as the menu item opens it (kept when already open):
// the three bars disabled, the shift bar from -1000 to 500.
MOLevelsForm& OpenMOLevelsForm(Session& s, Spin spin);
MOLevelsForm* HeldMOLevelsForm(Session& s, Spin spin);
void ReleaseMOLevelsForm(Session& s, Spin spin);

}  // namespace vx
