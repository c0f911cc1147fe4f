// A second molecule: loaded from the menu and merged, placed with the bars,
// and built from files dropped on the two drop windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "SessionForLoads.h"
#include "io/SecondMolecule.h"
#include "io/SecondPlacement.h"
#include "io/TwoMoleculeDrop.h"
#include "edit/AtomEdits.h"
#include "tools/GeometryDump.h"
#include "model/Connectivity.h"

using namespace vx;
using vxtest::SaveSession;

namespace {

// Ethane's carbons and one hydrogen each, bonded in a chain H-C-C-H.
const StringList kSecondChain = {
    "HETATM    1  C1  ETH     1       0.000   0.000   0.000",
    "HETATM    2  C2  ETH     1       1.540   0.000   0.000",
    "HETATM    3  H1  ETH     1      -0.360   1.030   0.000",
    "HETATM    4  H2  ETH     1       1.900   1.030   0.000",
    "CONECT    1    2    3",
    "CONECT    2    1    4",
    "CONECT    3    1",
    "CONECT    4    2",
    "END",
};

// Matches a whole log line, not part of one, so an expected text must hold the complete line, with
// its dashes and stars.
bool SecondLogged(const Session& s, const std::string& line) {
    const auto& l = s.log.Lines();
    return std::find(l.begin(), l.end(), line) != l.end();
}

// The base class builds the temporary folder and the session first, then `first` is written by its
// initializer, and only then does the constructor body load it. A test therefore starts with a
// four-atom model on the screen and no second molecule.
struct TwoMolecules : SaveSession {
    std::filesystem::path first = Write("first.pdb", kSecondChain);
    TwoMolecules() { Load(first); }
    // Appends `p` from the menu, answering the dialog with it.
    void Append(const std::filesystem::path& p) {
        // The answer must be queued before the click, because the click opens the dialog that
        // takes it. An empty path stands for a cancelled dialog.
        s.scripted().fileNames.push_back(p.string());
        Rendezvous2Click(s);
    }
};

}  // namespace

// Appends the file that is already loaded, so both halves of the merged model have the same bonds
// and the atoms of the two copies lie on top of each other.
TEST(SecondMolecule, SameFileTwiceMergesWithIdenticalConnectivity) {
    TwoMolecules t;
    Session& s = t.s;
    // Checked beforehand so that the later check can show that the merge itself switches the item
    // off.
    s.Menu.SetChecked("AutoCentering", true);
    t.Append(t.first);
    EXPECT_EQ(s.Mol.MaxAtmNum, 8);
    // This is the border between the molecules: atoms 1 to 4 belong to the first and 5 to 8 to the
    // second.
    EXPECT_EQ(s.Mol.FirstMaxAtmNum, 4);
    // A chain H-C-C-H has three bonds, so two separate chains have 3 + 3 = 6. The overlapping
    // atoms must add no bonds between the copies.
    EXPECT_EQ(s.Mol.BondCount, 6);
    for (const char* line : {"---------------------Another PDB File--------------------",
                             "First and Second PDB are merged.", "MaxAtmNum : 8  FirstMaxAtmNum : 4",
                             "*** Two molecules have identical CONECT record in PDB. ***",
                             "*** Auto Centering : OFF ***"})
        EXPECT_TRUE(SecondLogged(s, line)) << line;
    EXPECT_TRUE(s.Menu.Enabled("DumpDiff1"));
    EXPECT_TRUE(s.Menu.Enabled("DumpDiff2"));
    EXPECT_TRUE(s.Menu.Enabled("AlignFourAtoms1"));
    EXPECT_FALSE(s.Menu.Checked("AutoCentering"));
    // The placement window opens and the axes show.
    EXPECT_TRUE(PlacementWindowOpen(s));
    // The item that opens the placement window is disabled while that window is open; cancelling
    // the window enables it again, as the placement test below checks.
    EXPECT_FALSE(s.Menu.Enabled("AdjustRelativeDistance1"));
    EXPECT_TRUE(s.Menu.Checked("ShowCoordinateAxis1"));
    EXPECT_EQ(s.recorded().FormsShown().back(), "Form18");
    // The merged model is HETATM text with the second molecule's numbers shifted.
    EXPECT_EQ(s.Mol.PdbRecordList[8].substr(0, 30), RewrittenAtomLine(5, "C", 0, 0, 0).substr(0, 30));
    // Row 0 of a column is the atom's own number and row 1 its first partner. The second file's
    // "CONECT 1 2 3" becomes 5 6 7 after the shift by 4, so atom 5 has 6 in row 1.
    EXPECT_EQ(s.Mol.ConRec[1][size_t(ConRecColumn(s.Mol, 5))], 6);
    // The flag must not stay set once the merge has ended, or later repaints would still be held
    // back.
    EXPECT_FALSE(s.Rebuild.SuppressBondPhaseRepaint);
    // The overlapping atoms are reported by the distance check.
    EXPECT_TRUE(s.Rebuild.ShowDistanceWarningOnLoad);
}

