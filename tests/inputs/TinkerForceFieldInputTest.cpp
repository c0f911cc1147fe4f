// The TINKER force-field input maker: the AMBER99 typing drawn from the
// shared residue forms, the CHARMM27 and OPLS-AA/L biotype rows and their
// conversion, histidine and cysteine variants, terminus marks, the three
// files (golden files for a small peptide under the three force fields), the
// refusals and failure paths, and a real five-chain protein with its save.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "inputs/AmberTables.h"
#include "inputs/TinkerForceFieldInput.h"
#include "io/PdbLoader.h"
#include "io/SaveCommands.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// An atom record with a four-character atom name.
std::string TffRec(const std::string& name4, const std::string& res, int resNo, const std::string& record = "ATOM  ",
                   double x = 0) {
    // The format fills 78 columns when each value fits its field, so 100 bytes leave some room.
    char buf[100];
    // Each record gets serial 1, so atoms made here differ by their place in the text, not by
    // number. The name fills columns 13-16 exactly as given, which lets a test shift it by one
    // column. The element is only "H" or "C": " N  " and " O  " are written as "C".
    std::snprintf(buf, sizeof buf, "%-6s%5d %-4s %3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s",
                  record.c_str(), 1, name4.c_str(), res.c_str(), resNo, x, 0.0, 0.0,
                  name4.find('H') != std::string::npos ? "H" : "C");
    return buf;
}

// A HETATM line of the program's save, element right-aligned in columns 12-14.
std::string TffHet(int serial, const std::string& element) {
    char buf[128];  // room for the widest the format can give
    std::snprintf(buf, sizeof buf, "HETATM%5d%3s   LIG A   1       0.000   0.000   0.000  1.00  0.00          %2s",
                  serial, element.c_str(), element.c_str());
    return buf;
}

// The last line gets its newline too, so a caller can append a further record directly.
std::string TffJoin(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    return t;
}

}  // namespace

// Run writes the two texts to files and hands over to RunFiles, which fills the boxes, calls their
// change handlers and presses "Make". The results are then read back from the job folder. The
// member order matters: s and jobs are initialised from dir, so dir must be declared before them.
struct TinkerFFFixture : ::testing::Test {
    vxtest::TempDir dir;
    Session s{dir.path() / "app"};
    TinkerInputForm f;
    fs::path jobs = dir.path() / "app" / "Jobs" / "TINKER";  // made by the first run

