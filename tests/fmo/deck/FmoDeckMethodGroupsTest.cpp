// The groups of the FMO deck from $CONTRL to $DFTBAO: each group's lines from
// the panel's options, the isolated-atom question of $FMOPRP, the run stopped
// by FMO/FDD without active fragments or by DFTB with a fractional core count,
// and the groups of a real protein deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/deck/FmoDeckMethodGroups.h"
#include "fmo/deck/FmoInputParser.h"

using namespace vx;

namespace {

// A 5.5 panel on two waters, two fragments of layer 1, every option at its
// designed start value (64 MB, one core, one node).
struct MethodDeckSession : vxtest::PanelSession {
    // Assigned in the constructor's body, once Open has put up the panel for the water model. The
    // setters below reach the panel's boxes through this pointer, so they can run only on a
    // finished session.
    FmoPanelForm* f = nullptr;
    // Open must come before Fragments, because Fragments writes the count into the panel through
    // f. Two waters have six atoms, which is what the lists 1 to 3 and 4 to 6 cover. Another
    // number of waters keeps these same two fragments.
    explicit MethodDeckSession(int waters = 2) {
        const auto [elements, bonds] = vxtest::Waters(waters);
        f = Open(elements, bonds);
        f->Edit1.Text = "64";
        Fragments({{"1", "2", "3"}, {"4", "5", "6"}}, {1, 1});
    }
    // Keeps the session's count, the panel's count and the two lists in step, so a case that
    // changes the fragments should come through here. The caller gives one layer number per member
    // list; nothing here compares the two lengths.
    void Fragments(std::vector<StringList> members, std::vector<int> layers) {
        // The size has to be read before the next line moves the list away. The assignment runs
        // from right to left: the panel's count first, then the session's.
        s.Fmo.NumFrag = f->FragCount = int(members.size());
        s.Fmo.FMO_Frag = std::move(members);
        s.Fmo.FMO_FragLayer = std::move(layers);
    }
    // Reads the machine boxes and derives the values at the moment of the call, so options must be
    // set before it. An option changed afterwards does not reach the derived values of a run
    // already made. The reason text from ReadFmoResources becomes the failure message.
    FmoDeckRun Run() {
        std::string why;
        const auto r = ReadFmoResources(*f, why);
        EXPECT_TRUE(r) << why;
        return FmoDeckRun{s, *f, DeriveFmoValues(*f, s, *r), {}};
    }
    // Calls one composer on a fresh run and returns just what that composer wrote. The row's When
    // condition is not asked, so a table can check a group's text on a panel whose deck would
    // leave the group out, as the SCS-MP2 case does on the default panel.
    StringList Lines(void (*compose)(FmoDeckRun&)) {
        FmoDeckRun run = Run();
        compose(run);
        return run.DeckLines;
    }
    // Rows 2 to 24 of the group table, as the writer runs them.
    StringList MethodRows() {
        // One run serves the whole loop, so the lines pile up in table order and a later row's
        // When and Compose see the same run as the earlier ones.
        FmoDeckRun run = Run();
        for (const FmoGroupRow& row : FmoGroupRows55())
            if (row.Order >= 2 && row.Order <= 24 && row.When(run)) {
                // A row that applies but has no composer fails under its own name. The test on the
                // next line then steps over it, so the remaining rows still write their lines.
                EXPECT_TRUE(row.Compose) << row.Name;
                if (row.Compose) row.Compose(run);
            }
        return run.DeckLines;
    }
};

using MethodSet = std::function<void(MethodDeckSession&)>;

// One row of a table: a label for the failure message, a change to the default panel, the composer
// to call and the exact lines it must write. Leading blanks and line breaks count, since whole
// lists are compared.
struct MethodLineCase {
    const char* what;
    // Null leaves the panel at its start values.
    MethodSet set;
    void (*compose)(FmoDeckRun&);
    StringList want;
};

// Takes the table by reference to an array so that N is deduced and a case can be added without
// keeping a count.
template <size_t N>
void MethodCheckAll(const MethodLineCase (&cases)[N]) {
    for (const MethodLineCase& c : cases) {
        // A new session for each case keeps one case's boxes, fragments and memory from leaking
        // into the next, so the order of the rows does not matter.
        MethodDeckSession d;
        // The test is needed because calling an empty std::function throws.
        if (c.set) c.set(d);
        // The failures of a whole table are reported from this one place, so the label is what
        // tells which case broke.
        EXPECT_EQ(d.Lines(c.compose), c.want) << c.what;
    }
}

// Small setters for the tables.
MethodSet MethodPick(ComboBoxCtl FmoInputOptions::*box, int item) {
    // Takes a pointer to a member instead of a control, because the table is built before the
    // session whose panel it will change exists. The captures are by value since the setter
    // outlives this call.
    return [=](MethodDeckSession& d) { (d.f->*box).Select(item); };
}
// Applies a and then b, so b wins where both touch the same control. Longer combinations are made
// by nesting.
MethodSet MethodBoth(MethodSet a, MethodSet b) {
    return [=](MethodDeckSession& d) { a(d), b(d); };
}
// The lambda keeps the pointer and not the characters, so pass a string literal or text that lives
// as long as the table.
MethodSet MethodMemory(const char* mb) {
    return [=](MethodDeckSession& d) { d.f->Edit1.Text = mb; };
}
// Sets both states because a greyed tick counts differently from an enabled one. With CheckBox12
// ticked, the $SCF cases expect SWDIIS=1E-3 when the ticked CheckBox13 is disabled, and 3E-4 where
// both are enabled.
MethodSet Check(CheckBoxCtl FmoInputOptions::*box, bool enabled = true) {
    return [=](MethodDeckSession& d) { (d.f->*box).Checked = true, (d.f->*box).Enabled = enabled; };
}
// Item 1 is 3OB-3-1, item 2 MATSCI03 and item 3 OB2W0PT3, as the PARAM lines of the $DFTB cases
// show. A fourth item is there only after a case has added its own name to the list.
MethodSet MethodDftb(int item) {
    return [=](MethodDeckSession& d) { d.f->ComboBox34.Select(item); };
}
// Short output reaches further than printing: the tables expect it to add MODIO and a floor of 20
// words to $SYSTEM, to change MODPAR in $FMOPRP and to drop the NPRINT line there.
MethodSet Short() { return MethodPick(&FmoInputOptions::ComboBox39, 1); }
MethodSet HighLayer() {
    // Moves the second fragment to layer 2 and leaves the member lists alone, so it fits sessions
    // with two fragments. The boxes of the high layer count only when some fragment lies in that
    // layer.
    return [](MethodDeckSession& d) { d.s.Fmo.FMO_FragLayer = {1, 2}; };
}
// Ticks FMO/FDD and supplies the active fragment together with its atom lines, which are already
// formatted text. Fragment 2 holds atoms 4 to 6 while the text runs from 4 to 9, and the expected
// IACTAT lists follow the text: the composers copy these lines and do not work them out from the
// fragment.
MethodSet Active() {
    return [](MethodDeckSession& d) {
        d.f->CheckBox20.Checked = true;
        d.s.Fmo.FMO_ActiveFragList = {"2"};
        d.s.Fmo.FMO_ActiveAtomLines = {"    4,    5,    6,    7,    8,", "    9"};
    };
}

using O = FmoInputOptions;

}  // namespace

