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

// The sets a panel basis set's bond rows name, with the basis code of its
// $FMOBND rows. GAMESS reads set names into eight characters, upper-cased:
// the two-star sulphur sets are named apart from the one-star ones within them.
struct BasisHybridSets {
    std::string_view Basis;  // the panel basis set
    const char* Carbon;      // the set and the name the bond rows write
    const char* Code;        // the $DATA basis line
    const char* Sulfur;      // the sulphur set
    const char* Ap;          // the auxiliary-polarization set, "" for none
    // The sulphur set over the entry with the diffuse L shell of the 6-31G*
    // family, "" where the basis has none: on sulphur 6-31+G* is 6-31++G**.
    const char* SulfurDiffuse;
    const char* SulfurAp;  // the sulphur set over the AP entry (basis set 2), "" for none
    // cc-pVDZ's set and code where GAMESS has no "ccd" code: the set
    // "CC-PVDZ" and none; the others' stay.
    const char* CarbonWithoutCcd;
    const char* CodeWithoutCcd;
};
// The row of panel basis set `basis` ("STO-3G" ... "cc-pVTZ"); null for
// another name (DFTB, HF-3c, none).
const BasisHybridSets* BasisHybridSetsFor(std::string_view basis);

}  // namespace vx
