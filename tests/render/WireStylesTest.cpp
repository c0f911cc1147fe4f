// The wire styles' geometry (which bonds each variant draws, in which colour
// and order), the style commands' menu-state rules, the residue filter of the
// trapezoidal quads and the fall-back to plain wire after a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Commands.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "io/LoadDispatch.h"
#include "render/SeeThroughStyle.h"
#include "render/StyleCommands.h"
#include "render/TQRepresentation.h"
#include "render/WireStyles.h"

namespace vx {
namespace {

// Checks drawing styles as data: which segments a wire variant produces, which variant the menu
// marks select, and what the style commands leave in flags, radii and menu. Most geometry tests
// build a straight chain of atoms with WireChain, call BuildWireGeometry through Drawn or Colors,
// and compare atom numbers and colours in drawing order. BuildUnits adds peptide units on top of
// such a chain for the trapezoidal quads. The command tests then go through the menu and the
// command table, and the reload tests load fixture files to see the marks, the variant and the
// geometry agree afterwards.
constexpr RGBA kWireWhite{1, 1, 1, 1}, kWireRed{1, 0, 0, 1}, kOrange{1, 0.5f, 0, 1}, kWireYellow{1, 1, 0, 1},
    kWireGreen{0, 1, 0, 1}, kWireCyan{0, 1, 1, 1}, kWireBlue{0, 0, 1, 1}, kMagenta{1, 0, 1, 1}, kMoss{0.5f, 0.5f, 0, 1};

// A chain of n atoms along X joined by n - 1 bonds (bond k joins atoms k + 1 and k + 2).
void WireChain(Session& s, int n) {
    Molecule& m = s.Mol;
    m.MaxAtmNum = n;
    m.AtomX.assign(size_t(n), 0.0);
    m.AtomY.assign(size_t(n), 0.0);
    m.AtomZ.assign(size_t(n), 0.0);
    // The even spacing of 1.5 along X is what lets Drawn turn a coordinate back into an atom
    // number, so the two places have to change together.
    for (int i = 0; i < n; ++i) m.AtomX[size_t(i)] = 1.5 * i;
    m.ResidueSeq.assign(size_t(n), "1");
    // The lower limit of 0 keeps an empty chain from asking for a negative number of bonds.
    m.BondCount = std::max(0, n - 1);
    m.BondList.assign(2, std::vector<int>(size_t(m.BondCount), 0));
    for (int k = 0; k < m.BondCount; ++k) {
        // The list stores atom numbers counted from 1, while the atom arrays are indexed from 0.
        m.BondList[0][size_t(k)] = k + 1;
        m.BondList[1][size_t(k)] = k + 2;
    }
    m.StyleWire = true;
}

// The first atom number of each drawn segment, with its colour.
std::vector<std::pair<int, RGBA>> Drawn(const Session& s, WireVariant v) {
    WireGeometry g;
    BuildWireGeometry(s, v, g);
    std::vector<std::pair<int, RGBA>> out;
    // A segment takes six coordinates, two ends of X, Y and Z, so 6 * k is the X of its first end.
    // For x = 4.5 this gives 4.5 / 1.5 + 1 = atom 4; rounding absorbs inexact coordinates. It
    // works only for chains laid out by WireChain.
    for (int k = 0; k < g.SegmentCount(); ++k)
        out.push_back({int(std::lround(g.Vertex[size_t(6 * k)] / 1.5)) + 1, g.SegmentColor(k)});
    return out;
}

// Drops the atom numbers but keeps the drawing order, which the comparisons rely on.
std::vector<RGBA> Colors(const Session& s, WireVariant v) {
    std::vector<RGBA> c;
    for (auto& [a, col] : Drawn(s, v)) c.push_back(col);
    return c;
}

TEST(WireGeometry, RainbowBandsFollowBondIndices) {
    // Direct reading: n = ceil(bonds / 7); band b covers b n .. (b + 1) n - 1.
    for (int bonds = 1; bonds <= 40; ++bonds) {
        // Whole-number division rounded up: 14 bonds give n = 2 and 15 give n = 3. With 15, bands
        // 0 to 4 take three bonds each and the last two stay empty, which is why the inner loop is
        // capped at the bond count.
        const int n = (bonds + 6) / 7;
        for (int b = 0; b < 7; ++b)
            for (int k = b * n; k < std::min((b + 1) * n, bonds); ++k) EXPECT_EQ(RainbowBand(k, bonds), b);
    }
    Session s;
    // With three bonds n is 1, so only the first three colours appear.
    WireChain(s, 4);  // 3 bonds
    EXPECT_EQ(Colors(s, WireVariant::Rainbow), (std::vector<RGBA>{kWireRed, kOrange, kWireYellow}));
    WireChain(s, 15);  // 14 bonds: n = 2, the seventh band is bonds 12 and 13
    const auto c = Colors(s, WireVariant::Rainbow);
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0], kWireRed);
    // At two bonds per band, bond 9 falls in band 4 (cyan) and bond 11 in band 5 (blue).
    EXPECT_EQ(c[9], kWireCyan);
    EXPECT_EQ(c[11], kWireBlue);
    EXPECT_EQ(c[12], kMagenta);
    EXPECT_EQ(c[13], kMagenta);
}

