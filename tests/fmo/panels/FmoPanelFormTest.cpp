// The FMO control panel's frame: what its creation, reset and close leave, the
// four versions' differences, the manual initial points with "Define Domain",
// and the layout rules.
#include <gtest/gtest.h>

#include "../FmoTestModels.h"
#include "fmo/local/NeighborFragments.h"
#include "model/Rebuild.h"

using namespace vx;

namespace {

// Atom order matters, since bonds, marks and list items refer to atoms by 1-based number. Atoms 1
// to 3 are the heavy atoms C, C and O, and 4 to 9 are hydrogens, so the point list of this
// molecule holds just "1", "2" and "3".
const std::vector<std::string> kEthanol = {"C", "C", "O", "H", "H", "H", "H", "H", "H"};
const vxtest::Bonds kEthanolBonds = {{1, 2}, {2, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {3, 9}};

// Takes base-class pointers so that buttons, edits, lists and check boxes can stand in one row.
// The result follows the order of the arguments, so an expected vector must be changed together
// with its control list.
std::vector<bool> States(std::initializer_list<const FormControl*> controls) {
    std::vector<bool> on;
    for (const FormControl* c : controls) on.push_back(c->Enabled);
    return on;
}

}  // namespace

// Walks one panel through opening, InitStep and "Cancel". Before each stage the test plants values
// that differ from the expected result, so a stage that does nothing can't pass. The stages depend
// on each other: the buttons pressed later are enabled by the reset.
TEST(FmoPanel, CreationResetAndClose) {
    vxtest::PanelSession p;
    p.s.PickConsumers.FmoPanel["5.5"].Edit3 = "4";
    // Set to false beforehand, so that the later check for true shows that opening the panel
    // switches picking to atoms.
    p.s.View.PickAtomsNotBonds = false;
    FmoPanelForm* f = p.Open(kEthanol, kEthanolBonds);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Caption, "FMO 5.5 (Gamess)  Control Panel ");
    EXPECT_EQ(f->ComboBox19.Items, (StringList{"1", "2", "3"}));
    EXPECT_EQ(f->ComboBox19.Text, "1");
    EXPECT_EQ(f->ComboBox34.Items, (StringList{"None", "3OB-3-1", "MATSCI03", "OB2W0PT3"}));
    EXPECT_TRUE(f->Bda().empty());
    EXPECT_TRUE(p.s.View.PickAtomsNotBonds);
    EXPECT_EQ(f->Label31.Caption, "none");
    // Only the reset and "Cancel" start anything.
    EXPECT_EQ(States({&f->Button7, &f->Button2, &f->Button3, &f->Button8, &f->Button4, &f->Button10, &f->Button5,
                      &f->Button16, &f->Edit3, &f->ComboBox19, &f->Button24}),
              (std::vector<bool>{true, true, false, false, false, false, false, false, false, false, false}));

    p.s.Fmo.preFMO_Charge = {1};
    p.s.Fmo.FMOHighLayerUsed = true;
    f->Paired1 = {"2"};
    f->Label31.Caption = "x.rsq";
    // Taken just before the reset. The check below is a lower bound, so more than three repaints
    // are accepted, but fewer fail.
    const int paints = p.s.RepaintCount;
    f->InitStep();
    EXPECT_GE(p.s.RepaintCount, paints + 3);
    EXPECT_EQ(States({&f->Button4, &f->Button1, &f->Button13, &f->Button14, &f->Button10, &f->Button11, &f->Button15,
                      &f->Edit3, &f->Edit4, &f->Button5, &f->CheckBox7, &f->Button3, &f->Button8, &f->Button6,
                      &f->Button7, &f->Button16}),
              (std::vector<bool>{true, true, true, true, true, true, true, true, true, true, true, false, false, false,
                                 true, false}));
    EXPECT_TRUE(p.s.PickConsumers.EchoPickToFMOPanel);
    EXPECT_TRUE(p.s.Scene.ShowFractioningPointBox && p.s.Scene.ShowLocalBox);
    EXPECT_TRUE(p.s.Fmo.preFMO_Charge.empty() && !p.s.Fmo.FMOHighLayerUsed && f->Paired1.empty());
    EXPECT_EQ(f->Label31.Caption, "none");

