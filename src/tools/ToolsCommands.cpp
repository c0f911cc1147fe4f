/*
 * Files the handlers of three geometry tools in the command table, so that a menu item's name
 * selects the function to run.
 */
#include "tools/ToolsCommands.h"

#include "session/CommandTable.h"
#include "tools/CloselyLocatedAtoms.h"
#include "tools/QuaternionFit.h"
#include "tools/VanderWaalsVolume.h"

namespace vx {

void RegisterToolsCommands(CommandTable& t) {
    t.Add("LeastSquaresFit1", LeastSquaresFit1Click);
    t.Add("VanderWaalsVolume1", CalcVanderWaalsVolume);
    t.Add("FindCloselyLocatedAtoms1", FindCloselyLocatedAtoms1Click);
}

}  // namespace vx
