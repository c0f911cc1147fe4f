// GAMESS input decks back in: option keys, point group, the coordinate
// section of C1, symmetry and FMO decks, bohr decks, real decks, refusals,
// and the options dialog opening as the deck was.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <utility>

#include "TestSupport.h"
#include "common/FileText.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessInputReader.h"
#include "io/SessionForLoads.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Feeds deck text to the GAMESS input reader and checks what arrives in the session: option keys
// in the settings, group, axis and functional in the GAMESS state, atoms in the molecule. The
// fixture sets the current file name and then calls the loader, which takes its path from there,
// and it can be loaded again and again so that tests see what a second deck keeps or replaces.
// Later tests open the options dialog on a loaded deck, and the last one composes a deck in one
// session and reads it into another.
struct ReaderDeckSession : vxtest::SaveSession {
    void Load(const fs::path& p) {
        s.Load.CurrentFileName = p.string();
        LoadGamessInput(s);
    }
    void LoadDeck(const std::string& text) {
        // The same file is overwritten by each call, so a test that loads several decks in one
        // session changes the content but not the path.
        vxtest::WriteText(home / "deck.inp", text);
        Load(home / "deck.inp");
    }
};

// The atoms follow the C1 line directly. Decks with a symmetry group, as in other cases here, have
// an empty line between the group and the first atom.
const char* kWaterC1 =
    " $CONTRL SCFTYP=RHF RUNTYP=OPTIMIZE ICHARG=-1 MULT=2 $END\n"
    " $BASIS GBASIS=N31 NGAUSS=6 NDFUNC=1 $END\n"
    " $DFT DFTTYP=PBE0 $END\n"
    " $DATA\n"
    "water\n"
    "C1  0\n"
    " O   8.0   0.0000000000   0.0000000000   0.1173000000\n"
    " H   1.0   0.0000000000   0.7572000000  -0.4692000000\n"
    " H   1.0   0.0000000000  -0.7572000000  -0.4692000000\n"
    " $END\n";

}  // namespace

TEST(GamessInput, TokenizerSplitsAtCommasAndBlanks) {
    StringList t;
    // Runs of separators count as one, so the empty field between two commas disappears. A tab is
    // not a separator, which keeps "1.0\t2.0" together as one token.
    Tokenizer("  C,6.0 , 1.0\t2.0,,3.0 ", t);
    EXPECT_EQ(t, (StringList{"C", "6.0", "1.0\t2.0", "3.0"}));
}

