// The Gaussian/AMBER utility's driver: hydrogen names of either PDB version,
// terminal variants, histidine and cysteine forms, water and ligand records,
// the padded "<name>_GAATPC.txt" beside the input, the failure paths, and a
// real protonated protein.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "inputs/AmberTables.h"
#include "inputs/AmberUtility.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// An ATOM (or HETATM) record with a four-character atom name.
std::string AmuRec(const std::string& name4, const std::string& res, int resNo, char chain = 'A',
                   const std::string& record = "ATOM  ") {
    // The result is 78 characters, well inside the buffer: the atom name is at offset 12, the
    // residue name at 17, the chain at 21 and the residue number at 22 to 25. Tests cut and
    // overwrite records at these offsets, so the format widths must not change.
    char buf[100];
    // The element column is only coarse: " HB2" gives H, while "HE21" and " N  " both give C. The
    // expectations here depend on the atom name, not on this column.
    std::snprintf(buf, sizeof buf, "%-6s%5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s", record.c_str(),
                  1, name4.c_str(), res.c_str(), chain, resNo, 0.0, 0.0, 0.0, name4.substr(0, 2) == " H" ? "H" : "C");
    return buf;
}

// Every line gets its newline, the last one included, so further records such as TER can be
// appended directly to the result.
std::string AmuJoin(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    return t;
}

}  // namespace

// The session lives in the "app" subfolder while inputs and outputs go directly into the temporary
// folder, so a test can tell which of the two places a file was written to. One form serves all
// runs within a test, which lets a later run reveal state left over from an earlier one.
struct AmberUtilityFixture : ::testing::Test {
    vxtest::TempDir dir;
    Session s{dir.path() / "app"};
    GaussianAmberForm f;

    // Writes `text` as <name>.pdb, runs Make on it and returns the output lines.
    StringList Run(const std::string& name, const std::string& text) {
        // The input name and Edit2 are given the same stem because the output is named after Edit2
        // but placed in the folder of Edit1.
        vxtest::WriteText(dir / (name + ".pdb"), text);
        f.Edit1 = (dir / (name + ".pdb")).string();
        f.Edit2 = name;
        f.Button2Click(s);
        StringList out;
        // The result of loading is ignored on purpose: when the run refused its input there is no
        // file and the list stays empty, which the failure tests check.
        LoadLines(dir / (name + "_GAATPC.txt"), out);
        return out;
    }
    // The type and charge of output line i as "-type-charge" without padding.
    static std::string Entry(const StringList& out, size_t i) { return Trim(out.at(i)); }
};

namespace {

// Gly-Ala with version 3 hydrogen names and the same with version 2 names.
const std::vector<std::string> kAmuGlyAlaV3 = {
    AmuRec(" N  ", "GLY", 1), AmuRec(" CA ", "GLY", 1), AmuRec(" C  ", "GLY", 1), AmuRec(" O  ", "GLY", 1),
    AmuRec(" H1 ", "GLY", 1), AmuRec(" H2 ", "GLY", 1), AmuRec(" H3 ", "GLY", 1), AmuRec(" HA2", "GLY", 1),
    AmuRec(" HA3", "GLY", 1), AmuRec(" N  ", "ALA", 2), AmuRec(" CA ", "ALA", 2), AmuRec(" C  ", "ALA", 2),
    AmuRec(" O  ", "ALA", 2), AmuRec(" CB ", "ALA", 2), AmuRec(" OXT", "ALA", 2), AmuRec(" H  ", "ALA", 2),
    AmuRec(" HA ", "ALA", 2), AmuRec(" HB1", "ALA", 2), AmuRec(" HB2", "ALA", 2), AmuRec(" HB3", "ALA", 2),
};
// The atoms stand in the same order as in the version 3 list, so the two outputs can be compared
// line by line. The pairs shift by one, HA2 and HA3 becoming 1HA and 2HA, whereas the methyl
// hydrogens HB1 to HB3 keep their digits.
const std::vector<std::string> kAmuGlyAlaV2 = {
    AmuRec(" N  ", "GLY", 1), AmuRec(" CA ", "GLY", 1), AmuRec(" C  ", "GLY", 1), AmuRec(" O  ", "GLY", 1),
    AmuRec("1H  ", "GLY", 1), AmuRec("2H  ", "GLY", 1), AmuRec("3H  ", "GLY", 1), AmuRec("1HA ", "GLY", 1),
    AmuRec("2HA ", "GLY", 1), AmuRec(" N  ", "ALA", 2), AmuRec(" CA ", "ALA", 2), AmuRec(" C  ", "ALA", 2),
    AmuRec(" O  ", "ALA", 2), AmuRec(" CB ", "ALA", 2), AmuRec(" OXT", "ALA", 2), AmuRec(" H  ", "ALA", 2),
    AmuRec(" HA ", "ALA", 2), AmuRec("1HB ", "ALA", 2), AmuRec("2HB ", "ALA", 2), AmuRec("3HB ", "ALA", 2),
};

}  // namespace

