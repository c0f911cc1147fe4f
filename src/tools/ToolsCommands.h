#pragma once
// The menu commands of the geometry analysis tools.
namespace vx {

class CommandTable;

void RegisterToolsCommands(CommandTable& t);

}  // namespace vx
