// Lobes and mesh of one orbital of a cube set: the band tests, the point
// order and units, the mesh rule and its stencil against every pair, the
// slots and the message of a thin mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "CubeOrbitalTestGrid.h"
#include "orbitals/BenzeneCubePunch.h"
#include "TestSupport.h"
#include "common/Prompts.h"
#include "gamess/GamessCubeOrbitals.h"
#include "orbitals/CubeMOLobes.h"
#include "render/SceneState.h"
#include "session/Session.h"

using namespace vx;

namespace {

// NaN compares false with everything, which makes it a test of how the conditions are written: a
// negated comparison would let it through.
const double kLobeNaN = std::numeric_limits<double>::quiet_NaN();

// Everything one extraction reads and writes, with scripted prompts that collect the messages. Its
// members persist between runs, so a test can run it twice to see what the second run keeps.
struct LobeExtraction {
    OrbitalState o;
    SceneState scene;
    ScriptedPrompts prompts;
    std::string why;
    // Isovalue, thickness and criterion go in as typed text, so their parsing is under test too.
    // The column counts orbitals within the loaded set from 0.
    bool Run(const std::string& iso, const std::string& thick, int column, const std::string& crit, bool mesh) {
        return ExtractCubeMOGrid4IsoSurface(o, iso, thick, column, crit, mesh, scene, prompts, why);
    }
};

TEST(CubeMOLobesTest, BandsAreStrictAndSwapWithANegativeIsovalue) {
    struct Case {
        const char* iso;
        const char* thick;
        double value;
        int lobe;  // +1, -1, 0: neither
    } cases[] = {
        {"0.01", "0.003", 0.0115, +1},  {"0.01", "0.003", -0.0115, -1}, {"0.01", "0.003", 0.01, 0},
        {"0.01", "0.003", 0.01 + 0.003, 0},    {"0.01", "0.003", -0.01, 0},    {"0.01", "0.003", -(0.01 + 0.003), 0},
        {"0.01", "0.003", kLobeNaN, 0},     {"0.01", "0", 0.01, 0},         {"0.01", "-0.002", 0.009, 0},
        {"-0.01", "0.003", -0.0085, +1}, {"-0.01", "0.003", 0.0085, -1}, {"-0.01", "0.003", 0.0115, 0},
        // Overlapping bands: a node in both goes positive.
        {"-0.005", "0.02", 0.002, +1},  {"-0.005", "0.02", -0.007, -1},
    };
    for (const Case& c : cases) {
        LobeExtraction e;
        // Only the middle one of three nodes holds the tested value. Its neighbours are 0.5,
        // outside all the bands used here, so a count of 1 can come from that node alone.
        vxtest::SetCubeSet(e.o, 1, 1, 3, 1.0, {5}, {[&](int, int, int k) { return k == 1 ? c.value : 0.5; }});
        ASSERT_TRUE(e.Run(c.iso, c.thick, 0, "0.4", false)) << e.why;
        const LobeSet& l = e.scene.Lobes;
        SCOPED_TRACE(std::string(c.iso) + " " + c.thick + " " + std::to_string(c.value));
        EXPECT_EQ(l.PlusPoints(), c.lobe == +1 ? 1u : 0u);
        EXPECT_EQ(l.MinusPoints(), c.lobe == -1 ? 1u : 0u);
        // The lobes are switched on even when no node fell into a band.
        EXPECT_TRUE(e.scene.ShowMOLobes);
    }
}

TEST(CubeMOLobesTest, PointsComeInScanOrderInAngstrom) {
    LobeExtraction e;
    // The first orbital is zero everywhere and would give no points, so eight points prove that
    // column 1 was read. The trailing -1.0 is the origin on each axis.
    vxtest::SetCubeSet(e.o, 2, 2, 2, 0.5, {1, 2}, {[](int, int, int) { return 0.0; }, [](int, int, int) { return 0.02; }},
                       -1.0);
    // A different step along y makes a mix-up of the axes visible.
    e.o.CubeStepY = 0.25;
    ASSERT_TRUE(e.Run("0.01", "0.05", 1, "0.4", false));
    const LobeSet& l = e.scene.Lobes;
    ASSERT_EQ(l.PlusPoints(), 8u);
    // The first five nodes in scan order: z runs fastest, then y, then x. The fifth is the first
    // one that steps along x.
    const int nodes[5][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}};
    for (int p = 0; p < 5; ++p) {
        // Origin and steps are in bohr, the stored points in Angstrom.
        EXPECT_DOUBLE_EQ(l.LobePlusX[size_t(p)], (-1.0 + nodes[p][0] * 0.5) * 0.529177249);
        EXPECT_DOUBLE_EQ(l.LobePlusY[size_t(p)], (-1.0 + nodes[p][1] * 0.25) * 0.529177249);
        EXPECT_DOUBLE_EQ(l.LobePlusZ[size_t(p)], (-1.0 + nodes[p][2] * 0.5) * 0.529177249);
    }
}

