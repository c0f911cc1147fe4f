#include "orbitals/MinimalBasisMO.h"

#include <algorithm>

#include "common/Log.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"
#include "orbitals/OrbitalState.h"

namespace vx {

namespace {

constexpr std::array<MinimalAO, kAOSlots> kSlots = [] {
    std::array<MinimalAO, kAOSlots> s{};
    const AOKind p[] = {AOKind::Px, AOKind::Py, AOKind::Pz};
    const AOKind d[] = {AOKind::Dxx, AOKind::Dyy, AOKind::Dzz, AOKind::Dxy, AOKind::Dxz, AOKind::Dyz};
    const auto sp = [&](int at, int n) {
        s[size_t(at)] = {n, AOKind::S};
        for (int q = 0; q < 3; ++q) s[size_t(at + 1 + q)] = {n, p[q]};
    };
    const auto dd = [&](int at, int n) {
        for (int q = 0; q < 6; ++q) s[size_t(at + q)] = {n, d[q]};
    };
    s[0] = {1, AOKind::S};
    sp(1, 2);
    sp(5, 3);
    dd(9, 3);
    sp(15, 4);
    dd(19, 4);
    for (int f = 25; f < 35; ++f) s[size_t(f)] = {0, AOKind::S};
    sp(35, 5);
    dd(39, 5);
    sp(45, 6);
    for (int q = 0; q < 3; ++q) s[size_t(46 + q)] = {6, p[q]};
    return s;
}();

// The slots of each member, in the order of the atom's coefficients.
constexpr int kSlotsHHe[] = {0};
constexpr int kSlotsLiNe[] = {0, 1, 2, 3, 4};
constexpr int kSlotsNaAr[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kSlotsKCa[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 18};
constexpr int kSlotsScKr[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr int kSlotsRbSr[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 35, 36, 37, 38};
constexpr int kSlotsYXe[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 35, 36, 37, 38};

// The range of atomic numbers a member serves.
struct Range {
    int First, Last;
};
constexpr Range kHHe{1, 2}, kLiNe{3, 10}, kNaAr{11, 18}, kKCa{19, 20}, kScKr{21, 36}, kRbSr{37, 38}, kYXe{39, 54};

int ElementNumber(const MinimalBasisAccumulation& a, int atom) {
    const std::string& e = a.Elements[size_t(atom)];
    return e.empty() ? 0 : AtomNameToAtomicNumber(e);
}

// Points `slots` at the tables of the atom's element when it lies in `r`.
bool Select(MinimalBasisAccumulation& a, int atom, Range r, std::span<const int> slots) {
    const int z = ElementNumber(a, atom);
    if (z < r.First || z > r.Last) return false;
    const std::string& e = a.Elements[size_t(atom)];
    for (int s : slots)
        a.CurrentAtomAOTables[size_t(s)] = a.Tables.Find(MinimalBasisKey(a.Grid.Method, a.Grid, e, kSlots[size_t(s)]));
    return true;
}

// Advances the column and adds the share of the slots' tables.
void Accumulate(MinimalBasisAccumulation& a, int atom, bool selected, std::span<const int> slots) {
    const int b = a.RunningAOIndex;
    const size_t count = slots.size();
    a.RunningAOIndex = b + int(count);
    if (!selected || b < 0 || size_t(b) + count > a.Coef.size()) return;
    AtomShare s;
    s.IX = a.Box.GridAtomIX[size_t(atom)];
    s.IY = a.Box.GridAtomIY[size_t(atom)];
    s.IZ = a.Box.GridAtomIZ[size_t(atom)];
    for (size_t o = 0; o < count; ++o) {
        const TGridBoxArray* t = a.CurrentAtomAOTables[size_t(slots[o])];
        if (!t || t->M != a.Grid.M) return;
        s.Terms[o] = MakeAOTerm(kSlots[size_t(slots[o])].Kind, *t, a.Coef[size_t(b) + o]);
    }
    s.Count = int(count);
    a.Shares.push_back(s);
}

void Member(MinimalBasisAccumulation& a, int atom, Range r, std::span<const int> slots) {
    Accumulate(a, atom, Select(a, atom, r, slots), slots);
}

}  // namespace

MinimalAO SlotAO(int slot) { return slot >= 0 && slot < kAOSlots ? kSlots[size_t(slot)] : MinimalAO{0, AOKind::S}; }

std::string MinimalBasisElement(std::string_view symbol) {
    std::string upper(symbol);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const int z = AtomNameToAtomicNumber(upper);
    return z ? AtomicNumberToAtomName(z) : std::string();
}

void SelectSTO3GGridsScKr(MinimalBasisAccumulation& a, int atom) { Select(a, atom, kScKr, kSlotsScKr); }
void SelectSTO3GGridsRbSr(MinimalBasisAccumulation& a, int atom) { Select(a, atom, kRbSr, kSlotsRbSr); }
void SelectSTO3GGridsYXe(MinimalBasisAccumulation& a, int atom) { Select(a, atom, kYXe, kSlotsYXe); }

void AddSTO3GMOHHe(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kHHe, kSlotsHHe); }
void AddSTO3GMOLiNe(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kLiNe, kSlotsLiNe); }
void AddSTO3GMONaAr(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kNaAr, kSlotsNaAr); }
void AddSTO3GMOKCa(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kKCa, kSlotsKCa); }

