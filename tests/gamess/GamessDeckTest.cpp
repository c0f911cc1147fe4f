// The GAMESS input deck: golden decks of whole compositions, line tables of
// the groups' cases, the file's line ends and failures, Save As and the
// preview text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessPreview.h"
#include "gamess/ZMatrixForm.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Builds a session with a small model and an opened options dialog, lets a case change it, then
// composes a GAMESS or Firefly deck and compares the text. GmsDeck is the shared fixture: folder
// and platform settings can be changed through its hook before the dialog opens, and model, dialog
// and state changes follow on the finished object. From there a test either calls Lines for the
// composed list in memory, or MakeGamessInput or SaveAsGamessInput and reads back what was
// written. Whole files are held against golden decks, single groups against runs of neighbouring
// lines, and the later tests follow messages, flags and the preview window.
enum class DeckProgram { Firefly, GamessUS };

// Symbol goes unchanged into the model's element list, so a test may also pass names that are no
// element, such as "Du", "X" or "EP".
struct DeckAtom {
    const char* Symbol;
    double X, Y, Z;
};

// The two hydrogens mirror each other in y, which is what lets the CNV 2 case describe the same
// molecule with the second one left out.
const std::vector<DeckAtom> kDeckWater = {{"O", 0, 0, 0.1173}, {"H", 0, 0.7572, -0.4692}, {"H", 0, -0.7572, -0.4692}};

// A session with a model and the options dialog open, the program folders
// in a temporary folder, the Windows platform mode.
struct GmsDeck {
    // Must stay declared before the session: members are initialised in declaration order and the
    // session is built from this folder's path. Destruction runs the other way, so the session is
    // gone before the folder object is.
    vxtest::TempDir dir;
    Session s{dir.path()};
    // The hook runs after the default folders and platform flags are set and before the dialog
    // opens. Its changes therefore win over the defaults and are already in place when the opening
    // code runs; a change made on the finished object comes too late for anything the dialog reads
    // while opening.
    explicit GmsDeck(DeckProgram p = DeckProgram::Firefly, const std::vector<DeckAtom>& atoms = kDeckWater,
                  const std::function<void(GmsDeck&)>& beforeOpening = {}) {
        LoadMenuTable(s.Menu);
        Model(atoms);
        // No file is loaded here: Model fills the arrays directly, so the loaded flag and a file
        // name are set by hand. The path matters to the deck, because its tail becomes the title
        // line under $DATA.
        s.Rebuild.ModelLoaded = true;
        s.Load.CurrentFileName = "/data/mols/water.pdb";
        s.Set.GamessBase = (dir.path() / "ff").string();
        s.Set.WinGamessBase = (dir.path() / "gms").string();
        fs::create_directories(dir.path() / "ff");
        fs::create_directories(dir.path() / "gms");
        s.Set.Linux = s.Set.WineskinApp = false;
        if (beforeOpening) beforeOpening(*this);
        // A non-fatal check, because GoogleTest's fatal assertions return from the function and
        // cannot be used in a constructor. If the dialog does not open, the failure is recorded
        // and the test body still runs.
        EXPECT_TRUE(p == DeckProgram::Firefly ? Gamess1Click(s) : WinGamess1Click(s));
    }
    // Replaces the atoms rather than adding to them, and keeps the four arrays and MaxAtmNum at
    // the same length. Cases call it again after the dialog has opened. Other coordinate sets of
    // the molecule, such as the long or stationary ones, are not touched, so a case that needs
    // them fills them itself.
    void Model(const std::vector<DeckAtom>& atoms) {
        Molecule& m = s.Mol;
        m.AtomElement.clear();
        m.AtomX.clear();
        m.AtomY.clear();
        m.AtomZ.clear();
        for (const DeckAtom& a : atoms) {
            m.AtomElement.push_back(a.Symbol);
            m.AtomX.push_back(a.X);
            m.AtomY.push_back(a.Y);
            m.AtomZ.push_back(a.Z);
        }
        m.MaxAtmNum = int(atoms.size());
    }
    // Dereferences the dialog the constructor opened, so it must not be called once that dialog
    // has been released.
    GamessOptionsForm& F() { return *s.Gamess.Form12; }
    // The deck of a composition, without writing it.
    StringList Lines(DeckMode mode = DeckMode::Job) {
        // The dialog's choices have to be taken over first, since the next line reads the run type
        // and execution type from the settings and not from the controls.
        TakeGamessOptions(s, F());
        // Save As composes without touching the run-type flags. Setting them here for that mode
        // would hide a dependence on them and disagree with the Save As test, which expects them
        // unchanged.
        if (mode != DeckMode::SaveAs) SetRunTypeFlags(s.Gamess, s.Set.runtyp, s.Set.exetyp);
        // A composition that yields no deck becomes an empty list, in which DeckHasRun finds
        // nothing, so the calling test fails on its expectation instead of reading an empty
        // optional.
        return ComposeGamessDeck(s, F(), mode).value_or(StringList{});
    }
    // Reads from the path the program itself computes, so a deck must have been written first.
    std::string File() { return vxtest::ReadAll(GamessDeckPath(s)); }
};

// True when `part` occurs in `lines` as consecutive lines.
bool DeckHasRun(const StringList& lines, const StringList& part) {
    // Whole lines must match exactly and stand next to each other in the same order; a group split
    // by another line is not found. An empty part counts as found in a deck that has lines, but
    // not in an empty deck, where the search result equals the end.
    return std::search(lines.begin(), lines.end(), part.begin(), part.end()) != lines.end();
}

std::string DeckText(const StringList& lines, const char* eol) { return JoinLines(lines, eol); }

// ---- golden decks ---------------------------------------------------------------------

