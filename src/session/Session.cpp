#include "session/Session.h"

#include "session/MenuTable.h"

namespace vx {

Session::Session(std::filesystem::path appFolder, Prompts* prompts)
    : AppFolder(std::move(appFolder)), CurrentFolder(AppFolder), prompts_(prompts) {
    LoadMenuTable(Menu);  // every item at its state of design
}

IniFile& Session::Ini(const std::string& fileName) {
    auto it = inis_.find(fileName);
    if (it == inis_.end()) it = inis_.emplace(fileName, std::make_unique<IniFile>(AppFolder / fileName)).first;
    return *it->second;
}

}  // namespace vx
