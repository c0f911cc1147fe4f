/*
 * Binds the "MOPAC" menu command to MOPACClick, which opens the window.
 */
#include "inputs/MopacCommands.h"

#include "inputs/MopacForm.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterMopacCommands(CommandTable& t) { t.Add("MOPAC", MOPACClick); }

}  // namespace vx