// Every refusal has to come before the first change to the scene, so that a typing error leaves
// the picture as it was.
TEST(CubeMOLobesTest, TextsThatAreNotNumbersOrNoOrbitalChangeNothing) {
    LobeExtraction e;
    vxtest::SetCubeSet(e.o, 2, 2, 2, 0.5, {1}, {[](int, int, int) { return 0.02; }});
    // A single marker point that must still be there after each refused run.
    e.scene.Lobes.ReplacePlusPoints({1}, {2}, {3});
    const struct {
        const char *iso, *thick;
        int column;
        const char* crit;
        const char* why;
    } cases[] = {{"x", "0.003", 0, "0.4", "Isosurface Value \"x\" is not a number."},
                 {"0.01", "", 0, "0.4", "Surface Thickness \"\" is not a number."},
                 {"0.01", "0.05", -1, "0.4", "No orbital of the loaded cube set is chosen."},
                 {"0.01", "0.05", 1, "0.4", "No orbital of the loaded cube set is chosen."},
                 {"0.01", "0.05", 0, "0,4", "Mesh Criterion \"0,4\" is not a number."}};
    // With one orbital loaded, column 0 is the only valid choice, so -1 and 1 lie just outside on
    // either side. A decimal comma counts as no number.
    for (const auto& c : cases) {
        EXPECT_FALSE(e.Run(c.iso, c.thick, c.column, c.crit, true));
        EXPECT_EQ(e.why, c.why);
        EXPECT_EQ(e.scene.Lobes.PlusPoints(), 1u);
        EXPECT_FALSE(e.scene.ShowMOLobes || e.scene.ShowMesh);
    }
}

// A lobe of two points (x, y, z) apart on the nodes (0,0,0) and (1,0,0).
CubeLobe TwoPoints(double x, double y, double z) {
    // The node indices and the positions are set independently, so a case can place the points at
    // an exact distance while they stay neighbours on the grid.
    CubeLobe l;
    l.A = {0, 1};
    l.B = {0, 0};
    l.C = {0, 0};
    l.X = {0, x};
    l.Y = {0, y};
    l.Z = {0, z};
    return l;
}

// A pair is joined when its distance lies strictly between 0.17 Angstrom and the criterion,
// compared as squares. That is why 0.08 and 0.15, with 0.0064 + 0.0225 = 0.0289 = 0.17 squared,
// stay apart.
TEST(CubeMOLobesTest, MeshJoinsStrictlyBetweenTheShortestSegmentAndTheCriterion) {
    CubeColumn g;
    g.NX = 2;
    g.NY = g.NZ = 1;
    // Steps are held in bohr, so 0.3 Angstrom is divided by the conversion factor.
    g.StepX = g.StepY = g.StepZ = 0.3 / kBohrToAngstrom;
    g.Values.assign(2, 0);
    const struct {
        double x, y, z, crit;
        bool joined;
    } cases[] = {
        {0.08, 0.15, 0, 0.4, false},  // 0.0289 exactly
        {0.081, 0.15, 0, 0.4, true},  {0.4, 0, 0, 0.4, false},  // exactly the criterion
        {0.399, 0, 0, 0.4, true},     {0.3, 0, 0, -0.4, true},  // the criterion is squared
        {0.1, 0.1, 0, 0.17, false},   {0.3, 0, 0, kLobeNaN, false},
    };
    // Both methods must give the same answer. A criterion of -0.4 acts like 0.4, since 0.09 <
    // 0.16, while a NaN criterion joins nothing.
    for (const auto& c : cases) {
        const CubeLobe l = TwoPoints(c.x, c.y, c.z);
        const CubeMeshPairs expect = c.joined ? CubeMeshPairs{{0, 1}} : CubeMeshPairs{};
        EXPECT_EQ(CubeMeshAllPairs(l, c.crit), expect) << c.x << " " << c.crit;
        EXPECT_EQ(CubeMeshStencil(g, l, c.crit), expect) << c.x << " " << c.crit;
    }
}

