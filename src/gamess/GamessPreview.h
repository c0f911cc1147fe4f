#pragma once
// "Preview / Edit Input" of the GAMESS options dialog: the composed deck shown
// for editing in "Preview / Edit GAMESS Input" (TForm57, owned by the dialog).
// "Apply" makes the edited text the deck of every later composition from the
// dialog (GamessInputLines) and the edited name the job's base name; an
// applied empty text lets the compositions compose afresh. While the text
// holds an edit that was not applied, "Execute Calculation" stays disabled.
#include <string>

#include "common/Text.h"
#include "gamess/FormControls.h"

namespace vx {

struct Session;
class GamessOptionsForm;

class GamessPreviewForm {
public:
    explicit GamessPreviewForm(Session& s);
    GamessPreviewForm(const GamessPreviewForm&) = delete;
    GamessPreviewForm& operator=(const GamessPreviewForm&) = delete;

    std::string Caption = "Preview / Edit GAMESS Input";
    MemoCtl Memo1;    // the deck, one line per line
    EditCtl Edit1;    // the base file name
    ButtonCtl Button1;  // "Apply"
    ButtonCtl Button2;  // "Close"
    bool Closed = false;

    // The user's edits.
    void Memo1Change(StringList lines);
    void Edit1Change(std::string text);
    void Button1Click();  // "Apply"
    void Button2Click();  // "Close"
    // Run by every close: the dialog's "Preview / Edit Input" and "Execute
    // Calculation" back. The preview is then released (ReleaseGamessPreview).
    void FormClose();

private:
    GamessOptionsForm* Dialog();
    Session& s_;
};

// Runs the preview's close handler (when it has not run yet) and frees it.
void ReleaseGamessPreview(Session& s);

}  // namespace vx
