// End-to-end loads through the real rebuild: the PDB loader, the dispatch
// roads and the File menu command, on fixtures and real PDB files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/Commands.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "edit/EditModes.h"
#include "io/LoadDispatch.h"
#include "io/PdbLoader.h"
#include "io/PdbRecords.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

const std::string kSeparator = "---------------------New PDB File-----------------------";
const std::string kPdbInvalidFormat = "Warning : Invalid format was found. Please check the loaded file.";

// A session with the menu states the main window starts with for these items.
struct PdbLoadSession {
    // Declared before s because members are built in declaration order and s takes home's path; in
    // reverse, the session is destroyed before the folder object.
    vxtest::TempDir home;
    Session s{home.path()};
    PdbLoadSession() {
        s.Menu.SetChecked("ShowSelectedAtomNumber1", true);
        s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
        s.Menu.SetEnabled("IRCDataViewer1", false);
        s.Menu.SetEnabled("AlignFourAtoms1", false);
    }
    // LoadPDB takes no path: it reads CurrentFileName, which therefore has to be set first. An
    // empty p gives the empty name that a cancelled dialog leaves.
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadPDB(s);
    }
};

// Atom records (ATOM, HETATM, TER with a serial) of the first model of a file.
int FirstModelAtoms(const fs::path& p) {
    StringList lines;
    // ASSERT_TRUE cannot stand in a function that returns a value, so a failed read is recorded
    // here and the count goes on with whatever lines holds.
    EXPECT_TRUE(LoadLines(p, lines));
    auto prep = PreparePdbRecords(lines);
    int n = 0;
    // TER counts too, because the model holds a dummy atom for it: four atoms and one TER make
    // MaxAtmNum 5. The records come from PreparePdbRecords, so a comparison with this count checks
    // the load against that preparation, not the preparation itself.
    for (const auto& l : prep.Records)
        if (IsRecord(l, "ATOM  ") || IsRecord(l, "HETATM") || IsRecord(l, "TER   ")) ++n;
    return n;
}

// Working on a copy lets a test choose the name and extension and puts the file in its own folder,
// which a load then stores in Set.PDB.
fs::path CopyPdb(const vxtest::TempDir& dir, const fs::path& from, const std::string& name) {
    const fs::path to = dir / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to;
}

}  // namespace

TEST(PdbLoad, RealProteinBecomesTheModel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    PdbLoadSession t;
    const fs::path file = vxtest::SharedData("pdb/1orc.pdb");
    // Leaves the session as if an edit were under way on an earlier molecule, since the checks
    // below prove a reset just for values that were set before the load.
    for (auto name : kEditModeItems) t.s.Menu.SetChecked(name, true);
    t.s.Mol.EditModeActive = true;
    t.s.Mol.HasStationaryPoint = true;
    t.s.Set.irest = "1";
    t.s.Menu.SetChecked("Verbose1", true);
    t.Load(file);

    EXPECT_EQ(t.s.log.Lines().at(0), "PDB File: " + file.string());
    EXPECT_EQ(t.s.log.Lines().at(1), kSeparator);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, FirstModelAtoms(file));
    EXPECT_GT(t.s.Mol.BondCount, t.s.Mol.MaxAtmNum / 2);
    StringList raw;
    ASSERT_TRUE(LoadLines(file, raw));
    EXPECT_EQ(t.s.Load.RawFileLines.Lines(), raw);
    EXPECT_EQ(t.s.Set.PDB, file.parent_path().string());
    // A path of more than 45 characters is cut to its last 45, a shorter one is kept whole. size()
    // counts bytes, which equals characters for an ASCII path.
    EXPECT_EQ(t.s.Load.CaptionFileName.size(), std::min<size_t>(file.string().size(), 45));
    EXPECT_EQ(t.s.Load.MainCaption.rfind(std::string(ProgramTitle) + "     ", 0), 0u);
    EXPECT_EQ(t.s.Load.SaveFileName, file.string());
    for (auto name : kEditModeItems) EXPECT_FALSE(t.s.Menu.Checked(name)) << name;
    EXPECT_FALSE(t.s.Mol.EditModeActive);
    EXPECT_FALSE(t.s.Mol.HasStationaryPoint);
    EXPECT_EQ(t.s.Set.irest, "0");
    // A protein: the residue viewer is offered.
    EXPECT_TRUE(t.s.Menu.Enabled("HighlightPDBResidue"));
    EXPECT_TRUE(t.s.log.Contains("Residue Sequence Viewer : Enabled"));
    EXPECT_TRUE(t.s.log.Contains(std::string(87, '-')));
}

