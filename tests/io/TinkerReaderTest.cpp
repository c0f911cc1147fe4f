// TINKER geometries: the line converter, Tinker XYZ files (small fixtures and
// the real files in ../shared/data against Open Babel's Tinker reader) and the
// output of a TINKER job in a temporary TINKER folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <cstring>

#include "OpenBabelCounts.h"
#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "io/LoadDispatch.h"
#include "io/TinkerReader.h"
#include "io/XyzReader.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// An atom line in the TINKER layout: serial, name, coordinates, then the type
// and partners as six-column fields.
std::string TinkerAtomLine(int serial, const std::string& name, double x, double y, double z, const std::string& rest = "") {
    std::string line = FormatInt(serial, 6);
    // Names of up to three letters fill five columns: "O" becomes two blanks, the letter and two
    // blanks, "CT1" two blanks and the name. The min keeps the unsigned subtraction from wrapping
    // on longer names, which would push the coordinates to the right.
    line += name.size() == 3 ? std::string(2, ' ') + name : std::string(3 - std::min<size_t>(name.size(), 3), ' ') + name + "  ";
    // With a name of up to three letters the coordinates start at column 11, counted from 0, and
    // `rest` at 11 + 3 * 12 = 47.
    line += FormatFixed(x, 12, 6) + FormatFixed(y, 12, 6) + FormatFixed(z, 12, 6);
    return line + rest;
}

std::string Fields(std::initializer_list<const char*> fields) {
    std::string out;
    // An empty string gives six blanks, which is how a test leaves a hole between partners. Text
    // longer than six characters is added whole and shifts what follows.
    for (const char* f : fields) out += std::string(6 - std::min<size_t>(6, strlen(f)), ' ') + f;
    return out;
}

const char* kPolymerLine = "*** Tinker XYZ for polypeptide and polynucleotide ***";

// `home` must stay declared before `s`: the session is built from its path, and members are
// destroyed in reverse order, so the folder outlives the session. Each LoadText overwrites the
// same t.xyz and loads into the same session, which lets a test check what a second load does to
// the first model.
struct TinkerSession {
    vxtest::TempDir home;
    Session s{home.path()};
    void LoadText(const std::string& text) {
        vxtest::WriteText(home / "t.xyz", text);
        // LoadTinker takes no path; it reads the file named here, so this has to be set before the
        // call.
        s.Load.CurrentFileName = (home / "t.xyz").string();
        LoadTinker(s);
    }
};

}  // namespace

