// Opening the GAMESS options dialog from Calculations > "Firefly (PC GAMESS)"
// and "GAMESS (US)": one row per situation, each checking what its step sets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "gamess/ElectronCounts.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "model/Rebuild.h"

using namespace vx;

namespace {

// Picks the menu handler that OpeningFixture::Open calls, and so the program the dialog is filled
// for.
enum class OpeningProgram { Firefly, GamessUS };

// A session holding a loaded water molecule, ready for the dialog to open. The rows and tests
// below change settings on it, call Open and then read the controls through F.
struct OpeningFixture {
    // Declared before the session, which is built from its path and is destroyed first.
    vxtest::TempDir dir;
    Session s{dir.path()};
    OpeningFixture() {
        LoadMenuTable(s.Menu);
        // Atoms and the ModelLoaded flag are both needed: without either one the dialog refuses to
        // open.
        Model({"O", "H", "H"});
        s.Rebuild.ModelLoaded = true;
        // Serves for its stem, "water", which the dialog offers as the base file name when no job
        // name is stored.
        s.Load.CurrentFileName = "/data/mols/water.pdb";
        s.Gamess.GamessVersionText = "11-32";
        // Program folders that do not exist: "Execute Calculation" stays off.
        s.Set.GamessBase = (dir.path() / "ff").string();
        s.Set.WinGamessBase = (dir.path() / "gms").string();
    }
    // Sets element symbols and the atom count, no coordinates. A second call replaces the atoms of
    // the first.
    void Model(const std::vector<std::string>& symbols) {
        s.Mol.AtomElement = symbols;
        s.Mol.MaxAtmNum = int(symbols.size());
    }
    // Windows is the mode in which both flags are off. Rows that don't call this keep the
    // session's default mode or set a flag themselves.
    void Windows() { s.Set.Linux = s.Set.WineskinApp = false; }
    bool Open(OpeningProgram p) { return p == OpeningProgram::Firefly ? Gamess1Click(s) : WinGamess1Click(s); }
    // Valid only after Open has returned true, since Form12 is empty until then and after the
    // dialog is released.
    GamessOptionsForm& F() { return *s.Gamess.Form12; }
};

// Both ends are included: OpeningItems(0, 4) gives "0" to "4", five items.
StringList OpeningItems(int first, int last) {
    StringList r;
    for (int k = first; k <= last; ++k) r.push_back(std::to_string(k));
    return r;
}

// One situation: setup changes the fixture before the dialog opens, check reads the controls
// afterwards.
struct OpeningCase {
    const char* name;
    OpeningProgram program;
    std::function<void(OpeningFixture&)> setup;
    std::function<void(OpeningFixture&)> check;
};

// Rows do not depend on their order, as each runs on a fixture of its own. The first row pins the
// defaults, and the later ones mostly check what differs from it. The check functions return void,
// which the ASSERT macros need in order to leave them early.
const OpeningCase kOpenings[] = {
    {"Firefly on Windows with the defaults", OpeningProgram::Firefly, [](OpeningFixture& x) { x.Windows(); },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         EXPECT_TRUE(x.s.Gamess.UsePCGAMESS);
         EXPECT_EQ(f.Caption, "Firefly (Windows Ver.) Input Options");
         // The narrow width. Ticking CheckBox12 widens the form to DesignWidth, as the cascade
         // tests show.
         EXPECT_EQ(f.Width, 392);
         EXPECT_EQ(f.ComboBox4.Items.back(), "RSURFACE");
         EXPECT_EQ(f.ComboBox4.Text, "OPTIMIZE");
         EXPECT_EQ(f.ComboBox8.Text, "N31");
         EXPECT_EQ(f.ComboBox18.Text, "B3LYP1");
         EXPECT_FALSE(f.CheckBox1.Checked);
         EXPECT_TRUE(f.CheckBox1.Enabled);
         EXPECT_FALSE(f.CheckBox2.Checked);
         EXPECT_TRUE(f.CheckBox2.Enabled);
         EXPECT_TRUE(f.CheckBox8.Checked);
         EXPECT_TRUE(f.CheckBox8.Enabled);
         EXPECT_EQ(f.ComboBox17.Text, "MEDIUM");
         EXPECT_EQ(f.Edit3.Text, "0");
         EXPECT_FALSE(f.Edit3.Enabled);
         // Water has 10 electrons in 5 occupied orbitals, so the steps down from the HOMO run from
         // 0 to 4.
         EXPECT_EQ(f.ComboBox29.Items, OpeningItems(0, 4));
         EXPECT_EQ(f.ComboBox30.Items, OpeningItems(0, 1));
         EXPECT_TRUE(f.ComboBox29.Enabled);
         EXPECT_EQ(f.ComboBox29.Text, "0");
         EXPECT_TRUE(f.ComboBox9.Enabled);
         EXPECT_EQ(f.ComboBox9.Text, "6");
         // A braced list in a range-for needs one element type, so the pointers to different kinds
         // of control are cast to their common base.
         for (const FormControl* c : {static_cast<const FormControl*>(&f.ComboBox16),
                                      static_cast<const FormControl*>(&f.ComboBox20),
                                      static_cast<const FormControl*>(&f.ComboBox21),
                                      static_cast<const FormControl*>(&f.Edit4), static_cast<const FormControl*>(&f.Edit5)})
             EXPECT_FALSE(c->Enabled) << c->Name;
         EXPECT_EQ(f.ComboBox35.Items, StringList{"NONE"});
         EXPECT_EQ(f.ComboBox35.ItemIndex, 0);
         EXPECT_EQ(f.ComboBox11.Text, ".TRUE.");      // damp
         EXPECT_EQ(f.ComboBox12.Text, ".FALSE.");     // no $VEC held
         EXPECT_EQ(f.ComboBox23.Text, "1");           // ndfunc
         EXPECT_EQ(f.Edit7.Text, "water");
         // No stored coordinates are valid in this fixture. The row that sets LongCoordsValid gets
         // "Available" in blue.
         EXPECT_EQ(f.Label39.Caption, "Not Available");
         EXPECT_EQ(f.Label39.Color, kColorRed);
         EXPECT_EQ(f.Label10.Caption, "--- Firefly (PC GAMESS) ---");
         EXPECT_TRUE(f.RadioButton1.Checked);
         EXPECT_EQ(f.Button1.Caption, "Execute Calculation");
         EXPECT_FALSE(f.Button1.Enabled);              // no executable
         // While the dialog is open, saving its input is offered and both items that open it are
         // off.
         EXPECT_TRUE(x.s.Menu.Enabled("SaveAsGamess"));
         EXPECT_FALSE(x.s.Menu.Enabled("Gamess1"));
         EXPECT_FALSE(x.s.Menu.Enabled("WinGamess1"));
     }},
    {"GAMESS (US) with FMO 5.5", OpeningProgram::GamessUS, [](OpeningFixture& x) { x.s.Set.FMOVersion = "5.5"; },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         EXPECT_FALSE(x.s.Gamess.UsePCGAMESS);
         EXPECT_TRUE(x.s.log.Contains("Gamess Executable Version:  11-32"));
         // With FMO 5.5 the sets have fixed names. The rows with FMO 5.3 and 4.1 take theirs from
         // the DFTB folders instead.
         EXPECT_EQ(f.ComboBox35.Items, (StringList{"NONE", "3OB-3-1", "MATSCI03"}));
         EXPECT_EQ(f.ComboBox35.Text, "NONE");
         // Length and last item together show when an entry of the functional list is dropped or
         // added.
         EXPECT_EQ(f.ComboBox18.Items.size(), 24u);
         EXPECT_EQ(f.ComboBox18.Items.back(), "WIGEXP");
         EXPECT_EQ(f.ComboBox18.Text, "B3LYP");
         EXPECT_EQ(f.ComboBox4.Items.back(), "NMR");
         EXPECT_FALSE(f.Button5.Enabled);
         // The three check boxes and both orbital lists are enabled for Firefly in the first row
         // and must be off for this program.
         for (const FormControl* c :
              {static_cast<const FormControl*>(&f.CheckBox1), static_cast<const FormControl*>(&f.CheckBox2),
               static_cast<const FormControl*>(&f.CheckBox8), static_cast<const FormControl*>(&f.ComboBox17),
               static_cast<const FormControl*>(&f.Edit3), static_cast<const FormControl*>(&f.ComboBox29),
               static_cast<const FormControl*>(&f.ComboBox30)})
             EXPECT_FALSE(c->Enabled) << c->Name;
         EXPECT_FALSE(f.ComboBox17.LabelEnabled);
         EXPECT_FALSE(f.ComboBox29.LabelEnabled);
         EXPECT_EQ(f.Color, kColorGamessUS);
         EXPECT_EQ(f.Label10.Caption, "-- GAMESS (US) --");
         EXPECT_EQ(f.Label10.Color, kColorRed);
         EXPECT_EQ(f.CheckBox9.Caption, "TDDFT=EXCITE");
         EXPECT_EQ(f.ComboBox31.Caption, "CONV 10**-");
         EXPECT_TRUE(f.ComboBox23.Enabled);  // DFTB "NONE": its controls enabled
         EXPECT_TRUE(f.Button4.Enabled);
     }},
    {"GAMESS (US) DFTB sets from the folders (FMO 5.3)", OpeningProgram::GamessUS,
     [](OpeningFixture& x) {
         // The mode decides how a set's name is cut from its folder, so it is fixed here and the
         // next row repeats the two paths in the other mode.
         x.Windows();
         x.s.Set.FMOVersion = "5.3";
         x.s.Set.DFTBpath1 = "C:\\gamess-64\\3ob-3-1";
         x.s.Set.DFTBpath2 = "/opt/dftb/mio-1-1";
         x.s.Set.dftb = "3ob-3-1";
     },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         // In this mode the name is what follows the last backslash: the first path gives
         // "3ob-3-1", while the second has no backslash and stays whole. The last two names come
         // from paths that the row leaves alone.
         EXPECT_EQ(f.ComboBox35.Items, (StringList{"NONE", "3ob-3-1", "/opt/dftb/mio-1-1", "pbc-0-3", "matsci-0-3"}));
         EXPECT_EQ(f.ComboBox35.ItemIndex, 1);  // the saved set, which then excludes:
         EXPECT_EQ(f.ComboBox3.Text, "RHF");
         EXPECT_FALSE(f.ComboBox3.Enabled);
         EXPECT_FALSE(f.ComboBox8.Enabled);
         EXPECT_FALSE(f.CheckBox10.Enabled);
         EXPECT_TRUE(f.ComboBox32.Enabled);
         EXPECT_EQ(f.ComboBox18.Text, "B3LYP");  // the DFTTYP step comes after
     }},
    {"GAMESS (US) DFTB sets in the Linux-Wine mode", OpeningProgram::GamessUS,
     [](OpeningFixture& x) {
         x.s.Set.FMOVersion = "4.1";
         x.s.Set.DFTBpath1 = "C:\\gamess-64\\3ob-3-1";
         x.s.Set.DFTBpath2 = "/opt/dftb/mio-1-1";
     },
     [](OpeningFixture& x) {
         // Here the slash is the separator. "/opt/dftb/mio-1-1" gives "mio-1-1", and a path
         // without a slash gives an empty name that still takes its place in the list, so the
         // positions match the four folders.
         EXPECT_EQ(x.F().ComboBox35.Items, (StringList{"NONE", "", "mio-1-1", "", ""}));
         EXPECT_EQ(x.F().ComboBox35.ItemIndex, 0);
     }},
    {"ieden 1: MESH COARSE through the $ELDENS rule", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         x.s.Set.ieden = "1";
         // FINE is saved but must not survive: ticking CheckBox1 unticks CheckBox8, and that
         // cascade sets the mesh to COARSE.
         x.s.Set.mesh = "FINE";
     },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         EXPECT_TRUE(f.CheckBox1.Checked);
         EXPECT_FALSE(f.CheckBox8.Checked);
         EXPECT_TRUE(f.CheckBox8.Enabled);
         EXPECT_TRUE(f.Edit3.Enabled);
         EXPECT_FALSE(f.ComboBox29.Enabled);
         EXPECT_FALSE(f.ComboBox30.Enabled);
         EXPECT_EQ(f.ComboBox17.Text, "COARSE");
     }},
    {"200 atoms", OpeningProgram::Firefly, [](OpeningFixture& x) { x.Model(std::vector<std::string>(200, "H")); },
     [](OpeningFixture& x) {
         // 200 is the last count without the automatic option, and the next row takes 201.
         // Together they pin the limit as "more than 200".
         EXPECT_FALSE(x.F().CheckBox5.Checked);
         EXPECT_FALSE(x.s.log.Contains("GAMESS option NPRT=-2 is automatically checked,"));
         // 200 hydrogens bring 200 electrons, which fill 100 orbitals, so the list runs from 0 to
         // 99.
         EXPECT_EQ(x.F().ComboBox29.Items.size(), 100u);
     }},
    {"201 atoms", OpeningProgram::Firefly, [](OpeningFixture& x) { x.Model(std::vector<std::string>(201, "H")); },
     [](OpeningFixture& x) {
         EXPECT_TRUE(x.F().CheckBox5.Checked);
         const auto& lines = x.s.log.Lines();
         const auto it = std::find(lines.begin(), lines.end(), "GAMESS option NPRT=-2 is automatically checked,");
         // Leaves the check before the iterator is read. The second guard covers a log that ends
         // with the first half of the message.
         ASSERT_NE(it, lines.end());
         ASSERT_NE(it + 1, lines.end());
         EXPECT_EQ(*(it + 1), "in case of Maximum Atom Number > 200.");
     }},
    {"AM1", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         x.s.Set.gbasis = "AM1";
         // Saved values that AM1 has to override: the three lists must show "0" and CheckBox3 must
         // be unticked whatever was stored.
         x.s.Set.ndfunc = "2";
         x.s.Set.diffsp = ".TRUE.";
     },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         for (ComboBoxCtl* c : {&f.ComboBox23, &f.ComboBox24, &f.ComboBox25}) {
             EXPECT_EQ(c->Text, "0") << c->Name;
             EXPECT_FALSE(c->Enabled) << c->Name;
         }
         for (const FormControl* c :
              {static_cast<const FormControl*>(&f.ComboBox18), static_cast<const FormControl*>(&f.CheckBox3),
               static_cast<const FormControl*>(&f.CheckBox4), static_cast<const FormControl*>(&f.ComboBox17),
               static_cast<const FormControl*>(&f.ComboBox32), static_cast<const FormControl*>(&f.ComboBox29),
               static_cast<const FormControl*>(&f.ComboBox30), static_cast<const FormControl*>(&f.ComboBox9),
               static_cast<const FormControl*>(&f.CheckBox8)})
             EXPECT_FALSE(c->Enabled) << c->Name;
         EXPECT_FALSE(f.CheckBox3.Checked);
     }},
    {"irest 0 with MOREAD starts from HUCKEL", OpeningProgram::Firefly, [](OpeningFixture& x) { x.s.Set.guess = "MOREAD"; },
     [](OpeningFixture& x) { EXPECT_EQ(x.F().ComboBox14.Text, "HUCKEL"); }},
    {"irest -1 with MOREAD keeps it", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         // The same saved guess as in the row before, where irest is 0 and HUCKEL replaces it.
         // With -1 the MOREAD choice stays.
         x.s.Set.guess = "MOREAD";
         x.s.Set.irest = "-1";
     },
     [](OpeningFixture& x) {
         EXPECT_EQ(x.F().ComboBox14.Text, "MOREAD");
         EXPECT_EQ(x.F().ComboBox15.Text, "-1");
     }},
    {"a loaded deck's point group CNV 2", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         // Values read from a loaded deck win over the defaults, which would give C1 and B3LYP1.
         x.s.Gamess.LoadedGamessInput1 = "CNV";
         x.s.Gamess.LoadedGamessInput2 = "2";
         x.s.Gamess.LoadedGamessInput3 = "PBE0";
     },
     [](OpeningFixture& x) {
         EXPECT_EQ(x.F().ComboBox27.Text, "CNV");
         EXPECT_EQ(x.F().ComboBox28.Text, "2");
         // CNV needs an axis order, so its list is enabled. For C1 in the next row it is off and
         // shows "0".
         EXPECT_TRUE(x.F().ComboBox28.Enabled);
         EXPECT_EQ(x.F().ComboBox18.Text, "PBE0");
     }},
    {"an unknown point group falls back to C1", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         // Neither the name nor the order is kept: the fallback replaces "XX" by C1 and also sets
         // the 9 back to 0.
         x.s.Gamess.PointGroup = "XX";
         x.s.Gamess.PrincipalAxisOrder = "9";
     },
     [](OpeningFixture& x) {
         EXPECT_EQ(x.F().ComboBox27.Text, "C1");
         EXPECT_EQ(x.F().ComboBox28.Text, "0");
         EXPECT_FALSE(x.F().ComboBox28.Enabled);
     }},
    {"Linux-Wine mode, native GAMESS (US)", OpeningProgram::GamessUS,
     [](OpeningFixture& x) {
         x.s.Set.Linux = true;
         // The executable's name tells a native program from a Windows one in this mode:
         // "gamess.00.x" counts as native, "GAMESS.EXE" in the next row as Windows.
         x.s.Set.WinGamessExeName = "gamess.00.x";
     },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         EXPECT_FALSE(x.s.Gamess.WinGamessSelected);
         EXPECT_EQ(f.Caption, "GAMESS (Linux Ver.) Input Options");
         EXPECT_TRUE(f.RadioButton1.Checked);
         EXPECT_TRUE(f.RadioButton1.Enabled);
         EXPECT_TRUE(f.RadioButton2.Enabled);
         EXPECT_FALSE(f.CheckBox13.Checked);
         EXPECT_TRUE(f.CheckBox13.Enabled);
     }},
    {"Linux-Wine mode, Windows GAMESS (US) that exists", OpeningProgram::GamessUS,
     [](OpeningFixture& x) {
         x.s.Set.Linux = true;
         x.s.Set.WinGamessExeName = "GAMESS.EXE";
         std::filesystem::create_directories(x.s.Set.WinGamessBase);
         // The program is really there, so the disabled button checked below cannot be put down to
         // a missing file.
         vxtest::WriteText(InFolder(x.s.Set.WinGamessBase, "GAMESS.EXE"), "");
     },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         EXPECT_TRUE(x.s.Gamess.WinGamessSelected);
         EXPECT_EQ(f.Caption, "GAMESS (Windows Ver.) Input Options");
         EXPECT_FALSE(f.RadioButton1.Checked);
         EXPECT_FALSE(f.RadioButton1.Enabled);
         EXPECT_FALSE(f.RadioButton2.Enabled);
         EXPECT_FALSE(f.CheckBox13.Enabled);
         EXPECT_FALSE(f.Button1.Enabled);  // the run-mode step comes after the executable check
     }},
    {"Firefly executable present", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         x.s.Set.GamessExeName = "firefly";
         std::filesystem::create_directories(x.s.Set.GamessBase);
         // An empty file without execute permission is enough, because opening the dialog looks
         // for the file and does not run it.
         vxtest::WriteText(InFolder(x.s.Set.GamessBase, "firefly"), "");
         // A monitor copy left by an earlier job. Opening the dialog must delete it.
         vxtest::WriteText(InFolder(x.s.Set.GamessBase, "CopyVexil.out"), "old");
     },
     [](OpeningFixture& x) {
         EXPECT_EQ(x.F().Caption, "Firefly (Linux Ver.) Input Options");
         EXPECT_FALSE(x.s.Gamess.UseWineBash);
         EXPECT_TRUE(x.F().Button1.Enabled);
         EXPECT_FALSE(FileExists(InFolder(x.s.Set.GamessBase, "CopyVexil.out")));
         EXPECT_EQ(x.s.Gamess.FireflyAppName, x.s.Set.GamessBase);  // a POSIX folder stays whole
     }},
    {"Mac mode, Firefly", OpeningProgram::Firefly, [](OpeningFixture& x) { x.s.Set.WineskinApp = true; },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         EXPECT_EQ(f.Button1.Caption, "Make Input / Scripts");
         EXPECT_TRUE(f.CheckBox13.Checked);
         // The choice is forced in this mode: the box is ticked and locked, and both run buttons
         // are off.
         EXPECT_FALSE(f.CheckBox13.Enabled);
         EXPECT_FALSE(f.RadioButton1.Checked);
         EXPECT_FALSE(f.RadioButton1.Enabled);
         EXPECT_FALSE(f.RadioButton2.Enabled);
     }},
    {"Mac mode, GAMESS (US)", OpeningProgram::GamessUS, [](OpeningFixture& x) { x.s.Set.WineskinApp = true; },
     [](OpeningFixture& x) {
         EXPECT_EQ(x.F().Button1.Caption, "Make Input / Script");
         EXPECT_TRUE(x.F().CheckBox13.Checked);
     }},
    {"saved homominus 2 with HOMO 5", OpeningProgram::Firefly, [](OpeningFixture& x) { x.s.Set.homominus = "2"; },
     [](OpeningFixture& x) { EXPECT_EQ(x.F().ComboBox29.Text, "2"); }},
    {"saved homominus 2 with HOMO 2", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         // Two helium atoms have 4 electrons in 2 occupied orbitals, so the list holds 0 and 1.
         // The saved 2 falls outside it and gives way to 0.
         x.s.Set.homominus = "2";
         x.Model({"He", "He"});
     },
     [](OpeningFixture& x) {
         EXPECT_EQ(x.F().ComboBox29.Items, OpeningItems(0, 1));
         EXPECT_EQ(x.F().ComboBox29.Text, "0");
         EXPECT_EQ(x.F().ComboBox30.Items, OpeningItems(0, 0));
     }},
    {"the orbital lists follow the GBASIS box (SBKJC)", OpeningProgram::Firefly, [](OpeningFixture& x) { x.s.Set.gbasis = "SBKJC"; },
     [](OpeningFixture& x) {
         // SBKJC replaces the two 1s electrons of oxygen by a core potential. The 8 electrons left
         // fill 4 orbitals, hence 0 to 3 where the default basis gives 0 to 4.
         EXPECT_EQ(x.F().ComboBox29.Items, OpeningItems(0, 3));
         EXPECT_EQ(x.F().ComboBox30.Items, OpeningItems(0, 2));
         EXPECT_FALSE(x.F().ComboBox9.Enabled);
     }},
    {"frozen atoms, stored coordinates and the job's base name", OpeningProgram::Firefly,
     [](OpeningFixture& x) {
         x.s.Gamess.FrozenAtomList = {"1", "3"};
         x.s.Mol.LongCoordsValid = true;
         // A stored job name goes before the stem of the loaded file, so the box shows "job7" and
         // not "water".
         x.s.Gamess.GamessJobBaseName = "job7";
         x.s.Set.runtyp = "IRC";
     },
     [](OpeningFixture& x) {
         GamessOptionsForm& f = x.F();
         EXPECT_EQ(f.Memo1.Lines, (StringList{"1", "3"}));
         EXPECT_TRUE(f.CheckBox6.Checked);
         EXPECT_TRUE(f.Memo1.Enabled);
         EXPECT_TRUE(x.s.Scene.ShowAtomNumbers);
         // At least one, because the number of repaints during opening is not part of what this
         // row fixes.
         EXPECT_GE(x.s.RepaintCount, 1);
         EXPECT_EQ(f.Label39.Caption, "Available");
         EXPECT_EQ(f.Label39.Color, kColorBlue);
         EXPECT_EQ(f.Edit7.Text, "job7");
         // These two controls are off in the first row, where the run type is OPTIMIZE.
         EXPECT_TRUE(f.ComboBox16.Enabled);
         EXPECT_TRUE(f.Edit5.Enabled);
     }},
};

}  // namespace

