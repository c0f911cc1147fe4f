// The "Residue Sequence Viewer" form and its ".rsq" file: the file written from
// real proteins and read back by the FMO panels' reader, the alpha-carbon
// column taken per chain from the loaded model, the choice of a residue, the
// closing, and the saves that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "TestSupport.h"
#include "prep/ResidueSequence.h"
#include "common/FileText.h"
#include "fmo/fragments/FmoFiles.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

std::string Column(const std::string& line, size_t first, size_t last) {
    return line.size() < first ? std::string() : Trim(line.substr(first - 1, last - first + 1));
}

// Per residue of the ATOM records (in file order; a residue is a run of equal
// chain, number and insertion code): its number, name and the atom number of
// its CA, counting ATOM, HETATM and TER records from 1 as the model does.
struct Expected {
    StringList Seq, Name, Ca;
};
Expected FromAtomLines(const fs::path& p) {
    StringList lines;
    EXPECT_TRUE(LoadLines(p, lines));
    Expected e;
    std::tuple<std::string, std::string, std::string> last;
    int atom = 0;
    for (const std::string& l : lines) {
        const std::string rec = l.substr(0, 6);
        if (rec == "ENDMDL") break;
        if (rec != "ATOM  " && rec != "HETATM" && rec != "TER   ") continue;
        ++atom;
        if (rec != "ATOM  ") continue;
        const auto key = std::make_tuple(Column(l, 22, 22), Column(l, 23, 26), Column(l, 27, 27));
        if (key != last || e.Seq.empty()) {
            e.Seq.push_back(Column(l, 23, 26));
            e.Name.push_back(Column(l, 18, 20));
            e.Ca.push_back("0");
            last = key;
        }
        if (Column(l, 13, 16) == "CA" && e.Ca.back() == "0") e.Ca.back() = std::to_string(atom);
    }
    return e;
}

struct Viewer {
    vxtest::TempDir home;
    Session s{home.path()};
    ResidueSequenceForm form;

    bool Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadPDB(s);
        return s.Mol.MaxAtmNum > 0;
    }
    // "Save Residue Sequence As RSQ File" answered with `to`.
    void Save(const fs::path& to) {
        s.scripted().fileNames.push_back(to.string());
        form.Button1Click(s);
    }
};

std::string Bytes(const fs::path& p) {
    std::string b;
    EXPECT_TRUE(ReadWholeFile(p, b));
    return b;
}

TEST(ResidueSequenceFile, SixChainsWithTheirOwnAlphaCarbonsReadBackByTheFmoReader) {
    const fs::path pdb = vxtest::SharedData("pdb/3J6R.pdb");
    if (!fs::exists(pdb)) GTEST_SKIP() << "shared file absent: " << pdb;
    Viewer v;
    ASSERT_TRUE(v.Load(pdb));
    v.form.Open(v.s);
    EXPECT_EQ(v.form.Edit3, "3J6R");
    EXPECT_TRUE(v.form.Button1Enabled);
    const fs::path out = v.home / "3J6R.rsq";
    v.Save(out);
    EXPECT_TRUE(v.form.Button1Enabled);
    EXPECT_EQ(v.s.scripted().filters, (std::vector<std::string>{"Residue Sequence ( *.rsq )|*.rsq"}));
    EXPECT_TRUE(v.s.scripted().messages.empty());

    const Expected e = FromAtomLines(pdb);
    ASSERT_EQ(e.Seq.size(), 2868u);
    const std::string bytes = Bytes(out);
    std::string want;
    for (size_t i = 0; i < e.Seq.size(); ++i) want += Format("%5s%5s%5s", {e.Seq[i], e.Name[i], e.Ca[i]}) + "\r\n";
    EXPECT_EQ(bytes, want);

    const RsqContent c = ReadRsq(bytes);
    ASSERT_TRUE(c.Valid);
    EXPECT_EQ(c.ResidueSeq, v.s.Mol.ResSeqPDB);
    EXPECT_EQ(c.ResName, v.s.Mol.ResNamePDB);
    EXPECT_EQ(c.CAPDB, e.Ca);
    // Each chain names its own alpha carbons: no atom number is listed twice.
    std::map<std::string, int> seen;
    for (const std::string& a : c.CAPDB) EXPECT_EQ(++seen[a], 1) << a;
}

TEST(ResidueSequenceFile, HetatmResiduesStayOutAsInTheResidueLists) {
    const fs::path pdb = vxtest::SharedData("pdb/1A8O.pdb");
    if (!fs::exists(pdb)) GTEST_SKIP() << "shared file absent: " << pdb;
    Viewer v;
    ASSERT_TRUE(v.Load(pdb));
    v.form.Open(v.s);
    const fs::path out = v.home / "1A8O.rsq";
    v.Save(out);
    const RsqContent c = ReadRsq(Bytes(out));
    ASSERT_TRUE(c.Valid);
    EXPECT_EQ(c.ResidueSeq, v.s.Mol.ResSeqPDB);
    EXPECT_EQ(c.ResName, v.s.Mol.ResNamePDB);
    for (const std::string& n : c.ResName) EXPECT_NE(n, "MSE");
    for (size_t i = 0; i < c.CAPDB.size(); ++i) {
        const int a = std::stoi(c.CAPDB[i]);
        ASSERT_GT(a, 0);
        EXPECT_EQ(std::string(v.s.Mol.ResidueSeq[size_t(a - 1)]), c.ResidueSeq[i]);
    }
}