TEST(TinkerConverter, NamesBondsAndHeader) {
    struct Case {
        const char* what;
        StringList lines;
        // When true, names reach the elements unchanged: "CA" and "HC" stay as they are instead of
        // becoming C and H.
        bool jobFailed;
        std::vector<std::string> elements;
        // The first field after the coordinates is the atom type, not a partner: 1, 2, 3 means
        // type 1 with partners 2 and 3. A blank field ends the list, so in that case atom 1 loses
        // partner 3 even though atom 3 still names atom 1. An atom without partners keeps a bare
        // CONECT line.
        StringList conect;
        // True for the cases with a CA or HC name. The rule then covers the whole file: beside HC
        // even "Cl" is read as carbon, while without such a name it stays chlorine.
        bool polymerLine;
    } cases[] = {
        {"water OW/HW",
         {"     3  Water", TinkerAtomLine(1, "OW", 0, 0, 0, Fields({"1", "2", "3"})), TinkerAtomLine(2, "HW", 0.9, 0, 0, Fields({"2", "1"})),
          TinkerAtomLine(3, "HW", -0.3, 0.9, 0, Fields({"2", "1"}))},
         false, {"O", "H", "H"}, {"CONECT    1    2    3", "CONECT    2    1", "CONECT    3    1"}, false},
        {"CA under the polymer rule",
         {"     3  Gly", TinkerAtomLine(1, "N", 0, 0, 0, Fields({"1", "2"})), TinkerAtomLine(2, "CA", 1.4, 0, 0, Fields({"2", "1", "3"})),
          TinkerAtomLine(3, "HA", 1.8, 1, 0, Fields({"3", "2"}))},
         false, {"N", "C", "H"}, {"CONECT    1    2", "CONECT    2    1    3", "CONECT    3    2"}, true},
        {"HC makes Cl carbon",
         {"     2  x", TinkerAtomLine(1, "Cl", 0, 0, 0, Fields({"1"})), TinkerAtomLine(2, "HC", 1, 0, 0, Fields({"2"}))},
         false, {"C", "H"}, {"CONECT    1", "CONECT    2"}, true},
        {"Cl kept without a polymer name",
         {"     3  x", TinkerAtomLine(1, "C", 0, 0, 0, Fields({"1", "2"})), TinkerAtomLine(2, "Cl", 1.8, 0, 0, Fields({"2", "1"})),
          TinkerAtomLine(3, "N+", 0, 2, 0, Fields({"3"}))},
         false, {"C", "Cl", "N"}, {"CONECT    1    2", "CONECT    2    1", "CONECT    3"}, false},
        {"job failed: names as written",
         {"     2  x", TinkerAtomLine(1, "CA", 0, 0, 0, Fields({"1", "2"})), TinkerAtomLine(2, "HC", 1, 0, 0, Fields({"2", "1"}))},
         true, {"CA", "HC"}, {"CONECT    1    2", "CONECT    2    1"}, false},
        {"blank field between partners",
         {"     3  x", TinkerAtomLine(1, "C", 0, 0, 0, Fields({"1", "2", "", "3"})), TinkerAtomLine(2, "H", 1, 0, 0, Fields({"2", "1"})),
          TinkerAtomLine(3, "H", -1, 0, 0, Fields({"2", "1"}))},
         false, {"C", "H", "H"}, {"CONECT    1    2", "CONECT    2    1", "CONECT    3    1"}, false},
        {"header passing as an atom",
         {TinkerAtomLine(1, "O", 5, 5, 5), TinkerAtomLine(1, "S+", 0, 0, 0, Fields({"3"}))}, false, {"S"}, {"CONECT    1"}, false},
    };
    for (const auto& c : cases) {
        const ImportResult r = ConvertTinkerLines(c.lines, c.jobFailed, false, "f.xyz");
        ASSERT_EQ(r.Outcome, ImportOutcome::Converted) << c.what;
        EXPECT_EQ(r.Structure.Element, c.elements) << c.what;
        EXPECT_EQ(r.Structure.ConectLines, c.conect) << c.what;
        // The polymer rule adds two notes, its message and an empty line, behind the lead line.
        const StringList notes = c.polymerLine ? StringList{"parsing Tinker XYZ ...", kPolymerLine, ""}
                                               : StringList{"parsing Tinker XYZ ..."};
        EXPECT_EQ(r.Notes, notes) << c.what;
        // HETATM lines first, serial = position, then the CONECT lines.
        ASSERT_EQ(r.Structure.Records.size(), 2 * c.elements.size()) << c.what;
        EXPECT_EQ(r.Structure.Records[0].substr(0, 11), "HETATM    1") << c.what;
        // With n atoms the records 0 to n - 1 are HETATM lines, so index n is the first CONECT
        // line.
        EXPECT_EQ(r.Structure.Records[c.elements.size()], c.conect[0]) << c.what;
    }
    // The x coordinate at full "%8.3f" columns.
    const ImportResult w = ConvertTinkerLines(cases[0].lines, false, false, "f.xyz");
    EXPECT_EQ(w.Structure.Records[1], "HETATM    2  H                   0.900   0.000   0.000");
}

