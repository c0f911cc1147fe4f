/*
 * Runs the missing-bonds menu command, which changes nothing unless the check for a loaded model
 * passes.
 */
#include "edit/IsolatedAtoms.h"

#include "model/DistanceBonds.h"
#include "session/ModelNeeded.h"
#include "session/Session.h"

namespace vx {

void CompleteMissingBonds1Click(Session& s) {
    if (!ModelLoadedFor(s, "completing missing bonds")) return;
    MakeBondToIsolatedAtoms(s);
}

}  // namespace vx
