// A frame viewer's step switch on 30 step files of pdb/3J6R.pdb (17 214
// atoms): each switch as a quiet LoadPDB of the file, and each from the
// viewer's frame cache once every file has been built. Reads the file from
// the shared real-file folder beside the clone (VEXIL_SHARED_DATA names
// another); skips when it is absent. Before timing, the cache's model of each
// file is compared with LoadPDB's (atoms, bonds, colours, record text) and
// the benchmark fails on a difference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "results/viewers/FrameCache.h"
#include "session/Session.h"

namespace {

constexpr int kViewerFrameFiles = 30;

std::string ViewerFrameSource() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    return std::string(env && *env ? env : "../shared/data") + "/pdb/3J6R.pdb";
}

// The program folder with PDB/OptResults/Opt_1.pdb .. Opt_30.pdb; false
// where the source is absent.
struct ViewerFrameFolder {
    vxbench::BenchFolder home{"viewer-frames"};
    bool ok = false;
    ViewerFrameFolder() {
        std::string text;
        if (!vx::ReadWholeFile(ViewerFrameSource(), text)) return;
        const auto folder = home.dir / "PDB" / "OptResults";
        std::filesystem::create_directories(folder);
        for (int n = 1; n <= kViewerFrameFiles; ++n)
            if (!vx::WriteWholeFileAtomic(folder / ("Opt_" + std::to_string(n) + ".pdb"), text)) return;
        ok = true;
    }
    std::string File(int n) const { return (home.dir / "PDB" / "OptResults" / ("Opt_" + std::to_string(n) + ".pdb")).string(); }
};

const ViewerFrameFolder& Frames() {
    static const ViewerFrameFolder f;
    return f;
}

std::unique_ptr<vx::Session> QuietSession() {
    auto s = std::make_unique<vx::Session>(Frames().home.dir);
    s->Rebuild.QuietReload = true;
    s->Set.AutoZoom = false;
    return s;
}

// The colour records belong to each session's element table: compared by value.
bool SameFrameColours(const vx::Molecule& a, const vx::Molecule& b) {
    if (a.AtomColor.size() != b.AtomColor.size()) return false;
    for (size_t i = 0; i < a.AtomColor.size(); ++i)
        if ((a.AtomColor[i] == nullptr) != (b.AtomColor[i] == nullptr) || (a.AtomColor[i] && *a.AtomColor[i] != *b.AtomColor[i]))
            return false;
    return true;
}

bool SameFrameModel(const vx::Molecule& a, const vx::Molecule& b) {
    return a.MaxAtmNum == b.MaxAtmNum && a.AtomX == b.AtomX && a.AtomY == b.AtomY && a.AtomZ == b.AtomZ &&
           a.AtomElement == b.AtomElement && SameFrameColours(a, b) && a.AtomRadius == b.AtomRadius &&
           a.BondCount == b.BondCount && a.BondList == b.BondList && a.ConRec == b.ConRec &&
           a.PdbRecordList == b.PdbRecordList && a.AtomRecordList == b.AtomRecordList;
}

void BM_StepSwitchByLoadPDB(benchmark::State& state) {
    if (!Frames().ok) return state.SkipWithError("pdb/3J6R.pdb not found (set VEXIL_SHARED_DATA)");
    auto s = QuietSession();
    int n = 0;
    for (auto _ : state) {
        s->Load.CurrentFileName = Frames().File(n++ % kViewerFrameFiles + 1);
        vx::LoadPDB(*s);
    }
    state.counters["atoms"] = s->Mol.MaxAtmNum;
}

void BM_StepSwitchFromFrameCache(benchmark::State& state) {
    if (!Frames().ok) return state.SkipWithError("pdb/3J6R.pdb not found (set VEXIL_SHARED_DATA)");
    auto s = QuietSession();
    auto reference = QuietSession();
    vx::FrameCache cache;
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 1; n <= kViewerFrameFiles; ++n) {
            s->Load.CurrentFileName = Frames().File(n);
            cache.Show(*s, Frames().File(n));
            if (pass == 1) {
                reference->Load.CurrentFileName = Frames().File(n);
                vx::LoadPDB(*reference);
                if (!SameFrameModel(s->Mol, reference->Mol)) return state.SkipWithError("cached model differs");
            }
        }
    int n = 0;
    for (auto _ : state) {
        const std::string file = Frames().File(n++ % kViewerFrameFiles + 1);
        s->Load.CurrentFileName = file;
        cache.Show(*s, file);
    }
    state.counters["atoms"] = s->Mol.MaxAtmNum;
    state.counters["hits"] = double(cache.Hits);
}

BENCHMARK(BM_StepSwitchByLoadPDB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepSwitchFromFrameCache)->Unit(benchmark::kMillisecond);

}  // namespace
