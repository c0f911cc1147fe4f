// MOPAC outputs: the final geometry with heat of formation and dipole, the
// eigenvector blocks into the MO tables, the valence electron count, and the
// failure rows; made outputs here, real ones in MopacRealOutputTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "io/SessionForLoads.h"
#include "results/readers/MopacOutput.h"
#include "results/MopacOutputText.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The fifth value is the number of AO rows: 4 for oxygen, 1 for hydrogen. The coordinates double
// as search text, since tests below damage the file by finding 0.925546782.
const std::vector<vxtest::MopacAtom> kMopacWater = {
    {"O", 0.001451855, 0.001934599, 0, 4}, {"H", 0.956444863, -0.003254647, 0, 1}, {"H", -0.242229372, 0.925546782, 0, 1}};

struct MopacOutSession : vxtest::SaveSession {
    // Loads `text` as a ".out" file dropped on the main window.
    void Drop(const std::string& text, const std::string& name = "run.out") {
        const fs::path p = home / name;
        vxtest::WriteText(p, text);
        Load(p);
    }
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    bool LoggedPart(const std::string& part) const {
        const auto& l = s.log.Lines();
        return std::any_of(l.begin(), l.end(), [&](const std::string& x) { return x.find(part) != std::string::npos; });
    }
    // A good model to fall back on.
    void Start() {
        // Two atoms, carbon and oxygen, so a kept model cannot be mistaken for the three-atom
        // water that most failure cases try to load. The log is cleared afterwards so that later
        // checks see just the next load.
        vxtest::MopacRun r;
        r.Atoms = {{"C", 0, 0, 0, 4}, {"O", 1.2, 0, 0, 4}};
        Drop(r.Text(), "start.out");
        ASSERT_EQ(s.Mol.MaxAtmNum, 2);
        s.log.Clear();
    }
};

// Eight AO rows of methane-like atoms: C (4 rows) and four H.
const std::vector<vxtest::MopacAtom> kCH4 = {
    {"C", 0, 0, 0, 4}, {"H", 1.09, 0, 0, 1}, {"H", -0.36, 1.03, 0, 1}, {"H", -0.36, -0.51, 0.89, 1},
    {"H", -0.36, -0.51, -0.89, 1}};

}  // namespace

TEST(MopacOutput, FinalGeometryHeatAndDipole) {
    MopacOutSession m;
    vxtest::MopacRun r;
    r.Atoms = kMopacWater;
    m.Drop(r.Text());
    const Molecule& mol = m.s.Mol;
    ASSERT_EQ(mol.MaxAtmNum, 3);
    // The last block, not the input geometry before it.
    EXPECT_DOUBLE_EQ(m.s.Mol.LongX[0], 0.001451855);
    EXPECT_DOUBLE_EQ(m.s.Mol.LongY[2], 0.925546782);
    EXPECT_EQ(mol.AtomElement[0], "O");
    EXPECT_EQ(mol.BondCount, 2);
    EXPECT_TRUE(m.Logged("          FINAL HEAT OF FORMATION =        -57.79867 KCAL/MOL =    -241.82965 KJ/MOL"));
    // The components 1.305 and 1.685 have a root sum of 2.131, so a logged total of 2.132 is not
    // one worked out from them.
    for (const char* line : {"*** Dipole Moments ***", " X : 0", "dX : 1.305", "dY : 1.685", "dZ : 0",
                             "Total : 2.132 Debye"})
        EXPECT_TRUE(m.Logged(line)) << line;
    EXPECT_TRUE(m.s.Gamess.DipoleLoaded);
    EXPECT_TRUE(m.s.Menu.Enabled("ShowDipoleMoment1"));
    EXPECT_TRUE(m.s.Load.OrientX.empty());
}

