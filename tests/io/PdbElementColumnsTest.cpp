// A PDB atom's element is the one its element columns 77-78 state: ions and
// halogens named as molecular dynamics tools name them, ligand hydrogens whose
// names give no element ("HC11"), down to the FMO deck made from the structure.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "SessionForLoads.h"
#include "edit/IsolatedAtoms.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "io/SaveCommands.h"

using namespace vx;

namespace {

// The element counts of a deck's $FMOXYZ group.
std::map<std::string, int> DeckElements(const std::string& text) {
    std::map<std::string, int> counts;
    std::istringstream in(text);
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("$FMOXYZ") != std::string::npos) {
            inGroup = true;
            continue;
        }
        if (!inGroup) continue;
        if (line.find("$END") != std::string::npos) break;
        std::istringstream fields(line);
        std::string number, element;
        if (fields >> number >> element) ++counts[element];
    }
    return counts;
}

}  // namespace

TEST(PdbElementColumns, IonsAndBromineNamedAsMdToolsNameThemLoadTheStatedElements) {
    const auto pdb = vxtest::SharedData("bad/pdb-ions-and-bromine-named-as-md-tools-name-them.pdb");
    if (!std::filesystem::exists(pdb)) GTEST_SKIP() << "the shared data folder has no " << pdb;
    const std::vector<std::string> stated{"C", "O", "H", "H", "H", "H", "Na", "Cl", "Na", "Cl", "C", "Br"};
    vxtest::SaveSession t;
    Session& s = t.s;
    t.Load(pdb);
    ASSERT_EQ(s.Mol.MaxAtmNum, 12);
    EXPECT_EQ(s.Mol.AtomElement, stated);
    EXPECT_EQ(s.Mol.AtomColor[6], &s.Elements.Of("Na").Color);
    EXPECT_EQ(s.Mol.AtomBallRadius[11], s.Elements.Of("Br").Ball);

    // Bonds by distance: the bromine to its carbon at 1.94 Angstrom, the
    // methanol's five, no ion bonded.
    CompleteMissingBonds1Click(s);
    std::vector<std::pair<int, int>> bonds;
    for (int b = 0; b < s.Mol.BondCount; ++b) bonds.emplace_back(s.Mol.BondList[0][size_t(b)], s.Mol.BondList[1][size_t(b)]);
    std::sort(bonds.begin(), bonds.end());
    EXPECT_EQ(bonds, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {1, 5}, {1, 6}, {2, 3}, {11, 12}}));
    EXPECT_EQ(s.Mol.AtomElement, stated);

    // Saved as PDB and read again: the same elements.
    const auto out = t.home / "ions.pdb";
    s.scripted().fileNames = {out.string()};
    SaveAsPDBClick(s);
    t.Load(out);
    EXPECT_EQ(s.Mol.AtomElement, stated);
}

TEST(PdbElementColumns, TheProteinSiteDeckWritesItsLigandHydrogensAsHydrogens) {
    const auto pdb = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb");
    const auto reference = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp");
    if (!std::filesystem::exists(pdb) || !std::filesystem::exists(reference))
        GTEST_SKIP() << "fmo/7JY4_W47_A_702_FMO_5_H.pdb or .inp is not in the shared data";
    vxtest::SaveSession t;
    Session& s = t.s;
    t.Load(pdb);
    ASSERT_EQ(s.Mol.MaxAtmNum, 653);
    for (size_t a = 635; a <= 640; ++a) EXPECT_EQ(s.Mol.AtomElement[a], "H") << "atom " << a + 1;

    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    s.Set.Gamess = t.home.path().string();
    const auto deck = t.home / "7JY4.inp";
    s.scripted().fileNames = {deck.string()};
    f->Click(f->Button8);
    const std::string text = vxtest::ReadAll(deck);
    ASSERT_FALSE(text.empty());
    const std::map<std::string, int> got = DeckElements(text);
    EXPECT_EQ(got.count("HC"), 0u);
    EXPECT_EQ(got, DeckElements(vxtest::ReadAll(reference)));
}

// A file of 24 atoms without bonds (10 ATOM lines, TER, 14 HETATM lines) is rebuilt
// with bonds by distance, which rewrites its atom lines from their elements
// and coordinates: the formal charges of columns 79-80 stay on them, the
// rest of each line as the rewrite makes it without them.
TEST(PdbElementColumns, FormalChargesStayThroughTheRewriteByDistance) {
    const struct {
        const char* name;     // columns 13-16
        const char* element;  // columns 77-78
        const char* charge;   // columns 79-80, null: the line ends at 78
        std::optional<int> stated;
    } kinds[] = {
        {" NA ", "NA", "1+", 1}, {" MG ", "MG", "2+", 2}, {" CL ", "CL", "1-", -1},
        {" FE ", "FE", "3+", 3}, {" ZN ", "ZN", "  ", {}}, {" K  ", " K", nullptr, {}},
    };
    constexpr size_t kAtoms = 24, kTerAfter = 10;
    auto file = [&](bool charged) {
        StringList lines;
        for (size_t i = 0; i < kAtoms; ++i) {
            const auto& k = kinds[i % std::size(kinds)];
            const int serial = int(i + 1 + (i >= kTerAfter));
            std::string line = (i < kTerAfter ? "ATOM  " : "HETATM") + FormatInt(serial, 5) + " " + k.name +
                               " ION I" + FormatInt(int(i + 1), 4) + "    " + FormatFixed(5.0 * double(i), 8, 3) +
                               "   0.000   0.000  1.00  0.00          " + k.element;
            if (k.charge) line += charged ? k.charge : "  ";
            lines.push_back(line);
            if (i + 1 == kTerAfter)
                lines.push_back("TER   " + FormatInt(serial + 1, 5) + "      ION I" + FormatInt(serial, 4));
        }
        lines.push_back("END");
        return lines;
    };
    // The rewrite hands its lines to the rebuild, or (the switch) goes through their text.
    for (const bool throughText : {false, true}) {
        vxtest::SaveSession plain, charged;
        plain.s.Rebuild.RewriteThroughText = charged.s.Rebuild.RewriteThroughText = throughText;
        plain.Load(plain.Write("plain.pdb", file(false)));
        charged.Load(charged.Write("charged.pdb", file(true)));
        ASSERT_EQ(charged.s.Mol.MaxAtmNum, int(kAtoms + 1));
        ASSERT_TRUE(charged.s.log.Contains("Making bond to isolated atom..."));
        const StringList& got = charged.s.Mol.AtomRecordList;
        const StringList& bare = plain.s.Mol.AtomRecordList;
        ASSERT_GE(got.size(), kAtoms + 1);
        ASSERT_GE(bare.size(), kAtoms + 1);
        for (size_t i = 0; i < kAtoms; ++i) {
            const auto& k = kinds[i % std::size(kinds)];
            const size_t line = i + (i >= kTerAfter);
            EXPECT_EQ(StatedFormalCharge(got[line]), k.stated) << throughText << " " << got[line];
            const std::string expected =
                k.stated ? bare[line] + std::string(78 - bare[line].size(), ' ') + k.charge : bare[line];
            EXPECT_EQ(got[line], expected) << throughText << " " << i + 1;
        }
        EXPECT_EQ(got[kTerAfter], bare[kTerAfter]);
    }
}
