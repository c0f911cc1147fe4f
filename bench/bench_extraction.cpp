// Record extraction of a large structure: 99 980 atoms (ten chains of 9 990
// ATOM records, each closed by TER, so ten dummy atoms; 70 HETATM records),
// which stays under the five-digit serial limit. The chains are written last
// chain first and the serials have gaps, so the extraction renumbers every
// atom and rewrites 5 000 CONECT records.
#include <benchmark/benchmark.h>

#include "session/Session.h"
#include "model/Rebuild.h"

namespace {

constexpr int kChains = 10;
constexpr int kAtomsPerChain = 9990;
constexpr int kHetatm = 70;
constexpr int kConect = 5000;

vx::StringList MakeRecords(bool withGaps) {
    const int perChain = kAtomsPerChain + 1;  // with its TER record
    const int skip = withGaps ? 1 : 0;        // one unused serial after every chain
    vx::StringList lines;
    lines.reserve(kChains * perChain + kHetatm + kConect);
    const char* names[] = {" N  ", " CA ", " C  ", " O  ", " CB "};
    for (int c = kChains - 1; c >= 0; --c) {
        const int first = 1 + c * (perChain + skip);
        const std::string chain(1, char('A' + c));
        for (int a = 0; a < kAtomsPerChain; ++a) {
            const int res = 1 + a / 5;
            lines.push_back(vx::Format("ATOM  %5d %4s %3s %1s%4d    %8.3f%8.3f%8.3f  1.00  0.00           %1s",
                                       {first + a, names[a % 5], "ALA", chain, res % 10000, 0.1 * a, 0.2 * c, 1.5,
                                        std::string_view(names[a % 5]).substr(1, 1)}));
        }
        lines.push_back(vx::Format("TER   %5d      %3s %1s%4d", {first + kAtomsPerChain, "ALA", chain, 1998}));
    }
    const int hetFirst = kChains * (perChain + skip) + 1;
    for (int h = 0; h < kHetatm; ++h)
        lines.push_back(vx::Format("HETATM%5d  O   HOH W%4d    %8.3f%8.3f%8.3f  1.00  0.00           O",
                                   {hetFirst + h, h + 1, 1.0 * h, 2.0, 3.0}));
    for (int k = 0; k < kConect; ++k) {
        const int atom = 1 + k * 19;
        lines.push_back(vx::Format("CONECT%5d%5d%5d%5d", {atom, atom + 1, atom + 2, atom + 3}));
    }
    return lines;
}

void Extract(benchmark::State& state, bool withGaps) {
    vx::Session s;
    s.Mol.PdbRecordList = MakeRecords(withGaps);
    for (auto _ : state) {
        s.log.Clear();
        s.Mol.AtomRecordCount = s.Mol.HetatmRecordCount = s.Mol.TerRecordCount = s.Mol.ConectRecordCount = 0;
        s.Mol.ProteinPDB = false;
        vx::ExtractPDBdata(s);
        benchmark::DoNotOptimize(s.Mol.AtomRecordList.data());
    }
    if (s.Mol.MaxAtmNum != kChains * (kAtomsPerChain + 1) + kHetatm) state.SkipWithError("unexpected atom count");
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["conect"] = s.Mol.ConectRecordCount;
}

void BM_ExtractRenumberSerialAndOrdered(benchmark::State& state) { Extract(state, true); }
void BM_ExtractRenumberOrdered(benchmark::State& state) { Extract(state, false); }

}  // namespace

BENCHMARK(BM_ExtractRenumberSerialAndOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractRenumberOrdered)->Unit(benchmark::kMillisecond);
