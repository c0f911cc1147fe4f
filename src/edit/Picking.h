#pragma once
// What a click on the main view does with the atom under the cursor.
namespace vx {

struct Session;

// Called with the picked atom's number (counted from 1), or 0 when the click
// hit nothing; runs the current edit or measurement mode.
void AtomPicked(Session& s, int atomNumber);

}  // namespace vx