void DeckMcscf(GmsDeck& d, const char* cistep) {
    // The wave function type is picked in the dialog, while the numbers below go straight into the
    // state, so no MCSCF window has to be opened.
    d.F().ComboBox3.SelectText("MCSCF");
    McscfSettings& g = d.s.Gamess.Mcscf;
    // NSTATE, IROOT, CISTEP, FCORE, converger, NMCC, NDOC, NVAL, NAOS, NALP, CI space, NCORE, NACT, NELS, ISTSYM
    const std::pair<std::string McscfSettings::*, const char*> values[] = {
        {&McscfSettings::McscfOption1, "1"},       {&McscfSettings::McscfOption2, "1"},
        {&McscfSettings::McscfOption3, cistep},    {&McscfSettings::McscfOption4, ".FALSE."},
        {&McscfSettings::McscfOption5, "SOSCF"},   {&McscfSettings::McscfOption6, "3"},
        {&McscfSettings::McscfOption7, "1"},       {&McscfSettings::McscfOption8, "2"},
        {&McscfSettings::McscfOption9, "1"},       {&McscfSettings::McscfOption10, "0"},
        {&McscfSettings::McscfOption11, "FORS"},   {&McscfSettings::McscfOption12, "3"},
        {&McscfSettings::McscfOption13, "4"},      {&McscfSettings::McscfOption14, "4"},
        {&McscfSettings::McscfOption15, "1"}};
    // Each pair holds a pointer to a member, so one loop fills all the fields. Options 12 to 14,
    // for example, come out as NCORE=3 NACT=4 NELS=4: three core orbitals take 6 of water's 10
    // electrons and the active space holds the other 4.
    for (const auto& [field, value] : values) g.*field = value;
    // One entry per line, written as the state weights: this list gives WSTATE(1)=1.0 in the $DET
    // group. The assignment replaces earlier weights.
    g.McscfLines = {"1.0"};
}

// The setup function receives a fixture whose dialog is already open. The program decides both
// which dialog is opened and which line ends the written file must have.
struct GoldenCase {
    const char* name;
    const char* file;  // under tests/data, LF line ends
    DeckProgram program;
    std::function<void(GmsDeck&)> setup;
};

const GoldenCase kGolden[] = {
    {"water, Firefly defaults", "deck_water_firefly.inp", DeckProgram::Firefly, [](GmsDeck&) {}},
    {"water, GAMESS (US) defaults", "deck_water_gamessus.inp", DeckProgram::GamessUS, [](GmsDeck&) {}},
    {"MCSCF with GUGA, Firefly", "deck_mcscf_guga_firefly.inp", DeckProgram::Firefly,
     [](GmsDeck& d) { DeckMcscf(d, "GUGA"); }},
    {"MCSCF with ALDET and MRMP2, GAMESS (US)", "deck_mcscf_aldet_mrmp2.inp", DeckProgram::GamessUS,
     [](GmsDeck& d) {
         // Has to come first, because it assigns the weight list that the two-entry list at the
         // end of this setup replaces.
         DeckMcscf(d, "ALDET");
         GamessState& g = d.s.Gamess;
         g.Mcscf.McscfEnabled = true;
         g.Mcscf.McscfOption16 = "1";
         g.Mcscf.McscfOption17 = "1";
         g.Mcscf.McscfOption18 = "2";
         g.Mcscf.McscfOption19 = "4";
         g.Mcscf.McscfLines = {"1.0", "0.0"};
     }},
    {"CNV 2 with the unique atoms", "deck_cnv2_firefly.inp", DeckProgram::Firefly,
     [](GmsDeck& d) {
         // Only the symmetry-unique atoms are given. The twofold axis along z turns the hydrogen
         // at y = 0.7572 into the one at y = -0.7572, so the group line supplies the third atom.
         d.Model({{"O", 0, 0, 0.1173}, {"H", 0, 0.7572, -0.4692}});
         d.F().ComboBox27.SelectText("CNV");
         d.F().ComboBox28.SelectText("2");
         // Switches the orbital list off. The two listed atoms carry 8 + 1 = 9 electrons while the
         // whole molecule has 10, so orbital numbers counted from this model would not describe
         // the molecule.
         d.F().SetChecked(d.F().CheckBox8, false);
     }},
    {"Z-matrix scan", "deck_zmatrix_scan_firefly.inp", DeckProgram::Firefly,
     [](GmsDeck& d) {
         GamessState& g = d.s.Gamess;
         // The state is filled as if a Z-matrix had been entered, without its window. The flag
         // makes the composer use the text and lines that follow.
         g.ZMatrixInputReady = true;
         // The number of internal coordinates, written as NZVAR. Three atoms have 3 x 3 - 6 = 3:
         // two bond lengths and one angle.
         g.ZMatrixText = "3";
         // The rows have fixed columns: two blanks and a three-wide symbol, then pairs of a
         // six-wide atom number and a fifteen-wide value. With eight decimals 0.9572 becomes
         // 0.95720000, ten characters after five blanks. The golden deck depends on these widths.
         g.ZMatrixLines = {Format("  %-3s", {"O"}), Format("  %-3s%6d%15.8f", {"H", 1, 0.9572}),
                           Format("  %-3s%6d%15.8f%6d%15.8f", {"H", 1, 0.9572, 2, 104.52})};
         g.ZMatrixLines2 = {" $SURF NDISP1=10 DISP1=0.1 VECT1(1)=1 ORIG1=-0.5", " $END"};
         d.F().ComboBox4.SelectText("RSURFACE");
         d.F().ComboBox19.SelectText("QA");
         d.F().SetChecked(d.F().CheckBox6, true);
         d.F().Memo1.Lines = {"1", "3"};
     }},
    {"PES scan of the angle through the Z-matrix window", "deck_pes_scan_firefly.inp", DeckProgram::Firefly,
     [](GmsDeck& d) {
         d.F().Click(d.F().Button5);
         // Guards the dereference below. A fatal assertion returns from this lambda only, so after
         // a failure the test body still goes on to write and compare a deck.
         ASSERT_TRUE(d.s.Gamess.Form86);
         ZMatrixForm& z = *d.s.Gamess.Form86;
         z.StringGrid1SelectCell(5, 3);  // the angle: coordinate 3
         // The entry is looked up by the text standing in Edit1 after the cell was selected, not
         // by a fixed index, so the selection has to come first.
         z.UserSelect(z.ComboBox3, z.ComboBox3.IndexOf(z.Edit1.Text));
         z.UserSelect(z.ComboBox1, z.ComboBox1.IndexOf("10"));
         z.UserEdit(z.Edit2, "2.0");
         z.UserEdit(z.Edit4, "-10.0");
         z.Click(z.Button2);
         // A message here would mean the window objected to an entry. Checking now separates that
         // from a mere difference in the golden text later.
         ASSERT_TRUE(d.s.scripted().messages.empty());
     }},
};