TEST(TinkerConverter, BadPartnersAndCoordinates) {
    // A partner beyond the atoms is dropped with a line; the rest stays.
    const StringList outside{"     2  x", TinkerAtomLine(1, "C", 0, 0, 0, Fields({"1", "2", "7"})), TinkerAtomLine(2, "C", 1.5, 0, 0, Fields({"1", "1"}))};
    const ImportResult r = ConvertTinkerLines(outside, false, false, "f.xyz");
    ASSERT_EQ(r.Outcome, ImportOutcome::Converted);
    // Of the fields 1, 2, 7 the first is the type; partner 2 stays and 7 goes, as there are two
    // atoms.
    EXPECT_EQ(r.Structure.ConectLines, (StringList{"CONECT    1    2", "CONECT    2    1"}));
    ASSERT_EQ(r.Notes.size(), 2u);
    EXPECT_EQ(r.Notes[1], "Warning: A bond to an atom that does not exist was dropped. : " + outside[1]);
    // A partner or coordinate that is no number: nothing is kept, the line is named.
    for (const std::string& bad : StringList{TinkerAtomLine(2, "C", 1.5, 0, 0, Fields({"1", "x1"})),
                                   std::string("     2  C      1.500000    abc         0.000000     1     1")}) {
        const ImportResult b = ConvertTinkerLines({"     2  x", outside[1], bad}, false, false, "f.xyz");
        EXPECT_EQ(b.Outcome, ImportOutcome::Invalid) << bad;
        ASSERT_FALSE(b.Notes.empty());
        // rfind with position 0 can match at the start alone, so this tests for a prefix; the
        // reason after the colon is left open because it differs between the two inputs.
        EXPECT_EQ(b.Notes.back().rfind("Warning: Line 3 of f.xyz: ", 0), 0u) << b.Notes.back();
    }
    // The bulk model's lead line.
    EXPECT_EQ(ConvertTinkerLines(outside, false, true, "f").Notes[0], "parsing BulkModel in WinGamess/SIMOMM ...");
}

TEST(TinkerXyz, FreeFormatLinesAndAcceptance) {
    struct Case {
        const char* what;
        std::string text;
        int atoms;  // -1: refused
        // A bond counts once although both atoms name it: the water has four partner entries and
        // two bonds. Partners are positions in the file, not serials, so 11 and 12 in a file of
        // two atoms point nowhere and leave no bond.
        int bonds;
    } cases[] = {
        {"free format, trailing empty line", "3 Water\n1 O 0 0 0 1 2 3\n2 H 0.95 0 0 2 1\n3 H -0.3 0.9 0 2 1\n\n", 3, 2},
        {"ions without partners", "3 ions\n1 Na+ 0 0 0 1\n2 Cl- 2.8 0 0 2\n3 Na+ 5.6 0 0 1\n", 3, 0},
        {"no title, first serial 11", "2\n11 O 0 0 0 1 12\n12 H 0.95 0 0 2 11\n", 2, 0},
        {"second frame not read", "2 a\n1 O 0 0 0 1 2\n2 H 0.95 0 0 2 1\n2 a\n1 O 0 0 0 1 2\n2 H 0.9 0 0 2 1\n", 2, 1},
        {"tabs are no separators", "2 a\n1\tO\t0\t0\t0\n2\tH\t1\t0\t0\n", -1, 0},
        {"box line after the header", "2 a\n20.0 20.0 20.0 90.0 90.0 90.0\n1 O 0 0 0 1 2\n2 H 0.95 0 0 2 1\n", 2, 1},
        {"five numbers are no box line", "2 a\n20.0 20.0 20.0 90.0 90.0\n1 O 0 0 0 1 2\n2 H 0.95 0 0 2 1\n", -1, 0},
    };
    for (const auto& c : cases) {
        // A new session for each case, so that 0 atoms after a refusal cannot be hidden by the
        // model of the case before.
        TinkerSession t;
        t.LoadText(c.text);
        if (c.atoms < 0) {
            // A refusal writes both messages, whatever the reason was.
            EXPECT_TRUE(t.s.log.Contains(kTinkerRefusal)) << c.what;
            EXPECT_TRUE(t.s.log.Contains(kTinkerNoData)) << c.what;
            EXPECT_EQ(t.s.Mol.MaxAtmNum, 0) << c.what;
        } else {
            EXPECT_EQ(t.s.Mol.MaxAtmNum, c.atoms) << c.what;
            EXPECT_EQ(t.s.Mol.BondCount, c.bonds) << c.what;
        }
    }
}

TEST(TinkerXyz, NormalisedLayout) {
    StringList lines;
    const ImportResult r =
        NormaliseTinkerXyz("  2   Two atoms  \n 1  CT1  1.5 -2.25 3 24 2\n2 H 0 0 0 5 1", "f.xyz", lines);
    EXPECT_EQ(r.Outcome, ImportOutcome::Converted);
    // The title is trimmed, and the free-format fields move into the fixed columns that
    // TinkerAtomLine builds: six for the serial, five for the name, twelve with six decimals for a
    // coordinate, six for the type and for a partner. In the first atom 24 is the type and 2 the
    // partner.
    EXPECT_EQ(lines, (StringList{"     2  Two atoms", "     1  CT1    1.500000   -2.250000    3.000000    24     2",
                                 "     2  H      0.000000    0.000000    0.000000     5     1"}));
}

