// Files that once changed a model silently or cost the user the model loaded:
// the small repro files of the shared bad-input folder and a few written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "DropSession.h"
#include "TestSupport.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "fmo/FmoState.h"
#include "fmo/deck/FmoInputParser.h"
#include "io/LoadDispatch.h"
#include "io/PdbLoader.h"
#include "model/Extraction.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct BadLoadSession {
    vxtest::TempDir home;
    Session s{home.path()};
    BadLoadSession() { s.Menu.SetChecked("SkipHydrogenBondDetection1", true); }
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadPDB(s);
    }
};

bool HaveBad() { return vxtest::HaveSharedData() && fs::exists(vxtest::SharedData("bad")); }

// The coordinates of atom 1 as its record reads them.
std::array<double, 3> FirstAtomField(const fs::path& file) {
    StringList lines;
    EXPECT_TRUE(LoadLines(file, lines));
    const std::string& l = lines.at(0);
    return {ParseFloat(Col(l, 31, 38)).value(), ParseFloat(Col(l, 39, 46)).value(), ParseFloat(Col(l, 47, 54)).value()};
}

// The residue lists a load leaves (the alpha-carbon list is written by the
// rewrite's rebuild only).
struct Residues {
    StringList seq, names, chains;
    std::vector<StringList> atoms;
    explicit Residues(const Molecule& m)
        : seq(m.ResSeqPDB), names(m.ResNamePDB), chains(m.HighlightResidueList), atoms(m.ResidueAtomLists) {}
    bool operator==(const Residues&) const = default;
};

}  // namespace

// Twenty and more unbonded atoms make bonds by distance through a rewrite of
// the structure; wide coordinate fields survive it exactly.
TEST(BadInput, WideCoordinatesSurviveTheRewriteExactly) {
    if (!HaveBad()) GTEST_SKIP() << "shared bad-input folder absent";
    for (const char* name : {"wide-coordinate-refused.pdb", "wide-coordinate-altered.pdb", "wide-coordinate-control.pdb"}) {
        BadLoadSession t;
        const fs::path file = vxtest::SharedData(std::string("bad/") + name);
        t.Load(file);
        const Molecule& m = t.s.Mol;
        ASSERT_EQ(m.MaxAtmNum, 21) << name;
        EXPECT_TRUE(t.s.log.Contains("Making bond to isolated atom...")) << name;
        const auto want = FirstAtomField(file);
        EXPECT_EQ(m.AtomX[0], want[0]) << name;
        EXPECT_EQ(m.AtomY[0], want[1]) << name;
        EXPECT_EQ(m.AtomZ[0], want[2]) << name;
        EXPECT_EQ(m.AtomX[1], 3.0) << name;
        EXPECT_EQ(t.s.Load.SaveFileName, file.string()) << name;
    }
}

TEST(BadInput, AValueTheRecordCannotHoldRefusesTheFileNamingTheAtom) {
    BadLoadSession t;
    t.Load(vxtest::TestData("pdb_two_models.pdb"));
    const Molecule before = t.s.Mol;
    const std::string caption = t.s.Load.MainCaption;
    // 21 unbonded carbons 3 A apart; atom 4 at x = 1e20.
    std::string text;
    for (int i = 1; i <= 21; ++i)
        text += Format("HETATM%5d  C   UNK     1    %8s%8.3f%8.3f  1.00  0.00           C\n",
                       {i, i == 4 ? std::string("   1e+20") : FormatFixed(3.0 * i, 8, 3), 0.0, 0.0});
    const fs::path file = t.home / "far.pdb";
    vxtest::WriteText(file, text);
    t.Load(file);
    EXPECT_TRUE(t.s.Mol == before);
    EXPECT_EQ(t.s.Load.MainCaption, caption);
    bool named = false;
    for (const auto& l : t.s.log.Lines()) named = named || l.find("Atom #4 has a coordinate (1E20)") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(t.s.log.Contains("The model on the screen was kept."));
}

