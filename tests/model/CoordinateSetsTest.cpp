// The preference rule: stationary point, then long format, then display; a
// side set counts only with its flag set and MaxAtmNum entries.
#include <gtest/gtest.h>

#include "model/CoordinateSets.h"
#include "model/Molecule.h"

using namespace vx;

TEST(CoordinateSets, PreferenceRuleTakesTheFirstUsableSet) {
    struct Case {
        bool stationary;
        size_t stationarySize;
        bool longValid;
        size_t longSize;
        CoordinateSet expected;
    };
    const Case cases[] = {
        {true, 2, true, 2, CoordinateSet::Stationary},
        {false, 2, true, 2, CoordinateSet::Long},
        {false, 2, false, 2, CoordinateSet::Display},
        {true, 1, true, 2, CoordinateSet::Long},     // a stationary set of another model
        {true, 3, false, 2, CoordinateSet::Display},  // too many entries counts as foreign too
        {false, 0, true, 0, CoordinateSet::Display},  // flag without entries
    };
    for (const Case& c : cases) {
        Molecule m;
        m.MaxAtmNum = 2;
        m.AtomX = {1, 2};
        m.AtomY = m.AtomZ = {0, 0};
        m.HasStationaryPoint = c.stationary;
        m.StationaryX.assign(c.stationarySize, 7.0);
        m.StationaryY = m.StationaryZ = m.StationaryX;
        m.LongCoordsValid = c.longValid;
        m.LongX.assign(c.longSize, 5.0);
        m.LongY = m.LongZ = m.LongX;
        const CoordinateArrays a = PreferredCoordinates(m);
        EXPECT_EQ(a.Set, c.expected);
        const double x0 = c.expected == CoordinateSet::Stationary ? 7.0 : c.expected == CoordinateSet::Long ? 5.0 : 1.0;
        EXPECT_EQ(a.x(0), x0);
    }
}
