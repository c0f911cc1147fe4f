#pragma once
// "NBO/NEDA/PAA (Probe Atom Analysis)" (Form145): widgets over the core form
// of nbo/ProbePlacement.h held in s.Nbo, one window per role.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "nbo/ProbePlacement.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm145 : public HeldFormWindow<ProbePlacementForm> {
    Q_OBJECT
public:
    TForm145(WindowHost& host, bool gaussianRole);
    void Mirror() override;
    bool GaussianRole() const { return gaussian_; }

private:
    BarRow AddProbeBar(QGridLayout* grid, int row, const char* label, int n);

    bool gaussian_;
    std::array<BarRow, ProbePlacementForm::kBars> bars_{};
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr, *edit3_ = nullptr, *edit16_ = nullptr, *edit17_ = nullptr,
              *edit18_ = nullptr;
    QPlainTextEdit *memo1_ = nullptr, *memo2_ = nullptr;
    QButtonGroup *probe_ = nullptr, *placement_ = nullptr;
    QPushButton* button2_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr, *check4_ = nullptr;
    QComboBox* combo_ = nullptr;
};

// Shows a window for each role whose form is made (the openers make them).
void OpenProbePlacementWindows(WindowHost& host);

}  // namespace vx
