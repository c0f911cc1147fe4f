// The local structure definer without its window: ranges by atom and by
// fragment, the mode switch, the distance window, the fragment edits and
// their $FMO lines, the local structure PDB file and the polarizable buffer.
#include <gtest/gtest.h>

#include <random>

#include "../FmoTestModels.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/local/LocalStructureDefiner.h"
#include "fmo/local/LocalStructures.h"
#include "io/SessionForLoads.h"
#include "render/LocalStructureViewers.h"

using namespace vx;

namespace {

// `atoms` carbons on the x axis, 1.5 apart, bonded in a chain; fragments of
// `per` consecutive atoms.
void DefinerChain(Session& s, int atoms, int per) {
    vxtest::Bonds bonds;
    for (int a = 1; a < atoms; ++a) bonds.push_back({a, a + 1});
    vxtest::SetModel(s, std::vector<std::string>(size_t(atoms), "C"), bonds);
    Molecule& m = s.Mol;
    m.AtomSerial.clear();
    for (int a = 1; a <= atoms; ++a) {
        m.AtomSerial.push_back(a);
        // Atom a stands at 1.5 * a, so atom 1 is at 1.5 and not at the origin. The viewer centre
        // and the buffer distances checked further down are worked out from this.
        m.AtomX.push_back(1.5 * a);
        m.AtomY.push_back(0);
        m.AtomZ.push_back(0);
    }
    FmoState& f = s.Fmo;
    f.FMO_Frag.clear();
    for (int a = 1; a <= atoms; ++a) {
        // Atoms 1, 1 + per, 1 + 2 * per and so on open a new fragment: 40 atoms by 4 give ten. If
        // `atoms` is no multiple of `per`, the last fragment comes out shorter. `per` must not be
        // 0.
        if ((a - 1) % per == 0) f.FMO_Frag.emplace_back();
        f.FMO_Frag.back().push_back(std::to_string(a));
    }
    f.NumFrag = int(f.FMO_Frag.size());
    f.FMO_Charge.assign(size_t(f.NumFrag), 0);
    f.FMO_FragName.clear();
    for (int k = 1; k <= f.NumFrag; ++k) f.FMO_FragName.push_back("F" + std::to_string(k));
    f.FMO_FragLayer.assign(size_t(f.NumFrag), 1);
    f.FMO_ActiveFrag.assign(size_t(f.NumFrag), 0);
}

// Turns flags indexed from 0 into atom numbers counted from 1, in ascending order. An expected
// list must therefore be sorted before it is compared with the result.
std::vector<int> Flagged(const std::vector<bool>& v) {
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) out.push_back(int(i) + 1);
    return out;
}

// A session in its own temporary folder with the form open on a chain model. `home` must stay
// declared before `s`, because `s` is built from its path and has to be destroyed first. `f` does
// not own the form. It points at what OpenLocalDefiner returned and is not to be used once the
// form is released.
struct Definer {
    vxtest::TempDir home;
    Session s{home.path()};
    LocalDefinerForm* f = nullptr;
    explicit Definer(int atoms = 40, int per = 4) {
        DefinerChain(s, atoms, per);
        f = &OpenLocalDefiner(s);
    }
    // A viewer opened while the form is already up has to be reported to it through ViewerOpened.
    // The protein-ligand test opens its viewers before the form and so makes no such call.
    void OpenViewer(int n) {
        OpenLocalViewer(s, n);
        f->ViewerOpened(n);
    }
    void ByFragment() { f->UserClick(f->RadioGroup1, 1); }
};

}  // namespace

