#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "edit/IsolatedAtoms.h"
#include "model/BondRule.h"
#include "ModelTestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

TEST(BondRule, CheckBondTable) {
    struct Case {
        const char *a, *b;
        bool expected;
    };
    for (const auto& c : {Case{"C", "S", true}, Case{"S", "C", true}, Case{"C", "C", false}, Case{"N", "O", false},
                          Case{"Na", "O", false}, Case{"C", "Ca", false}, Case{"H", "Fe", false},
                          Case{"Fe", "H", false}, Case{"Fe", "FE", true}, Case{"CL", "C", true},
                          Case{"X", "Du", false}, Case{"cl", "C", false}, Case{"BI", "O", true},
                          Case{"Ce", "O", false}})
        EXPECT_EQ(CheckBond(0, c.a, c.b), c.expected) << c.a << "-" << c.b;
}

TEST(BondRule, DistanceTableWithDefaults) {
    Settings set;
    struct Case {
        const char *a, *b;
        double d;
        bool expected;
    };
    for (const auto& c : {Case{"C", "C", 1.54, true}, Case{"C", "H", 1.09, true}, Case{"C", "H", 1.6, false},
                          Case{"H", "H", 0.74, false}, Case{"C", "S", 2.2, true}, Case{"C", "C", 2.2, false},
                          Case{"Fe", "N", 2.6, true}, Case{"Fe", "N", 2.7, false}, Case{"Na", "O", 2.4, false},
                          Case{"H", "Fe", 2.1, false}, Case{"C", "C", 2.1, false}, Case{"C", "H", 1.5, false}})
        EXPECT_EQ(BondedByRule(set, c.d, c.a, c.b), c.expected) << c.a << "-" << c.b << " " << c.d;
}

// Direct reading: every pair i < j in order.
std::vector<std::pair<int, int>> AllPairsRule(const Settings& set, const std::vector<std::string>& e,
                                              const std::vector<double>& x, const std::vector<double>& y,
                                              const std::vector<double>& z) {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < e.size(); ++i)
        for (size_t j = i + 1; j < e.size(); ++j) {
            if (e[i] == "Du" || e[j] == "Du") continue;
            const double d = std::sqrt((x[j] - x[i]) * (x[j] - x[i]) + (y[j] - y[i]) * (y[j] - y[i]) +
                                       (z[j] - z[i]) * (z[j] - z[i]));
            if (BondedByRule(set, d, e[i], e[j])) out.emplace_back(int(i), int(j));
        }
    return out;
}

struct RandomModel {
    std::vector<std::string> e;
    std::vector<double> x, y, z;
};

RandomModel MakeRandom(std::mt19937& rng, int n, double box) {
    const char* elements[] = {"C", "H", "N", "O", "S", "Fe", "Du", "Na", "CL"};
    std::uniform_real_distribution<double> u(0, box);
    RandomModel r;
    for (int i = 0; i < n; ++i) {
        r.e.push_back(elements[rng() % 9]);
        r.x.push_back(u(rng));
        r.y.push_back(u(rng));
        r.z.push_back(u(rng));
    }
    return r;
}

TEST(BondRuleFastPath, GridMatchesAllPairs) {
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        Settings set;
        if (round % 3 == 1) set.BondLimit = 1.0;   // limit below the criterion
        if (round % 3 == 2) set.BondCriterion = 3.5;
        const auto r = MakeRandom(rng, 1 + int(rng() % 80), 2 + double(rng() % 12));
        ASSERT_EQ(FindBondsByRule(set, r.e, r.x, r.y, r.z), AllPairsRule(set, r.e, r.x, r.y, r.z));
    }
}

TEST(BondRuleFastPath, SpreadOutAndNonFiniteCoordinates) {
    // Atoms along a long diagonal, in clusters far apart, some at infinity
    // or not a number: the grid keeps only occupied cells and must still
    // find exactly the pairs of the scan.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 40; ++round) {
        RandomModel r;
        const char* elements[] = {"C", "H", "O", "Fe"};
        const int n = 2 + int(rng() % 60);
        for (int i = 0; i < n; ++i) {
            const double t = double(rng() % 5) * (round % 2 ? 1e4 : 37.0);
            r.e.push_back(elements[rng() % 4]);
            r.x.push_back(t + 3 * u(rng));
            r.y.push_back(-t + 3 * u(rng));
            r.z.push_back(0.5 * t + 3 * u(rng));
            if (rng() % 15 == 0) r.y.back() = (rng() % 2) ? INFINITY : NAN;
        }
        Settings set;
        ASSERT_EQ(FindBondsByRule(set, r.e, r.x, r.y, r.z), AllPairsRule(set, r.e, r.x, r.y, r.z));
    }
}

