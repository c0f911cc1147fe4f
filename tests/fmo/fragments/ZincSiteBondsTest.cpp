// A zinc site whose file states its Zn-S bonds (2.30 A, past the distance
// criterion) by CONECT records: its charge on the 5.5 panel with and without
// far waters, whose bonds come by distance through a rewrite of the structure.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "common/Text.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/local/LocalStructures.h"
#include "../../model/ModelTestSupport.h"
#include "io/SessionForLoads.h"

using namespace vx;

namespace {

// Zn bound to three Cys without HG (SG at 2.30 A) and a His (NE2 at 2.05 A);
// the TER record takes number 29.
const StringList kZincSite = {
    "ATOM      1  N   CYS A   1       1.947   2.904   3.886  1.00  0.00           N",
    "ATOM      2  CA  CYS A   1       3.030   2.795   2.912  1.00  0.00           C",
    "ATOM      3  C   CYS A   1       4.365   2.897   3.631  1.00  0.00           C",
    "ATOM      4  O   CYS A   1       4.448   3.978   4.213  1.00  0.00           O",
    "ATOM      5  CB  CYS A   1       2.927   1.450   2.189  1.00  0.00           C",
    "ATOM      6  SG  CYS A   1       1.328   1.328   1.328  1.00  0.00           S",
    "ATOM      7  N   CYS A   4       3.877  -2.921  -1.939  1.00  0.00           N",
    "ATOM      8  CA  CYS A   4       2.795  -3.030  -2.912  1.00  0.00           C",
    "ATOM      9  C   CYS A   4       2.897  -4.365  -3.631  1.00  0.00           C",
    "ATOM     10  O   CYS A   4       3.978  -4.448  -4.213  1.00  0.00           O",
    "ATOM     11  CB  CYS A   4       1.450  -2.927  -2.189  1.00  0.00           C",
    "ATOM     12  SG  CYS A   4       1.328  -1.328  -1.328  1.00  0.00           S",
    "ATOM     13  N   HIS A   7      -5.061   1.166  -5.221  1.00  0.00           N",
    "ATOM     14  CA  HIS A   7      -4.562   2.354  -4.533  1.00  0.00           C",
    "ATOM     15  C   HIS A   7      -5.637   3.428  -4.540  1.00  0.00           C",
    "ATOM     16  O   HIS A   7      -5.931   3.722  -5.697  1.00  0.00           O",
    "ATOM     17  CB  HIS A   7      -4.197   1.988  -3.092  1.00  0.00           C",
    "ATOM     18  CG  HIS A   7      -2.873   1.911  -2.392  1.00  0.00           C",
    "ATOM     19  ND1 HIS A   7      -1.911   2.873  -2.392  1.00  0.00           N",
    "ATOM     20  CD2 HIS A   7      -2.423   0.867  -1.645  1.00  0.00           C",
    "ATOM     21  CE1 HIS A   7      -0.867   2.423  -1.645  1.00  0.00           C",
    "ATOM     22  NE2 HIS A   7      -1.184   1.184  -1.184  1.00  0.00           N",
    "ATOM     23  N   CYS A  10      -1.947  -2.904   3.886  1.00  0.00           N",
    "ATOM     24  CA  CYS A  10      -3.030  -2.795   2.912  1.00  0.00           C",
    "ATOM     25  C   CYS A  10      -4.365  -2.897   3.631  1.00  0.00           C",
    "ATOM     26  O   CYS A  10      -4.448  -3.978   4.213  1.00  0.00           O",
    "ATOM     27  CB  CYS A  10      -2.927  -1.450   2.189  1.00  0.00           C",
    "ATOM     28  SG  CYS A  10      -1.328  -1.328   1.328  1.00  0.00           S",
    "TER      29      CYS A  10",
    "HETATM   30 ZN    ZN A 100       0.000   0.000   0.000  1.00  0.00          ZN",
};
// Twenty-eight ATOM records, the TER record and the zinc bring the numbering to 30, so without
// waters this is also the highest number in the structure.
constexpr int kZinc = 30;
// The zinc's record repeats the four ligand bonds from the other end. The waters added later get
// no such records.
const StringList kZincConect = {"CONECT    6   30", "CONECT   12   30", "CONECT   22   30", "CONECT   28   30",
                                "CONECT   30    6   12   22   28"};

}  // namespace

