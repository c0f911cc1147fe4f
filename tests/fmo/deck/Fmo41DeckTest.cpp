// The FMO 4.1 deck: the groups from $CONTRL to $FMOBND as line tables over
// the panel's options and the fragment state, and whole runs of "Make FMO
// Input" on the 4.1 panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/deck/Fmo41InputWriter.h"
#include "fmo/basis/FmoDataShells.h"
#include "fmo/basis/FmoElementShells.h"
#include "fmo/deck/FmoInputParser.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "io/LoadDispatch.h"

using namespace vx;

namespace {

// A 4.1 panel on two waters, two fragments of layer 1, the panel's start
// options (64 MB, one core, one node).
struct Deck41 : vxtest::PanelSession {
    // Set by the constructor from Open; the helpers below and the cases' option functions
    // dereference it.
    FmoPanelForm* f = nullptr;
    // A given list replaces the symbols but keeps the two waters' bonds, so it needs six entries
    // to fit the fragments of atoms 1 to 3 and 4 to 6.
    explicit Deck41(std::vector<std::string> elements = {}) {
        auto [e, b] = vxtest::Waters(2);
        if (!elements.empty()) e = std::move(elements);
        f = Open(e, b, "Form140");
        // Edit1 is the memory in MB, Edit6 the number of nodes and Edit7 the number of cores. They
        // are text, as a user would type them, and Rows parses them.
        f->Edit1.Text = "64", f->Edit6.Text = "1", f->Edit7.Text = "1";
        // The fragment state and its packed text are filled by hand, without running the fragment
        // definition. The two must describe the same thing: in the INDAT lines a fragment's atoms
        // end with a 0.
        Fragments({{"1", "2", "3"}, {"4", "5", "6"}}, {1, 1});
        s.Fmo.FMO_ChargeLines = {"  0,  0"};
        s.Fmo.FMO_FragNameLines = {"     HOH01,     HOH02"};
        s.Fmo.FMO_LayerLines = {"  1,  2"};
        s.Fmo.FMO_IndatLines = {"      1      2      3      0", "      4      5      6      0"};
    }
    // Keeps the session's and the panel's fragment counts equal. It leaves the packed charge,
    // name, layer and INDAT lines alone, so a case that checks those must set them too.
    void Fragments(std::vector<StringList> members, std::vector<int> layers) {
        // The size has to be taken before the next line moves the list away.
        s.Fmo.NumFrag = f->FragCount = int(members.size());
        s.Fmo.FMO_Frag = std::move(members);
        s.Fmo.FMO_FragLayer = std::move(layers);
    }
    // Puts fragment 1 in the low layer and fragment 2 in the high one, so it fits a model of two
    // fragments. The layer line from the constructor, "  1,  2", already agrees.
    void TwoLayers() {
        s.Fmo.FMO_FragLayer = {1, 2};
        s.Fmo.FMOHighLayerUsed = true;
    }
    // The rows of the 4.1 table up to `last` (inclusive), as the writer runs them.
    StringList Rows(int last) {
        std::string why;
        // Resources and derived values are read afresh from the panel on each call, and the run
        // starts with no deck lines. A test can therefore change an option and call Rows again on
        // the same object.
        const auto r = ReadFmoResources(*f, why);
        EXPECT_TRUE(r) << why;
        FmoDeckRun run{s, *f, DeriveFmoValues(*f, s, *r), {}};
        // A row needs its condition to hold and a composer to call; the other rows add nothing
        // here. Rows up to 16 end before $DATA, 17 adds it, 18 the coordinates and 19 the water
        // fragments.
        for (const FmoGroupRow& row : FmoGroupRows41())
            if (row.Order <= last && row.When(run) && row.Compose) row.Compose(run);
        return run.DeckLines;
    }
};

using Deck41Set = std::function<void(Deck41&)>;
// Compares whole lines, indentation and trailing blanks included, because GAMESS input is laid out
// by column.
bool Deck41Has(const StringList& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// Meant for absence: a prefix catches a group whatever options follow it. A trailing blank narrows
// it, so " $PCM " does not match " $PCMITR".
bool HasPrefix(const StringList& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

// Each case: options set, then lines that must be in rows 1-16 and prefixes that must not.
struct Deck41Case {
    const char* what;
    // May be empty, which leaves the start options as they are.
    Deck41Set set;
    StringList present;
    StringList absent = {};
};

void Deck41CheckAll(const std::vector<Deck41Case>& cases) {
    for (const Deck41Case& c : cases) {
        // A new panel for each case, so no option carries over into the next one.
        Deck41 d;
        if (c.set) c.set(d);
        const StringList lines = d.Rows(16);
        for (const std::string& l : c.present) EXPECT_TRUE(Deck41Has(lines, l)) << c.what << ": " << l;
        for (const std::string& l : c.absent) EXPECT_FALSE(HasPrefix(lines, l)) << c.what << ": " << l;
    }
}

// The returned function keeps the two pointers, not copies of the text, so pass string literals.
Deck41Set Deck41Memory(const char* mb, const char* cores = "1") {
    return [=](Deck41& d) { d.f->Edit1.Text = mb, d.f->Edit7.Text = cores; };
}

}  // namespace

TEST(Fmo41Deck, ControlGroups) {
    Deck41CheckAll({
        {"start options",
         {},
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=50 $END", " $SYSTEM MWORDS=7 $END",
          " $GDDI NGROUP=1 $END", " $SCF DIRSCF=.TRUE. NPUNCH=0 $END", "!*** NumCPU : 1  MemPerNode : 64MB"},
         {" $STATPT", " $INTGRL", " $OPTFMO", " $DFT", " $PCM", " $PCMITR"}},
        {"MWORDS 19", Deck41Memory("168.9"), {" $SYSTEM MWORDS=19 $END", " $SCF DIRSCF=.TRUE. NPUNCH=0 $END"},
         {" $INTGRL", "    NAODIR"}},
        {"MWORDS 20", Deck41Memory("177.8"),
         {" $SYSTEM MWORDS=20 $END", " $INTGRL NINTIC=-1000000 $END", " $SCF DIRSCF=.FALSE. NPUNCH=0 $END",
          "    NAODIR=210"}},
        {"MWORDS 21", Deck41Memory("186.7"), {" $INTGRL NINTIC=-1000000 $END"}},
        {"MWORDS 22", Deck41Memory("195.6"), {" $INTGRL NINTIC=-2000000 $END"}},
        {"4000 MB on 2 cores", Deck41Memory("4000", "2"),
         {" $SYSTEM MWORDS=225 $END", " $INTGRL NINTIC=-205000000 $END", "!*** NumCPU : 2  MemPerNode : 4000MB"}},
        {"robust SCF, small memory",
         [](Deck41& d) {
             // At the start memory of 64 MB the SCF stays direct, and with box 14 on as well the
             // line carries DIRTHR and CONV. The indented MAXIT=50 belongs to a later group and
             // stands beside the MAXIT=80 of $CONTRL.
             d.f->CheckBox11.Checked = d.f->CheckBox12.Checked = d.f->CheckBox14.Checked = d.f->CheckBox15.Checked =
                 true;
         },
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=80 $END",
          " $SCF DIRSCF=.TRUE. NPUNCH=0 SWDIIS=1E-3 DIRTHR=1E-9 CONV=3E-8 $END", "    MAXIT=50",
          "    NCVSCF=2 MCONV(2)=785", "    MCONV(4)=785"}},
        {"robust SCF, large memory",
         [](Deck41& d) {
             // 400 MB is 45 MWORDS, well past 20, so the integrals are stored. Box 14 stays off
             // here; the expected line ends after SWDIIS, and both MCONV values are 17 instead of
             // 785.
             d.f->Edit1.Text = "400";
             d.f->CheckBox11.Checked = d.f->CheckBox12.Checked = d.f->CheckBox15.Checked = true;
         },
         {" $SCF DIRSCF=.FALSE. NPUNCH=0 SWDIIS=1E-3 $END", "    NCVSCF=2 MCONV(2)=17", "    MCONV(4)=17"}},
        {"ISPHER with iron", [](Deck41& d) { d.s.Mol.AtomElement[0] = "Fe"; },
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=1 MAXIT=50 $END"}},
        {"ISPHER from the unused high-layer box", [](Deck41& d) { d.f->ComboBox14.Select(3); },
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=1 MAXIT=50 $END"}},
        {"AFO splits $CONTRL", [](Deck41& d) { d.f->RadioGroup5.ItemIndex = 1; },
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 LOCAL=RUEDNBRG", "         MAXIT=50 $END"}},
        {"OPTIMIZE with the standard optimizer accepted",
         [](Deck41& d) { d.f->ComboBox3.Select(2), d.f->RadioGroup3.ItemIndex = 2; },
         {" $CONTRL RUNTYP=OPTIMIZE NPRINT=-5 ISPHER=-1 MAXIT=50 $END", " $STATPT NSTEP=200 $END"},
         {" $OPTFMO"}},
        {"OPTIMIZE with the standard optimizer refused",
         [](Deck41& d) { d.f->ComboBox3.Select(2), d.f->RadioGroup3.ItemIndex = 2, d.f->StdOptimizerAccepted = false; },
         {" $CONTRL RUNTYP=OPTFMO NPRINT=-5 ISPHER=-1 MAXIT=50 $END", " $OPTFMO METHOD=CG $END"}, {" $STATPT"}},
        {"Simple Hessian Update", [](Deck41& d) { d.f->ComboBox3.Select(2), d.f->RadioGroup3.ItemIndex = 1; },
         {" $OPTFMO METHOD=HSSUPD $END"}},
        {"DFT low layer",
         [](Deck41& d) {
             // ComboBox4 picks DFT for the low layer, ComboBox15 its functional and ComboBox18 the
             // dispersion version: item 2 gives IDCVER=3, item 1 gives 2. The absent prefix " $DFT
             // DC" shows that dispersion joins the grid options on one line and does not open a
             // second group.
             d.f->ComboBox4.Select(1), d.f->ComboBox15.Select(1), d.f->ComboBox18.Select(2);
             d.f->CheckBox13.Checked = d.f->CheckBox13.Enabled = d.f->CheckBox12.Checked = true;
         },
         {" $CONTRL RUNTYP=ENERGY DFTTYP=PBE0 NPRINT=-5 ISPHER=-1 MAXIT=80 $END",
          " $DFT NRAD0=96 NLEB0=302 DC=.TRUE. IDCVER=3 SWOFF=3E-3 $END", "    MAXIT=50"},
         {" $DFT DC"}},
        {"dispersion alone", [](Deck41& d) { d.f->ComboBox18.Select(1); }, {" $DFT DC=.TRUE. IDCVER=2 $END"}},
        {"DFT high layer of two with dispersion",
         [](Deck41& d) {
             // With DFT in the high layer alone, $CONTRL names that layer's functional. Unlike the
             // low-layer case, two $DFT lines are expected, one with the grid and dispersion and
             // one with dispersion alone.
             d.TwoLayers(), d.f->ComboBox13.Select(1), d.f->ComboBox16.Select(2), d.f->ComboBox17.Select(1);
             d.f->ComboBox18.Select(1);
         },
         {" $CONTRL RUNTYP=ENERGY DFTTYP=PW91 NPRINT=-5 ISPHER=-1 MAXIT=50 $END",
          " $DFT SG1=.TRUE. DC=.TRUE. IDCVER=2 $END", " $DFT DC=.TRUE. IDCVER=2 $END"}},
        {"PCM",
         [](Deck41& d) {
             // Moves the solvent options off their start values. The next case leaves them and
             // gets IEF=-10, IFMO=2 and an NPCMIT line in place of IEF=-3, IFMO=1 and none.
             // CheckBox9 switched off brings the $PCMITR line, and the last case shows that it
             // does so without PCM too.
             d.f->CheckBox8.Checked = true, d.f->ComboBox2.Select(1), d.f->ComboBox10.Select(0);
             d.f->CheckBox9.Checked = false;
         },
         {" $PCM SOLVNT=WATER IEF=-3 ICOMP=2 ICAV=1 IDISP=1 IFMO=1 $END", " $PCMCAV RADII=SUAHF $END",
          " $TESCAV NTSALL=60 $END", " $PCMITR IMUL=0 RCUT1=9999 RCUT2=9999 $END"},
         {"    NPCMIT"}},
        {"PCM[1(2)]", [](Deck41& d) { d.f->CheckBox8.Checked = true; },
         {" $PCM SOLVNT=WATER IEF=-10 ICOMP=2 ICAV=1 IDISP=1 IFMO=2 $END", "    NPCMIT=2"}},
        {"multipoles off without PCM", [](Deck41& d) { d.f->CheckBox9.Checked = false; },
         {" $PCMITR IMUL=0 RCUT1=9999 RCUT2=9999 $END"}, {" $PCM "}},
    });
}

// MAXBND is one more than the number of detached bonds, 1 with none and 2 with one. MAXCAO is 5,
// or 9 when a bond detached atom is sulphur or phosphorus as spelled in the element list. INDAT
// text is broken after 56 characters, which is eight numbers of width 7, and each piece is
// indented by ten blanks.
TEST(Fmo41Deck, FmoprpAndFmo) {
    Deck41CheckAll({
        {"start options",
         {},
         {" $FMOPRP", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    IPIEDA=1", "    NPRINT=9", " $FMO",
          "      MAXCAO=5", "      MAXBND=1", "      NLAYER=1", "      NFRAG=2", "      ICHARG(1)=   0,  0",
          "      FRGNAM(1)=      HOH01,     HOH02", "      INDAT(1)= 0", "                1      2      3      0"},
         {"      NBODY", "      RAFO", "      DFTTYP", "      MPLEVL", "       LAYER"}},
        {"NAODIR by basis", [](Deck41& d) { d.f->Edit1.Text = "400", d.f->ComboBox5.Select(2); }, {"    NAODIR=200"}},
        {"NAODIR 180", [](Deck41& d) { d.f->Edit1.Text = "400", d.f->ComboBox5.Select(3); }, {"    NAODIR=180"}},
        {"one fragment",
         [](Deck41& d) {
             // One fragment with all six atoms. Its INDAT line is set by hand because Fragments
             // does not touch it; "1 -6 0" is the range from 1 to 6. With a single body there is
             // no pair to analyse, so IPIEDA must be missing.
             d.Fragments({{"1", "2", "3", "4", "5", "6"}}, {1});
             d.s.Fmo.FMO_IndatLines = {"      1     -6      0"};
         },
         {"      NBODY=1", "      NFRAG=1"}, {"    IPIEDA", " $FMOBND"}},
        {"three bodies, medium accuracy, 8 nodes",
         [](Deck41& d) {
             // Six fragments of one atom each replace the two waters, enough for three-body terms.
             // The 8 nodes reappear as NGROUP=8 in $GDDI and as the groups of the two later steps
             // in NGRFMO.
             d.f->RadioGroup1.ItemIndex = 1, d.f->ComboBox6.Select(1), d.f->Edit6.Text = "8";
             d.Fragments({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}}, {1, 1, 1, 1, 1, 1});
         },
         {"    NGRFMO(1)=2, 8, 8, 0, 0,   0, 0, 0, 0, 0", "      RESPPC=2.5 RESDIM=3.25 RITRIM(1)=1.25,-1,2",
          "      NBODY=3", " $GDDI NGROUP=8 $END"}},
        {"AFO with a 4.0 bond criterion", [](Deck41& d) { d.f->RadioGroup5.ItemIndex = 1, d.s.Set.BondCriterion = 4.0; },
         {"      RAFO(1)=1, 1.9, 1"}, {" $FMOHYB"}},
        {"small bond model", [](Deck41& d) { d.f->RadioGroup5.ItemIndex = 1, d.f->RadioGroup6.ItemIndex = 1; },
         {"      RAFO(1)=0.1, 1.0, 1"}},
        {"INDAT of 60 and 112 characters",
         [](Deck41& d) { d.s.Fmo.FMO_IndatLines = {std::string(56, 'a') + "bbbb", std::string(112, 'c')}; },
         {"          " + std::string(56, 'a'), "          bbbb", "          " + std::string(56, 'c')}},
        {"two layers, RHF and MP2",
         [](Deck41& d) { d.TwoLayers(), d.f->ComboBox13.Select(2); },
         {"      NLAYER=2", "      MPLEVL(1)=0, 2", "       LAYER(1)=   1,  2",
          "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0,", "              1, 1, 0 ,0, 0,   0, 0, 0, 0, 0"},
         {"      DFTTYP"}},
        {"two layers, DFT in both",
         [](Deck41& d) { d.TwoLayers(), d.f->ComboBox4.Select(1), d.f->ComboBox13.Select(1), d.f->ComboBox16.Select(3); },
         {"      DFTTYP(1)=B3LYP, LCBLYP"}, {"      MPLEVL"}},
        {"one layer MP2", [](Deck41& d) { d.f->ComboBox4.Select(2); }, {"      MPLEVL(1)=2"}},
        {"sulphur BDA",
         [](Deck41& d) { d.s.Mol.AtomElement[2] = "S", d.s.Fmo.FMOBND_List = {"         3         4"}; },
         {"      MAXCAO=9", "      MAXBND=2"}},
        {"lower-case s is no sulphur",
         [](Deck41& d) { d.s.Mol.AtomElement[2] = "s", d.s.Fmo.FMOBND_List = {"         3         4"}; },
         {"      MAXCAO=5"}},
        {"phosphorus BDA",
         [](Deck41& d) { d.s.Mol.AtomElement[2] = "P", d.s.Fmo.FMOBND_List = {"         3         4"}; },
         {"      MAXCAO=9"}},
    });
}

// Follows one detached bond through $FMOHYB and $FMOBND, first with hybrid orbitals in one and in
// two layers, then with AFO.
TEST(Fmo41Deck, HybridsAndBonds) {
    // Six carbons keep the constructor's fragments, so the bond from atom 3 to atom 4 is the one
    // between them.
    Deck41 d({"C", "C", "C", "C", "C", "C"});
    d.s.Fmo.FMOBND_List = {"         3         4"};
    StringList lines = d.Rows(16);
    auto at = std::find(lines.begin(), lines.end(), " $FMOHYB");
    // Must hold before the next check reads the line after the group's name.
    ASSERT_NE(at, lines.end());
    // The basis name, its number of functions on carbon and the number of hybrids: 3-21G has 9
    // functions, one for the core and two sets of s and p, and five hybrids. With 6-31G* further
    // down the count is 15.
    EXPECT_EQ(*(at + 1), " 3-21G        9   5");
    EXPECT_TRUE(Deck41Has(lines, " MINI         5   5"));
    // The detached atom is stored as a positive 3 and written as -3; the names after the pair
    // refer to the sets in $FMOHYB.
    EXPECT_TRUE(Deck41Has(lines, "        -3         4  3-21G      MINI"));
    // Two layers of different basis sets name both.
    d.TwoLayers();
    // Item 3 is 6-31G*. The low layer keeps 3-21G, so the bond line now names a set for each
    // layer, with MINI last.
    d.f->ComboBox14.Select(3);
    lines = d.Rows(16);
    EXPECT_TRUE(Deck41Has(lines, " 6-31G*      15   5"));
    EXPECT_TRUE(Deck41Has(lines, "        -3         4  3-21G   6-31G*      MINI"));
    // AFO: no hybrids, the charge only where there is one.
    Deck41 a;
    // Nitrogen has four bonds here, to carbon 2 and three hydrogens, and so carries the charge;
    // carbons 6 and 7 lie further along the chain. The constructor's fragments are left as they
    // were, since only the bond lines are examined.
    vxtest::SetModel(a.s, {"N", "C", "H", "H", "H", "C", "C"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {6, 7}});
    a.f->RadioGroup5.ItemIndex = 1;
    // The first bond ends on the charged nitrogen and gets "NONE 1"; the second joins two carbons,
    // and its line stops after the atoms.
    a.s.Fmo.FMOBND_List = {"         2         1", "         7         6"};
    lines = a.Rows(16);
    EXPECT_FALSE(Deck41Has(lines, " $FMOHYB"));
    EXPECT_TRUE(Deck41Has(lines, "        -2         1   NONE 1"));
    EXPECT_TRUE(Deck41Has(lines, "        -7         6"));
}

// The whole run: a deck written with LF, the unsupported BDA named once.
TEST(Fmo41Deck, RunWritesTheDeck) {
    // Runs the button's whole path, from the save dialog to the file, the log and the message,
    // where the tests above call the table rows directly.
    Deck41 d;
    d.s.Set.FMOVersion = "4.1";
    d.s.Load.CurrentFileName = (d.home.path() / "water.pdb").string();
    d.s.Fmo.FMOBND_List = {"         1         4"};
    // Two atoms carry the same unsupported element, yet a single message must come out.
    d.s.Mol.FragMarkB[0] = "O";
    d.s.Mol.FragMarkB[3] = "O";
    const auto deck = d.home.path() / "water.inp";
    // The scripted answer to the file dialog, so that the run needs no user.
    d.s.scripted().fileNames = {deck.string()};
    // The fragments were assigned directly here, so the button is switched on by hand. In the
    // protein test, which runs the real definition, it is clicked without this.
    d.f->Button8.Enabled = true;
    d.f->Click(d.f->Button8);
    const std::string text = vxtest::ReadAll(deck.string());
    EXPECT_TRUE(text.starts_with("!*** FMO 4.1 (Gamess) INPUT generated by Vexil 25.1.2.64 ***\n $CONTRL RUNTYP="));
    // The deck closes with a line of seven blanks, and the next check wants line feeds alone on
    // any platform.
    EXPECT_TRUE(text.ends_with("\n       \n"));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_TRUE(d.s.log.Contains("### Unsupported FMO BND : O"));
    EXPECT_EQ(d.s.log.Lines().back(), "Make FMO Input : Done");
    EXPECT_EQ(d.s.scripted().messages.size(), 1u);

    // AFO at the time of writing: no message.
    Deck41 a;
    // The same mark as before, but with AFO chosen neither the message nor the log line may
    // appear.
    a.s.Mol.FragMarkB[0] = "O";
    a.f->RadioGroup5.ItemIndex = 1;
    a.s.scripted().fileNames = {(a.home.path() / "afo.inp").string()};
    a.f->Button8.Enabled = true;
    a.f->Click(a.f->Button8);
    EXPECT_TRUE(a.s.scripted().messages.empty());
    EXPECT_FALSE(a.s.log.Contains("### Unsupported FMO BND : O"));
}

// ---- $DATA, $FMOXYZ, $EFRAG ------------------------------------------------------------------------

namespace {

// From " C1 " on: the entries, " $END" and the note of the rows up to $DATA.
StringList DataEntries(Deck41& d) {
    // Row 17 is $DATA. The entries are taken from after the symmetry line " C1 "; a deck without
    // that line gives an empty list, which then fails the comparison.
    const StringList lines = d.Rows(17);
    const auto at = std::find(lines.begin(), lines.end(), " C1 ");
    return at == lines.end() ? StringList{} : StringList(at + 1, lines.end());
}

// Lets an expected entry mix literal lines with shells taken from the tables, in the order given.
StringList Deck41Join(std::initializer_list<StringList> parts) {
    StringList all;
    for (const StringList& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// An element's shells as the deck writes them out.
StringList Written(std::string_view symbol, std::string_view basis) {
    const std::span<const std::string_view> shells = WrittenOutShells(symbol, basis);
    return StringList(shells.begin(), shells.end());
}

// The blank lines of five spaces belong to the note: tests compare all four lines.
const StringList kNote = {"     ", "! Using the default basis set definition in GAMESS",
                          "! for the elements with several published basis set variants.", "     "};

// A whole entry: the label with the nuclear charge, the shells from the table, then the line of
// three blanks that closes an entry. The shells come from WrittenOutShells, so this checks their
// place in the deck; their content is tested with the tables.
StringList Sulfur6311() {
    StringList l = {" S.1-1   16"};
    for (std::string_view line : WrittenOutShells("S", "6-311G*")) l.emplace_back(line);
    l.emplace_back("   ");
    return l;
}

// A carboxylate: carbon 1, oxygens 2 and 3, with the box as `checked`.
Deck41Set Carboxylate(bool checked, StringList oxygens = {"2", "3"}) {
    return [=](Deck41& d) {
        // Atom numbers are text and count from 1, as the panel's lists hold them. Passing one
        // oxygen makes the lists incomplete, and the writer must then drop the separate
        // carboxylate kinds altogether.
        d.f->Carboxylate_C = {"1"};
        d.f->Carboxylate_O = oxygens;
        d.f->CheckBox17.Checked = checked;
    };
}
// Takes item numbers of the two basis lists. A high of -1 leaves the model with one layer; any
// other value also moves fragment 2 to the high layer.
Deck41Set Basis(int main, int high = -1) {
    return [=](Deck41& d) {
        d.f->ComboBox5.Select(main);
        // The comma keeps both actions under the one condition; split into two statements without
        // braces, the second would run for a single layer as well.
        if (high >= 0) d.TwoLayers(), d.f->ComboBox14.Select(high);
    };
}
// Applies a and then b. Both must hold a function, since calling an empty one throws.
Deck41Set Deck41Both(Deck41Set a, Deck41Set b) {
    return [=](Deck41& d) { a(d), b(d); };
}

// The order matters: Carboxylate takes atom 1 as the carbon and atoms 2 and 3 as the oxygens.
const std::vector<std::string> kAcetic = {"C", "O", "O", "H", "H", "H"};

}  // namespace

// A label such as " C.2-1    6" reads as element, kind, layer and nuclear charge. Kind 2 is a
// carboxylate atom, which gets a diffuse L shell where the basis has one. An element gets one
// entry per kind and layer, in order of first appearance, and two layers repeat the list with
// "-2".
TEST(Fmo41Deck, DataEntries) {
    // Basis set items: 0 STO-3G, 1 3-21G, 2 6-31G, 3 6-31G*, 4 6-31G**, 5 6-311G*, 6 6-311G**.
    const struct {
        const char* what;
        std::vector<std::string> elements;
        Deck41Set set;
        // The complete tail of the deck from the first entry on, so an extra line, a missing one
        // or a different order fails.
        StringList want;
    } cases[] = {
        {"water 3-21G", {"O", "H", "H", "O", "H", "H"}, {},
         {" O.1-1    8", "      N21 3", "   ", " H.1-1    1", "      N21 3", "   ", " $END"}},
        // Mercury, outside GAMESS's 3-21G, holds a placeholder the deck names.
        {"spellings: CL and Cl once, MN, BE, mercury", {"CL", "Hg", "Cl", "MN", "BE", "CL"}, {},
         {" Cl.1-1  17", "      N21 3", "   ", " Hg.1-1  80", "      <Enter the 3-21G basis set of Hg here.>", "   ",
          " Mn.1-1  25", "      N21 3", "   ", " Be.1-1   4", "      N21 3", "   ", " $END", "!##################################################################",
          "! $DATA has no basis for Hg at 3-21G, which GAMESS's N21 3 does not cover (entry Hg.1-1  80): give it "
          "there before running GAMESS.",
          "!##################################################################"}},
        {"sulphur 6-311G*", {"S", "H", "H", "S", "H", "H"}, Basis(5),
         Deck41Join({Sulfur6311(), {" H.1-1    1", "      N311 6", "   ", " $END"}})},
        {"sulphur 6-31G*", {"S", "H", "S", "S", "S", "S"}, Basis(3),
         {" S.1-1   16", "      N31 6", "      d 1", "      1 0.650 1.0", "   ", " H.1-1    1", "      N31 6", "   ",
          " $END"}},
        {"hydrogen p with 6-31G**", {"H", "C", "H", "H", "H", "H"}, Basis(4),
         {" H.1-1    1", "      N31 6", "      p 1", "      1 1.100 1.0", "   ", " C.1-1    6", "      N31 6",
          "      d 1", "      1 0.800 1.0", "   ", " $END"}},
        {"hydrogen p with 6-311G**", {"H", "H", "H", "H", "H", "H"}, Basis(6),
         {" H.1-1    1", "      N311 6", "      p 1", "      1 0.750 1.0", "   ", " $END"}},
        {"iron f, scandium f, gallium d (6-31G*: the note)", {"Fe", "Sc", "Ga", "Fe", "Fe", "Fe"}, Basis(3),
         Deck41Join({{" Fe.1-1  26", "      N31 6", "      F   1", "        1            0.8            1.0", "   ",
                      " Sc.1-1  21", "      N31 6", "      f 1", "      1 0.800 1.0", "   ", " Ga.1-1  31",
                      "      N31 6", "      D   1", "        1         0.2289            1.0", "   ", " $END"},
               kNote})},
        // GAMESS's N311 stops at Ne: gallium's 6-311G* written out, scandium's a named placeholder.
        {"scandium placeholder, gallium written out with 6-311G*", {"Sc", "Ga", "Sc", "Sc", "Sc", "Sc"}, Basis(5),
         Deck41Join({{" Sc.1-1  21", "      <Enter the 6-311G* basis set of Sc here.>", "   ", " Ga.1-1  31"},
                     Written("Ga", "6-311G*"),
                     {"   ", " $END", "!##################################################################",
                      "! $DATA has no basis for Sc at 6-311G*, which GAMESS's N311 6 does not cover (entry Sc.1-1  21): "
                      "give it there before running GAMESS.",
                      "!##################################################################"}})},
        {"carboxylate with 6-31G*", kAcetic, Deck41Both(Basis(3), Carboxylate(true)),
         {" C.1-1    6", "      N31 6", "      d 1", "      1 0.800 1.0", "   ", " O.1-1    8", "      N31 6", "      d 1",
          "      1 0.800 1.0", "   ", " H.1-1    1", "      N31 6", "   ", " C.2-1    6", "      N31 6", "      l 1",
          "      1 0.0438 1.0 1.0", "      d 1", "      1 0.800 1.0", "   ", " O.2-1    8", "      N31 6", "      l 1",
          "      1 0.0845 1.0 1.0", "      d 1", "      1 0.800 1.0", "   ", " $END"}},
        {"carboxylate box unchecked", kAcetic, Carboxylate(false),
         {" C.1-1    6", "      N21 3", "   ", " O.1-1    8", "      N21 3", "   ", " H.1-1    1", "      N21 3", "   ",
          " $END"}},
        {"carboxylate lists not whole (an earlier run's)", kAcetic, Carboxylate(true, {"2"}),
         {" C.1-1    6", "      N21 3", "   ", " O.1-1    8", "      N21 3", "   ", " H.1-1    1", "      N21 3", "   ",
          " $END"}},
        {"two layers 6-31G and 6-31G* with a carboxylate", kAcetic, Deck41Both(Basis(2, 3), Carboxylate(true)),
         {" C.1-1    6", "      N31 6", "   ", " O.1-1    8", "      N31 6", "   ", " H.1-1    1", "      N31 6", "   ",
          " C.2-1    6", "      N31 6", "      l 1", "      1 0.0438 1.0 1.0", "   ", " O.2-1    8", "      N31 6",
          "      l 1", "      1 0.0845 1.0 1.0", "   ", " C.1-2    6", "      N31 6", "      d 1", "      1 0.800 1.0",
          "   ", " O.1-2    8", "      N31 6", "      d 1", "      1 0.800 1.0", "   ", " H.1-2    1", "      N31 6", "   ",
          " C.2-2    6", "      N31 6", "      l 1", "      1 0.0438 1.0 1.0", "      d 1", "      1 0.800 1.0", "   ",
          " O.2-2    8", "      N31 6", "      l 1", "      1 0.0845 1.0 1.0", "      d 1", "      1 0.800 1.0", "   ",
          " $END"}},
        {"STO-3G carboxylate kinds without shells", kAcetic, Deck41Both(Basis(0), Carboxylate(true)),
         {" C.1-1    6", "      STO 3", "   ", " O.1-1    8", "      STO 3", "   ", " H.1-1    1", "      STO 3", "   ",
          " C.2-1    6", "      STO 3", "   ", " O.2-1    8", "      STO 3", "   ", " $END"}},
    };
    // The element list goes in through the constructor, so an option function sees the final
    // atoms. Cases without one run at the panel's start basis, 3-21G.
    for (const auto& c : cases) {
        Deck41 d(c.elements);
        d.f->Edit2.Text = "w";
        if (c.set) c.set(d);
        EXPECT_EQ(DataEntries(d), c.want) << c.what;
    }
}

// The note depends on element, basis and layer together. Silicon with 6-31G* in both layers has
// none, but 6-31G in the high layer brings it; potassium stays without one because its shells are
// written out.
TEST(Fmo41Deck, DefaultBasisNote) {
    const struct {
        const char* what;
        std::vector<std::string> elements;
        // Items of the two basis lists, numbered as in the test above; a high of -1 means a single
        // layer.
        int main, high;
        bool note;
    } cases[] = {
        {"silicon 6-31G* in both layers, potassium too", {"Si", "K", "H", "H", "H", "H"}, 3, 3, false},
        {"silicon 6-31G* and 6-31G in the high layer", {"Si", "H", "H", "H", "H", "H"}, 3, 2, true},
        {"sodium with STO-3G in the high layer only", {"Na", "H", "H", "H", "H", "H"}, 1, 0, false},
        {"argon with STO-3G", {"Ar", "Ne", "H", "H", "H", "H"}, 0, -1, false},
        // psi4's STO-3G and 6-31G* written out for chlorine and potassium: GAMESS's defaults do not stand.
        {"chlorine with STO-3G", {"Cl", "H", "H", "H", "H", "H"}, 0, -1, false},
        {"potassium 6-31G** in both layers", {"K", "H", "H", "H", "H", "H"}, 4, 4, false},
        {"potassium 6-31G* in the high layer", {"K", "H", "H", "H", "H", "H"}, 4, 3, false},
        {"bromine 6-31G* in the high layer", {"Br", "H", "H", "H", "H", "H"}, 4, 3, true},
    };
    for (const auto& c : cases) {
        Deck41 d(c.elements);
        Basis(c.main, c.high)(d);
        const StringList lines = DataEntries(d);
        // The next line steps back four places from the end, which needs at least four lines.
        ASSERT_GE(lines.size(), 4u) << c.what;
        EXPECT_EQ(StringList(lines.end() - 4, lines.end()) == kNote, c.note) << c.what;
    }
}

// Checks the layout of $FMOXYZ, its switch to full precision, and the $EFRAG group made from
// stored water lines.
TEST(Fmo41Deck, CoordinatesAndWater) {
    // The group of carbon 5 with "oxygens" 4 and 6 has chlorine as its last atom: the ".2" label
    // follows the panel's lists, not the element.
    Deck41 d({"O", "H", "H", "O", "C", "CL"});
    Molecule& m = d.s.Mol;
    m.AtomX = {0, 0.957, -0.24, 3, 1.5, -12345.5};
    m.AtomY = {0, 0, 0.927, 0, -2.25, 0};
    m.AtomZ = {0, 0, 0, 0.5, 0, 0};
    d.f->Carboxylate_C = {"5"};
    d.f->Carboxylate_O = {"4", "6"};
    // Recomputes the deck on each call, so the checks below see the options as they stand at that
    // moment.
    const auto xyz = [&] {
        const StringList lines = d.Rows(18);
        const auto at = std::find(lines.begin(), lines.end(), " $FMOXYZ");
        return at == lines.end() ? StringList{} : StringList(at, lines.end());
    };
    StringList lines = xyz();
    // The group's name, six atoms and " $END". It has to hold before the lines are read by index.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "      1      O            0.000        0.000        0.000");
    EXPECT_EQ(lines[5], "      5.2    C            1.500       -2.250        0.000");
    // A wide value widens its field; the symbol is written as stored.
    EXPECT_EQ(lines[6], "      6.2   CL       -12345.500        0.000        0.000");
    EXPECT_EQ(lines[7], " $END");
    d.f->CheckBox17.Checked = false;
    EXPECT_EQ(xyz()[5], "      5      C            1.500       -2.250        0.000");
    // Coordinates at full precision while they hold.
    m.LongX = {0, 0.957, -0.24, 3, 1.5, 2};
    m.LongY = m.AtomY, m.LongZ = m.AtomZ;
    m.LongCoordsValid = true;
    lines = xyz();
    EXPECT_EQ(lines[5], "      5      C         1.5000000000    -2.2500000000     0.0000000000");
    // Leaves out the group's name and " $END". With ten decimals an atom line is 69 characters
    // wide, where the short form has 57.
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 69u) << lines[i];

    // Water for EFP: whole molecules only.
    const std::string o = "HETATM    1  O   HOH A   1       1.000   2.000   3.000  1.00  0.00           O";
    const std::string h = "HETATM    2  H1  HOH A   1      -0.757   0.586   0.000  1.00  0.00           H";
    // Three lines make one water, so these six give two FRAGNAME blocks. Both hydrogen lines are
    // named H1 in the source; the deck numbers atoms by place, which makes them H2 and H3.
    d.f->EFPWaterLines = {o, h, h, o, h, h};
    lines = d.Rows(19);
    const auto at = std::find(lines.begin(), lines.end(), " $EFRAG");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(StringList(at, lines.end()),
              (StringList{" $EFRAG", "COORD=CART", " FRAGNAME=H2ORHF", "  O1        1.000   2.000   3.000",
                          "  H2       -0.757   0.586   0.000", "  H3       -0.757   0.586   0.000", " FRAGNAME=H2ORHF",
                          "  O1        1.000   2.000   3.000", "  H2       -0.757   0.586   0.000",
                          "  H3       -0.757   0.586   0.000", " $END"}));
    // Four lines are one water and a stray oxygen. The whole group is left out, including the
    // water that is complete.
    d.f->EFPWaterLines = {o, h, h, o};
    lines = d.Rows(19);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), " $EFRAG"), lines.end());
}

