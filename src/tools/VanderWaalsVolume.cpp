/*
 * Sums the cubes of the atoms' radii, takes off a cap term for each overlapping bonded pair, and
 * turns both sums into a volume written to the worksheet. CalcVanderWaalsVolume gets its radii
 * from VanderWaalsRadius, its positions from PreferredCoordinates and its bonds from the
 * connectivity records. The model is only read.
 */
#include "tools/VanderWaalsVolume.h"

#include <algorithm>
#include <cmath>

#include "model/Connectivity.h"
#include "model/CoordinateSets.h"
#include "session/Session.h"

namespace vx {

double VanderWaalsRadius(const Settings& set, std::string_view e) {
    struct Row {
        const char* Mixed;
        const char* Upper;
        double Settings::*Radius;
    };
    // The rows point to members instead of holding values, so this static table reads the radii of
    // whichever Settings each call passes.
    static const Row kRows[] = {
        {"H", "H", &Settings::vdw_H},     {"C", "C", &Settings::vdw_C},     {"N", "N", &Settings::vdw_N},
        {"O", "O", &Settings::vdw_O},     {"F", "F", &Settings::vdw_F},     {"P", "P", &Settings::vdw_P},
        {"S", "S", &Settings::vdw_S},     {"Si", "SI", &Settings::vdw_Si},  {"Sn", "SN", &Settings::vdw_Sn},
        {"Cl", "CL", &Settings::vdw_Cl},  {"Br", "BR", &Settings::vdw_Br},  {"I", "I", &Settings::vdw_I},
        {"Ag", "AG", &Settings::vdw_Ag},  {"Ar", "AR", &Settings::vdw_Ar},  {"As", "AS", &Settings::vdw_As},
        {"Au", "AU", &Settings::vdw_Au},  {"Cd", "CD", &Settings::vdw_Cd},  {"Cu", "CU", &Settings::vdw_Cu},
        {"Ga", "GA", &Settings::vdw_Ga},  {"He", "HE", &Settings::vdw_He},  {"Hg", "HG", &Settings::vdw_Hg},
        {"In", "IN", &Settings::vdw_In},  {"K", "K", &Settings::vdw_K},     {"Kr", "KR", &Settings::vdw_Kr},
        {"Li", "LI", &Settings::vdw_Li},  {"Mg", "MG", &Settings::vdw_Mg},  {"Na", "NA", &Settings::vdw_Na},
        {"Ne", "NE", &Settings::vdw_Ne},  {"Ni", "NI", &Settings::vdw_Ni},  {"Pb", "PB", &Settings::vdw_Pb},
        {"Pd", "PD", &Settings::vdw_Pd},  {"Pt", "PT", &Settings::vdw_Pt},  {"Se", "SE", &Settings::vdw_Se},
        {"Te", "TE", &Settings::vdw_Te},  {"Tl", "TL", &Settings::vdw_Tl},  {"U", "U", &Settings::vdw_U},
        {"Xe", "XE", &Settings::vdw_Xe},  {"Zn", "ZN", &Settings::vdw_Zn},
    };
    for (const Row& r : kRows)
        if (e == r.Mixed || e == r.Upper) return set.*r.Radius;
    return set.vdw_X;
}

void CalcVanderWaalsVolume(Session& s) {
    const Molecule& m = s.Mol;
    const CoordinateArrays xyz = PreferredCoordinates(m);
    // The smallest length bounds every index below, and a negative atom count becomes 0. With n =
    // 0 the volume is 0.000 and no isolated-atom notice follows.
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size(), xyz.X->size(),
                               xyz.Y->size(), xyz.Z->size()});
    std::vector<double> r(n);
    double spheres = 0;
    for (size_t i = 0; i < n; ++i) {
        r[i] = VanderWaalsRadius(s.Set, m.AtomElement[i]);
        spheres += r[i] * r[i] * r[i];
    }
    double caps = 0;
    bool isolated = false;
    for (size_t i = 0; i < n; ++i) {
        const int col = ConRecColumn(m, int(i) + 1);
        if (ConRecAt(m, 0, col) < 1) {
            isolated = true;
            continue;
        }
        for (size_t slot = 1; slot <= 8; ++slot) {
            const int k = ConRecAt(m, slot, col);
            // Slots hold atom numbers counted from 1; one that is below 1 or beyond n is passed
            // over without ending the scan.
            if (k < 1 || size_t(k) > n) continue;
            const size_t o = size_t(k - 1);
            const double dx = xyz.x(i) - xyz.x(o), dy = xyz.y(i) - xyz.y(o), dz = xyz.z(i) - xyz.z(o);
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            const double t = r[i], u = r[o];
            if (t + u > d) {
                // h is atom i's radius less the distance from its centre to the plane where the
                // spheres meet. For t = u = 1.7 and d = 1.5 that distance is 0.75, h is 0.95 and
                // the term is 3.745. This is atom i's cap alone; the partner's is added when its
                // own column lists i.
                const double h = t - (t * t + d * d - u * u) * 0.5 / d;
                caps += h * h * (3 * t - h);
                // Two bonded atoms at one place leave no cap height: name the pair.
                if (xyz.Set == CoordinateSet::Display && std::isnan(caps))
                    s.log.Add("i : " + IntToStr(int64_t(i)) + "  k: " + IntToStr(int64_t(slot)));
            }
        }
    }
    // The common factors 4 pi / 3 and pi / 3 are applied once here. Two atoms as in the example
    // above, listed at each other, give 41.159 - 7.844 = 33.315.
    const double volume = 12.566370614359172 / 3 * spheres - 3.141592653589793 / 3 * caps;
    s.log.Add("");
    s.log.Add("Van der Waals Volume :  " + Format("%-10.3f", {volume}) + "Ang**3");
    s.log.Add("");
    if (!isolated) return;
    s.log.Add("********** There is an isolated atom. **********");
    s.log.Add("Since calculation of the intersecting caps");
    s.log.Add("is performed only for bonded atoms,");
    s.log.Add("total volume is overestimated in such a case.");
    s.log.Add(std::string(50, '*'));
    s.log.Add(" ");
}

}  // namespace vx