// Runs the table. The trace puts the row's name into each failure message, since the checks sit in
// unnamed functions. An ASSERT in this body ends the whole test, so rows after one that fails to
// open are not run, whereas an ASSERT inside a check leaves that check alone.
TEST(GamessOpening, EachSituationFillsTheDialog) {
    for (const OpeningCase& c : kOpenings) {
        SCOPED_TRACE(c.name);
        OpeningFixture x;
        c.setup(x);
        ASSERT_TRUE(x.Open(c.program));
        // F() dereferences this pointer, so it has to be set before the check runs.
        ASSERT_TRUE(x.s.Gamess.Form12);
        c.check(x);
    }
}

// Tries the two conditions one at a time: first no atoms with the model flag still set, then an
// atom with the flag cleared. A refusal must leave the menu as it was.
TEST(GamessOpening, NothingOpensWithoutAtomsOrModel) {
    for (OpeningProgram p : {OpeningProgram::Firefly, OpeningProgram::GamessUS}) {
        OpeningFixture x;
        x.Model({});
        EXPECT_FALSE(x.Open(p));
        x.Model({"O"});
        x.s.Rebuild.ModelLoaded = false;
        EXPECT_FALSE(x.Open(p));
        EXPECT_FALSE(x.s.Gamess.Form12);
        EXPECT_TRUE(x.s.Menu.Enabled("Gamess1"));
        EXPECT_FALSE(x.s.Menu.Enabled("SaveAsGamess"));
    }
}