TEST(LocalStructureDefiner, AtomRangeEdgeCases) {
    struct Case {
        const char* what;
        bool sync;
        int box;
        const char* text;
        const char* other;  // the partner box's text without "Sync."
        // In the refused cases 1 and 1 is the range the structure already had on opening, so each
        // case needs a Definer of its own.
        int first, last;    // the range after the change (1 and 1: unchanged)
    };
    const Case cases[] = {
        {"Sync. copies the value", true, 1, "12", "", 12, 12},
        {"From above To is swapped", false, 1, "30", "10", 10, 30},
        {"letters change nothing", true, 1, "ab", "", 1, 1},
        {"the last item is taken", true, 2, "40", "", 40, 40},
        {"one past the items is not", true, 1, "41", "", 1, 1},
        {"0 names no atom", true, 1, "0", "", 1, 1},
        {"a range from 0 names none either", false, 2, "5", "0", 1, 1},
    };
    for (const Case& c : cases) {
        Definer d;
        d.OpenViewer(1);
        d.f->CheckBox2.Checked = c.sync;
        ComboBoxCtl& other = d.f->ComboBox(c.box == 1 ? 2 : 1);
        // The partner box is filled before the typing, so that the change finds both ends: "30"
        // typed as the first atom beside "10" as the last is stored as 10 to 30.
        if (!c.sync) other.Text = c.other;
        d.f->UserType(d.f->ComboBox(c.box), c.text);
        const auto& r = d.s.Fmo.LSVRanges[0];
        EXPECT_EQ(r.FirstAtom, c.first) << c.what;
        EXPECT_EQ(r.LastAtom, c.last) << c.what;
        // A refused text leaves the range at 1, and there the partner box is not checked.
        if (c.sync && c.first > 1) {
            EXPECT_EQ(other.Text, c.text) << c.what;
        }
    }
}