TEST(SecondMolecule, GeometryReportNamesEachFileInItsPlace) {
    TwoMolecules t;
    // The content is the same as in the first file but the name differs, so swapped names in the
    // report would be noticed.
    const auto second = t.Write("second.pdb", kSecondChain);
    t.Append(second);
    ASSERT_EQ(t.s.Mol.FirstMaxAtmNum, 4);
    EXPECT_EQ(t.s.Load.Two.FirstMoleculeFile, t.first.string());
    EXPECT_EQ(t.s.Load.Two.SecondMoleculeFile, second.string());
    const auto report = t.home / "report.txt";
    // The report's file name has to wait in the queue before DumpGeometry runs, since the dump
    // asks for it.
    t.s.scripted().fileNames.push_back(report.string());
    // The test sets the mode directly on the session instead of going through a menu item.
    t.s.Load.Two.DumpDiffMode = true;
    DumpGeometry(t.s);
    const StringList lines = t.Read(report);
    // The expected line passes the path through ShownReportPath, so the check holds whatever form
    // that function gives to the temporary path.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1st molecule: " + ShownReportPath(t.first.string())), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2nd molecule: " + ShownReportPath(second.string())), lines.end());
}

// The comparison takes the second molecule's partner numbers less the first molecule's atom count
// and sets them against the first's, row by row. With three atoms each, partners 2, 3 of atom 1
// call for 5, 6 at atom 4; 6, 5 is a mismatch although the bonds are the same. A partner of 0 is
// an empty slot and is not compared.
TEST(SecondMolecule, IdenticalConnectivityComparesPartnersRowByRow) {
    // Columns per atom: own number then partners; a model of two molecules of two atoms each.
    struct Case {
        const char* name;
        int first;
        std::vector<std::vector<int>> columns;  // one per atom 1..n
        bool identical;
    };
    // The last two rows cover the counts: five atoms with two in the first molecule leave three
    // for the second, and a first count of 0 means that there is no second molecule to compare.
    const Case cases[] = {
        {"same order", 2, {{1, 2}, {2, 1}, {3, 4}, {4, 3}}, true},
        {"other partner order", 3, {{1, 2, 3}, {2, 1}, {3, 1}, {4, 6, 5}, {5, 4}, {6, 4}}, false},
        {"missing partner is no mismatch", 2, {{1, 2}, {2, 1}, {3, 4}, {4, 0}}, true},
        {"unequal counts", 2, {{1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 0}}, false},
        {"no second molecule", 0, {{1, 2}, {2, 1}}, false},
    };
    for (const Case& c : cases) {
        Molecule m;
        m.MaxAtmNum = int(c.columns.size());
        m.FirstMaxAtmNum = c.first;
        // Nine rows leave one for the atom's own number and eight for partners. Cells that a case
        // does not fill stay 0, which reads as no partner.
        m.ConRec.assign(9, std::vector<int>(c.columns.size(), 0));
        // Indexed by atom number from 1, hence one element more than there are atoms; element 0
        // stays at -1, meaning no column.
        m.ConRecColumnOf.assign(c.columns.size() + 1, -1);
        for (size_t a = 0; a < c.columns.size(); ++a) {
            m.ConRecColumnOf[a + 1] = int(a);
            for (size_t r = 0; r < c.columns[a].size(); ++r) m.ConRec[r][a] = c.columns[a][r];
        }
        EXPECT_EQ(IdenticalConectRecord(m), c.identical) << c.name;
    }
}

