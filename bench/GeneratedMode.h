#pragma once
// The normal-mode benchmarks' model: the solvated protein of the shared data
// (pdb/BaceCgSystemAtomistic.pdb, 52 661 atoms) with one generated mode of
// smooth displacements.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "results/viewers/NormalModeFrames.h"
#include "session/Session.h"

namespace vxbench {

// The protein's file, empty where the shared data is absent.
inline std::filesystem::path ModeBenchProtein() {
    namespace fs = std::filesystem;
    for (fs::path p : {fs::path("../shared/data/pdb/BaceCgSystemAtomistic.pdb"),
                       fs::path("/work/shared/data/pdb/BaceCgSystemAtomistic.pdb")})
        if (fs::exists(p)) return p;
    return {};
}

// Gives the loaded model one mode (1000 1/cm) and makes its `frames`
// animation frames at amplitude 1; false where that fails.
inline bool BuildGeneratedModeFrames(vx::Session& s, int frames) {
    const size_t n = size_t(std::max(s.Mol.MaxAtmNum, 0));
    std::vector<double> dx(n), dy(n), dz(n);
    for (size_t j = 0; j < n; ++j) {
        dx[j] = 0.3 * std::sin(0.37 * double(j));
        dy[j] = 0.2 * std::cos(0.11 * double(j));
        dz[j] = 0.1 * std::sin(0.05 * double(j) + 1);
    }
    s.Vib.VibFrequency = {1000};
    s.Vib.VibModeDX = {dx};
    s.Vib.VibModeDY = {dy};
    s.Vib.VibModeDZ = {dz};
    s.Frames.VibModeIndex = 1;
    s.Frames.NumFrames = frames;
    s.Frames.VibAmplitude = 1;
    std::string why;
    return vx::MakeAnimationFrames(s, why);
}

}  // namespace vxbench
