/*
 * Builds the text of a small cube file from fields that a test sets before calling Text. A header
 * of two title lines, atom count, three axis lines and atom lines comes first, then the List
 * lines, then the values that the Value callback gives for each grid point and orbital. ListLine
 * makes the five-column integer lines that List takes.
 */
#pragma once
// Cube files in the cubegen layout for the reader and list window tests.
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace vxtest {

// A cube in the cubegen layout.
struct Cube {
    std::string Title = " test cube";
    std::vector<int> Z = {8, 1};
    std::vector<double> Atoms = {0, 0, 0, 1.8, 0, 0};  // bohr
    int N[3] = {2, 2, 3};
    double Step[3] = {0.5, 0.5, 0.5};
    std::vector<std::string> List;  // orbital list lines; empty for density and potential
    std::function<double(int, int, int, int)> Value = [](int x, int y, int z, int m) {
        return 0.001 * (100 * x + 10 * y + z) + m;
    };
    // Values written per grid point. Text does not compare it with List, so a caller that fills
    // List sets both to the same count.
    int Orbitals = 1;
    double OriginX = -1.0;
    std::string Text() const {
        char b[128];
        std::string t = Title + "\n second line\n";
        // A filled List turns the atom count negative, the cube format's mark that an orbital list
        // follows the atoms.
        std::snprintf(b, sizeof b, "%5d%12.6f%12.6f%12.6f\n", List.empty() ? int(Z.size()) : -int(Z.size()), OriginX,
                      -1.0, -1.0);
        t += b;
        for (int a = 0; a < 3; ++a) {
            std::snprintf(b, sizeof b, "%5d%12.6f%12.6f%12.6f\n", N[a], a == 0 ? Step[0] : 0.0, a == 1 ? Step[1] : 0.0,
                          a == 2 ? Step[2] : 0.0);
            t += b;
        }
        for (size_t i = 0; i < Z.size(); ++i) {
            std::snprintf(b, sizeof b, "%5d%12.6f%12.6f%12.6f%12.6f\n", Z[i], double(Z[i]), Atoms[3 * i],
                          Atoms[3 * i + 1], Atoms[3 * i + 2]);
            t += b;
        }
        for (const std::string& l : List) t += l + "\n";
        for (int x = 0; x < N[0]; ++x)
            for (int y = 0; y < N[1]; ++y) {
                // Restarts for each x, y pair, so a row never shares a line with the next: four z
                // points of two orbitals give a line of six and one of two.
                int k = 0;
                for (int z = 0; z < N[2]; ++z)
                    for (int m = 0; m < Orbitals; ++m) {
                        std::snprintf(b, sizeof b, "%13.5E", Value(x, y, z, m));
                        t += b;
                        if (++k % 6 == 0) t += "\n";
                    }
                if (k % 6) t += "\n";
            }
        return t;
    }
};

inline std::string ListLine(std::initializer_list<int> v) {
    std::string l;
    char b[16];
    for (int x : v) {
        std::snprintf(b, sizeof b, "%5d", x);
        l += b;
    }
    return l;
}

}  // namespace vxtest
