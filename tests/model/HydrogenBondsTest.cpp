/*
 * Checks hydrogen bond detection on small models built in code, from the bond table and report
 * lines to the log, the menu state and the saved dump. Most tests go through Detect, which loads
 * atoms and CONECT lines, builds the connectivity and then runs the detection, because a
 * hydrogen's donor is found through its bond. The nested rebuild test takes the longer path from
 * PDB records through extraction, array reset and build. A randomized test compares the detection
 * with a plain scan of hydrogens against atoms, written out in the test itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "app/Commands.h"
#include "common/FileText.h"
#include "model/HydrogenBonds.h"
#include "model/Rebuild.h"
#include "ModelTestSupport.h"
#include "TestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

constexpr double kDeg = 3.141592653589793 / 180;

// O1-H2...O4 with H2-O4 1.9 Angstrom and the angle O1-H2-O4 170 degrees.
std::vector<TestAtom> WaterDimer() {
    // An angle of 170 degrees at H2 means that O4 lies 10 degrees off the extended O1-H2 line.
    // From H2 at x = 0.96 the step is 1.9 * (cos 10, sin 10) = (1.871, 0.330), so O4 sits at about
    // (2.831, 0.330).
    const double hx = 0.96, ox = hx + 1.9 * std::cos(10 * kDeg), oy = 1.9 * std::sin(10 * kDeg);
    // The other three hydrogens stay more than 2.5 from the opposite oxygen (about 3.13, 3.80 and
    // 2.92), so the dimer has exactly one hydrogen bond. Moving an atom can add a second one and
    // break the expected report.
    return {{"O", 0, 0, 0},      {"H", hx, 0, 0},          {"H", -0.24, 0.93, 0},
            {"O", ox, oy, 0}, {"H", ox + 0.96, oy, 0}, {"H", ox - 0.2, oy + 0.94, 0}};
}
const StringList kDimerConect = {"CONECT    1    2    3", "CONECT    4    5    6"};

// The order matters: detection needs the bonds that RunConnectivity derives from the CONECT lines.
// The high isolated-atom limit is there because many of these models hold lone acceptors or
// hydrogens that must stay unbonded.
void Detect(Session& s, const std::vector<TestAtom>& atoms, const StringList& conect) {
    s.Set.AllowedIsolatedAtoms = 1000;
    FillModel(s, atoms, conect);
    RunConnectivity(s);
    MakeHydrogenBondList(s);
}

const char* kDimerLine = " O    1  -   H    2  -   O    4            1.900000        170.000000";

TEST(HydrogenBonds, WaterDimerTableReportAndDump) {
    Session s;
    Detect(s, WaterDimer(), kDimerConect);
    const auto& m = s.Mol;
    // The count is of hydrogens, not of bonds found: four entries for one bond. Row 0 of an entry
    // holds the hydrogen's atom number, and rows 1 to 7 hold its acceptors, with 0 for an empty
    // place.
    ASSERT_EQ(m.HBondCount, 4);
    EXPECT_EQ(m.HBondTable[0][0], 2);
    EXPECT_EQ(m.HBondTable[1][0], 4);
    for (int e = 1; e < 4; ++e) EXPECT_EQ(m.HBondTable[1][size_t(e)], 0);
    // These eight lines come before the bond rows even when there are none, so other tests expect
    // a report size of 8 plus the number of bonds.
    const StringList header = {"***** Hydrogen Bond List created by Vexil 25.1.2.64 *****",
                               "",
                               "Bond Criterion for X-H :  1.5 Angstroms",
                               "       H-Bond Criterion:  2.5 Angstroms",
                               " H-Bond Angle Criterion:  90 degrees",
                               "",
                               " X1----------H -  -  -  -X2        H-Bond Length(H-X2)    Angle(X1-H-X2)",
                               std::string(73, '=')};
    StringList expected = header;
    expected.push_back(kDimerLine);
    EXPECT_EQ(m.HBondReportLines, expected);
    EXPECT_TRUE(s.Menu.Enabled("DumpHydrogenBonds1"));
    EXPECT_TRUE(s.log.Contains("parsing hydrogen bonds..."));

    // Utilities > Dump > "Hydrogen Bonds" through the command table.
    TempDir dir;
    const auto file = dir / "hb.txt";
    s.scripted().fileNames.push_back(file.string());
    const auto cmd = FindCommand("DumpHydrogenBonds1");
    ASSERT_NE(cmd, nullptr);
    cmd(s);
    // Only the 24 characters up to and including the bar are compared, which leaves the rest of
    // the dialog text free to change.
    EXPECT_EQ(s.scripted().dialogs.back().substr(0, 24), "Save Hydrogen Bond List|");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(file, text));
    EXPECT_EQ(text, JoinLines(expected, "\r\n"));

    // An existing file: "No" leaves it as it was, "Yes" replaces it.
    ASSERT_TRUE(WriteWholeFileAtomic(file, "old"));
    // Each run of the command gets its own queued file name, and here also an answer, before the
    // call that asks for them.
    s.scripted().fileNames.push_back(file.string());
    s.scripted().answers.push_back(Answer::No);
    cmd(s);
    ASSERT_TRUE(ReadWholeFile(file, text));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(s.scripted().questions.back(), "hb.txt already exists. Overwrite?");
    s.scripted().fileNames.push_back(file.string());
    s.scripted().answers.push_back(Answer::Yes);
    cmd(s);
    ASSERT_TRUE(ReadWholeFile(file, text));
    EXPECT_EQ(text, JoinLines(expected, "\r\n"));
}

TEST(HydrogenBonds, NoHydrogensGivesHeaderOnly) {
    Session s;
    // Enabled beforehand so that the final check proves the detection switches the item off,
    // rather than finding it off from the start.
    s.Menu.SetEnabled("DumpHydrogenBonds1", true);
    Detect(s, {{"O", 0, 0, 0}, {"N", 2, 0, 0}}, {});
    EXPECT_EQ(s.Mol.HBondCount, 0);
    EXPECT_EQ(s.Mol.HBondReportLines.size(), 8u);
    EXPECT_FALSE(s.Menu.Enabled("DumpHydrogenBonds1"));
}

TEST(HydrogenBonds, CriteriaEdges) {
    // The cases pin a window that is open below and closed above for the distance (1.5 < d <= 2.5)
    // and an angle strictly above 90 degrees. Element names match by exact spelling, so "BR" is a
    // donor and "cl" is not, while S can only accept.
    struct Case {
        const char* name;
        const char* x1;
        const char* x2;
        double distance;  // H...X2
        double angle;     // X1-H-X2
        bool accepted;
    };
    for (const auto& c : {Case{"at 2.5", "O", "O", 2.5, 180, true}, Case{"at 1.5", "O", "O", 1.5, 180, false},
                          Case{"90 degrees", "O", "O", 2.0, 90, false}, Case{"180 degrees", "N", "O", 2.0, 180, true},
                          Case{"S is no donor", "S", "O", 2.0, 170, false},
                          Case{"S accepts", "O", "S", 2.0, 170, true},
                          Case{"lower-case cl", "cl", "O", 2.0, 170, false},
                          Case{"upper-case BR", "BR", "N", 2.0, 170, true}}) {
        Session s;
        // X1 lies on the negative x axis and H at the origin, so X2 is turned by 180 minus the
        // angle from the positive x axis: 170 degrees at distance 2.0 gives about (1.970, 0.347).
        // A computed cosine of 90 degrees may be a tiny nonzero number, which could tip the strict
        // angle limit; hence the exact zeros.
        const double a = (180 - c.angle) * kDeg;
        // exact coordinates for the right and straight angles
        const double x = c.angle == 90 ? 0 : c.distance * std::cos(a), y = c.angle == 180 ? 0 : c.distance * std::sin(a);
        Detect(s, {{c.x1, -1.0, 0, 0}, {"H", 0, 0, 0}, {c.x2, x, y, 0}},
               {"CONECT    1    2"});
        EXPECT_EQ(s.Mol.HBondTable[1][0] == 3, c.accepted) << c.name;
    }
}

TEST(HydrogenBonds, HydrogenWithoutPartnerDoesNotStopTheOthers) {
    Session s;
    auto atoms = WaterDimer();
    // Inserting at the front moves the water atoms up by one, so the CONECT lines below start at 2
    // and the bond runs from H3 to O5.
    atoms.insert(atoms.begin(), TestAtom{"H", 20, 20, 20});  // an isolated hydrogen first
    Detect(s, atoms, {"CONECT    2    3    4", "CONECT    5    6    7"});
    ASSERT_EQ(s.Mol.HBondCount, 5);
    // The lone hydrogen keeps its own entry with an empty acceptor row, which puts H3 in entry 1
    // instead of 0.
    EXPECT_EQ(s.Mol.HBondTable[0][0], 1);
    EXPECT_EQ(s.Mol.HBondTable[1][0], 0);
    EXPECT_EQ(s.Mol.HBondTable[0][1], 3);
    EXPECT_EQ(s.Mol.HBondTable[1][1], 5);
    EXPECT_EQ(s.Mol.HBondReportLines.size(), 9u);
    EXPECT_FALSE(s.log.Contains("Execution of hydrogen bond detection has been interrupted."));
}

TEST(HydrogenBonds, SevenAcceptorsAtMost) {
    Session s;
    std::vector<TestAtom> atoms = {{"O", -1, 0, 0}, {"H", 0, 0, 0}};
    for (int k = 0; k < 9; ++k) {  // nine acceptors 2 Angstrom away, all beyond 90 degrees
        // The directions run from -32 to 32 degrees in steps of 8, giving X1-H-X2 angles between
        // 148 and 180 degrees.
        const double t = (k - 4) * 8 * kDeg;
        atoms.push_back({"O", 2 * std::cos(t), 2 * std::sin(t), 0});
    }
    Detect(s, atoms, {"CONECT    1    2"});
    // The acceptors are atoms 3 to 11. Row k holds atom k + 2, so atoms 3 to 9 are kept in atom
    // order and 10 and 11 are dropped; the report then has 8 + 7 = 15 lines.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.Mol.HBondTable[size_t(k)][0], k + 2);
    EXPECT_EQ(s.Mol.HBondReportLines.size(), 15u);
}

TEST(HydrogenBonds, TerNotesBeforeParsing) {
    Session s;
    auto atoms = WaterDimer();
    // The dummy takes number 4, which shifts the second water to 5, 6 and 7 and makes the trailing
    // dummy number 8.
    atoms.insert(atoms.begin() + 3, TestAtom{"Du"});
    atoms.push_back({"Du"});
    Detect(s, atoms, {"CONECT    1    2    3", "CONECT    5    6    7"});
    const auto& L = s.log.Lines();
    auto at = std::find(L.begin(), L.end(), "Number of TER Record: 2");
    // Must stop the test on failure, since the checks below read lines relative to this position.
    ASSERT_NE(at, L.end());
    EXPECT_EQ(*(at - 1), std::string(48, '#'));
    EXPECT_EQ(*(at + 1), "TER record exists as dummy atom #4");
    EXPECT_EQ(*(at + 2), "TER record exists as dummy atom #8");
    EXPECT_EQ(*(at + 3), std::string(48, '='));
    EXPECT_EQ(*(at + 4), "If you save this structure as HETATM/CONECT format PDB,");
    EXPECT_EQ(*(at + 7), std::string(48, '#'));
    EXPECT_EQ(*(at + 8), "parsing hydrogen bonds...");
}

// Direct reading of the detection: every hydrogen against every atom.
// Atoms without bonds get theirs by distance in a rebuild nested in phase 4;
// that rebuild only logs its detection, the enclosing one's detection gives
// the lists.
TEST(HydrogenBonds, NestedRebuildLogsItsDetectionOnce) {
    Session s;
    // Without CONECT lines all seven atoms start unbonded, which is over this limit. After bonding
    // by distance only the far hydrogen is left, which is within it, so the bond-making message is
    // expected once.
    s.Set.AllowedIsolatedAtoms = 1;
    s.Menu.SetChecked("SkipHydrogenBondDetection1", false);
    auto atoms = WaterDimer();
    atoms.push_back({"H", 20, 20, 20});  // no partner, even by distance
    Molecule& m = s.Mol;
    for (size_t i = 0; i < atoms.size(); ++i) m.PdbRecordList.push_back(HetatmLine(int(i) + 1, atoms[i]));
    ExtractPDBdata(s);
    ResetArrays(s);
    BuildMoleculeFromPDB(s);
    const auto count = [&](const std::string& line) {
        return std::count(s.log.Lines().begin(), s.log.Lines().end(), line);
    };
    EXPECT_EQ(count("Making bond to isolated atom..."), 1);
    EXPECT_EQ(count("parsing hydrogen bonds..."), 2);
    EXPECT_EQ(count("1 hydrogen atom(s) without a bonded partner (first: #7) were left out of the hydrogen bond "
                    "detection."),
              2);
    EXPECT_FALSE(m.HydrogenBondDetectionFollows);
    ASSERT_EQ(m.HBondReportLines.size(), 9u);
    EXPECT_TRUE(s.Menu.Enabled("DumpHydrogenBonds1"));
    // the lists are those of a detection on the final model
    const StringList report = m.HBondReportLines, donors = m.HBondDonorList, work3 = m.HBondWork3;
    const auto table = m.HBondTable;
    MakeHydrogenBondList(s);
    EXPECT_EQ(m.HBondReportLines, report);
    EXPECT_EQ(m.HBondDonorList, donors);
    EXPECT_EQ(m.HBondWork3, work3);
    EXPECT_EQ(m.HBondTable, table);
}

TEST(HydrogenBondsFastPath, GridMatchesFullScan) {
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(21);
    const char* elements[] = {"O", "N", "C", "S", "H", "H", "H", "F", "Cl"};
    for (int round = 0; round < 60; ++round) {
        const int n = 2 + int(rng() % 50);
        std::uniform_real_distribution<double> u(0, 3 + double(rng() % 6));
        std::vector<TestAtom> atoms;
        for (int i = 0; i < n; ++i) atoms.push_back({elements[rng() % 9], u(rng), u(rng), u(rng)});
        // Some rounds pile the acceptors at one place, or put atoms far away.
        for (auto& a : atoms) {
            // Piled acceptors can put more than seven in reach of one hydrogen, which exercises
            // the cap; the far atoms in the next line stretch the model's extent enormously.
            if (round % 3 == 1 && (a.element == "O" || a.element == "N")) a = {a.element, 1.0, 1.0, 1.0};
            if (round % 3 == 2 && rng() % 8 == 0) a.x = 99999999;
        }
        StringList conect;
        for (int i = 0; i < n; ++i)
            if (atoms[size_t(i)].element == "H" && rng() % 5 != 0) conect.push_back(Conect({i + 1, int(rng() % n) + 1}));
        Session s;
        Detect(s, atoms, conect);

        const Molecule& m = s.Mol;
        const Settings& set = s.Set;
        // The header is taken from the result itself, so this test compares only the bond rows.
        StringList report(m.HBondReportLines.begin(), m.HBondReportLines.begin() + 8);
        std::vector<std::vector<int>> table;
        auto isDonor = [](const std::string& e) {
            return e == "O" || e == "N" || e == "F" || e == "Cl" || e == "CL" || e == "Br" || e == "BR" || e == "I";
        };
        for (int h = 0; h < n; ++h) {
            if (m.AtomElement[size_t(h)] != "H") continue;
            std::vector<int> entry(8, 0);
            entry[0] = h + 1;
            // Stays 0 if the hydrogen has no bond, which skips the scan and leaves the entry
            // empty. With several bonds the last matching record wins, because the loop keeps
            // overwriting it.
            int x1 = 0;
            for (size_t c = 0; c < m.ConRec[0].size(); ++c)
                if (m.ConRec[0][c] == h + 1) x1 = m.ConRec[1][c];
            int k = 0;
            // The scan does not exclude the donor itself; its angle at the hydrogen is 0, so the
            // angle test rejects it.
            for (int j = 0; x1 > 0 && j < n; ++j) {
                const auto& e1 = m.AtomElement[size_t(x1 - 1)];
                const auto& e2 = m.AtomElement[size_t(j)];
                if (!isDonor(e1) || !(isDonor(e2) || e2 == "S")) continue;
                const auto& H = atoms[size_t(h)];
                const auto& A = atoms[size_t(x1 - 1)];
                const auto& B = atoms[size_t(j)];
                const double d = std::sqrt((B.x - H.x) * (B.x - H.x) + (B.y - H.y) * (B.y - H.y) + (B.z - H.z) * (B.z - H.z));
                const double uu = std::sqrt((A.x - H.x) * (A.x - H.x) + (A.y - H.y) * (A.y - H.y) + (A.z - H.z) * (A.z - H.z));
                // A zero length is replaced by 0.01 to avoid dividing by zero. The dot product is
                // then 0, which gives 90 degrees and fails the strict angle limit.
                double cosv = ((A.x - H.x) * (B.x - H.x) + (A.y - H.y) * (B.y - H.y) + (A.z - H.z) * (B.z - H.z)) /
                              ((d == 0 ? 0.01 : d) * (uu == 0 ? 0.01 : uu));
                // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
                cosv = std::max(-1.0, std::min(1.0, cosv));
                const double angle = std::acos(cosv) * 180 / 3.141592653589793;
                if (set.HX_Max < d && d <= set.H_BondCriterion && set.H_BondAngleCriterion < angle && angle <= 180 &&
                    k < 7) {
                    entry[size_t(++k)] = j + 1;
                    // Distance and angle pass through their text form and back, so the row is
                    // built from values with the precision of that text.
                    report.push_back(HydrogenBondReportLine(e1, x1, "H", h + 1, e2, j + 1,
                                                            StrToFloatDef(FloatToStr(d), 0),
                                                            StrToFloatDef(FloatToStr(angle), 0)));
                }
            }
            table.push_back(entry);
        }
        // The sizes must agree before the table is indexed by entry.
        ASSERT_EQ(m.HBondCount, int(table.size()));
        for (size_t e = 0; e < table.size(); ++e)
            for (size_t r = 0; r < 8; ++r) ASSERT_EQ(m.HBondTable[r][e], table[e][r]) << "entry " << e << " row " << r;
        ASSERT_EQ(m.HBondReportLines, report);
    }
}

}  // namespace

TEST(HydrogenBonds, MenuItemsFollowTheDetectionSwitch) {
    Session s;
    // The test sets the check mark first and then runs the command; the show item is expected to
    // end up opposite to the skip item.
    s.Menu.SetChecked("SkipHydrogenBondDetection1", false);  // the user switches detection on
    ASSERT_NE(FindCommand("SkipHydrogenBondDetection1"), nullptr);
    FindCommand("SkipHydrogenBondDetection1")(s);
    EXPECT_TRUE(s.Menu.Checked("ShowHydrogenBonds1"));
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);  // and off again
    FindCommand("SkipHydrogenBondDetection1")(s);
    EXPECT_FALSE(s.Menu.Checked("ShowHydrogenBonds1"));
    // Taken just before the call, so repaints from the earlier commands do not count.
    const int paints = s.RepaintCount;
    FindCommand("ShowHydrogenBonds1")(s);
    EXPECT_EQ(s.RepaintCount, paints + 1);
}
