// Reading speed of the MOPAC readers on generated outputs: an ALLVEC listing
// of 2 000 orbitals over 2 000 AO rows (about 46 MB; the lines split and the
// blocks read into MOCoef, counter "bytes_per_second"), the same orbitals as
// a MOPAC 6 listing (blocks of six in 12-column fields, about 54 MB), both
// with "items_per_second" the coefficients read, and a force run of 300 atoms
// (894 modes; the whole load from the file with the rebuild, counter
// "bytes_per_second").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "results/readers/MopacOutput.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCarbons = 500;  // 2 000 AO rows, as many orbitals

// Right-aligns text so that its last character falls in column end, counted from 1, padding a
// shorter line with blanks and overwriting what stands there. With end 19, "1" lands at index 18.
// The text must not be longer than end, or end - n wraps below zero and replace throws.
void PutEnd(std::string& line, size_t end, const char* text) {
    const size_t n = std::strlen(text);
    if (line.size() < end) line.resize(end, ' ');
    line.replace(end - n, n, text);
}

std::string AllvecListing() {
    std::string t = " ****\n **  MOPAC v22.0.6  **\n ****\n\n                              PM7 CALCULATION RESULTS\n";
    for (int i = 0; i < 40; ++i) t += "\n";
    t += "                EIGENVECTORS  \n\n\n";
    const int rows = 4 * kCarbons;
    static const char* kKinds[4] = {"S", "Px", "Py", "Pz"};
    char b[64];
    // Each block has eight full columns without a check for a shorter last one, so the number of
    // orbitals has to be a multiple of 8: here 2 000 / 8 = 250 blocks.
    for (int first = 1; first <= rows; first += 8) {
        std::string root = "   Root No.", sym, energy;
        for (int k = 0; k < 8; ++k) {
            std::snprintf(b, sizeof b, "%d", first + k);
            // The AO label below takes 2 + 2 + 3 + 5 = 12 columns and each coefficient 10, so the
            // coefficients end in columns 22, 32 and so on. The energies end in the same columns,
            // the root numbers three to the left.
            PutEnd(root, size_t(19 + 10 * k), b);
            PutEnd(sym, size_t(17 + 10 * k), "1 a");
            std::snprintf(b, sizeof b, "%.3f", -30.0 + 0.01 * (first + k));
            PutEnd(energy, size_t(22 + 10 * k), b);
        }
        t += root + "\n\n" + sym + "\n\n" + energy + "\n  \n";
        for (int i = 0; i < rows; ++i) {
            std::snprintf(b, sizeof b, "  %-2s%3s%5d", kKinds[i % 4], "C", i / 4 + 1);
            t += b;
            for (int k = 0; k < 8; ++k) {
                // The remainder runs from 0 to 1999, so the coefficients lie between -1.0 and
                // 0.999 in whole thousandths, which four decimals print without loss. Orbital 1 in
                // row 0 gives 7 / 1000 - 1 = -0.9930.
                std::snprintf(b, sizeof b, "%10.4f", ((first + k) * 7 + i * 13) % 2000 / 1000.0 - 1.0);
                t += b;
            }
            t += '\n';
        }
        t += "\n\n";
    }
    return t;
}

void BM_AllvecListing(benchmark::State& state) {
    const std::string text = AllvecListing();
    vx::Session s{fs::temp_directory_path()};
    s.Mol.AtomElement.assign(kCarbons, "C");
    s.Mol.MaxAtmNum = kCarbons;
    for (auto _ : state) {
        // The views point into text, which has to outlive them. Splitting is inside the loop and
        // so part of the measured time.
        const std::vector<std::string_view> lines = vx::SplitLineViews(text);
        vx::ParseMOPACEigenvectors(s, lines);
        benchmark::DoNotOptimize(s.Orbitals.MOCoef.data());
        s.log.Clear();
    }
    if (s.Orbitals.NumAO != 4 * kCarbons) state.SkipWithError("the listing was not read");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    // 16 x 500 x 500 = 4 000 000 coefficients per pass, the square of the 2 000 AO rows. The cast
    // comes first so that the whole product is formed in 64 bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * 16 * kCarbons * kCarbons);
}
BENCHMARK(BM_AllvecListing)->Unit(benchmark::kMillisecond);

// The orbitals of AllvecListing as MOPAC 6 prints them: "ROOT NO." with the
// numbers from column 13, 12 columns apart; the eigenvalues two lines below
// in 12 columns from column 9; a line "  " and one before each atom's S line;
// AO lines of a 10-column label and the coefficients in 10 columns from 11,
// 12 columns apart.
std::string Mopac6Listing() {
    std::string t = " ****\n *          MOPAC:  VERSION  6.00\n ****\n\n                              AM1 CALCULATION RESULTS\n";
    for (int i = 0; i < 40; ++i) t += "\n";
    t += "                EIGENVECTORS  \n";
    const int rows = 4 * kCarbons;
    static const char* kKinds[4] = {" S", "PX", "PY", "PZ"};
    char b[64];
    for (int first = 1; first <= rows; first += 6) {
        // 2 000 is not a multiple of 6: the last block starts at orbital 1999 and has two columns.
        const int cols = std::min(6, rows - first + 1);
        std::snprintf(b, sizeof b, "\n\n\n\n    ROOT NO.%5d", first);
        t += b;
        for (int k = 1; k < cols; ++k) {
            std::snprintf(b, sizeof b, "%12d", first + k);
            t += b;
        }
        t += "\n\n        ";
        for (int k = 0; k < cols; ++k) {
            std::snprintf(b, sizeof b, "%12.5f", -30.0 + 0.01 * (first + k));
            t += b;
        }
        t += "\n  \n";
        for (int i = 0; i < rows; ++i) {
            if (i % 4 == 0) t += "  \n";
            std::snprintf(b, sizeof b, " %2s %-2s%4d", kKinds[i % 4], "C", i / 4 + 1);
            t += b;
            for (int k = 0; k < cols; ++k) {
                // The first field is two columns narrower because the label already fills 10. The
                // coefficients thus end in columns 20, 32 and so on, under the eigenvalues, which
                // start after 8 blanks. The values are those of AllvecListing.
                std::snprintf(b, sizeof b, k == 0 ? "%10.5f" : "%12.5f", ((first + k) * 7 + i * 13) % 2000 / 1000.0 - 1.0);
                t += b;
            }
            t += '\n';
        }
    }
    return t + "\n\n";
}