// The three TER lines are 3, 8 and 16 characters long. The first two make the loader rewrite ATOM
// records as HETATM and say so in three log lines; the third is accepted as a proper terminator.
TEST(SecondMolecule, ShortTerLinesTurnAtomRecordsIntoHetatm) {
    for (const std::string ter : {"TER", "TER   12", "TER      123 ETH"}) {
        // Each TER line needs a fresh session, because an append changes the model and leaves
        // lines in the log that the next pass would find.
        TwoMolecules t;
        Session& s = t.s;
        // The carbons sit at x = 5.0 and 6.54, well clear of the first molecule, whose largest x
        // is 1.9.
        StringList lines = {"ATOM      1  C1  ETH     1       5.000   0.000   0.000",
                            "ATOM      2  C2  ETH     1       6.540   0.000   0.000", ter};
        t.Append(t.Write("second.pdb", lines));
        const bool converted = SecondLogged(s, "##### Invalid PDB #####");
        EXPECT_EQ(converted, ter.size() < 10) << ter;
        EXPECT_EQ(SecondLogged(s, "ATOM records should be terminated by TER record."), converted);
        EXPECT_EQ(SecondLogged(s, "But I try to load it by changing record type ATOM with HETATM."), converted);
        // Either way both carbons join the first molecule (a long TER adds its dummy atom).
        EXPECT_EQ(s.Mol.FirstMaxAtmNum, 4) << ter;
        // Four atoms of the first molecule and two carbons make 6. A TER line that is kept as a
        // record counts as one more atom, which gives 7.
        EXPECT_EQ(s.Mol.MaxAtmNum, converted ? 6 : 7) << ter;
    }
}

TEST(SecondMolecule, UserDefinedSubstituentLoadIsQuiet) {
    TwoMolecules t;
    Session& s = t.s;
    // With this item checked, the same menu command loads a substituent: the dialog starts in
    // another folder, and the placement window, the dump items and the distance check are left
    // out.
    s.Menu.SetChecked("UserDefined1", true);
    s.Mol.EditPerformed = true;  // the placement edit keeps the mode through the reset
    t.Append(t.first);
    EXPECT_EQ(s.Mol.MaxAtmNum, 8);
    // A recorded dialog is its title and its starting folder joined by a bar.
    EXPECT_EQ(s.scripted().dialogs.back(),
              "Load another PDB File|" + (s.AppFolder / "UserDefinedSubstituents").string());
    EXPECT_FALSE(PlacementWindowOpen(s));
    EXPECT_FALSE(s.Menu.Enabled("DumpDiff1"));
    EXPECT_FALSE(s.Menu.Enabled("DumpDiff2"));
    // The same file is appended twice, so the line would be due in an ordinary append. Its absence
    // comes from the substituent mode and not from different bonds.
    EXPECT_FALSE(SecondLogged(s, "*** Two molecules have identical CONECT record in PDB. ***"));
    EXPECT_FALSE(s.Rebuild.ShowDistanceWarningOnLoad);  // no distance check
    EXPECT_TRUE(SecondLogged(s, "MaxAtmNum : 8  FirstMaxAtmNum : 4"));
}

