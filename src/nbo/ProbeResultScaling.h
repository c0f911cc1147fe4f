#pragma once
// How probe values become colours: the 0..10 scale and ten-band ramp of the
// Gaussian results, and the two-sided scale (each sign on its own 0..5) and
// twelve levels of the NEDA results.
#include <array>
#include <string>
#include <vector>

#include "model/Molecule.h"

namespace vx {

// Values scaled to 0..10 between their smallest (lowerAtSmallest) or 0 and
// their largest; all 0 when that span is not positive.
std::vector<double> ScaleToTen(const std::vector<double>& v, bool lowerAtSmallest);

// The ramp colour of a 0..10 value: white at exactly 0 (and for no number),
// then one colour per unit band, magenta for 9..10.
RGBA RampColor(double z);

// The eleven legend swatches of the ramp, 0-255: white at "0", then the bands.
const std::array<std::array<int, 3>, 11>& RampLegend();

// The scale of the last NEDA scaling.
struct NedaScale {
    double pmax = 0, pmin = 0, pdd = 0;  // largest and smallest positive value, their span
    double nmax = 0, nmin = 0, ndd = 0;  // most negative value, negative value nearest 0, their span
};

// Positive values to 0.01..5.01 and negative ones to -5.01..-0.01, each side
// on its own scale; 0 stays 0. A side whose values are all equal scales to
// 0.01 (or -0.01).
NedaScale Normalize_VV1(const std::vector<double>& v, std::vector<double>& scaled);

// A legend mark: the value in the general number format, empty for 0.
std::string NedaLegendMark(double v);

// The NEDA level (1..12) of a scaled value; 12 for a united probe whatever
// its value; 0 when no level takes it.
int NedaLevel(double z, bool united);

// The titles of the twelve levels, level 1 first.
const std::array<const char*, 12>& NedaLevelTitles();
// The default colours of the twelve levels, 0-255.
const std::array<std::array<int, 3>, 12>& NedaLevelDefaults();

// A colour as one number, red in bits 0-7, green 8-15, blue 16-23.
constexpr int ProbeColorOf(int r, int g, int b) { return (r & 255) | (g & 255) << 8 | (b & 255) << 16; }
constexpr int ProbeRed(int c) { return c & 255; }
constexpr int ProbeGreen(int c) { return (c >> 8) & 255; }
constexpr int ProbeBlue(int c) { return (c >> 16) & 255; }
// That colour with each component / 255 and alpha 1.
RGBA ProbeColorRGBA(int c);

}  // namespace vx
