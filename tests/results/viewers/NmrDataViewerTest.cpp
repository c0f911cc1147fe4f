// The NMR Data Viewer's form: shifts against the chosen reference computed
// here on their own, the text file's layout byte for byte, bad boxes and
// unwritable files, and the real Gaussian NMR outputs through their reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "TestSupport.h"
#include "app/Commands.h"
#include "common/FileText.h"
#include "io/SessionForLoads.h"
#include "results/viewers/NmrDataViewer.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Reference minus shielding with four decimals, as printf writes it.
std::string Shift(double reference, double shielding) {
    // The buffer size is passed to snprintf, so a long number would be cut short and never written
    // past the end. For example, 199.9853 against 180.0 gives "19.9853", with no padding in front.
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", reference - shielding);
    return b;
}

std::string Pad(int atom) {
    // The number is right-aligned in five columns, as in the first column of the lists: atom 7
    // becomes "    7". The 16 bytes hold an int of any size.
    char b[16];
    std::snprintf(b, sizeof b, "%5d", atom);
    return b;
}

// Each test gets a session with two carbons and one hydrogen written straight into the tables, so
// no reader is involved. The form is bound to the session of the base class, which is built first.
// The tables are filled only after the form exists, so the tests call Open before they look at the
// lists.
struct Viewer : vxtest::SaveSession {
    NmrDataViewerForm f{s};
    Viewer() {
        // The index and shielding lists run in parallel: atom 7 has 180.0 and atom 2 has 60.25.
        // Atom 7 comes first on purpose, because the lists and the file must keep the table's
        // order and not sort by atom number.
        s.Nmr.NMRAtomIndex = {7, 2};
        s.Nmr.NMRShielding = {180.0, 60.25};
        s.Nmr.NMRHAtomIndex = {3};
        s.Nmr.NMRHShielding = {31.0};
        // This name lets the tests check that saving a text file leaves the session's molecule
        // file alone.
        s.Load.CurrentFileName = "/runs/molecule.pdb";
    }
    void Choose(const std::string& text) {
        // Setting the text does not run the handler, so the change event has to be called by hand,
        // after the text is in place.
        f.ComboBox1 = text;
        f.ComboBox1Change();
    }
    std::string Save(const std::string& name) {
        const fs::path p = home / name;
        // The file name must be queued before the click, because the scripted save dialog answers
        // from this list while Button1Click runs.
        s.scripted().fileNames.push_back(p.string());
        f.Button1Click();
        std::string text;
        // The text comes back with its "\r\n" line ends intact, which the byte comparisons rely
        // on.
        ReadWholeFile(p, text);
        return text;
    }
};

TEST(NmrDataViewer, OpensWithCustomSettingOne) {
    Viewer v;
    v.f.Open();
    EXPECT_EQ(v.f.ComboBox1, "Custom1");
    EXPECT_EQ(v.f.Edit1, "199.9853");
    EXPECT_EQ(v.f.Edit2, "32.5976");
    EXPECT_EQ(v.f.Edit3, "-----");
    // A row is the atom in five columns, five spaces, then the bare shift: 199.9853 - 180.0 =
    // 19.9853 for atom 7 and 199.9853 - 60.25 = 139.7353 for atom 2.
    EXPECT_EQ(v.f.Memo1, (StringList{"    7     19.9853", "    2     " + Shift(199.9853, 60.25)}));
    EXPECT_EQ(v.f.Memo2, (StringList{"    3     1.5976"}));
    EXPECT_EQ(NmrReferenceItems().size(), 20u);
}

