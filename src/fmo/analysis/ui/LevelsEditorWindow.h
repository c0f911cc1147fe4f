#pragma once
// "Predefined Levels Editor for FMO 2D Map": the levels editor of the PIEDA
// map and chart (TForm126) and its partition-analysis twin (TForm161), one
// window class over a LevelsEditorForm the session holds. The controls only
// mirror the form; every user event goes to the form's handlers.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "fmo/analysis/LevelsEditor.h"
#include "fmo/analysis/ui/PlacedFormWindow.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class LevelsEditorWindow : public PlacedFormWindow<LevelsEditorForm> {
    Q_OBJECT
public:
    LevelsEditorWindow(WindowHost& host, const LevelsEditorProfile& profile, FormOf form, Release hide);
    void Mirror() override;

private:
    std::array<QLabel*, 13> labels_{};      // Label1 .. Label12
    std::array<QScrollBar*, 11> bars_{};    // ScrollBar1 .. ScrollBar10
    std::array<QLineEdit*, 12> edits_{};    // Edit1 .. Edit11
    QPushButton* save_ = nullptr;           // Button1
    QPushButton* symmetrize_ = nullptr;     // Button2
    QCheckBox* positive_ = nullptr;         // CheckBox1
    QLabel* status_ = nullptr;
};

class TForm126 : public LevelsEditorWindow {
    Q_OBJECT
public:
    explicit TForm126(WindowHost& host);
};

class TForm161 : public LevelsEditorWindow {
    Q_OBJECT
public:
    explicit TForm161(WindowHost& host);
};

void ShowForm126(WindowHost& host);
void ShowForm161(WindowHost& host);

}  // namespace vx
