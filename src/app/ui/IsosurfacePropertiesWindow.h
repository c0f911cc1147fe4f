#pragma once
// "Isosurface Properties" (TForm26): the colours of the density points and
// of the positive and negative potential points. The radio buttons choose
// which colour the red, green and blue bars edit; nothing is chosen at
// opening. "Cancel" restores what the window found, "Apply" and the close
// box keep the values. The window mirrors IsosurfacePropertiesForm.
#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

class QRadioButton;

namespace vx {

class TForm26 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm26(WindowHost& main);
    IsosurfacePropertiesForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bars_[IsosurfacePropertiesForm::kBars];
    QRadioButton* radio_[3] = {};
};

// TMainForm.IsosurfaceProperties1Click.
void OpenIsosurfacePropertiesWindow(WindowHost& main);

}  // namespace vx
