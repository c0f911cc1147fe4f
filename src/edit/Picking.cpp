#include "edit/Picking.h"

#include "app/Session.h"

namespace vx {

void AtomPicked(Session&, int) {}

}  // namespace vx