class GoldenDeck : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenDeck, WritesTheDeckLineForLine) {
    const GoldenCase& c = GetParam();
    // A new fixture for each case, so that no setup can leave settings behind for the next one.
    GmsDeck d(c.program);
    c.setup(d);
    ASSERT_TRUE(MakeGamessInput(d.s));
    const std::string golden = vxtest::ReadAll(vxtest::TestData(c.file));
    // Stops with the file's name if the golden text came back empty, which is easier to read than
    // a whole deck shown as one difference.
    ASSERT_FALSE(golden.empty()) << c.file;
    // Firefly on Windows: CR LF; GAMESS (US): LF with the last line of fourteen blanks.
    const StringList lines = SplitLines(golden);
    const std::string expected = c.program == DeckProgram::Firefly ? DeckText(lines, "\r\n") : golden;
    EXPECT_EQ(d.File(), expected);
}

// GoogleTest accepts only letters, digits and underscores in parameter names, and the case names
// hold blanks and commas, so the index is used. Inserting a case in the middle of the table
// therefore renames the ones after it.
INSTANTIATE_TEST_SUITE_P(Decks, GoldenDeck, ::testing::ValuesIn(kGolden),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- the groups' cases ---------------------------------------------------------------

struct DeckLineCase {
    // Printed with a failure, since the test's own name carries nothing but the index.
    const char* name;
    DeckProgram program;
    std::function<void(GmsDeck&)> setup;
    // One unbroken stretch. Two groups that are far apart in the deck need two cases with the same
    // setup, as the FULLNR pair below does.
    StringList present;  // consecutive lines of the deck
    StringList absent;   // lines the deck does not hold (a prefix is enough)
};

const std::vector<DeckAtom> kNeon2 = {{"Ne", 0, 0, 0}, {"Ne", 0, 0, 3}};  // 20 electrons: HOMO 10

// Seven atoms, so that IFREEZ may name atoms up to 7.
const std::vector<DeckAtom> kSeven = {{"O", 0, 0, 0},     {"H", 0, 0.96, 0},     {"H", 0.96, 0, 0}, {"O", 3, 0, 0},
                                  {"H", 3, 0.96, 0}, {"H", 3.96, 0, 0}, {"Ne", 6, 0, 0}};

// Puts atom numbers, one per line, into the list of frozen atoms. The deck names coordinates
// instead: atom n becomes 3n-2, 3n-1 and 3n. So 2 gives 4,5,6, 5 gives 13,14,15 and 7 gives
// 19,20,21. Blanks around a number and empty lines are dropped, and a list of nothing but blanks
// leaves IFREEZ out altogether.
void Freeze(GmsDeck& d, StringList lines) {
    d.Model(kSeven);
    d.F().SetChecked(d.F().CheckBox6, true);
    d.F().Memo1.Lines = std::move(lines);
}

// Asks for orbitals around the gap, where minus and plus count beyond HOMO and LUMO. Two neon
// atoms have HOMO 10 and LUMO 11, so "1", "1" covers 10 - 1 = 9 to 11 + 1 = 12, and "2", "2"
// covers 8 to 13. For UHF the same numbers follow once more with a minus sign for the beta
// orbitals.
void DeckOrbitals(GmsDeck& d, const char* scftyp, const char* minus, const char* plus) {
    d.Model(kNeon2);
    d.F().ComboBox3.SelectText(scftyp);
    d.F().ComboBox29.Text = minus;
    d.F().ComboBox30.Text = plus;
}

// Left without its $END because the frozen-atom lines continue the group; the case without frozen
// atoms appends $END on the same line.
const std::string kStatpt = " $STATPT OPTTOL=1.0E-4 NSTEP=100 METHOD=QA HESS=GUESS";
// The indent of a continued orbital list. The text " $ELDENS IEDEN=1 ICORBS(1)=" is 8 + 8 + 11 =
// 27 characters long, so continued numbers stand under the first one.
const std::string k27(27, ' ');

// Most expectations include a neighbouring line or the closing $END, which also pins where a group
// ends or what follows it.
const DeckLineCase kLines[] = {
    {"IFREEZ 2 and 5", DeckProgram::Firefly, [](GmsDeck& d) { Freeze(d, {" 2 ", "", "5"}); },
     {kStatpt, "         IFREEZ(1)=4,5,6,", "                   13,14,15", " $END"}, {}},
    {"IFREEZ 7", DeckProgram::Firefly, [](GmsDeck& d) { Freeze(d, {"7"}); },
     {kStatpt, "         IFREEZ(1)=19,20,21", " $END"}, {}},
    {"IFREEZ of blanks only", DeckProgram::Firefly, [](GmsDeck& d) { Freeze(d, {"  ", ""}); }, {kStatpt + " $END"},
     {"         IFREEZ"}},
    {"orbitals 9 to 12", DeckProgram::Firefly, [](GmsDeck& d) { DeckOrbitals(d, "RHF", "1", "1"); },
     {" $ELDENS IEDEN=1 ICORBS(1)=9, 10, 11, 12 $END", " $ELPOT IEPOT=0 $END", " $CUBE CUBE=.TRUE. MESH=MEDIUM $END"},
     {}},
    {"orbitals 8 to 13", DeckProgram::Firefly, [](GmsDeck& d) { DeckOrbitals(d, "RHF", "2", "2"); },
     {" $ELDENS IEDEN=1 ICORBS(1)=8, 9, 10, 11, 12, ", k27 + "13 $END"}, {}},
    {"UHF orbitals 9 to 12 and their beta twins", DeckProgram::Firefly, [](GmsDeck& d) { DeckOrbitals(d, "UHF", "1", "1"); },
     {" $ELDENS IEDEN=1 ICORBS(1)=9, 10, 11, 12,", k27 + "-9, -10, -11, -12 $END"}, {}},
    {"NGAUSS with N31", DeckProgram::Firefly, [](GmsDeck&) {},
     {" $BASIS GBASIS=N31 NGAUSS=6", "        NDFUNC=1 NFFUNC=0 NPFUNC=0 DIFFSP=.FALSE. DIFFS=.FALSE.", " $END"}, {}},
    {"no NGAUSS with DZV", DeckProgram::Firefly, [](GmsDeck& d) { d.F().ComboBox8.SelectText("DZV"); },
     {" $BASIS GBASIS=DZV", "        NDFUNC=1 NFFUNC=0 NPFUNC=0 DIFFSP=.FALSE. DIFFS=.FALSE."}, {}},
    {"AM1: one $BASIS line, no density groups", DeckProgram::Firefly, [](GmsDeck& d) { d.F().ComboBox8.SelectText("AM1"); },
     {" $BASIS GBASIS=AM1 $END", " $GUESS GUESS=HUCKEL $END", " $DATA"}, {" $ELDENS", " $ELPOT", " $CUBE"}},
    {"DFTTYP with PM3 left out", DeckProgram::Firefly, [](GmsDeck& d) { d.F().ComboBox8.SelectText("PM3"); },
     {"         PLTORB=.TRUE. EXETYP=RUN IREST=0"}, {}},
    {"ECP, TDDFT and MP2 on line 3", DeckProgram::GamessUS,
     [](GmsDeck& d) {
         // The ECP keyword comes from the basis set's name, and the two boxes add TDDFT and MP2.
         // All three land on the line that already carries DFTTYP, in the order the expected text
         // shows.
         d.F().ComboBox8.SelectText("SBKJC");
         d.F().CheckBox9.Checked = d.F().CheckBox10.Checked = true;
     },
     {"         PLTORB=.TRUE. EXETYP=RUN IREST=0 DFTTYP=B3LYP TDDFT=EXCITE MPLEVL=2 ECP=SBKJC", " $END"}, {}},
    {"RUNTYP NMR without DIRSCF", DeckProgram::GamessUS, [](GmsDeck& d) { d.F().ComboBox4.SelectText("NMR"); },
     {" $SCF SHIFT=.FALSE. DAMP=.TRUE. RSTRCT=.FALSE. CONV=1.0E-5 $END"}, {}},
    {"Firefly MCSCF groups and FULLNR", DeckProgram::Firefly,
     [](GmsDeck& d) {
         DeckMcscf(d, "GUGA");
         // Overrides the SOSCF converger that DeckMcscf has just set, so the two lines cannot be
         // swapped.
         d.s.Gamess.Mcscf.McscfOption5 = "FULLNR";
     },
     {"         FSTINT=.TRUE. GENCON=.TRUE.", " $END", " $SYSTEM TIMLIM=600 MEMORY=20000000 KDIAG=0 NOJAC=100 $END",
      " $P2P P2P=.TRUE. DLB=.TRUE. $END"},
     {}},
    {"FULLNR in $MCSCF", DeckProgram::Firefly,
     [](GmsDeck& d) {
         DeckMcscf(d, "GUGA");
         d.s.Gamess.Mcscf.McscfOption5 = "FULLNR";
     },
     {" $MCSCF CISTEP=GUGA FULLNR=.TRUE. FCORE=.FALSE. MAXIT=100 LINSER=.TRUE.",
      "        ACURCY=1.0E-5 ENGTOL=1.0E-10 CANONC=.TRUE.", " $END"},
     {}},
    {"symmetric localisation", DeckProgram::Firefly,
     [](GmsDeck& d) {
         // A localisation method combined with a point group is what brings in the $LOCAL line;
         // the expected run also fixes its place directly before $SYSTEM.
         d.F().ComboBox13.SelectText("BOYS");
         d.F().ComboBox27.SelectText("CS");
     },
     {" $LOCAL SYMLOC=.TRUE. $END", " $SYSTEM TIMLIM=600 MEMORY=20000000 $END"}, {}},
    {"solvent", DeckProgram::Firefly, [](GmsDeck& d) { d.F().ComboBox32.SelectText("H2O"); },
     {" $PCM SOLVNT=H2O $END", " $SYSTEM TIMLIM=600 MEMORY=20000000 $END"}, {}},
    {"Z-matrix wins over SIMOMM", DeckProgram::GamessUS,
     [](GmsDeck& d) {
         // Both kinds of input are complete here: a ready Z-matrix, and SIMOMM with its MM3 lines
         // and atom list. COORD=ZMT in the result therefore shows precedence and not a lack of
         // SIMOMM data.
         d.s.Gamess.ZMatrixInputReady = true;
         d.s.Gamess.ZMatrixText = "3";
         d.F().CheckBox11.Checked = true;
         d.s.Gamess.MakeMM3Input = [](Session& s) { s.Gamess.SimommLines = {"     3  *** water ***"}; };
         d.s.Mol.SimommMMAtomList = {"1"};
     },
     {"         COORD=ZMT NZVAR=3 MAXIT=100 NPRINT=7 NOSYM=0"}, {}},
    {"the carbon atom line", DeckProgram::Firefly, [](GmsDeck& d) { d.Model({{"C", 0, 1.5, -0.25}}); },
     {"C1  0", "  C   6.0   0.000   1.500  -0.250", " $END"}, {}},
    {"TD: the group, 0 and the empty line", DeckProgram::Firefly,
     [](GmsDeck& d) {
         d.F().ComboBox27.SelectText("TD");
         // An axis of 2 is selected, yet the expected group line reads "TD  0": the number is not
         // carried over for this group. The DND case below keeps its 3.
         d.F().ComboBox28.SelectText("2");
     },
     {"TD  0", "   ", "  O   8.0   0.000   0.000   0.117"}, {}},
    {"DND 3", DeckProgram::Firefly,
     [](GmsDeck& d) {
         d.F().ComboBox27.SelectText("DND");
         d.F().ComboBox28.SelectText("3");
     },
     {"DND  3", "   "}, {}},
    {"the last 60 characters of a 75-character path", DeckProgram::Firefly,
     [](GmsDeck& d) { d.s.Load.CurrentFileName = "/abcdefghijklm/" + std::string(54, 'x') + "/w.pdb"; },
     {" $DATA", "*** " + std::string(54, 'x') + "/w.pdb ***"}, {}},
    {"long before stationary coordinates", DeckProgram::Firefly,
     [](GmsDeck& d) {
         Molecule& m = d.s.Mol;
         // Both side sets are marked as present and have three entries, one per atom, so either
         // would fit the model. The long set must win and is written with ten decimals instead of
         // three.
         m.LongCoordsValid = m.HasStationaryPoint = true;
         m.LongX = {0.1, 0.2, 0.3};
         m.LongY = {1, 2, 3};
         m.LongZ = {-1, -2, -3};
         // Values that occur nowhere else, so a deck built from the stationary coordinates would
         // be recognised at once.
         m.StationaryX = m.StationaryY = m.StationaryZ = {9, 9, 9};
     },
     {"  O   8.0   0.1000000000   1.0000000000  -1.0000000000",
      "  H   1.0   0.2000000000   2.0000000000  -2.0000000000"},
     {}},
    {"a side set of another molecule is not used", DeckProgram::Firefly,
     [](GmsDeck& d) {
         Molecule& m = d.s.Mol;
         m.HasStationaryPoint = true;
         // Two entries for a model of three atoms. The length does not match, so the model's own
         // coordinates are written, 0.1173 as 0.117.
         m.StationaryX = m.StationaryY = m.StationaryZ = {9, 9};
     },
     {"  O   8.0   0.000   0.000   0.117"}, {}},
    {"DFTB 3ob with FMO 5.5", DeckProgram::GamessUS,
     [](GmsDeck& d) {
         d.F().UserSelect(d.F().ComboBox35, 1);
     },
     {" $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX= 4.00", "   PARAM=3OB-3-1",
      " $END", " $GUESS GUESS=HUCKEL $END"},
     {" $DFTBSK"}},
    {"DFTB with FMO 4.1", DeckProgram::GamessUS,
     [](GmsDeck& d) {
         // The version decides how the parameters are named in the deck: with 4.1 there is neither
         // a PARAM line nor a $DFTBSK group, while the FMO 5.3 test further down expects a list of
         // files.
         d.s.Set.FMOVersion = "4.1";
         d.F().UserSelect(d.F().ComboBox35, 2);
     },
     {" $DFTB", "   SCC=.TRUE. DFTB3=.FALSE. DAMPXH=.TRUE. DAMPEX= 4.00", " $END", " $GUESS GUESS=HUCKEL $END"},
     {"   PARAM", " $DFTBSK"}},
    {"MOREAD with its orbital count", DeckProgram::Firefly,
     [](GmsDeck& d) {
         // The orbital count and the group's lines are supplied together as if orbitals had been
         // read earlier; the count comes back as NORB=60.
         d.s.Gamess.VecGroupNorb = "60";
         d.s.Gamess.VecGroupLines = {" $VEC   ", " 1  1 1.0", " $END   "};
         d.F().ComboBox14.SelectText("MOREAD");
     },
     {" $GUESS GUESS=MOREAD NORB=60 NORDER=0 PURIFY=.FALSE. $END"}, {}},
};

class DeckLines : public ::testing::TestWithParam<DeckLineCase> {};

TEST_P(DeckLines, HoldsTheGroupsOfTheCase) {
    const DeckLineCase& c = GetParam();
    GmsDeck d(c.program);
    c.setup(d);
    const StringList lines = d.Lines();
    EXPECT_TRUE(DeckHasRun(lines, c.present)) << c.name << "\n" << JoinLines(lines, "\n");
    // Searching backwards from position 0 can match only at the start of a line, so a result of 0
    // means the line begins with the unwanted text. That way " $CUBE" rules the group out whatever
    // options follow it.
    for (const std::string& a : c.absent)
        for (const std::string& l : lines) EXPECT_NE(l.rfind(a, 0), 0u) << c.name << ": " << l;
}

INSTANTIATE_TEST_SUITE_P(Groups, DeckLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Water has three atoms but two elements, so 2 x 2 = 4 file lines are expected, in the order in
// which the elements first occur. O-H and H-O are separate entries because each ordered pair has a
// file of its own.
TEST(GamessDeck, DftbWithFmo53ListsEveryOrderedPairOfElements) {
    GmsDeck d(DeckProgram::GamessUS, kDeckWater, [](GmsDeck& x) {
        x.s.Set.FMOVersion = "5.3";
        x.s.Set.Linux = true;
        x.s.Set.DFTBpath1 = "/opt/dftb/3ob-3-1";
    });
    d.F().UserSelect(d.F().ComboBox35, 1);
    const StringList lines = d.Lines();
    EXPECT_TRUE(DeckHasRun(lines, {"   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX= 4.00", " $END", " $DFTBSK",
                               "   O O /opt/dftb/3ob-3-1/O-O.skf", "   O H /opt/dftb/3ob-3-1/O-H.skf",
                               "   H O /opt/dftb/3ob-3-1/H-O.skf", "   H H /opt/dftb/3ob-3-1/H-H.skf", " $END"}))
        << JoinLines(lines, "\n");
    // The folder that was used is also kept in the state, and it must be the one set through the
    // hook.
    EXPECT_EQ(d.s.Gamess.DFTBParamFolder, "/opt/dftb/3ob-3-1");
}

TEST(GamessDeck, DummyAndUnknownAtoms) {
    GmsDeck d(DeckProgram::Firefly, {{"O", 0, 0, 0}, {"Du", 1, 1, 1}, {"X", 2, 2, 2}});
    d.F().SetChecked(d.F().CheckBox8, false);  // no orbital list: the counts would log the atoms too
    // Remembers the log's length, so the comparison sees only what the composition adds and not
    // what opening the dialog logged.
    const size_t mark = d.s.log.Count();
    const StringList job = d.Lines();
    EXPECT_EQ(d.s.log.Since(mark), (std::vector<std::string>{"*** Unrecognizable atom name [Du] was found! ***",
                                                             "Du is a dummy atom and is NOT included in the input.",
                                                             "*** Unrecognizable atom name [X] was found! ***"}));
    // In a job deck the two names are treated differently: "Du" is dropped with a note, while "X"
    // stays as a centre of nuclear charge 0.0.
    EXPECT_TRUE(DeckHasRun(job, {"  O   8.0   0.000   0.000   0.000", "  X   0.0   2.000   2.000   2.000", " $END"}));

    // Saved under a name: both left out, no dummy-atom note.
    const size_t mark2 = d.s.log.Count();
    const StringList saved = d.Lines(DeckMode::SaveAs);
    EXPECT_EQ(d.s.log.Since(mark2), (std::vector<std::string>{"*** Unrecognizable atom name [Du] was found! ***",
                                                              "*** Unrecognizable atom name [X] was found! ***"}));
    // $END directly after the oxygen proves that neither of the other two atoms was written.
    EXPECT_TRUE(DeckHasRun(saved, {"  O   8.0   0.000   0.000   0.000", " $END"}));
}

// A four-site water of a deuterated model: its extra point left out of $DATA
// and its deuterium written as H, each said in one line, in every mode.
TEST(GamessDeck, VirtualSitesLeftOutAndDeuteriumWrittenAsHydrogen) {
    // The fixture is rebuilt inside the loop, so each mode starts from the same model and an
    // unused dialog.
    for (const DeckMode mode : {DeckMode::Job, DeckMode::Preview, DeckMode::SaveAs}) {
        GmsDeck d(DeckProgram::GamessUS, {{"O", 0, 0, 0}, {"D", 0.757, 0.586, 0}, {"D", -0.757, 0.586, 0},
                                          {"EP", 0, 0.15, 0}});
        d.F().SetChecked(d.F().CheckBox8, false);
        const size_t mark = d.s.log.Count();
        const StringList job = d.Lines(mode);
        EXPECT_EQ(d.s.log.Since(mark),
                  (std::vector<std::string>{
                      "1 virtual site (extra points of waters, lone pairs, Drude particles) left out of $DATA.",
                      "2 deuterium atoms written as H in $DATA (nuclear charge 1)."}));
        EXPECT_TRUE(DeckHasRun(job, {"  O   8.0   0.000   0.000   0.000", "  H   1.0   0.757   0.586   0.000",
                                     "  H   1.0  -0.757   0.586   0.000", " $END"}))
            << JoinLines(job, "\n");
    }
}

TEST(GamessDeck, ANumberThatIsNotOneStopsBeforeTheFileIsWritten) {
    GmsDeck d;
    // The first entry is valid, so the failure arises partway through the list. The exception
    // reaches the caller, and no file may exist afterwards.
    Freeze(d, {"2", "two"});
    EXPECT_THROW(MakeGamessInput(d.s), std::runtime_error);
    EXPECT_FALSE(FileExists(GamessDeckPath(d.s)));
}

TEST(GamessDeck, RunTypeFlags) {
    struct Row {
        const char* runtyp;
        bool optimize, energy, hessian, irc;
    };
    const Row rows[] = {{"OPTIMIZE", 1, 0, 0, 0}, {"SADPOINT", 1, 0, 0, 0}, {"ENERGY", 0, 1, 0, 0},
                        {"HESSIAN", 0, 0, 1, 0},  {"RAMAN", 0, 0, 1, 0},    {"IRC", 0, 0, 0, 1}};
    for (const Row& r : rows) {
        // A fresh state per row is needed because an unrecognised run type leaves the flags alone;
        // with a shared state an earlier row could satisfy a later one.
        GamessState g;
        SetRunTypeFlags(g, r.runtyp, "CHECK");
        EXPECT_EQ(g.RunTypeOptimize, r.optimize) << r.runtyp;
        EXPECT_EQ(g.RunTypeEnergy, r.energy) << r.runtyp;
        EXPECT_EQ(g.RunTypeHessian, r.hessian) << r.runtyp;
        EXPECT_EQ(g.RunTypeIRC, r.irc) << r.runtyp;
        // Anything meant only as a check, here "CHECK", must leave the run flag off.
        EXPECT_FALSE(g.ExeTypeRun);
    }
    GamessState g;
    SetRunTypeFlags(g, "IRC", "RUN");
    SetRunTypeFlags(g, "RSURFACE", "RUN");  // unknown: the flags stay
    EXPECT_TRUE(g.RunTypeIRC);
    EXPECT_TRUE(g.ExeTypeRun);
}

// ---- the file -----------------------------------------------------------------------------

TEST(GamessDeck, LineEndsByProgramAndPlatform) {
    // CR LF is expected for Firefly on Windows and for a Firefly .exe in the Linux mode. The Mac
    // mode gives LF even with an .exe name, and GAMESS (US) gives LF whatever the executable
    // setting says.
    struct Row {
        const char* name;
        DeckProgram program;
        bool linux, mac;
        const char* exe;
        const char* eol;
    };
    const Row rows[] = {
        {"Firefly on Windows", DeckProgram::Firefly, false, false, "firefly.exe", "\r\n"},
        {"Firefly .exe in the Linux-Wine mode", DeckProgram::Firefly, true, false, "firefly.exe", "\r\n"},
        {"native Firefly in the Linux-Wine mode", DeckProgram::Firefly, true, false, "firefly", "\n"},
        {"Firefly in the Mac mode", DeckProgram::Firefly, false, true, "firefly.exe", "\n"},
        {"GAMESS (US)", DeckProgram::GamessUS, false, false, "firefly.exe", "\n"},
    };
    for (const Row& r : rows) {
        // The platform flags and the executable's name are set through the hook, so the dialog
        // already opens under the row's conditions.
        GmsDeck d(r.program, kDeckWater, [&](GmsDeck& x) {
            x.s.Set.Linux = r.linux;
            x.s.Set.WineskinApp = r.mac;
            x.s.Set.GamessExeName = r.exe;
        });
        ASSERT_TRUE(MakeGamessInput(d.s)) << r.name;
        const std::string file = d.File();
        StringList lines = d.Lines();
        // The line of fourteen blanks is added when the GAMESS (US) file is written and is not
        // part of the composed list, so it has to be appended before comparing.
        if (r.program == DeckProgram::GamessUS) lines.push_back(std::string(14, ' '));
        EXPECT_EQ(file, DeckText(lines, r.eol)) << r.name;
        EXPECT_EQ(fs::path(GamessDeckPath(d.s)).filename(), r.program == DeckProgram::Firefly ? "INPUT" : "Vexil.inp");
    }
}

TEST(GamessDeck, AFolderThatCannotBeWrittenLeavesNoDeckAndSaysWhere) {
    GmsDeck d;
    // A missing folder is made; one that cannot be made (a file stands in its
    // way) leaves nothing written.
    fs::remove_all(d.dir.path() / "ff");
    ASSERT_TRUE(WriteWholeFileAtomic(d.dir.path() / "ff", "x"));
    EXPECT_FALSE(MakeGamessInput(d.s));
    ASSERT_EQ(d.s.scripted().messages.size(), 1u);
    // The message must name the full path of the deck, so that the user can see which folder is at
    // fault.
    EXPECT_NE(d.s.scripted().messages[0].find(GamessDeckPath(d.s)), std::string::npos);
    // The file standing in the way must still hold its own text: the failed attempt may not
    // replace it.
    EXPECT_EQ(vxtest::ReadAll(d.dir.path() / "ff"), "x");
    EXPECT_TRUE(d.s.Gamess.Form12);  // the dialog stays
}

TEST(GamessDeck, TheMissingGroupsAreReportedAndTheDeckIsStillWritten) {
    GmsDeck d;
    // An IRC run needs a Hessian and MOREAD needs orbitals. Neither is supplied, so two warnings
    // are expected, $HESS before $VEC, and both are only warnings.
    d.F().ComboBox4.SelectText("IRC");
    d.F().ComboBox14.SelectText("MOREAD");
    ASSERT_TRUE(MakeGamessInput(d.s));
    EXPECT_EQ(d.s.scripted().messages, (std::vector<std::string>{"Warning: $HESS group data is required, but no data.",
                                                                 "Warning: $VEC group data is required, but no data."}));
    EXPECT_NE(d.File().find(" $IRC PACE=GS2 SADDLE=.TRUE. FORWRD=.FALSE. NPOINT=5 STRIDE=0.30 $END"), std::string::npos);
}

TEST(GamessDeck, SimommWithoutTheTinkerInputsWritesNoDeck) {
    GmsDeck d(DeckProgram::GamessUS);
    d.F().CheckBox11.Checked = true;
    // The atom list alone is not enough: no MakeMM3Input function has been set, so the composition
    // stops with one message and without a file.
    d.s.Mol.SimommMMAtomList = {"1,2"};
    EXPECT_FALSE(MakeGamessInput(d.s));
    EXPECT_EQ(d.s.scripted().messages.size(), 1u);
    EXPECT_FALSE(FileExists(GamessDeckPath(d.s)));

    // With them: the SIMOMM groups in place of $DATA.
    d.s.Gamess.MakeMM3Input = [](Session& s) { s.Gamess.SimommLines = {"     3  *** water ***"}; };
    // Each entry becomes one line of IQMATM. The second starts after twelve blanks, the length of
    // "  IQMATM(1)=", so it stands under the first entry's numbers.
    d.s.Mol.SimommMMAtomList = {"1,2", "3"};
    const StringList lines = d.Lines();
    EXPECT_TRUE(DeckHasRun(lines, {"         COORD=TINKER NZVAR=3 MAXIT=100 NPRINT=7 NOSYM=0"}));
    EXPECT_TRUE(DeckHasRun(lines, {" $ZMAT DLC=.TRUE. AUTO=.TRUE. $END", " $TINXYZ", "     3  *** water ***", " $END",
                               " $LINK SIMOMM=.TRUE.", "  IQMATM(1)=1,2", "            3", " $END", " $TINKEY",
                               "parameters " + d.s.Set.WinGamessBase + "/params/mm3.prm", " $END"}))
        << JoinLines(lines, "\n");
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l == " $DATA"; }));
}

