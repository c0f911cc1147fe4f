/*
 * Cuts a PDB file of several models into one file per model. SplitModels first gathers the
 * positions of the start and end lines and pairs them by rank, so nothing is written unless their
 * counts agree. ModelsRun then writes the models in order and keeps the list of their paths, which
 * lets it undo the run when a write fails.
 */
#include "prep/PdbModels.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "common/Log.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

ModelSplit SplitModels(const StringList& lines) {
    std::vector<size_t> starts, ends;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view rec = std::string_view(lines[i]).substr(0, 6);
        // The blank in column 6 is part of the match, so a line cut to the five letters "MODEL"
        // does not count as a start.
        if (rec == "MODEL ") starts.push_back(i);
        else if (rec == "ENDMDL") ends.push_back(i);
    }
    ModelSplit split;
    if (starts.empty() && ends.empty()) return split;
    if (starts.size() != ends.size()) {
        split.Outcome = ModelSplit::Result::Unequal;
        return split;
    }
    split.Outcome = ModelSplit::Result::Split;
    for (size_t k = 0; k < starts.size(); ++k) {
        StringList model;
        if (ends[k] > starts[k] + 1) model.assign(lines.begin() + long(starts[k] + 1), lines.begin() + long(ends[k]));
        split.Models.push_back(std::move(model));
    }
    return split;
}

std::string ModelFileName(std::string_view inputPath, std::string_view suffix, int k) {
    const fs::path in{std::string(inputPath)};
    return (in.parent_path() / (in.stem().string() + std::string(suffix) + std::to_string(k) + ".pdb")).string();
}

namespace {

PdbFileTool ModelsRun(Session& s, std::string_view suffix, std::vector<std::string>& written) {
    PdbFileTool tool{"Extract MODEL", {}, {}};
    written.clear();
    try {
        const std::optional<StringList> lines = tool.AskInput(s, "Warning: File does not exist.");
        if (!lines) return tool;
        const ModelSplit split = SplitModels(*lines);
        if (split.Outcome == ModelSplit::Result::NoModel) {
            s.log.Add("### No MODEL record found ###");
            return tool;
        }
        if (split.Outcome == ModelSplit::Result::Unequal) {
            s.log.Add("### MODEL <> ENDMDL ###");
            return tool;
        }
        s.log.Add("Extracting MODEL record...");
        for (size_t k = 0; k < split.Models.size(); ++k) {
            // File numbers start at 1: "/d/prot.pdb" with "_M" gives "/d/prot_M1.pdb" first.
            const std::string path = ModelFileName(tool.InputPath, suffix, int(k + 1));
            if (!tool.Write(s, path, split.Models[k])) {
                // All models or none: the files of this run go again.
                for (const std::string& w : written) {
                    // The error code keeps a failed removal from throwing, so the remaining files
                    // are still tried.
                    std::error_code ec;
                    fs::remove(w, ec);
                }
                written.clear();
                // Write had set this to the last model written, which has just been removed.
                tool.OutputPath.clear();
                return tool;
            }
            written.push_back(path);
        }
        s.log.Add("Done.");
    } catch (const std::exception& e) {
        tool.Fail(s.log, e.what());
    }
    return tool;
}

}  // namespace

PdbFileTool ExtractMODEL(Session& s, std::string_view suffix) {
    std::vector<std::string> written;
    return ModelsRun(s, suffix, written);
}

void ExtractModelForm::Button1Click(Session& s) {
    if (Closed) return;
    Button1Enabled = false;
    LastRun = ModelsRun(s, Edit1, Written);
    Button1Enabled = true;
    FormClose(s);
}

}  // namespace vx
