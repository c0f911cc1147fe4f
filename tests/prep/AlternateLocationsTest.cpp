// Deletion of alternate locations from PDB files: which positions are kept,
// the blanked indicators, the dropped CONECT and ANISOU records, the count
// line, the comparison with gemmi on real files, and the command's dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ProteinHydrogensTestSupport.h"
#include "TestSupport.h"
#include "prep/AlternateLocations.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
using namespace vxtest;
namespace fs = std::filesystem;

namespace {

// Builds one atom record in the fixed PDB columns: serial in 7-11, name in 13-16, the alternate
// location indicator in 17, chain in 22, residue number in 23-26 and x from 31. Only x varies,
// which is enough to tell two positions of an atom apart.
std::string AltLine(const char* rec, int serial, const char* name, char alt, const char* res, int number, double x,
                    const char* chain = "A") {
    char buf[100];
    // The name is padded on the right only, so callers pass its leading blank themselves, as in "
    // CD1"; without it the name would start one column early.
    std::snprintf(buf, sizeof buf, "%-6s%5d %-4s%c%3s %1s%4d    %8.3f%8.3f%8.3f  0.50 10.00", rec, serial, name, alt,
                  res, chain, number, x, 0.0, 0.0);
    return buf;
}

}  // namespace

TEST(DeleteAltLocLines, KeepsTheFirstIndicatorOfEachAtom) {
    // The comparison below refers to these lines by index, so adding or moving one means
    // renumbering the expected list.
    const StringList input = {
        "REMARK   1 SOME TEXT",
        AltLine("ATOM", 18, " CD1", 'A', "TYR", 327, 16.886),
        "ANISOU   18  CD1ATYR A 327     1000   1000   1000      0      0      0",
        AltLine("ATOM", 19, " CD1", 'B', "TYR", 327, 14.840),
        "ANISOU   19  CD1BTYR A 327     1000   1000   1000      0      0      0",
        // Another atom whose alternates are only B and C keeps B.
        AltLine("ATOM", 20, " OG ", 'B', "SER", 328, 1.0),
        AltLine("ATOM", 21, " OG ", 'C', "SER", 328, 2.0),
        // One indicator for a single position: kept, blanked.
        AltLine("HETATM", 22, " O  ", 'C', "HOH", 401, 3.0),
        AltLine("ATOM", 23, " N  ", ' ', "GLY", 329, 4.0),
        "TER      24      GLY A 329",
        "CONECT   18   19",
        "END",
    };
    Log log;
    const AltLocDeletion d = DeleteAltLocLines(input, log);
    ASSERT_TRUE(d.Found);
    // Only the atom records 19 and 21 count. The ANISOU line that goes with atom 19 and the CONECT
    // line are dropped without being counted.
    EXPECT_EQ(d.Deleted, 2);
    // The function logs its opening line only; the sentence with the count is made separately by
    // AltLocDeletedLine.
    EXPECT_EQ(log.Lines(), StringList{"Deleting Alternate Location..."});
    // Index 16 is column 17, the indicator. The line is taken by value, so the input stays as it
    // was for the other comparisons.
    auto blank = [](std::string l) {
        l[16] = ' ';
        return l;
    };
    EXPECT_EQ(d.Lines, (StringList{input[0], blank(input[1]), blank(input[2]), blank(input[5]), blank(input[7]),
                                   input[8], input[9], "END"}));
    // Zero takes the singular, like one.
    EXPECT_EQ(AltLocDeletedLine(0), "0 alternate location has been deleted.");
    EXPECT_EQ(AltLocDeletedLine(1), "1 alternate location has been deleted.");
    EXPECT_EQ(AltLocDeletedLine(2), "2 alternate locations have been deleted.");
}

