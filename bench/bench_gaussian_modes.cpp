// Load speed of the Gaussian normal-mode and NMR readers on generated
// outputs: a frequency output of 1 000 atoms and 2 994 modes (about 80 MB;
// the whole load through the menu's reader, and the parse alone), and the
// spin-spin coupling J block of 1 000 atoms (about 7 MB, the lower triangle
// of J with "D" exponents, read into the table with its H-H pair lines).
// Counter "bytes_per_second" in each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/GaussianModes.h"
#include "results/readers/NmrShielding.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

// A non-linear molecule of N atoms has 3N - 6 normal modes once three translations and three
// rotations are taken off: 3 * 1000 - 6 = 2994. This divides evenly into 998 blocks of three.
constexpr size_t kAtoms = 1000, kModes = 3 * kAtoms - 6;

// A value row of a block: each value right-aligned to end at column 26 + 23k.
void Row(std::string& t, const char* label, size_t m0, size_t w, double base) {
    // The label must stay shorter than the start of the first value, because resize() would cut a
    // longer one. The labels passed in have 15 characters, and the widest value, 2207.8830 for the
    // last frequency, starts after 17.
    std::string line = label;
    char buf[32];
    for (size_t k = 0; k < w; ++k) {
        std::snprintf(buf, sizeof buf, "%.4f", base + 0.731 * double(m0 + k));
        // Pads up to where the value must begin, so that its last digit falls on the fixed column.
        // For k = 0, "20.0000" has 7 characters: the line grows to 19 and ends at 26. The next
        // value ends at 49.
        line.resize(26 + 23 * k - std::string_view(buf).size(), ' ');
        line += buf;
    }
    t += line;
    t += '\n';
}

std::string FrequencyOutput() {
    std::string t;
    // Reserved up front so that the string does not reallocate while it grows. An atom row takes
    // 80 bytes, and 998 blocks of 1000 rows come to about 79.8 million bytes, below the 90 MiB set
    // aside.
    t.reserve(size_t(90) << 20);
    t += " Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016\n";
    t += "                         Standard orientation:                         \n";
    t += " ---------------------------------------------------------------------\n";
    t += " Center     Atomic      Atomic             Coordinates (Angstroms)\n";
    t += " Number     Number       Type             X           Y           Z\n";
    t += " ---------------------------------------------------------------------\n";
    char buf[160];
    // The decimal digits of a place the atom on a 10 x 10 x 10 lattice: a = 234 gives X = 1.4 * 4,
    // Y = 3.0 * 3 and Z = 3.0 * 2. Since 234 % 5 is 4, it is also a hydrogen.
    for (size_t a = 0; a < kAtoms; ++a) {
        // Chains of carbon along X with a hydrogen now and then, 3 Angstrom apart across.
        std::snprintf(buf, sizeof buf, "%7zu%11d%12d    %12.6f%12.6f%12.6f\n", a + 1, a % 5 == 4 ? 1 : 6, 0,
                      1.4 * double(a % 10), 3.0 * double((a / 10) % 10), 3.0 * double(a / 100));
        t += buf;
    }
    t += " ---------------------------------------------------------------------\n";
    t += " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n";
    t += " activities (A**4/AMU), depolarization ratios for plane and unpolarized\n";
    t += " incident light, reduced masses (AMU), force constants (mDyne/A),\n";
    t += " and normal coordinates:\n";
    for (size_t m0 = 0; m0 < kModes; m0 += 3) {
        const size_t w = std::min<size_t>(3, kModes - m0);
        // The heading repeats 1 to 3 in every block, so only the order of the blocks tells which
        // mode a column belongs to.
        t += "                      1                      2                      3\n";
        t += "                      A                      A                      A\n";
        Row(t, " Frequencies --", m0, w, 20);
        Row(t, " Red. masses --", m0, w, 1);
        Row(t, " Frc consts  --", m0, w, 0.1);
        Row(t, " IR Inten    --", m0, w, 0.5);
        Row(t, " Raman Activ --", m0, w, 2);
        t += "  Atom  AN      X      Y      Z        X      Y      Z        X      Y      Z\n";
        for (size_t a = 0; a < kAtoms; ++a) {
            // The element rule is the same as in the orientation table, so both parts of the
            // output describe the same atoms.
            std::snprintf(buf, sizeof buf, "%6zu%4d", a + 1, a % 5 == 4 ? 1 : 6);
            std::string line = buf;
            for (size_t k = 0; k < w; ++k) {
                // Gives a repeatable displacement from -0.20 to 0.20. For mode 0 and a = 2, 6 % 41
                // - 20 is -14, so the row holds -0.14, 0.14 and -0.07.
                const double v = double(int((m0 + k) * 7 + a * 3) % 41 - 20) / 100.0;
                std::snprintf(buf, sizeof buf, "%9.2f%7.2f%7.2f", v, -v, 0.5 * v);
                line += buf;
            }
            t += line;
            t += '\n';
        }
    }
    t += "\n - Thermochemistry -\n";
    return t;
}

