/*
 * Holds the built-in residue colours and looks up a table that starts as a copy of them. Names are
 * matched against the defaults while colours come from TQC, so both arrays must keep one order.
 */
#include "model/ResidueColors.h"

namespace vx {

// Xaa has to stay last, at index 20, to agree with kXaa.
const std::array<ResidueColorDefault, kResidueColorCount> kResidueColorDefaults = {{
    {"Gly", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Ala", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Val", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Leu", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Ile", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Trp", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"Phe", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"Pro", {0.9f, 0.0f, 0.8f, 1.0f}},
    {"Met", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Ser", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"Thr", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"Tyr", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"Asn", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"Gln", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"Cys", {0.8f, 0.8f, 1.0f, 1.0f}},
    {"Asp", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"Glu", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"Lys", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"Arg", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"His", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"Xaa", {0.0f, 0.0f, 0.0f, 1.0f}},
}};

ResidueColorTable::ResidueColorTable() {
    for (size_t i = 0; i < TQC.size(); ++i) TQC[i] = kResidueColorDefaults[i].Color;
}

int ResidueColorTable::IndexOf(std::string_view name) {
    for (int i = 0; i < kResidueColorCount; ++i)
        if (name == kResidueColorDefaults[size_t(i)].Name) return i;
    return -1;
}

// The pointer leads into TQC itself, so it must not outlive this table.
const RGBA* ResidueColorTable::Of(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &TQC[size_t(i)];
}

}  // namespace vx