// DipoleAngle1 is measured from the z axis and DipoleAngle2 in the xy plane from x: (1, -1, 0)
// lies 90 degrees from z and at -45 in the plane. With x and y both zero the second angle has no
// geometric value and 90 is expected; a zero dipole gives 90 for both.
TEST(MopacOutput, DipoleArrowAngles) {
    struct Case {
        double x, y, z, length, a1, a2;
    } cases[] = {{0, 0, 2, 2, 0, 90}, {1, -1, 0, std::sqrt(2.0), 90, -45}, {0, 0, 0, 0, 90, 90}};
    for (const Case& c : cases) {
        MopacOutSession m;
        vxtest::MopacRun r;
        r.Atoms = kMopacWater;
        r.DX = c.x, r.DY = c.y, r.DZ = c.z, r.DTotal = c.length;
        m.Drop(r.Text());
        EXPECT_NEAR(m.s.Scene.DipoleLength, c.length, 1e-12) << c.x << c.y << c.z;
        EXPECT_NEAR(m.s.Scene.DipoleAngle1, c.a1, 1e-9) << c.x << c.y << c.z;
        EXPECT_NEAR(m.s.Scene.DipoleAngle2, c.a2, 1e-9) << c.x << c.y << c.z;
    }
}

// Four ways for a run to be unusable: no normal end, no geometry heading, a coordinate that is not
// a number, and a block cut by the end of the file. In each the two-atom start model and the file
// name in the caption must stay.
TEST(MopacOutput, FailedRunsKeepTheModel) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    vxtest::MopacRun good;
    good.Atoms = kMopacWater;
    vxtest::MopacRun notDone = good;
    notDone.Done = false;
    std::string noGeometry = good.Text();
    // Each find hits the first heading still intact, so the two replacements spoil the input block
    // and then the final one.
    noGeometry.replace(noGeometry.find("CARTESIAN"), 9, "CARTESIAX");
    noGeometry.replace(noGeometry.find("CARTESIAN"), 9, "CARTESIAX");
    std::string badField = good.Text();
    badField.replace(badField.rfind("0.925546782"), 11, "0.92554678x");
    // The final block runs to the end of the file.
    std::string cut = good.Text();
    const size_t finalBlock = cut.rfind("                             CARTESIAN");
    // The done line moves ahead of the final block, so the run still counts as finished and the
    // failure is the missing end of the block. The text stops after atom 3's line, without its
    // newline.
    cut = cut.substr(0, finalBlock) + " == MOPAC DONE ==\n" +
          cut.substr(finalBlock, cut.find('\n', cut.rfind("   3    H")) - finalBlock);
    const Case cases[] = {
        {"not done", notDone.Text(), {"*** Calculation was abnormally terminated. ***", "TOTAL JOB TIME:             0.02 SECONDS"}},
        {"no geometry", noGeometry, {"*** No optimized geometry found ***"}},
        {"field", badField, {"Warning: MOPAC output, Line "}},
        {"cut", cut, {"Warning: MOPAC output: the file ends at Line "}},
    };
    for (const Case& c : cases) {
        MopacOutSession m;
        m.Start();
        const std::string old = m.s.Load.CaptionFileName;
        m.Drop(c.text);
        EXPECT_EQ(m.s.Mol.MaxAtmNum, 2) << c.name;
        EXPECT_EQ(m.s.Mol.AtomElement[1], "O") << c.name;
        EXPECT_TRUE(m.s.Load.MainCaption.ends_with("..." + old)) << c.name;
        for (const std::string& l : c.lines) EXPECT_TRUE(m.LoggedPart(l)) << c.name << ": " << l;
    }
    // A session without a start model, to look at the message itself: its two lines are joined by
    // a carriage return and a line feed.
    MopacOutSession m;
    m.Drop(notDone.Text());
    ASSERT_FALSE(m.s.scripted().messages.empty());
    EXPECT_EQ(m.s.scripted().messages.back(),
              "*** Calculation was abnormally terminated. ***\r\nTOTAL JOB TIME:             0.02 SECONDS");
}

