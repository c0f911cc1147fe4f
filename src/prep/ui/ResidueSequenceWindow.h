#pragma once
// "Residue Sequence Viewer" (TForm102): the residue list with the chosen
// residue's name and chain, the file name and "Save Residue Sequence As RSQ
// File". It stays open for further saves; closing it ends the highlight.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "prep/ResidueSequence.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm102 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm102(WindowHost& host);
    ResidueSequenceForm Form;
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override { return Form.Closed; }

private:
    QComboBox* residues_ = nullptr;
    QLineEdit *name_ = nullptr, *chain_ = nullptr, *file_ = nullptr;
    QPushButton* save_ = nullptr;
};

// The opener (the menu command disables its item once the window shows).
void ShowTForm102(WindowHost& host);

}  // namespace vx