TEST(GamessOpening, OneDialogAtATimeAndCloseGivesTheMenuBack) {
    OpeningFixture x;
    // With frozen atoms the dialog opens with atom numbers shown, which gives the release below
    // something to switch off.
    x.s.Gamess.FrozenAtomList = {"2"};
    ASSERT_TRUE(x.Open(OpeningProgram::Firefly));
    EXPECT_FALSE(x.Open(OpeningProgram::GamessUS));
    // Still Firefly: the refused call must return before it records the other program.
    EXPECT_TRUE(x.s.Gamess.UsePCGAMESS);
    // State that gathers while the dialog is open. It is set by hand here so that the release can
    // be seen to clear it.
    x.s.Gamess.ZMatrixLines = {"  O"};
    x.s.Gamess.ZMatrixInputReady = true;
    x.s.Menu.SetChecked("ShowAtomNumber1", true);

    // The click only marks the form as closed, and the object lives on, so Closed can still be
    // read. ReleaseGamessOptions then drops the form and gives the menu items back.
    x.F().Click(x.F().Button2);
    EXPECT_TRUE(x.F().Closed);
    ReleaseGamessOptions(x.s);
    EXPECT_FALSE(x.s.Gamess.Form12);
    EXPECT_TRUE(x.s.Menu.Enabled("Gamess1"));
    EXPECT_TRUE(x.s.Menu.Enabled("WinGamess1"));
    EXPECT_FALSE(x.s.Menu.Enabled("SaveAsGamess"));
    EXPECT_FALSE(x.s.Menu.Checked("ShowAtomNumber1"));
    EXPECT_FALSE(x.s.Scene.ShowAtomNumbers);
    EXPECT_FALSE(x.s.Gamess.ZMatrixInputReady);
    EXPECT_TRUE(x.s.Gamess.ZMatrixLines.empty());

    // After the release the other program can open its dialog, so nothing of the first one blocks
    // it.
    ASSERT_TRUE(x.Open(OpeningProgram::GamessUS));
    EXPECT_FALSE(x.s.Gamess.UsePCGAMESS);
}

