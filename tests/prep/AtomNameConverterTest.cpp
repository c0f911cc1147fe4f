// Hydrogen names converted between the version 3 and version 2 styles of PDB
// files: one rename a row in both directions, the names that stay, the
// round trip of a hydrogenated protein, the refusal without ATOM records, a
// converted version 3 file accepted by the protein hydrogen adder, and the
// command's dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProteinHydrogensTestSupport.h"
#include "TestSupport.h"
#include "prep/AtomNameConverter.h"
#include "prep/ProteinHydrogens.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
using namespace vxtest;
namespace fs = std::filesystem;

// Each row is checked in both directions, so within one residue a row must be a true pair. The
// residue decides the number: the two HB hydrogens of TYR are 2 and 3 in version 3, so " HB2"
// becomes "1HB ", while the three of ALA start at 1, so " HB1" becomes "1HB " too. Going up, "1HB
// " can be resolved only with the residue name.
TEST(ConvertedAtomName, RenamesBothWays) {
    struct Row {
        const char* Residue;
        const char* V3;
        const char* V2;
    };
    // Names are the full four columns, blanks included, and residue names are three columns, so "
    // C" and " DC" are different residues: " H2'" becomes " H2*" in the first and "1H2*" in the
    // second.
    const std::vector<Row> rows = {
        {"GLY", " HA2", "1HA "}, {"GLY", " HA3", "2HA "}, {"ALA", " HB1", "1HB "}, {"ALA", " HB3", "3HB "},
        {"TYR", " HB2", "1HB "}, {"TYR", " HB3", "2HB "}, {"PRO", " HG3", "2HG "}, {"PRO", " HD2", "1HD "},
        {"LYS", " HE2", "1HE "}, {"LYS", " HZ3", "3HZ "}, {"MET", " HE1", "1HE "}, {"MET", " HE2", "2HE "},
        {"THR", "HG21", "1HG2"}, {"THR", "HG23", "3HG2"}, {"ILE", "HG12", "1HG1"}, {"ILE", "HG13", "2HG1"},
        {"ILE", "HD13", "3HD1"}, {"VAL", "HG11", "1HG1"}, {"VAL", "HG22", "2HG2"}, {"LEU", "HD23", "3HD2"},
        {"ASN", "HD21", "1HD2"}, {"GLN", "HE22", "2HE2"}, {"ARG", "HH12", "2HH1"}, {"ARG", "HH21", "1HH2"},
        {"HOH", " OH2", " O  "}, {"ALA", " H1 ", "1H  "}, {"LIG", " H3 ", "3H  "},
        {" DA", " H5'", "1H5*"}, {"  U", "H5''", "2H5*"}, {" DT", "HO5'", " H5T"}, {"  G", "HO3'", " H3T"},
        {"  A", "HO2'", " HO*"}, {"  C", " H2'", " H2*"}, {" DC", " H2'", "1H2*"}, {" DG", "H2''", "2H2*"},
        {"  A", " H62", "2H6 "}, {" DC", " H41", "1H4 "}, {"  G", " H22", "2H2 "}, {" DT", " H73", "3H7 "},
    };
    for (const Row& r : rows) {
        // All rows share the two checks below, so the trace is what tells which residue and name
        // failed.
        SCOPED_TRACE(std::string(r.Residue) + "|" + r.V3);
        EXPECT_EQ(ConvertedAtomName(r.V3, r.Residue, NameFieldDirection::Down), r.V2);
        EXPECT_EQ(ConvertedAtomName(r.V2, r.Residue, NameFieldDirection::Up), r.V3);
    }
}

// A name already in the target style must come back unchanged, as with "1HB " going down and "
// HB2" going up, so converting twice does no harm to them. The residue matters here as well:
// "H2''" stays in "  U" but is renamed in " DG", and " HB2" stays in the unknown residue "LIG"
// although its " H3 " is renamed.
TEST(ConvertedAtomName, NamesThatStay) {
    struct Row {
        const char* Residue;
        const char* Name;
        NameFieldDirection Dir;
    };
    const NameFieldDirection down = NameFieldDirection::Down, up = NameFieldDirection::Up;
    const std::vector<Row> rows = {
        {"  U", " H3 ", down}, {" DT", " H1 ", down}, {"  U", "H2''", down}, {"  U", "2H2*", up},
        {"TYR", "1HB ", down}, {"TYR", " HB2", up},   {"ALA", " CA ", down}, {"LIG", " HB2", down},
        // Base hydrogens keep their names in both versions.
        {"  G", " H1 ", down}, {" DA", " H2 ", down}, {"  I", " H1 ", down},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.Residue) + "|" + r.Name);
        EXPECT_EQ(ConvertedAtomName(r.Name, r.Residue, r.Dir), r.Name);
    }
}

