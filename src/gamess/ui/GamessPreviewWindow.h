#pragma once
// "Preview / Edit GAMESS Input" (TForm57): the composed deck in an editable
// text, the base file name, "Apply" and "Close". A window of the options
// dialog (it goes when the dialog goes); it mirrors the core preview
// (gamess/GamessPreview.h) and feeds the user's edits into it.
#include "session/ui/ToolWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx {

class GamessPreviewForm;

class TForm57 : public ToolWindow {
    Q_OBJECT
public:
    TForm57(WindowHost& host, QWidget* dialog);
    void Mirror() override;
    // The core preview this window shows; null once it was released.
    GamessPreviewForm* Form() const;

protected:
    void FormClose() override;
    bool FormClosed() const override;
    void FormRelease() override;

private:
    // Runs a handler of the preview, then mirrors it and the options dialog.
    void RunOnForm(void (*handler)(GamessPreviewForm&, TForm57&));

    GamessPreviewForm* form_;
    QPlainTextEdit* memo_;
    QLineEdit* edit_;
    QPushButton* apply_;
};

// Opens the window on the core preview that "Preview / Edit Input" made.
void ShowTForm57(WindowHost& host);

}  // namespace vx
