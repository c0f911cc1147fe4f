#include "render/Capture.h"

#include <algorithm>

#include "common/Prompts.h"
#include "session/Session.h"

namespace vx {

CaptureDialog CaptureScreenDialog(bool asPNG) {
    if (asPNG) return {"Save As PNG", "PNG file ( *.png )|*.png", "png"};
    return {"Save As Bitmap", "Bitmap file ( *.bmp )|*.bmp", "bmp"};
}

std::string AskCaptureScreenFileName(Session& s) {
    const CaptureDialog d = CaptureScreenDialog(s.Set.asPNG);
    return SaveFileNameAskingOverwrite(s.prompt(), d.Title, d.Filter, s.CurrentFolder.string(), d.Extension);
}

TRectangle ScreenshotArea(int w, int h, int margin) {
    TRectangle r;
    r.Left = margin;
    r.Top = 0;
    r.Width = std::max(0, w - 2 * margin);
    r.Height = std::max(0, h - margin);
    if (r.Width == 0 || r.Height == 0) r.Width = r.Height = 0;
    return r;
}

void ShowCaptureScreenButton1Click(Session& s) { s.windows().CaptureScreen(); }

}  // namespace vx
