// The readers of XYZ, Molfile, Mol2 and CIF files against independent
// readers on the real files in ../shared/data: atom and bond counts against
// Open Babel, CIF Cartesian coordinates against gemmi, and the files each
// reader refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

#include "CclibScript.h"
#include "OpenBabelCounts.h"
#include "TestSupport.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "io/CifReader.h"
#include "io/LoadDispatch.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/StructureWriters.h"
#include "io/XyzReader.h"
#include "model/BondRule.h"
#include "model/Rebuild.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

using CrossLoader = void (*)(Session&);

// Bonds: Open Babel's count, or this program's rule (a direct reading of the
// distance bond rule over every pair), or a fixed number.
enum class CrossBonds { OpenBabel, DistanceRule, Fixed, Unchecked };

struct CrossCase {
    const char* file;
    CrossLoader load;
    CrossBonds bonds;
    int fixedBonds = 0;
    int fixedAtoms = -1;  // -1: Open Babel's count
};

const CrossCase kCrossCases[] = {
    {"xyz/1207.xyz", LoadFFXYZ, CrossBonds::OpenBabel},
    {"xyz/5ala.xyz", LoadFFXYZ, CrossBonds::OpenBabel},
    {"xyz/dvb_sp.xyz", LoadFFXYZ, CrossBonds::OpenBabel},
    {"xyz/test2d.xyz", LoadFFXYZ, CrossBonds::OpenBabel},
    {"xyz/test3d.xyz", LoadFFXYZ, CrossBonds::OpenBabel},
    {"xyz/water.xyz", LoadFFXYZ, CrossBonds::OpenBabel},
    {"xyz/watercluster4.xyz", LoadFFXYZ, CrossBonds::OpenBabel},
    {"xyz/mgo.xyz", LoadFFXYZ, CrossBonds::Fixed, 0},
    {"xyz/mini.xyz", LoadFFXYZ, CrossBonds::Fixed, 2},
    {"xyz/water_number.xyz", LoadFFXYZ, CrossBonds::Fixed, 3},
    {"mol/alanine.mol", LoadMDLMol, CrossBonds::OpenBabel},
    // Open Babel expands the alias groups into atoms of their own: the atom
    // block's eight atoms here.
    {"mol/alias.mol", LoadMDLMol, CrossBonds::Unchecked, 0, 8},
    {"mol/canon17.mol", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/cubane.mdl", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/culgi_00.mol", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/esp.mol", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/fullerene60.mdl", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/mol24.mol", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/nsc2dmol.mol", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/nsc3dmol.mol", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol/regressiontest_numrotors.mol", LoadMDLMol, CrossBonds::OpenBabel},
    {"mol2/5sun_protein.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    // Written by CORINA: comment lines before the molecule and after its bonds.
    {"mol2/Canion.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/sulfonAmide.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/Molecule.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/Molecule_comments_header.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/Molecules.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/adrenalin.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/azulene.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/caffeine.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/culgi_00.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/mol24.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/silioh3.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/sodium_ion.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"mol2/zinc_856218.mol2", LoadTriposMol2, CrossBonds::OpenBabel},
    {"cif/1011031.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/1519159.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/2013551.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/2242624.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/4003024.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/867861-core.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/Fe2O3_mp-715572_conventional_standard.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/test01.cif", LoadCIF, CrossBonds::DistanceRule},
    {"cif/test05.cif", LoadCIF, CrossBonds::DistanceRule},
};

// Bonds of the distance bond rule over every pair of atoms, read directly.
int DirectRuleBonds(const Session& s) {
    const Molecule& m = s.Mol;
    int n = 0;
    for (size_t i = 0; i < m.LongX.size(); ++i)
        for (size_t j = i + 1; j < m.LongX.size(); ++j) {
            const double dx = m.LongX[j] - m.LongX[i], dy = m.LongY[j] - m.LongY[i], dz = m.LongZ[j] - m.LongZ[i];
            if (BondedByRule(s.Set, std::sqrt(dx * dx + dy * dy + dz * dz), m.AtomElement[i], m.AtomElement[j])) ++n;
        }
    return n;
}

const char* kGemmiScript = R"(import sys
import gemmi
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        st = gemmi.read_small_structure(path)
        for site in st.sites:
            p = st.cell.orthogonalize(site.fract)
            out.write('%s %s %r %r %r\n' % (path, site.label, p.x, p.y, p.z))
)";

// Each atom of a PDB file's first model as its coordinates in thousandths
// of an Angstrom and its element ("X" for none), sorted: the atoms of two
// readings that may order them differently.
using PlacedElements = std::vector<std::tuple<long, long, long, std::string>>;

PlacedElements Placed(PlacedElements atoms) {
    std::sort(atoms.begin(), atoms.end());
    return atoms;
}

long Thousandths(double v) { return std::lround(v * 1000); }

// The same by gemmi, for the files Open Babel takes too long over.
const char* kGemmiElements = R"(import sys
import gemmi
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        for cra in gemmi.read_structure(path)[0].all():
            p = cra.atom.pos
            out.write('%s %r %r %r\n' % (cra.atom.element.name, p.x, p.y, p.z))
)";

