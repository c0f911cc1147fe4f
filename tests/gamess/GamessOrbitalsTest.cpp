// Molecular orbitals from the $VEC group of a punch file, with energies,
// labels and counts from the run's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "io/CclibScript.h"
#include "TestSupport.h"
#include "gamess/GamessOrbitals.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The buffer takes 63 characters and the widest field the helpers ask for is 15, so nothing is
// cut. The format may also carry fixed text around its single number, as the basis function rows
// of OrbOutput do.
std::string OrbFmt(const char* fmt, double v) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

// Gives a value that names its place: the orbital moves it by 0.01 and the basis function by
// 0.00001, so up to the 100 functions used here no two places share a value and a swapped index
// shows. Coef(0, 0) is 0.00999, printed as 9.99000000E-03; five decimals survive the punch format,
// which is what permits the 1e-12 tolerance below.
double Coef(int o, int a) { return (o + 1) * 0.01 - (a + 1) * 1e-5; }
// Steps of 0.75 from -10 are exact in binary and in the four decimals of the listing, so energies
// read back can be compared with EXPECT_EQ. Energy(12), for example, is -1.
double Energy(int o) { return -10.0 + 0.75 * o; }

// A punch of two atoms (C1, or with a symmetry line and the empty line after
// it) and `orbitals` orbitals of `numAO` coefficients, `basis` in columns 4-7
// and `shells` in 9-16 of the basis lines.
std::string OrbPunch(int numAO, int orbitals, bool c1, const std::string& basis = "STO", const std::string& n = "3") {
    std::string t = " $DATA  \ntitle\n";
    t += c1 ? "C1       0\n" : "CNV      2\n\n";
    // The padding puts `n` in column 9 whatever the length of the name: "STO" gets two spaces,
    // "N311" one. The min keeps the unsigned subtraction from wrapping for a longer name.
    const std::string basisLine = "   " + basis + std::string(5 - std::min<size_t>(basis.size(), 4), ' ') + n + "\n";
    t += "C           6.0      0.0000000000      0.0000000000      0.0000000000\n" + basisLine + "        \n";
    t += "H           1.0      1.0900000000      0.0000000000      0.0000000000\n" + basisLine + "        \n";
    t += " $END      \n--- CLOSED SHELL ORBITALS --- GENERATED AT today\ntitle\nE(RHF)= -1.0\n $VEC   \n";
    for (int o = 0; o < orbitals; ++o)
        for (int line = 0; line * 5 < numAO; ++line) {
            // The label is two digits of orbital number, which wrap at 100, and three of line
            // number. With five coefficients of 15 characters a full line is 5 + 75 = 80
            // characters; with 7 functions the second line holds two and ends at 35.
            char head[16];
            std::snprintf(head, sizeof head, "%2d%3d", (o + 1) % 100, line + 1);
            t += head;
            for (int a = line * 5; a < std::min(numAO, line * 5 + 5); ++a) t += OrbFmt("%15.8E", Coef(o, a));
            t += "\n";
        }
    // This closing line is the last " $END" in the text, after the one that ends $DATA, so a
    // search from the back finds the end of the $VEC group.
    return t + " $END   \n";
}

// GAMESS (US) prints the counts in columns 49-52, Firefly in 40-43.
std::string CountLine(const std::string& label, int v, bool firefly = false) {
    std::string l = " " + label;
    // The resize pads the label so that "=" falls in column 47, or 38 for Firefly, and the
    // five-character number ends in column 52 or 43. A label longer than the limit would be cut,
    // so new ones must fit in 45 or 36 characters.
    l.resize(firefly ? 37 : 46, ' ');
    return l + "=" + OrbFmt("%5.0f", v);
}