void AddSTO3GMOScKr(MinimalBasisAccumulation& a, int atom) {
    const int z = ElementNumber(a, atom);
    SelectSTO3GGridsScKr(a, atom);
    Accumulate(a, atom, z >= kScKr.First && z <= kScKr.Last, kSlotsScKr);
}
void AddSTO3GMORbSr(MinimalBasisAccumulation& a, int atom) {
    const int z = ElementNumber(a, atom);
    SelectSTO3GGridsRbSr(a, atom);
    Accumulate(a, atom, z >= kRbSr.First && z <= kRbSr.Last, kSlotsRbSr);
}
void AddSTO3GMOYXe(MinimalBasisAccumulation& a, int atom) {
    const int z = ElementNumber(a, atom);
    SelectSTO3GGridsYXe(a, atom);
    Accumulate(a, atom, z >= kYXe.First && z <= kYXe.Last, kSlotsYXe);
}

bool AddSTO3GAtom(MinimalBasisAccumulation& a, int atom) {
    const int z = ElementNumber(a, atom);
    if (z < 1 || z > 54) return false;
    if (z <= 2) AddSTO3GMOHHe(a, atom);
    else if (z <= 10) AddSTO3GMOLiNe(a, atom);
    else if (z <= 18) AddSTO3GMONaAr(a, atom);
    else if (z <= 20) AddSTO3GMOKCa(a, atom);
    else if (z <= 36) AddSTO3GMOScKr(a, atom);
    else if (z <= 38) AddSTO3GMORbSr(a, atom);
    else AddSTO3GMOYXe(a, atom);
    return true;
}

bool EvaluateMinimalBasisMO(OrbitalState& o, const Molecule& mol, int row, int gridLimit, int pointsPerAngstrom,
                            Log& log, int threads) {
    if (gridLimit < 1 || pointsPerAngstrom < 1) {
        log.Add("Orbital grid: Grid Limit and Grid Points per Angstrom must be 1 or more.");
        return false;
    }
    if (o.MOBasisName != kSTO3GBasis) {
        log.Add("Orbital grid: \"" + o.MOBasisName + "\" is not the STO-3G basis (\"STO3\").");
        return false;
    }
    const int atoms = GridAtomCount(mol);
    // Each atom's element, decided once; symbols without a basis, each named
    // once; the elements to tabulate; the AO columns the atoms take.
    std::vector<std::string> perAtom(static_cast<size_t>(atoms)), refused, elements;
    int columns = 0, real = 0;
    for (int i = 0; i < atoms; ++i) {
        const std::string& sym = mol.AtomElement[size_t(i)];
        if (sym == "Du") continue;
        ++real;
        const std::string el = MinimalBasisElement(sym);
        const size_t aos = el.empty() ? 0 : STO3GAOs(el).size();
        if (aos == 0) {
            if (std::find(refused.begin(), refused.end(), sym) == refused.end()) refused.push_back(sym);
            continue;
        }
        perAtom[size_t(i)] = el;
        columns += int(aos);
        if (std::find(elements.begin(), elements.end(), el) == elements.end()) elements.push_back(el);
    }
    if (real == 0) {
        log.Add("Orbital grid: there is no atom.");
        return false;
    }
    if (!refused.empty()) {
        for (const std::string& sym : refused) log.Add("Orbital grid: no STO-3G basis for " + sym + ".");
        return false;
    }
    if (columns != o.NumAO) {
        log.Add("Orbital grid: the atoms take " + std::to_string(columns) + " orbital coefficients, the orbitals have " +
                std::to_string(o.NumAO) + ".");
        return false;
    }
    if (row < 0 || size_t(row) >= o.MOCoef.size() || o.MOCoef[size_t(row)].size() < size_t(columns)) {
        log.Add("Orbital grid: there is no orbital in row " + std::to_string(row + 1) + " of " +
                std::to_string(o.MOCoef.size()) + ".");
        return false;
    }
    const GridParams params = MakeGridParams(gridLimit, pointsPerAngstrom);
    GridBox box;
    LayGridBox(box, mol, params);
    if (box.Points() > kMaxGridPoints) {
        log.Add("Orbital grid: a box of " + std::to_string(box.Points()) +
                " points is too large; reduce Grid Points per Angstrom or Grid Limit.");
        return false;
    }

    // Tables (those of this grid are kept from an earlier orbital), box, accumulation.
    o.Grid = params;
    const TableGrid tg{kSTO3GBasis, params.GridPointsPerAxis, params.GridStep, threads};
    o.Tables.KeepOnly(tg.Method, tg.M, tg.H);
    std::vector<std::string> missing;
    for (const std::string& el : elements) {
        bool all = true;
        for (const MinimalAO& ao : STO3GAOs(el)) all = all && o.Tables.Has(MinimalBasisKey(tg.Method, tg, el, ao));
        if (!all) missing.push_back(el);
    }
    CalcSTO3G(o.Tables, tg, missing);
    SetupMOGridBox(o, mol);
    MinimalBasisAccumulation acc{o.Tables, tg, o.Box, o.MOCoef[size_t(row)], std::move(perAtom), 0, {}, {}};
    for (int i = 0; i < atoms; ++i) AddSTO3GAtom(acc, i);
    AccumulateAtomShares(o.MOBoxGrid, tg.M, acc.Shares, threads);
    return true;
}

}  // namespace vx
