#include "common/Prompts.h"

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

std::string ScriptedPrompts::OpenFileName(std::string_view title, std::string_view, std::string_view initialDir) {
    dialogs.push_back(std::string(title) + "|" + std::string(initialDir));
    if (fileNames.empty()) return {};
    std::string f = fileNames.front();
    fileNames.pop_front();
    return f;
}

std::string ScriptedPrompts::SaveFileName(std::string_view title, std::string_view filter, std::string_view initialDir,
                                          std::string_view) {
    return OpenFileName(title, filter, initialDir);
}

}  // namespace vx
