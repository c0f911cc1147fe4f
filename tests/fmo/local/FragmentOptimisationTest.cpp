// The output of a single-fragment optimisation moved into the molecule:
// frozen and capping atoms, the block after "SUBJECT TO", a Firefly banner,
// failures that stop a series, and the fragment's bond cylinders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "common/FileText.h"
#include "fmo/local/FragmentOptimisation.h"
#include "io/LoadDispatch.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// An optimised block of four atoms as GAMESS prints it after the marker.
std::string OptimisationOutput(bool subjectTo, const char* banner = " GAMESS VERSION = 30 SEP 2019 (R2)") {
    // The banner comes first and the optional constraint line stands between the convergence
    // marker and the coordinate heading, so both layouts of the output can be tried with the same
    // atoms.
    std::string t = std::string(banner) + "\n";
    t += "      ***** EQUILIBRIUM GEOMETRY LOCATED *****\n";
    if (subjectTo) t += " SUBJECT TO 1 CONSTRAINT(S)\n";
    t += " COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
         " ------------------------------------------------------------\n";
    // Each row differs from the model in one coordinate, so a move and a missing move both show:
    // row 1 has x 1.4 against 1.5 for atom 2, and row 4 has y 0.2 against 0 for atom 5.
    const double p[4][3] = {{1.4, 0, 0}, {3.0, 0.1, 0}, {4.5, 0, 0.1}, {6.0, 0.2, 0}};
    // The ten decimals matter to the garbled case below, which searches for the exact text
    // "4.5000000000".
    for (const auto& a : p) t += Format(" C           6.0 %14.10f %14.10f %14.10f\n", {a[0], a[1], a[2]});
    t += "\n    NUCLEAR ENERGY    =       100.0\n    ELECTRON ENERGY   =      -200.0\n    TOTAL ENERGY      =      -100.0\n";
    return t + " EXECUTION OF GAMESS TERMINATED NORMALLY Mon Aug  5 12:54:31 2019\n";
}

// A loaded chain with the fragment state a finished job would leave, so that the output parser can
// be run without any job.
struct FragSession : vxtest::SaveSession {
    FragSession() {
        // Six carbons in a row; the fragment is atoms 2 to 5.
        std::string xyz = "6\n\n";
        // Atoms 1.5 apart, from x = 0 to 7.5, give five bonds between neighbours; the next nearest
        // pair is 3.0 apart.
        for (int a = 0; a < 6; ++a) xyz += "C " + std::to_string(1.5 * a) + " 0 0\n";
        vxtest::WriteText(home / "m.xyz", xyz);
        SaveSession::Load(home / "m.xyz");
        s.Set.WinGamessBase = home.str();
        // Position in this list is the fragment's atom number and the text is the model's, so
        // fragment atom 1 is model atom 2.
        s.Fmo.XRef = {"2", "3", "4", "5"};
        s.Gamess.RunTypeOptimize = true;
        s.Gamess.ExeTypeRun = true;
    }
    void Run(const std::string& output) {
        // The parser gets only the session and finds the output in WinGamessBase, so the file has
        // to be written there first.
        vxtest::WriteText(home / "Vexil.out", output);
        ParseGamessOutput4FMOFrag(s);
    }
};

}  // namespace

