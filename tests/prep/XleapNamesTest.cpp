// The atom-name converter for Xleap/AMBER: digit-first hydrogen names renamed
// by residue, every other name and character kept.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "prep/XleapNames.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Builds a fixed-column ATOM record of 76 characters. The prefix is 12 characters long, so the
// atom name starts at index 12 and the residue at index 17. Callers must therefore pass a name of
// exactly four characters and a residue of exactly three, padded with spaces as in "  U", or the
// later columns shift.
std::string XleapAtom(const char* name, const char* residue) {
    return std::string("ATOM     12 ") + name + " " + residue + " A  7      1.000   2.000   3.000  1.00  0.00           H";
}

}  // namespace

TEST(XleapNames, RenamesByResidue) {
    struct Case {
        const char* residue;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"ALA", "1H  ", " H1 "}, {"HOH", "2H  ", " H2 "}, {"SER", "3H  ", " H3 "},
        {"  U", "1H  ", "1H  "}, {"  T", "2H  ", "2H  "}, {" DT", "1H  ", "1H  "},
        {"GLY", "1HA ", "2HA "}, {"GLY", "2HA ", "3HA "},
        {"SER", "1HB ", "2HB "}, {"LEU", "2HB ", "3HB "}, {"CYS", "1HB ", "2HB "}, {"PHE", "1HB ", "2HB "},
        {"TYR", "1HB ", "2HB "}, {"ASN", "1HB ", "2HB "}, {"ASP", "2HB ", "3HB "}, {"HIS", "1HB ", "2HB "},
        {"TRP", "1HB ", "2HB "},
        {"GLU", "1HG ", "2HG "}, {"MET", "2HG ", "3HG "}, {"GLN", "1HB ", "2HB "},
        {"ARG", "1HD ", "2HD "}, {"PRO", "2HD ", "3HD "}, {"ARG", "2HG ", "3HG "},
        {"LYS", "1HE ", "2HE "}, {"LYS", "2HE ", "3HE "}, {"LYS", "1HD ", "2HD "}, {"LYS", "1HB ", "2HB "},
        {"ILE", "1HG1", "2HG1"}, {"ILE", "2HG1", "3HG1"},
        // Not in the residue's row, or not digit first: unchanged.
        {"ILE", "1HB ", "1HB "}, {"LEU", "1HD1", "1HD1"}, {"ALA", "1HB ", "1HB "}, {"THR", "1HG2", "1HG2"},
        {"VAL", "1HG1", "1HG1"}, {"GLY", "1HB ", "1HB "}, {"SER", " HB2", " HB2"}, {"LYS", " HB3", " HB3"},
        {"LEU", " CA ", " CA "}, {"GLU", "HG1 ", "HG1 "},
    };
    // The two expected effects are a digit moving behind the H, as "1H  " to " H1 " in ALA, and a
    // digit raised by one, as "1HB " to "2HB " in SER. The flag is new for each row, so a HIS row
    // cannot leave it set for the next one.
    for (const Case& c : cases) {
        bool his = false;
        EXPECT_EQ(XleapLine(XleapAtom(c.in, c.residue), his), XleapAtom(c.out, c.residue))
            << c.residue << " " << c.in;
        EXPECT_EQ(his, std::string(c.residue) == "HIS");
    }
}

TEST(XleapNames, OtherCharactersAreCopied) {
    bool his = false;
    // The record is 76 characters and the tail 100, 176 together. The result stops at 136, so 60
    // of the x characters survive after the renamed atom.
    const std::string longLine = XleapAtom("1HB ", "LEU") + std::string(100, 'x');
    const std::string out = XleapLine(longLine, his);
    EXPECT_EQ(out.size(), 136u);
    EXPECT_EQ(out, (XleapAtom("2HB ", "LEU") + std::string(100, 'x')).substr(0, 136));
    // These lines end before the residue field; the last has 15 characters and stops inside the
    // atom name. They must come back as they are.
    for (const std::string l : {"", "REMARK", "ATOM      1 1HB"})
        EXPECT_EQ(XleapLine(l, his), l);
}

TEST(XleapNames, WholeFileNotesAndRefusal) {
    Log log;
    // The REMARK 465 line brings the warning block and the HIS residue brings the closing two
    // notes, so one input covers both, in log order.
    const StringList in = {"REMARK 465 missing residues", XleapAtom("1HB ", "HIS"), "END"};
    const XleapRun run = ConvertAtomNameField4Xleap(in, log);
    ASSERT_TRUE(run.Converted);
    EXPECT_EQ(run.Text, (StringList{in[0], XleapAtom("2HB ", "HIS"), "END"}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"##### WARNING #####", "There exist missing residues and atoms.",
                                                     "Please check REMARK record of the PDB.", "   ",
                                                     "Converting Atom Name Format...",
                                                     "*** Consider proper residue name for HIS ***",
                                                     "*** HID, HIE or HIP for Xleap/AMBER ***"}));
    Log only;
    // A HETATM record does not count as ATOM, so nothing is converted and the refusal is the sole
    // message.
    EXPECT_FALSE(ConvertAtomNameField4Xleap({"HETATM    1  O   HOH     1       0.000   0.000   0.000"}, only).Converted);
    EXPECT_EQ(only.Lines(), std::vector<std::string>{"*** No ATOM record to be converted ***"});
}

TEST(XleapNames, RunWritesCxBesideTheInput) {
    vxtest::TempDir dir;
    Session s{dir.path()};
    const auto in = dir / "prot.pdb";
    vxtest::WriteText(in, XleapAtom("1HB ", "SER") + "\r\n");
    // The scripted names are used in order, first for the input and then for the save.
    s.scripted().fileNames = {in.string(), (dir / "prot_CX.pdb").string()};
    const PdbFileTool run = ConvertAtomNameField4Xleap(s);
    EXPECT_EQ(s.scripted().dialogs.back(), "Save As PDB|" + (dir / "prot_CX.pdb").string());
    EXPECT_EQ(vxtest::ReadAll(run.OutputPath), XleapAtom("2HB ", "SER") + "\r\n");
}
