#pragma once
// "Gaussian Utilities" (TForm37): the checkpoint and formatted checkpoint
// files, the cubegen and freqchk options, the utility to run and "Execute".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "inputs/GaussianUtilities.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm37 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm37(WindowHost& host);
    GaussianUtilitiesForm Form;
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }

private:
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr, *edit3_ = nullptr, *edit4_ = nullptr, *edit5_ = nullptr,
              *edit6_ = nullptr, *edit7_ = nullptr, *edit8_ = nullptr, *edit9_ = nullptr;
    QComboBox *combo1_ = nullptr, *combo2_ = nullptr, *combo3_ = nullptr, *combo4_ = nullptr, *combo5_ = nullptr,
              *combo6_ = nullptr, *combo7_ = nullptr;
    int listed_ = 0;  // the orbitals "from" and "to" list
    QCheckBox *check4_ = nullptr, *check5_ = nullptr, *check6_ = nullptr;
    QRadioButton* utility_[3] = {};
    QPushButton* execute_ = nullptr;
    void Act(const std::function<void(Session&)>& handler);
};

// The opener (the menu command has disabled its item).
void ShowTForm37(WindowHost& host);

}  // namespace vx