TEST(PdbLoad, TwoModelFixtureLoadsTheFirstModel) {
    PdbLoadSession t;
    t.Load(vxtest::TestData("pdb_two_models.pdb"));
    EXPECT_TRUE(t.s.log.Contains("*** MODEL record was found in PDB file ***"));
    EXPECT_TRUE(t.s.log.Contains("Model #1 is selected and displayed. "));
    EXPECT_TRUE(t.s.log.Contains("Other models are omitted for clarity."));
    EXPECT_FALSE(t.s.Mol.MultiModelFound);  // the extraction consumes the flag
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 5);  // four atoms and the TER dummy
    ASSERT_GE(t.s.Mol.AtomX.size(), 2u);
    EXPECT_DOUBLE_EQ(t.s.Mol.AtomX[1] - t.s.Mol.AtomX[0], 1.458);
    EXPECT_EQ(t.s.Mol.PdbRecordList.back(), "END");
}

TEST(PdbLoad, ACutEnsembleWhoseLastModelIsUnclosedLoadsModelOneOnly) {
    const fs::path file = vxtest::SharedData("bad/pdb-unterminated-last-model-merged.pdb");
    if (!fs::exists(file)) GTEST_SKIP() << "shared repro file absent: " << file;
    // The count is taken from the file without a session, so it is checked apart from the load
    // that follows and must agree with it: three records, where both models together would give
    // six.
    EXPECT_EQ(CountKeptAtomRecords(file), 3);
    PdbLoadSession t;
    t.Load(file);
    EXPECT_TRUE(t.s.log.Contains("Model #1 is selected and displayed. "));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);  // one water, not two merged
    EXPECT_DOUBLE_EQ(t.s.Mol.AtomX[0], 3.341);
    EXPECT_DOUBLE_EQ(t.s.Mol.AtomX[2], 2.864);
}

TEST(PdbLoad, RealMultiModelFileKeepsModelOne) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    PdbLoadSession t;
    const fs::path file = vxtest::SharedData("pdb/1LCD.pdb");
    t.Load(file);
    EXPECT_FALSE(t.s.Mol.MultiModelFound);  // the extraction consumes the flag
    EXPECT_EQ(t.s.Mol.MaxAtmNum, FirstModelAtoms(file));
}

TEST(PdbLoad, AtomRecordsWithoutTerLoadAsHetatm) {
    for (const char* name : {"pdb_ter_without_serial.pdb", "pdb_atom_without_ter.pdb"}) {
        PdbLoadSession t;
        t.Load(vxtest::TestData(name));
        EXPECT_TRUE(t.s.log.Contains("##### Invalid PDB #####")) << name;
        EXPECT_TRUE(t.s.log.Contains("But I try to load it by changing record type ATOM with HETATM.")) << name;
        for (const auto& l : t.s.Mol.PdbRecordList) EXPECT_FALSE(IsRecord(l, "ATOM  ")) << name;
        EXPECT_GE(t.s.Mol.MaxAtmNum, 4) << name;
    }
}

TEST(PdbLoad, MissingResidueRemarkIsReported) {
    PdbLoadSession t;
    t.Load(vxtest::TestData("pdb_remark465.pdb"));
    EXPECT_TRUE(t.s.log.Contains("There exist missing residues and atoms."));
    EXPECT_FALSE(t.s.Rebuild.MissingResidueWarning);  // reported once, then cleared
}

