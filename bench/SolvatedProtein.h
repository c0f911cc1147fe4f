#pragma once
// A solvated protein (four-site waters and ions) from pdb/cobrotoxin.pdb,
// repeated along the edges of its periodic box up to 99 999 atoms, and the
// same atoms written as PDB (no CONECT records), free-formatted XYZ, Mol2
// (with the bonds the distance rule finds) and CIF (fractional coordinates in
// a cubic cell) text. A smaller model is the first atoms of the large one.
// Reads the real file from the shared folder beside the clone
// (VEXIL_SHARED_DATA names another); the model is empty where it is absent.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/Text.h"
#include "model/BondRule.h"
#include "session/Settings.h"

namespace vxbench {

constexpr int kTiledProteinAtoms = 99999;

struct TiledProtein {
    std::vector<std::string> e, name, res;
    std::vector<int> resSeq;
    std::vector<double> x, y, z;
    double edge = 0;
    size_t Size() const { return e.size(); }
};

// The first `atoms` atoms (at most 99 999) of the tiled box.
inline TiledProtein MakeTiledProtein(int atoms = kTiledProteinAtoms) {
    static const TiledProtein whole = [] {
        TiledProtein box;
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
        TiledProtein m;
        m.edge = 2 * box.edge;
        for (int k = 0; !box.e.empty() && int(m.e.size()) < kTiledProteinAtoms; ++k)
            for (size_t i = 0; i < box.e.size() && int(m.e.size()) < kTiledProteinAtoms; ++i) {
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
    TiledProtein m = whole;
    const size_t n = std::min(m.Size(), size_t(std::max(atoms, 0)));
    for (auto* v : {&m.e, &m.name, &m.res}) v->resize(n);
    m.resSeq.resize(n);
    for (auto* v : {&m.x, &m.y, &m.z}) v->resize(n);
    return m;
}

inline std::string TiledPdb(const TiledProtein& m) {
    std::string t;
    for (size_t i = 0; i < m.Size(); ++i)
        t += vx::Format("ATOM  %5d %-4s %3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n",
                        {int(i) + 1, m.name[i], m.res[i], m.resSeq[i] % 10000, m.x[i], m.y[i], m.z[i], m.e[i]});
    return t + "END\n";
}

inline std::string TiledXyz(const TiledProtein& m) {
    std::string t = std::to_string(m.Size()) + "\ntiled solvated protein\n";
    for (size_t i = 0; i < m.Size(); ++i)
        t += vx::Format("%-2s %12.5f %12.5f %12.5f\n", {m.e[i], m.x[i], m.y[i], m.z[i]});
    return t;
}

inline std::string TiledMol2(const TiledProtein& m) {
    const vx::Settings set;
    const auto bonds = vx::FindBondsByRule(set, m.e, m.x, m.y, m.z);
    std::string t = "@<TRIPOS>MOLECULE\nprotein\n" + std::to_string(m.Size()) + " " + std::to_string(bonds.size()) +
                    " 0 0 0\nPROTEIN\nNO_CHARGES\n\n@<TRIPOS>ATOM\n";
    for (size_t i = 0; i < m.Size(); ++i)
        t += vx::Format("%7d %-4s %10.4f %10.4f %10.4f %-5s %5d %s%d 0.0000\n",
                        {int(i) + 1, m.e[i] + std::to_string(i % 100), m.x[i], m.y[i], m.z[i], m.e[i],
                         m.resSeq[i], m.res[i].substr(0, 3), m.resSeq[i]});
    t += "@<TRIPOS>BOND\n";
    for (size_t k = 0; k < bonds.size(); ++k)
        t += vx::Format("%7d %6d %6d 1\n", {int(k) + 1, bonds[k].first + 1, bonds[k].second + 1});
    return t;
}

inline std::string TiledCif(const TiledProtein& m) {
    const double cell = m.edge + 2;
    std::string t = "data_protein\n";
    for (const char* tag : {"_cell_length_a", "_cell_length_b", "_cell_length_c"})
        t += std::string(tag) + "   " + vx::FloatToStr(cell) + "\n";
    for (const char* tag : {"_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"})
        t += std::string(tag) + "   90\n";
    t += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
         "_atom_site_fract_z\n";
    for (size_t i = 0; i < m.Size(); ++i)
        t += vx::Format("%s%d %s %.6f %.6f %.6f\n",
                        {m.e[i], int(i) + 1, m.e[i], (m.x[i] + 1) / cell, (m.y[i] + 1) / cell, (m.z[i] + 1) / cell});
    return t;
}

}  // namespace vxbench