// ---- Save As ---------------------------------------------------------------------------------

TEST(GamessDeck, SaveAsWritesItsOwnVariantOfTheDeck) {
    GmsDeck d(DeckProgram::GamessUS);
    DeckMcscf(d, "ALDET");
    d.F().ComboBox4.SelectText("IRC");
    d.s.Gamess.HessGroupLines = {" $HESS", "ENERGY IS -1.0", " $END"};
    d.F().Edit7.Text = "job";
    // This folder and the base name from Edit7 together make the name the dialog proposes.
    d.s.Set.Gamess = d.dir.str();
    const std::string path = (d.dir.path() / "job.inp").string();
    d.s.scripted().fileNames = {path};
    // The flag is off although IRC is chosen in the dialog. The $IRC line expected below must
    // therefore come from the chosen run type, and the flag must still be off at the end.
    d.s.Gamess.RunTypeIRC = false;
    ASSERT_TRUE(SaveAsGamessInput(d.s));
    EXPECT_EQ(d.s.scripted().dialogs.back(), "Save As GAMESS input file|" + InFolder(d.dir.str(), "job"));
    const StringList lines = SplitLines(vxtest::ReadAll(path));
    EXPECT_EQ(lines.front(), "!*** GAMESS(US) INPUT generated by Vexil 25.1.2.64 ***");
    EXPECT_TRUE(DeckHasRun(lines, {" $IRC PACE=GS2 SADDLE=.TRUE. FORWRD=.FALSE. NPOINT=5 STRIDE=0.30 $END"}));
    EXPECT_TRUE(DeckHasRun(lines, {" $DET NCORE=3 NACT=4 NELS=4 NSTATE=1 IROOT=1", "      WSTATE(1)=1.0 $END"}));
    // The Hessian lines are copied as supplied, and the fourteen-blank line that ends a GAMESS
    // (US) file follows them here as well.
    EXPECT_TRUE(DeckHasRun(lines, {" $HESS", "ENERGY IS -1.0", " $END", std::string(14, ' ')}));
    EXPECT_FALSE(d.s.Gamess.RunTypeIRC);  // the flags stay as they were
    EXPECT_TRUE(d.s.Load.DialogFolderReset);
    EXPECT_EQ(d.s.Set.Gamess, d.dir.str());
    EXPECT_EQ(vxtest::ReadAll(path).find('\r'), std::string::npos);
}

