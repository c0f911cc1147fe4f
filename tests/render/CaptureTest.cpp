// The screenshot's save dialog and the kept part of the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "render/Capture.h"
#include "session/Session.h"

namespace vx {
namespace {

TEST(Capture, DialogFollowsTheFormatAndAsksBeforeOverwriting) {
    vxtest::TempDir tmp;
    const std::filesystem::path dir = tmp.path();
    const std::string existing = (dir / "view.png").string();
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
        EXPECT_EQ(s.scripted().dialogs[0].substr(0, s.scripted().dialogs[0].find('|')), c.title);
        EXPECT_EQ(s.scripted().questions.size(), c.file == existing ? 1u : 0u);
    }
    EXPECT_STREQ(CaptureScreenDialog(true).Filter, "PNG file ( *.png )|*.png");
    EXPECT_STREQ(CaptureScreenDialog(false).Filter, "Bitmap file ( *.bmp )|*.bmp");
}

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

}  // namespace
}  // namespace vx