TEST(AmberUtility, HydrogenNamesBecomeDigitFirst) {
    // The digit depends on the residue as well as the name. HB2 of ALA belongs to a methyl group
    // and becomes 2HB, but HB2 of SER is the first of a pair numbered 2 and 3 and becomes 1HB. By
    // the same shift HG13 of ILE becomes 2HG1. Names in an unknown residue such as LIG, and the
    // single ring hydrogen HE2 of HIS, stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {AmuRec(" H1 ", "ALA", 1), "1H  "}, {AmuRec(" HB2", "ALA", 1), "2HB "}, {AmuRec(" HB2", "SER", 1), "1HB "},
        {AmuRec("HE21", "GLN", 1), "1HE2"}, {AmuRec("HH22", "ARG", 1), "2HH2"}, {AmuRec(" HZ3", "LYS", 1), "3HZ "},
        {AmuRec("HD23", "LEU", 1), "3HD2"}, {AmuRec("HG13", "ILE", 1), "2HG1"}, {AmuRec(" OH2", "TIP", 1), " O  "},
        {AmuRec(" H2 ", "HOH", 1), "2H  "}, {AmuRec(" HB2", "LIG", 1), " HB2"}, {AmuRec(" HE2", "HIS", 1), " HE2"},
        {AmuRec(" HA2", "GLY", 1), "1HA "}, {AmuRec(" HG2", "PRO", 1), "1HG "}, {AmuRec(" HE3", "MET", 1), "3HE "},
    };
    for (const auto& [rec, name] : cases) {
        const std::string out = NormalizeAmberHydrogenName(rec);
        EXPECT_EQ(out.substr(12, 4), name) << rec;
        // Only the four name characters may differ; the text before and after them must come
        // through unchanged.
        EXPECT_EQ(out.substr(0, 12) + out.substr(16), rec.substr(0, 12) + rec.substr(16)) << rec;
    }
    // A record of 78 + 100 = 178 characters comes back with 136, so overlong lines are cut.
    const std::string longRec = AmuRec(" HB2", "ALA", 1) + std::string(100, 'x');
    EXPECT_EQ(NormalizeAmberHydrogenName(longRec).size(), 136u);
}

