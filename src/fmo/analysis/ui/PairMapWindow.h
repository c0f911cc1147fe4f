#pragma once
// The 2D map of fragment-pair interactions (TForm118), its partial extract
// (TForm127) and "Make FMO Output Difference " (TForm120), over the forms
// the session holds. The maps paint their band grids with fmo/ui/MapPainter.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "fmo/analysis/OutputDifference.h"
#include "fmo/analysis/PairMap.h"
#include "fmo/analysis/PartialMap.h"
#include "fmo/analysis/ui/PlacedFormWindow.h"
#include "session/ui/ToolWindow.h"

class QScrollArea;

namespace vx {

class MapCanvas;

class TForm118 : public PlacedFormWindow<PairMapForm> {
    Q_OBJECT
public:
    // The PIEDA map, or the same window over the partition analysis (TForm160).
    explicit TForm118(WindowHost& host, AnalysisKind kind = AnalysisKind::Pieda);
    ~TForm118() override;
    void Mirror() override;
    MapCanvas* Canvas() const { return canvas_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    MapCanvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* title_ = nullptr;
    std::array<QCheckBox*, 10> checks_{};
    std::array<QLineEdit*, 13> edits_{};
    QLineEdit* column_ = nullptr;
    QLineEdit* row_ = nullptr;
    std::array<QScrollBar*, 8> bars_{};
    std::array<QPushButton*, 16> panels_{};
    std::array<QLabel*, 31> labels_{};
    QLabel* label3_ = nullptr;
    QLabel* label10_ = nullptr;
    QComboBox* divisor_ = nullptr;
    QPushButton* edit_ = nullptr;
};

class TForm127 : public PlacedFormWindow<PartialMapForm> {
    Q_OBJECT
public:
    // The PIEDA extract, or the same window over the partition analysis (TForm162).
    explicit TForm127(WindowHost& host, AnalysisKind kind = AnalysisKind::Pieda);
    ~TForm127() override;
    void Mirror() override;
    MapCanvas* Canvas() const { return canvas_; }

private:
    MapCanvas* canvas_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    std::array<QComboBox*, 5> boxes_{};
    QRadioButton* png_ = nullptr;
    QRadioButton* bmp_ = nullptr;
};

class TForm120 : public HeldFormWindow<OutputDifferenceForm> {
    Q_OBJECT
public:
    explicit TForm120(WindowHost& host);
    void Mirror() override;

private:
    std::array<QLineEdit*, 5> edits_{};
    std::array<QPushButton*, 5> buttons_{};
};

void ShowPairMap(WindowHost& host);
void ShowPartialMap(WindowHost& host);
void ShowPaMap(WindowHost& host);
void ShowPaPartialMap(WindowHost& host);
void ShowOutputDifference(WindowHost& host);

}  // namespace vx
