// "Find Group Member and Charge in Each Fragment" of the FMO 5.5 panel:
// - on ../shared/data/pdb/pbc.pdb (51,983 atoms, thousands of molecules) without
//   any mark, Reset and the definition together, and the definition alone;
//   the loader refuses the file's five-digit residue numbers, so the bench
//   loads a copy with those lines moved back (as the reset bench does);
// - on a generated polyglycine of 5,000 residues (35,000 atoms) with a marked
//   CA-C pair per residue: 5,000 fractioned bonds, 5,001 fragments;
// - "Peptide" with Reset and the definition on a generated peptide of 5,000
//   residues with hydrogens (Ala, Gly, Ser, Leu in turn), and Reset with
//   "Peptide" on pbc.pdb.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "BenchFolder.h"
#include "common/FileText.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace fs = std::filesystem;

namespace {

fs::path SharedData() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    if (env && *env) return env;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "data";
}

// pbc.pdb loaded into `s` with the panel open; null when it cannot be.
vx::FmoPanelForm* LoadPbc(benchmark::State& state, vx::Session& s, const fs::path& dir) {
    const fs::path file = SharedData() / "pdb" / "pbc.pdb";
    vx::StringList lines;
    if (!fs::exists(file) || !vx::LoadLines(file, lines)) {
        state.SkipWithError("no ../shared/data/pdb/pbc.pdb");
        return nullptr;
    }
    for (std::string& l : lines)
        if ((l.starts_with("ATOM") || l.starts_with("HETATM")) && l.size() == 79) l.erase(26, 1);
    const fs::path copy = dir / "pbc.pdb";
    vx::SaveLines(copy, lines);
    s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
    s.Menu.SetEnabled("IRCDataViewer1", false);
    s.Load.CurrentFileName = copy.string();
    vx::LoadPDB(s);
    vx::FmoPanelForm* panel = vx::OpenFmoPanel(s, "Form156");
    if (!panel || s.Mol.MaxAtmNum < 1) {
        state.SkipWithError("the model did not load");
        return nullptr;
    }
    return panel;
}

void BM_FmoResetAndDefinitionPbc(benchmark::State& state) {
    vxbench::BenchFolder home("fmo-definition");
    vx::Session s{home.dir};
    vx::FmoPanelForm* panel = LoadPbc(state, s, home.dir);
    if (!panel) return;
    for (auto _ : state) {
        s.log.Clear();
        panel->InitStep();
        benchmark::DoNotOptimize(panel->FindGroupMemberAndCharge());
    }
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["fragments"] = s.Fmo.NumFrag;
}
BENCHMARK(BM_FmoResetAndDefinitionPbc)->Unit(benchmark::kMillisecond);

void BM_FmoDefinitionPbc(benchmark::State& state) {
    vxbench::BenchFolder home("fmo-definition");
    vx::Session s{home.dir};
    vx::FmoPanelForm* panel = LoadPbc(state, s, home.dir);
    if (!panel) return;
    panel->InitStep();
    for (auto _ : state) {
        s.log.Clear();
        benchmark::DoNotOptimize(panel->FindGroupMemberAndCharge());
    }
    state.counters["fragments"] = s.Fmo.NumFrag;
}
BENCHMARK(BM_FmoDefinitionPbc)->Unit(benchmark::kMillisecond);

// Polyglycine: per residue N, H, CA, HA2, HA3, C, O, bonded in that order of
// records, each C to the next residue's N.
void SetPolyglycine(vx::Session& s, int residues) {
    vx::Molecule& m = s.Mol;
    const int n = 7 * residues;
    m.MaxAtmNum = n;
    m.AtomElement.clear();
    std::vector<std::vector<int>> partners(size_t(n) + 1);
    const auto bond = [&](int a, int b) {
        partners[size_t(a)].push_back(b);
        partners[size_t(b)].push_back(a);
    };
    for (int r = 0; r < residues; ++r) {
        const int N = 7 * r + 1, H = N + 1, CA = N + 2, HA2 = N + 3, HA3 = N + 4, C = N + 5, O = N + 6;
        m.AtomElement.insert(m.AtomElement.end(), {"N", "H", "C", "H", "H", "C", "O"});
        bond(N, H);
        bond(N, CA);
        bond(CA, HA2);
        bond(CA, HA3);
        bond(CA, C);
        bond(C, O);
        if (r > 0) bond(N - 2, N);
    }
    m.ConRec.assign(9, std::vector<int>(size_t(n), 0));
    m.ConRecColumnOf.assign(size_t(n) + 1, -1);
    for (int a = 1; a <= n; ++a) {
        m.ConRec[0][size_t(a - 1)] = a;
        for (size_t k = 0; k < partners[size_t(a)].size(); ++k) m.ConRec[k + 1][size_t(a - 1)] = partners[size_t(a)][k];
        m.ConRecColumnOf[size_t(a)] = a - 1;
    }
    m.ConRecColumnCount = n;
    m.FragMarkA.assign(size_t(n), "");
    m.FragMarkB.assign(size_t(n), "");
    m.FragMarkC.assign(size_t(n), "");
}

