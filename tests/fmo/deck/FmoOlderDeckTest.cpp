// "Make FMO Input" on the FMO 5.4 and 5.3 panels: the deck rows of their
// profiles (groups left out, the 0.25 fs MD step, the short $DFTB, the
// one-line $OPTFMO, the PCM and $FMOPRP partition keywords, the CC-PVDZ set),
// the $DFTBSK group of 5.3, the refusals, and the protein site against the
// real deck it was run with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "../FmoTestModels.h"
#include "TestSupport.h"
#include "common/FileText.h"
#include "fmo/deck/FmoDeckFragmentGroups.h"
#include "fmo/deck/FmoDeckMethodGroups.h"
#include "fmo/deck/FmoInputParser.h"
#include "fmo/deck/FmoInputWriter.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/basis/HybridOrbitalSets.h"
#include "gamess/DftbParameters.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Whole lines are compared, so the leading blanks, the inner spacing and the case of a deck line
// all count; a keyword found inside a longer line is no match.
bool OlderHas(const StringList& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// Splits a line at its blanks and sorts the words, so that two lines with the same keywords in
// another order compare equal: "A=1 B=2" and "B=2 A=1" both give {"A=1", "B=2"}.
std::vector<std::string> SortedWords(const std::string& line) {
    std::vector<std::string> w;
    size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        // For the last word find gives npos, and the minimum brings that back to the line's end.
        // The next search then starts at the end, finds nothing and closes the loop.
        const size_t end = std::min(line.find(' ', at), line.size());
        w.push_back(line.substr(at, end - at));
        at = end;
    }
    std::sort(w.begin(), w.end());
    return w;
}
// The lines of `part` must follow one another without a gap, so a match also fixes their order. An
// empty `part` is found in any deck that has lines.
bool OlderHasRun(const StringList& lines, const StringList& part) {
    return std::search(lines.begin(), lines.end(), part.begin(), part.end()) != lines.end();
}

// Two waters (fragments 1-3, 4-6) cut at no bond, or at O1-O4 when asked,
// on the panel `form`; decks go to the session's folder.
struct OlderDeck : vxtest::PanelSession {
    FmoPanelForm* f = nullptr;
    std::filesystem::path deck;
    explicit OlderDeck(const char* form, const std::function<void(Session&)>& before = {}) {
        // Runs before the panel is opened, for settings that must already stand in the session at
        // that moment, such as the DFTB folders. Changes to the panel itself belong after
        // construction, when `f` is set.
        if (before) before(s);
        const auto [elements, bonds] = vxtest::Waters(2);
        f = Open(elements, bonds, form);
        // The second water is the first moved by 3 along x: 0, 0.96, -0.24 become 3, 3.96, 2.76.
        // Atoms 1 and 4 are the oxygens.
        s.Mol.AtomX = {0, 0.96, -0.24, 3, 3.96, 2.76};
        s.Mol.AtomY.assign(6, 0.5);
        s.Mol.AtomZ.assign(6, -1.0);
        s.Load.CurrentFileName = (home.path() / "job.pdb").string();
        s.Set.Gamess = home.path().string();
        deck = home.path() / "job.inp";
        // Session and panel each keep a fragment count. Both must agree with the lengths of
        // FMO_Frag and FMO_FragLayer below, so a test that changes the fragments sets all four, as
        // ThreeFragments does.
        s.Fmo.NumFrag = f->FragCount = 2;
        s.Fmo.FMO_Frag = {{"1", "2", "3"}, {"4", "5", "6"}};
        s.Fmo.FMO_FragLayer = {1, 1};
        f->Edit2.Text = "job";
        // Defaults that a case may overwrite later. The MD case expects MWORDS=7 with these
        // entries; the protein test puts 256 in Edit1 and expects MWORDS=29.
        f->Edit1.Text = "64", f->Edit6.Text = "1", f->Edit7.Text = "1";
    }
    // Presses "Make FMO Input" and returns the deck's lines, or an empty list when no deck was
    // written. It may be called repeatedly on one object: the old deck and the old messages go
    // first, so what is found afterwards comes from this run alone.
    StringList Run() {
        std::filesystem::remove(deck);
        s.scripted().messages.clear();
        s.scripted().fileNames = {deck.string()};
        f->Profile.Actions.MakeInput(*f);
        return std::filesystem::exists(deck) ? SplitLines(vxtest::ReadAll(deck)) : StringList();
    }
};

