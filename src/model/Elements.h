#pragma once
// The per-element property tables: for each of 88 symbols (the elements of
// atomic number 1 to 86, "X" for an element no symbol names and "Du" for the
// dummy atom of a TER record) a ball-and-stick radius, a space-filling radius
// and an RGBA colour, plus the copies the "Atom Properties" window restores on
// Cancel. Atoms refer to their element's colour record (Molecule::AtomColor),
// so a colour edit shows at the next repaint.
#include <array>
#include <string>
#include <string_view>

#include "model/Molecule.h"

namespace vx {

inline constexpr int kElementCount = 88;

struct ElementProps {
    std::string Symbol;
    double Ball = 0;        // `H_Ball` ...
    double CPK = 0;         // `H_CPK` ...
    RGBA Color{};           // `H_Color` ...
    double BallBackup = 0;  // `H_BallBackup` ...
    RGBA ColorBackup{};     // `H_ColorBackup` ...
};

// Built-in defaults of one symbol (ball radius and colour as the "Atom
// Properties" window's "Load Default Atom Properties" sets them).
struct ElementDefault {
    const char* Symbol;
    double Ball;
    RGBA Color;
};
extern const std::array<ElementDefault, kElementCount> kElementDefaults;

struct ElementTable {
    std::array<ElementProps, kElementCount> E;

    ElementTable();  // every entry at its built-in default (CPK radii included)

    // Index of a symbol in the table order, matched as written ("Cl") or in
    // upper case ("CL"); -1 when no entry has it.
    int IndexOf(std::string_view symbol) const;
    // The entry of a symbol; the "X" entry for an unrecognised one.
    ElementProps& Of(std::string_view symbol);
    const ElementProps& Of(std::string_view symbol) const;
    static constexpr int kX = 11;   // index of "X"
    static constexpr int kDu = 87;  // index of "Du"
};

// Built-in space-filling radius of a symbol (the start-up reader's default for
// a missing "CPK" key).
double DefaultCPKRadius(std::string_view symbol);

}  // namespace vx
