/*
 * Takes a PDB tool from its open dialog to the saved file, with the tool object carrying the paths
 * between the steps. AskInput has to come first, because AskOutput builds its proposal from the
 * InputPath left there. An empty optional or an empty path ends the run, and the step that
 * returned it has already logged whatever there is to log. The event pump and the one-shot window
 * state serve the tools built on these steps.
 */
#include "prep/PdbFileTool.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

void PdbFileTool::Fail(Log& log, std::string_view reason) const {
    log.Add("*** " + Name + " failed: " + std::string(reason));
}

std::optional<StringList> PdbFileTool::AskInput(Session& s, std::string_view missingLine) {
    InputPath = s.prompt().OpenFileName(kPdbToolOpenTitle, kPdbToolOpenFilter, "");
    // Cleared before any early return, so a reused tool does not show the output of its previous
    // run.
    OutputPath.clear();
    if (InputPath.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(InputPath, ec)) {
        s.log.Add(missingLine);
        return std::nullopt;
    }
    StringList lines;
    if (!LoadLines(InputPath, lines)) {
        Fail(s.log, "cannot read " + InputPath);
        return std::nullopt;
    }
    return lines;
}

std::string ProposedPdbToolOutput(std::string_view inputPath, std::string_view suffix) {
    const fs::path in{std::string(inputPath)};
    // Only the last extension goes: "/d/a.b.ent" with "_H" gives "/d/a.b_H.pdb".
    return (in.parent_path() / (in.stem().string() + std::string(suffix) + ".pdb")).string();
}

std::string PdbFileTool::AskOutput(Session& s, std::string_view suffix) const {
    const std::string name =
        s.prompt().SaveFileName(kPdbToolSaveTitle, kPdbToolSaveFilter, ProposedPdbToolOutput(InputPath, suffix), "pdb");
    if (name.empty()) {
        s.log.Add("Canceled.");
        return {};
    }
    std::error_code ec;
    if (fs::exists(name, ec) &&
        s.prompt().Ask(fs::path(name).filename().string() + " already exists. Overwrite?") != Answer::Yes)
        return {};
    return name;
}

bool PdbFileTool::Write(Session& s, const std::string& path, const StringList& lines) {
    if (!WriteWholeFileAtomic(path, JoinLines(lines, "\r\n"))) {
        Fail(s.log, "cannot write " + path);
        return false;
    }
    OutputPath = path;
    return true;
}

bool WarnMissingResidueRemarks(Log& log, const StringList& lines) {
    for (const std::string& l : lines) {
        if (l.compare(0, 6, "REMARK") != 0) continue;
        if (!ContainsText(l, "MISSING RESIDUES") && !ContainsText(l, "MISSING ATOM")) continue;
        log.Add("##### WARNING #####");
        log.Add("There exist missing residues and atoms.");
        log.Add("Please check REMARK record of the PDB.");
        log.Add("   ");
        return true;
    }
    return false;
}

TimedPump::TimedPump(std::function<void()> pump) : pump_(std::move(pump)) {}

void TimedPump::Step() {
    // The clock is read on every 512th call, which keeps Step cheap in a loop over lines; a loop
    // of fewer steps does not pump at all.
    if (!pump_ || (++count_ & 511u) != 0) return;
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (now - last_ < 50) return;
    last_ = now;
    pump_();
}

void OneShotToolForm::Open(Session& s) { s.Menu.SetEnabled(Item, false); }

void OneShotToolForm::FormClose(Session& s) {
    // A run closes the form itself, and the window may report its closing too; the second call
    // must not enable the menu item again.
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled(Item, true);
}

}  // namespace vx
