// Every real file of other programs in ../shared/data against an independent
// reader: the atoms of every structure file against Open Babel's count (gemmi's
// for the largest PDB files), and
// the final geometry and the energy of every step of every GAMESS, Firefly and
// Gaussian output against cclib. A file that differs on purpose is listed with
// the reason.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "CclibScript.h"
#include "OpenBabelCounts.h"
#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "io/CifReader.h"
#include "gamess/GamessOutput.h"
#include "gamess/GaussianOutput.h"
#include "io/LoadDispatch.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/TinkerReader.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The structure folders, each with its reader and what Open Babel needs to be
// told of the format ("" where the extension says it).
struct Folder {
    const char* name;
    void (*load)(Session&);
    const char* obFormat;
};

void Dispatch(Session& s) { SelectLoadEngine(s); }

const Folder kFolders[] = {
    {"pdb", Dispatch, "-ipdb"},      {"xyz", Dispatch, "-ixyz"}, {"tinker", LoadTinker, "-itxyz"},
    {"mol", LoadMDLMol, "-imol"},    {"mol2", LoadTriposMol2, "-imol2"}, {"cif", LoadCIF, "-icif"},
};

// Open Babel takes minutes over a PDB file of tens of thousands of atoms even
// without bonding: those are counted by gemmi (its first model).
constexpr uintmax_t kLargePdbBytes = 1 << 20;

const char* kGemmiAtoms = R"(import sys
import gemmi
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        try:
            n = gemmi.read_structure(path)[0].count_atom_sites()
        except Exception:
            n = -1
        out.write('%s %d\n' % (path, n))
)";

// Structure files whose atoms differ from Open Babel's on purpose: -1 where
// the file is refused.
struct AtomException {
    const char* file;
    int atoms;
    const char* why;
};

const AtomException kAtomExceptions[] = {
    {"xyz/water_trajectory.xyz", -1, "several frames: not a free-format XYZ file of one molecule"},
    {"xyz/test.xyz", -1, "several frames"},
    {"xyz/2r9r-1b.xyz", -1, "several frames"},
    {"cif/test02.cif", -1, "no _atom_site_label loop"},
    {"cif/1CRN.cif", -1, "an mmCIF file: no _atom_site_label loop"},
    {"mol2/BrokenMolecule.mol2", -1, "no atoms in its ATOM section"},
    {"mol/alias.mol", 8, "Open Babel expands the alias groups into atoms of their own"},
    // Not valid PDB: the fields stand in their fixed columns.
    {"pdb/pbc.pdb", -1, "residue numbers of five digits shift every field after them one column"},
    {"pdb/a_structure.pdb", 900,
     "atoms after the first MODEL block's ENDMDL: gemmi counts that block's 9, Open Babel cannot read the file"},
    {"pdb/xl_serial.pdb", -1, "atom serials past 99999 written as \"*****\""},
};

// The atoms of the model as read: TER records hold a place among the atoms.
int ModelAtoms(const Session& s) { return s.Mol.MaxAtmNum - s.Mol.TerRecordCount; }

}  // namespace

TEST(RealFilesTable, EveryStructureFileHasOpenBabelsAtoms) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string obabel = FindExecutable("obabel");
    if (obabel.empty()) GTEST_SKIP() << "Open Babel (obabel) is not installed: scripts/setup installs it";
    std::map<std::string, const AtomException*> exceptions;
    for (const auto& e : kAtomExceptions) {
        exceptions[e.file] = &e;
        EXPECT_TRUE(fs::exists(vxtest::SharedData(e.file))) << e.file;
    }
    // Every PDB file by gemmi: the yardstick of the large ones and of those
    // Open Babel cannot read.
    std::map<std::string, int> byGemmi;
    std::set<std::string> large;
    {
        std::vector<std::string> args;
        for (const auto& e : fs::directory_iterator(vxtest::SharedData("pdb"))) {
            if (!e.is_regular_file()) continue;
            args.push_back("pdb/" + e.path().filename().string());
            if (e.file_size() > kLargePdbBytes) large.insert(e.path().string());
        }
        const auto out = vxtest::RunCclibScript(kGemmiAtoms, args);
        if (!out) GTEST_SKIP() << "gemmi for Debian's python3 (python3-gemmi) is not installed: scripts/setup installs it";
        for (const auto& line : *out) {
            std::istringstream w(line);
            std::string path;
            int n = -1;
            w >> path >> n;
            byGemmi[path] = n;
        }
    }
    vxtest::TempDir dir;
    for (const Folder& f : kFolders) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(vxtest::SharedData(f.name)))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            const std::string name = std::string(f.name) + "/" + path.filename().string();
            Session s{dir.path()};
            s.Load.CurrentFileName = path.string();
            f.load(s);
            const auto ex = exceptions.find(name);
            if (ex != exceptions.end()) {
                EXPECT_EQ(ex->second->atoms < 0 ? s.Mol.MaxAtmNum : ModelAtoms(s), std::max(ex->second->atoms, 0))
                    << name << ": " << ex->second->why;
                continue;
            }
            const auto gemmi = byGemmi.find(path.string());
            if (large.count(path.string())) {
                EXPECT_EQ(ModelAtoms(s), gemmi->second) << name << " (gemmi)";
                continue;
            }
            const vxtest::ObCounts ob = vxtest::OpenBabelCounts(obabel, dir, path, {f.obFormat});
            if (ob.atoms <= 0) {
                if (gemmi != byGemmi.end())
                    EXPECT_EQ(ModelAtoms(s), gemmi->second) << name << " (gemmi: Open Babel cannot read it)";
                else
                    ADD_FAILURE() << "Open Babel could not read " << name;
                continue;
            }
            EXPECT_EQ(ModelAtoms(s), ob.atoms) << name;
        }
    }
}

