#pragma once
// "Glycosyl Set" (TForm30): the anomer group and the sixteen sugar buttons
// over the glycosyl choice of s.Modes (build/GlycosylSet.h).
#include <QButtonGroup>

#include "session/ui/ToolWindow.h"

namespace vx {

class TForm30 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm30(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;

private:
    QButtonGroup* anomer_ = nullptr;  // RadioGroup1: 0 "Alpha-D-", 1 "Beta-D-"
    QButtonGroup* sugars_ = nullptr;  // RadioButton1..16 by id
};

// Opens the window (the glycosyl mode set GlycosylSetOpen); one at a time.
void ShowTForm30(WindowHost& host);

}  // namespace vx
