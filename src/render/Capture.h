#pragma once
// The single screenshot of the main view: the save dialog with its question,
// and the part of the view's picture that is kept.
#include <functional>
#include <string>
#include <vector>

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

// ---- numbered frames ----------------------------------------------------------

// Decimal digits of n (1 for 0).
int DecimalDigits(int n);
// The file of frame `index` of a series in `folder`: the index padded with
// zeros to `digits` digits (no padding when it has as many or more), then
// ".png" or ".bmp".
std::string SeriesFileName(const std::string& folder, int index, int digits, bool png);

// Frame `index` of a series written as the view shows it now, padded to
// `digits`. A picture that cannot be taken is skipped; a file that cannot be
// written throws "Cannot write <file>".
void SaveSeriesFrame(Session& s, int index, int digits);

// TMainForm.RotMolCapture: frame CaptureFrameCount of the rotation series
// (padded to the digits of CaptureFrameTotal - 1).
void RotMolCapture(Session& s);
// The idle pass's part of a rotation series: one frame, and the end of the
// series after the last (spinRate back to its value of before). A frame that
// cannot be written ends the series as well and then throws.
void RotationSeriesStep(Session& s);
// Ends a rotation series: flags cleared, spinRate restored.
void EndRotationSeries(Session& s);

// TMainForm.VibMolCapture: the whole vibration cycle of the N animation
// frames from frame 0, 2N - 1 pictures (0, 1, .., N - 1, .., 0), each drawn
// before it is taken.
void VibMolCapture(Session& s);
// TMainForm.OptMolCapture: frame CaptureCounter of the optimisation series
// of `stepFiles` steps, counted from 1 and padded to the digits of the last.
void OptMolCapture(Session& s, int stepFiles);
// TMainForm.PIEDACapture: one picture of the chart per fragment 1 ..
// `fragments`, named by the fragment number without padding. `paint` shows
// fragment p in the chart and saves its picture to the file; false when no
// picture could be taken (the fragment is skipped).
using ChartPaint = std::function<bool(int fragment, const std::string& file)>;
void PIEDACapture(Session& s, int fragments, const ChartPaint& paint);

// ---- "Screenshot Capture" (TForm47) ----------------------------------------

class CaptureForm {
public:
    explicit CaptureForm(Session& s);
    // FormCreate: the folder box from the PIEDA chart's file or the current
    // structure file, less the extension.
    void FormCreate();
    void RadioButton1Click();  // "as PNG"
    void RadioButton2Click();  // "as Bitmap"
    // "Capture and Save": the vibration or chart series the window was set
    // up for, a rotation series while the view spins, else one screenshot.
    void Button1Click();
    void FormClose();

    // Enabled unless a series is running.
    bool CaptureEnabled() const;
    static constexpr const char* CaptureWhy = "Waits for the capture under way to end.";

    std::string Button1Caption = "Capture and Save";
    bool Button1Enabled = true;
    bool RadioButton1 = true;  // "as PNG" (else "as Bitmap")
    static constexpr int MaxFrames = 3600;
    std::vector<std::string> ComboBox1Items{"50", "100", "200", "360"};
    std::string ComboBox1 = "50";  // "Number of Frames for Spinning Molecule"
    std::string Edit1;             // the folder box
    bool Closed = false;

private:
    void StartRotationSeries();
    Session& ses_;
};

// Utilities > "Screenshot Capture": the window (at most one) with "as PNG" or
// "as Bitmap" from asPNG; the item is disabled while it is open.
void ShowCaptureScreenButton1Click(Session& s);
// The window opened by a viewer for its series: "as PNG" as designed, asPNG
// untouched. Returns the open form.
CaptureForm& OpenCaptureForSeries(Session& s);
// The window closed by any route; nothing when none is open.
void CloseCaptureWindow(Session& s);

}  // namespace vx
