#pragma once
// The frame every reader of a computed result runs in (GAMESS and Firefly
// outputs and the readers that follow them): the reader's own file dialog, the
// header and separator lines, the caption, the read of the whole file, and the
// closing steps. Each reader states its words and folder in one
// ResultReaderParams; nothing of one reader's dialog leaks into another's.
//
//     void LoadSomething(Session& s) {
//         ResultEntry entry;
//         if (!OpenResultFile(s, kParams, entry)) return CloseResultReader(s);
//         LoadFrame frame(s);
//         ... parse entry.Lines completely, refuse (FailResultLoad) or commit ...
//         CloseResultReader(s);
//     }
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/Text.h"
#include "session/Settings.h"

namespace vx {

class LoadFrame;
struct ImportResult;
struct ReaderWords;
struct Session;

struct ResultReaderParams {
    std::string_view DialogTitle;        // "Load new GAMESS Output File"
    std::string_view Filter;             // "Caption|*.ext;*.ext2" entries separated by "||"
    std::string Settings::*Folder;       // the folder setting the dialog opens in
    bool FolderOnlyWhenExists = true;    // the folder is used only when it exists
    bool FolderFollowsFile = true;       // the folder setting becomes the loaded file's folder
    std::string_view HeaderPrefix;       // "GAMESS Output: " (Verbose only)
    std::string_view MissingMessage;     // "Warning: File does not exist : GAMESS Output"
    std::string_view Separator;          // the framed title line
    std::string_view NoAtomMessage;      // "MaxAtmNum = 0 : There is no atom!"
    bool LineViews = false;              // the file is held once, its lines as views (Text, Views)
};

// What the entry steps hand the reader.
struct ResultEntry {
    std::string OldCaptionPath;  // CaptionFileName on entry, for the failure caption
    StringList Lines;            // the whole file, one entry per line
    // With ResultReaderParams::LineViews instead: the file's text and its
    // lines as views into it (no copy of each line beside the text).
    std::string Text;
    std::vector<std::string_view> Views;
};

// The reader's file dialog: its title, filter and folder; the chosen name
// goes to CurrentFileName. False when cancelled: nothing changes, and the
// reader is not to run.
bool ResultDialog(Session& s, const ResultReaderParams& p);

// The entry steps: remembers the caption path, writes the header line
// (Verbose), checks that the file exists (a missing file is reported with the
// failure caption; an empty name says nothing), lets the folder setting follow
// the file, sets the caption, writes the separator and reads the file. False
// when there is nothing to parse; a file that cannot be read gives true with
// no lines (the reader's content check then refuses it).
bool OpenResultFile(Session& s, const ResultReaderParams& p, ResultEntry& entry);

// The closing steps, always: the coordinate dialogs start once in their
// sample folders, then the external-program check.
void CloseResultReader(Session& s);

// A refused result: the reasons in the worksheet, the set-aside model back,
// the failure caption and the closing steps.
void RefuseResult(Session& s, LoadFrame& frame, const std::string& oldCaptionPath,
                  std::initializer_list<std::string> why);

// Makes a parsed result the model: "Auto Centering" off (with its line), so
// the file's own coordinates stay, then CommitImport; Save is left unbound,
// so no Save writes the result over the file the structure came from. A
// refused commit gets the failure caption and the closing steps. True when
// the result became the model.
bool CommitResult(Session& s, LoadFrame& frame, const ReaderWords& words, ImportResult&& result,
                  const std::string& oldCaptionPath);

}  // namespace vx