TEST(BadInput, ResidueListAfterTheRewriteEqualsTheOneWithout) {
    if (!HaveBad()) GTEST_SKIP() << "shared bad-input folder absent";
    struct Case {
        const char* file;
        size_t residues;
    } cases[] = {{"bad/residues-hetatm-counted.pdb", 3}, {"pdb/1orc.pdb", 59}};
    for (const auto& c : cases) {
        BadLoadSession nested, plain;
        plain.s.Set.AllowedIsolatedAtoms = 1000000;  // never rewritten
        nested.Load(vxtest::SharedData(c.file));
        plain.Load(vxtest::SharedData(c.file));
        EXPECT_TRUE(nested.s.log.Contains("Making bond to isolated atom...")) << c.file;
        EXPECT_FALSE(plain.s.log.Contains("Making bond to isolated atom...")) << c.file;
        EXPECT_EQ(nested.s.Mol.ResSeqPDB.size(), c.residues) << c.file;
        EXPECT_TRUE(Residues(nested.s.Mol) == Residues(plain.s.Mol)) << c.file;

    }
}

using vxtest::DropSession;

// Files that once lost atoms silently: each is refused with a line that says
// why, and the model, its text and the files on disk stay as they were.
TEST(BadInput, ShortAtomListsAreRefusedNamingTheLine) {
    if (!HaveBad()) GTEST_SKIP() << "shared bad-input folder absent";
    vxtest::TempDir work;
    // nacl cut after its first atom, and a PDB with a coordinate the record
    // cannot hold again.
    const std::string nacl = vxtest::ReadAll(vxtest::SharedData("tinker/nacl.xyz"));
    ASSERT_FALSE(nacl.empty());
    const size_t second = nacl.find('\n', nacl.find('\n') + 1);
    vxtest::WriteText(work / "nacl-cut.xyz", nacl.substr(0, second + 20));
    // Two outputs in one file: a water run, then a 20-atom one.
    vxtest::WriteText(work / "two-runs.out", vxtest::ReadAll(vxtest::SharedData("firefly/water_mp2.out")) +
                                                  vxtest::ReadAll(vxtest::SharedData("gamess/dvb_sp.out")));
    vxtest::WriteText(work / "wide.pdb",
                      "HETATM    1  C   UNK     1        1e30   0.000   0.000  1.00  0.00           C\n"
                      "HETATM    2  C   UNK     1       1.500   0.000   0.000  1.00  0.00           C\n");
    struct Case {
        fs::path file;
        std::string says;  // a piece of the worksheet line that names the fault
    } cases[] = {
        {vxtest::SharedData("bad/tinker-nan-truncates.xyz"), ": the atom list ends after 7 of the 14 atoms its header states."},
        {vxtest::SharedData("bad/tinker-letter-truncates.xyz"), "Line 9 of "},
        {work / "nacl-cut.xyz", "Line 3 of " + (work / "nacl-cut.xyz").string() + ": the atom list ends after 1 of the 8 atoms"},
        {vxtest::SharedData("bad/gamess-bohr-table-nan-water.out"),
         "Line 137 of the output ends the geometry of line 134 after 1 of 3 atoms"},
        {vxtest::SharedData("bad/gamess-cut-in-bohr-table.out"), "the file ends inside the geometry of line "},
        {work / "two-runs.out", " of the output starts a geometry of 20 atoms; the output states 3 atoms."},
        {vxtest::SharedData("bad/mol2-cut-caffeine.mol2"), "the atom list ends after 14 of the 24 atoms the MOLECULE record states."},
        {vxtest::SharedData("bad/xyz-refused-worklines.xyz"), "does not fit the atom record"},
        {work / "wide.pdb", "Atom #1 has a coordinate (1E30) too wide for the atom record"},
    };
    for (const auto& c : cases) {
        DropSession t;
        ASSERT_GT(t.before.MaxAtmNum, 0);
        t.Drop(c.file);
        bool said = false;
        for (const auto& l : t.s.log.Lines()) said = said || l.find(c.says) != std::string::npos;
        EXPECT_TRUE(said) << c.file << "\n" << t.s.log.Text();
        EXPECT_TRUE(t.Kept()) << c.file;
    }
}

