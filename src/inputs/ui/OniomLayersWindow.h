#pragma once
// The ONIOM layer window (TForm48): mirrors its ONIOM layer form.
// While it is open, clicks on atoms in the main view put them on the chosen
// layer and the view draws red boxes around high-layer and green boxes
// around medium-layer atoms. Stays on top so the main view can be clicked.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <array>

#include "inputs/OniomLayers.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm48 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm48(WindowHost& host);
    OniomLayersForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    void Act(const std::function<void()>& handler);
    std::array<QRadioButton*, 3> radios_{};   // "High", "Medium", "Low"
    std::array<QComboBox*, 6> combos_{};      // charges Real, Intermediate, Small Model; multiplicities
    QCheckBox* threeLayer_ = nullptr;         // "ONIOM 3 Layer"
    std::array<QLabel*, 2> interCaption_{};  // "Intermediate" / "Model"
};

// Opened by Calculations > "ONIOM Layers" (the form name "Form48"): a new
// window, or the open one brought to the front.
void ShowOniomLayersWindow(WindowHost& host);

}  // namespace vx
