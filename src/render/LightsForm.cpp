/*
 * Maps forty numbered scroll bars onto the light, shininess and viewing values of a session. Def
 * describes each bar, and the member-pointer tables lead from that description to the setting
 * behind it. A move goes through Move to Changed, which writes the value, sends light and
 * shininess changes to the windows and repaints. Light positions and colours are stored twice, as
 * single floats and as vectors, and both copies must be written together. FormCreate has to run
 * before Button1Click, since it records the values that a cancel restores.
 */
#include "render/LightsForm.h"

#include <algorithm>

#include "common/Text.h"
#include "session/Session.h"

namespace vx {

namespace {

using S = Settings;

enum class Kind { Position, Specular, Ambient, Diffuse, Attenuation, Shininess, Fovy, EyeZ };

// A setting is its bar's position divided by scale; min, max and design are in bar units. With
// scale 10, position 7 stands for 0.7.
struct BarDef {
    Kind kind;
    int light;  // 0..4 for positions and attenuations
    int comp;   // 0..3: x, y, z, w or R, G, B, A
    int min, max, design, scale;
};

// Bars 1..40 as the window lays them out.
BarDef Def(int k) {
    // Position bars: light 0 on 1..4, light 1 on 5..8, light 3 on 14..17,
    // light 2 on 18..21, light 4 on 22..25.
    const std::pair<int, int> positionBlocks[] = {{1, 0}, {5, 1}, {18, 2}, {14, 3}, {22, 4}};
    // Blocks of four consecutive bars hold x, y, z and w. Bar 16 falls in the block starting at
    // 14, so it is component 2 (z) of light 3.
    for (auto [first, light] : positionBlocks)
        if (k >= first && k < first + 4) {
            const int comp = k - first;
            if (comp == 3) return {Kind::Position, light, 3, 0, 100, 0, 1};
            return {Kind::Position, light, comp, -1000, 1000, k == 3 ? 10 : 0, 1};
        }
    // OpenGL accepts a shininess exponent from 0 to 128, which sets this bar's range.
    if (k == 9) return {Kind::Shininess, 0, 0, 0, 128, 120, 1};
    const std::pair<int, Kind> colourBlocks[] = {{10, Kind::Specular}, {26, Kind::Ambient}, {30, Kind::Diffuse}};
    for (auto [first, kind] : colourBlocks)
        if (k >= first && k < first + 4) {
            const int comp = k - first;
            const int design = comp == 3 || kind == Kind::Diffuse ? 10 : 0;
            // Red, green and blue run from -1.0 to 1.0 and alpha from 0 to 1.0, in steps of a
            // tenth.
            return {kind, 0, comp, comp == 3 ? 0 : -10, 10, design, 10};
        }
    if (k >= 34 && k <= 38) return {Kind::Attenuation, k - 34, 0, 0, 1000, 100, 100};
    if (k == 39) return {Kind::Fovy, 0, 0, 1, 180, 45, 1};
    // Any number not matched above ends here, not just 40, so callers must keep k within 1 to
    // kBars.
    return {Kind::EyeZ, 0, 0, 0, 100, 5, 1};
}

// Rows are lights and columns x, y, z, w. The rows must stay in the same light order as
// kPositionVector, because the same d.light indexes both.
float S::*const kPosition[5][4] = {{&S::L0x, &S::L0y, &S::L0z, &S::L0w},
                                   {&S::L1x, &S::L1y, &S::L1z, &S::L1w},
                                   {&S::L2x, &S::L2y, &S::L2z, &S::L2w},
                                   {&S::L3x, &S::L3y, &S::L3z, &S::L3w},
                                   {&S::L4x, &S::L4y, &S::L4z, &S::L4w}};
RGBA S::*const kPositionVector[5] = {&S::Light0Position, &S::Light1Position, &S::Light2Position,
                                     &S::Light3Position, &S::Light4Position};
float S::*const kSpecular[4] = {&S::L0SR, &S::L0SG, &S::L0SB, &S::L0SA};
float S::*const kAmbient[4] = {&S::L0AR, &S::L0AG, &S::L0AB, &S::L0AA};
float S::*const kDiffuse[4] = {&S::L0DR, &S::L0DG, &S::L0DB, &S::L0DA};
float S::*const kAttenuation[5] = {&S::L0CA, &S::L1CA, &S::L2CA, &S::L3CA, &S::L4CA};

// The single-precision setting behind a light bar; null for the others.
float* LightValue(Settings& set, const BarDef& d) {
    switch (d.kind) {
        case Kind::Position: return &(set.*kPosition[d.light][d.comp]);
        case Kind::Specular: return &(set.*kSpecular[d.comp]);
        case Kind::Ambient: return &(set.*kAmbient[d.comp]);
        case Kind::Diffuse: return &(set.*kDiffuse[d.comp]);
        case Kind::Attenuation: return &(set.*kAttenuation[d.light]);
        default: return nullptr;
    }
}

// The light vector a bar's value is part of; null for the others.
RGBA* LightVector(Settings& set, const BarDef& d) {
    switch (d.kind) {
        case Kind::Position: return &(set.*kPositionVector[d.light]);
        case Kind::Specular: return &set.Light0Specular;
        case Kind::Ambient: return &set.Light0Ambient;
        case Kind::Diffuse: return &set.Light0Diffuse;
        default: return nullptr;
    }
}

// LightValue gives null for three kinds. The first two are tested by name and the eye distance is
// what remains, so a new kind without a float setting needs its own test here.
double CurrentValue(Session& s, const BarDef& d) {
    if (float* f = LightValue(s.Set, d)) return *f;
    if (d.kind == Kind::Shininess) return s.Set.SHININESS;
    if (d.kind == Kind::Fovy) return s.View.FieldOfViewY;
    return s.View.EyeDistance;
}

LightCall ColourCall(LightParam p, const RGBA& v) { return {0, p, v}; }
LightCall AttenuationCall(int light, float v) { return {light, LightParam::ConstantAttenuation, {v, 0, 0, 0}}; }
LightCall ShininessCall(int v) { return {0, LightParam::Shininess, {float(v), 0, 0, 0}}; }

// The order in which opening fills the bars.
constexpr int kFillOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  18, 19, 20, 21, 14, 15, 16, 17, 22, 23, 24, 25,
                              9,  10, 11, 12, 13, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};

}  // namespace

