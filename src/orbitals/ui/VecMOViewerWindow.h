#pragma once
// "$VEC/Molecular Orbital Viewer" (TForm22): the window of the core form
// orbitals/VecMOViewer.h. "Calculate MO Lobe and Show" runs the evaluation on
// a worker thread; a timer takes its result on the window's thread.
#include <QTimer>

#include "orbitals/VecMOViewer.h"
#include "session/ui/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vx {

class TVecMOViewerWindow : public HeldFormWindow<VecMOViewerForm> {
    Q_OBJECT
public:
    explicit TVecMOViewerWindow(WindowHost& host);
    void Mirror() override;

private:
    void Poll();
    QScrollBar *bar1_ = nullptr, *bar2_ = nullptr, *bar3_ = nullptr, *bar4_ = nullptr;
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr, *edit3_ = nullptr, *edit4_ = nullptr, *edit5_ = nullptr,
              *edit6_ = nullptr;
    QLabel *label4_ = nullptr, *label6_ = nullptr;
    QRadioButton* radio_[3] = {};
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr;
    QComboBox *combo1_ = nullptr, *combo2_ = nullptr;
    QPushButton *button1_ = nullptr, *button3_ = nullptr, *button4_ = nullptr;
    QTimer poll_;
};

// Opens the viewer (the one already open comes to the front).
void ShowTForm22(WindowHost& host);

}  // namespace vx
