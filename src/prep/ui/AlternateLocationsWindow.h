#pragma once
// "Delete Alternate Location in PDB" (TForm115): what alternate locations
// are, an example, and "Load PDB and Execute", which runs the tool once and
// closes the window.
#include <QPushButton>

#include "prep/AlternateLocations.h"
#include "prep/ui/PdbFormWindow.h"

namespace vx {

class TForm115 : public PdbFormWindow<DeleteAltLocForm> {
    Q_OBJECT
public:
    explicit TForm115(WindowHost& host);
    void Mirror() override;

private:
    QPushButton* execute_ = nullptr;
};

// The menu item's opener: disables the item and shows the window.
void OpenTForm115(WindowHost& host);

}  // namespace vx
