#pragma once
// The message and confirmation service. Logic asks here; the program answers
// with dialogs, tests with scripted replies.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class Answer { Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;
    // A centred message box with an OK button.
    virtual void Message(std::string_view text) = 0;
    // A Yes/No question ("... already exists. Overwrite?").
    virtual Answer Ask(std::string_view text) = 0;
    // The modal "Confirmation" dialogs: `which` names the dialog
    // ("TOKBottomDlg2", "TOKBottomDlg3", "TOKBottomDlg4"), optionally followed
    // by the two button captions for this question ("TOKBottomDlg3|Use|Discard");
    // `text` is its question, one line per label ("\n" between them).
    virtual Answer Confirm(std::string_view which, std::string_view text) = 0;
    // File dialogs: empty result when cancelled. `filter` is a list of
    // "Caption|*.ext;*.ext2" entries separated by "||".
    virtual std::string OpenFileName(std::string_view title, std::string_view filter, std::string_view initialDir) = 0;
    virtual std::string SaveFileName(std::string_view title, std::string_view filter, std::string_view initialDir,
                                     std::string_view defaultExt) = 0;
    // The folder selection dialog, starting at `root`: the chosen folder, or
    // empty when cancelled.
    virtual std::string SelectFolder(std::string_view caption, std::string_view root) = 0;
};

// The save dialog, then for a file that exists the question "<name> already
// exists. Overwrite?" (name without its folder). The chosen file, or empty when
// the dialog was cancelled or the answer was No.
std::string SaveFileNameAskingOverwrite(Prompts& p, std::string_view title, std::string_view filter,
                                        std::string_view initialDir, std::string_view defaultExt);

// Answers from a script, and keeps a record of every question and message.
class ScriptedPrompts : public Prompts {
public:
    void Message(std::string_view text) override { messages.emplace_back(text); }
    Answer Ask(std::string_view text) override;
    Answer Confirm(std::string_view which, std::string_view text) override;
    std::string OpenFileName(std::string_view title, std::string_view filter, std::string_view initialDir) override;
    std::string SaveFileName(std::string_view title, std::string_view filter, std::string_view initialDir,
                             std::string_view defaultExt) override;
    // Records "caption|root" in `dialogs` and answers from `fileNames`.
    std::string SelectFolder(std::string_view caption, std::string_view root) override;

    std::deque<Answer> answers;        // replies to Ask/Confirm; No once empty
    std::deque<std::string> fileNames; // replies to the file dialogs; "" once empty
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> dialogs;  // titles and initial folders of file dialogs, "title|dir"
    std::vector<std::string> filters;  // the filter of each file dialog, in order

private:
    std::string NextFileName();
};

}  // namespace vx