// An output whose listing prints `printed` orbitals of `numAO` basis
// functions in blocks of five; three atoms in its bohr table; `ndfunc` on
// the line three below the basis options.
std::string OrbOutput(int numAO, int printed, int ndfunc = 0, bool firefly = false) {
    std::string t = firefly ? " Firefly version 8.0\n EXECUTION OF FIREFLY BEGUN today\n"
                            : " GAMESS VERSION = test\n EXECUTION OF GAMESS BEGUN today\n";
    t += "\n     BASIS OPTIONS\n     -------------\n";
    t += "     GBASIS=STO          IGAUSS=       3      POLAR=NONE\n";
    t += "     NDFUNC=       " + std::to_string(ndfunc) + "     NFFUNC=       0     DIFFSP=       F\n";
    t += "     NPFUNC=       0      DIFFS=       F     BASNAM=\n\n";
    t += " ATOM      ATOMIC                      COORDINATES (BOHR)\n";
    t += "           CHARGE         X                   Y                   Z\n";
    // The hydrogens lie 2.059801 bohr from the carbon, which is 1.09 angstrom. Three atoms here
    // against two in OrbPunch let a test tell from the atom count whether the geometry came from
    // the output or from the punch.
    t += " C           6.0     0.0000000000        0.0000000000        0.0000000000\n";
    t += " H           1.0     2.0598010000        0.0000000000        0.0000000000\n";
    t += " H           1.0    -2.0598010000        0.0000000000        0.0000000000\n\n";
    t += CountLine(firefly ? "TOTAL NUMBER OF SHELLS" : "TOTAL NUMBER OF BASIS SET SHELLS", 5, firefly) + "\n";
    t += CountLine(firefly ? "TOTAL NUMBER OF BASIS FUNCTIONS" : "NUMBER OF CARTESIAN GAUSSIAN BASIS FUNCTIONS", numAO,
                   firefly) + "\n";
    t += CountLine("NUMBER OF ELECTRONS", 8, firefly) + "\n";
    t += CountLine("NUMBER OF OCCUPIED ORBITALS (ALPHA)", 4, firefly) + "\n";
    t += CountLine("NUMBER OF OCCUPIED ORBITALS (BETA )", 4, firefly) + "\n";
    t += "\n          ------------\n          EIGENVECTORS\n          ------------\n\n";
    for (int b = 0; b * 5 < printed; ++b) {
        // The 15 blanks stand over the row labels, and the columns after them are 11 wide in all
        // three heading lines. The last block may be short: 13 orbitals give blocks of 5, 5 and 3.
        std::string numbers(15, ' '), energies(15, ' '), labels(15, ' ');
        for (int o = b * 5; o < std::min(printed, b * 5 + 5); ++o) {
            numbers += OrbFmt("%11.0f", o + 1);
            energies += OrbFmt("%11.4f", Energy(o));
            // Six blanks and a five-character label make up the 11 columns of one orbital. Labels
            // alternate with the index from 0, A1 for even and B1 for odd, which the energy test
            // recomputes.
            labels += "      " + std::string(o % 2 ? "B1   " : "A1   ");
        }
        t += numbers + "\n" + energies + "\n" + labels + "\n";
        // A row holds a single coefficient however many orbitals the block has; what matters is
        // the number of rows, one for each basis function, that separates this block's headings
        // from the next.
        for (int a = 0; a < numAO; ++a) t += OrbFmt("%5.0f  C  1  S    0.100000", a + 1) + "\n";
        t += "\n";
    }
    return t + " ...... END OF RHF CALCULATION ......\n EXECUTION OF GAMESS TERMINATED NORMALLY today\n";
}

// A session in its own temporary folder, with a water molecule loaded before any punch so that
// there is earlier state to replace or to keep. `home` must be declared before `s`, which is built
// from its path and is destroyed first.
struct VecSession {
    vxtest::TempDir home;
    Session s{home.path()};
    VecSession() {
        vxtest::WriteText(home / "w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
        s.Load.CurrentFileName = (home / "w.xyz").string();
        SelectLoadEngine(s);
    }
    // Loads `punch` as v.dat, with `output` as v.out when not empty.
    void Load(const std::string& punch, const std::string& output = "") {
        // Without this the output of an earlier Load would still lie beside the new punch and be
        // taken for its own. Removing a file that does not exist is no error.
        fs::remove(home / "v.out");
        vxtest::WriteText(home / "v.dat", punch);
        if (!output.empty()) vxtest::WriteText(home / "v.out", output);
        // The name has to be set again for each load, because a load that finds an output leaves
        // CurrentFileName on v.out.
        s.Load.CurrentFileName = (home / "v.dat").string();
        LoadGamessPunch4MO(s);
    }
    // Loads a real punch beside its output.
    void LoadShared(const std::string& name) {
        s.Load.CurrentFileName = vxtest::SharedData(name).string();
        LoadGamessPunch4MO(s);
    }
    // Counts log lines equal to the whole of `line`, so a test can require that a warning came
    // exactly once and not merely that it came.
    size_t LogCount(const std::string& line) const {
        return size_t(std::count(s.log.Lines().begin(), s.log.Lines().end(), line));
    }
};

// True only when all the named files exist. Callers skip their test otherwise, so a checkout
// without the shared data does not fail.
bool OrbHaveShared(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (!fs::exists(vxtest::SharedData(n))) return false;
    return true;
}

// cclib's orbital energies (hartree), one spin set a line.
const char* kCclibEnergies =
    "import sys, cclib\n"
    "from cclib.parser.utils import convertor\n"
    "d = cclib.io.ccread(sys.argv[2])\n"
    "with open(sys.argv[1], 'w') as f:\n"
    "    f.write(' '.join(str(h) for h in d.homos) + '\\n')\n"
    "    for e in d.moenergies:\n"
    "        f.write(' '.join(repr(float(convertor(x, 'eV', 'hartree'))) for x in e) + '\\n')\n";

// Splits one line of the cclib script's answer into numbers. Reading stops at the first word that
// is not a number, and an empty line gives an empty vector; callers therefore check the size
// before they index.
std::vector<double> OrbNumbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    for (double x; in >> x;) v.push_back(x);
    return v;
}

}  // namespace

