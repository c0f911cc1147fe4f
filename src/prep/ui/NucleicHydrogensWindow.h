#pragma once
// "Add Hydrogen Atoms to Nucleic Acid PDB" (TForm124): "Load New PDB and
// Execute" runs the tool once and closes the window.
#include <QPushButton>

#include "prep/NucleicHydrogens.h"
#include "prep/ui/PdbFormWindow.h"

namespace vx {

class TForm124 : public PdbFormWindow<AddHydrogen4NucForm> {
    Q_OBJECT
public:
    explicit TForm124(WindowHost& host);
    void Mirror() override;

private:
    QPushButton* execute_ = nullptr;
};

// The menu item's opener: disables the item and shows the window.
void OpenTForm124(WindowHost& host);

}  // namespace vx