TEST(RepairAtomNameFieldLines, WaterHydrogensAndOtherCharacters) {
    // The tail takes the record far past the usual 80 columns, so a converter that rebuilt lines
    // at a fixed width would lose text and fail.
    const std::string longTail(150, 'x');
    // The first record is an ATOM record, without which the whole list would be refused. The last
    // line has nine characters and ends before the name field at column 13, so it has to pass
    // through without being read there.
    const StringList input = {
        "ATOM      1  N   ALA A   1       0.000   0.000   0.000",
        "HETATM    2  O   HOH W   1       1.000   0.000   0.000",
        "HETATM    3  H   HOH W   1       2.000   0.000   0.000",
        "HETATM    4  H   HOH W   1       3.000   0.000   0.000",
        "HETATM    5  H   HOH W   2       4.000   0.000   0.000",
        "REMARK   1  1HB  TYR",
        "ATOM      6 1HB  TYR A   2" + longTail,
        "SHORT 1HB",
    };
    Log log;
    // Both water hydrogens of a residue come in as " H  ", so their version 3 names can't be found
    // from the name alone. They depend on the position within the residue, which is why water is
    // tested on whole lines and not in the table of single names.
    const NameFieldConversion up = RepairAtomNameFieldLines(input, NameFieldDirection::Up, log);
    ASSERT_TRUE(up.Converted);
    EXPECT_EQ(log.Lines(), (StringList{"Converting Atom Name Format...", "Version Up : PDB Ver.2 ---> PDB Ver.3"}));
    ASSERT_EQ(up.Lines.size(), input.size());
    EXPECT_EQ(Col(up.Lines[1], 13, 16), " OH2");
    EXPECT_EQ(Col(up.Lines[2], 13, 16), " H1 ");
    EXPECT_EQ(Col(up.Lines[3], 13, 16), " H2 ");
    // The numbering starts again with residue 2; a counter running on through the file would give
    // " H3 " here.
    EXPECT_EQ(Col(up.Lines[4], 13, 16), " H1 ");
    EXPECT_EQ(up.Lines[5], "REMARK   1   HB2 TYR");  // the columns are tested in every record
    EXPECT_EQ(up.Lines[6], "ATOM      6  HB2 TYR A   2" + longTail);  // nothing cut
    EXPECT_EQ(up.Lines[7], input[7]);
    // And back down: the water hydrogens are " H  " again.
    const NameFieldConversion down = RepairAtomNameFieldLines(up.Lines, NameFieldDirection::Down, log);
    EXPECT_EQ(down.Lines, input);
}

TEST(RepairAtomNameFieldLines, HydrogenatedProteinRoundTrip) {
    // The protein hydrogen adder writes version 2 names; up and down again
    // gives the file back byte for byte.
    vxtest::ScriptedRun run;
    // The sequence mixes the naming cases: the two HA of GLY, the methyl groups of ALA and VAL,
    // the long side chains of LYS and ARG, and the ring of PRO.
    const AddHRun added = run(vxtest::Peptide({{"GLY"}, {"ALA"}, {"SER"}, {"LYS"}, {"ARG"}, {"VAL"}, {"PRO"}}));
    ASSERT_EQ(added.Stop, AddHStop::Done);
    Log log;
    const NameFieldConversion up = RepairAtomNameFieldLines(added.Text, NameFieldDirection::Up, log);
    // Without this check a converter that renamed nothing would pass the round trip, since the
    // text would then trivially equal itself.
    EXPECT_NE(up.Lines, added.Text);
    const NameFieldConversion down = RepairAtomNameFieldLines(up.Lines, NameFieldDirection::Down, log);
    EXPECT_EQ(down.Lines, added.Text);
}

TEST(RepairAtomNameFieldLines, NoAtomRecord) {
    Log log;
    // The " H1 " of this ligand is a name that would otherwise be renamed going down. With HETATM
    // records alone nothing is converted, and the log holds just the refusal, without the two
    // heading lines of a normal run.
    const NameFieldConversion c =
        RepairAtomNameFieldLines({"HETATM    1  H1  LIG     1       0.000   0.000   0.000"}, NameFieldDirection::Down, log);
    EXPECT_FALSE(c.Converted);
    EXPECT_EQ(log.Lines(), StringList{"*** No ATOM record to be converted ***"});
}

