#pragma once
// Choosing the reader of a structure file.
#include <string>

namespace vx {

struct Session;

// Loads s.CurrentFileName with the reader its extension (and for some
// extensions its content) selects; a file of any other type leaves an empty
// model.
void SelectLoadEngine(Session& s);

}  // namespace vx
