#pragma once
// The window mode of frame_timing: the real program started on a file as a
// user starts it, and PyMOL's window on the same file, each turned by a mouse
// drag through the X server while frame_swaps counts the frames the window
// presents.
#include <filesystem>
#include <functional>
#include <string>

namespace vxbench {

struct WindowRun {
    std::filesystem::path Program;  // the vexil binary
    std::filesystem::path Swaps;    // the frame_swaps library
    std::filesystem::path PymolScript;
    std::filesystem::path ShippedIni;  // DefaultVexil.ini of the source tree
    std::filesystem::path Dir;         // scratch folder (the program's home goes below it)
    std::filesystem::path File;        // the model
    int ViewWidth = 830, ViewHeight = 690;
    double Seconds = 6;  // of the drag; the first half second is not counted
    // Whether the program moves the model to the middle of the view as it
    // loads it (AutoCentering=1), as a user's first load of a model far
    // from the origin shows it; the camera below then turns about the
    // model point that went to the origin.
    bool Centre = false;
    // Our main view's camera on the loaded file, handed to PyMOL so that its
    // window shows the model at the same place and size (pymol_frames.py):
    // the eye's distance from the origin, the vertical field of view, the
    // near and far planes, the sideways shift, the 4 x 4 turn (column
    // by column) and the model point at the origin of the turn, as
    // space-separated numbers; empty for PyMOL's own view.
    std::string Camera;
};

// Frames per second the main view presented while the drag turned the model
// in `style` ("ball and stick", "CPK" or "stick"); 0 when the run failed (the
// reason is printed).
double OurWindowFrames(const WindowRun& run, const std::string& style);
// The same for PyMOL's window, showing nothing but the model in a view of
// the same size; -1 when Debian's python3 has no PyMOL.
double PymolWindowFrames(const WindowRun& run, const std::string& style);

}  // namespace vxbench