    // "Nucleotide" finds no linkage in ethanol and succeeds with none.
    f->Click(f->Button1);
    EXPECT_TRUE(p.s.log.Contains("*** 0 Fractioning Point : Found"));
    EXPECT_EQ(p.s.log.Lines().back(), ": Done");
    // A clicked bond reaches the panel's "Define" while it is open.
    ASSERT_TRUE(p.s.PickConsumers.ManualDefineFP.count("5.5"));
    // The key is tested first because indexing a map with a missing key would insert an empty
    // entry instead of failing. The same key must be gone after the close.
    p.s.PickConsumers.ManualDefineFP["5.5"](p.s);
    ASSERT_FALSE(p.s.scripted().messages.empty());  // the boxes are empty: an invalid pair
    // A result of 0 from rfind with start 0 means that the text begins with this warning; whatever
    // follows it is left open.
    EXPECT_EQ(p.s.scripted().messages.back().rfind("WARNING: Specified fractioning points are invalid.", 0), 0u);

    // These values separate what "Cancel" wipes from what it keeps. The fragment marks return to
    // one empty string for each of the nine atoms, while the bond list and the charges keep their
    // single entry.
    p.s.Mol.FragMarkA[0] = "A";
    p.s.Fmo.FMOBND_List = {"         1         2"};
    p.s.Fmo.FMO_Charge = {0};
    p.s.Menu.SetEnabled("FMOInput1", false);
    p.s.Menu.SetEnabled("FindNeighboringFragments1", true);
    p.s.Scene.ShowFMOFragments = true;
    f->Top = 11;
    f->Left = 22;
    // CheckBox1 is not ticked here, so the width goes to the narrow layout's W1. W2 keeps its
    // starting value, which is why the file is expected to hold 333 and 1036 side by side.
    f->FormResize(333, 444);
    f->Click(f->Button2);
    EXPECT_TRUE(f->Closed);
    EXPECT_EQ(p.s.Mol.FragMarkA, std::vector<std::string>(9));
    EXPECT_EQ(p.s.Fmo.NumFrag, 0);
    EXPECT_TRUE(p.s.Fmo.FMO_Frag.empty() && p.s.Fmo.List_InitA.empty());
    EXPECT_EQ(p.s.Fmo.FMOBND_List.size(), 1u);  // the definition's results stay
    EXPECT_EQ(p.s.Fmo.FMO_Charge.size(), 1u);
    EXPECT_TRUE(p.s.Menu.Enabled("FMOInput1"));
    EXPECT_FALSE(p.s.Menu.Enabled("FindNeighboringFragments1"));
    EXPECT_FALSE(p.s.Windows.FMOPanelOpen || p.s.Scene.ShowFMOFragments || p.s.PickConsumers.EchoPickToFMOPanel);
    EXPECT_FALSE(p.s.PickConsumers.ManualDefineFP.count("5.5"));
    IniFile& ini = p.s.Ini("WinPos.ini");
    // The fallback of 0 differs from each expected number, so a key that was not written fails the
    // check.
    EXPECT_EQ(ini.ReadInteger("Form156", "F156_T", 0), 11);
    EXPECT_EQ(ini.ReadInteger("Form156", "F156_L", 0), 22);
    EXPECT_EQ(ini.ReadInteger("Form156", "F156_W1", 0), 333);
    EXPECT_EQ(ini.ReadInteger("Form156", "F156_W2", 0), 1036);
    EXPECT_EQ(ini.ReadInteger("Form156", "F156_H", 0), 444);
}

