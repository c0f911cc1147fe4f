#pragma once
// "Z-Matrix and Relaxed PES Scan Options" (TForm86): the Z-matrix grid, the
// legend of the four marks the main view draws around the selected row's
// atoms, the " $SURF " box and "Apply" / "Cancel". It mirrors the core window
// (gamess/ZMatrixForm.h) that the options dialog's "PES Scan" made and goes
// with the dialog's window.
#include "gamess/ZMatrixForm.h"
#include "gamess/ui/ControlBinder.h"
#include "session/ui/ToolWindow.h"

class QTableWidget;

namespace vx {

class TForm86 : public HeldFormWindow<ZMatrixForm> {
    Q_OBJECT
public:
    TForm86(WindowHost& host, QWidget* dialog);
    void Mirror() override;
    QTableWidget* Grid() const { return grid_; }

private:
    void MirrorGrid(const ZMatrixForm& f);

    ControlBinder binder_;
    QTableWidget* grid_ = nullptr;
};

// Opens the window on the core window that "PES Scan" made (form "Form86").
void ShowTForm86(WindowHost& host);

}  // namespace vx
