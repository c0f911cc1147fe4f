// MINI $VEC punches of molecules with a heavy atom (and HeH+), loaded as the user loads
// them and drawn through the orbital viewer's "Calculate MO Lobe and Show":
// an orbital carried by one AO of the heavy atom gives its two lobes on either
// side of that atom along the AO's axis, an orbital of the hydrogen lies
// around the hydrogen (its column comes after all of the heavy atom's), and
// an element without a MINI basis gets one worksheet line and no lobes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "gamess/GamessOrbitals.h"
#include "orbitals/VecMOViewer.h"
#include "render/LobeSet.h"
#include "session/Session.h"

using namespace vx;

namespace {

struct HeavyFixture {
    vxtest::TempDir home;
    Session s{home.path()};
};

void HeavyLoadPunch(Session& s, const char* name) {
    s.Load.CurrentFileName = vxtest::TestData(name).string();
    LoadGamessPunch4MO(s);
}

struct Centroid {
    double c[3] = {0, 0, 0};
    double farthest = 0;  // from the atom
};

Centroid Around(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                const double at[3]) {
    Centroid r;
    for (size_t p = 0; p < x.size(); ++p) {
        const double d[3] = {x[p] - at[0], y[p] - at[1], z[p] - at[2]};
        for (int k = 0; k < 3; ++k) r.c[k] += d[k] / double(x.size());
        r.farthest = std::max(r.farthest, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
    return r;
}

}  // namespace

TEST(MINIHeavyLobes, OrbitalsOfTheHeavyAtomAndOfHydrogenLieWhereTheirColumnsSay) {
    struct Case {
        const char* file;
        int orbital;  // position of the orbital bar
        int atom;     // the atom the lobes surround
        int axis;     // 0-2: a p AO's axis, plus lobe on its + side; -1: the positive lobe centred on the atom
        double reach; // Angstrom from the atom
    } cases[] = {
        {"vec_mini_csh.dat", 1, 0, 0, 4.0},   // Cs 5px
        {"vec_mini_csh.dat", 2, 1, -1, 2.0},  // H 1s, the column after caesium's thirty
        {"vec_mini_pbh4.dat", 1, 0, 2, 4.0},  // Pb 6pz, the last of lead's forty-nine
        {"vec_mini_lah3.dat", 1, 0, 2, 4.0},  // La 5pz, whose 5s and 5p come before its 4f
        {"vec_mini_heh.dat", 1, 0, -1, 2.0},  // He 1s of HeH+, helium's six-decimal row
    };
    for (const Case& c : cases) {
        HeavyFixture f;
        HeavyLoadPunch(f.s, c.file);
        ASSERT_TRUE(f.s.Menu.Enabled("MolecularOrbitalViewer1")) << c.file << "\n" << f.s.log.Text();
        EXPECT_EQ(f.s.Orbitals.MOBasisName, "MINI");
        VecMOViewerForm& v = OpenVecMOViewer(f.s);
        v.MoveScrollBar1(f.s, c.orbital);
        ASSERT_EQ(v.Edit1, std::to_string(c.orbital));
        const size_t mark = f.s.log.Count();
        v.Button1Click(f.s);
        const std::string what = std::string(c.file) + " #" + std::to_string(c.orbital);
        ASSERT_TRUE(f.s.Scene.ShowMOLobes) << what << "\n" << f.s.log.Text();
        for (const std::string& line : f.s.log.Since(mark)) EXPECT_EQ(line.find("Orbital grid:"), std::string::npos) << line;

        const Molecule& m = f.s.Mol;
        const double at[3] = {m.AtomX[size_t(c.atom)], m.AtomY[size_t(c.atom)], m.AtomZ[size_t(c.atom)]};
        const LobeSet& l = f.s.Scene.Lobes;
        ASSERT_GT(l.PlusPoints(), 50u) << what;
        const Centroid plus = Around(l.LobePlusX, l.LobePlusY, l.LobePlusZ, at);
        EXPECT_LT(plus.farthest, c.reach) << what;
        if (c.axis < 0) {
            for (int k = 0; k < 3; ++k) EXPECT_LT(std::abs(plus.c[k]), 0.1) << what << " axis " << k;
            continue;
        }
        ASSERT_GT(l.MinusPoints(), 50u) << what;
        const Centroid minus = Around(l.LobeMinusX, l.LobeMinusY, l.LobeMinusZ, at);
        EXPECT_LT(minus.farthest, c.reach) << what;
        for (int k = 0; k < 3; ++k) {
            if (k == c.axis) {
                EXPECT_GT(plus.c[k], 0.5) << what;
                EXPECT_LT(minus.c[k], -0.5) << what;
            } else {
                EXPECT_LT(std::abs(plus.c[k]), 0.2) << what << " axis " << k;
                EXPECT_LT(std::abs(minus.c[k]), 0.2) << what << " axis " << k;
            }
        }
    }
}

TEST(MINIHeavyLobes, ElementWithoutMINIBasisGetsOneLineAndNoLobes) {
    HeavyFixture f;
    HeavyLoadPunch(f.s, "vec_mini_uh.dat");
    ASSERT_TRUE(f.s.Menu.Enabled("MolecularOrbitalViewer1")) << f.s.log.Text();
    SceneState& sc = f.s.Scene;
    sc.Lobes.ReplacePlusPoints({1}, {2}, {3});
    VecMOViewerForm& v = OpenVecMOViewer(f.s);
    const size_t mark = f.s.log.Count();
    v.Button1Click(f.s);
    EXPECT_EQ(f.s.log.Since(mark), std::vector<std::string>{"Orbital grid: no MINI basis for U."});
    EXPECT_FALSE(sc.ShowMOLobes);
    EXPECT_EQ(sc.Lobes.LobePlusX, std::vector<double>{1});
    EXPECT_EQ(sc.Lobes.MinusPoints(), 0u);
    EXPECT_TRUE(f.s.Orbitals.MOBoxGrid.Values.empty());
    EXPECT_TRUE(v.Button1Enabled);
}
