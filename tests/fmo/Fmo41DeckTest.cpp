// The FMO 4.1 deck: the groups from $CONTRL to $FMOBND as line tables over
// the panel's options and the fragment state, and whole runs of "Make FMO
// Input" on the 4.1 panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/Fmo41InputWriter.h"

using namespace vx;

namespace {

// A 4.1 panel on two waters, two fragments of layer 1, the panel's start
// options (64 MB, one core, one node).
struct Deck41 : vxtest::PanelSession {
    FmoPanelForm* f = nullptr;
    // Given elements replace those of the two waters, but the waters' bonds stay. A list passed
    // here needs at least six entries, since the bonds refer to atoms 1 to 6.
    explicit Deck41(std::vector<std::string> elements = {}) {
        auto [e, b] = vxtest::Waters(2);
        if (!elements.empty()) e = std::move(elements);
        f = Open(e, b, "Form140");
        // Edit1 is the memory per node in MB, Edit6 the number of nodes and Edit7 the cores.
        f->Edit1.Text = "64", f->Edit6.Text = "1", f->Edit7.Text = "1";
        Fragments({{"1", "2", "3"}, {"4", "5", "6"}}, {1, 1});
        // These lines reach the deck behind their keywords: "  0,  0" comes out as "
        // ICHARG(1)=   0,  0". They are set by hand and do not follow a later call of Fragments,
        // so a case that checks them must set them itself.
        s.Fmo.FMO_ChargeLines = {"  0,  0"};
        s.Fmo.FMO_FragNameLines = {"     HOH01,     HOH02"};
        s.Fmo.FMO_LayerLines = {"  1,  2"};
        s.Fmo.FMO_IndatLines = {"      1      2      3      0", "      4      5      6      0"};
    }
    void Fragments(std::vector<StringList> members, std::vector<int> layers) {
        // The count is taken before the list is moved from. The session and the panel each hold a
        // count, and both are set here so that they agree.
        s.Fmo.NumFrag = f->FragCount = int(members.size());
        s.Fmo.FMO_Frag = std::move(members);
        s.Fmo.FMO_FragLayer = std::move(layers);
    }
    void TwoLayers() {
        // The layer list and the flag are set together. The list has two entries, so this suits
        // the two fragments of the constructor only.
        s.Fmo.FMO_FragLayer = {1, 2};
        s.Fmo.FMOHighLayerUsed = true;
    }
    // The rows of the 4.1 table up to `last` (inclusive), as the writer runs them.
    StringList Rows(int last) {
        std::string why;
        const auto r = ReadFmoResources(*f, why);
        EXPECT_TRUE(r) << why;
        // The values are derived again on each call, so a test can change options on one deck and
        // call Rows once more.
        FmoDeckRun run{s, *f, DeriveFmoValues(*f, s, *r), {}};
        // The rows run in table order and each adds its lines to the same list. A row is passed
        // over when its condition does not hold or when it has nothing to compose.
        for (const FmoGroupRow& row : FmoGroupRows41())
            if (row.Order <= last && row.When(run) && row.Compose) row.Compose(run);
        return run.DeckLines;
    }
};

using Set = std::function<void(Deck41&)>;
// The whole line must match, leading blanks included, so the column positions of the deck are
// tested as well.
bool Has(const StringList& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// A prefix finds a group whatever options follow it. The blank at the end matters: " $PCM" also
// matches " $PCMITR", while " $PCM " does not.
bool HasPrefix(const StringList& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

// Each case: options set, then lines that must be in rows 1-16 and prefixes that must not.
struct Case {
    const char* what;
    Set set;
    StringList present;
    StringList absent = {};
};

void CheckAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Each case gets a new deck, so no option carries over to the next.
        Deck41 d;
        // "start options" passes an empty function, and calling that would throw.
        if (c.set) c.set(d);
        const StringList lines = d.Rows(16);
        for (const std::string& l : c.present) EXPECT_TRUE(Has(lines, l)) << c.what << ": " << l;
        for (const std::string& l : c.absent) EXPECT_FALSE(HasPrefix(lines, l)) << c.what << ": " << l;
    }
}

Set Memory(const char* mb, const char* cores = "1") {
    // The pointers are captured by value because the function runs after Memory has returned. They
    // must point to text that lives that long, as string literals do.
    return [=](Deck41& d) { d.f->Edit1.Text = mb, d.f->Edit7.Text = cores; };
}

}  // namespace

