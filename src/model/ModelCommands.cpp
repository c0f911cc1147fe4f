#include "model/ModelCommands.h"

#include "model/HydrogenBonds.h"
#include "model/Rebuild.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterModelCommands(CommandTable& t) {
    t.Add("DumpHydrogenBonds1", DumpHydrogenBonds1Click);
    t.Add("ShowHydrogenBonds1", ShowHydrogenBonds1Click);
    t.Add("SkipHydrogenBondDetection1", SkipHydrogenBondDetection1Click);
    t.Add("Undo1", Undo1Click);
}

}  // namespace vx
