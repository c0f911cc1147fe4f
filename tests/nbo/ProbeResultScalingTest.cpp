// The scales and colour rules of the probe results: the 0..10 ramp of the
// Gaussian readings and the two-sided twelve-level scale of the NEDA reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "nbo/ProbeResultScaling.h"

using namespace vx;

namespace {

const RGBA kProbeWhite{1, 1, 1, 1}, kProbeMagenta{1, 0, 1, 1};

}  // namespace

TEST(ProbeResultRamp, ScaledValuesAndTheirColours) {
    // All values equal: every scaled value 0, every vertex white.
    for (double z : ScaleToTen({3.5, 3.5, 3.5}, true)) EXPECT_EQ(RampColor(z), kProbeWhite);

    // Steric (lower end at the smallest): the smallest white, the largest magenta.
    const std::vector<double> steric = ScaleToTen({-2.0, 3.0, 8.0, 0.5}, true);
    EXPECT_EQ(steric, (std::vector<double>{0.0, 5.0, 10.0, 2.5}));
    EXPECT_EQ(RampColor(steric[0]), kProbeWhite);
    EXPECT_EQ(RampColor(steric[2]), kProbeMagenta);

    // Donor-acceptor (lower end at 0): a sum of 0 white, the largest magenta.
    const std::vector<double> da = ScaleToTen({4.0, 0.0, 16.0}, false);
    EXPECT_EQ(da, (std::vector<double>{2.5, 0.0, 10.0}));
    EXPECT_EQ(RampColor(da[1]), kProbeWhite);
    EXPECT_EQ(RampColor(da[2]), kProbeMagenta);

    struct Band {
        double z;
        RGBA color;
    };
    const Band bands[] = {{0.5, {0, 0.15f, 0.88f, 1}},
                          {1.0, {0.57f, 0.57f, 0.9f, 1}},
                          {6.99, {1, 0.66f, 0, 1}},
                          {7.0, {1, 102 / 255.0f, 0, 1}},
                          {8.5, {242 / 255.0f, 61 / 255.0f, 0, 1}},
                          {10.0, kProbeMagenta},
                          {10.5, kProbeWhite},
                          {-1.0, kProbeWhite},
                          {std::nan(""), kProbeWhite}};
    for (const Band& b : bands) EXPECT_EQ(RampColor(b.z), b.color) << b.z;
    // The dots of the bands 7-8 and 8-9 match their legend swatches.
    for (int band : {7, 8})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(int(std::lround(RampColor(band + 0.5)[size_t(c)] * 255)), RampLegend()[size_t(band + 1)][size_t(c)]);
}

TEST(ProbeResultRamp, TheLargestValueLandsOnTheTopBand) {
    // Ranges of two-decimal values whose top, scaled by multiplying first,
    // rounds past 10 and falls off the ramp.
    struct Range {
        std::vector<double> values;
        bool lowerAtSmallest;  // steric; donor-acceptor from 0
    };
    const Range ranges[] = {{{-5.0, -4.1, -3.38}, true}, {{-4.99, -3.05}, true}, {{-4.99, -3.12, -4.0}, true},
                            {{0.2, 0.49}, false},        {{0.0, 1.62, 0.8}, false}};
    for (const Range& r : ranges) {
        const std::vector<double> z = ScaleToTen(r.values, r.lowerAtSmallest);
        const size_t top = size_t(std::max_element(r.values.begin(), r.values.end()) - r.values.begin());
        EXPECT_EQ(z[top], 10.0) << r.values[top];
        EXPECT_EQ(RampColor(z[top]), kProbeMagenta) << r.values[top];
        for (double x : z) EXPECT_TRUE(x >= 0 && x <= 10) << x;
    }
}

TEST(ProbeResultNedaScale, EachSignOnItsOwnScale) {
    std::vector<double> z;
    NedaScale sc = Normalize_VV1({2.0, 4.0, 6.0, 0.0}, z);
    EXPECT_DOUBLE_EQ(z[0], 0.01);
    EXPECT_DOUBLE_EQ(z[1], 2.51);
    EXPECT_DOUBLE_EQ(z[2], 5.01);
    EXPECT_EQ(z[3], 0.0);
    EXPECT_EQ(NedaLevel(z[0], false), 7);
    EXPECT_EQ(NedaLevel(z[2], false), 11);
    EXPECT_EQ(NedaLevel(z[3], false), 6);
    EXPECT_EQ(NedaLegendMark(sc.nmax), "");
    EXPECT_EQ(NedaLegendMark(sc.pmax), "6");

    sc = Normalize_VV1({-10.0, -2.0, -6.0, 1.5}, z);
    EXPECT_DOUBLE_EQ(z[0], -5.01);
    EXPECT_DOUBLE_EQ(z[1], -0.01);
    EXPECT_DOUBLE_EQ(z[2], -2.51);
    EXPECT_DOUBLE_EQ(z[3], 0.01);
    EXPECT_EQ(NedaLevel(z[0], false), 1);
    EXPECT_EQ(NedaLevel(z[1], false), 5);
    EXPECT_EQ(NedaLevel(z[2], false), 3);
    EXPECT_EQ(NedaLegendMark(sc.nmax), "-10");

    // A side whose values are all equal.
    Normalize_VV1({3.0, 3.0, -2.0, -2.0}, z);
    EXPECT_EQ(z, (std::vector<double>{0.01, 0.01, -0.01, -0.01}));
    EXPECT_EQ(NedaLevel(z[0], false), 7);
    EXPECT_EQ(NedaLevel(z[2], false), 5);

    struct Case {
        double z;
        int level;
    };
    for (const Case c : {Case{4.0, 10}, Case{4.0001, 11}, Case{3.0, 10}, Case{-4.0, 2}, Case{-4.0001, 1},
                         Case{-1.0, 5}, Case{1.0, 8}})
        EXPECT_EQ(NedaLevel(c.z, false), c.level) << c.z;
    for (double v : {-5.01, 0.0, 5.01}) EXPECT_EQ(NedaLevel(v, true), 12);
}
