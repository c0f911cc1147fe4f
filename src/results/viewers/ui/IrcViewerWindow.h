#pragma once
// "IRC Data Viewer " (TForm27) and its "IRC Energy Plot" (TForm52): windows
// over the viewer form that the session holds (s.Playback.Form27).
#include <QPointer>

#include "results/viewers/IrcViewer.h"
#include "results/viewers/ui/FrameViewerControls.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vx {

class PlotBox;
class TForm27;

class TForm52 : public QWidget {
    Q_OBJECT
public:
    TForm52(TForm27* viewer);
    void Mirror(const IrcPlotForm& plot);
    PlotBox* PaintBox() const { return box_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TForm27* viewer_;
    PlotBox* box_ = nullptr;
    QCheckBox* energy_ = nullptr;
    QCheckBox* gradient_ = nullptr;
};

class TForm27 : public HeldFormWindow<IrcViewerForm> {
    Q_OBJECT
public:
    explicit TForm27(WindowHost& host);
    void Mirror() override;
    TForm52* Plot() const { return plot_; }
    QTimer* Timer() const { return play_.Timer; }
    // Runs a handler of the viewer form (the plot's controls use it too).
    void Do(const std::function<void(IrcViewerForm&)>& handler) { Act(handler); }

private:
    BarRow point_;
    QLineEdit* energy_ = nullptr;
    QLineEdit* gradient_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label7_ = nullptr;
    PlaybackRow play_;
    QPushButton* plotButton_ = nullptr;
    QPointer<TForm52> plot_;
};

// The window the "IRC Data Viewer" item asks for ("Form27"), on the
// session's IRC tables.
void OpenIrcViewerWindow(WindowHost& host);

}  // namespace vx