TEST(GamessOrbitals, LayoutsOfTheVecGroup) {
    struct Case {
        int numAO, orbitals;
        bool c1, dummies;
    } cases[] = {
        {7, 7, true, false},     // two lines per orbital, the second 35 characters
        {10, 10, false, false},  // full lines of 80 characters; basis line five below $DATA
        {100, 100, true, false}, // orbital 100 is labelled 0
        {10, 8, false, true},    // fewer orbitals than basis functions
    };
    for (const auto& c : cases) {
        // A fresh session for each case keeps the log to that case's own lines; otherwise the
        // dummy message of one case could answer for another.
        VecSession v;
        v.Load(OrbPunch(c.numAO, c.orbitals, c.c1));
        const OrbitalState& o = v.s.Orbitals;
        ASSERT_EQ(v.s.Mol.MaxAtmNum, 2) << c.numAO;
        EXPECT_TRUE(v.s.log.Contains("BasisSet : STO-3G")) << c.numAO;
        EXPECT_EQ(o.MOCentreList, (std::vector<std::string>{"C", "H"}));
        ASSERT_EQ(o.NumAO, c.numAO);
        ASSERT_EQ(o.MOCoef.size(), size_t(c.numAO));
        EXPECT_FALSE(o.MOIsUHF);
        // The loop runs over numAO rows even when the punch holds fewer orbitals, because the
        // matrix is expected to be square. In the last case rows 0 to 7 carry the punch's values
        // and rows 8 and 9 must be zeros.
        for (int m = 0; m < c.numAO; ++m)
            for (int a = 0; a < c.numAO; ++a)
                ASSERT_NEAR(o.MOCoef[size_t(m)][size_t(a)], m < c.orbitals ? Coef(m, a) : 0.0, 1e-12) << m << " " << a;
        EXPECT_EQ(v.s.log.Contains("Dummy MO vectors are added to $VEC."), c.dummies);
        EXPECT_TRUE(v.s.log.Contains("Extraction of $VEC : Done"));
        EXPECT_TRUE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));
        // Without an output the geometry is the punch's and no energy is known.
        EXPECT_EQ(v.LogCount("Warning: The corresponding GAMESS Output does not exist."), 1u);
        EXPECT_TRUE(o.MOEnergy.empty());
    }
}

// The gate is the menu item of the orbital viewer: it opens for basis sets whose lobes can be
// calculated and closes for the others. `lobes` states which is expected, and the coefficients are
// kept or dropped with it.
TEST(GamessOrbitals, BasisNamesAndTheGate) {
    struct Case {
        std::string basis, n, line;
        bool lobes;
    } cases[] = {
        {"N31", "6", "BasisSet : 6-31G", false},
        {"N311", "6", "BasisSet : 6-311G", false},
        {"MINI", "0", "BasisSet : MINI", true},
        {"AM1", "0", "BasisSet : AM1", true},
    };
    for (const auto& c : cases) {
        VecSession v;
        // A load that opens the gate comes first, so that a refused basis has to close it and has
        // coefficients to clear. Its 5 functions differ from the 7 of the next punch, which makes
        // leftovers visible.
        v.Load(OrbPunch(5, 5, true));
        ASSERT_TRUE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));
        v.Load(OrbPunch(7, 7, true, c.basis, c.n));
        EXPECT_TRUE(v.s.log.Contains(c.line)) << c.basis;
        EXPECT_EQ(v.s.log.Contains("Sorry.  MO Lobes can be calculated only for"), !c.lobes);
        EXPECT_EQ(v.s.Menu.Enabled("MolecularOrbitalViewer1"), c.lobes);
        EXPECT_EQ(v.s.Mol.MaxAtmNum, 2);
        // No coefficient of the earlier punch stays beside this molecule.
        EXPECT_EQ(v.s.Orbitals.MOCoef.size(), c.lobes ? 7u : 0u);
        // NumAO follows the new punch even when its coefficients are not kept, so it does not tell
        // whether MOCoef has rows.
        EXPECT_EQ(v.s.Orbitals.NumAO, 7);
    }
    // Polarization functions in the output close the gate for STO-3G too.
    VecSession v;
    v.Load(OrbPunch(7, 7, true), OrbOutput(7, 7, 1));
    EXPECT_TRUE(v.s.log.Contains("*** There is polarization or diffuse function."));
    EXPECT_TRUE(v.s.log.Contains("with no polarization or diffuse function."));
    EXPECT_FALSE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));
    // Closing the gate does not stop the energies: they are read from the output for the refused
    // basis as well.
    EXPECT_EQ(v.s.Orbitals.MOEnergy.size(), 7u);
    // ... and the next punch without an output is not held to that basis.
    v.Load(OrbPunch(7, 7, true));
    EXPECT_FALSE(v.s.Orbitals.PolDiffuseBasis);
    EXPECT_TRUE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));
}

