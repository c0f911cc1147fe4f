// The rules of the GAMESS options dialog: what each change selects, enables or
// warns about, the orbital lists that follow charge and point group, the
// TDDFT and MP2 checks, the frozen-atom buttons and "Save Options". Messages
// are read from the scripted prompt service.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/IniFile.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Plain aggregate, so a test can write a molecule as a braced list of rows: element symbol, then
// x, y, z.
struct OptionsAtom {
    const char* element;
    double x, y, z;
};

// The complete molecule, with the oxygen on the z axis and the hydrogens mirrored in x. Tests that
// need a molecule to be expanded by symmetry pass their own shorter list instead.
const std::vector<OptionsAtom> kOptionsWater = {{"O", 0, 0, 0.119}, {"H", 0.757, 0, -0.477}, {"H", -0.757, 0, -0.477}};

// An opened options dialog with the session behind it. The directory is declared before the
// session because the session is initialised from its path; members are built in declaration order
// and destroyed in reverse, so the directory also outlives the session.
struct Dialog {
    vxtest::TempDir dir;
    Session s{dir.path()};
    // Puts the molecule, flags and base directories into the session first and clicks last, so the
    // form opens on a complete model. The flag picks which of the two menu handlers opens it. The
    // result is checked with EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit Dialog(const std::vector<OptionsAtom>& atoms = kOptionsWater, bool firefly = true) {
        LoadMenuTable(s.Menu);
        for (const OptionsAtom& a : atoms) {
            // The model keeps each atom property in its own array, so one push to each per atom
            // keeps the indices in step.
            s.Mol.AtomElement.push_back(a.element);
            s.Mol.AtomX.push_back(a.x);
            s.Mol.AtomY.push_back(a.y);
            s.Mol.AtomZ.push_back(a.z);
        }
        s.Mol.MaxAtmNum = int(atoms.size());
        s.Rebuild.ModelLoaded = true;
        s.Set.GamessBase = (dir.path() / "ff").string();
        s.Set.WinGamessBase = (dir.path() / "gms").string();
        s.Set.Linux = s.Set.WineskinApp = false;
        EXPECT_TRUE(firefly ? Gamess1Click(s) : WinGamess1Click(s));
    }
    // Looks the form up through the session on each call, so after a release and a second opening
    // it yields the new form, while a reference taken earlier still means the old one.
    GamessOptionsForm& f() { return *s.Gamess.Form12; }
    // The prompts collected since this Dialog was built. Nothing here empties the list, so tests
    // that compare it whole build a fresh Dialog for each case.
    std::vector<std::string>& messages() { return s.scripted().messages; }
    // Changes a box as the user would, with the rules that follow. SelectText, by contrast, is
    // used for silent preparation: the TDDFT and MP2 table relies on it to pair a functional with
    // a semi-empirical basis, which typing the basis would undo by resetting ComboBox18 to NONE.
    void Type(ComboBoxCtl& box, const char* text) { f().UserType(box, text); }
};

// Both ends are included: (0, 4) gives "0" to "4", five entries.
StringList OptionsItems(int first, int last) {
    StringList r;
    for (int k = first; k <= last; ++k) r.push_back(std::to_string(k));
    return r;
}

// The prompt texts are compared as whole strings, so the \r\n breaks and the spacing have to match
// exactly.
const std::string kHessSadpoint =
    "Get Hessian matrix before beginning SADPOINT calculation\r\nor use HESS=CALC at $STATPT option.";
const std::string kHessRaman =
    "Get Hessian matrix from the previous RUNTYP=HESSIAN job\r\nbefore beginning RAMAN calculation.";
const std::string kRamanSemi = "GAMESS does not permit any semi-empirical models\r\nto be used for RAMAN calculation.";
const std::string kIrcNoHess = "Get Hessian matrix before beginning IRC Calculation.";
const std::string kIrcHess =
    "Be sure to get the latest Hessian matrix before\r\nbeginning IRC Calculation with SADDLE=.TRUE.";
const std::string kMoread =
    "Get $VEC group from punch file, if GUESS=MOREAD\r\nUse \"Get $VEC group\" in the File Menu for this purpose.";
