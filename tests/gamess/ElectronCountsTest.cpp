// Electron, HOMO and orbital counts: the model family and the whole-molecule
// family of the options dialog give the same numbers and the same log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/Text.h"
#include "gamess/ElectronCounts.h"
#include "gamess/GamessOptionsForm.h"

using namespace vx;

namespace {

// One row drives both count families: symbols, gbasis and charge are the input, the rest is what
// each count must return and log. The unknown names are split in two lists because an atom can
// lack an electron count and still have orbitals: Fe with HW logs a line for the electrons but
// counts 18 orbitals.
struct CountCase {
    std::vector<std::string> symbols;
    const char* gbasis;
    const char* charge;
    int electrons, homo, orbitals;
    std::vector<std::string> unknownToElectrons;  // logged by each electron count
    std::vector<std::string> unknownToOrbitals;   // logged by each orbital count
};

const std::vector<std::string> kCountWater = {"O", "H", "H"};

// The charge is subtracted from the electrons, so "-1" turns water's 10 into 11. The HOMO is half
// of that, rounded up: 11 gives 6, and below zero -3 gives -1. The orbitals do not depend on the
// basis; Fe has 18 in all three.
const CountCase kCountCases[] = {
    {kCountWater, "N31", "0", 10, 5, 7, {}, {}},
    {kCountWater, "SBKJC", "0", 8, 4, 7, {}, {}},
    {kCountWater, "N31", "-1", 11, 6, 7, {}, {}},
    {kCountWater, "N31", "1", 9, 5, 7, {}, {}},
    {kCountWater, "HW", "0", 10, 5, 7, {}, {}},
    {{"Fe"}, "HW", "0", 0, 0, 18, {"Fe"}, {}},
    {{"Fe"}, "SBKJC", "0", 16, 8, 18, {}, {}},
    {{"Fe"}, "N31", "0", 26, 13, 18, {}, {}},
    {{"FE"}, "N31", "0", 26, 13, 18, {}, {}},
    {{"fe"}, "N31", "0", 0, 0, 0, {"fe"}, {"fe"}},
    {{"C", "Du", "C", "Du"}, "N31", "0", 12, 6, 10, {"Du", "Du"}, {"Du", "Du"}},
    {{}, "N31", "2", -2, -1, 0, {}, {}},
    {{}, "N31", "3", -3, -1, 0, {}, {}},
    // Rows of the ECP tables where the core changes.
    {{"Ga", "In", "Tl"}, "SBKJC", "0", 63, 32, 18 + 27 + 43, {}, {}},
    {{"La", "Hf", "Pb", "Cs"}, "SBKJC", "0", 11 + 12 + 4 + 1, 14, 4 * 43, {}, {}},
    {{"Zn", "Ga", "Cd", "In", "K", "Rb"}, "HW", "0", 12 + 3 + 12 + 3 + 1 + 1, 16, 18 * 2 + 27 * 2 + 18 + 27, {}, {}},
    {{"Sc", "Ag", "Cs", "Xe"}, "HW", "0", 8, 4, 18 + 27 + 43 + 27, {"Sc", "Ag", "Cs"}, {}},
    {{"CL", "Cl", "cL", "X", "Rn"}, "N31", "0", 17 + 17 + 86, 60, 9 + 9 + 43, {"cL", "X"}, {"cL", "X"}},
    // Deuterium counts as hydrogen; a virtual site is no atom and says nothing.
    {{"O", "D", "D", "EP", "EP"}, "N31", "0", 10, 5, 7, {}, {}},
};

// One line per entry, in atom order and with repeats, so {"Du", "Du"} expects two lines. An empty
// list expects an empty log, which also catches stray lines.
std::vector<std::string> Unknown(const std::vector<std::string>& symbols) {
    std::vector<std::string> lines;
    for (const auto& sym : symbols) lines.push_back("*** Unrecognizable atom name [" + sym + "] was found! ***");
    return lines;
}

std::string Describe(const CountCase& c) {
    std::string d = std::string(c.gbasis) + " charge " + c.charge + ":";
    for (const auto& sym : c.symbols) d += " " + sym;
    return d;
}

}  // namespace