TEST(WireGeometry, ChainsColouredAndHiddenByTheirFlags) {
    Session s;
    WireChain(s, 12);  // 11 bonds
    Molecule& m = s.Mol;
    // Each entry of ChainEndBondIndex is the last bond of its chain, itself included; the next
    // chain starts one after it.
    m.TerRecordCount = 3;
    m.ChainEndBondIndex = {2, 5, 7};  // chains 0..2 = bonds 0-2, 3-5, 6-7; rest 8-10
    auto c = Colors(s, WireVariant::Chain);
    EXPECT_EQ(c, (std::vector<RGBA>{kWireRed, kWireRed, kWireRed, kWireYellow, kWireYellow, kWireYellow, kOrange, kOrange, kWireWhite, kWireWhite,
                                    kWireWhite}));
    s.Scene.ChainVisible[2] = false;  // "Orange": chain 2 only
    auto d = Drawn(s, WireVariant::Chain);
    ASSERT_EQ(d.size(), 9u);
    // Chain 2 holds bonds 6 and 7, whose first atoms are 7 and 8. Of eleven bonds nine remain.
    EXPECT_TRUE(std::none_of(d.begin(), d.end(), [](auto& p) { return p.first == 7 || p.first == 8; }));
    s.Scene.ChainVisible[9] = false;  // "White": the rest
    // What is left are chains 0 and 1 with three bonds each.
    EXPECT_EQ(Drawn(s, WireVariant::Chain).size(), 6u);

    // No TER record: the whole list is the white rest.
    Session t;
    WireChain(t, 3);
    EXPECT_EQ(Colors(t, WireVariant::Chain), (std::vector<RGBA>{kWireWhite, kWireWhite}));

    // The ninth chain is moss, and takes the "Moss" flag.
    EXPECT_EQ(ChainWireColor(8), kMoss);
    // Colour and visibility flag have to use the same index, or a box would hide a chain of
    // another colour. Chain 8 has index 8 of its own instead of wrapping to 0, and chain 9 goes on
    // at 1, yellow again.
    EXPECT_EQ(ChainVisibleIndex(8), 8);
    EXPECT_EQ(ChainWireColor(9), kWireYellow);
    EXPECT_EQ(ChainVisibleIndex(9), 1);
    EXPECT_EQ(ChainVisibleIndex(0), 0);
}

