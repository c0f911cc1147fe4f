// The "MCSCF Options" window: its opening fill for both programs, the rules
// that keep the active space's electron count in step, "Apply" with its
// electron check and the MCSCF settings it writes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/McscfOptionsForm.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Brings a session to the point where the MCSCF window is open: it sets up a molecule, opens the
// program's dialog and chooses MCSCF there. The accessors d() and m() dereference the dialog and
// the window directly, so m() may be used only while Form34 is held, not after
// ReleaseMCSCFOptions.
struct OptionsMcscf {
    vxtest::TempDir dir;
    Session s{dir.path()};
    // Water (10 electrons, HOMO 5, 7 orbitals) unless told otherwise.
    explicit OptionsMcscf(bool firefly = true, const char* mult = "1", StringList elements = {"O", "H", "H"}) {
        LoadMenuTable(s.Menu);
        // Taken before the move below, after which `elements` no longer has a dependable size.
        const size_t n = elements.size();
        s.Mol.AtomElement = std::move(elements);
        // All atoms may sit at the origin, because the expected values come from electron and
        // orbital counts, not from the geometry.
        s.Mol.AtomX.assign(n, 0.0);
        s.Mol.AtomY.assign(n, 0.0);
        s.Mol.AtomZ.assign(n, 0.0);
        s.Mol.MaxAtmNum = int(n);
        s.Rebuild.ModelLoaded = true;
        s.Set.Linux = s.Set.WineskinApp = false;
        // An executable, so "Execute Calculation" may be enabled.
        s.Set.GamessBase = s.Set.WinGamessBase = dir.str();
        vxtest::WriteText(dir.path() / s.Set.GamessExeName, "");
        vxtest::WriteText(dir.path() / s.Set.WinGamessExeName, "");
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(firefly ? Gamess1Click(s) : WinGamess1Click(s));
        // The multiplicity is set before MCSCF is chosen, because the window takes its first NALP
        // and NMCC from it. SelectText only sets the box; UserType also sets off what follows from
        // a user's choice, here the opening of the window.
        d().ComboBox2.SelectText(mult);
        d().UserType(d().ComboBox3, "MCSCF");
    }
    GamessOptionsForm& d() { return *s.Gamess.Form12; }
    McscfOptionsForm& m() { return *d().Form34; }
    void Pick(ComboBoxCtl& box, const char* text) { m().UserType(box, text); }
    std::vector<std::string>& messages() { return s.scripted().messages; }
};

}  // namespace

