#pragma once
// "Completion of Missing Hydrogen" (TForm114): the HETATM-only option and
// "Execute", which completes the hydrogens once and closes the window.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "prep/MissingHydrogens.h"
#include "prep/ui/PdbFormWindow.h"

namespace vx {

class TForm114 : public PdbFormWindow<MissingHForm> {
    Q_OBJECT
public:
    explicit TForm114(WindowHost& host);
    void Mirror() override;

private:
    QCheckBox* check_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* execute_ = nullptr;
};

// The opener (the menu command has disabled its item).
void ShowTForm114(WindowHost& host);

}  // namespace vx
