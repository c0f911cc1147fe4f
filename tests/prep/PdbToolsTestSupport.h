#pragma once
// What the tests of the PDB file tools share: a structure as the PDB loader
// reads it (the atoms of ATOM and HETATM records with their elements and
// coordinates, and the bonds between them), and the real files of the
// shared data folder.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace vxtest {

struct PdbToolsAtom {
    std::string Element;
    std::array<double, 3> Xyz{};
    bool operator==(const PdbToolsAtom&) const = default;
};

struct PdbToolsStructure {
    std::vector<PdbToolsAtom> Atoms;            // ATOM and HETATM entries, in order
    std::set<std::pair<int, int>> Bonds;        // 0-based positions in Atoms, lower first
};

// The file loaded by the program's PDB loader; TER entries of the atom list
// and their bonds are left out.
inline PdbToolsStructure PdbToolsLoad(const std::filesystem::path& file) {
    TempDir home;
    vx::Session s{home.path()};
    s.Load.CurrentFileName = file.string();
    vx::LoadPDB(s);
    PdbToolsStructure out;
    const vx::Molecule& m = s.Mol;
    std::vector<int> index(size_t(m.MaxAtmNum) + 1, -1);  // by atom number
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        if (m.AtomRecordName[size_t(i)] == "TER") continue;
        index[size_t(i) + 1] = int(out.Atoms.size());
        out.Atoms.push_back({std::string(m.AtomElement[size_t(i)].str()),
                             {m.AtomX[size_t(i)], m.AtomY[size_t(i)], m.AtomZ[size_t(i)]}});
    }
    for (int b = 0; b < m.BondCount; ++b) {
        const int a = index[size_t(m.BondList[0][size_t(b)])], c = index[size_t(m.BondList[1][size_t(b)])];
        if (a >= 0 && c >= 0) out.Bonds.insert({std::min(a, c), std::max(a, c)});
    }
    return out;
}

// A shared data file, or empty with the test skipped where it is absent.
inline std::filesystem::path PdbToolsShared(const std::string& name) {
    const std::filesystem::path p = SharedData(name);
    if (!std::filesystem::exists(p)) return {};
    return p;
}

}  // namespace vxtest
