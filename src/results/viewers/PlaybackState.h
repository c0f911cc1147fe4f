#pragma once
// What the session holds of the frame viewers: the shuttle direction of each
// viewer kind (it outlives the windows), the open frame viewers (IRC, optimisation
// steps, trajectories, PES scan), and whether a viewer is loading its own frame.
#include <array>
#include <memory>

namespace vx {

struct Session;
class ElDensPotViewerForm;
class IrcViewerForm;
class OptStepViewerForm;
class PesViewerForm;
class TrajectoryViewerForm;
class NormalModeViewerForm;

// The viewer kinds; each keeps its own shuttle direction.
enum class ViewerKind { OptSteps, Irc, Trajectory, Md };

struct PlaybackState {
    // Per viewer kind: the shuttle runs backward. Outlives the windows.
    std::array<bool, 4> ShuttleBackward{};
    bool& Backward(ViewerKind k) { return ShuttleBackward[size_t(k)]; }
    // The open viewers (null while closed).
    std::shared_ptr<IrcViewerForm> Form27;
    std::shared_ptr<OptStepViewerForm> Form100;
    std::shared_ptr<TrajectoryViewerForm> Form50, Form157;  // Gaussian and GAMESS MD trajectories
    std::shared_ptr<PesViewerForm> Form87;
    std::shared_ptr<NormalModeViewerForm> Form21;  // with its spectrum window
    // The "ElDens & ElPot Viewer" (results/surfaces/ElDensPotViewer.h) and its open flag.
    std::shared_ptr<ElDensPotViewerForm> Form25;
    bool ElDensPotViewerOpen = false;
    // Set while a viewer loads its own frame, so that the load does not
    // close the viewer as another model would.
    bool OwnLoad = false;
    // Run by every model reset (CloseViewersOnNewModel, set by the session).
    void (*ModelReplaced)(Session&) = nullptr;
};

}  // namespace vx
