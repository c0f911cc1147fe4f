#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "model/CappedPairs.h"
#include "model/DistanceBonds.h"
#include "model/BondRule.h"
#include "../../bench/SolvatedProtein.h"
#include "ModelTestSupport.h"
#include "TestSupport.h"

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

// The eight-partner limit on the pairs of a scan (given in scan order with
// their distances): nearest first, equal distances in scan order.
std::vector<std::pair<int, int>> CapEight(std::vector<std::tuple<double, int, int>> all) {
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    std::map<int, int> degree;
    std::vector<std::pair<int, int>> out;
    for (const auto& [d, i, j] : all)
        if (degree[i] < 8 && degree[j] < 8) {
            ++degree[i];
            ++degree[j];
            out.emplace_back(i, j);
        }
    std::sort(out.begin(), out.end());
    return out;
}

double RuleDist(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, size_t i,
            size_t j) {
    return std::sqrt((x[j] - x[i]) * (x[j] - x[i]) + (y[j] - y[i]) * (y[j] - y[i]) + (z[j] - z[i]) * (z[j] - z[i]));
}

// Direct reading: every pair i < j in order, then the eight-partner limit.
std::vector<std::pair<int, int>> AllPairsRule(const Settings& set, const std::vector<std::string>& e,
                                              const std::vector<double>& x, const std::vector<double>& y,
                                              const std::vector<double>& z) {
    std::vector<std::tuple<double, int, int>> all;
    for (size_t i = 0; i < e.size(); ++i)
        for (size_t j = i + 1; j < e.size(); ++j) {
            if (e[i] == "Du" || e[j] == "Du") continue;
            const double d = RuleDist(x, y, z, i, j);
            if (BondedByRule(set, d, e[i], e[j])) all.emplace_back(d, int(i), int(j));
        }
    return CapEight(std::move(all));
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

Molecule ModelOf(const RandomModel& r) {
    Molecule m;
    m.MaxAtmNum = int(r.e.size());
    m.AtomElement = r.e;
    m.AtomX = r.x;
    m.AtomY = r.y;
    m.AtomZ = r.z;
    return m;
}

// Direct reading of the close-contact search: every pair of the scan
// closer than `limit`, 1-based, with its distance.
std::vector<std::tuple<int, int, double>> CloseByScan(const RandomModel& r, double limit) {
    std::vector<std::tuple<int, int, double>> out;
    for (size_t i = 0; i < r.e.size(); ++i)
        for (size_t j = i + 1; j < r.e.size(); ++j) {
            if (r.e[i] == "Du" || r.e[j] == "Du") continue;
            const double d = RuleDist(r.x, r.y, r.z, i, j);
            if (d < limit) out.emplace_back(int(i) + 1, int(j) + 1, d);
        }
    return out;
}

// The close-contact check read directly: the first pair of the scan closer
// than `limit`, 1-based; (0, 0) when none.
std::pair<int, int> FirstCloseByScan(const RandomModel& r, double limit = 0.7) {
    for (size_t i = 0; i < r.e.size(); ++i)
        for (size_t j = i + 1; j < r.e.size(); ++j)
            if (r.e[i] != "Du" && r.e[j] != "Du" && RuleDist(r.x, r.y, r.z, i, j) < limit) return {int(i) + 1, int(j) + 1};
    return {0, 0};
}

std::vector<std::tuple<int, int, double>> CloseByGrid(const RandomModel& r, double limit) {
    std::vector<std::tuple<int, int, double>> out;
    for (const CloseContact& c : FindCloseContacts(ModelOf(r), limit)) out.emplace_back(c.i, c.j, c.d);
    return out;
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

TEST(BondRuleFastPath, FarAndCoincidentAtomsMatchTheDirectReading) {
    // A small lattice, then atoms far away or piled at one place.
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> extra;
        int pile;  // atoms added at one lattice point
    } cases[] = {
        {"one far atom", {{99999999, 99999999, 99999999}}, 0},
        {"far pair within reach", {{1e8, 1e8, 1e8}, {1e8 + 1.4, 1e8, 1e8}}, 0},
        {"huge values", {{1e20, 0, 0}, {1e20, 0, 0}, {-1e300, 5, 5}, {1e300, 1e300, 1e300}, {1e300, 1e300, 1e300}}, 0},
        {"tiny and denormal", {{1e-300, 0, 0}, {-0.0, 0, 0}, {4.9e-324, 0, 0}}, 0},
        {"pile of twenty", {}, 20},
        {"pile and far", {{-5e15, 3e15, 1e10}}, 13},
    };
    const char* elements[] = {"C", "H", "O", "Fe", "Du"};
    std::mt19937 rng(3);
    for (const auto& c : cases) {
        RandomModel r;
        for (int i = 0; i < 27; ++i) {
            r.e.push_back(elements[rng() % 5]);
            r.x.push_back(1.45 * (i % 3));
            r.y.push_back(1.45 * (i / 3 % 3));
            r.z.push_back(1.45 * (i / 9));
        }
        for (const auto& p : c.extra) {
            r.e.push_back(elements[rng() % 4]);
            r.x.push_back(p[0]);
            r.y.push_back(p[1]);
            r.z.push_back(p[2]);
        }
        for (int k = 0; k < c.pile; ++k) {
            r.e.push_back(elements[rng() % 4]);
            r.x.push_back(1.45);
            r.y.push_back(1.45);
            r.z.push_back(0);
        }
        Settings set;
        EXPECT_EQ(FindBondsByRule(set, r.e, r.x, r.y, r.z), AllPairsRule(set, r.e, r.x, r.y, r.z)) << c.name;
        EXPECT_EQ(FindFirstCloseContact(ModelOf(r), 0.7), FirstCloseByScan(r)) << c.name;
    }
}

// The general capped search, one rule test per pair, as the reference of
// the bond search on large models.
CappedPairs ByGeneralSearch(const Settings& set, const RandomModel& r) {
    std::vector<std::string> names;
    std::vector<int> kind;
    for (const auto& e : r.e) {
        auto it = std::find(names.begin(), names.end(), e);
        if (it == names.end()) it = names.insert(names.end(), e);
        kind.push_back(e == "Du" ? -1 : int(it - names.begin()));
    }
    return FindCappedPairs(r.x, r.y, r.z, kind, std::max(set.BondCriterion, set.BondLimit),
                           [&](int a, int b, double d) { return BondedByRule(set, d, names[size_t(a)], names[size_t(b)]); });
}

// A solvated protein (with four-site waters and ions) repeated along the
// edges of its periodic box, cut at `atoms` atoms; with `pile`, ten atoms
// moved onto atom 6 and twelve oxygens around an iron. Empty without the
// shared real files.
RandomModel TiledSolvatedProtein(int atoms, bool pile) {
    static const vxbench::TiledProtein cell = vxbench::ReadProteinCell(SharedData("pdb/cobrotoxin.pdb").string());
    vxbench::TiledProtein tiled = vxbench::TileCell(cell, atoms);
    RandomModel r{std::move(tiled.e), std::move(tiled.x), std::move(tiled.y), std::move(tiled.z)};
    if (pile && !r.e.empty()) vxbench::PileAndCrowd(r);
    return r;
}

TEST(BondRuleFastPath, TiledSolvatedProteinMatchesTheGeneralSearch) {
    // Some cuts also get a pile of atoms at one place and an atom crowded by
    // partners.
    if (!HaveSharedData()) GTEST_SKIP() << "no ../shared/data";
    ASSERT_TRUE(std::ifstream(SharedData("pdb/cobrotoxin.pdb"))) << "pdb/cobrotoxin.pdb";
    struct Case {
        int atoms;
        bool pile;
    };
    for (const Case c : {Case{16384, false}, Case{16385, false}, Case{17000, false}, Case{40000, false},
                         Case{17000, true}}) {
        const RandomModel r = TiledSolvatedProtein(c.atoms, c.pile);
        ASSERT_EQ(int(r.e.size()), c.atoms);
        Settings set;
        std::pair<int, int> coincident;
        const auto bonds = FindBondsByRule(set, r.e, r.x, r.y, r.z, &coincident);
        const CappedPairs reference = ByGeneralSearch(set, r);
        EXPECT_EQ(bonds, reference.Pairs) << c.atoms << (c.pile ? " with a pile" : "");
        EXPECT_EQ(coincident, reference.Coincident) << c.atoms;
        EXPECT_GT(bonds.size(), size_t(c.atoms) / 2) << c.atoms;
        // Without the long bonds (the partners a rebuild gives by distance
        // alone), read from a text column as the model holds its elements.
        Settings within = set;
        within.BondLimit = within.BondCriterion;
        const CappedPairs withinReference = ByGeneralSearch(within, r);
        const auto withinBonds = FindBondsWithinCriterion(set, TextColumn(r.e), r.x, r.y, r.z, &coincident);
        EXPECT_EQ(withinBonds, withinReference.Pairs) << c.atoms << (c.pile ? " with a pile" : "");
        EXPECT_EQ(coincident, withinReference.Coincident) << c.atoms;
    }
}

// The rule read plainly: atoms put in a map of cells as wide as the longest
// bond, every pair i < j of neighbouring cells tested, then the eight-partner
// limit on the pairs in scan order.
std::vector<std::pair<int, int>> RuleOnCellMap(const Settings& set, const RandomModel& r) {
    const double w = std::max(set.BondCriterion, set.BondLimit);
    std::map<std::array<int64_t, 3>, std::vector<int>> cells;
    auto cellOf = [&](size_t i) {
        return std::array<int64_t, 3>{int64_t(std::floor(r.x[i] / w)), int64_t(std::floor(r.y[i] / w)),
                                      int64_t(std::floor(r.z[i] / w))};
    };
    for (size_t i = 0; i < r.e.size(); ++i) cells[cellOf(i)].push_back(int(i));
    std::vector<std::pair<int, int>> near;
    for (size_t i = 0; i < r.e.size(); ++i) {
        const auto c = cellOf(i);
        for (int64_t dz = -1; dz <= 1; ++dz)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dx = -1; dx <= 1; ++dx) {
                    const auto it = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == cells.end()) continue;
                    for (int j : it->second)
                        if (j > int(i)) near.emplace_back(int(i), j);
                }
    }
    std::sort(near.begin(), near.end());
    std::vector<std::tuple<double, int, int>> all;
    for (const auto& [i, j] : near) {
        if (r.e[size_t(i)] == "Du" || r.e[size_t(j)] == "Du") continue;
        const double d = RuleDist(r.x, r.y, r.z, size_t(i), size_t(j));
        if (BondedByRule(set, d, r.e[size_t(i)], r.e[size_t(j)])) all.emplace_back(d, i, j);
    }
    return CapEight(std::move(all));
}