// The listing has to be read across its blocks of five, and orbitals it does not print are filled
// up to the 13 of the punch. With 10 printed, indices 10 to 12 get energy 0 and the label "---".
TEST(GamessOrbitals, EnergiesInBlocksOfFive) {
    struct Case {
        int printed;
        size_t dummies;
        bool firefly;
    } cases[] = {{13, 0, false}, {10, 3, false}, {13, 0, true}};
    for (const auto& c : cases) {
        VecSession v;
        v.Load(OrbPunch(13, 13, true), OrbOutput(13, c.printed, 0, c.firefly));
        const OrbitalState& o = v.s.Orbitals;
        ASSERT_EQ(v.s.Mol.MaxAtmNum, 3) << "the output's geometry";
        EXPECT_TRUE(o.GeometryFromBohrTable);
        // The session's water molecule has three atoms too, so the count alone would not prove
        // that the geometry was replaced; its second atom is at 0.96, not at 1.09.
        EXPECT_NEAR(v.s.Mol.AtomX[1], 1.09, 1e-6);
        ASSERT_EQ(o.MOEnergy.size(), 13u);
        ASSERT_EQ(o.MOSymmetry.size(), 13u);
        for (int k = 0; k < 13; ++k) {
            const bool dummy = size_t(k) >= 13 - c.dummies;
            EXPECT_EQ(o.MOEnergy[size_t(k)], dummy ? 0.0 : Energy(k)) << k;
            EXPECT_EQ(o.MOSymmetry[size_t(k)], dummy ? "---" : k % 2 ? "B1" : "A1") << k;
        }
        EXPECT_EQ(v.s.log.Contains("3 dummy values (0.0000) are added to MO Energy List."), c.dummies == 3);
        // These names do not say which count they hold. OrbOutput prints 5 shells, 13 basis
        // functions and 8 electrons, and the three fields are expected to hold them in this order.
        // The 4 occupied orbitals go to none of the three.
        EXPECT_EQ(o.NumMO, 5);
        EXPECT_EQ(o.NumOccMOAlpha, 13);
        EXPECT_EQ(o.NumMOsInVec, 8);
        EXPECT_TRUE(o.OrbitalEnergiesRead);
        EXPECT_EQ(v.s.Gamess.IsGamessUSOutput, !c.firefly);
        EXPECT_TRUE(v.s.log.Contains(c.firefly ? "*** Firefly Output ***" : "*** GAMESS (US) Output ***"));
        // With an output present, the session's current file becomes the output and no longer the
        // punch that was opened.
        EXPECT_EQ(fs::path(v.s.Load.CurrentFileName).filename(), "v.out");
    }
}

// A load must read and check both files before it touches the session. The state of one good load
// of 7 orbitals has to survive all the broken pairs in turn; these are built with 10 orbitals, so
// even a partly stored result would show in the sizes.
TEST(GamessOrbitals, BrokenFilesChangeNothing) {
    VecSession v;
    v.Load(OrbPunch(7, 7, true), OrbOutput(7, 7));
    ASSERT_EQ(v.s.Orbitals.MOEnergy.size(), 7u);
    const auto coef = v.s.Orbitals.MOCoef;
    const auto energy = v.s.Orbitals.MOEnergy;
    const auto x = v.s.Mol.AtomX;
    const std::string good = OrbPunch(10, 10, true);
    std::string cut = good;  // an orbital's line missing inside the $VEC group
    // Removes the second line of orbital 10, labelled "10  2", together with its line break, so
    // the group stays well formed apart from the missing coefficients 6 to 10.
    cut.erase(cut.find("\n10  2") + 1, cut.find('\n', cut.find("\n10  2") + 1) - cut.find("\n10  2"));
    std::string garbled = good;
    // Orbital 1 prints with E-03 throughout (0.00999 down to 0.0099), so the first E-02 belongs to
    // orbital 2's first coefficient, 1.99900000E-02. Replacing one character leaves the line
    // length as it was.
    garbled[garbled.find("E-02", garbled.find("$VEC"))] = 'x';
    std::string badOutput = OrbOutput(10, 10);
    // Both strings have 8 characters, so the columns stay in place and only the first orbital's
    // energy becomes unreadable.
    badOutput.replace(badOutput.find("-10.0000"), 8, "  -10.0x");
    const struct {
        std::string punch, output;
    } cases[] = {
        {cut, ""},
        {good.substr(0, good.rfind(" $END")), ""},  // no $END
        {garbled, ""},
        {good, badOutput},
        {OrbPunch(10, 10, true).substr(0, good.find(" $VEC")), ""},  // no $VEC group: not MO data
    };
    for (const auto& c : cases) {
        v.Load(c.punch, c.output);
        EXPECT_EQ(v.s.Orbitals.MOCoef, coef);
        EXPECT_EQ(v.s.Orbitals.MOEnergy, energy);
        EXPECT_EQ(v.s.Mol.AtomX, x);
        EXPECT_TRUE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));
    }
    EXPECT_TRUE(v.s.log.Contains("Warning: Loaded file does not contain MO data!"));
    // Four of the five cases raise a message that names the file at fault, v.dat or v.out. A punch
    // with no $VEC group is answered by the warning in the log instead.
    ASSERT_EQ(v.s.scripted().messages.size(), 4u);
    for (const auto& m : v.s.scripted().messages) EXPECT_NE(m.find("v."), std::string::npos) << m;
}

