#pragma once
// "Bond Properties" (TForm7): bond colour and radius, the bond criteria, the
// hydrogen-bond colour, line style and criteria.
#include <QCheckBox>

#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {


class TForm7 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm7(WindowHost& main);
    BondPropertiesForm Form;

    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    BarRow bars_[BondPropertiesForm::kBars];
    QCheckBox* check_ = nullptr;
};

// TMainForm.BondProperties1Click.
void OpenBondPropertiesWindow(WindowHost& main);

}  // namespace vx
