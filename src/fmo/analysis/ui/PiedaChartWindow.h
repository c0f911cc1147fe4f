#pragma once
// The PIEDA column chart window (TForm110) over the chart form the session
// holds (fmo/analysis/PiedaChart.h): the chart on top, drawn from its display list,
// and the green panel of controls below. Every control mirrors the form and
// hands the user's events to its handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <vector>

class QScrollArea;

#include "fmo/analysis/PiedaChart.h"
#include "fmo/analysis/ui/PlacedFormWindow.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class ChartCanvas;

class TForm110 : public PlacedFormWindow<PiedaChartForm> {
    Q_OBJECT
public:
    explicit TForm110(WindowHost& host);
    // The same window over another chart: the partition-analysis chart
    // (TForm159) configures it with its own form name and form.
    TForm110(WindowHost& host, const char* formName, const QString& caption, FormOf form, Release release);
    ~TForm110() override;
    void Mirror() override;
    // The chart as it shows now, as a picture of the paint box's size.
    QImage ChartPicture();

private:
    void Hook();
    // The chart shows whole where the screen has room for it above the panel;
    // a taller one (the tall mode on a short screen) scrolls.
    void FitChartArea();
    ChartCanvas* canvas_ = nullptr;
    QScrollArea* chartArea_ = nullptr;
    std::array<QCheckBox*, 18> checks_{};
    std::array<QLineEdit*, 19> edits_{};
    std::array<QScrollBar*, 7> bars_{};
    std::array<QPushButton*, 20> swatches_{};
    // Each term's check box, value box and first swatch, by number.
    struct Term {
        int Box, Edit, Swatch;
    };
    std::vector<Term> terms_;
    std::array<QLabel*, 23> labels_{};
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QPushButton* saveGraphics_ = nullptr;
    QPushButton* savePdb_ = nullptr;
    QWidget* panel_ = nullptr;
};

void ShowPiedaChart(WindowHost& host);
// A window for each partition-analysis chart not yet shown ("Form159"), and
// the newest raised.
void ShowPaChart(WindowHost& host);

// "Column Chart Color" (TForm117): created hidden at start, shown while the
// colour state asks for it.
QWidget* CreateTForm117(WindowHost& host);

}  // namespace vx