// The output's final block gives the atoms; one whose rule of dashes is
// missing would give its first atom for the rule and load the others only.
TEST(GamessOrbitals, FinalBlockWithoutItsRuleIsRefused) {
    const std::string block = "\n COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
                              " ------------------------------------------------------------\n"
                              " C           6.0   0.0000000000   0.0000000000   0.1000000000\n"
                              " H           1.0   1.0900000000   0.0000000000   0.1000000000\n"
                              " H           1.0  -1.0900000000   0.0000000000   0.1000000000\n\n";
    std::string output = OrbOutput(7, 7);
    // The block goes in after the orbital listing. Its atoms have z = 0.1 where the bohr table has
    // 0, so AtomZ shows which of the two geometries was taken.
    output.insert(output.find(" ...... END OF RHF"), block);
    VecSession v;
    v.Load(OrbPunch(7, 7, true), output);
    ASSERT_EQ(v.s.Mol.MaxAtmNum, 3);
    EXPECT_DOUBLE_EQ(v.s.Mol.AtomZ[0], 0.1);
    const auto x = v.s.Mol.AtomX;
    std::string noRule = output;
    // The rule of this block is the only one indented by a single space; those of the other
    // headings have five or ten, so the search passes them by. Adding 1 steps over the line break
    // to the start of the rule, and the erase takes the rule with its own line break.
    const size_t rule = noRule.find("\n ----") + 1;
    noRule.erase(rule, noRule.find('\n', rule) + 1 - rule);
    v.Load(OrbPunch(7, 7, true), noRule);
    EXPECT_EQ(v.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(v.s.Mol.AtomX, x);
    ASSERT_FALSE(v.s.scripted().messages.empty());
    const std::string& m = v.s.scripted().messages.back();
    EXPECT_NE(m.find("The geometry of"), std::string::npos) << m;
    EXPECT_NE(m.find("no rule of dashes"), std::string::npos) << m;
    // The message quotes the line found where the rule was expected, here that of the first atom.
    EXPECT_NE(m.find("C           6.0"), std::string::npos) << m;
}

TEST(GamessOrbitals, RealPunchesBesideTheirOutputs) {
    if (!OrbHaveShared({"gamess/dvb_sp.dat", "gamess/dvb_sp.out", "gamess/dvb_un_sp.dat", "gamess/dvb_un_sp.out"}))
        GTEST_SKIP() << "gamess/dvb_sp and dvb_un_sp are not in the shared data";
    // The script answers with a line of HOMO indices and then one line of energies per spin set:
    // two lines for the closed shell, three for the unrestricted run. When there is no answer only
    // the comparisons with cclib are left out, and the fixed values are still checked.
    const auto rhf = vxtest::RunCclibScript(kCclibEnergies, {"gamess/dvb_sp.out"});
    const auto uhf = vxtest::RunCclibScript(kCclibEnergies, {"gamess/dvb_un_sp.out"});

    VecSession v;
    v.LoadShared("gamess/dvb_sp.dat");
    // A reference, so after each later load through `v` it shows the new state without being taken
    // again.
    const OrbitalState& o = v.s.Orbitals;
    EXPECT_EQ(v.s.Mol.MaxAtmNum, 20);
    EXPECT_TRUE(v.s.log.Contains("BasisSet : STO-3G"));
    EXPECT_TRUE(v.s.log.Contains("Extraction of $VEC : Done"));
    EXPECT_TRUE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));
    EXPECT_FALSE(o.MOIsUHF);
    ASSERT_EQ(o.NumAO, 60);
    ASSERT_EQ(o.MOCoef.size(), 60u);
    EXPECT_EQ(o.MOCoef[0][0], 0.699296653);
    EXPECT_EQ(o.MOCoef[0][2], -9.07968296E-04);
    EXPECT_EQ(o.NumMOsInVec, 70);
    ASSERT_EQ(o.MOEnergy.size(), 60u);
    EXPECT_EQ(o.MOSymmetry[0], "BU");
    if (rhf) {
        ASSERT_EQ(rhf->size(), 2u);
        const auto homos = OrbNumbers((*rhf)[0]);  // from 0
        ASSERT_EQ(homos.size(), 1u);
        // NumMOsInVec holds the 70 electrons, so half of it is 35, the HOMO counted from 1. cclib
        // counts from 0 and has to say 34.
        EXPECT_EQ(o.NumMOsInVec / 2, int(homos[0]) + 1) << "the HOMO the viewers take";
        const auto cc = OrbNumbers((*rhf)[1]);
        ASSERT_EQ(cc.size(), 60u);
        // The listing gives energies to four decimals, and cclib's pass through eV and back, so
        // equality to 1e-4 is what can be asked.
        for (size_t k = 0; k < 60; ++k) EXPECT_NEAR(o.MOEnergy[k], cc[k], 1e-4) << k;
    }

    v.LoadShared("gamess/dvb_un_sp.dat");
    EXPECT_TRUE(o.MOIsUHF);
    EXPECT_TRUE(v.s.log.Contains("***** UHF calculation *****"));
    ASSERT_EQ(o.NumAO, 60);
    // Both spin sets share one list, the 60 alpha orbitals first and the beta ones after them.
    // Beta orbital k, from 0, is at 60 + k in MOCoef and MOEnergy alike.
    ASSERT_EQ(o.MOCoef.size(), 120u);
    EXPECT_EQ(o.MOCoef[0][0], 0.72325235);
    EXPECT_EQ(o.MOCoef[60][0], 0.725474165);  // beta orbital 1
    EXPECT_EQ(o.NumMOsInVec, 69);
    ASSERT_EQ(o.MOEnergy.size(), 120u);
    EXPECT_EQ(o.MOEnergy[0], -10.2496);
    EXPECT_EQ(o.MOEnergy[60], -10.2466);
    if (uhf) {
        ASSERT_EQ(uhf->size(), 3u);
        const auto a = OrbNumbers((*uhf)[1]), b = OrbNumbers((*uhf)[2]);
        ASSERT_EQ(a.size() + b.size(), 120u);
        for (size_t k = 0; k < 60; ++k) {
            EXPECT_NEAR(o.MOEnergy[k], a[k], 1e-4) << k;
            EXPECT_NEAR(o.MOEnergy[60 + k], b[k], 1e-4) << k;
        }
    }
    // The unrestricted answer does not carry over to a closed-shell punch.
    v.LoadShared("gamess/dvb_sp.dat");
    EXPECT_FALSE(o.MOIsUHF);
    EXPECT_EQ(o.MOCoef.size(), 60u);
}