TEST(BondRuleFastPath, DenseAndSpacedCopiesMatchAPlainSearch) {
    // The solvated protein tiled edge to edge, and copies of a protein 80 A
    // apart (most of the box empty; new rows and a new layer of copies widen
    // it), cut just before and after a row begins: the bonds, and those
    // within the criterion, are those of the plain search on any number of
    // threads.
    if (!HaveSharedData()) GTEST_SKIP() << "no ../shared/data";
    ASSERT_TRUE(std::ifstream(SharedData("pdb/1DRF.pdb"))) << "pdb/1DRF.pdb";
    struct Case {
        std::string name;
        RandomModel model;
    };
    const vxbench::TiledProtein copy = vxbench::ReadProteinCell(SharedData("pdb/1DRF.pdb").string());
    auto spaced = [&](int atoms) {
        vxbench::TiledProtein m = vxbench::SpaceCopies(copy, atoms);
        return RandomModel{std::move(m.e), std::move(m.x), std::move(m.y), std::move(m.z)};
    };
    const int row = vxbench::kCopiesPerRow * int(copy.Size());  // a second row of copies begins
    std::vector<Case> cases = {{"dense 30000", TiledSolvatedProtein(30000, false)},
                               {"spaced, one row", spaced(row)},
                               {"spaced, a second row begun", spaced(row + 40)},
                               {"spaced, a second layer begun", spaced(vxbench::kCopiesPerRow * row + 40)}};
    for (const Case& c : cases) {
        const RandomModel& r = c.model;
        ASSERT_FALSE(r.e.empty()) << c.name;
        Settings set;
        Settings within = set;
        within.BondLimit = within.BondCriterion;
        const auto reference = RuleOnCellMap(set, r), withinReference = RuleOnCellMap(within, r);
        EXPECT_GT(reference.size(), r.e.size() / 2) << c.name;
        for (int threads : {1, 4}) {
            EXPECT_EQ(FindBondsByRule(set, r.e, r.x, r.y, r.z, nullptr, threads), reference) << c.name << " " << threads;
            EXPECT_EQ(FindBondsWithinCriterion(set, TextColumn(r.e), r.x, r.y, r.z, nullptr, threads), withinReference)
                << c.name << " " << threads;
        }
    }
}

