// Load speed of the formatted checkpoint readers on generated files: an IRC
// checkpoint of 1 000 points of 1 000 atoms (about 50 MB; the whole load with
// every point's bonds and 1 000 point files, counter "points/s") and an
// ADMP trajectory of 5 000 steps of 200 atoms (the sections read straight
// into the tables, counter "bytes_per_second").
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "results/readers/FormattedCheckpoint.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

// The name is padded or cut to 40 characters, so the type letter and the count keep the same
// columns whatever the name's length.
std::string Label(const char* name, char type, long count) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-40.40s   %c   N=%12ld\n", name, type, count);
    return buf;
}

// Six values of twelve characters to a line; the last line may be short, so seven values give
// lines of six and one. An empty vector writes the label alone.
void Ints(std::string& t, const char* name, const std::vector<int>& v) {
    t += Label(name, 'I', long(v.size()));
    char buf[32];
    for (size_t k = 0; k < v.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%12d", v[k]);
        t += buf;
        if (k % 6 == 5 || k + 1 == v.size()) t += '\n';
    }
}

// A real section whose value v comes from value(v).
template <class F>
void Reals(std::string& t, const char* name, size_t count, F&& value) {
    // `value(v)` must return a double, because it goes to `%16.8E` unconverted.
    t += Label(name, 'R', long(count));
    char buf[32];
    for (size_t v = 0; v < count; ++v) {
        std::snprintf(buf, sizeof buf, "%16.8E", value(v));
        t += buf;
        if (v % 5 == 4 || v + 1 == count) t += '\n';
    }
}

// Chains of carbon with a hydrogen now and then, 1.4 Angstrom apart along X
// and 3 Angstrom across (in bohr), jiggled per point.
double Coordinate(size_t point, size_t atom, int k) {
    // The decimal digits of `atom` pick the place: atom 123 sits at x = 4.2, y = 6 and z = 3
    // Angstrom before the jiggle, which moves x by at most 0.05 and y by at most 0.1.
    const double w = 0.01 * double(point) + 0.7 * double(atom);
    const double a = k == 0 ? 1.4 * double(atom % 10) + 0.05 * std::sin(w)
                   : k == 1 ? 3.0 * double((atom / 10) % 10) + 0.1 * std::cos(w)
                            : 3.0 * double(atom / 100);
    return a / 0.529177249;
}

std::string PathText(bool trajectory, size_t points, size_t atoms) {
    std::string t;
    // 17 bytes cover a 16-character real and its share of line ends; the extra megabyte takes the
    // other sections.
    t.reserve(points * atoms * 3 * 17 + (1 << 20));
    t += trajectory ? "admp\nADMP      RHF   STO-3G\n" : "irc\nFOpt      RHF   STO-3G\n";
    std::vector<int> z(atoms);
    for (size_t a = 0; a < atoms; ++a) z[a] = a % 5 == 4 ? 1 : 6;
    Ints(t, "Atomic numbers", z);
    const char* group = trajectory ? "Traj num    1 " : "IRC point       1 ";
    // Reals per geometry in the results section; for a trajectory it must equal the 7 written
    // below as "results per geometry".
    const size_t per = trajectory ? 7 : 2;
    if (trajectory) {
        Ints(t, "Trajectory Number of geometries", {int(points)});
        char buf[128];
        // A scalar line has no `N=`; its value ends in the same column as a count from `Label`.
        std::snprintf(buf, sizeof buf, "%-40.40s   I%17d\n", "Trajectory results per geometry", 7);
        t += buf;
    }
    // Slot 1 of each geometry rises by 0.1 from -50, the others fall slowly from -382. The IRC
    // name has 41 characters here, so `Label` drops its last letter.
    Reals(t, (std::string(group) + "Results for each geomet").c_str(), per * points,
          [&](size_t v) { return v % per == 1 ? double(v / per) * 0.1 - 50 : -382.0 - 1e-4 * double(v); });
    // The axis runs fastest, then the atom, then the point: with 1 000 atoms, v = 3001 is y of
    // atom 0 in point 1.
    Reals(t, (std::string(group) + "Geometries").c_str(), points * atoms * 3,
          [&](size_t v) { return Coordinate(v / (3 * atoms), (v / 3) % atoms, int(v % 3)); });
    t += Label((std::string(group) + (trajectory ? "Momentum" : "Gradient at each geome")).c_str(), 'R', 3);
    t += "  1.00000000E-03  1.00000000E-03  1.00000000E-03\n";
    if (!trajectory) Ints(t, "IRC Number of geometries", {int(points)});
    return t;
}

void Load(benchmark::State& state, bool trajectory, size_t points, size_t atoms, void (*reader)(vx::Session&)) {
    vxbench::BenchFolder folder(trajectory ? "fchk-traj" : "fchk-irc");
    const fs::path file = folder.dir / "path.fchk";
    const std::string text = PathText(trajectory, points, atoms);
    vx::WriteWholeFileAtomic(file, text);
    fs::create_directories(folder.dir / "home");
    vx::Session s{folder.dir / "home"};
    for (auto _ : state) {
        // The reader takes only the session, so the file name is queued anew before each call.
        s.scripted().fileNames.push_back(file.string());
        reader(s);
        if (s.Mol.MaxAtmNum != int(atoms)) state.SkipWithError("the checkpoint did not load");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["points/s"] =
        benchmark::Counter(double(points) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_IrcCheckpoint(benchmark::State& state) { Load(state, false, 1000, 1000, vx::LoadGaussianFChk4IRC); }
BENCHMARK(BM_IrcCheckpoint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TrajectoryCheckpoint(benchmark::State& state) {
    // 5 000 x 200 atoms give 3 000 000 coordinates, as many as the IRC case.
    Load(state, true, 5000, 200, vx::LoadGaussianFChk4Trajectory);
}
BENCHMARK(BM_TrajectoryCheckpoint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