// Every way to fail is run on a loaded first molecule, and the whole model, the caption and the
// window states are compared with those from before the attempt.
TEST(SecondMolecule, FileThatLoadsNothingLeavesTheFirstMolecule) {
    struct Case {
        const char* name;
        std::function<void(TwoMolecules&)> run;
        const char* line;  // a worksheet line the failure writes ("" none)
    };
    const Case cases[] = {
        {"missing file", [](TwoMolecules& t) { t.Append(t.home / "none.pdb"); },
         "Warning: File does not exist : Another PDB"},
        {"not a PDB file", [](TwoMolecules& t) { t.Append(t.Write("x.pdb", {"REMARK nothing"})); },
         "Warning: Loaded file is not a PDB file!"},
        {"garbled coordinates",
         [](TwoMolecules& t) { t.Append(t.Write("g.pdb", {"HETATM    1  C1  ETH     1       x.xxx   0.000   0.000"})); },
         ""},
        {"cancelled dialog", [](TwoMolecules& t) { t.Append(""); }, ""},
        {"dropped file of unknown type",
         [](TwoMolecules& t) {
             // The drop route has a fixed order: open the window, add the files to its list, then
             // load the list.
             RendezvousClick(t.s);
             AppendDropFiles(t.s, {t.Write("x.abc", {"1"}).string()});
             AppendLoad(t.s);
         },
         "WARNING : x.abc is not a loadable file."},
        {"dropped file without atoms",
         [](TwoMolecules& t) {
             RendezvousClick(t.s);
             // The atom count in this file is 0, so its type is known but there is nothing to
             // append. It gets the same warning as a file of unknown type.
             AppendDropFiles(t.s, {t.Write("e.xyz", {"0", "empty"}).string()});
             AppendLoad(t.s);
         },
         "WARNING : e.xyz is not a loadable file."},
    };
    for (const Case& c : cases) {
        TwoMolecules t;
        Session& s = t.s;
        // A full copy of the model, so the comparison at the end covers the fields that this test
        // does not name.
        const Molecule before = s.Mol;
        const std::string caption = s.Load.MainCaption;
        // Taken after the first molecule has loaded, so the success lines of that load do not
        // count as lines of the failed attempt.
        const size_t mark = s.log.Count();
        c.run(t);
        // No success line after the failure, and a cancelled dialog says nothing.
        const StringList said = s.log.Since(mark);
        for (const char* success : {"Checking Interatomic Distances...", "Done."})
            EXPECT_EQ(std::find(said.begin(), said.end(), success), said.end()) << c.name << ": " << success;
        // Compared as a string_view because == on two char pointers would compare addresses and
        // not the text.
        if (std::string_view(c.name) == "cancelled dialog") {
            // The streamed text is evaluated only if the check fails, and then the list has at
            // least one line, so front() is valid.
            EXPECT_TRUE(said.empty()) << said.front();
        }
        EXPECT_EQ(s.Mol, before) << c.name;
        EXPECT_EQ(s.Load.MainCaption, caption) << c.name;
        // A model of one molecule keeps 0 here, so a failed append must not leave the count of 4
        // that a merge would set.
        EXPECT_EQ(s.Mol.FirstMaxAtmNum, 0) << c.name;
        EXPECT_FALSE(PlacementWindowOpen(s)) << c.name;
        EXPECT_FALSE(s.Rebuild.SuppressBondPhaseRepaint) << c.name;
        if (*c.line) {
            EXPECT_TRUE(SecondLogged(s, c.line)) << c.name;
        }
        // The form is looked at only if it was created, since the dialog cases do not open the
        // drop window. After a failed load its button must be usable again for the next try.
        if (s.Load.Two.Form133) {
            EXPECT_TRUE(s.Load.Two.Form133->Button1Enabled) << c.name;
        }
    }
}

// Both routes, the menu and the drop window, must refuse with one message box each while there is
// no first molecule. The messages add up in one session, hence 1 and then 2.
TEST(SecondMolecule, NoSecondMoleculeWithoutAFirst) {
    SaveSession t;
    const auto p = t.Write("a.pdb", kSecondChain);
    // A good file is waiting as the answer, so only the lack of a first molecule can stop the
    // load.
    t.s.scripted().fileNames.push_back(p.string());
    Rendezvous2Click(t.s);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 0);
    ASSERT_EQ(t.s.scripted().messages.size(), 1u);
    RendezvousClick(t.s);
    AppendDropFiles(t.s, {p.string()});
    AppendLoad(t.s);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 0);
    EXPECT_EQ(t.s.scripted().messages.size(), 2u);
}

// ---- placement ---------------------------------------------------------------------------

namespace {

struct SecondPoint {
    double x, y, z;
};
// Atom numbers count from 1 and the coordinate arrays from 0.
SecondPoint SecondAt(const Molecule& m, int atom) {
    return {m.AtomX[size_t(atom - 1)], m.AtomY[size_t(atom - 1)], m.AtomZ[size_t(atom - 1)]};
}

}  // namespace