// For water the lists follow from HOMO 5 and 7 orbitals: NMCC and NCORE run from 5 - 1 = 4 down to
// 1, and ComboBox7 offers 7 - 5 = 2 values. With multiplicity 1 the electrons add up as 2 * (NMCC
// 4 + NDOC 1) + NALP 0 = 10; with multiplicity 3, NALP takes 2 and NMCC drops to 3.
TEST(McscfOptions, OpeningFillsFromTheMolecule) {
    struct Case {
        bool firefly;
        const char* mult;
        StringList nmcc;
        const char* nmccShown;
        const char* nalp;
        const char* nels;
        const char* nact;
        const char* ncore;
    };
    const Case cases[] = {
        {true, "1", {"4", "3", "2", "1"}, "4", "0", "2", "2", "4"},
        {true, "3", {"4", "3", "2", "1"}, "3", "2", "2", "2", "4"},
        {false, "2", {"4", "3", "2", "1"}, "3", "1", "1", "2", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firefly ? "Firefly" : "GAMESS (US)") + " MULT " + c.mult);
        OptionsMcscf x(c.firefly, c.mult);
        // Has to be fatal, since m() on the next line dereferences Form34.
        ASSERT_TRUE(x.d().Form34);
        McscfOptionsForm& m = x.m();
        EXPECT_TRUE(x.d().MCSCFOptionsOpen);
        // The dialog's three buttons are locked while the window is open with values that have not
        // been applied.
        EXPECT_FALSE(x.d().Button1.Enabled || x.d().Button4.Enabled || x.d().Button6.Enabled);
        EXPECT_EQ(m.ComboBox4.Items, c.nmcc);
        EXPECT_EQ(m.ComboBox14.Items, c.nmcc);
        EXPECT_EQ(m.ComboBox4.Text, c.nmccShown);
        EXPECT_EQ(m.ComboBox6.Items, (StringList{"0", "1", "2", "3", "4"}));
        EXPECT_EQ(m.ComboBox6.Text, "1");
        EXPECT_EQ(m.ComboBox15.Items, (StringList{"1", "2", "3", "4"}));
        EXPECT_EQ(m.ComboBox7.Items, (StringList{"1", "2"}));
        EXPECT_EQ(m.ComboBox7.Text, "1");
        EXPECT_EQ(m.ComboBox10.Text, c.nalp);
        EXPECT_EQ(m.Edit1.Text, c.nels);
        EXPECT_EQ(m.ComboBox15.Text, c.nact);
        EXPECT_EQ(m.ComboBox14.Text, c.ncore);
        EXPECT_EQ(m.NumOccOrb, 5);
        EXPECT_EQ(m.ComboBox3.Text, c.firefly ? "GUGA" : "ALDET");
        EXPECT_EQ(m.Label17.Caption, c.firefly ? "$GUGDM2" : "   $DET");
        // The enabled fields go with the program's starting method: NMCC and the CI space for
        // Firefly with GUGA, NCORE and NELS for GAMESS (US) with ALDET.
        EXPECT_EQ(m.ComboBox4.Enabled, c.firefly);
        EXPECT_EQ(m.RadioGroup2.Enabled, c.firefly);
        EXPECT_EQ(m.ComboBox14.Enabled, !c.firefly);
        EXPECT_EQ(m.Edit1.LabelEnabled, !c.firefly);
        // "Apply" stays off until a value changes.
        EXPECT_FALSE(m.Button1.Enabled);
        EXPECT_TRUE(x.messages().empty());
    }
}

