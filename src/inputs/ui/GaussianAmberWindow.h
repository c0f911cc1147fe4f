#pragma once
// "Gaussian/AMBER Utility for Polypeptide" (TForm143): the PDB file, the base
// name of "<name>_GAATPC.txt", the Make button and "Close".
#include <QLineEdit>
#include <QPushButton>

#include "inputs/AmberUtility.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm143 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm143(WindowHost& host);
    GaussianAmberForm Form;
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }

private:
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr;
    QPushButton* make_ = nullptr;
    void Act(const std::function<void(Session&)>& handler);
};

// The opener (the menu command has disabled its item).
void ShowTForm143(WindowHost& host);

}  // namespace vx