const std::string kStride =
    "The default value of STRIDE ( 0.30 ) is good for the GS2 method\r\n, which is very robust. However, other "
    "methods should request\r\nmuch smaller step sizes, such as 0.10 or even 0.05.";

}  // namespace

// GUESS and IREST steer each other: IREST -1 brings MOSAVED, going back to 0 brings HUCKEL, and
// GUESS SKIP sets IREST to -1. IREST 2 leaves GUESS alone. MOREAD falls back to HUCKEL with a
// prompt unless a $VEC group is held.
TEST(GamessOptionsRules, RestartAndFirstGuess) {
    struct Case {
        const char* name;
        bool vecHeld;
        std::function<void(Dialog&)> act;
        const char* guess;
        const char* irest;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"IREST -1", false, [](Dialog& d) { d.Type(d.f().ComboBox15, "-1"); }, "MOSAVED", "-1", {}},
        {"IREST 2 changes nothing", false, [](Dialog& d) { d.Type(d.f().ComboBox15, "2"); }, "HUCKEL", "2", {}},
        {"IREST back to 0",
         false,
         [](Dialog& d) {
             d.Type(d.f().ComboBox15, "-1");
             d.Type(d.f().ComboBox15, "0");
         },
         "HUCKEL", "0", {}},
        {"GUESS SKIP", false, [](Dialog& d) { d.Type(d.f().ComboBox14, "SKIP"); }, "SKIP", "-1", {}},
        {"MOREAD without $VEC", false, [](Dialog& d) { d.Type(d.f().ComboBox14, "MOREAD"); }, "HUCKEL", "0",
         {kMoread}},
        {"MOREAD with $VEC", true, [](Dialog& d) { d.Type(d.f().ComboBox14, "MOREAD"); }, "MOREAD", "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        // Set after the form is open and before the action, so the two MOREAD rows show that the
        // flag is consulted when the box changes, not when the dialog opens.
        d.s.Gamess.VecGroupLoaded = c.vecHeld;
        c.act(d);
        EXPECT_EQ(d.f().ComboBox14.Text, c.guess);
        EXPECT_EQ(d.f().ComboBox15.Text, c.irest);
        EXPECT_EQ(d.messages(), c.messages);
    }
}

// Choosing RUNTYP settles HESS, may raise prompts and switches dependent controls. The basis,
// SADDLE, METHOD and the Hessian flag are prepared beforehand, so typing the run type is the one
// user action in each row.
TEST(GamessOptionsRules, RunTypeChain) {
    struct Case {
        const char* runtyp;
        const char* basis;
        bool hessHeld;
        const char* saddle;
        const char* method;
        // From here on the fields are expectations; the ones above are the starting state. ircBox
        // covers five controls that switch together, ifolow is Edit6.
        const char* hess;
        std::vector<std::string> messages;
        bool ircBox;
        bool ifolow;
    };
    // With a Hessian held, SADPOINT, RAMAN and IRC turn HESS to READ; without one they give GUESS
    // and a prompt. ENERGY gives GUESS even when a Hessian is held. RAMAN with AM1 draws two
    // prompts, and their order counts. IRC prompts in both of its rows: a missing Hessian in one,
    // a reminder to have the latest one with SADDLE=.TRUE. in the other.
    const Case cases[] = {
        {"SADPOINT", "N31", false, ".TRUE.", "QA", "GUESS", {kHessSadpoint}, false, false},
        {"SADPOINT", "N31", true, ".TRUE.", "CONOPT", "READ", {}, false, true},
        {"RAMAN", "AM1", false, ".TRUE.", "CONOPT", "GUESS", {kHessRaman, kRamanSemi}, false, false},
        {"RAMAN", "N31", true, ".TRUE.", "QA", "READ", {}, false, false},
        {"IRC", "N31", false, ".FALSE.", "QA", "GUESS", {kIrcNoHess}, true, false},
        {"IRC", "N31", true, ".TRUE.", "QA", "READ", {kIrcHess}, true, false},
        {"ENERGY", "N31", true, ".TRUE.", "CONOPT", "GUESS", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runtyp) + " " + c.basis);
        Dialog d;
        GamessOptionsForm& f = d.f();
        d.s.Gamess.HessGroupLoaded = c.hessHeld;
        f.ComboBox8.SelectText(c.basis);
        f.ComboBox20.SelectText(c.saddle);
        f.ComboBox19.SelectText(c.method);
        // CALC is a value that no row expects, so finding GUESS or READ afterwards proves that the
        // run type wrote the box.
        f.ComboBox22.SelectText("CALC");
        d.Type(f.ComboBox4, c.runtyp);
        EXPECT_EQ(f.ComboBox4.Text, c.runtyp);
        EXPECT_EQ(f.ComboBox22.Text, c.hess);
        EXPECT_EQ(d.messages(), c.messages);
        // The controls are of different classes, and a braced list in a range-for needs one
        // element type, hence the casts to the common base.
        for (const FormControl* box : {static_cast<const FormControl*>(&f.ComboBox16),
                                       static_cast<const FormControl*>(&f.ComboBox20),
                                       static_cast<const FormControl*>(&f.ComboBox21),
                                       static_cast<const FormControl*>(&f.Edit4), static_cast<const FormControl*>(&f.Edit5)})
            EXPECT_EQ(box->Enabled, c.ircBox) << box->Name;
        // Edit6 needs both conditions: SADPOINT with QA leaves it off, and so does CONOPT with
        // RAMAN or ENERGY.
        EXPECT_EQ(f.Edit6.Enabled, c.ifolow);
    }
}

