// Fractioning points set by hand: "Define", "Undefine" and "Exchange" from the
// two boxes and from clicked bonds, the non-bonded points, their ".nbf" file,
// and the definition run that follows them.
#include <gtest/gtest.h>

#include <sstream>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "edit/Picking.h"
#include "fmo/fragments/ManualPoints.h"
#include "gamess/GamessInputReader.h"
#include "io/SessionForLoads.h"

using namespace vx;
using vxtest::Bonds;

namespace vxtest {
// Linear search for an exact match: the item must equal a whole entry, so part of a message is not
// found.
inline bool Has(const StringList& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace vxtest

namespace {

// 1 C(sp3)-2 C(=6 O)-7 N(H 8)-9 C(sp3)-10 S-13 C(sp3)-17 O-18 C(sp3), with
// hydrogens, and 21 C with eight partners (28 in row 7, 29 in row 8).
std::vector<std::string> Elements() {
    // Atoms start as hydrogen and the others are overwritten. Atom numbers count from 1 and the
    // vector from 0, so sulphur, atom 10, is e[9].
    std::vector<std::string> e(29, "H");
    for (int a : {1, 2, 9, 13, 18, 21, 28, 29}) e[size_t(a - 1)] = "C";
    e[5] = "O", e[6] = "N", e[9] = "S", e[16] = "O";
    return e;
}
Bonds ModelBonds() {
    // The partner counts decide the outcomes below. C2 has three partners (1, 6, 7) and counts as
    // sp2, while C1, C9, C13 and C18 have four each. Dropping a hydrogen bond here would change
    // which atoms are accepted as BDA.
    Bonds b = {{1, 2},   {1, 3},   {1, 4},   {1, 5},   {2, 6},   {2, 7},   {7, 8},   {7, 9},   {9, 10},
               {9, 11},  {9, 12},  {10, 13}, {13, 14}, {13, 15}, {13, 17}, {17, 18}, {18, 16}, {18, 19},
               {18, 20}};
    // Partners are added in ascending order, so 28 is the seventh and 29 the eighth. The tests
    // expect 21-28 to be accepted as a bond and 21-29 to be treated as not bonded, although both
    // are in this list.
    for (int a = 22; a <= 29; ++a) b.push_back({21, a});
    return b;
}

// This is a plain character pointer, so it can be added to the std::string constants below, but a
// string literal has to be wrapped in std::string first, as some cases do.
constexpr const char* kPointsInvalid = "WARNING: Specified fractioning points are invalid.\r\n";
const std::string kRange =
    "For fractioning points, p1 and p2,\r\np1 <> p2, 0< p1, 0 < p2, p1 < MaxAtomNumber and p2 < MaxAtomNumber";
const std::string kSp3 = "Bond Detached Atom should be sp3 carbon.";
const std::string kSp2Carbon = "Warning :\r\nIn expert mode, sp2 carbon/silicon is allowed as BDA (Bond Detached "
                               "Atom),\r\nBut, please be sure to provide suitable $FMOHYB for sp2-BDA.";
const std::string kSp2Atom = "Warning :\r\nIn expert mode, sp2 atom is allowed as BDA (Bond Detached Atom),\r\nwhich "
                             "is not restricted to carbon atom.\r\nBut, please be sure to provide suitable $FMOHYB "
                             "for sp2-BDA.";
const std::string kExpertElement =
    "In expert mode, other than carbon atom is allowed as BDA.\r\nbut be sure to provide $FMOHYB for your BDA.";
// The caller passes the atom number with an open bracket and element, such as "17(O", and the tail
// closes the bracket. This lets one helper serve the differing wordings that the forms are
// expected to show.
std::string Unsupported(const std::string& atom, const char* tail) {
    return "Atom #" + atom + tail +
           "\r\n\r\n$FMOHYB for carbon will be used instead,\r\nbut you should exchange BDA for BAA or provide "
           "$FMOHYB for your BDA.";
}

// Opens the panel named by form on the small model and gives short access to boxes, marks and
// buttons. The session member owns the state and f merely points at the form, so f must not be
// used after the fixture is gone.
struct PointsPanel {
    vxtest::PanelSession p;
    FmoPanelForm* f = nullptr;
    explicit PointsPanel(const char* form = "Form156") {
        f = p.Open(Elements(), ModelBonds(), form);
        // Drops whatever opening the panel wrote, so that a test can compare the whole log with
        // its own expected lines.
        p.s.log.Clear();
    }
    Session& s() { return p.s; }
    // The first box is the BDA and the second the BAA. They are filled through UserEdit, as if
    // typed, instead of by assigning the text.
    void Boxes(const std::string& a, const std::string& b) {
        f->UserEdit(f->Edit3, a);
        f->UserEdit(f->Edit4, b);
    }
    // Takes an atom number from 1. Passing 0 would turn into a huge index, so callers must not
    // hand over the result of a failed conversion that defaults to 0.
    std::string Mark(int a) const { return p.s.Mol.FragMarkA[size_t(a - 1)]; }
    std::string MarkB(int a) const { return p.s.Mol.FragMarkB[size_t(a - 1)]; }
    // The button is enabled first, so the outcome depends on the handler's own checks and not on
    // whether the form had enabled the button at that moment.
    void Press(ButtonCtl& b) {
        b.Enabled = true;
        f->Click(b);
    }
};

}  // namespace

// Each row runs one press of "Define" on a fresh panel and checks messages, log, marks, pair lists
// and flags together. The expected messages are in display order, so a warning that comes before a
// refusal shows up as two entries.
TEST(ManualDefine, Checks) {
    const struct Case {
        const char* what;
        const char* form;
        bool afo, expert;
        const char *bda, *baa;
        std::vector<int> marked;  // atoms marked "A" before
        int initialPoint;         // an atom marked "C", 0 none
        StringList messages, log;
        // These three flags are independent. With an initial point, or a marked atom in expert
        // mode, the pair is refused but the preloaded data is still cleared, while a refusal
        // because of a marked neighbour leaves that data alone. In the marked expert case the sp2
        // flag also stays set after the refusal.
        bool defined, clearsPreloaded, sp2;
        // The BDA numbers expected in the form's unsupported list. A refused oxygen is announced
        // but not listed, so this stays empty for it.
        StringList unsupported;
    } cases[] = {
        {"sp3 carbon", "Form156", false, false, "1", "2", {}, 0, {}, {"New Fractioning Points : 1 - 2"}, true, true,
         false, {}},
        {"carbonyl carbon", "Form156", false, false, "2", "1", {}, 0, {kPointsInvalid + kSp3}, {}, false, false, false, {}},
        {"carbonyl carbon, expert", "Form156", false, true, "2", "1", {}, 0, {kSp2Carbon},
         {"New Fractioning Points : 2 - 1"}, true, true, true, {}},
        {"carbonyl carbon, expert, AFO", "Form156", true, true, "2", "1", {}, 0, {kPointsInvalid + kSp3}, {}, false, false,
         false, {}},
        {"carbonyl carbon, expert, 4.1", "Form140", false, true, "2", "1", {}, 0, {kPointsInvalid + kSp3}, {}, false, false,
         false, {}},
        {"sp3 carbon, expert: warned all the same", "Form154", false, true, "1", "2", {}, 0, {kSp2Carbon},
         {"New Fractioning Points : 1 - 2"}, true, true, true, {}},
        {"sulphur", "Form156", false, false, "10", "13", {}, 0, {}, {"New Fractioning Points : 10 - 13"}, true, true,
         false, {}},
        {"oxygen", "Form156", false, false, "17", "18", {}, 0, {Unsupported("17(O", ") is unsupported element for BDA.")},
         {"### Unsupported element for BDA ###", "New Fractioning Points : 17 - 18"}, true, true, false, {"17"}},
        {"oxygen, AFO", "Form156", true, false, "17", "18", {}, 0, {}, {"New Fractioning Points : 17 - 18"}, true,
         true, false, {}},
        {"oxygen, expert", "Form103", false, true, "17", "18", {}, 0, {kExpertElement, kSp2Atom},
         {"New Fractioning Points : 17 - 18"}, true, true, true, {"17"}},
        {"oxygen, expert, 4.1", "Form140", false, true, "17", "18", {}, 0,
         {Unsupported("17(O", ") is nsupported element for BDA.")},
         {"### Unsupported element for BDA ###", "New Fractioning Points : 17 - 18"}, true, true, false, {"17"}},
        {"oxygen refused by a neighbour: told, not recorded", "Form156", false, false, "17", "18", {13}, 0,
         {Unsupported("17(O", ") is unsupported element for BDA."),
          kPointsInvalid + std::string("There should not be a bond between already defined point.\r\n\r\nExpert Mode will "
                                 "allow you to make unusual definition, \r\nlike (A)-B-(C)-D, where (A) and (C) are "
                                 "BDA.")},
         {"### Unsupported element for BDA ###"}, false, false, false, {}},
        {"terminal oxygen, expert", "Form156", false, true, "6", "2", {}, 0, {kExpertElement, kPointsInvalid + kSp3}, {},
         false, false, false, {}},
        {"initial point", "Form156", false, false, "1", "2", {}, 2, {kPointsInvalid + std::string("One of the two atoms is "
                                                                                           "initial fractioning point.")},
         {}, false, true, false, {}},
        {"marked atom, expert", "Form156", false, true, "9", "10", {10}, 0,
         {kSp2Carbon, kPointsInvalid + std::string("One of the two atoms is already defined as fractioning point.")}, {},
         false, true, true, {}},
        {"partner in row 7", "Form156", false, false, "21", "28", {}, 0, {}, {"New Fractioning Points : 21 - 28"}, true,
         true, false, {}},
        {"partner in row 8: not bonded", "Form156", false, false, "21", "29", {}, 0, {kPointsInvalid}, {}, false, false,
         false, {}},
        {"empty box", "Form156", false, false, "1", "", {}, 0, {kPointsInvalid + kRange}, {}, false, false, false, {}},
        {"equal numbers", "Form156", false, false, "2", "2", {}, 0, {kPointsInvalid + kRange}, {}, false, false, false, {}},
        {"beyond the model", "Form156", false, false, "1", "30", {}, 0, {kPointsInvalid + kRange}, {}, false, false, false,
         {}},
        {"no number", "Form156", false, false, "abc", "2", {}, 0, {kPointsInvalid + kRange}, {}, false, false, false, {}},
    };
    // A new panel for each row keeps marks, flags and messages of one case from reaching the next.
    for (const Case& c : cases) {
        PointsPanel t(c.form);
        FmoPanelForm& f = *t.f;
        f.RadioGroup5.ItemIndex = c.afo ? 1 : 0;
        f.CheckBox10.Checked = c.expert;
        // The handler is called directly after the box is set, so the form takes over the new
        // state before the points are entered.
        f.CheckBox10Click();
        // The marks are written straight into the molecule without a matching pair, which lets a
        // row test the checks on marks alone while the pair lists stay empty.
        for (int a : c.marked) t.s().Mol.FragMarkA[size_t(a - 1)] = "A";
        if (c.initialPoint) t.s().Mol.FragMarkC[size_t(c.initialPoint - 1)] = "C";
        // Filler data standing for a loaded definition. Charges and names are expected to go
        // together, while the two layer entries must survive in each case.
        t.s().Fmo.preFMO_Charge = {1, 0};
        t.s().Fmo.preFMO_FragName = {"X", "Y"};
        t.s().Fmo.preFMO_FragLayer = {1, 2};
        t.Boxes(c.bda, c.baa);
        const int paints = t.s().RepaintCount;
        t.Press(f.Button10);
        EXPECT_EQ(t.s().scripted().messages, c.messages) << c.what;
        EXPECT_EQ(t.s().log.Lines(), c.log) << c.what;
        // The view has to be repainted after a refusal too, not just after a successful
        // definition.
        EXPECT_GT(t.s().RepaintCount, paints) << c.what;
        EXPECT_EQ(f.Sp2BDAWarning, c.sp2) << c.what;
        EXPECT_EQ(f.UnsupportedBDA_List, c.unsupported) << c.what;
        EXPECT_EQ(t.s().Fmo.preFMO_Charge.empty(), c.clearsPreloaded) << c.what;
        EXPECT_EQ(t.s().Fmo.preFMO_FragName.empty(), c.clearsPreloaded) << c.what;
        EXPECT_EQ(t.s().Fmo.preFMO_FragLayer.size(), 2u) << c.what;
        // Boxes such as "abc" or "" become 0 here. That is harmless because the two numbers are
        // used as atom indices just in the branch for defined pairs.
        const int a = StrToIntDef(c.bda, 0), b = StrToIntDef(c.baa, 0);
        if (c.defined) {
            // The two marks are joined so that one comparison checks both the values and the
            // direction: "AB" means the first box became the BDA and the second the BAA.
            EXPECT_EQ(t.Mark(a) + t.Mark(b), "AB") << c.what;
            EXPECT_EQ(f.Paired1, StringList{c.bda}) << c.what;
            EXPECT_EQ(f.Paired2, StringList{c.baa}) << c.what;
            EXPECT_TRUE(f.Button3.Enabled) << c.what;
            // When the BDA is unsupported, the elements of both atoms are kept in the second mark
            // array. For 17 - 18 that is "O" and "C"; for a supported BDA both entries stay empty.
            const bool recorded = !c.unsupported.empty();
            EXPECT_EQ(t.MarkB(a), recorded ? t.s().Mol.AtomElement[size_t(a - 1)] : "") << c.what;
            EXPECT_EQ(t.MarkB(b), recorded ? t.s().Mol.AtomElement[size_t(b - 1)] : "") << c.what;
        } else {
            EXPECT_TRUE(f.Paired1.empty() && f.Paired2.empty()) << c.what;
            EXPECT_FALSE(f.Button3.Enabled) << c.what;
            // Looks at the whole model instead of the two typed atoms, so a stray mark anywhere is
            // caught. Atoms that the row marked itself are left out.
            for (int x = 1; x <= t.s().Mol.MaxAtmNum; ++x) {
                if (std::find(c.marked.begin(), c.marked.end(), x) == c.marked.end()) {
                    EXPECT_EQ(t.Mark(x), "") << c.what << " atom " << x;
                }
            }
        }
    }
}

TEST(ManualDefine, SecondPressUndefinesAndBondModeStaysQuiet) {
    PointsPanel t;
    FmoPanelForm& f = *t.f;
    // Enabled on purpose, so that the check after the first press proves that defining a point
    // switches this button off.
    f.Button6.Enabled = true;
    t.Boxes("1", "2");
    t.Press(f.Button10);
    EXPECT_FALSE(f.Button6.Enabled);
    // "Define" acts as a toggle: pressing it again with the same pair in the boxes removes the
    // point and logs the removal.
    t.Press(f.Button10);
    EXPECT_EQ(t.s().log.Lines(), (StringList{"New Fractioning Points : 1 - 2", "Undefined Fractioning Points : 1 - 2"}));
    EXPECT_EQ(t.Mark(1) + t.Mark(2), "");
    EXPECT_TRUE(f.Paired1.empty() && f.Paired2.empty());
    // The reversed pair undefines without a line.
    t.Press(f.Button10);
    t.Boxes("2", "1");
    // Cleared after the pair was defined once more, so an empty log below shows that undefining
    // through the reversed boxes is silent.
    t.s().log.Clear();
    t.Press(f.Button10);
    EXPECT_TRUE(t.s().log.Lines().empty());
    EXPECT_EQ(t.Mark(1) + t.Mark(2), "");
    // In bond mode a refusal shows nothing.
    f.UserClick(f.RadioGroup4, 1);
    // The boxes were last typed as 2 and 1, a pair that the table above refuses with a message
    // outside expert mode. Here the same refusal must leave neither a message nor a log line.
    t.Press(f.Button10);
    EXPECT_TRUE(t.s().scripted().messages.empty());
    EXPECT_TRUE(t.s().log.Lines().empty());
}

// Covers the refusals of "Undefine" first, then removal from lists that hold more than one pair,
// where both lists have to stay in step row by row.
TEST(ManualUndefine, MessagesRowsAndPairs) {
    PointsPanel t;
    FmoPanelForm& f = *t.f;
    const struct {
        const char *a, *b, *message;
    } refusals[] = {
        {"", "2", "Invalid fractioning points were specified."},
        {"x", "2", "Invalid fractioning points were specified."},
        {"2", "2", "Invalid fractioning points were specified."},
        {"1", "9", "Specified atoms are NOT connected each other."},
        {"21", "29", "Specified atoms are NOT connected each other."},
    };
    for (const auto& r : refusals) {
        // One panel serves all these rows, so the messages must be emptied each time for the
        // comparison with a single message to hold.
        t.s().scripted().messages.clear();
        t.Boxes(r.a, r.b);
        t.Press(f.Button11);
        EXPECT_EQ(t.s().scripted().messages, StringList{r.message}) << r.a << " " << r.b;
    }
    // A pair defined through row 7 can be undefined again.
    t.Boxes("21", "28");
    t.Press(f.Button10);
    // "Define" and "Undefine" must agree on which partners count as bonded. If "Undefine" looked
    // at fewer partners, a point such as 21 - 28 could be set but not removed.
    t.Press(f.Button11);
    EXPECT_EQ(t.s().log.Lines().back(), "Undefined Fractioning Points : 21 - 28");
    EXPECT_TRUE(f.Paired1.empty());
    // Two points of an expert chain: 13-10 and 9-7. 9 ("A") and 10 ("B") are
    // bonded but no pair; both points stay whole.
    f.CheckBox10.Checked = true;
    // Expert mode is needed because 9 is bonded to 10, which already belongs to the first point.
    // The normal mode refuses a point next to a marked atom.
    f.CheckBox10Click();
    t.Boxes("13", "10");
    t.Press(f.Button10);
    t.Boxes("9", "7");
    t.Press(f.Button10);
    ASSERT_EQ(f.Paired1, (StringList{"13", "9"}));
    t.Boxes("9", "10");
    // The marks alone look like a valid point, since 9 is "A" and 10 is "B". The pair lists
    // decide: row one is 13-10 and row two is 9-7, so no row matches and nothing may change.
    t.Press(f.Button11);
    EXPECT_EQ(f.Paired1, (StringList{"13", "9"}));
    EXPECT_EQ(f.Paired2, (StringList{"10", "7"}));
    EXPECT_EQ(t.Mark(9) + t.Mark(10), "AB");
    t.Boxes("7", "9");  // reversed
    t.Press(f.Button11);
    EXPECT_EQ(f.Paired1, StringList{"13"});
    EXPECT_EQ(f.Paired2, StringList{"10"});
    // Marks of 9 and 7 are now empty and those of 13 and 10 remain, so the joined text is "AB"
    // from the untouched pair.
    EXPECT_EQ(t.Mark(9) + t.Mark(7) + t.Mark(13) + t.Mark(10), "AB");
}

// Exchange has two effects, turning a defined pair round and swapping the box texts. The rows show
// which of them happens for each combination of marks and box order.
TEST(ManualExchange, Rows) {
    const struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> defined;  // before
        const char *a, *b;
        std::pair<std::string, std::string> boxesAfter;
        // Read with the numbers typed before the exchange, not with the swapped boxes. "BA" for 13
        // and 10 therefore means that 10 has become the BDA.
        std::string marks;  // of a, then b, after
        StringList messages;
        StringList log;
    } cases[] = {
        {"defined pair turned round", {{"13", "10"}}, "13", "10", {"10", "13"}, "BA", {},
         {"Undefined Fractioning Points : 13 - 10", "New Fractioning Points : 10 - 13"}},
        {"reversed pair refused: left undefined", {{"1", "2"}}, "1", "2", {"2", "1"}, "", {kPointsInvalid + kSp3},
         {"Undefined Fractioning Points : 1 - 2"}},
        {"shown reversed: boxes swapped", {{"1", "2"}}, "2", "1", {"1", "2"}, "BA", {}, {}},
        {"unmarked: boxes swapped", {}, "1", "2", {"2", "1"}, "", {}, {}},
        {"one marked", {{"1", "2"}}, "2", "7", {"7", "2"}, "B",
         {"Warning: One of the two atoms is already set to fractioning point."}, {}},
        {"two BDAs: nothing", {{"1", "2"}, {"13", "10"}}, "1", "13", {"1", "13"}, "AA", {}, {}},
        {"no number: nothing", {}, "1", "y", {"1", "y"}, "", {}, {}},
    };
    for (const Case& c : cases) {
        PointsPanel t;
        FmoPanelForm& f = *t.f;
        f.CheckBox10.Checked = true;  // lets two points touch
        f.CheckBox10Click();
        for (const auto& [a, b] : c.defined) {
            t.Boxes(a, b);
            t.Press(f.Button10);
        }
        // The lines and messages from defining the starting pairs are dropped, so that what
        // follows belongs to the exchange alone.
        t.s().log.Clear();
        t.s().scripted().messages.clear();
        // Expert mode is switched off again before the exchange. Otherwise the reversed pair 2 - 1
        // would be accepted with an sp2 warning, and the row that expects a refusal after the
        // undefinition would fail.
        f.CheckBox10.Checked = false;
        f.CheckBox10Click();
        t.Boxes(c.a, c.b);
        t.Press(f.Button15);
        EXPECT_EQ(std::make_pair(f.Bda(), f.Baa()), c.boxesAfter) << c.what;
        // The text on screen and the value the form works with must not drift apart when the boxes
        // are swapped.
        EXPECT_EQ(f.Edit3.Text, f.Bda()) << c.what;
        // The default is 1 and not 0 because the marks are read for each row, and atom 0 would
        // index outside the array. For "y" this reads atom 1 twice, which is unmarked in that row.
        const int a = StrToIntDef(c.a, 1), b = StrToIntDef(c.b, 1);
        EXPECT_EQ(t.Mark(a) + t.Mark(b), c.marks) << c.what;
        EXPECT_EQ(t.s().scripted().messages, c.messages) << c.what;
        EXPECT_EQ(t.s().log.Lines(), c.log) << c.what;
    }
}

TEST(ManualDefine, BondClicksThroughTheView) {
    PointsPanel t;
    FmoPanelForm& f = *t.f;
    Molecule& m = t.s().Mol;
    // The view's bond list: 1-2 (first) and 2-6.
    m.BondList = {{1, 2}, {2, 6}};
    // The list is stored as two rows, first ends and second ends, so {1, 2} and {2, 6} read down
    // the columns as bonds 1-2 and 2-6. The count has to match the row length.
    m.BondCount = 2;
    t.s().Menu.SetEnabled("FMOInput1", false);
    t.s().PickConsumers.EchoPickToFMOPanel = true;
    // Switches the panel to bond mode. From here the number given to AtomPicked is a bond number
    // counted from 1, not an atom number.
    f.UserClick(f.RadioGroup4, 1);
    AtomPicked(t.s(), 2);  // C2=O6: carbonyl carbon as BDA, refused without a box or a line
    EXPECT_TRUE(t.s().scripted().messages.empty());
    EXPECT_TRUE(t.s().log.Lines().empty());
    EXPECT_EQ(m.FragMarkA[1], "");
    AtomPicked(t.s(), 1);  // C1-C2: both have a third partner, so the first end is the BDA
    EXPECT_TRUE(t.s().scripted().messages.empty());
    // The boxes follow the accepted click, with the BDA first.
    EXPECT_EQ(f.Bda() + "/" + f.Baa(), "1/2");
    EXPECT_EQ(t.s().log.Lines(), StringList{"New Fractioning Points : 1 - 2"});
    EXPECT_EQ(m.FragMarkA[0] + m.FragMarkA[1], "AB");
}

// ---- non-bonded points ------------------------------------------------------------------

TEST(NonBonded, DefineAndUndefine) {
    // Most rows differ from the bonded case in a basic way: here a bond between the two atoms is
    // the reason for refusal, and 21 and 29 are accepted because the eighth partner does not count
    // as bonded.
    const struct Case {
        const char* what;
        bool afo, expert;
        const char *a, *b;
        bool defined;
        const char* why;  // the refusal's reason in its worksheet line
    } cases[] = {
        {"far apart", false, false, "1", "18", true, nullptr},
        {"row-8 partner", false, false, "21", "29", true, nullptr},
        {"bonded", false, false, "1", "2", false, "atoms 1 and 2 are bonded."},
        {"bonded to a marked atom", false, false, "1", "18", false, "an atom is bonded to an atom of a fractioning point."},
        {"bonded to a marked atom, expert", false, true, "1", "18", true, nullptr},
        {"nitrogen first, HOP", false, false, "7", "18", true, nullptr},
        {"nitrogen first, AFO", true, false, "7", "18", true, nullptr},
        {"empty box", false, false, "", "18", false, "specify two atoms."},
        {"no number", false, false, "1x", "18", false, "specify two different atoms from 1 to 29."},
        {"equal", false, false, "18", "18", false, "specify two different atoms from 1 to 29."},
    };
    for (const Case& c : cases) {
        PointsPanel t;
        FmoPanelForm& f = *t.f;
        f.RadioGroup5.ItemIndex = c.afo ? 1 : 0;
        f.CheckBox10.Checked = c.expert;
        f.CheckBox10Click();
        // The row's name controls its setup: a name containing "marked" puts a mark on atom 2.
        // Renaming a row can therefore change what it tests.
        if (std::string(c.what).find("marked") != std::string::npos) t.s().Mol.FragMarkA[1] = "A";  // 1's partner
        // A record that exists beforehand must stay first in the list, with the new one added
        // behind it.
        t.s().Fmo.FMOBND_List = {"         1         2"};
        f.Button3.Enabled = true;
        t.Boxes(c.a, c.b);
        t.Press(f.Button16);
        // Each number is right-aligned in ten columns, so 1 and 18 give nine spaces and "1", then
        // eight spaces and "18". This is the same 2I10 layout as in the file.
        const std::string line = FormatInt(StrToIntDef(c.a, 0), 10) + FormatInt(StrToIntDef(c.b, 0), 10);
        if (c.defined) {
            EXPECT_EQ(t.s().Fmo.FMOBND_List, (StringList{"         1         2", line})) << c.what;
            EXPECT_EQ(f.NonBondedFP_List, StringList{line}) << c.what;
            EXPECT_EQ(t.Mark(StrToIntDef(c.a, 0)) + t.Mark(StrToIntDef(c.b, 0)), "AB") << c.what;
            // A non-bonded point set by hand goes into its own list and not into the lists of
            // bonded pairs.
            EXPECT_TRUE(f.Paired1.empty()) << c.what;
            // Atom 7 is nitrogen, which counts as unsupported when AFO is not selected. With AFO
            // the same pair is defined without being recorded.
            const bool unsupported = std::string(c.a) == "7" && !c.afo;
            EXPECT_EQ(f.UnsupportedBDA_List, unsupported ? StringList{"7"} : StringList{}) << c.what;
            EXPECT_EQ(t.MarkB(7) + t.MarkB(18), unsupported ? "NC" : "") << c.what;
            EXPECT_EQ(t.s().log.Contains("### Unsupported element for BDA ###"), unsupported) << c.what;
        } else {
            EXPECT_EQ(t.s().Fmo.FMOBND_List.size(), 1u) << c.what;
            EXPECT_TRUE(f.NonBondedFP_List.empty()) << c.what;
            EXPECT_EQ(t.s().log.Lines(),
                      StringList{"### Non-Bonded Fractioning Point was not defined : " + std::string(c.why) + " ###"})
                << c.what;
        }
        // The button stays enabled for unusable input, such as an empty box or equal numbers, but
        // is switched off when the pair is defined or refused because of bonds. The rows are again
        // recognised by name.
        EXPECT_EQ(f.Button3.Enabled, !c.defined && std::string(c.what) != "bonded" &&
                                         std::string(c.what) != "bonded to a marked atom")
            << c.what;
    }
    // The same pair twice, then undefined in reverse order: marks, both lists.
    PointsPanel t;
    FmoPanelForm& f = *t.f;
    t.Boxes("1", "18");
    t.Press(f.Button16);
    // Pressing again does not toggle, unlike "Define" for bonded points: the second press is
    // refused with a line and the list keeps one record.
    t.Press(f.Button16);
    EXPECT_EQ(f.NonBondedFP_List.size(), 1u);
    EXPECT_TRUE(t.s().log.Contains("### Non-Bonded Fractioning Point was not defined : the two atoms are defined already. ###"));
    t.s().Fmo.preFMO_Charge = {1};
    // The boxes are reversed on purpose. The record was written as 1 and 18 and must still be
    // found, and the preloaded charges must be dropped along with it.
    t.Boxes("18", "1");
    t.Press(f.Button17);
    EXPECT_TRUE(t.s().Fmo.FMOBND_List.empty() && f.NonBondedFP_List.empty() && t.s().Fmo.preFMO_Charge.empty());
    EXPECT_EQ(t.Mark(1) + t.Mark(18), "");
    t.Boxes("18", "z");
    t.Press(f.Button17);
    EXPECT_EQ(t.s().scripted().messages, StringList{"Invalid fractioning points were specified."});
}

TEST(NonBonded, FileText) {
    // Numbers fill columns 1-10 and 11-20. The second record is deliberately not in ascending
    // order, since the order of a pair carries meaning.
    const StringList records = {"        18       402", "       311        77"};
    EXPECT_EQ(NbfFileText(records), "FMO Non-Bonded Fragment Definition file created by Vexil 25.1.2.64\r\n"
                                    "----+----+----+----+----+----+----+----+----+----+\r\n"
                                    "[Non-Bonded Fractioning Point] : format 2I10\r\n"
                                    "        18       402\r\n"
                                    "       311        77\r\n"
                                    "\r\n"
                                    "[End of Definition]\r\n");
    // Checks reading alone, without a panel. A wrong header or section gives NotNbf, while a
    // proper file with an unusable line gives BadRecord and no records at all.
    const struct Case {
        const char* what;
        StringList lines;
        NbfContent::Outcome result;
        StringList records;
    } cases[] = {
        {"written file", SplitLines(NbfFileText(records)), NbfContent::Outcome::Records, records},
        {"header in other case, text after column 20",
         {"fmo non-bonded FRAGMENT definition", "[non-bonded fractioning point]", "        18       402 note"},
         NbfContent::Outcome::Records, {"        18       402 note"}},
        {"no record", SplitLines(NbfFileText({})), NbfContent::Outcome::Records, {}},
        {"a .def file", {"FMO fragment definition file for FMO 5.2 or later created by Vexil 25.1.2.64"},
         NbfContent::Outcome::NotNbf, {}},
        {"empty", {}, NbfContent::Outcome::NotNbf, {}},
        {"no section", {"FMO Non-Bonded Fragment Definition file"}, NbfContent::Outcome::NotNbf, {}},
        {"letters", {"FMO Non-Bonded Fragment Definition", "[Non-Bonded Fractioning Point]", "        18       4x2"},
         NbfContent::Outcome::BadRecord, {}},
        {"atom 0", {"FMO Non-Bonded Fragment Definition", "[Non-Bonded Fractioning Point]", "         0         4"},
         NbfContent::Outcome::BadRecord, {}},
        {"beyond the model",
         {"FMO Non-Bonded Fragment Definition", "[Non-Bonded Fractioning Point]", "       403         4"},
         NbfContent::Outcome::BadRecord, {}},
        {"short line", {"FMO Non-Bonded Fragment Definition", "[Non-Bonded Fractioning Point]", "         4"},
         NbfContent::Outcome::BadRecord, {}},
    };
    for (const Case& c : cases) {
        // With 402 as the highest atom, the record 18 and 402 is just accepted and 403 is just
        // refused.
        const NbfContent r = ReadNbf(c.lines, 402);
        EXPECT_EQ(r.Result, c.result) << c.what;
        EXPECT_EQ(r.Records, c.records) << c.what;
        // The parsed pairs and the record texts run in parallel, one pair for each record, and
        // both are empty after a failure.
        EXPECT_EQ(r.Pairs.size(), r.Records.size()) << c.what;
    }
}

TEST(NonBonded, SaveAndLoad) {
    // 402 atoms: 18 and 311 nitrogen, the rest carbon, no bonds.
    vxtest::PanelSession p;
    std::vector<std::string> e(402, "C");
    e[17] = "N";
    e[310] = "N";
    FmoPanelForm* f = p.Open(e, {});
    // The dialogs take their suggestion from this name: "site.nbf" when loading and "site" without
    // extension when saving.
    p.s.Load.CurrentFileName = (p.home / "site.pdb").string();
    const auto file = p.home / "site.nbf";
    vxtest::WriteText(file, "FMO Non-Bonded Fragment Definition file created by Vexil 25.1.2.64\r\n"
                            "----+----+----+----+----+----+----+----+----+----+\r\n"
                            "[Non-Bonded Fractioning Point] : format 2I10\r\n"
                            "        18       402\r\n"
                            "       311        77   kept\r\n"
                            "\r\n"
                            "[End of Definition]\r\n");
    // A bonded pair 5-6 is in place beforehand, to show that loading adds to existing points
    // instead of replacing them.
    p.s.Fmo.FMOBND_List = {"         5         6"};
    f->Paired1 = {"5"};
    f->Paired2 = {"6"};
    f->Button3.Enabled = true;
    // The next file dialog is answered from this list. It has to be filled again before each
    // dialog that should return a file.
    p.s.scripted().fileNames = {file.string()};
    f->Button18.Enabled = true;
    f->Click(f->Button18);
    EXPECT_EQ(p.s.scripted().dialogs.back(),
              "Load FMO Non-Bonded Fractioning Point Definition File|" + (p.home / "site.nbf").string());
    const StringList records = {"        18       402", "       311        77   kept"};
    EXPECT_EQ(f->NonBondedFP_List, records);
    EXPECT_EQ(p.s.Fmo.FMOBND_List, (StringList{"         5         6", records[0], records[1]}));
    // Unlike points typed by hand, loaded ones also join the pair lists, behind the pair already
    // there. Row k of both lists must describe the same point.
    EXPECT_EQ(f->Paired1, (StringList{"5", "18", "311"}));
    EXPECT_EQ(f->Paired2, (StringList{"6", "402", "77"}));
    for (const auto& [a, mark] : std::vector<std::pair<int, const char*>>{{18, "A"}, {311, "A"}, {402, "B"}, {77, "B"}})
        EXPECT_EQ(p.s.Mol.FragMarkA[size_t(a - 1)], mark) << a;
    // Both nitrogen atoms, 18 and 311, come first in their records and so are the BDAs. Their
    // carbon partners are not listed.
    EXPECT_EQ(f->UnsupportedBDA_List, (StringList{"18", "311"}));
    EXPECT_EQ(p.s.Mol.FragMarkB[17] + p.s.Mol.FragMarkB[401], "NC");
    EXPECT_TRUE(p.s.log.Contains("### Unsupported elements for BDA are found in def file. ###"));
    EXPECT_FALSE(f->Button3.Enabled);

    // Saved: the records as read; "No" keeps the file.
    const auto out = p.home / "out.nbf";
    p.s.scripted().fileNames = {out.string()};
    f->Button19.Enabled = true;
    f->Click(f->Button19);
    EXPECT_EQ(p.s.scripted().dialogs.back(),
              "Save As FMO Non-Bonded Fractioning Point Definition File|" + (p.home / "site").string());
    EXPECT_EQ(vxtest::ReadAll(out), NbfFileText(records));
    p.s.scripted().fileNames = {out.string()};
    // Emptied before the second save, so that an overwrite would be visible: the file would then
    // contain no records instead of the two compared below.
    f->NonBondedFP_List.clear();
    f->Click(f->Button19);
    EXPECT_EQ(p.s.scripted().questions.back(), "out.nbf already exists. Overwrite?");
    EXPECT_EQ(vxtest::ReadAll(out), NbfFileText(records));

    // Loaded again: the list holds the records once.
    p.s.scripted().fileNames = {out.string()};
    f->Click(f->Button18);
    // The list was emptied before this load, but the unsupported atoms were not, so the next check
    // shows that 18 and 311 are not entered a second time.
    EXPECT_EQ(f->NonBondedFP_List, records);
    EXPECT_EQ(f->UnsupportedBDA_List, (StringList{"18", "311"}));

    // A ".def" chosen instead: nothing taken, the list kept, one line.
    const auto def = p.home / "site.def";
    vxtest::WriteText(def, "FMO fragment definition file for FMO 5.2 or later created by Vexil 25.1.2.64\r\n");
    p.s.scripted().fileNames = {def.string()};
    // Kept for comparison, since neither the wrong file type nor the bad record further down may
    // change this list.
    const StringList fmobnd = p.s.Fmo.FMOBND_List;
    f->Click(f->Button18);
    EXPECT_EQ(f->NonBondedFP_List, records);
    EXPECT_EQ(p.s.Fmo.FMOBND_List, fmobnd);
    EXPECT_EQ(p.s.log.Lines().back(), "### site.def is not a Non-Bonded Fragment Definition file. ###");
    // Cancelled.
    f->Click(f->Button18);
    EXPECT_EQ(p.s.scripted().messages.back(), "Warning: Specify Non-Bonded Fragment Definition File.");
    // A record beyond the model: the message and the reset, nothing applied.
    vxtest::WriteText(file, "FMO Non-Bonded Fragment Definition\r\n[Non-Bonded Fractioning Point]\r\n         1         2\r\n"
                            "       999         3\r\n");
    p.s.scripted().fileNames = {file.string()};
    f->Click(f->Button18);
    // The first record, 1 and 2, is valid and just the second exceeds the 402 atoms. The empty
    // mark on atom 1 below shows that the file is checked as a whole before anything is applied.
    EXPECT_TRUE(vxtest::Has(p.s.scripted().messages, "Warning : Invalid format was found. Please check the loaded file."));
    EXPECT_TRUE(f->NonBondedFP_List.empty() && f->Paired1.empty());
    EXPECT_EQ(p.s.Mol.FragMarkA[0], "");
    EXPECT_EQ(p.s.Fmo.FMOBND_List, fmobnd);
}

// Non-bonded points then a definition: the bond points pair as before, the
// non-bonded lines follow them once, and no invalid line is made.
TEST(NonBonded, KeptByALaterDefinition) {
    vxtest::PanelSession p;
    // Two chains C1..C6 and C7..C12.
    std::vector<std::string> e(12, "C");
    Bonds b;
    for (int i = 1; i < 12; ++i)
        if (i != 6) b.push_back({i, i + 1});
    // The bond between 6 and 7 was left out above, which gives two separate chains. Fragments
    // counted later come from these two and the single cut at 3-4.
    FmoPanelForm* f = p.Open(e, b);
    f->InitStep();
    f->UserEdit(f->Edit3, "3");
    f->UserEdit(f->Edit4, "4");
    f->Paired1 = {"3", "9"};  // 9-1 loaded from a file
    f->Paired2 = {"4", "1"};
    for (const auto& [a, m] : std::vector<std::pair<int, const char*>>{{3, "A"}, {4, "B"}, {9, "A"}, {1, "B"}, {11, "A"}, {6, "B"}})
        p.s.Mol.FragMarkA[size_t(a - 1)] = m;
    // One record carries trailing text and the other is built from numbers. The pair 9-1 is in the
    // pair lists as well, whereas 11-6 exists here and as marks, so both ways of arriving are
    // covered.
    f->NonBondedFP_List = {"         9         1 x", PairText(11, 6)};
    ASSERT_TRUE(f->ExecuteBondFactioning());
    // The bonded pair comes first and the non-bonded records follow in their own order, unchanged.
    // Although 9-1 is held in two places, it must appear once.
    EXPECT_EQ(p.s.Fmo.FMOBND_List, (StringList{PairText(3, 4), "         9         1 x", PairText(11, 6)}));
    EXPECT_FALSE(p.s.log.Contains("### WARNING : Invalid Bond Fractioning Point Found."));
    EXPECT_EQ(p.s.Fmo.List_A.front(), "3");  // the initial points follow
    // Atoms of non-bonded points must not enter these lists, because they do not mark a bond to be
    // cut.
    for (const char* a : {"9", "11", "1"}) EXPECT_FALSE(vxtest::Has(p.s.Fmo.List_A, a) || vxtest::Has(p.s.Fmo.List_B, a)) << a;
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    // The cut at 3-4 gives atoms 1-3 and 4-6, and the second chain 7-12 stays whole, which makes
    // three. The two non-bonded points add no fragment.
    EXPECT_EQ(p.s.Fmo.NumFrag, 3);
    EXPECT_EQ(p.s.Fmo.FMOBND_List.size(), 3u);
    EXPECT_FALSE(p.s.log.Contains("### Warning ###"));
}

// ---- real models ----------------------------------------------------------------------------

namespace {

// The INDAT groups of a deck's $FMO, as atom lists.
std::vector<std::vector<int>> DeckFragments(const std::filesystem::path& deck) {
    // A failed read is reported but does not stop the function. It then returns an empty list,
    // which the caller's comparison of sizes catches.
    StringList lines;
    EXPECT_TRUE(LoadLines(deck, lines));
    std::vector<std::vector<int>> frags;
    bool in = false;
    for (const std::string& l : lines) {
        // Groups begin on the line after this one, so the line itself is skipped.
        if (l.find("INDAT(1)=0") != std::string::npos) {
            in = true;
            continue;
        }
        if (!in) continue;
        // A blank line ends the groups, which keeps numbers from later parts of the deck out of
        // the result.
        if (Trim(l).empty()) break;
        std::istringstream s(l);
        std::vector<int> f;
        int v = 0, last = 0;
        // A negative number closes a range that began at the number before it, and 0 ends the
        // group. For "1 -4 9 0" the result is 1, 2, 3, 4, 9: the first number is stored, -4 adds 2
        // to 4, and 9 is stored alone.
        while (s >> v && v != 0) {
            if (v < 0)
                for (int a = last + 1; a <= -v; ++a) f.push_back(a);
            else f.push_back(v);
            // The absolute value is needed so that a range after another range continues from its
            // real end and not from a negative number.
            last = std::abs(v);
        }
        // Each text line becomes one fragment, so a group spread over several lines would be read
        // as several fragments.
        frags.push_back(f);
    }
    return frags;
}

}  // namespace

TEST(ManualPointsReal, PentaAlanineTypedAndClicked) {
    // The model files are not part of each setup, so the test is skipped instead of failing where
    // they are absent.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::SaveSession t;
    const auto deck = vxtest::SharedData("fmo/5ala_2_afo.fixture");
    t.s.Load.CurrentFileName = deck.string();
    LoadGamessInput(t.s);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 53);
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{{"14", "15"}, {"24", "25"}, {"34", "35"}}) {
        f->UserEdit(f->Edit3, a);
        f->UserEdit(f->Edit4, b);
        // Clicked without enabling the button by hand, unlike Press, so the panel has to be ready
        // after InitStep and the two edits.
        f->Click(f->Button10);
    }
    EXPECT_TRUE(t.s.scripted().messages.empty());
    EXPECT_EQ(f->Paired1, (StringList{"14", "24", "34"}));
    // The carbonyl carbon as the BDA is refused, unless in expert mode.
    f->UserEdit(f->Edit3, "3");
    f->UserEdit(f->Edit4, "2");
    f->Click(f->Button10);
    EXPECT_EQ(t.s.scripted().messages, StringList{std::string(kPointsInvalid) + kSp3});
    // The refused pair 3 - 2 is still in the boxes. Matching the deck afterwards shows that it
    // left the three accepted points untouched.
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    const auto frags = DeckFragments(deck);
    ASSERT_EQ(t.s.Fmo.FMO_Frag.size(), frags.size());
    // Compared atom by atom and in order with the deck's own groups, so both the fragment order
    // and the atom order inside each one matter.
    for (size_t k = 0; k < frags.size(); ++k) EXPECT_EQ(vxtest::Numbers(t.s.Fmo.FMO_Frag[k]), frags[k]) << k;
    EXPECT_EQ(t.s.Fmo.FMO_Charge, (std::vector<int>{1, 0, 0, -1}));
}

