#pragma once
// Coordinates shown instead of the model's: the frames of an animation
// (normal modes, trajectories) and the points of a PES scan. Measurement and
// drawing both read this one copy.
#include <cstdint>
#include <vector>

#include "common/Text.h"
#include "model/Molecule.h"

namespace vx {

struct Session;

// One animation frame: every atom's position, every bond's orientation
// ([0] polar, [1] azimuth, degrees) and length.
struct AnimationFrame {
    int Index = -1;
    std::vector<double> X, Y, Z;
    TDirectionalAngle BondAngles;
    std::vector<double> BondLength;
};

// What the frames of one normal mode are computed from: the model at rest
// when they were built, each atom's displacement times the factor, and the
// bond ends (atom indices from 0). A frame is made from these when it is
// asked for, so memory does not grow with the frame count.
struct ModeFrameSource {
    int Frames = 0;  // N
    std::vector<double> RestX, RestY, RestZ;
    std::vector<double> StepX, StepY, StepZ;  // factor times displacement
    std::vector<int> BondFrom, BondTo;
    bool Empty() const { return Frames <= 0; }
};

struct FrameState {
    // Normal-mode animation frames (the vibration viewer).
    bool NormalModeViewerOpen = false;
    bool MultiFrameMode = false;
    bool StopFrameByFrame = false;  // the viewer's "Stop frame by frame"
    int NumFrames = 0;
    int CurrentFrame = 0;
    bool VibCaptureMode = false;  // stepping backwards
    int VibModeIndex = 1;         // the mode animated, from 1
    double VibAmplitude = 1.0;    // the displacement factor
    ModeFrameSource Mode;         // the normal mode's frames, made on demand
    // Frames stored whole (used while Mode is empty).
    std::vector<std::vector<double>> FrameX, FrameY, FrameZ;  // [frame][atom]
    std::vector<TDirectionalAngle> FrameBondAngles;           // [frame]
    std::vector<std::vector<double>> FrameBondLength;         // [frame][bond]
    // The last frames made (a few, most recent first use order).
    mutable std::vector<AnimationFrame> FrameCacheEntries;
    mutable std::vector<uint64_t> FrameCacheUse;
    mutable uint64_t FrameCacheTick = 0;
    // Closes the normal-mode viewer when the frames no longer fit the model
    // (set by the session).
    void (*FramesOutdated)(Session&) = nullptr;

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

// Frame i of the animation, made from Mode (or copied from the stored
// frames while Mode is empty) and kept in a small cache. Null when there is
// no such frame or when the frames were built for another model (other atom
// count, bonds or rest positions). Valid until the next call.
const AnimationFrame* AnimationFrameAt(const FrameState& f, const Molecule& m, int i);
// The frame on show (CurrentFrame).
inline const AnimationFrame* ShownAnimationFrame(const FrameState& f, const Molecule& m) {
    return AnimationFrameAt(f, m, f.CurrentFrame);
}
// Frame i computed afresh into `out` (no cache, no model check).
void ComputeAnimationFrame(const ModeFrameSource& src, int i, AnimationFrame& out);
// Whether frames made from Mode still fit the model.
bool ModeFramesFit(const ModeFrameSource& src, const Molecule& m);
// Forgets the cached frames (after Mode or the stored frames change).
void ClearFrameCache(const FrameState& f);

// Steps the animation frame once after a frame is drawn, back and forth
// (0, 1, ..., N - 1, N - 2, ..., 0, 1, ...), unless stepping is stopped.
void StepAnimationFrame(FrameState& f);
// The same step whether or not stepping is stopped (the frame capture steps
// the frames itself).
void AdvanceAnimationFrame(FrameState& f);

}  // namespace vx
