// Memory of a load: the resident memory a 99 999-atom load adds at its peak,
// per format (PDB without CONECT records, XYZ, Mol2 with
// its bonds, CIF), for a solvated protein (four-site waters and ions)
// repeated along the edges of its periodic box. Reads pdb/cobrotoxin.pdb from
// the shared real-file folder beside the clone (VEXIL_SHARED_DATA names
// another); skips when it is absent. Each figure is one load in a fresh
// session of a child process (PeakMemory.h); the counters are in MiB and kB
// per atom.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/FileText.h"
#include "io/CifReader.h"
#include "io/Mol2Reader.h"
#include "io/PdbLoader.h"
#include "io/XyzReader.h"
#include "model/BondRule.h"
#include "session/Session.h"
#include "BenchFolder.h"
#include "PeakMemory.h"

namespace {

constexpr int kAtoms = 99999;

struct Model {
    std::vector<std::string> e, name, res;
    std::vector<int> resSeq;
    std::vector<double> x, y, z;
    double edge = 0;
};

const Model& Protein() {
    static const Model model = [] {
        Model box;
        const char* env = std::getenv("VEXIL_SHARED_DATA");
        const std::string folder = env && *env ? env : "../shared/data";
        std::ifstream f(folder + "/pdb/cobrotoxin.pdb");
        for (std::string l; std::getline(f, l);) {
            if (l.rfind("CRYST1", 0) == 0) box.edge = std::stod(l.substr(6, 9));
            if ((l.rfind("ATOM", 0) != 0 && l.rfind("HETATM", 0) != 0) || l.size() < 54) continue;
            const std::string res = l.substr(17, 3);
            std::string e = res == "CL " ? "Cl" : res == "NA " ? "Na" : "";
            for (char c : l.substr(12, 4))
                if (e.empty() && std::isalpha(static_cast<unsigned char>(c))) e = std::string(1, c);
            box.e.push_back(e);
            box.name.push_back(l.substr(12, 4));
            box.res.push_back(res);
            box.resSeq.push_back(std::atoi(l.substr(22, 4).c_str()));
            box.x.push_back(std::stod(l.substr(30, 8)));
            box.y.push_back(std::stod(l.substr(38, 8)));
            box.z.push_back(std::stod(l.substr(46, 8)));
        }
        Model m;
        m.edge = 2 * box.edge;
        for (int k = 0; !box.e.empty() && int(m.e.size()) < kAtoms; ++k)
            for (size_t i = 0; i < box.e.size() && int(m.e.size()) < kAtoms; ++i) {
                m.e.push_back(box.e[i]);
                m.name.push_back(box.name[i]);
                m.res.push_back(box.res[i]);
                m.resSeq.push_back(box.resSeq[i]);
                m.x.push_back(box.x[i] + box.edge * (k % 2));
                m.y.push_back(box.y[i] + box.edge * (k / 2 % 2));
                m.z.push_back(box.z[i] + box.edge * (k / 4));
            }
        return m;
    }();
    return model;
}

std::string Pdb(const Model& m) {
    std::string t;
    for (size_t i = 0; i < m.e.size(); ++i)
        t += vx::Format("ATOM  %5d %-4s %3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n",
                        {int(i) + 1, m.name[i], m.res[i], m.resSeq[i] % 10000, m.x[i], m.y[i], m.z[i], m.e[i]});
    return t + "END\n";
}

std::string Xyz(const Model& m) {
    std::string t = std::to_string(m.e.size()) + "\ntiled solvated protein\n";
    for (size_t i = 0; i < m.e.size(); ++i)
        t += vx::Format("%-2s %12.5f %12.5f %12.5f\n", {m.e[i], m.x[i], m.y[i], m.z[i]});
    return t;
}

std::string Mol2(const Model& m) {
    const vx::Settings set;
    const auto bonds = vx::FindBondsByRule(set, m.e, m.x, m.y, m.z);
    std::string t = "@<TRIPOS>MOLECULE\nprotein\n" + std::to_string(m.e.size()) + " " + std::to_string(bonds.size()) +
                    " 0 0 0\nPROTEIN\nNO_CHARGES\n\n@<TRIPOS>ATOM\n";
    for (size_t i = 0; i < m.e.size(); ++i)
        t += vx::Format("%7d %-4s %10.4f %10.4f %10.4f %-5s %5d %s%d 0.0000\n",
                        {int(i) + 1, m.e[i] + std::to_string(i % 100), m.x[i], m.y[i], m.z[i], m.e[i],
                         m.resSeq[i], m.res[i].substr(0, 3), m.resSeq[i]});
    t += "@<TRIPOS>BOND\n";
    for (size_t k = 0; k < bonds.size(); ++k)
        t += vx::Format("%7d %6d %6d 1\n", {int(k) + 1, bonds[k].first + 1, bonds[k].second + 1});
    return t;
}

std::string Cif(const Model& m) {
    const double cell = m.edge + 2;
    std::string t = "data_protein\n";
    for (const char* tag : {"_cell_length_a", "_cell_length_b", "_cell_length_c"})
        t += std::string(tag) + "   " + vx::FloatToStr(cell) + "\n";
    for (const char* tag : {"_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"})
        t += std::string(tag) + "   90\n";
    t += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
         "_atom_site_fract_z\n";
    for (size_t i = 0; i < m.e.size(); ++i)
        t += vx::Format("%s%d %s %.6f %.6f %.6f\n",
                        {m.e[i], int(i) + 1, m.e[i], (m.x[i] + 1) / cell, (m.y[i] + 1) / cell, (m.z[i] + 1) / cell});
    return t;
}

// One load in a child process: the atoms and bonds of the model, and the
// memory (kB) the load adds at its peak.
struct Measured {
    long peakKb = -1;
    int atoms = 0, bonds = 0;
};

template <void (*Load)(vx::Session&)>
Measured LoadInChild(const std::filesystem::path& home, const std::filesystem::path& file) {
    return vxbench::PeakInChild<Measured>([&](Measured& r) {
        vx::Session s{home};
        s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
        s.Load.CurrentFileName = file.string();
        Load(s);
        r.atoms = s.Mol.MaxAtmNum;
        r.bonds = s.Mol.BondCount;
    });
}

template <void (*Load)(vx::Session&)>
void BM_LoadMemory(benchmark::State& state, std::string (*make)(const Model&), const char* name) {
    const Model& m = Protein();
    if (m.e.size() != size_t(kAtoms)) {
        state.SkipWithError("pdb/cobrotoxin.pdb not found (set VEXIL_SHARED_DATA)");
        return;
    }
    vxbench::BenchFolder dir("memory");
    const auto file = dir.dir / name;
    if (!vx::WriteWholeFileAtomic(file, make(m))) {
        state.SkipWithError("cannot write the file");
        return;
    }
    Measured r;
    for (auto _ : state) r = LoadInChild<Load>(dir.dir, file);
    if (r.atoms != kAtoms) state.SkipWithError("the model did not load whole");
    state.counters["atoms"] = r.atoms;
    state.counters["bonds"] = r.bonds;
    state.counters["peak_MiB"] = double(r.peakKb) / 1024;
    state.counters["peak_kB_per_atom"] = double(r.peakKb) / kAtoms;
}

void BM_MemoryPDB(benchmark::State& s) { BM_LoadMemory<vx::LoadPDB>(s, Pdb, "protein.pdb"); }
void BM_MemoryXYZ(benchmark::State& s) { BM_LoadMemory<vx::LoadFFXYZ>(s, Xyz, "protein.xyz"); }
void BM_MemoryMol2(benchmark::State& s) { BM_LoadMemory<vx::LoadTriposMol2>(s, Mol2, "protein.mol2"); }
void BM_MemoryCIF(benchmark::State& s) { BM_LoadMemory<vx::LoadCIF>(s, Cif, "protein.cif"); }
BENCHMARK(BM_MemoryPDB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryXYZ)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryMol2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCIF)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