TEST(GamessInput, OptionKeysAndPointGroup) {
    struct Case {
        const char* what;
        std::string deck;
        // A pointer to a member lets each row name the setting it checks, so one loop serves all
        // of them. OPTTOL is held as the digit of its exponent: 1.0E-5 is stored as "5".
        std::string Settings::*key;
        const char* value;
    } cases[] = {
        {"lower-case key", " $contrl icharg=-1 $end\n $DATA\nt\nC1\n $END\n", &Settings::icharg, "-1"},
        {"OPTTOL exponent", " $STATPT OPTTOL=1.0E-5 $END\n", &Settings::opttol, "5"},
        {"OPTTOL as decimal", " $STATPT OPTTOL=0.00001 $END\n", &Settings::opttol, "4"},
        {"blank after the equals sign", " $CONTRL MULT= 3 $END\n", &Settings::mult, "1"},
        {"group end glued", " $CONTRL ICHARG=1$END\n", &Settings::icharg, "1$END"},
        {"no GBASIS", " $CONTRL SCFTYP=UHF $END\n", &Settings::gbasis, "PM3"},
        {"no NGAUSS", " $CONTRL SCFTYP=UHF $END\n", &Settings::ngauss, "3"},
        {"last line wins", " $CONTRL SCFTYP=UHF $END\n $CONTRL SCFTYP=ROHF $END\n", &Settings::scftyp, "ROHF"},
        {"keys after $DATA", " $DATA\nt\nC1\n $END\n $CONTRL RUNTYP=HESSIAN $END\n", &Settings::runtyp, "ENERGY"},
        {"DIFFS apart from DIFFSP", " $BASIS DIFFSP=.TRUE. $END\n", &Settings::diffs, ".FALSE."},
    };
    for (const auto& c : cases) {
        ReaderDeckSession d;
        // Set to something other than the default beforehand. The deck whose RUNTYP stands after
        // $DATA must then give ENERGY, which shows that loading resets the key and does not just
        // leave the old value.
        d.s.Set.runtyp = "OPTIMIZE";
        d.LoadDeck(c.deck);
        EXPECT_EQ(d.s.Set.*c.key, c.value) << c.what;
    }
    // The composer's C1 line and a symmetry line; a later C1 deck keeps the axis.
    ReaderDeckSession d;
    d.LoadDeck(kWaterC1);
    EXPECT_EQ(d.s.Gamess.LoadedGamessInput1, "C1");
    EXPECT_EQ(d.s.Gamess.LoadedGamessInput2, "0");
    EXPECT_EQ(d.s.Gamess.LoadedGamessInput3, "PBE0");
    // The functional of a loaded deck is kept in the GAMESS state, while the setting itself reads
    // NONE. Code that wants the deck's DFTTYP has to look at LoadedGamessInput3.
    EXPECT_EQ(d.s.Set.dfttyp, "NONE");
    // The group is written in lower case on purpose: it has to be stored in capitals, with the
    // axis kept separately.
    d.LoadDeck(" $DATA\nt\ncnh 2\n\n C 6.0 0 0 0\n $END\n");
    EXPECT_EQ(d.s.Gamess.LoadedGamessInput1, "CNH");
    EXPECT_EQ(d.s.Gamess.LoadedGamessInput2, "2");
    d.LoadDeck(" $DATA\nt\nC1\n C 6.0 0 0 0\n $END\n");
    EXPECT_EQ(d.s.Gamess.LoadedGamessInput1, "C1");
    // A C1 line without a number replaces the group but not the axis, so the 2 of the previous
    // deck is still there.
    EXPECT_EQ(d.s.Gamess.LoadedGamessInput2, "2");
}

TEST(GamessInput, CoordinateSections) {
    struct Case {
        const char* what;
        std::string deck;
        int atoms;
        // Tells which kind of section was recognised. In the FMO case the atoms must come from
        // $FMOXYZ, with a first x of 1.5, and not from the $DATA group that follows with its 9s.
        const char* line;  // the section line logged
        double firstX;
    } cases[] = {
        {"C1 deck", kWaterC1, 3, "*** Gamess input ***", 0.0},
        {"symmetry deck, unique atoms", " $DATA\nNH3\nCNV 3\n\n N 7.0 0 0 0.1\n H 1.0 0.94 0 -0.27\n $END\n", 2,
         "*** Gamess symmetry input ***", 0.0},
        {"FMO deck before $DATA", " $FMOXYZ\n O 8 1.5 0 0\n H,1,2.46,0,0\n $END\n $DATA\nx\nC1\n C 6 9 9 9\n $END\n",
         2, "*** Gamess FMO input ***", 1.5},
        {"element tokens, commas", " $DATA\nt\nC1\n CL1,CL,0.5,0,0\n C1 6.0 2.3 0 0\n $END\n", 2, "*** Gamess input ***",
         0.5},
        {"atom on the $END line not loaded", " $DATA\nt\nC1\n O 8.0 0 0 0\n H 1.0 0.96 0 0 $END\n", 1,
         "*** Gamess input ***", 0.0},
        {"bohr", " $CONTRL UNITS=BOHR $END\n $DATA\nt\nC1\n O 8.0 1.0 0 0\n H 1.0 2.8 0 0\n $END\n", 2,
         "*** Gamess input ***", 0.529177249},
    };
    for (const auto& c : cases) {
        ReaderDeckSession d;
        d.LoadDeck(c.deck);
        EXPECT_EQ(d.s.Mol.MaxAtmNum, c.atoms) << c.what;
        EXPECT_TRUE(d.s.log.Contains(c.line)) << c.what;
        ASSERT_TRUE(d.s.Mol.LongCoordsValid) << c.what;
        // Coordinates given in bohr are converted on loading: an x of 1.0 must arrive as
        // 0.529177249.
        EXPECT_DOUBLE_EQ(d.s.Mol.LongX[0], c.firstX) << c.what;
        EXPECT_FALSE(d.s.Menu.Enabled("Save")) << c.what;
    }
    ReaderDeckSession d;
    d.LoadDeck(" $DATA\nt\nC1\n CL1,CL,0.5,0,0\n C1 6.0 2.3 0 0\n $END\n");
    // The element comes from the second field and not from the label. "CL" is taken as written,
    // and 6.0 is the nuclear charge of carbon, so the atom labelled C1 becomes "C".
    EXPECT_EQ(d.s.Mol.AtomElement[0], "CL");
    EXPECT_EQ(d.s.Mol.AtomElement[1], "C");
}

