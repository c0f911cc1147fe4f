#pragma once
// Electron, HOMO and orbital counts of the molecule, for the GAMESS options
// dialog's orbital lists, the orbital ranges of the deck and the MCSCF
// options.
//
// Element symbols are recognised in their usual spelling ("Cl") and, for two
// letters, in upper case ("CL"); one-letter symbols in upper case only. Any
// other text ("cl", "D", the dummy "Du") is reported in the worksheet once per
// atom and per count, and adds nothing. The electron table depends on the
// basis set: all electrons, or the valence electrons of the SBKJC and HW
// effective core potentials.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

class Log;
struct Session;

enum class ElectronTable { AllElectron, SBKJC, HW };

// The table the GBASIS text selects (exact text: "SBKJC", "HW", else all electrons).
ElectronTable ElectronTableFor(std::string_view gbasis);
// Electrons of one atom of that symbol; none for a symbol the table does not know.
std::optional<int> ElectronsOfElement(std::string_view symbol, ElectronTable table);
// Orbitals of one atom of that symbol (by period, whatever the basis); none when unknown.
std::optional<int> OrbitalsOfElement(std::string_view symbol);

// Sums over the first `count` symbols, logging every unknown one.
int SumElectrons(const std::vector<std::string>& symbols, size_t count, ElectronTable table, Log& log);
int SumOrbitals(const std::vector<std::string>& symbols, size_t count, Log& log);

// The HOMO index of n electrons: n / 2 truncated, plus 1 when n mod 2 is 1
// (-3 electrons give -1).
int HomoOf(int electrons);

// A charge text as an integer; text that is not one throws the conversion
// error that the caller's exception policy reports.
int ChargeValue(std::string_view text);

// The basis whose table the counts use: the GBASIS box of the open GAMESS
// options dialog, else the gbasis setting.
std::string CountBasis(const Session& s);

// TMainForm.FindNumElec: electrons of the model minus the charge `icharg`.
int FindNumElec(Session& s);
// TMainForm.FindHOMO: HomoOf(FindNumElec).
int FindHOMO(Session& s);
// TMainForm.FindNumMO: orbitals of the model; logs "Number of MO : " and the
// count when "Verbose" is checked.
int FindNumMO(Session& s);

}  // namespace vx
