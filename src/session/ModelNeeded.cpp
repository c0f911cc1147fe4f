#include "session/ModelNeeded.h"

#include "session/Session.h"

namespace vx {

std::string LoadModelBefore(std::string_view doing) {
    return "Load molecular model before " + std::string(doing) + ".";
}

bool ModelLoadedFor(Session& s, std::string_view doing) {
    if (s.Mol.MaxAtmNum > 0) return true;
    s.log.Add(LoadModelBefore(doing));
    return false;
}

}  // namespace vx
