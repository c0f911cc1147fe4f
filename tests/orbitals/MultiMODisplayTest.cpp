// The MO multi display of the cube orbital viewer: the stored thumbnail
// rectangles in MultiMO.ini, a run's slots, captions and picture files, what
// a run refuses or stops at, a run without the mesh, a thumbnail's click,
// and the viewer's close during a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CubeOrbitalTestGrid.h"
#include "TestSupport.h"
#include "app/ResultOpeners.h"
#include "common/IniFile.h"
#include "orbitals/CubeMOViewer.h"
#include "orbitals/MultiMODisplay.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Holds a session in a temporary directory together with the steps shared by the tests. The
// directory comes first because the session is built from its path.
struct MultiFixture {
    vxtest::TempDir home;
    Session s{home.path()};
    MultiFixture() { s.recorded().Forms.insert("Form31"); }
    std::filesystem::path Ini() { return s.Ini(kMultiMOIni).FileName(); }
    // A 6 x 6 x 6 set of orbitals `index`: orbital m a positive blob of
    // 0.0065 + 0.0001 m at one corner and a negative one at the opposite
    // corner, 20 nodes each.
    CubeMOViewer& Open(std::vector<int> index = {3, 4, -3}) {
        std::vector<vxtest::NodeValue> f;
        for (size_t m = 0; m < index.size(); ++m)
            f.push_back([m](int a, int b, int c) {
                // The indices run from 0 to 5, so d runs from 0 to 15. The sums 0 to 3 occur at 1
                // + 3 + 6 + 10 = 20 nodes, and by symmetry so do the sums 12 to 15. m is captured
                // by value, as the functions are used after the loop has ended.
                const int d = a + b + c;
                return d < 4 ? 0.0065 + 0.0001 * double(m) : d > 11 ? -0.0065 : 0.0;
            });
        vxtest::SetCubeSet(s.Orbitals, 6, 6, 6, 0.25, index, f);
        // The name has to be set before the viewer is created, which derives the picture folder
        // from it: run.pun gives run_MO beside it.
        s.Load.CurrentFileName = (home.path() / "run.pun").string();
        CUBEMOViewer1Click(s);
        return OpenCubeMOViewer(s);
    }
    // Returns thumbnail numbers counted from 1, while the session's arrays count from 0.
    std::vector<int> OpenSlots() const {
        std::vector<int> open;
        for (int n = 1; n <= kMOThumbnails; ++n)
            if (s.Scene.MultiMOOpen[size_t(n - 1)]) open.push_back(n);
        return open;
    }
    std::string Caption(int n) const { return s.Orbitals.MultiMOThumbs[size_t(n - 1)].Caption; }
};

TEST(MultiMODisplayTest, CreationPresetsTheFolderAndReadsTheStoredRectangles) {
    MultiFixture x;
    // Missing file: the slot table's defaults.
    CubeMOViewer& f = x.Open();
    EXPECT_EQ(f.Edit7, (x.home.path() / "run_MO").string());
    const struct {
        int slot;
        // The order is top, left, width, height.
        ThumbRect place;
    } defaults[] = {{1, {5, 20, 180, 180}}, {15, {5, 115, 180, 180}}, {20, {5, 680, 180, 180}},
                    {7, {545, 20, 180, 180}}, {13, {545, 590, 180, 180}}};
    for (const auto& d : defaults) EXPECT_EQ(x.s.Orbitals.MultiMOPlacement[size_t(d.slot - 1)], d.place) << d.slot;
    // Closing writes the rectangles to the ini file, so it has to happen before the test puts its
    // own file there. It also makes the next Open create the viewer anew and read that file.
    ReleaseCubeMOViewer(x.s);

    // A file with a negative value, a value that is no integer and a
    // section without one of its keys.
    vxtest::WriteText(x.Ini(), "[MO2]\r\nMO2_T=-40\r\nMO2_L=abc\r\nMO2_W=200\r\nMO2_H=150\r\n[MO3]\r\nMO3_T=7\r\n");
    x.Open();
    // The negative top is accepted, while the unreadable left falls back to that slot's default of
    // 210. In the next line a section with nothing but its top keeps the defaults for the other
    // three values.
    EXPECT_EQ(x.s.Orbitals.MultiMOPlacement[1], (ThumbRect{-40, 210, 200, 150}));
    EXPECT_EQ(x.s.Orbitals.MultiMOPlacement[2], (ThumbRect{7, 20, 180, 180}));
}