// Covers the choice between positions when the first one has no indicator, and when the indicators
// belong to different residues.
TEST(DeleteAltLocLines, BlankFirstPositionAndTwoResiduesAtOnePlace) {
    const StringList input = {
        // A blank position met first wins over a later B.
        AltLine("ATOM", 1, " CZ ", ' ', "ARG", 27, 1.0),
        AltLine("ATOM", 2, " CZ ", 'B', "ARG", 27, 2.0),
        // ALA (A) and GLY (B) at one place: the GLY goes whole, also its atom
        // that ALA lacks.
        AltLine("ATOM", 3, " CA ", 'A', "ALA", 28, 3.0),
        AltLine("ATOM", 4, " CB ", 'A', "ALA", 28, 4.0),
        AltLine("ATOM", 5, " CA ", 'B', "GLY", 28, 5.0),
        AltLine("ATOM", 6, " HA2", 'B', "GLY", 28, 6.0),
        // The same name in another chain is another atom.
        AltLine("ATOM", 7, " CA ", 'B', "ALA", 28, 7.0, "B"),
    };
    Log log;
    const AltLocDeletion d = DeleteAltLocLines(input, log);
    ASSERT_TRUE(d.Found);
    // Serials 2, 5 and 6 go. Atom 6 has no counterpart in the ALA, so a comparison by atom name
    // alone would have kept it and left a stray hydrogen on the wrong residue.
    EXPECT_EQ(d.Deleted, 3);
    std::vector<int> serials;
    // The serial is read back from columns 7-11 and identifies each surviving line without
    // comparing its full text.
    for (const std::string& l : d.Lines) serials.push_back(StrToIntDef(Col(l, 7, 11), 0));
    EXPECT_EQ(serials, (std::vector<int>{1, 3, 4, 7}));
}

