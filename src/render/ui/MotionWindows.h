#pragma once
// "3D Lissajous Curve Parameters" (TForm141) and "Spinning Rate" (TForm10).
// The first mirrors the session's form (s.Anim.Form141), which logic may
// close (a locked view point ends every motion); the second owns its form.
#include <QPushButton>
#include <array>

#include "render/MotionForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm141 : public HeldFormWindow<LissajousForm> {
    Q_OBJECT
public:
    explicit TForm141(WindowHost& host);
    void Mirror() override;
    QScrollBar* Bar(int k) const { return bars_[size_t(k - 1)].Bar; }
    QLineEdit* Edit(int k) const { return bars_[size_t(k - 1)].Edit; }
    QPushButton* Button(int k) const { return buttons_[size_t(k - 1)]; }

private:
    std::array<BarRow, 7> bars_{};
    std::array<QPushButton*, 5> buttons_{};
};

class TForm10 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm10(WindowHost& host);
    SpinningRateForm Form;
    void Mirror() override;
    QScrollBar* Bar() const { return bar_.Bar; }
    QLineEdit* Edit() const { return bar_.Edit; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bar_;
};

// TMainForm.ViewAlong3DLissajousCurve1Click and TMainForm.SpinningRate1Click.
void OpenLissajousWindow(WindowHost& host);
void OpenSpinningRateWindow(WindowHost& host);

}  // namespace vx
