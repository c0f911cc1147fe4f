/*
 * Filters the recorded request log back into plain form names.
 */
#include "session/WindowService.h"

namespace vx {

std::vector<std::string> RecordedWindows::FormsShown() const {
    const std::string prefix = "ShowForm ";
    std::vector<std::string> names;
    // "ShowForm Form20" gives "Form20"; repeated requests stay repeated.
    for (const std::string& r : Requests)
        if (r.starts_with(prefix)) names.push_back(r.substr(prefix.size()));
    return names;
}

}  // namespace vx
