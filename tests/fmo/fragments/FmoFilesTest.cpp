// The fragment definition file: its text, its reading, and the panel's
// "Save As Def. File" and "Load Def. File".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/fragments/FmoFiles.h"
#include "fmo/fragments/ManualPoints.h"
#include "io/SessionForLoads.h"

using namespace vx;

namespace {

// Opening words of the definition file's first line, to which the writer adds the program's name
// and version. This one goes with the fourth argument of DefFileText set to true, which writes the
// two active sections; k41 goes with false, which leaves them out.
const std::string kFiles55 = "FMO fragment definition file for FMO 5.2 or later created by ";
const std::string k41 = "FMO fragment definition file created by ";

// The worked example: three fragments, (40, 52) a non-bonded point.
FmoState Example() {
    FmoState f;
    // PairText right-aligns two numbers in ten columns each, so a pair is exactly 20 characters.
    // The tests pass (40, 52) separately as well, to see it dropped from a list that still holds
    // it.
    f.FMOBND_List = {PairText(9, 11), PairText(27, 29), PairText(40, 52)};
    f.FMO_Charge = {1, 0, -1};
    f.FMO_FragName = {"MET1", "ALA2", "ASP3"};
    f.FMO_FragLayer = {1, 1, 1};
    f.FMO_ActiveFrag = {0, 1, 0};
    // Twelve atoms, so that the active atom section must wrap: ten fields on its first line and
    // two on its second.
    for (int a = 10; a <= 21; ++a) f.FMO_ActiveAtom.push_back(a);
    return f;
}

}  // namespace

