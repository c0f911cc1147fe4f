// Ligand hydrogens whose atom names give no element ("HC11", "HN19") take the
// element of columns 77-78, down to the FMO deck made from the structure.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "SessionForLoads.h"
#include "fmo/deck/FmoPanelForm.h"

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
        // Has to come before the $END test: earlier groups of the deck end with $END too, and one
        // of those would stop the scan before any atom is counted.
        if (!inGroup) continue;
        if (line.find("$END") != std::string::npos) break;
        std::istringstream fields(line);
        std::string number, element;
        // The element is the second field of an atom line, after the number. A line with fewer
        // than two fields adds nothing.
        if (fields >> number >> element) ++counts[element];
    }
    return counts;
}

}  // namespace

TEST(LigandElementColumns, TheProteinSiteDeckWritesItsLigandHydrogensAsHydrogens) {
    const auto pdb = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb");
    const auto reference = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp");
    if (!std::filesystem::exists(pdb) || !std::filesystem::exists(reference))
        GTEST_SKIP() << "fmo/7JY4_W47_A_702_FMO_5_H.pdb or .inp is not in the shared data";
    vxtest::SaveSession t;
    Session& s = t.s;
    t.Load(pdb);
    ASSERT_EQ(s.Mol.MaxAtmNum, 653);
    // Indexes count from 0, so these are atoms 636 to 641.
    for (size_t a = 635; a <= 640; ++a) EXPECT_EQ(s.Mol.AtomElement[a], "H") << "atom " << a + 1;

    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    s.Set.Gamess = t.home.path().string();
    const auto deck = t.home / "7JY4.inp";
    // The file name has to be queued before the click that asks for it.
    s.scripted().fileNames = {deck.string()};
    f->Click(f->Button8);
    const std::string text = vxtest::ReadAll(deck);
    ASSERT_FALSE(text.empty());
    const std::map<std::string, int> got = DeckElements(text);
    // "HC" would show that an element was cut out of a name such as HC11. The comparison below
    // covers element counts alone; the order and coordinates of the atoms aren't compared.
    EXPECT_EQ(got.count("HC"), 0u);
    EXPECT_EQ(got, DeckElements(vxtest::ReadAll(reference)));
}