TEST(BondRule, ConectLinesListBothEndsEightAPartnerLine) {
    Settings set;
    std::vector<std::string> e = {"Fe"};
    std::vector<double> x = {0}, y = {0}, z = {0};
    for (int k = 0; k < 10; ++k) {  // ten oxygens on a circle of radius 2 around the iron
        e.push_back("O");
        x.push_back(2 * std::cos(k * 0.6283185307179586));
        y.push_back(2 * std::sin(k * 0.6283185307179586));
        z.push_back(0);
    }
    const auto lines = MakeConectLinesByRule(set, e, x, y, z);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "CONECT    1    2    3    4    5    6    7    8    9");
    EXPECT_EQ(lines[1], "CONECT    1   10   11");
    EXPECT_EQ(lines[2].substr(0, 16), "CONECT    2    1");
}

TEST(BondRuleFastPath, DistanceBondsMatchDirectScan) {
    std::mt19937 rng(9);
    for (int round = 0; round < 60; ++round) {
        Settings set;
        const auto r = MakeRandom(rng, 1 + int(rng() % 70), 2 + double(rng() % 10));
        const auto fast = DistanceBondPartners(set, r.e, r.x, r.y, r.z);
        for (size_t i = 0; i < r.e.size(); ++i) {
            std::vector<int> direct;
            for (size_t j = 0; j < r.e.size(); ++j) {
                if (j == i || r.e[i] == "Du" || r.e[j] == "Du") continue;
                const double d = std::sqrt((r.x[j] - r.x[i]) * (r.x[j] - r.x[i]) +
                                           (r.y[j] - r.y[i]) * (r.y[j] - r.y[i]) +
                                           (r.z[j] - r.z[i]) * (r.z[j] - r.z[i]));
                if (d < set.BondCriterion) {
                    const bool hi = r.e[i] == "H", hj = r.e[j] == "H";
                    if (hi && hj) continue;
                    if ((hi || hj) && !(d < set.HX_Max)) continue;
                    direct.push_back(int(j));
                }
            }
            ASSERT_EQ(fast[i], direct) << "atom " << i;
        }
    }
}

TEST(BondRuleFastPath, FirstCloseContactMatchesPairScan) {
    std::mt19937 rng(13);
    for (int round = 0; round < 200; ++round) {
        const auto r = MakeRandom(rng, int(rng() % 40), 1 + double(rng() % 6));
        Molecule m;
        m.MaxAtmNum = int(r.e.size());
        m.AtomElement = r.e;
        m.AtomX = r.x;
        m.AtomY = r.y;
        m.AtomZ = r.z;
        std::pair<int, int> direct{0, 0};
        for (int i = 0; i < m.MaxAtmNum && direct.first == 0; ++i)
            for (int j = i + 1; j < m.MaxAtmNum; ++j) {
                const size_t a = size_t(i), b = size_t(j);
                const double d = std::sqrt((r.x[b] - r.x[a]) * (r.x[b] - r.x[a]) +
                                           (r.y[b] - r.y[a]) * (r.y[b] - r.y[a]) +
                                           (r.z[b] - r.z[a]) * (r.z[b] - r.z[a]));
                if (d < 0.7 && r.e[a] != "Du" && r.e[b] != "Du") {
                    direct = {i + 1, j + 1};
                    break;
                }
            }
        ASSERT_EQ(FindFirstCloseContact(m, 0.7), direct);
    }
}

TEST(InteratomicDistance, ReportsFirstPairAndHydrogenWithTwoBonds) {
    Session s;
    FillModel(s,
              {{"Du", 0, 0, 0}, {"Du", 0, 0, 0}, {"C", 0, 0, 0}, {"H", 0.5, 0, 0}, {"O", 5, 0, 0}, {"O", 5.3, 0, 0},
               {"C", 9, 0, 0}},
              {"CONECT    4    3    7"});
    s.Set.AllowedIsolatedAtoms = 1000;
    RunConnectivity(s);
    const size_t mark = s.log.Count();
    CheckInteratomicDistance(s);
    EXPECT_EQ(s.log.Since(mark),
              (std::vector<std::string>{"Checking Interatomic Distances...", "Done.",
                                        "### Small Interatomic Distance Encountered! ###",
                                        "Check atoms #3 and #4. (at least)", "### Hydrogen atom #4 has two bonds. ###",
                                        "Check atom #4."}));
    EXPECT_TRUE(s.Rebuild.ShowDistanceWarningOnLoad);
    EXPECT_EQ(s.Rebuild.Form123.Label4, "3");
    EXPECT_EQ(s.Rebuild.Form123.Label5, "4");
    EXPECT_FALSE(s.Rebuild.Form123.Visible);  // shown only by the after-load reset
}

TEST(InteratomicDistance, ExactlyNearMissAndFewAtomsReportNothing) {
    for (const auto& atoms : {std::vector<TestAtom>{{"C", 0, 0, 0}, {"C", 0.7, 0, 0}}, std::vector<TestAtom>{{"C"}},
                              std::vector<TestAtom>{{"Du"}, {"C"}}}) {
        Session s;
        s.Rebuild.ShowDistanceWarningOnLoad = true;
        FillModel(s, atoms);
        CheckInteratomicDistance(s);
        EXPECT_EQ(s.log.Lines(), (std::vector<std::string>{"Checking Interatomic Distances...", "Done."}));
        EXPECT_FALSE(s.Rebuild.ShowDistanceWarningOnLoad);
    }
}

}  // namespace
