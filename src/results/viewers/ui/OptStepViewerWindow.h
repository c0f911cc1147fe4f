#pragma once
// "Energy/Grad/Geometry Changes during Optimization" (TForm100): the window
// over the step viewer form that the session holds (s.Playback.Form100).
#include "results/viewers/OptStepViewer.h"
#include "results/viewers/ui/FrameViewerControls.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vx {

class PlotBox;

class TForm100 : public HeldFormWindow<OptStepViewerForm> {
    Q_OBJECT
public:
    explicit TForm100(WindowHost& host);
    void Mirror() override;
    PlotBox* PaintBox() const { return graph_; }
    QTimer* Timer() const { return play_.Timer; }

protected:
    void moveEvent(QMoveEvent* e) override;

private:
    PlotBox* graph_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* step_ = nullptr;
    QRadioButton* series_[3] = {};
    QCheckBox* mp2_ = nullptr;
    BarRow amplitude_, shift_;
    PlaybackRow play_;
    QPushButton* capture_ = nullptr;
    QRadioButton* png_ = nullptr;
    QRadioButton* bitmap_ = nullptr;
    QLineEdit* folder_ = nullptr;
};

// The window "Summarize Energy/Grad/Geometry Changes" asks for ("Form100").
void OpenOptStepViewerWindow(WindowHost& host);

}  // namespace vx
