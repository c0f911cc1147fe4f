#pragma once
// What a command that works on the model says when there is none.
#include <string>
#include <string_view>

namespace vx {

struct Session;

// "Load molecular model before <doing>."
std::string LoadModelBefore(std::string_view doing);

// Whether a model is loaded; without one the worksheet gets the line of
// LoadModelBefore(doing) and the answer is false.
bool ModelLoadedFor(Session& s, std::string_view doing);

}  // namespace vx
