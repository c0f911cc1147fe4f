#pragma once
// Builds small models for the edit tests through the edits' own road: the
// text as a rewrite leaves it in RebuildBuffer, then Refresh.
#include <cmath>
#include <vector>

#include "edit/Measurements.h"
#include "model/ModelTestSupport.h"

namespace vxtest {

inline void Build(vx::Session& s, const std::vector<TestAtom>& atoms, const vx::StringList& conect = {}) {
    vx::StringList text;
    for (size_t i = 0; i < atoms.size(); ++i) text.push_back(HetatmLine(int(i) + 1, atoms[i]));
    text.insert(text.end(), conect.begin(), conect.end());
    s.Mol.RebuildBuffer = text;
    vx::Refresh(s);
}

inline vx::Point3 AtomPoint(const vx::Session& s, int atom) {
    const size_t i = size_t(atom - 1);
    return {s.Mol.AtomX[i], s.Mol.AtomY[i], s.Mol.AtomZ[i]};
}

// The CONECT lines of a list, in order.
inline vx::StringList ConectLines(const vx::StringList& lines) {
    vx::StringList out;
    for (const auto& l : lines)
        if (l.rfind("CONECT", 0) == 0) out.push_back(l);
    return out;
}

}  // namespace vxtest
