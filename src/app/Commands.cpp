#include "app/Commands.h"

#include "app/SettingsReader.h"
#include "app/SettingsWriter.h"
#include "edit/EditCommands.h"
#include "io/IoCommands.h"
#include "model/ModelCommands.h"
#include "render/RenderCommands.h"

namespace vx {

namespace {

void RegisterAppCommands(CommandTable& t) {
    t.Add("LoadDefaultPreferences1", LoadDefaultPreferences1Click);
    t.Add("SavePreferences1", [](Session& s) { SavePreferences1Click(s); });
}

}  // namespace

const CommandTable& Commands() {
    // One line per area; a new area adds its line here.
    static const CommandTable table = [] {
        CommandTable t;
        RegisterAppCommands(t);
        RegisterIoCommands(t);
        RegisterModelCommands(t);
        RegisterEditCommands(t);
        RegisterRenderCommands(t);
        return t;
    }();
    return table;
}

CommandFn FindCommand(std::string_view itemName) { return Commands().Find(itemName); }

}  // namespace vx