TEST(WireGeometry, SecondaryStructureRangesBeforeTheWhiteBackbone) {
    Session s;
    LoadMenuTable(s.Menu);
    WireChain(s, 8);  // 7 bonds
    Molecule& m = s.Mol;
    // Start and end are bond indices and both are drawn, so the helix 1 to 2 yields the bonds that
    // begin at atoms 2 and 3.
    m.HelixStartBond = {1};
    m.HelixEndBond = {2};
    m.SheetStartBond = {4, 6};
    m.SheetEndBond = {4, 5};  // the second range is empty
    m.TurnStartBond = {6};
    m.TurnEndBond = {6};
    auto d = Drawn(s, WireVariant::SecondaryStructure);
    // Two helix bonds, one sheet bond and one turn bond come first, then all seven bonds once more
    // in white. This count needs the four show items to be checked after LoadMenuTable.
    ASSERT_EQ(d.size(), 4u + 7u);
    EXPECT_EQ(d[0], std::make_pair(2, kWireRed));
    EXPECT_EQ(d[1], std::make_pair(3, kWireRed));
    EXPECT_EQ(d[2], std::make_pair(5, kWireYellow));
    EXPECT_EQ(d[3], std::make_pair(7, kWireGreen));
    EXPECT_EQ(d[4], std::make_pair(1, kWireWhite));  // then every bond in white
    // Each part follows its own menu mark, so without the backbone and the sheets just the helix
    // and turn bonds remain.
    s.Menu.SetChecked("ShowBackbonewhite1", false);
    s.Menu.SetChecked("ShowBetaSheetYellow1", false);
    EXPECT_EQ(Colors(s, WireVariant::SecondaryStructure), (std::vector<RGBA>{kWireRed, kWireRed, kWireGreen}));
    for (const char* it : {"ShowAlphaHelixRed1", "ShowBetaTurnGreen1"}) s.Menu.SetChecked(it, false);
    EXPECT_TRUE(Drawn(s, WireVariant::SecondaryStructure).empty());
}

TEST(WireGeometry, PlainWireHighlightsAndFragments) {
    Session s;
    WireChain(s, 4);  // atoms 1-2 residue 12, atoms 3-4 residue 13
    s.Mol.ResidueSeq = {"12", "12", "13", "13"};
    EXPECT_EQ(Colors(s, WireVariant::Plain), (std::vector<RGBA>{kWireWhite, kWireWhite, kWireWhite}));
    s.Scene.ResidueHighlightActive = true;
    s.Scene.HighlightResidueChosen = true;
    s.Scene.HighlightResidueSeq = "12";
    // Bond 2-3 has only its first atom in residue 12 and stays white, so one matching end is not
    // enough for the highlight.
    EXPECT_EQ(Colors(s, WireVariant::Plain), (std::vector<RGBA>{kWireGreen, kWireWhite, kWireWhite}));

    s.Scene.ResidueHighlightActive = false;
    s.Scene.ShowFMOFragments = true;
    s.Scene.LSVLabelMode = 7;
    // A bond takes a fragment colour only if both ends are in the same fragment. For fragment 8
    // with seven colours the index is (8 - 1) % 7 = 0, red.
    s.Scene.AtomFragment = {8, 8, 3, 0};  // fragment 8 wraps to red; 3-0 differ
    EXPECT_EQ(Colors(s, WireVariant::Plain), (std::vector<RGBA>{kWireRed, kWireWhite, kWireWhite}));
    // Two ends with fragment 0 count as equal, so the bond is grey and not white like the mixed
    // bond 3-0 above.
    s.Scene.AtomFragment = {0, 0, 0, 0};  // in no fragment: light grey
    EXPECT_EQ(Colors(s, WireVariant::Plain)[0], ColorLightGrey);

    // The map: only bonds whose first atom lies in a selected fragment.
    s.Scene.ShowFMOFragments = false;
    s.Scene.ShowMapFragments = true;
    s.Scene.AtomFragment = {1, 2, 2, 1};
    // Fragment numbers start at 1 but the flags at 0, so this selects fragment 1. Of the three
    // bonds only 1-2 starts there; that its second atom is in fragment 2 does not matter.
    s.Scene.FragSelected = {true, false};
    s.Scene.FragColor = {RGBA{0.2f, 0.4f, 0.6f, 0.3f}, RGBA{1, 1, 1, 1}};
    const auto d = Drawn(s, WireVariant::Plain);
    ASSERT_EQ(d.size(), 1u);
    // The map colour is drawn opaque: its alpha of 0.3 becomes 1.
    EXPECT_EQ(d[0], std::make_pair(1, RGBA{0.2f, 0.4f, 0.6f, 1}));
}