// A Molfile whose bond block is shorter than its counts line states (cut
// inside it, bond lines lost before its end line, a fragment of a bond line
// at its end) is refused naming the line that ended the block and both
// counts, and one cut inside the atom numbers or bond type (columns 1-9) of
// a bond line after the stated ones saying the file ends inside that line,
// the model kept; more bond lines than stated all load, and so does a file
// whose bond block, every stated bond in it, runs to its end (without its end
// line, with or without a final line break, its last line whole in columns
// 1-9 however much shorter than the line before it).
TEST(BadInput, MolfileBondBlockShortOfItsCountIsRefusedNamingBothCounts) {
    vxtest::TempDir work;
    const auto water = [](int bonds, const std::string& bondLines) {
        return "water\n  test\n\n  3" + Format("%3d", {bonds}) +
               "  0  0  0  0  0  0  0  0999 V2000\n"
               "    0.0000    0.0000    0.1173 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
               "    0.0000    0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
               "    0.0000   -0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0\n" +
               bondLines;
    };
    const std::string oh2 = "  1  2  1  0  0  0  0\n", oh3 = "  1  3  1  0  0  0  0\n";
    struct Case {
        const char* what;
        fs::path file;
        std::string says;  // after "Warning: Line <n> of <path>: "; empty: loads with `bonds`
        int line = 0, bonds = 0;
    };
    std::vector<Case> cases = {
        {"a bond line lost before the end line", work / "lost.mol", "the counts line states 2 bonds, but the file holds 1.", 9},
        {"a fragment of a bond line at the end", work / "fragment.mol", "the counts line states 2 bonds, but the file holds 1.", 9},
        {"cut after a whole bond line", work / "cut.mol", "the counts line states 2 bonds, but the file holds 1.", 8},
        {"a count above the bond lines", work / "above.mol", "the counts line states 3 bonds, but the file holds 2.", 10},
        {"a count above the bond lines, no end line", work / "above-open.mol",
         "the counts line states 3 bonds, but the file holds 2.", 9},
        {"cut inside a bond type after the stated bonds", work / "open.mol",
         "the file ends inside this bond line, before its bond type (columns 7-9).", 10},
        {"cut inside a second atom after the stated bonds", work / "open-atom.mol",
         "the file ends inside this bond line, before its second atom (columns 4-6).", 10},
        {"a bond line without its type at the end", work / "typeless.mol",
         "the file ends inside this bond line, before its bond type (columns 7-9).", 10},
        {"more bond lines than stated", work / "more.mol", "", 0, 2},
        {"the stated bonds", work / "sound.mol", "", 0, 2},
        {"every bond line, no end line", work / "no-end.mol", "", 0, 2},
        {"every bond line, no end line, no final line break", work / "no-end-no-break.mol", "", 0, 2},
        {"a last bond line whole in columns 1-9, shorter than the one before, no end line, no final line break",
         work / "short-last.mol", "", 0, 2},
        {"a last bond line of columns 1-9 alone after the stated ones", work / "short-after.mol", "", 0, 2},
    };
    vxtest::WriteText(work / "lost.mol", water(2, oh2 + "M  END\n"));
    vxtest::WriteText(work / "fragment.mol", water(2, oh2 + "  1  3"));
    vxtest::WriteText(work / "cut.mol", water(2, oh2));
    vxtest::WriteText(work / "above.mol", water(3, oh2 + oh3 + "M  END\n"));
    vxtest::WriteText(work / "above-open.mol", water(3, oh2 + oh3));
    vxtest::WriteText(work / "open.mol", water(1, oh2 + oh3 + oh3.substr(0, 8)));
    vxtest::WriteText(work / "open-atom.mol", water(1, oh2 + oh3 + oh3.substr(0, 5)));
    vxtest::WriteText(work / "short-last.mol", water(2, oh2 + "  1  3  1  0"));
    vxtest::WriteText(work / "short-after.mol", water(1, oh2 + oh3.substr(0, 9)));
    vxtest::WriteText(work / "typeless.mol", water(1, oh2 + oh3 + "  2  3\n"));
    vxtest::WriteText(work / "no-end.mol", water(2, oh2 + oh3));
    vxtest::WriteText(work / "no-end-no-break.mol", water(2, oh2 + oh3.substr(0, oh3.size() - 1)));
    vxtest::WriteText(work / "more.mol", water(1, oh2 + oh3 + "M  END\n"));
    vxtest::WriteText(work / "sound.mol", water(2, oh2 + oh3 + "M  END"));
    if (HaveBad()) {
        // culgi_00.mol cut inside bond line 33 of 36, after its bond type (so
        // the file holds 33); canon17.mol (2D) after one bond line and the
        // fragment "  2" of the next.
        cases.push_back({"bad/molfile-bond-block-cut.mol", vxtest::SharedData("bad/molfile-bond-block-cut.mol"),
                         "the counts line states 36 bonds, but the file holds 33.", 71});
        cases.push_back({"bad/molfile-bond-block-cut-2d.mol", vxtest::SharedData("bad/molfile-bond-block-cut-2d.mol"),
                         "the counts line states 48 bonds, but the file holds 1.", 49});
        cases.push_back({"bad/molfile-last-bond-line-short-no-end-line-no-break.mol",
                         vxtest::SharedData("bad/molfile-last-bond-line-short-no-end-line-no-break.mol"), "", 0, 2});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropSession t;
        ASSERT_GT(t.before.MaxAtmNum, 0);
        t.Drop(c.file);
        const auto since = t.s.log.Since(t.mark);
        if (c.says.empty()) {
            EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
            EXPECT_EQ(t.s.Mol.BondCount, c.bonds);
            EXPECT_FALSE(t.s.log.Contains("Warning: Line ")) << JoinLines(since, "\n");
            continue;
        }
        EXPECT_TRUE(t.s.log.Contains("Warning: Line " + std::to_string(c.line) + " of " + c.file.string() + ": " + c.says))
            << JoinLines(since, "\n");
        EXPECT_EQ(std::count(since.begin(), since.end(), "Done"), 0) << JoinLines(since, "\n");
        EXPECT_TRUE(t.Kept());
    }
}

