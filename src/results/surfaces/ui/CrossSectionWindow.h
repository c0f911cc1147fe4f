#pragma once
// "Cross Section Controller" (TForm33): the window over its slab controller.
#include <array>

#include "results/surfaces/CrossSection.h"
#include "session/ui/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vx {

class TForm33 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm33(WindowHost& host);
    CrossSectionController Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }
    // Refused while gnuplot runs: the extraction waits inside this window.
    void closeEvent(QCloseEvent* e) override;

private:
    std::array<BarRow, 9> bars_{};
    QComboBox* range_ = nullptr;
    std::array<QRadioButton*, 6> views_{};
    QCheckBox* fine_ = nullptr;
    QPushButton* extract_ = nullptr;
    QLineEdit* base_ = nullptr;
    std::array<QComboBox*, 4> options_{};  // ComboBox2..5
    QCheckBox* pm3d_ = nullptr;
};

// The window the menu item asks for by its form name ("Form33"), opened on
// the loaded cube grid.
void OpenCrossSectionWindow(WindowHost& host);

}  // namespace vx