TEST(TinkerXyz, LoadsAndKeepsThePreviousModelOnBadInput) {
    TinkerSession t;
    // Switched on first, since the load is expected to turn it off and say so in the log.
    t.s.Menu.SetChecked("AutoCentering", true);
    t.LoadText("3 Water\n1 O 0 0 0 1 2 3\n2 H 0.95 0 0 2 1\n3 H -0.3 0.9 0 2 1\n");
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    EXPECT_TRUE(t.s.log.Contains("*** Auto Centering : OFF ***"));
    EXPECT_FALSE(t.s.Menu.Checked("AutoCentering"));
    EXPECT_FALSE(t.s.Menu.Enabled("Save"));
    // An imported geometry has no file to save back to: the name is empty and Save is disabled.
    EXPECT_EQ(t.s.Load.SaveFileName, "");
    const StringList before = t.s.Mol.AtomRecordList;
    const std::string caption = t.s.Load.MainCaption;
    // One problem per text: a count that is no number, a name of four letters where the layout has
    // room for three, a coordinate that needs 13 characters with six decimals (123456.000000) in a
    // field of 12, a type of seven digits in a field of six, and a partner with a letter in it.
    struct Bad {
        const char* text;
        const char* line;  // start of the worksheet line naming the problem
    } bad[] = {
        {"x Water\n1 O 0 0 0\n", "Warning: Line 1 of "},
        {"2 a\n1 O 0 0 0 1 2\n2 HBX1 1 0 0 2 1\n", "Warning: Line 3 of "},
        {"2 a\n1 O 0 0 0 1 2\n2 H 123456.0 0 0 2 1\n", "Warning: Line 3 of "},
        {"2 a\n1 O 0 0 0 1 2\n2 H 1 0 0 1234567 1\n", "Warning: Line 3 of "},
        {"2 a\n1 O 0 0 0 1 2x\n2 H 1 0 0 2 1\n", "Warning: Line 2 of "},
    };
    for (const auto& b : bad) {
        t.s.log.Clear();
        t.LoadText(b.text);
        bool named = false;
        for (const auto& l : t.s.log.Lines()) named = named || l.rfind(b.line, 0) == 0;
        EXPECT_TRUE(named) << b.text;
        // The model and caption of the water loaded first must survive, so the input has to be
        // checked in full before anything in the session is replaced.
        EXPECT_EQ(t.s.Mol.AtomRecordList, before) << b.text;
        EXPECT_EQ(t.s.Load.MainCaption, caption) << b.text;
    }
}

