#pragma once
// "Location of External Programs" (TForm9).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "app/ExternalPrograms.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm9 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm9(WindowHost& host);
    ExternalProgramsForm Form;
    void Mirror() override;
    QLineEdit* Edit(int n) const { return edits_[size_t(n)]; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    std::array<QLineEdit*, 13> edits_{};
    std::array<QPushButton*, 4> dftbBrowse_{};
    QLabel* dftbLabel_ = nullptr;
    QLabel* label15_ = nullptr;
    QCheckBox* checkBox2_ = nullptr;
    QRadioButton* firefly_ = nullptr;
    QRadioButton* gamess_ = nullptr;
};

// TMainForm.LocationofExternalPrograms1Click.
void OpenExternalProgramsWindow(WindowHost& host);

}  // namespace vx