TEST(GamessOpening, AChargeThatIsNoIntegerLeavesNoHalfFilledDialog) {
    OpeningFixture x;
    x.s.Set.icharg = "one";
    // The type matters: std::invalid_argument, which std::stoi throws for such text, is a
    // logic_error and would not pass here.
    EXPECT_THROW(x.Open(OpeningProgram::Firefly), std::runtime_error);
    EXPECT_FALSE(x.s.Gamess.Form12);
    // The failure must undo the opening completely. A menu left disabled with no dialog to close
    // would lock the user out of both programs.
    EXPECT_TRUE(x.s.Menu.Enabled("Gamess1"));
    EXPECT_TRUE(x.s.Menu.Enabled("WinGamess1"));
    EXPECT_FALSE(x.s.Menu.Enabled("SaveAsGamess"));
    // The same session opens once the value is a number, so the failed attempt left nothing behind
    // that counts as an open dialog.
    x.s.Set.icharg = "0";
    EXPECT_TRUE(x.Open(OpeningProgram::Firefly));
}

// A drive letter with its colon is dropped and backslashes become slashes: "d:\gamess\bin" gives
// "/gamess/bin". A relative folder gets no leading slash, and POSIX and empty folders pass
// unchanged.
TEST(GamessOpening, UnixFolders) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\ff71g", "/ff71g"},
        {"d:\\gamess\\bin", "/gamess/bin"},
        {"/home/u/firefly", "/home/u/firefly"},
        {"/opt", "/opt"},
        {"ff\\x", "ff/x"},
        {"", ""},
    };
    for (const auto& [folder, unix] : cases) EXPECT_EQ(UnixFolder(folder), unix) << folder;
}

