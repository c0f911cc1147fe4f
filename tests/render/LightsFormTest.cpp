// "OpenGL Lights": opening rounds the settings onto the bars' grid and sends
// what moved, each bar sets and sends its value, a light's "W" bar governs its
// attenuation controls, and "Cancel" restores and sends every value.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/LightsForm.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {
namespace {

const std::vector<LightCall>& Sent(Session& s) { return s.recorded().Lights; }

bool HasCall(const std::vector<LightCall>& calls, LightParam p, int light, std::array<float, 4> v) {
    return std::any_of(calls.begin(), calls.end(), [&](const LightCall& c) {
        return c.Param == p && (p == LightParam::Shininess || c.Light == light) && c.Value == v;
    });
}

TEST(OpenGLLights, OpeningRoundsOntoTheBarsAndSendsWhatMoved) {
    Session s;
    LoadMenuTable(s.Menu);
    OpenGLLightsForm f(s);
    f.FormCreate();
    // Defaults: the four specular components (0.4) and the shininess 128
    // differ from the bars' design; nothing else moved.
    EXPECT_EQ(f.Bar(9).Position, 128);
    EXPECT_EQ(f.Bar(9).Edit, "128");
    EXPECT_TRUE(HasCall(Sent(s), LightParam::Shininess, 0, {128, 0, 0, 0}));
    EXPECT_TRUE(HasCall(Sent(s), LightParam::Specular, 0, {0.4f, 0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(Sent(s).size(), 5u);
    EXPECT_EQ(f.Bar(3).Position, 10);
    EXPECT_EQ(f.Bar(3).Edit, "10");

    // Off the grid: 0.45 becomes 0.4 at once; "Cancel" brings 0.45 back and
    // sends every value, the attenuations too.
    Session t;
    LoadMenuTable(t.Menu);
    t.Set.L0SR = 0.45f;
    t.Set.Light0Specular[0] = 0.45f;
    t.Set.L2CA = 2.5f;
    OpenGLLightsForm g(t);
    g.FormCreate();
    EXPECT_EQ(g.Bar(10).Position, 4);
    EXPECT_EQ(g.Bar(10).Edit, "0.4");
    EXPECT_FLOAT_EQ(t.Set.L0SR, 0.4f);
    EXPECT_FLOAT_EQ(t.Set.Light0Specular[0], 0.4f);
    g.MoveBar(36, 150);
    t.recorded().Lights.clear();
    g.Button1Click();
    EXPECT_FLOAT_EQ(t.Set.L0SR, 0.45f);
    EXPECT_FLOAT_EQ(t.Set.Light0Specular[0], 0.45f);
    EXPECT_FLOAT_EQ(t.Set.L2CA, 2.5f);
    EXPECT_TRUE(HasCall(Sent(t), LightParam::Specular, 0, {0.45f, 0.4f, 0.4f, 0.4f}));
    EXPECT_TRUE(HasCall(Sent(t), LightParam::ConstantAttenuation, 2, {2.5f, 0, 0, 0}));
    EXPECT_TRUE(HasCall(Sent(t), LightParam::Position, 0, {0, 0, 10, 0}));
    EXPECT_TRUE(g.Closed);
    EXPECT_TRUE(t.Menu.Enabled("OpenGL1"));
}

TEST(OpenGLLights, EachBarSetsAndSendsItsValue) {
    Session s;
    LoadMenuTable(s.Menu);
    s.Set.L2w = s.Set.Light2Position[3] = 1;  // positional: its attenuation is live
    OpenGLLightsForm f(s);
    f.FormCreate();
    s.recorded().Lights.clear();
    const int paints = s.RepaintCount;
    struct Case {
        int bar, position;
        LightParam param;
        int light;
        std::array<float, 4> sent;
        const char* edit;
    } cases[] = {
        {10, 7, LightParam::Specular, 0, {0.7f, 0.4f, 0.4f, 0.4f}, "0.7"},
        {36, 150, LightParam::ConstantAttenuation, 2, {1.5f, 0, 0, 0}, "1.5"},
        {16, -250, LightParam::Position, 3, {0, 0, -250, 0}, "-250"},
        {27, -3, LightParam::Ambient, 0, {0, -0.3f, 0, 1}, "-0.3"},
        {33, 5, LightParam::Diffuse, 0, {1, 1, 1, 0.5f}, "0.5"},
        {9, 60, LightParam::Shininess, 0, {60, 0, 0, 0}, "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        f.MoveBar(c.bar, c.position);
        ASSERT_FALSE(Sent(s).empty());
        const LightCall& last = Sent(s).back();
        EXPECT_EQ(last.Param, c.param);
        if (c.param != LightParam::Shininess) {
            EXPECT_EQ(last.Light, c.light);
        }
        EXPECT_EQ(last.Value, c.sent);
        EXPECT_EQ(f.Bar(c.bar).Edit, c.edit);
    }
    EXPECT_FLOAT_EQ(s.Set.L0SR, 0.7f);
    EXPECT_FLOAT_EQ(s.Set.L2CA, 1.5f);
    EXPECT_FLOAT_EQ(s.Set.L3z, -250);
    EXPECT_EQ(s.Set.SHININESS, 60);
    EXPECT_EQ(s.RepaintCount, paints + 6);

    // "Fovy" and "EyeZ" set the view, not each other, and send nothing.
    const size_t sent = Sent(s).size();
    f.MoveBar(39, 90);
    EXPECT_EQ(s.View.FieldOfViewY, 90);
    EXPECT_EQ(s.View.EyeDistance, 5);
    f.MoveBar(40, 20);
    EXPECT_EQ(s.View.EyeDistance, 20);
    EXPECT_EQ(s.View.FieldOfViewY, 90);
    EXPECT_EQ(Sent(s).size(), sent);

    // "Apply" keeps them.
    f.Button2Click();
    EXPECT_FLOAT_EQ(s.Set.L0SR, 0.7f);
    EXPECT_EQ(s.View.FieldOfViewY, 90);
    EXPECT_TRUE(s.Menu.Enabled("OpenGL1"));
}

// A light's attenuation bar (and the box beside it) is grey, with a reason,
// while the light is directional, also as the window opens on a W of 0 that
// moves no bar; a grey bar refuses a move and nothing is set or sent.
TEST(OpenGLLights, EachLightsWBarGovernsItsOwnAttenuationControls) {
    for (int light = 0; light < 5; ++light) {
        SCOPED_TRACE(light);
        Session s;
        OpenGLLightsForm f(s);
        f.FormCreate();
        const ScrollBarCtl& att = f.Bar(LightAttenuationBar(light));
        EXPECT_FALSE(att.Enabled);
        EXPECT_EQ(att.Why, OpenGLLightsForm::AttenuationWhy);
        const size_t sent = s.recorded().Lights.size();
        f.MoveBar(LightAttenuationBar(light), 103);
        EXPECT_EQ(att.Position, 100);
        EXPECT_EQ(att.Edit, "1");
        EXPECT_EQ(s.recorded().Lights.size(), sent);
        f.MoveBar(LightWBar(light), 1);
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ(f.Bar(LightAttenuationBar(other)).Enabled, other == light) << other;
        EXPECT_TRUE(att.Why.empty());
        EXPECT_EQ(s.recorded().Lights.back().Value[3], 1.0f);
        f.MoveBar(LightAttenuationBar(light), 103);
        EXPECT_EQ(att.Edit, "1.03");
        f.MoveBar(LightWBar(light), 0);
        EXPECT_FALSE(att.Enabled);
    }
    // Opened on a positional light, its attenuation is live at once.
    Session s;
    s.Set.L3w = s.Set.Light3Position[3] = 1;
    OpenGLLightsForm f(s);
    f.FormCreate();
    EXPECT_TRUE(f.Bar(LightAttenuationBar(3)).Enabled);
    EXPECT_FALSE(f.Bar(LightAttenuationBar(2)).Enabled);
}

}  // namespace
}  // namespace vx
