#pragma once
// "Molecular Surface Properties" (TForm15): the colour, bead radius and point
// size of the dotted molecular surfaces. Each bar writes its setting at once;
// "Cancel" restores what the window found, "Apply" and the close box keep the
// values. The window mirrors SurfacePropertiesForm.
#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm15 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm15(WindowHost& main);
    SurfacePropertiesForm Form;
    void Mirror() override;
    QScrollBar* Bar(int n) const { return bars_[n - 1].Bar; }
    QLineEdit* Edit(int n) const { return bars_[n - 1].Edit; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bars_[SurfacePropertiesForm::kBars];
};

// TMainForm.DotSurfaceProperties1Click.
void OpenSurfacePropertiesWindow(WindowHost& main);

}  // namespace vx
