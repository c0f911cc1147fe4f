#pragma once
// State of the main view's motion and capture windows: the view point
// controller with its lock, the Lissajous motion, the numbered frame series
// and the windows that run them (each at most once; empty when closed). The
// Qt windows mirror these forms; logic reaches them here.
#include <memory>
#include <string>

namespace vx {

class ViewPointControllerForm;
class LissajousForm;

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

};

}  // namespace vx