TEST(FmoPanel, FourVersionsDifferOnlyWhereTheirRowsSay) {
    const struct {
        const char* form;
        const char* caption;
        bool detachChecked;
        size_t dftbItems;
        bool groupBox10;
        // Drives two checks: whether the W1 and H keys reach WinPos.ini, and whether the log after
        // DefineDomain ends in something other than "-----working". The 4.1 row alone has it
        // false.
        bool keysOfSize;
        bool unsupportedCleared;
    } cases[] = {
        {"Form156", "FMO 5.5 (Gamess)  Control Panel ", true, 4, true, true, true},
        {"Form154", "FMO 5.4 (Gamess)  Control Panel ", false, 3, true, true, true},
        {"Form103", "FMO 5.3 (Gamess)  Control Panel ", false, 5, true, true, true},
        {"Form140", "FMO 4.1 (Gamess)  Control Panel", false, 0, false, false, false},
    };
    for (const auto& c : cases) {
        vxtest::PanelSession p;
        // The last folder of this path turns up as item 1 of the list in the Form103 row, the one
        // with five items.
        p.s.Set.DFTBpath1 = "/opt/dftb/3ob-3-1";
        FmoPanelForm* f = p.Open(kEthanol, kEthanolBonds, c.form);
        ASSERT_TRUE(f) << c.form;
        EXPECT_EQ(f->Caption, c.caption);
        EXPECT_EQ(f->CheckBox7.Checked, c.detachChecked) << c.form;
        EXPECT_EQ(f->ComboBox34.Items.size(), c.dftbItems) << c.form;
        if (c.dftbItems == 5) {
            EXPECT_EQ(f->ComboBox34.Items[1], "3ob-3-1");
        }
        EXPECT_EQ(f->GroupBox10Visible, c.groupBox10) << c.form;
        f->UnsupportedBDA_List = {"1"};
        f->InitStep();
        EXPECT_EQ(f->UnsupportedBDA_List.empty(), c.unsupportedCleared) << c.form;
        f->DefineDomain();
        // Compares two truth values: with keysOfSize false the last line has to be "-----working",
        // and with true it must not be.
        EXPECT_EQ(p.s.log.Lines().back() == "-----working", !c.keysOfSize) << c.form;
        f->FormClose();
        const std::string text = vxtest::ReadAll(p.home / "WinPos.ini");
        // Skipping the four letters of "Form" leaves the number, so "Form156" gives the key prefix
        // "F156_".
        const std::string prefix = std::string("F") + (c.form + 4) + "_";
        EXPECT_NE(text.find("[" + std::string(c.form) + "]"), std::string::npos) << c.form;
        EXPECT_NE(text.find(prefix + "T="), std::string::npos) << c.form;
        EXPECT_EQ(text.find(prefix + "W1=") != std::string::npos, c.keysOfSize) << c.form;
        EXPECT_EQ(text.find(prefix + "H=") != std::string::npos, c.keysOfSize) << c.form;
    }
}

// A mark on an atom ends a domain at that atom, and atoms after the last mark form one more. With
// 10 atoms and marks on 7 and 8 this gives 1-7, 8-8 and 9-10. A mark on the very last atom adds no
// empty domain, and no mark at all still gives one domain.
TEST(FmoPanel, ManualPointsAndDefineDomain) {
    const struct {
        const char* what;
        int atoms;
        std::vector<int> marks;
        std::vector<std::vector<int>> domains;
    } cases[] = {
        {"marks on 10 and 25", 25, {10, 25}, {{1, 10}, {11, 25}}},
        {"a mark on the last atom only", 6, {6}, {{1, 6}}},
        {"two marks in a row", 10, {7, 8}, {{1, 7}, {8, 8}, {9, 10}}},
        {"no mark", 4, {}, {{1, 4}}},
    };
    for (const auto& c : cases) {
        vxtest::PanelSession p;
        FmoPanelForm* f = p.Open(std::vector<std::string>(size_t(c.atoms), "C"), {});
        for (const int a : c.marks) {
            // With carbons only, no atom is left out of the list, so atom a sits at index a - 1. A
            // molecule with hydrogens would break this step.
            f->ComboBox19.Select(a - 1);
            f->Button24Click();
        }
        f->Button23Click();
        std::vector<std::vector<int>> ranges;
        for (const auto& d : vxtest::Domains(*f)) {
            ranges.push_back({d.front(), d.back()});
            // The range keeps just the first and last atom, so the size is checked too: 11 to 25
            // must hold 15 atoms, and a gap would show.
            EXPECT_EQ(int(d.size()), d.back() - d.front() + 1) << c.what;
        }
        EXPECT_EQ(ranges, c.domains) << c.what;
        EXPECT_EQ(f->DomFPList.size(), c.domains.size());
        EXPECT_EQ(p.s.log.Lines().back(), "NumDom : " + IntToStr(int(c.domains.size()))) << c.what;
        EXPECT_TRUE(f->Button4.Enabled && f->Edit3.Enabled && f->CheckBox7.Enabled && f->Button5.Enabled);
        EXPECT_TRUE(p.s.PickConsumers.EchoPickToFMOPanel);
    }
    // The file of the first case, in the session's folder.
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open(std::vector<std::string>(25, "C"), {});
    for (const int a : {10, 25}) {
        f->ComboBox19.Select(a - 1);
        f->Button24Click();
    }
    f->DefineDomain();
    StringList expected;
    for (int a = 1; a <= 25; ++a) {
        expected.push_back(IntToStr(a));
        // The separator follows the last atom of each domain, the final one included, so 25 atoms
        // and two domains make 27 lines.
        if (a == 10 || a == 25) expected.push_back("*****");
    }
    EXPECT_EQ(SplitLines(vxtest::ReadAll(p.home / "TotalDom.txt")), expected);
}

