#pragma once
// The element shells scripts/make-element-shells writes (FmoElementShellTables.cpp): one row
// per element and basis set whose shells the decks write out.
#include <cstddef>
#include <span>
#include <string_view>

namespace vx {

struct ElementShellRow {
    std::string_view Symbol;  // "Na"
    std::string_view Basis;   // the panel's name: "6-311G*"
    std::span<const std::string_view> Lines;
    size_t PolarisationLines;  // the last lines that are the starred set's polarisation shells
};
extern const ElementShellRow kElementShellRows[];
extern const size_t kElementShellRowCount;
// The polarisation shells of the 6-31G* family for the elements whose entries name GAMESS's
// keyword and that the decks' own table of polarisation shells (PolarisationShell) lacks: one
// row per element and basis, every line a polarisation shell.
extern const ElementShellRow kKeywordPolarisationRows[];
extern const size_t kKeywordPolarisationRowCount;

}  // namespace vx
