#include "app/Startup.h"

#include "app/Session.h"

namespace vx {

void ReadStartupSettings(Session&) {}
void SaveSettingsOnClose(Session&) {}

}  // namespace vx