// The search over neighbouring nodes has to return the same pairs in the same order as the slow
// loop over all pairs, which serves as the reference.
TEST(CubeMOLobesTest, StencilMeshEqualsEveryPairInOrderOnRandomGrids) {
    // A fixed seed, so that a failing trial can be repeated.
    std::mt19937 rng(72);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 24; ++trial) {
        CubeColumn g;
        g.NX = 6 + int(rng() % 12);
        g.NY = 6 + int(rng() % 12);
        g.NZ = 6 + int(rng() % 12);
        g.OriginX = 10 * u(rng);
        g.OriginY = 10 * u(rng);
        g.OriginZ = 10 * u(rng);
        // Steps of 0.15 to 0.35 bohr are about 0.08 to 0.19 Angstrom, so direct neighbours fall on
        // both sides of the 0.17 limit.
        g.StepX = 0.15 + 0.2 * std::fabs(u(rng));
        // Every third trial runs y backwards, as a cube header with a negative step would.
        g.StepY = (trial % 3 == 0 ? -1 : 1) * (0.15 + 0.2 * std::fabs(u(rng)));
        g.StepZ = 0.15 + 0.2 * std::fabs(u(rng));
        g.Values.resize(size_t(g.NX) * size_t(g.NY) * size_t(g.NZ));
        for (double& v : g.Values) v = u(rng);
        const double iso = 0.1 + 0.3 * std::fabs(u(rng)), thick = 0.4 * std::fabs(u(rng));
        // Criteria from 0.1 to 0.7 include some below 0.17, where both lists must be empty.
        const double crit = 0.1 + 0.6 * std::fabs(u(rng));
        CubeLobe plus, minus;
        ScanCubeLobes(g, iso, thick, plus, minus);
        for (const CubeLobe* l : {&plus, &minus}) {
            const CubeMeshPairs all = CubeMeshAllPairs(*l, crit);
            EXPECT_EQ(CubeMeshStencil(g, *l, crit), all) << "trial " << trial;
        }
    }
}

// Lines of `plus` and `minus` points 0.2 Angstrom apart along z (rows y = 0
// and 1): with the criterion 0.3 a line of n points has n - 1 segments.
void LobeLines(LobeExtraction& e, int plus, int minus) {
    // The longer line sets the size of the grid; the shorter row is filled up with zeros, which
    // lie in neither band.
    const int n = std::max(plus, minus);
    // The two rows are also 0.2 Angstrom apart but have opposite signs. They belong to different
    // lobes and are not joined to each other.
    vxtest::SetCubeSet(e.o, 1, 2, n, 0.2 / kBohrToAngstrom, {7}, {[=](int, int b, int c) {
                           return b == 0 ? (c < plus ? 0.02 : 0.0) : (c < minus ? -0.02 : 0.0);
                       }});
}