// Files over this size are read by gemmi instead of Open Babel.
constexpr uintmax_t kOpenBabelPdbBytes = 1 << 20;

// Whether any atom record of a PDB file fills its element columns 77-78.
bool HasElementColumns(const fs::path& file) {
    StringList lines;
    if (!LoadLines(file, lines)) return false;
    for (const std::string& l : lines)
        if ((l.starts_with("ATOM  ") || l.starts_with("HETATM")) && !Trim(Col(l, 77, 78)).empty()) return true;
    return false;
}

// The model's atoms in the standard form of their element ("X" for a text
// that names none), TER dummy atoms left out.
PlacedElements ModelElements(const Molecule& m) {
    PlacedElements out;
    for (size_t i = 0; i < size_t(std::max(m.MaxAtmNum, 0)); ++i)
        if (m.AtomElement[i] != "Du")
            out.emplace_back(Thousandths(m.AtomX[i]), Thousandths(m.AtomY[i]), Thousandths(m.AtomZ[i]),
                             AtomicNumberToAtomName(AtomNameToAtomicNumber(m.AtomElement[i])));
    return Placed(std::move(out));
}

PlacedElements OpenBabelElements(const std::string& obabel, const vxtest::TempDir& dir, const fs::path& file) {
    PlacedElements out;
    for (const vxtest::ObAtom& a : vxtest::OpenBabelAtoms(obabel, dir, file, {"-ipdb"}))
        out.emplace_back(Thousandths(a.X), Thousandths(a.Y), Thousandths(a.Z), a.Element);
    return Placed(std::move(out));
}

}  // namespace

