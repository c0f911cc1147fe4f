/*
 * Evaluates one molecular orbital of a minimal basis on the grid by turning each atom's
 * coefficients into a share that refers to precomputed tables for its element.
 * EvaluateMinimalBasisMO checks the request, computes the missing tables, runs the per-atom
 * dispatch and finally sums the shares into the box. The dispatch picks a member by atomic number;
 * the member selects tables into shared slots, then reads them back in column order. Atoms must be
 * visited in molecule order, since a running column index in the accumulation state decides which
 * coefficients the next atom gets.
 */
#include "orbitals/MinimalBasisMO.h"

#include <algorithm>

#include "common/Log.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"
#include "orbitals/MINITables.h"
#include "orbitals/OrbitalState.h"

namespace vx {

namespace {

// Gives the shell number and kind behind each slot. The table lookup keys and the term kinds both
// come from here, so the slot lists below depend on these positions. As an example, sp(5, 3) puts
// 3s in slot 5 and 3p in slots 6 to 8, and dd(9, 3) follows with 3d in slots 9 to 14.
constexpr std::array<MinimalAO, kAOSlots> kSlots = [] {
    std::array<MinimalAO, kAOSlots> s{};
    const AOKind p[] = {AOKind::Px, AOKind::Py, AOKind::Pz};
    const AOKind d[] = {AOKind::Dxx, AOKind::Dyy, AOKind::Dzz, AOKind::Dxy, AOKind::Dxz, AOKind::Dyz};
    const AOKind f[] = {AOKind::Fxxx, AOKind::Fyyy, AOKind::Fzzz, AOKind::Fxxy, AOKind::Fxxz,
                        AOKind::Fyyx, AOKind::Fyyz, AOKind::Fzzx, AOKind::Fzzy, AOKind::Fxyz};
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
    for (int q = 0; q < 10; ++q) s[size_t(25 + q)] = {4, f[q]};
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
// The jump from 8 to 15 passes over the 3d slots: coefficient 9 of such an atom belongs to 4s in
// slot 15, not to a d function.
constexpr int kSlotsKCa[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 18};
constexpr int kSlotsScKr[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr int kSlotsRbSr[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 35, 36, 37, 38};
constexpr int kSlotsYXe[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 35, 36, 37, 38};

// The MINI members whose layout differs from STO-3G's: the slots their
// selectors fill, and the slots of their columns in column order.
constexpr int kSlotsLiBe[] = {0, 1};
constexpr int kSlotsNaMg[] = {0, 1, 2, 3, 4, 5};
constexpr int kSlotsMINIKCa[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15};
constexpr int kSlotsScZn[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int kSlotsMINIRbSr[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 35};
constexpr int kSlotsYCd[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 35};
constexpr int kSlotsCsBa[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                              15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 35, 36, 37, 38, 45};
// Slots 0 to 38 and then 45, which is 40 entries. This order serves the selection; the
// coefficients follow kColumnsLaYb.
constexpr std::array<int, 40> kSlotsLaYb = [] {
    std::array<int, 40> s{};
    for (int k = 0; k < 39; ++k) s[size_t(k)] = k;
    s[39] = 45;
    return s;
}();
// La to Yb take 5s and 5p before the 4f in their columns.
constexpr std::array<int, 40> kColumnsLaYb = [] {
    // Must hold the same slots as kSlotsLaYb, only reordered, or a column would read a slot the
    // selection did not set. Coefficient 25 reads slot 35 (5s), coefficient 29 slot 25 (the first
    // 4f), and coefficient 39 slot 45 (6s).
    std::array<int, 40> s{};
    for (int k = 0; k < 25; ++k) s[size_t(k)] = k;
    for (int k = 0; k < 4; ++k) s[size_t(25 + k)] = 35 + k;
    for (int k = 0; k < 10; ++k) s[size_t(29 + k)] = 25 + k;
    s[39] = 45;
    return s;
}();
constexpr std::array<int, 46> kSlotsLuHg = [] {
    std::array<int, 46> s{};
    for (int k = 0; k < 46; ++k) s[size_t(k)] = k;
    return s;
}();
constexpr std::array<int, 49> kSlotsTlRn = [] {
    std::array<int, 49> s{};
    for (int k = 0; k < 49; ++k) s[size_t(k)] = k;
    return s;
}();

// The range of atomic numbers a member serves.
struct Range {
    // Both ends are included.
    int First, Last;
};
// These ranges join without gaps from 1 to 54. The MINI members reuse kKCa and kRbSr with slot
// lists of their own.
constexpr Range kHHe{1, 2}, kLiNe{3, 10}, kNaAr{11, 18}, kKCa{19, 20}, kScKr{21, 36}, kRbSr{37, 38}, kYXe{39, 54};
constexpr Range kLiBe{3, 4}, kNaMg{11, 12}, kScZn{21, 30}, kYCd{39, 48}, kCsBa{55, 56}, kLaYb{57, 70}, kLuHg{71, 80},
    kTlRn{81, 86};

// An atom without an element gives 0, which lies in none of the ranges.
int ElementNumber(const MinimalBasisAccumulation& a, int atom) {
    const std::string& e = a.Elements[size_t(atom)];
    return e.empty() ? 0 : AtomNameToAtomicNumber(e);
}

// Points `slots` at the tables of the atom's element when it lies in `r`
// and the store holds all of them for the grid; an element whose tables are
// missing is noted in Unfilled and changes no slot.
bool Select(MinimalBasisAccumulation& a, int atom, Range r, std::span<const int> slots) {
    const int z = ElementNumber(a, atom);
    if (z < r.First || z > r.Last) return false;
    const std::string& e = a.Elements[size_t(atom)];
    // Tables are gathered here first and copied to the slots only once the last one is found, so a
    // failure halfway cannot leave a mix of two elements' tables.
    std::array<const TGridBoxArray*, kAOSlots> found{};
    for (int s : slots) {
        const TGridBoxArray* t = a.Tables.Find(MinimalBasisKey(a.Grid.Method, a.Grid, e, kSlots[size_t(s)]));
        // A table made for another number of grid points cannot be used on this grid, so it counts
        // as missing. The element is noted once, however many of its atoms fail.
        if (!t || t->M != a.Grid.M) {
            if (std::find(a.Unfilled.begin(), a.Unfilled.end(), e) == a.Unfilled.end()) a.Unfilled.push_back(e);
            return false;
        }
        found[size_t(s)] = t;
    }
    for (int s : slots) a.CurrentAtomAOTables[size_t(s)] = found[size_t(s)];
    return true;
}

// Advances the column and adds the share of the slots' tables.
void Accumulate(MinimalBasisAccumulation& a, int atom, bool selected, std::span<const int> slots) {
    // The column advances before the checks, so an atom that adds nothing still uses up its
    // coefficients and later atoms stay aligned. In a C, H molecule under STO-3G, carbon starts at
    // 0 and takes 5, and hydrogen reads coefficient 5.
    const int b = a.RunningAOIndex;
    const size_t count = slots.size();
    a.RunningAOIndex = b + int(count);
    // Without a successful selection the slots may still hold an earlier atom's tables, so they
    // must not be read.
    if (!selected || b < 0 || size_t(b) + count > a.Coef.size()) return;
    AtomShare s;
    s.IX = a.Box.GridAtomIX[size_t(atom)];
    s.IY = a.Box.GridAtomIY[size_t(atom)];
    s.IZ = a.Box.GridAtomIZ[size_t(atom)];
    for (size_t o = 0; o < count; ++o) {
        const TGridBoxArray* t = a.CurrentAtomAOTables[size_t(slots[o])];
        if (!t || t->M != a.Grid.M) return;
        // Term o pairs the o-th coefficient of the atom with the o-th entry of the column list;
        // the kind and the table come from the same slot.
        s.Terms[o] = MakeAOTerm(kSlots[size_t(slots[o])].Kind, *t, a.Coef[size_t(b) + o]);
    }
    s.Count = int(count);
    // Reached only with a term for each column, so a share is added whole or not at all.
    a.Shares.push_back(s);
}

// The selection is an argument, so it has filled the slots before Accumulate reads them.
void Member(MinimalBasisAccumulation& a, int atom, Range r, std::span<const int> slots) {
    Accumulate(a, atom, Select(a, atom, r, slots), slots);
}

// A member whose selector fills `slots` and whose columns read `columns`.
void Member(MinimalBasisAccumulation& a, int atom, Range r, std::span<const int> slots, std::span<const int> columns) {
    Accumulate(a, atom, Select(a, atom, r, slots), columns);
}

}  // namespace

// A slot outside the range gives shell number 0, which no real slot has.
MinimalAO SlotAO(int slot) { return slot >= 0 && slot < kAOSlots ? kSlots[size_t(slot)] : MinimalAO{0, AOKind::S}; }

std::string MinimalBasisElement(std::string_view symbol) {
    // Only ASCII letters are raised. The result is the name AtomicNumberToAtomName gives for the
    // number, so different spellings of a symbol lead to the same table key.
    std::string upper(symbol);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const int z = AtomNameToAtomicNumber(upper);
    return z ? AtomicNumberToAtomName(z) : std::string();
}

// A selector on its own adds no share and leaves RunningAOIndex where it was; the Add functions do
// both through Accumulate.
bool SelectSTO3GGridsScKr(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kScKr, kSlotsScKr); }
bool SelectSTO3GGridsRbSr(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kRbSr, kSlotsRbSr); }
bool SelectSTO3GGridsYXe(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kYXe, kSlotsYXe); }

void AddSTO3GMOHHe(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kHHe, kSlotsHHe); }
void AddSTO3GMOLiNe(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kLiNe, kSlotsLiNe); }
void AddSTO3GMONaAr(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kNaAr, kSlotsNaAr); }
void AddSTO3GMOKCa(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kKCa, kSlotsKCa); }
void AddSTO3GMOScKr(MinimalBasisAccumulation& a, int atom) {
    Accumulate(a, atom, SelectSTO3GGridsScKr(a, atom), kSlotsScKr);
}
void AddSTO3GMORbSr(MinimalBasisAccumulation& a, int atom) {
    Accumulate(a, atom, SelectSTO3GGridsRbSr(a, atom), kSlotsRbSr);
}
void AddSTO3GMOYXe(MinimalBasisAccumulation& a, int atom) { Accumulate(a, atom, SelectSTO3GGridsYXe(a, atom), kSlotsYXe); }

