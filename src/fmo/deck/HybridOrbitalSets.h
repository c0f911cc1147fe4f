#pragma once
// The hybrid orbital sets the FMO decks carry for the bond detached atom of a
// fractioned bond: per set its header line (name, basis functions NBF,
// orbitals NHO) and its orbitals, the bond hybrid first ("1 0"), the others
// "0 1", each written verbatim as stored. A set whose numbers have no known
// source keeps only its header and first orbital and is never written: the
// deck asks the user for it instead.
#include <string_view>
#include <vector>

namespace vx {

struct HybridOrbitalSet {
    const char* Name;     // case-sensitive
    const char* Element;  // of the bond detached atom: "C" or "S"
    int Nbf, Nho;
    // Where the numbers come from; null when the set is not built in.
    const char* Source;
    std::vector<std::string_view> Lines;  // header first

    bool BuiltIn() const { return Source != nullptr; }
};

// Every set, in catalogue order.
const std::vector<HybridOrbitalSet>& HybridOrbitalSets();
// The set named `name` (exact); null when there is none.
const HybridOrbitalSet* FindHybridOrbitalSet(std::string_view name);
// The sulphur set of the carbon set `carbon` ("S-" + its name) when that
// carbon set has one; null otherwise.
const HybridOrbitalSet* SulfurSetOf(std::string_view carbon);

}  // namespace vx
