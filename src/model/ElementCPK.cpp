#include "model/Elements.h"

namespace vx {

// Space-filling radii. The start-up reader takes these for a missing "CPK"
// key of AtomProp.ini.
double DefaultCPKRadius(std::string_view symbol) {
    if (symbol == "H") return 1.2;
    if (symbol == "C") return 1.7;
    if (symbol == "N") return 1.55;
    if (symbol == "O") return 1.52;
    return 1.8;
}

}  // namespace vx