// Three fragments (a water, an oxygen, two hydrogens): GAMESS runs three
// bodies of three fragments or more.
void ThreeFragments(OlderDeck& d) {
    // The same six atoms as before, with the second water split into its oxygen (atom 4) and its
    // two hydrogens (5 and 6). The layer list grows along with the fragments.
    d.s.Fmo.NumFrag = d.f->FragCount = 3;
    d.s.Fmo.FMO_Frag = {{"1", "2", "3"}, {"4"}, {"5", "6"}};
    d.s.Fmo.FMO_FragLayer = {1, 1, 1};
}

// One row of the table: `setup` changes the panel or session after the defaults of OlderDeck are
// in place. `present` is matched by whole lines, `absent` as text anywhere in a line and with its
// case, so "ccd" does not hit CC-PVDZ.
struct DeckCase {
    const char* name;
    const char* form;
    std::function<void(OlderDeck&)> setup;
    StringList present;  // a run of consecutive lines
    StringList absent;   // texts no line holds
};

// Selects the DFTB parameter set. In these tests item 1 goes with DFTBpath1, item 2 with DFTBpath2
// and item 4 with DFTBpath4; the row for item 1 expects DFTB3=.TRUE., those for 3 and 4
// DFTB3=.FALSE.
void OlderDftb(OlderDeck& d, int item) { d.f->ComboBox34.Select(item); }