TEST(WireGeometry, DottedSurfaceDrawsWhiteBondsAndThePoints) {
    Session s;
    WireChain(s, 3);
    StyleState& st = s.Scene.Styles;
    st.PAAVertexX = {0, 1, 2};
    st.PAAVertexY = {0, 0, 0};
    st.PAAVertexZ = {5, 5, 5};
    st.PAAVertexCount = 2;  // the count wins over the array lengths
    WireGeometry g;
    BuildWireGeometry(s, WireVariant::DottedSurface, g);
    EXPECT_EQ(g.SegmentCount(), 2);
    EXPECT_EQ(g.PointCount(), 2);
    EXPECT_EQ(g.PointColor, s.Set.Dot_Color);
}

// Three peptide units on atoms N, CA, C, O = 4u+1 .. 4u+4.
void BuildUnits(Session& s, int units) {
    // The chain supplies coordinates for the 4 * units atoms; its bonds are not the ones the quads
    // draw.
    WireChain(s, 4 * units);
    Molecule& m = s.Mol;
    // Emptying the lists first lets a test call this again with fewer units, as the quad test does
    // when it goes from three to two.
    m.ResSeqWork.clear();
    m.TQResidueList.clear();
    m.TQWork1.clear();
    m.TQWork2.clear();
    m.TQWork3.clear();
    for (int u = 0; u < units; ++u) {
        // The lists hold atom numbers as text, counted from 1: unit 1 stores 5, 6, 7 and 8, with
        // the CA number 6 also in TQWork3.
        m.ResSeqWork.push_back(std::to_string(4 * u + 1));
        m.TQResidueList.push_back(std::to_string(4 * u + 2));
        m.TQWork1.push_back(std::to_string(4 * u + 3));
        m.TQWork2.push_back(std::to_string(4 * u + 4));
        m.TQWork3.push_back(std::to_string(4 * u + 2));
    }
    m.ResidueTQColor.assign(size_t(units), RGBA{0.1f, 0.2f, 0.3f, 1});
    m.TQResidueName.assign(size_t(units), "A");
    m.TQResidueVisible.assign(size_t(units), true);
}

TEST(WireGeometry, TrapezoidalQuadsAndTheirLinks) {
    Session s;
    LoadMenuTable(s.Menu);
    BuildUnits(s, 3);
    s.Menu.SetChecked("TrapezoidalQuad1", true);
    ASSERT_EQ(ActiveWireVariant(s), WireVariant::TrapezoidalQuad);
    auto d = Drawn(s, WireVariant::TrapezoidalQuad);
    // Each unit has four sides, and each unit but the last adds a link to the next: 5 + 5 + 4 = 14
    // segments.
    ASSERT_EQ(d.size(), 5u + 5u + 4u);
    // Unit 0: N-CA, CA-C, C-O, O-N, then C(0)-N(1).
    EXPECT_EQ(d[0].first, 1);
    EXPECT_EQ(d[3].first, 4);
    EXPECT_EQ(d[4].first, 3);
    // Hiding the middle unit (a glycine) keeps the link from unit 0 to its N.
    s.Mol.TQResidueName[1] = "G";
    // Box 0 covers glycine. The boxes alone change nothing until TQApplySetting carries them over
    // to TQResidueVisible.
    s.Windows.TQRepresentationChecked[0] = false;  // "Gly"
    TQApplySetting(s);
    EXPECT_FALSE(s.Mol.TQResidueVisible[1]);
    // Unit 0 keeps its four sides and its link, unit 2 its four sides. Unit 1 loses its sides and
    // its own link to unit 2, since a link belongs to the unit it starts from.
    EXPECT_EQ(Drawn(s, WireVariant::TrapezoidalQuad).size(), 5u + 4u);

    // Two units fall through to the next checked variant; with none, nothing.
    BuildUnits(s, 2);
    // The item is still checked, but with fewer than three units its variant is not selected.
    EXPECT_EQ(ActiveWireVariant(s), WireVariant::None);
    s.Menu.SetChecked("RainbowWire1", true);
    EXPECT_EQ(ActiveWireVariant(s), WireVariant::Rainbow);
}

