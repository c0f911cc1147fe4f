#pragma once
// The trajectory viewers' windows over the forms the session holds:
// "Gaussian Trajectory Viewer" (TForm50) with its "Trajectory Energy Plot"
// (TForm51), and "Gamess MD Trajectory Viewer" (TForm157) with its plot
// (TForm158). One window class serves both viewers, one plot class both plots.
#include <QPointer>
#include <vector>

#include "results/viewers/TrajectoryViewer.h"
#include "results/viewers/ui/FrameViewerControls.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vx {

class PlotBox;
class TrajectoryViewerWindow;

class TrajectoryPlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrajectoryPlotWindow(TrajectoryViewerWindow* viewer);
    void Mirror(const TrajPlotForm& plot);
    PlotBox* PaintBox() const { return box_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TrajectoryViewerWindow* viewer_;
    PlotBox* box_ = nullptr;
    QLabel* lastTime_ = nullptr;
    std::vector<QCheckBox*> series_;
    std::vector<QRadioButton*> normalize_;
};

class TrajectoryViewerWindow : public HeldFormWindow<TrajectoryViewerForm> {
    Q_OBJECT
public:
    TrajectoryViewerWindow(WindowHost& host, ViewerKind kind);
    void Mirror() override;
    TrajectoryPlotWindow* Plot() const { return plot_; }
    QTimer* Timer() const { return play_.Timer; }
    // Runs a handler of the viewer form (the plot's controls use it too).
    void Do(const std::function<void(TrajectoryViewerForm&)>& handler) { Act(handler); }
    ViewerKind Kind() const { return kind_; }

protected:
    void moveEvent(QMoveEvent* e) override;

private:
    ViewerKind kind_;
    BarRow step_;
    std::vector<QLineEdit*> boxes_;
    PlaybackRow play_;
    QPushButton* plotButton_ = nullptr;
    QPointer<TrajectoryPlotWindow> plot_;
};

// The windows the viewer items ask for ("Form50", "Form157").
void OpenTrajViewerWindow(WindowHost& host);
void OpenMdViewerWindow(WindowHost& host);

}  // namespace vx
