// The pair criterion of the bond model: which elements bond beyond the
// criterion, the covalent radii, the reach of every pair of atomic numbers
// (metals to their donors, hydrogens, virtual sites) and the rules on one pair.
#include "model/BondCriterion.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/IonTable.h"
#include "model/Rebuild.h"
#include "session/Settings.h"

namespace vx {

namespace {

// Elements that may bond up to BondLimit (standard and upper-case forms).
constexpr std::array<std::string_view, 50> kLongBondElements = {
    "Be", "B",  "Al", "Si", "P",  "S",  "Cl", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga",
    "Ge", "As", "Se", "Br", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb",
    "Te", "I",  "La", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi"};

}  // namespace

// Matches a listed symbol as written or in full capitals: "Fe" and "FE" pass, "fe" does not.
// One-letter symbols must match exactly.
bool InLongBondSet(std::string_view e) {
    for (std::string_view k : kLongBondElements) {
        if (e == k) return true;
        // The size tests come first so that index 1 exists in both texts before it is read.
        if (k.size() == 2 && e.size() == 2 && e[0] == k[0] && e[1] == char(k[1] - 'a' + 'A')) return true;
    }
    return false;
}

// The distance plays no part; the caller has already tested it against the limit. One listed
// partner is enough, so Fe with C passes and C with C fails, while a hydrogen on either side rules
// the pair out.
bool CheckBond(double /*d*/, std::string_view A1, std::string_view A2) {
    if (A1 == "H" || A2 == "H") return false;
    return InLongBondSet(A1) || InLongBondSet(A2);
}

// Below the criterion two heavy atoms bond at once, a single hydrogen must also lie within hx, and
// two hydrogens never bond. At or beyond it only CheckBond can admit the pair, up to the limit.
bool BondedByCriteria(double crit, double hx, double limit, double d, std::string_view a, std::string_view b) {
    const bool ha = a == "H", hb = b == "H";
    if (d < crit) {
        if (!ha && !hb) return true;
        if (ha != hb) return d < hx;
        return false;
    }
    return d < limit && CheckBond(d, a, b);
}

bool BondedByRule(const Settings& set, double d, std::string_view a, std::string_view b) {
    return BondedByCriteria(set.BondCriterion, set.HX_Max, set.BondLimit, d, a, b);
}

namespace {

// Covalent radii (Angstrom) by atomic number, 0 for none; the noble gases
// take none, as they bond to nothing here.
constexpr double kCovalentRadius[87] = {
    0,    0.31, 0,    1.28, 0.96, 0.84, 0.76, 0.71, 0.66, 0.57, 0,    1.66, 1.41, 1.21, 1.11, 1.07, 1.05, 1.02,
    0,    2.03, 1.76, 1.70, 1.60, 1.53, 1.39, 1.39, 1.32, 1.26, 1.24, 1.32, 1.22, 1.22, 1.20, 1.19, 1.20, 1.20,
    0,    2.20, 1.95, 1.90, 1.75, 1.64, 1.54, 1.47, 1.46, 1.42, 1.39, 1.45, 1.44, 1.42, 1.39, 1.39, 1.38, 1.39,
    0,    2.44, 2.15, 2.07, 2.04, 2.03, 2.01, 1.99, 1.98, 1.98, 1.96, 1.94, 1.92, 1.92, 1.89, 1.90, 1.87, 1.87,
    1.75, 1.70, 1.62, 1.51, 1.44, 1.41, 1.36, 1.36, 1.32, 1.45, 1.46, 1.48, 1.40, 1.50, 0};

}  // namespace

// Numbers outside the table give 0, which ReachOfPair reads as an element that does not bond.
double CovalentRadius(int z) { return z > 0 && z < 87 ? kCovalentRadius[z] : 0; }

namespace {

// N, O, S, F, Cl, Br and I.
bool DonorElement(int z) { return z == 7 || z == 8 || z == 16 || z == 9 || z == 17 || z == 35 || z == 53; }

bool LongBondNumber(int z) {
    return z > 0 && z < 87 && InLongBondSet(AtomicNumberToAtomName(z));
}

// The order of the cases matters: unknown elements and virtual sites are settled first, since the
// radius test after them would reject a number without a radius. That test also keeps a and b
// within 1 to 86, so indexing longBond further down is in range.
double ReachOfPair(const Settings& set, const bool* longBond, int a, int b) {
    if (a == kUnknownElement || b == kUnknownElement) {
        const int other = a == kUnknownElement ? b : a;
        if (other == kVirtualSite || (other != kUnknownElement && other != 1 && CovalentRadius(other) <= 0)) return 0;
        return other == 1 ? std::min(set.HX_Max, set.BondCriterion) : set.BondCriterion;
    }
    if (a == kVirtualSite || b == kVirtualSite) {
        const int other = a == kVirtualSite ? b : a;
        return other != kVirtualSite && other != 1 && CovalentRadius(other) > 0 ? kVirtualSiteReach : 0;
    }
    const double ra = CovalentRadius(a), rb = CovalentRadius(b);
    if (ra <= 0 || rb <= 0) return 0;
    const double covalent = ra + rb + kCovalentTolerance;
    if (a == 1 || b == 1) {
        const int other = a == 1 ? b : a;
        // Hydrogen reaches neither another hydrogen nor a metal, whatever the radii allow.
        if (other == 1 || MetalElement(AtomicNumberToAtomName(other))) return 0;
        return std::min({covalent, set.HX_Max, set.BondCriterion});
    }
    // A metal of the coordination table bonds its donors within its reach,
    // other atoms as an ordinary pair.
    bool coordinating = false;
    // Both orders are tried because either atom may be the metal. Oxygen serves as the probe for
    // whether an element is in the coordination table. A donor reach found here is returned
    // uncapped by the settings or the radii.
    for (const auto& [metal, donor] : {std::pair{a, b}, std::pair{b, a}}) {
        if (CoordinationReach(metal, 8) <= 0) continue;
        coordinating = true;
        if (const double r = DonorElement(donor) ? CoordinationReach(metal, donor) : 0; r > 0) return r;
    }
    // Returning here keeps coordinating metals from the longer BondLimit below, even those in the
    // long-bond list.
    if (coordinating) return std::min(covalent, set.BondCriterion);
    // The max keeps a BondLimit set below the criterion from shortening these bonds. For S with S
    // the covalent part is 1.05 + 1.05 = 2.10 plus the tolerance, and the smaller value wins.
    if (longBond[a] || longBond[b]) return std::min(covalent, std::max(set.BondLimit, set.BondCriterion));
    return std::min(covalent, set.BondCriterion);
}

}  // namespace

// Each thread keeps one table, rebuilt when any of the three settings differs. A further setting
// read by ReachOfPair must join this comparison, or stale reaches would be served. The returned
// reference is overwritten by a later call on the same thread with other settings.
const ReachTable& ReachesFor(const Settings& set) {
    thread_local ReachTable t;
    if (t.crit != set.BondCriterion || t.hx != set.HX_Max || t.limit != set.BondLimit || t.reach.empty()) {
        t.crit = set.BondCriterion;
        t.hx = set.HX_Max;
        t.limit = set.BondLimit;
        // Filled before the pair loops, because ReachOfPair reads these flags.
        for (int z = 1; z < 87; ++z) t.longBond[z] = LongBondNumber(z);
        // Row and column 0 keep this 0.0, as the loops start at 1, so an atom numbered 0 has no
        // reach.
        t.reach.assign(size_t(kReachNumbers) * kReachNumbers, 0.0);
        for (int a = 1; a < kReachNumbers; ++a)
            for (int b = 1; b < kReachNumbers; ++b)
                t.reach[size_t(a) * kReachNumbers + size_t(b)] = ReachOfPair(set, t.longBond, a, b);
    }
    return t;
}

double ChemicalBondReach(const Settings& set, int za, int zb) { return ReachesFor(set).Of(za, zb); }

std::vector<int> ChemistryNumbers(const TextColumn& element, size_t n) {
    n = std::min(n, element.size());
    std::vector<int> z(n, 0);
    // Few distinct texts in any file: each looked up once.
    std::vector<std::pair<SharedText, int>> seen;
    for (size_t i = 0; i < n; ++i) {
        const SharedText& e = element[i];
        // -1 means not seen yet; 0 cannot serve, being the number stored for "Du".
        int found = -1;
        for (const auto& [t, number] : seen)
            if (t == e) {
                found = number;
                break;
            }
        if (found < 0) {
            const std::string_view v = e;
            found = v == "D" ? 1 : v == "Du" ? 0 : AtomNameToAtomicNumber(std::string(v));
            // Text the lookup cannot place still gets a number of its own, so that ReachOfPair can
            // give it a reach instead of the 0 of "Du".
            if (found == 0 && !v.empty() && v != "Du") found = VirtualSiteElement(v) ? kVirtualSite : kUnknownElement;
            seen.emplace_back(e, found);
        }
        z[i] = found;
    }
    return z;
}

// Rejections come first: differing alternate locations, then pairs too close to be a bond. For two
// carbons the floor is kClashFraction times 1.52. Virtual sites skip that floor. A reach of 0
// fails the last test for any distance, since the comparison is strict.
bool BondedByChemistry(const Settings& set, double d, int za, int zb, char altA, char altB) {
    if (OtherLocations(altA, altB)) return false;
    if (za != kVirtualSite && zb != kVirtualSite && d < kClashFraction * (CovalentRadius(za) + CovalentRadius(zb)))
        return false;
    if (za == 8 && zb == 8 && d < kShortestOxygenPair) return false;
    return d < ChemicalBondReach(set, za, zb);
}

}  // namespace vx