// ---- whole decks ---------------------------------------------------------------------------------

namespace {

// "Make FMO Input" on the 4.1 panel; the deck, compared with its golden file
// when one is named (VEXIL_WRITE_FMO_GOLDENS=1 writes them), read back by the
// FMO input parser: the same atoms, fragments, charges, names, layers and
// A/B marks.
std::string WriteAndReadBack(vxtest::PanelSession& p, FmoPanelForm& f, const std::string& golden = "") {
    Session& s = p.s;
    s.Set.FMOVersion = "4.1";
    s.Set.Gamess = p.home.path().string();
    s.Load.CurrentFileName = (p.home.path() / "model.pdb").string();
    f.Edit2.Text = "model.pdb";
    const std::filesystem::path deck = p.home.path() / "model.inp";
    // A deck from an earlier call would satisfy the existence check below, so it is removed first.
    std::filesystem::remove(deck);
    s.scripted().fileNames = {deck.string()};
    MakeFmo41Input(f);
    EXPECT_TRUE(std::filesystem::exists(deck)) << golden;
    // Stops here because the rest would read a file that is not there. Callers that search the
    // returned text then see it empty.
    if (!std::filesystem::exists(deck)) return {};
    EXPECT_EQ(s.log.Lines().back(), "Make FMO Input : Done");
    for (const std::string& line : s.log.Lines()) EXPECT_FALSE(line.starts_with("Make FMO Input : not built yet"));
    const std::string text = vxtest::ReadAll(deck);
    if (!golden.empty()) {
        const std::filesystem::path file = vxtest::TestData(golden);
        // The variable rewrites the golden file before it is read, so on such a run the comparison
        // holds by itself and the changed file has to be looked over by eye.
        if (std::getenv("VEXIL_WRITE_FMO_GOLDENS")) vxtest::WriteText(file, text);
        EXPECT_EQ(text, vxtest::ReadAll(file)) << golden;
    }

    vxtest::TempDir home;
    // A second session with its own home folder: what it knows about the model can come only from
    // the deck's text.
    Session back{home.path()};
    back.Fmo.FMOInputList4 = SplitLines(text);
    back.Fmo.FMOOutputLoaded = false;
    EXPECT_TRUE(ParseFMOInput(back)) << golden;
    const Molecule &a = s.Mol, &b = back.Mol;
    EXPECT_EQ(b.AtomElement, a.AtomElement) << golden;
    EXPECT_EQ(back.Fmo.NumFrag, s.Fmo.NumFrag) << golden;
    EXPECT_EQ(back.Fmo.FMO_Frag, s.Fmo.FMO_Frag) << golden;
    EXPECT_EQ(back.Fmo.FMO_Charge, s.Fmo.FMO_Charge) << golden;
    EXPECT_EQ(back.Fmo.FMO_FragName, s.Fmo.FMO_FragName) << golden;
    EXPECT_EQ(back.Fmo.FMO_FragLayer, s.Fmo.FMO_FragLayer) << golden;
    // The deck carries detached bonds alone, so the expected marks keep "A" and "B" and turn other
    // marks into empty text. The list has one place per atom even when FragMarkA is shorter.
    std::vector<std::string> marks(size_t(a.MaxAtmNum));
    for (size_t i = 0; i < marks.size() && i < a.FragMarkA.size(); ++i)
        if (a.FragMarkA[i] == "A" || a.FragMarkA[i] == "B") marks[i] = a.FragMarkA[i];
    EXPECT_EQ(b.FragMarkA, marks) << golden;
    return text;
}

// Atoms 1.2 apart along a zigzag: no two closer than a bond.
void Spread(Molecule& m) {
    m.AtomX.clear(), m.AtomY.clear(), m.AtomZ.clear();
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        // The x step alone keeps neighbours 1.2 apart; y and z change with periods of two and
        // three and take the chain off a straight line. Atoms 0 and 1 end up sqrt(1.44 + 0.36 +
        // 0.25), about 1.43, apart.
        m.AtomX.push_back(1.2 * i);
        m.AtomY.push_back(i % 2 ? 0.6 : 0);
        m.AtomZ.push_back(i % 3 ? -0.25 : 0.25);
    }
}

