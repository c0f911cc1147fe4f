// File > "Save" and "Save As": what is written where, the overwrite question,
// the binding of "Save" to the current file, and the "Dipole Moment" item.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "io/CartesianReaders.h"
#include "io/LoadDispatch.h"
#include "io/PdbLoader.h"
#include "io/SaveCommands.h"
#include "io/SessionForLoads.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The tests call the menu commands on a session whose dialogs are scripted: file names and answers
// are queued beforehand, and the questions, messages and dialog titles are recorded for checking.
// Files are written into a temporary home, loaded and saved, then read back and compared with what
// was there. The state at stake is the pair Load.CurrentFileName and Load.SaveFileName, which a
// successful Save As moves to the new file and a declined, cancelled or failed one must leave
// alone. This water model serves as the usual starting file.
const StringList kSaveWater{
    "Vexil Cartesian Coordinate : water.pdb", "3",
    "  O      1     0.0000000000     0.0000000000     0.1192621300      2      3",
    "  H      2     0.0000000000     0.7632555900    -0.4770485200      1",
    "  H      3     0.0000000000    -0.7632555900    -0.4770485200      1"};

// Two chains of two atoms, each closed by a TER record: two dummy atoms.
const StringList kTwoChains{
    "ATOM      1  C1  MOL A   1       0.000   0.000   0.000  1.00  0.00           C",
    "ATOM      2  O1  MOL A   1       1.200   0.000   0.000  1.00  0.00           O",
    "TER       3      MOL A   1",
    "ATOM      4  N1  MOL B   2       5.000   0.000   0.000  1.00  0.00           N",
    "ATOM      5  H1  MOL B   2       6.000   0.000   0.000  1.00  0.00           H",
    "TER       6      MOL B   2",
    "CONECT    1    2",
    "CONECT    2    1",
    "CONECT    4    5",
    "CONECT    5    4",
    "END"};

using vxtest::SaveSession;

}  // namespace

// A refused file and a declined overwrite are never written, not even by a
// later Ctrl+S; nor are files of other types, or anything without atoms.
TEST(SaveCommands, SaveWritesOnlyTheFileLastLoadedOrSavedAs) {
    // One session runs through the whole test, so each step starts from the bindings the step
    // before it left behind.
    SaveSession t;
    const fs::path good = t.Write("good.vcc", kSaveWater);
    // The count line promises one atom, but its row has no coordinates, so the load is refused.
    const fs::path refused = t.Write("refused.vcc", {"not a coordinate file", "1", "  C      1"});
    const fs::path declined = t.Write("declined.vcc", {"keep me"});

    // Ctrl+S before any load does nothing.
    SaveClick(t.s);

    t.Load(good);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    t.Load(refused);
    // Even a refused load leaves its path here, so this name alone must not decide what Save
    // writes.
    EXPECT_EQ(t.s.Load.CurrentFileName, refused.string());
    SaveClick(t.s);
    EXPECT_EQ(t.Read(refused), (StringList{"not a coordinate file", "1", "  C      1"}));

    // The path is set back by hand, so that the checks below can tell whether the declined Save As
    // moves it.
    t.s.Load.CurrentFileName = good.string();
    t.s.scripted().fileNames = {declined.string()};
    t.s.scripted().answers = {Answer::No};
    // Taken before the command runs, to show that declining leaves the window caption as it was.
    const std::string caption = t.s.Load.MainCaption;
    SaveAsVCCClick(t.s);
    EXPECT_EQ(t.s.scripted().questions, StringList{"declined.vcc already exists. Overwrite?"});
    EXPECT_EQ(t.s.Load.CurrentFileName, good.string());
    EXPECT_EQ(t.s.Load.MainCaption, caption);
    // A Save right after the refusal must go to the bound file, not to the name that was just
    // turned down.
    SaveClick(t.s);
    EXPECT_EQ(t.Read(declined), StringList{"keep me"});

    // The Ctrl+S that did run rewrote the bound file, naming itself.
    StringList rewritten = kSaveWater;
    // Only the header changes, from naming water.pdb to naming the file itself; the atom rows must
    // come back character for character.
    rewritten[0] = "Vexil Cartesian Coordinate : " + good.string();
    EXPECT_EQ(t.Read(good), rewritten);

    // A cancelled dialog and a write that fails change nothing either.
    t.s.scripted().fileNames = {"", (t.home / "no-such-folder" / "x.vcc").string()};
    // The two queued names are used one per call: the first call meets the cancelled dialog, the
    // second the folder that does not exist.
    SaveAsVCCClick(t.s);
    SaveAsVCCClick(t.s);
    EXPECT_TRUE(t.s.log.Contains("Warning: Cannot write file : " + (t.home / "no-such-folder" / "x.vcc").string()));
    EXPECT_EQ(t.s.Load.CurrentFileName, good.string());
    EXPECT_EQ(t.s.Load.SaveFileName, good.string());
    // Each Save As that cannot write says only that: no distance check's
    // "Done." before it reads as the save's success.
    const struct {
        void (*save)(Session&);
        const char* name;
    } saves[] = {{SaveAsVCCClick, "x.vcc"}, {SaveAsCC2Click, "x.cc2"}, {SaveasWebLab1Click, "x.xyz"}};
    for (const auto& [save, name] : saves) {
        const std::string path = (t.home / "no-such-folder" / name).string();
        t.s.scripted().fileNames = {path};
        // The log is marked before each command, so that Since returns only what this command
        // added and the comparison catches extra lines as well.
        const size_t at = t.s.log.Count();
        save(t.s);
        EXPECT_EQ(t.s.log.Since(at), StringList{"Warning: Cannot write file : " + path}) << name;
    }

    // A ".cc1" file loads but is not rewritten.
    const StringList cc1{"  1", "  C    1    0.000000    0.000000    0.000000   60"};
    const fs::path old = t.Write("old.cc1", cc1);
    t.Load(old);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 1);
    const size_t mark = t.s.log.Count();
    SaveClick(t.s);
    // Save does not stay silent about the file it will not rewrite: it logs exactly one line.
    EXPECT_EQ(t.s.log.Since(mark).size(), 1u);
    EXPECT_EQ(t.Read(old), cc1);
}

