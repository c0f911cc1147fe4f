#pragma once
// Utilities > Complete > "Missing Bonds": the bonds the model lacks, made by
// distance beside those it holds (model/DistanceBonds.h).

namespace vx {

struct Session;

// Utilities > Complete > "Missing Bonds": the model's bonds kept and the bond model's added
// (MakeBondToIsolatedAtoms), when a model is loaded.
void CompleteMissingBonds1Click(Session& s);

}  // namespace vx