// Two loads with nothing to read. A name without a file ends the log with a warning and keeps the
// molecule; an empty name returns without a log line.
TEST(PdbLoad, MissingFileAndEmptyName) {
    PdbLoadSession t;
    t.Load(vxtest::TestData("pdb_two_models.pdb"));
    const std::string caption = t.s.Load.CaptionFileName;
    const int atoms = t.s.Mol.MaxAtmNum;
    const StringList text = t.s.Mol.PdbRecordList;

    const std::string mainCaption = t.s.Load.MainCaption;
    t.Load(t.home / "nothing-here.pdb");
    EXPECT_EQ(t.s.log.Lines().back(), "Warning: File does not exist. : New PDB");
    EXPECT_EQ(t.s.Load.MainCaption, mainCaption);
    EXPECT_EQ(t.s.Load.CaptionFileName, caption);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, atoms);
    EXPECT_EQ(t.s.Mol.PdbRecordList, text);

    // Counted after the missing file's warning, so the comparison below sees lines of the empty
    // load alone.
    const size_t lines = t.s.log.Count();
    t.Load("");
    EXPECT_EQ(t.s.log.Count(), lines);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, atoms);
}

// Everything a refused load must leave as it was.
struct PdbKept {
    // Held by value, so a later load that changes the session cannot change what it is compared
    // with.
    Molecule mol;
    CompressedText raw;
    std::string caption, captionPath, saveFile;
    bool saveEnabled;
    explicit PdbKept(const Session& s)
        : mol(s.Mol), raw(s.Load.RawFileLines), caption(s.Load.MainCaption), captionPath(s.Load.CaptionFileName),
          saveFile(s.Load.SaveFileName), saveEnabled(s.Menu.Enabled("Save")) {}
    void ExpectSame(const Session& s, const std::string& what) const {
        EXPECT_TRUE(s.Mol == mol) << what;
        // Compared again on its own because EXPECT_EQ prints the differing lines, while the check
        // above reports just false.
        EXPECT_EQ(s.Mol.PdbRecordList, mol.PdbRecordList) << what;
        EXPECT_EQ(s.Load.RawFileLines, raw) << what;
        EXPECT_EQ(s.Load.MainCaption, caption) << what;
        EXPECT_EQ(s.Load.CaptionFileName, captionPath) << what;
        EXPECT_EQ(s.Load.SaveFileName, saveFile) << what;
        EXPECT_EQ(s.Menu.Enabled("Save"), saveEnabled) << what;
    }
};

TEST(PdbLoad, RefusedFilesLeaveTheGoodModelAsItWas) {
    PdbLoadSession t;
    const fs::path good = CopyPdb(t.home, vxtest::TestData("pdb_two_models.pdb"), "good.pdb");
    t.Load(good);
    ASSERT_GT(t.s.Mol.MaxAtmNum, 0);
    // Set by hand before the snapshot, so that a refusal that disabled Save would show as a
    // change.
    t.s.Menu.SetEnabled("Save", true);
    const PdbKept kept(t.s);

    std::string garbage;
    // A repeatable byte pattern with values 0 to 250: it starts 13, 151, 38 and returns to 13
    // after 251 bytes, since each step adds 138 modulo 251. Zero bytes and line ends are therefore
    // among them. The largest product, 199999 * 7919, is about 1.58 billion and still fits a
    // 32-bit int.
    for (int i = 0; i < 200000; ++i) garbage.push_back(char((i * 7919 + 13) % 251));
    struct Case {
        const char* name;
        std::string text;
        std::string line;  // the worksheet line that says why
    } cases[] = {
        {"note.pdb", vxtest::ReadAll(vxtest::TestData("pdb_not_a_pdb.pdb")), "Warning: Loaded file is not a PDB file!"},
        {"garbage.pdb", garbage, "Warning: Loaded file is not a PDB file!"},
        {"letters.pdb", "HETATM    1  C   UNK     1       x.xxx   y.yyy   z.zzz\nEND\n", kPdbInvalidFormat},
        {"conect.pdb", "HETATM    1  C   UNK     1       0.000   0.000   0.000\nCONECT    1    x\n", kPdbInvalidFormat},
    };
    for (const auto& c : cases) {
        const fs::path file = t.home / c.name;
        vxtest::WriteText(file, c.text);
        const size_t mark = t.s.log.Count();
        t.Load(file);
        kept.ExpectSame(t.s, c.name);
        bool said = false;
        for (const auto& l : t.s.log.Since(mark)) said = said || l.rfind(c.line, 0) == 0;
        EXPECT_TRUE(said) << c.name;
        EXPECT_TRUE(t.s.log.Contains("The model on the screen was kept.")) << c.name;
        EXPECT_EQ(t.s.Set.PDB, t.home.str());  // the folder follows the file that exists
    }
}