    void SetUp() override {
        fs::create_directories(dir / "tinker");
        s.Set.TinkerBase = (dir / "tinker").string();
        // This folder is not created; a missing parameter file brings a line in the worksheet, not
        // a refusal.
        s.Set.TinkerPrm = "/opt/tinker/params";
    }
    // Runs Make on the two texts written as one.pdb and two.pdb.
    void Run(const std::string& pdb1, const std::string& pdb2) {
        vxtest::WriteText(dir / "one.pdb", pdb1);
        vxtest::WriteText(dir / "two.pdb", pdb2);
        RunFiles((dir / "one.pdb").string(), (dir / "two.pdb").string());
    }
    void RunFiles(const std::string& pdb1, const std::string& pdb2) {
        // Each change handler runs after its box is filled, as the form bases the state of "Make"
        // on the boxes' contents.
        f.Edit1 = pdb1;
        f.Edit1Change();
        f.Edit2 = pdb2;
        f.Edit2Change();
        f.Button3Click(s);
    }
    // The file is looked up under the base name that Edit3 holds now. After a change of Edit3 or
    // of the force field, Out and Wrote look for another file.
    std::string Out(const std::string& ext) const { return vxtest::ReadAll(jobs / (f.Edit3 + ext)); }
    bool Wrote(const std::string& ext) const { return fs::exists(jobs / (f.Edit3 + ext)); }
    // Looks for the whole line anywhere in the worksheet. Lines of earlier runs count too unless
    // the test has cleared the log.
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

namespace {

// A chain of `n` heavy atoms in a row (ALA atoms named CB), each bonded to its
// neighbours, as the two files.
std::pair<std::string, std::string> TffChain(int n) {
    // The first file holds only atom records and the second the HETATM lines followed by the
    // bonds, with the atoms in the same order in both.
    std::vector<std::string> one, two;
    for (int k = 1; k <= n; ++k) {
        one.push_back(TffRec(" CB ", "ALA", 1));
        two.push_back(TffHet(k, "C"));
    }
    // Atom numbers take five columns each. For n = 3 the middle atom gives "CONECT    2    1
    // 3", and the two end atoms name one partner each.
    for (int k = 1; k <= n; ++k) {
        std::string l = "CONECT" + FormatInt(k, 5);
        if (k > 1) l += FormatInt(k - 1, 5);
        if (k < n) l += FormatInt(k + 1, 5);
        two.push_back(l);
    }
    return {TffJoin(one), TffJoin(two)};
}

}  // namespace

TEST(TinkerForceFields, BiotypeRowsOfBothForceFields) {
    // Both tables have the same 648 rows in the same order, so one biotype number finds its row in
    // either.
    const StringList charmm = SetCHARMM(), opls = SetOPLSAAL();
    ASSERT_EQ(charmm.size(), 648u);
    ASSERT_EQ(opls.size(), 648u);
    for (size_t k = 0; k < 648; ++k) {
        EXPECT_EQ(charmm[k].size(), 55u) << charmm[k];
        // Columns 8-14 hold the biotype, which must equal the row's place counted from 1: index
        // 349 holds biotype 350. A row inserted or left out would shift all the rows after it.
        EXPECT_EQ(ParseInt(Trim(ColView(charmm[k], 8, 14))), int(k + 1)) << charmm[k];
        // The first 52 columns hold the biotype, name and description, and agree in both tables.
        // Only the type in columns 53-55 may differ.
        EXPECT_EQ(charmm[k].substr(0, 52), opls[k].substr(0, 52));
    }
    EXPECT_EQ(charmm[0], "biotype      1    N       \"Glycine\"                  63");
    // (row, name, description, CHARMM27 type, OPLS-AA/L type): the first row
    // of blocks and the exceptions to the backbone types.
    struct Case {
        int Row;
        const char *Name, *Description;
        int Charmm, Opls;
    };
    const Case cases[] = {
        {2, "CA", "Glycine", 28, 73},
        {7, "N", "Alanine", 63, 85},
        {13, "CB", "Alanine", 27, 1},
        {96, "N", "Proline", 66, 86},
        {99, "O", "Proline", 74, 83},
        {161, "N", "Histidine (+)", 63, 85},
        {194, "N", "Histidine (HE)", 63, 85},
        {209, "HE2", "Histidine (HE)", 11, 149},
        {319, "CA", "MethylAlanine (AIB)", 62, 75},
        {325, "N", "Pyroglutamic Acid", 999, 85},
        {336, "OE", "Pyroglutamic Acid", 999, 83},
        {338, "H", "Formyl N-Terminus", 999, 119},
        {349, "H", "N-MeAmide C-Terminus", 1, 6},
        {350, "N", "N-Terminal GLY", 65, 124},
        {351, "CA", "N-Terminal GLY", 29, 133},
        {355, "HA", "N-Terminal GLY", 4, 6},
        {361, "HA", "N-Terminal ALA", 5, 6},
        {398, "N", "N-Terminal CYS (-SS)", 65, 124},
        {407, "HN", "N-Terminal PRO", 7, 130},
        {410, "CD", "N-Terminal PRO", 34, 133},
        {411, "HD", "N-Terminal PRO", 1, 6},
        {497, "CA", "N-Terminal AIB", 62, 135},
        {500, "O", "N-Terminal AIB", 74, 83},
        {501, "N", "C-Terminal GLY", 63, 85},
        {502, "CA", "C-Terminal GLY", 28, 160},
        {505, "OXT", "C-Terminal GLY", 79, 112},
        {555, "N", "C-Terminal PRO", 66, 86},
        {558, "OXT", "C-Terminal PRO", 79, 112},
        {590, "N", "C-Terminal HIS (HE)", 63, 85},
        {645, "CA", "C-Terminal AIB", 62, 162},
        {648, "OXT", "C-Terminal AIB", 79, 112},
    };
    for (const Case& c : cases) {
        const std::string& row = charmm[size_t(c.Row - 1)];
        EXPECT_EQ(Trim(ColView(row, 19, 26)), c.Name) << row;
        EXPECT_EQ(Trim(ColView(row, 27, 52)), std::string("\"") + c.Description + "\"") << row;
        EXPECT_EQ(ParseInt(Trim(ColView(row, 53, 55))), c.Charmm) << row;
        EXPECT_EQ(ParseInt(Trim(ColView(opls[size_t(c.Row - 1)], 53, 55))), c.Opls) << opls[size_t(c.Row - 1)];
    }
    // The whole block of rows 325 to 339 carries 999 in the CHARMM27 table, while the OPLS-AA/L
    // table has types of its own there, such as 85 for row 325.
    for (int k = 325; k <= 339; ++k) EXPECT_EQ(Trim(ColView(charmm[size_t(k - 1)], 53, 55)), "999") << k;
}

TEST(TinkerForceFields, ConversionByBiotype) {
    const StringList charmm = SetCHARMM(), opls = SetOPLSAAL();
    struct Case {
        const char *Biotype, *CharmmName, *CharmmType, *OplsName, *OplsType;
    };
    // Biotypes 1 to 648 take the name and type of their row, and the water biotypes 2001 and 2002
    // are converted separately. Other numbers pass through unchanged, and an atom without a
    // biotype stays blank. Biotype 505 becomes OXT for every atom that carries it, including the
    // plain O of a C-terminal glycine.
    const Case cases[] = {
        {"1", "N", "63", "N", "85"},       {"350", "N", "65", "N", "124"},   {"648", "OXT", "79", "OXT", "112"},
        {"505", "OXT", "79", "OXT", "112"}, {"2001", "OT", "101", "OW", "164"}, {"2002", "HT", "88", "HW", "165"},
        {"0", "XX", "0", "XX", "0"},       {"-1", "XX", "-1", "XX", "-1"},   {"700", "XX", "700", "XX", "700"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // "XX" stands for a name already found, so the cases 0, -1 and 700 can show that the name
        // is left alone as well as the number.
        std::vector<std::string> types{c.Biotype[0] ? "XX" : ""}, bio{c.Biotype};
        ConvertTinkerTypes(charmm, TinkerForceField::Charmm27, types, bio);
        EXPECT_EQ(types[0], c.CharmmName) << c.Biotype;
        EXPECT_EQ(bio[0], c.CharmmType) << c.Biotype;
        // The conversion overwrites both vectors, so they are filled afresh before the second
        // table is tried.
        types = {c.Biotype[0] ? "XX" : ""};
        bio = {c.Biotype};
        ConvertTinkerTypes(opls, TinkerForceField::Oplsaal, types, bio);
        EXPECT_EQ(types[0], c.OplsName) << c.Biotype;
        EXPECT_EQ(bio[0], c.OplsType) << c.Biotype;
    }
}

// The typing table is the shared residue forms: 1,014 entries by mark, water
// included at every mark.
TEST(TinkerForceFields, TypingTableCounts) {
    std::map<std::string, int> byMark;
    int water = 0;
    for (const AmberTypeRow& r : AmberTypeRows()) {
        ++byMark[r.Variant];
        // The comparison counts as 0 or 1, so this adds up the rows of the three water names.
        water += r.Form == "HOH" || r.Form == "WAT" || r.Form == "TIP";
    }
    // The three marks add up to 331 + 330 + 353 = 1,014 rows.
    EXPECT_EQ(byMark["N"], 331);
    EXPECT_EQ(byMark["-"], 330);
    EXPECT_EQ(byMark["C"], 353);
    EXPECT_EQ(water, 45);
}

TEST(TinkerForceFields, AmberTypesOfResidues) {
    // Empty strings for Type and Biotype mean that the atom must stay untyped.
    struct Atom {
        const char* Name4;
        const char *Type, *Biotype;
    };
    struct Residue {
        const char* Res;
        const char* Mark;
        const char* His;
        std::vector<Atom> Atoms;
    };
    // Names are matched on columns 14-16, so a digit in column 13 is ignored: "1HB " is read as HB
    // and typed, while " HB2" is read as HB2 and finds no row. In the same way " HD1" matches and
    // "HD1 ", read as D1, does not. A terminal residue can also use rows of the chain's middle, as
    // the side chain of an N-terminal PRO does with biotypes 101 to 103. HID is no residue name
    // here: the protonation comes from the separate histidine list.
    const Residue cases[] = {
        {"ALA", "-", "-", {{" N  ", "N", "7"}, {" CA ", "CT", "8"}, {" C  ", "C", "9"}, {" H  ", "H", "10"},
                           {" O  ", "O", "11"}, {" HA ", "H1", "12"}, {" CB ", "CT", "13"}, {"1HB ", "HC", "14"},
                           {" HB2", "", ""}, {" OXT", "", ""}}},
        {"GLY", "C", "-", {{" N  ", "N", "501"}, {" CA ", "CT", "502"}, {" C  ", "C", "503"}, {" H  ", "H", "504"},
                           {" O  ", "O2", "505"}, {" OXT", "O2", "505"}, {"1HA ", "H1", "506"}}},
        {"PRO", "N", "-", {{" N  ", "N3", "404"}, {" CA ", "CT", "405"}, {" C  ", "C", "406"}, {"1H  ", "H", "407"},
                           {" O  ", "O", "408"}, {" CB ", "CT", "101"}, {" HB ", "HC", "102"},
                           {" CG ", "CT", "103"}, {" CD ", "CT", "410"}, {"1HD ", "HP", "411"}, {" OXT", "", ""},
                           {" H1 ", "", ""}}},
        {"PRO", "-", "-", {{" H  ", "", ""}, {" CD ", "CT", "105"}, {" O  ", "O", "99"}, {" HA ", "H1", "100"}}},
        {"HIS", "C", "E", {{" N  ", "N", "590"}, {" CA ", "CT", "591"}, {" C  ", "C", "592"}, {" H  ", "H", "593"},
                           {" O  ", "O2", "594"}, {" OXT", "O2", "594"}, {" HA ", "H1", "595"},
                           {" HE2", "H", "209"}, {" HD1", "", ""}}},
        {"HIS", "-", "D", {{" HD1", "H", "188"}, {" HE2", "", ""}, {"HD1 ", "", ""}}},
        {"HID", "-", "D", {{" N  ", "", ""}}},
        {"HOH", "N", "-", {{" O  ", "OW", "2001"}, {" H1 ", "HW", "2002"}, {"1H  ", "HW", "2002"}}},
    };
    // The four input lists run in parallel with one entry per atom, so the residue's mark and
    // histidine form are repeated for each of its atoms.
    for (const Residue& r : cases) {
        StringList records, marks, his, cys;
        for (const Atom& a : r.Atoms) {
            records.push_back(TffRec(a.Name4, r.Res, 5));
            marks.push_back(r.Mark);
            his.push_back(r.His);
            cys.push_back("-");
        }
        std::vector<std::string> types, bio;
        FindAmberAtomTypes(records, marks, his, cys, types, bio);
        for (size_t k = 0; k < r.Atoms.size(); ++k) {
            EXPECT_EQ(types[k], r.Atoms[k].Type) << r.Res << r.Mark << " '" << r.Atoms[k].Name4 << "'";
            EXPECT_EQ(bio[k], r.Atoms[k].Biotype) << r.Res << r.Mark << " '" << r.Atoms[k].Name4 << "'";
        }
    }
    // A line too short for the residue name.
    std::vector<std::string> types, bio;
    // The record ends inside the residue name. It must still give one blank entry, so that the
    // results stay in step with the records.
    FindAmberAtomTypes({"ATOM      1  N   AL"}, {"-"}, {"-"}, {"-"}, types, bio);
    EXPECT_EQ(types, std::vector<std::string>{""});
    EXPECT_EQ(bio, std::vector<std::string>{""});
}

TEST(TinkerForceFields, HistidineAndCysteineVariants) {
    const StringList records = {
        TffRec(" CA ", "HIS", 1), TffRec(" CA ", "HIS", 2), TffRec(" HD1", "HIS", 2), TffRec(" HE2", "HIS", 2),
        TffRec(" CA ", "HIS", 3), TffRec(" HE2", "HIS", 3), TffRec(" CA ", "CYS", 4), TffRec(" HG ", "CYS", 5),
        TffRec(" CA ", "HIS", 6), TffRec("HE2 ", "ALA", 6), TffRec(" CB ", "ALA", 7),
    };
    // A histidine with both HD1 and HE2 is "P", one with HE2 alone is "E", and one with neither is
    // "D". The form goes to each atom of the residue, whether or not it comes before the deciding
    // hydrogen. In residue 6 the shifted "HE2 " does not count as HE2, and the ALA atom numbered 6
    // takes the "D" of the histidine before it.
    EXPECT_EQ(AmberHistidineForms(records), (StringList{"D", "P", "P", "P", "E", "E", "-", "-", "D", "D", "-"}));
    // A cysteine without an HG record counts as bridged, so a file without hydrogens has all its
    // cysteines marked "-SS-".
    EXPECT_EQ(AmberCysteineForms(records), (StringList{"-", "-", "-", "-", "-", "-", "-SS-", "SH", "-", "-", "-"}));
    // Two neighbouring residues numbered alike are one residue.
    const StringList merged = {TffRec(" CA ", "CYS", 1), TffRec(" N  ", "ALA", 1), TffRec(" HG ", "ALA", 1)};
    // The HG belongs to an ALA record, yet it makes the cysteine "SH", because neighbouring
    // records are grouped by residue number alone.
    EXPECT_EQ(AmberCysteineForms(merged), (StringList{"SH", "SH", "SH"}));
}

TEST_F(TinkerFFFixture, TerminusMarksFollowChainsAndTer) {
    struct Case {
        const char* What;
        std::vector<std::string> Lines;
        StringList Marks;
    };
    // The first residue of a chain is marked "N", the last "C" and those between "-", with one
    // mark per atom and none for a TER line. TER ends a chain only when padded to six columns. If
    // first and last are the same residue, "C" wins. Without a TER the water belongs to the chain,
    // so it takes the "C" and the last amino acid becomes "-".
    const Case cases[] = {
        {"TER starts a chain",
         {TffRec(" N  ", "ALA", 1), TffRec(" N  ", "ALA", 2), TffRec(" N  ", "ALA", 3), "TER   ",
          TffRec(" N  ", "GLY", 1), TffRec(" N  ", "GLY", 2)},
         {"N", "-", "C", "N", "C"}},
        {"a bare TER does not",
         {TffRec(" N  ", "ALA", 1), TffRec(" N  ", "ALA", 2), "TER", TffRec(" N  ", "GLY", 3)},
         {"N", "-", "C"}},
        {"water after TER is a chain",
         {TffRec(" N  ", "ALA", 1), TffRec(" N  ", "ALA", 2), "TER   ", TffRec(" O  ", "HOH", 3, "HETATM"),
          TffRec(" O  ", "HOH", 4, "HETATM"), TffRec(" O  ", "HOH", 5, "HETATM")},
         {"N", "C", "N", "-", "C"}},
        {"water without TER ends the chain",
         {TffRec(" N  ", "ALA", 1), TffRec(" CA ", "ALA", 1), TffRec(" N  ", "ALA", 2), TffRec(" O  ", "HOH", 3, "HETATM")},
         {"N", "N", "-", "C"}},
        {"a chain numbered from 0",
         {TffRec(" N  ", "ALA", 0), TffRec(" N  ", "ALA", 1), TffRec(" CA ", "ALA", 1), TffRec(" N  ", "ALA", 2)},
         {"N", "-", "-", "C"}},
        {"a chain of one residue",
         {TffRec(" N  ", "ALA", 4), TffRec(" CA ", "ALA", 4), "TER   ", TffRec(" N  ", "GLY", 1)},
         {"C", "C", "C"}},
    };
    for (const Case& c : cases) {
        // The second text has no CONECT record, so the run ends without an input file. The marks
        // are set all the same, which is all this test needs.
        Run(TffJoin(c.Lines), TffJoin({TffHet(1, "C")}));
        EXPECT_EQ(f.TerminusMarks, c.Marks) << c.What;
        EXPECT_FALSE(Wrote(".xyz")) << c.What;
    }
}

// Golden files for Ala-Gly with one water (after a TER, so the save numbers
// the water from 22) under the three force fields, the keyword file and the
// script.
TEST_F(TinkerFFFixture, GoldenFilesOfThreeForceFields) {
    const char* kGolden[] = {"tinker_dipeptide_amber.xyz", "tinker_dipeptide_charmm.xyz", "tinker_dipeptide_oplsaal.xyz"};
    const char* kPrm[] = {"amber99.prm", "charmm27.prm", "oplsaal.prm"};
    const char* kBase[] = {"Amber", "Charmm", "Oplsaal"};
    for (int ff = 0; ff < 3; ++ff) {
        // The index selects the parameter file and the base name together, so the three runs write
        // under different names in one job folder.
        f.RadioGroup1 = ff;
        f.RadioGroup1Click();
        EXPECT_EQ(f.Edit3, kBase[ff]);
        RunFiles(vxtest::TestData("tinker_dipeptide.pdb").string(), vxtest::TestData("tinker_dipeptide_saved.pdb").string());
        EXPECT_EQ(Out(".xyz"), vxtest::ReadAll(vxtest::TestData(kGolden[ff]))) << kGolden[ff];
        // The numbers are places in the file, not the save's serials: the water oxygen is 21 here
        // although the save numbers it 22, after the TER. Only heavy atoms are frozen, seven to a
        // line, and the hydrogens stay free to move.
        EXPECT_EQ(Out(".key"), std::string("PARAMETERS   /opt/tinker/params/") + kPrm[ff] +
                                   "\n"
                                   "INACTIVE       1      2      3      4      5     13     14\n"
                                   "INACTIVE      15     16     17     21\n");
        EXPECT_TRUE(s.scripted().messages.empty());
        EXPECT_EQ(s.log.Lines().back(), "Done.");
        EXPECT_TRUE(f.Button3Enabled);
    }
    const std::string folder = s.Set.TinkerBase;
    // The loop ended on OPLS-AA/L, so Out still reads the files of that run. TINKER writes its
    // result beside the input as ".xyz_2". The script therefore keeps the input as "-1.xyz" first
    // and then moves the result to the original name.
    EXPECT_EQ(Out(".sh"), "#!/bin/bash\n"
                          "cd \"" + jobs.string() + "\" || exit 1\n"
                          "cp \"Oplsaal.xyz\" \"Oplsaal-1.xyz\"\n"
                          "\"" + folder + "/minimize\" \"Oplsaal.xyz\" -k \"Oplsaal.key\" 0.1\n"
                          "rm -f \"Oplsaal.xyz\"\n"
                          "mv \"Oplsaal.xyz_2\" \"Oplsaal.xyz\"\n");
    // Owner and group get full rights and others may read and execute, so the script can be
    // started directly.
    EXPECT_EQ(fs::status(jobs / "Oplsaal.sh").permissions() & fs::perms::all, fs::perms(0775));
    EXPECT_TRUE(fs::is_empty(dir / "tinker"));  // nothing beside the programs
}

// A fresh program folder: TINKER's folder is the default job folder, not made
// yet. The run makes it and writes the three files; the parameter file named
// in Preferences is missing, which the worksheet says first.
TEST_F(TinkerFFFixture, AFreshProgramFolderGetsItsJobFolder) {
    // Replaces the folder that SetUp made with one that does not exist yet, so the run itself has
    // to create it.
    s.Set.TinkerBase = jobs.string();
    const auto [one, two] = TffChain(2);
    Run(one, two);
    EXPECT_TRUE(s.scripted().messages.empty()) << s.scripted().messages.front();
    for (const char* ext : {".xyz", ".key", ".sh"}) EXPECT_TRUE(Wrote(ext)) << ext;
    EXPECT_EQ(SplitLines(Out(".key")).at(0), "PARAMETERS   /opt/tinker/params/amber99.prm");
    const StringList& log = s.log.Lines();
    const auto warning = std::find(log.begin(), log.end(),
                                   "Warning: The parameter file \"/opt/tinker/params/amber99.prm\" does not exist. Set the "
                                   "TINKER parameter folder in Preferences > External Programs.");
    const auto where = std::find(log.begin(), log.end(), "The job's files are in \"" + jobs.string() + "\".");
    // If the warning is not logged, its iterator is end() and the first comparison fails. If only
    // the folder line is absent, the first comparison would pass, hence the second condition.
    EXPECT_TRUE(warning < where && where != log.end()) << JoinLines(log, "\n");
}

TEST_F(TinkerFFFixture, KeywordFileForms) {
    struct Case {
        int Heavy;
        bool Freeze;
        const char* Prm;
        const char* Key;
    };
    // Seven frozen atoms fill one line exactly and must not start an empty second one; the eighth
    // opens a new line. With freezing off no INACTIVE line is written at all. A parameter path
    // with a space has to be quoted, while one without is written bare.
    const Case cases[] = {
        {7, true, "/p", "PARAMETERS   /p/amber99.prm\nINACTIVE       1      2      3      4      5      6      7\n"},
        {8, true, "/my params", "PARAMETERS   \"/my params/amber99.prm\"\n"
                                "INACTIVE       1      2      3      4      5      6      7\nINACTIVE       8\n"},
        {8, false, "/p", "PARAMETERS   /p/amber99.prm\n"},
    };
    for (const Case& c : cases) {
        s.Set.TinkerPrm = c.Prm;
        f.CheckBox1 = c.Freeze;
        const auto [one, two] = TffChain(c.Heavy);
        Run(one, two);
        EXPECT_EQ(Out(".key"), c.Key) << c.Heavy;
    }
}

TEST_F(TinkerFFFixture, WarningsLeaveNoFile) {
    // No ATOM record and no CONECT record: both warnings, no count warning.
    Run(TffJoin({TffRec(" O  ", "HOH", 1, "HETATM")}), TffJoin({TffHet(1, "O")}));
    EXPECT_TRUE(Logged("*** WARNING : There is NO ATOM record in PDB1"));
    EXPECT_TRUE(Logged("*** WARNING : There is NO CONECT record in PDB2"));
    // Both files hold one atom, so the counts agree although one side has no ATOM record and the
    // other no bonds.
    EXPECT_FALSE(Logged("Warning: The number of atoms in PDB1 and those in PDB2 are different."));
    EXPECT_TRUE(Logged("*** No AMBER Input File will be created. ***"));
    EXPECT_FALSE(Wrote(".xyz"));
    // "Make" must come back after a run that gave up, or the user could not correct the files and
    // try again.
    EXPECT_TRUE(f.Button3Enabled);
    // Different numbers of atoms.
    const auto [one, two] = TffChain(3);
    // Gives the first file four atoms against three in the second.
    Run(one + TffRec(" CB ", "ALA", 2), two);
    EXPECT_TRUE(Logged("Warning: The number of atoms in PDB1 and those in PDB2 are different."));
    EXPECT_FALSE(Wrote(".xyz"));
    // A missing file.
    s.log.Clear();
    // The boxes are set without their change handlers, so the click has to check both files itself
    // and cannot count on "Make" having been grey.
    f.Edit1 = (dir / "none.pdb").string();
    f.Edit2 = "";
    f.Button3Click(s);
    // The whole log is compared: both boxes are reported in one run, and warnings of this kind are
    // still followed by "Done.".
    EXPECT_EQ(s.log.Lines(), (StringList{"Making Tinker-AMBER Input File...", "Warning: File does not exist. : PDB1",
                                         "Warning: Specify PDB file(s)", "Done."}));
}

TEST_F(TinkerFFFixture, UntypedAtomsAreNamedAndWrittenBlank) {
    const auto [one, two] = TffChain(2);
    Run(TffRec(" CB ", "ALA", 1) + "\n" + TffRec(" XX ", "ALA", 1) + "\n", two);
    // A single message covers the run. It names the first untyped atom by its place in the file,
    // and the input file is written nevertheless.
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_EQ(s.scripted().messages[0], "WARNING : There exists an atom for which No Atom Type is specified.\r\n"
                                        "Check atom #2 and others (if any).");
    const std::string zero = "    0.000000";
    // Index 0 is the line with the atom count, so index 2 is the second atom. The three name
    // columns and the six type columns stay blank instead of being left out, which keeps the
    // partner number in its own column.
    EXPECT_EQ(SplitLines(Out(".xyz")).at(2), "     2     " + zero + zero + zero + "      " + "     1");
}

// An atom without partners still gets its line; a field that is no number
// stops the run before anything is written, naming the file and line.
TEST_F(TinkerFFFixture, IsolatedAtomsAndBadFields) {
    Run(TffJoin({TffRec(" CB ", "ALA", 1), TffRec(" CB ", "ALA", 1), TffRec(" O  ", "HOH", 2, "HETATM")}),
        TffJoin({TffHet(1, "C"), TffHet(2, "C"), TffHet(3, "O"), "CONECT    1    2", "CONECT    2    1", "CONECT    3"}));
    StringList xyz = SplitLines(Out(".xyz"));
    // One line for the atom count and one for each of the three atoms.
    ASSERT_EQ(xyz.size(), 4u);
    const std::string zero = "    0.000000";
    // The water oxygen has the name OW and the type 2001, and its line ends there because its
    // CONECT record names no partner.
    EXPECT_EQ(xyz[3], "     3  OW " + zero + zero + zero + "  2001");

    struct Case {
        const char* What;
        std::string One, Two;
        const char* Message;
    };
    const auto [one, two] = TffChain(2);
    const Case cases[] = {
        {"residue number", TffRec(" CB ", "ALA", 1) + "\n" + "ATOM      2  CB  ALA A   x       0.000   0.000   0.000\n",
         two, "one.pdb line 2: the residue number 'x' is not a number."},
        {"coordinate", "ATOM      1  CB  ALA A   1       0.000   *****   0.000\n" + TffRec(" CB ", "ALA", 1) + "\n", two,
         "one.pdb line 1: the coordinate '*****' is not a number."},
        {"partner", one, TffJoin({TffHet(1, "C"), TffHet(2, "C"), "CONECT    1    2", "CONECT    2   x1"}),
         "two.pdb line 4: the atom number 'x1' is not a number."},
        {"serial", one, TffJoin({TffHet(1, "C"), "HETATM  ab  C", "CONECT    1    2"}),
         "two.pdb line 2: the atom serial 'ab' is not a number."},
        {"unknown partner", one, TffJoin({TffHet(1, "C"), TffHet(2, "C"), "CONECT    1    2    9"}),
         "two.pdb line 3: the bonded atom 9 has no HETATM line."},
    };
    for (const Case& c : cases) {
        // The run above wrote a good Amber.xyz, which Wrote would otherwise take for output of the
        // failing run.
        fs::remove(jobs / "Amber.xyz");
        s.scripted().messages.clear();
        Run(c.One, c.Two);
        // (loading the second file into the view may report its own problem first)
        ASSERT_FALSE(s.scripted().messages.empty()) << c.What;
        EXPECT_NE(s.scripted().messages.back().find(c.Message), std::string::npos) << s.scripted().messages.back();
        EXPECT_FALSE(Wrote(".xyz")) << c.What;
        EXPECT_TRUE(f.Button3Enabled) << c.What;
        // The refusal goes to the message box and to the worksheet in the same words, and nothing
        // is logged after it.
        EXPECT_EQ(s.log.Lines().back(), s.scripted().messages.back()) << c.What;
    }
}

// A refusal is the run's last worksheet line: no "Done." follows it, and Make
// is enabled again.
TEST_F(TinkerFFFixture, NoDoneAfterARefusal) {
    struct Case {
        const char* What;
        std::function<void()> Arrange;
        const char* Refusal;  // a part of the message
    };
    const Case cases[] = {
        {"a file in the job folder's place",
         [&] {
             // Only the parent folder is made, so that a plain file can take the path where the
             // job folder belongs.
             fs::create_directories(jobs.parent_path());
             vxtest::WriteText(jobs, "x");
         },
         "cannot be made: a file of that name is in its place. No job files were written."},
        {"a base name naming another folder", [&] { f.Edit3 = "sub/Amber"; }, "names a file in another folder"},
    };
    const auto [one, two] = TffChain(2);
    for (const Case& c : cases) {
        s.log.Clear();
        s.scripted().messages.clear();
        // The arrangements add up: in the second case the plain file is still in the folder's
        // place. That the one message is about the base name shows that the name is checked before
        // the folder is made.
        c.Arrange();
        Run(one, two);
        ASSERT_EQ(s.scripted().messages.size(), 1u) << c.What;
        EXPECT_NE(s.scripted().messages[0].find(c.Refusal), std::string::npos) << s.scripted().messages[0];
        EXPECT_EQ(s.log.Lines().back(), s.scripted().messages[0]) << c.What;
        EXPECT_TRUE(f.Button3Enabled) << c.What;
        EXPECT_FALSE(fs::is_directory(jobs)) << c.What;
    }
}

TEST_F(TinkerFFFixture, NamesTheScriptCannotQuoteAreRefused) {
    const auto [one, two] = TffChain(2);
    // The characters ", $ and ` keep their meaning inside double quotes in a shell, so the
    // script's quoting could not hold them. A slash would put the file into another folder.
    for (const char* base : {"a\"b", "a$b", "a`b", "sub/Amber"}) {
        f.Edit3 = base;
        Run(one, two);
        ASSERT_EQ(s.scripted().messages.size(), 1u) << base;
        EXPECT_NE(s.scripted().messages[0].find("No TINKER input was written."), std::string::npos);
        s.scripted().messages.clear();
        // The job folder may be absent or empty; either shows that the refusal came before any
        // file was written.
        EXPECT_FALSE(fs::exists(jobs) && !fs::is_empty(jobs)) << base;
    }
    // With a good base name again, the "$" in the program folder is the only reason left for a
    // refusal.
    f.Edit3 = "Amber";
    fs::create_directories(dir / "ti$nker");
    s.Set.TinkerBase = (dir / "ti$nker").string();
    Run(one, two);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_NE(s.scripted().messages[0].find("TINKER program"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir / "ti$nker"));
    EXPECT_FALSE(Wrote(".xyz"));
}

TEST_F(TinkerFFFixture, FormControls) {
    EXPECT_FALSE(f.Button3Enabled);
    const auto [one, two] = TffChain(2);
    vxtest::WriteText(dir / "one.pdb", one);
    f.Edit1 = (dir / "one.pdb").string();
    f.Edit1Change();
    EXPECT_FALSE(f.Button3Enabled);
    // One file serves for both boxes, as only the existence of the files decides whether "Make" is
    // enabled, not what they contain.
    f.Edit2 = f.Edit1;
    f.Edit2Change();
    EXPECT_TRUE(f.Button3Enabled);
    f.Edit2 += "x";
    f.Edit2Change();
    EXPECT_FALSE(f.Button3Enabled);
    // While "Make" is grey a hint names each box that lacks its file.
    EXPECT_EQ(f.Button3Hint, "PDB2 \"" + f.Edit2 + "\" does not exist.");
    // With one box empty and the other naming an absent file, the hint has to mention both.
    f.Edit1.clear();
    f.Edit1Change();
    EXPECT_NE(f.Button3Hint.find("Choose PDB1"), std::string::npos) << f.Button3Hint;
    EXPECT_NE(f.Button3Hint.find("PDB2 \""), std::string::npos) << f.Button3Hint;
    f.Edit1 = f.Edit2 = (dir / "one.pdb").string();
    f.Edit1Change();
    f.Edit2Change();
    EXPECT_TRUE(f.Button3Enabled);
    EXPECT_EQ(f.Button3Hint, "");
    EXPECT_NE(TinkerInputForm().Button3Hint.find("HETATM/CONECT"), std::string::npos);
    const std::pair<const char*, const char*> captions[] = {
        {"Amber", "Make TINKER-AMBER Input, bat and key"},
        {"Charmm", "Make TINKER-CHARMM Input, bat and key"},
        {"Oplsaal", "Make TINKER-OPLSAAL Input, bat and key"},
    };
    // Index 0 comes last so that it, too, is a change from another choice. A click on the group
    // replaces a base name typed by hand.
    for (int k : {2, 1, 0}) {
        f.Edit3 = "mine";
        f.RadioGroup1 = k;
        f.RadioGroup1Click();
        EXPECT_EQ(f.Edit3, captions[k].first);
        EXPECT_EQ(f.Button3Caption, captions[k].second);
    }
    // The menu entry is disabled by hand here, so that its return can only come from the button
    // that closes the form.
    s.Menu.SetEnabled("AMBERInputFileMaker1", false);
    f.Button4Click(s);
    EXPECT_TRUE(s.Menu.Enabled("AMBERInputFileMaker1"));
    EXPECT_TRUE(f.Closed);
}

// 2BEG (five chains with TER records, hydrogens) and its save as a
// HETATM/CONECT file: every bond of the coordinate file joins the two atoms
// that the save's CONECT line joins, matched by serial, and the warning names
// the first atom that the typing table does not cover.
TEST_F(TinkerFFFixture, RealProteinAndItsSave) {
    const fs::path pdb = vxtest::SharedData("pdb/2BEG.pdb");
    if (!fs::exists(pdb)) GTEST_SKIP() << "shared data absent: " << pdb;
    s.Load.CurrentFileName = pdb.string();
    LoadPDB(s);
    const fs::path saved = dir / "2BEG_saved.pdb";
    // The save asks for a file name, so the answer must be queued before the command runs.
    s.scripted().fileNames.push_back(saved.string());
    SaveAsPDBClick(s);
    ASSERT_TRUE(fs::exists(saved));

    f.RadioGroup1 = 1;
    // The click also changes the base name to "Charmm", so Out reads the file of this run further
    // down.
    f.RadioGroup1Click();
    RunFiles(pdb.string(), saved.string());
    EXPECT_EQ(s.log.Lines().back(), "Done.");

    StringList one, two;
    ASSERT_TRUE(LoadLines(pdb, one));
    ASSERT_TRUE(LoadLines(saved, two));
    std::vector<std::string> atoms;
    for (const std::string& l : one)
        if (l.rfind("ATOM  ", 0) == 0 || l.rfind("HETATM", 0) == 0) atoms.push_back(l);
    std::vector<int> serials;
    std::set<std::pair<int, int>> savedBonds;
    for (const std::string& l : two) {
        if (l.rfind("HETATM", 0) == 0) serials.push_back(std::stoi(l.substr(6, 5)));
        // Partner serials follow the atom's own number in fields of five columns. The pairs are
        // ordered, so a bond that is listed from both of its atoms is stored twice, as (a, b) and
        // (b, a).
        if (l.rfind("CONECT", 0) == 0)
            for (size_t c = 11; c + 5 <= l.size(); c += 5) savedBonds.insert({std::stoi(l.substr(6, 5)), std::stoi(l.substr(c, 5))});
    }
    // From here on the atoms of the two files are matched by their order, which needs equal
    // counts.
    ASSERT_EQ(serials.size(), atoms.size());
    // If serials and places in the file were the same numbers, a mix-up of the two would go
    // unnoticed in the check below.
    ASSERT_GT(serials.back(), int(serials.size()));  // the save numbers past the chain ends

    const StringList xyz = SplitLines(Out(".xyz"));
    ASSERT_EQ(xyz.size(), atoms.size() + 1);
    size_t bonds = 0;
    for (size_t i = 1; i < xyz.size(); ++i) {
        const std::string& l = xyz[i];
        // Partners begin after 53 columns: 6 for the number, 2 blanks, 3 for the name, 3 x 12 for
        // the coordinates and 6 for the type. Each partner then takes 6 columns.
        for (size_t c = 53; c + 6 <= l.size(); c += 6, ++bonds) {
            // This number is a place in the written file, counted from 1, so both ends are
            // translated to the save's serials before the lookup.
            const int partner = std::stoi(l.substr(c, 6));
            EXPECT_TRUE(savedBonds.count({serials[i - 1], serials[size_t(partner - 1)]})) << l;
        }
    }
    // The loop shows that each written bond is in the save; the equal count adds that none of the
    // save's bonds was dropped.
    EXPECT_EQ(bonds, savedBonds.size());

    // The first atom without a typing row, scanning the rows here.
    size_t firstUntyped = 0;
    for (size_t i = 0; i < atoms.size() && !firstUntyped; ++i) {
        const std::string& mark = f.TerminusMarks[i];
        const std::string res = atoms[i].substr(17, 3), name = Trim(atoms[i].substr(13, 3));
        // The residue name alone does not select the typing rows. HIS becomes HIP, HID or HIE by
        // its protonation, and a bridged CYS becomes CYX; other names are used unchanged.
        const std::string form = res == "HIS" ? "HI" + std::string(f.HistidineTypes[i] == "P" ? "P" : f.HistidineTypes[i] == "D" ? "D" : "E")
                                 : res == "CYS" && f.CysTypes[i] == "-SS-" ? "CYX" : res;
        bool found = false;
        // A row must agree in terminus mark, form and atom name together; an atom known only under
        // another mark counts as untyped here.
        for (const AmberTypeRow& r : AmberTypeRows()) found = found || (r.Variant == mark && r.Form == form && r.Atom == name);
        if (!found) firstUntyped = i + 1;
    }
    // The protein must contain an untyped atom, or there would be no warning to compare with.
    ASSERT_GT(firstUntyped, 0u);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_NE(s.scripted().messages[0].find("Check atom #" + std::to_string(firstUntyped) + " and others"), std::string::npos)
        << s.scripted().messages[0];
}