int LightWBar(int light) {
    // Indexed by light, not in bar order: light 2 has bar 21 and light 3 has bar 17. These must
    // agree with the position blocks in Def.
    constexpr int bars[] = {4, 8, 21, 17, 25};
    return bars[std::clamp(light, 0, 4)];
}

int LightAttenuationBar(int light) { return 34 + std::clamp(light, 0, 4); }

// Reads positions and colours from the vectors, not from the single floats, so the vectors must be
// up to date before this is called.
std::vector<LightCall> AllLightCalls(const Settings& set) {
    std::vector<LightCall> calls;
    for (int i = 0; i < 5; ++i) calls.push_back({i, LightParam::Position, set.*kPositionVector[i]});
    calls.push_back(ColourCall(LightParam::Specular, set.Light0Specular));
    calls.push_back(ColourCall(LightParam::Ambient, set.Light0Ambient));
    calls.push_back(ColourCall(LightParam::Diffuse, set.Light0Diffuse));
    for (int i = 0; i < 5; ++i) calls.push_back(AttenuationCall(i, set.*kAttenuation[i]));
    calls.push_back(ShininessCall(set.SHININESS));
    return calls;
}

// Positions are assigned directly instead of through Move, so building the form runs no handler
// and leaves the session's settings alone.
OpenGLLightsForm::OpenGLLightsForm(Session& s) : ses_(s) {
    for (int k = 1; k <= kBars; ++k) {
        const BarDef d = Def(k);
        Bar(k).Min = d.min;
        Bar(k).Max = d.max;
        Bar(k).Position = d.design;
        Bar(k).Edit = d.kind == Kind::Shininess ? IntToStr(d.design) : FloatToStr(double(d.design) / d.scale);
    }
    for (int light = 0; light < 5; ++light) FollowPositional(light);
}

void OpenGLLightsForm::FormCreate() {
    // All values are saved before the first bar moves, because the handlers run by Move overwrite
    // the settings with rounded ones.
    for (int k = 1; k <= kBars; ++k) tmp_[size_t(k - 1)] = CurrentValue(ses_, Def(k));
    for (int k : kFillOrder) {
        const BarDef d = Def(k);
        const double value = CurrentValue(ses_, d);
        // This shows the exact value and stays if the bar does not move. If it moves, Changed
        // replaces the text with the bar's value: a colour of 0.33 goes to position 3 and becomes
        // 0.3.
        Bar(k).Edit = d.kind == Kind::Shininess ? IntToStr(int(value)) : FloatToStr(value);
        // Clamping happens in double, so a huge setting is brought into the bar's range before the
        // conversion to int.
        const double p = std::clamp(double(Round(value * d.scale)), double(d.min), double(d.max));
        Move(k, int(p));
    }
    // A W bar left where it stood ran no handler: each light's attenuation
    // follows its W as opened.
    for (int light = 0; light < 5; ++light) FollowPositional(light);
}

