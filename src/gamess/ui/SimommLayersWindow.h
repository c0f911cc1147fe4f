#pragma once
// The SIMOMM layer window (TForm101): mirrors its SIMOMM layer form.
// While it is open, clicks on atoms in the main view mark them with the
// checked layer and the view draws red boxes around the high-layer atoms.
#include <QRadioButton>

#include "gamess/SimommLayers.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm101 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm101(WindowHost& host);
    SimommLayersForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    // Runs a handler of the form, then brings every window up to date (the
    // options dialog's "SIMOMM" box after "Apply").
    void Act(void (SimommLayersForm::*handler)());
    QRadioButton* high_ = nullptr;
    QRadioButton* low_ = nullptr;
};

// Opened by Calculations > "SIMOMM Layers" (the form name "Form101"): a new
// window, or the open one brought to the front.
void ShowSimommLayersWindow(WindowHost& host);

}  // namespace vx
