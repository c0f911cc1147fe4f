#pragma once
// The PCM monomer chart window (TForm142) over the chart form the session
// holds (fmo/analysis/PcmChart.h): the chart on top, drawn from its display list by
// the charts' one painter, and the navy panel of controls below.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "fmo/analysis/PcmChart.h"
#include "fmo/analysis/ui/PlacedFormWindow.h"
#include "session/ui/ToolWindow.h"

class QScrollArea;

namespace vx {

class PcmCanvas;

class TForm142 : public PlacedFormWindow<PcmChartForm> {
    Q_OBJECT
public:
    explicit TForm142(WindowHost& host);
    ~TForm142() override;
    void Mirror() override;
    // The chart as it shows now, as a picture of the paint box's size.
    QImage ChartPicture();

private:
    // The chart's scroll area no taller than the room below the main
    // window's menu bar leaves it.
    void FitChartArea();
    PcmCanvas* canvas_ = nullptr;
    QScrollArea* chartArea_ = nullptr;
    std::array<QCheckBox*, 17> checks_{};
    std::array<QLineEdit*, 17> edits_{};
    std::array<QScrollBar*, 6> bars_{};
    std::array<QPushButton*, 24> swatches_{};
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QPushButton* normalize_ = nullptr;
    QWidget* panel_ = nullptr;
};

void ShowPcmChart(WindowHost& host);

}  // namespace vx