// A lattice of 1.6 A with sulfur atoms among the carbons (long bonds along
// the diagonals, more than eight partners each), an iron with twelve oxygens
// between 1.9 and 2.65 A, and an atom at the place of another.
RandomModel CrowdedLattice() {
    RandomModel r;
    const char* elements[] = {"C", "C", "C", "H", "O", "C", "N", "C", "C", "C", "C", "S"};
    for (int i = 0; i < 7 * 7 * 7; ++i) {
        r.e.push_back(elements[i * 7 % 12]);
        r.x.push_back(1.6 * (i % 7));
        r.y.push_back(1.6 * (i / 7 % 7));
        r.z.push_back(1.6 * (i / 49));
    }
    const double fe[3] = {30, 3, 4};  // beside the lattice, within reach of none of it
    r.e.push_back("Fe");
    r.x.push_back(fe[0]);
    r.y.push_back(fe[1]);
    r.z.push_back(fe[2]);
    for (int k = 0; k < 12; ++k) {
        // Points spread over a sphere (a spiral), radii across the long-bond range.
        const double t = (k + 0.5) / 12, polar = std::acos(1 - 2 * t), around = 2.39996 * k;
        const double radius = 1.9 + 0.75 * t;
        r.e.push_back("O");
        r.x.push_back(fe[0] + radius * std::sin(polar) * std::cos(around));
        r.y.push_back(fe[1] + radius * std::sin(polar) * std::sin(around));
        r.z.push_back(fe[2] + radius * std::cos(polar));
    }
    r.e.push_back("N");
    r.x.push_back(r.x[100]);
    r.y.push_back(r.y[100]);
    r.z.push_back(r.z[100]);
    return r;
}

