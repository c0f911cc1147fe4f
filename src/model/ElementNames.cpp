// Element symbols and atomic numbers, both ways, for the elements 1 (H) to 86 (Rn).
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "common/Text.h"
#include "model/IonTable.h"
#include "model/Rebuild.h"
#include "model/ResidueTemplates.h"

namespace vx {

namespace {

constexpr std::array<std::string_view, 87> kSymbols = {
    "",   "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl",
    "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br",
    "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",
    "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu",
    "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn"};

// A symbol's accepted forms: the standard one, and for two letters also all upper case.
bool IsFormOf(std::string_view text, std::string_view symbol) {
    if (text == symbol) return true;
    return symbol.size() == 2 && text.size() == 2 && text[0] == symbol[0] && symbol[1] >= 'a' &&
           symbol[1] <= 'z' && text[1] == char(symbol[1] - 'a' + 'A');
}

}  // namespace

std::string AtomicNumberToAtomName(int z) {
    if (z < 1 || z > 86) return "X";
    return std::string(kSymbols[size_t(z)]);
}

int AtomNameToAtomicNumber(const std::string& symbol) {
    if (symbol.empty() || symbol.size() > 2) return 0;
    for (int z = 1; z <= 86; ++z)
        if (IsFormOf(symbol, kSymbols[size_t(z)])) return z;
    return 0;
}

namespace {

// The atomic number of the ion a trimmed name stands for (ignoring case): one
// of the ion table's names (model/IonTable.h), or the symbol with a charge of
// the ion's sign ("Na+", "CL-", "Mg2+", "Ca+2"); 0 for any other text.
int IonOfName(std::string_view name) {
    if (name.empty() || name.size() > 4) return 0;
    char upper[4];
    for (size_t k = 0; k < name.size(); ++k) upper[k] = name[k] >= 'a' && name[k] <= 'z' ? char(name[k] - 32) : name[k];
    const std::string_view u(upper, name.size());
    for (const IonEntry& ion : IonTable()) {
        for (const std::string_view n : ion.names)
            if (!n.empty() && u == n) return ion.z;
        const std::string_view symbol = ion.names[0];
        if (!u.starts_with(symbol)) continue;
        std::string_view charge = u.substr(symbol.size());
        const char sign = ion.charge < 0 ? '-' : '+';
        if (charge.size() == 2 && charge[0] >= '1' && charge[0] <= '9' && charge[1] == sign) return ion.z;
        if (charge.size() == 2 && charge[1] >= '1' && charge[1] <= '9' && charge[0] == sign) return ion.z;
        if (charge.size() == 1 && charge[0] == sign) return ion.z;
    }
    return 0;
}

}  // namespace

int IonNameNumber(std::string_view atomName, std::string_view residueName) {
    const int z = IonOfName(TrimView(atomName));
    return z && IonOfName(TrimView(residueName)) == z ? z : 0;
}

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A trimmed text in capitals, at most four characters.
struct Caps {
    char c[4] = {};
    size_t n = 0;
    explicit Caps(std::string_view t) {
        t = TrimView(t);
        n = std::min<size_t>(t.size(), 4);
        for (size_t k = 0; k < n; ++k) c[k] = Upper(t[k]);
    }
    std::string_view view() const { return {c, n}; }
};

// Digits and at most a charge sign after them (or nothing): "2", "2+", "".
bool NumberOrCharge(std::string_view t) {
    if (!t.empty() && (t.back() == '+' || t.back() == '-')) t.remove_suffix(1);
    for (const char c : t)
        if (!Digit(c)) return false;
    return true;
}

// The extra points of four- and five-site waters: "M", "MW", "OM", "EP",
// "EPW", "LP", and those with a number ("M1", "EP1", "LP2", "MW1").
bool WaterSiteName(std::string_view name) {
    if (name == "EPW") return true;
    if (name.starts_with("M") && std::all_of(name.begin() + 1, name.end(), Digit)) return true;
    for (const std::string_view head : {"MW", "OM", "EP", "LP"})
        if (name.starts_with(head)) {
            const std::string_view rest = name.substr(2);
            bool digits = true;
            for (const char c : rest) digits = digits && Digit(c);
            if (digits) return true;
        }
    return false;
}

bool HaemResidue(std::string_view residue) {
    for (const std::string_view r : {"HEM", "HEC", "HEA", "HEB", "HEO", "HDD", "HAS", "HEME", "HEMO", "SRM"})
        if (residue == r) return true;
    return false;
}

// Whether a metal's symbol starts with a letter that starts the names of
// organic atoms (carbon "CA", "CD", "CO"; hydrogen "HG", "HO"; nitrogen
// "NA", "NI"; oxygen, sulphur, phosphorus).
bool OrganicLetter(char c) { return c == 'C' || c == 'H' || c == 'N' || c == 'O' || c == 'S' || c == 'P'; }

// The lipids of molecular-dynamics membranes (CHARMM, NAMD, Amber's Lipid
// names), whose atom names are organic ones in any column.
bool LipidResidue(std::string_view residue) {
    for (const std::string_view r : {"POPC", "POPE", "POPG", "POPS", "POPA", "DOPC", "DOPE", "DOPG", "DOPS", "DPPC",
                                     "DPPE", "DMPC", "DMPE", "DLPC", "DLPE", "DSPC", "DSPE", "SOPC", "PLPC", "SDPC",
                                     "CHL1", "CHOL", "PSM", "SSM", "PA", "PC", "PE", "OL", "ST", "LA", "MY"})
        if (residue == r) return true;
    return false;
}

// Elements a ligand's two-letter name spells whose first letter starts
// organic atom names, yet which no organic name of a ligand spells bare:
// silicon, tin, antimony and platinum ("SI", "SN1", "SB", "PT1").
bool LigandSymbolOfOrganicLetter(int z) { return z == 14 || z == 50 || z == 51 || z == 78; }

}  // namespace

