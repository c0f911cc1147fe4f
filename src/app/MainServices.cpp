#include "app/MainServices.h"

#include "session/Session.h"

namespace vx {

void EraseWorksheetClick(Session& s) { s.log.Clear(); }

}  // namespace vx