// A model on the 4.1 panel, fractioned at (BDA, BAA) pairs and defined.
FmoPanelForm* Defined41(vxtest::PanelSession& p, const std::vector<std::string>& elements, const vxtest::Bonds& bonds,
                        std::initializer_list<std::pair<int, int>> cuts = {}) {
    // Coordinates go in before InitStep and the cut marks after it; the fragment definition comes
    // last because it divides the model at those marks.
    FmoPanelForm* f = p.Open(elements, bonds, "Form140");
    Spread(p.s.Mol);
    f->InitStep();
    // The pairs count atoms from 1 and the marks from 0. The detached atom gets "A" and the
    // attached one "B", so {3, 2} marks index 2 with "A" and index 1 with "B".
    for (const auto& [bda, baa] : cuts) p.s.Mol.FragMarkA[size_t(bda - 1)] = "A", p.s.Mol.FragMarkA[size_t(baa - 1)] = "B";
    EXPECT_TRUE(f->FindGroupMemberAndCharge());
    return f;
}

// Hydrogens on heavy atom `on` until it has `count`.
void AddHydrogens(std::vector<std::string>& e, vxtest::Bonds& b, int on, int count) {
    // Adds exactly `count` hydrogens, whatever the atom already has. They go at the end of the
    // list, so heavy atoms keep their numbers; after the push the list's size is the new atom's
    // number, 5 for the first one behind four heavy atoms.
    for (int k = 0; k < count; ++k) {
        e.push_back("H");
        b.push_back({on, int(e.size())});
    }
}

}  // namespace

