#include "io/LoadDispatch.h"

#include "app/Session.h"

namespace vx {

void SelectLoadEngine(Session&) {}

}  // namespace vx
