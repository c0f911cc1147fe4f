#pragma once
// Coordinates shown instead of the model's: the frames of an animation
// (normal modes, trajectories) and the points of a PES scan. Measurement and
// drawing both read this one copy.
#include <vector>

#include "common/Text.h"
#include "model/Molecule.h"

namespace vx {

struct FrameState {
    // Normal-mode animation frames (the vibration viewer).
    bool NormalModeViewerOpen = false;
    bool MultiFrameMode = false;
    bool StopFrameByFrame = false;  // the viewer's "Stop frame by frame"
    int NumFrames = 0;
    int CurrentFrame = 0;
    bool VibCaptureMode = false;  // stepping backwards
    std::vector<std::vector<double>> FrameX, FrameY, FrameZ;  // [frame][atom]
    std::vector<TDirectionalAngle> FrameBondAngles;           // [frame]
    std::vector<std::vector<double>> FrameBondLength;         // [frame][bond]

    // PES scan points (the scan data viewer): the base line (from 0) of each
    // point of the last extraction, one energy per point as printed, and the
    // point count the tables were built for.
    StringList PESLines;
    StringList PESEnergyList;  // [point], hartree as the output gives it
    int PESPointCount = 0;
    bool PESViewerOpen = false;
    int PESCurrentPoint = 0;
    double PESEnergyMin = 0, PESEnergyMax = 0;  // over the numeric entries, set when the viewer opens
    std::vector<std::vector<double>> PESX, PESY, PESZ;  // [point][atom]
    std::vector<TDirectionalAngle> PESBondAngles;
    std::vector<std::vector<double>> PESBondLength;
};

// Steps the animation frame once after a frame is drawn, back and forth
// (0, 1, ..., N - 1, N - 2, ..., 0, 1, ...), unless stepping is stopped.
void StepAnimationFrame(FrameState& f);
// The same step whether or not stepping is stopped (the frame capture steps
// the frames itself).
void AdvanceAnimationFrame(FrameState& f);

}  // namespace vx