TEST(BondRuleThreads, SameBondsAndCoincidentPairOnAnyNumberOfThreads) {
    struct Case {
        std::string name;
        RandomModel model;
    };
    std::vector<Case> cases = {{"crowded lattice", CrowdedLattice()}, {"empty", {}}};
    cases.push_back({"one atom", {{"C"}, {1}, {2}, {3}}});
    if (HaveSharedData())
        for (int atoms : {16384, 16385, 17000}) cases.push_back({std::to_string(atoms), TiledSolvatedProtein(atoms, false)});
    const Settings set;
    for (const Case& c : cases) {
        const RandomModel& r = c.model;
        std::pair<int, int> oneCoincident, oneWithinCoincident;
        const auto one = FindBondsByRule(set, r.e, r.x, r.y, r.z, &oneCoincident, 1);
        const auto oneWithin = FindBondsWithinCriterion(set, TextColumn(r.e), r.x, r.y, r.z, &oneWithinCoincident, 1);
        if (c.name == "crowded lattice") {
            EXPECT_EQ(one, AllPairsRule(set, r.e, r.x, r.y, r.z));
            EXPECT_EQ(oneCoincident, std::make_pair(100, int(r.e.size()) - 1));
        }
        for (int threads : {2, 3, 8}) {
            std::pair<int, int> coincident{-7, -7}, withinCoincident{-7, -7};
            EXPECT_EQ(FindBondsByRule(set, r.e, r.x, r.y, r.z, &coincident, threads), one) << c.name << " " << threads;
            EXPECT_EQ(coincident, oneCoincident) << c.name << " " << threads;
            EXPECT_EQ(FindBondsWithinCriterion(set, TextColumn(r.e), r.x, r.y, r.z, &withinCoincident, threads),
                      oneWithin)
                << c.name << " " << threads;
            EXPECT_EQ(withinCoincident, oneWithinCoincident) << c.name << " " << threads;
        }
    }
}

