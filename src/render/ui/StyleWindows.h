#pragma once
// The tool windows of the display styles: "Quaternary Structure Visibility"
// (TForm20), one per opening, freed when closed; and "TQ Representation"
// (TForm128), created hidden at start and kept until exit. Both only mirror
// the session and call the style logic.
#include <QWidget>
#include <array>
#include <string>

#include "session/ui/WindowHost.h"

class QCheckBox;
class QPushButton;

namespace vx {

struct Session;
class WindowHost;

class TForm20 : public QWidget {
    Q_OBJECT
public:
    TForm20(Session& s, QWidget* owner);
    QCheckBox* CheckBox(int k) const { return boxes_[size_t(k)]; }  // 0..9 = CheckBox1..CheckBox10

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Session& s_;
    std::array<QCheckBox*, 10> boxes_{};
};

class TForm128 : public QWidget, public MirroredWindow {
    Q_OBJECT
public:
    TForm128(Session& s, QWidget* owner);
    // Sets the boxes and the group button captions from the session.
    void Mirror() override;
    QCheckBox* CheckBox(int k) const { return boxes_[size_t(k)]; }  // 0..20 = CheckBox1..CheckBox21
    QPushButton* Button(int g) const { return buttons_[size_t(g)]; }  // 0..3 = Button1..Button4

private:
    Session& s_;
    std::array<QCheckBox*, 21> boxes_{};
    std::array<QPushButton*, 4> buttons_{};
};

// Creates the hidden "TQ Representation" window of the main window.
QWidget* CreateTForm128(WindowHost& host);

// Show the style windows when core asks for them: a new "Quaternary
// Structure Visibility" window each time; the one "TQ Representation" window
// (created when missing), mirrored and raised.
void ShowTForm20(WindowHost& host);
void ShowTForm128(WindowHost& host);

}  // namespace vx
