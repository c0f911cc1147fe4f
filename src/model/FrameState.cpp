/*
 * Supplies the coordinates and bond geometry of one animation frame and moves the current frame
 * number back and forth. A frame is either computed from the rest positions and steps in Mode or,
 * when Mode is empty, copied from the stored Frame arrays. Both kinds pass through a small cache
 * inside FrameState, which is changed even through a const reference. Computed entries are found
 * again by index alone, so a changed Mode needs the cache cleared first.
 */
#include "model/FrameState.h"

#include <algorithm>

#include "model/Connectivity.h"

namespace vx {

namespace {

constexpr size_t kFrameCacheSize = 4;

bool StoredFrameHas(const FrameState& f, int i) {
    const size_t k = size_t(i);
    return i >= 0 && k < f.FrameX.size() && k < f.FrameY.size() && k < f.FrameZ.size();
}

// Needs StoredFrameHas to be true for i. Bond data is optional: a frame without it gets empty
// values, not those of the slot's previous frame.
void CopyStoredFrame(const FrameState& f, int i, AnimationFrame& out) {
    const size_t k = size_t(i);
    out.X = f.FrameX[k];
    out.Y = f.FrameY[k];
    out.Z = f.FrameZ[k];
    out.BondAngles = k < f.FrameBondAngles.size() ? f.FrameBondAngles[k] : TDirectionalAngle{};
    out.BondLength = k < f.FrameBondLength.size() ? f.FrameBondLength[k] : std::vector<double>{};
}

}  // namespace

void ComputeAnimationFrame(const ModeFrameSource& src, int i, AnimationFrame& out) {
    const size_t n = src.RestX.size(), b = src.BondFrom.size();
    // The middle frame is the rest position: with 21 frames m is 10, so frame 0 lies at rest -
    // step * 10 / 21 and frame 20 at rest + step * 10 / 21.
    const int m = (src.Frames - 1) / 2;
    const double shift = double(i - m), frames = double(src.Frames);
    out.Index = i;
    out.X.resize(n);
    out.Y.resize(n);
    out.Z.resize(n);
    for (size_t j = 0; j < n; ++j) {
        out.X[j] = src.RestX[j] + src.StepX[j] * shift / frames;
        out.Y[j] = src.RestY[j] + src.StepY[j] * shift / frames;
        out.Z[j] = src.RestZ[j] + src.StepZ[j] * shift / frames;
    }
    out.BondAngles.resize(2);
    out.BondAngles[0].resize(b);
    out.BondAngles[1].resize(b);
    out.BondLength.resize(b);
    for (size_t k = 0; k < b; ++k) {
        const size_t p = size_t(src.BondFrom[k]), q = size_t(src.BondTo[k]);
        BondOrientation(out.X[q] - out.X[p], out.Y[q] - out.Y[p], out.Z[q] - out.Z[p], out.BondLength[k],
                        out.BondAngles[0][k], out.BondAngles[1][k]);
    }
}

// Coordinates are compared exactly, so any moved atom makes the computed frames unusable.
bool ModeFramesFit(const ModeFrameSource& src, const Molecule& m) {
    const size_t n = src.RestX.size(), b = src.BondFrom.size();
    if (m.MaxAtmNum < 0 || size_t(m.MaxAtmNum) != n || m.BondCount < 0 || size_t(m.BondCount) != b) return false;
    if (m.AtomX.size() < n || m.AtomY.size() < n || m.AtomZ.size() < n) return false;
    if (!std::equal(src.RestX.begin(), src.RestX.end(), m.AtomX.begin()) ||
        !std::equal(src.RestY.begin(), src.RestY.end(), m.AtomY.begin()) ||
        !std::equal(src.RestZ.begin(), src.RestZ.end(), m.AtomZ.begin()))
        return false;
    if (b == 0) return true;
    if (m.BondList.size() < 2 || m.BondList[0].size() < b || m.BondList[1].size() < b) return false;
    // BondList counts atoms from 1, BondFrom and BondTo from 0.
    for (size_t k = 0; k < b; ++k)
        if (m.BondList[0][k] - 1 != src.BondFrom[k] || m.BondList[1][k] - 1 != src.BondTo[k]) return false;
    return true;
}

void ClearFrameCache(const FrameState& f) {
    f.FrameCacheEntries.clear();
    f.FrameCacheUse.clear();
}

// Returns null when the frame doesn't exist or doesn't match the molecule. The result points into
// the cache, so later calls may overwrite it and ClearFrameCache ends its life.
const AnimationFrame* AnimationFrameAt(const FrameState& f, const Molecule& m, int i) {
    const bool computed = !f.Mode.Empty();
    if (computed) {
        if (i < 0 || i >= f.Mode.Frames || !ModeFramesFit(f.Mode, m)) return nullptr;
    } else if (!StoredFrameHas(f, i) || f.FrameX[size_t(i)].size() != size_t(std::max(m.MaxAtmNum, 0))) {
        return nullptr;
    }
    f.FrameCacheUse.resize(f.FrameCacheEntries.size());
    // Stored frames may be replaced at any time: they are copied afresh.
    for (size_t k = 0; computed && k < f.FrameCacheEntries.size(); ++k)
        if (f.FrameCacheEntries[k].Index == i) {
            f.FrameCacheUse[k] = ++f.FrameCacheTick;
            return &f.FrameCacheEntries[k];
        }
    size_t slot = f.FrameCacheEntries.size();
    if (slot < kFrameCacheSize) {
        f.FrameCacheEntries.emplace_back();
        f.FrameCacheUse.push_back(0);
    } else {
        // The cache is full: the entry with the smallest tick, the least recently used, is
        // overwritten.
        slot = size_t(std::min_element(f.FrameCacheUse.begin(), f.FrameCacheUse.end()) - f.FrameCacheUse.begin());
    }
    AnimationFrame& e = f.FrameCacheEntries[slot];
    if (computed) ComputeAnimationFrame(f.Mode, i, e);
    else CopyStoredFrame(f, i, e);
    // CopyStoredFrame leaves Index unset.
    e.Index = i;
    f.FrameCacheUse[slot] = ++f.FrameCacheTick;
    return &e;
}

void StepAnimationFrame(FrameState& f) {
    if (f.StopFrameByFrame) return;
    AdvanceAnimationFrame(f);
}

// Ignores StopFrameByFrame. VibCaptureMode holds the direction, true meaning downwards; with 4
// frames the order is 0, 1, 2, 3, 2, 1, 0.
void AdvanceAnimationFrame(FrameState& f) {
    const int last = f.NumFrames - 1;
    if (f.CurrentFrame > 0 && f.CurrentFrame < last) {
        f.CurrentFrame += f.VibCaptureMode ? -1 : 1;
    } else if (f.CurrentFrame == 0) {
        f.VibCaptureMode = false;
        f.CurrentFrame = 1;
    } else if (f.CurrentFrame == last) {
        f.VibCaptureMode = true;
        f.CurrentFrame -= 1;
    }
}

}  // namespace vx
