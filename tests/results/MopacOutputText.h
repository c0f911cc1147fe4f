#pragma once
// Small MOPAC outputs made for the tests: a finished run of the newer
// versions with its final geometry, eigenvector blocks in either field
// layout, and the dipole table; and normal coordinate tables of each layout.
#include <cstdio>
#include <string>
#include <vector>

namespace vxtest {

// Puts `text` so that it ends at column `end` (from 1).
inline void PutEnd(std::string& line, int end, const std::string& text) {
    const size_t first = size_t(end) - text.size();
    if (line.size() < size_t(end)) line.resize(size_t(end), ' ');
    line.replace(first, text.size(), text);
}

inline std::string Fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

struct MopacAtom {
    std::string Symbol;
    double X, Y, Z;
    int AORows;  // 1, 4 or 9
};

// The coefficient of MO number `mo` on AO row `ao` in the made listings.
inline double MadeCoefficient(int mo, int ao) { return mo * 0.01 + ao * 0.0001; }

// One set of eigenvector blocks for the MO numbers first..last, headed by
// `heading`; `wide` chooses the 10-column fields.
inline std::string EigenBlocks(const std::vector<MopacAtom>& atoms, int first, int last, bool wide,
                               const std::string& heading = "EIGENVECTORS") {
    static const char* kKinds[9] = {"S", "Px", "Py", "Pz", "x2", "xz", "z2", "yz", "xy"};
    std::vector<std::string> labels;
    for (size_t a = 0; a < atoms.size(); ++a)
        for (int r = 0; r < atoms[a].AORows; ++r) {
            char b[32];
            if (wide)
                std::snprintf(b, sizeof b, "  %-2s%3s%5d", kKinds[r], atoms[a].Symbol.c_str(), int(a + 1));
            else
                std::snprintf(b, sizeof b, " %-2s%3s%4d", kKinds[r], atoms[a].Symbol.c_str(), int(a + 1));
            labels.push_back(b);
        }
    const int step = wide ? 10 : 8;
    std::string t = "                " + heading + "  \n\n\n";
    for (int b0 = first; b0 <= last; b0 += 8) {
        const int cols = std::min(8, last - b0 + 1);
        std::string root = "   Root No.", sym, energy;
        if (!wide) root = " Root No.";
        for (int k = 0; k < cols; ++k) {
            PutEnd(root, (wide ? 19 : 16) + step * k, std::to_string(b0 + k));
            PutEnd(sym, (wide ? 13 : 12) + step * k + 4, std::to_string(b0 + k) + " a");
            PutEnd(energy, (wide ? 22 : 18) + step * k, Fmt(wide ? "%.3f" : "%.3f", -1.5 * (b0 + k)));
        }
        t += root + "\n\n" + sym + "\n\n" + energy + "\n  \n";
        for (size_t i = 0; i < labels.size(); ++i) {
            std::string line = labels[i];
            for (int k = 0; k < cols; ++k) line += Fmt(wide ? "%10.4f" : "%8.4f", MadeCoefficient(b0 + k, int(i)));
            t += line + "\n";
        }
        t += "\n\n";
    }
    return t;
}

struct MopacRun {
    std::vector<MopacAtom> Atoms;
    std::string Method = "PM7";
    std::string Keywords = "PM7 VECTORS ALLVEC";
    std::string Eigen;           // EigenBlocks(...) or empty
    bool Dipole = true;
    double DX = 1.305, DY = 1.685, DZ = 0.0, DTotal = 2.132;
    bool Done = true;
    std::string Messages;        // the framed termination messages, one a line
    int StatedAtoms = 0;         // the atom count of an "Empirical Formula" line (none when 0)
    std::string Text() const {
        std::string t =
            " *******************************************************************************\n"
            " **                              MOPAC v22.0.6                                **\n"
            " *******************************************************************************\n\n"
            "                              " + Method + " CALCULATION RESULTS\n\n"
            " *  " + Keywords + "\n";
        for (int i = 0; i < 36; ++i) t += "\n";
        if (StatedAtoms > 0) t += "           Empirical Formula: H2 O  = " + Fmt("%5.0f", StatedAtoms) + " atoms\n\n";
        t += "          FINAL HEAT OF FORMATION =        -57.79867 KCAL/MOL =    -241.82965 KJ/MOL\n\n";
        // The input geometry first, then the final one.
        for (int pass = 0; pass < 2; ++pass) {
            t += "                             CARTESIAN COORDINATES\n\n";
            for (size_t a = 0; a < Atoms.size(); ++a) {
                char b[128];
                const double shift = pass == 0 ? 0.5 : 0.0;
                std::snprintf(b, sizeof b, "%4d    %-2s%18.9f%16.9f%16.9f", int(a + 1), Atoms[a].Symbol.c_str(),
                              Atoms[a].X + shift, Atoms[a].Y, Atoms[a].Z);
                t += std::string(b) + "\n";
            }
            t += "\n\n";
        }
        t += Eigen;
        if (Dipole) {
            t += " DIPOLE           X         Y         Z       TOTAL\n";
            t += " POINT-CHG.     9.999     9.999     9.999     9.999\n";
            t += " HYBRID         9.999     9.999     9.999     9.999\n";
            t += " SUM       " + Fmt("%10.3f", DX) + Fmt("%10.3f", DY) + Fmt("%10.3f", DZ) + Fmt("%10.3f", DTotal) +
                 "\n\n";
        }
        if (!Messages.empty()) {
            t += " ******************************************************************************\n"
                 " *     Error and normal termination messages reported in this calculation     *\n"
                 " *                                                                            *\n";
            size_t p = 0;
            while (p < Messages.size()) {
                const size_t q = Messages.find('\n', p);
                std::string m = " * " + Messages.substr(p, q - p);
                m.resize(78, ' ');
                t += m + "*\n";
                p = q == std::string::npos ? Messages.size() : q + 1;
            }
            t += " ******************************************************************************\n";
        }
        t += "\n TOTAL JOB TIME:             0.02 SECONDS\n\n";
        if (Done) t += " == MOPAC DONE ==\n";
        return t;
    }
};

}  // namespace vxtest
