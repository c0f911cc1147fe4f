// The local structure definer on a protein-sized model: 20 000 atoms on a
// jittered 1.5 Angstrom lattice, 1 300 fragments of consecutive atoms (one of
// 30 atoms in the middle, made active). The fragment-range handler of four
// local structures (membership and centring), and the polarizable buffer of
// 4 to 6 Angstrom around the active fragment on the cell grid and read
// directly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "fmo/local/LocalStructureDefiner.h"
#include "fmo/local/LocalStructures.h"
#include "session/Session.h"

using namespace vx;

namespace {

constexpr int kAtoms = 20000, kFragments = 1300, kActive = 650;

// The generator has a fixed seed, so each call builds the same model and the grid and direct
// buffer benchmarks time the same input.
void BuildModel(Session& s) {
    Molecule& m = s.Mol;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    m.MaxAtmNum = kAtoms;
    for (int i = 0; i < kAtoms; ++i) {
        m.AtomSerial.push_back(i + 1);
        m.AtomElement.push_back("C");
        // A row holds 28 atoms and a layer 28 x 28 = 784, so i = 800 lands in column 16, row 0,
        // layer 1, near (24, 0, 1.5). The jitter is at most 0.2 per axis, which leaves lattice
        // neighbours at least 1.1 apart.
        m.AtomX.push_back(1.5 * (i % 28) + jitter(rng));
        m.AtomY.push_back(1.5 * ((i / 28) % 28) + jitter(rng));
        m.AtomZ.push_back(1.5 * (i / 784) + jitter(rng));
    }
    FmoState& f = s.Fmo;
    int atom = 1;
    for (int k = 0; k < kFragments; ++k) {
        // Up to the active fragment, its 30 atoms and its own slot are held back: fragment 0 gets
        // 19970 / 1299 = 15 atoms. The share is worked out anew from the atoms still left, so what
        // rounding down loses is handed on to later fragments.
        const int size = k == kActive ? 30 : (kAtoms - 30 - (atom - 1)) / (kFragments - k - (k < kActive ? 1 : 0));
        f.FMO_Frag.emplace_back();
        for (int a = 0; a < size && atom <= kAtoms; ++a) f.FMO_Frag.back().push_back(std::to_string(atom++));
    }
    while (atom <= kAtoms) f.FMO_Frag.back().push_back(std::to_string(atom++));
    f.NumFrag = kFragments;
    // These arrays run parallel to FMO_Frag, with one entry per fragment.
    f.FMO_Charge.assign(kFragments, 0);
    f.FMO_FragName.assign(kFragments, "F");
    f.FMO_FragLayer.assign(kFragments, 1);
    f.FMO_ActiveFrag.assign(kFragments, 0);
    f.FMO_ActiveFrag[kActive] = 1;
}

void BM_FourFragmentRanges(benchmark::State& st) {
    Session s;
    BuildModel(s);
    LocalDefinerForm& d = OpenLocalDefiner(s);
    for (int n = 1; n <= 4; ++n) d.SyncBox(n).Checked = false;
    const int ranges[4][2] = {{1, 1300}, {100, 700}, {640, 660}, {1, 1}};
    for (auto _ : st)
        for (int n = 1; n <= 4; ++n) {
            // The upper end is set first, so that it is in place when UserType enters the lower
            // one. Structure n uses boxes 2n + 7 and 2n + 8, which are 9 and 10 for n = 1.
            d.ComboBox(2 * n + 8).Text = std::to_string(ranges[n - 1][1]);
            d.UserType(d.ComboBox(2 * n + 7), std::to_string(ranges[n - 1][0]));
        }
    st.counters["members1"] = double(std::count(s.Mol.LSV1FragMember.begin(), s.Mol.LSV1FragMember.end(), true));
    st.counters["members3"] = double(std::count(s.Mol.LSV3FragMember.begin(), s.Mol.LSV3FragMember.end(), true));
}
BENCHMARK(BM_FourFragmentRanges)->Unit(benchmark::kMillisecond);

void BM_PolarizableBufferGrid(benchmark::State& st) {
    Session s;
    BuildModel(s);
    for (auto _ : st) benchmark::DoNotOptimize(PolarizableBuffer(s.Fmo, s.Mol.AtomX, s.Mol.AtomY, s.Mol.AtomZ, 4.0, 6.0));
}
BENCHMARK(BM_PolarizableBufferGrid)->Unit(benchmark::kMillisecond);

void BM_PolarizableBufferDirect(benchmark::State& st) {
    Session s;
    BuildModel(s);
    for (auto _ : st)
        benchmark::DoNotOptimize(PolarizableBufferDirect(s.Fmo, s.Mol.AtomX, s.Mol.AtomY, s.Mol.AtomZ, 4.0, 6.0));
}
BENCHMARK(BM_PolarizableBufferDirect)->Unit(benchmark::kMillisecond);

}  // namespace
