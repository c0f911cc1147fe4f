/*
 * Converts raw probe values into scaled values and colours, without touching the session. Gaussian
 * results go through ScaleToTen and then RampColor. NEDA results are scaled by Normalize_VV1,
 * which treats the two signs separately, and NedaLevel then turns a scaled value into a level
 * number. The limits of each scaling step fit the ranges of the step after it, so they have to be
 * changed together.
 */
#include "nbo/ProbeResultScaling.h"

#include <algorithm>
#include <cmath>

#include "common/Text.h"

namespace vx {

std::vector<double> ScaleToTen(const std::vector<double>& v, bool lowerAtSmallest) {
    // These zeros are also the answer when the span is not positive, as for equal values scaled
    // from their smallest, and no division by 0 takes place.
    std::vector<double> z(v.size(), 0.0);
    if (v.empty()) return z;
    // The values 2, 4 and 8 scale to 2.5, 5 and 10 when the lower end is 0, but to 0, 3.33 and 10
    // when it is the smallest value.
    double max = v[0], min = lowerAtSmallest ? v[0] : 0.0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i] > max) max = v[i];
        else if (v[i] < min) min = v[i];
    }
    const double span = max - min;
    if (span > 0)
        // The share of the span first: the largest value lands on 10 exactly
        // (multiplying first can round it past 10, off the ramp).
        for (size_t i = 0; i < v.size(); ++i) z[i] = (v[i] - min) / span * 10;
    return z;
}

const std::array<std::array<int, 3>, 11>& RampLegend() {
    // Entry 0 is the white of zero and entry b + 1 is the swatch of band b in RampColor, so a
    // change to one table needs the same change in the other.
    static const std::array<std::array<int, 3>, 11> legend = {{{255, 255, 255},
                                                               {0, 38, 224},
                                                               {145, 145, 230},
                                                               {0, 105, 92},
                                                               {145, 230, 145},
                                                               {0, 255, 0},
                                                               {255, 255, 0},
                                                               {255, 168, 0},
                                                               {255, 102, 0},
                                                               {242, 61, 0},
                                                               {255, 0, 255}}};
    return legend;
}

RGBA RampColor(double z) {
    // Bands 0-1 .. 6-7 and 9-10 as the dots have always been drawn; 7-8 and
    // 8-9 take their legend colours.
    static const std::array<RGBA, 10> bands = {{{0.0f, 0.15f, 0.88f, 1.0f},
                                                {0.57f, 0.57f, 0.9f, 1.0f},
                                                {0.0f, 0.41f, 0.36f, 1.0f},
                                                {0.57f, 0.9f, 0.57f, 1.0f},
                                                {0.0f, 1.0f, 0.0f, 1.0f},
                                                {1.0f, 1.0f, 0.0f, 1.0f},
                                                {1.0f, 0.66f, 0.0f, 1.0f},
                                                {1.0f, 102.0f / 255.0f, 0.0f, 1.0f},
                                                {242.0f / 255.0f, 61.0f / 255.0f, 0.0f, 1.0f},
                                                {1.0f, 0.0f, 1.0f, 1.0f}}};
    // Written as a negated range because comparisons with NaN are false; NaN therefore ends up
    // white, like 0 and anything outside the ramp.
    if (!(z > 0 && z <= 10)) return {1.0f, 1.0f, 1.0f, 1.0f};
    // A value of 2.5 takes band 2. Exactly 10 would floor to index 10, past the table, so it is
    // held at 9.
    const int band = std::min(int(std::floor(z)), 9);
    return bands[size_t(band)];
}

