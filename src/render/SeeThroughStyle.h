#pragma once
// Which surface the see-through style shows: the dotted molecular surface
// wins over the marbled one, and both over the density and potential
// isosurfaces; with none of them the pass draws nothing, not even the model.
namespace vx {

struct Session;

enum class SeeThroughVariant { None, Dotted, Marbled, Density, Potential };

SeeThroughVariant ActiveSeeThroughVariant(const Session& s);

}  // namespace vx