void BM_FmoDefinitionPeptide5000(benchmark::State& state) {
    vxbench::BenchFolder home("fmo-definition");
    vx::Session s{home.dir};
    const int residues = 5000;
    SetPolyglycine(s, residues);
    vx::FmoPanelForm* panel = vx::OpenFmoPanel(s, "Form156");
    panel->InitStep();
    for (int r = 0; r < residues; ++r) {
        s.Mol.FragMarkA[size_t(7 * r + 2)] = "A";  // CA
        s.Mol.FragMarkA[size_t(7 * r + 5)] = "B";  // C
    }
    bool ok = true;
    for (auto _ : state) {
        s.log.Clear();
        ok = panel->FindGroupMemberAndCharge() && ok;
    }
    if (!ok || s.Fmo.NumFrag != residues + 1) state.SkipWithError("the definition did not make one fragment per cut");
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["fragments"] = s.Fmo.NumFrag;
}
BENCHMARK(BM_FmoDefinitionPeptide5000)->Unit(benchmark::kMillisecond);

// A peptide with hydrogens, residues Ala, Gly, Ser, Leu in turn: per residue
// N, H, CA, HA, the side chain with its hydrogens, C, O; the first N carries
// a second H, the last C an OH.
void SetPeptide(vx::Session& s, int residues) {
    vx::Molecule& m = s.Mol;
    std::vector<std::pair<int, int>> bonds;
    m.AtomElement.clear();
    const auto atom = [&](const char* e) {
        m.AtomElement.push_back(e);
        return int(m.AtomElement.size());
    };
    const auto hydrogens = [&](int on, int count) {
        for (int k = 0; k < count; ++k) bonds.push_back({on, atom("H")});
    };
    int lastC = 0;
    for (int r = 0; r < residues; ++r) {
        const int N = atom("N");
        hydrogens(N, r == 0 ? 2 : 1);
        if (lastC) bonds.push_back({lastC, N});
        const int CA = atom("C");
        bonds.push_back({N, CA});
        switch (r % 4) {
            case 0: {  // Ala
                const int CB = atom("C");
                bonds.push_back({CA, CB});
                hydrogens(CB, 3);
                hydrogens(CA, 1);
                break;
            }
            case 1: hydrogens(CA, 2); break;  // Gly
            case 2: {  // Ser
                const int CB = atom("C"), OG = atom("O");
                bonds.push_back({CA, CB});
                bonds.push_back({CB, OG});
                hydrogens(CB, 2);
                hydrogens(OG, 1);
                hydrogens(CA, 1);
                break;
            }
            default: {  // Leu
                const int CB = atom("C"), CG = atom("C"), CD1 = atom("C"), CD2 = atom("C");
                bonds.insert(bonds.end(), {{CA, CB}, {CB, CG}, {CG, CD1}, {CG, CD2}});
                hydrogens(CB, 2);
                hydrogens(CG, 1);
                hydrogens(CD1, 3);
                hydrogens(CD2, 3);
                hydrogens(CA, 1);
            }
        }
        const int C = atom("C"), O = atom("O");
        bonds.push_back({CA, C});
        bonds.push_back({C, O});
        lastC = C;
    }
    const int OXT = atom("O");
    bonds.push_back({lastC, OXT});
    hydrogens(OXT, 1);
    const int n = int(m.AtomElement.size());
    m.MaxAtmNum = n;
    std::vector<std::vector<int>> partners(size_t(n) + 1);
    for (const auto& [a, b] : bonds) {
        partners[size_t(a)].push_back(b);
        partners[size_t(b)].push_back(a);
    }
    m.ConRec.assign(9, std::vector<int>(size_t(n), 0));
    m.ConRecColumnOf.assign(size_t(n) + 1, -1);
    for (int a = 1; a <= n; ++a) {
        m.ConRec[0][size_t(a - 1)] = a;
        for (size_t k = 0; k < partners[size_t(a)].size(); ++k) m.ConRec[k + 1][size_t(a - 1)] = partners[size_t(a)][k];
        m.ConRecColumnOf[size_t(a)] = a - 1;
    }
    m.ConRecColumnCount = n;
    m.FragMarkA.assign(size_t(n), "");
    m.FragMarkB.assign(size_t(n), "");
    m.FragMarkC.assign(size_t(n), "");
}

void BM_FmoResetPeptideDefinition5000(benchmark::State& state) {
    vxbench::BenchFolder home("fmo-definition");
    vx::Session s{home.dir};
    const int residues = 5000;
    SetPeptide(s, residues);
    vx::FmoPanelForm* panel = vx::OpenFmoPanel(s, "Form156");
    bool ok = true;
    for (auto _ : state) {
        s.log.Clear();
        panel->InitStep();
        vx::PeptideButton4Click(*panel);
        ok = panel->FindGroupMemberAndCharge() && ok;
    }
    if (!ok || s.Fmo.NumFrag != residues) state.SkipWithError("the definition did not make one fragment per residue");
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["fragments"] = s.Fmo.NumFrag;
}
BENCHMARK(BM_FmoResetPeptideDefinition5000)->Unit(benchmark::kMillisecond);

void BM_FmoResetPeptidePbc(benchmark::State& state) {
    vxbench::BenchFolder home("fmo-definition");
    vx::Session s{home.dir};
    vx::FmoPanelForm* panel = LoadPbc(state, s, home.dir);
    if (!panel) return;
    for (auto _ : state) {
        s.log.Clear();
        panel->InitStep();
        vx::PeptideButton4Click(*panel);
    }
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["residues"] = double(s.Fmo.AlphaC.size());
}
BENCHMARK(BM_FmoResetPeptidePbc)->Unit(benchmark::kMillisecond);

}  // namespace
