#pragma once
// The "Local Structure Definer" window (TForm105, form "Form105"): the
// controls of LocalDefinerForm in their boxes, the three bar rows and the
// hosted " Edit and Measure Molecule " panel. Its close closes the local
// structure viewers and the single-fragment optimisation window first, so
// that they save their own places.
#include "fmo/local/LocalStructureDefiner.h"
#include "gamess/ui/ControlBinder.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class EditMeasurePanel;

class TForm105 : public HeldFormWindow<LocalDefinerForm> {
    Q_OBJECT
public:
    explicit TForm105(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;

private:
    ControlBinder binder_;
    BarRow alpha_, minDist_, maxDist_;
    EditMeasurePanel* panel_ = nullptr;
};

// Opens the definer's form (unless open) and shows its window at the place
// of MultiDisp.ini [LSDefiner].
void ShowTForm105(WindowHost& host);

}  // namespace vx
