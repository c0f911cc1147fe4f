#pragma once
// "OpenGL Lights" (TForm152): mirrors OpenGLLightsForm. The menu item opens a
// new window each time; the hidden instance made at start only rounds the
// light settings onto the bars' grid.
#include <QLabel>
#include <array>

#include "render/LightsForm.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm152 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm152(WindowHost& host);
    OpenGLLightsForm Form;
    void Mirror() override;
    QScrollBar* Bar(int k) const { return bars_[size_t(k - 1)].Bar; }
    QLineEdit* Edit(int k) const { return bars_[size_t(k - 1)].Edit; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    std::array<BarRow, OpenGLLightsForm::kBars> bars_{};
    std::array<QLabel*, 5> attenuationLabels_{};
};

// TMainForm.OpenGL1Click.
void OpenLightsWindow(WindowHost& host);
// The start-up instance: runs the window's creation on the settings and
// makes no window.
QWidget* CreateTForm152(WindowHost& host);

}  // namespace vx
