#pragma once
// "Arrow Properties" (TForm35): colours and sizes of the arrow shaft and head
// and the dipole's magnifying factor. Each bar writes its setting at once;
// "Cancel" restores what the window found, "Apply" and the close box keep
// the values. The window mirrors ArrowPropertiesForm.
#include "render/PropertyForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm35 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm35(WindowHost& host);
    ArrowPropertiesForm Form;
    void Mirror() override;
    QScrollBar* Bar(int k) const { return bars_[k - 1].Bar; }
    QLineEdit* Edit(int k) const { return bars_[k - 1].Edit; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bars_[ArrowPropertiesForm::kBars];
};

// TMainForm.ArrowProperties1Click.
void OpenArrowPropertiesWindow(WindowHost& host);

}  // namespace vx