TEST_F(AmberUtilityFixture, DipeptideIsTypedAndBothNameVersionsAgree) {
    const StringList v3 = Run("v3", AmuJoin(kAmuGlyAlaV3) + "TER\nEND\n");
    // One output line per atom record: TER and END add none, which keeps the indexes below aligned
    // with the input list.
    ASSERT_EQ(v3.size(), kAmuGlyAlaV3.size());
    EXPECT_EQ(f.ResidueTypeList.front(), "N");
    EXPECT_EQ(f.ResidueTypeList.back(), "C");
    // The first dash opens the entry and the second separates type from charge, so "-N--0.3821" is
    // type N with charge -0.3821 and "-N3-0.2943" is type N3 with charge +0.2943. Index 9 is the
    // nitrogen of ALA; 12 and 14 are its O and OXT, which share one type and charge at the
    // C-terminus.
    const std::pair<size_t, const char*> expected[] = {
        {0, "-N3-0.2943"}, {4, "-H-0.1642"}, {6, "-H-0.1642"},  {7, "-HP-0.0895"},  {9, "-N--0.3821"},
        {12, "-O2--0.8055"}, {14, "-O2--0.8055"}, {13, "-CT--0.2093"}, {17, "-HC-0.0764"}, {19, "-HC-0.0764"},
    };
    for (const auto& [i, line] : expected) EXPECT_EQ(Entry(v3, i), line) << i;
    for (const auto& l : v3) EXPECT_EQ(l.size(), v3[0].size());  // padded to one width
    const std::string raw = vxtest::ReadAll(dir / "v3_GAATPC.txt");
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
    // Summed charge: N-terminal GLY (+1) and C-terminal ALA (-1).
    double sum = 0;
    // std::stod throws on an empty string, so this loop also fails the test if an atom was left
    // without a charge.
    for (const auto& c : f.AmberCharge) sum += std::stod(c);
    EXPECT_NEAR(sum, 0.0, 1e-6);

    const StringList v2 = Run("v2", AmuJoin(kAmuGlyAlaV2));
    EXPECT_EQ(v2, v3);
}

TEST_F(AmberUtilityFixture, HistidineAndCysteineForms) {
    struct Case {
        std::vector<std::string> extra;  // ring or thiol hydrogens
        const char* res;
        const char* form;
        const char* probe;  // atom whose line is checked
        const char* line;
    };
    // Both ring hydrogens give P, HE2 alone gives E, and HD1 alone or no hydrogen at all gives D.
    // For cysteine the presence of HG chooses between SH and -SS-.
    const Case cases[] = {
        {{" HD1", " HE2"}, "HIS", "P", " NE2", "-NA--0.1718"},
        {{" HD1"}, "HIS", "D", " NE2", "-NB--0.5727"},
        {{}, "HIS", "D", " ND1", "-NA--0.3811"},
        {{" HE2"}, "HIS", "E", " ND1", "-NB--0.5432"},
        {{" HG "}, "CYS", "SH", " SG ", "-SH--0.3119"},
        {{}, "CYS", "-SS-", " SG ", "-S--0.1081"},
    };
    for (const Case& c : cases) {
        // Alanines before and after the tested residue show that its form does not spill over to
        // the neighbours, whose entries must stay "-".
        std::vector<std::string> recs = {AmuRec(" N  ", "ALA", 4), AmuRec(" CA ", "ALA", 4)};
        const bool his = std::string_view(c.res) == "HIS";
        for (const char* a : {" N  ", " CA ", " C  ", " O  ", " CB "}) recs.push_back(AmuRec(a, c.res, 5));
        for (const char* a : his ? std::vector<const char*>{" CG ", " ND1", " CD2", " CE1", " NE2"}
                                 : std::vector<const char*>{" SG "})
            recs.push_back(AmuRec(a, c.res, 5));
        for (const auto& h : c.extra) recs.push_back(AmuRec(h, c.res, 5));
        recs.push_back(AmuRec(" N  ", "ALA", 6));
        std::string text = AmuJoin(recs);
        // Both cysteine cases carry the same SSBOND line, yet the one with HG still expects SH, so
        // the thiol hydrogen decides and not the bond record. Neither added line may produce an
        // output line.
        if (!his) text = "SSBOND   1 CYS A    5    CYS A   50\n" + text + "CONECT    8   99\n";
        const StringList out = Run("form", text);
        ASSERT_EQ(out.size(), recs.size());
        for (size_t i = 0; i < recs.size(); ++i) {
            const bool inResidue = recs[i].substr(17, 3) == c.res;
            EXPECT_EQ(his ? f.HisTypeList[i] : f.CysTypeList[i], inResidue ? c.form : "-") << c.form << " " << i;
            if (recs[i].substr(12, 4) == c.probe && inResidue) {
                EXPECT_EQ(Entry(out, i), c.line) << c.form;
            }
        }
    }
}

