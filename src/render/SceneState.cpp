/*
 * Maps a fragment number to a colour in two steps: an index by remainder, then a table lookup that
 * falls back to grey outside its fifteen entries.
 */
#include "render/SceneState.h"

namespace vx {

const RGBA& FragmentColorCycle(int k) {
    static constexpr RGBA kCycle[15] = {ColorRed,      ColorOrange,    ColorYellow, ColorLime,  ColorCyan,
                                        ColorBlue,     ColorPurple,    ColorTan,    ColorFirebrick, ColorSalmon,
                                        ColorGreen,    ColorNavy,      ColorLavender, ColorKhaki, ColorViolet};
    if (k < 0 || k >= 15) return ColorLightGrey;
    return kCycle[k];
}

// With 16 colours, fragment 18 gives 17 % 16 = 1, orange.
int FragmentColorIndex(int fragmentNumber, int colours) {
    if (colours < 1) colours = 1;
    return (fragmentNumber - 1) % colours;
}

}  // namespace vx
