#pragma once
// A solvated protein (four-site waters and ions) from pdb/cobrotoxin.pdb,
// repeated along the edges of its periodic box up to 99 999 atoms, and the
// same atoms written as PDB (no CONECT records), free-formatted XYZ, Mol2
// (with the bonds the distance rule finds; elements or SYBYL types) and CIF (fractional coordinates in
// a cubic cell) text. A smaller model is the first atoms of the large one.
// Reads the real file from the shared folder beside the clone
// (VEXIL_SHARED_DATA names another); the model is empty where it is absent.
#include <algorithm>
#include <cctype>
#include <cmath>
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

// The real file of the cell: pdb/cobrotoxin.pdb in the shared folder beside
// the clone, or in the folder VEXIL_SHARED_DATA names.
inline std::string ProteinCellPath() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    return std::string(env && *env ? env : "../shared/data") + "/pdb/cobrotoxin.pdb";
}

// The atoms of one cell of the box, from a PDB file: the element (Cl and Na
// for the ions, else the first letter of the atom name), name, residue and
// place; `edge` is the cell's edge from CRYST1. Empty where the file is absent.
inline TiledProtein ReadProteinCell(const std::string& path) {
    TiledProtein box;
    std::ifstream f(path);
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
    return box;
}

// A sparse assembly: copies of a protein with its ligands and crystal waters
// (pdb/1DRF.pdb, some 46 x 45 x 61 Angstrom) on a grid `spacing` Angstrom
// apart, `perRow` copies along x to a row, `perRow` rows along y to a layer,
// layers up along z; cut at `atoms` atoms. Most of its box is empty, and a
// new row or layer of copies widens the box at once.
constexpr double kCopySpacing = 80;
constexpr int kCopiesPerRow = 4;

inline std::string SpacedCopyPath() {
    const char* env = std::getenv("VEXIL_SHARED_DATA");
    return std::string(env && *env ? env : "../shared/data") + "/pdb/1DRF.pdb";
}

inline TiledProtein SpaceCopies(const TiledProtein& copy, int atoms, double spacing = kCopySpacing,
                                int perRow = kCopiesPerRow) {
    TiledProtein m;
    if (copy.e.empty()) return m;
    for (int k = 0; int(m.e.size()) < atoms; ++k)
        for (size_t i = 0; i < copy.e.size() && int(m.e.size()) < atoms; ++i) {
            m.e.push_back(copy.e[i]);
            m.name.push_back(copy.name[i]);
            m.res.push_back(copy.res[i]);
            m.resSeq.push_back(copy.resSeq[i]);
            m.x.push_back(copy.x[i] + spacing * (k % perRow));
            m.y.push_back(copy.y[i] + spacing * (k / perRow % perRow));
            m.z.push_back(copy.z[i] + spacing * (k / (perRow * perRow)));
        }
    m.edge = spacing * perRow;
    return m;
}

// The cell repeated along its edges (x first, then y, then z) and cut at
// `atoms` atoms; empty for an empty cell or one without an edge.
inline TiledProtein TileCell(const TiledProtein& cell, int atoms) {
    if (!(cell.edge > 0)) return {};
    return SpaceCopies(cell, atoms, cell.edge, 2);
}

// Ten atoms (101-110) moved onto atom 6, and twelve oxygens (202-213) crowded
// around an iron (201), so that the eight-partner limit decides: for any
// model of at least 213 atoms with element texts `e` and places x, y, z.
template <class Model>
void PileAndCrowd(Model& r) {
    for (size_t i = 100; i < 110; ++i) {
        r.x[i] = r.x[5];
        r.y[i] = r.y[5];
        r.z[i] = r.z[5];
    }
    r.e[200] = "Fe";
    for (size_t k = 0; k < 12; ++k) {
        r.e[201 + k] = "O";
        r.x[201 + k] = r.x[200] + 1.9 + 0.01 * double(k);
        r.y[201 + k] = r.y[200] + 0.3 * std::cos(double(k));
        r.z[201 + k] = r.z[200] + 0.3 * std::sin(double(k));
    }
}