// Chain A 1-2 and chain B 1-2 with the same numbers, and a last residue
// without CA: B's lines carry B's CA, the ligand its first atom.
const char* kTwoChains =
    "ATOM      1  N   GLY A   1       0.000   0.000   0.000\r\n"
    "ATOM      2  CA  GLY A   1       1.450   0.000   0.000\r\n"
    "ATOM      3  N   ALA A   2       2.500   1.000   0.000\r\n"
    "ATOM      4  CA  ALA A   2       3.900   1.000   0.000\r\n"
    "TER       5      ALA A   2\r\n"
    "ATOM      6  N   GLY B   1       0.000   5.000   0.000\r\n"
    "ATOM      7  CA  GLY B   1       1.450   5.000   0.000\r\n"
    "ATOM      8  N   SER B   2       2.500   6.000   0.000\r\n"
    "ATOM      9  CA  SER B   2       3.900   6.000   0.000\r\n"
    "ATOM     10  O1  LIG B   3       6.000   6.000   0.000\r\n"
    "ATOM     11  C1  LIG B   3       7.400   6.000   0.000\r\n"
    "TER      12      LIG B   3\r\n"
    "END\r\n";

TEST(ResidueSequenceFile, ChainsNumberedAlikeAndTheChoiceOfAResidue) {
    Viewer v;
    const fs::path pdb = v.home / "two.pdb";
    ASSERT_TRUE(WriteWholeFileAtomic(pdb, kTwoChains));
    ASSERT_TRUE(v.Load(pdb));
    v.s.Scene.ResidueHighlightActive = true;
    v.form.Open(v.s);
    EXPECT_EQ(v.form.ComboBox1, (StringList{"1", "2", "1", "2", "3"}));
    EXPECT_EQ(v.form.ItemIndex, 0);
    EXPECT_EQ(v.s.Scene.HighlightResidueSeq, "1");

    const int paints = v.s.RepaintCount;
    v.form.ComboBox1Change(v.s, 3);
    EXPECT_EQ(v.form.Edit1, "SER");
    EXPECT_EQ(v.form.Edit2, "B");
    EXPECT_TRUE(v.s.Scene.HighlightResidueChosen);
    EXPECT_EQ(v.s.Scene.HighlightResidueSeq, "2");
    EXPECT_EQ(v.s.RepaintCount, paints + 1);

    v.Save(v.home / "two.rsq");
    EXPECT_EQ(Bytes(v.home / "two.rsq"),
              "    1  GLY    2\r\n    2  ALA    4\r\n    1  GLY    7\r\n    2  SER    9\r\n    3  LIG   10\r\n");

    v.s.Menu.SetEnabled("HighlightPDBResidue", false);
    v.form.FormClose(v.s);
    EXPECT_TRUE(v.form.Closed);
    EXPECT_FALSE(v.s.Scene.ResidueHighlightActive);
    EXPECT_TRUE(v.s.Menu.Enabled("HighlightPDBResidue"));
    EXPECT_EQ(v.s.RepaintCount, paints + 1);  // the highlight goes at the next repaint
}

TEST(ResidueSequenceFile, SavesThatWriteNothing) {
    struct Case {
        const char* what;
        bool exists;      // a file is already there
        bool cancel;      // the dialog is cancelled
        bool answerNo;    // No to the overwrite question
        bool unwritable;  // the chosen folder does not exist
    };
    for (const Case& c : {Case{"cancelled", false, true, false, false}, Case{"no overwrite", true, false, true, false},
                          Case{"unwritable", false, false, false, true}}) {
        SCOPED_TRACE(c.what);
        Viewer v;
        const fs::path pdb = v.home / "two.pdb";
        ASSERT_TRUE(WriteWholeFileAtomic(pdb, kTwoChains));
        ASSERT_TRUE(v.Load(pdb));
        v.form.Open(v.s);
        const fs::path out = c.unwritable ? v.home / "missing" / "two.rsq" : v.home / "two.rsq";
        if (c.exists) {
            ASSERT_TRUE(WriteWholeFileAtomic(out, "old"));
        }
        v.s.scripted().answers.push_back(c.answerNo ? Answer::No : Answer::Yes);
        v.Save(c.cancel ? fs::path() : out);
        EXPECT_EQ(fs::exists(out), c.exists);
        if (c.exists) {
            EXPECT_EQ(Bytes(out), "old");
        }
        EXPECT_TRUE(v.form.Button1Enabled);
        if (c.unwritable) {
            ASSERT_EQ(v.s.scripted().messages.size(), 1u);
            EXPECT_NE(v.s.scripted().messages[0].find(out.string()), std::string::npos);
            EXPECT_FALSE(fs::exists(v.home / "missing"));
        } else {
            EXPECT_TRUE(v.s.scripted().messages.empty());
        }
    }
}

TEST(ResidueSequenceFile, OneResidueLeavesTheSaveOff) {
    Viewer v;
    const fs::path pdb = v.home / "one.pdb";
    ASSERT_TRUE(WriteWholeFileAtomic(pdb, "ATOM      1  N   GLY A   1       0.000   0.000   0.000\r\n"
                                          "ATOM      2  CA  GLY A   1       1.450   0.000   0.000\r\n"
                                          "TER       3      GLY A   1\r\nEND\r\n"));
    ASSERT_TRUE(v.Load(pdb));
    v.form.Open(v.s);
    EXPECT_EQ(v.form.ComboBox1, (StringList{"1"}));
    EXPECT_FALSE(v.form.Button1Enabled);
}

}  // namespace
