#pragma once
// The multi-file display: up to ten structure files dropped on the
// controller "Load New in Multi File Drag and Drop Mode" (TForm89) are
// loaded one after another through the load dispatch; after each load a
// display window (TForm90 .. TForm99, forms "Form90" .. "Form99") opens on
// a copy of the model, and all of them turn and zoom with the main view. A
// click on a display window loads its file into the main view again. The
// places of the ten windows are kept in MultiDisp.ini (sections Disp1 ..
// Disp10), read when the controller opens and written when it closes.
#include <array>
#include <string>
#include <vector>

#include "render/MultiFileState.h"

namespace vx {

struct Session;

inline constexpr const char* kMultiFileCaption = "Load New in Multi File Drag and Drop Mode";
inline constexpr const char* kMultiFileItem = "LoadNewinMultiFileDragandDropMode1";
inline constexpr const char* kMultiDispIni = "MultiDisp.ini";
inline constexpr const char* kMultiFileCloseHint =
    "Positions and sizes of multi display are automatically saved in MultiDisp.ini.";
// The five instruction lines, top to bottom.
inline constexpr std::array<const char*, 5> kMultiFileInstructions{
    "Drag-and-drop up to 10 molecular structure files to the above box.  ",
    "Loadable files :  PDB, CC1, Free formatted / WebLab xyz, MDL mol, ",
    "Tripos mol2, Tinker XYZ, GAMESS output, Gaussian output, CIF,",
    "VCC (Vexil cartesian coordinate) and mixture of them.",
    "Structures will be shown separately in multi display mode.",
};

// The places of slots 1..10 on a fresh installation.
const std::array<DispRect, kMultiDispSlots>& DefaultDispPlacement();
// The form name of display window N (1..10): "Form90" .. "Form99".
std::string DisplayFormName(int n);

// The controller (TForm89). Its methods are the window's handlers.
class MultiFileForm {
public:
    explicit MultiFileForm(Session& s);

    // FormCreate: the forty places from MultiDisp.ini (defaults where missing).
    void FormCreate();
    // Files dropped, in the order the drop delivers them: appended as full
    // paths while the list holds fewer than 10; the rest is ignored. Empty
    // names are no files and are skipped.
    void WMDropFiles(const std::vector<std::string>& paths);
    // "Load All and Show": every listed file loaded through the dispatch,
    // each followed by its display window; the main view ends on the last.
    void Button1Click();
    // "Delete Selected Item(s)": the list rows (from 0) that are selected.
    void Button2Click(const std::vector<int>& selectedRows);
    // "Close".
    void Button3Click();

    // The places of the open display windows into DispPlacement.
    void UpdatePositionSize();
    // Closes every open display window.
    void CloseMultiDisplay();
    // The four keys of each slot's section: an open window's place, else the
    // remembered one. Written whole or not at all; false (and one worksheet
    // line) when MultiDisp.ini cannot be written.
    bool SavePositionSize();
    // The close by any route: places saved, display windows closed, the menu
    // item enabled again.
    void FormClose();

    std::vector<std::string> ListBox1;  // full paths, at most 10
    std::array<DispRect, kMultiDispSlots> DispPlacement{};
    bool Button1Enabled = true;
    static constexpr const char* Button1Why = "Waits for the files under way to load.";
    bool Closed = false;

private:
    void OpenDisplay(int n);
    Session& ses_;
};

// File > "Load New Structure ( other than PDB )" > "Multi File ( in
// Drag-and-Drop Mode )": creates the controller (at most one), runs its
// creation and disables the item.
void LoadNewinMultiFileDragandDropMode1Click(Session& s);
// The controller window closed by any route: its close handler, then the
// form is freed. Nothing when no controller is open.
void CloseMultiFileController(Session& s);
// A click on display window N: its file becomes CurrentFileName and is
// loaded into the main view through the dispatch; the window keeps its copy.
void DisplayWindowClick(Session& s, int n);
// Display window N closed by its close box: the slot's flag is cleared.
void DisplayWindowClose(Session& s, int n);

}  // namespace vx