// The message needs both lobes below 100 segments: 99 and 150 give none, 99 and 99 do. With the
// criterion at 0.17 nothing lies strictly between the two limits, so even 200 points give no
// segment.
TEST(CubeMOLobesTest, ThinMeshMessageWhenBothLobesStayBelowAHundredSegments) {
    const struct {
        int plus, minus;
        const char* crit;
        int plusSegments, minusSegments;
        bool message;
    } cases[] = {{100, 151, "0.3", 99, 150, false}, {151, 100, "0.3", 150, 99, false},
                 {100, 100, "0.3", 99, 99, true},   {200, 200, "0.17", 0, 0, true}};
    for (const auto& c : cases) {
        LobeExtraction e;
        LobeLines(e, c.plus, c.minus);
        ASSERT_TRUE(e.Run("0.01", "0.02", 0, c.crit, true));
        EXPECT_EQ(e.scene.Lobes.MeshPlusCount, c.plusSegments);
        EXPECT_EQ(e.scene.Lobes.MeshMinusCount, c.minusSegments);
        // The mesh is switched on even when it is reported as too thin.
        EXPECT_TRUE(e.scene.ShowMesh);
        if (c.message) {
            ASSERT_EQ(e.prompts.messages.size(), 1u);
            EXPECT_EQ(e.prompts.messages[0],
                      "Mesh lines are NOT sufficient for mesh surface representation.\r\n"
                      "*** Increase Mesh Criterion value. ***");
        } else {
            EXPECT_TRUE(e.prompts.messages.empty());
        }
    }
}

// Two runs on the same scene show what the main lobes keep and what the window slot takes over.
TEST(CubeMOLobesTest, WithoutTheMeshTheLastMeshStaysAndTheSlotHasNone) {
    LobeExtraction e;
    LobeLines(e, 120, 130);
    // Windows count from 1 and slots from 0, so window 3 is slot 2.
    e.scene.MultiMOTargetWindow = 3;
    ASSERT_TRUE(e.Run("0.01", "0.02", 0, "0.3", true));
    const LobeSet& slot = e.scene.MultiMOLobes[2];
    EXPECT_EQ(slot.MeshPlusCount, 119);
    EXPECT_EQ(slot.MeshMinusCount, 129);
    EXPECT_EQ(slot.LobePlusZ, e.scene.Lobes.LobePlusZ);
    EXPECT_EQ(slot.LobeMinusY, e.scene.Lobes.LobeMinusY);
    EXPECT_EQ(slot.MeshPlusX[1], e.scene.Lobes.MeshPlusX[1]);
    EXPECT_EQ(slot.MeshMinusZ[0], e.scene.Lobes.MeshMinusZ[0]);
    // Only the targeted slot may be filled; the first, both neighbours and the last of those
    // checked stay empty.
    for (int n : {1, 2, 4, 20}) EXPECT_EQ(e.scene.MultiMOLobes[size_t(n - 1)].PlusPoints(), 0u);

    // Points only: the main mesh and ShowMesh are left alone; the slot
    // takes the new points and no mesh, never the earlier orbital's.
    e.scene.ShowMesh = false;
    LobeLines(e, 10, 10);
    ASSERT_TRUE(e.Run("0.01", "0.02", 0, "0.3", false));
    EXPECT_EQ(e.scene.Lobes.PlusPoints(), 10u);
    // The points are new, but the mesh count is still the 119 of the first run.
    EXPECT_EQ(e.scene.Lobes.MeshPlusCount, 119);
    EXPECT_EQ(e.scene.MultiMOLobes[2].LobePlusX, e.scene.Lobes.LobePlusX);
    EXPECT_EQ(e.scene.MultiMOLobes[2].LobeMinusZ, e.scene.Lobes.LobeMinusZ);
    EXPECT_EQ(e.scene.MultiMOLobes[2].MeshPlusCount, 0);
    EXPECT_EQ(e.scene.MultiMOLobes[2].MeshMinusCount, 0);
    EXPECT_FALSE(e.scene.ShowMesh);
    // Ten points per lobe would be far too few for a mesh, but the message belongs to building one
    // and must not appear here.
    EXPECT_TRUE(e.prompts.messages.empty());
}

}  // namespace

// ---- real values ------------------------------------------------------------------

