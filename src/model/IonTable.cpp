// The ion table, the metals and the formal charge columns of PDB atom lines.
#include "model/IonTable.h"

#include <string>

#include "model/Rebuild.h"

namespace vx {

namespace {

// CHARMM writes "SOD", "POT", "CLA", "CAL", "ZN2"; Amber the "MG2" residue
// and "IOD"; the rest are the older force-field spellings.
constexpr IonEntry kIons[] = {
    {3, 1, {"LI", "LIT"}},   {11, 1, {"NA", "SOD"}}, {19, 1, {"K", "POT"}},   {37, 1, {"RB", "RUB"}},
    {55, 1, {"CS", "CES"}},  {12, 2, {"MG", "MG2"}}, {20, 2, {"CA", "CAL"}},  {38, 2, {"SR"}},
    {56, 2, {"BA", "BAR"}},  {30, 2, {"ZN", "ZN2"}}, {9, -1, {"F"}},          {17, -1, {"CL", "CLA"}},
    {35, -1, {"BR"}},        {53, -1, {"I", "IOD"}},  {48, 2, {"CD"}},
};

// The usual metal-donor bond lengths of metal sites in proteins and small
// complexes (Angstrom): to N, O, S and Cl; F, Br and I are taken from Cl by
// the difference of their covalent radii.
struct CoordinationEntry {
    int z;
    double n, o, s, cl;
};
constexpr CoordinationEntry kCoordination[] = {
    {12, 2.20, 2.08, 2.50, 2.45},  // Mg
    {20, 2.50, 2.40, 2.85, 2.75},  // Ca
    {25, 2.22, 2.17, 2.45, 2.45},  // Mn
    {26, 2.05, 2.05, 2.30, 2.30},  // Fe
    {27, 2.12, 2.10, 2.30, 2.30},  // Co
    {28, 2.08, 2.08, 2.25, 2.30},  // Ni
    {29, 2.02, 2.05, 2.25, 2.25},  // Cu
    {30, 2.08, 2.08, 2.33, 2.25},  // Zn
    {48, 2.30, 2.35, 2.52, 2.50},  // Cd
    {80, 2.30, 2.40, 2.45, 2.45},  // Hg
};

// The symbols past the element table (atomic numbers 87 to 116): every one a metal.
constexpr std::string_view kHeavySymbols[] = {"Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm",
                                              "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg",
                                              "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv"};

}  // namespace

std::span<const IonEntry> IonTable() { return kIons; }

std::optional<int> UsualIonCharge(std::string_view symbol) {
    const int z = AtomNameToAtomicNumber(std::string(symbol));
    for (const IonEntry& ion : kIons)
        if (z != 0 && ion.z == z) return ion.charge;
    return std::nullopt;
}

double CoordinationReach(int metal, int donor) {
    for (const CoordinationEntry& c : kCoordination) {
        if (c.z != metal) continue;
        double d = 0;
        switch (donor) {
            case 7: d = c.n; break;
            case 8: d = c.o; break;
            case 16: d = c.s; break;
            case 9: d = c.cl - 0.45; break;
            case 17: d = c.cl; break;
            case 35: d = c.cl + 0.18; break;
            case 53: d = c.cl + 0.37; break;
            default: return 0;
        }
        return d + kCoordinationTolerance;
    }
    return 0;
}

bool MetalElement(std::string_view symbol) {
    const int z = AtomNameToAtomicNumber(std::string(symbol));
    if (z == 0) {
        for (const std::string_view s : kHeavySymbols)
            if (symbol == s || (s.size() == 2 && symbol.size() == 2 && symbol[0] == s[0] &&
                                symbol[1] == char(s[1] - 'a' + 'A')))
                return true;
        return false;
    }
    return z == 3 || z == 4 || (z >= 11 && z <= 13) || (z >= 19 && z <= 31) || (z >= 37 && z <= 50) ||
           (z >= 55 && z <= 84);
}

std::optional<int> StatedFormalCharge(std::string_view record) {
    if (!record.starts_with("ATOM  ") && !record.starts_with("HETATM")) return std::nullopt;
    if (record.size() < 80) return std::nullopt;
    const auto isSign = [](char c) { return c == '+' || c == '-'; };
    char digit = record[78], sign = record[79];
    if (isSign(digit)) std::swap(digit, sign);
    if (digit < '1' || digit > '9' || !isSign(sign)) return std::nullopt;
    return sign == '+' ? digit - '0' : '0' - digit;
}

}  // namespace vx