// A file cut inside its last atom line (a job that died mid-write) ends
// before that line's atom type, or (without a line break) in a bonded atom
// that does not name the last atom back ("11" cut to "1"): refused with the
// line on every road; a line without partners, a last line without a line
// break, and a line break after a bonded atom that does not name its atom
// back, are sound.
TEST(TinkerXyz, AFileCutInsideItsLastAtomLineIsRefused) {
    // No line break at the end, on purpose: the cuts below are made from the end of this text. The
    // last hydrogen's partner 1 names atom 3 back, so the uncut text is sound.
    const std::string water = "3 Water\n1 O 0.000000 0.000000 0.117300 1 2 3\n2 H 0.000000 0.757200 -0.469200 2 1\n"
                              "3 H 0.000000 -0.757200 -0.469200 2 1";
    // A chain of twelve carbons, each bonded to the atoms before and after it.
    std::string chain = "12 chain\n";
    // Type 1 comes first, then the neighbours: atom 5 gets "1 4 6", atom 1 gets "1 2" and atom 12
    // gets "1 11", without a line break.
    for (int i = 1; i <= 12; ++i)
        chain += std::to_string(i) + " C " + std::to_string(1.5 * i) + " 0 0 1" + (i > 1 ? " " + std::to_string(i - 1) : "") +
                 (i < 12 ? " " + std::to_string(i + 1) + "\n" : "");
    // The cut below removes one character, so the last partner must have two digits: "11" becomes
    // "1", which is still a valid atom number. It can be noticed because atom 1 lists just atom 2
    // and not atom 12.
    ASSERT_TRUE(chain.ends_with(" 11"));
    const std::string noType = "the atom line ends before its atom type.";
    struct Case {
        const char* what;
        std::string text;
        int line;  // the line refused; 0: loads
        std::string says;
    } cases[] = {
        {"cut inside the last Z", water.substr(0, water.rfind("469200")), 4, noType},
        {"cut after the last Z", water.substr(0, water.rfind(" 2 1")), 4, noType},
        {"no type in the middle", "2 a\n1 O 0 0 0\n2 H 0.95 0 0 2 1\n", 2, noType},
        {"cut inside the last bonded atom", chain.substr(0, chain.size() - 1), 13,
         "the last bonded atom \"1\" does not name atom 12 back: the file ends inside that number."},
        {"sound without a line break", water, 0, ""},
        {"sound without partners", "2 ions\n1 Na+ 0 0 0 1\n2 Cl- 2.8 0 0 2", 0, ""},
        {"the last bonded atom whole", chain, 0, ""},
        {"a line break after a bonded atom that does not name its atom back", chain.substr(0, chain.size() - 1) + "\n", 0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TinkerSession t;
        // Gives the session a model to lose: a refused text must leave these records in place, and
        // a sound one must replace them.
        t.LoadText("3 Water\n1 O 0 0 0 1 2 3\n2 H 0.95 0 0 2 1\n3 H -0.3 0.9 0 2 1\n");
        const StringList before = t.s.Mol.AtomRecordList;
        t.LoadText(c.text);
        if (c.line == 0) {
            // Inequality is enough, since none of the sound texts has the same atoms and
            // coordinates as the water loaded first.
            EXPECT_NE(t.s.Mol.AtomRecordList, before);
            continue;
        }
        // The whole message is compared, path and reason included, because the same line could
        // also be refused for another reason.
        EXPECT_TRUE(t.s.log.Contains("Warning: Line " + std::to_string(c.line) + " of " + (t.home / "t.xyz").string() +
                                     ": " + c.says))
            << JoinLines(t.s.log.Lines(), "\n");
        EXPECT_EQ(t.s.Mol.AtomRecordList, before);
    }
    // The job's own output, cut inside its last line.
    const std::string job = "     2  Water\n" + TinkerAtomLine(1, "O", 0, 0, 0, Fields({"1", "2"})) + "\n" +
                            TinkerAtomLine(2, "H", 0.95, 0, -0.4692, Fields({"2", "1"}));
    // The uncut pass shows that the job output is sound without a final line break. The cut pass
    // ends the text at the "4692" of the last z, leaving "-0." with no type behind it.
    for (const bool cut : {false, true}) {
        vxtest::TempDir dir;
        Session s{dir.path()};
        s.Set.TinkerBase = (dir / "tinker").string();
        const fs::path jobs = dir / "Jobs" / "TINKER";
        fs::create_directories(jobs);
        vxtest::WriteText(jobs / "Vexil.xyz", cut ? job.substr(0, job.rfind("4692")) : job);
        ParseTinkerOutput(s);
        // The session is new in both passes, so a refused file leaves 0 atoms.
        EXPECT_EQ(s.Mol.MaxAtmNum, cut ? 0 : 2) << cut;
        EXPECT_EQ(s.log.Contains("Warning: Line 3 of " + (jobs / "Vexil.xyz").string() +
                                 ": the atom line ends before its atom type."),
                  cut);
    }
}

TEST(TinkerXyz, MenuItemAndDispatch) {
    TinkerSession t;
    t.s.Set.TinkerBase = (t.home / "tinker").string();
    vxtest::WriteText(t.home / "w.xyz", "3 Water\n1 O 0 0 0 1 2 3\n2 H 0.95 0 0 2 1\n3 H -0.3 0.9 0 2 1\n");
    // The scripted dialog answers with this path, so it has to be queued before the click handler
    // runs.
    t.s.scripted().fileNames.push_back((t.home / "w.xyz").string());
    LoadNewTinkerXYZClick(t.s);
    // A recorded dialog is its title and its start folder joined by "|"; the folder offered is the
    // TINKER base folder.
    EXPECT_EQ(t.s.scripted().dialogs.back(), "Load new Tinker (*.xyz) File|" + t.s.Set.TinkerBase);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
    // A dropped Tinker XYZ reaches this reader.
    Session d{t.home.path()};
    // Both kinds of file end in .xyz, so the drop handler has to tell them apart by content. A
    // second session makes sure that the counts come from the drop and not from the menu load.
    WMDropFiles(d, {(t.home / "w.xyz").string()});
    EXPECT_TRUE(d.log.Contains("Loading XYZ file is a Tinker XYZ"));
    EXPECT_EQ(d.Mol.MaxAtmNum, 3);
    EXPECT_EQ(d.Mol.BondCount, 2);
}

TEST(TinkerXyz, CountsAgreeWithOpenBabel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string obabel = FindExecutable("obabel");
    if (obabel.empty()) GTEST_SKIP() << "Open Babel (obabel) is not installed: scripts/setup installs it";
    vxtest::TempDir dir;
    for (const char* file : {"tinker/aniline.xyz", "tinker/bdna.xyz", "tinker/crambin.xyz", "tinker/ubiquitin.xyz",
                             "tinker/water.xyz", "tinker/test.txyz", "tinker/test.arc", "tinker/nacl.xyz"}) {
        const fs::path path = vxtest::SharedData(file);
        Session s{dir.path()};
        s.Load.CurrentFileName = path.string();
        LoadTinker(s);
        // The format is given explicitly because Open Babel goes by the file ending and would read
        // .xyz as a plain XYZ file.
        const vxtest::ObCounts ob = vxtest::OpenBabelCounts(obabel, dir, path, {"-itxyz"});
        // A negative count means that Open Babel gave no result. The ASSERT ends the test there,
        // before the two counts are compared with it.
        ASSERT_GE(ob.atoms, 0) << "Open Babel could not read " << file;
        EXPECT_EQ(s.Mol.MaxAtmNum, ob.atoms) << file;
        EXPECT_EQ(s.Mol.BondCount, ob.bonds) << file;
    }
    // The protein: its elements by the polymer rule.
    Session s{dir.path()};
    WMDropFiles(s, {vxtest::SharedData("tinker/crambin.xyz").string()});
    std::set<std::string> elements(s.Mol.AtomElement.begin(), s.Mol.AtomElement.end());
    // The set must match exactly, so an atom name taken over as an element, such as CA, would show
    // up as an extra entry and fail.
    EXPECT_EQ(elements, (std::set<std::string>{"C", "H", "N", "O", "S"}));
    EXPECT_GT(s.Mol.BondCount, 600);
    // Files with a periodic box line after the header: the box line is
    // skipped and every atom of the first frame read.
    for (const auto& [file, atoms] : {std::pair{"tinker/adipic.xyz", 1080}, std::pair{"tinker/new_hexane.arc", 6}}) {
        // This session still holds the log and model of the protein, so the log is emptied before
        // the check for a refusal. The expected atom counts differ from one file to the next, so a
        // model left over would be noticed.
        s.log.Clear();
        s.Load.CurrentFileName = vxtest::SharedData(file).string();
        LoadTinker(s);
        EXPECT_FALSE(s.log.Contains(kTinkerRefusal)) << file;
        EXPECT_EQ(s.Mol.MaxAtmNum, atoms) << file;
    }
}

TEST(TinkerJobOutput, ReadFromTheTinkerJobFolder) {
    const std::string good = "     3  Water\n" + TinkerAtomLine(1, "O", 0, 0, 0, Fields({"1", "2", "3"})) + "\n" +
                             TinkerAtomLine(2, "H", 0.95, 0, 0, Fields({"2", "1"})) + "\n" +
                             TinkerAtomLine(3, "H", -0.3, 0.9, 0, Fields({"2", "1"})) + "\n";
    struct Case {
        const char* what;
        std::string text;  // empty: no output
        // Set on the session before the output is read. It decides whether a loaded model can be
        // saved and whether a missing output is followed by the list of possible reasons.
        bool jobFailed;
        int atoms;
        // When true, Save is enabled and the save name is the job's own output file; otherwise
        // Save is off and the name empty.
        bool save;
    } cases[] = {
        {"accepted after a builder", good, false, 3, false},
        {"accepted after an MM3 job", good, true, 3, true},
        {"shifted by one column", "     3  Water\n " + TinkerAtomLine(1, "O", 0, 0, 0, Fields({"1", "2", "3"})) + "\n", false, 0, false},
        {"missing", "", false, 0, false},
        {"missing after an MM3 job", "", true, 0, false},
    };
    for (const auto& c : cases) {
        vxtest::TempDir dir;
        Session s{dir.path()};
        // The job folder, not the folder of the TINKER programs.
        s.Set.TinkerBase = (dir / "tinker").string();
        const fs::path jobs = dir / "Jobs" / "TINKER";
        fs::create_directories(jobs);
        if (!c.text.empty()) vxtest::WriteText(jobs / "Vexil.xyz", c.text);
        s.Load.TinkerJobFailed = c.jobFailed;
        // A name that is neither of the two expected results, so after a load the check shows that
        // it was replaced or cleared.
        s.Load.SaveFileName = "/home/user/mine.pdb";
        ParseTinkerOutput(s);
        const std::string path = (jobs / "Vexil.xyz").string();
        EXPECT_EQ(s.Mol.MaxAtmNum, c.atoms) << c.what;
        // The path is set even when the output is missing or refused.
        EXPECT_EQ(s.Load.CurrentFileName, path) << c.what;
        if (c.atoms > 0) {
            EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"O", "H", "H"})) << c.what;
            EXPECT_EQ(s.Menu.Enabled("Save"), c.save) << c.what;
            EXPECT_EQ(s.Load.SaveFileName, c.save ? path : "") << c.what;
        }
        if (c.text.empty()) {
            EXPECT_TRUE(s.log.Contains(kTinkerMissing)) << c.what;
            EXPECT_EQ(s.log.Contains("***************** Possible Reasons ****************"), c.jobFailed) << c.what;
            // The flag is cleared along with the report, so that it does not carry over to the
            // next output read in this session.
            EXPECT_FALSE(s.Load.TinkerJobFailed) << c.what;
            // The caption path was empty: the bare program title.
            EXPECT_EQ(s.Load.MainCaption, ProgramTitle) << c.what;
        } else if (c.atoms == 0) {
            EXPECT_TRUE(s.log.Contains(kTinkerRefusal)) << c.what;
            // Unlike a missing output, a refused one still has its file name in the caption.
            EXPECT_NE(s.Load.MainCaption.find("Vexil.xyz"), std::string::npos) << c.what;
        }
        // Holds for all outcomes: loaded, refused and missing.
        EXPECT_TRUE(s.Load.DialogFolderReset) << c.what;
    }
    // With a caption path, a missing output puts it back behind "...".
    vxtest::TempDir dir;
    Session s{dir.path()};
    s.Set.TinkerBase = dir.str();
    s.Load.CaptionFileName = "/data/x.pdb";
    ParseTinkerOutput(s);
    EXPECT_EQ(s.Load.MainCaption, std::string(ProgramTitle) + "     .../data/x.pdb");
}

