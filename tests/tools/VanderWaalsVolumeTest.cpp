// "Van der Waals Volume": spheres less the caps of bonded overlaps.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "io/SessionForLoads.h"
#include "tools/ToolsTestSupport.h"
#include "tools/VanderWaalsVolume.h"

using namespace vx;
using vxtest::TestAtom;

namespace {

const StringList kIsolatedNotice = {"********** There is an isolated atom. **********",
                                    "Since calculation of the intersecting caps",
                                    "is performed only for bonded atoms,",
                                    "total volume is overestimated in such a case.",
                                    std::string(50, '*'),
                                    " "};

// Returns only the lines of this call, since building the model may have logged some of its own.
StringList VolumeLines(Session& s) {
    const size_t mark = s.log.Count();
    CalcVanderWaalsVolume(s);
    return s.log.Since(mark);
}

double Volume(const StringList& lines) { return StrToFloat(lines.at(1).substr(24, 10)); }

}  // namespace

TEST(VanderWaalsVolume, OneCarbonAndTheIsolatedAtomNotice) {
    Session s;
    vxtest::BuildModel(s, {{"C", 1, 2, 3}}, {});
    // One sphere of radius 1.7: 4 * pi / 3 * 4.913 = 20.580. With no bond there is no cap to take
    // off, and the notice follows.
    StringList expected = {"", "Van der Waals Volume :  20.580    Ang**3", ""};
    expected.insert(expected.end(), kIsolatedNotice.begin(), kIsolatedNotice.end());
    EXPECT_EQ(VolumeLines(s), expected);
    // No model: 0.000 and nothing more.
    Session empty;
    EXPECT_EQ(VolumeLines(empty), (StringList{"", "Van der Waals Volume :  0.000     Ang**3", ""}));
}

TEST(VanderWaalsVolume, BondedPairs) {
    struct Case {
        const char* what;
        std::vector<TestAtom> atoms;
        double volume;
    };
    const double carbon = 4 * M_PI / 3 * 1.7 * 1.7 * 1.7;
    // For H2 the two spheres of radius 1.2 hold 14.476. Each cap is 1.2 - 0.37 = 0.83 high and
    // holds 1.998, which leaves 10.480. The carbons, 3.5 apart, are beyond 1.7 + 1.7 = 3.4 and
    // keep their whole spheres.
    const Case cases[] = {
        {"H2 at 0.74", {{"H", 0, 0, 0}, {"H", 0.74, 0, 0}}, 10.480},
        {"bonded beyond the radii", {{"C", 0, 0, 0}, {"C", 3.5, 0, 0}}, 2 * carbon},
    };
    for (const Case& c : cases) {
        Session s;
        vxtest::BuildModel(s, c.atoms, {{1, 2}});
        const StringList lines = VolumeLines(s);
        // Three lines mean that the isolated-atom notice stayed away, even for the bonded pair
        // that does not overlap.
        ASSERT_EQ(lines.size(), 3u) << c.what;
        EXPECT_NEAR(Volume(lines), c.volume, 0.0005) << c.what;
    }
    // The stationary-point set, when there is one, gives the distances.
    Session s;
    // The atoms stand 5 apart here, which would give the full 14.476; a result of 10.480 shows
    // that the stationary-point distance of 0.74 was used.
    vxtest::BuildModel(s, {{"H", 0, 0, 0}, {"H", 5, 0, 0}}, {{1, 2}});
    s.Mol.HasStationaryPoint = true;
    s.Mol.StationaryX = {0, 0.74};
    s.Mol.StationaryY = s.Mol.StationaryZ = {0, 0};
    EXPECT_EQ(VolumeLines(s)[1], "Van der Waals Volume :  10.480    Ang**3");
    // Two bonded atoms at one place: the pair is named and the volume is no number.
    Session same;
    vxtest::BuildModel(same, {{"H", 1, 1, 1}, {"H", 1, 1, 1}}, {{1, 2}});
    const StringList lines = VolumeLines(same);
    EXPECT_EQ(lines[0], "i : 0  k: 1");
    EXPECT_EQ(lines[1], "i : 1  k: 1");
}

