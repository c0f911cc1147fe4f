// One AM1 orbital of a 300-atom molecule on the orbital viewer's grid, side
// by side with a vectorised one-thread numpy evaluation of the same orbital
// on the same grid (orbital_numpy.py, Debian python3-numpy), at the viewer's
// default grid (Grid Limit 2, 8 points per Angstrom), a middle one and the
// finest (5, 16).
//
// Ours is timed as the viewer runs it, under the program's allocator
// settings: the first orbital (AO tables built, a new box) and another
// orbital after it (tables and box kept). Three rounds alternate the two
// sides: ours (first and next), then one numpy process (the best of three
// evaluations in it, its warm figure). Counters: the medians over the rounds
// and their ranges (ms), and numpy's median over ours. The values of both
// boxes are compared point by point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "app/MemoryPolicy.h"
#include "LatticeMolecule.h"
#include "common/Log.h"
#include "common/ParallelSlabs.h"
#include "common/Units.h"
#include "model/Molecule.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"

using namespace vx;

namespace {

constexpr const char* kMethod = "AM1";

void RandomOrbitals(OrbitalState& o, const Molecule& m) {
    o.MOBasisName = kMethod;
    o.NumAO = 0;
    for (const std::string& e : m.AtomElement) o.NumAO += SemiEmpAOCount(kMethod, e);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    o.MOCoef.assign(2, std::vector<double>(size_t(o.NumAO)));
    for (auto& row : o.MOCoef)
        for (double& c : row) c = u(rng);
}

const char* KindName(AOKind k) {
    switch (k) {
        case AOKind::S: return "S";
        case AOKind::Px: return "Px";
        case AOKind::Py: return "Py";
        case AOKind::Pz: return "Pz";
        default: return "?";
    }
}

// The job of orbital_numpy.py for orbital `row` on the box `o` was laid on.
void WriteNumpyJob(const std::string& path, const OrbitalState& o, const Molecule& mol, int row) {
    std::ofstream f(path);
    const int m = o.Grid.GridPointsPerAxis;
    char line[200];
    std::snprintf(line, sizeof line, "box %d %.17g %d %d %d\n", m, o.Grid.GridStep / kBohrInAngstrom,
                  o.MOBoxGrid.NX, o.MOBoxGrid.NY, o.MOBoxGrid.NZ);
    f << line;
    std::vector<std::string> elements;
    for (const std::string& e : mol.AtomElement)
        if (std::find(elements.begin(), elements.end(), e) == elements.end()) elements.push_back(e);
    auto id = [&](const std::string& e, size_t q) {
        return int(std::find(elements.begin(), elements.end(), e) - elements.begin()) * 16 + int(q);
    };
    for (const std::string& e : elements) {
        const std::vector<SlaterAO> aos = SemiEmpAOs(kMethod, e);
        for (size_t q = 0; q < aos.size(); ++q) {
            std::snprintf(line, sizeof line, "ao %d %s %d %.17g %.17g\n", id(e, q), KindName(aos[q].Kind), aos[q].N,
                          aos[q].Zeta, SlaterNormalisation(aos[q].Kind, aos[q].N, aos[q].Zeta));
            f << line;
        }
    }
    size_t c = 0;
    for (int a = 0; a < mol.MaxAtmNum; ++a) {
        const std::string& e = mol.AtomElement[size_t(a)];
        const std::vector<SlaterAO> aos = SemiEmpAOs(kMethod, e);
        std::snprintf(line, sizeof line, "atom %d %d %d %zu\n", o.Box.GridAtomIX[size_t(a)], o.Box.GridAtomIY[size_t(a)],
                      o.Box.GridAtomIZ[size_t(a)], aos.size());
        f << line;
        for (size_t q = 0; q < aos.size(); ++q) {
            std::snprintf(line, sizeof line, "%d %.17g\n", id(e, q), o.MOCoef[size_t(row)][c + q]);
            f << line;
        }
        c += aos.size();
    }
}

struct NumpyRun {
    bool ok = false;
    double seconds = 0, worst = 0, top = 0;
};

NumpyRun RunNumpy(const OrbitalState& o, const Molecule& mol, int row) {
    NumpyRun r;
    vxbench::BenchFolder dir("orbital-numpy");
    const std::string job = (dir.dir / "job.txt").string(), out = (dir.dir / "box.f8").string(),
                      said = (dir.dir / "said.txt").string();
    WriteNumpyJob(job, o, mol, row);
    const std::string command = std::string("/usr/bin/python3 '") + VEXIL_ORBITAL_NUMPY + "' '" + job + "' '" + out +
                                "' 3 > '" + said + "'";
    if (std::system(command.c_str()) != 0) return r;
    std::ifstream s(said);
    std::string word;
    if (!(s >> word >> r.seconds) || word != "seconds") return r;
    std::ifstream b(out, std::ios::binary);
    std::vector<double> values(o.MOBoxGrid.Values.size());
    if (!b.read(reinterpret_cast<char*>(values.data()), std::streamsize(values.size() * sizeof(double)))) return r;
    for (size_t i = 0; i < values.size(); ++i) {
        r.worst = std::max(r.worst, std::abs(values[i] - o.MOBoxGrid.Values[i]));
        r.top = std::max(r.top, std::abs(values[i]));
    }
    r.ok = true;
    return r;
}

bool HaveNumpy() {
    static const bool yes = std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0;
    return yes;
}

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// range(0): Grid Limit; range(1): points per Angstrom.
void BM_OrbitalAgainstNumpy(benchmark::State& state) {
    if (!HaveNumpy()) {
        state.SkipWithError("python3-numpy is not installed");
        return;
    }
    KeepFreedMemoryInProcess();
    const int limit = int(state.range(0)), perAngstrom = int(state.range(1));
    const Molecule mol = vxbench::LatticeMolecule();
    Log log;
    std::vector<double> first, next, numpy;
    double worst = 0, top = 0;
    OrbitalState o;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            // The first orbital: a fresh viewer state.
            OrbitalState fresh;
            RandomOrbitals(fresh, mol);
            auto t0 = std::chrono::steady_clock::now();
            if (!EvaluateSemiEmpiricalMO(fresh, mol, 1, limit, perAngstrom, log)) return state.SkipWithError("refused");
            auto t1 = std::chrono::steady_clock::now();
            // Another orbital on the same box.
            if (!EvaluateSemiEmpiricalMO(fresh, mol, 0, limit, perAngstrom, log)) return state.SkipWithError("refused");
            auto t2 = std::chrono::steady_clock::now();
            first.push_back(std::chrono::duration<double>(t1 - t0).count() * 1e3);
            next.push_back(std::chrono::duration<double>(t2 - t1).count() * 1e3);
            o = std::move(fresh);
            const NumpyRun np = RunNumpy(o, mol, 0);
            if (!np.ok) return state.SkipWithError("the numpy evaluation failed");
            numpy.push_back(np.seconds * 1e3);
            worst = std::max(worst, np.worst);
            top = std::max(top, np.top);
        }
        state.SetIterationTime(MedianOf(first) / 1e3);
    }
    if (worst > 1e-12 * top) state.SkipWithError("the boxes differ");
    const auto put = [&state](const std::string& name, const std::vector<double>& v) {
        state.counters[name + "_ms"] = MedianOf(v);
        state.counters[name + "_lo"] = *std::min_element(v.begin(), v.end());
        state.counters[name + "_hi"] = *std::max_element(v.begin(), v.end());
    };
    put("first", first);
    put("next", next);
    put("numpy", numpy);
    state.counters["numpy_over_first"] = MedianOf(numpy) / MedianOf(first);
    state.counters["numpy_over_next"] = MedianOf(numpy) / MedianOf(next);
    char label[160];
    std::snprintf(label, sizeof label, "box %dx%dx%d, %d threads, max diff %.1e of max %.3f", o.MOBoxGrid.NX,
                  o.MOBoxGrid.NY, o.MOBoxGrid.NZ, DefaultWorkerCount(), worst, top);
    state.SetLabel(label);
}
BENCHMARK(BM_OrbitalAgainstNumpy)
    ->Args({2, 8})
    ->Args({3, 12})
    ->Args({5, 16})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
