#pragma once
// The menu commands of the MOPAC window: Calculations > "MOPAC".
namespace vx {

class CommandTable;

void RegisterMopacCommands(CommandTable& t);

}  // namespace vx