TEST(NmrDataViewer, ItemsFillTheBoxesAndLists) {
    struct Case {
        const char* item;
        const char* c;
        const char* h;
        const char* comment;
    };
    // The first four rows are references the form brings itself. The last two must match the
    // settings written below, so change them together.
    const Case cases[] = {
        {"HF/6-31G(d)", "199.9853", "32.5976", "  "},
        {"HF/3-21G", "213.5527", "33.5426", "  "},
        {"B3LYP/6-311+G(2d, p)", "182.4656", "31.8221", "  "},
        {"B3LYP/6-311++G(2d, 2p)", "182.4572", "31.6297", "  "},
        {"Custom2", "190.125", "31.5", "mine"},
        {"Custom3", "1E-5", "33", "-----"},
    };
    Viewer v;
    v.s.Set.Ref_C_Custom2 = 190.125;
    v.s.Set.Ref_H_Custom2 = 31.5;
    v.s.Set.NMRCustom2Comment = "mine";
    // The box shows this value as "1E-5", and std::stod below reads that form too. With four
    // decimals the shift of atom 7 then prints as -180.0000.
    v.s.Set.Ref_C_Custom3 = 0.00001;
    v.s.Set.Ref_H_Custom3 = 33.0;
    v.f.Open();
    // One form goes through all the cases, so each choice also has to replace what the one before
    // left: the comment "mine" of Custom2 must give way to "-----" for Custom3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        v.Choose(c.item);
        EXPECT_EQ(v.f.Edit1, c.c);
        EXPECT_EQ(v.f.Edit2, c.h);
        EXPECT_EQ(v.f.Edit3, c.comment);
        // The expected shifts are worked out from the box texts, so the lists are held to what the
        // user can read in the boxes.
        const double rc = std::stod(c.c), rh = std::stod(c.h);
        EXPECT_EQ(v.f.Memo1, (StringList{"    7     " + Shift(rc, 180.0), "    2     " + Shift(rc, 60.25)}));
        EXPECT_EQ(v.f.Memo2, (StringList{"    3     " + Shift(rh, 31.0)}));
    }
    EXPECT_TRUE(v.s.scripted().messages.empty());
}

TEST(NmrDataViewer, TypedReferenceReachesListsAtNextChangeAndFileAtOnce) {
    Viewer v;
    v.f.Open();
    v.f.Edit1 = "200";
    v.f.Edit2 = "30.5";
    // Typing alone leaves the lists as they were. The row still shows 199.9853 - 180.0, although
    // the box already says 200.
    EXPECT_EQ(v.f.Memo1.front(), "    7     19.9853");
    // Saving takes the references from the boxes at that moment and not from the lists: 200 - 180
    // = 20.0000 and 30.5 - 31 = -0.5000.
    const std::string text = v.Save("typed.txt");
    // The reference is written as typed, "200", without being brought to four decimals.
    EXPECT_NE(text.find("Absolute Shielding Value of TMS : 200\r\n"), std::string::npos);
    EXPECT_NE(text.find("    7            180.0000             20.0000\r\n"), std::string::npos);
    EXPECT_NE(text.find("    3             31.0000             -0.5000\r\n"), std::string::npos);
    // A typed text that is no item keeps the boxes; the lists follow them.
    v.Choose("HF/6-31G");
    EXPECT_EQ(v.f.Edit1, "200");
    EXPECT_EQ(v.f.Edit3, "-----");
    EXPECT_EQ(v.f.Memo1.front(), "    7     20.0000");
    EXPECT_EQ(v.f.Memo2.front(), "    3     -0.5000");
    // The change handler also stores the parsed number, not just the list rows.
    EXPECT_DOUBLE_EQ(v.f.NMRRefH, 30.5);
}