TEST(FmoPanel, AddAndDeletePoints) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open({"C", "H", "C"}, {{1, 2}, {2, 3}});
    EXPECT_EQ(f->ComboBox19.Items, (StringList{"1", "3"}));
    // Three numberings meet here: list index 1 is the item "3", that is atom 3, whose mark is
    // stored at FragMarkC[2], because the hydrogen is not listed.
    f->ComboBox19.Select(1);
    const int paints = p.s.RepaintCount;
    f->Button24Click();
    EXPECT_EQ(p.s.Mol.FragMarkC[2], "C");
    f->Button22Click();
    EXPECT_EQ(p.s.Mol.FragMarkC[2], "");
    // One repaint for adding the mark and one for deleting it.
    EXPECT_EQ(p.s.RepaintCount, paints + 2);
    // A molecule of hydrogens lists nothing; the buttons then do nothing.
    vxtest::PanelSession h;
    FmoPanelForm* g = h.Open({"H", "H"}, {{1, 2}});
    EXPECT_TRUE(g->ComboBox19.Items.empty());
    const int before = h.s.RepaintCount;
    g->Button24Click();
    g->Button22Click();
    EXPECT_EQ(h.s.Mol.FragMarkC, std::vector<std::string>(2));
    EXPECT_EQ(h.s.RepaintCount, before);
}

