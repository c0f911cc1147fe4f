/*
 * Plays back queued replies in place of real dialogs, and adds an overwrite question to a save
 * dialog. Each scripted question or dialog is recorded first, then takes the front entry of a
 * queue. Ask and Confirm share one queue, and the open, save and folder dialogs share another, so
 * replies must be queued in the order the calls come.
 */
#include "common/Prompts.h"

#include <filesystem>

namespace vx {

Answer ScriptedPrompts::Ask(std::string_view text) {
    questions.emplace_back(text);
    if (answers.empty()) return Answer::No;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

Answer ScriptedPrompts::Confirm(std::string_view which, std::string_view text) {
    return Ask(std::string(which) + ": " + std::string(text));
}

std::string ScriptedPrompts::OpenFileName(std::string_view title, std::string_view filter,
                                          std::string_view initialDir) {
    filters.emplace_back(filter);
    dialogs.push_back(std::string(title) + "|" + std::string(initialDir));
    return NextFileName();
}

std::string ScriptedPrompts::SaveFileName(std::string_view title, std::string_view filter, std::string_view initialDir,
                                          std::string_view) {
    // The default extension is dropped: a queued name comes back unchanged.
    return OpenFileName(title, filter, initialDir);
}

std::string ScriptedPrompts::SelectFolder(std::string_view caption, std::string_view root) {
    dialogs.push_back(std::string(caption) + "|" + std::string(root));
    return NextFileName();
}

std::string ScriptedPrompts::NextFileName() {
    if (fileNames.empty()) return {};
    std::string f = fileNames.front();
    fileNames.pop_front();
    return f;
}

std::string SaveFileNameAskingOverwrite(Prompts& p, std::string_view title, std::string_view filter,
                                        std::string_view initialDir, std::string_view defaultExt) {
    std::string name = p.SaveFileName(title, filter, initialDir, defaultExt);
    if (name.empty()) return {};
    const std::filesystem::path path(name);
    std::error_code ec;
    // With `ec`, a failed lookup gives false instead of throwing, and no question is asked.
    if (std::filesystem::exists(path, ec) &&
        p.Ask(path.filename().string() + " already exists. Overwrite?") != Answer::Yes)
        return {};
    return name;
}

}  // namespace vx
