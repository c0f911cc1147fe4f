#pragma once
// The pair criterion of the bond model as its pair sweep (model/BondSweep.cpp)
// applies it to many pairs at once: the long-bond set, the rule on atom kinds
// and the reach of every pair of atomic numbers. What callers ask of one pair
// (BondedByRule, BondedByChemistry, ChemicalBondReach, CovalentRadius) is
// model/BondRule.h.
#include <string_view>
#include <vector>

#include "model/BondRule.h"

namespace vx {

// An element that may bond up to BondLimit, in standard or upper case.
bool InLongBondSet(std::string_view e);

// Atom kinds of the sweep: hydrogen, an element of the long-bond set.
inline constexpr char kBondKindH = 1, kBondKindLong = 2;

// The bond rule on atom kinds (BondedByRule with the elements' kinds).
inline bool RuleOnKinds(double crit, double hx, double limit, double d, char a, char b) {
    const bool ha = a & kBondKindH, hb = b & kBondKindH;
    if (d < crit) return (!ha && !hb) || (ha != hb && d < hx);
    return d < limit && !ha && !hb && ((a | b) & kBondKindLong);
}

// BondedByRule on the criterion, hydrogen reach and limit given apart.
bool BondedByCriteria(double crit, double hx, double limit, double d, std::string_view a, std::string_view b);

inline constexpr int kReachNumbers = kUnknownElement + 1;  // the numbers of the reach table
// The reaches of every pair of atomic numbers below 87, made once for the
// settings' distances.
struct ReachTable {
    double crit = -1, hx = -1, limit = -1;
    std::vector<double> reach;  // [za * kReachNumbers + zb]
    bool longBond[kReachNumbers] = {};
    double Of(int a, int b) const {
        return a > 0 && b > 0 && a < kReachNumbers && b < kReachNumbers ? reach[size_t(a) * kReachNumbers + size_t(b)]
                                                                         : 0;
    }
};
// The table of `set`'s distances, made once per thread and settings.
const ReachTable& ReachesFor(const Settings& set);

}  // namespace vx
