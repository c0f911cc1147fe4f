#pragma once
// "Atom Properties" (TForm6): colour and ball radius of each element, edited
// live in the element tables.
#include <QComboBox>
#include <QPushButton>

#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {


class TForm6 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm6(WindowHost& main);
    AtomPropertiesForm Form;

    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    QComboBox* combo_ = nullptr;
    BarRow bars_[4];
};

// TMainForm.AtomProperties1Click: opens the window unless no model is loaded.
void OpenAtomPropertiesWindow(WindowHost& main);

}  // namespace vx
