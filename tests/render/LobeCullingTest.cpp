// Which lobe points and segments can change a pixel: small frames where
// model x and y are window pixels and nearer means larger z.
#include <gtest/gtest.h>

#include <numeric>

#include "render/LobeCulling.h"

using namespace vx;

namespace {

// A 16 x 16 viewport showing model x and y in [0, 16] as pixels, depth
// along z in [-10, 10] (glOrtho(0, 16, 0, 16, -10, 10)).
LobeRaster Frame() {
    LobeRaster r;
    // Listed column by column: x and y scale by 1/8 and shift by -1, so 0 to 16 becomes -1 to 1.
    // The negative z scale turns larger z into smaller depth: z = 1 gives -0.1, z = 0 gives 0, and
    // z = -20 gives 2, past the far limit of 1.
    r.Projection.m = {2.0 / 16, 0, 0, 0, 0, 2.0 / 16, 0, 0, 0, 0, -2.0 / 20, 0, -1, -1, 0, 1};
    r.Viewport = {0, 0, 16, 16};
    return r;
}

// The run indexes a two-element array unchecked, so it must be 0 or 1.
struct CullPoint {
    int run;
    float x, y, z;
};

// Splits the points by run and returns, for each run, the indices kept. An index counts within its
// own run: the third point of the first case below is index 1 of run 1.
std::vector<std::vector<uint32_t>> KeptPoints(const std::vector<CullPoint>& points, int size) {
    std::vector<float> runs[2];
    for (const CullPoint& p : points) runs[p.run].insert(runs[p.run].end(), {p.x, p.y, p.z});
    // The spans view the vectors' storage, so they are taken only once both runs are filled.
    const std::span<const float> spans[2] = {runs[0], runs[1]};
    std::vector<std::vector<uint32_t>> keep;
    LobeCullScratch scratch;
    KeepVisiblePoints(Frame(), spans, {}, size, keep, scratch, 1);
    return keep;
}

}  // namespace

TEST(LobeCulling, PointsHiddenOnlyWhereEveryPixelTheyMayCoverHoldsANearerOne) {
    using Runs = std::vector<std::vector<uint32_t>>;
    struct Case {
        const char* what;
        // The square's side in pixels. Size 2 at 6 spans 5 to 7 and covers whole pixels; at 5.5 it
        // spans 4.5 to 6.5, with its edges on pixel centres.
        int size;
        std::vector<CullPoint> points;
        Runs kept;
    } cases[] = {
        {"behind, in the same pixel, whichever lobe is drawn first", 1,
         {{0, 5.5f, 5.5f, 0}, {1, 5.5f, 5.5f, 1}, {1, 5.4f, 5.6f, -1}}, {{}, {0}}},
        {"equal depths both stay", 1, {{0, 5.5f, 5.5f, 0}, {1, 5.5f, 5.5f, 0}}, {{0}, {0}}},
        {"depths closer than the renderer can tell both stay", 1, {{0, 5.5f, 5.5f, 0}, {0, 5.5f, 5.5f, 1e-6f}}, {{0, 1}, {}}},
        {"on a pixel edge it may fall on either side", 1, {{0, 5.5f, 5.5f, 1}, {0, 6.0f, 5.5f, 0}}, {{0, 1}, {}}},
        {"both pixels of an edge covered", 1,
         {{0, 5.5f, 5.5f, 1}, {0, 6.5f, 5.5f, 1}, {0, 6.0f, 5.5f, 0}}, {{0, 1}, {}}},
        {"a point across the viewport's edge stays", 1, {{0, 0.5f, 5.5f, 1}, {0, 0.01f, 5.5f, 0}}, {{0, 1}, {}}},
        {"size 2: the same square hidden", 2, {{0, 6, 6, 1}, {1, 6, 6, 0}}, {{0}, {}}},
        {"size 2: one pixel to the side shows", 2, {{0, 6, 6, 1}, {1, 7, 6, 0}}, {{0}, {0}}},
        {"size 2: centred on a pixel its square's edges are ties", 2, {{0, 5.5f, 5.5f, 1}, {1, 5.5f, 5.5f, 0}},
         {{0}, {0}}},
        {"size 2: covered by four nearer squares", 2,
         {{0, 5, 5, 1}, {0, 7, 5, 1}, {0, 5, 7, 1}, {0, 7, 7, 1}, {1, 6, 6, 0}}, {{0, 1, 2, 3}, {}}},
        {"outside the depth range it is the renderer's to clip", 1, {{0, 5.5f, 5.5f, 1}, {0, 5.5f, 5.5f, -20}}, {{0, 1}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeptPoints(c.points, c.size), c.kept) << c.what;
}

TEST(LobeCulling, PointsWalkedInAnotherOrderAreKeptByTheirOwnIndex) {
    // Run 0 listed in reverse: its point 2 lies behind its point 0.
    const std::vector<float> listed = {7.5f, 7.5f, 0, 2.5f, 2.5f, 0, 7.5f, 7.5f, 1};
    // Entry k names the point stored at position k, so the last one listed, with z = 1, is point
    // 0.
    const std::vector<uint32_t> order = {2, 1, 0};
    const std::span<const float> runs[1] = {listed};
    const std::span<const uint32_t> orders[1] = {order};
    std::vector<std::vector<uint32_t>> keep;
    LobeCullScratch scratch;
    KeepVisiblePoints(Frame(), runs, orders, 1, keep, scratch, 1);
    // Stored positions would give 1 and 2 here; the result holds point numbers, ascending although
    // point 1 is walked before point 0.
    EXPECT_EQ(keep, (std::vector<std::vector<uint32_t>>{{0, 1}}));

    std::vector<uint32_t> spatial;
    SpatialOrder(listed, spatial);
    // Sorting checks that each index occurs exactly once without fixing the order chosen.
    std::vector<uint32_t> sorted = spatial;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<uint32_t>{0, 1, 2}));
}
