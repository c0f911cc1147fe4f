#pragma once
// "PDB ATOM Record Name Field Converter" (TForm116): the two styles of
// hydrogen names with samples, the direction, and "Load PDB and Execute",
// which runs the tool once and closes the window.
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "prep/AtomNameConverter.h"
#include "prep/ui/PdbFormWindow.h"

namespace vx {

class TForm116 : public PdbFormWindow<AtomNameConverterForm> {
    Q_OBJECT
public:
    explicit TForm116(WindowHost& host);
    void Mirror() override;

private:
    std::array<QRadioButton*, 2> items_{};
    QPushButton* execute_ = nullptr;
};

// The menu item's opener: disables the item and shows the window.
void OpenTForm116(WindowHost& host);

}  // namespace vx
