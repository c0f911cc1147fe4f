#pragma once
// Rebuild entry points beyond those of model/Rebuild.h.
namespace vx {

struct Session;

// Refresh (rebuild from RebuildBuffer). With `rollback` a failed rebuild
// returns text and arrays to the structure before the call and reports it in
// the worksheet; without it the failure propagates to the caller (a rebuild
// nested in another, whose own caller recovers).
void RefreshFromBuffer(Session& s, bool rollback);

// The display radii of the current style: stick radii in the stick style,
// CPK radii in the space-filling style (ball and stick keeps the element's).
void ApplyStyleRadii(Session& s);

}  // namespace vx
