// The ONIOM layers: the link atoms found on the layer borders (checked
// against the bond list), the layer window's clicks, reset buttons, "Apply",
// "Cancel" and close box, and link atoms that never outlive their molecule.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "edit/EditTestSupport.h"
#include "edit/Picking.h"
#include "inputs/GaussianJob.h"
#include "inputs/OniomLayers.h"
#include "io/LoadDispatch.h"
#include "model/Connectivity.h"
#include "session/Session.h"

using namespace vx;

namespace {

// These tests put layer letters or atom clicks into a Session, then compare the molecule's link
// atoms with hand-written lists or with a second calculation made here from the bond list. The
// helpers supply that calculation and a four-atom chain small enough to trace by hand. The window
// tests open an OniomLayersForm on the session, click through AtomPicked and read the layers from
// s.Mol and the charges and multiplicities from s.Outside, where edits show before the form
// closes. A link atom is a string holding an atom number counted from 1, or nothing.
const std::string kOniomLayersLinkWarning = "*** Warning ***\r\nLink atoms for ONIOM calculation are NOT specified.";

// Four carbons in a zigzag, 1.53 Angstrom apart: bonds 1-2, 2-3, 3-4 only.
void OniomLayersChain(Session& s) {
    vxtest::Build(s, {{"C", 0, 0, 0}, {"C", 1.25, 0.88, 0}, {"C", 2.5, 0, 0}, {"C", 3.75, 0.88, 0}},
                  {vxtest::Conect({1, 2}), vxtest::Conect({2, 1, 3}), vxtest::Conect({3, 2, 4}), vxtest::Conect({4, 3})});
}

// Letters are case-sensitive: "h" and "x" both give -1, and the link calculation below then leaves
// the bond out.
int OniomLayersRank(const std::string& layer) { return layer == "H" ? 2 : layer == "M" ? 1 : layer == "L" ? 0 : -1; }

// The link atoms as the bond list gives them: on every bond between two
// layers the lower-layer atom names the higher-layer atom; of several such
// partners, the one standing later in the atom's partner slots.
StringList OniomLayersExpectedLinks(const Molecule& m) {
    // Atom numbers start at 1 and vectors at 0, so higher[i] collects the higher-layer partners of
    // atom i + 1.
    std::vector<std::vector<int>> higher(size_t(m.MaxAtmNum));
    for (int b = 0; b < m.BondCount; ++b) {
        const int p = m.BondList[0][size_t(b)], q = m.BondList[1][size_t(b)];
        const int rp = OniomLayersRank(m.OniomLayer[size_t(p - 1)]), rq = OniomLayersRank(m.OniomLayer[size_t(q - 1)]);
        if (rp < 0 || rq < 0 || rp == rq) continue;
        if (rp < rq) higher[size_t(p - 1)].push_back(q);
        else higher[size_t(q - 1)].push_back(p);
    }
    StringList links(size_t(m.MaxAtmNum));
    for (size_t i = 0; i < links.size(); ++i) {
        if (higher[i].empty()) continue;
        // Starting at -1 lets a match in slot 1 to 8 replace the first partner. For layers H, L,
        // M, M, atom 2 has the partners 1 and 3; with 3 in the later slot the answer is "3",
        // although atom 1 is in the higher layer.
        int chosen = higher[i].front(), chosenSlot = -1;
        for (int partner : higher[i])
            for (size_t slot = 1; slot <= 8; ++slot)
                if (ConRecAt(m, slot, ConRecColumn(m, int(i) + 1)) == partner && int(slot) > chosenSlot) {
                    chosen = partner;
                    chosenSlot = int(slot);
                }
        links[i] = IntToStr(chosen);
    }
    return links;
}

// Counts atoms, not bonds: an atom of the lower layer adds one if its link atom lies in the upper
// layer. The test for an empty string must come before std::stoi, which throws on one.
size_t OniomLayersBorderBonds(const Molecule& m, const char* lower, const char* upper) {
    size_t n = 0;
    for (size_t i = 0; i < m.OniomLinkAtoms.size(); ++i)
        if (m.OniomLayer[i] == lower && !m.OniomLinkAtoms[i].empty() &&
            m.OniomLayer[size_t(std::stoi(m.OniomLinkAtoms[i]) - 1)] == upper)
            ++n;
    return n;
}

StringList OniomLayersOf(const Session& s) { return ToStrings(s.Mol.OniomLayer); }

}  // namespace

