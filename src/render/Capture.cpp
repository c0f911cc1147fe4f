/*
 * Writes numbered images of the view or of charts into a folder, and runs the form that starts
 * them. A click on the form's button picks the path from the session flags: vibration first, then
 * PIEDA, then a rotation series if the view spins, else a single screenshot. The vibration series
 * finishes within the click, while a rotation series is only armed there and saves one frame per
 * idle pass through RotationSeriesStep. The series share the folder in AnimationState, which must
 * be set before a frame is saved.
 */
#include "render/Capture.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "common/Prompts.h"
#include "common/Text.h"
#include "model/FrameState.h"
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

// The margin is cut from the left, right and bottom but not from the top: 800 by 600 with margin
// 10 gives 780 by 590 at (10, 0). If either side shrinks to nothing both become 0, so testing one
// is enough.
TRectangle ScreenshotArea(int w, int h, int margin) {
    TRectangle r;
    r.Left = margin;
    r.Top = 0;
    r.Width = std::max(0, w - 2 * margin);
    r.Height = std::max(0, h - margin);
    if (r.Width == 0 || r.Height == 0) r.Width = r.Height = 0;
    return r;
}

// ---- numbered frames ----------------------------------------------------------

int DecimalDigits(int n) {
    int d = 1;
    // Widened before the sign change because the lowest int has no positive int counterpart. 0
    // gives 1 digit and 1000 gives 4; a minus sign is not counted.
    for (long long v = n < 0 ? -(long long)n : n; v >= 10; v /= 10) ++d;
    return d;
}

std::string SeriesFileName(const std::string& folder, int index, int digits, bool png) {
    const std::string number = IntToStr(index);
    // Index 7 with 3 digits becomes 007; a number already that long, or digits of 0, gets no
    // padding.
    const int pad = std::max(0, digits - int(number.size()));
    return folder + "/" + std::string(size_t(pad), '0') + number + (png ? ".png" : ".bmp");
}

void SaveSeriesFrame(Session& s, int index, int digits) {
    const std::string file = SeriesFileName(s.Anim.CaptureBaseName, index, digits, s.Set.asPNG);
    if (s.windows().SaveViewFrame(file, s.Set.asPNG) == WindowService::FrameSave::WriteFailed)
        throw std::runtime_error("Cannot write " + file);
}

void RotMolCapture(Session& s) {
    // Indices start at 0, so the last one is the total less 1: 100 frames run from 00 to 99 with
    // two digits.
    SaveSeriesFrame(s, s.Anim.CaptureFrameCount, DecimalDigits(s.Anim.CaptureFrameTotal - 1));
}

void EndRotationSeries(Session& s) {
    // AppIdle calls this on every pass without a spin, so without this guard a stale saved rate
    // would overwrite the current one.
    if (!s.Anim.CaptureRotSeries) return;
    s.Anim.CaptureRotSeries = false;
    s.Set.spinRate = s.Anim.CaptureSavedSpinRate;
}

void RotationSeriesStep(Session& s) {
    AnimationState& a = s.Anim;
    if (!a.CaptureRotSeries) return;
    if (a.CaptureFrameCount < a.CaptureFrameTotal) {
        try {
            RotMolCapture(s);
        } catch (...) {
            // Once, not at every pass: the series ends with the rate it had.
            EndRotationSeries(s);
            throw;
        }
        ++a.CaptureFrameCount;
    }
    if (a.CaptureFrameCount >= a.CaptureFrameTotal) EndRotationSeries(s);
}

void VibMolCapture(Session& s) {
    FrameState& f = s.Frames;
    const int n = f.NumFrames;
    if (n < 2) return;
    // With 5 frames this writes indices 0 to 8, each file saved before the view advances.
    const int last = 2 * n - 2;
    const int digits = DecimalDigits(last);
    for (int i = 0; i <= last; ++i) {
        s.Anim.CaptureCounter = i;
        SaveSeriesFrame(s, i, digits);
        AdvanceAnimationFrame(f);
        s.FormPaint();
    }
}

void OptMolCapture(Session& s, int stepFiles) {
    // The counter runs from 1 to the number of steps: padded to the digits
    // of the last, so that the files sort in step order.
    SaveSeriesFrame(s, s.Anim.CaptureCounter, DecimalDigits(stepFiles));
}

void PIEDACapture(Session& s, int fragments, const ChartPaint& paint) {
    for (int p = 1; p <= fragments; ++p) {
        const std::string file = SeriesFileName(s.Anim.CaptureBaseName, p, 0, s.Set.asPNG);
        paint(p, file);
    }
}

// ---- "Screenshot Capture" ----------------------------------------------------

