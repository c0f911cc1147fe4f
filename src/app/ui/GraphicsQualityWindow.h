#pragma once
// "Graphics Quality" (TForm11): sphere and cylinder subdivisions, and the
// wire model's antialiasing.
#include <QCheckBox>

#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {


class TForm11 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm11(WindowHost& main);
    GraphicsQualityForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bars_[2];
    QCheckBox* check_ = nullptr;
};

// TMainForm.GraphicsQuality21Click.
void OpenGraphicsQualityWindow(WindowHost& main);

}  // namespace vx
