/*
 * Counts electrons and orbitals by turning each symbol into an atomic number and looking that
 * number up in tables by range. The Find functions pass the session's atoms to the Sum functions,
 * which skip virtual sites and log symbols that have no value. The HOMO follows from the electron
 * sum less the charge, while the orbital sum ignores the basis.
 */
#include "gamess/ElectronCounts.h"

#include <stdexcept>

#include "session/Session.h"
#include "common/Log.h"
#include "gamess/FormControls.h"
#include "gamess/GamessOptionsForm.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

// Core electrons that the effective core potential replaces, by atomic number;
// -1 where the basis set has no potential for the element.
int SbkjcCore(int z) {
    if (z <= 2) return 0;
    if (z <= 10) return 2;
    if (z <= 18) return 10;
    if (z <= 20) return 18;
    if (z <= 31) return 10;  // Sc to Ga
    if (z <= 36) return 28;
    if (z <= 38) return 36;
    if (z <= 49) return 28;  // Y to In
    if (z <= 54) return 46;
    if (z <= 56) return 54;
    if (z <= 71) return 46;  // La to Lu
    if (z <= 81) return 60;  // Hf to Tl
    return 78;
}

// Here -1 is not the same as 0: hydrogen gives 0 and keeps its electron, while iron (26) gives -1
// and ends up logged as unknown.
int HwCore(int z) {
    if (z <= 10) return 0;
    if (z <= 18) return 10;
    if (z <= 20) return 18;
    if (z <= 29) return -1;  // Sc to Cu
    if (z == 30) return 18;
    if (z <= 36) return 28;  // Ga to Kr
    if (z <= 38) return 36;
    if (z <= 47) return -1;  // Y to Ag
    if (z == 48) return 36;
    if (z <= 54) return 46;  // In to Xe
    return -1;
}

void LogUnknown(Log& log, std::string_view symbol) {
    log.Add("*** Unrecognizable atom name [" + std::string(symbol) + "] was found! ***");
}

}  // namespace

ElectronTable ElectronTableFor(std::string_view gbasis) {
    if (gbasis == "SBKJC") return ElectronTable::SBKJC;
    if (gbasis == "HW") return ElectronTable::HW;
    return ElectronTable::AllElectron;
}

std::optional<int> ElectronsOfElement(std::string_view symbol, ElectronTable table) {
    const int z = AtomNameToAtomicNumber(std::string(symbol));
    if (z == 0) return std::nullopt;
    // Chlorine (17) has an SBKJC core of 10, which leaves 7 electrons.
    const int core = table == ElectronTable::SBKJC ? SbkjcCore(z) : table == ElectronTable::HW ? HwCore(z) : 0;
    if (core < 0) return std::nullopt;
    return z - core;
}

std::optional<int> OrbitalsOfElement(std::string_view symbol) {
    const int z = AtomNameToAtomicNumber(std::string(symbol));
    if (z == 0) return std::nullopt;
    // Each step adds shells to the one before: 4 for s and p (5, then 9), 9 with a d shell (18,
    // then 27), and 16 with d and f (43), which also serves everything heavier.
    if (z <= 2) return 1;
    if (z <= 10) return 5;
    if (z <= 18) return 9;
    if (z <= 36) return 18;
    if (z <= 54) return 27;
    return 43;
}

int SumElectrons(const std::vector<std::string>& symbols, size_t count, ElectronTable table, Log& log) {
    int sum = 0;
    for (size_t i = 0; i < count && i < symbols.size(); ++i) {
        // A virtual site is no atom of the deck; deuterium counts as hydrogen.
        if (VirtualSiteElement(symbols[i])) continue;
        if (auto e = ElectronsOfElement(ChemicalElement(symbols[i]), table)) sum += *e;
        else LogUnknown(log, symbols[i]);
    }
    return sum;
}

int SumOrbitals(const std::vector<std::string>& symbols, size_t count, Log& log) {
    int sum = 0;
    for (size_t i = 0; i < count && i < symbols.size(); ++i) {
        if (VirtualSiteElement(symbols[i])) continue;
        if (auto o = OrbitalsOfElement(ChemicalElement(symbols[i]))) sum += *o;
        else LogUnknown(log, symbols[i]);
    }
    return sum;
}

// Nine electrons give 4 + 1 = 5, the half-filled level; ten give 5 as well.
int HomoOf(int electrons) { return electrons / 2 + (electrons % 2 == 1 ? 1 : 0); }

int ChargeValue(std::string_view text) { return IntValue(text); }

std::string CountBasis(const Session& s) {
    if (s.Gamess.Form12) return s.Gamess.Form12->ComboBox8.Text;
    return s.Set.gbasis;
}

int FindNumElec(Session& s) {
    // A negative MaxAtmNum becomes 0 first, since as a size_t it would turn into a huge count and
    // take in every symbol.
    const size_t n = size_t(std::max(0, s.Mol.MaxAtmNum));
    const int sum = SumElectrons(ToStrings(s.Mol.AtomElement), n, ElectronTableFor(CountBasis(s)), s.log);
    // The charge is read after the sum, so unknown atoms are already logged when a text that is no
    // integer throws.
    return sum - ChargeValue(s.Set.icharg);
}

int FindHOMO(Session& s) { return HomoOf(FindNumElec(s)); }

int FindNumMO(Session& s) {
    const size_t n = size_t(std::max(0, s.Mol.MaxAtmNum));
    const int sum = SumOrbitals(ToStrings(s.Mol.AtomElement), n, s.log);
    if (s.Verbose()) s.log.Add("Number of MO : " + std::to_string(sum));
    return sum;
}

}  // namespace vx