// With StatedAtoms set, the output carries a formula line with the count, and the final block must
// agree. Twice the count is accepted when the second half repeats the first: 6 lines give 3 atoms
// and a warning. Six lines that differ, or two lines, are refused.
TEST(MopacOutput, TheFinalBlockIsHeldToTheStatedAtomCount) {
    vxtest::MopacRun r;
    r.Atoms = kMopacWater;
    r.StatedAtoms = 3;
    const std::string good = r.Text();
    // The final block's atom lines, and the text with them listed twice.
    const size_t first = good.find("   1    O", good.rfind("CARTESIAN COORDINATES"));
    // One past the newline of the last atom line: atoms holds whole lines, and the blank line that
    // closes the block stays in place.
    const size_t end = good.find("\n\n", first) + 1;
    const std::string atoms = good.substr(first, end - first);
    const auto with = [&](const std::string& block) { return good.substr(0, first) + block + good.substr(end); };
    // A change in the ninth decimal is enough to make the second list no copy of the first.
    std::string moved = atoms;
    moved.replace(moved.find("0.925546782"), 11, "0.925546783");
    struct Case {
        const char* name;
        std::string text;
        int atoms;         // 2: refused (the start model stays)
        const char* line;  // logged
    } cases[] = {
        {"as stated", good, 3, "Done"},
        {"doubled", with(atoms + atoms), 3,
         "Warning: MOPAC output: the final geometry block (Line 55) lists its 3 atoms 2 times: one copy was taken."},
        {"doubled with another atom", with(atoms + moved), 2,
         "Warning: MOPAC output: the final geometry block (Line 55): the empirical formula (Line 44) states 3 atoms, "
         "but the file holds 6."},
        {"one atom short", with(atoms.substr(0, atoms.rfind("   3    H"))), 2,
         "Warning: MOPAC output: the final geometry block (Line 55): the empirical formula (Line 44) states 3 atoms, "
         "but the file holds 2."},
    };
    for (const Case& c : cases) {
        MopacOutSession m;
        m.Start();
        m.Drop(c.text);
        EXPECT_EQ(m.s.Mol.MaxAtmNum, c.atoms) << c.name;
        EXPECT_TRUE(m.Logged(c.line)) << c.name << ": " << c.line;
        if (c.atoms == 3) {
            EXPECT_DOUBLE_EQ(m.s.Mol.LongY[2], 0.925546782) << c.name;
        }
    }
}

// Here no formula states a count, so the input geometry is the reference, both for the number of
// atoms and for their elements. A doubled block, which the stated count would reduce to one copy,
// is refused here.
TEST(MopacOutput, WithoutAStatedCountTheFinalBlockIsHeldToTheInputGeometry) {
    vxtest::MopacRun r;
    r.Atoms = kMopacWater;
    const std::string good = r.Text();
    const size_t first = good.find("   1    O", good.rfind("CARTESIAN COORDINATES"));
    const size_t end = good.find("\n\n", first) + 1;
    const std::string atoms = good.substr(first, end - first);
    const auto with = [&](const std::string& block) { return good.substr(0, first) + block + good.substr(end); };
    std::string swapped = atoms;
    // Nine characters for nine, so the columns of the row stay put and just the element differs
    // from the input.
    swapped.replace(swapped.find("   2    H"), 9, "   2    N");
    struct Case {
        const char* name;
        std::string text;
        std::string line;  // the refusal; empty: loads
    };
    std::vector<Case> cases = {
        {"as the input", good, ""},
        {"doubled", with(atoms + atoms),
         "Warning: MOPAC output: the final geometry block (Line 53): the input geometry (Line 46) states 3 atoms, "
         "but the file holds 6."},
        {"one atom short", with(atoms.substr(0, atoms.rfind("   3    H"))),
         "Warning: MOPAC output: the final geometry block (Line 53): the input geometry (Line 46) states 3 atoms, "
         "but the file holds 2."},
        {"another element", with(swapped),
         "Warning: MOPAC output: the final geometry block (Line 53) holds N as atom 2, but the input geometry "
         "(Line 46) holds H there."},
    };
    for (const char* name : {"mopac-final-block-doubled-no-count.out", "mopac-final-block-row-dropped-no-count.out"}) {
        const fs::path file = vxtest::SharedData(std::string("bad/") + name);
        if (fs::exists(file))
            cases.push_back({name, vxtest::ReadAll(file),
                             "Warning: MOPAC output: the final geometry block (Line 133): the input geometry (Line 29) "
                             "states 3 atoms, but the file holds " +
                                 std::string(name == std::string("mopac-final-block-doubled-no-count.out") ? "6." : "2.")});
    }
    for (const Case& c : cases) {
        MopacOutSession m;
        m.Start();
        const Molecule before = m.s.Mol;
        m.Drop(c.text);
        if (c.line.empty()) {
            EXPECT_EQ(m.s.Mol.MaxAtmNum, 3) << c.name;
            continue;
        }
        EXPECT_TRUE(m.s.Mol == before) << c.name;
        EXPECT_TRUE(m.Logged(c.line)) << c.name << ": " << c.line;
        EXPECT_FALSE(m.LoggedPart("Done")) << c.name;
    }
    // Four cases means that neither shared file was added. The skip comes last so that the made
    // cases have already been checked.
    if (cases.size() == 4) GTEST_SKIP() << "shared data folder absent: only the made outputs were tried";
}

