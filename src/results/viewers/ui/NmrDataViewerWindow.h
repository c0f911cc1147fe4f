#pragma once
// "NMR Data Viewer" (TForm53): the window over its own shift form.
#include "results/viewers/NmrDataViewer.h"
#include "session/ui/ToolWindow.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx {

class TForm53 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm53(WindowHost& host);
    NmrDataViewerForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    QPushButton* save_ = nullptr;
};

// The window the menu item asks for by its form name ("Form53"), filled with
// custom setting 1 and both shift lists.
void OpenNmrDataViewerWindow(WindowHost& host);

}  // namespace vx