bool WaterResidueName(std::string_view residueName) {
    const Caps r(residueName);
    for (const std::string_view w : {"HOH", "WAT", "SOL", "H2O", "DOD", "TIP", "TIP3", "TIP4", "TIP5", "TP3", "TP4",
                                     "TP5", "T3P", "T4P", "T5P", "SPC", "SPCE", "OPC", "OPC3", "SWM4", "SWM6"})
        if (r.view() == w) return true;
    return false;
}

NameElement ElementOfNames(std::string_view atomName, std::string_view residueName, bool drude, bool aligned) {
    const Caps all(atomName);
    std::string_view name = all.view();
    while (!name.empty() && Digit(name[0])) name.remove_prefix(1);
    if (name.empty() || !Letter(name[0])) return {};
    const Caps residue(residueName);
    const std::string_view res = residue.view();
    if (drude || name.starts_with("LP") || (WaterResidueName(res) && WaterSiteName(name))) return {true, 0, false};

    if (name.size() >= 2 && Letter(name[1])) {
        const char symbol[2] = {name[0], char(name[1] + 32)};
        const int z = AtomNameToAtomicNumber(std::string(symbol, 2));
        const std::string_view rest = name.substr(2);
        std::string_view base = res;
        while (!base.empty() && Digit(base.back())) base.remove_suffix(1);
        const bool bare = NumberOrCharge(rest);
        bool stands = false;
        if (z >= 2 && bare && base == name.substr(0, 2)) {
            stands = true;  // an ion or metal in its own residue
        } else if (z >= 2 && !res.empty() && !PolymerResidue(res) && !WaterResidueName(res) && !LipidResidue(res)) {
            const bool metal = MetalElement(std::string_view(symbol, 2));
            // Column 13 holds a two-letter symbol in a file that puts
            // one-letter names in column 14.
            const std::string_view raw = atomName;
            const bool leftOfOneLetters = aligned && !raw.empty() && raw[0] != ' ' && name.size() <= 3;
            if (HaemResidue(res)) {
                stands = z == 26 && bare;
            } else if (z == 17 || z == 35) {
                stands = rest.empty() || Digit(rest[0]);
            } else if (z == 34) {
                stands = bare;
            } else if (bare && (!OrganicLetter(name[0]) || LigandSymbolOfOrganicLetter(z))) {
                // An element no organic name spells: As, Ge, Xe, Te, Ir, Ru,
                // ... in any column; Si, Sn, Sb, Pt bare.
                stands = true;
            } else if (bare && (metal || z == 46 || z == 76)) {
                // Ca, Cu, Co, Hg, Ni, Pd, Os, ... only where the file puts
                // one-letter names in column 14 and this one stands in 13
                // (a carbon "CA10" of four letters is a carbon).
                stands = leftOfOneLetters && (metal ? rest.empty() : true);
            }
        }
        if (stands) return {false, z, true};
    }
    // The one-letter symbols, deuterium's "D" with them.
    static constexpr std::pair<char, int> kOneLetter[] = {{'H', 1},  {'B', 5},  {'C', 6},  {'N', 7},  {'O', 8},
                                                          {'F', 9},  {'P', 15}, {'S', 16}, {'K', 19}, {'V', 23},
                                                          {'Y', 39}, {'I', 53}, {'W', 74}, {'D', 1}};
    for (const auto& [letter, z] : kOneLetter)
        if (name[0] == letter) return {false, z, false, letter == 'D'};
    return {};
}

int ElementColumnsNumber(std::string_view columns) {
    const std::string_view t = TrimView(columns);
    if (t.empty() || t.size() > 2) return 0;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(t[0]) || (t.size() == 2 && !letter(t[1]))) return 0;
    // The standard form: a capital, then a small letter.
    std::string symbol(1, char(t[0] & ~0x20));
    if (t.size() == 2) symbol += char(t[1] | 0x20);
    for (int z = 1; z <= 86; ++z)
        if (kSymbols[size_t(z)] == symbol) return z;
    return 0;
}

}  // namespace vx
