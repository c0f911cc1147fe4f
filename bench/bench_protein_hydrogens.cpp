// Hydrogens added to a protein PDB file by residue templates, on the ATOM
// records of ../shared/data/pdb/7DDO.pdb (alternate location blank or A,
// hydrogens left out; 6,411 heavy atoms, about 12,500 with hydrogens), with
// its TER and SSBOND records: the run over the lines ("half": the first half
// of the atom records), the run on its own output answering "Use" (every
// hydrogen replaced by the file's own) and the whole command from file to
// file, all warm in this process; and whole process against whole process:
// WholeProcess alternates our start-up and command without windows
// (vexil_headless_addh IN OUT) with Open Babel's "obabel IN -h -O OUT" on
// the same file, each timed from its start until it exits, and gives both
// medians and their ratio (skipped where obabel is absent). ObabelProtonate
// times "obabel -p 7.4" (hydrogens for pH 7.4) as a process alone.
//
// Expected: WholeProcess ratio (ours / obabel -h) at most 0.2; UseOwnOutput
// at most 2 x Lines/whole; Lines/half at most 0.6 x Lines/whole.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BenchFolder.h"
#include "process/RunProcess.h"
#include "prep/ProteinHydrogens.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;

fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

vxbench::BenchFolder& Folder() {
    static vxbench::BenchFolder f("protein-h");
    return f;
}

// The protein records, whole or their first half of atom records.
const vx::StringList* Records(bool half) {
    static vx::StringList cache[2];
    vx::StringList& c = cache[half ? 1 : 0];
    if (!c.empty()) return &c;
    vx::StringList lines;
    if (!vx::LoadLines(SharedData() / "pdb" / "7DDO.pdb", lines)) return nullptr;
    int atoms = 0;
    for (std::string l : lines) {
        if (l.rfind("TER", 0) == 0 || l.rfind("SSBOND", 0) == 0) c.push_back(l);
        if (l.rfind("ATOM  ", 0) != 0 || l.size() < 78 || (l[16] != ' ' && l[16] != 'A') || l.substr(76, 2) == " H")
            continue;
        l[16] = ' ';
        c.push_back(l);
        ++atoms;
    }
    if (half) {
        int kept = 0;
        vx::StringList cut;
        for (const std::string& l : c) {
            if (l.rfind("ATOM", 0) == 0 && ++kept > atoms / 2) break;
            cut.push_back(l);
        }
        c = cut;
    }
    c.push_back("END");
    return &c;
}

fs::path RecordsFile(bool half) {
    const fs::path p = Folder().dir / (half ? "half.pdb" : "whole.pdb");
    if (!fs::exists(p)) {
        const vx::StringList* r = Records(half);
        if (!r) return {};
        vx::SaveLines(p, *r, "\n");
    }
    return p;
}

vx::AddHRun Run(const vx::StringList& lines, bool use) {
    vx::Log log;
    vx::AddHQuestions ask;
    ask.UseExistingHydrogens = [use] { return use; };
    return vx::AddHydrogenByATOMRecord(lines, "7DDO.pdb", vx::AddHOptions{}, ask, log, vx::Settings{});
}

void BM_Lines(benchmark::State& state) {
    const vx::StringList* r = Records(state.range(0) == 1);
    if (!r) return state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
    size_t written = 0;
    for (auto _ : state) {
        const vx::AddHRun run = Run(*r, false);
        written = run.Text.size();
        benchmark::DoNotOptimize(run.Text.data());
    }
    state.counters["lines"] = double(written);
}

void BM_UseOwnOutput(benchmark::State& state) {
    const vx::StringList* r = Records(false);
    if (!r) return state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
    const vx::StringList own = Run(*r, false).Text;
    for (auto _ : state) {
        const vx::AddHRun run = Run(own, true);
        benchmark::DoNotOptimize(run.Text.data());
    }
}

// The whole command: open dialog, reading, the run, save dialog and writing.
void BM_Command(benchmark::State& state) {
    const fs::path in = RecordsFile(state.range(0) == 1);
    if (in.empty()) return state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
    const fs::path out = Folder().dir / "ours.pdb";
    vx::Session s(Folder().dir);
    vx::LoadMenuTable(s.Menu);
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(out, ec);
        s.scripted().fileNames = {in.string(), out.string()};
        const vx::PdbFileTool t = vx::AddHydrogenByATOMRecord(s, vx::AddHOptions{});
        if (t.OutputPath.empty()) return state.SkipWithError("nothing written");
        s.log.Clear();
    }
}

void BM_ObabelProtonate(benchmark::State& state) {
    if (std::system("command -v obabel >/dev/null 2>&1") != 0) return state.SkipWithError("obabel is not installed");
    const fs::path in = RecordsFile(state.range(0) == 1);
    if (in.empty()) return state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
    const std::string cmd =
        "obabel '" + in.string() + "' -p 7.4 -opdb -O '" + (Folder().dir / "obabel.pdb").string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("obabel failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

// Whole process against whole process, alternating: our program's start-up
// and command against "obabel -h", each from its start until it exits.
void BM_WholeProcess(benchmark::State& state) {
#ifndef VEXIL_HEADLESS_ADDH
    return state.SkipWithError("built without vexil_headless_addh");
#else
    if (std::system("command -v obabel >/dev/null 2>&1") != 0) return state.SkipWithError("obabel is not installed");
    const fs::path in = RecordsFile(false);
    if (in.empty()) return state.SkipWithError("../shared/data/pdb/7DDO.pdb is absent");
    const fs::path ourOut = Folder().dir / "process-ours.pdb", theirOut = Folder().dir / "process-obabel.pdb";
    ::setenv("VEXIL_HOME", Folder().dir.c_str(), 1);
    std::vector<double> ours, theirs;
    std::string text;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(ourOut, ec);
        const double a = vxbench::RunProcess({VEXIL_HEADLESS_ADDH, in.string(), ourOut.string()}, &text);
        if (a < 0 || !fs::exists(ourOut)) return state.SkipWithError("vexil_headless_addh failed");
        const double b =
            vxbench::RunProcess({"obabel", in.string(), "-h", "-opdb", "-O", theirOut.string()}, &text);
        if (b < 0) return state.SkipWithError("obabel failed");
        ours.push_back(a);
        theirs.push_back(b);
        state.SetIterationTime(a);
    }
    const auto range = [](const std::vector<double>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return std::pair{*lo * 1e3, *hi * 1e3};
    };
    state.counters["ours_ms"] = vxbench::Median(ours) * 1e3;
    state.counters["ours_min_ms"] = range(ours).first;
    state.counters["ours_max_ms"] = range(ours).second;
    state.counters["obabel_ms"] = vxbench::Median(theirs) * 1e3;
    state.counters["obabel_min_ms"] = range(theirs).first;
    state.counters["obabel_max_ms"] = range(theirs).second;
    state.counters["ratio"] = vxbench::Median(ours) / vxbench::Median(theirs);
    state.SetLabel("whole process: vexil_headless_addh against obabel -h");
#endif
}

BENCHMARK(BM_Lines)->Arg(0)->Arg(1)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UseOwnOutput)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Command)->Arg(0)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ObabelProtonate)->Arg(0)->ArgName("half")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_WholeProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