// The termination text is logged in both runs; the warning is expected when it holds more than the
// normal end, here an unknown keyword.
TEST(MopacOutput, TerminationMessagesAreLoggedWithAWarning) {
    MopacOutSession m;
    vxtest::MopacRun r;
    r.Atoms = kMopacWater;
    r.Messages = "UNRECOGNIZED KEY-WORDS: (BADKEYWORD)\nJOB ENDED NORMALLY";
    m.Drop(r.Text());
    EXPECT_TRUE(m.Logged("UNRECOGNIZED KEY-WORDS: (BADKEYWORD)"));
    EXPECT_TRUE(m.LoggedPart("Warning: MOPAC reported errors"));
    MopacOutSession ok;
    r.Messages = "JOB ENDED NORMALLY";
    ok.Drop(r.Text());
    EXPECT_TRUE(ok.Logged("JOB ENDED NORMALLY"));
    EXPECT_FALSE(ok.LoggedPart("Warning: MOPAC reported errors"));
}

// A job's result never takes over Save: Ctrl+S would otherwise write the
// HETATM-only result over the structure file the job was made from.
TEST(MopacOutput, SaveStaysOffInEitherMode) {
    for (bool job : {false, true}) {
        MopacOutSession m;
        const fs::path pdb = m.home / "start.pdb";
        vxtest::WriteText(pdb, "HETATM    1  O           0       0.000   0.000   0.000\nEND\n");
        m.Load(pdb);
        // The PDB load must set a save target first, or the empty name at the end would prove
        // nothing.
        ASSERT_EQ(m.s.Load.SaveFileName, pdb.string());
        // false stands for a plain load, true for the result of a geometry job; the outcome must
        // be the same.
        m.s.Outside.MopacOptGeometryMode = job;
        vxtest::MopacRun r;
        r.Atoms = kMopacWater;
        m.Drop(r.Text());
        ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
        EXPECT_FALSE(m.s.Menu.Enabled("Save")) << job;
        EXPECT_EQ(m.s.Load.SaveFileName, "") << job;
    }
}

TEST(MopacOutput, EigenvectorBlocksIntoTheTables) {
    // MO numbers and widths: 20 orbitals (blocks of 8, 8, 4), 16 (two full
    // blocks), 5 to 12 (one full block from MO 5), three orbitals in the
    // 8-column fields, twelve in them.
    struct Case {
        int first, last;
        bool wide;
    } cases[] = {{1, 20, true}, {1, 16, true}, {5, 12, true}, {1, 3, false}, {3, 14, false}, {1, 4, true}};
    std::vector<vxtest::MopacAtom> atoms(4, {"C", 0, 0, 0, 4});
    for (size_t a = 0; a < atoms.size(); ++a) atoms[a].X = 1.5 * double(a);
    atoms.push_back({"H", 0, 1.1, 0, 1});
    atoms.push_back({"H", 1.5, 1.1, 0, 1});
    atoms.push_back({"H", 3.0, 1.1, 0, 1});
    atoms.push_back({"H", 4.5, 1.1, 0, 1});  // 20 AO rows
    for (const Case& c : cases) {
        MopacOutSession m;
        vxtest::MopacRun r;
        r.Atoms = atoms;
        r.Eigen = vxtest::EigenBlocks(atoms, c.first, c.last, c.wide);
        m.Drop(r.Text());
        const OrbitalState& o = m.s.Orbitals;
        const int count = c.last - c.first + 1;
        // NumAO holds the number of orbitals read; the AO rows are the length of a coefficient
        // row, 20 here.
        ASSERT_EQ(o.NumAO, count) << c.first << "-" << c.last;
        EXPECT_EQ(o.MOBetaRowOffset, c.first);
        EXPECT_EQ(o.NumMOAlpha, c.last);
        EXPECT_FALSE(o.MOIsUHF);
        EXPECT_TRUE(o.MOBetaSelected);
        EXPECT_TRUE(m.Logged("Molecular Orbitals from #" + std::to_string(c.first) + " to #" +
                             std::to_string(c.last) + " have been found."));
        ASSERT_EQ(o.MOCoef.size(), size_t(count));
        for (int row = 0; row < count; ++row) {
            const int mo = c.first + row;
            ASSERT_EQ(o.MOCoef[size_t(row)].size(), 20u);
            EXPECT_NEAR(o.MOCoef[size_t(row)][0], vxtest::MadeCoefficient(mo, 0), 1e-12) << mo;
            EXPECT_NEAR(o.MOCoef[size_t(row)][19], vxtest::MadeCoefficient(mo, 19), 1e-12) << mo;
            EXPECT_DOUBLE_EQ(o.MOEnergy[size_t(row)], -1.5 * mo);
            EXPECT_EQ(o.MOSymmetry[size_t(row)], std::to_string(mo) + " a");
        }
        // Valence electrons, 4 * 4 + 4 * 1, in spite of the member's name. That the AO rows also
        // number 20 is a coincidence of C and H.
        EXPECT_EQ(o.NumMOsInVec, 20);  // 4 C and 4 H
        EXPECT_EQ(o.MOBasisName, "PM6");
        EXPECT_EQ(o.MOAtomAORows, (std::vector<int>{4, 4, 4, 4, 1, 1, 1, 1}));
        EXPECT_EQ(o.MOCentreList, (std::vector<std::string>{"C", "H"}));
        EXPECT_TRUE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));
    }
}