TEST(NmrDataViewer, FileLayout) {
    Viewer v;
    // Coupling lines are stored ready formatted and reach the file unchanged, as the last entry of
    // the expected text shows.
    v.s.Nmr.NMRCouplingLines = {"    3 :     9     -1.250000"};
    v.f.Open();
    const std::string dashes(52, '-');
    const StringList want = {
        "13C NMR Chemical Shifts  ",
        "Absolute Shielding Value of TMS : 199.9853",
        "   ",
        "Atom Number   Absolute Shielding   Chemical Shifts",
        dashes,
        "    7            180.0000             19.9853",
        "    2             60.2500            139.7353",
        "   ",
        "1H NMR Chemical Shifts",
        "Absolute Shielding Value of TMS : 32.5976",
        "   ",
        "Atom Number    Absolute Shielding    Chemical Shifts",
        dashes,
        "    3             31.0000              1.5976",
        "   ",
        "1H NMR H-H Coupling Constants, J (Hz)",
        "   ",
        "    3 :     9     -1.250000",
    };
    EXPECT_EQ(v.Save("all.txt"), JoinLines(want, "\r\n"));
    // The scripted record holds the dialog title, a bar and, in this case, nothing after it.
    EXPECT_EQ(v.s.scripted().dialogs.back(), std::string(kNmrSaveTitle) + "|");
    EXPECT_EQ(v.s.scripted().filters.back(), "Text file ( *.txt )|*.txt");
    // The text file does not become the molecule's file.
    EXPECT_EQ(v.s.Load.CurrentFileName, "/runs/molecule.pdb");

    // Without carbons: "   " then the hydrogens; without couplings: "   " last.
    v.s.Nmr.NMRShielding.clear();
    // The index list is emptied together with its shieldings because the two are parallel.
    v.s.Nmr.NMRAtomIndex.clear();
    v.s.Nmr.NMRCouplingLines.clear();
    // Entries 7 to 14 of the full layout are the separator after the carbons, the whole hydrogen
    // table and the blank line that closes it. Inserting or removing a line in the full layout
    // shifts these offsets.
    const StringList hOnly(want.begin() + 7, want.begin() + 15);
    EXPECT_EQ(v.Save("h.txt"), JoinLines(hOnly, "\r\n"));
    // Nothing at all: the two separators.
    v.s.Nmr.NMRHShielding.clear();
    v.s.Nmr.NMRHAtomIndex.clear();
    EXPECT_EQ(v.Save("none.txt"), "   \r\n   \r\n");
}

TEST(NmrDataViewer, OverwriteQuestionCancelAndUnwritablePath) {
    Viewer v;
    v.f.Open();
    vxtest::WriteText(v.home / "old.txt", "kept");
    // The answer is queued before the save, since the overwrite question comes up inside
    // Button1Click.
    v.s.scripted().answers.push_back(Answer::No);
    EXPECT_EQ(v.Save("old.txt"), "kept");
    // The question shows the file name alone, while the write error further down shows the whole
    // path.
    EXPECT_EQ(v.s.scripted().questions.back(), "old.txt already exists. Overwrite?");
    v.s.scripted().answers.push_back(Answer::Yes);
    EXPECT_TRUE(v.Save("old.txt").starts_with("13C NMR Chemical Shifts  \r\n"));
    // A cancelled dialog writes nothing and says nothing.
    v.f.Button1Click();
    // No file name was queued for this click, and the scripted dialog treats that as a cancel.
    EXPECT_TRUE(v.s.scripted().messages.empty());
    // A folder that does not exist: one message naming the path.
    const fs::path bad = v.home / "missing" / "n.txt";
    v.s.scripted().fileNames.push_back(bad.string());
    v.f.Button1Click();
    // The whole list is compared, so this also proves that the refused, confirmed and cancelled
    // saves before it raised no message.
    EXPECT_EQ(v.s.scripted().messages, (std::vector<std::string>{"Cannot write " + bad.string()}));
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_EQ(v.s.Load.CurrentFileName, "/runs/molecule.pdb");
}