bool AddSTO3GAtom(MinimalBasisAccumulation& a, int atom) {
    const int z = ElementNumber(a, atom);
    if (z < 1 || z > 54) return false;
    // The upper bounds are tested in ascending order and must agree with the members' ranges. If
    // they differed, the selection would refuse the atom while the column still advanced. Iron
    // (26) passes the test at 36 and takes 19 columns.
    if (z <= 2) AddSTO3GMOHHe(a, atom);
    else if (z <= 10) AddSTO3GMOLiNe(a, atom);
    else if (z <= 18) AddSTO3GMONaAr(a, atom);
    else if (z <= 20) AddSTO3GMOKCa(a, atom);
    else if (z <= 36) AddSTO3GMOScKr(a, atom);
    else if (z <= 38) AddSTO3GMORbSr(a, atom);
    else AddSTO3GMOYXe(a, atom);
    return true;
}

bool SelectMINIGridsScZn(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kScZn, kSlotsScZn); }
bool SelectMINIGridsRbSr(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kRbSr, kSlotsMINIRbSr); }
bool SelectMINIGridsYCd(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kYCd, kSlotsYCd); }
bool SelectMINIGridsCsBa(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kCsBa, kSlotsCsBa); }
bool SelectMINIGridsLaYb(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kLaYb, kSlotsLaYb); }
bool SelectMINIGridsLuHg(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kLuHg, kSlotsLuHg); }
bool SelectMINIGridsTlRn(MinimalBasisAccumulation& a, int atom) { return Select(a, atom, kTlRn, kSlotsTlRn); }

