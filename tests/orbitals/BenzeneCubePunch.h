#pragma once
// A Gaussian cube file of one orbital (the benzene HOMO of the shared data)
// turned into a GAMESS punch with the same numbers in its $DATA and $CUBE
// groups, for the cube orbital viewer's tests.
#include <cstdio>
#include <string>
#include <vector>

namespace vxtest {

inline constexpr double kCubeBohr = 0.529177249;

inline std::vector<std::string> SplitLines(const std::string& t) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < t.size()) {
        size_t end = t.find('\n', at);
        if (end == std::string::npos) end = t.size();
        out.push_back(t.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The benzene HOMO of a Gaussian cube file as the $CUBE group of a punch:
// the same header numbers and the value lines as they stand (one orbital,
// so a row of z values is one punch row).
inline std::string PunchOfCube(const std::vector<std::string>& L) {
    char line[160];
    std::string t = " $DATA\nbenzene homo\nC1       0\n";
    const int atoms = -std::stoi(L[2].substr(0, 5));
    for (int k = 0; k < atoms; ++k) {
        double z, charge, x, y, zz;
        std::sscanf(L[size_t(6 + k)].c_str(), "%lf %lf %lf %lf %lf", &z, &charge, &x, &y, &zz);
        std::snprintf(line, sizeof line, "%-10s%5.1f%18.10f%18.10f%18.10f\n   STO     3\n        \n",
                      z == 6 ? "C" : "H", z, x * kCubeBohr, y * kCubeBohr, zz * kCubeBohr);
        t += line;
    }
    t += " $END\n $CUBE\n molecular orbitals\n Orbitals #    21\n";
    double ox, oy, oz;
    std::sscanf(L[2].c_str(), "%*d %lf %lf %lf", &ox, &oy, &oz);
    std::snprintf(line, sizeof line, "%4d%13.6f%13.6f%13.6f\n", atoms, ox, oy, oz);
    t += line;
    for (int a = 0; a < 3; ++a) {
        int n;
        double sx, sy, sz;
        std::sscanf(L[size_t(3 + a)].c_str(), "%d %lf %lf %lf", &n, &sx, &sy, &sz);
        std::snprintf(line, sizeof line, "%4d%11.6f%11.6f%11.6f\n", n, sx, sy, sz);
        t += line;
    }
    for (int k = 0; k < atoms; ++k) {
        double z, charge, x, y, zz;
        std::sscanf(L[size_t(6 + k)].c_str(), "%lf %lf %lf %lf %lf", &z, &charge, &x, &y, &zz);
        std::snprintf(line, sizeof line, "%4d%10.4f%13.6f%13.6f%13.6f\n", int(z), charge, x, y, zz);
        t += line;
    }
    for (size_t k = size_t(7 + atoms); k < L.size(); ++k)
        if (!L[k].empty()) t += L[k] + "\n";
    return t + " $END\n";
}

}  // namespace vxtest