TEST(VanderWaalsVolume, RadiusBySymbol) {
    Settings set;
    // No other symbol in the list expects 2.5, so that value marks the fallback. "CL" is matched
    // like "Cl", while "cl" falls back.
    set.vdw_X = 2.5;
    set.vdw_Cl = 1.75;
    const std::pair<const char*, double> cases[] = {{"H", 1.2},  {"Cl", 1.75}, {"CL", 1.75}, {"cl", 2.5}, {"Du", 2.5},
                                                    {"Fe", 2.5}, {"K", 2.75},  {"ZN", 1.39}, {"Xe", 2.16}};
    for (const auto& [symbol, radius] : cases) EXPECT_EQ(VanderWaalsRadius(set, symbol), radius) << symbol;
}

TEST(VanderWaalsVolume, LigandAgainstLensesIntegratedSliceBySlice) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::SaveSession t;
    const auto file = vxtest::SharedData("pdb/00T_ideal_het.pdb");
    t.Load(file);
    Molecule& m = t.s.Mol;
    ASSERT_EQ(m.BondCount, 22);
    // The loader takes the hydrogens "HN19", "HN33" and "HN3A", whose names
    // give no element, from the file's element column.
    int k = 0;
    // The k-th HETATM line is matched with the k-th atom, so the loader has to keep the file's
    // order. The element sits in columns 77 and 78, offset 76 here.
    for (const std::string& line : t.Read(file))
        if (line.starts_with("HETATM")) {
            const std::string column = Trim(line.substr(76, 2));
            EXPECT_EQ(m.AtomElement[size_t(k++)], column) << line;
        }
    // Shows that every atom was compared and none came from another kind of record.
    ASSERT_EQ(k, m.MaxAtmNum);
    const StringList lines = VolumeLines(t.s);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Van der Waals Volume :  153.351   Ang**3");
    // Spheres, less the lens of every bond: along the bond axis the two discs
    // are concentric, so a slice of the lens is the smaller disc.
    double v = 0;
    for (int i = 0; i < m.MaxAtmNum; ++i) v += 4 * M_PI / 3 * std::pow(VanderWaalsRadius(t.s.Set, m.AtomElement[size_t(i)]), 3);
    // Each bond's lens is taken off whole, so space shared by the lenses of two bonds is
    // subtracted twice. The sum is thus per bond, not the volume of the merged spheres.
    for (int b = 0; b < m.BondCount; ++b) {
        const size_t i = size_t(m.BondList[0][size_t(b)] - 1), j = size_t(m.BondList[1][size_t(b)] - 1);
        const double r1 = VanderWaalsRadius(t.s.Set, m.AtomElement[i]), r2 = VanderWaalsRadius(t.s.Set, m.AtomElement[j]);
        const double d = std::hypot(m.AtomX[i] - m.AtomX[j], m.AtomY[i] - m.AtomY[j], m.AtomZ[i] - m.AtomZ[j]);
        constexpr int kSlices = 20000;
        // The slices span only the first sphere, which is enough because the lens lies inside it.
        // For a radius of 1.7 each is 0.00017 thick.
        const double dz = 2 * r1 / kSlices;
        for (int slice = 0; slice < kSlices; ++slice) {
            const double z = -r1 + (slice + 0.5) * dz;
            // These are squared disc radii, with z measured from the first atom towards the
            // second. Where the slice misses the second sphere the value is negative and nothing
            // is subtracted. For H2 at z = 0.37 both are 1.44 - 0.1369 = 1.3031.
            const double area = std::min(r1 * r1 - z * z, r2 * r2 - (d - z) * (d - z));
            if (area > 0) v -= M_PI * area * dz;
        }
    }
    EXPECT_NEAR(Volume(lines), v, 0.2);
}
