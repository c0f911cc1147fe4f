#pragma once
// NMR shieldings: Tools > "NMR Shielding Tensor" > "WinGamess" (a GAMESS (US)
// GIAO output) and > "Gaussian" (a Gaussian NMR output, with its H-H spin-spin
// couplings when it printed them). Each rebuilds the molecule from the
// output's coordinates and fills the NMR tables (results/readers/NmrTables.h) with
// the isotropic shieldings of the carbon and hydrogen atoms.
//
// The whole output is parsed before anything changes: a missing block, a
// line past the end of the file or a field that is no number is named with
// its line in the worksheet, and the model and the tables stay as they were.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"
#include "results/readers/NmrTables.h"
#include "results/readers/OutputFrame.h"

namespace vx {

struct Session;

// The carbon and hydrogen entries of a shielding table, and the symbol of
// every atom in table order.
struct ShieldingEntries {
    std::vector<int> CarbonAtom, HydrogenAtom;
    std::vector<double> Carbon, Hydrogen;
    std::vector<std::string> Symbol;
    bool Empty() const { return CarbonAtom.empty() && HydrogenAtom.empty(); }
};

// ---- GAMESS (US) ------------------------------------------------------------

// The program of a GAMESS-family output, from lines 0 to 70: "WinGamess" or
// "EXECUTION OF GAMESS BEGUN" make it GAMESS (US), "Firefly" or "PC GAMESS"
// not, except that a Firefly mention first met on line 36 counts as GAMESS
// (US) after all. Lines that decide nothing leave the family line to decide.
// `notes` gets the worksheet lines.
bool GamessNmrOutputIsUS(const std::vector<std::string_view>& lines, StringList& notes);

// The atoms of the first "ATOMIC ... COORDINATES" block (bohr, to the empty
// line that ends it), labels read as the GAMESS output loader reads them.
// False with `why` naming the place.
bool ParseGamessAtomicCoordinates(const std::vector<std::string_view>& lines, OutputAtoms& atoms, std::string& why);

// The shielding table below the last "ISOTROPIC" line (the next line holding
// "SHIELDING"): seven lines an atom, number in columns 1-5, symbol in 6-8,
// the isotropic shielding of the fourth line in 60-73.
bool ParseGamessNMRShielding(const std::vector<std::string_view>& lines, size_t atoms, ShieldingEntries& out,
                             std::string& why);

void LoadGamessOutput4NMRShielding(Session& s);

// ---- Gaussian ---------------------------------------------------------------

// The atoms of the first "Standard orientation:" block, else of the first
// "Input orientation:" block (`notes` then says so).
bool ParseGaussianOrientation(const std::vector<std::string_view>& lines, OutputAtoms& atoms, StringList& notes,
                              std::string& why);

// The shieldings from the line after `header` ("GIAO Magnetic shielding
// tensor"): five lines an atom; the atom number and the isotropic value in
// columns 1-7 and 26-36 (Gaussian 09/16) or 1-3 and 23-32 (older), the
// symbol the word after the number.
bool ParseGaussianNMRShielding(const std::vector<std::string_view>& lines, size_t header, size_t atoms,
                               bool standard, ShieldingEntries& out, std::string& why);

// The lower triangle of J for `n` atoms whose first row is line `first`:
// blocks of five columns, block i with n - 5i rows (atom numbers in columns
// 1-7), one title line between blocks, values in 14 columns from column 8
// with "D" exponents. `j` becomes n x n with the other cells 0.
bool ParseCouplingBlock(const std::vector<std::string_view>& lines, size_t first, size_t n,
                        std::vector<std::vector<double>>& j, std::string& why);

// The H-H pair lines of J: for atoms q < j both of symbol "H",
// "%5d%3s%5d%5s%11.6f" of q + 1, " : ", j + 1, five blanks and J[j][q].
StringList CouplingLines(const std::vector<std::vector<double>>& j, const std::vector<std::string>& symbol);

void LoadGaussianOutput4NMRShielding(Session& s);

}  // namespace vx
