/*
 * Turns one mode of the vibration tables into an animation source and one arrow per atom. The
 * tests come first and the source is gathered in a local object, so a refusal returns before the
 * scene or the kept frames are touched. Once the last bond has passed, the scene arrays are
 * refilled, the source is moved into the session and the frames of the earlier source are dropped.
 */
#include "results/viewers/NormalModeFrames.h"

#include <algorithm>
#include <cmath>

#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

bool MakeAnimationFrames(Session& s, std::string& why) {
    const Molecule& m = s.Mol;
    const VibrationTables& v = s.Vib;
    FrameState& f = s.Frames;
    const int n = m.MaxAtmNum, bonds = m.BondCount, frames = f.NumFrames;
    // Mode 1 is column 0. An index of 0 wraps to a huge k, so nothing may be read through k before
    // the next test has refused it.
    const size_t k = size_t(f.VibModeIndex - 1);
    if (f.VibModeIndex < 1 || k >= v.VibModeDX.size() || k >= v.VibModeDY.size() || k >= v.VibModeDZ.size()) {
        why = "There is no normal mode #" + std::to_string(f.VibModeIndex) + ".";
        return false;
    }
    const size_t atoms = size_t(std::max(n, 0));
    if (n < 1 || v.VibModeDX[k].size() < atoms || v.VibModeDY[k].size() < atoms || v.VibModeDZ[k].size() < atoms ||
        m.AtomX.size() < atoms || m.AtomY.size() < atoms || m.AtomZ.size() < atoms) {
        why = "The normal modes do not fit the model on the screen.";
        return false;
    }
    if (frames < 1) {
        why = "The number of frames must be at least 1.";
        return false;
    }
    const size_t b = size_t(std::max(bonds, 0));
    if (b > 0 && (m.BondList.size() < 2 || m.BondList[0].size() < b || m.BondList[1].size() < b)) {
        why = "The bonds of the model are incomplete.";
        return false;
    }
    ModeFrameSource src;
    src.Frames = frames;
    src.BondFrom.resize(b);
    src.BondTo.resize(b);
    for (size_t j = 0; j < b; ++j) {
        const int p = m.BondList[0][j], q = m.BondList[1][j];
        if (p < 1 || p > n || q < 1 || q > n) {
            why = "A bond of the model names an atom it does not have.";
            return false;
        }
        // The model counts atoms from 1 and the source from 0: a bond 1-3 is kept as 0 and 2.
        src.BondFrom[j] = p - 1;
        src.BondTo[j] = q - 1;
    }
    const double a = f.VibAmplitude;
    src.RestX.assign(m.AtomX.begin(), m.AtomX.begin() + std::ptrdiff_t(atoms));
    src.RestY.assign(m.AtomY.begin(), m.AtomY.begin() + std::ptrdiff_t(atoms));
    src.RestZ.assign(m.AtomZ.begin(), m.AtomZ.begin() + std::ptrdiff_t(atoms));
    src.StepX.resize(atoms);
    src.StepY.resize(atoms);
    src.StepZ.resize(atoms);
    SceneState& sc = s.Scene;
    // From here on nothing may fail, because the scene is being overwritten.
    sc.FrameWork1.assign(atoms, 0);
    sc.FrameWork2.assign(atoms, 0);
    sc.FrameWork3.assign(atoms, 0);
    sc.FrameWork4.assign(atoms, 0);
    sc.BondAnglesFrame.assign(2, std::vector<double>(atoms, 0));
    for (size_t j = 0; j < atoms; ++j) {
        const double dx = v.VibModeDX[k][j], dy = v.VibModeDY[k][j], dz = v.VibModeDZ[k][j];
        src.StepX[j] = a * dx;
        src.StepY[j] = a * dy;
        src.StepZ[j] = a * dz;
        double length = 0;
        // The angles come from the unscaled displacement; the factor enters only the length and
        // the tip. With a = 1.5, dx = 0.2 and an atom at x = 1, the tip lies at 1.3.
        BondOrientation(dx, dy, dz, length, sc.BondAnglesFrame[0][j], sc.BondAnglesFrame[1][j]);
        sc.FrameWork1[j] = a * length;
        sc.FrameWork2[j] = m.AtomX[j] + a * dx;
        sc.FrameWork3[j] = m.AtomY[j] + a * dy;
        sc.FrameWork4[j] = m.AtomZ[j] + a * dz;
    }
    f.Mode = std::move(src);
    // Whole stored frames of an earlier build are dropped.
    f.FrameX.clear();
    f.FrameY.clear();
    f.FrameZ.clear();
    f.FrameBondAngles.clear();
    f.FrameBondLength.clear();
    ClearFrameCache(f);
    return true;
}

}  // namespace vx
