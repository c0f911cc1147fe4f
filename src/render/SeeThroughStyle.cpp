/*
 * Reduces two menu check marks and two scene flags to one variant, testing them in order of
 * priority so the first one set decides.
 */
#include "render/SeeThroughStyle.h"

#include "session/Session.h"

namespace vx {

SeeThroughVariant ActiveSeeThroughVariant(const Session& s) {
    if (s.Menu.Checked("SeeThrough1")) return SeeThroughVariant::Dotted;
    if (s.Menu.Checked("SeeThrough2")) return SeeThroughVariant::Marbled;
    if (s.Scene.Styles.ShowIsoDens) return SeeThroughVariant::Density;
    if (s.Scene.Styles.ShowIsoPot) return SeeThroughVariant::Potential;
    return SeeThroughVariant::None;
}

}  // namespace vx