TEST(NmrDataViewer, BoxThatIsNoNumberChangesNothing) {
    struct Case {
        const char* c;
        const char* h;
        const char* message;
    };
    // The cases are a decimal comma, an empty box and two bad boxes at once. In the last one only
    // the carbon box is reported, because it is checked first and the check stops there.
    const Case cases[] = {
        {"199,9853", "32.5976", "The 13C Absolute Shielding Value of TMS \"199,9853\" is not a number."},
        {"199.9853", "", "The 1H Absolute Shielding Value of TMS \"\" is not a number."},
        {"abc", "x", "The 13C Absolute Shielding Value of TMS \"abc\" is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh viewer per case starts with empty message and dialog records, which the exact
        // comparisons at the end need.
        Viewer v;
        v.f.Open();
        const StringList m1 = v.f.Memo1, m2 = v.f.Memo2;
        v.f.Edit1 = c.c;
        v.f.Edit2 = c.h;
        // The text must not be an item of the list. A real item would overwrite the boxes, and the
        // bad text would be gone before it was parsed.
        v.Choose("not an item");
        EXPECT_EQ(v.f.Memo1, m1);
        EXPECT_EQ(v.f.Memo2, m2);
        // The file: the message before any dialog, nothing written.
        vxtest::WriteText(v.home / "n.txt", "kept");
        // With a Yes waiting, the file can stay "kept" only because the save gave up before the
        // overwrite question.
        v.s.scripted().answers.push_back(Answer::Yes);
        EXPECT_EQ(v.Save("n.txt"), "kept");
        EXPECT_TRUE(v.s.scripted().dialogs.empty());
        // Two equal messages are expected, one from the list change and one from the save.
        EXPECT_EQ(v.s.scripted().messages, (std::vector<std::string>{c.message, c.message}));
    }
}

TEST(NmrDataViewer, CloseEnablesTheItems) {
    Viewer v;
    const char* items[] = {"NMRDataViewer1", "LoadWinGamessOutputforGIAOChemicalShiftShieldingTensor1",
                           "LoadGaussianOutputforNMRShieldingTensor1"};
    // The items are switched off first, so finding them enabled afterwards can only come from
    // FormClose.
    for (const char* i : items) v.s.Menu.SetEnabled(i, false);
    v.f.FormClose();
    EXPECT_TRUE(v.f.Closed);
    for (const char* i : items) EXPECT_TRUE(v.s.Menu.Enabled(i)) << i;
}

// ---- real outputs ----------------------------------------------------------------

// The element and isotropic value of every "Isotropic =" line of the last
// shielding block, read word by word.
std::vector<std::pair<std::string, double>> IsotropicLines(const fs::path& p) {
    StringList lines;
    EXPECT_TRUE(LoadLines(p, lines));
    // Without any header the scan starts at the first line. Otherwise the loop below keeps
    // overwriting this, so the last header wins.
    size_t from = 0;
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find("GIAO Magnetic shielding tensor") != std::string::npos) from = k;
    std::vector<std::pair<std::string, double>> out;
    for (size_t k = from; k < lines.size(); ++k) {
        if (lines[k].find("Isotropic =") == std::string::npos) continue;
        std::istringstream w(lines[k]);
        std::string number, element, word, eq;
        double v = 0;
        // The five words are atom number, element, "Isotropic", "=" and the value; anything after
        // them on the line is ignored.
        w >> number >> element >> word >> eq >> v;
        // The atom number is dropped. Callers take position k as atom k + 1, which holds as long
        // as the log lists its atoms in order from 1.
        out.emplace_back(element, v);
    }
    return out;
}

// There is no form member here, unlike in Viewer: the tests build the form themselves once the
// output has been loaded.
struct RealViewer : vxtest::SaveSession {
    bool Load(const char* name) {
        s.scripted().fileNames.push_back(vxtest::SharedData(name).string());
        // Loading goes through the registered menu command, so the command's name and its file
        // dialog are exercised too.
        FindCommand("LoadGaussianOutputforNMRShieldingTensor1")(s);
        return !s.Nmr.NMRShielding.empty();
    }
};