namespace {

// A GAMESS output around bulk models: `sections` are the bulk models' atom
// counts and first atoms' x, each framed by hyphen lines unless `framed` is off.
std::string SimommOutput(std::initializer_list<std::pair<int, double>> sections, bool framed = true) {
    std::string out = " GAMESS VERSION\n header\n";
    for (const auto& [n, x] : sections) {
        // With `framed` off just the line above the title changes to " text"; the hyphen line
        // below it stays. A reader that looked at the line below alone would take such a section
        // for a bulk model.
        out += std::string(framed ? " ----------\n" : " text\n") + "  Bulk Model\n ----------\n";
        out += FormatInt(n, 6) + "  bulk\n";
        // Atom 1 is an O at `x` and the others are H at x + 0.95, with the third raised to y =
        // 0.9. The partner fields are fixed to 2 and 3 for atom 1 and to 1 for the rest, which
        // fits sections of three atoms.
        for (int i = 1; i <= n; ++i)
            out += TinkerAtomLine(i, i == 1 ? "O" : "H", i == 1 ? x : x + 0.95, i == 3 ? 0.9 : 0, 0,
                            i == 1 ? Fields({"1", "2", "3"}) : Fields({"2", "1"})) + "\n";
        // Text follows the last atom directly, so the end of a section is known from its atom
        // count, not from an empty line or the end of the file.
        out += " more output\n";
    }
    return out + " EXECUTION OF GAMESS TERMINATED NORMALLY\n";
}

}  // namespace

