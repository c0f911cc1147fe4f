/*
 * Declares the window that shows the Gaussian probe form: its constructor builds and connects the
 * widgets, and Mirror refreshes them from the form, which stays the owner of the state.
 */
#pragma once
// "Gaussian NBO/PAA Visualizer" (Form144): mirrors s.ProbeResults.Form144.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "nbo/ProbeResultState.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm144 : public HeldFormWindow<GaussianProbeForm> {
    Q_OBJECT
public:
    explicit TForm144(WindowHost& host);
    void Mirror() override;

private:
    // Both stay disabled until the form enables them.
    QPushButton *steric_ = nullptr, *donorAcceptor_ = nullptr;
    QLabel *instruction1_ = nullptr, *instruction2_ = nullptr;
    QComboBox* vertex_ = nullptr;
    QLabel *label15_ = nullptr, *label16_ = nullptr;
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr;
    QCheckBox* box_ = nullptr;
    QGroupBox* dotsFor_ = nullptr;
    // Ids: 0 for DA_1-2, 1 for DA_2-1.
    QButtonGroup* direction_ = nullptr;
};

// Creates the form and shows its window.
void ShowTForm144(WindowHost& host);

}  // namespace vx
