// The model tool commands of the main menu, the molecular box report, the
// main window services and the external program check.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "TestSupport.h"
#include "app/MainServices.h"
#include "edit/EditModes.h"
#include "app/ModelTools.h"
#include "session/Session.h"
#include "io/LoaderCommon.h"
#include "io/PdbLoader.h"
#include "model/BondRule.h"

using namespace vx;

namespace {

// A model of atoms given by element and place only (no bonds).
void SetAtoms(Molecule& m, const std::vector<std::string>& elements, const std::vector<std::array<double, 3>>& at) {
    // The atom count comes from elements and the coordinates from at, so callers pass lists of
    // equal length. Clearing first lets a test call this again on the same molecule. Other fields,
    // such as FirstMaxAtmNum, keep their values, so a test that needs them sets them after this
    // call. Index i here is the atom that reports call #i+1.
    m.MaxAtmNum = int(elements.size());
    m.AtomElement = elements;
    m.AtomX.clear(), m.AtomY.clear(), m.AtomZ.clear();
    for (const auto& p : at) {
        m.AtomX.push_back(p[0]);
        m.AtomY.push_back(p[1]);
        m.AtomZ.push_back(p[2]);
    }
}

// The line count is taken before the command runs, so earlier output of the same session never
// leaks into the result and tests can chain commands on one session. It suits only commands that
// add lines: one that empties the log would make the mark meaningless.
std::vector<std::string> ToolsLogOf(Session& s, void (*command)(Session&)) {
    const size_t mark = s.log.Count();
    command(s);
    return s.log.Since(mark);
}

// The folder is declared before the session because the session is constructed from its path;
// members are also destroyed in reverse, so the session goes first.
struct PdbSession {
    vxtest::TempDir home;
    Session s{home.path()};
    void Load(const std::string& text) {
        // The loader takes its input from CurrentFileName, so the text has to be on disk and the
        // name set before LoadPDB runs. The stem "model" shows up again in the file name the
        // connectivity dump proposes.
        const auto file = home / "model.pdb";
        vxtest::WriteText(file, text);
        s.Load.CurrentFileName = file.string();
        LoadPDB(s);
    }
};

// A chain atom, a TER record, then a water whose hydrogen is bonded to both
// oxygens; an isolated sodium.
const char* kTerThenBridgingHydrogen =
    "ATOM      1  N   GLY A   1       0.000   0.000   0.000  1.00  0.00           N\r\n"
    "TER       2      GLY A   1\r\n"
    "HETATM    3  O   HOH     2       5.000   0.000   0.000  1.00  0.00           O\r\n"
    "HETATM    4  H   HOH     2       5.950   0.000   0.000  1.00  0.00           H\r\n"
    "HETATM    5  O   HOH     3       6.900   0.000   0.000  1.00  0.00           O\r\n"
    "HETATM    6 NA    NA     4      12.000   0.000   0.000  1.00  0.00          NA\r\n"
    "CONECT    3    4\r\n"
    "CONECT    4    3    5\r\n"
    "CONECT    5    4\r\n"
    "END\r\n";

}  // namespace

// With no atoms, the searches still write their opening and closing lines, while the RMSD command
// writes nothing at all. Each expected list is the whole output, so an extra line fails as well as
// a missing one.
TEST(ModelTools, EmptyModelLines) {
    Session s;
    const std::pair<void (*)(Session&), std::vector<std::string>> cases[] = {
        {ShowTERRecord1Click, {"There is no TER record."}},
        {FindIsolatedAtom1Click, {"There is no isolated atom."}},
        {SmallInteratomicDistance1Click, {"Finding Small Interatomic Distances...", "Done."}},
        {Hatomwhichhastwobonds1Click, {"Finding H atom which has two bonds...", "No such H atom"}},
        {CalculateRMSD1Click, {}},
    };
    for (const auto& [command, lines] : cases) EXPECT_EQ(ToolsLogOf(s, command), lines);
    EXPECT_TRUE(ConnectivityDumpLines(s.Mol).empty());
}