// The expected MWORDS are the whole part of 0.1125 times the memory per core: 64 gives 7.2 and so
// 7, 177.8 gives 20.0025 and so 20, and 4000 on 2 cores gives 225. The odd-looking sizes 168.9,
// 177.8, 186.7 and 195.6 lie just above the steps to 19, 20, 21 and 22.
TEST(Fmo41Deck, ControlGroups) {
    // At MWORDS=20 the deck changes from direct SCF to stored integrals, and $INTGRL and NAODIR
    // appear. The millions in NINTIC are MWORDS less 20, but at least one: 20 and 21 both give 1,
    // 22 gives 2 and 225 gives 205.
    CheckAll({
        {"start options",
         {},
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=50 $END", " $SYSTEM MWORDS=7 $END",
          " $GDDI NGROUP=1 $END", " $SCF DIRSCF=.TRUE. NPUNCH=0 $END", "!*** NumCPU : 1  MemPerNode : 64MB"},
         {" $STATPT", " $INTGRL", " $OPTFMO", " $DFT", " $PCM", " $PCMITR"}},
        {"MWORDS 19", Memory("168.9"), {" $SYSTEM MWORDS=19 $END", " $SCF DIRSCF=.TRUE. NPUNCH=0 $END"},
         {" $INTGRL", "    NAODIR"}},
        {"MWORDS 20", Memory("177.8"),
         {" $SYSTEM MWORDS=20 $END", " $INTGRL NINTIC=-1000000 $END", " $SCF DIRSCF=.FALSE. NPUNCH=0 $END",
          "    NAODIR=210"}},
        {"MWORDS 21", Memory("186.7"), {" $INTGRL NINTIC=-1000000 $END"}},
        {"MWORDS 22", Memory("195.6"), {" $INTGRL NINTIC=-2000000 $END"}},
        {"4000 MB on 2 cores", Memory("4000", "2"),
         {" $SYSTEM MWORDS=225 $END", " $INTGRL NINTIC=-205000000 $END", "!*** NumCPU : 2  MemPerNode : 4000MB"}},
        {"robust SCF, small memory",
         [](Deck41& d) {
             // The start memory of 64 MB is kept, so SCF stays direct, and DIRTHR and CONV are
             // expected on the $SCF line. MAXIT appears twice, as 80 in $CONTRL and as 50 on a
             // line of its own.
             d.f->CheckBox11.Checked = d.f->CheckBox12.Checked = d.f->CheckBox14.Checked = d.f->CheckBox15.Checked =
                 true;
         },
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=80 $END",
          " $SCF DIRSCF=.TRUE. NPUNCH=0 SWDIIS=1E-3 DIRTHR=1E-9 CONV=3E-8 $END", "    MAXIT=50",
          "    NCVSCF=2 MCONV(2)=785", "    MCONV(4)=785"}},
        {"robust SCF, large memory",
         [](Deck41& d) {
             // 400 MB gives MWORDS 45, above the limit of 20, so DIRSCF turns false. This case
             // also leaves CheckBox14 off. DIRTHR and CONV are gone from the expected $SCF line,
             // and MCONV is 17 where the small-memory case has 785.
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
             // ComboBox18 gives IDCVER as its index plus one: 2 here gives 3, and 1 in the next
             // case gives 2. The absent prefix " $DFT DC" makes sure that the dispersion joins the
             // grid line and is not written a second time by itself.
             d.f->ComboBox4.Select(1), d.f->ComboBox15.Select(1), d.f->ComboBox18.Select(2);
             d.f->CheckBox13.Checked = d.f->CheckBox13.Enabled = d.f->CheckBox12.Checked = true;
         },
         {" $CONTRL RUNTYP=ENERGY DFTTYP=PBE0 NPRINT=-5 ISPHER=-1 MAXIT=80 $END",
          " $DFT NRAD0=96 NLEB0=302 DC=.TRUE. IDCVER=3 SWOFF=3E-3 $END", "    MAXIT=50"},
         {" $DFT DC"}},
        {"dispersion alone", [](Deck41& d) { d.f->ComboBox18.Select(1); }, {" $DFT DC=.TRUE. IDCVER=2 $END"}},
        {"DFT high layer of two with dispersion",
         [](Deck41& d) {
             // With two layers both forms of $DFT are expected, one with the grid and the
             // dispersion together and one with the dispersion alone.
             d.TwoLayers(), d.f->ComboBox13.Select(1), d.f->ComboBox16.Select(2), d.f->ComboBox17.Select(1);
             d.f->ComboBox18.Select(1);
         },
         {" $CONTRL RUNTYP=ENERGY DFTTYP=PW91 NPRINT=-5 ISPHER=-1 MAXIT=50 $END",
          " $DFT SG1=.TRUE. DC=.TRUE. IDCVER=2 $END", " $DFT DC=.TRUE. IDCVER=2 $END"}},
        {"PCM",
         [](Deck41& d) {
             // ComboBox2 and ComboBox10 are moved off their start choices, which gives IEF=-3 and
             // IFMO=1 and no NPCMIT. The next case keeps the start choices and expects IEF=-10,
             // IFMO=2 and NPCMIT=2. Switching CheckBox9 off writes $PCMITR, with PCM or without
             // it.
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

// MAXBND is 1 with no bond listed and 2 with one. MAXCAO is 5, and 9 when the first atom of the
// listed bond is "S" or "P". That atom is number 3, which is why the cases change AtomElement[2];
// the comparison is by exact case.
TEST(Fmo41Deck, FmoprpAndFmo) {
    // An INDAT line longer than 56 characters is broken there, and each piece is indented by ten
    // blanks. So 60 characters give pieces of 56 and 4, and 112 give two of 56.
    CheckAll({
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
             // A single fragment has no pairs and no cut bonds, so NBODY falls to 1, and IPIEDA
             // and $FMOBND must be missing. The INDAT line gives the atoms as a range, 1 to 6.
             d.Fragments({{"1", "2", "3", "4", "5", "6"}}, {1});
             d.s.Fmo.FMO_IndatLines = {"      1     -6      0"};
         },
         {"      NBODY=1", "      NFRAG=1"}, {"    IPIEDA", " $FMOBND"}},
        {"three bodies, medium accuracy, 8 nodes",
         [](Deck41& d) {
             // RadioGroup1 at index 1 asks for three bodies, so the first three NGRFMO values are
             // filled. With six fragments on 8 nodes the first is 2 and the other two are 8.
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

TEST(Fmo41Deck, HybridsAndBonds) {
    // Six carbons replace the waters' atoms, so atom 3 of the listed bond is a carbon, as the
    // orbital counts below need.
    Deck41 d({"C", "C", "C", "C", "C", "C"});
    d.s.Fmo.FMOBND_List = {"         3         4"};
    StringList lines = d.Rows(16);
    auto at = std::find(lines.begin(), lines.end(), " $FMOHYB");
    ASSERT_NE(at, lines.end());
    // The first number is the count of basis functions on carbon: 3-21G has one for the core and
    // two for each of the four valence orbitals, 1 + 8 = 9. MINI has 5, and 6-31G* adds six d
    // functions to reach 15.
    EXPECT_EQ(*(at + 1), " 3-21G        9   5");
    EXPECT_TRUE(Has(lines, " MINI         5   5"));
    // The first atom of the bond is written negative, followed by the basis of each layer and then
    // MINI. With two layers there is one more name.
    EXPECT_TRUE(Has(lines, "        -3         4  3-21G      MINI"));
    // Two layers of different basis sets name both.
    d.TwoLayers();
    // ComboBox14 holds the basis of the high layer, and index 3 is 6-31G*.
    d.f->ComboBox14.Select(3);
    lines = d.Rows(16);
    EXPECT_TRUE(Has(lines, " 6-31G*      15   5"));
    EXPECT_TRUE(Has(lines, "        -3         4  3-21G   6-31G*      MINI"));
    // AFO: no hybrids, the charge only where there is one.
    Deck41 a;
    // This model takes the place of the waters set by the constructor. The nitrogen, atom 1, has
    // four bonds and so carries a charge, which gives "NONE 1" for the bond 2-1. The bond 7-6
    // joins two carbons and gets no such ending.
    vxtest::SetModel(a.s, {"N", "C", "H", "H", "H", "C", "C"}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {6, 7}});
    // Index 1 of RadioGroup5 selects AFO, for which $FMOHYB is left out.
    a.f->RadioGroup5.ItemIndex = 1;
    a.s.Fmo.FMOBND_List = {"         2         1", "         7         6"};
    lines = a.Rows(16);
    EXPECT_FALSE(Has(lines, " $FMOHYB"));
    EXPECT_TRUE(Has(lines, "        -2         1   NONE 1"));
    EXPECT_TRUE(Has(lines, "        -7         6"));
}

// The whole run: a deck written with LF, the unsupported BDA named once.
TEST(Fmo41Deck, RunWritesTheDeck) {
    Deck41 d;
    d.s.Set.FMOVersion = "4.1";
    d.s.Load.CurrentFileName = (d.home.path() / "water.pdb").string();
    d.s.Fmo.FMOBND_List = {"         1         4"};
    // Two atoms carry the same mark, so the single message expected below shows that an element is
    // reported once and not once per atom.
    d.s.Mol.FragMarkB[0] = "O";
    d.s.Mol.FragMarkB[3] = "O";
    const auto deck = d.home.path() / "water.inp";
    // The scripted name answers the save dialog, so it must be in the list before the button is
    // clicked.
    d.s.scripted().fileNames = {deck.string()};
    d.f->Button8.Enabled = true;
    d.f->Click(d.f->Button8);
    const std::string text = vxtest::ReadAll(deck.string());
    // The newline stands directly between the title line and $CONTRL, so a CR at the end of the
    // title would already fail here. The search for '\r' covers the rest of the text.
    EXPECT_TRUE(text.starts_with("!*** FMO 4.1 (Gamess) INPUT generated by Vexil 25.1.2.64 ***\n $CONTRL RUNTYP="));
    EXPECT_TRUE(text.ends_with("\n       \n"));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_TRUE(d.s.log.Contains("### Unsupported FMO BND : O"));
    EXPECT_EQ(d.s.log.Lines().back(), "Make FMO Input : Done");
    // One message in the whole run: the unsupported mark shows a message and the normal end does
    // not.
    EXPECT_EQ(d.s.scripted().messages.size(), 1u);

    // AFO at the time of writing: no message.
    Deck41 a;
    a.s.Mol.FragMarkB[0] = "O";
    a.f->RadioGroup5.ItemIndex = 1;
    a.s.scripted().fileNames = {(a.home.path() / "afo.inp").string()};
    a.f->Button8.Enabled = true;
    a.f->Click(a.f->Button8);
    // Atom 1 still carries the mark that caused the message above, so only the choice of AFO can
    // have kept it away.
    EXPECT_TRUE(a.s.scripted().messages.empty());
    EXPECT_FALSE(a.s.log.Contains("### Unsupported FMO BND : O"));
}
