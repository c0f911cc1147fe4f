#include "gamess/GamessCommands.h"

#include "session/CommandTable.h"
#include "gamess/GamessDeck.h"

namespace vx {

void RegisterGamessCommands(CommandTable& t) {
    t.Add("SaveAsGamess", [](Session& s) { SaveAsGamessInput(s); });
}

}  // namespace vx