TEST(BondRule, PartnerRowsAndConectLinesAscendWhateverTheOrderOfThePairs) {
    // Bonds of a model in ascending order (rows filled in order), the same
    // pairs reversed and shuffled (rows sorted after), and no pairs.
    const RandomModel r = CrowdedLattice();
    const size_t n = r.e.size();
    const auto bonds = FindBondsByRule(Settings{}, r.e, r.x, r.y, r.z);
    auto shuffled = bonds;
    for (auto& [i, j] : shuffled) std::swap(i, j);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<std::vector<int>> direct(n);
    for (const auto& [i, j] : bonds) {
        direct[size_t(i)].push_back(j);
        direct[size_t(j)].push_back(i);
    }
    for (auto& d : direct) std::sort(d.begin(), d.end());
    const struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pairs;
        std::vector<std::vector<int>> rows;
    } cases[] = {{"ascending", bonds, direct},
                 {"shuffled", shuffled, direct},
                 {"none", {}, std::vector<std::vector<int>>(n)}};
    for (const Case& c : cases) {
        // The CONECT lines of the rows, on any number of threads.
        StringList lines;
        for (size_t i = 0; i < n; ++i) {
            if (c.rows[i].empty()) continue;
            std::vector<int> numbers{int(i) + 3};
            for (int p : c.rows[i]) numbers.push_back(p + 3);
            lines.push_back(Conect(numbers));
        }
        for (int threads : {1, 2, 3, 8})
            EXPECT_EQ(ConectLinesOfBonds(n, c.pairs, 2, threads), lines) << c.name << " " << threads;
        const PartnerRows rows = PartnerRowsOfPairs(n, c.pairs);
        ASSERT_EQ(rows.start.size(), n + 1) << c.name;
        std::vector<std::vector<int>> got(n);
        for (size_t i = 0; i < n; ++i)
            got[i].assign(rows.adj.begin() + rows.start[i], rows.adj.begin() + rows.start[i + 1]);
        EXPECT_EQ(got, c.rows) << c.name;
    }
}

TEST(BondRule, ConectLinesKeepTheEightNearestPartners) {
    Settings set;
    std::vector<std::string> e = {"Fe"};
    std::vector<double> x = {0}, y = {0}, z = {0};
    for (int k = 0; k < 10; ++k) {  // ten oxygens around the iron, atoms 2 and 5 farthest
        const double r = (k == 0 || k == 3) ? 2.3 : 2.0;
        e.push_back("O");
        x.push_back(r * std::cos(k * 0.6283185307179586));
        y.push_back(r * std::sin(k * 0.6283185307179586));
        z.push_back(0);
    }
    const auto lines = MakeConectLinesByRule(set, e, x, y, z);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "CONECT    1    3    4    6    7    8    9   10   11");
    for (const auto& l : lines) EXPECT_LE(l.size(), 11u + 8 * 5) << l;
}

