#pragma once
// The hybrid orbital sets the FMO decks carry for the bond detached atom of a
// fractioned bond: per set its header line (name, basis functions NBF,
// orbitals NHO) and its orbitals, the bond hybrid first ("1 0"), the others
// "0 1", each written verbatim as stored.
#include <string_view>
#include <vector>

namespace vx {

struct HybridOrbitalSet {
    const char* Name;     // case-sensitive
    const char* Element;  // of the bond detached atom: "C" or "S"
    int Nbf, Nho;
    const char* Source;  // where the numbers come from
    std::vector<std::string_view> Lines;  // header first
};

// Every set, in catalogue order.
const std::vector<HybridOrbitalSet>& HybridOrbitalSets();
// The set named `name` (exact); null when there is none.
const HybridOrbitalSet* FindHybridOrbitalSet(std::string_view name);
// The sulphur set of the carbon set `carbon` ("S-" + its name) when that
// carbon set has one (every basis row's set, 6-31++G** and MINI); null otherwise.
const HybridOrbitalSet* SulfurSetOf(std::string_view carbon);

}  // namespace vx
