#include "io/IoCommands.h"

#include "io/PdbLoader.h"
#include "session/CommandTable.h"

namespace vx {

void RegisterIoCommands(CommandTable& t) {
    t.Add("New1", New1Click);
}

}  // namespace vx
