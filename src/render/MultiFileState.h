#pragma once
// State of the multi-file display: the controller "Load New in Multi File
// Drag and Drop Mode" (Form89, empty when closed) and the ten display
// windows (Form90 .. Form99), each showing the copy of one loaded file that
// it took when it opened. The Qt windows mirror this state; a display
// window closes itself when its slot's open flag is cleared or the slot is
// opened again for another file.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "render/DisplaySnapshot.h"

namespace vx {

struct Session;
class MultiFileForm;

inline constexpr int kMultiDispSlots = 10;

// A window's place: top and left on the screen, outer width and height.
struct DispRect {
    int Top = 0, Left = 0, Width = 0, Height = 0;
    friend bool operator==(const DispRect&, const DispRect&) = default;
};

// Display window N (1..10) as logic knows it.
struct MultiDispSlot {
    std::string FName_M;  // the full path of the file the window shows
    std::string Caption;  // the file name without folder
    DispRect Place;       // set when it opens; the window reports its moves and resizes here
    int Generation = 0;   // counts the openings: a window of an older opening closes itself
    // The copy of the model taken when the window opened (display radii of
    // the style then current); never refreshed.
    DisplaySnapshot Snapshot;
};

struct MultiFileState {
    MultiFileState();
    ~MultiFileState();
    MultiFileState(const MultiFileState&) = delete;
    MultiFileState& operator=(const MultiFileState&) = delete;

    std::unique_ptr<MultiFileForm> Form89;

    // MultiDisp1Open .. MultiDisp10Open: display window N is shown, from
    // "Load All and Show" until it closes. Only open windows are painted.
    std::array<bool, kMultiDispSlots> MultiDispOpen{};
    std::array<MultiDispSlot, kMultiDispSlots> Disp;

    // The load dispatch (SelectLoadEngine: CurrentFileName by its extension,
    // then a repaint), set when the main window is created.
    std::function<void(Session&)> SelectLoadEngine;

    bool Open(int n) const { return MultiDispOpen[size_t(n - 1)]; }
    MultiDispSlot& Slot(int n) { return Disp[size_t(n - 1)]; }
    const MultiDispSlot& Slot(int n) const { return Disp[size_t(n - 1)]; }
};

}  // namespace vx