TEST(GamessOptionsRules, MethodAndHessianChoices) {
    Dialog d;
    GamessOptionsForm& f = d.f();
    // The run type is set silently, so it is the typed METHOD that has to enable Edit6 here; the
    // previous test reaches the same state from the RUNTYP side.
    f.ComboBox4.SelectText("SADPOINT");
    d.Type(f.ComboBox19, "CONOPT");
    EXPECT_TRUE(f.Edit6.Enabled);
    d.Type(f.ComboBox19, "RFO");
    EXPECT_FALSE(f.Edit6.Enabled);

    d.Type(f.ComboBox22, "READ");
    // Unlike MOREAD, which is taken back, HESS=READ without a Hessian is kept and merely prompts.
    EXPECT_EQ(d.messages(), std::vector<std::string>{"Get Hessian matrix if you specify HESS=READ."});
    EXPECT_EQ(f.ComboBox22.Text, "READ");
    d.s.Gamess.HessGroupLoaded = true;
    d.Type(f.ComboBox22, "READ");
    // The list still holds the first prompt, so a size of 1 means that the second READ added none.
    EXPECT_EQ(d.messages().size(), 1u);
}

// The advice depends on step size and method together: with LINEAR, 0.05 passes and 0.06 is
// advised against, while GS2 accepts 0.30. The blanks around 0.5 do not hinder reading the number,
// and the text stays as typed, since the prompt corrects nothing.
TEST(GamessOptionsRules, StrideAdvice) {
    struct Case {
        const char* stride;
        const char* pace;
        bool advised;
    };
    const Case cases[] = {
        {"0.05", "LINEAR", false}, {"0.06", "LINEAR", true}, {"0.30", "GS2", false}, {" 0.5 ", "RK4", true}};
    for (const Case& c : cases) {
        Dialog d;
        d.f().Edit5.Text = c.stride;
        d.Type(d.f().ComboBox16, c.pace);
        EXPECT_EQ(d.messages(), c.advised ? std::vector<std::string>{kStride} : std::vector<std::string>{})
            << c.stride << " " << c.pace;
        EXPECT_EQ(d.f().Edit5.Text, c.stride);
    }
    Dialog d;
    // A decimal comma does not parse as a number, and the exception passes out through the typed
    // change.
    d.f().Edit5.Text = "0,06";
    EXPECT_THROW(d.Type(d.f().ComboBox16, "QUAD"), std::runtime_error);
}

// Multiplicity 1 turns ROHF into RHF, while 2 or 3 turns RHF or UHF into ROHF. MCSCF is left as
// chosen.
TEST(GamessOptionsRules, MultiplicityChoosesTheScfType) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"RHF", "3", "ROHF"}, {"ROHF", "1", "RHF"}, {"UHF", "2", "ROHF"}, {"MCSCF", "3", "MCSCF"}};
    for (const auto& [scftyp, mult, expected] : cases) {
        Dialog d;
        d.f().ComboBox3.SelectText(scftyp);
        d.Type(d.f().ComboBox2, mult);
        EXPECT_EQ(d.f().ComboBox3.Text, expected) << scftyp << " " << mult;
    }
}

