// The grid box around the molecule and the hand-over of a density to the
// cube grid.
#include <gtest/gtest.h>

#include "model/Molecule.h"
#include "orbitals/GridBox.h"
#include "orbitals/OrbitalState.h"

using namespace vx;

namespace {

// Fills the four parallel arrays in step and sets MaxAtmNum to their length; an empty list gives a
// molecule without atoms, which the dummy-atom test uses.
Molecule BoxMol(std::vector<std::tuple<std::string, double, double, double>> atoms) {
    Molecule m;
    for (const auto& [el, x, y, z] : atoms) {
        m.AtomElement.push_back(el);
        m.AtomX.push_back(x);
        m.AtomY.push_back(y);
        m.AtomZ.push_back(z);
    }
    m.MaxAtmNum = int(atoms.size());
    return m;
}

}  // namespace

// The box reaches the grid limit of 2 Angstrom to both sides of the atom: 16 steps of 0.125 each
// way plus the atom's own point give 33 points per axis, with the atom at index 16. These numbers
// are exact in binary, so plain equality will do.
TEST(GridBox, OneAtomAtTheOrigin) {
    const GridParams p = MakeGridParams(2, 8);
    EXPECT_EQ(p.GridPointsPerAxis, 16);
    EXPECT_EQ(p.GridStep, 0.125);
    GridBox b;
    ASSERT_TRUE(LayGridBox(b, BoxMol({{"C", 0, 0, 0}}), p));
    for (auto [lo, hi, n, i] : {std::tuple{b.GridBoxMinX, b.GridBoxMaxX, b.GridBoxNX, b.GridAtomIX[0]},
                                std::tuple{b.GridBoxMinY, b.GridBoxMaxY, b.GridBoxNY, b.GridAtomIY[0]},
                                std::tuple{b.GridBoxMinZ, b.GridBoxMaxZ, b.GridBoxNZ, b.GridAtomIZ[0]}}) {
        EXPECT_EQ(lo, -2.0);
        EXPECT_EQ(hi, 2.0);
        EXPECT_EQ(n, 33);
        EXPECT_EQ(i, 16);
    }
}

TEST(GridBox, SnappingRoundsHalvesToEven) {
    GridBox b;
    // In steps of 0.125 these are half counts: 0.0625 is 0.5 and goes to 0, 0.1875 is 1.5 and goes
    // to 2 steps, 0.25, and -0.1875 goes to -2 steps. Rounding halves away from zero would put
    // 0.0625 at 0.125 instead.
    SnapAtomCoordsToGrid(b, BoxMol({{"C", 0.0625, 0.1875, -0.0625}, {"H", 0.375, -0.1875, 1.0}}), MakeGridParams(2, 8));
    EXPECT_EQ(b.GridAtomX, (std::vector<double>{0.0, 0.375}));
    EXPECT_EQ(b.GridAtomY, (std::vector<double>{0.25, -0.25}));
    EXPECT_EQ(b.GridAtomZ, (std::vector<double>{0.0, 1.0}));
}

TEST(GridBox, DummyAtomsMoveNoFace) {
    const GridParams p = MakeGridParams(2, 8);
    GridBox b;
    ASSERT_TRUE(LayGridBox(b, BoxMol({{"Du", 0, 0, 0}, {"C", 5, 6, 7}, {"Du", 0, 0, 0}, {"H", 6, 6, 7}}), p));
    EXPECT_EQ(b.GridBoxMinX, 3.0);
    EXPECT_EQ(b.GridBoxMaxX, 8.0);
    EXPECT_EQ(b.GridBoxMinY, 4.0);
    EXPECT_EQ(b.GridBoxMinZ, 5.0);
    // (0 - 3) / 0.125: an index counts from the corner laid by the real atoms, so a dummy outside
    // the box gets one below zero.
    EXPECT_EQ(b.GridAtomIX[0], -24) << "a dummy atom still gets its indices";
    // The last index on x is (8 - 3) / 0.125 = 40, and H, the real atom farthest out, stands 16
    // steps before it.
    EXPECT_EQ(b.GridAtomIX[3], 40 - 16);
    GridBox none;
    EXPECT_FALSE(LayGridBox(none, BoxMol({{"Du", 0, 0, 0}}), p));
    EXPECT_FALSE(LayGridBox(none, BoxMol({}), p));
}

