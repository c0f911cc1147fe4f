#pragma once
// "ElDens & ElPot Viewer" (TForm25): widgets over the core form of
// results/surfaces/ElDensPotViewer.h, held in s.Playback.Form25.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "results/surfaces/ElDensPotViewer.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm25 : public HeldFormWindow<ElDensPotViewerForm> {
    Q_OBJECT
public:
    explicit TForm25(WindowHost& host);
    void Mirror() override;

private:
    BarRow bar1_, bar2_;
    QCheckBox* checkBox1_ = nullptr;
    QRadioButton *radio1_ = nullptr, *radio2_ = nullptr;
    QPushButton *button1_ = nullptr, *button2_ = nullptr, *button3_ = nullptr, *button4_ = nullptr;
};

// Opens the window on the form the menu command made (form "Form25"); the
// open window comes to the front when there is one.
void OpenElDensPotViewerWindow(WindowHost& host);

}  // namespace vx
