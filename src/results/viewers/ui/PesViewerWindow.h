#pragma once
// "PES Scan Data Viewer" (TForm87): the window over the scan viewer form
// that the session holds (s.Playback.Form87), with its energy profile.
#include "results/viewers/PesViewer.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class PlotBox;

class TForm87 : public HeldFormWindow<PesViewerForm> {
    Q_OBJECT
public:
    explicit TForm87(WindowHost& host);
    void Mirror() override;
    PlotBox* PaintBox() const { return box_; }

private:
    BarRow point_;
    QLineEdit* energy_ = nullptr;
    QLineEdit* relative_ = nullptr;
    PlotBox* box_ = nullptr;
};

// The window the "PES Scan Data Viewer" item asks for ("Form87").
void OpenPesViewerWindow(WindowHost& host);

}  // namespace vx
