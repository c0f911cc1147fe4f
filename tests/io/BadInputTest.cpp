// Files that once changed a model silently or cost the user the model loaded:
// the small repro files of the shared bad-input folder and a few written here.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "model/Extraction.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct LoadSession {
    vxtest::TempDir home;
    Session s{home.path()};
    LoadSession() { s.Menu.SetChecked("SkipHydrogenBondDetection1", true); }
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
        LoadSession t;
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
    LoadSession t;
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
        LoadSession nested, plain;
        plain.s.Set.AllowedIsolatedAtoms = 1000000;  // never rewritten
        nested.Load(vxtest::SharedData(c.file));
        plain.Load(vxtest::SharedData(c.file));
        EXPECT_TRUE(nested.s.log.Contains("Making bond to isolated atom...")) << c.file;
        EXPECT_FALSE(plain.s.log.Contains("Making bond to isolated atom...")) << c.file;
        EXPECT_EQ(nested.s.Mol.ResSeqPDB.size(), c.residues) << c.file;
        EXPECT_TRUE(Residues(nested.s.Mol) == Residues(plain.s.Mol)) << c.file;

    }
}

// A file with more atom records than a model holds is refused before it is
// read whole; the model on the screen stays.
TEST(BadInput, FileBeyondTheAtomLimitIsRefusedAndTheModelKept) {
    LoadSession t;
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