// Two runs go through one session: an AM1 punch whose coefficients are kept, then one with an
// unsupported basis that must close the gate again and leave MOCoef empty.
TEST(GamessOrbitals, SemiEmpiricalAndEcpPunches) {
    if (!OrbHaveShared({"gamess/nh3_ts_ir.dat", "gamess/nh3_ts_ir.out", "gamess/MoOCl4-sp.dat", "gamess/MoOCl4-sp.out"}))
        GTEST_SKIP() << "gamess/nh3_ts_ir and MoOCl4-sp are not in the shared data";
    VecSession v;
    v.LoadShared("gamess/nh3_ts_ir.dat");
    const OrbitalState& o = v.s.Orbitals;
    EXPECT_TRUE(v.s.log.Contains("BasisSet : AM1"));
    EXPECT_EQ(v.s.Mol.MaxAtmNum, 4);
    ASSERT_EQ(o.NumAO, 7);
    ASSERT_EQ(o.MOCoef.size(), 7u);
    EXPECT_EQ(o.MOCoef[6][6], -6.00315250E-01);
    EXPECT_EQ(o.MOEnergy.size(), 7u);
    EXPECT_EQ(o.NumMOsInVec, 8);
    EXPECT_TRUE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));

    v.LoadShared("gamess/MoOCl4-sp.dat");
    EXPECT_TRUE(v.s.log.Contains("BasisSet : S3"));
    for (const char* l : {"Sorry.  MO Lobes can be calculated only for", "MNDO, AM1, PM3, STO-3G and MINI basis sets",
                          "with no polarization or diffuse function."})
        EXPECT_TRUE(v.s.log.Contains(l)) << l;
    EXPECT_FALSE(v.s.Menu.Enabled("MolecularOrbitalViewer1"));
    EXPECT_EQ(v.s.Mol.MaxAtmNum, 6);
    // This is IsUHF, a different field from the MOIsUHF that the unrestricted punch sets. Code
    // that asks for the spin sets must not confuse the two.
    EXPECT_TRUE(o.IsUHF) << "an ECP run";
    EXPECT_EQ(o.NumElectrons, 68);
    // For this run the field is not the count of electrons itself but a difference: 120 less the
    // 68 in NumElectrons, which is 52.
    EXPECT_EQ(o.NumMOsInVec, 120 - 68);
    EXPECT_TRUE(o.MOCoef.empty());
}