TEST(ReaderCrossCheck, PdbElementsAgreeWithOpenBabel) {
    // Every shared PDB file whose atom records fill their element columns,
    // and the PDB file written from its model, hold the elements Open Babel
    // reads (gemmi for the largest), atom by atom.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string obabel = FindExecutable("obabel");
    if (obabel.empty()) GTEST_SKIP() << "Open Babel (obabel) is not installed: scripts/setup installs it";
    std::vector<fs::path> files;
    for (const char* folder : {"pdb", "fmo", "bad"})
        for (const auto& e : fs::directory_iterator(vxtest::SharedData(folder))) {
            const std::string ext = e.path().extension().string();
            if ((ext == ".pdb" || ext == ".ent") && HasElementColumns(e.path())) files.push_back(e.path());
        }
    std::sort(files.begin(), files.end());
    // Files no element is compared in, and why.
    const std::map<std::string, const char*> notCompared = {
        {"pdb/a_structure.pdb", "Open Babel cannot read it"},
        {"pdb/pbc.pdb", "refused: five-digit residue numbers shift its fields"},
    };
    vxtest::TempDir dir;
    for (const fs::path& file : files) {
        const std::string name = file.parent_path().filename().string() + "/" + file.filename().string();
        const bool skipped = notCompared.count(name) != 0;
        Session s{dir.path()};
        s.Load.CurrentFileName = file.string();
        SelectLoadEngine(s);
        const PlacedElements ours = ModelElements(s.Mol);
        PlacedElements theirs;
        if (fs::file_size(file) > kOpenBabelPdbBytes) {
            const auto out = vxtest::RunCclibScript(kGemmiElements, {name});
            if (!out) GTEST_SKIP() << "gemmi for Debian's python3 (python3-gemmi) is not installed";
            for (const std::string& line : *out) {
                std::istringstream w(line);
                std::string e;
                double x = 0, y = 0, z = 0;
                w >> e >> x >> y >> z;
                theirs.emplace_back(Thousandths(x), Thousandths(y), Thousandths(z), e);
            }
            theirs = Placed(std::move(theirs));
        } else {
            theirs = OpenBabelElements(obabel, dir, file);
        }
        EXPECT_EQ(skipped, s.Mol.MaxAtmNum <= 0 || theirs.empty()) << name << (skipped ? ": " : "") << (skipped ? notCompared.at(name) : "");
        if (skipped) continue;
        EXPECT_EQ(ours, theirs) << name;
        // The PDB file written from the model, read again (the small ones:
        // Open Babel is slow over a large file of HETATM records; one whose
        // coordinate takes more than eight columns with three decimals is
        // refused on reading).
        if (s.Mol.MaxAtmNum > 1000) continue;
        bool fits = true;
        for (const auto* axis : {&s.Mol.AtomX, &s.Mol.AtomY, &s.Mol.AtomZ})
            for (double v : *axis) fits = fits && v > -999.9995 && v < 9999.9995;
        if (!fits) continue;
        const fs::path written = dir / "written.pdb";
        ASSERT_TRUE(SaveLines(written, MakePdbLines(s.Mol, PreferredCoordinates(s.Mol), false)));
        Session again{dir.path()};
        again.Load.CurrentFileName = written.string();
        SelectLoadEngine(again);
        EXPECT_EQ(ModelElements(again.Mol), OpenBabelElements(obabel, dir, written)) << name << " as written";
    }
}

TEST(ReaderCrossCheck, CountsAgreeWithOpenBabel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string obabel = FindExecutable("obabel");
    if (obabel.empty()) GTEST_SKIP() << "Open Babel (obabel) is not installed: scripts/setup installs it";
    vxtest::TempDir dir;
    for (const auto& c : kCrossCases) {
        const fs::path file = vxtest::SharedData(c.file);
        if (!fs::exists(file)) {
            ADD_FAILURE() << "missing " << file;
            continue;
        }
        Session s{dir.path()};
        s.Load.CurrentFileName = file.string();
        c.load(s);
        const vxtest::ObCounts ob = vxtest::OpenBabelCounts(obabel, dir, file);
        ASSERT_GE(ob.atoms, 0) << "Open Babel could not read " << c.file;
        EXPECT_EQ(s.Mol.MaxAtmNum, c.fixedAtoms >= 0 ? c.fixedAtoms : ob.atoms) << c.file;
        switch (c.bonds) {
            case CrossBonds::OpenBabel: EXPECT_EQ(s.Mol.BondCount, ob.bonds) << c.file; break;
            case CrossBonds::DistanceRule: EXPECT_EQ(s.Mol.BondCount, DirectRuleBonds(s)) << c.file; break;
            case CrossBonds::Fixed: EXPECT_EQ(s.Mol.BondCount, c.fixedBonds) << c.file; break;
            case CrossBonds::Unchecked: break;
        }
    }
}