namespace {

const char* kCclibSteps = R"(import sys
import cclib
from cclib.parser.utils import convertor
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        try:
            d = cclib.io.ccread(path)
            coords = d.atomcoords
        except Exception:
            out.write('file %s -1\n' % path)
            continue
        out.write('file %s %d\n' % (path, len(coords)))
        for e in getattr(d, 'scfenergies', []):
            out.write('energy %r\n' % convertor(e, 'eV', 'hartree'))
        for p in coords[-1]:
            out.write('atom %r %r %r\n' % (p[0], p[1], p[2]))
)";

struct CclibRead {
    int geometries = -1;
    std::vector<double> energies;
    std::vector<std::array<double, 3>> atoms;
};

// Outputs read differently from cclib on purpose: the steps written (0: as
// many as cclib's geometries, -1: not loaded at all), the tolerance of
// distances and energies, what cclib's coordinates are to be multiplied by to
// be Angstroms, and a tolerance of the energies alone (0: from `tolerance`).
struct OutputException {
    const char* file;
    int steps;
    double tolerance;
    const char* why;
    double cclibLength = 1;
    double energyTolerance = 0;
};

constexpr double kCodataBohr = 0.52917721092;

const OutputException kOutputExceptions[] = {
    {"fmo/exam37.log", -1, 0, "an FMO output: the FMO output reader is not built yet, the GAMESS loader refuses it"},
    {"fmo/7JY4_W47_A_702_FMO_5_H.log", -1, 0, "an FMO output: refused as above"},
    {"fmo/cyscys_fmo3_sto3g.log", -1, 0, "an FMO3 output: cclib reads no geometry of it"},
    {"fmo/abeta10_fmo3_mp2.log", -1, 0, "an FMO3 output: cclib reads no geometry of it"},
    {"fmo/abeta10_two_layer_mp2.log", -1, 0, "a two-layer FMO output: cclib reads no geometry of it"},
    {"firefly/surf2wat.gms", -1, 0, "cclib cannot read it"},
    {"gaussian/water_sto3g_hf_g03.log", -1, 0, "cclib cannot read it"},
    // An ordinary optimisation skips the first printed geometry: a search
    // that stopped without a stationary point gives one step less than the
    // geometries it printed; its last geometry is the last step.
    {"gamess/dvb_gopt_a_unconverged.out", 6, 1e-5, "the first geometry is not a step"},
    {"firefly/dvb_gopt_a_unconverged.out", 6, 1e-5, "the first geometry is not a step"},
    {"firefly/c1opt.gms", 21, 1e-5, "the first geometry is not a step"},
    // Three jobs: the tables of the later ones stay steps, less the first
    // after each "Entering Link 1" line beyond line 80.
    {"gaussian/tms_nmr.log", 9, 1e-5, "the later jobs' tables are steps"},
    // A trajectory: cclib takes each step's corrected positions and potential
    // energy from its step summary, this reader the step's orientation table
    // and the energy computed there (2e-4 apart in both). The summaries give
    // the positions in bohr, which cclib hands on unconverted; converted, the
    // last summary is the last orientation table, the model.
    {"gaussian/dvb_bomd.out", 0, 2e-4, "orientation tables, not step summaries", kCodataBohr, 2e-4},
};