TEST(DefFile, Text) {
    const FmoState f = Example();
    // The second argument names the pairs to leave out. FMOBND_List holds three, and the bond
    // section below shows two.
    const DefText d = DefFileText(f, {PairText(40, 52)}, kFiles55, true);
    EXPECT_EQ(d.Text,
              "FMO fragment definition file for FMO 5.2 or later created by Vexil 25.1.2.64\r\n"
              "----+----+----+----+----+----+----+----+----+----+\r\n"
              "[Bond Fractioning Point] : format 2I10\r\n"
              "         9        11\r\n"
              "        27        29\r\n"
              "\r\n"
              "[Fragment Charge] : format 10I5\r\n"
              "    1    0   -1\r\n"
              "\r\n"
              "[Fragment Name] : format 5(2X, A8) : Up to 8 characters long name is allowed.\r\n"
              "      MET1      ALA2      ASP3\r\n"
              "\r\n"
              "[Fragment Layer] : format 10I5\r\n"
              "    1    1    1\r\n"
              "\r\n"
              "[Active Fragment] : format 10I5\r\n"
              "    0    1    0\r\n"
              "\r\n"
              "[Active Atom] : format 10I5\r\n"
              "   10   11   12   13   14   15   16   17   18   19\r\n"
              "   20   21\r\n"
              "\r\n"
              "[End of Definition]\r\n");
    // The size pins the CR LF at each line end as well as the fields, since both characters count.
    EXPECT_EQ(d.Text.size(), 600u);
    FmoState none = f;
    none.FMO_ActiveFrag = {0, 0, 0};
    none.FMO_ActiveAtom.clear();
    const std::string noActive = DefFileText(none, {PairText(40, 52)}, kFiles55, true).Text;
    // An active atom list without atoms keeps its header and writes one empty line. The two atom
    // lines take 52 + 12 bytes and the empty one takes 2, so 600 - 64 + 2 = 538, and 23 lines
    // become 22. The flags keep their width when they turn to zeros.
    EXPECT_EQ(noActive.size(), 538u);
    EXPECT_EQ(SplitLines(noActive).size(), 22u);
    const std::string old = DefFileText(f, {PairText(40, 52)}, k41, false).Text;
    // Without the active sections 3 + 4 of the 23 lines go, which leaves 16. In bytes, 52 for the
    // fragment flags, 95 for the atoms and 21 for the shorter opening come off the 600, which
    // leaves 432.
    EXPECT_EQ(old.size(), 432u);
    EXPECT_EQ(SplitLines(old).size(), 16u);

    // Each row sets one limit of the fixed columns. Eleven fragments put one charge on a second
    // line and one name on a third, as names go five to a line. A pair that is not 20 characters
    // long is dropped and reported in Invalid, while the good pair beside it is still written. A
    // name may fill its whole field of ten, two more than the header's text allows; at eleven the
    // text is refused.
    const struct Case {
        const char* what;
        int fragments;
        StringList fmobnd, names;
        std::vector<int> activeAtoms;
        StringList expectLines;  // lines that must stand in the text
        size_t invalid;
        const char* refusal;
    } cases[] = {
        {"ten fragments", 10, {}, {}, {}, {"    0    0    0    0    0    0    0    0    0    0"}, 0, ""},
        {"eleven fragments", 11, {}, {}, {}, {"    0", "      Frag"}, 0, ""},
        {"empty bond list", 1, {}, {}, {}, {"[Bond Fractioning Point] : format 2I10", ""}, 0, ""},
        {"items of 19 and 21", 1, {"        9        11", "          9        11", PairText(1, 2)}, {}, {},
         {PairText(1, 2)}, 2, ""},
        {"nine characters", 1, {}, {"ABCDEFGHI"}, {}, {" ABCDEFGHI"}, 0, ""},
        {"name of eleven", 1, {}, {"ABCDEFGHIJK"}, {}, {}, 0,
         "The fragment name \"ABCDEFGHIJK\" is longer than ten characters."},
        {"active atom 100000", 1, {}, {}, {100000}, {}, 0, "The active atom 100000 does not fit its five columns."},
    };
    for (const Case& c : cases) {
        FmoState g;
        g.FMOBND_List = c.fmobnd;
        g.FMO_Charge.assign(size_t(c.fragments), 0);
        // The charge, layer and flag lists all get one entry per fragment. The names must match
        // that count too, so the rows that give their own name have one fragment.
        g.FMO_FragName = c.names.empty() ? StringList(size_t(c.fragments), "Frag") : c.names;
        g.FMO_FragLayer.assign(size_t(c.fragments), 1);
        g.FMO_ActiveFrag.assign(size_t(c.fragments), 0);
        g.FMO_ActiveAtom = c.activeAtoms;
        const DefText d = DefFileText(g, {}, kFiles55, true);
        EXPECT_EQ(d.Refusal, c.refusal) << c.what;
        EXPECT_EQ(d.Invalid.size(), c.invalid) << c.what;
        if (*c.refusal) {
            // A refusal is for the whole file: no partial text comes back that a caller could save
            // by mistake.
            EXPECT_TRUE(d.Text.empty()) << c.what;
            continue;
        }
        const StringList lines = SplitLines(d.Text);
        for (const std::string& l : c.expectLines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << c.what << ": " << l;
        // 77 is the length of the longest fixed line, the [Fragment Name] header. Data lines stay
        // at 50 or below, being ten fields of five or five fields of ten.
        for (const std::string& l : lines) EXPECT_LE(l.size(), 77u) << c.what;
    }
    FmoState charge;
    charge.FMO_Charge = {-10000};
    // The minus sign takes a column too: -10000 needs six characters where the format gives five.
    EXPECT_EQ(DefFileText(charge, {}, kFiles55, true).Refusal, "The fragment charge -10000 does not fit its five columns.");
}

TEST(DefFile, Reading) {
    const StringList written = SplitLines(DefFileText(Example(), {PairText(40, 52)}, kFiles55, true).Text);
    // Replaces one line of the written file, counted from 0. Index 0 is the opening line, 3 the
    // first bond pair and 7 the charge line, so a change in the written layout moves what the
    // cases below hit.
    const auto with = [&](size_t at, const std::string& line) {
        StringList l = written;
        l[at] = line;
        return l;
    };
    // Drops a section from its header through the blank line that closes it. Skipping starts
    // afresh at the next match, so "[Active" removes both the fragment and the atom section and
    // keeps the end line.
    const auto without = [&](const char* header) {
        StringList l;
        bool skip = false;
        for (const std::string& x : written) {
            if (ContainsText(x, header)) skip = true;
            else if (skip && x.empty()) {
                skip = false;
                continue;
            }
            if (!skip) l.push_back(x);
        }
        return l;
    };
    using O = DefContent::Outcome;
    // The counts show how far a fault reaches. A field that is no number, or an atom outside the
    // model, gives BadField and empties all the lists. A charge line of 16 characters, no multiple
    // of five, costs the charges alone. A blank line straight after the bond header closes that
    // section, so the second pair is not read either. The cut file keeps 20 lines, the last being
    // the first row of atoms, hence 10.
    const struct Case {
        const char* what;
        StringList lines;
        bool active;
        O result;
        size_t pairs, charges, names, layers, activeAtoms;
    } cases[] = {
        {"written file", written, true, O::Read, 2, 3, 3, 3, 12},
        {"written file, 4.1 reading", written, false, O::Read, 2, 3, 3, 3, 0},
        {"header in other case", with(0, "fmo FRAGMENT definition"), true, O::Read, 2, 3, 3, 3, 12},
        {"header on line 2", [&] { StringList l = written; l.insert(l.begin(), "title"); return l; }(), true, O::NotDef,
         0, 0, 0, 0, 0},
        {"4.1 file in a 5.5 panel", without("[Active"), true, O::Read, 2, 3, 3, 3, 0},
        {"blank line after the bond header", with(3, ""), true, O::Read, 0, 3, 3, 3, 12},
        {"16-character charge line", with(7, "    1    0   -1 "), true, O::Read, 2, 0, 3, 3, 12},
        {"non-numeric charge", with(7, "    1    x   -1"), true, O::BadField, 0, 0, 0, 0, 0},
        {"atom 0", with(3, PairText(0, 11)), true, O::BadField, 0, 0, 0, 0, 0},
        {"atom beyond the model", with(3, PairText(9, 53)), true, O::BadField, 0, 0, 0, 0, 0},
        {"short pair", with(3, "         9"), true, O::BadField, 0, 0, 0, 0, 0},
        {"ends inside a section", StringList(written.begin(), written.begin() + 20), true, O::Read, 2, 3, 3, 3, 10},
        {"empty", {}, true, O::NotDef, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // 52 is the model's atom count and the upper bound for an atom of a pair: numbers run from
        // 1, so both 0 and 53 are bad fields.
        const DefContent d = ReadDef(c.lines, 52, c.active);
        EXPECT_EQ(d.Result, c.result) << c.what;
        EXPECT_EQ(d.Bda.size(), c.pairs) << c.what;
        EXPECT_EQ(d.Baa.size(), c.pairs) << c.what;
        EXPECT_EQ(d.Charge.size(), c.charges) << c.what;
        EXPECT_EQ(d.Names.size(), c.names) << c.what;
        EXPECT_EQ(d.Layer.size(), c.layers) << c.what;
        EXPECT_EQ(d.ActiveAtom.size(), c.activeAtoms) << c.what;
    }
    // A bad layer field is named although the layer texts it was read from are dropped with the rest.
    StringList badLayer = written;
    const auto layerHeader = std::find_if(badLayer.begin(), badLayer.end(),
                                          [](const std::string& l) { return l.find("[Fragment Layer]") != std::string::npos; });
    ASSERT_NE(layerHeader, badLayer.end());
    *(layerHeader + 1) = "    1    y    1";
    const DefContent bad = ReadDef(badLayer, 52, true);
    EXPECT_EQ(bad.Result, O::BadField);
    EXPECT_EQ(bad.BadField, "y");
    EXPECT_TRUE(bad.LayerText.empty());
    const DefContent d = ReadDef(written, 52, true);
    EXPECT_EQ(d.Bda, (std::vector<int>{9, 27}));
    EXPECT_EQ(d.Baa, (std::vector<int>{11, 29}));
    EXPECT_EQ(d.Charge, (std::vector<int>{1, 0, -1}));
    EXPECT_EQ(d.Names, (StringList{"MET1", "ALA2", "ASP3"}));
    EXPECT_EQ(d.ActiveFrag, (std::vector<int>{0, 1, 0}));
}

TEST(DefFile, PanelSaveAndLoad) {
    vxtest::PanelSession p;
    std::vector<std::string> e(52, "C");
    // The pair (27, 29) makes atom 27 a BDA, and all other atoms are carbons, so the unsupported
    // element warning has exactly one atom to name.
    e[26] = "N";  // atom 27 a nitrogen BDA
    FmoPanelForm* f = p.Open(e, {});
    p.s.Load.CurrentFileName = (p.home / "site.pdb").string();
    FmoState& st = p.s.Fmo;
    const FmoState ex = Example();
    st.FMOBND_List = ex.FMOBND_List;
    st.FMO_Charge = ex.FMO_Charge;
    st.FMO_FragName = ex.FMO_FragName;
    // Unlike the worked example, one fragment is in layer 2, so the load has a higher layer to
    // restore and FMOHighLayerUsed to switch on.
    st.FMO_FragLayer = {1, 2, 1};
    st.FMO_ActiveFrag = ex.FMO_ActiveFrag;
    st.FMO_ActiveAtom = ex.FMO_ActiveAtom;
    f->NonBondedFP_List = {PairText(40, 52)};
    // A bare name gets ".def".
    p.s.scripted().fileNames = {(p.home / "site").string()};
    // Switched on by hand because this test fills the FMO state itself; in a normal run a
    // completed definition enables the button.
    f->Button6.Enabled = true;
    f->Click(f->Button6);
    const auto def = p.home / "site.def";
    ASSERT_TRUE(FileExists(def));
    // The part after the bar is the name the dialog offers: the loaded file's path without its
    // ".pdb".
    EXPECT_EQ(p.s.scripted().dialogs.back(), "Save As FMO Fractioning Point Definition File|" + (p.home / "site").string());
    // "No" keeps the file.
    p.s.scripted().fileNames = {def.string()};
    // Changed charges make an overwrite visible. No answer is scripted for the question, and the
    // file must still show 1, 0, -1 afterwards.
    st.FMO_Charge = {5, 5, 5};
    f->Click(f->Button6);
    EXPECT_EQ(p.s.scripted().questions.back(), "site.def already exists. Overwrite?");
    EXPECT_NE(vxtest::ReadAll(def).find("    1    0   -1\r\n"), std::string::npos);

    f->InitStep();
    f->RadioGroup5.ItemIndex = 0;
    p.s.scripted().fileNames = {def.string()};
    f->Button5.Enabled = true;
    f->Click(f->Button5);
    EXPECT_EQ(f->Paired1, (StringList{"9", "27"}));
    EXPECT_EQ(f->Paired2, (StringList{"11", "29"}));
    // Joined marks of atoms 9, 11 and 40. The result "AB" means that atom 40 has none, as its
    // non-bonded pair was never written to the file.
    EXPECT_EQ(p.s.Mol.FragMarkA[8] + p.s.Mol.FragMarkA[10] + p.s.Mol.FragMarkA[39], "AB");
    // The warning does not reject the pair: atom 27 is listed here and also stands in Paired1
    // above.
    EXPECT_EQ(f->UnsupportedBDA_List, StringList{"27"});
    EXPECT_TRUE(p.s.log.Contains("### Unsupported element for BDA is found in def file. ###"));
    // Loaded values go to the preFMO_ lists, where the next definition picks them up. The current
    // FMO_Charge was set to 5, 5, 5 above, so 1, 0, -1 can come from the file alone.
    EXPECT_EQ(st.preFMO_Charge, (std::vector<int>{1, 0, -1}));
    EXPECT_EQ(st.preFMO_FragName, (StringList{"MET1", "ALA2", "ASP3"}));
    EXPECT_EQ(st.preFMO_FragLayer, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(st.preFMO_ActiveAtom, ex.FMO_ActiveAtom);
    EXPECT_TRUE(st.FMOHighLayerUsed);
    EXPECT_TRUE(f->ComboBox13.Enabled && f->ComboBox24.Enabled && !f->CheckBox2.Checked);
    EXPECT_TRUE(f->Button3.Enabled);
    // A second load of the same file appends the pairs again; the BDA is listed once.
    p.s.scripted().fileNames = {def.string()};
    f->Click(f->Button5);
    EXPECT_EQ(f->Paired1.size(), 4u);
    EXPECT_EQ(f->UnsupportedBDA_List, StringList{"27"});

    // A non-numeric charge: the message and the reset, nothing of the file taken.
    StringList lines = SplitLines(vxtest::ReadAll(def));
    // Index 7 is the charge line. The bond pairs stand before it in the file, so this also shows
    // that pairs already read are not kept when a later field is bad.
    lines[7] = "    1    ?   -1";
    ASSERT_TRUE(SaveLines(def, lines));
    p.s.scripted().fileNames = {def.string()};
    f->Click(f->Button5);
    const StringList& shown = p.s.scripted().messages;
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Warning : Invalid format was found. Please check the loaded file."),
              shown.end());
    // The four pairs of the two earlier loads are gone as well: a bad file resets the panel, it
    // does not just leave it as it was.
    EXPECT_TRUE(f->Paired1.empty() && st.preFMO_Charge.empty() && !st.FMOHighLayerUsed);
    // Cancelled.
    f->Click(f->Button5);
    EXPECT_EQ(p.s.scripted().messages.back(), "Warning: Specify Fragment Definition File.");
}

// Text as UTF-16 little-endian with its byte-order mark.
std::string Utf16(const std::string& text) {
    // The zero byte after each character is the high half of its code unit, which is right for
    // ASCII text and for nothing beyond it.
    std::string out = "\xFF\xFE";
    for (char ch : text) {
        out += ch;
        out += '\0';
    }
    return out;
}

TEST(RsqFile, Reading) {
    // A row is three fields of five columns, so any line that is not 15 characters long, a blank
    // one included, makes the whole file invalid and leaves the lists empty. A file without lines
    // is valid. The fields are trimmed but not checked as numbers: "ab" and "1x5" pass as text,
    // and a blank atom field gives an empty entry.
    const struct Case {
        const char* what;
        std::string bytes;
        bool valid;
        StringList seq, names, atoms;
    } cases[] = {
        {"three lines", "   12  ALA  105\r\n   13  GLY  115\r\n 1150  LYS 1201\r\n", true, {"12", "13", "1150"},
         {"ALA", "GLY", "LYS"}, {"105", "115", "1201"}},
        {"no line break at the end, blanks", "    1  HOH     ", true, {"1"}, {"HOH"}, {""}},
        {"empty file", "", true, {}, {}, {}},
        {"a blank line", "   12  ALA  105\r\n\r\n   13  GLY  115\r\n", false, {}, {}, {}},
        {"16 characters", "   12  ALA  105 \r\n", false, {}, {}, {}},
        {"14 characters", "   12  ALA 105\r\n", false, {}, {}, {}},
        {"letters in the number fields", "   ab  ALA  1x5\n", true, {"ab"}, {"ALA"}, {"1x5"}},
        {"LF with a UTF-8 mark", "\xEF\xBB\xBF   12  ALA  105\n   13  GLY  115\n", true, {"12", "13"}, {"ALA", "GLY"},
         {"105", "115"}},
        {"UTF-16 with its mark", Utf16("   12  ALA   99\r\n"), true, {"12"}, {"ALA"}, {"99"}},
    };
    for (const Case& c : cases) {
        const RsqContent r = ReadRsq(c.bytes);
        EXPECT_EQ(r.Valid, c.valid) << c.what;
        EXPECT_EQ(r.ResidueSeq, c.seq) << c.what;
        EXPECT_EQ(r.ResName, c.names) << c.what;
        EXPECT_EQ(r.CAPDB, c.atoms) << c.what;
    }
}

TEST(RsqFile, PanelLoad) {
    vxtest::PanelSession p;
    FmoPanelForm* f = p.Open({"C", "C"}, {{1, 2}});
    // Kept to show that the load fills the Rsq lists of the FMO state and leaves the model's own
    // residue names alone.
    const std::vector<std::string> residueNames = p.s.Mol.ResidueName;
    const auto good = p.home / "site.rsq", bad = p.home / "bad.rsq";
    vxtest::WriteText(good, "   12  ALA    1\r\n   13  GLY    2\r\n");
    vxtest::WriteText(bad, "   12  ALA    1 \r\n");
    p.s.scripted().fileNames = {good.string()};
    f->Click(f->Button20);
    EXPECT_EQ(p.s.scripted().dialogs.back(), "Load Residue Sequence File|");
    EXPECT_TRUE(f->FMOResSeqLoaded);
    EXPECT_EQ(f->Label31.Caption, "site.rsq");
    EXPECT_EQ(p.s.Fmo.RsqResName, (StringList{"ALA", "GLY"}));
    EXPECT_EQ(p.s.Mol.ResidueName, residueNames);
    // A refused file: the message, the reset; the table stays.
    p.s.scripted().fileNames = {bad.string()};
    f->Click(f->Button20);
    EXPECT_EQ(p.s.scripted().messages.back(),
              "Format of RSQ(Residue Sequence) file has been \r\nchanged to (I5,A5,I5) since Vexil 18.4.1.");
    EXPECT_FALSE(f->FMOResSeqLoaded);
    // Flag and table part ways here: the lists still hold the first file's rows while
    // FMOResSeqLoaded is false, so a filled table does not mean that a file is in use.
    EXPECT_EQ(p.s.Fmo.RsqCAPDB, (StringList{"1", "2"}));
    // Cancel after a load: "none", the table still there.
    p.s.scripted().fileNames = {good.string()};
    f->Click(f->Button20);
    // The click before used up the one scripted name, so this dialog gets none and counts as
    // cancelled.
    f->Click(f->Button20);
    EXPECT_EQ(p.s.scripted().messages.back(), "Warning: Specify Residue Sequence File.");
    EXPECT_EQ(f->Label31.Caption, "none");
    EXPECT_FALSE(f->FMOResSeqLoaded);
    EXPECT_EQ(p.s.Fmo.RsqResName.size(), 2u);
}

// ---- the protein site of the shared data ---------------------------------------------------

namespace {

const char* kSitePdb = "fmo/7JY4_W47_A_702_FMO_5_H.pdb";
const char* kSiteDeck = "fmo/7JY4_W47_A_702_FMO_5_H.inp";

// The $FMOBND pairs of a GAMESS deck (sign dropped).
std::vector<std::pair<int, int>> DeckBonds(const std::filesystem::path& file) {
    StringList lines;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    // A file that fails to load gives too few pairs, which the caller's count check then stops on.
    EXPECT_TRUE(LoadLines(file, lines));
    std::vector<std::pair<int, int>> bonds;
    bool in = false;
    for (const std::string& line : lines) {
        // The group's opening line only sets the flag, and its own text is not parsed. Any " $END"
        // clears the flag, whichever group it closes.
        if (line.starts_with(" $FMOBND")) in = true;
        else if (line.starts_with(" $END")) in = false;
        else if (in) {
            std::istringstream row(line);
            int a = 0, b = 0;
            // A row counts if it starts with two integers, and whatever follows them is ignored.
            // The first number may carry a minus sign in the deck, which an atom number must not
            // have.
            if (row >> a >> b) bonds.push_back({std::abs(a), b});
        }
    }
    return bonds;
}

// What a definition left behind, to compare two runs.
struct FilesDefined {
    int count;
    StringList bonds, indat, names;
    std::vector<int> charges, layers;
    bool operator==(const FilesDefined&) const = default;
};
FilesDefined DefinedNow(const FmoState& st) {
    // The members are copies, so a result taken before the reset is not changed by the clearing
    // and the second run that follow.
    return {st.NumFrag, st.FMOBND_List, st.FMO_IndatLines, st.FMO_FragName, st.FMO_Charge, st.FMO_FragLayer};
}

}  // namespace

TEST(FmoFilesReal, ProteinSiteDefinitionSavedResetAndLoaded) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    const auto bonds = DeckBonds(vxtest::SharedData(kSiteDeck));
    ASSERT_EQ(bonds.size(), 32u);
    vxtest::SaveSession t;
    t.Load(vxtest::SharedData(kSitePdb));
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    for (const auto& [a, b] : bonds) {
        // Atom numbers run from 1 and the marks from 0. The first atom of a deck pair is the BDA,
        // marked "A", and the second the BAA, marked "B".
        t.s.Mol.FragMarkA[size_t(a - 1)] = "A";
        t.s.Mol.FragMarkA[size_t(b - 1)] = "B";
    }
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    const FilesDefined first = DefinedNow(t.s.Fmo);
    // The site has 9 molecules, and each of the 32 cuts splits one piece in two: 9 + 32 = 41.
    ASSERT_EQ(first.count, 41);

    const auto def = t.home / "7JY4_W47_A_702_FMO_5_H.def";
    t.s.scripted().fileNames = {def.string()};
    ASSERT_TRUE(f->Button6.Enabled);
    f->Click(f->Button6);
    const StringList lines = SplitLines(vxtest::ReadAll(def));
    // Returns the lines between a header and the next blank line. With the header absent both ends
    // are the end of the file, so the result is empty and nothing is read past it.
    const auto section = [&](const char* header) {
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(header); });
        EXPECT_NE(at, lines.end()) << header;
        return StringList(at == lines.end() ? at : at + 1, std::find(at, lines.end(), std::string()));
    };
    EXPECT_EQ(section("[Bond Fractioning Point]"), first.bonds);
    EXPECT_EQ(section("[Fragment Charge]").size(), 5u);  // 41 charges, ten a line
    // Names go five to a line: eight full lines and one name more for 41.
    EXPECT_EQ(section("[Fragment Name]").size(), 9u);
    EXPECT_EQ(section("[Fragment Layer]").size(), 5u);

    f->Click(f->Button7);  // Reset
    EXPECT_TRUE(std::all_of(t.s.Mol.FragMarkA.begin(), t.s.Mol.FragMarkA.end(), [](const auto& m) { return m.empty(); }));
    t.s.scripted().fileNames = {def.string()};
    ASSERT_TRUE(f->Button5.Enabled);
    f->Click(f->Button5);
    EXPECT_EQ(f->Paired1.size(), 32u);
    EXPECT_EQ(t.s.Fmo.preFMO_Charge, first.charges);
    EXPECT_EQ(t.s.Fmo.preFMO_FragName, first.names);
    ASSERT_TRUE(f->Button3.Enabled);
    // Emptied so that equality with the first run can come only from what the second one computes
    // out of the loaded file.
    t.s.Fmo.FMOBND_List.clear();
    t.s.Fmo.FMO_Charge.clear();
    t.s.Fmo.FMO_FragName.clear();
    t.s.Fmo.FMO_IndatLines.clear();
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_EQ(DefinedNow(t.s.Fmo), first);
}