// A file refused because an atom record does not read says which line and
// which field, besides the invalid-format line, and the model stays.
TEST(PdbLoad, AnUnreadableAtomRecordIsNamedByItsLineAndField) {
    PdbLoadSession t;
    t.Load(CopyPdb(t.home, vxtest::TestData("pdb_two_models.pdb"), "good.pdb"));
    ASSERT_GT(t.s.Mol.MaxAtmNum, 0);
    const PdbKept kept(t.s);
    const std::string het = "HETATM    1  C   UNK     1       0.000   0.000   0.000  1.00  0.00           C\n";
    // In the five-digit case residue 10000 fills columns 23-27 and pushes 12.104 to columns 34-39.
    // The X field (31-38) then holds "   12.10" and still reads as a number, so the first field to
    // fail is Y, with the stray 4 in front. In the cut case the Z field is "   0.0", which reads
    // as a number as well, so the record has to be refused for its length.
    struct Case {
        const char* name;
        std::string text;
        // The % stands for the file's path, which is put in once the case's file is named.
        std::string named;  // after "Warning: Line "
        // The five-digit file has no TER, so its load first goes through the change of ATOM to
        // HETATM and must still log those lines when it is refused; their order is not checked.
        std::vector<std::string> also;  // other lines the refusal keeps
    } cases[] = {
        // A five-digit residue number moves the rest of the line one column on.
        {"five-digit-residue.pdb",
         "ATOM      1  N   ALA A9999      11.104   6.134  -6.504  1.00  0.00           N\n"
         "ATOM      2  CA  ALA A9999      11.639   6.071  -5.147  1.00  0.00           C\n"
         "ATOM      3  N   ALA A10000      12.104   6.134  -6.504  1.00  0.00           N\n"
         "ATOM      4  CA  ALA A10000      12.639   6.071  -5.147  1.00  0.00           C\n"
         "END\n",
         "3 of %: the Y coordinate (columns 39-46) does not read as a number: \"4   6.13\".",
         {"ATOM records should be terminated by TER record.",
          "But I try to load it by changing record type ATOM with HETATM.", kPdbInvalidFormat + " (Invalid atom records)"}},
        {"letters.pdb", het + "HETATM    2  C   UNK     1       x.xxx   y.yyy   z.zzz\n",
         "2 of %: the X coordinate (columns 31-38) does not read as a number: \"   x.xxx\".", {}},
        {"cut.pdb", het + "HETATM    2  C   UNK     1       1.500   0.000   0.0",
         "2 of %: the atom record ends at column 52, before the end of its coordinates (column 54).", {}},
        // Lines of the later models are left out of the model, not of the count.
        {"models.pdb", "MODEL        1\n" + het + "ENDMDL\nMODEL        2\n" + het + "ENDMDL\n" +
                           "HETATM    2  C   UNK     1       1.500   0.000   z.zzz\n",
         "7 of %: the Z coordinate (columns 47-54) does not read as a number: \"   z.zzz\".", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = t.home / c.name;
        vxtest::WriteText(file, c.text);
        const size_t mark = t.s.log.Count();
        t.Load(file);
        kept.ExpectSame(t.s, c.name);
        std::string named = "Warning: Line " + c.named;
        named.replace(named.find('%'), 1, file.string());
        const auto said = t.s.log.Since(mark);
        const std::string text = JoinLines(said, "\n");
        // The whole line has to match, file line number included. For models.pdb that is 7: three
        // lines for each of the two models, then the bad record; counting without the second model
        // would give 4.
        EXPECT_NE(std::find(said.begin(), said.end(), named), said.end()) << text;
        for (const std::string& line : c.also) EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line;
        EXPECT_NE(std::find(said.begin(), said.end(), "The model on the screen was kept."), said.end()) << text;
    }
}

TEST(PdbLoad, UnreadableRecordsShowTheInvalidFormatMessage) {
    PdbLoadSession t;
    const fs::path bad = t.home / "bad.pdb";
    ASSERT_TRUE(SaveLines(bad, {"HETATM    1  C   UNK     1       x.xxx   y.yyy   z.zzz", "END"}));
    t.Load(bad);
    // Looks at the messages shown, not at the log, and wants the text exactly once, so a second
    // message for the same refusal fails the test too.
    int shown = 0;
    for (const auto& m : t.s.scripted().messages) shown += m == kPdbInvalidFormat ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 0);
    EXPECT_TRUE(t.s.Load.SaveFileName.empty());
}

