#include "edit/IsolatedAtoms.h"

#include "model/DistanceBonds.h"
#include "session/Session.h"

namespace vx {

void CompleteMissingBonds1Click(Session& s) {
    if (s.Mol.MaxAtmNum == 0) return;
    MakeBondToIsolatedAtoms(s);
}

}  // namespace vx