TEST(MultiMODisplayTest, CloseWritesOpenWindowsWhereTheyAreAndTheOthersAsStored) {
    MultiFixture x;
    CubeMOViewer& f = x.Open();
    f.Button3Click(x.s);
    ASSERT_EQ(x.OpenSlots(), (std::vector<int>{1, 2, 3}));
    // Place is where the window is now; MultiMOPlacement is the stored rectangle. Changing the
    // first alone shows which of the two the close writes.
    x.s.Orbitals.MultiMOThumbs[1].Place = {300, 400, 210, 190};  // thumbnail 2 moved and resized
    x.s.Orbitals.MultiMOThumbs[2].Place = {1, 1, 100, 100};      // thumbnail 3 moved, then closed
    // Closed before the viewer, so its moved rectangle is dropped and the stored 185, 20, 180, 180
    // is written.
    MOThumbnailClose(x.s, 3);
    f.Button2Click(x.s);
    const IniFile ini(x.Ini());
    EXPECT_EQ(ini.ReadSections().size(), 20u);
    const struct {
        const char* sec;
        int t, l, w, h;
    } want[] = {{"MO1", 5, 20, 180, 180}, {"MO2", 300, 400, 210, 190}, {"MO3", 185, 20, 180, 180},
                {"MO20", 5, 680, 180, 180}};
    for (const auto& c : want) {
        const std::string sec = c.sec;
        // The default -1 stands for a missing key, as none of the expected values is -1.
        EXPECT_EQ(ini.ReadInteger(sec, sec + "_T", -1), c.t) << sec;
        EXPECT_EQ(ini.ReadInteger(sec, sec + "_L", -1), c.l) << sec;
        EXPECT_EQ(ini.ReadInteger(sec, sec + "_W", -1), c.w) << sec;
        EXPECT_EQ(ini.ReadInteger(sec, sec + "_H", -1), c.h) << sec;
    }
    EXPECT_TRUE(x.OpenSlots().empty());
}

TEST(MultiMODisplayTest, ARunFillsOneSlotPerOrbitalUpToTwenty) {
    const struct {
        int orbitals;
        // Thumbnails in use after the run: 22 orbitals stop at 20, and the two left over are not
        // shown.
        size_t slots;
    } cases[] = {{1, 1}, {3, 3}, {22, 20}};
    for (const auto& c : cases) {
        MultiFixture x;
        std::vector<int> index;
        for (int k = 0; k < c.orbitals; ++k) index.push_back(k + 1);
        CubeMOViewer& f = x.Open(index);
        f.Button3Click(x.s);
        const std::vector<std::string> shown = x.s.recorded().FormsShown();
        std::vector<std::string> want{"Form31"};
        // The windows must appear in slot order, each once, after the viewer's own form.
        for (size_t n = 1; n <= c.slots; ++n) want.push_back(ThumbnailFormName(int(n)));
        EXPECT_EQ(shown, want) << c.orbitals;
        EXPECT_EQ(x.OpenSlots().size(), c.slots);
        // The combo box counts from 0 and ends on the last orbital displayed, so 3 orbitals leave
        // it at 2 while the target window is 3.
        EXPECT_EQ(f.ComboBox1Index, int(c.slots) - 1);
        EXPECT_EQ(x.s.Scene.MultiMOTargetWindow, int(c.slots));
        EXPECT_EQ(x.Caption(int(c.slots)), "MO_" + std::to_string(c.slots));
        EXPECT_TRUE(f.Button1Enabled && f.Button3Enabled);
        // Each slot holds its own orbital: the blob of orbital m lies in
        // (0.0065 + 0.0001 m) - 0.006 < 0.003, all 20 nodes.
        for (size_t n = 1; n <= c.slots; ++n) EXPECT_EQ(x.s.Scene.MultiMOLobes[n - 1].PlusPoints(), 20u);
        EXPECT_TRUE(x.s.recorded().Frames.empty());
        EXPECT_EQ(x.s.Orbitals.MultiMOThumbs[c.slots - 1].Place,
                  x.s.Orbitals.MultiMOPlacement[c.slots - 1]);
    }
}