TEST(OniomLayers, LinkAtomsOfAChainByLayers) {
    struct Case {
        StringList Layers, Links;
    } cases[] = {
        {{"H", "H", "L", "L"}, {"", "", "2", ""}},
        // A medium atom bonded only to low atoms: its low partners name it.
        {{"L", "M", "L", "L"}, {"2", "", "2", ""}},
        {{"L", "M", "H", "L"}, {"2", "3", "", "3"}},
        // A low atom beside a high and a medium atom: the later slot.
        {{"H", "L", "M", "M"}, {}},
        {{"L", "L", "L", "L"}, {"", "", "", ""}},
        {{"H", "H", "H", "H"}, {"", "", "", ""}},
        {{"x", "H", "L", "h"}, {"", "", "2", ""}},
    };
    Session s;
    OniomLayersChain(s);
    ASSERT_EQ(s.Mol.BondCount, 3);
    for (const Case& c : cases) {
        s.Mol.OniomLayer = c.Layers;
        // A leftover list of the wrong length shows that FindLinkToAtoms replaces the old content
        // instead of adding to it.
        s.Mol.OniomLinkAtoms = {"stale"};
        FindLinkToAtoms(s.Mol);
        const std::string name = c.Layers[0] + c.Layers[1] + c.Layers[2] + c.Layers[3];
        EXPECT_EQ(s.Mol.OniomLinkAtoms, OniomLayersExpectedLinks(s.Mol)) << name;
        // An empty Links means that no list was written by hand, so the case rests on the
        // bond-list calculation alone.
        if (!c.Links.empty()) {
            EXPECT_EQ(s.Mol.OniomLinkAtoms, c.Links) << name;
        }
    }
}

TEST(OniomLayers, LinkAtomsOfPentaAlanineOnThreeLayers) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder not found";
    Session s;
    s.Load.CurrentFileName = vxtest::SharedData("xyz/5ala.xyz").string();
    SelectLoadEngine(s);
    Molecule& m = s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 53);
    // Atoms 1-12 are high, 13-30 medium and 31-53 low.
    for (int i = 0; i < m.MaxAtmNum; ++i) m.OniomLayer[size_t(i)] = i < 12 ? "H" : i < 30 ? "M" : "L";
    FindLinkToAtoms(m);
    EXPECT_EQ(m.OniomLinkAtoms, OniomLayersExpectedLinks(m));
    // Without bonds across both borders the two link lists could agree by being blank, and the
    // comparison above would prove little.
    EXPECT_GT(OniomLayersBorderBonds(m, "M", "H"), 0u);
    EXPECT_GT(OniomLayersBorderBonds(m, "L", "M"), 0u);
    for (size_t i = 0; i < 12; ++i) EXPECT_TRUE(m.OniomLinkAtoms[i].empty()) << i + 1;
}

struct OniomLayersWindowState : ::testing::Test {
    Session s;
    void SetUp() override {
        OniomLayersChain(s);
        OutsideProgramState& o = s.Outside;
        o.OniomChargeReal = "-1";
        o.OniomChargeInter = "7";
        o.OniomMultModel = "2";
    }
    void Click(int atom) { AtomPicked(s, atom); }
};

TEST_F(OniomLayersWindowState, OpensOnHighWithTheBoxesChosenFromTheLists) {
    // A choice left over from before must give way to "High" when the window opens.
    s.PickConsumers.OniomLow = true;
    OniomLayersForm f(s);
    const PickConsumersState& c = s.PickConsumers;
    EXPECT_TRUE(c.OniomPickMode && c.OniomHigh && !c.OniomMedium && !c.OniomLow);
    EXPECT_EQ(f.Combos[0].ItemIndex, 4);   // "-1" of "-5" .. "5"
    EXPECT_EQ(f.Combos[1].ItemIndex, -1);  // "7" is no item: put in as text
    EXPECT_EQ(f.Combos[1].Text, "7");
    // The multiplicity "2" is the second item, hence index 1.
    EXPECT_EQ(f.Combos[5].ItemIndex, 1);
    EXPECT_FALSE(f.CheckBox1);
    EXPECT_EQ(f.tmpONIOMLayer, StringList(4, "L"));
}

TEST_F(OniomLayersWindowState, ClicksAndResetsThenApplyFindsTheLinks) {
    s.Mol.OniomLinkAtoms = {"old"};
    OniomLayersForm f(s);
    Click(1);
    Click(2);
    EXPECT_EQ(OniomLayersOf(s), (StringList{"H", "H", "L", "L"}));
    f.CheckBox1Click(true);
    f.RadioButton2Click();
    Click(3);
    // Two layers again: the medium atom stays medium, "Medium" stays chosen.
    f.CheckBox1Click(false);
    EXPECT_FALSE(s.Outside.OniomThreeLayer);
    Click(4);
    EXPECT_EQ(OniomLayersOf(s), (StringList{"H", "H", "M", "M"}));
    f.RadioButton3Click();
    Click(4);
    // ComboBoxChange counts the boxes from 1 while Combos counts from 0: box 3 here is Combos[2].
    // Text that is no number is stored as it stands.
    f.ComboBoxChange(3, "abc");
    f.ComboBoxChange(4, "3");
    EXPECT_EQ(s.Outside.OniomChargeModel, "abc");
    EXPECT_EQ(s.Outside.OniomMultReal, "3");
    f.Button1Click();
    EXPECT_TRUE(f.Closed);
    EXPECT_FALSE(s.PickConsumers.OniomPickMode);
    // The layers are now H, H, M, L: atom 3 names its high partner 2, and atom 4 names its medium
    // partner 3.
    EXPECT_EQ(s.Mol.OniomLinkAtoms, (StringList{"", "", "2", "3"}));
    // No longer picking: a click changes nothing.
    Click(1);
    // "Low" was the last choice, so the click on atom 1 would have turned its "H" into "L" if
    // picking were still on.
    Click(4);
    EXPECT_EQ(OniomLayersOf(s), (StringList{"H", "H", "M", "L"}));

    // The reset buttons redraw at once; closing does not.
    OniomLayersForm g(s);
    const int paints = s.RepaintCount;
    g.Button4Click();
    EXPECT_EQ(OniomLayersOf(s), StringList(4, "H"));
    EXPECT_EQ(s.RepaintCount, paints + 1);
    g.Button1Click();
    EXPECT_EQ(s.RepaintCount, paints + 1);
    // Without a border the list still has one blank entry for each atom.
    EXPECT_EQ(s.Mol.OniomLinkAtoms, StringList(4, ""));
    OniomLayersForm h(s);
    h.Button3Click();
    EXPECT_EQ(OniomLayersOf(s), StringList(4, "L"));
}