TEST(NmrDataViewer, GaussianOutputSavedWithCouplings) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    RealViewer t;
    ASSERT_TRUE(t.Load("gaussian/dvb_nmr.log"));
    const std::string own = t.s.Load.CurrentFileName;
    NmrDataViewerForm f(t.s);
    f.Open();
    ASSERT_EQ(f.Memo1.size(), 10u);
    ASSERT_EQ(f.Memo2.size(), 10u);
    // The opening reference is 199.9853, so this shift means a shielding of 114.0880 for atom 1.
    EXPECT_EQ(f.Memo1.front(), "    1     85.8973");
    f.ComboBox1 = "B3LYP/6-311+G(2d, p)";
    f.ComboBox1Change();
    const fs::path out = t.home / "dvb.txt";
    t.s.scripted().fileNames.push_back(out.string());
    f.Button1Click();
    EXPECT_EQ(t.s.Load.CurrentFileName, own);

    // Every table row against the log's own lines and the chosen reference.
    StringList lines;
    ASSERT_TRUE(LoadLines(out, lines));
    // The log is parsed a second time by the simple word reader above, so the expected values do
    // not depend on the application's own reader.
    const auto iso = IsotropicLines(vxtest::SharedData("gaussian/dvb_nmr.log"));
    size_t rows = 0;
    for (const std::string& line : lines) {
        std::istringstream w(line);
        int atom = 0;
        double shielding = 0, shift = 0;
        std::string rest;
        // A table row is 5 + 20 + 20 = 45 characters and holds exactly three numbers. Headings
        // fail on the first number and coupling rows on the colon, so neither is counted.
        if (line.size() != 45 || !(w >> atom >> shielding >> shift) || (w >> rest)) continue;
        ASSERT_GE(atom, 1);
        ASSERT_LE(size_t(atom), iso.size());
        const auto& [element, value] = iso[size_t(atom) - 1];
        const double reference = element == "C" ? 182.4656 : 31.8221;
        EXPECT_DOUBLE_EQ(shielding, value) << line;
        // Both sides go through the same four-decimal text, because the shift read from the file
        // and the fresh difference may differ in their last bits.
        EXPECT_EQ(Shift(reference, value), Shift(shift, 0)) << line;
        ++rows;
    }
    // Ten carbons and ten hydrogens. Without this count the loop would also pass if it recognised
    // no row at all.
    EXPECT_EQ(rows, 20u);
    const auto j = std::find(lines.begin(), lines.end(), "1H NMR H-H Coupling Constants, J (Hz)");
    ASSERT_NE(j, lines.end());
    // The heading and the blank line make two, and ten hydrogens form 10 * 9 / 2 = 45 pairs.
    EXPECT_EQ(lines.end() - j, 2 + 45);
    EXPECT_EQ(StringList(j + 2, lines.end()), t.s.Nmr.NMRCouplingLines);
}

TEST(NmrDataViewer, TmsAgainstItsOwnCarbon) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    RealViewer t;
    ASSERT_TRUE(t.Load("gaussian/tms_nmr.log"));
    NmrDataViewerForm f(t.s);
    f.Open();
    // This is the first carbon's own shielding, so its shift must come out as 0.0000. The text
    // chosen next is no list item and therefore leaves the typed value in the box.
    f.Edit1 = "190.4962";
    f.ComboBox1 = "TMS";
    f.ComboBox1Change();
    const auto iso = IsotropicLines(vxtest::SharedData("gaussian/tms_nmr.log"));
    StringList want;
    // Only carbons are collected, but k runs over all atoms, so the printed number stays the
    // atom's number in the molecule: the second carbon is atom 3.
    for (size_t k = 0; k < iso.size(); ++k)
        if (iso[k].first == "C") want.push_back(Pad(int(k) + 1) + "     " + Shift(190.4962, iso[k].second));
    ASSERT_EQ(want.size(), 4u);
    EXPECT_EQ(f.Memo1, want);
    EXPECT_EQ(f.Memo1[0], "    1     0.0000");
    EXPECT_EQ(f.Memo1[1], "    3     1.3720");
    EXPECT_EQ(f.Memo1[2], "    4     1.3176");
}

}  // namespace
