#pragma once
// The logic of "Arrow Properties" (TForm35) and "Label Properties" (TForm56)
// as form objects: the state of their controls and the values Cancel
// restores; the methods are the windows' event handlers. The Qt windows
// mirror them (render/ui), tests drive them without a display.
#include <array>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "render/Labels.h"
#include "render/Overlays.h"

namespace vx {

struct Session;

class ArrowPropertiesForm {
public:
    static constexpr int kBars = 10;
    explicit ArrowPropertiesForm(Session& s);

    // TMainForm.ArrowProperties1Click: takes the backups, disables the item
    // and moves each bar to its setting; a bar that moves runs its change
    // handler, so the settings pass through the bars' resolution and ranges.
    void Open();
    void MoveBar(int k, int position);  // bars 1 .. 10; the change handler runs when the position changes
    void Button1Click();                // "Apply": the values stay
    void Button2Click();                // "Cancel": the values found at opening come back
    void FormClose();                   // the close box: the values stay

    ScrollBarCtl& Bar(int k) { return Bars[size_t(k - 1)]; }
    std::array<ScrollBarCtl, kBars> Bars;
    ArrowPropertiesBackup Backup;
    bool Closed = false;

private:
    Session& s_;
};

class LabelPropertiesForm {
public:
    static constexpr int kBars = 7;
    explicit LabelPropertiesForm(Session& s);

    // TMainForm.LabelProperties1Click: backups, item disabled, bars moved to
    // the settings, the atom lists filled and the labelled range chosen.
    void Open();
    void MoveBar(int k, int position);  // bars 1 .. 7 (red, green, blue, dX, dY, dZ, size)
    // A choice in the "from" or "to" list (indexes into RangeItems, -1 for
    // none): with both chosen, exactly that range of atoms is labelled.
    void RangeChange(int from, int to);
    void Button1Click();  // "Apply"
    void Button2Click();  // "Cancel"
    void FormClose();

    ScrollBarCtl& Bar(int k) { return Bars[size_t(k - 1)]; }
    std::array<ScrollBarCtl, kBars> Bars;
    std::vector<std::string> RangeItems;  // the atom numbers of both lists
    int From = -1, To = -1;               // the chosen entries, -1 for none
    LabelPropertiesBackup Backup;
    bool Closed = false;

private:
    Session& s_;
};

}  // namespace vx