TEST(PdbLoad, OversizedFileIsRefusedBeforeReading) {
    PdbLoadSession t;
    t.Load(vxtest::TestData("pdb_two_models.pdb"));
    const int atoms = t.s.Mol.MaxAtmNum;
    const fs::path huge = t.home / "huge.pdb";
    { std::ofstream(huge).put('x'); }
    // One byte over the limit is the smallest size that has to be refused. resize_file needs an
    // existing file, hence the single character written first.
    fs::resize_file(huge, kMaxPdbFileBytes + 1);  // sparse: no disk used
    const StringList text = t.s.Mol.PdbRecordList;
    t.Load(huge);
    EXPECT_EQ(t.s.log.Lines().back(), "Warning: File is too large to be loaded as a PDB file. : " + huge.string());
    EXPECT_EQ(t.s.Mol.MaxAtmNum, atoms);
    EXPECT_EQ(t.s.Mol.PdbRecordList, text);
}

TEST(PdbLoad, QuietReloadSkipsOnlyTheSeparator) {
    PdbLoadSession t;
    t.s.Rebuild.QuietReload = true;
    t.Load(vxtest::TestData("pdb_two_models.pdb"));
    EXPECT_FALSE(t.s.log.Contains(kSeparator));
    EXPECT_TRUE(t.s.log.Contains("*** MODEL record was found in PDB file ***"));
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 5);
}

TEST(LoadDispatch, ExtensionsAndRoads) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    PdbLoadSession t;
    const fs::path ent = vxtest::SharedData("pdb/pdb1gdr.ent");
    t.s.Load.CurrentFileName = ent.string();
    // SelectLoadEngine picks the reader from CurrentFileName; the count taken before it shows that
    // this road repaints the view as well.
    const int paints = t.s.RepaintCount;
    SelectLoadEngine(t.s);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, FirstModelAtoms(ent));
    EXPECT_GT(t.s.RepaintCount, paints);

    // Upper case loads; mixed case is of unknown type: ignored on the command
    // line, an empty view when dropped.
    const fs::path upper = CopyPdb(t.home, vxtest::SharedData("pdb/00T_ideal_het.pdb"), "LIG.PDB");
    CommandLineWakeUp(t.s, upper.string());
    EXPECT_EQ(t.s.Mol.MaxAtmNum, FirstModelAtoms(upper));
    const fs::path mixed = CopyPdb(t.home, upper, "lig.Pdb");
    CommandLineWakeUp(t.s, mixed.string());
    EXPECT_EQ(t.s.Mol.MaxAtmNum, FirstModelAtoms(upper));
    // The name is taken over although no file was loaded; the atom count above is still that of
    // LIG.PDB.
    EXPECT_EQ(t.s.Load.CurrentFileName, mixed.string());

    const size_t mark = t.s.log.Count();
    // Just the first dropped file is tried. The atom count cannot show that, since the second file
    // is the molecule already loaded; the exact list of new log lines does, as it names the first
    // file alone.
    WMDropFiles(t.s, {mixed.string(), upper.string(), ent.string()});
    EXPECT_EQ(t.s.Mol.MaxAtmNum, FirstModelAtoms(upper));
    EXPECT_EQ(t.s.Load.LastDropFolder, t.home.str());
    EXPECT_EQ(t.s.log.Since(mark), (std::vector<std::string>{std::string(85, '-'), mixed.string(),
                                                             "Warning: No reader for this type of file. : " +
                                                                 mixed.string(),
                                                             "The model on the screen was kept."}));

    WMDropFiles(t.s, {upper.string(), ent.string()});
    EXPECT_EQ(t.s.Mol.MaxAtmNum, FirstModelAtoms(upper));
    EXPECT_EQ(t.s.Load.CurrentFileName, upper.string());
}

