#pragma once
// "Atom Properties" (TForm6): colour and ball radius of each element, edited
// live in the element tables.
#include <QComboBox>
#include <QPushButton>

#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TMainForm;

class TForm6 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm6(TMainForm& main);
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
void OpenAtomPropertiesWindow(TMainForm& main);

}  // namespace vx
