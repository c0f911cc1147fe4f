/*
 * Shows the composed input deck for editing and hands the edited text back to the options dialog.
 * Opening composes the deck, copies it with the base file name into the preview, and disables both
 * the opening button and the run. Edits change only the form's own copies until the first button
 * commits them to the session's input lines and job name. Closing restores both dialog buttons and
 * discards whatever was not committed.
 */
#include "gamess/GamessPreview.h"

#include <utility>

#include "session/Session.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOptionsForm.h"

namespace vx {

namespace {

constexpr const char* kWaitsForPreviewEdit = "Waits for an edit of the input or of its base file name.";

}  // namespace

GamessPreviewForm::GamessPreviewForm(Session& s) : s_(s) {
    Memo1.Name = "Memo1";
    Edit1.Name = "Edit1";
    Button1.Name = "Button1";
    Button1.Caption = "Apply";
    Button1.EnableFor(false, kWaitsForPreviewEdit);
    Button2.Name = "Button2";
    Button2.Caption = "Close";
}

GamessOptionsForm* GamessPreviewForm::Dialog() { return s_.Gamess.Form12.get(); }

void GamessPreviewForm::Memo1Change(StringList lines) {
    Memo1.Lines = std::move(lines);
    Button1.Enabled = true;
    // No job from a text that was not applied.
    if (GamessOptionsForm* d = Dialog()) d->HoldExecute("Waits for \"Apply\" in the input preview, whose text was edited.");
}

void GamessPreviewForm::Edit1Change(std::string text) {
    Edit1.Text = std::move(text);
    Button1.Enabled = true;
}

void GamessPreviewForm::Button1Click() {
    if (GamessOptionsForm* d = Dialog()) {
        d->EnableExecute();
        d->Edit7.Text = Edit1.Text;
    }
    s_.Gamess.GamessInputLines = Memo1.Lines;
    s_.Gamess.GamessJobBaseName = Edit1.Text;
    Button1.EnableFor(false, kWaitsForPreviewEdit);
}

void GamessPreviewForm::Button2Click() { FormClose(); }

void GamessPreviewForm::FormClose() {
    // The handler may be reached twice, by the close button and then by the release, so the flag
    // keeps the second pass from enabling the dialog's buttons again.
    if (Closed) return;
    Closed = true;
    if (GamessOptionsForm* d = Dialog()) {
        d->Button6.Enabled = true;
        d->EnableExecute();
    }
}

void ReleaseGamessPreview(Session& s) {
    if (!s.Gamess.Form57) return;
    s.Gamess.Form57->FormClose();
    s.Gamess.Form57.reset();
}

// ---- the dialog's buttons that compose -------------------------------------------------

void GamessOptionsForm::Button6Click() {
    if (s_.Gamess.Form57) return;
    s_.Gamess.Form57 = std::make_unique<GamessPreviewForm>(s_);
    GamessPreviewForm& p = *s_.Gamess.Form57;
    try {
        MakeGamessInput(s_, true);
    } catch (...) {
        // The form is dropped without its close handler, because the dialog's buttons have not
        // been disabled yet. Left in place, it would make the check at the top turn down each
        // later click.
        s_.Gamess.Form57.reset();
        throw;
    }
    p.Edit1.Text = Edit7.Text;
    if (s_.Gamess.GamessInputLines.empty()) {
        // Nothing was composed (a message said why).
        s_.Gamess.Form57.reset();
        return;
    }
    p.Memo1.Lines = s_.Gamess.GamessInputLines;
    p.Button1.EnableFor(false, kWaitsForPreviewEdit);
    s_.ShowForm("Form57");
    Button6.EnableFor(false, kWaitsForPreviewClose);
    HoldExecute(kWaitsForPreviewClose);
}

void GamessOptionsForm::Button8Click() {
    if (Trim(Edit7.Text).empty()) {
        s_.prompt().Message("Please specify the base file name.");
        return;
    }
    if (s_.Mol.MaxAtmNum > 0) SaveAsGamessInput(s_);
}

}  // namespace vx