TEST_F(AmberUtilityFixture, WaterLigandAndChainChange) {
    const std::vector<std::string> recs = {
        AmuRec(" N  ", "GLY", 1, 'A'), AmuRec(" H1 ", "GLY", 1, 'A'), AmuRec(" H2 ", "GLY", 1, 'A'),
        AmuRec(" OXT", "GLY", 1, 'A'),  // a free amino acid: N-terminal, its OXT untyped
        AmuRec(" N  ", "GLY", 2, 'B'), AmuRec(" H2 ", "GLY", 2, 'B'), AmuRec(" H3 ", "GLY", 2, 'B'),
        AmuRec(" C1 ", "LIG", 3, 'B', "HETATM"), AmuRec(" OH2", "TIP", 4, 'W', "HETATM"),
        AmuRec(" H1 ", "TIP", 4, 'W', "HETATM"), AmuRec(" O  ", "HOH", 5, 'W', "HETATM"),
    };
    const StringList out = Run("mix", AmuJoin(recs));
    ASSERT_EQ(out.size(), recs.size());
    EXPECT_EQ(f.ResidueTypeList[0], "N");
    EXPECT_EQ(Entry(out, 0), "-N3-0.2943");
    EXPECT_EQ(Entry(out, 3), "--");
    // H2 and H3 without H1 do not make an N-terminus, so the nitrogen gets the charge of a residue
    // inside a chain, even though the chain letter changes here.
    EXPECT_EQ(f.ResidueTypeList[4], "-");  // only H2 and H3 on the nitrogen
    EXPECT_EQ(Entry(out, 4), "-N--0.4157");
    EXPECT_EQ(Entry(out, 7), "--");
    // The TIP oxygen arrives as OH2 and must end up with the same entry as the O of HOH.
    EXPECT_EQ(Entry(out, 8), "-OW--0.8340");
    EXPECT_EQ(Entry(out, 9), "-HW-0.4170");
    EXPECT_EQ(Entry(out, 10), "-OW--0.8340");
}

// Each refusal ends the run without "Done.", which follows a written file only.
TEST_F(AmberUtilityFixture, NothingIsWrittenOnBadInput) {
    // Only HETATM records.
    size_t mark = s.log.Count();
    EXPECT_TRUE(Run("het", AmuRec(" O  ", "HOH", 1, 'W', "HETATM") + "\n").empty());
    EXPECT_FALSE(fs::exists(dir / "het_GAATPC.txt"));
    EXPECT_EQ(s.log.Since(mark),
              (StringList{"Making Gaussian-AMBER Atom Type and Partial Charge ...",
                          "*** WARNING : There is NO ATOM record in the PDB file"}));
    // A missing file warns; an empty path does not.
    mark = s.log.Count();
    f.Edit1 = (dir / "none.pdb").string();
    f.Button2Click(s);
    EXPECT_EQ(s.log.Since(mark).back(), "Warning: Specified PDB File does not exist.");
    mark = s.log.Count();
    f.Edit1.clear();
    f.Button2Click(s);
    EXPECT_EQ(s.log.Since(mark).size(), 1u);
    // A residue number that is not an integer: one line, no output, Make enabled again.
    mark = s.log.Count();
    std::string bad = AmuRec(" N  ", "ALA", 1);
    // The replacement has the width of the residue number field, so the other columns stay in
    // place and only the number is invalid.
    bad.replace(22, 4, "  1X");
    EXPECT_TRUE(Run("bad", bad + "\n").empty());
    EXPECT_FALSE(fs::exists(dir / "bad_GAATPC.txt"));
    EXPECT_EQ(s.log.Since(mark).size(), 2u);
    EXPECT_NE(s.log.Since(mark)[1].find("1X"), std::string::npos);
    EXPECT_TRUE(f.Button2Enabled);
    // An output that cannot be written: one failure line, nothing half-written.
    fs::create_directories(dir / "blocked_GAATPC.txt");
    mark = s.log.Count();
    Run("blocked", AmuJoin(kAmuGlyAlaV3));
    EXPECT_TRUE(fs::is_directory(dir / "blocked_GAATPC.txt"));
    EXPECT_EQ(s.log.Since(mark).size(), 2u);
    EXPECT_NE(s.log.Since(mark)[1].find("failed"), std::string::npos);
    EXPECT_TRUE(f.LastOutput.empty());
}

