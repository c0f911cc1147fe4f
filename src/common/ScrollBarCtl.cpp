#include "common/ScrollBarCtl.h"

#include <algorithm>

namespace vx {

bool ScrollBarCtl::SetPosition(int p) {
    p = std::clamp(p, Min, Max);
    if (p == Position) return false;
    Position = p;
    return true;
}

}  // namespace vx
