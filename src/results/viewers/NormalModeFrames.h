#pragma once
// The animation of one normal mode: the frames of a straight sweep through
// the rest geometry along the mode's displacements, and the arrow of every
// atom's displacement.
#include <string>

namespace vx {

struct Session;

// Builds the frames of mode VibModeIndex (from 1) with NumFrames frames and
// the factor VibAmplitude (s.Frames): frame i lies at rest + A d (i - m) / N,
// m = (N - 1) div 2, made on demand from what is kept here; the arrows
// (lengths, tips and orientation angles) go to the scene. A mode or model the
// tables do not fit leaves everything as it was and returns why.
bool MakeAnimationFrames(Session& s, std::string& why);

}  // namespace vx