TEST(MultiMODisplayTest, PictureNamesAndCaptions) {
    const struct {
        // The file name uses the text without its outer blanks and falls back to MO_ when it is
        // empty. The caption takes the text as typed, so an empty field gives just the orbital's
        // index.
        std::string edit6;
        std::vector<int> index;
        const char* file;     // of the second orbital
        const char* caption;  // of thumbnail 2
    } cases[] = {
        {" MO_ ", {4, 5}, "MO_5.png", " MO_ 5"},
        {"", {4, 5}, "MO_5.png", "5"},
        {"MO_", {3, -3}, "MO_-3.png", "MO_-3"},
        {"\tpic", {1, 12}, "pic12.png", "\tpic12"},
    };
    for (const auto& c : cases) {
        MultiFixture x;
        CubeMOViewer& f = x.Open(c.index);
        // Turns on picture saving, which the run otherwise leaves out along with the folder.
        f.CheckBox4Click(true);
        f.Edit6 = c.edit6;
        f.Button3Click(x.s);
        ASSERT_EQ(x.s.recorded().Frames.size(), 2u);
        EXPECT_EQ(x.s.recorded().Frames[1], f.Edit7 + "/" + c.file);
        EXPECT_EQ(x.Caption(2), c.caption);
        EXPECT_TRUE(std::filesystem::is_directory(f.Edit7));
        EXPECT_EQ(x.s.Anim.CaptureBaseName, f.Edit7);
    }
    // As bitmaps.
    MultiFixture x;
    CubeMOViewer& f = x.Open({7});
    f.CheckBox4Click(true);
    // The two format fields are set as a pair, since assigning one directly does not clear the
    // other.
    f.RadioButton4 = false;
    f.RadioButton5 = true;
    f.Button3Click(x.s);
    EXPECT_EQ(x.s.recorded().Frames, (std::vector<std::string>{f.Edit7 + "/MO_7.bmp"}));
}

TEST(MultiMODisplayTest, WithoutSavingNothingIsWrittenAndTheCaptureFolderStays) {
    MultiFixture x;
    CubeMOViewer& f = x.Open();
    // A marker that a run without pictures must leave alone; a run with pictures puts its folder
    // there.
    x.s.Anim.CaptureBaseName = "/earlier";
    f.Edit6 = "A";
    f.Button3Click(x.s);
    EXPECT_TRUE(x.s.recorded().Frames.empty());
    EXPECT_FALSE(std::filesystem::exists(f.Edit7));
    EXPECT_EQ(x.s.Anim.CaptureBaseName, "/earlier");
    EXPECT_EQ(x.Caption(1), "A3");
}

