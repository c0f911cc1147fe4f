#pragma once
// "Background Color" (TForm5): the main view's background, by bars or presets.
#include <QFrame>

#include "app/PreferenceForms.h"
#include "session/ui/ToolWindow.h"

namespace vx {


class TForm5 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm5(WindowHost& main);
    BackgroundColorForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    BarRow bars_[3];
    QFrame* panels_[6] = {};
};

// TMainForm.Background1Click.
void OpenBackgroundColorWindow(WindowHost& main);

}  // namespace vx