TEST(SimommBulkModel, LastFramedSectionLoads) {
    // The x of atom 1 tells which section was read. With sections at 1.0 and 2.0 the last one
    // wins; with a framed one at 1.0 and a later unframed one at 4.0 the result is 1.0.
    struct Case {
        const char* what;
        std::string text;
        int atoms;    // 0: refused
        double x1;    // x of atom 1
    } cases[] = {
        {"two bulk models: the last", SimommOutput({{3, 1.0}, {3, 2.0}}), 3, 2.0},
        {"an unframed line is skipped", SimommOutput({{3, 1.0}}) + SimommOutput({{3, 4.0}}, false), 3, 1.0},
        {"none", SimommOutput({{3, 1.0}}, false), 0, 0},
    };
    for (const auto& c : cases) {
        TinkerSession t;
        t.s.Menu.SetChecked("AutoCentering", true);
        vxtest::WriteText(t.home / "job.out", c.text);
        t.s.Set.Gamess = t.home.str();
        t.s.scripted().fileNames.push_back((t.home / "job.out").string());
        LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1Click(t.s);
        EXPECT_EQ(t.s.scripted().dialogs.back(), "Load new WinGamess Output (*.out) File|" + t.home.str()) << c.what;
        EXPECT_EQ(t.s.Mol.MaxAtmNum, c.atoms) << c.what;
        // Expected after a load and after a refusal alike, so the flag must not stay set once the
        // click handler is done.
        EXPECT_FALSE(t.s.Load.BulkModelLoaded) << c.what;
        if (c.atoms > 0) {
            // Stops the test before AtomX[0] would read from an empty vector.
            ASSERT_FALSE(t.s.Mol.AtomX.empty()) << c.what;
            EXPECT_DOUBLE_EQ(t.s.Mol.AtomX[0], c.x1) << c.what;
            EXPECT_EQ(t.s.Mol.BondCount, 2) << c.what;
            EXPECT_TRUE(t.s.log.Contains("parsing BulkModel in WinGamess/SIMOMM ...")) << c.what;
            EXPECT_TRUE(t.s.log.Contains("*** Auto Centering : OFF ***")) << c.what;
            EXPECT_FALSE(t.s.Menu.Enabled("Save")) << c.what;
        } else {
            EXPECT_TRUE(t.s.log.Contains(kTinkerNoData)) << c.what;
            // A file without a framed section gets this warning besides the general no-data
            // message.
            EXPECT_TRUE(t.s.log.Contains("Warning: Loaded file is not WinGamess/SIMOMM Output File!")) << c.what;
        }
    }
}