// Each choice must be balanced by another count, so that 2 * (NMCC + NDOC + NAOS) + NALP stays at
// water's 10 electrons. As NALP is 0 here, the three counts add up to 5 after each step, as long
// as NMCC can still be shown.
TEST(McscfOptions, CountsMoveTogether) {
    struct Step {
        // A pointer to member, because the window it applies to is created anew for each case,
        // after this table is built.
        ComboBoxCtl McscfOptionsForm::*Box;
        const char* choice;
        const char* nmcc;
        const char* ndoc;
        const char* naos;
    };
    struct Case {
        const char* name;
        // The steps run in order on one window, so each row starts from the counts the row before
        // it left; the first starts from NMCC 4, NDOC 1, NAOS 0.
        std::vector<Step> steps;
    };
    using M = McscfOptionsForm;
    // Which count gives way depends on the direction. Raising NDOC or NAOS takes from NMCC,
    // lowering NAOS adds to NDOC, and lowering NDOC adds to NAOS. In the last case NDOC 4 leaves
    // NMCC 1, so NAOS 2 would need NMCC -1 and the box goes blank; NDOC back to 0 then moves its 4
    // to NAOS, giving 6.
    const Case cases[] = {
        {"NAOS/NBOS up one, then back",
         {{&M::ComboBox8, "1", "3", "1", "1"}, {&M::ComboBox8, "0", "3", "2", "0"}}},
        {"NDOC to 2, then to 0", {{&M::ComboBox6, "2", "3", "2", "0"}, {&M::ComboBox6, "0", "3", "0", "2"}}},
        {"NMCC down: NDOC follows, else NAOS/NBOS",
         {{&M::ComboBox4, "2", "2", "3", "0"},
          {&M::ComboBox4, "3", "3", "2", "0"},
          {&M::ComboBox6, "0", "3", "0", "2"},
          {&M::ComboBox4, "4", "4", "0", "1"}}},
        // Past the end of a list: no selection, never a position outside it.
        {"moves past the ends",
         {{&M::ComboBox6, "4", "1", "4", "0"},
          {&M::ComboBox8, "2", "", "4", "2"},
          {&M::ComboBox6, "0", "", "0", "6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsMcscf x;
        McscfOptionsForm& m = x.m();
        for (const Step& st : c.steps) {
            x.Pick(m.*st.Box, st.choice);
            EXPECT_EQ(m.ComboBox4.Text, st.nmcc) << st.choice;
            EXPECT_EQ(m.ComboBox6.Text, st.ndoc) << st.choice;
            EXPECT_EQ(m.ComboBox8.Text, st.naos) << st.choice;
            EXPECT_GE(m.ComboBox4.ItemIndex, -1);
            EXPECT_LT(m.ComboBox4.ItemIndex, int(m.ComboBox4.Items.size()));
        }
        EXPECT_TRUE(m.Button1.Enabled);
        // A changed count keeps the job from running until it has been applied.
        EXPECT_FALSE(x.d().Button1.Enabled);
    }
}

TEST(McscfOptions, ApplyWritesTheSettings) {
    OptionsMcscf x;
    McscfOptionsForm& m = x.m();
    x.Pick(m.ComboBox13, "2");  // IEXCIT: no CI space
    // IEXCIT and the CI space exclude each other: picking one clears the other, and both are
    // stored in McscfOption11, as "2" here and as "FOCI" further down.
    EXPECT_EQ(m.RadioGroup2.ItemIndex, -1);
    x.Pick(m.ComboBox1, "3");   // $GUGDIA NSTATE
    EXPECT_EQ(m.ComboBox2.Items, (StringList{"1", "2", "3"}));
    // The weights have one line per state, with 1.0 for the selected state and 0.0 for the rest;
    // choosing state 2 below moves the 1.0 to the second line.
    EXPECT_EQ(m.Memo1.Lines, (StringList{"1.0", "0.0", "0.0"}));
    x.Pick(m.ComboBox2, "2");
    EXPECT_EQ(m.Memo1.Lines, (StringList{"0.0", "1.0", "0.0"}));
    x.Pick(m.ComboBox5, "3");   // ISTSYM
    m.Click(m.Button1);

    // A reference, so the check after the second "Apply" sees the new values without fetching them
    // again.
    const McscfSettings& st = x.s.Gamess.Mcscf;
    EXPECT_TRUE(x.messages().empty());
    EXPECT_EQ(st.McscfOption1, "3");
    EXPECT_EQ(st.McscfOption2, "2");
    EXPECT_EQ(st.McscfOption3, "GUGA");
    EXPECT_EQ(st.McscfOption4, ".FALSE.");
    EXPECT_EQ(st.McscfOption5, "SOSCF");
    EXPECT_EQ(st.McscfOption6, "4");
    EXPECT_EQ(st.McscfOption7, "1");
    EXPECT_EQ(st.McscfOption8, "1");
    EXPECT_EQ(st.McscfOption9, "0");
    EXPECT_EQ(st.McscfOption10, "0");
    EXPECT_EQ(st.McscfOption11, "2");
    EXPECT_EQ(st.McscfOption15, "3");
    // Equal to ISTSYM here; StateSymmetryForFireflyInCnh2 covers the group where the two differ.
    EXPECT_EQ(st.McscfOption16, "3");
    EXPECT_EQ(st.McscfLines, (StringList{"0.0", "1.0", "0.0"}));
    EXPECT_FALSE(st.McscfEnabled);
    EXPECT_FALSE(m.Button1.Enabled);
    EXPECT_TRUE(x.d().Button1.Enabled);  // consistent: the job may run

    // A CI space chosen again clears IEXCIT.
    m.UserClick(m.RadioGroup2, 1);
    EXPECT_EQ(m.ComboBox13.ItemIndex, -1);
    m.Click(m.Button1);
    EXPECT_EQ(st.McscfOption11, "FOCI");
}

TEST(McscfOptions, DeterminantStatesAndCoreChoice) {
    OptionsMcscf x(false);
    McscfOptionsForm& m = x.m();
    x.Pick(m.ComboBox9, "3");  // $DET NSTATE
    EXPECT_EQ(m.ComboBox11.Items, (StringList{"1", "2", "3"}));
    EXPECT_EQ(m.ComboBox11.Text, "1");
    EXPECT_EQ(m.Memo1.Lines, (StringList{"1.0", "0.0", "0.0"}));
    x.Pick(m.ComboBox14, "3");  // NCORE
    EXPECT_EQ(m.ComboBox15.Text, "2");
    // Each core orbital holds two electrons, so NCORE 3 leaves 10 - 2 * 3 = 4 for NELS, while NACT
    // keeps its 2.
    EXPECT_EQ(m.Edit1.Text, "4");
    m.Click(m.Button2);  // "Close" applies first
    EXPECT_TRUE(x.messages().empty());
    const McscfSettings& st = x.s.Gamess.Mcscf;
    EXPECT_EQ(st.McscfOption3, "ALDET");
    // With ALDET the state count comes from the $DET box, where ApplyWritesTheSettings gets the
    // same option from the $GUGDIA box.
    EXPECT_EQ(st.McscfOption1, "3");
    EXPECT_EQ(st.McscfOption12, "3");
    EXPECT_EQ(st.McscfOption13, "2");
    EXPECT_EQ(st.McscfOption14, "4");
    // Closing only marks the window, so it can still be read here. ReleaseMCSCFOptions below lets
    // go of it, and `m` must not be used after that.
    EXPECT_TRUE(m.Closed);
    EXPECT_FALSE(x.d().MCSCFOptionsOpen);
    EXPECT_TRUE(x.d().Button1.Enabled && x.d().Button4.Enabled && x.d().Button6.Enabled);
    x.d().ReleaseMCSCFOptions();
    EXPECT_FALSE(x.d().Form34);
}

TEST(McscfOptions, InconsistentCountsAndBadNumbers) {
    OptionsMcscf x;
    McscfOptionsForm& m = x.m();
    // SelectText leaves the other counts alone, which is how the mismatch arises: 2 * (NMCC 2 +
    // NDOC 1) + NALP 0 = 6 against 10. "Apply" has to be enabled by hand for the same reason.
    m.ComboBox4.SelectText("2");
    m.Button1.Enabled = true;
    m.Click(m.Button1);
    EXPECT_EQ(x.messages(), std::vector<std::string>{"Charge and multiplicity are inconsistent.\r\n"
                                                     "Expected number of electrons ($CONTRL)  : 10\r\n"
                                                     "Expected number of electrons ($DRT/$DET): 6"});
    EXPECT_TRUE(m.Button1.Enabled);
    EXPECT_FALSE(x.d().Button1.Enabled);
    EXPECT_EQ(x.s.Gamess.Mcscf.McscfOption6, "2");  // the values are taken all the same

    // A count that is no number copies nothing.
    m.ComboBox4.SelectText("4");
    m.ComboBox6.Text = "";
    m.ComboBox6.ItemIndex = -1;
    // A valid change beside the bad one: ISTSYM must still be "1" afterwards, which shows that the
    // numbers are read before anything is stored.
    m.ComboBox5.SelectText("5");
    EXPECT_THROW(m.Click(m.Button1), std::runtime_error);
    EXPECT_EQ(x.s.Gamess.Mcscf.McscfOption6, "2");
    EXPECT_EQ(x.s.Gamess.Mcscf.McscfOption15, "1");

    // Closing by the close box applies nothing.
    m.FormClose();
    // NMCC reads "4" in the window by now, so the stored "2" shows that nothing was copied on
    // closing.
    EXPECT_EQ(x.s.Gamess.Mcscf.McscfOption6, "2");
    EXPECT_FALSE(x.d().MCSCFOptionsOpen);
}

// The electrons are 6 + 82 + 8 = 96, so NMCC opens at 48 - 1 = 47. Carbon adds one core orbital
// and Pb ends the count before oxygen is reached, which leaves a chemical core of 1.
TEST(McscfOptions, Mrmp2CountsTheChemicalCore) {
    // C, Pb, O: 96 electrons, HOMO 48; Pb is beyond Xe and stops the count.
    OptionsMcscf x(true, "1", {"C", "Pb", "O"});
    McscfOptionsForm& m = x.m();
    x.d().ComboBox18.SelectText("NONE");  // no DFT: "MPLEVL=2" stays checked
    m.SetChecked(m.CheckBox2, true);
    // The check box writes this setting at once, without waiting for "Apply", and also changes the
    // dialog and RadioGroup1.
    EXPECT_TRUE(x.s.Gamess.Mcscf.McscfEnabled);
    EXPECT_TRUE(x.d().CheckBox10.Checked);
    EXPECT_EQ(x.d().ComboBox4.Text, "ENERGY");
    EXPECT_EQ(m.RadioGroup1.ItemIndex, 1);
    m.Click(m.Button1);
    const McscfSettings& st = x.s.Gamess.Mcscf;
    EXPECT_TRUE(x.messages().empty());
    EXPECT_TRUE(x.s.log.Contains("*** Unrecognizable atom name [Pb] was found! ***"));
    EXPECT_EQ(st.McscfOption17, "1");
    EXPECT_EQ(st.McscfOption18, "46");  // NMCC 47 - 1
    EXPECT_EQ(st.McscfOption19, "2");   // NDOC 1 + NVAL 1

    m.SetChecked(m.CheckBox2, false);
    EXPECT_FALSE(x.s.Gamess.Mcscf.McscfEnabled);
    EXPECT_FALSE(x.d().CheckBox10.Checked);
}

// With a VEC group held, the start orbitals switch to MOREAD without a message; without one,
// HUCKEL stands and, with Verbose1 checked, one message appears.
TEST(McscfOptions, Mrmp2ChoosesMoreadWhenAVecGroupIsHeld) {
    for (bool vec : {false, true}) {
        OptionsMcscf x;
        x.s.Gamess.VecGroupLoaded = vec;
        x.s.Menu.SetChecked("Verbose1", true);
        x.d().ComboBox18.SelectText("NONE");
        x.m().SetChecked(x.m().CheckBox2, true);
        EXPECT_EQ(x.d().ComboBox14.Text, vec ? "MOREAD" : "HUCKEL");
        EXPECT_EQ(x.messages().size(), vec ? 0u : 1u);
    }
}

TEST(McscfOptions, FcoreOnlyWithFullNewtonRaphson) {
    OptionsMcscf x;
    McscfOptionsForm& m = x.m();
    m.UserClick(m.RadioGroup1, 2);
    EXPECT_TRUE(m.CheckBox1.Enabled);
    m.SetChecked(m.CheckBox1, true);
    EXPECT_EQ(x.messages(), std::vector<std::string>{"If FCORE=.TRUE., RUNTYP should be ENERGY."});
    // Leaving the third choice must clear the box as well as disable it, or FCORE would stay set
    // where the user can no longer change it.
    m.UserClick(m.RadioGroup1, 0);
    EXPECT_FALSE(m.CheckBox1.Enabled);
    EXPECT_FALSE(m.CheckBox1.Checked);
}

TEST(McscfOptions, TheDialogsChangesReachTheWindow) {
    OptionsMcscf x;
    GamessOptionsForm& d = x.d();
    McscfOptionsForm& m = x.m();
    // Calls the handler itself, because the button is still disabled in a window that has just
    // opened.
    m.Button1Click();  // applied as opened: the job may run
    ASSERT_TRUE(d.Button1.Enabled);
    d.UserType(d.ComboBox2, "3");  // MULT: NALP follows, one core orbital fewer
    EXPECT_EQ(d.ComboBox3.Text, "MCSCF");
    EXPECT_EQ(m.ComboBox10.Text, "2");
    // NALP 2 uses up one pair, so NMCC goes from 4 to 3 and the sum stays 2 * (3 + 1) + 2 = 10.
    EXPECT_EQ(m.ComboBox4.Text, "3");
    EXPECT_TRUE(m.Button1.Enabled);
    EXPECT_FALSE(d.Button1.Enabled);  // unapplied values: no job

    d.UserType(d.ComboBox1, "2");  // 8 electrons, HOMO 4
    // The lists are rebuilt from the new HOMO: NMCC now starts at 4 - 1 = 3, and ComboBox7 below
    // grows to 7 - 4 = 3 values.
    EXPECT_EQ(m.ComboBox4.Items, (StringList{"3", "2", "1"}));
    EXPECT_EQ(m.ComboBox4.Text, "3");
    EXPECT_EQ(m.ComboBox14.Text, "3");
    EXPECT_EQ(m.ComboBox6.Text, "1");
    EXPECT_EQ(m.ComboBox15.Text, "2");
    EXPECT_EQ(m.Edit1.Text, "2");
    EXPECT_EQ(m.ComboBox7.Items, (StringList{"1", "2", "3"}));
    EXPECT_EQ(m.NumOccOrb, 4);

    // Two electrons: no core orbital to choose; NELS takes both.
    d.UserType(d.ComboBox1, "8");
    EXPECT_TRUE(m.ComboBox14.Items.empty());
    EXPECT_EQ(m.ComboBox14.ItemIndex, -1);
    EXPECT_EQ(m.Edit1.Text, "2");
    d.UserType(d.ComboBox28, "2");  // NAXIS: from the whole molecule ("C1": the model)
    EXPECT_EQ(m.Edit1.Text, "2");

    d.Click(d.Button4);  // open already: nothing new
    // The same address shows that the second click did not replace the window, which would have
    // left `m` dangling.
    EXPECT_EQ(&m, d.Form34.get());
}

TEST(McscfOptions, StateSymmetryForFireflyInCnh2) {
    // Pairs of the ISTSYM chosen and the value expected in McscfOption16. The numbering is
    // permuted, not shifted: 2 becomes 4, 3 becomes 2, 4 becomes 3, and 5 stays.
    const std::pair<const char*, const char*> cases[] = {{"2", "4"}, {"3", "2"}, {"4", "3"}, {"5", "5"}};
    for (const auto& [istsym, mcqdpt] : cases) {
        OptionsMcscf x;
        x.d().ComboBox27.SelectText("CNH");
        x.d().ComboBox28.SelectText("2");
        x.Pick(x.m().ComboBox5, istsym);
        x.m().Click(x.m().Button1);
        EXPECT_EQ(x.s.Gamess.Mcscf.McscfOption15, istsym);
        EXPECT_EQ(x.s.Gamess.Mcscf.McscfOption16, mcqdpt) << istsym;
    }
}

TEST(McscfOptions, VerboseAdviceAndAFailedOpening) {
    OptionsMcscf x;
    // The window opened by the fixture has to be closed and released first, since a click on
    // Button4 while it is open brings up nothing new.
    x.m().FormClose();
    x.d().ReleaseMCSCFOptions();
    x.s.Menu.SetChecked("Verbose1", true);
    x.d().Click(x.d().Button4);
    ASSERT_TRUE(x.d().Form34);
    EXPECT_EQ(x.messages(), std::vector<std::string>{"Consider whether orbital reordering is necessary or not.\r\n"
                                                     "If necessary, be sure to edit the input file to include\r\n"
                                                     "NORDER=1 and IORDER array to the $GUESS group."});
    x.m().FormClose();
    x.d().ReleaseMCSCFOptions();

    // A charge that is not a number makes the opening throw. No half-filled window may remain, and
    // Button4 must stay enabled so that the user can correct the charge and try again.
    x.d().ComboBox1.Text = "one";
    EXPECT_THROW(x.d().Click(x.d().Button4), std::runtime_error);
    EXPECT_FALSE(x.d().Form34);
    EXPECT_FALSE(x.d().MCSCFOptionsOpen);
    EXPECT_TRUE(x.d().Button4.Enabled);
}
