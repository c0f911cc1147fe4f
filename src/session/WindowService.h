#pragma once
// What logic asks of the window side: a repaint of the main view, a tool
// window opened by its form name, the lights and window places handed on
// after a settings reload, and the local structure windows closed when a new
// model replaces the old one. The main window implements it; a session
// without one records the requests (tests read them).
#include <set>
#include <array>
#include <string>
#include <vector>

namespace vx {

// One value sent to the main view's lights: a light's position, colour or
// constant attenuation (glLightfv / glLightf), or the material shininess.
enum class LightParam { Position, Specular, Ambient, Diffuse, ConstantAttenuation, Shininess };
struct LightCall {
    int Light = 0;  // 0..4; unused for the shininess
    LightParam Param = LightParam::Position;
    std::array<float, 4> Value{};  // one value for the attenuation and the shininess
};

class WindowService {
public:
    virtual ~WindowService() = default;
    virtual void Repaint() = 0;
    // A tool window by its form name ("Form20", "Form128").
    virtual void ShowForm(const std::string& formName) = 0;
    // Whether a window of that form name is built (ShowForm would open it).
    virtual bool HasForm(const std::string& formName) = 0;
    // Lights 0 and 1 and SHININESS to the main view's lights.
    virtual void ApplyLightState() = 0;
    // The main window and the worksheet placed from the PositionAndSize settings.
    virtual void ApplyWindowPlacement() = 0;
    virtual void CloseLocalStructureWindows() = 0;
    // One screenshot of the main view, saved where the user chooses.
    virtual void CaptureScreen() = 0;
    // Handles the pending window events while logic waits (a running job),
    // so the windows stay usable.
    virtual void ProcessEvents() {}
    // Values to the main view's lights, in order, now (a view without its
    // context yet takes every light value from the settings when it gets one).
    virtual void SendLights(const std::vector<LightCall>& calls) = 0;
    // The whole main view as it shows now, written as PNG or BMP to `file`
    // (written whole or not at all).
    enum class FrameSave { Saved, NoPicture, WriteFailed };
    virtual FrameSave SaveViewFrame(const std::string& file, bool png) = 0;
};

// The service of a session without windows: every request is written to
// `Requests` ("Repaint", "ShowForm Form20", "ApplyLightState", ...).
class RecordedWindows : public WindowService {
public:
    std::vector<std::string> Requests;
    void Repaint() override { Requests.push_back("Repaint"); }
    void ShowForm(const std::string& formName) override { Requests.push_back("ShowForm " + formName); }
    // The forms this stand-in treats as built (none unless a test adds them).
    std::set<std::string> Forms;
    bool HasForm(const std::string& formName) override { return Forms.count(formName) > 0; }
    void ApplyLightState() override { Requests.push_back("ApplyLightState"); }
    void ApplyWindowPlacement() override { Requests.push_back("ApplyWindowPlacement"); }
    void CloseLocalStructureWindows() override { Requests.push_back("CloseLocalStructureWindows"); }
    void CaptureScreen() override { Requests.push_back("CaptureScreen"); }
    void SendLights(const std::vector<LightCall>& calls) override {
        Requests.push_back("SendLights");
        Lights.insert(Lights.end(), calls.begin(), calls.end());
    }
    std::vector<LightCall> Lights;  // every light value sent, in order
    FrameSave SaveViewFrame(const std::string& file, bool) override {
        Requests.push_back("SaveViewFrame " + file);
        Frames.push_back(file);
        return FrameResult;
    }
    std::vector<std::string> Frames;         // the files of SaveViewFrame, in order
    FrameSave FrameResult = FrameSave::Saved;  // what SaveViewFrame answers
    // The form names of the ShowForm requests, in order.
    std::vector<std::string> FormsShown() const;
};

}  // namespace vx