TEST(SimommBulkModel, ShortSectionsKeepTheModel) {
    TinkerSession t;
    t.LoadText("3 Water\n1 O 0 0 0 1 2 3\n2 H 0.95 0 0 2 1\n3 H -0.3 0.9 0 2 1\n");
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    const StringList before = t.s.Mol.AtomRecordList;
    std::string cut = SimommOutput({{3, 1.0}});
    // The search includes the "H" because the count line also begins with "     3  ". What remains
    // promises three atoms and lists two.
    cut = cut.substr(0, cut.find("     3  H"));  // the third atom line is missing
    // The other two texts fail earlier: one ends right after the lower hyphen line, without a
    // count, and the other has "abc" where the count belongs.
    for (const std::string& text : {cut, std::string(" x\n ----------\n Bulk Model\n ----------\n"),
                                    std::string(" ----------\n Bulk Model\n ----------\n   abc  x\n")}) {
        t.s.log.Clear();
        vxtest::WriteText(t.home / "job.out", text);
        t.s.scripted().fileNames.push_back((t.home / "job.out").string());
        LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1Click(t.s);
        bool named = false;
        // Searches for the part that the messages share, the file's path between " of " and a
        // colon, as the line number and the reason differ from text to text.
        for (const auto& l : t.s.log.Lines()) named = named || l.find(" of " + (t.home / "job.out").string() + ": ") != std::string::npos;
        EXPECT_TRUE(named) << text;
        // The records of the water loaded at the start must be unchanged after each of the three
        // refusals.
        EXPECT_EQ(t.s.Mol.AtomRecordList, before) << text;
    }
}