TEST(LoadDispatch, LoadNewPdbFileStartsInTheLastPdbFolder) {
    PdbLoadSession t;
    // The start folder differs from the file's folder, so the later check of Set.PDB shows that
    // the load moved it to home.
    const fs::path dir = t.home / "PDB";
    fs::create_directories(dir);
    t.s.Set.PDB = dir.string();
    const fs::path file = CopyPdb(t.home, vxtest::TestData("pdb_two_models.pdb"), "two.pdb");
    // One answer for one dialog: the second and third calls of the command find none and count as
    // cancelled.
    t.s.scripted().fileNames.push_back(file.string());
    const CommandFn cmd = FindCommand("New1");
    ASSERT_NE(cmd, nullptr);
    cmd(t.s);
    EXPECT_EQ(t.s.scripted().dialogs.back(), "Load new PDB File|" + dir.string());
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 5);
    EXPECT_EQ(t.s.Set.PDB, t.home.str());

    // A cancelled dialog: the name becomes empty and nothing else changes.
    const size_t lines = t.s.log.Count();
    cmd(t.s);
    EXPECT_TRUE(t.s.Load.CurrentFileName.empty());
    EXPECT_EQ(t.s.log.Count(), lines);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 5);
    EXPECT_EQ(t.s.Load.SaveFileName, file.string());

    // A folder that no longer exists is not offered.
    t.s.Set.PDB = (t.home / "gone").string();
    cmd(t.s);
    EXPECT_EQ(t.s.scripted().dialogs.back(), "Load new PDB File|");
}

TEST(PdbLoad, NinetyThousandAtomsLoadQuickly) {
    vxtest::TempDir dir;
    const fs::path big = dir / "big.pdb";
    StringList lines;
    const char* names[] = {" N  ", " CA ", " C  ", " O  "};
    // Numbers atoms and TER records alike. The loop ends with residue 22489: 89956 atoms and 44
    // TER records, 90000 in all, so the count checked below is reached with the TER dummies
    // included.
    int serial = 0;
    for (int res = 1; serial < 90000; ++res) {
        for (int a = 0; a < 4; ++a) {
            ++serial;
            // Integer division lays the residues on a grid 3.8 apart, 40 by 40 to a layer. Residue
            // 1650 starts at x = 10 * 3.8, y = 1 * 3.8, z = 1 * 3.8, so no two residues share a
            // place.
            const double x = (res % 40) * 3.8 + a * 0.9, y = (res / 40 % 40) * 3.8, z = (res / 1600) * 3.8 + a * 0.3;
            // The remainders keep the numbers inside their fixed columns: residue 10000 is written
            // as 0, since a fifth digit would shift the coordinates.
            lines.push_back(Format("ATOM  %5d %4s GLY A%4d    %8.3f%8.3f%8.3f  1.00  0.00           %s",
                                   {serial % 100000, names[a], res % 10000, x, y, z, a == 0 ? "N" : a == 3 ? "O" : "C"}));
        }
        if (res % 500 == 0) lines.push_back(Format("TER   %5d      GLY A%4d", {++serial % 100000, res % 10000}));
    }
    lines.push_back("END");
    ASSERT_TRUE(SaveLines(big, lines));
    PdbLoadSession t;
    const auto start = std::chrono::steady_clock::now();
    t.Load(big);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(t.s.Mol.MaxAtmNum, 90000);
    // The time is recorded, not asserted: under a loaded machine and the
    // sanitizers it says nothing about the load (bench/bench_load measures it).
    RecordProperty("load_seconds", std::to_string(seconds));
}

