#pragma once
// The single screenshot of the main view: the save dialog with its question,
// and the part of the view's picture that is kept.
#include <string>

#include "render/ViewState.h"

namespace vx {

struct Session;

// The save dialog of a screenshot: "Save As PNG" with the PNG filter when
// `asPNG`, else "Save As Bitmap" with the bitmap filter.
struct CaptureDialog {
    const char* Title;
    const char* Filter;
    const char* Extension;  // without the dot; also the image format
};
CaptureDialog CaptureScreenDialog(bool asPNG);

// Asks for the screenshot's file (the dialog, then "<name> already exists.
// Overwrite?" for a file that exists). Empty when cancelled or declined.
std::string AskCaptureScreenFileName(Session& s);

// The kept part of a w x h picture (pixels, top row first): `margin` less at
// the left, the right and the bottom. Empty (zero width or height) for a
// picture too small to keep anything.
TRectangle ScreenshotArea(int w, int h, int margin);

// Utilities > "Screenshot Capture": one screenshot of the main view.
void ShowCaptureScreenButton1Click(Session& s);

}  // namespace vx
