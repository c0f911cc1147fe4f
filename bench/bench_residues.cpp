// Phases 1 and 2 of the rebuild (atom coordinates, residue parsing and the
// residue bond templates) on a generated protein of 90 000 atoms.
#include <benchmark/benchmark.h>

#include "session/Session.h"
#include "common/Text.h"
#include "model/Rebuild.h"

namespace {

// Counts record lines, not atoms alone: 18 chains of 499 ten-atom residues give 89,820 ATOM lines,
// 18 TER lines follow the chains, and 162 waters fill up to 90,000.
constexpr int kAtoms = 90000;

// Chains of alanines with hydrogens (ten atoms each) closed by TER records,
// then waters up to kAtoms lines.
vx::StringList ProteinText(int& atomCount, int& terCount, int& hetCount) {
    struct A { const char* name; double dx, dy, dz; };
    // Names are four characters wide, blanks included, so that each lands in the fixed PDB name
    // columns; the offsets are in Angstrom from the residue's N.
    const A ala[] = {{" N  ", 0.0, 0.0, 0.0},   {" CA ", 1.45, 0.3, 0.0}, {" C  ", 2.5, 0.0, 0.0},
                     {" O  ", 2.5, -1.2, 0.0},  {" CB ", 1.5, 1.8, 0.2},  {" H  ", -0.3, -0.9, 0.0},
                     {" HA ", 1.5, 0.2, -1.1},  {"1HB ", 1.6, 2.2, 1.2},  {"2HB ", 0.6, 2.2, -0.2},
                     {"3HB ", 2.4, 2.2, -0.3}};
    vx::StringList lines;
    lines.reserve(kAtoms);
    atomCount = terCount = hetCount = 0;
    // Serials stay within five columns and residue numbers within four, so no field pushes the
    // coordinates out of place.
    const int perChain = 499;
    const char* chains = "ABCDEFGHIJKLMNOPQR";
    for (int c = 0; c < 18; ++c) {
        for (int r = 0; r < perChain; ++r) {
            // Residues step 3.8 along x and chains lie 20 apart in y, so the last residue starts
            // at x = 992.4, which still fits the 8.3 field.
            const double x = -900.0 + 3.8 * r, y = 20.0 * c - 180.0;
            for (const A& a : ala) {
                lines.push_back(vx::Format("ATOM  %5d %-4s %3s %1s%4d    %8.3f%8.3f%8.3f  1.00  0.00",
                                           {int(lines.size()) + 1, a.name, "ALA", std::string(1, chains[c]), r + 1,
                                            x + a.dx, y + a.dy, a.dz}));
                ++atomCount;
            }
        }
        // TER takes a serial of its own: chain A holds 1 to 4990, its TER is 4991 and chain B
        // starts at 4992.
        lines.push_back(vx::Format("TER   %5d      ALA %1s%4d", {int(lines.size()) + 1, std::string(1, chains[c]), perChain}));
        ++terCount;
    }
    while (int(lines.size()) < kAtoms) {
        const int n = int(lines.size()) + 1;
        lines.push_back(vx::Format("HETATM%5d  O   HOH  %4d    %8.3f%8.3f%8.3f  1.00  0.00",
                                   {n, n % 10000, 0.5 * (n % 200), 40.0 + 0.3 * (n % 97), 30.0}));
        ++hetCount;
    }
    return lines;
}

// Argument: the rebuild's threads (1, or 0 for as many as pay).
void BM_Phases1And2(benchmark::State& state) {
    vx::Session s;
    s.Rebuild.Threads = int(state.range(0));
    vx::Molecule& m = s.Mol;
    // The three counts are filled through references while the text is built, so they match the
    // lines stored here.
    m.AtomRecordList = ProteinText(m.AtomRecordCount, m.TerRecordCount, m.HetatmRecordCount);
    m.MaxAtmNum = kAtoms;
    m.ProteinPDB = true;
    // The phases are called directly, without the loader's reset, so the per-atom arrays are sized
    // here, with one slot for every line, TER lines included.
    const size_t n = size_t(kAtoms);
    m.AtomSerial.assign(n, 0);
    m.AtomElement.assign(n, "");
    m.AtomRecordName.assign(n, "");
    m.AtomName.assign(n, "");
    m.ResidueName.assign(n, "");
    m.ChainID.assign(n, "");
    m.ResidueSeq.assign(n, "");
    for (auto* v : {&m.AtomX, &m.AtomY, &m.AtomZ, &m.AtomRadius, &m.AtomBallRadius, &m.AtomCPKRadius, &m.AtomStickRadius})
        v->assign(n, 0.0);
    m.AtomColor.assign(n, nullptr);
    for (auto _ : state) {
        // Each pass starts from the same state, so the counters read after the loop describe the
        // last pass and not a sum over passes.
        m.ConectRecordList.clear();
        m.ResidueFieldsParsed = false;
        m.ResCountAla = 0;
        s.log.Clear();
        // The second phase runs only when the first returns true.
        bool ok = vx::ParseAtomCoordinates(s) && vx::ParseATOMRecord(s);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["conect_lines"] = double(m.ConectRecordList.size());
    state.counters["residues"] = double(m.ResCountAla);
}
BENCHMARK(BM_Phases1And2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