TEST(FmoFilesReal, ProteinSiteNamedByResidueSequence) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    // The residue sequence of the PDB: number, name, and the CA or else the
    // first atom of each residue, "%5d%5s%5d".
    StringList pdb;
    ASSERT_TRUE(LoadLines(vxtest::SharedData(kSitePdb), pdb));
    StringList rsq, keys;
    std::vector<bool> haveCa;
    for (const std::string& l : pdb) {
        // The number field read below ends at column 26, so a shorter line cannot hold it and is
        // passed over.
        if (!(l.starts_with("ATOM  ") || l.starts_with("HETATM")) || l.size() < 26) continue;
        // The key spans columns 18 to 27: residue name, chain, number and insertion code. It is
        // compared with the previous key alone, so the atoms of a residue must stand together in
        // the file.
        const std::string key = l.substr(17, 10), serial = Trim(l.substr(6, 5));
        char line[32];
        std::snprintf(line, sizeof line, "%5s%5s%5s", Trim(l.substr(22, 4)).c_str(), Trim(l.substr(17, 3)).c_str(),
                      serial.c_str());
        if (keys.empty() || keys.back() != key) {
            keys.push_back(key);
            rsq.push_back(line);
            haveCa.push_back(false);
        }
        // The row starts out with the residue's first atom and is replaced once, by the first CA.
        // A water or ligand without one keeps its first atom.
        if (Trim(l.substr(12, 4)) == "CA" && !haveCa.back()) {
            rsq.back() = line;
            haveCa.back() = true;
        }
    }
    // One row per residue, and as many as the fragments below. With equal counts the table is
    // neither filled up with dummy data nor too long.
    ASSERT_EQ(rsq.size(), 41u);
    vxtest::SaveSession t;
    const auto file = t.Write("7JY4_W47_A_702_FMO_5_H.rsq", rsq);
    // The deck's names as the table should give them.
    StringList deck, expected;
    ASSERT_TRUE(LoadLines(vxtest::SharedData(kSiteDeck), deck));
    bool in = false;
    for (std::string l : deck) {
        if (l.find("FRGNAM(1)=") != std::string::npos) {
            in = true;
            l = l.substr(l.find('=') + 1);
        } else if (l.find("INDAT(1)=") != std::string::npos) in = false;
        if (!in) continue;
        std::replace(l.begin(), l.end(), ',', ' ');
        std::istringstream row(l);
        // The fourth character of a deck name gives way to "-", with the three letters before it
        // and the number after it kept. "LIG" has only three characters, so substr(4) would throw
        // on it; it gets its table name directly.
        for (std::string n; row >> n;) expected.push_back(n == "LIG" ? "LIG-9999" : n.substr(0, 3) + "-" + n.substr(4));
    }
    // Must hold before the entries 38 and 39 are looked at.
    ASSERT_EQ(expected.size(), 41u);
    EXPECT_EQ(expected.front(), "GLY-1121");
    EXPECT_EQ(expected[38], "PHE-1271");
    EXPECT_EQ(expected[39], "HOH-9997");

    t.Load(vxtest::SharedData(kSitePdb));
    const std::vector<std::string> residueNames = t.s.Mol.ResidueName;
    FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
    ASSERT_TRUE(f);
    f->InitStep();
    t.s.scripted().fileNames = {file.string()};
    f->Click(f->Button20);
    ASSERT_TRUE(f->FMOResSeqLoaded);
    EXPECT_EQ(f->Label31.Caption, "7JY4_W47_A_702_FMO_5_H.rsq");
    for (const auto& [a, b] : DeckBonds(vxtest::SharedData(kSiteDeck))) {
        t.s.Mol.FragMarkA[size_t(a - 1)] = "A";
        t.s.Mol.FragMarkA[size_t(b - 1)] = "B";
    }
    ASSERT_TRUE(f->FindGroupMemberAndCharge());
    EXPECT_TRUE(t.s.log.Contains("Number of Fragments(41) = Length(PDB_ResName)(41)"));
    EXPECT_EQ(t.s.Fmo.FMO_FragName, expected);
    EXPECT_EQ(t.s.Mol.ResidueName, residueNames);
}