// The TER record takes atom number 2, so here the atom numbers agree with the serials in the file.
// Hydrogen 4 sits 0.95 from each oxygen (5.000, 5.950, 6.900) and its CONECT record names both,
// which makes it the one two-bond hydrogen.
TEST(ModelTools, FindsTerDummiesIsolatedAtomsAndTwoBondHydrogensByAtomNumber) {
    PdbSession p;
    p.Load(kTerThenBridgingHydrogen);
    Session& s = p.s;
    ASSERT_EQ(s.Mol.MaxAtmNum, 6);
    // Index 1 is atom #2: the TER record became an atom of element "Du". The later expectations
    // count on this numbering.
    ASSERT_EQ(s.Mol.AtomElement[1], "Du");
    EXPECT_EQ(ToolsLogOf(s, ShowTERRecord1Click),
              (std::vector<std::string>{"TER record exists as dummy atom #2", std::string(48, '='),
                                        "If you save this structure as HETATM/CONECT format PDB,",
                                        "TER record dummy atom is automatically deleted.",
                                        "Then the saved PDB file will be reloaded.", std::string(49, '#')}));
    EXPECT_EQ(ToolsLogOf(s, Hatomwhichhastwobonds1Click),
              (std::vector<std::string>{"Finding H atom which has two bonds...", "H atom # 4", "Done"}));
    // The TER dummy counts as isolated along with the sodium. Atom 1 has no neighbour either but
    // is not listed; in the dump below its row still carries its own number, while the dummy's row
    // is all zeros.
    EXPECT_EQ(ToolsLogOf(s, FindIsolatedAtom1Click),
              (std::vector<std::string>{"Atom #2 : isolated atom", "Atom #6 : isolated atom", "Done."}));
    // The dump: line n is atom n's connectivity, nine zeros without any.
    const StringList dump = ConnectivityDumpLines(s.Mol);
    // The first column is the atom's own number and the other eight hold its bonded partners,
    // padded with zeros. Atom 4 therefore reads 4, 3, 5 and then six zeros.
    ASSERT_EQ(dump.size(), 6u);
    EXPECT_EQ(dump[0], "    1     0     0     0     0     0     0     0     0");
    EXPECT_EQ(dump[1], "    0     0     0     0     0     0     0     0     0");
    EXPECT_EQ(dump[3], "    4     3     5     0     0     0     0     0     0");
    EXPECT_EQ(dump[4], "    5     4     0     0     0     0     0     0     0");
}

// Both answers to the overwrite question are tried on one existing file: No must leave its content
// untouched, Yes must replace it completely.
TEST(ModelTools, ConnectivityDumpAsksBeforeReplacingAndWritesCrlf) {
    PdbSession p;
    p.Load(kTerThenBridgingHydrogen);
    Session& s = p.s;
    const auto out = p.home / "model_ConRec.txt";
    vxtest::WriteText(out, "mine");
    s.scripted().fileNames = {out.string()};
    s.scripted().answers = {Answer::No};
    DumpClick(s);
    EXPECT_EQ(vxtest::ReadAll(out), "mine");
    EXPECT_EQ(s.scripted().questions, std::vector<std::string>{"model_ConRec.txt already exists. Overwrite?"});
    // The dialog record joins the title and the proposed name with a bar. The proposal is the
    // model's path without its extension, plus "_ConRec", and carries no ".txt".
    EXPECT_EQ(s.scripted().dialogs, std::vector<std::string>{"Dump Connectivity|" + (p.home / "model_ConRec").string()});
    s.scripted().fileNames = {out.string()};
    s.scripted().answers = {Answer::Yes};
    DumpClick(s);
    const std::string text = vxtest::ReadAll(out);
    // A row is 5 + 8 x 6 = 53 characters, and CR LF makes it 55 bytes. Six atoms give 330 bytes,
    // which also proves that nothing of the old content "mine" is left over.
    EXPECT_EQ(text.size(), 6u * 55);
    // Offset 3 x 55 = 165 is the start of the fourth row, that of atom 4.
    EXPECT_EQ(text.substr(3 * 55, 55), "    4     3     5     0     0     0     0     0     0\r\n");

    // A file that cannot be written is reported.
    s.scripted().fileNames = {(p.home / "no" / "such" / "x.txt").string()};
    // The parent folders do not exist, so the file cannot be created. The failure goes to the log
    // as its last line, with the full path.
    DumpClick(s);
    EXPECT_EQ(s.log.Lines().back(), "Error : cannot write " + (p.home / "no" / "such" / "x.txt").string());
}