TEST(SaveCommands, SaveAsAddsTheFormatsExtensionAndBindsTheNewFile) {
    struct Case {
        void (*command)(Session&);
        const char* ext;
        const char* title;
        // Null where the first line is not checked here.
        const char* firstLine;
    };
    const Case cases[] = {
        {SaveAsVCCClick, ".vcc", "Save As Vexil Cartesian Coordinate", nullptr},
        {SaveAsCC2Click, ".cc2", "Save As Cartesian Coordinate 2", "  3"},
        {SaveasWebLab1Click, ".xyz", "Save As WebLab/XYZ", "3"},
        {SaveAsPDBClick, ".pdb", "Save As PDB", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh session for each format, as the command binds the session to the file it saves.
        SaveSession t;
        const fs::path start = t.Write("water.vcc", kSaveWater);
        t.Load(start);
        // Both folder settings point to the test's home, which is where the dialog is expected to
        // propose its file.
        t.s.Load.LastDropFolder = t.home.str();
        t.s.Set.PDB = t.home.str();
        // The name is given without an extension; the command has to add its own, or the file
        // looked for below does not exist.
        t.s.scripted().fileNames = {(t.home / "typed").string()};
        c.command(t.s);
        const fs::path saved = t.home / (std::string("typed") + c.ext);
        ASSERT_TRUE(FileExists(saved)) << c.ext;
        // The recorded entry joins the title and the proposed path with a bar. The proposal is the
        // loaded file without its extension, so "water.vcc" is offered as "water".
        EXPECT_EQ(t.s.scripted().dialogs, StringList{std::string(c.title) + "|" + (t.home / "water").string()});
        EXPECT_EQ(t.s.Load.CurrentFileName, saved.string());
        EXPECT_EQ(t.s.Load.SaveFileName, saved.string());
        EXPECT_TRUE(t.s.Menu.Enabled("Save"));
        // The caption shows a path of up to 45 characters whole, and a longer one as "..." and its
        // last 45 characters.
        EXPECT_EQ(t.s.Load.MainCaption, std::string(ProgramTitle) + "     " + saved.string().substr(0, 0) +
                                       (saved.string().size() > 45 ? "..." + saved.string().substr(saved.string().size() - 45)
                                                                   : saved.string()));
        if (c.firstLine) {
            EXPECT_EQ(t.Read(saved).front(), c.firstLine);
        }
        const std::string bytes = vxtest::ReadAll(saved);
        EXPECT_NE(bytes.find("\r\n"), std::string::npos);
        // Every line has to end in CR LF: a single bare LF would make the line feeds outnumber the
        // carriage returns.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    }
}

TEST(SaveCommands, VccHeaderNamesTheOriginOnSaveAsAndItselfOnSave) {
    SaveSession t;
    // The folder name is padded so that the path of water.vcc is exactly 60 characters long; 11
    // stands for the two separators and the nine letters of the file name. A home of 20 characters
    // gets 29 letters: 20 + 1 + 29 + 1 + 9 = 60. This works for a home path of up to 48
    // characters.
    const fs::path folder = t.home / std::string(60 - t.home.str().size() - 11, 'd');
    fs::create_directories(folder);
    const fs::path start = folder / "water.vcc";
    ASSERT_EQ(start.string().size(), 60u);
    ASSERT_TRUE(SaveLines(start, kSaveWater));
    t.Load(start);
    const fs::path saved = t.home / "w.vcc";
    t.s.scripted().fileNames = {saved.string()};
    SaveAsVCCClick(t.s);
    // Of the 60 characters the last 45 remain, hence the cut at 15, and unlike in the caption no
    // dots mark it.
    EXPECT_EQ(t.Read(saved).front(), "Vexil Cartesian Coordinate : " + start.string().substr(15));
    SaveClick(t.s);
    // Save As has bound the session to w.vcc, so this Save names that file and no longer the
    // origin.
    EXPECT_EQ(t.Read(saved).front(), "Vexil Cartesian Coordinate : " + saved.string());
}

TEST(SaveCommands, PdbWithTwoDummyAtoms) {
    SaveSession t;
    const fs::path p = t.Write("chains.pdb", kTwoChains);
    t.Load(p);
    // Four real atoms and the two TER records, which each take a place among the atoms.
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 6);
    SaveClick(t.s);
    const StringList saved = t.Read(p);
    int hetatm = 0, empty = 0;
    for (const auto& l : saved) {
        // The comparison gives 1 or 0, so the sum counts the lines that begin with the record
        // name.
        hetatm += l.rfind("HETATM", 0) == 0;
        empty += l.empty();
    }
    // The ATOM records come back as HETATM, one for each real atom and none for the dummies.
    EXPECT_EQ(hetatm, 4);
    EXPECT_GE(empty, 2);  // the dummy atoms' CONECT lines
    // Columns 7 to 11 hold the serial. The third line is already atom 4, because serial 3 belonged
    // to the TER record.
    EXPECT_EQ(saved[2].substr(6, 5), "    4");  // serials keep their gaps
    EXPECT_EQ(saved.back(), "END");

    const fs::path as = t.home / "as.pdb";
    t.s.scripted().fileNames = {as.string()};
    t.s.Set.PDB = t.home.str();
    const size_t mark = t.s.log.Count();
    SaveAsPDBClick(t.s);
    const StringList log = t.s.log.Since(mark);
    const std::string hashes(61, '#');
    ASSERT_GE(log.size(), 4u);
    // Only the first four lines are compared, since the reload may log more after them.
    EXPECT_EQ(StringList(log.begin(), log.begin() + 4),
              (StringList{hashes, "TER record (dummy atom) was deleted during Save As procedure.",
                          "And the saved file will be automatically reloaded.", hashes}));
    // Unlike Save, Save As drops the dummies and loads the result again: serials 1, 2, 4, 5 become
    // 1 to 4, and the two bonds survive the renumbering.
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 4);
    EXPECT_EQ(t.s.Mol.BondCount, 2);
    EXPECT_EQ(t.s.Mol.AtomSerial, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t.s.Set.PDB, t.home.str());
}

