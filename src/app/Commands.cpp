#include "app/Commands.h"

#include <iterator>

#include "app/SettingsReader.h"
#include "io/PdbLoader.h"
#include "model/HydrogenBonds.h"

namespace vx {

namespace {

// One row per menu item whose handler is core logic.
const CommandRow kCommands[] = {
    {"LoadDefaultPreferences1", LoadDefaultPreferences1Click},
    {"New1", &New1Click},
    {"DumpHydrogenBonds1", DumpHydrogenBonds1Click},
};

}  // namespace

CommandFn FindCommand(std::string_view itemName) {
    for (const auto& row : kCommands)
        if (row.Run && itemName == row.Name) return row.Run;
    return nullptr;
}

}  // namespace vx