namespace {

// Runs a real orbital from cube file to punch, reader and lobes, and checks the result against the
// values of the original file.
TEST(CubeMOLobesTest, BenzeneHomoThroughThePunchReader) {
    const auto path = vxtest::SharedData("cube/benzene-homo.cube");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    const std::vector<std::string> L = vxtest::SplitLines(vxtest::ReadAll(path));
    // The cube file's own values, z fastest, for the band check.
    std::vector<double> raw;
    // The first 19 lines are header: two titles, the origin line, three axes, twelve atoms and the
    // orbital line. Values are cut in fields of 13 characters.
    for (size_t k = 19; k < L.size(); ++k)
        for (size_t c = 0; c + 13 <= L[k].size(); c += 13) raw.push_back(std::stod(L[k].substr(c, 13)));
    ASSERT_EQ(raw.size(), 55u * 55u * 40u);

    vxtest::TempDir home;
    Session s{home.path()};
    vxtest::WriteText(home.path() / "benzene.pun", vxtest::PunchOfCube(L));
    s.Load.CurrentFileName = (home.path() / "benzene.pun").string();
    LoadGamessPunchCubeMO(s);
    // The number comes from the "Orbitals #" line that PunchOfCube writes.
    ASSERT_EQ(s.Orbitals.CubeMOIndex, std::vector<int>{21}) << s.log.Text();
    ASSERT_EQ(s.Orbitals.CubeNX, 55);

    // Point and segment counts for a thin and a thicker choice of band, fixed as reference
    // numbers. Any change to the band or mesh rule shows up here.
    const struct {
        const char *iso, *thick;
        size_t plus, minus;
        int plusSegments, minusSegments;
    } cases[] = {{"0.006", "0.003", 1684, 1673, 11969, 11919}, {"0.03", "0.012", 903, 897, 7006, 6837}};
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        std::string why;
        ASSERT_TRUE(ExtractCubeMOGrid4IsoSurface(s.Orbitals, c.iso, c.thick, 0, "0.4", true, s.Scene, prompts, why));
        const LobeSet& l = s.Scene.Lobes;
        EXPECT_EQ(l.PlusPoints(), c.plus);
        EXPECT_EQ(l.MinusPoints(), c.minus);
        EXPECT_EQ(l.MeshPlusCount, c.plusSegments);
        EXPECT_EQ(l.MeshMinusCount, c.minusSegments);
        EXPECT_TRUE(prompts.messages.empty());
        // Every point's value, found back from its position, lies in its band.
        const double iso = std::stod(c.iso), top = iso + std::stod(c.thick);
        const OrbitalState& o = s.Orbitals;
        // Undoes the conversion of a point: Angstrom to bohr, minus the origin, divided by the
        // step. Rounding is needed because the quotient is only close to a whole number, and
        // truncating could pick the node below.
        auto value = [&](double x, double y, double z) {
            const int a = int(std::lround((x / kBohrToAngstrom - o.CubeOriginX) / o.CubeStepX));
            const int b = int(std::lround((y / kBohrToAngstrom - o.CubeOriginY) / o.CubeStepY));
            const int cc = int(std::lround((z / kBohrToAngstrom - o.CubeOriginZ) / o.CubeStepZ));
            // z runs fastest with 40 nodes, then y with 55. Node (1, 2, 3) is (55 + 2) * 40 + 3 =
            // 2283.
            return raw[(size_t(a) * 55 + size_t(b)) * 40 + size_t(cc)];
        };
        for (size_t p = 0; p < l.PlusPoints(); ++p) {
            const double v = value(l.LobePlusX[p], l.LobePlusY[p], l.LobePlusZ[p]);
            ASSERT_TRUE(iso < v && v < top) << v;
        }
        // The negative lobe uses the mirrored band, again with both ends excluded.
        for (size_t p = 0; p < l.MinusPoints(); ++p) {
            const double v = value(l.LobeMinusX[p], l.LobeMinusY[p], l.LobeMinusZ[p]);
            ASSERT_TRUE(-top < v && v < -iso) << v;
        }
    }
}

}  // namespace
