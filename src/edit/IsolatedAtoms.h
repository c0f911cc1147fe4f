#pragma once
// Utilities > Complete > "Missing Bonds": bonds made by distance alone
// (model/DistanceBonds.h).

namespace vx {

struct Session;

// Utilities > Complete > "Missing Bonds": bonds by distance (MakeBondToIsolatedAtoms), when a model is loaded.
void CompleteMissingBonds1Click(Session& s);

}  // namespace vx