TEST(DeleteAltLocLines, NothingToDelete) {
    struct Case {
        const char* What;
        StringList Input;
        // The complete log expected, in order, so an additional line fails the case too.
        StringList Logged;
    };
    const std::vector<Case> cases = {
        {"no indicator", {AltLine("ATOM", 1, " N  ", ' ', "GLY", 1, 0)}, {"*** No Alternate Location ***"}},
        {"HETATM records only",
         {AltLine("HETATM", 1, " O  ", 'A', "HOH", 1, 0)},
         {"Warning: No ATOM record in the loaded PDB file!", "*** No Alternate Location ***"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Log log;
        // In the second case the record does carry an indicator, yet nothing is found, because the
        // input has no ATOM record.
        EXPECT_FALSE(DeleteAltLocLines(c.Input, log).Found);
        EXPECT_EQ(log.Lines(), c.Logged);
    }
}

// ---- real files against gemmi ---------------------------------------------------------

namespace {

// Goes by the exit status of a one-line import, which is nonzero both when the module is missing
// and when the interpreter is. The output is discarded to keep the test log readable.
bool AltLocHaveGemmi() { return std::system("/usr/bin/python3 -c 'import gemmi' >/dev/null 2>&1") == 0; }

// One line per atom: name, residue, chain, number and coordinates.
std::vector<std::string> AltLocAtomsOf(const StringList& lines) {
    std::vector<std::string> atoms;
    for (const std::string& l : lines) {
        if (l.compare(0, 4, "ATOM") != 0 && l.compare(0, 6, "HETATM") != 0) continue;
        char buf[120];
        // The number field runs to column 27 to include the insertion code, so residue 52 with
        // code A becomes "52A". The Python script joins number and code in the same way, and both
        // sides must print the same text to be comparable.
        std::snprintf(buf, sizeof buf, "%s|%s|%s|%s|%.3f %.3f %.3f", Trim(Col(l, 13, 16)).c_str(),
                      Trim(Col(l, 18, 20)).c_str(), Trim(Col(l, 22, 22)).c_str(), Trim(Col(l, 23, 27)).c_str(),
                      StrToFloatDef(Col(l, 31, 38), 0), StrToFloatDef(Col(l, 39, 46), 0),
                      StrToFloatDef(Col(l, 47, 54), 0));
        atoms.push_back(buf);
    }
    // Sorted because the two programs may write atoms in different orders, and because
    // set_difference requires sorted input.
    std::sort(atoms.begin(), atoms.end());
    return atoms;
}

}  // namespace

TEST(DeleteAltLocLines, RealFilesKeepTheAtomsGemmiKeeps) {
    if (!AltLocHaveGemmi()) GTEST_SKIP() << "python3-gemmi not installed";
    TempDir dir;
    for (const char* file : {"pdb/disordered.pdb", "pdb/a_structure.pdb", "pdb/7DDO.pdb"}) {
        SCOPED_TRACE(file);
        const fs::path path = SharedData(file);
        // A missing file skips the rest of the test, including the files after it in the list.
        if (!fs::exists(path)) GTEST_SKIP() << "shared data " << file << " not present";
        StringList input;
        ASSERT_TRUE(LoadLines(path.string(), input));
        Log log;
        const AltLocDeletion d = DeleteAltLocLines(input, log);
        ASSERT_TRUE(d.Found);
        int records = 0, kept = 0;
        // Counts the atom records before the deletion; less those kept, this must equal the
        // reported number, so no atom can vanish uncounted.
        for (const std::string& l : input) records += l.compare(0, 6, "ATOM  ") == 0 || l.compare(0, 6, "HETATM") == 0;
        for (const std::string& l : d.Lines) {
            if (l.compare(0, 6, "ATOM  ") != 0 && l.compare(0, 6, "HETATM") != 0) continue;
            ++kept;
            // Holds for every kept atom, including one that had an indicator but a single
            // position.
            EXPECT_EQ(l[16], ' ') << l;
        }
        EXPECT_EQ(d.Deleted, records - kept);
        const fs::path theirs = dir / "gemmi.txt";
        // The script removes the alternative conformations and writes each remaining atom in the
        // format of AltLocAtomsOf, with the same field order and three decimals.
        const std::string script =
            "import gemmi,sys\n"
            "def dump(st,name):\n"
            " out=open(name,'w')\n"
            " for m in st:\n"
            "  for c in m:\n"
            "   for r in c:\n"
            "    for a in r:\n"
            "     p=a.pos\n"
            "     out.write('%s|%s|%s|%s|%.3f %.3f %.3f\\n'%(a.name,r.name,c.name,str(r.seqid.num)+"
            "(r.seqid.icode.strip()),p.x,p.y,p.z))\n"
            "st=gemmi.read_structure(sys.argv[1])\n"
            "st.remove_alternative_conformations()\n"
            "dump(st,sys.argv[2])\n";
        const fs::path py = dir / "keep.py";
        WriteText(py, script);
        // The paths are put in single quotes so that blanks in them do not split the arguments.
        ASSERT_EQ(std::system(("/usr/bin/python3 '" + py.string() + "' '" + path.string() + "' '" + theirs.string() + "'").c_str()),
                  0);
        StringList gemmiLines;
        ASSERT_TRUE(LoadLines(theirs.string(), gemmiLines));
        std::sort(gemmiLines.begin(), gemmiLines.end());
        // The residues compared are those with an indicator in the input:
        // gemmi also drops a repeated residue number without indicators
        // (a_structure.pdb has some), which this tool leaves alone.
        std::set<std::string> indicated;
        // Collects residues as "chain|number". The length is tested before index 16 is read, since
        // a record may be shorter than that.
        for (const std::string& l : input)
            if ((l.compare(0, 6, "ATOM  ") == 0 || l.compare(0, 6, "HETATM") == 0) && l.size() > 16 && l[16] != ' ')
                indicated.insert(Trim(Col(l, 22, 22)) + "|" + Trim(Col(l, 23, 27)));
        const auto inIndicated = [&indicated](const std::string& a) {
            // Cuts the chain and number out of an atom line: p2 is the bar after the residue name
            // and p4 the one after the number. "CD1|TYR|A|327|16.886 0.000 0.000" gives "A|327",
            // the form stored in the set.
            const size_t p1 = a.find('|'), p2 = a.find('|', p1 + 1), p4 = a.find('|', a.find('|', p2 + 1) + 1);
            return indicated.contains(a.substr(p2 + 1, p4 - p2 - 1));
        };
        std::vector<std::string> ours;
        for (const std::string& a : AltLocAtomsOf(d.Lines))
            if (inIndicated(a)) ours.push_back(a);
        // Erasing keeps the remaining lines in order, so the list is still sorted for
        // set_difference.
        std::erase_if(gemmiLines, [&](const std::string& a) { return !inIndicated(a); });
        EXPECT_EQ(ours.size(), gemmiLines.size());
        std::vector<std::string> onlyOurs, onlyTheirs;
        // Taken in both directions, so an atom kept wrongly and an atom lost are reported
        // separately.
        std::set_difference(ours.begin(), ours.end(), gemmiLines.begin(), gemmiLines.end(), std::back_inserter(onlyOurs));
        std::set_difference(gemmiLines.begin(), gemmiLines.end(), ours.begin(), ours.end(),
                            std::back_inserter(onlyTheirs));
        // The message is evaluated only when the check fails, that is when the list has an entry,
        // so front() is not called on an empty list.
        EXPECT_TRUE(onlyOurs.empty()) << onlyOurs.size() << " only ours, first " << onlyOurs.front();
        EXPECT_TRUE(onlyTheirs.empty()) << onlyTheirs.size() << " only gemmi's, first " << onlyTheirs.front();
    }
}

// ---- the command on the session ---------------------------------------------------------

TEST(DeleteAltLocCommand, DialogOutcomes) {
    struct Case {
        const char* What;
        // Exists writes the input file, Chosen gives the save dialog a name, and OutputExists puts
        // an older file under that name.
        bool Exists, Chosen, OutputExists;
        std::vector<Answer> Answers;
        // The log after the warning block at its start, which is cut off before the comparison.
        StringList LoggedTail;
        bool Written;
    };
    // Cancelling the save dialog logs "Canceled.", while declining to overwrite adds no line after
    // the opening one.
    const std::vector<Case> cases = {
        {"open dialog cancelled", true, false, false, {}, {}, false},
        {"missing input", false, false, false, {}, {"Warning: File does not exist. : New PDB"}, false},
        {"save dialog cancelled", true, false, false, {}, {"Deleting Alternate Location...", "Canceled."}, false},
        {"overwrite declined", true, true, true, {Answer::No}, {"Deleting Alternate Location..."}, false},
        {"written", true, true, false, {}, {"Deleting Alternate Location...", "1 alternate location has been deleted."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        Session s{dir.path()};
        LoadMenuTable(s.Menu);
        // Another file is named as the loaded one. The command works from file to file, so this
        // name must be unchanged at the end.
        s.Load.CurrentFileName = "/models/shown.pdb";
        const fs::path in = dir / "x.pdb", out = dir / "x_D.pdb";
        if (c.Exists)
            WriteText(in, "REMARK 465 missing residues\n" + AltLine("ATOM", 1, " CA ", 'A', "ALA", 1, 1.0) + "\n" +
                              AltLine("ATOM", 2, " CA ", 'B', "ALA", 1, 2.0) + "\n");
        if (c.OutputExists) WriteText(out, "old");
        // The scripted names are used up in the order of the dialogs, input first and output
        // second; a dialog left without a name counts as cancelled. The case is recognised by its
        // text here and further down, so renaming it changes what is tested.
        if (std::string(c.What) != "open dialog cancelled") s.scripted().fileNames.push_back(in.string());
        if (c.Chosen) s.scripted().fileNames.push_back(out.string());
        s.scripted().answers = {c.Answers.begin(), c.Answers.end()};
        DeleteAltLocForm form;
        form.Open(s);
        // The menu item is greyed while the form is open and comes back once the button has run,
        // whatever the outcome.
        EXPECT_FALSE(s.Menu.Enabled("DeleteAlternateLocationAtomVariantinPDB1"));
        form.Button1Click(s);
        EXPECT_TRUE(form.Closed);
        EXPECT_TRUE(s.Menu.Enabled("DeleteAlternateLocationAtomVariantinPDB1"));
        StringList logged = s.log.Lines();
        if (c.Exists && std::string(c.What) != "open dialog cancelled") {
            // Must stop the test on failure, because the lines below index and erase the first
            // four entries.
            ASSERT_GE(logged.size(), size_t(4));
            EXPECT_EQ(logged[0], "##### WARNING #####");
            logged.erase(logged.begin(), logged.begin() + 4);
        }
        EXPECT_EQ(logged, c.LoggedTail);
        if (c.Chosen || std::string(c.What) == "save dialog cancelled") {
            // The name offered is the input name with "_D" added, x.pdb giving x_D.pdb. It is
            // checked also for the cancelled dialog, where no file results.
            EXPECT_EQ(s.scripted().dialogs.back(), "Save As PDB|" + out.string());
        }
        // A declined overwrite has to leave the older file with its content, so its text is
        // compared and not just its presence.
        if (c.OutputExists) EXPECT_EQ(ReadAll(out), "old");
        else EXPECT_EQ(fs::exists(out), c.Written);
        if (c.Written) {
            // The output ends its lines with CR LF although the input had LF alone. The REMARK
            // line passes through unchanged, and the kept atom has lost its indicator.
            EXPECT_EQ(ReadAll(out), "REMARK 465 missing residues\r\n" + AltLine("ATOM", 1, " CA ", ' ', "ALA", 1, 1.0) +
                                        "\r\n");
        }
        EXPECT_EQ(s.Load.CurrentFileName, "/models/shown.pdb");
    }
}

// Passes the result of the deletion straight to the hydrogen adder, which must run to the end and
// raise no message. An indicator left on any atom could bring back the warning about alternates.
TEST(DeleteAltLocLines, OutputGoesToTheProteinHydrogenAdderWithoutTheAlternateWarning) {
    const fs::path path = SharedData("pdb/7DDO.pdb");
    if (!fs::exists(path)) GTEST_SKIP() << "shared data pdb/7DDO.pdb not present";
    StringList input;
    ASSERT_TRUE(LoadLines(path.string(), input));
    Log log;
    const AltLocDeletion d = DeleteAltLocLines(input, log);
    ASSERT_TRUE(d.Found);
    ScriptedRun run;
    EXPECT_EQ(run(d.Lines).Stop, AddHStop::Done);
    EXPECT_TRUE(run.messages.empty());
}