TEST(GamessOrbitals, RealPunchWithoutItsOutput) {
    if (!OrbHaveShared({"gamess/dvb_sp.dat"})) GTEST_SKIP() << "gamess/dvb_sp.dat is not in the shared data";
    VecSession v;
    // The copy in the temporary folder has no output beside it, whereas the original in the shared
    // data does.
    fs::copy_file(vxtest::SharedData("gamess/dvb_sp.dat"), v.home / "alone.dat");
    v.s.Load.CurrentFileName = (v.home / "alone.dat").string();
    LoadGamessPunch4MO(v.s);
    EXPECT_EQ(v.LogCount("Warning: The corresponding GAMESS Output does not exist."), 1u);
    EXPECT_EQ(v.s.Mol.MaxAtmNum, 10) << "the symmetry-unique atoms of $DATA";
    EXPECT_EQ(v.s.Mol.AtomElement[0], "C");
    EXPECT_NEAR(v.s.Mol.AtomX[0], -1.4141666009, 1e-3);
    // The geometry has only 10 of the molecule's 20 atoms, yet the coefficients still cover all 60
    // basis functions. The number of atoms must not be used to size MOCoef.
    EXPECT_EQ(v.s.Orbitals.MOCoef.size(), 60u);
    EXPECT_TRUE(v.s.Orbitals.MOEnergy.empty());
}

TEST(GamessOrbitals, OptimisationPunchWithAndWithoutItsOutput) {
    if (!OrbHaveShared({"gamess/dvb_gopt_a.dat", "gamess/dvb_gopt_a.out"}))
        GTEST_SKIP() << "gamess/dvb_gopt_a is not in the shared data";
    // The output's last angstrom block and its final listing of 45 orbitals.
    VecSession v;
    v.LoadShared("gamess/dvb_gopt_a.dat");
    const OrbitalState& o = v.s.Orbitals;
    EXPECT_EQ(v.s.Mol.MaxAtmNum, 20);
    // The sign tells the sources apart: the first atom is at +1.4169 in the output's geometry and
    // at -1.4169 in that of the punch, loaded alone further down.
    EXPECT_NEAR(v.s.Mol.AtomX[0], 1.4168673288, 1e-3);
    EXPECT_FALSE(o.GeometryFromBohrTable);
    ASSERT_EQ(o.MOCoef.size(), 60u);
    EXPECT_EQ(o.MOCoef[0][0], 0.699286903);  // the last $VEC group
    ASSERT_EQ(o.MOEnergy.size(), 60u);
    EXPECT_EQ(o.MOEnergy[2], -10.0041);
    // Index 44 is the last of the 45 printed orbitals, and 45 to 59 are the 15 dummies that bring
    // the list up to the 60 of the punch.
    EXPECT_NE(o.MOSymmetry[44], "---");
    EXPECT_EQ(o.MOSymmetry[45], "---");
    EXPECT_EQ(o.MOEnergy[59], 0.0);
    EXPECT_TRUE(v.s.log.Contains("15 dummy values (0.0000) are added to MO Energy List."));
    // Alone: the symmetry-unique atoms of the geometry-search block.
    fs::copy_file(vxtest::SharedData("gamess/dvb_gopt_a.dat"), v.home / "alone.dat");
    v.s.Load.CurrentFileName = (v.home / "alone.dat").string();
    LoadGamessPunch4MO(v.s);
    EXPECT_EQ(v.s.Mol.MaxAtmNum, 10);
    EXPECT_NEAR(v.s.Mol.AtomX[0], -1.4168673288, 1e-3);
    EXPECT_EQ(o.MOCoef.size(), 60u);
}

