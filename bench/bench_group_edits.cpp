// A chain of 90 000 carbons snaking through a lattice: the group search of
// the bond in the middle (45 000 atoms on the far side, lists in text order),
// one step of the modification panel's length bar and of its angle bar
// moving those 45 000 atoms with their bonds (no repaint), and "Reassign Atom
// Numbers" with a few clicked atoms (table, file written, model reloaded).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "common/FileText.h"
#include "common/Text.h"
#include "edit/AnglePanel.h"
#include "edit/GroupEdits.h"
#include "edit/Picking.h"
#include "edit/AtomRenumbering.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;
constexpr int kAtoms = 90000;
constexpr int kSide = 45;

struct Loaded {
    fs::path folder = fs::temp_directory_path() / ("vexil-bench-group-" + std::to_string(::getpid()));
    vx::Session s{folder / "home"};
    Loaded() {
        fs::create_directories(folder / "home");
        vx::StringList t;
        for (int i = 0; i < kAtoms; ++i) {
            // Rows back and forth, layers back and forth: neighbours stay 1.5 A apart.
            const int row = i / kSide, layer = row / kSide;
            int x = i % kSide, y = row % kSide;
            if (row % 2) x = kSide - 1 - x;
            if (layer % 2) y = kSide - 1 - y;
            t.push_back("HETATM" + vx::FormatInt(i + 1, 5) + "  C   UNK     1    " + vx::FormatFixed(1.5 * x, 8, 3) +
                        vx::FormatFixed(1.5 * y, 8, 3) + vx::FormatFixed(1.5 * layer, 8, 3) +
                        "  1.00  0.00           C");
        }
        for (int i = 1; i < kAtoms; ++i) t.push_back("CONECT" + vx::FormatInt(i, 5) + vx::FormatInt(i + 1, 5));
        t.push_back("END");
        vx::SaveLines(folder / "chain.pdb", t);
        s.Load.CurrentFileName = (folder / "chain.pdb").string();
        vx::LoadPDB(s);
    }
    ~Loaded() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_FindGroupMemberMiddleBond(benchmark::State& state) {
    Loaded l;
    for (auto _ : state) {
        vx::FindGroupMember(l.s, kAtoms / 2, kAtoms / 2 + 1);
        benchmark::DoNotOptimize(l.s.Mol.GroupMemberList.size());
    }
    state.SetItemsProcessed(state.iterations() * kAtoms);
}
BENCHMARK(BM_FindGroupMemberMiddleBond)->Unit(benchmark::kMillisecond);

void BM_PanelStep(benchmark::State& state) {
    Loaded l;
    const bool length = state.range(0) == 0;
    l.s.Menu.SetChecked(length ? "MoveGroupAlongBond1" : "RotateGroupAroundBond1", true);
    if (length) vx::SetupMoveGroupAlongBond(l.s, kAtoms / 2, kAtoms / 2 + 1);
    else vx::SetupRotateGroupAroundBond(l.s, kAtoms / 2, kAtoms / 2 + 1);
    vx::ShowAnglePanel(l.s, length, kAtoms / 2, kAtoms / 2 + 1, 0, 0);
    int p = 0;
    for (auto _ : state) {
        p = p == 0 ? 1 : 0;
        if (length) vx::AnglePanelScrollBar2Change(l.s, p);
        else vx::AnglePanelScrollBar1Change(l.s, p);
    }
    state.SetItemsProcessed(state.iterations() * kAtoms / 2);
}
BENCHMARK(BM_PanelStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReassignAtomNumbers(benchmark::State& state) {
    Loaded l;
    l.s.Menu.SetChecked("ShowSelectedAtomNumber1", false);
    for (auto _ : state) {
        vx::ReassignAtomNumbersClick(l.s);
        for (int a : {kAtoms, 7, kAtoms / 2, 1}) vx::AtomPicked(l.s, a);
        vx::ReassignExecute(l.s);
        vx::ReassignClose(l.s);
        l.s.log.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kAtoms);
}
BENCHMARK(BM_ReassignAtomNumbers)->Unit(benchmark::kMillisecond);

}  // namespace