const DeckCase kOlderCases[] = {
    // ESP "Density" (RESPPC=0): GAMESS's analytic FMO Hessian takes no point charges.
    {"hessian without $FORCE", "Form154",
     [](OlderDeck& d) {
         // ComboBox3 sets the run type throughout this table: 1 is the gradient, 2 the
         // optimisation, 3 MD and 4 the Hessian. Rows that leave it alone make an energy deck.
         d.f->ComboBox3.Select(4);
         d.f->ComboBox25.Select(3);
     },
     {" $CONTRL RUNTYP=FMOHESS NPRINT=-5 ISPHER=-1 MAXIT=50 $END"}, {"$FORCE", "$GRID", "$PDB", "NDUALB"}},
    {"MD at a quarter fs", "Form154",
     [](OlderDeck& d) {
         d.f->ComboBox3.Select(3);
         // The blanks around the number are accepted. 100 fs at 0.25 fs a step (DT=2.5E-16 s)
         // gives the NSTEPS=400 expected below.
         d.f->Edit5.Text = " 100 ";
         d.f->CheckBox22.Checked = true;
     },
     {" $MD DT=2.5E-16 MBT=.TRUE. MBR=.TRUE. NSTEPS=400", "     RSTEMP=.FALSE. BATHT=300", " MODFLU=1", " $END",
      " $SYSTEM MWORDS=7 $END"},
     {"IRATTL", "TRJFMT", "MODIO"}},
    {"conjugate gradient in one line", "Form154",
     [](OlderDeck& d) {
         d.f->ComboBox3.Select(2);
         d.f->RadioGroup3.ItemIndex = 0;
     },
     {" $OPTFMO METHOD=CG NSTEP=200 OPTTOL=1E-4 $END"}, {"NFGD"}},
    {"DFTB with stored integrals", "Form154",
     [](OlderDeck& d) {
         d.f->Edit1.Text = "256";
         // The expected lines span five groups, so this row also pins their order: $GDDI, $INTGRL,
         // $SCF, $BASIS, $DFTB, with nothing between them.
         OlderDftb(d, 1);
     },
     {" $GDDI NGROUP=1 $END", " $INTGRL NINTIC=-9000000 $END", " $SCF DIRSCF=.FALSE. NPUNCH=0 $END",
      " $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX=4.00",
      "   PARAM=3OB-3-1", " $END"},
     {"$DFTBAO", "$DFTBSK", "MODGAM", "LCDFTB"}},
    {"cc-pVDZ without code or separator", "Form154",
     [](OlderDeck& d) {
         d.f->ComboBox5.Select(7);
         d.s.Fmo.FMOBND_List = {FormatInt(1, 10) + FormatInt(4, 10)};
     },
     {" CC-PVDZ 15 5", "   1 0   0.071355    0.326228    0.222967    0.000000    0.000000"},
     {"ccd", "not built in"}},
    // The bond rows name the set as the group heads it.
    {"cc-pVDZ bond rows and entries", "Form154",
     [](OlderDeck& d) {
         d.f->ComboBox5.Select(7);
         // A bond is kept as text, two atom numbers in columns of ten. The deck row below carries
         // the same pair with the first number negated: 1 and 4 become -1 and 4.
         d.s.Fmo.FMOBND_List = {FormatInt(1, 10) + FormatInt(4, 10)};
     },
     {" $FMOBND", "        -1         4  CC-PVDZ      MINI", " $END", " $DATA", " FMO calculation : job", " C1 ",
      " O.1-1    8", " H.1-1    1", " $END"},
     {}},
    {"Pople entries end with three blanks", "Form154", [](OlderDeck& d) { d.f->ComboBox5.Select(3); },
     {" O.1-1    8", "      N31 6", "      d 1", "      1 0.800 1.0", "   ", " H.1-1    1", "      N31 6", "   ",
      " $END"},
     {}},
    {"three-body gradient at low accuracy", "Form154",
     [](OlderDeck& d) {
         ThreeFragments(d);
         d.f->ComboBox3.Select(1);
         d.f->RadioGroup1.ItemIndex = 1;
         d.f->ComboBox6.Select(0);
         d.f->ComboBox25.Select(1);
     },
     {"      RESPPC=-1 SCREEN(1)=1,1"}, {}},
    {"three-body accuracy and order", "Form154",
     [](OlderDeck& d) {
         // The settings repeat those of the row before, because a case can check only one run of
         // consecutive lines and this one looks at another part of the deck.
         ThreeFragments(d);
         d.f->ComboBox3.Select(1);
         d.f->RadioGroup1.ItemIndex = 1;
         d.f->ComboBox6.Select(0);
         d.f->ComboBox25.Select(1);
     },
     {"      RESDIM=0 RITRIM(1)=0.001,-1,1.25", "      NBODY=3"}, {"INDATP"}},
    {"PCM partial", "Form154",
     [](OlderDeck& d) {
         d.f->CheckBox8.Checked = true;
         // Item 1, the partial scheme, adds a MODPAR to two groups: 9 in $PCM, checked here, and
         // 8205 in $FMOPRP, checked by the next row. With the item left alone neither group has
         // one.
         d.f->ComboBox36.Select(1);
     },
     {" $PCM SOLVNT=WATER ICOMP=2 ICAV=1 IDISP=1 MODPAR=9 IFMO=-1 $END"}, {"MODPAR=73", "NLCMO", "MODPAN"}},
    {"PCM partial in $FMOPRP", "Form154",
     [](OlderDeck& d) {
         d.f->CheckBox8.Checked = true;
         d.f->ComboBox36.Select(1);
     },
     {"    MODPAR=8205"}, {}},
    {"PCM local: no partition at all", "Form154", [](OlderDeck& d) { d.f->CheckBox8.Checked = true; },
     {" $PCM SOLVNT=WATER ICOMP=2 ICAV=1 IDISP=1 IFMO=-1 $END"}, {"MODPAR"}},
    {"Mulliken charges of an MD run", "Form154",
     [](OlderDeck& d) {
         // The print level depends on the run type as well as on the check box: 3 for MD, 9 for an
         // energy. The row without charges looks for NPRINT with four leading blanks, so that the
         // NPRINT=-5 of $CONTRL does not count.
         d.f->ComboBox3.Select(3);
         d.f->CheckBox3.Checked = true;
     },
     {"    NPRINT=3", " $END"}, {}},
    {"Mulliken charges of an energy", "Form154", [](OlderDeck& d) { d.f->CheckBox3.Checked = true; },
     {"    NPRINT=9", " $END"}, {}},
    {"no Mulliken charges, no print level", "Form154", [](OlderDeck& d) { d.f->CheckBox3.Checked = false; },
     {" $FMOPRP"}, {"    NPRINT="}},
    {"5.3 DFTB water with the Linux separator", "Form103",
     [](OlderDeck& d) {
         // Linux decides the separator put between folder and file name: "/" here, a backslash in
         // the next row. The two elements give 2 x 2 = 4 ordered pairs, so O-H and H-O each have
         // their line.
         d.s.Set.Linux = true;
         OlderDftb(d, 1);
     },
     {" $DFTB", "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX=4.00", " $END", " $DFTBSK",
      "   O O /opt/dftb/3ob-3-1/O-O.skf", "   O H /opt/dftb/3ob-3-1/O-H.skf", "   H O /opt/dftb/3ob-3-1/H-O.skf",
      "   H H /opt/dftb/3ob-3-1/H-H.skf", " $END"},
     {"PARAM", "$DFTBAO"}},
    {"5.3 DFTB water with the other separator, fourth folder", "Form103",
     [](OlderDeck& d) {
         d.s.Set.Linux = false;
         OlderDftb(d, 4);
     },
     {"   SCC=.TRUE. DFTB3=.FALSE. DAMPXH=.TRUE. DAMPEX=4.00", " $END", " $DFTBSK",
      "   O O C:\\dftb\\matsci-0-3\\O-O.skf", "   O H C:\\dftb\\matsci-0-3\\O-H.skf",
      "   H O C:\\dftb\\matsci-0-3\\H-O.skf", "   H H C:\\dftb\\matsci-0-3\\H-H.skf", " $END"},
     {"PARAM"}},
    {"5.3 range-separated item keeps the short group", "Form103", [](OlderDeck& d) { OlderDftb(d, 3); },
     {" $DFTB", "   SCC=.TRUE. DFTB3=.FALSE. DAMPXH=.TRUE. DAMPEX=4.00", " $END", " $DFTBSK"}, {"LCDFTB"}},
    {"5.3 PCM optimisation without partition", "Form103",
     [](OlderDeck& d) {
         d.f->CheckBox8.Checked = true;
         d.f->ComboBox3.Select(2);
     },
     {" $PCM SOLVNT=WATER ICOMP=2 ICAV=1 IDISP=1 IFMO=-1 $END"}, {"MODPAR", "$DFTBSK"}},
};

