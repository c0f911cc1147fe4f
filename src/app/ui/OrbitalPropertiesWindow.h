#pragma once
// "Molecular Orbital Properties" (TForm24): the colours of the positive and
// negative phase of the orbital lobes and the size of their beads. The radio
// buttons choose which colour the red, green and blue bars edit. "Cancel"
// restores what the window found, "Apply" and the close box keep the values.
// The window mirrors OrbitalPropertiesForm.
#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

class QRadioButton;

namespace vx {

class TForm24 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm24(WindowHost& main);
    OrbitalPropertiesForm Form;
    void Mirror() override;
    QScrollBar* Bar(int n) const { return bars_[n - 1].Bar; }
    QLineEdit* Edit(int n) const { return bars_[n - 1].Edit; }
    QRadioButton* RadioButton(int n) const { return n == 1 ? positive_ : negative_; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bars_[OrbitalPropertiesForm::kBars];
    QRadioButton* positive_ = nullptr;
    QRadioButton* negative_ = nullptr;
};

// TMainForm.MOPropertiesClick.
void OpenOrbitalPropertiesWindow(WindowHost& main);

}  // namespace vx
