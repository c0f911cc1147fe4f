// The distance warning after a load or a deck: the first close contact and a
// hydrogen of two bonds, in the worksheet and the warning window.
#include "model/BondRule.h"

#include "common/Text.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

void ClearDistanceWarning(Session& s) {
    if (s.Rebuild.QuietReload) return;
    s.Rebuild.ShowDistanceWarningOnLoad = false;
    s.Rebuild.Form123 = {};
}

void CheckInteratomicDistance(Session& s) {
    Molecule& m = s.Mol;
    s.Rebuild.ShowDistanceWarningOnLoad = false;
    s.log.Add("Checking Interatomic Distances...");
    const auto [i, j] = FindFirstCloseContact(m, s.Set.NearMissLength);
    s.log.Add("Done.");
    if (i > 0) {
        s.Rebuild.Form123.Label4 = IntToStr(i);
        s.Rebuild.Form123.Label5 = IntToStr(j);
        s.Rebuild.ShowDistanceWarningOnLoad = true;
        s.log.Add("### Small Interatomic Distance Encountered! ###");
        s.log.Add("Check atoms #" + IntToStr(i) + " and #" + IntToStr(j) + ". (at least)");
    }
    // Hydrogen scan: the first ConRec column of a hydrogen with a second partner.
    if (m.ConRec.size() >= 3) {
        const size_t cols = m.ConRec[0].size();
        for (size_t c = 0; c < cols; ++c) {
            const int k = m.ConRec[0][c];
            if (k < 1 || k > m.MaxAtmNum || size_t(k) > m.AtomElement.size()) continue;
            if (c < m.ConRec[2].size() && m.ConRec[2][c] != 0 && m.AtomElement[size_t(k - 1)] == "H") {
                s.log.Add("### Hydrogen atom #" + IntToStr(k) + " has two bonds. ###");
                s.log.Add("Check atom #" + IntToStr(k) + ".");
                break;
            }
        }
    }
}


}  // namespace vx
