// Load speed of the FMO output reader on a generated output of about 200 MB:
// 2 000 fragments, the 1 999 000 rows of a decomposition table with
// dispersion, the PCM monomer table and Delta Q. The table readers over the
// line buffer alone, and the whole load (read, split, parse, data) with its
// peak memory. Bytes processed are the output's size, so the figures read as
// MB/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "PeakMemory.h"
#include "common/FileText.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/FmoOutputTables.h"
#include "gamess/GamessOutput.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

// Both benchmarks also compare PIEDANumFrag with this count to tell a full read from a failed one.
// The pair table grows with its square, so the reservation in Output has to follow a change. From
// 10000 on a number would fill its five columns, and the two numbers that open a pair row would
// run together.
constexpr int kFragments = 2000;

std::string Output() {
    std::string t;
    // A pair row takes 107 bytes, so the pair table alone comes to about 204 MiB; 220 MiB holds it
    // and the small tables without the string having to grow.
    t.reserve(size_t(220) << 20);
    t += " EXECUTION OF GAMESS BEGUN Mon Nov 11 19:29:03 2024\n\n";
    t += "                  The Fragment Molecular Orbital (FMO) method.\n                         Version 5.5\n";
    // Taken from the library's own constant, so the generated text follows if the credit line
    // changes.
    t += "                    " + std::string(vx::kFmoCreditLine) + ",\n\n";
    t += " One-body FMO properties.\n =======================\n\n                          E\"corr\n";
    for (int i = 1; i <= kFragments; ++i) {
        vx::AppendInt(t, i, 5);
        t += "(RES";
        vx::AppendInt(t, i, 5);
        t += ",L1)     -4.855112157\n";
    }
    t += "\n    I              surf_cav disp/rep  surf_es cover,% q_cav  eps_eff    DXsol     DYsol     DZsol"
         "     Ges     Gcav    Gdisp     Grep     Gsol\n ---\n";
    for (int i = 1; i <= kFragments; ++i) {
        vx::AppendInt(t, i, 5);
        t += " (RES";
        vx::AppendInt(t, i, 5);
        t += ")    37.6     56.8     32.8   1.4   0.0708     0.000   -1.9032    0.6888   -3.5685"
             "   -0.966    4.674   -3.540    1.009    1.176\n";
    }
    t += "\n    I    J DL  Z    R   Q(I->J)  EIJ-EI-EJ dDIJ*VIJ    total     Ees      Eex    Ect+mix    Edisp    Gsol\n";
    t += " " + std::string(105, '-') + "\n";
    // Only pairs with j < i are written, from 2 1 up to 2000 1999, which gives 2000 * 1999 / 2
    // rows.
    for (int i = 2; i <= kFragments; ++i)
        for (int j = 1; j < i; ++j) {
            vx::AppendInt(t, i, 5);
            vx::AppendInt(t, j, 5);
            t += " N1  0";
            // The distance cycles through 0.00 to 2.99: pair 2 1 gets 0.03, and a sum i + j of 300
            // starts again at 0.00. The energies are the same in every row.
            vx::AppendFixed(t, 0.01 * ((i + j) % 300), 7, 2);
            t += "  0.0398  -359.120    5.169  -356.178   -12.977 -346.284   -1.023    6.332   -2.226\n";
        }
    t += "\n  IFG QFG  DeltaQ     and its contributions from JFG, Q(JFG->IFG).\n ---\n";
    for (int i = 1; i <= kFragments; ++i) {
        vx::AppendInt(t, i, 5);
        t += "  0   0.0390 =    2->  0.0398    9-> -0.0008\n";
    }
    return t + "\n EXECUTION OF GAMESS TERMINATED NORMALLY\n";
}

// The folder must stay declared before the file, because members are initialised in declaration
// order and the path is built from folder.dir.
struct Fixture {
    vxbench::BenchFolder folder{"fmo"};
    fs::path file = folder.dir / "fmo.log";
    size_t bytes = 0;
    Fixture() {
        const std::string text = Output();
        bytes = text.size();
        vx::WriteWholeFileAtomic(file, text);
    }
};

Fixture& Shared() {
    // Built on the first call and then kept, so the benchmarks share one generated file. Each
    // calls this before its timed loop, which keeps the generation out of the figures.
    static Fixture f;
    return f;
}

void BM_FmoTables(benchmark::State& state) {
    Fixture& f = Shared();
    std::string text;
    vx::ReadWholeFile(f.file, text);
    const vx::StringList lines = vx::SplitLines(text);
    for (auto _ : state) {
        // The landmarks and the result are made anew in each pass: building the landmarks counts
        // in the time, and the fragment check below cannot succeed on data from an earlier pass.
        // Reading and splitting the file stay outside the loop.
        const vx::OutputLandmarks lm(lines);
        vx::FmoAnalysisData d;
        vx::PairTableRead r;
        bool pcm = false;
        std::string error;
        // The version given here has to agree with the one Output prints.
        if (!vx::ReadPairTable(lm, "5.5", d, r) || !vx::ReadPcmTable(lm, true, d, pcm, error) || !pcm ||
            d.PIEDANumFrag != kFragments) {
            state.SkipWithError("the table did not read");
            return;
        }
        benchmark::DoNotOptimize(d.PairTot(1, 0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}
BENCHMARK(BM_FmoTables)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Measured {
    long peakKb = -1;
    int fragments = 0;
};

void BM_FmoWholeLoad(benchmark::State& state) {
    Fixture& f = Shared();
    Measured m;
    for (auto _ : state) {
        // A new session per pass, so the fragment count checked below can only come from this
        // load.
        vx::Session s{f.folder.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGamessOutput4FMO(s);  // the input dialog is answered with a cancel
        if (s.FmoData.PIEDANumFrag != kFragments) {
            state.SkipWithError("the output did not load");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
    // A separate load after the loop, so it adds nothing to the reported time. The lambda sets
    // only the fragment count; the peak is filled in by the helper.
    m = vxbench::PeakInChild<Measured>([&](Measured& r) {
        vx::Session s{f.folder.dir};
        s.Load.CurrentFileName = f.file.string();
        vx::LoadGamessOutput4FMO(s);
        r.fragments = s.FmoData.PIEDANumFrag;
    });
    state.counters["peak_MB"] = double(m.peakKb) / 1024.0;
    state.counters["file_MB"] = double(f.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FmoWholeLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