TEST(MultiMODisplayTest, RefusedAndStoppedRunsGiveOneMessageAndTheButtonsBack) {
    enum Stop { BaseName, Folder, Picture };
    const struct {
        Stop stop;
        std::string edit6;
        const char* message;
        // A bad base name is refused before the earlier thumbnails are closed, so 1 stays. The
        // folder is tried after they are closed, so none is left. On a failed picture, 1 is the
        // new run's own first thumbnail.
        std::vector<int> open;  // thumbnails open afterwards
    } cases[] = {
        {BaseName, "../x", "Base File Name \"../x\" is not a file name", {1}},
        {BaseName, " a/b ", "Base File Name \"a/b\" is not a file name", {1}},
        {BaseName, "a\\b", "is not a file name", {1}},
        {Folder, "MO_", "Cannot make the folder ", {}},
        {Picture, "MO_", "Cannot write ", {1}},
    };
    for (const auto& c : cases) {
        MultiFixture x;
        CubeMOViewer& f = x.Open();
        // A first run without pictures leaves thumbnail 1 open.
        f.Button3Click(x.s);
        MOThumbnailClose(x.s, 2);
        MOThumbnailClose(x.s, 3);
        f.CheckBox4Click(true);
        f.Edit6 = c.edit6;
        // The parent directory does not exist either, so the folder cannot be made.
        if (c.stop == Folder) f.Edit7 = (x.home.path() / "no" / "such").string();
        const size_t shownBefore = x.s.recorded().FormsShown().size();
        if (c.stop == Picture) {
            // Picture 1 is written; the service fails from picture 2 on.
            ASSERT_TRUE(f.BeginMultiRun(x.s, false));
            f.FinishCubeRun(x.s);
            x.s.recorded().FrameResult = WindowService::FrameSave::WriteFailed;
            f.WaitForRun(x.s);
        } else {
            f.Button3Click(x.s);
        }
        ASSERT_EQ(x.s.scripted().messages.size(), 1u) << c.edit6;
        // A search for a part, because some cases list just the start or the end of the message.
        // The second case shows that the name is quoted without its outer blanks.
        EXPECT_NE(x.s.scripted().messages[0].find(c.message), std::string::npos) << x.s.scripted().messages[0];
        EXPECT_TRUE(f.Button1Enabled && f.Button3Enabled);
        EXPECT_FALSE(f.Running || f.Multi);
        EXPECT_EQ(x.OpenSlots(), c.open);
        if (c.stop == Picture) {
            EXPECT_EQ(x.s.scripted().messages[0], "Cannot write " + f.Edit7 + "/MO_4.png");
            // The failed attempt is recorded as well: one picture written and one refused.
            EXPECT_EQ(x.s.recorded().Frames.size(), 2u);
            // Just thumbnail 1 was shown again; the run ended before the second window appeared.
            EXPECT_EQ(x.s.recorded().FormsShown().size(), shownBefore + 1);
        } else {
            EXPECT_TRUE(x.s.recorded().Frames.empty());
            EXPECT_EQ(x.s.recorded().FormsShown().size(), shownBefore);
        }
    }
}

TEST(MultiMODisplayTest, NothingToDoOrANumberThatIsNotOne) {
    MultiFixture x;
    CubeMOViewer& f = x.Open({});
    // With no orbital in the set the run ends at once, opens no thumbnail and leaves the button
    // enabled.
    f.Button3Click(x.s);
    EXPECT_TRUE(x.OpenSlots().empty());
    EXPECT_EQ(x.s.recorded().FormsShown(), (std::vector<std::string>{"Form31"}));
    EXPECT_TRUE(f.Button3Enabled);

    MultiFixture y;
    CubeMOViewer& g = y.Open();
    g.Button3Click(y.s);
    // An unreadable number is found before the earlier thumbnails are closed. It is reported in
    // the log.
    g.Edit2 = "x";
    g.Button3Click(y.s);
    EXPECT_NE(y.s.log.Text().find("Surface Thickness \"x\" is not a number."), std::string::npos);
    EXPECT_EQ(y.OpenSlots(), (std::vector<int>{1, 2, 3}));  // the earlier run's thumbnails stay
    EXPECT_TRUE(g.Button1Enabled && g.Button3Enabled);
}