TEST(RepairAtomNameFieldLines, Version3FileDownIsAcceptedByTheProteinAdder) {
    const fs::path path = SharedData("pdb/2BEG.pdb");
    if (!fs::exists(path)) GTEST_SKIP() << "shared data pdb/2BEG.pdb not present";
    StringList input;
    ASSERT_TRUE(LoadLines(path.string(), input));
    {
        vxtest::ScriptedRun refused;
        // The unconverted file has to be refused first; otherwise the success at the end would not
        // show that the conversion made the difference.
        EXPECT_EQ(refused(input).Stop, AddHStop::NewerNames);
    }
    Log log;
    const NameFieldConversion down = RepairAtomNameFieldLines(input, NameFieldDirection::Down, log);
    ASSERT_TRUE(down.Converted);
    vxtest::ScriptedRun run;
    EXPECT_EQ(run(down.Lines).Stop, AddHStop::Done);
}

TEST(AtomNameConverterForm, ProposedNamesAndDialogs) {
    struct Case {
        const char* What;
        int Item;
        const char* Suffix;
        bool Chosen, OutputExists;
        std::vector<Answer> Answers;
        bool Written;
    };
    // Item 0 converts down and proposes "_c", item 1 converts up and proposes "_C": the two
    // suffixes differ only in case. The last two cases stop at the save dialog and at the
    // overwrite question.
    const std::vector<Case> cases = {
        {"version down", 0, "_c", true, false, {}, true},
        {"version up", 1, "_C", true, false, {}, true},
        {"save cancelled", 0, "_c", false, false, {}, false},
        {"overwrite declined", 0, "_c", true, true, {Answer::No}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        Session s{dir.path()};
        LoadMenuTable(s.Menu);
        // A name that no step of the test uses, so the last check in the loop can show that a
        // conversion leaves the session's current file alone.
        s.Load.CurrentFileName = "/models/shown.pdb";
        const fs::path in = dir / "x.pdb", out = dir / (std::string("x") + c.Suffix + ".pdb");
        WriteText(in, "ATOM      1  HB2 TYR A   2       0.000   0.000   0.000\n");
        if (c.OutputExists) WriteText(out, "old");
        // The scripted names are used up in order, the open dialog taking the first and the save
        // dialog the second. Leaving out the second is how the cancelled save is played.
        s.scripted().fileNames.push_back(in.string());
        if (c.Chosen) s.scripted().fileNames.push_back(out.string());
        s.scripted().answers = {c.Answers.begin(), c.Answers.end()};
        AtomNameConverterForm form;
        form.RadioGroup1ItemIndex = c.Item;
        form.Open(s);
        // The menu entry is off while the form is open, and the button has to close the form and
        // turn it on again in all four cases, including the two that write nothing.
        EXPECT_FALSE(s.Menu.Enabled("RepairWrongAtomNameField"));
        form.Button1Click(s);
        EXPECT_TRUE(form.Closed);
        EXPECT_TRUE(s.Menu.Enabled("RepairWrongAtomNameField"));
        EXPECT_EQ(s.scripted().dialogs.back(), "Save As PDB|" + out.string());
        // In the declined case the output exists beforehand, so its existence proves nothing and
        // the old content is compared instead.
        if (c.OutputExists) EXPECT_EQ(ReadAll(out), "old");
        else EXPECT_EQ(fs::exists(out), c.Written);
        if (c.Written) {
            // The input name is already version 3, so going up leaves " HB2" as it is, and going
            // down gives "1HB ". The input ended in LF alone, and the written file ends its line
            // in CR LF.
            EXPECT_EQ(ReadAll(out), std::string("ATOM      1 ") + (c.Item ? " HB2" : "1HB ") +
                                        " TYR A   2       0.000   0.000   0.000\r\n");
            EXPECT_EQ(s.log.Lines().back(), "Done.");
        }
        EXPECT_EQ(s.Load.CurrentFileName, "/models/shown.pdb");
    }
    // A cancelled open dialog logs nothing.
    TempDir dir;
    Session s{dir.path()};
    // No file name is scripted for this session, which makes the open dialog come back cancelled.
    RepairAtomNameField(s, NameFieldDirection::Down);
    EXPECT_TRUE(s.log.Lines().empty());
}