TEST(SaveCommands, SaveAsPdbWritesTheAnimationFrameShownAndSaveTheModel) {
    SaveSession t;
    const fs::path start = t.Write("water.pdb", {"HETATM    1  O   HOH     1       0.000   0.000   0.000",
                                                 "HETATM    2  H   HOH     1       0.960   0.000   0.000", "END"});
    t.Load(start);
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 2);
    // The animation is set up by hand. CurrentFrame counts from 0, so frame 1 is the second one,
    // with x at 0.5 and 1.5, where the model has 0 and 0.96.
    t.s.Frames.MultiFrameMode = true;
    t.s.Frames.CurrentFrame = 1;
    t.s.Frames.FrameX = {{0, 0}, {0.5, 1.5}};
    t.s.Frames.FrameY = t.s.Frames.FrameZ = {{0, 0}, {0, 0}};
    SaveClick(t.s);
    // Columns 31 to 38 hold x. Save must write the model's own value although another frame is
    // shown, or the file would lose its geometry.
    EXPECT_EQ(t.Read(start)[1].substr(30, 8), "   0.960");
    const fs::path as = t.home / "frame.pdb";
    t.s.scripted().fileNames = {as.string()};
    SaveAsPDBClick(t.s);
    const StringList saved = t.Read(as);
    EXPECT_EQ(saved[0].substr(30, 8), "   0.500");
    EXPECT_EQ(saved[1].substr(30, 8), "   1.500");
}

