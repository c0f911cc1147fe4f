#pragma once
// "Mouse Picking Sensitivity" (TForm151): the size of the picking region.
#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {


class TForm151 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm151(WindowHost& main);
    MousePickingForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bar_;
};

// TMainForm.MousePickingSensitivity1Click.
void OpenMousePickingWindow(WindowHost& main);

}  // namespace vx