void BM_Mopac6Listing(benchmark::State& state) {
    const std::string text = Mopac6Listing();
    vx::Session s{fs::temp_directory_path()};
    s.Mol.AtomElement.assign(kCarbons, "C");
    s.Mol.MaxAtmNum = kCarbons;
    for (auto _ : state) {
        const std::vector<std::string_view> lines = vx::SplitLineViews(text);
        vx::ParseMOPAC6Eigenvectors(s, lines);
        benchmark::DoNotOptimize(s.Orbitals.MOCoef.data());
        s.log.Clear();
    }
    if (s.Orbitals.NumAO != 4 * kCarbons) state.SkipWithError("the listing was not read");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * 16 * kCarbons * kCarbons);
}
BENCHMARK(BM_Mopac6Listing)->Unit(benchmark::kMillisecond);

constexpr int kAtoms = 300;

std::string ForceRun() {
    std::string t = " ****\n **  MOPAC v22.0.6  **\n ****\n\n\n";
    t += "          ORIENTATION OF MOLECULE IN FORCE CALCULATION\n\n    NO.       ATOM         X         Y         Z\n\n";
    char b[128];
    for (int a = 0; a < kAtoms; ++a) {
        // A chain of carbons 1.5 Angstrom apart, zig-zag in a plane.
        std::snprintf(b, sizeof b, "%6d          C    %9.4f %9.4f %9.4f\n", a + 1, 1.3 * a, (a % 2) * 0.75, 0.0);
        t += b;
    }
    t += "\n\n           NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)\n\n\n";
    // Three coordinates per atom less six for translation and rotation: 894 modes, in 111 blocks
    // of eight and a last one of six.
    const int modes = 3 * kAtoms - 6;
    for (int first = 0; first < modes; first += 8) {
        const int cols = std::min(8, modes - first);
        std::string root = "   Root No.", freq;
        for (int k = 0; k < cols; ++k) {
            PutEnd(root, size_t(19 + 10 * k), std::to_string(first + k + 1).c_str());
            // Mode m, counted from 0, has the frequency 100 + m here and again in the description
            // of vibrations below, so the two sections agree.
            std::snprintf(b, sizeof b, "%.1f", 100.0 + first + k);
            PutEnd(freq, size_t(22 + 10 * k), b);
        }
        t += root + "\n\n                 1 A\n\n" + freq + "\n  \n";
        // One row for each Cartesian coordinate, 900 in all. The 12-column row number makes the
        // displacements end in columns 22, 32 and so on, under the frequencies.
        for (int r = 0; r < 3 * kAtoms; ++r) {
            std::snprintf(b, sizeof b, "%12d", r + 1);
            t += b;
            for (int k = 0; k < cols; ++k) {
                std::snprintf(b, sizeof b, "%10.4f", ((first + k) * 3 + r * 7) % 1000 / 1000.0 - 0.5);
                t += b;
            }
            t += '\n';
        }
        t += "\n\n";
    }
    t += "          DESCRIPTION OF VIBRATIONS\n\n";
    for (int m = 0; m < modes; ++m) {
        std::snprintf(b, sizeof b, " VIBRATION %4d    1A\n FREQ.      %.2f\n T-DIPOLE    %.4f\n\n", m + 1, 100.0 + m,
                      0.001 * m);
        t += b;
    }
    return t + " == MOPAC DONE ==\n";
}

void BM_ForceTable(benchmark::State& state) {
    vxbench::BenchFolder folder("mopac-force");
    const fs::path file = folder.dir / "force.out";
    const std::string text = ForceRun();
    vx::WriteWholeFileAtomic(file, text);
    vx::Session s{folder.dir};
    for (auto _ : state) {
        // The loader takes no path argument, so a file name is queued before each load. The file
        // itself is written once, ahead of the loop.
        s.scripted().fileNames.push_back(file.string());
        vx::LoadMOPACOutput4NormalMode(s);
        s.log.Clear();
    }
    // A load that fails or stops early would otherwise pass for a fast one; the session has to
    // hold all 894 frequencies at the end.
    if (s.Vib.VibFrequency.size() != size_t(3 * kAtoms - 6)) state.SkipWithError("the table was not read");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ForceTable)->Unit(benchmark::kMillisecond);

}  // namespace