TEST(ModelTools, SmallDistancesStrictlyBelowTheLimitAndNeverWithADummy) {
    Session s;
    // 1-2 exactly at the limit, 1-3 with a dummy, 3-4 and 2-5 below it.
    SetAtoms(s.Mol, {"C", "O", "Du", "N", "H"},
             {{{0, 0, 0}, {0.7, 0, 0}, {0.1, 0, 0}, {0.1, 0.64213, 0}, {0.7, -0.3, 0}}});
    // At this limit pair 1-2, exactly 0.7 apart, has to stay out. Pair 1-4 is sqrt(0.1² +
    // 0.64213²) = 0.6499 and pair 2-5 is 0.3, so both are reported. Pairs 1-3, 3-4 and 3-5 are
    // closer than 0.7 too, but atom 3 is the dummy.
    s.Set.NearMissLength = 0.7;
    EXPECT_EQ(ToolsLogOf(s, SmallInteratomicDistance1Click),
              (std::vector<std::string>{"Finding Small Interatomic Distances...",
                                        "### Small Interatomic Distance Encountered! ###",
                                        "atoms #1 --- #4 :    0.6499 Angstroms",
                                        "atoms #2 --- #5 :    0.3000 Angstroms", "Done."}));
}

TEST(ModelTools, CloseContactsMatchADirectAllPairsReading) {
    // The fixed seed repeats the same sequence of generator values in each run, so a failing trial
    // can be run again.
    std::mt19937 rng(7);
    // Trials grow from 50 atoms in a box of edge 4 to 620 atoms in one of 13.5, so the search
    // meets both small, crowded models and larger, sparser ones.
    for (int trial = 0; trial < 20; ++trial) {
        Molecule m;
        const int n = 50 + 30 * trial;
        std::uniform_real_distribution<double> coord(0, 4 + trial * 0.5);
        std::vector<std::string> el;
        std::vector<std::array<double, 3>> at;
        for (int i = 0; i < n; ++i) {
            el.push_back(rng() % 10 == 0 ? "Du" : "C");
            // Some atoms on a 0.35 lattice: pairs at exactly the limit and coinciding atoms.
            if (rng() % 4 == 0) at.push_back({0.35 * double(rng() % 8), 0.35 * double(rng() % 8), 0});
            else at.push_back({coord(rng), coord(rng), coord(rng)});
        }
        SetAtoms(m, el, at);
        // Both limits are whole lattice steps, 2 x 0.35 and 3 x 0.35, so the lattice atoms put
        // pairs right at the edge of the strict comparison.
        const double limit = trial % 2 ? 0.7 : 1.05;
        std::vector<std::tuple<int, int, double>> direct;
        // Running i upwards with j above it lists each pair once, lower number first, in ascending
        // order. FindCloseContacts has to return that same order, since the lists are compared
        // element by element.
        for (int i = 0; i < n - 1; ++i)
            for (int j = i + 1; j < n; ++j) {
                const double dx = m.AtomX[size_t(j)] - m.AtomX[size_t(i)], dy = m.AtomY[size_t(j)] - m.AtomY[size_t(i)],
                             dz = m.AtomZ[size_t(j)] - m.AtomZ[size_t(i)];
                const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (d < limit && el[size_t(i)] != "Du" && el[size_t(j)] != "Du") direct.emplace_back(i + 1, j + 1, d);
            }
        std::vector<std::tuple<int, int, double>> fast;
        for (const CloseContact& c : FindCloseContacts(m, limit)) fast.emplace_back(c.i, c.j, c.d);
        // The distances are compared as exact doubles, without tolerance, so a change to how
        // FindCloseContacts computes d can fail here even when it finds the right pairs. The
        // assertion stops at the first bad trial instead of flooding the output.
        ASSERT_EQ(fast, direct) << "trial " << trial;
    }
}

