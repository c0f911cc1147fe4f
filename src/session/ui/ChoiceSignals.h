#pragma once
// A window's choices follow the state of their buttons, whoever changes it:
// a click, the keyboard, an assistive tool or a program. Mirrors set the
// buttons with the signals of the buttons and of their group blocked, so
// the state they copy in does not come round again.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QObject>
#include <QSignalBlocker>
#include <memory>
#include <utility>

namespace vx {

// Checks button `id` of a group and unchecks the others, with the signals of
// the group and of its buttons blocked; an id the group does not hold leaves
// none checked (an exclusive group is opened for that and closed again).
inline void CheckOnly(QButtonGroup* group, int id) {
    const QSignalBlocker block(group);
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
        const QSignalBlocker blockButton(b);
        b->setChecked(group->id(b) == id);
    }
    group->setExclusive(exclusive);
}

// Runs chosen(id) when a button of `group` becomes checked.
template <class F>
void OnChosen(QButtonGroup* group, QObject* context, F chosen) {
    QObject::connect(group, &QButtonGroup::idToggled, context, [chosen](int id, bool on) {
        if (on) chosen(id);
    });
}

// Runs chosen() when `button` becomes checked.
template <class F>
void OnChecked(QAbstractButton* button, QObject* context, F chosen) {
    QObject::connect(button, &QAbstractButton::toggled, context, [chosen](bool on) {
        if (on) chosen();
    });
}

// For buttons that act as well as choose (view along an axis, arm an edit
// mode): chosen(id) runs when a button becomes checked, and again when the
// checked button is clicked once more, as a click always did.
template <class F>
void OnChosenOrClicked(QButtonGroup* group, QObject* context, F chosen) {
    auto justChecked = std::make_shared<int>(-1);
    QObject::connect(group, &QButtonGroup::idToggled, context, [chosen, justChecked](int id, bool on) {
        if (!on) return;
        *justChecked = id;
        chosen(id);
    });
    QObject::connect(group, &QButtonGroup::idClicked, context, [chosen, justChecked](int id) {
        if (std::exchange(*justChecked, -1) != id) chosen(id);
    });
}

// The same for one button of an exclusive set.
template <class F>
void OnCheckedOrClicked(QAbstractButton* button, QObject* context, F chosen) {
    auto justChecked = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::toggled, context, [chosen, justChecked](bool on) {
        if (!on) return;
        *justChecked = true;
        chosen();
    });
    QObject::connect(button, &QAbstractButton::clicked, context, [chosen, justChecked] {
        if (!std::exchange(*justChecked, false)) chosen();
    });
}

}  // namespace vx
