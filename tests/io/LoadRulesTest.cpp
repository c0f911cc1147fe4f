/*
 * Checks how a file's extension and content choose its reader, and what the session keeps when no
 * model comes of it. RunLoadTable gets a small table and fake readers, and a row either calls its
 * reader at once or has the lines of Load.CurrentFileName tested to pick one. A fake reader logs
 * its name and copies the work lines to g_seen, so a test sees which reader ran and what it was
 * handed. Both roads, dispatch and command line, are run, because they differ in what they log.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "io/LoadRules.h"

using namespace vx;

namespace {

// Stand-in readers: each leaves its name in the log and keeps the work lines
// it was handed; none makes a model.
StringList g_seen;
// g_seen is shared by all the tests and keeps its lines until the next read, so clear it before a
// run that may call no reader.
void FakeRead(Session& s, const char* name) {
    s.log.Add(std::string("read:") + name);
    g_seen = s.Mol.WorkLines;
}
void FakePdb(Session& s) { FakeRead(s, "PDB"); }
void FakeGamess(Session& s) { FakeRead(s, "GAMESS"); }
void FakeGaussian(Session& s) { FakeRead(s, "Gaussian"); }
void FakeMopac(Session& s) { FakeRead(s, "MOPAC"); }
void FakeFFXYZ(Session& s) { FakeRead(s, "FFXYZ"); }
void FakeTinker(Session& s) { FakeRead(s, "Tinker"); }

// A row with a reader needs no look into the file; a null reader leaves the choice to the content
// test. Extensions are compared as written, so both cases are listed and ".Pdb" matches no row.
const LoadRow kRows[] = {
    {{".pdb", ".PDB", ".ent", ".ENT"}, &FakePdb, ContentTest::None},
    {{".out", ".OUT"}, nullptr, ContentTest::Output},
    {{".log", ".LOG"}, nullptr, ContentTest::OutputNoMopac},
    {{".xyz", ".XYZ"}, nullptr, ContentTest::Xyz},
};
// Filled by position: two readers swapped here would log each other's work under the wrong
// program.
const ContentLoaders kRulesAll{&FakeGamess, &FakeGaussian, &FakeMopac, &FakeFFXYZ, &FakeTinker};

// A session whose model holds three atoms, to see whether a dispatch emptied it.
struct RulesLoaded {
    Session s;
    RulesLoaded() {
        s.Mol.MaxAtmNum = 3;
        s.Mol.BondCount = 2;
    }
};

// The names of the readers that ran, in order: "read:PDB" gives "PDB". An empty result means that
// none was called.
std::vector<std::string> Reads(const Session& s) {
    std::vector<std::string> r;
    for (const auto& l : s.log.Lines())
        if (l.rfind("read:", 0) == 0) r.push_back(l.substr(5));
    return r;
}

StringList Numbered(size_t n) {
    StringList lines;
    for (size_t i = 0; i < n; ++i) lines.push_back(" line " + std::to_string(i + 1));
    return lines;
}

}  // namespace

TEST(LoadRules, ExtensionKeepsItsDotAndCase) {
    EXPECT_EQ(ExtensionOf("/a/b/c.PDB"), ".PDB");
    EXPECT_EQ(ExtensionOf("/a/b.d/c.Pdb"), ".Pdb");
    EXPECT_EQ(ExtensionOf("/a/b.d/noext"), "");
    EXPECT_EQ(ExtensionOf("x.mol2"), ".mol2");
}

// Where the flag is false, MOPAC lines are passed over: the same ten lines answer MOPAC from index
// 2 with it and GAMESS from index 4 without it. Within one line the order of the words doesn't
// matter, as GAMESS wins even behind Gaussian.
TEST(LoadRules, OutputProgramIsTheEarliestLineThatNamesOne) {
    {
        StringList l = Numbered(10);
        l[2] = " MOPAC2016 output";
        l[4] = " run by gaussian, not gamess";  // within a line GAMESS wins over Gaussian
        EXPECT_EQ(OutputProgramOf(l, true), "MOPAC");
        EXPECT_EQ(OutputProgramOf(l, false), "GAMESS");
    }
    {
        StringList l = Numbered(5);
        l[0] = "Entering Gaussian System ... see also GAMESS";
        EXPECT_EQ(OutputProgramOf(l, true), "GAMESS");
    }
    {
        StringList l = Numbered(40);
        l[31] = "GAMESS";  // the 32nd line is past the scan
        EXPECT_EQ(OutputProgramOf(l, true), "");
        l[30] = "gaussian";
        EXPECT_EQ(OutputProgramOf(l, true), "Gaussian");
    }
    {
        // Firefly's banner names it before the word GAMESS does.
        StringList l = Numbered(40);
        // Index 37 is past the 31 lines scanned, so the answer can come from the Firefly line
        // alone.
        l[8] = "          *      Firefly version 8.0.0, build number 7651      *";
        l[37] = "          *  PARTIALLY BASED ON  US GAMESS VERSION 6 JUN 1999, *";
        EXPECT_EQ(OutputProgramOf(l, true), "GAMESS");
    }
    EXPECT_EQ(OutputProgramOf({"MOPAC only"}, false), "");
    EXPECT_EQ(OutputProgramOf({}, true), "");
}

// A free-formatted last line is an element and three coordinates, while the other kind starts with
// the atom's number. A carriage return at the end does no harm, but a line with one field isn't
// enough.
TEST(LoadRules, XyzKindFromTheLastLine) {
    struct Case {
        const char* last;
        bool free;
    } cases[] = {
        {"C   0.000   1.250  -0.500", true},
        {"  O 1.0 2.0 3.0  \r", true},
        {"    12  H      0.100000    1.200000    0.300000     5    11    13", false},
        {"C\t0.000\t1.250\t-0.500", false},  // a tab does not separate fields
        {"", false},
        {"C", false},
        {"C    ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsFreeFormattedXyz({"3", "title", c.last}), c.free) << c.last;
    EXPECT_FALSE(IsFreeFormattedXyz({}));
    // Trailing empty lines are not the last line.
    EXPECT_TRUE(IsFreeFormattedXyz({"1", "", "C 0.0 0.0 0.0", "", "  \t", ""}));
}

TEST(LoadRules, ExtensionTableIsCaseExact) {
    struct Case {
        const char* ext;
        bool pdb;
    } cases[] = {{".pdb", true}, {".PDB", true}, {".ent", true}, {".ENT", true}, {".Pdb", false}, {".txt", false}, {"", false}};
    // No file is named here: the ".pdb" row calls its reader without opening anything, and an
    // unknown type is turned away by its extension.
    for (const auto& c : cases) {
        RulesLoaded d;
        RunLoadTable(d.s, c.ext, kRows, kRulesAll, LoadRoad::Dispatch);
        EXPECT_EQ(Reads(d.s), c.pdb ? std::vector<std::string>{"PDB"} : std::vector<std::string>{}) << c.ext;
        // An unknown type keeps the model and says so on the dispatch road ...
        EXPECT_EQ(d.s.Mol.MaxAtmNum, 3) << c.ext;
        EXPECT_EQ(d.s.log.Contains("The model on the screen was kept."), !c.pdb) << c.ext;

        // ... and is ignored on the command line.
        RulesLoaded cl;
        RunLoadTable(cl.s, c.ext, kRows, kRulesAll, LoadRoad::CommandLine);
        EXPECT_EQ(cl.s.Mol.MaxAtmNum, 3) << c.ext;
        EXPECT_EQ(cl.s.Mol.BondCount, 2) << c.ext;
    }
}

// a.out and b.log both name MOPAC, but the ".log" rows leave MOPAC out, so b.log reaches no
// reader. In f.XYZ the last line starts with an atom number, which makes it a Tinker file.
TEST(LoadRules, ContentTestsChooseTheReader) {
    vxtest::TempDir dir;
    struct Case {
        const char* name;
        StringList lines;
        std::vector<std::string> reads;
    } cases[] = {
        {"a.out", {"x", "x", " MOPAC 7", "x", "Gaussian"}, {"MOPAC"}},
        {"b.log", {"x", " MOPAC 7"}, {}},
        {"c.LOG", {" Gaussian 16"}, {"Gaussian"}},
        {"d.OUT", {"GAMESS VERSION"}, {"GAMESS"}},
        {"e.xyz", {"2", "", "H 0.0 0.0 0.0", "H 0.74 0.0 0.0"}, {"FFXYZ"}},
        {"f.XYZ", {"2 water", "   1  O   0.0 0.0 0.0  1  2", "   2  H   0.9 0.0 0.0  5  1"}, {"Tinker"}},
    };
    for (const auto& c : cases) {
        RulesLoaded d;
        d.s.Mol.WorkLines = {"the model's own"};
        g_seen.clear();
        d.s.Load.CurrentFileName = (dir / c.name).string();
        ASSERT_TRUE(SaveLines(d.s.Load.CurrentFileName, c.lines));
        RunLoadTable(d.s, ExtensionOf(d.s.Load.CurrentFileName), kRows, kRulesAll, LoadRoad::Dispatch);
        EXPECT_EQ(Reads(d.s), c.reads) << c.name;
        // The reader is handed the lines in the work list; as it made no
        // model, the list is the model's own again.
        if (!c.reads.empty()) {
            EXPECT_EQ(g_seen, c.lines) << c.name;
        }
        EXPECT_EQ(d.s.Mol.WorkLines, StringList{"the model's own"}) << c.name;
        EXPECT_EQ(d.s.Mol.MaxAtmNum, 3) << c.name;           // nothing here emptied the model
    }
}

// The whole log is compared, so the order counts: the kind is announced before the reader runs,
// and the command line puts an empty line between the two.
TEST(LoadRules, XyzKindLineAndTheCommandLinesEmptyLine) {
    vxtest::TempDir dir;
    RulesLoaded d;
    d.s.Load.CurrentFileName = (dir / "w.xyz").string();
    ASSERT_TRUE(SaveLines(d.s.Load.CurrentFileName, {"1", "", "O 0.0 0.0 0.0"}));
    RunLoadTable(d.s, ".xyz", kRows, kRulesAll, LoadRoad::Dispatch);
    EXPECT_EQ(d.s.log.Lines(), (std::vector<std::string>{"Loading XYZ file is a free-formatted/Weblab XYZ", "read:FFXYZ"}));

    RulesLoaded cl;
    cl.s.Load.CurrentFileName = d.s.Load.CurrentFileName;
    RunLoadTable(cl.s, ".xyz", kRows, kRulesAll, LoadRoad::CommandLine);
    EXPECT_EQ(cl.s.log.Lines(),
              (std::vector<std::string>{"Loading XYZ file is a free-formatted/Weblab XYZ", "", "read:FFXYZ"}));
}

// ContentLoaders{} holds null pointers. The text is recognised as GAMESS, yet with no reader to
// call the file is treated as an unknown type.
TEST(LoadRules, ReaderNotBuiltCountsAsUnknownTypeAndKeepsTheModel) {
    vxtest::TempDir dir;
    RulesLoaded d;
    d.s.Load.CurrentFileName = (dir / "g.out").string();
    ASSERT_TRUE(SaveLines(d.s.Load.CurrentFileName, {" GAMESS"}));
    RunLoadTable(d.s, ".out", kRows, ContentLoaders{}, LoadRoad::Dispatch);
    EXPECT_EQ(d.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(d.s.Mol.BondCount, 2);
    EXPECT_TRUE(d.s.log.Contains("Warning: No reader for this type of file. : " + d.s.Load.CurrentFileName));

    RulesLoaded cl;
    cl.s.Load.CurrentFileName = d.s.Load.CurrentFileName;
    RunLoadTable(cl.s, ".out", kRows, ContentLoaders{}, LoadRoad::CommandLine);
    EXPECT_EQ(cl.s.Mol.MaxAtmNum, 3);
}

TEST(LoadRules, UnreadableContentFileIsReportedAndLoadsNothing) {
    vxtest::TempDir dir;
    for (const char* name : {"missing.out", "missing.xyz"}) {
        RulesLoaded d;
        d.s.Load.CurrentFileName = (dir / name).string();
        RunLoadTable(d.s, ExtensionOf(d.s.Load.CurrentFileName), kRows, kRulesAll, LoadRoad::Dispatch);
        EXPECT_TRUE(Reads(d.s).empty());
        EXPECT_TRUE(d.s.log.Contains("Cannot open file \"" + d.s.Load.CurrentFileName + "\"."));
        EXPECT_EQ(d.s.Mol.MaxAtmNum, 3);
    }
    // An empty XYZ file has no last line to test: reported, nothing loaded.
    RulesLoaded e;
    e.s.Load.CurrentFileName = (dir / "empty.xyz").string();
    // A file of blank lines counts as empty too. The log is cleared each round, so the warning has
    // to come from that round's load.
    for (const StringList& lines : {StringList{}, StringList{"", "  "}}) {
        e.s.log.Clear();
        ASSERT_TRUE(SaveLines(e.s.Load.CurrentFileName, lines));
        RunLoadTable(e.s, ".xyz", kRows, kRulesAll, LoadRoad::Dispatch);
        EXPECT_TRUE(Reads(e.s).empty());
        EXPECT_TRUE(e.s.log.Contains("Warning: Loaded XYZ file is empty."));
    }
}
