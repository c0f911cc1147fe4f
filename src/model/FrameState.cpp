#include "model/FrameState.h"

namespace vx {

void StepAnimationFrame(FrameState& f) {
    if (f.StopFrameByFrame) return;
    AdvanceAnimationFrame(f);
}

void AdvanceAnimationFrame(FrameState& f) {
    const int last = f.NumFrames - 1;
    if (f.CurrentFrame > 0 && f.CurrentFrame < last) {
        f.CurrentFrame += f.VibCaptureMode ? -1 : 1;
    } else if (f.CurrentFrame == 0) {
        f.VibCaptureMode = false;
        f.CurrentFrame = 1;
    } else if (f.CurrentFrame == last) {
        f.VibCaptureMode = true;
        f.CurrentFrame -= 1;
    }
}

}  // namespace vx
