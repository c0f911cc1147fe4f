#pragma once
// The menu commands of this area, added to the application's command table.
namespace vx {

class CommandTable;
void RegisterRenderCommands(CommandTable& t);

}  // namespace vx
