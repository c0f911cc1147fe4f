/*
 * Holds the built-in ball radii and colours of the element table and fills an ElementTable from
 * them. The constructor copies each row into a live entry and its backup fields, and takes the
 * space-filling radius from DefaultCPKRadius. Lookups then go by symbol: IndexOf scans the live
 * entries, and both forms of Of turn its result into a reference, falling back to "X".
 */
#include "model/Elements.h"

#include <cctype>

#include "common/Text.h"

namespace vx {

const std::array<ElementDefault, kElementCount> kElementDefaults = {{
    {"H", 0.23, {1.0f, 1.0f, 0.93f, 1.0f}},
    {"C", 0.33, {0.0f, 0.41f, 0.36f, 1.0f}},
    {"N", 0.3, {0.0f, 0.15f, 0.88f, 1.0f}},
    {"O", 0.29, {0.95f, 0.24f, 0.0f, 1.0f}},
    {"Si", 0.38, {1.0f, 0.66f, 0.66f, 1.0f}},
    {"P", 0.36, {1.0f, 1.0f, 0.0f, 1.0f}},
    {"S", 0.35, {1.0f, 0.66f, 0.0f, 1.0f}},
    {"F", 0.26, {0.57f, 0.57f, 0.9f, 1.0f}},
    {"Cl", 0.35, {0.57f, 0.9f, 0.57f, 1.0f}},
    {"Br", 0.37, {1.0f, 0.4f, 0.0f, 1.0f}},
    {"I", 0.41, {0.6f, 0.0f, 0.6f, 1.0f}},
    {"X", 0.43, {0.0f, 1.0f, 0.0f, 1.0f}},
    {"He", 0.4, {0.8f, 0.0f, 1.0f, 1.0f}},
    {"Li", 0.4, {0.75f, 1.0f, 1.0f, 1.0f}},
    {"Be", 0.4, {0.0f, 0.7f, 0.3f, 1.0f}},
    {"B", 0.4, {1.0f, 1.0f, 0.7f, 1.0f}},
    {"Ne", 0.42, {0.7f, 0.0f, 0.9f, 1.0f}},
    {"Na", 0.4, {0.5f, 0.61f, 1.0f, 1.0f}},
    {"Mg", 0.4, {0.0f, 1.0f, 1.0f, 1.0f}},
    {"Al", 0.4, {1.0f, 0.85f, 1.0f, 1.0f}},
    {"Ar", 0.44, {0.6f, 0.0f, 0.8f, 1.0f}},
    {"K", 0.4, {0.55f, 0.7f, 0.7f, 1.0f}},
    {"Ca", 0.4, {0.95f, 0.95f, 0.95f, 1.0f}},
    {"Sc", 0.4, {0.5f, 0.5f, 0.0f, 1.0f}},
    {"Ti", 0.5, {0.26f, 0.67f, 0.67f, 1.0f}},
    {"V", 0.5, {0.74f, 0.39f, 0.04f, 1.0f}},
    {"Cr", 0.5, {1.0f, 0.9f, 0.0f, 1.0f}},
    {"Mn", 0.5, {0.25f, 0.25f, 0.25f, 1.0f}},
    {"Fe", 0.5, {0.33f, 0.33f, 0.56f, 1.0f}},
    {"Co", 0.5, {0.0f, 0.26f, 0.37f, 1.0f}},
    {"Ni", 0.5, {0.0f, 0.66f, 1.0f, 1.0f}},
    {"Cu", 0.5, {0.9f, 0.4f, 0.0f, 1.0f}},
    {"Zn", 0.5, {0.45f, 0.33f, 0.33f, 1.0f}},
    {"Ga", 0.5, {0.45f, 0.58f, 0.75f, 1.0f}},
    {"Ge", 0.5, {0.34f, 0.45f, 0.17f, 1.0f}},
    {"As", 0.5, {0.6f, 0.3f, 0.5f, 1.0f}},
    {"Se", 0.5, {0.45f, 0.2f, 0.0f, 1.0f}},
    {"Kr", 0.46, {0.5f, 0.0f, 0.7f, 1.0f}},
    {"Rb", 0.4, {0.65f, 0.8f, 0.8f, 1.0f}},
    {"Sr", 0.4, {0.9f, 0.9f, 0.9f, 1.0f}},
    {"Y", 0.4, {0.6f, 0.6f, 0.1f, 1.0f}},
    {"Zr", 0.5, {0.36f, 0.77f, 0.77f, 1.0f}},
    {"Nb", 0.5, {0.84f, 0.49f, 0.14f, 1.0f}},
    {"Mo", 0.5, {1.0f, 0.95f, 0.05f, 1.0f}},
    {"Tc", 0.5, {0.35f, 0.35f, 0.35f, 1.0f}},
    {"Ru", 0.5, {0.43f, 0.43f, 0.66f, 1.0f}},
    {"Rh", 0.5, {0.1f, 0.36f, 0.47f, 1.0f}},
    {"Pd", 0.5, {0.1f, 0.76f, 1.0f, 1.0f}},
    {"Ag", 0.5, {0.65f, 0.71f, 0.8f, 1.0f}},
    {"Cd", 0.5, {0.55f, 0.43f, 0.43f, 1.0f}},
    {"In", 0.5, {0.55f, 0.68f, 0.84f, 1.0f}},
    {"Sn", 0.5, {0.44f, 0.55f, 0.27f, 1.0f}},
    {"Sb", 0.5, {0.7f, 0.4f, 0.6f, 1.0f}},
    {"Te", 0.5, {0.55f, 0.3f, 0.0f, 1.0f}},
    {"Xe", 0.5, {0.4f, 0.0f, 0.6f, 1.0f}},
    {"Cs", 0.4, {0.75f, 0.9f, 0.9f, 1.0f}},
    {"Ba", 0.4, {0.85f, 0.85f, 0.85f, 1.0f}},
    {"La", 0.5, {0.8f, 0.0f, 0.7f, 1.0f}},
    {"Ce", 0.5, {0.75f, 0.0f, 0.65f, 1.0f}},
    {"Pr", 0.5, {0.7f, 0.0f, 0.6f, 1.0f}},
    {"Nd", 0.5, {0.65f, 0.0f, 0.55f, 1.0f}},
    {"Pm", 0.5, {0.6f, 0.0f, 0.5f, 1.0f}},
    {"Sm", 0.5, {0.55f, 0.0f, 0.45f, 1.0f}},
    {"Eu", 0.5, {0.5f, 0.0f, 0.4f, 1.0f}},
    {"Gd", 0.5, {0.45f, 0.0f, 0.35f, 1.0f}},
    {"Tb", 0.5, {0.4f, 0.0f, 0.3f, 1.0f}},
    {"Dy", 0.5, {0.35f, 0.0f, 0.25f, 1.0f}},
    {"Ho", 0.5, {0.3f, 0.0f, 0.2f, 1.0f}},
    {"Er", 0.5, {0.25f, 0.0f, 0.15f, 1.0f}},
    {"Tm", 0.5, {0.2f, 0.0f, 0.1f, 1.0f}},
    {"Yb", 0.5, {0.15f, 0.0f, 0.05f, 1.0f}},
    {"Lu", 0.5, {0.1f, 0.0f, 0.0f, 1.0f}},
    {"Hf", 0.5, {0.46f, 0.87f, 0.87f, 1.0f}},
    {"Ta", 0.5, {0.94f, 0.59f, 0.24f, 1.0f}},
    {"W", 0.5, {1.0f, 1.0f, 0.1f, 1.0f}},
    {"Re", 0.5, {0.45f, 0.45f, 0.45f, 1.0f}},
    {"Os", 0.5, {0.53f, 0.53f, 0.76f, 1.0f}},
    {"Ir", 0.5, {0.2f, 0.46f, 0.57f, 1.0f}},
    {"Pt", 0.5, {0.22f, 0.86f, 1.0f, 1.0f}},
    {"Au", 0.5, {1.0f, 0.83f, 0.0f, 1.0f}},
    {"Hg", 0.5, {0.65f, 0.53f, 0.53f, 1.0f}},
    {"Tl", 0.5, {0.65f, 0.78f, 0.94f, 1.0f}},
    {"Pb", 0.5, {0.54f, 0.65f, 0.37f, 1.0f}},
    {"Bi", 0.5, {0.8f, 0.5f, 0.7f, 1.0f}},
    {"Po", 0.5, {0.65f, 0.4f, 0.0f, 1.0f}},
    {"At", 0.5, {0.76f, 0.0f, 0.2f, 1.0f}},
    {"Rn", 0.52, {0.3f, 0.0f, 0.5f, 1.0f}},
    {"Du", 1, {1.0f, 0.0f, 1.0f, 1.0f}},}};

ElementTable::ElementTable() {
    for (int i = 0; i < kElementCount; ++i) {
        E[size_t(i)].Symbol = kElementDefaults[size_t(i)].Symbol;
        E[size_t(i)].Ball = kElementDefaults[size_t(i)].Ball;
        E[size_t(i)].Color = kElementDefaults[size_t(i)].Color;
        // Found by the symbol assigned above, so it has to follow that assignment; a symbol still
        // unset would match no row and give the radius of "X", 1.9.
        E[size_t(i)].CPK = DefaultCPKRadius(E[size_t(i)].Symbol);
        // The backups start equal to the live values, so restoring them before an edit changes
        // nothing. CPK has no backup field.
        E[size_t(i)].BallBackup = E[size_t(i)].Ball;
        E[size_t(i)].ColorBackup = E[size_t(i)].Color;
    }
}

int ElementTable::IndexOf(std::string_view symbol) const {
    // A two-letter symbol also matches in upper case ("CL"); "Du" only as written.
    for (int i = 0; i < kElementCount; ++i) {
        const std::string& s = E[size_t(i)].Symbol;
        if (s == symbol) return i;
        // For the entry "Cl" this accepts "CL" but neither "cl" nor "cL", since the first letter
        // must match exactly. "DU" is refused and ends at -1. The cast keeps std::toupper defined
        // for negative char values.
        if (i != kDu && s.size() == 2 && symbol.size() == 2 && symbol[0] == s[0] &&
            symbol[1] == char(std::toupper(static_cast<unsigned char>(s[1]))))
            return i;
    }
    return -1;
}

// The reference points into the table itself, so writing through it for an unrecognised symbol
// changes the "X" entry that all such symbols share.
ElementProps& ElementTable::Of(std::string_view symbol) {
    const int i = IndexOf(symbol);
    // The negative result is replaced before the cast; -1 as size_t would index far outside the
    // array.
    return E[size_t(i < 0 ? kX : i)];
}

// The read-only twin for const tables; keep its fallback the same as above.
const ElementProps& ElementTable::Of(std::string_view symbol) const {
    const int i = IndexOf(symbol);
    return E[size_t(i < 0 ? kX : i)];
}

}  // namespace vx