TEST(BondRuleFastPath, DistanceBondsMatchDirectScan) {
    std::mt19937 rng(9);
    for (int round = 0; round < 60; ++round) {
        Settings set;
        const auto r = MakeRandom(rng, 1 + int(rng() % 70), 2 + double(rng() % 10));
        const auto fast = DistanceBondPartners(set, r.e, r.x, r.y, r.z);
        std::vector<std::tuple<double, int, int>> all;
        for (size_t i = 0; i < r.e.size(); ++i)
            for (size_t j = i + 1; j < r.e.size(); ++j) {
                if (r.e[i] == "Du" || r.e[j] == "Du") continue;
                const double d = RuleDist(r.x, r.y, r.z, i, j);
                const bool hi = r.e[i] == "H", hj = r.e[j] == "H";
                if (!(d < set.BondCriterion) || (hi && hj) || ((hi || hj) && !(d < set.HX_Max))) continue;
                all.emplace_back(d, int(i), int(j));
            }
        std::vector<std::vector<int>> direct(r.e.size());
        const auto capped = CapEight(std::move(all));
        // Of these, a hydrogen keeps its nearest partner (the first of equal ones).
        std::vector<int> nearest(r.e.size(), -1);
        for (size_t h = 0; h < r.e.size(); ++h) {
            if (r.e[h] != "H") continue;
            double best = 1e300;
            for (const auto& [i, j] : capped) {
                const size_t other = size_t(i) == h ? size_t(j) : size_t(j) == h ? size_t(i) : h;
                if (other == h) continue;
                const double d = RuleDist(r.x, r.y, r.z, h, other);
                if (d < best || (d == best && int(other) < nearest[h])) best = d, nearest[h] = int(other);
            }
        }
        for (const auto& [i, j] : capped) {
            if ((nearest[size_t(i)] >= 0 && nearest[size_t(i)] != j) || (nearest[size_t(j)] >= 0 && nearest[size_t(j)] != i))
                continue;
            direct[size_t(i)].push_back(j);
            direct[size_t(j)].push_back(i);
        }
        for (auto& d : direct) std::sort(d.begin(), d.end());
        ASSERT_EQ(fast, direct) << "round " << round;
    }
}

TEST(BondRuleFastPath, FirstCloseContactMatchesPairScan) {
    std::mt19937 rng(13);
    for (int round = 0; round < 200; ++round) {
        const auto r = MakeRandom(rng, int(rng() % 40), 1 + double(rng() % 6));
        const double limit = round % 4 == 3 ? 1.3 : 0.7;
        ASSERT_EQ(FindFirstCloseContact(ModelOf(r), limit), FirstCloseByScan(r, limit)) << "round " << round;
        ASSERT_EQ(CloseByGrid(r, limit), CloseByScan(r, limit)) << "round " << round;
    }
}