// Four small models, each in a session of its own, cover plain waters, two layers, AFO and a
// sulphur cut. The fragment count is asserted before writing, so a changed definition shows up
// there and not as a long text difference.
TEST(Fmo41Deck, GoldenDecks) {
    {
        vxtest::PanelSession p;
        const auto [e, b] = vxtest::Waters(3);
        FmoPanelForm* f = Defined41(p, e, b);
        ASSERT_EQ(p.s.Fmo.NumFrag, 3);
        WriteAndReadBack(p, *f, "fmo41_deck_waters.inp");
    }
    {
        // A water low with 6-31G, acetate high with 6-31G*.
        vxtest::PanelSession p;
        // Atoms 1 and 2 are the methyl and carboxylate carbons, 3 and 4 the oxygens, and 5 to 7
        // the water. The methyl hydrogens follow as 8 to 10.
        std::vector<std::string> e = {"C", "C", "O", "O", "O", "H", "H"};
        vxtest::Bonds b = {{1, 2}, {2, 3}, {2, 4}, {5, 6}, {5, 7}};
        AddHydrogens(e, b, 1, 3);
        FmoPanelForm* f = Defined41(p, e, b);
        ASSERT_EQ(p.s.Fmo.NumFrag, 2);
        ASSERT_EQ(f->Carboxylate_C, StringList{"2"});
        // The layers are set in the three places the writer's state keeps them: the list, its
        // packed line and the flag for a high layer. Changing one alone would leave them in
        // disagreement.
        p.s.Fmo.FMO_FragLayer = {1, 2};
        p.s.Fmo.FMO_LayerLines = {"  1,  2"};
        p.s.Fmo.FMOHighLayerUsed = true;
        // UserSelect acts as the user would, where the table tests call Select on the box. The
        // high-layer box is enabled by hand because the layers were assigned directly.
        f->UserSelect(f->ComboBox5, 2);
        f->ComboBox14.Enabled = true;
        f->UserSelect(f->ComboBox14, 3);
        // Nothing in this block ticked the box, so this shows that it is already on when the
        // carboxylate labels are expected.
        ASSERT_TRUE(f->CheckBox17.Checked);
        const std::string text = WriteAndReadBack(p, *f, "fmo41_deck_two_layers.inp");
        // Atom 2 is the carboxylate carbon and carries ".2" in the coordinates; the next check
        // finds the matching kind 2 entry for layer 2 in $DATA.
        EXPECT_NE(text.find("\n      2.2    C"), std::string::npos);
        EXPECT_NE(text.find("\n C.2-2    6\n"), std::string::npos);
    }
    {
        // Propylammonium cut between its second and third carbon, AFO.
        vxtest::PanelSession p;
        std::vector<std::string> e = {"N", "C", "C", "C"};
        vxtest::Bonds b = {{1, 2}, {2, 3}, {3, 4}};
        // Three hydrogens and the carbon give nitrogen four bonds, which makes the chain an
        // ammonium; the two inner carbons take two hydrogens and the last one three.
        for (const auto& [atom, count] : {std::pair{1, 3}, {2, 2}, {3, 2}, {4, 3}}) AddHydrogens(e, b, atom, count);
        FmoPanelForm* f = Defined41(p, e, b, {{3, 2}});
        ASSERT_EQ(p.s.Fmo.NumFrag, 2);
        f->UserClick(f->RadioGroup5, 1);
        const std::string text = WriteAndReadBack(p, *f, "fmo41_deck_afo_ammonium.inp");
        EXPECT_EQ(text.find("$FMOHYB"), std::string::npos);
    }
    {
        // Ethyl methyl sulphide cut at the sulphur, 6-31G*.
        vxtest::PanelSession p;
        // Atom 2 is the sulphur. The cut {2, 3} makes it the detached atom, and that raises MAXCAO
        // from 5 to 9.
        std::vector<std::string> e = {"C", "S", "C", "C"};
        vxtest::Bonds b = {{1, 2}, {2, 3}, {3, 4}};
        for (const auto& [atom, count] : {std::pair{1, 3}, {3, 2}, {4, 3}}) AddHydrogens(e, b, atom, count);
        FmoPanelForm* f = Defined41(p, e, b, {{2, 3}});
        ASSERT_EQ(p.s.Fmo.NumFrag, 2);
        f->UserSelect(f->ComboBox5, 3);
        const std::string text = WriteAndReadBack(p, *f, "fmo41_deck_sulphur_bda.inp");
        EXPECT_NE(text.find("      MAXCAO=9\n"), std::string::npos);
    }
}