class OlderDeckLines : public ::testing::TestWithParam<DeckCase> {};

TEST_P(OlderDeckLines, Groups) {
    const DeckCase& c = GetParam();
    // The folders are given without a closing separator, which the writer adds. Every row gets
    // both, whichever item it selects.
    OlderDeck d(c.form, [](Session& s) {
        s.Set.DFTBpath1 = "/opt/dftb/3ob-3-1";
        s.Set.DFTBpath4 = "C:\\dftb\\matsci-0-3";
    });
    c.setup(d);
    const StringList lines = d.Run();
    // An empty deck means a refusal, so the panel's messages are printed as the reason and the
    // line checks below are not reached.
    ASSERT_FALSE(lines.empty()) << c.name << ": " << JoinLines(d.s.scripted().messages, "\n");
    EXPECT_TRUE(OlderHasRun(lines, c.present)) << c.name << "\n" << JoinLines(lines, "\n");
    for (const std::string& a : c.absent)
        for (const std::string& l : lines) EXPECT_EQ(l.find(a), std::string::npos) << c.name << ": " << l;
    EXPECT_TRUE(d.s.log.Contains("Make FMO Input : Done")) << c.name;
}

// Test names may hold only letters, digits and underscores, so the rows' own names cannot serve.
// The name comes from the position ("case0" is the Hessian row), and a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Rows, OlderDeckLines, ::testing::ValuesIn(kOlderCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace

// The 5.4 panel's cc-pVDZ set, CC-PVDZ, is written whole, with no notice of missing sets.
TEST(FmoOlderDeck, CcPvdzSetIsWrittenWhole) {
    OlderDeck d("Form154");
    d.f->ComboBox5.Select(7);
    d.s.Fmo.FMOBND_List = {FormatInt(1, 10) + FormatInt(4, 10)};
    const StringList deck = d.Run();
    // The expected lines come from the program's own table, so this checks that the set arrives
    // complete and in order, not that its coefficients are right.
    const HybridOrbitalSet* set = FindHybridOrbitalSet("CC-PVDZ");
    ASSERT_TRUE(set);
    EXPECT_TRUE(OlderHasRun(deck, StringList(set->Lines.begin(), set->Lines.end())));
}

TEST(FmoOlderDeck, TheSelectedFolderIsKeptAndTheElementsLeftInWorkLines) {
    OlderDeck d("Form103", [](Session& s) { s.Set.DFTBpath2 = "/p/mio-1-1"; });
    OlderDftb(d, 2);
    ASSERT_FALSE(d.Run().empty());
    EXPECT_EQ(d.s.Gamess.DFTBParamFolder, "/p/mio-1-1");
    // The six atoms O H H O H H leave each element once, in the order of first appearance. The
    // $DFTBSK pairs follow this order.
    EXPECT_EQ(d.s.Mol.WorkLines, (StringList{"O", "H"}));
    // An item beyond the four folders keeps the folder chosen before.
    std::string folder = "/kept";
    SelectDftbParamFolder(folder, 5, d.s.Set);
    // Item 0, below the first folder, leaves the folder alone as well.
    SelectDftbParamFolder(folder, 0, d.s.Set);
    EXPECT_EQ(folder, "/kept");
}

