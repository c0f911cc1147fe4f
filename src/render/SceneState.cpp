#include "render/SceneState.h"

namespace vx {

const RGBA& FragmentColorCycle(int k) {
    static constexpr RGBA kCycle[15] = {ColorRed,      ColorOrange,    ColorYellow, ColorLime,  ColorCyan,
                                        ColorBlue,     ColorPurple,    ColorTan,    ColorFirebrick, ColorSalmon,
                                        ColorGreen,    ColorNavy,      ColorLavender, ColorKhaki, ColorViolet};
    if (k < 0 || k >= 15) return ColorLightGrey;
    return kCycle[k];
}

int FragmentColorIndex(int fragmentNumber, int colours) {
    if (colours < 1) colours = 1;
    return (fragmentNumber - 1) % colours;
}

void StepAnimationFrame(SceneState& sc) {
    if (sc.StopFrameByFrame) return;
    const int last = sc.NumFrames - 1;
    if (sc.CurrentFrame > 0 && sc.CurrentFrame < last) {
        sc.CurrentFrame += sc.VibCaptureMode ? -1 : 1;
    } else if (sc.CurrentFrame == 0) {
        sc.VibCaptureMode = false;
        sc.CurrentFrame = 1;
    } else if (sc.CurrentFrame == last) {
        sc.VibCaptureMode = true;
        sc.CurrentFrame -= 1;
    }
}

}  // namespace vx