TEST(GridBox, RealAtomsSitMPointsFromTheFacesForEveryChoice) {
    const Molecule mol = BoxMol({{"Du", 0, 0, 0},
                              {"C", 1.2345, -0.7071, 3.14159},
                              {"N", -2.71828, 0.33333, -1.41421},
                              {"O", 0.0625, 4.1875, 0.5},
                              {"Cl", 7.77777, -3.03125, 2.2}});
    for (int limit = 2; limit <= 5; ++limit)
        for (int per = 2; per <= 16; per += 2) {
            const GridParams p = MakeGridParams(limit, per);
            GridBox b;
            ASSERT_TRUE(LayGridBox(b, mol, p));
            const int m = p.GridPointsPerAxis;
            for (auto [idx, n] : {std::pair{&b.GridAtomIX, b.GridBoxNX}, std::pair{&b.GridAtomIY, b.GridBoxNY},
                                  std::pair{&b.GridAtomIZ, b.GridBoxNZ}}) {
                // Both start outside the index range, so the first real atom replaces them; the
                // loop starts at 1 to pass over the dummy.
                int lo = n, hi = -1;
                for (size_t a = 1; a < idx->size(); ++a) {
                    lo = std::min(lo, (*idx)[a]);
                    hi = std::max(hi, (*idx)[a]);
                }
                EXPECT_EQ(lo, m) << limit << " " << per;
                EXPECT_EQ(hi, n - 1 - m) << limit << " " << per;
            }
            // The box points stand where the indices say.
            for (size_t a = 1; a < 5; ++a)
                EXPECT_NEAR(b.GridBoxMinX + b.GridAtomIX[a] * p.GridStep, b.GridAtomX[a], 1e-9) << limit << " " << per;
        }
}

TEST(GridBox, MOAndDensitySetUpsAndTheCubeHandOver) {
    const Molecule mol = BoxMol({{"O", 0, 0, 0}, {"H", 0.96, 0, 0}});
    OrbitalState o;
    o.Grid = MakeGridParams(2, 4);
    ASSERT_TRUE(SetupMOGridBox(o, mol));
    const GridBox mo = o.Box;
    EXPECT_EQ(o.MOBoxGrid.NX, 21) << "H snaps to 1.0";
    // H lies 4 steps of 0.25 from O and the margin is 8 steps: 4 + 2 * 8 + 1 = 21 points on x, 17
    // on y and z.
    EXPECT_EQ(o.MOBoxGrid.Values.size(), size_t(21 * 17 * 17));
    EXPECT_EQ(o.MOBoxGrid.OriginX, -2.0);
    ASSERT_TRUE(SetupElDensGridBox(o, mol));
    EXPECT_EQ(o.Box.GridAtomIX, mo.GridAtomIX);
    EXPECT_EQ(o.Box.GridBoxNZ, mo.GridBoxNZ);

    // An older cube of another shape, and its potential, must not survive.
    o.CubeNX = o.CubeNY = o.CubeNZ = 2;
    o.PotentialGrid.assign(8, 1.0);
    o.PotentialLoaded = true;
    for (size_t i = 0; i < o.DensityBoxGrid.Values.size(); ++i) o.DensityBoxGrid.Values[i] = double(i);
    for (bool uhf : {false, true}) {
        o.MOIsUHF = uhf;
        CopyElDensToCubeGrid(o);
        EXPECT_EQ(o.CubeNX, 21);
        EXPECT_EQ(o.CubeNY, 17);
        EXPECT_EQ(o.CubeNZ, 17);
        // The cube is in bohr, the box in Angstrom.
        EXPECT_NEAR(o.CubeOriginX, -2.0 / 0.529177249, 1e-12);
        EXPECT_NEAR(o.CubeStepZ, 0.25 / 0.529177249, 1e-12);
        ASSERT_EQ(o.CubeGrid.size(), o.DensityBoxGrid.Values.size());
        // The density values were set to their own indices, so entry 101 shows both the order and
        // the factor, which is one half for an unrestricted set. The second pass copies from the
        // box grid again, so nothing is halved twice.
        EXPECT_EQ(o.CubeGrid[101], uhf ? 50.5 : 101.0);
        EXPECT_TRUE(o.CubeDensityLoaded);
        EXPECT_TRUE(o.PotentialGrid.empty());
        EXPECT_FALSE(o.PotentialLoaded);
    }
}