// ---- the controller's cascade ----------------------------------------------------------

TEST(GamessOptionsCascade, ACheckBoxRuleRunsOnAChangeOnly) {
    // The form is built directly, without the opening steps, so the controls have the state their
    // constructor gives them: CheckBox8 ticked and ComboBox29 disabled.
    OpeningFixture x;
    GamessOptionsForm f(x.s);
    f.ComboBox17.SelectText("FINE");
    f.SetChecked(f.CheckBox8, true);  // already checked: nothing runs
    EXPECT_EQ(f.ComboBox17.Text, "FINE");
    // Had the rule run, this list would now be enabled and the mesh MEDIUM, as happens further
    // down when CheckBox8 really changes.
    EXPECT_FALSE(f.ComboBox29.Enabled);

    // Checking ICORBS while $ELDENS is checked unchecks $ELDENS, whose own
    // rule disables MORB.
    f.SetChecked(f.CheckBox1, true);
    EXPECT_FALSE(f.CheckBox8.Checked);
    EXPECT_TRUE(f.Edit3.Enabled);
    EXPECT_EQ(f.ComboBox17.Text, "COARSE");
    // The same exclusion the other way round. The final state must not depend on which of the two
    // boxes was ticked first.
    f.SetChecked(f.CheckBox8, true);
    EXPECT_FALSE(f.CheckBox1.Checked);
    EXPECT_FALSE(f.Edit3.Enabled);
    EXPECT_EQ(f.ComboBox17.Text, "MEDIUM");
    EXPECT_TRUE(f.ComboBox29.Enabled);

    f.SetChecked(f.CheckBox2, true);
    EXPECT_FALSE(f.ComboBox29.Enabled);
    EXPECT_EQ(f.ComboBox17.Text, "COARSE");

    // Selecting a list item runs nothing.
    f.UserSelect(f.ComboBox17, 2);
    EXPECT_EQ(f.ComboBox17.Text, "FINE");
    EXPECT_TRUE(f.CheckBox2.Checked);
}

