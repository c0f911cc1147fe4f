#pragma once
// "Label Properties" (TForm56): label colour, offset and size, and the range
// of atom numbers that carry labels. Each control applies at once; "Cancel"
// restores what the window found, "Apply" and the close box keep the values.
// The window mirrors LabelPropertiesForm.
#include "render/PropertyForms.h"
#include "session/ui/ToolWindow.h"

class QComboBox;

namespace vx {

class TForm56 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm56(WindowHost& host);
    LabelPropertiesForm Form;
    void Mirror() override;
    QScrollBar* Bar(int k) const { return bars_[k - 1].Bar; }
    QLineEdit* Edit(int k) const { return bars_[k - 1].Edit; }
    QComboBox* ComboBox1() const { return from_; }
    QComboBox* ComboBox2() const { return to_; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bars_[LabelPropertiesForm::kBars];
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
};

// TMainForm.LabelProperties1Click.
void OpenLabelPropertiesWindow(WindowHost& host);

}  // namespace vx
