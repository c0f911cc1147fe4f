/*
 * Ties two command names to their click handlers in the caller's command table.
 */
#include "fmo/FmoCommands.h"

#include "fmo/analysis/FmoOutputLoader.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterFmoCommands(CommandTable& t) {
    t.Add("LoadFMOoutputout1", LoadFMOoutputout1Click);
    t.Add("SavePIEDA1", SavePIEDA1Click);
}

}  // namespace vx
