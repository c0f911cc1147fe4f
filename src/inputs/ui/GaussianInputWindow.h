#pragma once
// "Gaussian Input" (TForm36): Link 0 commands, route and title sections,
// charge, multiplicity and "Connectivity" of the Gaussian job of the loaded
// molecule, the buttons that save its job file, store the QST2/QST3
// structures, and open the route presets and the steps editor.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "inputs/GaussianInput.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm58;
class TForm59;

class TForm36 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm36(WindowHost& host);
    GaussianInputForm Form;
    void Mirror() override;
    // Runs a handler under the main window's exception policy, then mirrors
    // this window, its companions and the main window.
    void RunHandler(const std::function<void(Session&)>& handler);

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }

private:
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    QPlainTextEdit* memo3_ = nullptr;
    QComboBox* charge_ = nullptr;
    QComboBox* multiplicity_ = nullptr;
    QCheckBox* connectivity_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* saveAndRun_ = nullptr;
    QPushButton* nbo_ = nullptr;
    QPushButton* customRoute_ = nullptr;
    QPushButton* keywords_ = nullptr;
    QPointer<TForm58> presets_;
    QPointer<TForm59> editor_;
    QPushButton* qst_[4] = {};  // "Reactant", "Product", "Initial_TS", "Reset All"
    QLabel* qstLabels_[3] = {};

    QPushButton* AddButton(const char* caption, const char* name);
};

// The opener (the menu command has disabled its item).
void ShowTForm36(WindowHost& host);

}  // namespace vx