// The exact coordinates of a loaded result: the stationary point, else the
// long-format set, else the model.
void ResultCoordinates(const Molecule& m, std::vector<double>& x, std::vector<double>& y, std::vector<double>& z) {
    if (m.HasStationaryPoint) {
        x = m.StationaryX, y = m.StationaryY, z = m.StationaryZ;
    } else if (m.LongCoordsValid) {
        x = m.LongX, y = m.LongY, z = m.LongZ;
    } else {
        x = m.AtomX, y = m.AtomY, z = m.AtomZ;
    }
}

}  // namespace

TEST(RealFilesTable, EveryOutputHasCclibsGeometryAndEnergies) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    std::vector<std::string> files;
    for (const char* folder : {"gamess", "firefly", "gaussian", "fmo"})
        for (const auto& e : fs::directory_iterator(vxtest::SharedData(folder))) {
            const std::string ext = e.path().extension().string();
            if (ext == ".out" || ext == ".log" || ext == ".gms")
                files.push_back(std::string(folder) + "/" + e.path().filename().string());
        }
    std::sort(files.begin(), files.end());
    const auto out = vxtest::RunCclibScript(kCclibSteps, files);
    if (!out) GTEST_SKIP() << "cclib for Debian's python3 (python3-cclib) is not installed: scripts/setup installs it";
    std::map<std::string, CclibRead> cc;
    CclibRead* cur = nullptr;
    for (const auto& line : *out) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "file") {
            std::string path;
            w >> path;
            cur = &cc[path];
            w >> cur->geometries;
        } else if (kind == "energy") {
            cur->energies.emplace_back();
            w >> cur->energies.back();
        } else {
            std::array<double, 3> p{};
            w >> p[0] >> p[1] >> p[2];
            cur->atoms.push_back(p);
        }
    }
    std::map<std::string, const OutputException*> exceptions;
    for (const auto& e : kOutputExceptions) exceptions[e.file] = &e;
    vxtest::TempDir dir;
    for (const std::string& file : files) {
        const auto ex = exceptions.find(file);
        const OutputException* why = ex == exceptions.end() ? nullptr : ex->second;
        if (why && why->steps < 0) continue;
        const double tolerance = why ? why->tolerance : 1e-5;
        const std::string path = vxtest::SharedData(file).string();
        const CclibRead& want = cc[path];
        if (want.geometries <= 0) {
            ADD_FAILURE() << "cclib could not read " << file;
            continue;
        }
        Session s{dir.path()};
        s.Set.onlySymUnique = false;  // every atom, as cclib reads them
        s.Load.CurrentFileName = path;
        if (file.starts_with("gaussian/"))
            LoadGaussian(s);
        else
            LoadGAMESS(s);
        if (size_t(s.Mol.MaxAtmNum) != want.atoms.size()) {
            ADD_FAILURE() << file << ": " << s.Mol.MaxAtmNum << " atoms, cclib " << want.atoms.size();
            continue;
        }
        std::vector<double> x, y, z;
        ResultCoordinates(s.Mol, x, y, z);
        // The same geometry in whatever orientation either reads: every
        // distance equal to print precision.
        int off = 0;
        for (size_t i = 0; i < want.atoms.size(); ++i)
            for (size_t j = i + 1; j < want.atoms.size(); ++j) {
                const auto& a = want.atoms[i];
                const auto& b = want.atoms[j];
                const double d = std::hypot(x[i] - x[j], y[i] - y[j], z[i] - z[j]);
                const double e = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) * (why ? why->cclibLength : 1);
                if (std::fabs(d - e) > tolerance) ++off;
            }
        EXPECT_EQ(off, 0) << file << ": distances that differ from cclib's final geometry";
        EXPECT_EQ(s.Gamess.EnergyChangeFiles.size(), size_t(why && why->steps ? why->steps : want.geometries))
            << file << (why ? std::string(": ") + why->why : std::string());
        const StringList& energies = s.Gamess.EnergyChangeList1;
        EXPECT_EQ(energies.size(), want.energies.size()) << file;
        const double energyTolerance =
            why && why->energyTolerance > 0 ? why->energyTolerance : std::min(std::max(tolerance / 10, 1e-6), 1e-3);
        int wrong = 0;
        for (size_t k = 0; k < std::min(energies.size(), want.energies.size()); ++k)
            if (std::fabs(StrToFloatDef(energies[k], 0) - want.energies[k]) > energyTolerance) ++wrong;
        EXPECT_EQ(wrong, 0) << file << ": step energies that differ from cclib's";
    }
}