// The first `atoms` atoms (at most 99 999) of the tiled box.
inline TiledProtein MakeTiledProtein(int atoms = kTiledProteinAtoms) {
    static const TiledProtein whole = TileCell(ReadProteinCell(ProteinCellPath()), kTiledProteinAtoms);
    TiledProtein m = whole;
    const size_t n = std::min(m.Size(), size_t(std::max(atoms, 0)));
    for (auto* v : {&m.e, &m.name, &m.res}) v->resize(n);
    m.resSeq.resize(n);
    for (auto* v : {&m.x, &m.y, &m.z}) v->resize(n);
    return m;
}

// The first `atoms` atoms of the spaced copies; empty where the file is absent.
inline TiledProtein MakeSpacedProtein(int atoms = kTiledProteinAtoms) {
    static const TiledProtein copy = ReadProteinCell(SpacedCopyPath());
    return SpaceCopies(copy, atoms);
}

// The atoms at which a new row (or layer) of spaced copies begins, up to
// `atoms`.
inline std::vector<int> SpacedRowStarts(int atoms = kTiledProteinAtoms) {
    static const size_t copyAtoms = ReadProteinCell(SpacedCopyPath()).Size();
    std::vector<int> starts;
    for (size_t k = kCopiesPerRow; copyAtoms > 0 && k * copyAtoms < size_t(atoms); k += kCopiesPerRow)
        starts.push_back(int(k * copyAtoms));
    return starts;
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

// The same Mol2 as a typing program writes it: SYBYL atom types from each
// atom's element and number of bonded partners (C.3, C.2, C.1, N.4, N.3,
// N.2, O.3, O.2, S.3, H, ions by element), residue names and numbers in the
// substructure columns, the carbonyl bonds double.
inline std::string TiledMol2Typed(const TiledProtein& m) {
    const vx::Settings set;
    const auto bonds = vx::FindBondsByRule(set, m.e, m.x, m.y, m.z);
    std::vector<int> partners(m.Size(), 0);
    for (const auto& [a, b] : bonds) ++partners[size_t(a)], ++partners[size_t(b)];
    auto carbonyl = [&](size_t a, size_t b) {
        return m.e[a] == "C" && m.e[b] == "O" && partners[a] == 3 && partners[b] == 1;
    };
    std::vector<std::string> type(m.Size());
    for (size_t i = 0; i < m.Size(); ++i) {
        const std::string& e = m.e[i];
        const int n = partners[i];
        type[i] = e == "C" ? (n >= 4 ? "C.3" : n == 3 ? "C.2" : "C.1")
                  : e == "N" ? (n >= 4 ? "N.4" : n == 3 ? "N.3" : "N.2")
                  : e == "S" ? "S.3"
                             : e;
    }
    std::vector<int> order(bonds.size(), 1);
    for (size_t k = 0; k < bonds.size(); ++k) {
        const size_t a = size_t(bonds[k].first), b = size_t(bonds[k].second);
        if (carbonyl(a, b) || carbonyl(b, a)) {
            order[k] = 2;
            type[m.e[a] == "O" ? a : b] = "O.2";
        }
    }
    for (size_t i = 0; i < m.Size(); ++i)
        if (m.e[i] == "O" && type[i] == "O") type[i] = "O.3";
    std::string t = "@<TRIPOS>MOLECULE\nprotein\n" + std::to_string(m.Size()) + " " + std::to_string(bonds.size()) +
                    " 0 0 0\nPROTEIN\nNO_CHARGES\n\n@<TRIPOS>ATOM\n";
    for (size_t i = 0; i < m.Size(); ++i) {
        std::string name = m.name[i];
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        t += vx::Format("%7d %-4s %10.4f %10.4f %10.4f %-5s %5d %s%d 0.0000\n",
                        {int(i) + 1, name, m.x[i], m.y[i], m.z[i], type[i], m.resSeq[i], m.res[i].substr(0, 3),
                         m.resSeq[i]});
    }
    t += "@<TRIPOS>BOND\n";
    for (size_t k = 0; k < bonds.size(); ++k)
        t += vx::Format("%7d %6d %6d %d\n", {int(k) + 1, bonds[k].first + 1, bonds[k].second + 1, order[k]});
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
