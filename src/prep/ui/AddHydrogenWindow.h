#pragma once
// "Add Hydrogen Atoms to Protein PDB" (TForm112): how the termini, Asp and
// Glu, His, Lys and Arg are protonated, and "Load New PDB and Execute", which
// runs the tool once and closes the window.
#include <QCheckBox>
#include <QPushButton>
#include <array>

#include "prep/ProteinHydrogens.h"
#include "prep/ui/PdbFormWindow.h"

namespace vx {

class TForm112 : public PdbFormWindow<AddHydrogenForm> {
    Q_OBJECT
public:
    explicit TForm112(WindowHost& host);
    void Mirror() override;

private:
    std::array<QCheckBox*, 10> boxes_{};
    QPushButton* execute_ = nullptr;
};

// The menu item's opener: disables the item and shows the window.
void OpenTForm112(WindowHost& host);

}  // namespace vx
