#pragma once
// "Point Mutation" (TForm119): "Load PDB" reads a hydrogenated protein file,
// "Mutate" and "To" pick the residue and its replacement, four boxes the
// protonation of the new side chain, the "Rotate About" / "CA-CB Bond" bar a
// turn about CA-CB, and "Execute" saves one mutation. The window stays open
// for further mutations of the same input.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <array>

#include "prep/PointMutation.h"
#include "prep/ui/PdbFormWindow.h"

namespace vx {

class TForm119 : public PdbFormWindow<MutationForm> {
    Q_OBJECT
public:
    explicit TForm119(WindowHost& host);
    void Mirror() override;

private:
    void ReadControls();
    std::array<QCheckBox*, 4> boxes_{};  // CheckBox3 .. CheckBox6
    QComboBox* mutate_ = nullptr;
    QComboBox* to_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* execute_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QLineEdit* degrees_ = nullptr;
    QLineEdit* output_ = nullptr;
};

// The menu item's opener: disables the item and shows the window.
void OpenTForm119(WindowHost& host);

}  // namespace vx
