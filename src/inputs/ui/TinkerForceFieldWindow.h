#pragma once
// "TINKER-AMBER/CHARMM/OPLSAAL Input File Maker" (TForm60): the two PDB
// files with their Browse buttons, the force field (which sets the base name
// and the Make button's caption), the base name, the optimiser, the freeze
// option, Make and Close.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "inputs/TinkerForceFieldInput.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm60 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm60(WindowHost& host);
    TinkerInputForm Form;
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }

private:
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr, *edit3_ = nullptr;
    QButtonGroup *forceFields_ = nullptr, *optimisers_ = nullptr;
    QCheckBox* freeze_ = nullptr;
    QPushButton* make_ = nullptr;
    QLabel* makeHint_ = nullptr;  // which box lacks its file while "Make" is grey
    void Act(const std::function<void(Session&)>& handler);
};

// The opener (the menu command has disabled its item).
void ShowTForm60(WindowHost& host);

}  // namespace vx