TEST(FmoPanel, LayoutRules) {
    vxtest::PanelSession p;
    p.s.Menu.SetChecked("Verbose1", true);
    FmoPanelForm* f = p.Open(kEthanol, kEthanolBonds);
    f->FormResize(500, 700);
    EXPECT_EQ(p.s.log.Lines().back(), "FMO Control Panel       F156_W1 : 500        F156_H : 700");
    // Ticking CheckBox1 switches to the wide layout, so the next resize is logged and kept as W2
    // instead of W1.
    f->SetChecked(f->CheckBox1, true);
    EXPECT_EQ(f->Width, 1036);
    f->FormResize(1200, 700);
    EXPECT_EQ(p.s.log.Lines().back(), "FMO Control Panel       F156_W2 : 1200        F156_H : 700");
    // Hidden and shown again: the widths read at start, not the hand-made ones.
    f->SetChecked(f->CheckBox1, false);
    EXPECT_EQ(f->Width, 415);
    f->SetChecked(f->CheckBox1, true);
    EXPECT_EQ(f->Width, 1036);
    // The hand-made widths are still remembered in these fields, although toggling the box did not
    // apply them.
    EXPECT_EQ(f->PanelW1, 500);
    EXPECT_EQ(f->PanelW2, 1200);

    f->SetChecked(f->CheckBox10, true);
    EXPECT_TRUE(f->ExpertMode && f->Button22.Enabled && f->Button23.Enabled && f->Button24.Enabled &&
                f->ComboBox19.Enabled);
    f->SetChecked(f->CheckBox10, false);
    EXPECT_FALSE(f->ExpertMode || f->Button22.Enabled || f->ComboBox19.Enabled);

    f->UserClick(f->RadioGroup2, 2);
    EXPECT_TRUE(f->CheckBox16.Enabled);
    // Ticked while it is enabled, so that going back to item 0 has to clear the tick as well as
    // disable the box.
    f->CheckBox16.Checked = true;
    f->UserClick(f->RadioGroup2, 0);
    EXPECT_FALSE(f->CheckBox16.Enabled || f->CheckBox16.Checked);
    f->UserClick(f->RadioGroup4, 1);
    EXPECT_FALSE(p.s.View.PickAtomsNotBonds);
    f->UserClick(f->RadioGroup4, 0);
    EXPECT_TRUE(p.s.View.PickAtomsNotBonds);

    // Without "Verbose" no line, the width still kept.
    p.s.Menu.SetChecked("Verbose1", false);
    const size_t lines = p.s.log.Count();
    f->FormResize(1100, 650);
    EXPECT_EQ(p.s.log.Count(), lines);
    EXPECT_EQ(f->PanelW2, 1100);

    // The 4.1 panel shows its non-bonded group in expert mode only, at the expert height.
    vxtest::PanelSession q;
    FmoPanelForm* g = q.Open(kEthanol, kEthanolBonds, "Form140");
    g->SetChecked(g->CheckBox10, true);
    EXPECT_TRUE(g->GroupBox10Visible);
    EXPECT_EQ(g->Height, 656);
    g->SetChecked(g->CheckBox10, false);
    EXPECT_FALSE(g->GroupBox10Visible);
    EXPECT_EQ(g->Height, 560);
}

TEST(FmoPanel, ALoadClosesTheOpenPanel) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open(kEthanol, kEthanolBonds);
    f->InitStep();
    p.s.Menu.SetEnabled("FMOInput1", false);
    // From here the checks read the session and not f, because the session no longer holds the
    // panel. The saved position shows that the panel went through its close and was not merely
    // dropped.
    ResetProperties(p.s);
    EXPECT_FALSE(p.s.Fmo.Panel);
    EXPECT_FALSE(p.s.Windows.FMOPanelOpen);
    EXPECT_TRUE(p.s.Menu.Enabled("FMOInput1"));
    EXPECT_EQ(p.s.Mol.FragMarkC, std::vector<std::string>(9));
    EXPECT_FALSE(p.s.PickConsumers.EchoPickToFMOPanel);
    EXPECT_NE(vxtest::ReadAll(p.home / "WinPos.ini").find("F156_T="), std::string::npos);
}

// "Cancel" leaves no neighbouring-fragment search open over a state without
// fragments: the search window closes, its viewer hides, and the menu item
// stays off until a new definition gives it back.
TEST(FmoPanel, CancelClosesTheNeighborSearch) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open(kEthanol, kEthanolBonds);
    ASSERT_TRUE(f);
    // Two fragments are set by hand to match the two names passed on, so the search can open
    // without a domain definition.
    p.s.Fmo.NumFrag = 2;
    OpenNfForm(p.s, {"1", "2"});
    p.s.Fmo.NF.Viewer.Visible = true;
    p.s.Menu.SetEnabled("FindNeighboringFragments1", false);
    ASSERT_TRUE(NfForm(p.s));
    f->Click(f->Button2);
    EXPECT_TRUE(f->Closed);
    EXPECT_FALSE(NfForm(p.s));
    // The closed form is still held here although NfForm no longer returns it, so a test for an
    // open search has to go through NfForm.
    ASSERT_TRUE(p.s.Fmo.NF.Form137);
    EXPECT_TRUE(p.s.Fmo.NF.Form137->Closed);
    EXPECT_FALSE(p.s.Fmo.NF.Viewer.Visible);
    EXPECT_FALSE(p.s.Menu.Enabled("FindNeighboringFragments1"));
    // A second close (the close box after "Cancel") changes nothing more.
    f->FormClose();
    EXPECT_FALSE(p.s.Menu.Enabled("FindNeighboringFragments1"));
}