TEST(ElectronCounts, ModelFamily) {
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE(Describe(c));
        Session s;
        LoadMenuTable(s.Menu);
        s.Mol.AtomElement = c.symbols;
        // The counts go by MaxAtmNum, not by the length of AtomElement, so both have to be set.
        s.Mol.MaxAtmNum = int(c.symbols.size());
        s.Set.gbasis = c.gbasis;
        s.Set.icharg = c.charge;

        // The mark is renewed before each count, so Since returns the lines of that one call.
        size_t mark = s.log.Count();
        EXPECT_EQ(FindNumElec(s), c.electrons);
        EXPECT_EQ(s.log.Since(mark), Unknown(c.unknownToElectrons));
        mark = s.log.Count();
        EXPECT_EQ(FindHOMO(s), c.homo);
        // The HOMO depends on the electron count, so the same unknown names are expected once
        // more.
        EXPECT_EQ(s.log.Since(mark), Unknown(c.unknownToElectrons));
        mark = s.log.Count();
        EXPECT_EQ(FindNumMO(s), c.orbitals);
        EXPECT_EQ(s.log.Since(mark), Unknown(c.unknownToOrbitals));  // "Verbose" unchecked: no count line
    }
}

TEST(ElectronCounts, WholeMoleculeFamily) {
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE(Describe(c));
        Session s;
        s.Set.gbasis = "N31";  // the dialog's own boxes decide
        s.Set.icharg = "7";
        GamessOptionsForm f(s);
        // Each atom is a fixed-width line: the symbol right-aligned in three columns, sixteen
        // blanks, then three coordinates of eight columns.
        for (const auto& sym : c.symbols)
            f.WholeAtoms.push_back(Format("%3s%16s%8.3f%8.3f%8.3f", {sym, "", 1.0, -2.0, 0.5}));
        f.ComboBox8.SelectText(c.gbasis);
        f.ComboBox1.SelectText(c.charge);

        size_t mark = s.log.Count();
        EXPECT_EQ(f.FindWholeNumElec(), c.electrons);
        EXPECT_EQ(s.log.Since(mark), Unknown(c.unknownToElectrons));
        mark = s.log.Count();
        EXPECT_EQ(f.FindWholeHOMO(), c.homo);
        EXPECT_EQ(s.log.Since(mark), Unknown(c.unknownToElectrons));
        mark = s.log.Count();
        // Checked just before the orbital count, since this is the setting under which the model
        // family adds its "Number of MO" line.
        s.Menu.SetChecked("Verbose1", true);
        EXPECT_EQ(f.FindWholeNumMO(), c.orbitals);
        EXPECT_EQ(s.log.Since(mark), Unknown(c.unknownToOrbitals));  // never the count line
    }
}

TEST(ElectronCounts, VerboseLogsTheModelOrbitalCount) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Mol.AtomElement = kCountWater;
    s.Mol.MaxAtmNum = 3;
    s.Menu.SetChecked("Verbose1", true);
    const size_t mark = s.log.Count();
    EXPECT_EQ(FindNumMO(s), 7);
    EXPECT_EQ(s.log.Since(mark), std::vector<std::string>{"Number of MO : 7"});
}

// If the iron were counted, N31 would give 36 electrons instead of 10, and the orbitals would be
// 25 instead of 7.
TEST(ElectronCounts, OnlyTheAtomsOfTheModelCount) {
    Session s;
    s.Mol.AtomElement = {"O", "H", "H", "Fe"};  // a longer array than the model
    s.Mol.MaxAtmNum = 3;
    EXPECT_EQ(FindNumElec(s), 10);
    EXPECT_EQ(FindNumMO(s), 7);
}

TEST(ElectronCounts, AChargeThatIsNoIntegerAbandonsTheCount) {
    Session s;
    s.Mol.AtomElement = kCountWater;
    s.Mol.MaxAtmNum = 3;
    s.Set.icharg = "a";
    EXPECT_THROW(FindNumElec(s), std::runtime_error);
    // Building the form is outside the EXPECT_THROW, so it must cope with the unreadable charge in
    // the settings.
    GamessOptionsForm f(s);
    f.WholeAtoms = {"  O                 0.000   0.000   0.000"};
    f.ComboBox1.Text = "1.5";
    EXPECT_THROW(f.FindWholeNumElec(), std::runtime_error);
}

// While the dialog is open, the model counts follow its GBASIS box, not the
// basis of the last composed deck.
TEST(ElectronCounts, AnOpenDialogsBasisBoxChoosesTheTable) {
    Session s;
    s.Mol.AtomElement = kCountWater;
    s.Mol.MaxAtmNum = 3;
    s.Set.gbasis = "N31";
    EXPECT_EQ(CountBasis(s), "N31");
    s.Gamess.Form12 = std::make_unique<GamessOptionsForm>(s);
    s.Gamess.Form12->ComboBox8.SelectText("SBKJC");
    // SBKJC leaves 6 + 1 + 1 = 8 electrons, so the HOMO is 4; the N31 still in the settings would
    // give 5.
    EXPECT_EQ(FindHOMO(s), 4);
    s.Gamess.Form12->UserSelect(s.Gamess.Form12->ComboBox8, s.Gamess.Form12->ComboBox8.IndexOf("N31"));
    EXPECT_EQ(FindHOMO(s), 5);
}