TEST(MultiMODisplayTest, ARunWithoutTheMeshLeavesNoStaleSlot) {
    MultiFixture x;
    CubeMOViewer& f = x.Open({1, 2});
    f.Button3Click(x.s);
    // Makes sure the second slot really holds a mesh, or the later check for leftovers would prove
    // nothing.
    ASSERT_GT(x.s.Scene.MultiMOLobes[1].MeshPlusCount, 0);
    // Orbital 2 of the next set has only a negative lobe.
    vxtest::SetCubeSet(x.s.Orbitals, 6, 6, 6, 0.25, {1, 2},
                       {[](int a, int, int) { return a == 0 ? 0.007 : 0.0; },
                        [](int a, int, int) { return a == 5 ? -0.007 : 0.0; }});
    ReleaseCubeMOViewer(x.s);
    CubeMOViewer& g = OpenCubeMOViewer(x.s);
    // Turns the mesh off. Each new orbital fills one face of the box, 6 * 6 = 36 nodes, the first
    // with positive and the second with negative values, so any count of the other sign must come
    // from the earlier run.
    g.CheckBox3Click(x.s, false);
    g.Button3Click(x.s);
    for (size_t k : {0u, 1u}) {
        const LobeSet& slot = x.s.Scene.MultiMOLobes[k];
        EXPECT_EQ(slot.MeshPlusCount + slot.MeshMinusCount, 0);
        EXPECT_EQ(slot.PlusPoints(), k == 0 ? 36u : 0u);
        EXPECT_EQ(slot.MinusPoints(), k == 0 ? 0u : 36u);
    }
}

TEST(MultiMODisplayTest, AClickShowsTheSlotInTheMainView) {
    MultiFixture x;
    CubeMOViewer& f = x.Open({3, 4, -3});
    f.Edit6 = "orb ";
    f.Button3Click(x.s);
    // Taken after the run, whose own repaints must not count towards the single one expected from
    // the click.
    const int paints = x.s.RepaintCount;
    MOThumbnailClick(x.s, 2);
    const LobeSet& main = x.s.Scene.Lobes;
    const LobeSet& slot = x.s.Scene.MultiMOLobes[1];
    EXPECT_EQ(main.LobePlusX, slot.LobePlusX);
    EXPECT_EQ(main.LobeMinusZ, slot.LobeMinusZ);
    EXPECT_EQ(main.MeshPlusCount, slot.MeshPlusCount);
    EXPECT_EQ(main.MeshPlusY[1], slot.MeshPlusY[1]);
    // Base name and orbital index joined as in the thumbnail's caption, with the typed trailing
    // blank kept: slot 2 holds orbital 4.
    EXPECT_EQ(x.s.Load.MainCaption, "orb 4");
    EXPECT_EQ(x.s.RepaintCount, paints + 1);
}

TEST(MultiMODisplayTest, TheViewersCloseDuringAThreadedRunWaitsForItsEnd) {
    MultiFixture x;
    std::vector<int> index;
    for (int k = 1; k <= 8; ++k) index.push_back(k);
    CubeMOViewer& f = x.Open(index);
    ASSERT_TRUE(f.BeginMultiRun(x.s, true));
    EXPECT_FALSE(f.Button1Enabled || f.Button3Enabled);
    // A second start is refused while the run is under way.
    EXPECT_FALSE(f.StartCubeRun(x.s));
    // Must wait for all eight orbitals before it closes anything: the last thumbnail has been
    // shown and slot 8 holds its full 20 nodes. Afterwards the thumbnails are closed and the 20
    // rectangles written. The reference f is not used past this call.
    ReleaseCubeMOViewer(x.s);
    const std::vector<std::string> shown = x.s.recorded().FormsShown();
    EXPECT_EQ(shown.back(), "Form71");
    EXPECT_EQ(x.s.Scene.MultiMOLobes[7].PlusPoints(), 20u);
    EXPECT_TRUE(x.OpenSlots().empty());
    EXPECT_EQ(IniFile(x.Ini()).ReadSections().size(), 20u);
}

}  // namespace
