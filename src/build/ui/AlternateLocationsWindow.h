#pragma once
// "Delete Alternate Location in PDB" (TForm115): what alternate locations
// are, an example, and "Load PDB and Execute", which runs the tool once and
// closes the window.
#include <QPushButton>

#include "build/AlternateLocations.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm115 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm115(WindowHost& host);
    DeleteAltLocForm Form;
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }

private:
    QPushButton* execute_ = nullptr;
};

// The menu item's opener: disables the item and shows the window.
void OpenTForm115(WindowHost& host);

}  // namespace vx
