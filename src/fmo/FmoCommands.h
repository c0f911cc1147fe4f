#pragma once
// The menu commands of the FMO output reader.
namespace vx {

class CommandTable;

void RegisterFmoCommands(CommandTable& t);

}  // namespace vx