TEST(SaveCommands, SaveAsPdbOfARealLigandReloadsAndOpenBabelAgrees) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    SaveSession t;
    t.Load(vxtest::SharedData("pdb/00T_ideal_het.pdb"));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 22);
    const fs::path out = t.home / "ligand.pdb";
    t.s.scripted().fileNames = {out.string()};
    SaveAsPDBClick(t.s);
    EXPECT_EQ(t.s.Load.CurrentFileName, out.string());
    // The ligand has no TER record, so the atom count has to be the same before and after.
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 22);
    EXPECT_EQ(t.s.Mol.BondCount, 22);

    const std::string obabel = FindExecutable("obabel");
    // The skip stands after the checks on the saved file, so those still run where Open Babel is
    // absent.
    if (obabel.empty()) GTEST_SKIP() << "obabel not installed (scripts/setup installs openbabel)";
    const fs::path counts = t.home / "counts.txt";
    const ProcessResult r =
        RunAndWait(obabel, {out.string(), "-otxt", "--append", "atoms bonds", "-O", counts.string()});
    ASSERT_TRUE(r.started && r.exitCode == 0);
    std::istringstream in(vxtest::ReadAll(counts));
    std::vector<std::string> words;
    // The two counts are appended behind the title, which may itself hold several words, so they
    // are taken from the end of the list.
    for (std::string w; in >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[words.size() - 2], "22");
    EXPECT_EQ(words.back(), "22");
}

TEST(SaveCommands, LocalStructureByFragmentRefusesSaveAs) {
    SaveSession t;
    t.Load(t.Write("water.vcc", kSaveWater));
    t.s.Scene.LSVFragmentMode = true;
    for (auto command : {SaveAsPDBClick, SaveAsCC2Click, SaveasWebLab1Click, SaveAsVCCClick}) command(t.s);
    // One message for each of the four commands, and the next check shows that each stopped before
    // opening its dialog.
    EXPECT_EQ(t.s.scripted().messages,
              StringList(4, "Select \"by Atom Number\" or close Local Structure Definer/Optimizer"));
    EXPECT_TRUE(t.s.scripted().dialogs.empty());
}

TEST(SaveCommands, DipoleMomentItem) {
    struct Case {
        // The state the menu item already has when the handler runs; the test sets it beforehand,
        // as the handler is called directly.
        bool checkedAfterClick;
        bool standardOrientation;
        int repaints;
        bool warned;
    };
    // The two flags act independently: a repaint follows only when the item is switched off, and
    // the warning appears whenever standard orientation is not chosen, even while switching off.
    const Case cases[] = {{true, false, 0, true}, {false, false, 1, true}, {true, true, 0, false}, {false, true, 1, false}};
    for (const Case& c : cases) {
        // A new session for each case, so that repaints and messages of one do not count towards
        // the next.
        Session s;
        s.Menu.SetChecked("ShowDipoleMoment1", c.checkedAfterClick);
        s.Menu.SetChecked("GaussianOutputCoordinate2", c.standardOrientation);
        ShowDipoleMoment1Click(s);
        EXPECT_EQ(s.RepaintCount, c.repaints);
        EXPECT_EQ(s.scripted().messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(s.scripted().messages[0], "Be sure to use Standard Orientation for Gaussian Coordinate System");
        }
    }
}
