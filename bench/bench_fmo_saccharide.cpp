// "Saccharide" of the FMO 5.5 panel on a generated linear glucan of 2,000
// residues with hydrogens (42,003 atoms), loaded from PDB text with CONECT
// records for every bond: one glycosidic cut per linkage, each needing the
// ring test of both oxygens of its anomeric carbon.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchFolder.h"
#include "ProteinText.h"
#include "common/FileText.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "io/PdbLoader.h"
#include "session/Session.h"

namespace {

using vxbench::Vec;

// Residue r of the chain: a pyranose ring in the y-z plane with its C1 at +y
// and O4 at -y, so that residue r + 1, 5.8 Angstrom further along y, holds
// its O4 1.45 Angstrom from this C1. Hydrogens point along +x (and -x). The
// chain runs in rows of 100 residues, 8 Angstrom apart in x, so that the
// coordinates fit their columns; the bond from one row to the next is long
// and stands in the CONECT records only.
vx::StringList Glucan(int residues, int* atoms) {
    vxbench::Builder b;
    const double R = 1.45;
    double x0 = 0;
    const auto ring = [&](int k, double radius, double y0) {
        const double t = k * M_PI / 3;
        return Vec{x0, y0 + radius * std::cos(t), radius * std::sin(t)};
    };
    const auto plusX = [](Vec p, double d) { return Vec{p[0] + d, p[1], p[2]}; };
    int prevC1 = 0;
    for (int r = 1; r <= residues; ++r) {
        const double y0 = 5.8 * ((r - 1) % 100);
        x0 = 8.0 * ((r - 1) / 100);
        const int c1 = b.Atom("HETATM", " C1", "GLC", 'A', r % 10000, ring(0, R, y0), "C");
        const int c2 = b.Atom("HETATM", " C2", "GLC", 'A', r % 10000, ring(1, R, y0), "C");
        const int c3 = b.Atom("HETATM", " C3", "GLC", 'A', r % 10000, ring(2, R, y0), "C");
        const int c4 = b.Atom("HETATM", " C4", "GLC", 'A', r % 10000, ring(3, R, y0), "C");
        const int c5 = b.Atom("HETATM", " C5", "GLC", 'A', r % 10000, ring(4, R, y0), "C");
        const int o5 = b.Atom("HETATM", " O5", "GLC", 'A', r % 10000, ring(5, R, y0), "O");
        const int ring6[6] = {c1, c2, c3, c4, c5, o5};
        for (int k = 0; k < 6; ++k) b.Bond(ring6[k], ring6[(k + 1) % 6]);
        const char* hn[5] = {" H1", " H2", " H3", " H4", " H5"};
        for (int k = 0; k < 5; ++k)
            b.Bond(ring6[k], b.Atom("HETATM", hn[k], "GLC", 'A', r % 10000, plusX(ring(k, R, y0), 1.1), "H"));
        // O2, O3 and O4 outward from their carbons; O2 and O3 hydroxyls.
        const char* on[3] = {" O2", " O3", " O4"};
        const char* hon[3] = {"HO2", "HO3", "HO4"};
        int o4 = 0;
        for (int k = 1; k <= 3; ++k) {
            const Vec p = ring(k, 2 * R, y0);
            const int o = b.Atom("HETATM", on[k - 1], "GLC", 'A', r % 10000, p, "O");
            b.Bond(ring6[k], o);
            if (k == 3) o4 = o;
            if (k < 3 || r == 1) b.Bond(o, b.Atom("HETATM", hon[k - 1], "GLC", 'A', r % 10000, plusX(p, 0.96), "H"));
        }
        const Vec p6 = ring(4, 2 * R, y0), po6 = ring(4, 3 * R, y0);
        const int c6 = b.Atom("HETATM", " C6", "GLC", 'A', r % 10000, p6, "C");
        b.Bond(c5, c6);
        b.Bond(c6, b.Atom("HETATM", "H61", "GLC", 'A', r % 10000, plusX(p6, 1.1), "H"));
        b.Bond(c6, b.Atom("HETATM", "H62", "GLC", 'A', r % 10000, plusX(p6, -1.1), "H"));
        const int o6 = b.Atom("HETATM", " O6", "GLC", 'A', r % 10000, po6, "O");
        b.Bond(c6, o6);
        b.Bond(o6, b.Atom("HETATM", "HO6", "GLC", 'A', r % 10000, plusX(po6, 0.96), "H"));
        if (prevC1) b.Bond(prevC1, o4);
        prevC1 = c1;
        if (r == residues) {
            const Vec p1 = ring(0, 2 * R, y0);
            const int o1 = b.Atom("HETATM", " O1", "GLC", 'A', r % 10000, p1, "O");
            b.Bond(c1, o1);
            b.Bond(o1, b.Atom("HETATM", "HO1", "GLC", 'A', r % 10000, plusX(p1, 0.96), "H"));
        }
    }
    vx::StringList text = b.atomLines;
    for (size_t a = 1; a < b.bonds.size(); ++a) {
        const auto& p = b.bonds[a];
        for (size_t k = 0; k < p.size(); k += 4) {
            std::string line = "CONECT" + vx::FormatInt(int64_t(a), 5);
            for (size_t m = k; m < p.size() && m < k + 4; ++m) line += vx::FormatInt(p[m], 5);
            text.push_back(line);
        }
    }
    text.push_back("END");
    *atoms = b.serial;
    return text;
}

void BM_FmoSaccharideGlucan(benchmark::State& state) {
    vxbench::BenchFolder home("fmo-saccharide");
    int atoms = 0;
    const auto file = home.dir / "glucan.pdb";
    vx::SaveLines(file, Glucan(2000, &atoms));
    vx::Session s{home.dir};
    s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
    s.Menu.SetEnabled("IRCDataViewer1", false);
    s.Load.CurrentFileName = file.string();
    vx::LoadPDB(s);
    vx::FmoPanelForm* panel = vx::OpenFmoPanel(s, "Form156");
    if (!panel || s.Mol.MaxAtmNum != atoms) {
        state.SkipWithError(("the model did not load: " + s.log.Text().substr(0, 1500)).c_str());
        return;
    }
    panel->InitStep();
    for (auto _ : state) {
        s.log.Clear();
        vx::SaccharideButton13Click(*panel);
        benchmark::DoNotOptimize(panel->List_AutoA.size());
    }
    state.counters["atoms"] = s.Mol.MaxAtmNum;
    state.counters["cuts"] = double(panel->List_AutoA.size());
}
BENCHMARK(BM_FmoSaccharideGlucan)->Unit(benchmark::kMillisecond);

}  // namespace
