#pragma once
// The GAMESS menu commands whose handler is core logic.
namespace vx {

class CommandTable;

// File > Save As > "GAMESS Input ( *.inp )".
void RegisterGamessCommands(CommandTable& t);

}  // namespace vx