TEST(PdbLoad, DistanceWarningWindowShowsThisLoadsFindingOnly) {
    PdbLoadSession t;
    vxtest::WriteText(t.home / "close.pdb",
                      "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\r\n"
                      "HETATM    2  O   HOH     2       0.100   0.000   0.000  1.00  0.00           O\r\n");
    vxtest::WriteText(t.home / "apart.pdb",
                      "HETATM    1  O   HOH     1       0.000   0.000   0.000  1.00  0.00           O\r\n"
                      "HETATM    2  O   HOH     2       3.000   0.000   0.000  1.00  0.00           O\r\n");
    // The oxygens are 0.1 apart here and 3.0 in the second file; both loads use one session, since
    // a warning left from the first is what the test looks for.
    t.Load(t.home / "close.pdb");
    EXPECT_TRUE(t.s.Rebuild.Form123.Visible);
    EXPECT_EQ(t.s.Rebuild.Form123.Label4, "1");
    EXPECT_EQ(t.s.Rebuild.Form123.Label5, "2");
    t.s.Rebuild.Form123.Visible = false;  // "O.K."
    t.Load(t.home / "apart.pdb");
    EXPECT_FALSE(t.s.Rebuild.Form123.Visible);  // no stale warning for the next molecule
}

// The file's text is kept compressed by a thread of its own after the load:
// the FMO deck's copy of it, a frame cache's copy or a refused load's set-aside
// taken the moment the load ends hold every line of a file of many slices.
TEST(PdbLoad, TheCopyOfTheFileIsWholeWhenTakenRightAfterTheLoad) {
    vxtest::TempDir dir;
    const fs::path file = dir / "large.pdb";
    std::string text;
    char line[96];
    for (int i = 0; i < 40000; ++i) {
        std::snprintf(line, sizeof line, "HETATM%5d  O   HOH W%4d    %8.3f%8.3f%8.3f  1.00  0.00           O\n",
                      i % 99999 + 1, i % 10000, 3.1 * (i % 40), 3.1 * (i / 40 % 40), 3.1 * (i / 1600));
        text += line;
    }
    text += "END\n";
    // The text is 40000 * 79 + 4 = 3160004 bytes, so this holds while SliceBytes is at most
    // 1053334; a larger slice needs more atoms here.
    ASSERT_GT(text.size(), 3 * CompressedText::SliceBytes);
    vxtest::WriteText(file, text);
    const StringList raw = SplitLines(text);
    // Each way gets a session and a load of its own, as the copy has to be taken before anything
    // else has touched RawFileLines.
    for (const char* how : {"copied", "read", "set aside"}) {
        PdbLoadSession t;
        t.Load(file);
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 40000) << how;
        if (std::string_view(how) == "copied") {
            const CompressedText copy = t.s.Load.RawFileLines;
            // EXPECT_TRUE instead of EXPECT_EQ, so a failure does not print 40000 lines.
            EXPECT_TRUE(copy.Lines() == raw) << how;
        } else if (std::string_view(how) == "read") {
            EXPECT_TRUE(t.s.Load.RawFileLines.Lines() == raw) << how;
        } else {
            // This load is refused, so the text of the large file has to come back whole from
            // where it was set aside.
            vxtest::WriteText(dir / "bad.pdb", "REMARK nothing to load\n");
            t.Load(dir / "bad.pdb");
            EXPECT_EQ(t.s.Mol.MaxAtmNum, 40000) << how;
            EXPECT_TRUE(t.s.Load.RawFileLines.Lines() == raw) << how;
        }
        EXPECT_TRUE(t.s.Load.RawFileLines.Stored()) << how;
    }
}
