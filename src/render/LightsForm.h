#pragma once
// "OpenGL Lights" (TForm152): forty bars for the positions of the five
// lights, the specular, ambient and diffuse colours of light 0, the constant
// attenuations, the shininess, the field of view and the eye distance. Each
// bar writes its setting, sends it to the main view's lights and repaints;
// "Cancel" restores the values found at opening. The form object holds the
// controls' state; its methods are the window's handlers.
#include <array>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "session/Settings.h"
#include "session/WindowService.h"

namespace vx {

struct Session;

class OpenGLLightsForm {
public:
    static constexpr int kBars = 40;
    explicit OpenGLLightsForm(Session& s);

    // FormCreate: keeps the values for "Cancel", then moves every bar to its
    // value (each change handler runs when its bar moves), so values off the
    // bars' grid or range become the bars' values and are sent.
    void FormCreate();
    // A move of bar 1..40 by the user; a grey bar refuses it (nothing changes).
    void MoveBar(int k, int position);
    // How the box of bar k shows its position (a colour in tenths, an
    // attenuation in hundredths, the others as they are).
    static BarScale Scale(int k);
    void Button1Click();  // "Cancel"
    void Button2Click();  // "Apply"
    void FormClose();

    ScrollBarCtl& Bar(int k) { return Bars[size_t(k - 1)]; }
    std::array<ScrollBarCtl, kBars> Bars;
    // The "Constant Attenuation" bar, box and label of a light are enabled
    // while the light is positional (its W not 0), else grey for this reason.
    static constexpr const char* AttenuationWhy = "Waits for a positional light: a fourth position component not 0.";
    bool Closed = false;

private:
    // Moves bar k (a grey one too, as opening does) and runs its handler
    // when it moved.
    void Move(int k, int position);
    void Changed(int k);
    // Enables a light's attenuation controls while it is positional.
    void FollowPositional(int light);
    Session& ses_;
    // The value behind each bar at opening (tmpL0x .. tmpL4CA, tmpSHININESS,
    // tmpFovy, tmpEyeZ0).
    std::array<double, kBars> tmp_{};
};

// The bar of each light's "W" (0..4) and its attenuation bar.
int LightWBar(int light);
int LightAttenuationBar(int light);

// Every light setting sent as the main view's context takes them: the five
// positions, light 0's colours, the attenuations and the shininess.
std::vector<LightCall> AllLightCalls(const Settings& set);

}  // namespace vx
