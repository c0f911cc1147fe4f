#pragma once
// "Firefly NEDA/PAA Visualizer" (Form146): mirrors s.ProbeResults.Form146 and
// the twelve level colours of its legend.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "nbo/ProbeResultState.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class ProbeResultSwatch;

class TForm146 : public HeldFormWindow<NedaVisualizerForm> {
    Q_OBJECT
public:
    explicit TForm146(WindowHost& host);
    void Mirror() override;

private:
    QLineEdit *edit3_ = nullptr, *edit1_ = nullptr;
    QPushButton* read_ = nullptr;
    std::array<ProbeResultSwatch*, 12> swatches_{};  // level 1 .. 12
    QLabel *markMinus5_ = nullptr, *mark5_ = nullptr;
    QGroupBox* component_ = nullptr;
    QButtonGroup* components_ = nullptr;
    QCheckBox *box_ = nullptr, *numbers_ = nullptr;
    QComboBox* vertex_ = nullptr;
    BarRow dotSize_, labelSize_;
};

// Creates the form and shows its window.
void ShowTForm146(WindowHost& host);

}  // namespace vx
