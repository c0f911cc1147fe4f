#pragma once
// "$CUBE/Molecular Orbital Viewer" (TForm31): the window of the core form
// orbitals/CubeMOViewer.h. "Calculate MO Lobe and Show" runs the extraction
// on a worker thread; a timer takes its result on the window's thread. "Calculate
// All MO Lobes and Show in Multi Display" runs one such extraction per slot and
// opens the MO thumbnails (orbitals/ui/MOThumbnailWindow.h), which this window owns.
#include <QTimer>

#include "orbitals/CubeMOViewer.h"
#include "session/ui/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vx {

class TCubeMOViewerWindow : public HeldFormWindow<CubeMOViewer> {
    Q_OBJECT
public:
    explicit TCubeMOViewerWindow(WindowHost& host);
    void Mirror() override;

private:
    void Poll();
    QComboBox* combo1_ = nullptr;
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr, *edit3_ = nullptr, *edit4_ = nullptr, *edit5_ = nullptr,
              *edit6_ = nullptr, *edit7_ = nullptr;
    QLabel *label6_ = nullptr, *label14_ = nullptr, *label16_ = nullptr;
    QScrollBar *bar1_ = nullptr, *bar2_ = nullptr, *bar3_ = nullptr;
    QRadioButton* scale_[3] = {};  // "x 1", "x 1/10", "x 1/100"
    QRadioButton *radio4_ = nullptr, *radio5_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr, *check4_ = nullptr;
    QPushButton *button1_ = nullptr, *button3_ = nullptr;
    QTimer poll_;
};

// Opens the viewer (the one already open comes to the front).
void ShowTForm31(WindowHost& host);

}  // namespace vx