// In OpenGL a light with W of 0 is directional and is not attenuated, so its attenuation bar has
// no effect then.
void OpenGLLightsForm::FollowPositional(int light) {
    const bool positional = Bar(LightWBar(light)).Position != 0;
    Bar(LightAttenuationBar(light)).EnableFor(positional, AttenuationWhy);
}

BarScale OpenGLLightsForm::Scale(int k) { return {1.0 / Def(std::clamp(k, 1, kBars)).scale}; }

void OpenGLLightsForm::MoveBar(int k, int position) {
    // The range test comes first because Bar indexes its array without a check.
    if (k >= 1 && k <= kBars && Bar(k).Enabled) Move(k, position);
}

void OpenGLLightsForm::Move(int k, int position) {
    // Unlike MoveBar this ignores Enabled, since opening must also fill the grey attenuation bars.
    if (k < 1 || k > kBars || !Bar(k).SetPosition(position)) return;
    Changed(k);
}

void OpenGLLightsForm::Changed(int k) {
    const BarDef d = Def(k);
    const int p = Bar(k).Position;
    Settings& set = ses_.Set;
    switch (d.kind) {
        case Kind::Shininess:
            Bar(k).Edit = IntToStr(p);
            set.SHININESS = p;
            ses_.windows().SendLights({ShininessCall(p)});
            break;
        case Kind::Fovy:
        case Kind::EyeZ:
            Bar(k).Edit = IntToStr(p);
            (d.kind == Kind::Fovy ? ses_.View.FieldOfViewY : ses_.View.EyeDistance) = p;
            break;
        default: {
            Bar(k).Edit = FloatToStr(double(p) / d.scale);
            // The value is read back from the box's text, so the stored setting is the number the
            // user sees.
            const float value = float(StrToFloat(Bar(k).Edit));
            *LightValue(set, d) = value;
            // The vector must be updated before the call is built below, as a position or colour
            // is sent with all four components. An attenuation has no vector.
            if (RGBA* v = LightVector(set, d)) (*v)[size_t(d.comp)] = value;
            // A positional light has an attenuation to set.
            if (d.kind == Kind::Position && d.comp == 3) FollowPositional(d.light);
            LightCall call;
            switch (d.kind) {
                case Kind::Position: call = {d.light, LightParam::Position, *LightVector(set, d)}; break;
                case Kind::Specular: call = ColourCall(LightParam::Specular, set.Light0Specular); break;
                case Kind::Ambient: call = ColourCall(LightParam::Ambient, set.Light0Ambient); break;
                case Kind::Diffuse: call = ColourCall(LightParam::Diffuse, set.Light0Diffuse); break;
                default: call = AttenuationCall(d.light, value); break;
            }
            ses_.windows().SendLights({call});
        }
    }
    ses_.FormPaint();
}

// Writes the saved values directly and leaves the bars where they are, so no handler runs; one
// combined send and one repaint replace forty.
void OpenGLLightsForm::Button1Click() {
    Settings& set = ses_.Set;
    for (int k = 1; k <= kBars; ++k) {
        const BarDef d = Def(k);
        const double v = tmp_[size_t(k - 1)];
        if (float* f = LightValue(set, d)) {
            *f = float(v);
            if (RGBA* vec = LightVector(set, d)) (*vec)[size_t(d.comp)] = float(v);
        } else if (d.kind == Kind::Shininess) {
            set.SHININESS = int(v);
        } else {
            (d.kind == Kind::Fovy ? ses_.View.FieldOfViewY : ses_.View.EyeDistance) = v;
        }
    }
    // Every restored value goes back to the lights, the attenuations too, so
    // the view shows what it showed before the window opened.
    ses_.windows().SendLights(AllLightCalls(set));
    ses_.FormPaint();
    FormClose();
}

// Each move has already written its setting, so applying only has to close the window.
void OpenGLLightsForm::Button2Click() { FormClose(); }

// Both buttons end here, which makes the menu item available again.
void OpenGLLightsForm::FormClose() {
    ses_.Menu.SetEnabled("OpenGL1", true);
    Closed = true;
}

}  // namespace vx
