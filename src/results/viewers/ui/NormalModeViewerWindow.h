#pragma once
// "Normal Mode of Vibration Viewer" (TForm21) and its spectrum window
// (TForm28): windows over the viewer form that the session holds
// (s.Playback.Form21).
#include <QPointer>

#include "results/viewers/NormalModeViewer.h"
#include "results/viewers/IrRamanPlot.h"
#include "session/ui/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vx {

class PlotBox;
class TForm21;

class TForm28 : public QWidget {
    Q_OBJECT
public:
    explicit TForm28(TForm21* viewer);
    void Mirror(const SpectrumForm& f);
    PlotBox* PaintBox() const { return box_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TForm21* viewer_;
    PlotBox* box_ = nullptr;
    BarRow level_, width_, mode_;
    QCheckBox* scale_ = nullptr;
    QComboBox* methods_ = nullptr;
    QLineEdit* factor_ = nullptr;
    QCheckBox* ir_ = nullptr;
    QCheckBox* raman_ = nullptr;
    QCheckBox* vcd_ = nullptr;
    QCheckBox* marker_ = nullptr;
    QLineEdit* markedFrequency_ = nullptr;
    QPushButton* save_ = nullptr;
    QRadioButton* grids_[3] = {};
};

class TForm21 : public HeldFormWindow<NormalModeViewerForm> {
    Q_OBJECT
public:
    explicit TForm21(WindowHost& host);
    void Mirror() override;
    TForm28* Spectrum() const { return spectrum_; }
    // Runs a handler of the viewer form (the spectrum's controls use it too).
    void Do(const std::function<void(NormalModeViewerForm&)>& handler) { Act(handler); }

private:
    BarRow mode_, frames_, factor_;
    QLabel* label7_ = nullptr;
    QLabel* label9_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QLineEdit* ir_ = nullptr;
    QLineEdit* raman_ = nullptr;
    QLineEdit* vcd_ = nullptr;
    QLineEdit* built_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QCheckBox* single_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* label14_ = nullptr;
    QLineEdit* frame_ = nullptr;
    QLineEdit* position_ = nullptr;
    QPushButton* capture_ = nullptr;
    QCheckBox* arrows_ = nullptr;
    QPushButton* spectrumButton_ = nullptr;
    QPointer<TForm28> spectrum_;
};

// The window the "Nornal Mode Vib. Viewer" item asks for ("Form21"), over
// the form the item opened.
void OpenNormalModeViewerWindow(WindowHost& host);

}  // namespace vx
