#pragma once
// Bonds made by distance alone (the rebuild when many atoms have no bond,
// and "Missing Bonds"): the whole structure is rewritten as HETATM and CONECT
// lines and rebuilt.
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct Settings;

// Per atom (0-based) its partners by distance, ascending: d < BondCriterion,
// a hydrogen only with d < HX_Max, never two hydrogens, never a dummy "Du";
// at most eight per atom, nearest first (model/CappedPairs.h).
std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const std::vector<std::string>& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z);
std::vector<std::vector<int>> DistanceBondPartners(const Settings& set, const TextColumn& element,
                                                   const std::vector<double>& x, const std::vector<double>& y,
                                                   const std::vector<double>& z);

// Raises IsolatedAtomCount, writes the structure with bonds by distance into
// RebuildBuffer and rebuilds it (Refresh). No undo copy.
void MakeBondToIsolatedAtoms(Session& s);
// The same, run inside another rebuild: a failure propagates to it.
void MakeBondToIsolatedAtoms(Session& s, bool nested);

}  // namespace vx