// In the cases below, bars 1 to 3 shift along X, Y and Z by 0.01 a step, or 0.001 with fine
// adjustment, and bar 6 turns about Z in degrees. A change moves the atoms by the difference from
// the bar's last position, not from zero.
TEST(SecondMolecule, PlacementBarsMoveAndTiltTheSecondMolecule) {
    struct Case {
        const char* name;
        bool two;  // a two-molecule model (else the whole model moves)
        std::function<void(Session&)> act;
        int atom;          // the atom watched
        SecondPoint shift;       // its displacement
        const char* edit;  // text of the box of bar `bar`
        int bar;
    };
    // Builds an action that sends the positions as separate bar events. Both values are captured
    // by copy because the returned function runs after this call has ended.
    auto bar = [](int b, std::vector<int> positions) {
        return [b, positions](Session& s) {
            for (int p : positions) PlacementBarChange(s, b, p);
        };
    };
    const Case cases[] = {
        {"translate 250 and back", true, bar(1, {250, 0}), 5, {0, 0, 0}, "0", 1},
        {"translate 250", true, bar(1, {250}), 5, {2.5, 0, 0}, "2.5", 1},
        {"fine 250", true,
         [](Session& s) {
             PlacementFineAdjustment(s, true);
             PlacementBarChange(s, 2, 250);
         },
         5, {0, 0.25, 0}, "0.25", 2},
        {"fine changed between events", true,
         [](Session& s) {
             // Coarse 100 gives 1.0. The step from 100 to 200 is then made in fine mode and adds
             // 100 x 0.001 = 0.1, so the total is 1.1. Rescaling the whole position would give
             // 0.2.
             PlacementBarChange(s, 3, 100);
             PlacementFineAdjustment(s, true);
             PlacementBarChange(s, 3, 200);
         },
         5, {0, 0, 1.1}, "1.1", 3},
        {"narrowed range moves the bar", true,
         [](Session& s) {
             // In the wide range the bar reaches 1500, a shift of 15. Going back to the narrow
             // range pulls the bar to its limit of 1000, and the atoms must follow it to 10.
             PlacementRange(s, 1);
             PlacementBarChange(s, 1, 1500);
             PlacementRange(s, 0);
         },
         5, {10, 0, 0}, "10", 1},
        // Atom 6 at (1.54, 0, 0) is shifted to (2.54, 0, 0) with the centre point
        // to (1, 0, 0), then turned to (1, 1.54, 0).
        {"quarter turn about Z around the centre point", true,
         [](Session& s) {
             // The translation comes first so that the centre of rotation has moved too. Turning
             // about the origin instead would put the atom at (0, 2.54, 0), and the expected shift
             // of 1 - 1.54 = -0.54 in X would fail.
             PlacementBarChange(s, 1, 100);
             PlacementBarChange(s, 6, 90);
         },
         6, {-0.54, 1.54, 0}, "90", 6},
        {"whole model without a second molecule", false, bar(1, {50}), 1, {0.5, 0, 0}, "0.5", 1},
    };
    for (const Case& c : cases) {
        TwoMolecules t;
        Session& s = t.s;
        // An append opens the placement window by itself; with a single molecule the menu command
        // has to open it.
        if (c.two) t.Append(t.first);
        else AdjustRelativeDistance1Click(s);
        ASSERT_TRUE(PlacementWindowOpen(s)) << c.name;
        // Copied while the window is open but before a bar moves, so it is also the state that
        // cancelling must bring back.
        const Molecule before = s.Mol;
        const int moved = c.atom;
        c.act(s);
        const SecondPoint p = SecondAt(s.Mol, moved), q = SecondAt(before, moved);
        EXPECT_NEAR(p.x - q.x, c.shift.x, 1e-9) << c.name;
        EXPECT_NEAR(p.y - q.y, c.shift.y, 1e-9) << c.name;
        EXPECT_NEAR(p.z - q.z, c.shift.z, 1e-9) << c.name;
        EXPECT_EQ(s.Load.Two.Form18->ScrollBar[size_t(c.bar - 1)].Edit, c.edit) << c.name;
        // The first molecule never moves; the bonds and atom lines follow.
        if (c.two) {
            // Compared exactly, since no arithmetic may touch the first molecule at all.
            EXPECT_EQ(s.Mol.AtomX[0], before.AtomX[0]) << c.name;
        }
        // The stored bond lengths must match distances worked out afresh from the moved
        // coordinates. BondList holds atom numbers from 1, which SecondAt turns into array
        // positions.
        for (int b = 0; b < s.Mol.BondCount; ++b) {
            const SecondPoint e0 = SecondAt(s.Mol, s.Mol.BondList[0][size_t(b)]), e1 = SecondAt(s.Mol, s.Mol.BondList[1][size_t(b)]);
            EXPECT_NEAR(s.Mol.BondLength[size_t(b)], std::hypot(e1.x - e0.x, e1.y - e0.y, e1.z - e0.z), 1e-9) << c.name;
        }
        // From column 31 the atom line holds three fields of eight characters with three decimals,
        // so a coordinate of 2.5 must appear as "   2.500", and nothing may follow the Z field.
        const std::string line = s.Mol.AtomRecordList[size_t(moved - 1)];
        EXPECT_EQ(line.substr(30), FormatFixed(p.x, 8, 3) + FormatFixed(p.y, 8, 3) + FormatFixed(p.z, 8, 3)) << c.name;
        // "Cancel" puts every atom back.
        PlacementCancel(s);
        // Exact equality asks for the saved coordinates themselves; undoing a rotation by turning
        // back could leave rounding errors.
        EXPECT_EQ(s.Mol.AtomX, before.AtomX) << c.name;
        EXPECT_EQ(s.Mol.AtomY, before.AtomY) << c.name;
        EXPECT_FALSE(PlacementWindowOpen(s)) << c.name;
        EXPECT_TRUE(s.Menu.Enabled("AdjustRelativeDistance1")) << c.name;
        EXPECT_FALSE(s.Menu.Checked("ShowCoordinateAxis1")) << c.name;
    }
}