void BM_NormalModeLoad(benchmark::State& state) {
    vxbench::BenchFolder folder("gaussian-modes");
    const fs::path file = folder.dir / "freq.log";
    const std::string text = FrequencyOutput();
    vx::WriteWholeFileAtomic(file, text);
    fs::create_directories(folder.dir / "home");
    vx::Session s{folder.dir / "home"};
    for (auto _ : state) {
        // The loader gets no path as an argument, so the name is queued in the session before each
        // call. The session itself is kept from pass to pass.
        s.scripted().fileNames.push_back(file.string());
        vx::LoadGaussianOutput4NormalMode(s);
        // Both counts must match exactly, or a load that stopped early would be reported as a fast
        // one.
        if (s.Mol.MaxAtmNum != int(kAtoms) || s.Vib.VibFrequency.size() != kModes)
            state.SkipWithError("the output did not load");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NormalModeLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NormalModeParse(benchmark::State& state) {
    const std::string text = FrequencyOutput();
    for (auto _ : state) {
        // The text is already in memory, so neither disk nor session counts here. The result is
        // freed within the pass, and that time is included.
        const vx::GaussianModesRead r = vx::ReadGaussianNormalModes(text);
        if (r.Modes.VibFrequency.size() != kModes) state.SkipWithError("the output did not parse");
        benchmark::DoNotOptimize(r.Modes.VibModeDX.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NormalModeParse)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string CouplingText() {
    std::string t;
    t.reserve(size_t(8) << 20);
    char buf[32];
    for (size_t c0 = 0; c0 < kAtoms; c0 += 5) {
        if (c0 > 0) t += "                1             2             3             4             5\n";
        for (size_t r = c0; r < kAtoms; ++r) {
            std::snprintf(buf, sizeof buf, "%7zu", r + 1);
            t += buf;
            // Keeps to the lower triangle, diagonal included. In the block with c0 = 5, row r = 6
            // gets two values (q = 5 and 6), and rows from r = 9 on get all five.
            for (size_t q = c0; q <= std::min(r, c0 + 4); ++q) {
                std::snprintf(buf, sizeof buf, "%14.6E", double(int(r * 37 + q * 11) % 53) * 1.25 - 30);
                // The only E that %E prints for a finite number is the exponent mark, so
                // 1.625000E+01 becomes 1.625000D+01.
                for (char* p = buf; *p; ++p)
                    if (*p == 'E') *p = 'D';
                t += buf;
            }
            t += '\n';
        }
    }
    return t;
}

void BM_CouplingBlock(benchmark::State& state) {
    const std::string text = CouplingText();
    std::vector<std::string> symbol(kAtoms);
    for (size_t a = 0; a < kAtoms; ++a) symbol[a] = a % 5 == 4 ? "H" : "C";
    // Declared outside the loop, so from the second pass on the parser is handed the table that
    // the previous pass filled.
    std::vector<std::vector<double>> j;
    std::string why;
    for (auto _ : state) {
        const std::vector<std::string_view> lines = vx::CheckpointLines(text);
        if (!vx::ParseCouplingBlock(lines, 0, kAtoms, j, why)) state.SkipWithError(why.c_str());
        const vx::StringList pairs = vx::CouplingLines(j, symbol);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CouplingBlock)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