// Awkward models for both close-contact searches: pairs at and around the
// limit on cell boundaries, far-out and non-finite coordinates, dummies.
TEST(BondRuleFastPath, CloseContactsMatchPairScanOnAwkwardModels) {
    constexpr double kLimit = 0.7;
    auto add = [](RandomModel& r, const char* e, double x, double y, double z) {
        r.e.push_back(e);
        r.x.push_back(x);
        r.y.push_back(y);
        r.z.push_back(z);
    };
    // Shuffled atom numbers, so that the first pair is not the first placed.
    auto shuffled = [](RandomModel r, unsigned seed) {
        std::vector<size_t> p(r.e.size());
        for (size_t k = 0; k < p.size(); ++k) p[k] = k;
        std::shuffle(p.begin(), p.end(), std::mt19937(seed));
        RandomModel out;
        for (size_t k : p) {
            out.e.push_back(r.e[k]);
            out.x.push_back(r.x[k]);
            out.y.push_back(r.y[k]);
            out.z.push_back(r.z[k]);
        }
        return out;
    };
    // Pairs whose separation is the limit one or two steps of a double
    // either way, along the axes and the diagonals, from corners on and
    // next to the cell boundaries, positive and negative, far apart.
    auto aroundTheLimit = [&](double scale, double shift) {
        RandomModel r;
        const double dirs[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, -1, 1}, {-1, 1, 1}, {0.6, 0.8, 0}};
        int k = 0;
        for (const auto& d : dirs) {
            const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (double sep : {std::nextafter(std::nextafter(kLimit, 0.0), 0.0), std::nextafter(kLimit, 0.0), kLimit,
                               std::nextafter(kLimit, 1.0), std::nextafter(std::nextafter(kLimit, 1.0), 1.0)})
                for (double corner : {0.0, kLimit, kLimit * (1 + 1e-5), std::nextafter(kLimit * (1 + 1e-5), 0.0),
                                      -kLimit * (1 + 1e-5), 2 * kLimit * (1 + 1e-5)}) {
                    const double o = shift + scale * (10 * (k++ % 9) + corner);
                    const double ox = o, oy = o + 20 * (k / 9), oz = -o;
                    add(r, "C", ox, oy, oz);
                    add(r, "O", ox + sep * d[0] / len, oy + sep * d[1] / len, oz + sep * d[2] / len);
                }
        }
        return r;
    };
    auto cloud = [&](unsigned seed, int n, double box, double shift) {
        std::mt19937 rng(seed);
        RandomModel r = MakeRandom(rng, n, box);
        for (auto* v : {&r.x, &r.y, &r.z})
            for (double& c : *v) c += shift;
        return r;
    };
    auto withExtras = [&](RandomModel r, std::vector<std::array<double, 3>> extra, unsigned seed) {
        for (const auto& p : extra) add(r, "N", p[0], p[1], p[2]);
        return shuffled(std::move(r), seed);
    };
    auto lattice = [&](double step) {
        RandomModel r;
        for (int i = 0; i < 6 * 6 * 6; ++i) add(r, "C", step * (i % 6), step * (i / 6 % 6), step * (i / 36));
        return r;
    };
    auto pair = [&](double d) {
        RandomModel r;
        add(r, "C", -3, -3, -3);
        add(r, "C", -3 + d, -3, -3);
        return r;
    };
    const double inf = INFINITY, nan = NAN;
    const struct Case {
        const char* name;
        RandomModel r;
    } cases[] = {
        {"cloud", cloud(1, 300, 9, 0)},
        {"negative cloud", cloud(2, 300, 9, -1000.5)},
        {"dense cluster", cloud(3, 200, 1.2, 3)},
        {"at the limit", shuffled(aroundTheLimit(1, 0), 4)},
        {"at the limit, negative", shuffled(aroundTheLimit(-1, -0.35), 5)},
        {"at the limit, far out", shuffled(aroundTheLimit(1, 5e8), 6)},
        {"non-finite", withExtras(cloud(7, 60, 4, 0), {{nan, 0, 0}, {inf, 1, 1}, {inf, 1, 1}, {1, -inf, 1}, {0.1, 0.1, nan}}, 7)},
        {"huge", withExtras(cloud(8, 60, 4, 0), {{1e300, 0, 0}, {1e300, 0, 0}, {-1e300, 1, 1}, {2, 2, 1e300}}, 8)},
        {"1e17", withExtras(cloud(9, 60, 4, 0), {{1e17, 0, 0}, {1e17 + 16, 0, 0}, {1e17, 0, 0}, {1, 1, -1e17}}, 9)},
        {"beyond the sweep", withExtras(cloud(10, 60, 4, 7.6e8), {{7.6e8, 7.6e8, 7.6e8}}, 10)},
        {"within the sweep", withExtras(cloud(11, 60, 4, 7.4e8), {{-7.4e8, 7.4e8, -7.4e8}}, 11)},
        {"spread over a huge box", withExtras(cloud(12, 40, 3, 0), {{5e8, 5e8, 5e8}, {-5e8, -5e8, -5e8}}, 12)},
        {"two atoms closer", pair(std::nextafter(kLimit, 0.0))},
        {"two atoms at the limit", pair(kLimit)},
        {"no contact", lattice(1.5)},
        {"lattice at the limit", lattice(kLimit)},
    };
    for (const Case& c : cases) {
        RandomModel r = c.r;
        for (size_t k = 0; k < r.e.size(); k += 7) r.e[k] = "Du";
        for (const RandomModel& model : {c.r, r}) {
            EXPECT_EQ(FindFirstCloseContact(ModelOf(model), kLimit), FirstCloseByScan(model, kLimit)) << c.name;
            EXPECT_EQ(CloseByGrid(model, kLimit), CloseByScan(model, kLimit)) << c.name;
        }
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

// Pairs of atoms far apart from the other pairs, each at a distance close to
// the bond criterion or to HX_Max, at places of many decimals; the same atoms
// rounded to a thousandth, as the atom lines hold them. The rewrite's pairs
// taken from the near pairs of the search on the exact places are those the
// search on the rounded places finds, also where the rounding moves a pair
// across a criterion.
TEST(NearPairs, RewritePairsFromNearPairsAreThoseOfTheSearch) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(-1, 1);
    RandomModel exact;
    const char* kinds[][2] = {{"C", "C"}, {"C", "H"}, {"H", "H"}, {"O", "H"}, {"S", "C"}};
    for (int k = 0; k < 3000; ++k) {
        const auto* pair = kinds[k % 5];
        const double target = (k % 3 == 0 ? 1.5 : 2.1) + 0.002 * u(rng);
        double dir[3] = {u(rng), u(rng), u(rng)};
        const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]) + 1e-9;
        const double base[3] = {10.0 * (k % 15) + u(rng), 10.0 * (k / 15 % 15) + u(rng), 10.0 * (k / 225) + u(rng)};
        for (int a = 0; a < 2; ++a) {
            exact.e.push_back(pair[a]);
            exact.x.push_back(base[0] + a * target * dir[0] / len);
            exact.y.push_back(base[1] + a * target * dir[1] / len);
            exact.z.push_back(base[2] + a * target * dir[2] / len);
        }
    }
    RandomModel rounded = exact;
    for (auto* v : {&rounded.x, &rounded.y, &rounded.z})
        for (double& c : *v) c = std::round(c * 1000) / 1000;
    const Settings set;
    NearPairs near;
    bool filled = false;
    EXPECT_EQ(FindBondsByRuleWithNearPairs(set, exact.e, exact.x, exact.y, exact.z, near, filled),
              FindBondsByRule(set, exact.e, exact.x, exact.y, exact.z));
    ASSERT_TRUE(filled);
    near.X = exact.x, near.Y = exact.y, near.Z = exact.z;
    const TextColumn element(rounded.e);
    const auto searched = FindBondsWithinCriterion(set, element, rounded.x, rounded.y, rounded.z);
    std::vector<std::pair<int, int>> taken;
    ASSERT_TRUE(BondsWithinCriterionFromNear(set, near, element, rounded.x, rounded.y, rounded.z, taken));
    EXPECT_EQ(taken, searched);
    // The rounding did move pairs across: the exact places give other pairs.
    EXPECT_NE(FindBondsWithinCriterion(set, element, exact.x, exact.y, exact.z), searched);

    // Where it cannot be sure, it says so (the search runs instead).
    struct Refusal {
        const char* why;
        std::function<void(Settings&, RandomModel&)> change;
    };
    const Refusal refusals[] = {
        {"an atom moved by a hundredth", [](Settings&, RandomModel& m) { m.x[7] += 0.01; }},
        {"another criterion", [](Settings& s, RandomModel&) { s.BondCriterion = 2.2; }},
        {"two atoms at one place", [](Settings&, RandomModel& m) { m.x[1] = m.x[0], m.y[1] = m.y[0], m.z[1] = m.z[0]; }},
        {"another number of atoms", [](Settings&, RandomModel& m) { m.e.pop_back(), m.x.pop_back(); }},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.why);
        Settings s = set;
        RandomModel m = rounded;
        r.change(s, m);
        EXPECT_FALSE(BondsWithinCriterionFromNear(s, near, TextColumn(m.e), m.x, m.y, m.z, taken));
    }
    // No near pairs where a dummy atom or atoms at one place take no part in the search.
    for (auto change : {+[](RandomModel& m) { m.e[3] = "Du"; }, +[](RandomModel& m) { m.x[5] = m.x[4], m.y[5] = m.y[4], m.z[5] = m.z[4]; }}) {
        RandomModel m = exact;
        change(m);
        FindBondsByRuleWithNearPairs(set, m.e, m.x, m.y, m.z, near, filled);
        EXPECT_FALSE(filled);
    }
}

}  // namespace