TEST_F(AmberUtilityFixture, OutputBesideInputAndVerboseListsInWorkFolder) {
    s.Menu.SetChecked("Verbose1", true);
    fs::create_directories(dir / "sub");
    const fs::path input = dir / "sub" / "pep.pdb";
    vxtest::WriteText(input, AmuJoin(kAmuGlyAlaV3));
    s.scripted().fileNames.push_back(input.string());
    f.Button1Click(s);
    EXPECT_EQ(f.Edit2, "pep");
    EXPECT_TRUE(f.Button2Enabled);
    f.Button2Click(s);
    EXPECT_TRUE(fs::exists(dir / "sub" / "pep_GAATPC.txt"));
    for (const char* name : {"ResidueType.txt", "HisType.txt", "CysType.txt"}) {
        EXPECT_TRUE(fs::exists(dir / "app" / "Work" / name)) << name;
        // A file of the same name may already lie in the current folder, so its presence alone is
        // no failure; it counts only if it is newer than the input written above.
        EXPECT_FALSE(fs::exists(fs::current_path() / name) && fs::last_write_time(fs::current_path() / name) >
                                                                  fs::last_write_time(input))
            << name;
    }
    // A second run on a smaller file keeps nothing of the first.
    const StringList again = Run("one", AmuRec(" C1 ", "LIG", 1, 'A', "ATOM  ") + "\n");
    EXPECT_EQ(again, StringList{"--"});
    f.Button3Click(s);
    EXPECT_TRUE(f.Closed);
    EXPECT_TRUE(s.Menu.Enabled("GaussianAMBERUtility1"));
}

TEST_F(AmberUtilityFixture, RealProtonatedProtein) {
    const fs::path file = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb");
    if (!fs::exists(file)) GTEST_SKIP() << "shared data missing: " << file;
    // The output is written beside the input, so the run uses a copy and leaves the shared folder
    // untouched.
    fs::copy_file(file, dir / "7jy4.pdb");
    f.Edit1 = (dir / "7jy4.pdb").string();
    f.Edit2 = "7jy4";
    f.Button2Click(s);
    StringList in, out;
    ASSERT_TRUE(LoadLines(file, in));
    ASSERT_TRUE(LoadLines(dir / "7jy4_GAATPC.txt", out));
    size_t records = 0;
    // rfind with position 0 tests for a prefix, and each match adds 1 to the count.
    for (const auto& l : in) records += l.rfind("ATOM  ", 0) == 0 || l.rfind("HETATM", 0) == 0;
    EXPECT_EQ(out.size(), records);
    // Every atom of a standard residue is typed and charged, except the
    // fragment caps' extra hydrogens ("H0x"), which the force field has not.
    size_t typed = 0;
    for (const auto& type : f.GaussianAmberAtomType) typed += !type.empty();
    EXPECT_GT(typed, 500u);
    // PDB1, GaussianAmberAtomType and AmberCharge run in parallel, one entry per record, so one
    // index serves all three.
    for (size_t i = 0; i < f.PDB1.size(); ++i) {
        const std::string res = f.PDB1[i].substr(17, 3);
        const std::string atom = Trim(f.PDB1[i].substr(12, 4));
        if (res == "LIG" || atom.rfind("H0", 0) == 0) continue;
        EXPECT_FALSE(f.GaussianAmberAtomType[i].empty() || f.AmberCharge[i].empty()) << f.PDB1[i];
    }
}
