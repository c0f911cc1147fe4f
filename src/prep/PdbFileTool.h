#pragma once
// What every file-to-file PDB tool of FMO > "PDB Utilities" shares: the open
// dialog for its input, the check of the chosen file, the warning of REMARK
// records about missing residues, the save dialog for its output beside the
// input under a suffixed name, the overwrite question, and the write of the
// whole file with CR LF line ends. The tool keeps its own input and output
// paths: the file the shown model came from stays `CurrentFileName`.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

// What the run button of a one-shot PDB file tool waits for while grey.
inline constexpr const char* kWaitsForPdbToolRun = "Waits for the run under way to end.";

struct Session;
class Log;

inline constexpr const char* kPdbToolOpenTitle = "Load new PDB File";
inline constexpr const char* kPdbToolOpenFilter = "PDB files ( *.pdb/*.ent )|*.pdb;*.PDB;*.ent;*ENT";
inline constexpr const char* kPdbToolSaveTitle = "Save As PDB";
inline constexpr const char* kPdbToolSaveFilter = "PDB file ( *.pdb )|*.pdb";
inline constexpr const char* kPdbToolMissingFile = "Warning: File does not exist. : New PDB";

// One run of a file tool: its name in failure lines ("Add Hydrogen Atoms"
// gives "*** Add Hydrogen Atoms failed: <reason>") and the paths it used.
struct PdbFileTool {
    std::string Name;
    std::string InputPath;   // the chosen input (empty after a cancelled open dialog)
    std::string OutputPath;  // the file written (empty until one is)

    // Logs "*** <Name> failed: <reason>".
    void Fail(Log& log, std::string_view reason) const;

    // The open dialog ("Load new PDB File", no name, the PDB filter). A
    // cancel returns nothing and logs nothing; a name that is not a file logs
    // `missingLine`; a file that cannot be read logs a failure line. On
    // success InputPath names the file and its lines are returned.
    std::optional<StringList> AskInput(Session& s, std::string_view missingLine = kPdbToolMissingFile);

    // The save dialog "Save As PDB" in the input's folder, proposing the
    // input's name without extension followed by `suffix` and ".pdb"; a
    // cancel logs "Canceled."; an existing file is replaced only after
    // "<name> already exists. Overwrite?" is answered Yes (No: nothing
    // logged). Empty when nothing is to be written.
    std::string AskOutput(Session& s, std::string_view suffix) const;

    // Writes `lines` each ended by CR LF as one whole file (a failed write
    // leaves no partial file and logs a failure line). True when written;
    // OutputPath then names the file.
    bool Write(Session& s, const std::string& path, const StringList& lines);
};

// The input's folder joined with its name without extension, `suffix` and
// ".pdb" ("/d/prot.ent" with "_H" gives "/d/prot_H.pdb").
std::string ProposedPdbToolOutput(std::string_view inputPath, std::string_view suffix);

// At the first REMARK line that mentions "MISSING RESIDUES" or "MISSING ATOM"
// (any letter case) logs the four warning lines; true when it did.
bool WarnMissingResidueRemarks(Log& log, const StringList& lines);

// Calls `pump` between pieces of a long loop, at most about every 50 ms.
class TimedPump {
public:
    explicit TimedPump(std::function<void()> pump);
    void Step();

private:
    std::function<void()> pump_;
    unsigned count_ = 0;
    long long last_ = 0;
};

// The state a one-shot tool window shares with its menu item: the opener
// disables the item, the run disables the button, closing enables the item
// again (once, whichever way the window closes).
struct OneShotToolForm {
    explicit OneShotToolForm(const char* item) : Item(item) {}
    const char* Item;
    bool Button1Enabled = true;
    bool Closed = false;
    PdbFileTool LastRun;  // the paths of the run

    void Open(Session& s);
    void FormClose(Session& s);
};

}  // namespace vx