TEST(ModelTools, RmsdOnlyForTwoMoleculesOfEqualSize) {
    Session s;
    std::vector<std::array<double, 3>> at(11, {0, 0, 0});
    SetAtoms(s.Mol, std::vector<std::string>(11, "C"), at);
    // Five atoms in the first molecule leave six for the second. The sizes differ, so the command
    // stays silent.
    s.Mol.FirstMaxAtmNum = 5;
    EXPECT_TRUE(ToolsLogOf(s, CalculateRMSD1Click).empty());
    SetAtoms(s.Mol, {"C", "C", "C", "C"}, {{{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {1, 4, 0}}});
    s.Mol.FirstMaxAtmNum = 2;
    // Atom 1 is paired with 3 and atom 2 with 4, at squared distances 9 and 16. The result is
    // sqrt((9 + 16) / 2) = sqrt(12.5), taken from the coordinates as they stand, with no fitting
    // of one molecule onto the other.
    EXPECT_EQ(ToolsLogOf(s, CalculateRMSD1Click), std::vector<std::string>{"### RMSD : 3.53553390593274"});
}

TEST(ModelTools, MolecularBoxReport) {
    Session s;
    // The command reads the item's check and does not flip it, so a test sets the state first, as
    // the menu would have done by the time the command runs.
    s.Menu.SetChecked("MolecularBox", true);
    // Real atoms from X -1 to 2; a dummy far outside does not count.
    SetAtoms(s.Mol, {"C", "Du", "O"}, {{{-1.0, 0, 0}, {50, 50, 50}, {2.0, 0, 0}}});
    // The margin goes on both sides: in x the origin is -1 - 1.587 = -2.587 and the edge 3 + 2 x
    // 1.587 = 6.174. In y and z the atoms have no extent, so the edge is the two margins, 3.174.
    // The a.u. origin and edges are these figures converted, hence 2.999 and 5.998 beside a margin
    // line of 3.000.
    EXPECT_EQ(ToolsLogOf(s, MolecularBoxClick),
              (std::vector<std::string>{" ", "--- Molecular Box (in Angstrom) ---",
                                        "Origin (x y z) :   -2.587    -1.587    -1.587",
                                        "Edge Length :    6.174     3.174     3.174",
                                        "Molecular Box Margin :  1.587", " ", "--- Molecular Box (in a.u.) ---",
                                        "Origin (x y z) :   -4.889    -2.999    -2.999",
                                        "Edge Length :   11.667     5.998     5.998",
                                        "Molecular Box Margin :  3.000"}));
    EXPECT_DOUBLE_EQ(s.Scene.MolBoxMaxX, 3.587);
    const int paints = s.RepaintCount;
    s.Menu.SetChecked("MolecularBox", false);
    EXPECT_TRUE(ToolsLogOf(s, MolecularBoxClick).empty());
    // Unchecking writes no report but must still repaint once, so that the view follows the item.
    EXPECT_EQ(s.RepaintCount, paints + 1);
    EXPECT_DOUBLE_EQ(s.Scene.MolBoxMaxX, 3.587);  // kept while unchecked

    s.Menu.SetChecked("MolecularBox", true);
    SetAtoms(s.Mol, {"C"}, {{{0, 0, 0}}});
    const auto one = ToolsLogOf(s, MolecularBoxClick);
    ASSERT_EQ(one.size(), 10u);
    EXPECT_EQ(one[2], "Origin (x y z) :   -1.587    -1.587    -1.587");
    EXPECT_EQ(one[3], "Edge Length :    3.174     3.174     3.174");

    // No real atom: no report, and the box is zeroed rather than widened again.
    SetAtoms(s.Mol, {"Du"}, {{{4, 4, 4}}});
    EXPECT_TRUE(ToolsLogOf(s, MolecularBoxClick).empty());
    EXPECT_EQ(s.Scene.MolBoxMinX, 0);
    EXPECT_EQ(s.Scene.MolBoxMaxZ, 0);
}

TEST(ModelTools, UnbuiltToolsWriteOneLineAndChangeNothing) {
    Session s;
    SetAtoms(s.Mol, {"C"}, {{{0, 0, 0}}});
    const Molecule before = s.Mol;
    // The notice must not touch the model or ask for a repaint, so the molecule is compared whole
    // with a copy taken beforehand.
    ToolNotBuiltYet(s, "Extract MODEL");
    EXPECT_EQ(s.log.Lines(), std::vector<std::string>{"### Extract MODEL : this tool is not built yet. ###"});
    EXPECT_EQ(s.Mol, before);
    EXPECT_EQ(s.RepaintCount, 0);
    // Guards: no model, no line; no fragments, the message and no line.
    Session empty;
    EXPECT_TRUE(ToolsLogOf(empty, DumpDiff1Click).empty());
    EXPECT_TRUE(ToolsLogOf(empty, PickOutSpecifiedAtom1Click).empty());
    EXPECT_TRUE(empty.recorded().FormsShown().empty());
    // With no fragments the user gets a message box, which the scripted session records apart from
    // the log; that is why the log is expected to stay empty here.
    EXPECT_TRUE(ToolsLogOf(empty, FindNeighboringFragments1Click).empty());
    EXPECT_EQ(empty.scripted().messages, std::vector<std::string>{"No FMO fragment"});
    // The list is built from the fragment count alone: 3 gives "1", "2", "3".
    empty.Fmo.NumFrag = 3;
    EXPECT_EQ(NeighboringFragmentsPrefill(empty), (StringList{"1", "2", "3"}));
}

TEST(ModelTools, MirroredCheckItems) {
    Session s;
    // Both states are tried because the setting is copied from the item's check; a command that
    // toggled the setting instead would fail at once.
    for (bool on : {false, true}) {
        s.Menu.SetChecked("ShowOnlySymmetryUniqueforGAMESS1", on);
        ShowOnlySymmetryUniqueforGAMESS1Click(s);
        EXPECT_EQ(s.Set.onlySymUnique, on);
    }
    // Two-molecule colours follow the item only while the adjust window is open.
    s.Menu.SetChecked("DifferentColorforEachMolecule1", true);
    DifferentColorforEachMolecule1Click(s);
    EXPECT_FALSE(s.Scene.DifferentColorForEachMolecule);
    // A greyed menu item is how the session records that its window is open, so disabling it here
    // stands for opening the adjust window.
    s.Menu.SetEnabled("AdjustRelativeDistance1", false);
    DifferentColorforEachMolecule1Click(s);
    EXPECT_TRUE(s.Scene.DifferentColorForEachMolecule);
}

TEST(ModelTools, WindowPrefills) {
    Molecule m;
    SetAtoms(m, {"C", "O"}, {{{1.23456, -20.5, 0}, {0, 0, 0}}});
    m.HasStationaryPoint = true;
    const HighlightAtomPrefill h = PickOutSpecifiedAtomPrefill(m);
    EXPECT_EQ(h.Items, (StringList{"1", "2"}));
    EXPECT_EQ(h.ItemIndex, 0);
    // The labels show the first atom's coordinates, rounded to three decimals and padded to eight
    // characters: 1.23456 becomes "   1.235".
    EXPECT_EQ(h.Label7 + "|" + h.Label8 + "|" + h.Label9, "   1.235| -20.500|   0.000");
    EXPECT_FALSE(h.RadioButton2Enabled);
    EXPECT_TRUE(h.RadioButton3Enabled);
    // Without atoms there is nothing to format, and the label falls back to a plain, unpadded
    // "0.000".
    EXPECT_EQ(PickOutSpecifiedAtomPrefill(Molecule{}).Label7, "0.000");

    const ReassignPrefill r = ReassignAtomNumbersPrefill(2);
    // Row 0 holds the headings, so two atoms need three rows and row n belongs to atom n. The new
    // number starts out blank.
    ASSERT_EQ(r.Grid.size(), 3u);
    EXPECT_EQ(r.Grid[0], (std::array<std::string, 2>{" Old", " New"}));
    EXPECT_EQ(r.Grid[2], (std::array<std::string, 2>{"2", ""}));
    EXPECT_EQ(r.Items, (StringList{"1", "2"}));
}

TEST(MainServices, EditToolBoxFollowsTheFirstCheckedEditItem) {
    Session s;
    // The entry the open tool box selects; nothing while it is closed.
    auto RefreshEditBox = [](Session& s) -> std::optional<int> {
        // An empty optional means the box is closed, which keeps that case apart from -1, the
        // index of an open box with no edit item checked.
        if (!EditToolBoxOpen(s)) return std::nullopt;
        // The vx:: qualifier is required: inside its own initializer the bare name is the lambda,
        // whose type is not yet deduced, and the code would not compile.
        vx::RefreshEditBox(s);
        return s.Modes.ToolBoxItemIndex;
    };
    EXPECT_EQ(RefreshEditBox(s), std::nullopt);  // the tool box is closed
    s.Menu.SetChecked("DeleteBond", true);
    EXPECT_EQ(RefreshEditBox(s), std::nullopt);
    s.Menu.SetEnabled("ShowEditToolBox1", false);  // open
    // Each item is paired with its entry in the tool box. The empty name stands for no checked
    // item and expects -1.
    const std::pair<const char*, int> cases[] = {{"DeleteBond", 5}, {"MoveAtom", 0}, {"AddFormyl", 15},
                                                 {"UserDefined1", 17}, {"RotateGroupAroundBond1", 8}, {"", -1}};
    for (const auto& [item, index] : cases) {
        // All items of the table are unchecked first, including the one from the previous round
        // and the DeleteBond set above, so exactly one item can decide the index.
        for (const auto& [other, unused] : cases)
            if (*other) s.Menu.SetChecked(other, false);
        if (*item) s.Menu.SetChecked(item, true);
        EXPECT_EQ(RefreshEditBox(s), index) << item;
    }
    // The last round left none of the table's items checked, so only these two compete.
    s.Menu.SetChecked("AddNH2", true);
    s.Menu.SetChecked("ChangeAtom", true);
    EXPECT_EQ(RefreshEditBox(s), 2);  // the first in the box's order

    // A line is added first so that the zero count proves the log was cleared and had not merely
    // been empty.
    s.log.Add("a line");
    EraseWorksheetClick(s);
    EXPECT_EQ(s.log.Count(), 0u);
}

TEST(MainServices, ExternalProgramsByInstalledFiles) {
    vxtest::TempDir dir;
    Session s(dir.path());
    Settings& t = s.Set;
    std::filesystem::create_directories(dir / "tinker" / "params");
    t.TinkerBase = (dir / "tinker").string();
    t.TinkerPrm = (dir / "tinker" / "params").string();
    t.MsmsBase = (dir / "msms").string();
    t.GamessBase = "c:\\ff71g";
    // An empty file is enough, since the check goes by whether the program's files exist.
    vxtest::WriteText(dir / "tinker" / "optimize.exe", "");
    // Both items start enabled so that finding them grey afterwards is the work of the check and
    // not their initial state.
    s.Menu.SetEnabled("Tinker1", true);
    s.Menu.SetEnabled("Msms1", true);
    SetAtoms(s.Mol, {"C"}, {{{0, 0, 0}}});
    CheckExternalPrograms(s);
    EXPECT_FALSE(s.Menu.Enabled("Tinker1"));  // optimize.exe without mm3.prm
    EXPECT_FALSE(s.Menu.Enabled("Msms1"));    // no msms
    // The drive line is the drive part of the program's folder in upper case: "c:\ff71g" gives
    // "C:".
    EXPECT_EQ(t.GamessDriveLine, "C:");
    EXPECT_EQ(t.MopacDriveLine, "");
    vxtest::WriteText(dir / "tinker" / "params" / "mm3.prm", "");
    // The check can be run again at any time and also turns an item back on once its missing file
    // has appeared.
    CheckExternalPrograms(s);
    EXPECT_TRUE(s.Menu.Enabled("Tinker1"));

    // MSMS present: an empty model keeps the item's state, a model enables it.
    std::filesystem::create_directories(dir / "msms");
    vxtest::WriteText(dir / "msms" / "msms.exe", "");
    // The item is disabled beforehand so that a kept state can be told apart from an enabling one.
    // The empty model then leaves it grey, although msms.exe is now there.
    s.Menu.SetEnabled("Msms1", false);
    s.Mol = Molecule{};
    CheckExternalPrograms(s);
    EXPECT_FALSE(s.Menu.Enabled("Msms1"));
    EXPECT_FALSE(s.Menu.Enabled("UTChem1"));
    SetAtoms(s.Mol, {"C"}, {{{0, 0, 0}}});
    CheckExternalPrograms(s);
    EXPECT_TRUE(s.Menu.Enabled("Msms1"));
    // UTChem only in the Linux-Wine mode.
    EXPECT_TRUE(s.Menu.Enabled("UTChem1"));
    // The expectation just above depends on Linux being on in a new session; switching it off is
    // the only change before the next check.
    t.Linux = false;
    CheckExternalPrograms(s);
    EXPECT_FALSE(s.Menu.Enabled("UTChem1"));
}

TEST(ModelTools, RealProteinFindsAndDump) {
    // The protein file lies outside the test folder, so the test is skipped, not failed, where
    // that data is absent.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no ../shared/data";
    PdbSession p;
    p.s.Load.CurrentFileName = vxtest::SharedData("pdb/1orc.pdb").string();
    LoadPDB(p.s);
    Session& s = p.s;
    // Stopping here on a failed or partial load keeps the comparisons below from passing on an
    // almost empty model.
    ASSERT_GT(s.Mol.MaxAtmNum, 500);
    const auto ter = ToolsLogOf(s, ShowTERRecord1Click);
    ASSERT_FALSE(ter.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the dummy's number is left open.
    EXPECT_EQ(ter[0].rfind("TER record exists as dummy atom #", 0), 0u);
    EXPECT_EQ(ConnectivityDumpLines(s.Mol).size(), size_t(s.Mol.MaxAtmNum));
    // The search's lines against a direct reading of every pair, at a limit
    // wide enough to meet the bonded neighbours.
    s.Set.NearMissLength = 1.2;
    const Molecule& m = s.Mol;
    std::vector<std::string> direct{"Finding Small Interatomic Distances..."};
    for (int i = 0; i < m.MaxAtmNum - 1; ++i)
        for (int j = i + 1; j < m.MaxAtmNum; ++j) {
            const double dx = m.AtomX[size_t(j)] - m.AtomX[size_t(i)], dy = m.AtomY[size_t(j)] - m.AtomY[size_t(i)],
                         dz = m.AtomZ[size_t(j)] - m.AtomZ[size_t(i)];
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (d >= 1.2 || m.AtomElement[size_t(i)] == "Du" || m.AtomElement[size_t(j)] == "Du") continue;
            // A size of 1 means that only the opening line is there, so the heading is written
            // once, before the first contact, and left out when there is none.
            if (direct.size() == 1) direct.push_back("### Small Interatomic Distance Encountered! ###");
            direct.push_back("atoms #" + std::to_string(i + 1) + " --- #" + std::to_string(j + 1) + " :    " +
                             FormatFixed(d, 3, 4) + " Angstroms");
        }
    direct.push_back("Done.");
    // The opening line, the heading and "Done." make three, so more than three proves that at
    // least one contact was compared.
    EXPECT_GT(direct.size(), 3u);
    EXPECT_EQ(ToolsLogOf(s, SmallInteratomicDistance1Click), direct);
}