// The fragment state of a deck read by the parser, written as a 4.1 deck and
// read again: nothing of the definition is lost.
TEST(Fmo41Deck, ParsedDecksRoundTrip) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    for (const char* fixture : {"fmo/water_2.fixture", "fmo/5ala_2_afo.fixture"}) {
        vxtest::PanelSession p;
        Session& s = p.s;
        StringList deck;
        ASSERT_TRUE(LoadLines(vxtest::SharedData(fixture), deck));
        s.Fmo.FMOInputList4 = deck;
        // The parser fills the session from FMOInputList4, and the panel is opened on that state
        // afterwards.
        ASSERT_TRUE(ParseFMOInput(s)) << fixture;
        s.Windows.FMOPanelOpen = true;
        FmoPanelForm* f = OpenFmoPanel(s, "Form140");
        ASSERT_TRUE(f);
        // The definition's own text, as the fragment definition packs it.
        FmoState& st = s.Fmo;
        f->FragCount = st.NumFrag;
        // The parser leaves values, while the writer wants packed text: charges and layers in
        // width 3, ten to a line, and names five to a line. The members are sorted as numbers
        // before IndatEntry packs them.
        StringList charges, names, layers;
        st.FMO_IndatLines.clear();
        for (size_t i = 0; i < size_t(st.NumFrag); ++i) {
            charges.push_back(FormatInt(st.FMO_Charge[i], 3));
            layers.push_back(FormatInt(st.FMO_FragLayer[i], 3));
            names.push_back(st.FMO_FragName[i]);
            std::vector<int> members;
            for (const std::string& a : st.FMO_Frag[i]) members.push_back(std::stoi(a));
            std::sort(members.begin(), members.end());
            st.FMO_IndatLines.push_back(IndatEntry(members));
        }
        st.FMO_ChargeLines = PackLines(charges, 10, ",");
        st.FMO_LayerLines = PackLines(layers, 10, ",");
        st.FMO_FragNameLines = PackLines(names, 5, ", ");
        st.FMOHighLayerUsed = std::count(st.FMO_FragLayer.begin(), st.FMO_FragLayer.end(), 2) > 0;
        // The bonds are read from the deck's own text, between $FMOBND and the next $END.
        st.FMOBND_List.clear();
        bool inBonds = false;
        for (const std::string& line : deck) {
            if (Trim(line) == "$FMOBND") inBonds = true;
            else if (inBonds && Trim(line) == "$END") break;
            else if (inBonds) {
                // The deck writes the detached atom with a minus sign, which the list does not
                // keep: -2 and 1 become 2 and 1 in fields of width 10, and the writer puts the
                // sign back. Reading stops after two numbers, so a set name or charge behind them
                // is ignored.
                int bda = 0, baa = 0;
                std::istringstream(line) >> bda >> baa;
                st.FMOBND_List.push_back(FormatInt(-bda, 10) + FormatInt(baa, 10));
            }
        }
        // AFO as the user chooses it: its rule clears PIEDA, which GAMESS runs with HOP only.
        if (!st.FMOBND_List.empty()) f->UserClick(f->RadioGroup5, 1);
        // No golden file is named, so the check is the read-back alone.
        WriteAndReadBack(p, *f);
    }
}