TEST(WireGeometry, VariantOrderOfTheWireItems) {
    Session s;
    LoadMenuTable(s.Menu);
    // Three units are needed here; otherwise the quad item would be passed over in its turn.
    BuildUnits(s, 3);
    const char* order[] = {"WirecoloredbySecondaryStructure1", "WirecoloredbychainID1", "RainbowWire1",
                           "DotSurfaceandWire1", "TrapezoidalQuad1", "Wire1"};
    const WireVariant expect[] = {WireVariant::SecondaryStructure, WireVariant::Chain, WireVariant::Rainbow,
                                  WireVariant::DottedSurface, WireVariant::TrapezoidalQuad, WireVariant::Plain};
    // Marks are only added, so the array runs from the weakest item to the strongest, and plain
    // wire wins over all the others.
    for (size_t k = 0; k < std::size(order); ++k) {
        s.Menu.SetChecked(order[k], true);  // each checked item wins over those checked before
        EXPECT_EQ(ActiveWireVariant(s), expect[k]) << order[k];
    }
}

TEST(TQRepresentation, GroupButtonsToggleTheirBoxes) {
    Session s;
    BuildUnits(s, 3);
    s.Mol.TQResidueName = {"K", "R", "A"};
    // The caption names what the next click will do, and the click returns the caption for the one
    // after it.
    EXPECT_EQ(TQGroupButtonCaption(s, 2), "Uncheck");
    const int repaints = s.RepaintCount;
    EXPECT_EQ(TQGroupButtonClick(s, 2), "Check");
    // Group 2 owns boxes 15 to 17. The neighbours 14 and 18 are checked to show that the range
    // does not spill over, and K and R are the two residues it hides.
    EXPECT_FALSE(s.Windows.TQRepresentationChecked[15] || s.Windows.TQRepresentationChecked[16] || s.Windows.TQRepresentationChecked[17]);
    EXPECT_TRUE(s.Windows.TQRepresentationChecked[14] && s.Windows.TQRepresentationChecked[18]);
    EXPECT_EQ(s.Mol.TQResidueVisible, (std::vector<bool>{false, false, true}));
    EXPECT_GT(s.RepaintCount, repaints);
    EXPECT_EQ(TQGroupButtonClick(s, 2), "Uncheck");
    EXPECT_EQ(s.Mol.TQResidueVisible, (std::vector<bool>{true, true, true}));
    // Xaa belongs to no group.
    for (int g = 0; g < 4; ++g) TQGroupButtonClick(s, g);
    EXPECT_TRUE(s.Windows.TQRepresentationChecked[20]);
    EXPECT_FALSE(s.Windows.TQRepresentationChecked[0]);
}

TEST(SeeThrough, DottedWinsOverMarbledAndBothOverIsosurfaces) {
    Session s;
    LoadMenuTable(s.Menu);
    EXPECT_EQ(ActiveSeeThroughVariant(s), SeeThroughVariant::None);  // the isosurface flag alone shows nothing
    s.Scene.Styles.ShowIsoPot = true;
    EXPECT_EQ(ActiveSeeThroughVariant(s), SeeThroughVariant::Potential);
    // Flags and marks are added from the weakest to the strongest and none is taken back, so each
    // new one has to win over those already set.
    s.Scene.Styles.ShowIsoDens = true;
    EXPECT_EQ(ActiveSeeThroughVariant(s), SeeThroughVariant::Density);
    s.Menu.SetChecked("SeeThrough2", true);
    EXPECT_EQ(ActiveSeeThroughVariant(s), SeeThroughVariant::Marbled);
    s.Menu.SetChecked("SeeThrough1", true);
    EXPECT_EQ(ActiveSeeThroughVariant(s), SeeThroughVariant::Dotted);
}

// ---- style commands ----------------------------------------------------------

struct StyleRow {
    const char* Item;
    bool BallAndStick, CPK, SeeThrough, Stick, Wire;
    int AtomProps, BondProps;     // 1 enabled, 0 disabled, -1 unchanged
    int ChainVis, SecondaryVis;   // likewise
    // The marks that must be gone after the command. A mark that is not listed is not examined:
    // the BallAndStick1 row, for instance, says nothing about CPK1.
    std::vector<const char*> Unchecked;
};