TEST(SecondMolecule, CancelRestoresTheLatestOpeningAndZeroesTheCentre) {
    TwoMolecules t;
    Session& s = t.s;
    t.Append(t.first);
    PlacementBarChange(s, 1, 300);
    // Set by hand so that the check after Apply can show that moving the atoms makes the mark
    // invalid.
    s.Mol.HasStationaryPoint = true;
    PlacementApply(s);
    EXPECT_FALSE(s.Mol.HasStationaryPoint);
    // Bar 1 at 300 shifts by 3.0, and the centre point travels with the second molecule from 0.
    EXPECT_DOUBLE_EQ(s.Mol.CenterPointX, 3);
    const std::vector<double> applied = s.Mol.AtomX;
    // Opening the window again takes a new snapshot, of the applied positions. The cancel below
    // must go back to these and not to the coordinates from before the first move.
    AdjustRelativeDistance1Click(s);
    PlacementBarChange(s, 1, -200);
    PlacementCancel(s);
    EXPECT_EQ(s.Mol.AtomX, applied);
    EXPECT_EQ(s.Mol.CenterPointX, 0);
    // A window closed by a load does nothing, and a snapshot of another model writes nothing.
    AdjustRelativeDistance1Click(s);
    // Loading while the window is open must close it. Its snapshot belongs to the merged model of
    // eight atoms, whereas the reloaded model has four.
    t.Load(t.first);
    EXPECT_FALSE(PlacementWindowOpen(s));
    const Molecule reloaded = s.Mol;
    PlacementBarChange(s, 1, 100);
    PlacementCancel(s);
    EXPECT_EQ(s.Mol, reloaded);
}

TEST(SecondMolecule, BondOfZeroLengthAndBondAlongZ) {
    TwoMolecules t;
    Session& s = t.s;
    t.Append(t.first);
    Molecule& m = s.Mol;
    // Atoms 5 and 6 (bonded) at one place, then along Z.
    m.AtomX[5] = m.AtomX[4];
    // Array positions 4 and 5 are atoms 5 and 6. Their Y and Z are already 0, so with equal X they
    // coincide and the bond between them has length 0.
    Recalc2ndMolecule(s);
    const int b = [&] {
        for (int k = 0; k < m.BondCount; ++k)
            if (m.BondList[0][size_t(k)] == 5 && m.BondList[1][size_t(k)] == 6) return k;
        // Signals that the bond was not found; the ASSERT below stops the test before -1 could be
        // turned into a huge index.
        return -1;
    }();
    ASSERT_GE(b, 0);
    EXPECT_EQ(m.BondLength[size_t(b)], 0);
    // A bond without length has no direction, so a fixed angle of 90 is expected here in place of
    // the result of a division by zero.
    EXPECT_DOUBLE_EQ(m.BondAngles[0][size_t(b)], 90);
    m.AtomZ[5] = m.AtomZ[4] + 1.5;
    Recalc2ndMolecule(s);
    EXPECT_DOUBLE_EQ(m.BondLength[size_t(b)], 1.5);
    EXPECT_DOUBLE_EQ(m.BondAngles[1][size_t(b)], 90);
    // The flag marks the bonds of the molecule being placed, here the one between atoms 5 and 6.
    EXPECT_TRUE(m.BondInGroup[size_t(b)]);
    EXPECT_FALSE(m.BondInGroup[0]);  // bond 1-2 of the first molecule
}

// ---- the drop windows ----------------------------------------------------------------------