TEST(GamessOptionsCascade, MoreOptionsAndTheRunSwitch) {
    OpeningFixture x;
    // In the Mac mode the run switch does nothing, so the first part needs that mode off.
    x.s.Set.WineskinApp = false;
    GamessOptionsForm f(x.s);
    // The opening steps set this narrow width. A form built directly has to be given it for the
    // return from the wide layout to be checked.
    f.Width = 392;
    f.SetChecked(f.CheckBox12, true);
    EXPECT_EQ(f.Width, GamessOptionsForm::DesignWidth);
    f.SetChecked(f.CheckBox12, false);
    EXPECT_EQ(f.Width, 392);

    f.SetChecked(f.CheckBox13, true);
    EXPECT_FALSE(f.RadioButton1.Checked || f.RadioButton2.Checked);
    EXPECT_FALSE(f.RadioButton1.Enabled || f.RadioButton2.Enabled);
    EXPECT_EQ(f.Button1.Caption, "Make Input / Script");
    f.SetChecked(f.CheckBox13, false);
    // Unticking always brings back the first run mode, as the earlier choice is not remembered.
    EXPECT_TRUE(f.RadioButton1.Checked);
    EXPECT_FALSE(f.RadioButton2.Checked);
    EXPECT_TRUE(f.RadioButton1.Enabled && f.RadioButton2.Enabled);
    EXPECT_EQ(f.Button1.Caption, "Execute Calculation");

    // Changed after the form was built: the rule looks at the setting when the box changes, not at
    // construction.
    x.s.Set.WineskinApp = true;  // the Mac mode: the switch does nothing
    f.SetChecked(f.CheckBox13, true);
    EXPECT_EQ(f.Button1.Caption, "Execute Calculation");
}

