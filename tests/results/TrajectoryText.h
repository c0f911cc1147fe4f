#pragma once
// GAMESS MD trajectory text for the viewer tests: per step a count line, the
// energy line (P=, K=, T=, t=) and the atom lines (atomic number, x, y, z in
// Angstrom).
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/Text.h"

namespace vxtest {

struct MdTextAtom {
    int z;
    double x, y, zc;
};

struct MdTextStep {
    double potential, kinetic, temperature, time;
    std::vector<MdTextAtom> atoms;
};

// A line with each text starting at its column (from 1).
inline std::string MdTextLine(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string line;
    for (const auto& [col, text] : fields) {
        if (line.size() < size_t(col - 1)) line.resize(size_t(col - 1), ' ');
        line.replace(size_t(col - 1), text.size(), text);
    }
    return line;
}

inline vx::StringList MdTrajectoryLines(const std::vector<MdTextStep>& steps) {
    vx::StringList l;
    for (const MdTextStep& s : steps) {
        l.push_back(MdTextLine({{1, vx::FormatInt(int64_t(s.atoms.size()), 11)}}));
        l.push_back(MdTextLine({{1, "P="},
                        {5, vx::FormatFixed(s.potential, 20, 10)},
                        {33, "K="},
                        {36, vx::FormatFixed(s.kinetic, 15, 8)},
                        {56, "T="},
                        {59, vx::FormatFixed(s.temperature, 10, 3)},
                        {70, "t="},
                        {73, vx::FormatFixed(s.time, 7, 2)}}));
        for (const MdTextAtom& a : s.atoms)
            l.push_back(MdTextLine({{1, vx::FormatInt(a.z, 3)},
                            {5, vx::FormatFixed(a.x, 15, 10)},
                            {20, vx::FormatFixed(a.y, 15, 10)},
                            {35, vx::FormatFixed(a.zc, 15, 10)}}));
    }
    return l;
}

// Water whose second hydrogen leaves at odd steps: steps 0, 2, ... have two
// O-H bonds, steps 1, 3, ... one. Potential -76 - 0.001 s, kinetic
// 0.002 (s mod 5), temperature 300 + s, time 0.5 s.
inline std::vector<MdTextStep> BreathingWater(int count) {
    std::vector<MdTextStep> v;
    for (int s = 0; s < count; ++s) {
        const double far = s % 2 ? 2.5 : 0.96;
        v.push_back({-76.0 - 0.001 * s, 0.002 * (s % 5), 300.0 + s, 0.5 * s,
                     {{8, 0, 0, 0.0001 * s}, {1, 0.9572, 0, 0}, {1, -0.24, far, 0}}});
    }
    return v;
}

}  // namespace vxtest