// The chemist's path: FMO 4.1 chosen, its panel opened on the protein site,
// fragmented, the deck written; then a geometry optimisation with the
// standard optimizer, and the panel resized.
TEST(Fmo41Deck, ProteinSiteFromThePanel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::TempDir home;
    Session s{home.path()};
    s.Set.FMOVersion = "4.1";
    s.Set.Gamess = home.path().string();
    s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb").string();
    SelectLoadEngine(s);
    // The rest depends on this model having loaded whole; its 653 atoms are also what brings the
    // advice for more than 500 atoms below.
    ASSERT_EQ(s.Mol.MaxAtmNum, 653);
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, FmoPanelFor(s).FormName);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Caption, "FMO 4.1 (Gamess)  Control Panel");
    f->InitStep();
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    // With an empty list the label comparison further down would pass without testing a single
    // atom.
    ASSERT_FALSE(f->Carboxylate_C.empty());
    const std::filesystem::path deck = home.path() / "site.inp";
    // Clicks the real button with a scripted file name. The old deck is removed first, so an empty
    // result means that this click wrote nothing.
    auto run = [&] {
        std::filesystem::remove(deck);
        s.scripted().fileNames = {deck.string()};
        f->Click(f->Button8);
        return std::filesystem::exists(deck) ? SplitLines(vxtest::ReadAll(deck)) : StringList();
    };
    StringList lines = run();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "!*** FMO 4.1 (Gamess) INPUT generated by Vexil 25.1.2.64 ***");
    EXPECT_TRUE(HasPrefix(lines, " 3-21G  "));
    EXPECT_TRUE(HasPrefix(lines, " MINI  "));
    // ".2" on exactly the carboxylate atoms.
    std::set<std::string> labelled, listed(f->Carboxylate_C.begin(), f->Carboxylate_C.end());
    // Carbons and oxygens go into one set, because the deck labels both alike. Comparing sets
    // ignores order and reports a missing label as well as an extra one.
    listed.insert(f->Carboxylate_O.begin(), f->Carboxylate_O.end());
    for (const std::string& line : lines)
        if (line.size() == 57 && Copy(line, 8, 2) == ".2") labelled.insert(Trim(Copy(line, 1, 7)));
    EXPECT_EQ(labelled, listed);
    EXPECT_TRUE(Deck41Has(lines, " C.2-1    6"));
    EXPECT_EQ(s.log.Lines().back(), "Make FMO Input : Done");

    // OPTIMIZE with "GAMESS Standard Optimizer": the advice for more than 500 atoms.
    f->UserSelect(f->ComboBox3, 2);
    // Option 0 is chosen first and the messages are cleared, so the one message counted belongs to
    // the move to option 2.
    f->UserClick(f->RadioGroup3, 0);
    s.scripted().messages.clear();
    f->UserClick(f->RadioGroup3, 2);
    ASSERT_EQ(s.scripted().messages.size(), 1u);
    EXPECT_TRUE(s.scripted().messages[0].starts_with("Your molecule has more than 500 atoms."));
    lines = run();
    EXPECT_TRUE(HasPrefix(lines, " $CONTRL RUNTYP=OPTIMIZE "));
    EXPECT_TRUE(Deck41Has(lines, " $STATPT NSTEP=200 $END"));

    // Resizing keeps one size line after the done line.
    f->FormResize(420, 570);
    f->FormResize(430, 580);
    const StringList& log = s.log.Lines();
    // Two resizes, yet the done line is second to last: the second size line has replaced the
    // first instead of following it.
    EXPECT_EQ(log[log.size() - 2], "Make FMO Input : Done");
    EXPECT_TRUE(log.back().starts_with("FMO Control Panel       F140_W"));
}