TEST(GamessOptionsCascade, DftbSwitch) {
    OpeningFixture x;
    // This version gives the list with the fixed names, in which index 1 is "3OB-3-1".
    x.s.Set.FMOVersion = "5.5";
    ASSERT_TRUE(x.Open(OpeningProgram::GamessUS));
    GamessOptionsForm& f = x.F();
    // Ticked beforehand, so that selecting a set can be seen to untick it.
    f.SetChecked(f.CheckBox10, true);
    f.UserSelect(f.ComboBox35, 1);  // "3OB-3-1"
    EXPECT_EQ(f.ComboBox18.Text, "NONE");
    EXPECT_FALSE(f.ComboBox18.Enabled);
    EXPECT_EQ(f.ComboBox3.Text, "RHF");
    EXPECT_FALSE(f.ComboBox3.Enabled);
    EXPECT_FALSE(f.CheckBox10.Checked);
    EXPECT_FALSE(f.ComboBox23.Enabled);
    EXPECT_TRUE(f.ComboBox32.Enabled);

    // Going back to NONE enables ComboBox23 even with AM1 chosen here, although opening the dialog
    // with AM1 disables it. The H2O entry shows that ComboBox32 is also reset, not just disabled.
    f.ComboBox8.SelectText("AM1");
    f.ComboBox32.SelectText("H2O");
    f.UserSelect(f.ComboBox35, 0);
    for (const FormControl* c :
         {static_cast<const FormControl*>(&f.ComboBox18), static_cast<const FormControl*>(&f.ComboBox3),
          static_cast<const FormControl*>(&f.ComboBox23), static_cast<const FormControl*>(&f.CheckBox10),
          static_cast<const FormControl*>(&f.Button4)})
        EXPECT_TRUE(c->Enabled) << c->Name;
    EXPECT_FALSE(f.ComboBox32.Enabled);
    EXPECT_EQ(f.ComboBox32.Text, "NONE");

    // A typed set that names no item counts as a set.
    f.UserType(f.ComboBox35, "custom");
    EXPECT_FALSE(f.ComboBox18.Enabled);
}