// What decides is the heading ALPHA EIGENVECTORS: the keywords hold UHF in both runs below, and
// the second, with the default heading, must load as restricted.
TEST(MopacOutput, UnrestrictedByTheAlphaHeading) {
    MopacOutSession m;
    vxtest::MopacRun r;
    r.Atoms = kCH4;
    r.Keywords = "PM6 UHF 1SCF VECTORS";  // the word alone does not make the orbitals unrestricted
    r.Method = "PM6";
    r.Eigen = vxtest::EigenBlocks(kCH4, 1, 8, true, "ALPHA EIGENVECTORS") +
              vxtest::EigenBlocks(kCH4, 1, 8, true, "BETA EIGENVECTORS");
    m.Drop(r.Text());
    const OrbitalState& o = m.s.Orbitals;
    EXPECT_TRUE(o.MOIsUHF);
    EXPECT_EQ(o.NumAO, 8);
    // Beta energies follow the 8 alpha ones in the same table, so index 8 is beta MO 1 at -1.5.
    // NumAO still counts one spin.
    ASSERT_EQ(o.MOEnergy.size(), 16u);
    EXPECT_DOUBLE_EQ(o.MOEnergy[8], -1.5);
    EXPECT_TRUE(m.Logged("Beta orbitals of UHF calculation have also been read."));
    EXPECT_TRUE(m.LoggedPart("Alpha Eigenvectors : Line "));

    MopacOutSession rhf;
    r.Eigen = vxtest::EigenBlocks(kCH4, 1, 8, true);
    rhf.Drop(r.Text());
    EXPECT_FALSE(rhf.s.Orbitals.MOIsUHF);
    EXPECT_EQ(rhf.s.Orbitals.MOEnergy.size(), 8u);
}

// PM7 takes the PM6 basis, with a line saying so, and RM1 takes that of PM3. The charge is tried
// with a plus sign, with a minus and two digits, without a sign, and absent, which reads as 0.
TEST(MopacOutput, ChargeAndMethod) {
    struct Case {
        std::string method, keywords, basis;
        int charge;
        bool pm7Line;
    } cases[] = {{"PM7", "PM7 CHARGE=+2 VECTORS", "PM6", 2, true},
                 {"PM6", "PM6 CHARGE=-12", "PM6", -12, false},
                 {"AM1", "AM1 CHARGE=1", "AM1", 1, false},
                 {"MNDO", "MNDO", "MNDO", 0, false},
                 {"PM3", "PM3", "PM3", 0, false},
                 {"RM1", "RM1", "PM3", 0, false}};
    for (const Case& c : cases) {
        MopacOutSession m;
        vxtest::MopacRun r;
        r.Atoms = kCH4;
        r.Method = c.method;
        r.Keywords = c.keywords;
        r.Eigen = vxtest::EigenBlocks(kCH4, 1, 8, true);
        m.Drop(r.Text());
        const OrbitalState& o = m.s.Orbitals;
        EXPECT_EQ(o.MOBasisName, c.basis) << c.method;
        // This member carries the charge, and the next one the valence electrons left: the atoms
        // bring 8, so CHARGE=+2 gives 6 and CHARGE=-12 gives 20.
        EXPECT_EQ(o.MopacEigenCount, c.charge) << c.method;
        EXPECT_EQ(o.NumMOsInVec, 8 - c.charge) << c.method;
        EXPECT_EQ(m.Logged("CHARGE= " + std::to_string(c.charge)), c.charge != 0) << c.method;
        EXPECT_EQ(m.LoggedPart("PM6 Slater exponents"), c.pm7Line) << c.method;
    }
}