const std::vector<const char*> kWireItems = {"Wire1", "RainbowWire1", "WirecoloredbychainID1",
                                             "WirecoloredbySecondaryStructure1", "DotSurfaceandWire1"};

// The first list is taken by value and extended, so the shared lists stay as they are.
std::vector<const char*> WireJoin(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StyleCommands, FlagsAndMenuStateOfEveryStyleItem) {
    const auto solid = WireJoin({"Stick1", "SeeThrough1", "SeeThrough2"}, kWireItems);
    const auto stick = WireJoin({"BallAndStick1", "CPK1", "TrapezoidalQuad1"}, kWireItems);
    const std::vector<const char*> wire = {"BallAndStick1", "CPK1", "TrapezoidalQuad1",
                                           "Stick1", "SeeThrough1", "SeeThrough2"};
    const StyleRow rows[] = {
        {"BallAndStick1", true, false, false, false, false, 1, 1, 0, 0, solid},
        {"CPK1", false, true, false, false, false, 0, 0, 0, 0, solid},
        {"Stick1", false, false, false, true, false, 0, 1, 0, 0, stick},
        {"SeeThrough1", false, false, true, false, false, 0, 0, 0, 0, stick},
        {"SeeThrough2", false, false, true, false, false, 0, 0, 0, 0, stick},
        {"Wire1", false, false, false, false, true, 0, 0, 0, 0, wire},
        {"RainbowWire1", false, false, false, false, true, 0, 0, 0, 0, wire},
        {"WirecoloredbychainID1", false, false, false, false, true, 0, 0, 1, 0, wire},
        {"WirecoloredbySecondaryStructure1", false, false, false, false, true, 0, 0, 0, 1, wire},
        {"DotSurfaceandWire1", false, false, false, false, true, 0, 0, 0, 0, wire},
        {"TrapezoidalQuad1", false, false, false, false, true, -1, -1, -1, -1,
         WireJoin({"Stick1", "SeeThrough1", "SeeThrough2"}, kWireItems)},
    };
    const char* related[] = {"AtomProperties1", "BondProperties1", "WireColoredbyChainIDOptions1",
                             "SecondaryStructureVisibility1"};
    for (const StyleRow& r : rows) {
        // Running with the related items enabled and then disabled tells "set to this state" apart
        // from "left alone": with one starting state, an item that a command ignores could match
        // by chance.
        for (bool start : {false, true}) {
            Session s;
            LoadMenuTable(s.Menu);
            // Everything checked and every related item in the opposite state.
            for (const std::string& name : s.Menu.Order()) s.Menu.SetChecked(name, true);
            for (const char* it : related) s.Menu.SetEnabled(it, start);
            const int repaints = s.RepaintCount;
            // Everything was checked above, so the item's own mark is cleared first and the toggle
            // then sets it. The command runs after the toggle, the order in which a menu choice
            // arrives.
            s.Menu.SetChecked(r.Item, false);
            ToggleMenuItem(s.Menu, r.Item);
            FindCommand(r.Item)(s);
            const Molecule& m = s.Mol;
            // Comparing all five flags at once also shows that the command cleared the other four.
            EXPECT_EQ((std::array<bool, 5>{m.StyleBallAndStick, m.StyleCPK, m.StyleSeeThrough, m.StyleStick,
                                           m.StyleWire}),
                      (std::array<bool, 5>{r.BallAndStick, r.CPK, r.SeeThrough, r.Stick, r.Wire}))
                << r.Item;
            const int want[] = {r.AtomProps, r.BondProps, r.ChainVis, r.SecondaryVis};
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(s.Menu.Enabled(related[k]), want[k] < 0 ? start : want[k] == 1) << r.Item << " " << related[k];
            EXPECT_TRUE(s.Menu.Checked(r.Item)) << r.Item;
            for (const char* it : r.Unchecked)
                if (std::string(it) != r.Item) {
                    EXPECT_FALSE(s.Menu.Checked(it)) << r.Item << " leaves " << it;
                }
            // A style change repaints once, however many flags, radii and marks it touches.
            EXPECT_EQ(s.RepaintCount, repaints + 1) << r.Item;
            // The quads are the only style here that opens a window, namely the one with the
            // residue boxes.
            EXPECT_EQ(s.recorded().FormsShown(), std::string(r.Item) == "TrapezoidalQuad1" ? std::vector<std::string>{"Form128"}
                                                                       : std::vector<std::string>{})
                << r.Item;
        }
    }
}

