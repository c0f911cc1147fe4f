// The screenshot's save dialog and the kept part of the picture; the
// numbered frame series, their file names and the "Screenshot Capture" window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "common/Text.h"
#include "render/Animation.h"
#include "render/Capture.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

// Runs each case in its own session, so the dialog and question counts start at zero. The No
// queued for the new files shows that it has no effect there: the question comes only when the
// chosen file exists, and a refusal gives the same empty name as a cancelled dialog.
TEST(Capture, DialogFollowsTheFormatAndAsksBeforeOverwriting) {
    vxtest::TempDir tmp;
    const std::filesystem::path dir = tmp.path();
    const std::string existing = (dir / "view.png").string();
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // first dialog.
    std::ofstream(existing) << "x";
    struct Case {
        bool asPNG;
        std::string file;
        Answer reply;
        const char* title;
        std::string want;
    } cases[] = {
        {true, (dir / "new.png").string(), Answer::No, "Save As PNG", (dir / "new.png").string()},
        {false, (dir / "new.bmp").string(), Answer::No, "Save As Bitmap", (dir / "new.bmp").string()},
        {true, existing, Answer::No, "Save As PNG", ""},
        {true, existing, Answer::Yes, "Save As PNG", existing},
        {true, "", Answer::Yes, "Save As PNG", ""},  // cancelled
    };
    for (const Case& c : cases) {
        Session s;
        s.Set.asPNG = c.asPNG;
        s.scripted().fileNames = {c.file};
        s.scripted().answers = {c.reply};
        EXPECT_EQ(AskCaptureScreenFileName(s), c.want) << c.file;
        ASSERT_EQ(s.scripted().dialogs.size(), 1u);
        // A recorded dialog reads "title|path", so the title is the part before the bar.
        EXPECT_EQ(s.scripted().dialogs[0].substr(0, s.scripted().dialogs[0].find('|')), c.title);
        EXPECT_EQ(s.scripted().questions.size(), c.file == existing ? 1u : 0u);
    }
    EXPECT_STREQ(CaptureScreenDialog(true).Filter, "PNG file ( *.png )|*.png");
    EXPECT_STREQ(CaptureScreenDialog(false).Filter, "Bitmap file ( *.bmp )|*.bmp");
}

// The margin is taken twice from the width and once from the height: 800 by 600 with margin 3
// gives 794 by 597. At 6 by 10 the width is used up, and the height becomes 0 as well although 7
// rows would remain.
TEST(Capture, ScreenshotAreaLeavesTheMarginAtLeftRightAndBottom) {
    struct Case {
        int w, h, margin, left, width, height;
    } cases[] = {{800, 600, 3, 3, 794, 597}, {1600, 1200, 6, 6, 1588, 1194}, {6, 10, 3, 3, 0, 0}, {0, 0, 3, 3, 0, 0}};
    for (const Case& c : cases) {
        const TRectangle r = ScreenshotArea(c.w, c.h, c.margin);
        EXPECT_EQ(r.Left, c.left);
        EXPECT_EQ(r.Top, 0);
        EXPECT_EQ(r.Width, c.width) << c.w;
        EXPECT_EQ(r.Height, c.height) << c.w;
    }
}