TEST(LocalStructureDefiner, FragmentRangesMarkTheirMembers) {
    Definer d;  // ten fragments of four atoms
    d.OpenViewer(1);
    d.OpenViewer(3);
    d.ByFragment();
    ASSERT_TRUE(d.s.Scene.LSVFragmentMode);
    // After a fragment definition every structure is fragment 1 alone.
    for (int k = 9; k <= 16; ++k) {
        // The boxes go in pairs of first and last fragment: 9 and 10 for structure 1, 13 and 14
        // for structure 3. Their items are the ten fragments, not the forty atoms.
        EXPECT_EQ(d.f->ComboBox(k).Items.size(), 10u);
        EXPECT_EQ(d.f->ComboBox(k).Text, "1");
    }
    // Viewer 4 was not opened, yet its members are marked like those of structure 1: the marking
    // does not wait for a viewer.
    for (const auto* m : {&d.s.Mol.LSV1FragMember, &d.s.Mol.LSV4FragMember})
        EXPECT_EQ(Flagged(*m), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(d.f->ComboBox(13).Enabled);
    EXPECT_FALSE(d.f->ComboBox(11).Enabled);  // viewer 2 is closed
    // Local structure 3 without "Sync.": fragments 3 to 2 become 2 to 3.
    d.f->CheckBox5.Checked = false;
    d.f->ComboBox(14).Text = "2";
    d.f->UserType(d.f->ComboBox(13), "3");
    // With four atoms to a fragment, fragment 2 holds atoms 5 to 8 and fragment 3 atoms 9 to 12.
    EXPECT_EQ(Flagged(d.s.Mol.LSV3FragMember), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    // Viewer 1 in Sync. shows the chosen fragment's values.
    d.s.Fmo.FMO_Charge[6] = -1;
    // Fragment 7 is index 6 of the charges, and its atoms are 4 * 6 + 1 = 25 to 28.
    d.f->UserType(d.f->ComboBox(9), "7");
    EXPECT_EQ(d.f->ComboBox(10).Text, "7");
    EXPECT_EQ(d.f->Edit1.Text, "-1");
    EXPECT_EQ(d.f->Edit2.Text, "F7");
    EXPECT_EQ(Flagged(d.s.Mol.LSV1FragMember), (std::vector<int>{25, 26, 27, 28}));
    // Atoms 25 to 28 lie at x 37.5 to 42, with their middle at 39.75. On an evenly spaced chain
    // the mean and the middle of the extent agree, so this does not tell which of them is used.
    EXPECT_DOUBLE_EQ(d.s.Scene.LocalViewers[0].ViewerCentreX, 1.5 * 26.5);
    EXPECT_TRUE(d.f->Button1.Enabled);
}

TEST(LocalStructureDefiner, NoFragmentsNoticeShownThreeTimes) {
    Definer d;
    d.s.Fmo.NumFrag = 0;
    d.s.Fmo.FMO_Frag.clear();
    // Four refused switches give three messages, but every one of them must put the radio group
    // back to item 0 and leave fragment mode off.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        d.ByFragment();
        EXPECT_EQ(d.f->RadioGroup1.ItemIndex, 0);
        EXPECT_FALSE(d.s.Scene.LSVFragmentMode);
    }
    ASSERT_EQ(d.s.scripted().messages.size(), 3u);
    EXPECT_EQ(d.s.scripted().messages[0],
              "<<< NO FMO fragment is defined. >>>\r\n\r\nFind group member in each fragment.");
    EXPECT_TRUE(d.s.log.Contains("Warning : NumFrag= 0 and Length(FMO_Frag)=0"));
}

TEST(LocalStructureDefiner, DistanceWindowStaysOneAngstromWide) {
    struct Case {
        int bar, position;
        double minD, maxD;
    };
    // Positions are tenths of an Angstrom. The lower bar at 60 gives 6.0 and an upper end of 7.0;
    // the upper bar at 20 gives 2.0 and a lower end of 1.0. The lower bar at 95 would need an
    // upper end of 10.5, and the window stops at 9.0 to 10.0 instead.
    const Case cases[] = {{2, 60, 6.0, 7.0}, {3, 20, 1.0, 2.0}, {2, 95, 9.0, 10.0}};
    for (const Case& c : cases) {
        Definer d;
        d.f->SetBar(c.bar == 2 ? d.f->ScrollBar2 : d.f->ScrollBar3, c.position);
        EXPECT_DOUBLE_EQ(d.f->MinD, c.minD) << c.position;
        EXPECT_DOUBLE_EQ(d.f->MaxD, c.maxD) << c.position;
        // The text of the lower bar must follow the corrected minimum, also when the upper bar was
        // the one moved.
        EXPECT_EQ(d.f->ScrollBar2.Edit, FloatToStr(c.minD));
    }
}

TEST(LocalStructureDefiner, ColourCountOutsideTheListChangesNothing) {
    Definer d;
    // The four texts go into one form in turn, and the mode must still be the 7 it had before the
    // first.
    for (const char* text : {"0", "1", "17", "-3"}) {
        d.f->UserType(d.f->ComboBox20, text);
        EXPECT_EQ(d.s.Scene.LSVLabelMode, 7) << text;
    }
    d.f->UserType(d.f->ComboBox20, "12");
    EXPECT_EQ(d.s.Scene.LSVLabelMode, 12);
}

TEST(LocalStructureDefiner, CloseWritesThePlaceAndClosesTheViewers) {
    Definer d;
    d.OpenViewer(2);
    // Cleared first, so that the true value checked below can only come from the closing.
    d.s.Fmo.FragOptRunning = false;
    // The arguments are top, then left: 33 comes back under LSDefiner_T and 44 under LSDefiner_L.
    // After the release in the next line the checks read the session and no longer `f`.
    d.f->FormClose(33, 44);
    ReleaseLocalDefiner(d.s);
    EXPECT_FALSE(d.s.Fmo.LSVRanges[1].Open);
    EXPECT_FALSE(d.s.Modes.LSVControlOpen);
    EXPECT_TRUE(d.s.Fmo.FragOptRunning);  // a series stops after its job
    EXPECT_FALSE(d.s.Fmo.Definer.SelectFragment);
    for (const char* file : {"MultiDisp.ini", "WinPos.ini"}) {
        EXPECT_EQ(d.s.Ini(file).ReadInteger("LSDefiner", "LSDefiner_T", 0), 33) << file;
        EXPECT_EQ(d.s.Ini(file).ReadInteger("LSDefiner", "LSDefiner_L", 0), 44) << file;
    }
}

// ---- fragment edits --------------------------------------------------------------------------

TEST(FragmentEdits, ChargeLines) {
    Definer three(3, 1);
    three.ByFragment();
    // Box 9 chooses the fragment that the edit buttons work on, here fragment 2, which is index 1
    // in the lists.
    three.f->UserType(three.f->ComboBox(9), "2");
    three.f->Edit1.Text = " -1 ";
    three.f->Button1Click();
    EXPECT_EQ(three.s.Fmo.FMO_ChargeLines, (StringList{"  0, -1,  0"}));
    EXPECT_TRUE(three.s.log.Contains("Fragment  #2 : Charge was Modified"));
    three.f->Edit1.Text = "x";
    // Text that is no number throws out of the click, and the -1 stored by the click before it
    // must survive.
    EXPECT_THROW(three.f->Button1Click(), std::exception);
    EXPECT_EQ(three.s.Fmo.FMO_Charge[1], -1);

    Definer twelve(12, 1);
    twelve.ByFragment();
    twelve.f->UserType(twelve.f->ComboBox(9), "12");
    twelve.f->Edit1.Text = "-1";
    twelve.f->Button1Click();
    const StringList& l = twelve.s.Fmo.FMO_ChargeLines;
    ASSERT_EQ(l.size(), 2u);
    // An entry is three characters wide and followed by a comma, so ten of them fill 40
    // characters. The charges of fragments 11 and 12 go to the second line.
    EXPECT_EQ(l[0].size(), 40u);
    EXPECT_EQ(l[1], "  0, -1");
}

TEST(FragmentEdits, NamesThatWouldBreakTheListAreRefused) {
    struct Case {
        const char* name;
        bool taken;
    };
    // Eight characters are still taken and nine are not. A space or a comma is refused because the
    // names are written in a list separated by just these characters.
    const Case cases[] = {{"LIG", true}, {"ABCDEFGH", true}, {"ABCDEFGHI", false}, {"AB C", false}, {"A,B", false}};
    for (const Case& c : cases) {
        Definer d(6, 1);
        d.ByFragment();
        d.f->Edit2.Text = c.name;
        d.f->Button2Click();
        // Both comparisons work in two directions: an accepted name is stored without a message, a
        // refused one leaves the old name and raises a message.
        EXPECT_EQ(d.s.Fmo.FMO_FragName[0] == c.name, c.taken) << c.name;
        EXPECT_EQ(d.s.scripted().messages.empty(), c.taken) << c.name;
        if (c.taken) {
            // Five names fill a line, so the sixth starts a new one.
            EXPECT_EQ(d.s.Fmo.FMO_FragNameLines, (StringList{std::string(c.name) + ", F2, F3, F4, F5, ", "F6"}));
        }
    }
}

TEST(FragmentEdits, LayersAndTheTwoLayerSwitch) {
    Definer d(11, 1);
    d.ByFragment();
    d.f->UserType(d.f->ComboBox(9), "3");
    struct Case {
        const char* text;
        int layer;
        bool twoLayers;
        const char* message;
    };
    const Case cases[] = {{" 2 ", 2, true, nullptr}, {"3", 2, true, "Layer number should be 1 or 2."},
                          {"1", 1, false, nullptr}};
    // The cases run on one form and build on each other. The refused "3" expects layer 2 because "
    // 2 " was stored just before, and the last case shows the two-layer switch going off once no
    // fragment is left in layer 2.
    for (const Case& c : cases) {
        d.s.scripted().messages.clear();
        d.f->Edit7.Text = c.text;
        d.f->Button6Click();
        EXPECT_EQ(d.s.Fmo.FMO_FragLayer[2], c.layer) << c.text;
        EXPECT_EQ(d.s.Fmo.FMOHighLayerUsed, c.twoLayers) << c.text;
        if (c.message) {
            ASSERT_EQ(d.s.scripted().messages.size(), 1u);
            EXPECT_EQ(d.s.scripted().messages[0], c.message);
            // A refusal sets the box to "1" although the fragment itself still has layer 2.
            EXPECT_EQ(d.f->Edit7.Text, "1");
        }
        // There is one atom to a fragment here, so index 2 is the atom of fragment 3. The layers
        // by atom are kept as text.
        EXPECT_EQ(d.s.Fmo.AtomFragLayer[2], c.layer == 2 ? "2" : "1") << c.text;
    }
    EXPECT_EQ(d.s.Fmo.FMO_LayerLines, (StringList{"  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,", "  1"}));
}

TEST(FragmentEdits, ActiveFragmentThreeOfTen) {
    Definer d(30, 3);
    d.ByFragment();
    d.f->UserType(d.f->ComboBox(9), "3");
    d.f->Edit9.Text = "5";
    d.f->Button8Click();
    EXPECT_EQ(d.s.scripted().messages.back(), "Active Fragment should be 0 or 1.");
    EXPECT_EQ(d.f->Edit9.Text, "0");
    d.f->Edit9.Text = "1";
    d.f->Button8Click();
    EXPECT_EQ(d.s.Fmo.FMO_ActiveFragLines, (StringList{"    3"}));
    EXPECT_EQ(d.s.Fmo.FMO_ActiveAtomLines, (StringList{"    7,    8,    9"}));
    EXPECT_TRUE(d.s.log.Contains("Fragment  #3 : Active Frag was Modified"));
    // Active alone is one layer; "Set All the Active Fragment's Layer to High" makes two.
    EXPECT_FALSE(d.s.Fmo.FMOHighLayerUsed);
    // Fragment 7 is not active. Its layer 2 must fall back to 1, which shows that the button sets
    // the layers of all fragments and not just the active ones.
    d.s.Fmo.FMO_FragLayer[6] = 2;
    d.f->Button9Click();
    std::vector<int> expected(10, 1);
    expected[2] = 2;
    EXPECT_EQ(d.s.Fmo.FMO_FragLayer, expected);
    EXPECT_TRUE(d.s.Fmo.FMOHighLayerUsed);
}

// ---- the local structure PDB file ----------------------------------------------------------------

TEST(LocalStructurePdb, OverlappingRangesWrittenOnce) {
    Definer d(20, 4);
    d.s.Load.CurrentFileName = (d.home.path() / "prot.pdb").string();
    d.s.Load.LastDropFolder = d.home.path().string();
    d.OpenViewer(1);
    d.OpenViewer(2);
    d.f->CheckBox2.Checked = d.f->CheckBox4.Checked = false;
    d.f->ComboBox(2).Text = "10";
    d.f->UserType(d.f->ComboBox(1), "1");
    d.f->ComboBox(4).Text = "15";
    d.f->UserType(d.f->ComboBox(3), "5");
    // The answer to the file dialog has to be queued before the click that asks for it.
    d.s.scripted().fileNames.push_back((d.home.path() / "out.pdb").string());
    d.f->Button7Click();
    ASSERT_FALSE(d.s.scripted().dialogs.empty());
    EXPECT_NE(d.s.scripted().dialogs.back().find("prot_LS_1-10_5-15"), std::string::npos);
    StringList lines;
    ASSERT_TRUE(LoadLines(d.home.path() / "out.pdb", lines));
    // Fifteen atom lines, fifteen CONECT lines and END. Atoms 5 to 10 belong to both ranges;
    // written twice they would make the file longer.
    ASSERT_EQ(lines.size(), 31u);
    for (int a = 1; a <= 15; ++a) EXPECT_EQ(lines[size_t(a - 1)].substr(6, 5), FormatInt(a, 5));
    EXPECT_EQ(lines[15], "CONECT    1    2");
    EXPECT_EQ(lines[29], "CONECT   15   14");  // atom 16 is not in the file
    EXPECT_EQ(lines[30], "END");
}

TEST(LocalStructurePdb, TagOfTheDefaultName) {
    // Closed structures are left out, the others are joined by "_", and a range with equal ends is
    // written as one number. "+H" stands for the attached hydrogens.
    EXPECT_EQ(LocalStructureTag({true, false, true, false}, {"1", "", "35", ""}, {"20", "", "35", ""}, true),
              "1-20_35+H");
    EXPECT_EQ(LocalStructureTag({false, false, false, true}, {"", "", "", "7"}, {"", "", "", "7"}, false), "7");
    EXPECT_EQ(LocalStructureTag({}, {}, {}, false), "");
}

TEST(LocalStructurePdb, AttachedHydrogensAndDummyAtoms) {
    Session s;
    // C1-H2, C1-C3, C3-H4, Du5; the hydrogens are found through their ConRec column.
    vxtest::SetModel(s, {"Du", "C", "H", "C", "H"}, {{2, 3}, {2, 4}, {4, 5}});
    Molecule& m = s.Mol;
    m.AtomSerial = {1, 2, 3, 4, 5};
    m.AtomX = m.AtomY = m.AtomZ = {0, 1, 2, 3, 4};
    LocalStructureSelection sel;
    sel.Open[0] = true;
    // Only the dummy atom 1 and carbon 2 are selected. Hydrogen 3 comes in through its bond to
    // atom 2, while hydrogen 5 stays out because its carbon, atom 4, is not selected.
    sel.Atoms[0] = {true, true, false, false, false};
    sel.AttachedHydrogens = true;
    bool dummy = false;
    const StringList lines = LocalStructurePdbLines(m, sel, dummy);
    EXPECT_TRUE(dummy);
    // Two atoms, two CONECT lines and END. The dummy atom is reported through the flag and not
    // written, the serials keep their gap, and the bond from 2 to 4 is dropped with atom 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 14), "HETATM    2  C");
    EXPECT_EQ(lines[1].substr(0, 14), "HETATM    3  H");
    EXPECT_EQ(lines[2], "CONECT    2    3");
    EXPECT_EQ(lines[3], "CONECT    3    2");
}

// ---- the polarizable buffer ---------------------------------------------------------------------

namespace {

// One active atom at the origin (fragment 1) and one fragment per row of
// `others`, each atom on the x axis at the given distance.
FmoState BufferCase(const std::vector<std::vector<double>>& others, std::vector<double>& x) {
    FmoState f;
    x = {0};
    f.FMO_Frag.push_back({"1"});
    for (const auto& row : others) {
        f.FMO_Frag.emplace_back();
        for (double d : row) {
            x.push_back(d);
            // The coordinate is already in `x`, so its size is the atom's number counted from 1.
            // The first row of `others` becomes fragment 2.
            f.FMO_Frag.back().push_back(std::to_string(x.size()));
        }
    }
    f.NumFrag = int(f.FMO_Frag.size());
    f.FMO_ActiveFrag.assign(size_t(f.NumFrag), 0);
    f.FMO_ActiveFrag[0] = 1;
    return f;
}

}  // namespace

TEST(PolarizableBuffer, DistanceWindowAndFractionedBonds) {
    std::vector<double> x;
    FmoState f = BufferCase({{4.0, 6.0}, {3.9, 5.0}, {5.0, 6.2}, {20.0, 21.0}}, x);
    // Fragment 5 (atoms 8, 9) is bonded to the active atom across a fractioned bond.
    f.FMOBND_List = {Format("%10d%10d", {8, 1})};
    const std::vector<double> yz(x.size(), 0.0);
    const std::vector<bool> taken = PolarizableBuffer(f, x, yz, yz, 3.9, 6.2);
    // Fragment 2 lies wholly inside the window. Fragments 3 and 4 have an atom exactly at 3.9 and
    // at 6.2, and the limits themselves do not count. Fragment 5 is far outside but taken for its
    // bond, and the active fragment is not part of its own buffer.
    EXPECT_EQ(taken, (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(PolarizableBufferDirect(f, x, yz, yz, 3.9, 6.2), taken);
}

TEST(PolarizableBuffer, GridSearchEqualsTheDirectReading) {
    // The fixed seed gives the same fragments on each run, so a mismatch can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 25);
    FmoState f;
    std::vector<double> x, y, z;
    for (int k = 0; k < 120; ++k) {
        f.FMO_Frag.emplace_back();
        const double cx = u(rng), cy = u(rng), cz = u(rng);
        for (int a = 0; a < 1 + k % 5; ++a) {
            x.push_back(cx + u(rng) / 12), y.push_back(cy + u(rng) / 12), z.push_back(cz + u(rng) / 12);
            f.FMO_Frag.back().push_back(std::to_string(x.size()));
        }
    }
    f.NumFrag = int(f.FMO_Frag.size());
    f.FMO_ActiveFrag.assign(size_t(f.NumFrag), 0);
    for (int k : {3, 40, 77}) f.FMO_ActiveFrag[size_t(k)] = 1;
    long taken = 0;
    for (const auto& [lo, hi] : {std::pair{3.9, 6.2}, {1.0, 2.0}, {4.0, 9.0}}) {
        const std::vector<bool> grid = PolarizableBuffer(f, x, y, z, lo, hi);
        EXPECT_EQ(grid, PolarizableBufferDirect(f, x, y, z, lo, hi)) << lo << " " << hi;
        taken += std::count(grid.begin(), grid.end(), true);
    }
    // Two empty results would also be equal, so at least one window has to take a fragment.
    EXPECT_GT(taken, 0);
}

TEST(PolarizableBuffer, SetsTheLayersOfTheActiveFragmentsAndTheBuffer) {
    Definer d(12, 1);  // atoms 1.5 apart, one per fragment
    d.s.Fmo.FMO_ActiveFrag[0] = 1;
    d.s.Fmo.FMO_FragLayer[11] = 2;  // an earlier choice is discarded
    d.f->Button10Click();
    // Atom 1 at 1.5: atoms 4 (4.5 away) to 5 (6.0 away) lie in the window.
    std::vector<int> expected(12, 1);
    // Atom 3 is 3.0 away, too near for the window, and atom 6 at 7.5 is too far. Both keep layer
    // 1.
    expected[0] = expected[3] = expected[4] = 2;
    EXPECT_EQ(d.s.Fmo.FMO_FragLayer, expected);
    EXPECT_EQ(d.s.Fmo.AtomFragLayer[3], "2");
    EXPECT_TRUE(d.s.Fmo.FMOHighLayerUsed);
    // A second click must give the same layers: the fragments raised by the first one do not count
    // as active and so do not widen the buffer.
    d.f->Button10Click();
    EXPECT_EQ(d.s.Fmo.FMO_FragLayer, expected);
}

// ---- the protein-ligand complex --------------------------------------------------------------------

TEST(LocalStructureDefiner, ProteinLigandByFragment) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::SaveSession t;
    t.s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string();
    LoadGamessOutput4FMO(t.s);
    ASSERT_EQ(t.s.Fmo.NumFrag, 41);
    OpenLocalViewer(t.s, 1);
    OpenLocalViewer(t.s, 2);
    LocalDefinerForm& f = OpenLocalDefiner(t.s);
    f.UserClick(f.RadioGroup1, 1);
    ASSERT_TRUE(t.s.Scene.LSVFragmentMode);
    f.UserType(f.ComboBox(9), "41");
    std::vector<int> ligand;
    for (const std::string& a : t.s.Fmo.FMO_Frag[40]) ligand.push_back(std::stoi(a));
    // The fragment lists its atoms in its own order, whereas Flagged returns them ascending.
    std::sort(ligand.begin(), ligand.end());
    EXPECT_EQ(ligand.size(), 49u);
    EXPECT_EQ(Flagged(t.s.Mol.LSV1FragMember), ligand);
    f.UserType(f.ComboBox(11), "5");
    std::vector<int> five;
    for (const std::string& a : t.s.Fmo.FMO_Frag[4]) five.push_back(std::stoi(a));
    std::sort(five.begin(), five.end());
    EXPECT_EQ(Flagged(t.s.Mol.LSV2FragMember), five);
    // The choice made for structure 2 must leave the marks of structure 1 alone.
    EXPECT_EQ(Flagged(t.s.Mol.LSV1FragMember), ligand);
}
