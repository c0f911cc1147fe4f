#pragma once
// State of the main view's motion and capture windows: the view point
// controller with its lock, the Lissajous motion, the numbered frame series
// and the windows that run them (each at most once; empty when closed). The
// Qt windows mirror these forms; logic reaches them here.
#include <functional>
#include <memory>
#include <string>

namespace vx {

class ViewPointControllerForm;
class LissajousForm;
class CaptureForm;

struct AnimationState {
    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // "View Point Controller" (Form84): open while ViewControllerOpen.
    bool ViewControllerOpen = false;
    std::unique_ptr<ViewPointControllerForm> Form84;

    // "3D Lissajous Curve Parameters" (Form141): the motion advances while
    // LissajousRunning; its parameters are settings (Lissajous.ini).
    bool LissajousRunning = false;
    std::unique_ptr<LissajousForm> Form141;

    // "Screenshot Capture" (Form47) and the numbered frame series.
    std::unique_ptr<CaptureForm> Form47;
    std::string CaptureBaseName;  // the folder a series is written into
    int CaptureCounter = 0;       // index of the vibration and optimisation frames
    int CaptureFrameCount = 0, CaptureFrameTotal = 0;
    bool CaptureRotSeries = false;
    double CaptureSavedSpinRate = 0;  // spinRate of before the rotation series
    bool CaptureVibSeries = false;      // the window was opened for a vibration series
    bool PIEDASelectionActive = false;  // ... for a PIEDA chart series
    // Set by the viewers that open the window for their series: the chart's
    // file, what writes the chart series, and what each viewer gives back
    // when the window closes.
    std::string PIEDAFileName;
    std::function<void()> PIEDACaptureRun;
    std::function<void()> VibCaptureClosed, PIEDACaptureClosed;

};

}  // namespace vx