// The file names of each series: first, last and count, as PNG and BMP.
TEST(Capture, SeriesFileNamesArePaddedToTheLargestIndex) {
    // Each series runs on a session that records the files it writes.
    vxtest::TempDir tmp;
    // Runs one series in a fresh session and returns the bare file names in the order they were
    // written, with the folder removed so that they can be compared with the table.
    const auto run = [&](bool png, const std::function<void(Session&)>& series) {
        Session s;
        s.Set.asPNG = png;
        s.Anim.CaptureBaseName = tmp.str();
        series(s);
        std::vector<std::string> names;
        for (const std::string& f : s.recorded().Frames) names.push_back(std::filesystem::path(f).filename().string());
        return names;
    };
    // The loop advances the frame counter, because RotMolCapture works on the current value. A
    // total of 50 therefore gives the indices 0 to 49.
    const auto rotation = [](int total) {
        return [total](Session& s) {
            s.Anim.CaptureFrameTotal = total;
            for (s.Anim.CaptureFrameCount = 0; s.Anim.CaptureFrameCount < total; ++s.Anim.CaptureFrameCount)
                RotMolCapture(s);
        };
    };
    // The vibration runs forward and back, so N frames give 2N - 1 pictures: 10 give 19, numbered
    // 00 to 18.
    const auto vibration = [](int n) {
        return [n](Session& s) {
            s.Frames.NumFrames = n;
            VibMolCapture(s);
        };
    };
    // This counter starts at 1 and includes the last step, so 10 steps need two digits, 01 to 10,
    // while 9 steps need one.
    const auto optimisation = [](int steps) {
        return [steps](Session& s) {
            for (s.Anim.CaptureCounter = 1; s.Anim.CaptureCounter <= steps; ++s.Anim.CaptureCounter)
                OptMolCapture(s, steps);
        };
    };
    // PIEDACapture hands each file name to a callback, so the callback itself adds the name to the
    // list that run reads.
    const auto chart = [](int fragments) {
        return [fragments](Session& s) {
            PIEDACapture(s, fragments, [&s](int, const std::string& file) {
                s.recorded().Frames.push_back(file);
                return true;
            });
        };
    };
    struct Case {
        const char* what;
        std::function<void(Session&)> series;
        size_t count;
        const char *first, *last;
    } cases[] = {
        {"rotation 50", rotation(50), 50, "00", "49"},
        {"rotation 360", rotation(360), 360, "000", "359"},
        {"rotation 3", rotation(3), 3, "0", "2"},
        {"rotation 12000", rotation(12000), 12000, "00000", "11999"},
        {"vibration N = 10", vibration(10), 19, "00", "18"},
        {"vibration N = 6", vibration(6), 11, "00", "10"},
        {"optimisation 10 steps", optimisation(10), 10, "01", "10"},
        {"optimisation 11 steps", optimisation(11), 11, "01", "11"},
        {"optimisation 9 steps", optimisation(9), 9, "1", "9"},
        {"chart of 12 fragments", chart(12), 12, "1", "12"},
    };
    for (const Case& c : cases)
        for (bool png : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (png ? " png" : " bmp"));
            const std::vector<std::string> names = run(png, c.series);
            const std::string ext = png ? ".png" : ".bmp";
            ASSERT_EQ(names.size(), c.count);
            EXPECT_EQ(names.front(), c.first + ext);
            EXPECT_EQ(names.back(), c.last + ext);
            // The padded names sort in the order they were written (the
            // chart's are the fragment numbers as they are).
            if (c.first[0] == '0') {
                // Without the padding "10" would sort before "2".
                EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
            }
        }
    EXPECT_EQ(SeriesFileName("/a/b", 7, 3, true), "/a/b/007.png");
}

TEST(Capture, VibrationSeriesShowsOneFullCycle) {
    Session s;
    s.Anim.CaptureBaseName = "/nowhere";
    s.Frames.NumFrames = 4;
    s.Frames.StopFrameByFrame = true;  // the capture steps the frames itself
    std::vector<int> shown;
    // Records the frame each picture shows.
    struct Watch : RecordedWindows {
        Session* s = nullptr;
        std::vector<int>* shown = nullptr;
        FrameSave SaveViewFrame(const std::string& file, bool png) override {
            // The current frame has to be read at the moment of saving, since the capture steps it
            // between pictures. The call then goes on to the base class, so the saving behaves as
            // in the other tests.
            shown->push_back(s->Frames.CurrentFrame);
            return RecordedWindows::SaveViewFrame(file, png);
        }
    } watch;
    watch.s = &s;
    watch.shown = &shown;
    // The session keeps a pointer to this local object. It is detached at the end of the test
    // because watch is destroyed before s.
    s.SetWindows(&watch);
    VibMolCapture(s);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 2, 1, 0}));
    s.SetWindows(nullptr);
}

// Starts each test with a spin about Y at rate 0.3 and the capture window open. The menu table is
// loaded first because the toggle needs its items, and the check is toggled before the click
// handler runs, as the window does it.
struct RotationSeries : ::testing::Test {
    vxtest::TempDir tmp;
    Session s{tmp.path()};
    void SetUp() override {
        LoadMenuTable(s.Menu);
        s.Load.CurrentFileName = (tmp.path() / "protein.pdb").string();
        s.Set.spinRate = 0.3;
        ToggleMenuItem(s.Menu, "AutoRotationaboutY1");
        AutoRotationaboutY1Click(s);
        ShowCaptureScreenButton1Click(s);
    }
    // Valid only while the capture window is open, since closing it sets Form47 to null.
    CaptureForm& Form() { return *s.Anim.Form47; }
};

TEST_F(RotationSeries, FiftyFramesOnePerPassThenTheRateComesBack) {
    EXPECT_FALSE(s.Menu.Enabled("ShowCaptureScreenButton1"));
    EXPECT_EQ(Form().Edit1, (tmp.path() / "protein").string());
    // With a spin running, the button starts a series instead of taking one screenshot. The rate
    // is set to 1 for its duration, and the user's 0.3 must return at the end.
    Form().Button1Click();
    EXPECT_TRUE(s.Anim.CaptureRotSeries);
    EXPECT_EQ(s.Set.spinRate, 1);
    EXPECT_FALSE(Form().CaptureEnabled());
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "protein"));
    for (int k = 0; k < 50; ++k) {
        ASSERT_TRUE(AppIdle(s));
        EXPECT_EQ(s.recorded().Frames.size(), size_t(k + 1));
    }
    EXPECT_FALSE(s.Anim.CaptureRotSeries);
    EXPECT_EQ(s.Set.spinRate, 0.3);
    EXPECT_TRUE(Form().CaptureEnabled());
    EXPECT_EQ(s.recorded().Frames.back(), (tmp.path() / "protein" / "49.png").string());
    // Fifty passes at rate 1 add up to 50; at the user's rate of 0.3 they would reach only 15.
    EXPECT_NEAR(s.View.SpinAngle, 50.0, 1e-9);  // every frame one step of rate 1
    // The spin goes on after the series, but a further pass must not write a 51st picture.
    AppIdle(s);
    EXPECT_EQ(s.recorded().Frames.size(), 50u);
}