TEST_F(OniomLayersWindowState, CancelGivesBackTheStateOfOpeningAndTheCloseBoxKeepsTheEdits) {
    s.Mol.OniomLayer = StringList{"H", "M", "L", "L"};
    s.Outside.OniomThreeLayer = true;
    // Calculating from these layers would give "1" for atom 2 and nothing for atom 4. Finding this
    // list unchanged later therefore shows that neither Cancel nor the close box recalculates the
    // links.
    s.Mol.OniomLinkAtoms = {"", "", "2", "2"};
    const OutsideProgramState before = s.Outside;
    {
        OniomLayersForm f(s);
        EXPECT_TRUE(f.CheckBox1);
        Click(3);
        f.RadioButton3Click();
        Click(1);
        f.Button4Click();
        f.CheckBox1Click(false);
        f.ComboBoxChange(1, "2");
        f.ComboBoxChange(5, "6");
        f.Button2Click();
        EXPECT_TRUE(f.Closed);
    }
    EXPECT_EQ(OniomLayersOf(s), (StringList{"H", "M", "L", "L"}));
    EXPECT_EQ(s.Outside.OniomChargeReal, before.OniomChargeReal);
    EXPECT_EQ(s.Outside.OniomMultInter, before.OniomMultInter);
    EXPECT_TRUE(s.Outside.OniomThreeLayer);
    EXPECT_EQ(s.Mol.OniomLinkAtoms, (StringList{"", "", "2", "2"}));
    EXPECT_FALSE(s.PickConsumers.OniomPickMode);

    OniomLayersForm f(s);
    // The new window starts on "High" again, so this click makes atom 4 high, and the close box
    // leaves it so.
    Click(4);
    f.ComboBoxChange(2, "1");
    f.FormClose();
    EXPECT_EQ(OniomLayersOf(s), (StringList{"H", "M", "L", "H"}));
    EXPECT_EQ(s.Outside.OniomChargeInter, "1");
    EXPECT_EQ(s.Mol.OniomLinkAtoms, (StringList{"", "", "2", "2"}));
    EXPECT_FALSE(s.PickConsumers.OniomPickMode);
}

TEST(OniomLayers, AnotherMoleculeKeepsItsLayersOnCancelAndDropsTheOldLinks) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder not found";
    vxtest::TempDir dir;
    Session s{dir.path()};
    const std::string first = vxtest::SharedData("xyz/5ala.xyz").string();
    s.Load.CurrentFileName = first;
    SelectLoadEngine(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 53);
    OniomLayersForm f(s);
    for (int a = 1; a <= 6; ++a) AtomPicked(s, a);
    f.Button1Click();
    ASSERT_EQ(s.Mol.OniomLinkAtoms.size(), 53u);

    OniomLayersForm g(s);
    AtomPicked(s, 7);
    // The same molecule again: as many atoms, its layers all low, no links.
    s.Load.CurrentFileName = first;
    SelectLoadEngine(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 53);
    EXPECT_TRUE(s.Mol.OniomLinkAtoms.empty());
    AtomPicked(s, 9);
    const size_t mark = s.log.Count();
    g.Button2Click();
    EXPECT_EQ(s.log.Since(mark), StringList{kOniomCancelOtherMolecule});
    StringList layers(53, "L");
    // Index 8 is atom 9, clicked after the reload. The click on atom 7 went with the old molecule,
    // and Cancel must not bring back the layers it kept from there.
    layers[8] = "H";
    EXPECT_EQ(OniomLayersOf(s), layers);

    // The route asks for ONIOM while the link list is empty, which is what brings the warning.
    GaussianJobInputs in = GaussianJobInputsOf(s);
    in.Route = {"# ONIOM(B3LYP/6-31G(d):UFF)"};
    in.Title = {"penta-alanine"};
    const GaussianJob job = ComposeGaussianJob(in);
    EXPECT_EQ(job.Warnings, StringList{kOniomLayersLinkWarning});
}
