// The three placements of the probe atom: on the surface expanded about its
// centroid, along one vertex's expansion direction, and along a line.
#include <gtest/gtest.h>

#include "nbo/ProbePositions.h"

using namespace vx;

namespace {

// Checks the probe points from three generators against coordinates worked out beforehand, axis by
// axis within an absolute tolerance. The surface cases pass the result of VertexCentroid straight
// into ExpandedSurfacePoints, so a wrong centroid fails them too. The direction and line cases
// also pin the number of points, and a count for which the result is empty.
void ProbePositionsExpect(const ProbePoint& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p[0], x, tol);
    EXPECT_NEAR(p[1], y, tol);
    EXPECT_NEAR(p[2], z, tol);
}

}  // namespace

TEST(ProbePositions, ExpandedSurfaceScalesAboutTheCentroid) {
    struct Case {
        const char* what;
        std::vector<double> x, y, z;
        double ratio;
        std::vector<ProbePoint> expect;
    };
    // Each point is centroid + ratio * (vertex - centroid): about (10, 0, 0) the vertex at 12 goes
    // to 10 + 1.6 * 2 = 13.2 and the one at 8 to 6.8.
    const Case cases[] = {
        {"one vertex stays put", {3}, {-1}, {2}, 1.6, {{3, -1, 2}}},
        {"ratio 1 off the origin lands on the vertices", {5, 7, 6}, {1, 1, 4}, {-2, 0, 1}, 1.0,
         {{5, 1, -2}, {7, 1, 0}, {6, 4, 1}}},
        {"ratio 1.6 about (10, 0, 0)", {12, 8}, {0, 0}, {0, 0}, 1.6, {{13.2, 0, 0}, {6.8, 0, 0}}},
        {"a negative ratio mirrors through the centroid", {1, 3}, {0, 0}, {0, 0}, -1.0, {{3, 0, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = int(c.x.size());
        const ProbePoint centroid = VertexCentroid(c.x, c.y, c.z, n);
        const std::vector<ProbePoint> got = ExpandedSurfacePoints(c.x, c.y, c.z, n, centroid, c.ratio);
        ASSERT_EQ(got.size(), c.expect.size());
        for (size_t i = 0; i < got.size(); ++i) ProbePositionsExpect(got[i], c.expect[i][0], c.expect[i][1], c.expect[i][2]);
    }
}

TEST(ProbePositions, ExpansionDirectionRunsFromMinToOnePlusMaxTimesTheVertex) {
    const std::vector<ProbePoint> p = ExpansionDirectionPoints({0, 0, 2}, 1.0, 2.5, 10);
    ASSERT_EQ(p.size(), 10u);
    ProbePositionsExpect(p[0], 0, 0, 2.0);
    // The ratio goes from 1 to 1 + 2.5 = 3.5 in 9 steps of 0.27778, so z is 2 * 1.27778 here and 2
    // * 3.5 = 7 at the end. The expected value is rounded, hence the wider tolerance.
    ProbePositionsExpect(p[1], 0, 0, 2.5556, 1e-4);
    ProbePositionsExpect(p[9], 0, 0, 7.0);
    // A minimum ratio below 1 starts inside the surface, on the same ray.
    const std::vector<ProbePoint> q = ExpansionDirectionPoints({1, 2, 0}, 0.5, 1.0, 3);
    ProbePositionsExpect(q[0], 0.5, 1, 0);
    ProbePositionsExpect(q[2], 2, 4, 0);
    EXPECT_TRUE(ExpansionDirectionPoints({1, 0, 0}, 1, 2, 1).empty());
}

TEST(ProbePositions, LineIncludesBothEnds) {
    const std::vector<ProbePoint> p = LinePoints({0, 0, 2}, {0, 0, 4}, 10);
    ASSERT_EQ(p.size(), 10u);
    ProbePositionsExpect(p[0], 0, 0, 2);
    // Ten points with both ends included make nine steps of 2 / 9.
    ProbePositionsExpect(p[1], 0, 0, 2.2222, 1e-4);
    ProbePositionsExpect(p[9], 0, 0, 4);
    const std::vector<ProbePoint> two = LinePoints({1, -1, 0}, {-3, 1, 2}, 2);
    ASSERT_EQ(two.size(), 2u);
    ProbePositionsExpect(two[1], -3, 1, 2);
    EXPECT_TRUE(LinePoints({0, 0, 0}, {1, 1, 1}, 0).empty());
}