TEST(StyleCommands, SeeThroughAppliesStickRadii) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Mol.MaxAtmNum = 2;
    // Two different radii and an odd slice count to start from, so that the shared stick radius
    // and HdivBS must have been written by the command.
    s.Mol.AtomRadius = {0.5, 0.6};
    s.Set.SphereSlices = 3;
    SeeThrough2Click(s);
    EXPECT_EQ(s.Mol.AtomRadius, (std::vector<double>(2, 0.95 * s.Set.BondRadius)));
    EXPECT_EQ(s.Set.SphereSlices, s.Set.HdivBS);
    // Wire styles leave the radii alone.
    s.Mol.AtomRadius = {0.5, 0.6};
    Wire1Click(s);
    EXPECT_EQ(s.Mol.AtomRadius, (std::vector<double>{0.5, 0.6}));
}

TEST(StyleCommands, ChainVisibilityWindowItemAndFlags) {
    Session s;
    LoadMenuTable(s.Menu);
    WirecoloredbychainID1Click(s);
    ASSERT_TRUE(s.Menu.Enabled("WireColoredbyChainIDOptions1"));
    FindCommand("WireColoredbyChainIDOptions1")(s);
    EXPECT_EQ(s.recorded().FormsShown(), std::vector<std::string>{"Form20"});
    // Opening the window disables its own item, which keeps the menu from opening it twice in a
    // row.
    EXPECT_FALSE(s.Menu.Enabled("WireColoredbyChainIDOptions1"));
    // Choosing the chain colouring again enables the item: a second window may open.
    WirecoloredbychainID1Click(s);
    EXPECT_TRUE(s.Menu.Enabled("WireColoredbyChainIDOptions1"));
    // A box of a window left open after ball and stick still sets its flag.
    BallAndStick1Click(s);
    EXPECT_FALSE(s.Menu.Enabled("WireColoredbyChainIDOptions1"));
    const int repaints = s.RepaintCount;
    // The handler does not ask whether the chain colouring is still in use: it sets the flag and
    // repaints.
    ChainVisibleClick(s, 2, false);
    EXPECT_FALSE(s.Scene.ChainVisible[2]);
    EXPECT_EQ(s.RepaintCount, repaints + 1);
    ChainVisibilityWindowClosed(s);
    // Closing enables the item even though ball and stick is now the style, so its state does not
    // by itself tell that chain colouring is active.
    EXPECT_TRUE(s.Menu.Enabled("WireColoredbyChainIDOptions1"));
}

// ---- reloads through the real loader ------------------------------------------

struct WireLoaded {
    // Must stay declared before the Session: members are built in this order, and the Session
    // needs the path of the folder. They are destroyed in reverse, so the Session goes first.
    vxtest::TempDir home;
    Session s{home.path()};
    WireLoaded() { LoadMenuTable(s.Menu); }
    // Loads as if the file had been given on the command line, so the menu and the style fall-back
    // are updated along with the molecule.
    void Load(const std::string& fixture) { CommandLineWakeUp(s, vxtest::TestData(fixture).string()); }
};