// A Mol2 file whose bond list is shorter than its MOLECULE record states
// (cut after a whole bond line) is refused naming the line that ended the
// list and both counts, the model kept.
TEST(BadInput, Mol2WithFewerBondsThanStatedIsRefused) {
    DropSession t;
    ASSERT_GT(t.before.MaxAtmNum, 0);
    vxtest::TempDir work;
    const fs::path file = work / "w.mol2";
    vxtest::WriteText(file,
                      "@<TRIPOS>MOLECULE\nwater\n 3 2 0 0 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n"
                      "      1 O1    0.0000  0.0000  0.1170 O.3  1 WAT 0.0\n"
                      "      2 H2    0.0000  0.7570 -0.4670 H    1 WAT 0.0\n"
                      "      3 H3    0.0000 -0.7570 -0.4670 H    1 WAT 0.0\n"
                      "@<TRIPOS>BOND\n     1     1     2 1\n");
    t.Drop(file);
    EXPECT_TRUE(t.Kept());
    EXPECT_TRUE(t.s.log.Contains("Warning: Line 12 of " + file.string() +
                                 ": the MOLECULE record states 2 bonds, but the file holds 1."))
        << t.s.log.Text();
}

// The FMO deck whose $FMOBND line holds one number: refused with the line,
// nothing read past the line's fields (the sanitizer pass runs this too).
TEST(BadInput, OneColumnFmoBondLineRefusesTheDeck) {
    if (!HaveBad()) GTEST_SKIP() << "shared bad-input folder absent";
    vxtest::TempDir home;
    Session s{home.path()};
    ASSERT_TRUE(LoadLines(vxtest::SharedData("bad/fmo-fmobnd-one-column.inp"), s.Fmo.FMOInputList4));
    const Molecule before = s.Mol;
    EXPECT_FALSE(ParseFMOInput(s));
    EXPECT_TRUE(s.log.Contains(
        "Warning: The $FMOBND line \"-1\" does not fit the group: each line holds two atom numbers."));
    EXPECT_TRUE(s.Mol == before);
    EXPECT_EQ(s.Fmo.NumFrag, 0);
}