TEST(FmoOlderDeck, PairLinesByElementOrder) {
    // n elements give n x n pair lines between the head and " $END": one element makes 3 lines,
    // two make 6. The first element of a pair varies slowest.
    const struct {
        StringList elements;
        StringList lines;
    } cases[] = {
        {{"C"}, {" $DFTBSK", "   C C /f/C-C.skf", " $END"}},
        {{"N", "Zn"},
         {" $DFTBSK", "   N N /f/N-N.skf", "   N Zn /f/N-Zn.skf", "   Zn N /f/Zn-N.skf", "   Zn Zn /f/Zn-Zn.skf",
          " $END"}},
    };
    for (const auto& c : cases) {
        StringList deck;
        AppendDftbSkGroup(deck, c.elements, "/f", true);
        EXPECT_EQ(deck, c.lines);
    }
    // Without a folder the call must throw before it appends anything; the line already in the
    // deck shows that it is left as it was.
    StringList deck = {" $DFTB"};
    EXPECT_THROW(AppendDftbSkGroup(deck, {"C"}, "", true), std::runtime_error);
    EXPECT_EQ(deck, StringList{" $DFTB"});
}

TEST(FmoOlderDeck, RefusalsWriteNothing) {
    {
        OlderDeck d("Form154");
        d.f->ComboBox3.Select(3);
        // A fraction, an empty field and an exponent are all refused. Run clears the messages each
        // time, so exactly one message is due per entry, and it has to name the field.
        for (const char* duration : {"100.5", "", "1e3"}) {
            d.f->Edit5.Text = duration;
            EXPECT_TRUE(d.Run().empty()) << duration;
            ASSERT_EQ(d.s.scripted().messages.size(), 1u) << duration;
            EXPECT_NE(d.s.scripted().messages[0].find("\"MD Duration\""), std::string::npos);
        }
        EXPECT_FALSE(d.s.log.Contains("Make FMO Input : Done"));
    }
    {
        OlderDeck d("Form103", [](Session& s) { s.Set.DFTBpath1 = ""; });
        // A folder left from an earlier choice must not stand in for the empty one now selected:
        // the run is refused although this one is set.
        d.s.Gamess.DFTBParamFolder = "/from/before";
        OlderDftb(d, 1);
        EXPECT_TRUE(d.Run().empty());
        ASSERT_EQ(d.s.scripted().messages.size(), 1u);
        EXPECT_NE(d.s.scripted().messages[0].find("Preferences > \"External Programs\""), std::string::npos);
    }
}