void AddMINIMOLiBe(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kLiBe, kSlotsLiBe); }
void AddMINIMONaMg(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kNaMg, kSlotsNaMg); }
void AddMINIMOKCa(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kKCa, kSlotsMINIKCa); }
void AddMINIMOScZn(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kScZn, kSlotsScZn); }
void AddMINIMORbSr(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kRbSr, kSlotsMINIRbSr); }
void AddMINIMOYCd(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kYCd, kSlotsYCd); }
void AddMINIMOCsBa(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kCsBa, kSlotsCsBa); }
// Selects by one list and reads by the other, because here the columns do not follow slot order.
void AddMINIMOLaYb(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kLaYb, kSlotsLaYb, kColumnsLaYb); }
void AddMINIMOLuHg(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kLuHg, kSlotsLuHg); }
void AddMINIMOTlRn(MinimalBasisAccumulation& a, int atom) { Member(a, atom, kTlRn, kSlotsTlRn); }

bool AddMINIAtom(MinimalBasisAccumulation& a, int atom) {
    const int z = ElementNumber(a, atom);
    if (z < 1 || z > 86) return false;
    // The STO-3G members work for MINI as well, since Select builds its keys from Grid.Method and
    // so fetches MINI tables. Zinc (30) goes to a MINI member with 16 columns, gallium (31) to the
    // STO-3G member with 19, which adds the three 4p functions.
    if (z <= 2) AddSTO3GMOHHe(a, atom);
    else if (z <= 4) AddMINIMOLiBe(a, atom);
    else if (z <= 10) AddSTO3GMOLiNe(a, atom);
    else if (z <= 12) AddMINIMONaMg(a, atom);
    else if (z <= 18) AddSTO3GMONaAr(a, atom);
    else if (z <= 20) AddMINIMOKCa(a, atom);
    else if (z <= 30) AddMINIMOScZn(a, atom);
    else if (z <= 36) AddSTO3GMOScKr(a, atom);
    else if (z <= 38) AddMINIMORbSr(a, atom);
    else if (z <= 48) AddMINIMOYCd(a, atom);
    else if (z <= 54) AddSTO3GMOYXe(a, atom);
    else if (z <= 56) AddMINIMOCsBa(a, atom);
    else if (z <= 70) AddMINIMOLaYb(a, atom);
    else if (z <= 80) AddMINIMOLuHg(a, atom);
    else AddMINIMOTlRn(a, atom);
    return true;
}