TEST(GamessInput, RefusedDecksKeepTheModel) {
    ReaderDeckSession d;
    d.LoadDeck(kWaterC1);
    ASSERT_EQ(d.s.Mol.MaxAtmNum, 3);
    // A copy of the model's text, taken before the refused decks, to prove that they change
    // nothing.
    const StringList text = d.s.Mol.PdbRecordList;
    struct Case {
        const char* what;
        std::string deck;
        const char* line;
    } cases[] = {
        {"Z-matrix of ten tokens", " $DATA\nt\nC1\n O\n H 1 R1\n H 1 R1 2 A 3\n $END\n",
         "Internal Coordinate System?"},
        {"Z-matrix", " $DATA\nt\nC1\n O\n H 1 0.96\n $END\n",
         "Warning: The coordinate section does not hold atoms of five fields each (a Z-matrix?): no atoms were loaded."},
        {"no $END", " $DATA\nt\nC1\n O 8.0 0 0 0\n",
         "Warning: The input has no $FMOXYZ or $DATA group with its $END: no atoms were loaded."},
    };
    // All decks go into the same session, so each refusal must leave the water model whole for the
    // next one. An atom has five fields. The first Z-matrix has 1 + 3 + 6 = 10 tokens, which
    // divides evenly by five and needs its own check; the second has 1 + 3 = 4 and fails on the
    // count.
    for (const auto& c : cases) {
        d.LoadDeck(c.deck);
        EXPECT_TRUE(d.s.log.Contains(c.line)) << c.what;
        EXPECT_EQ(d.s.Mol.MaxAtmNum, 3) << c.what;
        EXPECT_EQ(d.s.Mol.PdbRecordList, text) << c.what;
    }
}

TEST(GamessInput, RealDecks) {
    // The decks are in a data folder that need not be present, so the test is skipped and not
    // failed without it.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        int atoms;
        const char* group;
        const char* axis;
        const char* runtyp;
    } cases[] = {
        {"gamess/dvb_gopt_a.inp", 20, "CNH", "2", "OPTIMIZE"},
        {"gamess/STO-3G.inp", 3, "CNV", "3", "OPTIMIZE"},
        {"firefly/dvb_gopt_a.inp", 10, "CNH", "2", "optimize"},
        {"firefly/dvb_raman.inp", 10, "CNH", "2", "RAMAN"},
    };
    for (const auto& c : cases) {
        ReaderDeckSession d;
        d.Load(vxtest::SharedData(c.file));
        EXPECT_EQ(d.s.Mol.MaxAtmNum, c.atoms) << c.file;
        EXPECT_EQ(d.s.Gamess.LoadedGamessInput1, c.group) << c.file;
        EXPECT_EQ(d.s.Gamess.LoadedGamessInput2, c.axis) << c.file;
        // The value keeps the deck's own spelling, which is why one row expects "optimize" in
        // small letters, while the group is compared in capitals.
        EXPECT_EQ(d.s.Set.runtyp, c.runtyp) << c.file;
    }
}