// Loads the site once alone and once with 25 waters, and expects the same site bonds, charge and
// thiolate lines both times.
TEST(ZincSiteBonds, ThiolatesWithAndWithoutFarWaters) {
    std::set<std::pair<int, int>> siteBonds[2];
    for (const int waters : {0, 25}) {
        SCOPED_TRACE(IntToStr(waters) + " waters");
        // A new session for each pass keeps the log checks honest: a message from the first pass
        // can't satisfy Contains in the second.
        vxtest::SaveSession t;
        t.s.Set.Gamess = t.home.path().string();
        StringList text = kZincSite;
        // Water numbers start at 31, right after the zinc, so the bond loop below can tell site
        // from water by comparing with kZinc.
        const StringList far = vxtest::FarWaters(kZinc + 1, waters, 20.0, 'B', 200);
        text.insert(text.end(), far.begin(), far.end());
        text.insert(text.end(), kZincConect.begin(), kZincConect.end());
        text.push_back("END");
        t.Load(t.Write("zinc.pdb", text));
        const Molecule& m = t.s.Mol;
        // The number taken by TER counts too: 30 without waters although there are 29 atoms, and
        // 30 + 3 * 25 = 105 with them.
        ASSERT_EQ(m.MaxAtmNum, kZinc + 3 * waters);
        // Shows that the two passes really take different routes: only the waters, which have no
        // CONECT records, may set off bond making for isolated atoms.
        EXPECT_EQ(t.s.log.Contains("Making bond to isolated atom..."), waters > 0);

        std::set<std::pair<int, int>>& site = siteBonds[waters > 0];
        int waterBonds = 0;
        for (int b = 0; b < m.BondCount; ++b) {
            const int i = m.BondList[0][size_t(b)], j = m.BondList[1][size_t(b)];
            // The split takes the second end as the higher number. 28-30 belongs to the site and
            // 31-32 to a water, while 6-31 would join the two and fails.
            if (j <= kZinc) site.emplace(i, j);
            else if (i > kZinc) ++waterBonds;
            else ADD_FAILURE() << "a bond from the site to a water: " << i << "-" << j;
        }
        // Two O-H bonds for each water, so 50 for 25 waters and none without.
        EXPECT_EQ(waterBonds, 2 * waters);
        // The set holds ordered pairs, so the lookup needs the lower number first, as BondList
        // gives it. At 2.30 A these three bonds are the ones a distance search alone would lose.
        for (const int sg : {6, 12, 28}) EXPECT_TRUE(site.count({sg, kZinc})) << "Zn-SG " << sg;
        EXPECT_TRUE(site.count({22, kZinc}));

        t.s.Windows.FMOPanelOpen = true;
        FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
        ASSERT_TRUE(f);
        // The clicks build on one another. If the first two leave Button3 disabled the test ends
        // here, because the fragment and charge checks below need the result of the third.
        f->Click(f->Button7);
        f->Click(f->Button4);
        ASSERT_TRUE(f->Button3.Enabled);
        f->Click(f->Button3);
        const std::vector<int> fragment = FirstFragmentOfAtoms(t.s.Fmo, m.MaxAtmNum);
        // Fragment numbers count from 1 and the vector is indexed by atom number less one. The
        // assertion on a positive number must come before the charge lookup, where 0 less one
        // would wrap to a huge index.
        const int zincFragment = fragment[size_t(kZinc) - 1];
        ASSERT_GT(zincFragment, 0);
        // Zn 2+ with three thiolates of -1 and a neutral His gives 2 - 3 = -1. A lost Zn-S bond
        // could change this sum.
        EXPECT_EQ(t.s.Fmo.FMO_Charge[size_t(zincFragment) - 1], -1);
        for (const int sg : {6, 12, 28})
            EXPECT_TRUE(t.s.log.Contains("Atom #" + IntToStr(sg) + " : Thiolate S (bound to Zn)")) << sg;
    }
    // Compares whole sets, so a bond gained or lost anywhere in the site by the rewrite shows up,
    // not just one at the zinc.
    EXPECT_EQ(siteBonds[0], siteBonds[1]);
}
