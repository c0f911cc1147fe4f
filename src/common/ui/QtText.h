#pragma once
// The one conversion of the logic's texts into the windows' strings.
#include <QString>
#include <string>

namespace vx {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace vx