TEST(GamessInput, DialogOpensAsTheDeckWas) {
    ReaderDeckSession d;
    d.LoadDeck(" $CONTRL SCFTYP=RHF ICHARG=0 $END\n $BASIS GBASIS=N31 NGAUSS=6 $END\n $DFT DFTTYP=B3LYP1 $END\n"
               " $DATA\nwater\nCNV 2\n\n"
               " O 8.0 0 0 0.1173\n H 1.0 0 0.7572 -0.4692\n $END\n");
    ASSERT_EQ(d.s.Mol.MaxAtmNum, 2);
    ASSERT_TRUE(Gamess1Click(d.s));
    const GamessOptionsForm& f = *d.s.Gamess.Form12;
    EXPECT_EQ(f.ComboBox27.Text, "CNV");
    EXPECT_EQ(f.ComboBox28.Text, "2");
    // The axis box is usable because the loaded group has an axis; with C1 it would be disabled.
    EXPECT_TRUE(f.ComboBox28.Enabled);
    EXPECT_EQ(f.ComboBox18.Text, "B3LYP1");
    ReleaseGamessOptions(d.s);
}

TEST(GamessInput, MenuItemOpensItsOwnDialog) {
    ReaderDeckSession d;
    // This folder does not exist. It must still be passed to the dialog as it stands, and loading
    // a file from elsewhere must not replace the setting.
    d.s.Set.Gamess = (d.home / "nowhere").string();
    vxtest::WriteText(d.home / "w.inp", kWaterC1);
    d.s.scripted().fileNames.push_back((d.home / "w.inp").string());
    LoadNewGAMESSInput1Click(d.s);
    ASSERT_EQ(d.s.scripted().dialogs.size(), 1u);
    EXPECT_EQ(d.s.scripted().dialogs[0], "Load GAMESS input file|" + (d.home / "nowhere").string());
    EXPECT_EQ(d.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(d.s.Set.Gamess, (d.home / "nowhere").string());
}

// Decks the composer wrote, loaded back: the same atoms (the long-format
// coordinates exactly), option keys and point group; the Firefly dialog then
// opens with the deck's GROUP, NAXIS and DFTTYP.
TEST(GamessInput, ComposedDecksComeBackAsTheyWere) {
    struct Case {
        const char* what;
        // Ten decimals match what the composer writes for long coordinates, so the values survive
        // the round trip exactly and can be compared without a tolerance.
        const char* start;  // the model's own deck (C1, ten decimals)
        int atoms;
        const char* group;
        const char* axis;
        const char* icharg;
        const char* mult;
        const char* scftyp;
        const char* runtyp;
        const char* gbasis;
        const char* dfttyp;
        const char* opttol;
        bool diffuse;
    } cases[] = {
        {"Firefly C1 water",
         " $DATA\nw\nC1\n O 8.0 0.0000000000 0.0000000000 0.1173012345\n"
         " H 1.0 0.0000000000 0.7572987654 -0.4692000001\n H 1.0 0.0000000000 -0.7572987654 -0.4692000001\n $END\n",
         3, "C1", "0", "0", "1", "RHF", "HESSIAN", "N31", "PBE0", "5", true},
        {"CNV 2 with two unique atoms",
         " $DATA\nw\nC1\n O 8.0 0.0000000000 0.0000000000 0.1173012345\n"
         " H 1.0 0.0000000000 0.7572987654 -0.4692000001\n $END\n",
         2, "CNV", "2", "1", "2", "UHF", "OPTIMIZE", "N311", "B3LYP1", "4", false},
    };
    for (const auto& c : cases) {
        ReaderDeckSession a;
        a.s.Set.GamessBase = (a.home / "ff").string();
        fs::create_directories(a.home / "ff");
        // Windows mode, so the deck handed to the reader below has CR LF line ends.
        a.s.Set.Linux = a.s.Set.WineskinApp = false;
        a.LoadDeck(c.start);
        ASSERT_EQ(a.s.Mol.MaxAtmNum, c.atoms) << c.what;
        ASSERT_TRUE(a.s.Mol.LongCoordsValid) << c.what;
        ASSERT_TRUE(Gamess1Click(a.s)) << c.what;
        GamessOptionsForm& f = *a.s.Gamess.Form12;
        ASSERT_TRUE(f.ComboBox8.SelectText(c.gbasis)) << c.what;
        // The change handler is called by hand after the basis set is selected and before the
        // other boxes are filled, so that the choices below are made last and stay in force.
        f.ComboBox8Change();
        using Choice = std::pair<ComboBoxCtl*, const char*>;
        // Each selection is checked, so a value that a box does not accept is reported here by
        // name and not later as a puzzling difference between the two sessions.
        for (auto [box, value] : std::initializer_list<Choice>{
                 {&f.ComboBox1, c.icharg}, {&f.ComboBox2, c.mult}, {&f.ComboBox3, c.scftyp}, {&f.ComboBox4, c.runtyp},
                 {&f.ComboBox9, "6"}, {&f.ComboBox18, c.dfttyp}, {&f.ComboBox6, c.opttol}, {&f.ComboBox27, c.group},
                 {&f.ComboBox28, c.axis}, {&f.ComboBox23, c.diffuse ? "1" : "2"},
                 {&f.ComboBox25, c.diffuse ? "1" : "0"}, {&f.ComboBox24, c.diffuse ? "0" : "1"}})
            EXPECT_TRUE(box->SelectText(value)) << c.what << " " << value;
        f.CheckBox3.Checked = c.diffuse;
        f.CheckBox4.Checked = !c.diffuse;
        ASSERT_TRUE(MakeGamessInput(a.s)) << c.what;
        const fs::path deck = GamessDeckPath(a.s);

        // A second session with its own settings, so a key can match only if it was read from the
        // deck. The first session must stay alive, since the deck lies in its folder.
        ReaderDeckSession b;
        b.Load(deck);
        ASSERT_EQ(b.s.Mol.MaxAtmNum, c.atoms) << c.what;
        EXPECT_EQ(b.s.Mol.AtomElement, a.s.Mol.AtomElement) << c.what;
        ASSERT_TRUE(b.s.Mol.LongCoordsValid) << c.what;
        EXPECT_EQ(b.s.Mol.LongX, a.s.Mol.LongX) << c.what;
        EXPECT_EQ(b.s.Mol.LongY, a.s.Mol.LongY) << c.what;
        EXPECT_EQ(b.s.Mol.LongZ, a.s.Mol.LongZ) << c.what;
        // Compared with the composing session's settings, not the table, which covers keys the
        // table does not list. DFTTYP is missing here because the reader stores it in the state,
        // checked below.
        for (auto key : {&Settings::icharg, &Settings::mult, &Settings::scftyp, &Settings::runtyp, &Settings::guess,
                         &Settings::gbasis, &Settings::ngauss, &Settings::ndfunc, &Settings::npfunc, &Settings::nffunc,
                         &Settings::diffsp, &Settings::diffs, &Settings::opttol})
            EXPECT_EQ(b.s.Set.*key, a.s.Set.*key) << c.what << ": " << a.s.Set.*key;
        EXPECT_EQ(b.s.Gamess.LoadedGamessInput1, c.group) << c.what;
        EXPECT_EQ(b.s.Gamess.LoadedGamessInput2, c.axis) << c.what;
        EXPECT_EQ(b.s.Gamess.LoadedGamessInput3, c.dfttyp) << c.what;

        ASSERT_TRUE(Gamess1Click(b.s)) << c.what;
        const GamessOptionsForm& g = *b.s.Gamess.Form12;
        EXPECT_EQ(g.ComboBox27.Text, c.group) << c.what;
        EXPECT_EQ(g.ComboBox28.Text, c.axis) << c.what;
        // The conversion to std::string is needed: comparing the two character pointers directly
        // would compare addresses and not the text.
        EXPECT_EQ(g.ComboBox28.Enabled, std::string(c.group) != "C1") << c.what;
        EXPECT_EQ(g.ComboBox18.Text, c.dfttyp) << c.what;
        EXPECT_EQ(g.ComboBox1.Text, c.icharg) << c.what;
        EXPECT_EQ(g.ComboBox8.Text, c.gbasis) << c.what;
        ReleaseGamessOptions(b.s);
        ReleaseGamessOptions(a.s);
    }
}