TEST(ManualPointsReal, BondClickOnTheFirstGlycine) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    vxtest::SaveSession t;
    t.Load(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb"));
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    t.s.Windows.FMOPanelOpen = true;
    t.s.Menu.SetEnabled("FMOInput1", false);
    f->InitStep();
    f->UserClick(f->RadioGroup4, 1);
    // Loading the structure and opening the panel come first, so the log holds just the lines of
    // the click.
    t.s.log.Clear();
    const Molecule& m = t.s.Mol;
    // Zero means not found, which works because bond numbers start at 1. The search takes the
    // smaller and larger end of each bond, so it does not matter which way round 2-3 is stored.
    int bond = 0;
    for (int k = 0; k < m.BondCount && !bond; ++k)
        if (std::min(m.BondList[0][size_t(k)], m.BondList[1][size_t(k)]) == 2 &&
            std::max(m.BondList[0][size_t(k)], m.BondList[1][size_t(k)]) == 3)
            bond = k + 1;
    ASSERT_GT(bond, 0);
    // The bond's own number is passed, as the view does in bond mode. The panel must then work out
    // the direction, with atom 2 as BDA and 3 as BAA.
    AtomPicked(t.s, bond);
    EXPECT_EQ(t.s.log.Lines(), StringList{"New Fractioning Points : 2 - 3"});
    EXPECT_EQ(m.FragMarkA[1] + m.FragMarkA[2], "AB");
}