// The geometry still loads in these cases while the orbital tables keep what they held. Methane
// calls for 4 + 4 * 1 = 8 AO rows; nine rows on carbon make 13.
TEST(MopacOutput, ListingsThatDoNotFitLeaveTheTables) {
    // A d-shell on carbon, labels of another molecule, blocks cut off or
    // packed, no block at all.
    std::vector<vxtest::MopacAtom> dOnCarbon = kCH4;
    dOnCarbon[0].AORows = 9;
    std::vector<vxtest::MopacAtom> other = kCH4;
    // Fluorine with 4 rows replaces a hydrogen with 1: the labels and the row total, 11, both
    // disagree with the molecule.
    other[1].Symbol = "F";
    other[1].AORows = 4;
    std::string cut = vxtest::EigenBlocks(kCH4, 1, 8, true);
    cut = cut.substr(0, cut.find("  S   H    3"));
    // The second header right under the AO lines of the first.
    std::string packed = vxtest::EigenBlocks(kCH4, 1, 16, true);
    // Takes away the two empty lines before the last header, so MOs 9 to 16 start directly under
    // the rows of 1 to 8.
    packed.replace(packed.rfind("\n\n\n   Root No."), 14, "\n   Root No.");
    struct Case {
        const char* name;
        std::string eigen, line;
    } cases[] = {
        {"packed", packed, "lies inside the AO lines"},
        {"d rows", vxtest::EigenBlocks(dOnCarbon, 1, 8, true), "does not fit the molecule"},
        {"other atoms", vxtest::EigenBlocks(other, 1, 8, true), "does not fit the molecule"},
        {"cut", cut, "Warning: MOPAC output"},
        {"no blocks", "                EIGENVECTORS  \n\n", "*** No Molecular Orbital or Fail to Read ***"},
        {"none", "", "*** No Molecular Orbital or Fail to Read ***"},
    };
    for (const Case& c : cases) {
        MopacOutSession m;
        // Marker values, so that untouched tables are recognisable; the viewer is enabled to show
        // that the failure switches it off.
        m.s.Orbitals.NumAO = 77;
        m.s.Orbitals.MOEnergy = {1, 2, 3};
        m.s.Menu.SetEnabled("MolecularOrbitalViewer1", true);
        vxtest::MopacRun r;
        r.Atoms = kCH4;
        r.Eigen = c.eigen;
        m.Drop(r.Text());
        EXPECT_EQ(m.s.Mol.MaxAtmNum, 5) << c.name;
        EXPECT_TRUE(m.LoggedPart(c.line)) << c.name;
        // Only an output without any eigenvector heading points to the keyword that writes them.
        EXPECT_EQ(m.LoggedPart("MOPAC writes them when the job has the VECTORS keyword."), c.eigen.empty()) << c.name;
        EXPECT_EQ(m.s.Orbitals.NumAO, 77) << c.name;
        EXPECT_EQ(m.s.Orbitals.MOEnergy.size(), 3u) << c.name;
        EXPECT_FALSE(m.s.Menu.Enabled("MolecularOrbitalViewer1")) << c.name;
    }
}