TEST(WireReload, TheFixtureHasChainsRangesAndUnits) {
    WireLoaded l;
    l.Load("styles_two_chains.pdb");
    const Molecule& m = l.s.Mol;
    // Stops the test here if the fixture did not load, before the range lists are indexed.
    ASSERT_GT(m.MaxAtmNum, 0);
    EXPECT_TRUE(m.ProteinPDB);
    EXPECT_EQ(m.TerRecordCount, 2);
    // Six units are above the minimum of three that the quads need.
    EXPECT_EQ(TQUnitCount(m), 6);
    EXPECT_TRUE(l.s.Menu.Enabled("TrapezoidalQuad1"));
    EXPECT_TRUE(l.s.Menu.Enabled("WirecoloredbychainID1"));
    ASSERT_EQ(m.HelixStartBond.size(), 1u);
    EXPECT_LE(m.HelixStartBond[0], m.HelixEndBond[0]);
    // Chain colours: red first chain, yellow second, white water.
    WirecoloredbychainID1Click(l.s);
    l.s.Menu.SetChecked("WirecoloredbychainID1", true);
    const auto c = Colors(l.s, WireVariant::Chain);
    // The entry is the index of the chain's last bond, so the number of red bonds is one more.
    EXPECT_EQ(std::count(c.begin(), c.end(), kWireRed), m.ChainEndBondIndex[0] + 1);
    EXPECT_GT(std::count(c.begin(), c.end(), kWireYellow), 0);
    EXPECT_EQ(std::count(c.begin(), c.end(), kWireWhite), 2);  // the two O-H bonds of the water
}

TEST(WireReload, ColouredWireThatCannotShowFallsBackToPlain) {
    WireLoaded l;
    l.Load("styles_two_chains.pdb");
    // Chain colouring: the reload unchecks it; plain wire takes over.
    ToggleMenuItem(l.s.Menu, "WirecoloredbychainID1");
    WirecoloredbychainID1Click(l.s);
    // Loading the same file again shows that the reload itself drops the chain colouring, not some
    // difference in the data.
    l.Load("styles_two_chains.pdb");
    EXPECT_TRUE(l.s.Mol.StyleWire);
    EXPECT_TRUE(l.s.Menu.Checked("Wire1"));
    EXPECT_FALSE(l.s.Menu.Checked("WirecoloredbychainID1"));
    EXPECT_EQ(ActiveWireVariant(l.s), WireVariant::Plain);
    EXPECT_GT(Drawn(l.s, WireVariant::Plain).size(), 0u);

    // Trapezoidal quads, then a structure without peptide units.
    ToggleMenuItem(l.s.Menu, "TrapezoidalQuad1");
    TrapezoidalQuad1Click(l.s);
    EXPECT_EQ(ActiveWireVariant(l.s), WireVariant::TrapezoidalQuad);
    l.Load("styles_two_waters.pdb");
    ASSERT_GT(l.s.Mol.MaxAtmNum, 0);
    // With fewer than three units the quads have nothing to show, which is why the checks below
    // expect plain wire.
    EXPECT_LT(TQUnitCount(l.s.Mol), 3);
    EXPECT_TRUE(l.s.Menu.Checked("Wire1"));
    EXPECT_FALSE(l.s.Menu.Checked("TrapezoidalQuad1"));
    EXPECT_EQ(ActiveWireVariant(l.s), WireVariant::Plain);

    // A variant that still shows stays: the rainbow.
    ToggleMenuItem(l.s.Menu, "RainbowWire1");
    RainbowWire1Click(l.s);
    // The rainbow needs nothing but bonds, so it can still be drawn and the fall-back must not
    // touch it.
    l.Load("styles_two_chains.pdb");
    EXPECT_TRUE(l.s.Menu.Checked("RainbowWire1"));
    EXPECT_FALSE(l.s.Menu.Checked("Wire1"));

    // Secondary structure with only the ranges shown, on a file without any.
    ToggleMenuItem(l.s.Menu, "WirecoloredbySecondaryStructure1");
    WirecoloredbySecondaryStructure1Click(l.s);
    // Without the white backbone just the helix, sheet and turn ranges could be drawn, and the
    // water file has none. The mark alone would leave an empty picture, so the fall-back has to
    // look at what can be drawn.
    l.s.Menu.SetChecked("ShowBackbonewhite1", false);
    l.Load("styles_two_waters.pdb");
    EXPECT_TRUE(l.s.Menu.Checked("Wire1"));
    // Uses the variant the menu selects, so this fails if the marks and the geometry disagree.
    EXPECT_GT(Drawn(l.s, ActiveWireVariant(l.s)).size(), 0u);
}

}  // namespace
}  // namespace vx