// One dialog goes from AM1 to STO to DZV, so the second step proves that controls switched off by
// a semi-empirical basis come back, not merely that they start enabled.
TEST(GamessOptionsRules, BasisSetEnablesWhatItAllows) {
    for (bool firefly : {true, false}) {
        SCOPED_TRACE(firefly ? "Firefly" : "GAMESS (US)");
        Dialog d(kOptionsWater, firefly);
        GamessOptionsForm& f = d.f();
        // A value other than NONE is put in first, so that the reset expected below is visible.
        f.ComboBox32.SelectText("H2O");
        d.Type(f.ComboBox8, "AM1");
        for (const FormControl* c :
             {static_cast<const FormControl*>(&f.ComboBox17), static_cast<const FormControl*>(&f.Edit3),
              static_cast<const FormControl*>(&f.CheckBox1), static_cast<const FormControl*>(&f.CheckBox2),
              static_cast<const FormControl*>(&f.CheckBox8), static_cast<const FormControl*>(&f.ComboBox29),
              static_cast<const FormControl*>(&f.ComboBox23), static_cast<const FormControl*>(&f.CheckBox4),
              static_cast<const FormControl*>(&f.ComboBox18), static_cast<const FormControl*>(&f.Button4),
              static_cast<const FormControl*>(&f.ComboBox32), static_cast<const FormControl*>(&f.ComboBox9)})
            EXPECT_FALSE(c->Enabled) << c->Name;
        EXPECT_EQ(f.ComboBox18.Text, "NONE");
        EXPECT_EQ(f.ComboBox32.Text, "NONE");

        // MCSCF is in place before the basis changes, because Button4 is expected to come on for
        // that combination of SCF type and ab initio basis.
        f.ComboBox3.SelectText("MCSCF");
        d.Type(f.ComboBox8, "STO");
        for (const FormControl* c :
             {static_cast<const FormControl*>(&f.ComboBox23), static_cast<const FormControl*>(&f.CheckBox4),
              static_cast<const FormControl*>(&f.ComboBox18), static_cast<const FormControl*>(&f.Button4),
              static_cast<const FormControl*>(&f.ComboBox32), static_cast<const FormControl*>(&f.ComboBox9),
              static_cast<const FormControl*>(&f.CheckBox1), static_cast<const FormControl*>(&f.CheckBox2)})
            EXPECT_TRUE(c->Enabled) << c->Name;
        // ICORBS (checked at opening), MESH and the orbital lists for Firefly only.
        EXPECT_EQ(f.CheckBox8.Enabled, firefly);
        EXPECT_EQ(f.ComboBox17.Enabled, firefly);
        EXPECT_EQ(f.ComboBox29.Enabled, firefly);
        // Edit3 stays off under both programs, although the ab initio basis brings back its
        // neighbours.
        EXPECT_FALSE(f.Edit3.Enabled);
        // ComboBox9 goes by the basis family: STO has just enabled it, DZV switches it off again.
        d.Type(f.ComboBox8, "DZV");
        EXPECT_FALSE(f.ComboBox9.Enabled);
    }
}

// The refusal has to leave no trace: SCFTYP returns to RHF, one prompt is shown, and no MCSCF
// window is created or marked open.
TEST(GamessOptionsRules, SemiEmpiricalMethodRefusesMcscf) {
    Dialog d;
    GamessOptionsForm& f = d.f();
    f.ComboBox8.SelectText("MNDO");
    // Switched on by hand, so that the last check shows the refusal turning it off.
    f.Button4.Enabled = true;
    d.Type(f.ComboBox3, "MCSCF");
    EXPECT_EQ(f.ComboBox3.Text, "RHF");
    EXPECT_EQ(d.messages(), std::vector<std::string>{"MOPAC calculations are allowed only for\r\nSCFTYP= RHF, UHF, "
                                                     "ROHF, or GVB.\r\nSpecify ab initio basis set for MCSCF "
                                                     "calculations."});
    EXPECT_FALSE(f.Form34);
    EXPECT_FALSE(f.MCSCFOptionsOpen);
    EXPECT_FALSE(f.Button4.Enabled);
}