TEST(SecondMolecule, TwoFileComparisonOfOneCompound) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    SaveSession t;
    Session& s = t.s;
    LoadTwoFilesforGeometryComparison1Click(s);
    EXPECT_TRUE(s.Load.Two.ComparisonMode);
    EXPECT_FALSE(s.Menu.Enabled("LoadOneFileforGeometricInformation1"));
    // The list takes two names in this mode, so the third is left out. It is not dropped for being
    // missing: the one-file mode tested below lists a missing file too.
    CompareDropFiles(s, {vxtest::SharedData("mol/mol24.mol").string(), vxtest::SharedData("mol2/mol24.mol2").string(),
                         "third.pdb"});
    ASSERT_EQ(s.Load.Two.Form111->ListBox1.size(), 2u);
    CompareLoad(s);
    // The compound has 41 atoms, and its Molfile and Mol2 copies together make 82. The append
    // further down adds the same Molfile again: 82 + 41 = 123.
    EXPECT_EQ(s.Mol.MaxAtmNum, 82);
    EXPECT_EQ(s.Mol.FirstMaxAtmNum, 41);
    EXPECT_TRUE(SecondLogged(s, "*** Two molecules have identical CONECT record in PDB. ***"));
    for (const char* item : {"DumpDiff1", "DumpDiff2", "LeastSquaresFit1", "CalculateRMSD1", "AlignFourAtoms1"})
        EXPECT_TRUE(s.Menu.Enabled(item)) << item;
    EXPECT_FALSE(PlacementWindowOpen(s));  // the comparison mode opens no placement window
    EXPECT_TRUE(s.Load.Two.Form111->Button1Enabled);
    // Closing the window enables the menu item again but does not end the comparison mode, which
    // the append below relies on.
    CompareClose(s);
    EXPECT_TRUE(s.Menu.Enabled("LoadTwoFilesforGeometryComparison1"));
    // The comparison mode stays: an append opens no placement window either.
    RendezvousClick(s);
    AppendDropFiles(s, {vxtest::SharedData("mol/mol24.mol").string()});
    AppendLoad(s);
    EXPECT_EQ(s.Mol.MaxAtmNum, 123);
    EXPECT_FALSE(PlacementWindowOpen(s));
}

TEST(SecondMolecule, LoadAndDumpNamesAMissingFileAndGoesOn) {
    SaveSession t;
    Session& s = t.s;
    int dumps = 0;
    // Stands in for the real dump and checks the state at the moment of the call. Each listed file
    // is loaded as both molecules, so the total is twice the first count: 8 = 2 x 4.
    s.Load.Two.DumpGeometry = [&](Session& x) {
        ++dumps;
        EXPECT_TRUE(x.Load.Two.GeometricInformationMode);
        EXPECT_TRUE(x.Load.Two.DumpDiffMode);
        EXPECT_EQ(x.Mol.MaxAtmNum, 2 * x.Mol.FirstMaxAtmNum);
    };
    const auto good = t.Write("good.pdb", kSecondChain);
    LoadOneFileforGeometricInformation1Click(s);
    ASSERT_EQ(s.Load.Two.Form111->Button1Caption, "Load and Dump");
    CompareDropFiles(s, {good.string(), (t.home / "gone.pdb").string(), good.string()});
    EXPECT_EQ(s.Load.Two.Form111->ListBox1.size(), 3u);
    CompareLoad(s);
    // The first and third files reach the dump; the missing one in between costs a message box but
    // does not end the run.
    EXPECT_EQ(dumps, 2);
    EXPECT_EQ(s.scripted().messages, std::vector<std::string>{"WARNING : gone.pdb is not a loadable file."});
    EXPECT_EQ(s.Mol.MaxAtmNum, 8);
    // Without a registered dump the worksheet says it is not available.
    s.Load.Two.DumpGeometry = nullptr;
    // The positions count from 0, so this removes the second and third entries and keeps the
    // first.
    CompareDeleteSelected(s, {1, 2});
    EXPECT_EQ(s.Load.Two.Form111->ListBox1, StringList{good.string()});
    CompareLoad(s);
    EXPECT_TRUE(SecondLogged(s, "### Geometry Dump : the geometry dump is not available yet. ###"));
    CompareDeleteAll(s);
    // With an empty list there is nothing to load, so the button goes off.
    EXPECT_FALSE(s.Load.Two.Form111->Button1Enabled);
}
