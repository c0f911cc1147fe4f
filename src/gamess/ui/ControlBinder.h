#pragma once
// Widgets for the controls of a core GAMESS form (gamess/FormControls.h): one
// widget per control entry, the user's events handed to the form through
// FormEvents, and the form's state mirrored back into the widgets with their
// signals blocked. Each widget reports the change of its state whoever makes
// it: an editable list its text (a choice, a keystroke, an assistive tool, a
// program), the form's list rule running once per new text. The options
// dialog, the "MCSCF Options" window and the other windows over such forms
// (UTChem, mopac, FMO panels, Molekel location) share it.
#include <QColor>
#include <functional>
#include <map>
#include <vector>

#include "gamess/FormControls.h"

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace vx {

class ControlBinder {
public:
    // `run` runs an event on the form when it still exists (and mirrors after).
    using Runner = std::function<void(const std::function<void(FormEvents&)>&)>;
    explicit ControlBinder(Runner run) : run_(std::move(run)) {}

    // The widget of `e` (with its label beside a list, edit box or memo) in
    // the next row of `grid`, owned by the grid's widget.
    void Add(const ControlEntry& e, QGridLayout* grid);
    // Copies every control's state into its widget; `textColor` is the colour
    // of labels that have none of their own.
    void Mirror(const QColor& textColor);

private:
    struct Bound {
        FormControl* Control;
        ControlKind Kind;
        QWidget* Widget;
        QLabel* Label;
        QButtonGroup* Group;  // a radio button's set, a radio group's buttons
    };
    Runner run_;
    std::vector<Bound> bound_;
    std::map<QWidget*, QButtonGroup*> radioSets_;  // the radio buttons of each widget
};

// A grid of its own inside `row` (a widget given `stretch`), for the binder
// to put controls into.
QGridLayout* BinderSlot(QWidget* parent, QHBoxLayout* row, int stretch = 0);

// A colour number 0x00BBGGRR as a Qt colour.
QColor FromColorNumber(int c);

}  // namespace vx