// Among the $MD cases, the radius is judged as trimmed text and not as a number: " 0 " leaves
// DROFF out, while " 0.0" is written as DROFF=0.0. Among the $CONTRL cases, the functional of the
// low layer goes before that of the high layer (M06 over PBE0), and CIS in the high layer alone
// leaves the line as it is on the default panel.
TEST(FmoDeckMethodGroups, ContrlAndTheCorrelationAndExcitedStateGroups) {
    // RI-MP2 needs the method from the box and the tick together. The cases built on it vary the
    // basis and the atoms that get diffuse functions: cc-pVDZ with carboxylates keeps the plain
    // CCD, whereas heavy atoms or all atoms lead to the sets with a leading A, ACCD and ACCT.
    const MethodSet mp2 = MethodBoth(MethodPick(&O::ComboBox21, 1), Check(&O::CheckBox19));
    const MethodLineCase cases[] = {
        {"the default panel", nullptr, ComposeContrl, {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=50 $END"}},
        {"AFO, B3LYP, OPTFMO, a converger, MCP",
         [](MethodDeckSession& d) {
             // Many options at once make the $CONTRL line long enough to break: MAXIT and PP move
             // to a second, indented line. The same case expects MAXIT to rise from 50 to 80.
             d.f->RadioGroup5.ItemIndex = 1;
             d.f->ComboBox15.Select(1);
             // Item 2 is the geometry optimization. Together with the method picked in RadioGroup3
             // it gives RUNTYP=OPTFMO; the solvent table uses the same item without touching that
             // group and calls it OPTIMIZE.
             d.f->ComboBox3.Select(2);
             d.f->RadioGroup3.ItemIndex = 0;
             d.f->CheckBox14.Checked = true;
             d.f->ComboBox35.Select(3);
             d.f->ComboBox5.Select(3);
         },
         ComposeContrl,
         {" $CONTRL RUNTYP=OPTFMO DFTTYP=B3LYP NPRINT=-5 ISPHER=1 LOCAL=RUEDNBRG", "         MAXIT=80 PP=MCP $END"}},
        {"a high-layer functional alone", MethodPick(&O::ComboBox16, 2), ComposeContrl,
         {" $CONTRL RUNTYP=ENERGY DFTTYP=PBE0 NPRINT=-5 ISPHER=-1 MAXIT=50 $END"}},
        {"the low layer's functional wins", MethodBoth(MethodPick(&O::ComboBox15, 5), MethodPick(&O::ComboBox16, 2)), ComposeContrl,
         {" $CONTRL RUNTYP=ENERGY DFTTYP=M06 NPRINT=-5 ISPHER=-1 MAXIT=50 $END"}},
        {"TDDFT, ECP-SBKJC", MethodBoth(MethodPick(&O::ComboBox22, 2), MethodPick(&O::ComboBox35, 1)), ComposeContrl,
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 TDDFT=EXCITE MAXIT=50 PP=SBKJC $END"}},
        {"CIS in the high layer alone", MethodPick(&O::ComboBox24, 1), ComposeContrl,
         {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=50 $END"}},
        {"RI-MP2, HF-3c", MethodBoth(mp2, MethodPick(&O::ComboBox5, 9)), ComposeRiMp2,
         {" $MP2 CODE=RIMP2 $END", " $RIMP2 USEDM=.FALSE. $END", " $AUXBAS CABNAM=CCT $END"}},
        {"RI-MP2, 6-311G* on all atoms", MethodBoth(mp2, MethodBoth(MethodPick(&O::ComboBox5, 5), MethodPick(&O::ComboBox28, 3))),
         ComposeRiMp2, {" $MP2 CODE=RIMP2 $END", " $RIMP2 USEDM=.FALSE. $END", " $AUXBAS CABNAM=ACCT $END"}},
        {"RI-MP2, cc-pVDZ with carboxylates", MethodBoth(mp2, MethodBoth(MethodPick(&O::ComboBox5, 7), MethodPick(&O::ComboBox28, 1))),
         ComposeRiMp2, {" $MP2 CODE=RIMP2 $END", " $RIMP2 USEDM=.FALSE. $END", " $AUXBAS CABNAM=CCD $END"}},
        {"RI-MP2, heavy atoms", MethodBoth(mp2, MethodPick(&O::ComboBox28, 2)), ComposeRiMp2,
         {" $MP2 CODE=RIMP2 $END", " $RIMP2 USEDM=.FALSE. $END", " $AUXBAS CABNAM=ACCD $END"}},
        {"SCS-MP2", nullptr, ComposeScsMp2, {" $MP2 SCSPT=SCS $END"}},
        {"CIS, trimmed root and states",
         [](MethodDeckSession& d) { d.f->ComboBox30.Select(2), d.f->Edit8.Text = " 2 ", d.f->Edit9.Text = "5 "; },
         ComposeCis, {" $CIS MULT=3 IROOT=2 NSTATE=5 $END"}},
        {"TDDFT", nullptr, ComposeTddft, {" $TDDFT MULT=1 IROOT=1 NSTATE=10 $END"}},
        {"MD, NVE, fluctuations",
         [](MethodDeckSession& d) { d.f->ComboBox31.Select(0), d.f->CheckBox22.Checked = true, d.f->Edit11.Text = "12"; },
         ComposeMd,
         {" $MD DT=1.0E-15 MBT=.TRUE. MBR=.TRUE. NSTEPS=10000 IRATTL(1)=1,1,1",
          "     RSTEMP=.FALSE. BATHT=300 DROFF=12 MODFLU=1 TRJFMT=F15o8", " $END"}},
        {"MD radius 0", nullptr, ComposeMd,
         {" $MD DT=1.0E-15 MBT=.TRUE. MBR=.TRUE. NSTEPS=10000 IRATTL(1)=1,1,1",
          "     RSTEMP=.TRUE. BATHT=300 TRJFMT=F15o8", " $END"}},
        {"MD radius \" 0 \"", [](MethodDeckSession& d) { d.f->Edit11.Text = " 0 "; }, ComposeMd,
         {" $MD DT=1.0E-15 MBT=.TRUE. MBR=.TRUE. NSTEPS=10000 IRATTL(1)=1,1,1",
          "     RSTEMP=.TRUE. BATHT=300 TRJFMT=F15o8", " $END"}},
        {"MD radius \"0.0\"", [](MethodDeckSession& d) { d.f->Edit11.Text = " 0.0"; }, ComposeMd,
         {" $MD DT=1.0E-15 MBT=.TRUE. MBR=.TRUE. NSTEPS=10000 IRATTL(1)=1,1,1",
          "     RSTEMP=.TRUE. BATHT=300 DROFF=0.0 TRJFMT=F15o8", " $END"}},
    };
    MethodCheckAll(cases);
}

TEST(FmoDeckMethodGroups, SystemStatptGddiScfAndForce) {
    // The expected words fit 0.9 times the megabytes divided by 8, rounded: 168 MB gives 18.9, so
    // 19, and 178 MB gives 20.03, so 20. The memory texts are chosen to fall on both sides of 20
    // words, where short output stops raising MWORDS: 19 becomes 20, but 20 and 21 stay. With
    // DFTB, $GDDI counts cores and not nodes, so 2 nodes of 8 cores give 16 groups.
    const MethodLineCase cases[] = {
        {"the defaults", nullptr, ComposeSystem, {" $SYSTEM MWORDS=7 $END"}},
        {"19 words, normal output", MethodMemory("168"), ComposeSystem, {" $SYSTEM MWORDS=19 $END"}},
        {"19 words, short", MethodBoth(MethodMemory("168"), Short()), ComposeSystem, {" $SYSTEM MWORDS=20 MODIO=3072 $END"}},
        {"20 words, short", MethodBoth(MethodMemory("178"), Short()), ComposeSystem, {" $SYSTEM MWORDS=20 MODIO=3072 $END"}},
        {"21 words, short", MethodBoth(MethodMemory("187"), Short()), ComposeSystem, {" $SYSTEM MWORDS=21 MODIO=3072 $END"}},
        {"the standard optimizer", nullptr, ComposeStatpt, {" $STATPT NSTEP=200 OPTTOL=1E-4 NPRT=-2 NPUN=-2 $END"}},
        {"FMO/FDD", Active(), ComposeStatpt,
         {" $STATPT NSTEP=200 OPTTOL=1E-4 NPRT=-2 NPUN=-2", "         IACTAT(1)=    4,    5,    6,    7,    8,",
          "                       9", " $END"}},
        {"nodes as typed", [](MethodDeckSession& d) { d.f->Edit6.Text = "2"; }, ComposeGddi, {" $GDDI NGROUP=2 $END"}},
        {"DFTB: 2 nodes of 8 cores",
         [](MethodDeckSession& d) { d.f->Edit6.Text = "2", d.f->Edit7.Text = "8", d.f->ComboBox34.Select(1); },
         ComposeGddi, {" $GDDI NGROUP=16 $END"}},
        {"20 words", MethodMemory("178"), ComposeIntgrl, {" $INTGRL NINTIC=-1000000 $END"}},
        {"30 words", MethodMemory("267"), ComposeIntgrl, {" $INTGRL NINTIC=-10000000 $END"}},
        {"direct with every converger",
         [](MethodDeckSession& d) {
             // Enabled is set along with Checked so that no box stays greyed, which could make its
             // tick count for nothing.
             for (CheckBoxCtl* c : {&d.f->CheckBox12, &d.f->CheckBox13, &d.f->CheckBox14, &d.f->CheckBox15})
                 c->Checked = c->Enabled = true;
             d.f->CheckBox20.Checked = true;
         },
         ComposeScf,
         {" $SCF DIRSCF=.TRUE. NPUNCH=0 DIIS=.TRUE. DAMP=.TRUE. SWDIIS=3E-4 DIRTHR=1E-9 CONV=3E-8 $END"}},
        {"SWDIIS with a disabled Robust DFT", MethodBoth(Check(&O::CheckBox12), Check(&O::CheckBox13, false)),
         ComposeScf, {" $SCF DIRSCF=.TRUE. NPUNCH=0 SWDIIS=1E-3 $END"}},
        {"19 words without DIRSCF is direct",
         [](MethodDeckSession& d) { d.f->Edit1.Text = "168", d.f->CheckBox21.Checked = false; }, ComposeScf,
         {" $SCF DIRSCF=.TRUE. NPUNCH=0 $END"}},
        {"conventional: no DIRTHR nor CONV",
         [](MethodDeckSession& d) {
             // 178 MB is 20 words, enough for stored integrals once CheckBox21 is cleared. At 168
             // MB, or 19 words, the case above expects direct SCF in spite of the cleared box, and
             // the DFTB case below expects it even at 30 words.
             d.f->Edit1.Text = "178", d.f->CheckBox21.Checked = false;
             // CheckBox12 alone leaves a keyword here, SWDIIS. The ticks in 14 and 15 must write
             // nothing when the SCF is conventional.
             d.f->CheckBox14.Checked = d.f->CheckBox15.Checked = d.f->CheckBox12.Checked = true;
         },
         ComposeScf, {" $SCF DIRSCF=.FALSE. NPUNCH=0 SWDIIS=1E-3 $END"}},
        {"DFTB is direct",
         [](MethodDeckSession& d) { d.f->Edit1.Text = "267", d.f->CheckBox21.Checked = false, d.f->ComboBox34.Select(2); },
         ComposeScf, {" $SCF DIRSCF=.TRUE. NPUNCH=0 $END"}},
        {"analytic Hessian", nullptr, ComposeForce, {" $FORCE METHOD=ANALYTIC $END"}},
        {"seminumeric Hessian", MethodPick(&O::ComboBox38, 1), ComposeForce, {" $FORCE METHOD=SEMINUM $END"}},
    };
    MethodCheckAll(cases);
}

TEST(FmoDeckMethodGroups, BasisDftbGuessOptfmoAndDft) {
    // Puts the second fragment in layer 2 so that ComboBox14, the basis of the high layer, is
    // read. Without it the cases with two different sets would collapse to the set of the low
    // layer.
    const MethodSet twoLayers = [](MethodDeckSession& d) { d.Fragments({{"1", "2", "3"}, {"4", "5", "6"}}, {1, 2}); };
    // ComboBox18 feeds two groups: items 2 and 3 give IDCVER=3 and 4 in $DFT, while item 4 with
    // DFTB gives DISP=UFF inside $DFTB. The name my3ob is added to the list before it is selected
    // as item 4; it must be written as typed and still get DFTB3=.TRUE. like 3OB-3-1. The
    // twelve-fragment case changes only the panel's FragCount and leaves the session at two, so
    // NFGD=12 shows that $OPTFMO takes the panel's count.
    const MethodLineCase cases[] = {
        // No $BASIS group where the entries need lines of their own: two cc sets, diffuse shells.
        {"cc-pVDZ with cc-pVTZ", MethodBoth(MethodPick(&O::ComboBox5, 8), MethodBoth(MethodPick(&O::ComboBox14, 7), twoLayers)),
         ComposeBasis, {}},
        {"cc-pVTZ on all atoms", MethodBoth(MethodPick(&O::ComboBox14, 8), MethodBoth(MethodPick(&O::ComboBox28, 3), twoLayers)),
         ComposeBasis, {}},
        {"cc-pVTZ in both layers", MethodBoth(MethodPick(&O::ComboBox5, 8), MethodBoth(MethodPick(&O::ComboBox14, 8), twoLayers)),
         ComposeBasis, {" $BASIS GBASIS=CCT $END"}},
        // The high layer's box is not read where no fragment lies in that layer.
        {"one layer at cc-pVTZ, the hidden box at cc-pVDZ", MethodBoth(MethodPick(&O::ComboBox5, 8), MethodPick(&O::ComboBox14, 7)),
         ComposeBasis, {" $BASIS GBASIS=CCT $END"}},
        {"one layer without a cc set, the hidden box at cc-pVTZ", MethodPick(&O::ComboBox14, 8), ComposeBasis, {}},
        // DFTB and HF-3c hold the deck's one $BASIS group whatever the basis boxes show.
        {"DFTB with the greyed box at cc-pVTZ", MethodBoth(MethodPick(&O::ComboBox5, 8), MethodDftb(1)), ComposeBasis,
         {" $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX=4.00",
          "   PARAM=3OB-3-1", " $END"}},
        {"DFTB with a cc-pVDZ high layer", MethodBoth(MethodPick(&O::ComboBox14, 7), MethodBoth(MethodDftb(2), twoLayers)),
         ComposeBasis,
         {" $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.FALSE. DAMPXH=.TRUE. DAMPEX=4.00",
          "   PARAM=MATSCI03", " $END"}},
        {"HF-3c with a cc-pVDZ high layer",
         MethodBoth(MethodPick(&O::ComboBox5, 9), MethodBoth(MethodPick(&O::ComboBox14, 7), twoLayers)), ComposeBasis, {}},
        {"heavy atoms", MethodBoth(MethodPick(&O::ComboBox5, 7), MethodPick(&O::ComboBox28, 2)), ComposeBasis, {}},
        {"3OB-3-1, 3c, short", MethodBoth(MethodDftb(1), MethodBoth(MethodPick(&O::ComboBox18, 4), Short())), ComposeBasis,
         {" $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.TRUE. DISP=UFF DAMPXH=.TRUE. DAMPEX=4.00",
          "   PARAM=3OB-3-1 MODGAM=13", " $END"}},
        {"MATSCI03", MethodDftb(2), ComposeBasis,
         {" $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.FALSE. DAMPXH=.TRUE. DAMPEX=4.00",
          "   PARAM=MATSCI03", " $END"}},
        {"OB2W0PT3", MethodDftb(3), ComposeBasis,
         {" $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.FALSE. DAMPXH=.FALSE.", "   PARAM=OB2W0PT3",
          "   LCDFTB=.TRUE. EMU=0.3 ICUT=-1 ITYPMX=-1", " $END"}},
        {"a set named in lower case",
         [](MethodDeckSession& d) { d.f->ComboBox34.Items.push_back("my3ob"), d.f->ComboBox34.Select(4); }, ComposeBasis,
         {" $BASIS GBASIS=DFTB $END", " $DFTB", "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX=4.00",
          "   PARAM=my3ob", " $END"}},
        {"UHF", nullptr, ComposeGuess, {" $GUESS MIX=.TRUE. $END"}},
        {"the machine", [](MethodDeckSession& d) { d.f->Edit7.Text = "4", d.f->Edit1.Text = "512"; },
         ComposeResourceComment, {"!*** NumCPU : 4  MemPerNode : 512MB"}},
        {"conjugate gradient", [](MethodDeckSession& d) { d.f->RadioGroup3.ItemIndex = 0; }, ComposeOptfmo,
         {" $OPTFMO", "         METHOD=CG NSTEP=200 OPTTOL=1E-4", " $END"}},
        {"Hessian update, short, twelve fragments",
         [](MethodDeckSession& d) { d.f->RadioGroup3.ItemIndex = 1, d.f->ComboBox39.Select(1), d.f->FragCount = 12; },
         ComposeOptfmo,
         {" $OPTFMO", "         METHOD=HSSUPD NSTEP=200 OPTTOL=1E-4", "         NFGD=12 IREST=0 NPRICO=5", " $END"}},
        {"FMO/FDD names the active atoms", Active(), ComposeOptfmo,
         {" $OPTFMO METHOD=CG NSTEP=200 OPTTOL=1E-4", "         IACTAT(1)=    4,    5,    6,    7,    8,",
          "                       9", " $END"}},
        {"FMO/FDD without a method", MethodBoth(Active(), [](MethodDeckSession& d) { d.f->RadioGroup3.ItemIndex = -1; }),
         ComposeOptfmo, {}},
        {"B3LYP, SG1, Grimme v3, Robust DFT",
         [](MethodDeckSession& d) {
             d.f->ComboBox15.Select(1), d.f->ComboBox18.Select(2);
             // The tick needs the enabled state as well to count as Robust DFT. On its own it
             // gives SWOFF=1E-3; the next case adds CheckBox12 and expects 3E-3.
             d.f->CheckBox13.Checked = d.f->CheckBox13.Enabled = true;
         },
         ComposeDft, {" $DFT SG1=.TRUE. DC=.TRUE. IDCVER=3 SWOFF=1E-3 $END"}},
        {"Lebedev, Robust DFT and Dimer",
         [](MethodDeckSession& d) {
             // Item 1 of the grid box replaces SG1 by the explicit NRAD0 and NLEB0. With no
             // functional in either layer, as in the dispersion case, no grid keyword is written
             // at all.
             d.f->ComboBox15.Select(2), d.f->ComboBox17.Select(1);
             d.f->CheckBox12.Checked = d.f->CheckBox13.Checked = d.f->CheckBox13.Enabled = true;
         },
         ComposeDft, {" $DFT NRAD0=96 NLEB0=302 SWOFF=3E-3 $END"}},
        {"dispersion alone", MethodPick(&O::ComboBox18, 2), ComposeDft, {" $DFT DC=.TRUE. IDCVER=3 $END"}},
        {"a high-layer functional with dispersion: one group",
         MethodBoth(MethodPick(&O::ComboBox16, 1), MethodPick(&O::ComboBox18, 3)), ComposeDft,
         {" $DFT SG1=.TRUE. DC=.TRUE. IDCVER=4 $END"}},
        {"HF-3c", nullptr, ComposeHf3cBasis, {" $BASIS GBASIS=HF-3c $END"}},
    };
    MethodCheckAll(cases);
}

TEST(FmoDeckMethodGroups, SolventAndEfp) {
    // SMD drops the $PCMCAV and $TESCAV groups and sets ICOMP and ICAV to 0. PCM[1(2)] and PCM[2]
    // both give IFMO=2 in $PCM; the LCMO case of the $FMOPRP table pairs the former with an
    // NPCMIT=2 line. In the last two $PCM cases local screening meets OPTIMIZE: short output
    // writes MODPAR=65, normal output no MODPAR.
    const MethodLineCase cases[] = {
        {"C-PCM, partial screening, PCM<1>",
         [](MethodDeckSession& d) { d.f->ComboBox7.Select(2), d.f->ComboBox8.Select(1), d.f->ComboBox9.Select(0); },
         ComposePcm,
         {" $PCM SOLVNT=WATER IEF=-10 ICOMP=2 ICAV=1 IDISP=0 MODPAR=73 IFMO=-1 $END", " $PCMCAV RADII=SUAHF $END",
          " $TESCAV NTSALL=60 $END"}},
        {"C-SMD",
         [](MethodDeckSession& d) { d.f->ComboBox2.Select(2), d.f->ComboBox1.Select(16), d.f->ComboBox10.Select(0); },
         ComposePcm, {" $PCM SOLVNT=DMSO SMD=.T. IEF=-10 ICOMP=0 ICAV=0 IDISP=0 MODPAR=73 IFMO=1 $END"}},
        {"IEF-PCM, local screening, OPTIMIZE, short, PCM[1(2)]",
         [](MethodDeckSession& d) {
             d.f->ComboBox2.Select(1), d.f->ComboBox36.Select(0), d.f->ComboBox3.Select(2), d.f->ComboBox39.Select(1);
             d.f->ComboBox10.Select(2), d.f->ComboBox11.Select(0), d.f->ComboBox12.Select(2);
         },
         ComposePcm,
         {" $PCM SOLVNT=WATER IEF=-3 ICOMP=2 ICAV=1 IDISP=0 MODPAR=65 IFMO=2 $END", " $PCMCAV RADII=VANDW $END",
          " $TESCAV NTSALL=960 $END"}},
        {"local screening, OPTIMIZE, normal output, PCM[2]",
         [](MethodDeckSession& d) { d.f->ComboBox36.Select(0), d.f->ComboBox3.Select(2), d.f->ComboBox10.Select(3); },
         ComposePcm,
         {" $PCM SOLVNT=WATER IEF=-10 ICOMP=2 ICAV=1 IDISP=0 IFMO=2 $END", " $PCMCAV RADII=SUAHF $END",
          " $TESCAV NTSALL=60 $END"}},
        {"multipoles off", nullptr, ComposePcmitr, {" $PCMITR IMUL=0 RCUT1=9999 RCUT2=9999 $END"}},
        {"IEA, monomer", Check(&O::CheckBox18), ComposeFmoefp, {" $FMOEFP IEACAL=1 NLEVEL=2 $END"}},
        {"IEA, subsystem", MethodBoth(Check(&O::CheckBox18), MethodPick(&O::ComboBox32, 1)), ComposeFmoefp,
         {" $FMOEFP IEACAL=1 NLEVEL=1 $END"}},
        {"monomer", nullptr, ComposeFmoefp, {" $FMOEFP NLEVEL=2 $END"}},
        {"subsystem", MethodPick(&O::ComboBox32, 1), ComposeFmoefp, {" $FMOEFP NLEVEL=1 $END"}},
    };
    MethodCheckAll(cases);
}

TEST(FmoDeckMethodGroups, FmoprpGridAndDftbao) {
    // Builds a carbon chain of the given length and turns the run into MD. The chain is bonded
    // from end to end, so that no atom is isolated and $FMOPRP raises no question about one.
    auto chain = [](int atoms) {
        return [=](MethodDeckSession& d) {
            vxtest::Bonds bonds;
            // Atoms are numbered from 1 and the last bond is {atoms - 1, atoms}, so 500 atoms get
            // 499 bonds.
            for (int a = 1; a < atoms; ++a) bonds.push_back({a, a + 1});
            // Replaces the water model only; the two fragments set up by the session stay as they
            // were.
            vxtest::SetModel(d.s, std::vector<std::string>(size_t(atoms), "C"), bonds);
            d.f->ComboBox3.Select(3);
        };
    };
    const MethodSet twoLayers = MethodBoth(HighLayer(), MethodMemory("64"));
    // The MD cases pin the size limit: NPRINT is 10 up to 500 atoms and 11 from 501. Without the
    // charges 8 comes off, 11 - 8 = 3, just as 9 becomes 1 in the LCMO case. In the group counts,
    // DFTB puts the node count in each slot it uses, so 4 nodes on two fragments give 4, 4, 4 for
    // three-body.
    const MethodLineCase cases[] = {
        {"the defaults", nullptr, ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}},
        {"LCMO, PCM, UHF, 19 words, robust monomer, PIEDA, PA by residue, cube, PCM[1(2)]",
         [](MethodDeckSession& d) {
             // The two typed numbers follow the kind of LCMO in NLCMO(1)=13, 10, 20. The LCMOX
             // case leaves both boxes alone and gets 15, 0, 0.
             d.f->ComboBox37.Select(1), d.f->Edit13.Text = "10", d.f->Edit14.Text = "20";
             d.f->CheckBox8.Checked = true, d.f->ComboBox10.Select(2);
             // 168 MB is 19 words, and the case expects no NAODIR line. The LCMOX case sits at 20
             // words with 178 MB and gets one.
             d.f->ComboBox4.Select(2), d.f->Edit1.Text = "168", d.f->CheckBox11.Checked = true;
             // ComboBox40 at item 1 divides the pair analysis by residue, MODPAN=1. Left alone, as
             // in the typed DFT case, it gives the division by fragment, MODPAN=33.
             d.f->CheckBox2.Checked = d.f->CheckBox23.Checked = true, d.f->ComboBox40.Select(1);
             d.f->ComboBox41.Select(3), d.f->CheckBox3.Checked = false;
         },
         ComposeFmoprp,
         {" $FMOPRP", "    NLCMO(1)=13, 10, 20", "    MODPAR=8205", "    MODORB=3", "    MAXIT=50",
          "    NCVSCF=2 MCONV(2)=785", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    IPIEDA=1", "    MODPAN=1",
          "    MODPRP=148 GRDPAD(1)=2.0", "    NPRINT=1", "    NPCMIT=2", " $END"}},
        {"LCMOX, short, 20 words, DIRSCF, robust dimer, FMOHESS seminumeric",
         [](MethodDeckSession& d) {
             d.f->ComboBox37.Select(2), d.f->ComboBox39.Select(1), d.f->Edit1.Text = "178";
             d.f->CheckBox12.Checked = true, d.f->ComboBox3.Select(4), d.f->ComboBox38.Select(1);
         },
         ComposeFmoprp,
         {" $FMOPRP", "    NLCMO(1)=15, 0, 0", "    MODPAR=1033", "    MODORB=3", "    NAODIR=210", "    MAXIT=50",
          "    MCONV(4)=768", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", " $END"}},
        {"a typed DFT, stored integrals, PA by fragment, partitions, PCM short",
         [](MethodDeckSession& d) {
             // Text with no list item behind it, as when the chemist types the method instead of
             // picking it. The item index alone would say that nothing is chosen.
             d.f->ComboBox13.Text = "DFT", d.f->ComboBox13.ItemIndex = -1;
             // 30 words and a cleared CheckBox21 give stored integrals. MCONV(2) is then 17, while
             // the LCMO case, which runs direct, expects 785, that is 768 more.
             d.f->Edit1.Text = "267", d.f->CheckBox21.Checked = false, d.f->CheckBox11.Checked = true;
             // PCM adds 8192 to MODPAR: 1033, as in the short MD case, becomes 9225 here, and 13
             // becomes 8205 under normal output.
             d.f->CheckBox23.Checked = true, d.f->CheckBox8.Checked = true, d.f->ComboBox39.Select(1);
             d.f->ComboBox3.Select(2);
         },
         ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=9225", "    MODORB=3", "    NAODIR=210", "    MAXIT=50", "    NCVSCF=2 MCONV(2)=17",
          "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    MODPAN=33", " $END"}},
        {"NAODIR 160: cc-pVDZ low, 6-31G* high",
         MethodBoth(MethodBoth(HighLayer(), MethodMemory("267")), MethodBoth(MethodPick(&O::ComboBox5, 7), MethodPick(&O::ComboBox14, 3))), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NAODIR=160", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0,",
          "              1, 1, 0 ,0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}},
        {"NAODIR 200: 6-31G* low, STO-3G high",
         MethodBoth(MethodBoth(HighLayer(), MethodMemory("267")), MethodBoth(MethodPick(&O::ComboBox5, 3), MethodPick(&O::ComboBox14, 0))), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NAODIR=200", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0,",
          "              1, 1, 0 ,0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}},
        {"one layer ignores the high layer's basis",
         MethodBoth(MethodMemory("267"), MethodBoth(MethodPick(&O::ComboBox5, 3), MethodPick(&O::ComboBox14, 0))), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NAODIR=200", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0",
          "    NPRINT=9", " $END"}},
        {"three-body, one layer, 8 nodes on 10 fragments",
         [](MethodDeckSession& d) {
             // Ten fragments that all name atom 1 are enough here, because the case is about group
             // counts and not about atoms. With 8 nodes the first slot gets 3 groups and the next
             // two get 8 each.
             d.Fragments(std::vector<StringList>(10, StringList{"1"}), std::vector<int>(10, 1));
             d.f->RadioGroup1.ItemIndex = 1, d.f->Edit6.Text = "8";
         },
         ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=3, 8, 8, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}},
        // Multilayer FMO3: GAMESS wants NPRINT without its 8 (Mulliken charges).
        {"three-body, two layers", MethodBoth(twoLayers, [](MethodDeckSession& d) { d.f->RadioGroup1.ItemIndex = 1; }),
         ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=1, 1, 1, 0, 0,   0, 0, 0, 0, 0,",
          "              1, 1, 1, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=1", " $END"}},
        {"DFTB, 4 nodes, three-body", MethodBoth(MethodDftb(1), [](MethodDeckSession& d) {
             d.f->RadioGroup1.ItemIndex = 1, d.f->Edit6.Text = "4";
         }),
         ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=4, 4, 4, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}},
        {"DFTB, 4 nodes, two-body, two layers",
         MethodBoth(MethodBoth(MethodDftb(1), HighLayer()), [](MethodDeckSession& d) { d.f->Edit6.Text = "4"; }), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=4, 4, 0, 0, 0,   0, 0, 0, 0, 0,",
          "              4, 4, 0 ,0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}},
        {"PIEDA with one fragment",
         [](MethodDeckSession& d) {
             // With a single fragment there are no pairs to analyse, so both ticks set below must
             // leave $FMOPRP at its default lines.
             d.Fragments({{"1", "2", "3", "4", "5", "6"}}, {1});
             d.f->CheckBox2.Checked = d.f->CheckBox23.Checked = true;
         },
         ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}},
        {"MD at 500 atoms", chain(500), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=10", " $END"}},
        {"MD at 501 atoms", chain(501), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=11", " $END"}},
        {"MD at 501 atoms without charges",
         MethodBoth(chain(501), [](MethodDeckSession& d) { d.f->CheckBox3.Checked = false; }), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=3", " $END"}},
        {"MD, short", MethodBoth(chain(500), Short()), ComposeFmoprp,
         {" $FMOPRP", "    MODPAR=1033", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", " $END"}},
        {"cube", MethodPick(&O::ComboBox41, 2), ComposeGrid, {" $GRID SIZE=0.2 XVEC(1)=1 YVEC(2)=1 ZVEC(3)=1 $END"}},
        {"cube with DFTB", MethodBoth(MethodPick(&O::ComboBox41, 1), MethodDftb(3)), ComposeGrid,
         {" $GRID SIZE=0.2 XVEC(1)=1 YVEC(2)=1 ZVEC(3)=1 $END", " $DFTBAO $END"}},
    };
    MethodCheckAll(cases);
}

TEST(FmoDeckMethodGroups, TheRowsComposeTheirGroupsInDeckOrder) {
    // Unlike the tables, this test goes through the When conditions, so it also proves which
    // groups stay out. The default panel must not bring in $STATPT, $INTGRL, $FORCE or $OPTFMO.
    MethodDeckSession d;
    EXPECT_EQ(d.MethodRows(),
              (StringList{" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=50 $END", " $SYSTEM MWORDS=7 $END",
                          " $GDDI NGROUP=1 $END", " $SCF DIRSCF=.TRUE. NPUNCH=0 $END",
                          "!*** NumCPU : 1  MemPerNode : 64MB", " $FMOPRP", "    MODPAR=13",
                          "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0", "    NPRINT=9", " $END"}));

    // MD with DFTB "3OB-3-1", PCM and a cube: the groups the chemist asked for.
    MethodDeckSession m;
    m.f->ComboBox3.Select(3);
    m.f->ComboBox34.Select(1);
    m.f->CheckBox8.Checked = true;
    m.f->ComboBox41.Select(1);
    m.f->ComboBox18.Select(1);
    // 400 MB gives 45 words, so memory alone would allow stored integrals with the box cleared
    // below. DFTB still has to force DIRSCF=.TRUE. and keep $INTGRL out.
    m.f->Edit1.Text = "400";
    m.f->CheckBox21.Checked = false;
    const StringList lines = m.MethodRows();
    const StringList want = {" $CONTRL RUNTYP=MD NPRINT=-5 ISPHER=-1 MAXIT=50 $END",
                             " $MD DT=1.0E-15 MBT=.TRUE. MBR=.TRUE. NSTEPS=10000 IRATTL(1)=1,1,1",
                             "     RSTEMP=.TRUE. BATHT=300 TRJFMT=F15o8",
                             " $END",
                             " $SYSTEM MWORDS=45 $END",
                             " $GDDI NGROUP=1 $END",
                             " $SCF DIRSCF=.TRUE. NPUNCH=0 $END",
                             " $BASIS GBASIS=DFTB $END",
                             " $DFTB",
                             "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX=4.00",
                             "   PARAM=3OB-3-1",
                             " $END",
                             "!*** NumCPU : 1  MemPerNode : 400MB",
                             " $DFT DC=.TRUE. IDCVER=2 $END",
                             " $PCM SOLVNT=WATER IEF=-10 ICOMP=2 ICAV=1 IDISP=0 MODPAR=73 IFMO=-1 $END",
                             " $PCMCAV RADII=SUAHF $END",
                             " $TESCAV NTSALL=60 $END",
                             " $FMOPRP",
                             "    MODPAR=8205",
                             "    NAODIR=210",
                             "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0",
                             "    MODPRP=20 GRDPAD(1)=2.0",
                             "    NPRINT=10",
                             " $END",
                             " $GRID SIZE=0.2 XVEC(1)=1 YVEC(2)=1 ZVEC(3)=1 $END",
                             " $DFTBAO $END"};
    EXPECT_EQ(lines, want);
}

// The Part's search of isolated atoms: the numbers of the connectivity
// records as text, then "1", "2", ... looked up one after the other.
int IsolatedAtomByTextSearch(const Molecule& m) {
    // Deliberately the slow way, so that FirstIsolatedAtom has an independent answer to agree
    // with. A zero entry means no number and is skipped.
    StringList work;
    for (int a = 0; a < m.MaxAtmNum; ++a)
        if (m.ConRec[0][size_t(a)] != 0) work.push_back(IntToStr(m.ConRec[0][size_t(a)]));
    // Atoms count from 1 and the lowest absent number wins, so with atoms 1 and 5 isolated the
    // answer is 1. Whole strings are compared, so "1" is not found in "11". Zero means that no
    // atom is isolated, which also covers an empty model.
    for (int n = 1; n <= m.MaxAtmNum; ++n)
        if (std::find(work.begin(), work.end(), IntToStr(n)) == work.end()) return n;
    return 0;
}

TEST(FmoDeckMethodGroups, IsolatedAtomsFoundAsTheTextSearchFindsThem) {
    const struct {
        const char* what;
        std::vector<std::string> elements;
        vxtest::Bonds bonds;
        int isolated;
    } cases[] = {
        {"all bonded", {"O", "H", "H", "O", "H", "H"}, {{1, 2}, {1, 3}, {4, 5}, {4, 6}}, 0},
        {"one ion", {"O", "H", "H", "Na", "O", "H", "H"}, {{1, 2}, {1, 3}, {5, 6}, {5, 7}}, 4},
        {"two ions", {"Cl", "O", "H", "H", "Na"}, {{2, 3}, {2, 4}}, 1},
        {"no bonds", {"Na", "Cl"}, {}, 1},
        {"no atoms", {}, {}, 0},
    };
    for (const auto& c : cases) {
        // Declared before the session so that the folder is removed after the session is gone.
        vxtest::TempDir home;
        Session s{home.path()};
        vxtest::SetModel(s, c.elements, c.bonds);
        // The number given by hand comes first, then the agreement with the text search. The
        // second check alone would pass if both searches made the same mistake.
        EXPECT_EQ(FirstIsolatedAtom(s.Mol), c.isolated) << c.what;
        EXPECT_EQ(FirstIsolatedAtom(s.Mol), IsolatedAtomByTextSearch(s.Mol)) << c.what;
    }
}

// Asked once per deck, naming the isolated atoms (their count and the first
// five).
TEST(FmoDeckMethodGroups, TheIsolatedAtomQuestionIsAskedOncePerDeck) {
    // The recorded question is the dialog's name and prompt, a line break and then the list of
    // atoms, so the expected text is this prefix plus the case's list. Seven ions show the cut:
    // five are named and "..." follows.
    const std::string kQuestion = "TOKBottomDlg4: Do you want to force FMO to use isolated atom(s)?\r\n";
    const struct {
        const char* what;
        std::vector<std::string> elements;
        vxtest::Bonds bonds;
        // The first case queues a Yes that must stay unused, since no question may come up when
        // each atom is bonded.
        std::deque<Answer> answers;
        std::string named;  // empty: not asked
        // Whether the PRTDST line is expected. It takes both an isolated atom and a Yes; after a
        // No the group keeps its default lines.
        bool prtdst;
    } cases[] = {
        {"all bonded", {"O", "H", "H", "O", "H", "H"}, {{1, 2}, {1, 3}, {4, 5}, {4, 6}}, {Answer::Yes}, "", false},
        {"three ions, Yes", {"O", "H", "H", "Na", "Cl", "K"}, {{1, 2}, {1, 3}}, {Answer::Yes},
         "3 isolated atoms: #4 (Na), #5 (Cl), #6 (K)", true},
        {"an ion, No", {"O", "H", "H", "Na", "H", "H"}, {{1, 2}, {1, 3}, {5, 6}}, {Answer::No}, "1 isolated atom: #4 (Na)",
         false},
        {"seven ions", {"Na", "Na", "Na", "Cl", "Cl", "Cl", "Cl"}, {}, {Answer::No},
         "7 isolated atoms: #1 (Na), #2 (Na), #3 (Na), #4 (Cl), #5 (Cl), ...", false},
    };
    for (const auto& c : cases) {
        MethodDeckSession d;
        vxtest::SetModel(d.s, c.elements, c.bonds);
        // The answers must be queued before Lines, because the question comes up while
        // ComposeFmoprp runs.
        d.s.scripted().answers = c.answers;
        const StringList lines = d.Lines(ComposeFmoprp);
        // Comparing the whole list of questions catches a second asking as well as a wrong text.
        EXPECT_EQ(d.s.scripted().questions,
                  !c.named.empty() ? std::vector<std::string>{kQuestion + c.named} : std::vector<std::string>{})
            << c.what;
        StringList want = {" $FMOPRP", "    MODPAR=13", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0",
                           "    NPRINT=9", " $END"};
        // Position 2 lies after the group's name and MODPAR and before NGRFMO, which is where the
        // composer must put the line.
        if (c.prtdst) want.insert(want.begin() + 2, "    PRTDST(3)=0.3");
        EXPECT_EQ(lines, want) << c.what;
    }
}

TEST(FmoDeckMethodGroups, RunsThatStopBeforeTheDeck) {
    // These cases press the panel's button instead of calling a composer, because the stop has to
    // come before a file is written. The core count 2.5 is refused as an integer and the message
    // also appears as a dialog; the FMO/FDD warning comes without one.
    const struct {
        const char* what;
        MethodSet set;
        const char* message;
        bool dialog;
    } cases[] = {
        {"FMO/FDD without an active fragment", [](MethodDeckSession& d) { d.f->CheckBox20.Checked = true; },
         "WARNING: No Active Fragment is defined.", false},
        {"DFTB on a fractional core count",
         [](MethodDeckSession& d) { d.f->ComboBox34.Select(1), d.f->Edit7.Text = "2.5"; },
         "'2.5' is not a valid integer value", true},
    };
    for (const auto& c : cases) {
        MethodDeckSession d;
        c.set(d);
        d.s.Set.Gamess = d.home.path().string();
        const auto deck = d.home.path() / "job.inp";
        // Queued before the click, so that a run which failed to stop would have a path to write
        // to and the check for the file below would catch it.
        d.s.scripted().fileNames = {deck.string()};
        d.f->Button8.Enabled = true;
        d.f->Click(d.f->Button8);
        // Exactly one message is allowed: a run that went on after its warning and reported
        // something more would fail here.
        EXPECT_EQ(d.s.scripted().messages, (std::vector<std::string>{c.message})) << c.what;
        EXPECT_EQ(d.s.scripted().dialogs.size(), c.dialog ? 1u : 0u) << c.what;
        EXPECT_FALSE(std::filesystem::exists(deck)) << c.what;
        EXPECT_FALSE(d.s.log.Contains("Make FMO Input : Done")) << c.what;
    }
    // With an active fragment (and two layers, as GAMESS runs FMO/FDD) the FDD deck is written.
    MethodDeckSession d;
    Active()(d);
    // Active leaves both fragments in layer 1, so the second layer is added here.
    d.s.Fmo.FMO_FragLayer = {1, 2};
    d.s.Set.Gamess = d.home.path().string();
    d.s.scripted().fileNames = {(d.home.path() / "job.inp").string()};
    d.f->Button8.Enabled = true;
    d.f->Click(d.f->Button8);
    EXPECT_TRUE(std::filesystem::exists(d.home.path() / "job.inp"));
}

TEST(FmoDeckMethodGroups, TheProteinSiteDeck) {
    // The deck is read from the shared data folder, so machines without that folder skip the test
    // instead of failing it.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::TempDir home;
    Session s{home.path()};
    StringList real;
    ASSERT_TRUE(LoadLines(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"), real));
    // ParseFMOInput takes the deck from the session, so the lines have to be stored there first.
    s.Fmo.FMOInputList4 = real;
    ASSERT_TRUE(ParseFMOInput(s));
    ASSERT_EQ(s.Fmo.NumFrag, 41);
    s.Windows.FMOPanelOpen = true;
    FmoPanelForm* f = OpenFmoPanel(s, "Form156");
    ASSERT_TRUE(f);
    // Asked again because opening the panel must keep the 41 fragments read from the deck and not
    // start over from the model.
    ASSERT_EQ(s.Fmo.NumFrag, 41);
    f->UserSelect(f->ComboBox34, 1);
    // Guards the item number: if the order of the parameter sets changed, the expectations below
    // would be about another set.
    ASSERT_EQ(f->ComboBox34.Text, "3OB-3-1");
    f->CheckBox2.Checked = true;
    // 256 MB on one core gives 28.8 and so 29 words, the MWORDS=29 that the real deck holds.
    // Another amount of memory would break the comparison of the shared lines.
    f->Edit1.Text = "256", f->Edit6.Text = "1", f->Edit7.Text = "1";
    std::string why;
    const auto r = ReadFmoResources(*f, why);
    // Asserted and not just expected, because the next line dereferences the result.
    ASSERT_TRUE(r) << why;
    FmoDeckRun run{s, *f, DeriveFmoValues(*f, s, *r), {}};
    for (const FmoGroupRow& row : FmoGroupRows55())
        if (row.Order >= 2 && row.Order <= 24 && row.When(run)) row.Compose(run);
    const StringList& ours = run.DeckLines;
    // Looks for a whole line, leading blanks included, so a keyword in a different place or order
    // does not count as found.
    auto has = [](const StringList& lines, const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    // The lines the two decks share.
    for (const char* line : {" $CONTRL RUNTYP=ENERGY NPRINT=-5 ISPHER=-1 MAXIT=50 $END", " $SYSTEM MWORDS=29 $END",
                             " $GDDI NGROUP=1 $END", " $SCF DIRSCF=.TRUE. NPUNCH=0 $END",
                             " $BASIS GBASIS=DFTB $END", "    NGRFMO(1)=1, 1, 0, 0, 0,   0, 0, 0, 0, 0",
                             "    IPIEDA=1", "    NPRINT=9"}) {
        EXPECT_TRUE(has(real, line)) << line;
        EXPECT_TRUE(has(ours, line)) << line;
    }
    // Where they differ by design: the real deck's job stored integrals beside
    // its direct SCF, used PCM with IDISP=1, wrote DISP=UFF last in $DFTB and
    // sized NAODIR for its own basis.
    EXPECT_TRUE(has(real, " $INTGRL NINTIC=-9000000 $END"));
    // Searches the joined text for the group's name, since an unwanted group could appear with
    // whatever values.
    EXPECT_FALSE(ContainsText(JoinLines(ours, "\n"), "$INTGRL"));
    EXPECT_TRUE(has(real, " $PCM SOLVNT=WATER ICOMP=2 ICAV=1 IDISP=1 IFMO=-1 $END"));
    // The blank after the name keeps $PCMCAV and $PCMITR from matching.
    EXPECT_FALSE(ContainsText(JoinLines(ours, "\n"), "$PCM "));
    EXPECT_TRUE(has(real, "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX=4.00 DISP=UFF"));
    EXPECT_TRUE(has(ours, "   SCC=.TRUE. DFTB3=.TRUE. DAMPXH=.TRUE. DAMPEX=4.00"));
    EXPECT_TRUE(has(ours, "   PARAM=3OB-3-1"));
    EXPECT_TRUE(has(real, "    NAODIR=200"));
    EXPECT_TRUE(has(ours, "    NAODIR=210"));
}