bool EvaluateMinimalBasisMO(OrbitalState& o, const Molecule& mol, int row, int gridLimit, int pointsPerAngstrom,
                            Log& log, int threads) {
    if (gridLimit < 1 || pointsPerAngstrom < 1) {
        log.Add("Orbital grid: Grid Limit and Grid Points per Angstrom must be 1 or more.");
        return false;
    }
    const bool mini = o.MOBasisName == kMINIBasis;
    if (!mini && o.MOBasisName != kSTO3GBasis) {
        log.Add("Orbital grid: \"" + o.MOBasisName + "\" is neither the STO-3G (\"STO3\") nor the MINI basis.");
        return false;
    }
    const std::string basis = mini ? kMINIBasis : kSTO3GBasis;
    // The basis decides both how a symbol is read and which AO list counts its columns.
    const auto element = [&](const std::string& sym) { return mini ? MINITableElement(sym) : MinimalBasisElement(sym); };
    const auto aosOf = [&](const std::string& el) { return mini ? MINIAOs(el) : STO3GAOs(el); };
    const int atoms = GridAtomCount(mol);
    // Each atom's element, decided once; symbols without a basis, each named
    // once; the elements to tabulate; the AO columns the atoms take.
    std::vector<std::string> perAtom(static_cast<size_t>(atoms)), refused, elements;
    int columns = 0, real = 0;
    for (int i = 0; i < atoms; ++i) {
        const std::string& sym = mol.AtomElement[size_t(i)];
        // A dummy atom keeps an empty element, so the dispatch later skips it and it takes no
        // coefficients.
        if (sym == "Du") continue;
        ++real;
        const std::string el = element(sym);
        const size_t aos = el.empty() ? 0 : aosOf(el).size();
        if (aos == 0) {
            const std::string line = "Orbital grid: no " + std::string(mini ? "MINI" : "STO-3G") + " basis for " + sym + ".";
            // The refusals are collected rather than logged at once, so the scan goes on and finds
            // each unsupported symbol.
            if (std::find(refused.begin(), refused.end(), line) == refused.end()) refused.push_back(line);
            continue;
        }
        perAtom[size_t(i)] = el;
        // The sum must match what the members will take. Water under STO-3G needs 5 + 1 + 1 = 7
        // columns.
        columns += int(aos);
        if (std::find(elements.begin(), elements.end(), el) == elements.end()) elements.push_back(el);
    }
    const GridParams params = MakeGridParams(gridLimit, pointsPerAngstrom);
    GridBox box;
    // The gathered counts and refusals are judged together here. A refusal returns before the
    // table store is trimmed or the grid replaced.
    if (!AcceptMOEvaluation(o, mol, row, real, refused, columns, params, box, log)) return false;

    // Tables (those of this grid are kept from an earlier orbital), then the
    // atoms' shares; the box is set up only when every atom found its tables.
    const TableGrid tg{basis, params.GridPointsPerAxis, params.GridStep, threads};
    // Trimming comes before the search for missing tables, so that search sees the store as it
    // will be used.
    o.Tables.KeepOnly(tg.Method, tg.M, tg.H);
    std::vector<std::string> missing;
    for (const std::string& el : elements) {
        bool all = true;
        // A single absent table is enough to put the whole element on the list to compute.
        for (const MinimalAO& ao : aosOf(el)) all = all && o.Tables.Has(MinimalBasisKey(tg.Method, tg, el, ao));
        if (!all) missing.push_back(el);
    }
    if (mini) CalcMINI(o.Tables, tg, missing);
    else CalcSTO3G(o.Tables, tg, missing);
    // The accumulation refers to the table store and the local box and views the coefficient row,
    // so these must stay in place while it is used. perAtom is moved in and must not be read
    // afterwards.
    MinimalBasisAccumulation acc{o.Tables, tg, box, o.MOCoef[size_t(row)], std::move(perAtom), 0, {}, {}, {}};
    // This loop is serial because each atom starts at the column where the one before it ended.
    for (int i = 0; i < atoms; ++i) mini ? AddMINIAtom(acc, i) : AddSTO3GAtom(acc, i);
    // Checked before Grid and the box are changed, so a failure keeps the previous orbital's grid;
    // the tables computed above stay in the store.
    if (!acc.Unfilled.empty()) {
        for (const std::string& el : acc.Unfilled) log.Add("Orbital grid: no " + std::string(mini ? "MINI" : "STO-3G") + " basis for " + el + ".");
        return false;
    }
    o.Grid = params;
    // The box has to be set up before the shares are summed into its MOBoxGrid.
    SetupMOGridBox(o, mol);
    AccumulateAtomShares(o.MOBoxGrid, tg.M, acc.Shares, threads);
    return true;
}

}  // namespace vx