// A file with more atom records than a model holds is refused before it is
// read whole; the model on the screen stays.
TEST(BadInput, FileBeyondTheAtomLimitIsRefusedAndTheModelKept) {
    BadLoadSession t;
    const fs::path water = t.home.path() / "water.pdb";
    ASSERT_TRUE(SaveLines(water, {"HETATM    1  O   HOH     1       0.000   0.000   0.000",
                                  "HETATM    2  H   HOH     1       0.957   0.000   0.000", "END"}));
    t.Load(water);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 2);
    const auto caption = t.s.Load.MainCaption;
    std::string text;
    for (int i = 1; i <= MaxExtractableAtoms + 1; ++i)
        text += "HETATM" + FormatInt(i % 100000, 5) + "  O   HOH     1       0.000   0.000   0.000\n";
    const fs::path big = t.home.path() / "big.pdb";
    vxtest::WriteText(big, text);
    t.Load(big);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(t.s.Load.MainCaption, caption);
    EXPECT_TRUE(t.s.log.Contains("Warning: The atom records could not be read: 100000 atom records exceed the limit of "
                                 "99999 atoms. No structure was loaded."));
    EXPECT_TRUE(t.s.log.Contains("The model on the screen was kept."));
}

// Files whose atom lines run on past the count they state (a list written
// twice, a count one too small) are refused naming the line and both counts,
// the model as it was.
TEST(BadInput, MoreAtomLinesThanStatedAreRefused) {
    vxtest::TempDir work;
    const std::string mol2Atoms = "      1 O1    0.0000  0.0000  0.1170 O.3  1 WAT 0.0\n"
                                  "      2 H2    0.0000  0.7570 -0.4670 H    1 WAT 0.0\n"
                                  "      3 H3    0.0000 -0.7570 -0.4670 H    1 WAT 0.0\n";
    vxtest::WriteText(work / "doubled.mol2", "@<TRIPOS>MOLECULE\nwater\n 3 2 0 0 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n" +
                                                 mol2Atoms + mol2Atoms + "@<TRIPOS>BOND\n 1 1 2 1\n 2 1 3 1\n");
    const std::string tinkerAtoms = "     1  O      0.000000    0.000000    0.117000     1     2     3\n"
                                    "     2  H      0.000000    0.757000   -0.467000    21     1\n"
                                    "     3  H      0.000000   -0.757000   -0.467000    21     1\n";
    vxtest::WriteText(work / "doubled.xyz", "     3  water\n" + tinkerAtoms + tinkerAtoms);
    vxtest::WriteText(work / "short-count.mol", "water\n  made\n\n  2  2  0  0  0  0  0  0  0  0999 V2000\n"
                                                "    0.0000    0.0000    0.1170 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                                "    0.0000    0.7570   -0.4670 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                                "    0.0000   -0.7570   -0.4670 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                                "  1  2  1  0\n  1  3  1  0\nM  END\n");
    const struct Case {
        fs::path file;
        std::string says;
    } cases[] = {
        {work / "doubled.mol2", "Warning: Line 11 of " + (work / "doubled.mol2").string() +
                                    ": the MOLECULE record states 3 atoms, but the file holds 6."},
        {work / "doubled.xyz",
         "Warning: Line 1 of " + (work / "doubled.xyz").string() + ": the header states 3 atoms, but the file holds 6."},
        {work / "short-count.mol", "Warning: the counts line states 2 atoms, but the file goes on after them at line 7."},
    };
    for (const Case& c : cases) {
        vxtest::TempDir home;
        Session s{home.path()};
        WMDropFiles(s, {vxtest::TestData("pdb_two_models.pdb").string()});
        ASSERT_GT(s.Mol.MaxAtmNum, 0);
        const Molecule before = s.Mol;
        const size_t logged = s.log.Count();
        WMDropFiles(s, {c.file.string()});
        EXPECT_TRUE(s.log.Contains(c.says)) << c.file << "\n" << s.log.Text();
        EXPECT_TRUE(s.Mol == before) << c.file;
        for (size_t k = logged; k < s.log.Count(); ++k) EXPECT_EQ(s.log.Lines()[k].find("Done"), std::string::npos);
    }
}
