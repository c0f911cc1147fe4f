#pragma once
// Builds small models for the phase tests: atoms as internal HETATM lines,
// CONECT lines after them, and the arrays sized as the array reset sizes them.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Text.h"
#include "session/Session.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"

namespace vxtest {

// `count` waters (HETATM, no CONECT records) numbered from `first`, residues
// from `residue` of chain `chain`, 4 A apart along x from (at, at, 0): far
// from a small site, whose atoms they leave without a bond.
inline vx::StringList FarWaters(int first, int count, double at, char chain, int residue) {
    vx::StringList lines;
    const std::string c(1, chain);
    for (int w = 0; w < count; ++w) {
        const double x = at + 4.0 * w;
        const int o = first + 3 * w;
        lines.push_back(vx::Format("HETATM%5d  O   HOH " + c + "%4d    %8.3f%8.3f%8.3f  1.00  0.00           O",
                                   {o, residue + w, x, at, 0.0}));
        lines.push_back(vx::Format("HETATM%5d  H1  HOH " + c + "%4d    %8.3f%8.3f%8.3f  1.00  0.00           H",
                                   {o + 1, residue + w, x + 0.96, at, 0.0}));
        lines.push_back(vx::Format("HETATM%5d  H2  HOH " + c + "%4d    %8.3f%8.3f%8.3f  1.00  0.00           H",
                                   {o + 2, residue + w, x - 0.24, at + 0.93, 0.0}));
    }
    return lines;
}

struct TestAtom {
    std::string element;
    double x = 0, y = 0, z = 0;
};

inline std::string HetatmLine(int number, const TestAtom& a) {
    if (a.element == "Du") return vx::Format("TER   %5d", {number});
    return vx::Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f", {"HETATM", number, a.element, "", a.x, a.y, a.z});
}

inline std::string Conect(std::vector<int> numbers) {
    std::string l = "CONECT";
    for (int n : numbers) l += vx::FormatInt(n, 5);
    return l;
}

// Fills the molecule of `s` with `atoms` (dummy atoms "Du" as TER records)
// and the CONECT lines `conect`, as the extraction, the reset and phases 1-2
// leave it for phase 3.
inline void FillModel(vx::Session& s, const std::vector<TestAtom>& atoms, const vx::StringList& conect = {}) {
    vx::Molecule& m = s.Mol;
    const int n = int(atoms.size());
    m.AtomRecordList.clear();
    m.TerSerial.clear();
    m.AtomRecordCount = 0;
    m.HetatmRecordCount = 0;
    m.TerRecordCount = 0;
    for (int i = 0; i < n; ++i) {
        m.AtomRecordList.push_back(HetatmLine(i + 1, atoms[size_t(i)]));
        if (atoms[size_t(i)].element == "Du") {
            ++m.TerRecordCount;
            m.TerSerial.push_back(i + 1);
        } else {
            ++m.HetatmRecordCount;
        }
    }
    for (const auto& c : conect) m.AtomRecordList.push_back(c);
    m.ConectRecordCount = int(conect.size());
    m.ChainEndBondIndex.assign(m.TerSerial.size(), 0);
    m.MaxAtmNum = n;
    m.BondCapacity = 4 * n;
    m.AtomSerial.resize(size_t(n));
    m.AtomElement.resize(size_t(n));
    m.AtomX.assign(size_t(n), 0.0);
    m.AtomY.assign(size_t(n), 0.0);
    m.AtomZ.assign(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        m.AtomSerial[size_t(i)] = i + 1;
        m.AtomElement[size_t(i)] = atoms[size_t(i)].element;
        m.AtomX[size_t(i)] = atoms[size_t(i)].x;
        m.AtomY[size_t(i)] = atoms[size_t(i)].y;
        m.AtomZ[size_t(i)] = atoms[size_t(i)].z;
    }
    m.ConRec.assign(9, std::vector<int>(size_t(n), 0));
    m.BondList.assign(2, std::vector<int>(size_t(m.BondCapacity), 0));
    m.BondLength.assign(size_t(m.BondCapacity), 0.0);
    m.BondAngles.assign(2, std::vector<double>(size_t(m.BondCapacity), 0.0));
    m.BondInGroup.assign(size_t(m.BondCapacity), false);
    m.ConectStrings.assign(size_t(n), std::string());
    m.ConectRecordList.clear();
    m.MergedConectList.clear();
    m.EditConectList.clear();
}

// Phases 3 and 4 on the filled model.
inline void RunConnectivity(vx::Session& s) {
    vx::GatherRegularCONECT(s);
    vx::ParseRegularCONECT(s);
}

inline std::vector<std::pair<int, int>> BondPairsOf(const vx::Molecule& m) {
    std::vector<std::pair<int, int>> b;
    for (int i = 0; i < m.BondCount; ++i) b.emplace_back(m.BondList[0][size_t(i)], m.BondList[1][size_t(i)]);
    return b;
}

// The same bonds as a set, each (lower, higher) atom number.
inline std::set<std::pair<int, int>> BondSet(const vx::Molecule& m) {
    const auto pairs = BondPairsOf(m);
    return {pairs.begin(), pairs.end()};
}

// Partners of an atom from its ConRec column (found through the map).
inline std::vector<int> Partners(const vx::Molecule& m, int atom) {
    std::vector<int> p;
    const int c = vx::ConRecColumn(m, atom);
    if (c < 0) return p;
    for (int k = 1; k <= 8; ++k)
        if (m.ConRec[size_t(k)][size_t(c)] != 0) p.push_back(m.ConRec[size_t(k)][size_t(c)]);
    return p;
}

}  // namespace vxtest