// The counts worked out: O 6 and two H make 8; O 6 and three H less a charge of 1 make 8; O and H,
// 7, plus 1 for the charge -1 make 8. "CL" is recognised like "Cl", but "cl" is not; unknown names
// add 0, which leaves carbon's 4. With no atoms a charge of 2 gives -2, so the result is not
// clamped at 0.
TEST(MopacOutput, ValenceElectronCount) {
    struct Case {
        std::vector<std::string> atoms;
        int charge, count;
        std::vector<std::string> unknown;
    } cases[] = {{{"O", "H", "H"}, 0, 8, {}},       {{"O", "H", "H", "H"}, 1, 8, {}},
                 {{"O", "H"}, -1, 8, {}},           {{"Cl", "CL", "Ne", "Fe"}, 0, 28, {}},
                 {{"cl", "C", "Du", "X"}, 0, 4, {"cl", "Du", "X"}}, {{}, 2, -2, {}}};
    for (const Case& c : cases) {
        MopacOutSession m;
        m.s.Mol.AtomElement = c.atoms;
        m.s.Mol.MaxAtmNum = int(c.atoms.size());
        m.s.Orbitals.MopacEigenCount = c.charge;
        EXPECT_EQ(CountValenceElectrons(m.s), c.count);
        EXPECT_EQ(m.s.Orbitals.UnrecognizableAtomFound, !c.unknown.empty());
        for (const std::string& u : c.unknown)
            EXPECT_TRUE(m.Logged("*** Unrecognizable atom name [" + u + "] was found! ***")) << u;
    }
}

TEST(MopacOutput, OlderVersionsLoadTheirGeometryOnly) {
    // A MOPAC 93 output and a MOPAC 6 one (its atom lines 60 characters
    // long) without eigenvectors: no orbitals are read.
    auto geometry = [](int x, int y, int z) {
        using vxtest::At;
        // One geometry block is enough; the three arguments move the coordinate columns, which lie
        // one to the left in the MOPAC 6 output.
        std::string t = "          CARTESIAN COORDINATES\n\n    NO.       ATOM               X         Y         Z\n\n";
        t += At({{6, "1"}, {16, "O"}, {x, "0.0000"}, {y, "0.0000"}, {z, "0.0000"}}) + "\n";
        t += At({{6, "2"}, {16, "H"}, {x, "0.9600"}, {y, "0.0000"}, {z, "0.0000"}}) + "\n\n == MOPAC DONE ==\n";
        return t;
    };
    MopacOutSession m93;
    m93.Drop(" ****\n MOPAC 93 (c) Fujitsu\n\n\n\n\n" + geometry(36, 46, 56));
    EXPECT_EQ(m93.s.Mol.MaxAtmNum, 2);
    // The two versions part here: MOPAC 93 gets a message naming the versions whose orbitals load,
    // while MOPAC 6 is on that list and logs that none were found.
    ASSERT_FALSE(m93.s.scripted().messages.empty());
    EXPECT_EQ(m93.s.scripted().messages.back(),
              "For MO coefficients, MOPAC6, MOPAC2007, MOPAC2009 and MOPAC2012 are exclusively loaded.");
    MopacOutSession m6;
    m6.Drop(" ****\n  MOPAC:  Ver.6.00\n\n\n\n\n" + geometry(35, 45, 55));
    EXPECT_EQ(m6.s.Mol.MaxAtmNum, 2);
    EXPECT_NEAR(m6.s.Mol.AtomX[1], 0.96, 1e-9);
    EXPECT_TRUE(m6.Logged("--- MOPAC Ver.6"));
    EXPECT_TRUE(m6.Logged("*** No Molecular Orbital or Fail to Read ***"));
}

// Removes the empty line under the final heading, so the atom lines come one line earlier than
// usual. A reader that skipped a fixed number of lines would start at atom 2 and return two atoms.
TEST(MopacOutput, ACoordinateBlockWithoutItsBlankLineKeepsAtomOne) {
    vxtest::MopacRun r;
    r.Atoms = kMopacWater;
    std::string text = r.Text();
    const std::string title = "                             CARTESIAN COORDINATES\n\n";
    const size_t last = text.rfind(title);
    // Guards the exact spacing of the title: without a match the erase would work on a meaningless
    // position.
    ASSERT_NE(last, std::string::npos);
    text.erase(last + title.size() - 1, 1);  // the final block one line short
    MopacOutSession m;
    m.Drop(text);
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(m.s.Mol.AtomElement[0], "O");
    EXPECT_DOUBLE_EQ(m.s.Mol.LongX[0], 0.001451855);

    // Checked last, so a missing file skips just this half.
    const fs::path repro = vxtest::SharedData("bad/mopac-cartesian-block-without-blank-line.out");
    if (!fs::exists(repro)) GTEST_SKIP() << "shared repro file absent: " << repro;
    MopacOutSession d;
    d.Load(repro);
    // Divinylbenzene is C10H10, hence 20 atoms.
    EXPECT_EQ(d.s.Mol.MaxAtmNum, 20);  // divinylbenzene whole
}