TEST(FmoOlderDeck, TheProteinSiteOnTheOldestPanelAgainstTheRealDeck) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::TempDir home;
    Session s{home.path()};
    s.Set.DFTBpath1 = "/software/gamess/auxdata/DFTB/3ob-3-1";
    s.Set.Linux = true;
    s.Load.CurrentFileName = vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb").string();
    // The structure is loaded first and the deck parsed on top of it. The two asserted counts, 653
    // atoms and 41 fragments, stop the test early if either input is not the expected one.
    SelectLoadEngine(s);
    ASSERT_EQ(s.Mol.MaxAtmNum, 653);
    StringList real;
    ASSERT_TRUE(LoadLines(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"), real));
    s.Fmo.FMOInputList4 = real;
    s.Fmo.FMOOutputLoaded = true;
    ASSERT_TRUE(ParseFMOInput(s));
    ASSERT_EQ(s.Fmo.NumFrag, 41);
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form103");
    ASSERT_TRUE(f);
    f->UserSelect(f->ComboBox34, 1);
    ASSERT_EQ(f->ComboBox34.Text, "3ob-3-1");
    // The item is looked up by its text, and the next line pins its position, so a changed list
    // shows up here and not as a puzzling $DFTB line later.
    f->UserSelect(f->ComboBox18, f->ComboBox18.IndexOf("UFF"));
    ASSERT_EQ(f->ComboBox18.ItemIndex, 4);
    f->SetChecked(f->CheckBox8, true);
    f->CheckBox2.Checked = true;
    f->CheckBox21.Checked = false;
    f->Edit1.Text = "256", f->Edit6.Text = "1", f->Edit7.Text = "1";
    std::string why;
    // The result is empty when the panel's resource fields cannot be read, with the reason in
    // `why`. It must be checked before DeriveFmoValues takes its content.
    const auto r = ReadFmoResources(*f, why);
    ASSERT_TRUE(r) << why;
    FmoDeckRun run{s, *f, DeriveFmoValues(*f, s, *r), {}};
    // Composes the groups straight from the table, without the button, a file name or a written
    // file. Only rows with Order 2 to 26, except 25, are taken, and each row's When decides
    // whether it applies to this run.
    for (const FmoGroupRow& row : FmoGroupRows55())
        if (row.Order >= 2 && row.Order <= 26 && row.Order != 25 && row.When(run)) row.Compose(run);
    const StringList& ours = run.DeckLines;

    for (const char* line :
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=50 $END", " $SYSTEM MWORDS=29 $END",
          " $GDDI NGROUP=1 $END", " $INTGRL NINTIC=-9000000 $END",
          " $PCM SOLVNT=WATER ICOMP=2 ICAV=1 IDISP=1 IFMO=-1 $END", " $PCMCAV RADII=SUAHF $END",
          " $TESCAV NTSALL=60 $END", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    IPIEDA=1", "    NPRINT=9"}) {
        // Each line is sought in both decks: the first check guards the expectation against the
        // real deck, the second tests the writer.
        EXPECT_TRUE(OlderHas(real, line)) << line;
        EXPECT_TRUE(OlderHas(ours, line)) << line;
    }
    // Cuts out the lines from `head` to the first " $END", both included. `head` must be the whole
    // line, so groups written in one line cannot be fetched this way; a head that is not there
    // gives an empty list.
    const auto group = [](const StringList& lines, const std::string& head) {
        StringList g;
        auto at = std::find(lines.begin(), lines.end(), head);
        for (; at != lines.end(); ++at) {
            g.push_back(*at);
            if (*at == " $END") break;
        }
        return g;
    };
    EXPECT_EQ(group(ours, " $FMOLMO"), group(real, " $FMOLMO"));
    // The pair lines follow the model's elements: the ligand's hydrogens
    // "HC11", "HC3" ... are hydrogens by their element columns, so the 36
    // lines of N, C, O, H, S and F are those of the real deck.
    const StringList sk = group(ours, " $DFTBSK");
    // Six elements give 6 x 6 = 36 pair lines, plus the head and " $END".
    ASSERT_EQ(sk.size(), 38u);
    EXPECT_EQ(sk[1], "   N N /software/gamess/auxdata/DFTB/3ob-3-1/N-N.skf");
    EXPECT_EQ(s.Mol.WorkLines, (StringList{"N", "C", "O", "H", "S", "F"}));
    // The bounds leave out the head and " $END", so i runs from 1 to 36. Only presence in the real
    // deck is asked, not the same order.
    for (size_t i = 1; i + 1 < sk.size(); ++i) EXPECT_TRUE(OlderHas(real, sk[i])) << sk[i];
    // $DFTB: the same keywords, DISP=UFF in another place; no PARAM line.
    const StringList dftb = group(ours, " $DFTB");
    ASSERT_EQ(dftb.size(), 3u);
    EXPECT_EQ(SortedWords(dftb[1]), SortedWords(group(real, " $DFTB")[1]));
    EXPECT_EQ(group(real, " $DFTB").size(), 3u);

    // Where the decks differ by design: the real job ran direct SCF beside
    // its stored integrals, sized NAODIR for another basis and asked for
    // MODORB; its $FMO carries hand-made extras (respap, resppc).
    EXPECT_TRUE(OlderHas(real, " $SCF DIRSCF=.TRUE. NPUNCH=0 $END"));
    EXPECT_TRUE(OlderHas(ours, " $SCF DIRSCF=.FALSE. NPUNCH=0 $END"));
    EXPECT_TRUE(OlderHas(real, "    NAODIR=200"));
    EXPECT_TRUE(OlderHas(ours, "    NAODIR=210"));
    // Lower case as in the real deck, since OlderHas heeds case.
    EXPECT_TRUE(OlderHas(real, "    modorb=3"));
    EXPECT_FALSE(OlderHas(ours, "    MODORB=3"));
}
