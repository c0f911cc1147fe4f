#pragma once
// "Normal Mode of Vibration Viewer" (TForm21): picks one vibration of the
// loaded normal modes (s.Vib), shows its frequency and intensities, builds
// its animation frames, plays them in the main view continuously or frame by
// frame with the displacement arrows, captures the cycle as numbered images
// and opens the spectrum window.
#include <memory>
#include <string>

namespace vx {

struct Session;
class SpectrumForm;

inline constexpr const char* kNormalModeViewerCaption = "Normal Mode of Vibration Viewer";
inline constexpr const char* kModesIncluded = "--- Rotations and translations are included. ---";
inline constexpr const char* kModesExcluded = "--- Rotations and translations are excluded. ---";
inline constexpr const char* kPunchIRUnit = "(Debye**2/AMU-Angstrom**2)";
inline constexpr const char* kOutputIRUnit = "(KM/Mole)";
inline constexpr const char* kStartWaitsForFrames =
    "Waits for animation frames of the mode, frame count and factor shown: \"Calculate animation frames\".";
inline constexpr const char* kStartWaitsForSeries =
    "Waits for the image series to end: close the Screenshot Capture window.";
// What "Stop", "Display the Displacement Vector" and the image series wait
// for before the first frames are built.
inline constexpr const char* kWaitsForFrames = "Waits for animation frames: \"Calculate animation frames\".";
inline constexpr const char* kSpectrumWaitsForClose = "Waits for the open spectrum window to close.";
inline constexpr const char* kSpectrumWaitsForIntensities =
    "Waits for modes with IR intensities: the loaded output gives none.";

class NormalModeViewerForm {
public:
    explicit NormalModeViewerForm(Session& s);
    ~NormalModeViewerForm();

    // "Normal Mode #" (1 to the mode count) and its box.
    int ScrollBar1 = 1, ScrollBar1Max = 1;
    std::string Edit1 = "1";
    std::string Label9 = kModesIncluded;
    std::string Label7 = kPunchIRUnit;
    std::string Edit3, Edit4, Edit5, Edit7;  // frequency, IR, Raman, VCD
    // "Frames per half cycle": N = 2 x position + 1.
    int ScrollBar2 = 7;
    std::string Edit2 = "15";
    // "Displacement Factor": position / 10.
    int ScrollBar3 = 10;
    std::string Edit6 = "1";
    std::string Edit10;  // the mode whose frames were built
    bool Button1Enabled = false, Button2Enabled = false;  // "Start / Shift Frame", "Stop"
    // While "Start / Shift Frame" is grey, what it waits for: set beside
    // each change of Button1Enabled.
    std::string Button1Why = kStartWaitsForFrames;
    bool CheckBox1 = false;                               // "Stop frame by frame"
    std::string Edit8, Edit9;                             // frame #, relative position
    bool Button6Enabled = false;                          // the image series
    bool CheckBox2 = false, CheckBox2Enabled = false;     // "Display the Displacement Vector"
    bool Button5Enabled = false;                          // the spectrum window
    // While grey, what "Stop" (and the arrows' box), the image series and
    // the spectrum button wait for.
    const char* StopWhy() const { return Button2Enabled ? "" : kWaitsForFrames; }
    const char* CaptureWhy() const;
    const char* SpectrumWhy() const;
    bool Closed = false;
    // The spectrum window, owned by the viewer (null while closed).
    std::unique_ptr<SpectrumForm> Form28;

    // The opening: edit commands off, the first mode shown.
    void Open();
    void ScrollBar1Change(int position);
    void ScrollBar2Change(int position);
    void ScrollBar3Change(int position);
    void Button3Click();  // "Calculate animation frames"
    void Button1Click();  // "Start / Shift Frame"
    void Button2Click();  // "Stop"
    void CheckBox1Click(bool checked);
    void CheckBox2Click(bool checked);
    void Button5Click();  // opens the spectrum window
    void Button6Click();  // prepares the image series in the capture window
    void Button4Click();  // "Close"
    void FormClose();
    // The spectrum window closed by its close box.
    void SpectrumClosed();
    // The capture window closed while a series was prepared.
    void CaptureClosed();

    // The frame and position boxes are enabled (single-step mode).
    bool FrameBoxesEnabled() const { return CheckBox1; }
    static constexpr const char* FrameBoxesWhy = "Waits for \"Stop frame by frame\" to be checked.";

private:
    void ShowMode(int mode, bool always);
    Session& s_;
};

// Tools > Viewers > "Nornal Mode Vib. Viewer": the form, opened and held by
// the session (s.Playback.Form21). Always true (the viewer openers' shape):
// the item is enabled only once a reader has loaded modes.
bool StartNormalModeViewer(Session& s);
// Closes the viewer (and its spectrum window) when it is open.
void CloseNormalModeViewer(Session& s);
// After a load or a rebuild: frames that no longer fit the model end the
// animation and close the viewer.
void CloseOutdatedModeFrames(Session& s);

}  // namespace vx