TEST(GamessOptionsCascade, FireflyRefusesDftb) {
    OpeningFixture x;
    // Opened through the menu handler, because the refusal depends on the program it records. For
    // Firefly the list holds nothing but NONE, so typing is the way to enter a set.
    ASSERT_TRUE(x.Open(OpeningProgram::Firefly));
    GamessOptionsForm& f = x.F();
    f.UserType(f.ComboBox35, "3OB-3-1");
    EXPECT_EQ(x.s.scripted().messages, std::vector<std::string>{"DFTB is not supported in Firefly"});
    EXPECT_EQ(f.ComboBox35.ItemIndex, 0);
    EXPECT_EQ(f.ComboBox35.Text, "NONE");
    // The refusal must also leave the functional list usable, which a accepted set would have
    // disabled.
    EXPECT_TRUE(f.ComboBox18.Enabled);
}

TEST(GamessOptionsCascade, FreezingShowsAtomNumbers) {
    OpeningFixture x;
    GamessOptionsForm f(x.s);
    // Taken after construction, so the sum below counts one repaint for each of the two changes
    // and nothing earlier.
    const int painted = x.s.RepaintCount;
    f.SetChecked(f.CheckBox6, true);
    EXPECT_TRUE(f.Memo1.Enabled);
    EXPECT_TRUE(x.s.Scene.ShowAtomNumbers);
    f.SetChecked(f.CheckBox6, false);
    EXPECT_FALSE(f.Memo1.Enabled);
    EXPECT_FALSE(x.s.Scene.ShowAtomNumbers);
    EXPECT_EQ(x.s.RepaintCount, painted + 2);
}

// The flag says whether the load in progress is itself a deck. With it set, the reset keeps the
// three values and they reach the dialog; without it they are dropped and the defaults C1 and
// B3LYP1 appear.
TEST(GamessOpening, AStructureLoadForgetsTheValuesOfAnEarlierDeck) {
    for (bool deckLoad : {false, true}) {
        OpeningFixture x;
        x.s.Gamess.LoadedGamessInput1 = "CNV";
        x.s.Gamess.LoadedGamessInput2 = "2";
        x.s.Gamess.LoadedGamessInput3 = "PBE0";
        x.s.Gamess.GamessInputLoaded = deckLoad;
        ResetProperties(x.s);
        // The flag is used up by one reset in both passes, so a deck's values cannot outlast the
        // next structure load.
        EXPECT_FALSE(x.s.Gamess.GamessInputLoaded);
        ASSERT_TRUE(x.Open(OpeningProgram::Firefly));
        EXPECT_EQ(x.F().ComboBox27.Text, deckLoad ? "CNV" : "C1");
        EXPECT_EQ(x.F().ComboBox18.Text, deckLoad ? "PBE0" : "B3LYP1");
    }
}