namespace {

std::string WithoutExtension(const std::string& path) {
    if (path.empty()) return path;
    std::filesystem::path p(path);
    return (p.parent_path() / p.stem()).string();
}

// Makes the folder of a series; a folder that cannot be made stops here.
void MakeSeriesFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw std::runtime_error("Cannot create the folder " + folder);
}

}  // namespace

CaptureForm::CaptureForm(Session& s) : ses_(s) {}

void CaptureForm::FormCreate() {
    // The chart flag and file name must be set before the form is created, as the name is taken
    // from them just once, here.
    const AnimationState& a = ses_.Anim;
    Edit1 = WithoutExtension(a.PIEDASelectionActive ? a.PIEDAFileName : ses_.Load.CurrentFileName);
}

void CaptureForm::RadioButton1Click() {
    RadioButton1 = true;
    ses_.Set.asPNG = true;
}

void CaptureForm::RadioButton2Click() {
    RadioButton1 = false;
    ses_.Set.asPNG = false;
}

// Button1Enabled covers a series that runs inside the click; CaptureRotSeries covers one that
// outlives it, so a second series cannot start and save the altered spin rate as the old one.
bool CaptureForm::CaptureEnabled() const { return Button1Enabled && !ses_.Anim.CaptureRotSeries; }

void CaptureForm::Button1Click() {
    AnimationState& a = ses_.Anim;
    if (!CaptureEnabled()) return;
    if (a.CaptureVibSeries) {
        a.CaptureBaseName = Edit1;
        MakeSeriesFolder(a.CaptureBaseName);
        Button1Enabled = false;
        ses_.Frames.CurrentFrame = 0;
        try {
            VibMolCapture(ses_);
        } catch (...) {
            Button1Enabled = true;
            throw;
        }
        Button1Enabled = true;
    } else if (a.PIEDASelectionActive) {
        a.CaptureBaseName = Edit1;
        MakeSeriesFolder(a.CaptureBaseName);
        Button1Enabled = false;
        try {
            if (a.PIEDACaptureRun) a.PIEDACaptureRun();
        } catch (...) {
            Button1Enabled = true;
            throw;
        }
        Button1Enabled = true;
    } else if (ses_.View.AutoRotation) {
        StartRotationSeries();
    } else {
        ses_.windows().CaptureScreen();
    }
}

void CaptureForm::StartRotationSeries() {
    AnimationState& a = ses_.Anim;
    // Each frame turns the model a degree: ten whole turns at most.
    const std::optional<int> frames = RangedInt(ComboBox1, 1, MaxFrames);
    if (!frames) throw std::runtime_error(RangeMessage("Number of Frames for Spinning Molecule", ComboBox1, 1, MaxFrames));
    const int total = *frames;
    // The frames go into the folder named by the structure file.
    if (ses_.Load.CurrentFileName.empty())
        throw std::runtime_error("No structure file is loaded: the frames have no folder to go into.");
    const std::string folder = WithoutExtension(ses_.Load.CurrentFileName);
    MakeSeriesFolder(folder);
    // State changes only after the count, the file name and the folder have passed, so a failed
    // start leaves the spin rate alone. The old rate must be saved before it is replaced.
    a.CaptureFrameTotal = total;
    a.CaptureBaseName = folder;
    a.CaptureFrameCount = 0;
    a.CaptureSavedSpinRate = ses_.Set.spinRate;
    ses_.Set.spinRate = 1;
    a.CaptureRotSeries = true;
}

void CaptureForm::FormClose() {
    AnimationState& a = ses_.Anim;
    ses_.Menu.SetEnabled("ShowCaptureScreenButton1", true);
    if (a.CaptureVibSeries) {
        // Cleared before the callback, so a nested close does not notify twice.
        a.CaptureVibSeries = false;
        if (a.VibCaptureClosed) a.VibCaptureClosed();
    }
    if (a.PIEDASelectionActive) {
        a.PIEDASelectionActive = false;
        if (a.PIEDACaptureClosed) a.PIEDACaptureClosed();
    }
    Closed = true;
}

void ShowCaptureScreenButton1Click(Session& s) {
    if (s.Anim.Form47) return;
    CaptureForm& f = OpenCaptureForSeries(s);
    f.RadioButton1 = s.Set.asPNG;
    s.Menu.SetEnabled("ShowCaptureScreenButton1", false);
}

CaptureForm& OpenCaptureForSeries(Session& s) {
    if (!s.Anim.Form47) {
        s.Anim.Form47 = std::make_unique<CaptureForm>(s);
        s.Anim.Form47->FormCreate();
    }
    return *s.Anim.Form47;
}

void CloseCaptureWindow(Session& s) {
    if (!s.Anim.Form47) return;
    // Taking the form out first leaves Form47 empty while the callbacks of FormClose run, so a
    // nested call returns at once; the form is destroyed on leaving.
    auto form = std::move(s.Anim.Form47);
    if (!form->Closed) form->FormClose();
}

}  // namespace vx
