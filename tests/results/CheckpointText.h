#pragma once
// Formatted checkpoint text as Gaussian writes it, for the reader tests, the
// fuzz corpus and the benchmarks: label lines with the type letter in column
// 44 and the count in columns 50-61, six integers of 12 columns or five
// reals of 16 columns a line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vxtest {

inline std::string FchkLabel(const std::string& name, char type, long count) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-40.40s   %c   N=%12ld\n", name.c_str(), type, count);
    return buf;
}

inline std::string FchkScalar(const std::string& name, long value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-40.40s   I%17ld\n", name.c_str(), value);
    return buf;
}

inline void FchkInts(std::string& out, const std::string& name, const std::vector<int>& v) {
    out += FchkLabel(name, 'I', long(v.size()));
    char buf[32];
    for (size_t k = 0; k < v.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%12d", v[k]);
        out += buf;
        if (k % 6 == 5 || k + 1 == v.size()) out += '\n';
    }
}

// The values of a real section as lines (no label).
inline void FchkRealLines(std::string& out, const std::vector<double>& v) {
    char buf[32];
    for (size_t k = 0; k < v.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%16.8E", v[k]);
        out += buf;
        if (k % 5 == 4 || k + 1 == v.size()) out += '\n';
    }
}

inline void FchkReals(std::string& out, const std::string& name, const std::vector<double>& v) {
    out += FchkLabel(name, 'R', long(v.size()));
    FchkRealLines(out, v);
}

// A checkpoint of a molecule: atomic numbers and coordinates in bohr.
inline std::string FchkGeometry(const std::vector<int>& z, const std::vector<double>& bohr) {
    std::string t = "test molecule\nSP        RHF                                                         STO-3G\n";
    t += FchkScalar("Number of atoms", long(z.size()));
    FchkInts(t, "Atomic numbers", z);
    FchkReals(t, "Nuclear charges", std::vector<double>(z.begin(), z.end()));
    FchkReals(t, "Current cartesian coordinates", bohr);
    FchkInts(t, "Int Atom Types", std::vector<int>(z.size(), 0));
    return t;
}

// A path or trajectory checkpoint: `kind` "IRC point       1" or "Traj num        1";
// results (per point) before the geometries, then the end label.
struct FchkPath {
    std::vector<int> Z;
    std::vector<double> Results;   // all points' values in file order
    std::vector<double> Geometry;  // all points' coordinates in bohr
    long Points = 0;
    long ResultsPerPoint = 2;      // the trajectory's "results per geometry"
    bool Trajectory = false;
};

inline std::string FchkPathText(const FchkPath& p) {
    std::string t = p.Trajectory ? "admp\nADMP      RHF                                                         STO-3G\n"
                                 : "irc\nFOpt      RHF                                                         STO-3G\n";
    t += FchkScalar("Number of atoms", long(p.Z.size()));
    FchkInts(t, "Atomic numbers", p.Z);
    FchkReals(t, "Current cartesian coordinates",
              std::vector<double>(p.Geometry.begin(),
                                  p.Geometry.begin() + long(std::min(p.Geometry.size(), 3 * p.Z.size()))));
    const std::string group = p.Trajectory ? "Traj num    1 " : "IRC point       1 ";
    if (p.Trajectory) {
        FchkInts(t, "Trajectory Number of geometries", {int(p.Points)});
        t += FchkScalar("Trajectory results per geometry", p.ResultsPerPoint);
    }
    FchkReals(t, group + (p.Trajectory ? "Results for each geomet" : "Results for each geome"), p.Results);
    FchkReals(t, group + "Geometries", p.Geometry);
    FchkReals(t, group + (p.Trajectory ? "Momentum" : "Gradient at each geome"),
              std::vector<double>(p.Geometry.size(), 0.001));
    if (!p.Trajectory) FchkInts(t, "IRC Number of geometries", {int(p.Points)});
    return t;
}

// A trajectory of water over `steps` steps s: the oxygen at z = 0.1 s bohr;
// NKE 0.01 s, EKE 0.004 (s mod 2), PE -76 - 0.002 s, TE -75.9.
inline FchkPath WaterTrajectory(int steps) {
    FchkPath p;
    p.Trajectory = true;
    p.Z = {8, 1, 1};
    p.Points = steps;
    p.ResultsPerPoint = 7;
    for (int st = 0; st < steps; ++st) {
        for (double v : {0.5 * st, 0.0, 0.01 * st, 0.004 * (st % 2), -76 - 0.002 * st, 0.0, -75.9})
            p.Results.push_back(v);
        for (double v : {0.0, 0.0, 0.1 * st, 1.8, 0.0, 0.0, 0.0, 1.8, 0.0}) p.Geometry.push_back(v);
    }
    return p;
}

}  // namespace vxtest
