// Bonds by element and distance on a solvated protein (four-site waters and
// ions) repeated along the edges of its periodic box and cut at a number of
// atoms: the search of every loader of a format without bonds. Reads
// pdb/cobrotoxin.pdb from the shared real-file folder beside the clone
// (VEXIL_SHARED_DATA names another); skips when it is absent. A variant adds
// a pile of atoms at one place and an atom with too many partners, so that
// the eight-partner limit decides. A second benchmark takes the partners a
// rewrite by distance gives, in rows, and a third the CONECT lines of the
// bonds. `threads` 0 lets the search choose how many threads to run on; 1
// keeps it on one.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "model/BondRule.h"
#include "session/Settings.h"

namespace {

struct Box {
    std::vector<std::string> e;
    std::vector<double> x, y, z;
    double edge = 0;
};

const Box& Protein() {
    static const Box box = [] {
        Box b;
        const char* env = std::getenv("VEXIL_SHARED_DATA");
        const std::string folder = env && *env ? env : "../shared/data";
        std::ifstream f(folder + "/pdb/cobrotoxin.pdb");
        for (std::string l; std::getline(f, l);) {
            if (l.rfind("CRYST1", 0) == 0) b.edge = std::stod(l.substr(6, 9));
            if ((l.rfind("ATOM", 0) != 0 && l.rfind("HETATM", 0) != 0) || l.size() < 54) continue;
            const std::string res = l.substr(17, 3);
            std::string e = res == "CL " ? "Cl" : res == "NA " ? "Na" : "";
            for (char c : l.substr(12, 4))
                if (e.empty() && std::isalpha(static_cast<unsigned char>(c))) e = std::string(1, c);
            b.e.push_back(e);
            b.x.push_back(std::stod(l.substr(30, 8)));
            b.y.push_back(std::stod(l.substr(38, 8)));
            b.z.push_back(std::stod(l.substr(46, 8)));
        }
        return b;
    }();
    return box;
}

// The box repeated along its edges and cut at `atoms` atoms; with `capped`,
// a pile and a crowded iron.
Box Tiled(int atoms, bool capped) {
    const Box& box = Protein();
    Box r;
    for (int k = 0; int(r.e.size()) < atoms; ++k)
        for (size_t i = 0; i < box.e.size() && int(r.e.size()) < atoms; ++i) {
            r.e.push_back(box.e[i]);
            r.x.push_back(box.x[i] + box.edge * (k % 2));
            r.y.push_back(box.y[i] + box.edge * (k / 2 % 2));
            r.z.push_back(box.z[i] + box.edge * (k / 4));
        }
    if (capped) {
        for (size_t i = 100; i < 110; ++i) {
            r.x[i] = r.x[5];
            r.y[i] = r.y[5];
            r.z[i] = r.z[5];
        }
        r.e[200] = "Fe";
        for (size_t k = 0; k < 12; ++k) {
            r.e[201 + k] = "O";
            r.x[201 + k] = r.x[200] + 1.9 + 0.01 * double(k);
            r.y[201 + k] = r.y[200] + 0.3 * std::cos(double(k));
            r.z[201 + k] = r.z[200] + 0.3 * std::sin(double(k));
        }
    }
    return r;
}

void BM_FindBondsByRule(benchmark::State& state) {
    if (Protein().e.empty() || !(Protein().edge > 0)) {
        state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
        return;
    }
    const int atoms = int(state.range(0));
    const Box r = Tiled(atoms, state.range(1) != 0);
    const vx::Settings set;
    size_t bonds = 0;
    for (auto _ : state) {
        const auto pairs = vx::FindBondsByRule(set, r.e, r.x, r.y, r.z, nullptr, int(state.range(2)));
        bonds = pairs.size();
        benchmark::DoNotOptimize(bonds);
    }
    state.counters["bonds"] = double(bonds);
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_FindBondsByRule)
    ->ArgNames({"atoms", "capped", "threads"})
    ->Args({16384, 0, 0})
    ->Args({16385, 0, 0})
    ->Args({17000, 0, 0})
    ->Args({99999, 0, 0})
    ->Args({17000, 1, 0})
    ->Args({99999, 1, 0})
    ->Args({10000, 0, 1})
    ->Args({10000, 0, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 0, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The partners a rewrite by distance gives: the search without long bonds
// on the elements as a model holds them, then the partners in rows.
void BM_DistancePartnerRows(benchmark::State& state) {
    if (Protein().e.empty() || !(Protein().edge > 0)) {
        state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
        return;
    }
    const int atoms = int(state.range(0));
    const Box r = Tiled(atoms, false);
    const vx::TextColumn element(r.e);
    const vx::Settings set;
    const int threads = int(state.range(1));
    size_t partners = 0;
    for (auto _ : state) {
        const auto pairs = vx::FindBondsWithinCriterion(set, element, r.x, r.y, r.z, nullptr, threads);
        const auto rows = vx::PartnerRowsOfPairs(size_t(atoms), pairs);
        partners = rows.adj.size();
        benchmark::DoNotOptimize(partners);
    }
    state.counters["partners"] = double(partners);
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_DistancePartnerRows)
    ->ArgNames({"atoms", "threads"})
    ->Args({10000, 0})
    ->Args({99999, 1})
    ->Args({99999, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The CONECT lines of the bonds found, as a loader writes them.
void BM_ConectLinesOfBonds(benchmark::State& state) {
    if (Protein().e.empty() || !(Protein().edge > 0)) {
        state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
        return;
    }
    const int atoms = int(state.range(0));
    const Box r = Tiled(atoms, false);
    const auto bonds = vx::FindBondsByRule(vx::Settings{}, r.e, r.x, r.y, r.z);
    const int threads = int(state.range(1));
    for (auto _ : state) {
        const vx::StringList lines = vx::ConectLinesOfBonds(size_t(atoms), bonds, 0, threads);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * atoms);
}
BENCHMARK(BM_ConectLinesOfBonds)
    ->ArgNames({"atoms", "threads"})
    ->Args({10000, 0})
    ->Args({99999, 1})
    ->Args({99999, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