TEST_F(RotationSeries, FailuresStopOnceAndLeaveTheRate) {
    // A frame that cannot be written: one error, the series over.
    Form().Button1Click();
    // The series must be ended before the error leaves AppIdle. The result stays WriteFailed for
    // the next pass, so that pass would throw again if the series were still active.
    s.recorded().FrameResult = WindowService::FrameSave::WriteFailed;
    EXPECT_THROW(AppIdle(s), std::runtime_error);
    EXPECT_FALSE(s.Anim.CaptureRotSeries);
    EXPECT_EQ(s.Set.spinRate, 0.3);
    EXPECT_NO_THROW(AppIdle(s));

    // A picture that cannot be taken is skipped; the series goes on.
    s.recorded().FrameResult = WindowService::FrameSave::NoPicture;
    Form().Button1Click();
    EXPECT_NO_THROW(AppIdle(s));
    EXPECT_TRUE(s.Anim.CaptureRotSeries);
    // Stopping the spin ends the series with the rate of before.
    ToggleMenuItem(s.Menu, "AutoRotationaboutY1");
    // The toggle has just cleared the check, so this click stops the spin and must end the running
    // series with it.
    AutoRotationaboutY1Click(s);
    EXPECT_FALSE(s.Anim.CaptureRotSeries);
    EXPECT_EQ(s.Set.spinRate, 0.3);

    // No structure file, a folder that cannot be made, a frame count that is
    // no number: a message, nothing written, the rate untouched.
    ToggleMenuItem(s.Menu, "AutoRotationaboutY1");
    // The spin is started again so that the button takes the series path in the three failures
    // below.
    AutoRotationaboutY1Click(s);
    const size_t frames = s.recorded().Frames.size();
    const std::string file = s.Load.CurrentFileName;
    s.Load.CurrentFileName.clear();
    EXPECT_THROW(Form().Button1Click(), std::runtime_error);
    // A plain file now holds the name that the folder for blocked.pdb needs, so the folder cannot
    // be created.
    std::ofstream(tmp.path() / "blocked") << "a file where the folder would go";
    s.Load.CurrentFileName = (tmp.path() / "blocked.pdb").string();
    EXPECT_THROW(Form().Button1Click(), std::runtime_error);
    // The good file name is put back, so the frame count is the one bad input left.
    s.Load.CurrentFileName = file;
    Form().ComboBox1 = "fifty";
    EXPECT_THROW(Form().Button1Click(), std::runtime_error);
    EXPECT_FALSE(s.Anim.CaptureRotSeries);
    AppIdle(s);
    EXPECT_EQ(s.recorded().Frames.size(), frames);
    EXPECT_EQ(s.Set.spinRate, 0.3);
}

// Without a spin or a viewer's series, the button asks the window for a single screenshot. The
// form starts from asPNG, and choosing the PNG button writes the setting back at once.
TEST(Capture, WindowChoosesTheFormatAndTakesAScreenshotWhenNothingSpins) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Set.asPNG = false;
    ShowCaptureScreenButton1Click(s);
    CaptureForm& f = *s.Anim.Form47;
    EXPECT_FALSE(f.RadioButton1);
    f.RadioButton1Click();
    EXPECT_TRUE(s.Set.asPNG);
    f.Button1Click();
    EXPECT_EQ(s.recorded().Requests.back(), "CaptureScreen");
    // The reference f must not be used after this call, because the form goes with the window.
    CloseCaptureWindow(s);
    EXPECT_EQ(s.Anim.Form47, nullptr);
    EXPECT_TRUE(s.Menu.Enabled("ShowCaptureScreenButton1"));

    // Opened by a viewer: "as PNG" as designed, asPNG untouched; closing
    // clears the viewer's flag and gives the viewer its controls back.
    s.Set.asPNG = false;
    bool viewerBack = false;
    s.Anim.VibCaptureClosed = [&] { viewerBack = true; };
    s.Anim.CaptureVibSeries = true;
    EXPECT_TRUE(OpenCaptureForSeries(s).RadioButton1);
    EXPECT_FALSE(s.Set.asPNG);
    CloseCaptureWindow(s);
    EXPECT_FALSE(s.Anim.CaptureVibSeries);
    EXPECT_TRUE(viewerBack);
}

}  // namespace
}  // namespace vx