// Groups without a free axis order (TD, CS, C1) force NAXIS to 0 and lock it. DNH and S2N need an
// order, so 0 becomes 2, while an order already chosen, such as 4, is kept.
TEST(GamessOptionsRules, PointGroupAndPrincipalAxis) {
    struct Case {
        const char* group;
        const char* naxisBefore;
        const char* naxis;
        bool naxisEnabled;
    };
    const Case cases[] = {
        {"TD", "3", "0", false}, {"DNH", "0", "2", true}, {"DNH", "4", "4", true},
        {"CS", "2", "0", false}, {"C1", "5", "0", false}, {"S2N", "0", "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Dialog d;
        d.f().ComboBox28.SelectText(c.naxisBefore);
        d.Type(d.f().ComboBox27, c.group);
        EXPECT_EQ(d.f().ComboBox28.Text, c.naxis);
        EXPECT_EQ(d.f().ComboBox28.Enabled, c.naxisEnabled);
    }
}

TEST(GamessOptionsRules, OrbitalListsFollowTheWholeMolecule) {
    // The unique atoms of water in the standard orientation.
    Dialog d({{"O", 0, 0, 0.119}, {"H", 0.757, 0, -0.477}});
    GamessOptionsForm& f = d.f();
    // The expanded molecule does not exist until a group or axis order is changed.
    EXPECT_TRUE(f.WholeAtoms.empty());
    d.Type(f.ComboBox27, "CNV");
    EXPECT_EQ(f.ComboBox28.Text, "2");
    // CNV also raised the order from 0 to 2. The oxygen lies on the axis and stays single, while
    // the hydrogen gains its mirror image: three atoms from two.
    EXPECT_EQ(f.WholeAtoms.size(), 3u);
    // The 10 electrons fill 5 orbitals, listed as 0 to 4.
    EXPECT_EQ(f.ComboBox29.Items, OptionsItems(0, 4));  // 10 electrons
    // Oxygen counts 5 orbitals and each hydrogen 1, so 7 in all; less the 5 filled ones, 2 remain,
    // listed as 0 and 1.
    EXPECT_EQ(f.ComboBox30.Items, OptionsItems(0, 1));  // 7 orbitals
    // Refilling a list leaves nothing selected.
    EXPECT_EQ(f.ComboBox29.ItemIndex, -1);

    // The charge is stored in the settings at once, without "Save Options". Two electrons fewer
    // make 8: 4 filled orbitals (0 to 3) and 7 - 4 = 3 empty ones (0 to 2).
    d.Type(f.ComboBox1, "2");
    EXPECT_EQ(d.s.Set.icharg, "2");
    EXPECT_EQ(f.ComboBox29.Items, OptionsItems(0, 3));
    EXPECT_EQ(f.ComboBox30.Items, OptionsItems(0, 2));

    // A charge that is no number is kept but leaves the lists as they were.
    d.Type(f.ComboBox1, "a");
    EXPECT_EQ(d.s.Set.icharg, "a");
    EXPECT_EQ(f.ComboBox29.Items, OptionsItems(0, 3));

    // Back to "C1": the model's own counts; the whole molecule stays.
    d.Type(f.ComboBox1, "0");
    // The counts now come from the two model atoms: 9 electrons occupy 5 orbitals, the odd one
    // taking its own, and 6 - 5 = 1 stays empty.
    d.Type(f.ComboBox27, "C1");
    EXPECT_EQ(f.ComboBox29.Items, OptionsItems(0, 4));  // 9 electrons
    EXPECT_EQ(f.ComboBox30.Items, OptionsItems(0, 0));  // 6 orbitals
    EXPECT_EQ(f.WholeAtoms.size(), 3u);
}

// Changing the order expands the molecule under whatever group is selected, C1 included, whereas
// selecting C1 in the group box leaves the earlier expansion in place.
TEST(GamessOptionsRules, PrincipalAxisOrderExpandsForAnyGroup) {
    // One hydrogen on the x axis: DNH gives n of them.
    Dialog d({{"H", 1, 0, 0}});
    GamessOptionsForm& f = d.f();
    d.Type(f.ComboBox27, "DNH");
    EXPECT_EQ(f.WholeAtoms.size(), 2u);
    d.Type(f.ComboBox28, "4");
    EXPECT_EQ(f.WholeAtoms.size(), 4u);
    // Four hydrogens bring 4 electrons and 4 orbitals, so two are filled and two empty; both lists
    // run from 0 to 1.
    EXPECT_EQ(f.ComboBox29.Items, OptionsItems(0, 1));
    EXPECT_EQ(f.ComboBox30.Items, OptionsItems(0, 1));

    // The group is set silently, so the expansion that follows comes from the typed order alone.
    f.ComboBox27.SelectText("TD");
    d.Type(f.ComboBox28, "3");  // TD keeps the lone atom on its axis twice over
    EXPECT_EQ(f.WholeAtoms.size(), 8u);
    f.ComboBox27.SelectText("C1");
    d.Type(f.ComboBox28, "0");
    EXPECT_EQ(f.WholeAtoms.size(), 1u);
    EXPECT_EQ(f.ComboBox29.Items, OptionsItems(0, 0));
    // A lone hydrogen has one orbital and its single electron occupies it, so no empty orbital is
    // left to list.
    EXPECT_EQ(f.ComboBox30.Items, StringList{});

    // Typing a charge that is no number is tolerated, but an order change has to count electrons
    // from it and throws.
    d.Type(f.ComboBox1, "x");
    EXPECT_THROW(f.ChangeNaxis(), std::runtime_error);
}

// Ticking a box runs its check, and a complaint unticks it again. TDDFT demands RUNTYP=ENERGY, a
// functional and an ab initio basis. MP2 accepts OPTIMIZE but neither a functional nor a
// semi-empirical basis.
TEST(GamessOptionsRules, TddftAndMp2Checks) {
    const std::string tddftHead = "************* WARNING *************\r\n\r\n";
    const std::string gradients =
        "Since TDDFT Gradients are not yet\r\nprogrammed in current version,\r\nRUNTYP should be ENERGY for now.\r\n";
    struct Case {
        bool mp2;  // else TDDFT
        const char* runtyp;
        const char* dfttyp;
        const char* basis;
        // All complaints of one check arrive in a single prompt: OPTIMIZE, NONE and PM3 together
        // give one string with three parts.
        std::string message;  // empty: none, the box stays checked
    };
    const Case cases[] = {
        {false, "ENERGY", "B3LYP1", "N31", ""},
        {false, "OPTIMIZE", "B3LYP1", "N31", tddftHead + gradients},
        {false, "OPTIMIZE", "NONE", "PM3",
         tddftHead + gradients + "\r\nDFTTYP should not be NONE.\r\n\r\nSelect Ab Initio Basis Set for GBASIS"},
        {true, "OPTIMIZE", "NONE", "N31", ""},
        {true, "ENERGY", "B3LYP1", "PM3",
         "*** WARNING ***\r\n\r\nSemi-empirical computations may not be\r\nperformed with Moller-Plesset "
         "perturbation theory.\r\nSelect Ab Initio Basis Set for GBASIS\r\n\r\nDFT is incompatible with MP "
         "calculation."},
        {true, "ENERGY", "PBE0", "N31", "*** WARNING ***\r\n\r\nDFT is incompatible with MP calculation."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mp2 ? "MP2 " : "TDDFT ") + c.runtyp + " " + c.dfttyp + " " + c.basis);
        Dialog d;
        GamessOptionsForm& f = d.f();
        f.ComboBox4.SelectText(c.runtyp);
        f.ComboBox18.SelectText(c.dfttyp);
        f.ComboBox8.SelectText(c.basis);
        CheckBoxCtl& box = c.mp2 ? f.CheckBox10 : f.CheckBox9;
        // The tick comes last, because the check looks at the three boxes as they stand at that
        // moment.
        f.SetChecked(box, true);
        EXPECT_EQ(box.Checked, c.message.empty());
        EXPECT_EQ(d.messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// Button10 replaces the memo with the atoms it does not list, in ascending order; Button7 abandons
// freezing altogether.
TEST(GamessOptionsRules, FrozenAtomButtons) {
    Dialog d({{"C", 0, 0, 0}, {"C", 1, 0, 0}, {"C", 2, 0, 0}, {"C", 3, 0, 0}, {"C", 4, 0, 0}});
    GamessOptionsForm& f = d.f();
    // Special cases: an empty memo stays empty and does not turn into all five atoms. In the third
    // row "x" is ignored and the repeated 3 counts once, but " 1" with its leading blank does not
    // match atom 1, so 1 appears in the result beside 2 and 4.
    const std::pair<StringList, StringList> inversions[] = {
        {{"2", "4"}, {"1", "3", "5"}},
        {{}, {}},
        {{"5", " 1", "x", "3", "3"}, {"1", "2", "4"}},
        {{"1", "2", "3", "4", "5"}, {}},
    };
    for (const auto& [listed, inverted] : inversions) {
        f.UserEdit(f.Memo1, listed);
        f.Click(f.Button10);
        EXPECT_EQ(f.Memo1.Lines, inverted);
    }

    d.s.Gamess.FrozenAtomList = {"2"};
    f.SetChecked(f.CheckBox6, true);
    // The memo is made to differ from the stored list, so both have to be emptied for the checks
    // below to hold.
    f.Memo1.Lines = {"2", "3"};
    f.Click(f.Button7);
    EXPECT_TRUE(d.s.Gamess.FrozenAtomList.empty());
    EXPECT_FALSE(f.CheckBox6.Checked);
    EXPECT_FALSE(f.Memo1.Enabled);
    EXPECT_FALSE(d.s.Scene.ShowAtomNumbers);
    EXPECT_TRUE(f.Memo1.Lines.empty());
}

// ---- "Save Options" --------------------------------------------------------------------

TEST(GamessOptionsSaving, TheChoicesBecomeTheDefaults) {
    Dialog d;
    GamessOptionsForm& f = d.f();
    const std::filesystem::path ini = d.dir.path() / "Vexil.ini";
    // The seed file has a comment, a foreign section with uneven spacing and a partly filled
    // section, so a save that rebuilt the file instead of editing it would show.
    const std::string before = "; my settings\r\n"
                               "[Miscellaneous]\r\n"
                               "MolekelExeName=mk.exe\r\n"
                               "[Other]\r\n"
                               "  Odd = spacing ; kept\r\n"
                               "[GamessOptions]\r\n"
                               "maxit=10\r\n";
    vxtest::WriteText(ini, before);
    // Label colour and window position are changed in memory, outside the dialog, to show that the
    // save writes them as well.
    d.s.Set.Label.LB_Red = 0.25;
    d.s.Set.MFTop = 17;
    // Remembered before FINE is chosen, since the mesh is expected to reach the file but not the
    // settings in memory.
    const std::string meshInMemory = d.s.Set.mesh;

    d.Type(f.ComboBox5, "75");
    f.SetChecked(f.CheckBox1, true);
    f.SetChecked(f.CheckBox2, false);
    f.ComboBox17.SelectText("FINE");
    f.Click(f.Button3);

    // Read after the click, so the checks see what is on disk and not what the form holds.
    const IniFile file(ini);
    // maxit in place, the others appended in their order.
    const std::vector<std::string> keys = {
        "maxit", "icharg", "mult",   "scftyp", "runtyp", "timlim", "memory",   "opttol",  "nstep",
        "method", "hess",   "gbasis", "ngauss", "exetyp", "damp",   "shift",    "rstrct",  "dirscf",
        "local",  "guess",  "irest",  "mesh",   "pace",   "saddle", "forwrd",   "npoint",  "stride",
        "dfttyp", "dftb",   "ieden",  "iepot",  "homominus", "lumoplus"};
    EXPECT_EQ(file.ReadSection("GamessOptions"), keys);
    const std::pair<const char*, const char*> values[] = {
        {"maxit", "75"}, {"ieden", "1"}, {"iepot", "0"}, {"mesh", "FINE"}, {"gbasis", "N31"},
        {"dftb", "NONE"}, {"homominus", "0"}, {"stride", "0.30"}};
    for (const auto& [key, value] : values) EXPECT_EQ(file.ReadString("GamessOptions", key, "?"), value) << key;
    // MolekelBase was absent from the seed file and is filled in, while the MolekelExeName already
    // there keeps its value.
    EXPECT_EQ(file.ReadString("Miscellaneous", "MolekelBase", "?"), "c:\\molekel4.3.win32");
    EXPECT_EQ(file.ReadString("Miscellaneous", "MolekelExeName", "?"), "mk.exe");
    EXPECT_EQ(file.ReadString("PositionAndSize", "MFTop", "?"), "17");
    EXPECT_EQ(file.ReadSection("PositionAndSize").size(), 8u);
    EXPECT_EQ(file.ReadString("LabelColor", "LB_Red", "?"), "0.25");
    const std::string after = vxtest::ReadAll(ini);
    // Searching backwards from position 0 can match at the very start alone, so this is a "starts
    // with" test. It also shows that new keys go below the existing ones of a section.
    EXPECT_EQ(after.rfind("; my settings\r\n[Miscellaneous]\r\nMolekelExeName=mk.exe\r\n", 0), 0u);
    EXPECT_NE(after.find("[Other]\r\n  Odd = spacing ; kept\r\n"), std::string::npos);

    // In memory: every key but mesh, ieden and iepot.
    EXPECT_EQ(d.s.Set.maxit, "75");
    EXPECT_EQ(d.s.Set.lumoplus, "0");
    EXPECT_EQ(d.s.Set.mesh, meshInMemory);
    // The file has "1" for this key by now; the settings in memory keep the old value.
    EXPECT_EQ(d.s.Set.ieden, "0");
    // Saving does not close the dialog.
    EXPECT_FALSE(f.Closed);
}

TEST(GamessOptionsSaving, AFileThatCannotBeWrittenChangesNothing) {
    Dialog d;
    // A directory that occupies the name of the settings file makes writing fail without relying
    // on file permissions.
    std::filesystem::create_directory(d.dir.path() / "Vexil.ini");
    d.Type(d.f().ComboBox5, "75");
    EXPECT_THROW(d.f().Click(d.f().Button3), std::runtime_error);
    // 75 was typed, yet the setting still has its earlier value: the settings may take over the
    // choices only once the file has been written.
    EXPECT_EQ(d.s.Set.maxit, "100");
}

TEST(GamessOptionsSaving, AReopenedDialogShowsTheSavedChoices) {
    Dialog d;
    GamessOptionsForm& f = d.f();
    d.Type(f.ComboBox1, "1");
    // Typing multiplicity 2 also changes SCFTYP to ROHF, which is why ROHF is expected after
    // reopening although no line here chooses it.
    d.Type(f.ComboBox2, "2");
    d.Type(f.ComboBox4, "ENERGY");
    d.Type(f.ComboBox8, "DZV");
    d.Type(f.ComboBox11, ".FALSE.");
    f.SetChecked(f.CheckBox1, true);
    // Assigned directly, without a user event: the save takes the text from the control itself.
    f.Edit1.Text = "1200";
    f.Click(f.Button3);
    f.Click(f.Button2);
    // The first form has to be gone before the second opening, so that the values checked below
    // come from the saved settings and not from leftover controls. The reference f is not used
    // after this.
    ReleaseGamessOptions(d.s);

    // Fatal on failure, because the lines below dereference the newly opened form.
    ASSERT_TRUE(Gamess1Click(d.s));
    GamessOptionsForm& g = d.f();
    EXPECT_EQ(g.ComboBox1.Text, "1");
    EXPECT_EQ(g.ComboBox2.Text, "2");
    EXPECT_EQ(g.ComboBox3.Text, "ROHF");
    EXPECT_EQ(g.ComboBox4.Text, "ENERGY");
    EXPECT_EQ(g.ComboBox8.Text, "DZV");
    EXPECT_EQ(g.ComboBox11.Text, ".FALSE.");
    EXPECT_EQ(g.Edit1.Text, "1200");
    // $ELDENS is a deck choice: written to the file, read at the next start.
    EXPECT_EQ(IniFile(d.dir.path() / "Vexil.ini").ReadString("GamessOptions", "ieden", "?"), "1");
}