TEST(GamessDeck, SaveAsFireflyIsCrLfEvenInTheMacMode) {
    GmsDeck d(DeckProgram::Firefly, kDeckWater, [](GmsDeck& x) { x.s.Set.WineskinApp = true; });
    const std::string path = (d.dir.path() / "water.inp").string();
    d.s.scripted().fileNames = {path};
    ASSERT_TRUE(SaveAsGamessInput(d.s));
    // The same session then writes a job deck, which must get LF ends. The platform thus affects
    // the job file and not the one saved under a name.
    EXPECT_EQ(vxtest::ReadAll(path), DeckText(d.Lines(DeckMode::SaveAs), "\r\n"));
    ASSERT_TRUE(MakeGamessInput(d.s));
    EXPECT_EQ(d.File(), DeckText(d.Lines(), "\n"));
}

TEST(GamessDeck, SaveAsOverAFileAskedAndDeclinedLeavesItAlone) {
    GmsDeck d;
    const fs::path path = d.dir.path() / "job.inp";
    vxtest::WriteText(path, "mine\n");
    d.s.Set.Gamess = "/somewhere/else";
    d.s.scripted().fileNames = {path.string()};
    // Declining must change neither the file nor the remembered folder, but the dialog folder is
    // still marked for reset.
    d.s.scripted().answers = {Answer::No};
    EXPECT_FALSE(SaveAsGamessInput(d.s));
    EXPECT_EQ(d.s.scripted().questions, std::vector<std::string>{"job.inp already exists. Overwrite?"});
    EXPECT_EQ(vxtest::ReadAll(path), "mine\n");
    EXPECT_EQ(d.s.Set.Gamess, "/somewhere/else");
    EXPECT_TRUE(d.s.Load.DialogFolderReset);

    // "Yes" replaces it.
    d.s.scripted().fileNames = {path.string()};
    d.s.scripted().answers = {Answer::Yes};
    EXPECT_TRUE(SaveAsGamessInput(d.s));
    EXPECT_EQ(SplitLines(vxtest::ReadAll(path)).front(), "!*** Firefly INPUT generated by Vexil 25.1.2.64 ***");
}