TEST(FragmentOptimisation, MovesTheFragmentButFrozenAndCappingAtoms) {
    // The constraint line must make no difference: both layouts have to give the same coordinates,
    // bonds and flags.
    for (bool subjectTo : {false, true}) {
        FragSession f;
        ASSERT_EQ(f.s.Mol.MaxAtmNum, 6);
        f.s.Gamess.FrozenAtomList = {"1"};  // fragment atom 1: model atom 2
        f.s.Fmo.CapAtoms = {"4"};           // fragment atom 4: model atom 5
        f.Run(OptimisationOutput(subjectTo));
        const Molecule& m = f.s.Mol;
        EXPECT_DOUBLE_EQ(m.AtomX[1], 1.5) << subjectTo;  // frozen
        EXPECT_DOUBLE_EQ(m.AtomY[2], 0.1) << subjectTo;  // moved
        EXPECT_DOUBLE_EQ(m.AtomZ[3], 0.1) << subjectTo;  // moved
        EXPECT_DOUBLE_EQ(m.AtomY[4], 0.0) << subjectTo;  // capping
        // A cleared flag means that the fragment is done and a series may go on; the failures in
        // the next test leave it set.
        EXPECT_FALSE(f.s.Fmo.FragOptRunning) << subjectTo;
        EXPECT_TRUE(f.s.log.Contains("applying optimized geometry ...")) << subjectTo;
        EXPECT_TRUE(m.HasStationaryPoint) << subjectTo;
        // Bonds from a fragment atom are recomputed; the bond from atom 1 is not.
        ASSERT_EQ(m.BondCount, 5) << subjectTo;
        // Bond 0 joins atoms 1 and 2. Its second atom is in the fragment, but the flag goes by the
        // first, which is not.
        EXPECT_FALSE(m.BondInGroup[0]) << subjectTo;
        EXPECT_TRUE(m.BondInGroup[1]) << subjectTo;
        // Atom 2 stays at x 1.5 and atom 3 goes to (3.0, 0.1), about 1.503 apart. Had the frozen
        // atom taken its row's 1.4, the length would be about 1.603.
        EXPECT_NEAR(m.BondLength[1], std::hypot(1.5, 0.1), 1e-12) << subjectTo;
        EXPECT_FALSE(m.BondInGroup[4]) << subjectTo;  // first atom 5 is a capping atom
    }
}

TEST(FragmentOptimisation, FireflyBannerAndFailures) {
    {
        FragSession f;
        const auto x = f.s.Mol.AtomY;
        // Only the banner differs from the unconstrained GAMESS text.
        f.Run(OptimisationOutput(false, " Firefly version 8.2.0"));
        EXPECT_TRUE(f.s.log.Contains("parsing Gamess.out ..."));
        EXPECT_TRUE(f.s.log.Contains("applying optimized geometry ..."));
        EXPECT_EQ(f.s.Mol.AtomY, x);
        EXPECT_FALSE(f.s.Fmo.FragOptRunning);
    }
    // An empty `line` means that no log text is checked, and `stops` is the value expected in
    // FragOptRunning afterwards.
    struct Case {
        const char* what;
        std::string output;
        std::vector<std::string> xref;
        const char* line;
        bool stops;
    } cases[] = {
        {"XRef outside the model", OptimisationOutput(false), {"2", "3", "4", "9"},
         "Warning: The fragment atom 4 names the model atom \"9\", which does not exist.", true},
        {"garbled coordinate", ReplaceAll(OptimisationOutput(false), "4.5000000000", "4.5x00000000"), {"2", "3", "4", "5"},
         "", true},
        {"block shorter than the fragment", OptimisationOutput(false), {"2", "3", "4", "5", "6"}, "", true},
        {"block of a larger piece (an older output)", OptimisationOutput(false), {"2", "3", "4"}, "", true},
        {"empty output (GAMESS did not run)", "", {"2", "3", "4", "5"}, "", true},
        {"not converged", " GAMESS\n FAILURE TO LOCATE STATIONARY POINT\n EXECUTION OF GAMESS TERMINATED NORMALLY\n",
         {"2", "3", "4", "5"}, "*** The geometry search is NOT converged. ***", false},
    };
    // The block must have as many rows as XRef has names: its four rows are refused for five names
    // and for three. A search that ran but did not converge is no reason to stop a series.
    for (const auto& c : cases) {
        FragSession f;
        f.s.Fmo.XRef = c.xref;
        const auto y = f.s.Mol.AtomY;
        f.Run(c.output);
        // Nothing may be applied in part. With "9" in XRef or a garbled third row, row 2 is still
        // good and would set atom 3 to y 0.1, which this comparison would catch.
        EXPECT_EQ(f.s.Mol.AtomY, y) << c.what;
        EXPECT_EQ(f.s.Fmo.FragOptRunning, c.stops) << c.what;
        if (*c.line) {
            EXPECT_TRUE(f.s.log.Contains(c.line)) << c.what;
        }
    }
    FragSession missing;
    // The folder does not exist, so there is no output to open; that has to stop a series just as
    // an empty output does.
    missing.s.Set.WinGamessBase = (missing.home / "nowhere").string();
    ParseGamessOutput4FMOFrag(missing.s);
    EXPECT_TRUE(missing.s.Fmo.FragOptRunning);
}