NedaScale Normalize_VV1(const std::vector<double>& v, std::vector<double>& scaled) {
    NedaScale sc;
    bool anyPositive = false, anyNegative = false;
    for (double x : v) {
        if (x > 0) {
            // The first value of a sign seeds both ends. Compared with the initial 0 instead, no
            // positive value could ever become pmin.
            if (!anyPositive || x > sc.pmax) sc.pmax = x;
            if (!anyPositive || x < sc.pmin) sc.pmin = x;
            anyPositive = true;
        } else if (x < 0) {
            if (!anyNegative || x < sc.nmax) sc.nmax = x;
            if (!anyNegative || x > sc.nmin) sc.nmin = x;
            anyNegative = true;
        }
    }
    if (!anyPositive) sc.pmin = sc.pmax;
    if (!anyNegative) sc.nmin = sc.nmax;
    // A side with no values, or with one repeated value, has span 0, which the scaling below tests
    // before dividing.
    sc.pdd = sc.pmax - sc.pmin;
    sc.ndd = sc.nmin - sc.nmax;
    scaled.assign(v.size(), 0.0);
    for (size_t i = 0; i < v.size(); ++i) {
        const double x = v[i];
        // Positives 2, 4 and 6 become 0.01, 2.51 and 5.01; negatives -1, -3 and -5 become -0.01,
        // -2.51 and -5.01. The 0.01 keeps the value nearest 0 apart from a true 0, which has a
        // level of its own.
        if (x > 0) scaled[i] = sc.pdd > 0 ? (x - sc.pmin) * 5 / sc.pdd + 0.01 : 0.01;
        else if (x < 0) scaled[i] = sc.ndd > 0 ? -0.01 - (sc.nmin - x) * 5 / sc.ndd : -0.01;
    }
    return sc;
}

// Normalize_VV1 leaves the ends of a side without values at 0, so such marks come out blank.
std::string NedaLegendMark(double v) { return v == 0 ? std::string() : FloatToStr(v); }

int NedaLevel(double z, bool united) {
    // Tested first because NedaSummary leaves the components of a united probe at 0, which would
    // otherwise give level 6.
    if (united) return 12;
    // The outer levels run on to -6 and 6 because the scaled values reach -5.01 and 5.01; a limit
    // of 5 would leave the extremes without a level.
    if (z >= -6 && z < -4) return 1;
    if (z >= -4 && z < -3) return 2;
    if (z >= -3 && z < -2) return 3;
    if (z >= -2 && z < -1) return 4;
    if (z >= -1 && z < 0) return 5;
    if (z == 0) return 6;
    if (z > 0 && z < 1) return 7;
    if (z >= 1 && z < 2) return 8;
    if (z >= 2 && z < 3) return 9;
    // Exactly 4 stays in this level, just as exactly -4 stays in level 2.
    if (z >= 3 && z <= 4) return 10;
    if (z > 4 && z <= 6) return 11;
    // Reached by values beyond -6 or 6 and by NaN.
    return 0;
}

const std::array<const char*, 12>& NedaLevelTitles() {
    // The title of a level is at index level - 1, so level 0 has no entry and must be ruled out
    // before indexing.
    static const std::array<const char*, 12> titles = {
        "Level -5 to -4", "Level -4 to -3", "Level -3 to -2",            "Level -2 to -1",
        "Level -1 to 0",  "Level exact 0 or no value", "Level 0 to 1",  "Level 1 to 2",
        "Level 2 to 3",   "Level 3 to 4",   "Level 4 to 5",              "United Probe"};
    return titles;
}

const std::array<std::array<int, 3>, 12>& NedaLevelDefaults() {
    // Same order as the titles: index 5, white, is the exact 0 and index 11, black, is the united
    // probe.
    static const std::array<std::array<int, 3>, 12> colors = {{{0, 0, 255},
                                                               {75, 180, 255},
                                                               {130, 255, 255},
                                                               {135, 200, 0},
                                                               {200, 255, 80},
                                                               {255, 255, 255},
                                                               {255, 255, 0},
                                                               {255, 215, 0},
                                                               {255, 140, 0},
                                                               {255, 0, 0},
                                                               {255, 0, 255},
                                                               {0, 0, 0}}};
    return colors;
}

// Red 255, green 140, blue 0 is packed as 36095 and unpacks to about 1.0, 0.549 and 0.0.
RGBA ProbeColorRGBA(int c) {
    return {float(ProbeRed(c)) / 255.0f, float(ProbeGreen(c)) / 255.0f, float(ProbeBlue(c)) / 255.0f, 1.0f};
}

}  // namespace vx