TEST(GamessDeck, SaveAsButtonWantsABaseName) {
    GmsDeck d;
    // Blanks alone count as no name; the message comes before any file dialog is opened.
    d.F().Edit7.Text = "   ";
    d.F().Click(d.F().Button8);
    EXPECT_EQ(d.s.scripted().messages, std::vector<std::string>{"Please specify the base file name."});
    EXPECT_TRUE(d.s.scripted().dialogs.empty());
}

// ---- the preview ------------------------------------------------------------------------------

TEST(GamessDeck, PreviewTextIsTheDeckOfLaterCompositions) {
    GmsDeck d;
    d.F().RefuseExecute("");  // as with the program's executable present
    d.F().Edit7.Text = "water";
    d.F().Click(d.F().Button6);
    ASSERT_TRUE(d.s.Gamess.Form57);
    GamessPreviewForm& p = *d.s.Gamess.Form57;
    EXPECT_EQ(d.s.recorded().FormsShown(), std::vector<std::string>{"Form57"});
    // A copy, so that later compositions, which may replace the state's lines, can be compared
    // with the text first previewed.
    const StringList composed = d.s.Gamess.GamessInputLines;
    EXPECT_EQ(p.Memo1.Lines, composed);
    EXPECT_EQ(p.Edit1.Text, "water");
    EXPECT_FALSE(p.Button1.Enabled);
    EXPECT_FALSE(d.F().Button6.Enabled);
    EXPECT_FALSE(d.F().Button1.Enabled);

    // An option changed after the preview: the previewed deck is written.
    d.F().ComboBox4.SelectText("ENERGY");
    // The text and the flags now have different sources: the file holds the previewed deck, while
    // the energy flag follows the option just changed in the dialog.
    ASSERT_TRUE(MakeGamessInput(d.s));
    EXPECT_EQ(d.File(), DeckText(composed, "\r\n"));
    EXPECT_TRUE(d.s.Gamess.RunTypeEnergy);

    // An edit not applied keeps "Execute Calculation" off; "Apply" makes it the deck.
    StringList edited = composed;
    edited.push_back(" $FORCE METHOD=SEMINUM $END");
    p.Memo1Change(edited);
    p.Edit1Change("water2");
    EXPECT_FALSE(d.F().Button1.Enabled);
    EXPECT_TRUE(p.Button1.Enabled);
    // Applying does three things at once: the edited lines become the deck, the name goes to the
    // dialog and the state, and execution is allowed again.
    p.Button1Click();
    EXPECT_TRUE(d.F().Button1.Enabled);
    EXPECT_EQ(d.F().Edit7.Text, "water2");
    EXPECT_EQ(d.s.Gamess.GamessJobBaseName, "water2");
    ASSERT_TRUE(MakeGamessInput(d.s));
    EXPECT_EQ(d.File(), DeckText(edited, "\r\n"));

    // An empty text applied: the next composition composes afresh.
    p.Memo1Change({});
    p.Button1Click();
    ASSERT_TRUE(MakeGamessInput(d.s));
    EXPECT_NE(d.File().find("RUNTYP=ENERGY"), std::string::npos);

    // Closing gives the buttons back; closing the dialog frees the preview.
    p.Button2Click();
    EXPECT_TRUE(d.F().Button6.Enabled);
    ReleaseGamessOptions(d.s);
    EXPECT_FALSE(d.s.Gamess.Form57);
}

TEST(GamessDeck, PreviewKeepsAMissingExecutableOff) {
    GmsDeck d;
    ASSERT_FALSE(d.F().Button1.Enabled);  // no executable in the program folder
    d.F().Click(d.F().Button6);
    ASSERT_TRUE(d.s.Gamess.Form57);
    // An edit, Apply and closing the window would each be an occasion to switch execution on.
    // Without an executable the button must stay off through all of them.
    d.s.Gamess.Form57->Memo1Change({"x"});
    d.s.Gamess.Form57->Button1Click();
    EXPECT_FALSE(d.F().Button1.Enabled);
    d.s.Gamess.Form57->Button2Click();
    EXPECT_FALSE(d.F().Button1.Enabled);
}

}  // namespace