TEST(ReaderCrossCheck, CifCoordinatesAgreeWithGemmi) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string python = "/usr/bin/python3";
    if (!fs::exists(python)) GTEST_SKIP() << "Debian's python3 is not installed";
    vxtest::TempDir dir;
    vxtest::WriteText(dir / "sites.py", kGemmiScript);
    std::vector<std::string> args{(dir / "sites.py").string(), (dir / "sites.txt").string()};
    std::vector<const CrossCase*> cif;
    for (const auto& c : kCrossCases)
        if (c.load == LoadCIF) {
            cif.push_back(&c);
            args.push_back(vxtest::SharedData(c.file).string());
        }
    const auto r = RunAndWait(python, args);
    StringList sites;
    if (!r.started || r.exitCode != 0 || !LoadLines(dir / "sites.txt", sites))
        GTEST_SKIP() << "gemmi for Debian's python3 (python3-gemmi) is not installed: scripts/setup installs it";

    std::map<std::string, std::vector<std::array<double, 3>>> byFile;
    std::map<std::string, std::vector<std::string>> labels;
    for (const auto& line : sites) {
        std::istringstream w(line);
        std::string path, label;
        std::array<double, 3> p{};
        w >> path >> label >> p[0] >> p[1] >> p[2];
        byFile[path].push_back(p);
        labels[path].push_back(label);
    }
    for (const CrossCase* c : cif) {
        const std::string path = vxtest::SharedData(c->file).string();
        Session s{dir.path()};
        s.Load.CurrentFileName = path;
        LoadCIF(s);
        const auto& g = byFile[path];
        ASSERT_EQ(s.Mol.LongX.size(), g.size()) << c->file;
        EXPECT_EQ(s.Mol.AtomSiteLabel, labels[path]) << c->file;
        for (size_t i = 0; i < g.size(); ++i) {
            EXPECT_NEAR(s.Mol.LongX[i], g[i][0], 1e-6) << c->file << " site " << i;
            EXPECT_NEAR(s.Mol.LongY[i], g[i][1], 1e-6) << c->file << " site " << i;
            EXPECT_NEAR(s.Mol.LongZ[i], g[i][2], 1e-6) << c->file << " site " << i;
        }
    }
}

TEST(ReaderCrossCheck, RefusedFilesKeepTheModel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    struct Case {
        const char* file;
        const char* line;
    } cases[] = {
        {"xyz/water_trajectory.xyz", "Warning: Loaded file is not a free formatted/WebLab xyz file!"},
        {"xyz/test.xyz", "Warning: Loaded file is not a free formatted/WebLab xyz file!"},
        {"xyz/2r9r-1b.xyz", "Warning: Loaded file is not a free formatted/WebLab xyz file!"},
        {"cif/test02.cif", "Warning: No _atom_site_label of CIF in the loaded file!"},
        {"cif/1CRN.cif", "Warning: No _atom_site_label of CIF in the loaded file!"},
        {"mol2/BrokenMolecule.mol2", "MaxAtmNum = 0 : There is no atom."},
    };
    for (const auto& c : cases) {
        vxtest::TempDir dir;
        Session s{dir.path()};
        WMDropFiles(s, {vxtest::SharedData("xyz/water.xyz").string()});
        ASSERT_EQ(s.Mol.MaxAtmNum, 3);
        const StringList before = s.Mol.AtomRecordList;
        WMDropFiles(s, {vxtest::SharedData(c.file).string()});
        EXPECT_TRUE(s.log.Contains(c.line)) << c.file;
        EXPECT_EQ(s.Mol.AtomRecordList, before) << c.file;
        EXPECT_EQ(s.Mol.MaxAtmNum, 3) << c.file;
    }
    // The sodium ion: one Na without bonds.
    vxtest::TempDir dir;
    Session s{dir.path()};
    WMDropFiles(s, {vxtest::SharedData("mol2/sodium_ion.mol2").string()});
    EXPECT_EQ(s.Mol.AtomElement, (std::vector<std::string>{"Na"}));
    EXPECT_EQ(s.Mol.BondCount, 0);
}

TEST(ReaderCrossCheck, V3000MolfileIsRefused) {
    vxtest::TempDir dir;
    Session s{dir.path()};
    WMDropFiles(s, {vxtest::TestData("mol_v3000.mol").string()});
    EXPECT_TRUE(s.log.Contains("Warning: This MDL Molfile is in the V3000 layout; only V2000 Molfiles are read."));
    EXPECT_FALSE(s.log.Contains("Warning: Loaded file is not a MDL Molfile!"));
    EXPECT_EQ(s.Mol.MaxAtmNum, 0);
}