TEST(GamessOrbitals, UnrestrictedFireflyOutput) {
    if (!OrbHaveShared({"gamess/dvb_un_sp.dat", "firefly/dvb_un_sp.out"}))
        GTEST_SKIP() << "gamess/dvb_un_sp.dat and firefly/dvb_un_sp.out are not in the shared data";
    // The same run's punch beside Firefly's output of it.
    VecSession v;
    // Punch and output come from different folders and are paired by getting the same base name,
    // un.
    fs::copy_file(vxtest::SharedData("gamess/dvb_un_sp.dat"), v.home / "un.dat");
    fs::copy_file(vxtest::SharedData("firefly/dvb_un_sp.out"), v.home / "un.out");
    v.s.Load.CurrentFileName = (v.home / "un.dat").string();
    LoadGamessPunch4MO(v.s);
    const OrbitalState& o = v.s.Orbitals;
    EXPECT_TRUE(v.s.log.Contains("*** Firefly Output ***"));
    EXPECT_FALSE(v.s.Gamess.IsGamessUSOutput);
    // The count of basis functions, as in the block test. The 69 below it is odd, and NumOccMOBeta
    // has 35, the larger half, in spite of its name.
    EXPECT_EQ(o.NumOccMOAlpha, 60);
    EXPECT_EQ(o.NumMOsInVec, 69);
    EXPECT_EQ(o.NumOccMOBeta, 35);
    ASSERT_EQ(o.MOEnergy.size(), 120u);
    const auto cc = vxtest::RunCclibScript(kCclibEnergies, {"firefly/dvb_un_sp.out"});
    // The skip comes this late so that the checks that need no cclib have already run.
    if (!cc) GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed";
    ASSERT_EQ(cc->size(), 3u);
    const auto a = OrbNumbers((*cc)[1]), b = OrbNumbers((*cc)[2]);
    ASSERT_EQ(a.size(), 60u);
    ASSERT_EQ(b.size(), 60u);
    for (size_t k = 0; k < 60; ++k) {
        EXPECT_NEAR(o.MOEnergy[k], a[k], 1e-4) << k;
        EXPECT_NEAR(o.MOEnergy[60 + k], b[k], 1e-4) << k;
    }
}

TEST(GamessOrbitals, MenuItemDialog) {
    VecSession v;
    v.s.Set.Gamess = (v.home / "no such folder").string();
    v.s.Orbitals.MOBetaSelected = true;
    vxtest::WriteText(v.home / "m.pun", OrbPunch(5, 5, true));
    // The scripted answers are used up one per dialog: the first click gets the punch, and the
    // second gets an empty name, which stands for a cancelled dialog.
    v.s.scripted().fileNames = {(v.home / "m.pun").string(), ""};
    LoadNewGAMESSPunchpunforMolecularOrbitals1Click(v.s);
    // Set to true above, so the click has to put it back for the new file.
    EXPECT_FALSE(v.s.Orbitals.MOBetaSelected);
    ASSERT_EQ(v.s.scripted().dialogs.size(), 1u);
    // The folder is offered even when it does not exist, and does not follow the file.
    EXPECT_EQ(v.s.scripted().dialogs[0],
              "Load new GAMESS Punch File for Molecular Orbitals|" + (v.home / "no such folder").string());
    EXPECT_EQ(v.s.Set.Gamess, (v.home / "no such folder").string());
    EXPECT_EQ(v.s.Orbitals.NumAO, 5);
    // A cancelled dialog changes nothing and says nothing.
    const size_t lines = v.s.log.Count();
    LoadNewGAMESSPunchpunforMolecularOrbitals1Click(v.s);
    EXPECT_EQ(v.s.log.Count(), lines);
    EXPECT_EQ(v.s.Orbitals.NumAO, 5);
}

TEST(GamessOrbitals, McscfStateSummary) {
    std::string out = OrbOutput(7, 7);
    // The text replaced is 10 blanks and 12 letters, 22 characters, so the whole heading changes
    // while the rules around it stay. The energies must be found under this heading as well.
    out.replace(out.find("          EIGENVECTORS"), 22, "          MCSCF OPTIMIZED ORBITALS");
    // A length of 0 makes this an insertion in front of the end line. The summary runs from the
    // STATE line up to the ENERGY COMPONENTS heading, and that heading must not reach the log.
    out.replace(out.find(" ...... END"), 0,
                " STATE #    1  ENERGY =     -75.012345\n   CSF      COEF\n      1   0.987654\n\n"
                "     ENERGY COMPONENTS\n");
    VecSession v;
    v.Load(OrbPunch(7, 7, true), out);
    EXPECT_TRUE(v.s.log.Contains("*** MCSCF calculation ***"));
    EXPECT_TRUE(v.s.log.Contains(" STATE #    1  ENERGY =     -75.012345"));
    EXPECT_TRUE(v.s.log.Contains("      1   0.987654"));
    EXPECT_FALSE(v.s.log.Contains("     ENERGY COMPONENTS"));
    ASSERT_EQ(v.s.Orbitals.MOEnergy.size(), 7u);
    // The seventh orbital, at -5.5, stands in the second block, so the listing was read beyond its
    // first five columns.
    EXPECT_EQ(v.s.Orbitals.MOEnergy[6], Energy(6));
}
