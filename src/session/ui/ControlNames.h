#pragma once
// The name a screen reader says for each control of the program's windows,
// whoever builds them. The main window installs one ControlNamer as an
// application-wide event filter; each control, as it is shown, that has no
// name of its own (an accessible name, a label whose buddy it is, the
// caption of a button) is named after the label beside it in its layout:
//  - in a grid, the nearest label to its left in its row, else the label just
//    above it in its column; in a form layout, its row's label;
//  - in a row of a box layout, the nearest label before it; in a column, the
//    item just above it when that is a label;
//  - a control without a label in its own layout (a slot, a row of a box and
//    its buttons) is looked for beside that layout, and so on outwards while
//    no other box or list stands in the layout left behind, up to the window
//    or its group box (a bar beside a box shares its name);
//  - a control placed by its coordinates, the label of the same parent to
//    its left in its line, else (a box beside a bar) the bar's label, else
//    the label just above it.
// A label that holds no letter (the "/" between two lists) names nothing; a
// widget or layout holding only labels (a caption of two lines) names with
// all their lines. The control becomes the label's buddy, so its name
// follows the label's text, unless the label names another control already,
// is one of several lines, shows rich text or marks a mnemonic with "&", or
// the control is a list or table (which reads no buddy): then the labels'
// plain text is its accessible name. A box with no label
// beside it but a check box or radio button just before it in its line (the
// choice that puts it to use) takes that caption and " value" ("Gcav value",
// never the choice's own name); any other control with no
// label beside it is named in its window's code (setAccessibleName), never
// after the value it shows.
//
// A list (QComboBox) tells the accessibility interface that name as its
// name and its text as its value, with its drop-down and its text box as
// children; the toolkit's own interface would give the value as the name.
#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace vx {

// The label beside control `c` as described above (the lines of a caption
// of several labels); none when no label stands there.
QList<QLabel*> LabelsBeside(const QWidget* c);

// Names `c` after the label beside it when it has no name of its own; true
// when it has a name afterwards.
bool NameAfterLabel(QWidget* c);

class ControlNamer : public QObject {
public:
    // Watches the application's controls for the main window `mainWindow`.
    explicit ControlNamer(QObject* mainWindow);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace vx
