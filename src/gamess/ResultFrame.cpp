/*
 * Carries a result file from the dialog to the model: ResultDialog stores the chosen name in
 * s.Load.CurrentFileName, OpenResultFile reads that file into a ResultEntry, and the reader then
 * ends in CommitResult or RefuseResult. The caption path saved on entry travels through the caller
 * to both, so that a failure can restore it.
 */
#include "gamess/ResultFrame.h"

#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/StructureImport.h"
#include "session/Session.h"

namespace vx {

bool ResultDialog(Session& s, const ResultReaderParams& p) {
    std::string folder = s.Set.*p.Folder;
    std::error_code ec;
    // A stale folder setting becomes an empty start folder; the error_code form reports a failed
    // check as false instead of throwing.
    if (p.FolderOnlyWhenExists && !std::filesystem::is_directory(folder, ec)) folder.clear();
    std::string chosen = s.prompt().OpenFileName(p.DialogTitle, p.Filter, folder);
    if (chosen.empty()) return false;
    s.Load.CurrentFileName = std::move(chosen);
    return true;
}

bool OpenResultFile(Session& s, const ResultReaderParams& p, ResultEntry& entry) {
    // Must be taken before SetCaptionToFile below puts the new file in the caption.
    entry.OldCaptionPath = s.Load.CaptionFileName;
    entry.Lines.clear();
    entry.Text.clear();
    entry.Views.clear();
    const std::string path = s.Load.CurrentFileName;
    if (s.Verbose() && !path.empty()) s.log.Add(std::string(p.HeaderPrefix) + path);
    if (!FileExists(path)) {
        if (!path.empty()) {
            s.log.Add(std::string(p.MissingMessage));
            RestoreCaption(s, entry.OldCaptionPath);
        }
        return false;
    }
    if (p.FolderFollowsFile) s.Set.*p.Folder = std::filesystem::path(path).parent_path().string();
    SetCaptionToFile(s, path);
    s.log.Add(std::string(p.Separator));
    std::string text;
    if (ReadWholeFile(path, text)) {
        if (p.LineViews) {
            entry.Text = std::move(text);
            // The views point into entry.Text, so they are split only after the text has reached
            // its final place. Moving, copying or changing the entry's text later can leave them
            // dangling.
            entry.Views = SplitLineViews(entry.Text);
        } else {
            entry.Lines = SplitLines(text);
        }
    }
    return true;
}

void CloseResultReader(Session& s) { FinishStructureLoad(s); }

void RefuseResult(Session& s, LoadFrame& frame, const std::string& oldCaptionPath,
                  std::initializer_list<std::string> why) {
    for (const auto& w : why) s.log.Add(w);
    // The reasons are already in the log, so the frame gets an empty message.
    frame.Refuse("");
    s.log.Add("The model on the screen was kept.");
    RestoreCaption(s, oldCaptionPath);
    CloseResultReader(s);
}

bool CommitResult(Session& s, LoadFrame& frame, const ReaderWords& words, ImportResult&& result,
                  const std::string& oldCaptionPath) {
    if (s.Menu.Checked("AutoCentering")) {
        s.Menu.SetChecked("AutoCentering", false);
        s.log.Add("*** Auto Centering : OFF ***");
    }
    if (!CommitImport(s, frame, words, std::move(result))) {
        RestoreCaption(s, oldCaptionPath);
        // Only a refused commit closes the reader here; after a successful one the closing steps
        // are left to the caller.
        CloseResultReader(s);
        return false;
    }
    UnbindSave(s);
    return true;
}

}  // namespace vx
