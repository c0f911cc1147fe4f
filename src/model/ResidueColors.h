#pragma once
// The residue colour table of the trapezoidal-quad protein display: one RGBA
// colour per amino-acid residue name (`Gly_TQC` ... `His_TQC`, `Xaa_TQC`),
// read at start from TQC.ini, never changed afterwards.
#include <array>
#include <string_view>

#include "model/Molecule.h"

namespace vx {

inline constexpr int kResidueColorCount = 21;

struct ResidueColorDefault {
    const char* Name;  // three-letter name in mixed case ("Gly")
    RGBA Color;
};
// Table order: Gly, Ala, Val, Leu, Ile, Trp, Phe, Pro, Met, Ser, Thr, Tyr,
// Asn, Gln, Cys, Asp, Glu, Lys, Arg, His, Xaa.
extern const std::array<ResidueColorDefault, kResidueColorCount> kResidueColorDefaults;

struct ResidueColorTable {
    std::array<RGBA, kResidueColorCount> TQC;  // in table order

    ResidueColorTable();  // every entry at its built-in default

    // Index of a residue name, matched exactly in the mixed-case form ("Gly");
    // -1 when no entry has it.
    static int IndexOf(std::string_view name);
    // The colour of a residue name, or nullptr.
    const RGBA* Of(std::string_view name) const;
    static constexpr int kXaa = 20;
};

}  // namespace vx
