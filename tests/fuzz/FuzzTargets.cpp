// The runners of the fuzz targets and of the corpus test (see FuzzTargets.h).
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <unistd.h>
#include "session/Session.h"
#include "app/SettingsReader.h"
#include "app/SettingsWriter.h"
#include "app/Startup.h"
#include "common/FileText.h"
#include "common/StatedCount.h"
#include "edit/IsolatedAtoms.h"
#include "fmo/fragments/FmoFiles.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/FmoState.h"
#include "fmo/local/FragmentOptimisation.h"
#include "fmo/analysis/OutputDifference.h"
#include "fmo/fragments/ManualPoints.h"
#include "io/CartesianReaders.h"
#include "io/CifReader.h"
#include "fmo/deck/FmoInputParser.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "gamess/GamessCube.h"
#include "gamess/GamessCubeOrbitals.h"
#include "gamess/GamessInputReader.h"
#include "gamess/GamessMdTrajectory.h"
#include "gamess/GamessOrbitals.h"
#include "gamess/GamessOutput.h"
#include "gamess/GamessPunch.h"
#include "gamess/GamessPunchGroups.h"
#include "gamess/GaussianOutput.h"
#include "gamess/IrcData.h"
#include "io/LoadDispatch.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/SecondMolecule.h"
#include "gamess/PesScanOutput.h"
#include "io/TinkerReader.h"
#include "io/UTChemReader.h"
#include "io/XyzReader.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "orbitals/MOLevelReaders.h"
#include "orbitals/MOLevels.h"
#include "results/readers/CubeMOList.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/GaussianCube.h"
#include "results/readers/GaussianModes.h"
#include "results/readers/NmrShielding.h"
#include "results/readers/MopacOutput.h"
#include "results/readers/OutputFrame.h"

namespace vxfuzz {

namespace fs = std::filesystem;

namespace {
// Verdict on the latest input. The runners assign it directly; until they do, it holds the value
// of the run before, so an early return for files that could not be written leaves it as it was.
bool gLastInputLoaded = false;
}  // namespace

bool LastInputLoaded() { return gLastInputLoaded; }
// The variable has internal linkage, so code outside this unit sets the same verdict through here.
void NoteInputLoaded(bool loaded) { gLastInputLoaded = loaded; }

namespace {
// The elements, coordinates and bonds of the last model taken, for comparing one load with
// another. NoteAtoms fills it; RunCubeInput adds the grid afterwards, because NoteAtoms begins by
// clearing the record.
LoadedAtoms gLastAtoms;

// Notes the atoms of `m` as the last input's load, or none.
void NoteAtoms(const vx::Molecule* m) {
    // The reset comes before the null test, so noting "no model" also drops the atoms, bonds and
    // grid of an earlier input.
    gLastAtoms = {};
    if (!m) return;
    // The Long coordinates are used where the model marks them valid and LongX has an entry for
    // each AtomX; otherwise the plain ones are. The three axes switch together, so one record
    // never mixes the two sets.
    const bool full = m->LongCoordsValid && m->LongX.size() == m->AtomX.size();
    // The two trailing members start empty: the bonds follow below, and a grid comes from
    // RunCubeInput where a cube was loaded.
    gLastAtoms = {m->AtomElement, full ? m->LongX : m->AtomX, full ? m->LongY : m->AtomY, full ? m->LongZ : m->AtomZ, {}, {}};
    // A negative count becomes zero here; cast directly to size_t it would turn into a huge loop
    // bound.
    const size_t bonds = size_t(std::max(m->BondCount, 0));
    // The runners note the atoms before ModelProblem has checked the model, so the bond arrays may
    // still disagree with the count. This test keeps the loop inside both arrays; a model that
    // does not meet it is noted without bonds.
    if (m->BondList.size() == 2 && m->BondList[0].size() >= bonds && m->BondList[1].size() >= bonds)
        for (size_t b = 0; b < bonds; ++b) {
            // The ends stay as the model stores them but are put in rising order, so a bond held
            // as 5-2 is noted as (2, 5).
            const int i = m->BondList[0][b], j = m->BondList[1][b];
            gLastAtoms.Bonds.emplace_back(std::min(i, j), std::max(i, j));
        }
    // Sorting makes two records equal when they hold the same bonds, whatever order the bonds were
    // found in.
    std::sort(gLastAtoms.Bonds.begin(), gLastAtoms.Bonds.end());
}
}  // namespace

const LoadedAtoms& LastAtomsLoaded() { return gLastAtoms; }

// The model's arrays agree with its counts and with each other: "" when so.
std::string ModelProblem(const vx::Molecule& m) {
    // The checks go from sizes to contents. The loops further down index the arrays without
    // testing bounds, which holds only because the size checks above them have already returned on
    // a mismatch. The first problem found is the one reported.
    const int n = m.MaxAtmNum;
    // Tested before the cast below, since a negative count would become a huge size.
    if (n < 0) return "negative atom count";
    const size_t un = size_t(n);
    // Gives "" for an array with one entry per atom, else a text with both numbers, such as "AtomX
    // has 9 entries for 10 atoms".
    auto sized = [&](size_t size, const char* name) -> std::string {
        return size == un ? std::string() : std::string(name) + " has " + std::to_string(size) + " entries for " +
                                                std::to_string(n) + " atoms";
    };
    // The texts are built for the whole list before the loop starts; the first one that is not
    // empty, in the order written, is returned.
    for (const std::string& p :
         {sized(m.AtomSerial.size(), "AtomSerial"), sized(m.AtomElement.size(), "AtomElement"),
          sized(m.AtomRecordName.size(), "AtomRecordName"), sized(m.AtomName.size(), "AtomName"),
          sized(m.ResidueName.size(), "ResidueName"), sized(m.ChainID.size(), "ChainID"),
          sized(m.ResidueSeq.size(), "ResidueSeq"), sized(m.AtomX.size(), "AtomX"), sized(m.AtomY.size(), "AtomY"),
          sized(m.AtomZ.size(), "AtomZ"), sized(m.AtomRadius.size(), "AtomRadius"),
          sized(m.AtomColor.size(), "AtomColor"), sized(m.AtomVisible.size(), "AtomVisible"),
          sized(m.OniomLayer.size(), "OniomLayer"), sized(m.FragMarkA.size(), "FragMarkA")})
        if (!p.empty()) return p;
    // An empty model is finished here. The shape rules for ConRec and the bond arrays further down
    // are not asked of it, just that it counts no bonds.
    if (n == 0) return m.BondCount == 0 ? "" : "bonds without atoms";
    // A TER record takes a slot in the atom arrays like an ATOM or HETATM record does. The good
    // model below has 6 ATOM, 3 HETATM and 1 TER record, so its MaxAtmNum is 10, not 9.
    if (m.MaxAtmNum != m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount) return "record counts";
    for (size_t i = 0; i < un; ++i) {
        if (!m.AtomColor[i]) return "atom " + std::to_string(i + 1) + " has no colour";
        // Catches NaN as well as infinity. Later checks depend on it: AtomsAtOnePlace uses
        // coordinates as map keys, whose ordering a NaN would break, and a distance computed from
        // a NaN compares false against any limit.
        if (!std::isfinite(m.AtomX[i]) || !std::isfinite(m.AtomY[i]) || !std::isfinite(m.AtomZ[i]))
            return "atom " + std::to_string(i + 1) + " has a coordinate that is not finite";
    }
    // ConRec has nine rows with a column per atom slot: row 0 names the atom a column belongs to,
    // rows 1 to 8 its partners.
    if (m.ConRec.size() != 9) return "ConRec rows";
    for (const auto& row : m.ConRec)
        if (row.size() != un) return "ConRec columns";
    // Highest atom number met so far in row 0. Starting at 0 makes the test below refuse negative
    // numbers too.
    int last = 0;
    for (size_t c = 0; c < un; ++c) {
        const int a = m.ConRec[0][c];
        // A zero in row 0 marks an unused column, whose partner rows are not looked at.
        if (a == 0) continue;
        // The numbers in use must rise strictly, which also rules out two columns for one atom. A
        // row 0 of 1, 2, 0, 5 passes; 1, 5, 2 is reported at column 2, because 2 is not above 5.
        if (a <= last || a > n) return "ConRec column " + std::to_string(c) + " out of order";
        last = a;
        // Partners lie between 0 and n; a 0 passes as an empty slot.
        for (size_t k = 1; k <= 8; ++k)
            if (m.ConRec[k][c] < 0 || m.ConRec[k][c] > n) return "ConRec partner";
    }
    // A negative count has to be caught before the cast to size_t that follows.
    if (m.BondCount < 0 || m.BondCount > m.BondCapacity) return "bond count";
    // The bond arrays hold the bonds listed, no more.
    const size_t bc = size_t(m.BondCount);
    // The capacity is derived, four per atom: 40 for a model of ten. It is a ceiling for the count
    // and not the length of the arrays, which have exactly BondCount entries.
    if (m.BondCapacity != 4 * n || m.BondList.size() != 2 || m.BondList[0].size() != bc ||
        m.BondList[1].size() != bc || m.BondLength.size() != bc || m.BondAngles.size() != 2 ||
        m.BondAngles[0].size() != bc || m.BondAngles[1].size() != bc || m.BondInGroup.size() != bc)
        return "bond arrays";
    // Holds the pairs seen so far. The ends are known to be in rising order by the time a pair is
    // inserted, so a bond cannot hide a second time as its own reverse.
    std::set<std::pair<int, int>> bonds;
    for (int b = 0; b < m.BondCount; ++b) {
        const int a = m.BondList[0][size_t(b)], c = m.BondList[1][size_t(b)];
        // Ends count from 1, and the strict a < c also excludes a bond from an atom to itself.
        if (!(a >= 1 && a < c && c <= n)) return "bond " + std::to_string(b) + " ends";
        if (!bonds.insert({a, c}).second) return "bond " + std::to_string(a) + "-" + std::to_string(c) + " twice";
    }
    // These lists are parallel, one entry per residue of ResSeqPDB, so a shorter one would put an
    // index taken from another out of range.
    if (m.ResNamePDB.size() != m.ResSeqPDB.size() || m.HighlightResidueList.size() != m.ResSeqPDB.size() ||
        m.ResidueAtomLists.size() != m.ResSeqPDB.size())
        return "residue lists";
    // One serial and one chain-end bond index belong to each TER record counted above.
    if (m.TerSerial.size() != size_t(m.TerRecordCount) || m.ChainEndBondIndex.size() != m.TerSerial.size())
        return "TER tables";
    if (m.HelixStartSerial.size() != m.HelixEndSerial.size() || m.HelixStartBond.size() != m.HelixStartSerial.size())
        return "helix tables";
    // From here to the end the checks concern storage that is used only while a model is being
    // rebuilt. It has to be empty again in a finished model, so anything still held there is
    // reported.
    if (!m.SpareLines.empty()) return "spare line storage left behind by a rebuild";
    if (!m.HandedX.empty()) return "coordinates handed to a rebuild left behind";
    if (!m.HandedRowStart.empty() || !m.HandedRowPartners.empty() || m.HandedAtomLines || !m.HandedConectPairs.empty() ||
        m.HandedRowLinesKept != 0)
        return "bonds or atom lines handed to a rebuild left behind";
    return "";
}

// A small good model: a chain, a ligand and its CONECT records.
const char* kGoodModel =
    "HELIX    1   1 ALA A    1  GLY A    2  1\n"
    "ATOM      1  N   ALA A   1       0.000   0.000   0.000  1.00  0.00           N\n"
    "ATOM      2  CA  ALA A   1       1.458   0.000   0.000  1.00  0.00           C\n"
    "ATOM      3  C   ALA A   1       2.009   1.420   0.000  1.00  0.00           C\n"
    "ATOM      4  O   ALA A   1       1.251   2.390   0.000  1.00  0.00           O\n"
    "ATOM      5  N   GLY A   2       3.332   1.536   0.000  1.00  0.00           N\n"
    "ATOM      6  CA  GLY A   2       3.988   2.839   0.000  1.00  0.00           C\n"
    "TER       7      GLY A   2\n"
    "HETATM    8  O   HOH W   1      10.000  10.000  10.000  1.00  0.00           O\n"
    "HETATM    9  C1  LIG L   1      -5.000   0.000   0.000  1.00  0.00           C\n"
    "HETATM   10  C2  LIG L   1      -6.540   0.000   0.000  1.00  0.00           C\n"
    "CONECT    9   10\n"
    "CONECT   10    9\n"
    "END\n";

// A fresh home folder in `dir`, the good model and the fuzz bytes as `input`;
// false when the files could not be written (nothing to test then).
bool WriteGoodModelAndInput(const fs::path& dir, const fs::path& input, const uint8_t* data, size_t size) {
    // The old home folder goes first. Several runners take a file found under it as proof that the
    // current load wrote it, which would fail if files of an earlier run survived.
    fs::remove_all(dir / "home");
    fs::create_directories(dir / "home");
    // Made after the home folder is emptied, because the input of a TINKER job lies inside that
    // folder and its parent would otherwise be deleted again.
    fs::create_directories(input.parent_path());
    // The string is built from pointer and length, so zero bytes within the input are written too
    // and do not end it.
    return vx::WriteWholeFileAtomic(dir / "good.pdb", kGoodModel) &&
           vx::WriteWholeFileAtomic(input, std::string(reinterpret_cast<const char*>(data), size));
}

// Loads the good model written by WriteGoodModelAndInput; false when it did not load.
bool LoadGoodModel(vx::Session& s, const fs::path& dir) {
    s.Load.CurrentFileName = (dir / "good.pdb").string();
    vx::SelectLoadEngine(s);
    // Ten slots: six ATOM records, the TER and three HETATM. If the text of kGoodModel changes,
    // this number and the one in RunPdbInput have to follow.
    return s.Mol.MaxAtmNum == 10;
}

// Loads the good model and then the input over it in the same session. A refused input has to
// leave model and caption as they were; one that is taken has to give a consistent model, both
// straight after the load and after the missing bonds have been completed.
std::string RunPdbInput(const uint8_t* data, size_t size, const fs::path& dir) {
    // The folder is created but not emptied here, as none of the checks below looks at the files
    // in it.
    fs::create_directories(dir / "home");
    const fs::path good = dir / "good.pdb", input = dir / "input.pdb";
    if (!vx::WriteWholeFileAtomic(good, kGoodModel) ||
        !vx::WriteWholeFileAtomic(input, std::string(reinterpret_cast<const char*>(data), size)))
        return "";  // nothing to test without the files
    vx::Session s{dir / "home"};
    s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
    s.Menu.SetEnabled("IRCDataViewer1", false);
    s.Load.CurrentFileName = good.string();
    vx::SelectLoadEngine(s);
    if (s.Mol.MaxAtmNum != 10) return "the good model did not load";
    // Copies of the state after the good load, against which a refusal is measured. They have to
    // be taken before the input is loaded.
    const vx::Molecule before = s.Mol;
    const std::string caption = s.Load.MainCaption;
    s.Load.CurrentFileName = input.string();
    gLastInputLoaded = false;
    // Cleared before the load, so a refused input leaves no atoms of an earlier run on record.
    NoteAtoms(nullptr);
    vx::SelectLoadEngine(s);
    // SaveFileName taking on the input's path is the sign that the file was accepted. Unlike the
    // comparison of models used by other runners, this also recognises an accepted file whose
    // atoms equal those of the good model.
    if (s.Load.SaveFileName != input.string()) {
        if (!(s.Mol == before)) return "a refused file changed the model";
        if (s.Load.MainCaption != caption) return "a refused file changed the caption";
        return "";
    }
    gLastInputLoaded = true;
    NoteAtoms(&s.Mol);
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
    // Completing the bonds changes the connection tables of whatever the input left, so the model
    // is checked a second time to cover that code on unusual atoms.
    vx::CompleteMissingBonds1Click(s);
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after Missing Bonds: " + p;
    return "";
}

// Feeds the input to the reader of GAMESS potential scans. An unchanged model counts as a refusal,
// which must leave neither scan tables nor point files; otherwise the tables have to agree with
// each other and with the model shown.
std::string RunPesScanInput(const uint8_t* data, size_t size, const fs::path& dir) {
    const fs::path input = dir / "input.out";
    if (!WriteGoodModelAndInput(dir, input, data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    const vx::Molecule before = s.Mol;
    // The home folder was emptied at the start of this run, so a list found at this path was not
    // left by an earlier input.
    const fs::path list = dir / "home" / "PDB" / "PESResults" / "PESResultsList.txt";
    s.Load.CurrentFileName = input.string();
    gLastInputLoaded = false;
    vx::LoadGAMESS_PESScan(s);
    const vx::FrameState& f = s.Frames;
    if (s.Mol == before) {
        // The session is new and the good model is a plain PDB file, so rows in these tables can
        // come from the refused file alone.
        if (!f.PESLines.empty() || !f.PESX.empty()) return "a refused file changed the scan tables";
        if (fs::exists(list)) return "a refused file wrote point files";
        return "";
    }
    gLastInputLoaded = true;
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
    // Checked before the energies are read, so each energy can be matched to its line in the point
    // list.
    if (f.PESEnergyList.size() != f.PESLines.size()) return "not one energy per point";
    // The energies are kept as text, hence the test that they parse as numbers.
    for (const std::string& e : f.PESEnergyList)
        if (!vx::ParseFloat(e)) return "an energy that is not a number: " + e;
    if (f.PESPointCount != int(f.PESLines.size())) return "the point count differs from the point list";
    // With a single point, or with no coordinate table, there are no rows to hold against the
    // model and the scan is accepted as it stands.
    if (f.PESPointCount > 1 && !f.PESX.empty()) {
        if (f.PESX.size() != size_t(f.PESPointCount)) return "the tables hold another number of points";
        // Each point carries one coordinate per atom slot and one length per bond of the model now
        // loaded, so a point with another atom count would show up here.
        for (size_t i = 0; i < f.PESX.size(); ++i)
            if (f.PESX[i].size() != size_t(s.Mol.MaxAtmNum) || f.PESBondLength[i].size() != size_t(s.Mol.BondCount))
                return "a point's table does not fit the model";
    }
    return "";
}

// The tables of one path or trajectory fit the model: one row per point of
// MaxAtmNum atoms and BondCount bonds.
std::string PathTablesProblem(const vx::Molecule& m, size_t points, const std::vector<std::vector<double>>& x,
                                     const std::vector<std::vector<double>>& length,
                                     const std::vector<std::array<std::vector<double>, 2>>& angles) {
    // The outer lengths come first because the loop uses one index for the three tables.
    if (x.size() != points || length.size() != points || angles.size() != points) return "tables of another length";
    for (size_t p = 0; p < points; ++p) {
        if (x[p].size() != size_t(m.MaxAtmNum)) return "a point's atoms do not fit the model";
        // Bond lengths and angles are stored per bond of the shown model and not of the point
        // itself, so BondCount applies to every row.
        if (length[p].size() != size_t(m.BondCount) || angles[p][0].size() != size_t(m.BondCount))
            return "a point's bonds do not fit the model";
    }
    return "";
}

// `kind`: 0 geometry, 1 IRC, 2 trajectory.
std::string RunCheckpointInput(const uint8_t* data, size_t size, const fs::path& dir, int kind) {
    // The three ways of loading a formatted checkpoint share this path and differ in the loader
    // called and in the tables checked at the end. A model equal to the good one means the file
    // was refused.
    const fs::path input = dir / "input.fchk";
    if (!WriteGoodModelAndInput(dir, input, data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    const vx::Molecule before = s.Mol;
    const fs::path points = dir / "home" / "PDB" / "IRCResults";
    // These loaders ask for a file name, so the path is queued as the scripted answer. It has to
    // be there before the loader runs.
    s.scripted().fileNames.push_back(input.string());
    gLastInputLoaded = false;
    NoteAtoms(nullptr);
    if (kind == 0) vx::LoadGaussianFChk4Geometry(s);
    if (kind == 1) vx::LoadGaussianFChk4IRC(s);
    if (kind == 2) vx::LoadGaussianFChk4Trajectory(s);
    // A refusal must leave the path and trajectory tables empty, whichever of the three loaders
    // ran, and must not have started writing point files.
    if (s.Mol == before) {
        if (s.Irc.IRCPointCount != 0 || !s.Irc.IRCX.empty() || s.Traj.TrajStepCount != 0 || !s.Traj.TrajX.empty())
            return "a refused file changed the tables";
        if (fs::exists(points / "IRC_CrossRef.txt")) return "a refused file wrote point files";
        return "";
    }
    gLastInputLoaded = true;
    // Noted before the checks, so the atoms are on record even when one of them reports a problem.
    NoteAtoms(&s.Mol);
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
    // The model holds the atoms of the "Number of atoms" line, where there is one.
    for (std::string_view l : vx::CheckpointLines(std::string_view(reinterpret_cast<const char*>(data), size))) {
        // In a formatted checkpoint the type letter stands in column 44 and a single value follows
        // it; "N=" marks an array, where the number is a length and no value. The size test comes
        // before l[43] and substr(44), which need at least 45 characters.
        if (!l.starts_with("Number of atoms") || l.size() < 45 || l[43] != 'I' || l.find("N=") != std::string_view::npos)
            continue;
        // A value that does not parse is not compared with anything.
        const auto n = vx::ParseInt(vx::TrimView(l.substr(44)));
        if (n && *n != s.Mol.MaxAtmNum)
            return "the model holds " + std::to_string(s.Mol.MaxAtmNum) + " atoms; \"Number of atoms\" states " +
                   std::to_string(*n);
        // The first line of the right form settles the matter, even if its value did not read;
        // later ones are not consulted.
        break;
    }
    if (kind == 1) {
        const vx::IrcTables& t = s.Irc;
        const size_t n = size_t(t.IRCPointCount);
        // Verified before the per-point values, so that the point count is known to match the
        // tables it describes.
        if (std::string p = PathTablesProblem(s.Mol, n, t.IRCX, t.IRCBondLength, t.IRCBondAngles); !p.empty())
            return "IRC: " + p;
        if (t.IRCEnergy.size() != n || t.IRCGradient.size() != n || t.IRCOrderList.size() != n)
            return "IRC values of another length";
        // The values have to be sorted upwards over the whole path; equal neighbours are allowed.
        if (!std::is_sorted(t.IRCGradient.begin(), t.IRCGradient.end())) return "IRC values out of order";
        // The point files are numbered from 1, so a path of three points needs IRC_1.pdb,
        // IRC_2.pdb and IRC_3.pdb.
        for (size_t p = 1; p <= n; ++p)
            if (!fs::exists(points / ("IRC_" + std::to_string(p) + ".pdb"))) return "a point file is missing";
    }
    if (kind == 2) {
        const vx::TrajTables& t = s.Traj;
        const size_t n = size_t(t.TrajStepCount);
        if (std::string p = PathTablesProblem(s.Mol, n, t.TrajX, t.TrajBondLength, t.TrajBondAngles); !p.empty())
            return "trajectory: " + p;
        // Every step needs a time and an energy entry of its own, besides its row in the
        // coordinate tables.
        if (t.TrajTime.size() != n || t.Traj_TE.size() != n) return "trajectory values of another length";
    }
    return "";
}

// This wrapper and the two after it fix `kind`, which gives each loader a runner taking just the
// data, its size and the folder.
std::string RunFchkGeometryInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunCheckpointInput(data, size, dir, 0);
}
std::string RunFchkIrcInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunCheckpointInput(data, size, dir, 1);
}
std::string RunFchkTrajectoryInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunCheckpointInput(data, size, dir, 2);
}

namespace {

// A cube that ends in its last value without a line break, the value short
// of its 13 columns and of the exponent of the value before it: "" when the
// cube does not end so.
std::string CubeCutProblem(std::string_view text) {
    // The text after the last line feed is the line that may be cut. Without a line feed, or with
    // a carriage return after it, that line cannot be told apart this way and nothing is reported.
    const size_t lf = text.rfind('\n');
    if (lf == std::string_view::npos || text.find('\r', lf) != std::string_view::npos) return "";
    const std::string_view last = text.substr(lf + 1);
    std::string_view head = text.substr(0, lf);
    // In a file with CR LF line ends the carriage return has to go, or the search for the previous
    // break would stop at it and `previous` would come out empty.
    if (head.ends_with('\r')) head.remove_suffix(1);
    const size_t b = head.find_last_of("\r\n");
    // The whole of the last full line, or all of `head` where it holds no break. It serves as the
    // pattern for how a complete value is written.
    const std::string_view previous = head.substr(b == std::string_view::npos ? 0 : b + 1);
    // Values are 13 columns wide. A last line of 26 characters holds two complete ones and passes;
    // an empty one, after a closing line break, passes as well.
    if (last.size() % 13 == 0) return "";
    // The quotient is the index, from 0, of the value that was cut. With 24 characters it is 1:
    // the first value fills columns 1 to 13 and the second has 11 of its 13.
    if (const std::string cut = vx::CubeLastValueCut(last, last.size() / 13, previous); !cut.empty())
        return "a cube cut inside its last value loaded: " + cut;
    return "";
}

}  // namespace

// `kind`: 0 orbitals, 1 density, 2 potential.
std::string RunCubeInput(const uint8_t* data, size_t size, const fs::path& dir, int kind) {
    // The three cube loaders share this path. After the usual tests on the model, the grid of the
    // kind loaded must have the shape given by the grid counts, the orbital count must match the
    // file's own, and the last value must be complete.
    const fs::path input = dir / "input.cube";
    if (!WriteGoodModelAndInput(dir, input, data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    const vx::Molecule before = s.Mol;
    s.scripted().fileNames.push_back(input.string());
    gLastInputLoaded = false;
    NoteAtoms(nullptr);
    if (kind == 0) vx::LoadGaussianCube4MO(s);
    if (kind == 1) vx::LoadGaussianCube4ElDens(s);
    if (kind == 2) vx::LoadGaussianCube4ElPot(s);
    const vx::OrbitalState& o = s.Orbitals;
    // A refused cube must leave no grid of any kind, and CubeNX must still be at its starting
    // value of 0.
    if (s.Mol == before) {
        if (!o.CubeMOGrid.empty() || !o.CubeMOIndex.empty() || !o.CubeGrid.empty() || !o.PotentialGrid.empty() ||
            o.CubeNX != 0)
            return "a refused file changed the grids";
        return "";
    }
    gLastInputLoaded = true;
    NoteAtoms(&s.Mol);
    // Set after NoteAtoms, which would have cleared it. The kind decides which of the three grids
    // belongs to the input.
    gLastAtoms.Grid = kind == 0 ? o.CubeMOGrid : kind == 1 ? o.CubeGrid : o.PotentialGrid;
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
    // Number of grid points, for example 2 x 2 x 4 = 16.
    const size_t points = size_t(o.CubeNX) * size_t(o.CubeNY) * size_t(o.CubeNZ);
    // An orbital cube stores a value per orbital at every point: two orbitals on 16 points make 32
    // values. A loaded file with no orbital index at all is a problem too.
    if (kind == 0 && (o.CubeMOIndex.empty() || o.CubeMOGrid.size() != points * o.CubeMOIndex.size()))
        return "the orbital grid does not have the counts' shape";
    if (kind == 0) {
        // The orbitals of the count on the line after the atoms.
        const std::vector<std::string_view> lines =
            vx::CheckpointLines(std::string_view(reinterpret_cast<const char*>(data), size));
        // The third line states the number of atoms in its first five columns. A negative number,
        // as in kGoodCube, is how a cube marks that it holds orbitals.
        const auto atoms = lines.size() > 2 ? vx::ParseInt(vx::TrimView(vx::ColView(lines[2], 1, 5))) : std::nullopt;
        // Index of the orbital count line: two titles, the atom line and three axis lines make
        // six, then a line per atom. With -2 atoms it is 6 + 2 = 8, the ninth line. Widening to 64
        // bits before abs lets the smallest int be negated without overflow. An unreadable atom
        // count gives an index past the end, so no orbital count is taken.
        const size_t at = atoms ? 6 + size_t(std::abs(int64_t(*atoms))) : lines.size();
        const auto count = at < lines.size() ? vx::ParseInt(vx::TrimView(vx::ColView(lines[at], 1, 5))) : std::nullopt;
        // A negative count is compared as zero orbitals; without a readable count there is nothing
        // to compare.
        if (count && size_t(std::max(*count, 0)) != o.CubeMOIndex.size())
            return "the count line states " + std::to_string(*count) + " orbitals; " +
                   std::to_string(o.CubeMOIndex.size()) + " were loaded";
    }
    if (kind == 1 && o.CubeGrid.size() != points) return "the density grid does not have the counts' shape";
    if (kind == 2 && o.PotentialGrid.size() != points) return "the potential grid does not have the counts' shape";
    // Left to the end because a cut cube can still have the right number of values: the shape
    // tests above cannot notice a last number that lost some digits.
    return CubeCutProblem(std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string RunCubeOrbitalInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunCubeInput(data, size, dir, 0);
}
std::string RunCubeDensityInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunCubeInput(data, size, dir, 1);
}
std::string RunCubePotentialInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunCubeInput(data, size, dir, 2);
}

// Writes the input as the settings file and puts it through two rounds of reading and saving, then
// one more reading. The aim is a stable file: what one session saves, the next one must read and
// save again unchanged.
std::string RunSettingsInput(const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::create_directories(dir / "home");
    if (!vx::WriteWholeFileAtomic(dir / "home" / "Vexil.ini", std::string(reinterpret_cast<const char*>(data), size)))
        return "";
    // One round: reads the settings as at program start, then saves them over the same file. Gives
    // the result of the save.
    auto start = [&](vx::Session& s) {
        vx::ReadStartupSettings(s);
        return vx::SavePreferences1Click(s);
    };
    // The sessions share one home folder and so one Vexil.ini. The order below matters: the second
    // has to read what the first wrote, and the third what the second wrote.
    vx::Session first{dir / "home"}, second{dir / "home"}, third{dir / "home"};
    gLastInputLoaded = false;
    if (!start(first)) return "";  // a file that cannot be written is reported, not tested here
    if (!start(second)) return "the saved file could not be saved again";
    vx::ReadStartupSettings(third);
    // The comparison uses the text each session would write for a key, so two settings count as
    // equal when they are saved the same way.
    for (const vx::SettingKey& k : vx::VexilIniKeys()) {
        const std::string a = vx::WrittenValueText(k, first), b = vx::WrittenValueText(k, second),
                          c = vx::WrittenValueText(k, third);
        // A text setting has to survive the very first round exactly. Other types are not held to
        // that; for them the second round decides.
        if (k.Type == vx::IniType::String && a != b)
            return "[" + k.Section + "] " + k.Key + " read back as \"" + b + "\" after saving \"" + a + "\"";
        // After one save the value must have settled. A value that goes from 5 to 6 in the second
        // session and stays 6 in the third passes here, while one that moves on to 7 is reported.
        if (b != c) return "[" + k.Section + "] " + k.Key + " changed by a second save: \"" + b + "\" -> \"" + c + "\"";
    }
    // Set at the end, so an input counts as loaded when its settings came through both rounds
    // without a finding.
    gLastInputLoaded = true;
    return "";
}



namespace detail {

// Every regular file below `dir` with its size.
std::set<std::pair<std::string, uintmax_t>> Listing(const fs::path& dir) {
    // Pairs of path and size, so comparing two listings shows files that were added, removed or
    // changed in length.
    std::set<std::pair<std::string, uintmax_t>> files;
    // The error code takes the place of exceptions: a folder that cannot be opened gives an empty
    // set, and an error on the way ends the walk with what was found by then.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.emplace(it->path().string(), it->file_size(ec));
    return files;
}

// The first integer of a text (after blanks), or -1.
long long LeadingInt(std::string_view text) {
    const std::string_view t = vx::TrimView(text);
    // Takes the text up to the first blank or tab, or all of it where there is none, so "24 water"
    // gives 24.
    const auto v = vx::ParseInt(t.substr(0, t.find_first_of(" \t")));
    // A negative number is treated like no number, since the callers read -1 as "nothing stated".
    return v && *v >= 0 ? *v : -1;
}

// The counts line of a Mol2 file's first MOLECULE record: blank and comment
// lines ("#" first) skipped, the line after the molecule's name, or the line
// right after the header where that is all whole numbers and the next is not
// (a molecule without a name); none without a record.
std::optional<std::string_view> Mol2CountsLine(const std::string& text) {
    // The first lines after the header, at most two: normally the molecule's name and its counts.
    std::vector<std::string_view> after;
    bool inRecord = false, done = false;
    vx::ForEachLineView(text, [&](std::string_view l) {
        // Setting `done` does not stop the walk over the lines; the callback runs on and returns
        // at once for the rest. The emptiness test stands before l[0], which needs a character.
        if (done || l.empty() || l[0] == '#' || vx::TrimView(l).empty()) return;
        if (!inRecord) {
            inRecord = l.starts_with("@<TRIPOS>MOLECULE");
            return;
        }
        // A new section header ends the record even where fewer than two lines were found, so no
        // line of the atom section is mistaken for the counts.
        if (l.starts_with("@<TRIPOS>")) {
            done = true;
            return;
        }
        after.push_back(l);
        done = after.size() == 2;
    });
    // True for a line with at least one word whose words are all whole numbers, such as "12 12 1 0
    // 0".
    const auto allInts = [](std::string_view l) {
        std::vector<std::string_view> w;
        vx::WhiteFields(l, w);
        return !w.empty() && std::all_of(w.begin(), w.end(), [](std::string_view x) { return vx::ParseInt(x).has_value(); });
    };
    if (after.empty()) return std::nullopt;
    // A lone line could be the name or the counts; it is taken as counts only when it is made up
    // of numbers.
    if (after.size() == 1) return allInts(after[0]) ? std::optional(after[0]) : std::nullopt;
    // "benzene" then "12 12 1" gives the second line. "12 12 1" then "SMALL" gives the first, as
    // the name was left out. When both are numbers, as with a molecule called "123", the second is
    // still the counts line.
    return allInts(after[0]) && !allInts(after[1]) ? after[0] : after[1];
}

// The atoms a file of `road` states, or -1 where it states none (or where
// the reader does not read the count as such).
long long StatedAtoms(Road road, const std::string& text) {
    const std::vector<std::string_view> lines = vx::LineViews(text);
    // Gives an empty view past the end of the file, so the cases below can ask for a line by
    // number without testing the length.
    auto line = [&](size_t k) { return k < lines.size() ? lines[k] : std::string_view(); };
    switch (road) {
        case Road::Xyz: {
            // The count line counts only where it is one (at most six characters).
            size_t k = 0;
            while (k < lines.size() && vx::TrimView(lines[k]).empty()) ++k;
            // A blank first line or one of more than six characters is not taken as a count, so
            // "12" is used, while a longer title that happens to start with a number gives -1.
            return k == 0 && vx::TrimView(line(0)).size() <= 6 ? LeadingInt(line(0)) : -1;
        }
        // The counts line is the fourth, with the atoms in its first three columns. A fixed width
        // is needed because the bond count may follow without a blank: "100102" means 100 atoms.
        case Road::Molfile: return lines.size() > 3 ? LeadingInt(vx::ColView(line(3), 1, 3)) : -1;
        case Road::Mol2: {
            // The reader holds the atom section to the count of the first
            // MOLECULE record (its line after the name), shorter or longer.
            const std::optional<std::string_view> counts = Mol2CountsLine(text);
            return counts ? LeadingInt(*counts) : -1;
        }
        case Road::GamessOutput: {
            // Every geometry the reader takes holds the count of the first
            // "TOTAL NUMBER OF ATOMS" line (a number after its "=").
            for (std::string_view l : lines)
                if (vx::ContainsText(l, "TOTAL NUMBER OF ATOMS")) {
                    // The first line with this title decides alone. If its number is not readable
                    // or not positive the answer is -1, and later lines are not tried.
                    const size_t eq = l.find('=');
                    if (eq == std::string_view::npos) return -1;
                    const auto n = vx::ParseInt(vx::TrimView(l.substr(eq + 1)));
                    return n && *n > 0 ? *n : -1;
                }
            return -1;
        }
        case Road::GaussianOutput: case Road::GaussianModes: case Road::GaussianNmr: {
            // Every table the readers take holds the atoms of the output's
            // "NAtoms=" lines, where those agree: rows of dummy atoms (-1)
            // and translation vectors (-2) are no atoms, ghost atoms (0) are.
            long long stated = -1;
            // Every "NAtoms=" line is read. Two that differ make the statement useless and give
            // -1; lines whose number does not read are passed over.
            for (std::string_view l : vx::CheckpointLines(text)) {
                const size_t at = l.find("NAtoms=");
                if (at == std::string_view::npos) continue;
                // Skips the 7 characters of "NAtoms=" and then any blanks before the number.
                const std::string_view rest = vx::TrimView(l.substr(at + 7));
                const auto n = vx::ParseInt(rest.substr(0, rest.find_first_of(" \t")));
                if (!n || *n < 0) continue;
                if (stated >= 0 && stated != *n) return -1;
                stated = *n;
            }
            return stated;
        }
        default: return -1;
    }
}

// The modes a Gaussian frequency output loaded (`modes` on the atoms of `m`)
// against its first section: at most 3N, the blocks' lines of mode numbers
// (one of the two lines above each frequency row that holds values) reading
// 1, 2, ... to the last mode loaded, and each block's atom rows (under its
// "Atom  AN" line) the atoms of the model in order: numbered 1, 2, ..., N,
// each with the atomic number of its element. "" when so.
std::string GaussianModesProblem(const std::string& text, size_t modes, const vx::Molecule& m) {
    // One pass through the first frequency section checks three things together: the numbering of
    // the modes across the blocks, the atom rows under each block, and finally that the numbering
    // ends at the count of modes loaded.
    const size_t atoms = size_t(m.MaxAtmNum);
    // N atoms have 3N degrees of freedom, so three atoms can give at most nine modes.
    if (modes > 3 * atoms)
        return std::to_string(modes) + " modes on " + std::to_string(atoms) + " atoms: more than 3N";
    const std::vector<std::string_view> lines = vx::CheckpointLines(text);
    size_t k = 0;
    while (k < lines.size() && !vx::ContainsText(lines[k], "Harmonic frequencies")) ++k;
    // Remembered as the upper limit for the search for mode numbers, which looks upwards from a
    // frequency row.
    const size_t section = k;
    // The mode number expected next. It runs on from block to block and is not reset.
    size_t next = 1;
    // The section ends at the first empty line, so a second frequency section further down the
    // output is left aside.
    for (; k < lines.size() && !lines[k].empty(); ++k) {
        const std::string_view l = lines[k];
        // Rows with three dashes belong to another layout of the same table and are skipped; the
        // two-dash rows alone are followed.
        if (!vx::ContainsText(l, "Frequencies --") || vx::ContainsText(l, "Frequencies ---")) continue;
        // A frequency row without values has no block to check.
        if (vx::TrimView(l.substr(l.find("--") + 2)).empty()) continue;
        std::vector<long long> numbers;
        // Tries the line directly above the frequency row, then the one above that. The condition
        // on k keeps the line looked at below the section title.
        for (size_t up = 1; up <= 2 && numbers.empty() && k >= section + up + 1; ++up) {
            const std::string_view above = vx::TrimView(lines[k - up]);
            for (size_t p = 0; p < above.size();) {
                const size_t e = std::min(above.find_first_of(" \t", p), above.size());
                const auto v = vx::ParseInt(above.substr(p, e - p));
                // One word that is no whole number disqualifies the line. With symmetry labels
                // such as "A1 B2 A1" directly above the frequencies, the list is emptied and the
                // next line up, with "1 2 3", is used.
                if (!v) {
                    numbers.clear();
                    break;
                }
                numbers.push_back(*v);
                p = above.find_first_not_of(" \t", e);
                // No further word on the line. Leaving here avoids carrying npos into the next
                // substr.
                if (p == std::string_view::npos) break;
            }
        }
        if (numbers.empty()) return "a mode block without its line of mode numbers loaded";
        // A block of 1, 2, 3 must be followed by one that begins with 4. A gap and a repeated
        // block are both reported.
        for (long long v : numbers)
            if (v != (long long)(next++)) return "mode blocks out of sequence loaded";
        // Looks for the column titles of the atom table within 15 lines below the frequencies.
        // When they are not found, `head` stops just past that range and the row test below has to
        // fail.
        size_t head = k + 1;
        while (head < lines.size() && head <= k + 15 && !vx::ContainsText(lines[head], "Atom AN") &&
               !vx::ContainsText(lines[head], "Atom  AN"))
            ++head;
        for (size_t a = 0; a < atoms; ++a) {
            // Past the end of the text the row is empty, so a table that breaks off is reported as
            // a wrong atom row and not read out of range.
            const std::string_view row = head + 1 + a < lines.size() ? lines[head + 1 + a] : std::string_view();
            const std::vector<std::string_view> w = vx::BlankSeparatedWords(row);
            // The first word is the atom's number and the second its atomic number; a row with
            // fewer than two words gives neither.
            const auto number = w.size() > 1 ? vx::ParseInt(w[0]) : std::nullopt;
            const auto z = w.size() > 1 ? vx::ParseInt(w[1]) : std::nullopt;
            // Position, number and element must agree together. In the second row, "2 8" needs the
            // model's second atom to be an oxygen.
            if (!number || *number != (long long)(a + 1) || !z ||
                !vx::SameText(vx::AtomicNumberToAtomName(int(*z)), m.AtomElement[a]))
                return "mode block atom row " + std::to_string(a + 1) + " is not atom " + std::to_string(a + 1) +
                       " of the model (" + m.AtomElement[a] + ")";
        }
    }
    // `next` stands one past the last number read: after nine modes it is 10. Here a model that
    // got more or fewer modes than the table numbers is caught.
    if (next - 1 != modes) return "the mode numbers do not run to the modes loaded";
    return "";
}

// The atoms of the formula of a Gaussian "Stoichiometry" line (element
// symbols with their counts, up to a bracket), or -1.
long long FormulaAtoms(std::string_view line) {
    std::string_view t = vx::TrimView(line);
    if (!t.starts_with("Stoichiometry")) return -1;
    // Skips the 13 characters of "Stoichiometry".
    t = vx::TrimView(t.substr(13));
    // The formula ends at a blank or at the bracket with charge and spin, so "C2H6O(1+)" becomes
    // "C2H6O". Where neither occurs, the whole text is kept.
    t = t.substr(0, std::min(t.find_first_of(" \t"), t.find('(')));
    long long atoms = 0;
    for (size_t p = 0; p < t.size();) {
        // Reads a capital, then an optional small letter as part of the same symbol. Any other
        // character at this place makes the whole formula unreadable. The cast to unsigned char is
        // needed because isupper is undefined for negative values.
        if (!std::isupper(static_cast<unsigned char>(t[p++]))) return -1;
        if (p < t.size() && std::islower(static_cast<unsigned char>(t[p]))) ++p;
        const size_t digits = p;
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) ++p;
        // Longer digit runs are turned down before std::stoll, which throws when a number is out
        // of its range.
        if (p - digits > 6) return -1;
        // A symbol without digits stands for one atom: "C2H6O" adds up 2 + 6 + 1 = 9.
        const long long n = p > digits ? std::stoll(std::string(t.substr(digits, p - digits))) : 1;
        if (n == 0) return -1;
        atoms += n;
    }
    return t.empty() ? -1 : atoms;
}

// A Gaussian output's model: no two atoms within a thousandth of an angstrom
// (a table written twice over), and in an output without "NAtoms=" lines, the
// atoms of its "Stoichiometry" formulas where those agree: at least the atoms
// of a known element, at most all (a ghost atom, "X", has no element there;
// neither has an element the model does not name).
std::string GaussianAtomsProblem(const vx::Molecule& m, const std::string& text) {
    // The Long coordinates are preferred where they are valid and long enough.
    const bool lng = m.LongCoordsValid && m.LongX.size() >= size_t(m.MaxAtmNum);
    const std::vector<double>& x = lng ? m.LongX : m.AtomX;
    const std::vector<double>& y = lng ? m.LongY : m.AtomY;
    const std::vector<double>& z = lng ? m.LongZ : m.AtomZ;
    // Every pair is compared once. The limit lies just under 0.001, so two atoms exactly a
    // thousandth apart are not reported because of rounding.
    for (size_t a = 0; a < size_t(m.MaxAtmNum); ++a)
        for (size_t b = a + 1; b < size_t(m.MaxAtmNum); ++b)
            if (std::hypot(x[a] - x[b], y[a] - y[b], z[a] - z[b]) < 0.999e-3)
                return "atoms " + std::to_string(a + 1) + " and " + std::to_string(b + 1) + " of the model lie at one place";
    // -1 means no formula read yet, -2 that two formulas differ; anything from 0 up is the count
    // they agree on.
    long long formula = -1;
    for (std::string_view l : vx::CheckpointLines(text)) {
        // Outputs with this line are already checked through StatedAtoms, so the formula is not
        // needed.
        if (l.find("NAtoms=") != std::string_view::npos) return "";
        const long long n = FormulaAtoms(l);
        if (n < 0) continue;
        // Once two formulas have differed the value stays at -2: the next line does not overwrite
        // it, and this test no longer applies to a negative value.
        if (formula >= 0 && formula != n) formula = -2;
        if (formula != -2) formula = n;
    }
    if (formula < 0) return "";
    // Atoms with a known element; "X" stands for a ghost atom or an element without a name in the
    // model.
    const long long named = std::count_if(m.AtomElement.begin(), m.AtomElement.begin() + m.MaxAtmNum,
                                          [](const std::string& e) { return e != "X"; });
    // The formula must lie between the two counts. A model of four atoms, one of them "X", agrees
    // with a formula of 3 or 4 atoms; 2 and 5 are reported.
    if (named > formula || formula > m.MaxAtmNum)
        return "the model holds " + std::to_string(m.MaxAtmNum) + " atoms (" + std::to_string(named) +
               " of a known element); the formula states " + std::to_string(formula);
    return "";
}

// The modes a MOPAC force run loaded (`modes` on `atoms` atoms) against its
// normal coordinate table (from the first "NORMAL COORDINATE ANALYSIS" or
// "MASS-WEIGHTED COORDINATE ANALYSIS" title to the next mass-weighted one):
// at most 3N, and the numbers after "Root No." on its headers (page marks,
// the lines that start with "1", aside) reading 1, 2, ... to the last mode
// loaded. "" when so.
std::string MopacModesProblem(const std::string& text, size_t modes, size_t atoms) {
    // The same upper limit as for Gaussian modes, tested before the text is searched.
    if (modes > 3 * atoms)
        return std::to_string(modes) + " modes on " + std::to_string(atoms) + " atoms: more than 3N";
    const vx::StringList lines = vx::SplitLines(text);
    size_t k = 0;
    // First to the title of the analysis, then to the first header with mode numbers after it.
    // Headers that stand before the title are thereby left out.
    while (k < lines.size() && !vx::ContainsText(lines[k], "NORMAL COORDINATE ANALYSIS") &&
           !vx::ContainsText(lines[k], "MASS-WEIGHTED COORDINATE ANALYSIS"))
        ++k;
    while (k < lines.size() && !vx::ContainsText(lines[k], "ROOT NO.")) ++k;
    size_t next = 1;
    for (; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        if (!(!l.empty() && l[0] == '1') && vx::ContainsText(l, "ROOT NO.")) {
            // The header is located in an upper-case copy but cut from the original line, which
            // works because both have the same length. The 8 skips "ROOT NO.".
            const std::string_view numbers = std::string_view(l).substr(vx::UpperCase(l).find("ROOT NO.") + 8);
            if (vx::BlankSeparatedWords(numbers).empty()) return "a mode block without mode numbers loaded";
            // The numbers run on across the headers: after "1 2 3 4 5 6" the next header has to
            // start with 7.
            for (std::string_view w : vx::BlankSeparatedWords(numbers)) {
                const auto v = vx::ParseInt(w);
                if (!v) return "a mode block whose header does not read loaded";
                if (*v != (long long)(next++)) return "mode blocks out of sequence loaded";
            }
        }
        // Ends at the next mass-weighted title, whose table repeats the mode numbers from 1. A
        // title that opened the table is not met here, since the search above has already moved
        // past it to a header line.
        if (vx::ContainsText(l, "MASS-WEIGHTED COORDINATE ANALYSIS")) break;
    }
    if (next - 1 != modes) return "the mode numbers do not run to the modes loaded";
    return "";
}

// Two atoms of the model at one place: their first pair (from 1), else (0, 0).
std::pair<int, int> AtomsAtOnePlace(const vx::Molecule& m) {
    // Maps each exact position to the first atom found there, so the check needs one pass and no
    // comparison of all pairs.
    std::map<std::array<double, 3>, int> seen;
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        const size_t a = size_t(i);
        // Adding 0.0 turns a negative zero into a positive one, which gives a zero coordinate a
        // single form in the key.
        const auto [it, fresh] = seen.emplace(std::array<double, 3>{m.AtomX[a] + 0.0, m.AtomY[a] + 0.0, m.AtomZ[a] + 0.0}, i);
        // The position was already taken: the result is the earlier atom and this one, counted
        // from 1. The second number is never 0 for a real pair, which is what the caller tests.
        if (!fresh) return {it->second + 1, i + 1};
    }
    return {0, 0};
}

// A GAMESS output's geometry: no two atoms at one place; shown as its unique
// atoms, no more of them than the unique-atom block it came from (the title
// line of the last step the loader lists) holds rows under its rule of dashes,
// up to a blank line or the next title.
std::string GamessUniqueProblem(const vx::Session& s, const std::string& text, bool unique) {
    if (const auto [a, b] = AtomsAtOnePlace(s.Mol); b)
        return "atoms " + std::to_string(a) + " and " + std::to_string(b) + " of the model lie at one place";
    // The row count below applies to unique atoms. It is also left out when the loader reports
    // that the output has no title for the full set of coordinates.
    if (!unique || s.log.Contains("*** No \"COORDINATES OF ALL ATOMS\" Line")) return "";
    const vx::StringList lines = vx::SplitLines(text);
    const vx::StringList& steps = s.Gamess.EnergyChangeFiles;
    // The last step the loader lists, stored as text: the index from 0 of the block's title line.
    const auto title = steps.empty() ? std::nullopt : vx::ParseInt(steps.back());
    // The index comes from the loader, so range and title are both confirmed before the line is
    // used. Unique atoms shown without such a block are a problem in themselves.
    if (!title || *title < 0 || size_t(*title) >= lines.size() ||
        !vx::ContainsText(lines[size_t(*title)], "COORDINATES OF SYMMETRY UNIQUE ATOMS"))
        return "unique atoms shown, but the loader names no unique-atom block they came from";
    const size_t k = size_t(*title);
    // The layout expected is title, column titles, rule of dashes, rows; the rule is therefore two
    // lines below the title.
    const std::string_view rule = k + 2 < lines.size() ? vx::TrimView(lines[k + 2]) : std::string_view();
    long long rows = 0;
    // Without a rule made of dashes alone no rows are counted, and any atom in the model is then
    // one too many.
    if (!rule.empty() && rule.find_first_not_of('-') == std::string_view::npos)
        for (size_t j = k + 3;
             j < lines.size() && !vx::TrimView(lines[j]).empty() && !vx::ContainsText(lines[j], "COORDINATES"); ++j)
            ++rows;
    // Fewer atoms than rows are accepted; more cannot have come from this block.
    if (s.Mol.MaxAtmNum > rows)
        return "the model holds " + std::to_string(s.Mol.MaxAtmNum) + " unique atoms; the unique-atom block of line " +
               std::to_string(k + 1) + " they came from lists " + std::to_string(rows) +
               (rows ? "" : " (no rule of dashes under its column titles, or no rows)");
    return "";
}

// The element words of a MOPAC coordinate block: from its first row (the
// first of the next four lines that starts with a serial before a blank) on,
// while each row's words start with a serial and an element.
std::vector<std::string_view> MopacBlockElements(const std::vector<std::string_view>& lines, size_t title) {
    std::vector<std::string_view> out;
    // Starts past the end, so if no first row is found the second loop does not run and the result
    // is empty.
    size_t k = lines.size();
    for (size_t j = title + 1; j < lines.size() && j <= title + 4; ++j) {
        const std::string_view t = vx::TrimView(lines[j]);
        // The first word has to be a whole number, which passes over blank lines and column titles
        // between the title and the rows.
        if (vx::ParseInt(t.substr(0, t.find(' ')))) {
            k = j;
            break;
        }
    }
    for (; k < lines.size(); ++k) {
        const std::vector<std::string_view> words = vx::BlankSeparatedWords(lines[k]);
        // The block ends at the first line that does not start with a serial and a second word,
        // such as the blank line after the last atom.
        if (words.size() < 2 || !vx::ParseInt(words[0])) break;
        out.push_back(words[1]);
    }
    return out;
}

// A MOPAC output's final geometry: as many atoms as its "Empirical Formula"
// line states; without one, the atoms of the first coordinate block (the
// input geometry), the same elements in order.
// A row of a fixed layout loaded without a field every such row has, or a
// file cut inside its last number loaded: "" when neither. `atoms` is the
// model's count.
std::string CutRowProblem(Road road, const std::string& text, size_t atoms) {
    // Works on the text of an input that was taken and looks for traces of cut lines which the
    // reader should have refused. The rules depend on the format; roads not listed here have none.
    switch (road) {
        case Road::Molfile: {
            // Each atom line holds its element (columns 32-34); the bond block
            // (lines holding two atom numbers, up to the first that does not,
            // or to the file's end) holds at least the bonds the counts line
            // (columns 4-6) states; a file whose last line begins as a bond
            // line holds its two atom numbers and bond type (columns 1-9)
            // whole, however short the rest of it.
            const vx::StringList lines = vx::SplitLines(text);
            // Atom lines start at the fifth line of the file, index 4, which is why the message
            // adds 5. The loop also ends with the file, as the number of lines is not checked at
            // this point.
            for (size_t i = 0; i < atoms && 4 + i < lines.size(); ++i)
                if (vx::TrimView(vx::ColView(lines[4 + i], 32, 34)).empty())
                    return "a Molfile atom line without its element loaded: line " + std::to_string(5 + i);
            // A bond count that cannot be read is taken as 0, which switches the comparison below
            // off.
            const int bonds = lines.size() > 3 ? vx::ParseInt(vx::ColView(lines[3], 4, 6)).value_or(0) : 0;
            // A line belongs to the bond block when columns 1-3 and 4-6 both hold a number.
            const auto bondLine = [&](size_t k) {
                return vx::ParseInt(vx::ColView(lines[k], 1, 3)) && vx::ParseInt(vx::ColView(lines[k], 4, 6));
            };
            size_t k = 4 + atoms;
            while (k < lines.size() && bondLine(k)) ++k;
            // Bond lines found directly after the atoms. More than stated are accepted, fewer are
            // not.
            const size_t held = k - std::min(k, 4 + atoms);
            if (bonds > 0 && held < size_t(bonds))
                return "a Molfile whose bond block holds " + std::to_string(held) + " of the " + std::to_string(bonds) +
                       " bonds its counts line states loaded";
            // True when the run of bond lines reached the last line of the file or stopped just
            // short of it, so that the last line may be a bond line broken off in the middle.
            if (lines.size() > 4 + atoms && k + 1 >= lines.size()) {
                const std::string& last = lines.back();
                // The first atom number is there but the bond type in columns 7 to 9 is not: the
                // line was cut between them.
                if (vx::ParseInt(vx::ColView(last, 1, 3)) && !vx::ParseInt(vx::ColView(last, 7, 9)))
                    return "a Molfile that ends in a bond line without its bond type loaded";
            }
            return "";
        }
        case Road::Tinker: {
            // Each atom line, after the header and a box line, holds its type.
            const std::vector<std::string_view> lines = vx::LineViews(text);
            // Recognises a line of cell dimensions: exactly six finite numbers. Seven fields are
            // asked for so that a longer line shows itself by its count and is not taken for a
            // box.
            auto box = [](std::string_view line) {
                std::string_view f[7];
                double v = 0;
                if (vx::BlankFields(line, f, 7) != 6) return false;
                for (const std::string_view x : std::span(f, 6))
                    if (!vx::ReadFiniteNumber(x, v)) return false;
                return true;
            };
            // Atom lines start at index 1 after the header, or at 2 with a box line in between.
            const size_t first = lines.size() > 1 && box(vx::TrimView(lines[1])) ? 2 : 1;
            for (size_t i = 0; i < atoms && first + i < lines.size(); ++i) {
                std::string_view f[6];
                // Serial, name, three coordinates and type make six fields; the bonded atoms after
                // them are optional.
                if (vx::BlankFields(vx::TrimView(lines[first + i]), f, 6) < 6)
                    return "a Tinker XYZ atom line without its type loaded: line " + std::to_string(first + i + 1);
            }
            return "";
        }
        case Road::TinkerJob: {
            const vx::StringList lines = vx::SplitLines(text);
            // The job file has its atoms from the second line on, in fixed columns, with the type
            // in columns 48 to 53.
            for (size_t i = 1; i <= atoms && i < lines.size(); ++i)
                if (vx::TrimView(vx::ColView(lines[i], 48, 53)).empty())
                    return "a TINKER job's atom line without its type loaded: line " + std::to_string(i + 1);
            return "";
        }
        case Road::Mol2: {
            // The first molecule's atom lines hold their types, its bond lines
            // theirs, and it has bond lines where its record states bonds.
            // Blank and comment lines ("#" first) are no lines of the file's
            // records wherever they stand.
            std::vector<std::string_view> kept;
            // -1 means that the record states no bonds; the count is the second field of its
            // counts line.
            long long statedBonds = -1;
            std::vector<std::string_view> f;
            if (const std::optional<std::string_view> counts = Mol2CountsLine(text)) {
                vx::WhiteFields(*counts, f);
                if (f.size() > 1)
                    if (const auto b = vx::ParseInt(f[1]); b && *b >= 0) statedBonds = *b;
            }
            vx::ForEachLineView(text, [&](std::string_view l) {
                // A first character above the blank already proves that a line has content, so
                // trimming is left to lines that start with white space.
                if (!l.empty() && l[0] != '#' && !(static_cast<unsigned char>(l[0]) <= ' ' && vx::TrimView(l).empty()))
                    kept.push_back(l);
            });
            // Limits the check to the first molecule, from its header to the next one or the end
            // of the file. Lines of further molecules in the same file are not judged.
            size_t begin = 0;
            while (begin < kept.size() && !kept[begin].starts_with("@<TRIPOS>MOLECULE")) ++begin;
            size_t end = begin + 1;
            while (end < kept.size() && !kept[end].starts_with("@<TRIPOS>MOLECULE")) ++end;
            // If there is no header at all, `end` starts beyond the list; this brings it back so
            // that the loops below do not run.
            end = std::min(end, kept.size());
            size_t bondLines = 0;
            // The fewest fields that include the type: an atom line has serial, name, x, y, z and
            // type, a bond line its number, two atoms and the type.
            for (const auto& [head, fields] : {std::pair<std::string_view, size_t>{"@<TRIPOS>ATOM", 6}, {"@<TRIPOS>BOND", 4}}) {
                size_t h = begin + 1;
                while (h < end && !kept[h].starts_with(head)) ++h;
                for (size_t k = h + 1; k < end && !kept[k].starts_with("@<TRIPOS>"); ++k) {
                    vx::WhiteFields(kept[k], f);
                    if (f.size() < fields) return "a Mol2 line without its type loaded: " + std::string(kept[k]);
                    // Adds 1 on the pass over the bond section and 0 on the one over the atoms.
                    bondLines += fields == 4;
                }
            }
            // Tests that there are bond lines, not that their number is right.
            if (atoms > 0 && statedBonds > 0 && bondLines == 0) return "a Mol2 file without the bonds it states loaded";
            return "";
        }
        case Road::Xyz: {
            // A file that ends in its last Z without a line break: the Z has
            // the decimals and exponent of the coordinates around it.
            std::vector<std::string_view> lines = vx::LineViews(text);
            while (!lines.empty() && vx::TrimView(lines.back()).empty()) lines.pop_back();
            // The last line with content must reach the very last byte of the text; a line break
            // after it shows that the number was finished. Two atoms are needed, as the line
            // before serves for comparison.
            if (atoms < 2 || lines.size() < 2 || lines.back().data() + lines.back().size() != text.data() + text.size())
                return "";
            std::string_view last[4], before[4];
            // Field 0 is the element and 1 to 3 are the coordinates, so last[3] is the Z that may
            // be cut.
            vx::BlankFields(vx::TrimView(lines.back()), last, 4);
            vx::BlankFields(vx::TrimView(lines[lines.size() - 2]), before, 4);
            // The other coordinates of the last two lines show how a complete number looks in this
            // file. If they have five decimals and the last Z has two, the file probably ends
            // inside it.
            if (!vx::NumberCutShort(last[3], {last[1], last[2], before[1], before[2], before[3]}).empty())
                return "an XYZ file cut inside its last Z loaded: " + std::string(last[3]);
            return "";
        }
        default: return "";
    }
}

// Uses one of two sources. The last readable "Empirical Formula" line decides by its atom count
// alone; only without one is the model compared, atom by atom, with the first coordinate block of
// the output.
std::string MopacFinalBlockProblem(const vx::Molecule& m, const std::string& text) {
    const std::vector<std::string_view> lines = vx::LineViews(text);
    // Runs from the last line to the first; the decrement inside the condition lets an unsigned
    // index reach 0 and stop there.
    for (size_t k = lines.size(); k-- > 0;) {
        const std::string_view l = lines[k];
        if (!vx::ContainsText(l, "Empirical Formula")) continue;
        // The count follows the last "=" of the line: "C2 H4 = 6 atoms" gives 6.
        const size_t eq = l.rfind('=');
        if (eq == std::string_view::npos || !vx::ContainsText(l.substr(eq), "atoms")) continue;
        const std::string_view count = vx::TrimView(l.substr(eq + 1));
        const auto stated = vx::ParseInt(count.substr(0, count.find(' ')));
        // A line that does not read is passed over and the search goes on upwards.
        if (!stated || *stated <= 0) continue;
        const long long n = *stated;
        return m.MaxAtmNum == n ? "" : "the model holds " + std::to_string(m.MaxAtmNum) + " atoms; the empirical formula states " + std::to_string(n);
    }
    // Both start past the end and become the first and last title found, so they are equal when
    // there is no block and also when there is just one.
    size_t first = lines.size(), last = lines.size();
    for (size_t k = 0; k < lines.size(); ++k)
        if (vx::TrimView(lines[k]) == "CARTESIAN COORDINATES") {
            if (first == lines.size()) first = k;
            last = k;
        }
    // Two blocks are needed, because the first serves as the input geometry to compare with. With
    // fewer, nothing is claimed about the model.
    if (first == last) return "";
    const std::vector<std::string_view> input = MopacBlockElements(lines, first);
    if (input.empty()) return "";
    if (size_t(m.MaxAtmNum) != input.size())
        return "the model holds " + std::to_string(m.MaxAtmNum) + " atoms; the input geometry " + std::to_string(input.size());
    // The serials were not kept, so the comparison goes by position: the same elements in the same
    // order.
    for (size_t a = 0; a < input.size(); ++a)
        if (!vx::SameText(m.AtomElement[a], input[a]))
            return "atom " + std::to_string(a + 1) + " is " + m.AtomElement[a] + " in the model, " + std::string(input[a]) +
                   " in the input geometry";
    return "";
}

// The roads that read a plain structure. RunReaderInput holds these to leaving the home folder
// untouched when they refuse a file; the other roads are not checked for that.
bool StructureRoad(Road road) {
    switch (road) {
        case Road::Xyz: case Road::Molfile: case Road::Mol2: case Road::Cif: case Road::Vcc: case Road::Cc:
        case Road::Tinker: case Road::TinkerJob: case Road::Simomm: case Road::UTChem: case Road::GamessInput:
            return true;
        default: return false;
    }
}

// Name of the input file for a road, relative to the run's folder. The TINKER job is the one that
// lies inside the home folder, which is why WriteGoodModelAndInput creates the parent folder of
// the input as well.
const char* InputName(Road road) {
    switch (road) {
        case Road::Xyz: case Road::Tinker: return "input.xyz";
        case Road::Molfile: return "input.mol";
        case Road::Mol2: return "input.mol2";
        case Road::Cif: return "input.cif";
        case Road::Vcc: return "input.vcc";
        case Road::Cc: return "input.cc1";
        case Road::TinkerJob: return "home/Jobs/TINKER/Vexil.xyz";  // the TINKER job folder
        case Road::UTChem: return "input.fullatom";
        case Road::GaussianOutput: case Road::GaussianModes: case Road::GaussianNmr: return "input.log";
        case Road::GamessInput: case Road::FmoDeck: return "input.inp";
        case Road::NormalModePunch: case Road::CubeDensity: case Road::CubeOrbitals: case Road::VecOrbitals:
        case Road::PunchGroups: return "input.pun";
        case Road::Irc: return "input.irc";
        case Road::Md: return "input.trj";
        // Output files of GAMESS, MOPAC, FMO and SIMOMM runs share this name.
        default: return "input.out";
    }
}

// Runs the reader of `road` on `input` as its menu item or the dispatch does.
void RunRoad(vx::Session& s, Road road, const fs::path& input, const std::string& text) {
    // Set for every road: some readers take their file from here, others ask for it through a
    // dialog, which `answer` serves.
    s.Load.CurrentFileName = input.string();
    // Queues the replies to the file dialogs in the order in which they will be asked. A reader
    // that asks needs its answer queued before it is called.
    auto answer = [&](std::initializer_list<std::string> names) {
        for (const auto& n : names) s.scripted().fileNames.push_back(n);
    };
    switch (road) {
        case Road::Xyz: vx::LoadFFXYZ(s); break;
        case Road::Molfile: vx::LoadMDLMol(s); break;
        case Road::Mol2: vx::LoadTriposMol2(s); break;
        case Road::Cif: vx::LoadCIF(s); break;
        case Road::Vcc: vx::LoadVCC(s); break;
        case Road::Cc: vx::LoadCC12(s); break;
        case Road::Tinker: vx::LoadTinker(s); break;
        case Road::TinkerJob:
            // This reader looks in a folder, so it gets the one that holds the input.
            s.Set.TinkerBase = input.parent_path().string();
            vx::ParseTinkerOutput(s);
            break;
        case Road::Simomm:
            answer({input.string()});
            vx::LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1Click(s);
            break;
        case Road::UTChem:
            answer({input.string()});
            vx::LoadUTChemOutputatom1Click(s);
            break;
        case Road::GamessOutput: vx::LoadGAMESS(s); break;
        case Road::GaussianOutput: vx::LoadGaussian(s); break;
        case Road::GamessInput: vx::LoadGamessInput(s); break;
        case Road::FmoDeck:
            // The deck parser works on lines in memory, so the text is split and handed over
            // instead of being read from the file.
            s.Fmo.FMOInputList4 = vx::SplitLines(text);
            vx::ParseFMOInput(s);
            break;
        case Road::NormalModePunch:
            answer({input.string(), ""});
            vx::LoadNewGAMESSPunchClick(s);
            break;
        case Road::CubeDensity: vx::LoadGamessPunchElDensElPot(s); break;
        case Road::CubeOrbitals: vx::LoadGamessPunchCubeMO(s); break;
        case Road::VecOrbitals: vx::LoadGamessPunch4MO(s); break;
        case Road::PunchGroups:
            // Two commands run one after the other and each takes one answer, so the same path is
            // queued twice.
            answer({input.string(), input.string()});
            vx::GetHESSgroupfromGAMESSPunchpun1Click(s);
            vx::GetVECgroupMolecularOrbitalfromGAMESSPunchpun1Click(s);
            break;
        case Road::Irc: vx::LoadGamessIrcData(s); break;
        case Road::Md: vx::LoadGamessMdFile(s); break;
        case Road::GaussianModes:
            answer({input.string()});
            vx::LoadGaussianOutput4NormalMode(s);
            break;
        case Road::GaussianNmr:
            answer({input.string()});
            vx::LoadGaussianOutput4NMRShielding(s);
            break;
        case Road::GamessNmr:
            answer({input.string()});
            vx::LoadGamessOutput4NMRShielding(s);
            break;
        case Road::MopacOutput: vx::LoadMOPACOutput4OptGeometry(s); break;
        case Road::MopacForce:
            answer({input.string()});
            vx::LoadMOPACOutput4NormalMode(s);
            break;
        case Road::FmoOutput: vx::LoadGamessOutput4FMO(s); break;
    }
}

// The tables a road fills fit their counts and the model: "" when so.
std::string TableProblem(const vx::Session& s) {
    // Checks result tables that readers fill beside the model. Most groups are tested only when a
    // flag or a filled index says they are in use, so a session where nothing of the kind was
    // loaded passes.
    const vx::OrbitalState& o = s.Orbitals;
    // Negative counts become 0 before the multiplication, so they cannot turn into a huge number
    // of points.
    const size_t points = size_t(std::max(o.CubeNX, 0)) * size_t(std::max(o.CubeNY, 0)) * size_t(std::max(o.CubeNZ, 0));
    if (o.CubeDensityLoaded && o.CubeGrid.size() != points) return "density grid does not fit its counts";
    if (o.PotentialLoaded && o.PotentialGrid.size() != points) return "potential grid does not fit its counts";
    if (!o.CubeMOIndex.empty() && o.CubeMOGrid.size() != points * o.CubeMOIndex.size())
        return "orbital grid does not fit its counts";
    const vx::VibrationTables& v = s.Vib;
    // The number of frequencies sets the length for the displacement tables and the optional
    // intensities.
    const size_t modes = v.VibFrequency.size();
    if (v.VibModeDX.size() != modes || v.VibModeDY.size() != modes || v.VibModeDZ.size() != modes)
        return "normal modes without a frequency each";
    // Each mode moves the atoms of the model shown, so its three displacement rows need an entry
    // per atom slot.
    for (size_t m = 0; m < modes; ++m)
        if (v.VibModeDX[m].size() != size_t(s.Mol.MaxAtmNum) || v.VibModeDY[m].size() != size_t(s.Mol.MaxAtmNum) ||
            v.VibModeDZ[m].size() != size_t(s.Mol.MaxAtmNum))
            return "a normal mode does not fit the model";
    // An output may come without these values. Empty is therefore accepted, but a list that was
    // started has to cover all modes.
    if (!v.VibIRIntensity.empty() && v.VibIRIntensity.size() != modes) return "IR intensities do not fit the modes";
    if (!v.VibRamanActivity.empty() && v.VibRamanActivity.size() != modes) return "Raman activities do not fit the modes";
    if (!v.VibRotatoryStrength.empty() && v.VibRotatoryStrength.size() != modes)
        return "rotatory strengths do not fit the modes";
    const vx::NmrTables& nmr = s.Nmr;
    if (nmr.NMRShielding.size() != nmr.NMRAtomIndex.size() || nmr.NMRHShielding.size() != nmr.NMRHAtomIndex.size())
        return "NMR shieldings without an atom each";
    // The entries are atom numbers from 1, used for the model's atoms and for the separate
    // hydrogen list alike.
    for (const std::vector<int>* index : {&nmr.NMRAtomIndex, &nmr.NMRHAtomIndex})
        for (int a : *index)
            if (a < 1 || a > s.Mol.MaxAtmNum) return "an NMR entry names no atom of the model";
    if (nmr.NMRTensorFound) {
        // Atoms by atoms: the row count is held to the model, then each row to the row count.
        if (nmr.NMRTensor.size() != size_t(s.Mol.MaxAtmNum)) return "the J table does not fit the model";
        for (const auto& row : nmr.NMRTensor)
            if (row.size() != nmr.NMRTensor.size()) return "the J table is not square";
    }
    // Here the flag tells that MOPAC orbitals are in the tables.
    if (o.MOBetaSelected) {
        // One row per orbital, and as many orbitals as basis functions. With separate spins the
        // rows double: 12 functions give 12 rows, or 24.
        const size_t rows = size_t(std::max(o.NumAO, 0)) * (o.MOIsUHF ? 2 : 1);
        if (o.MOCoef.size() != rows || o.MOEnergy.size() != rows || o.MOSymmetry.size() != rows)
            return "MOPAC orbitals do not fit their count";
        // The counts of functions per atom must add up to the length of a coefficient row: 4, 4,
        // 1, 1, 1 and 1 need rows of 12.
        size_t aos = 0;
        for (int r : o.MOAtomAORows) aos += size_t(r);
        if (o.MOAtomAORows.size() != size_t(s.Mol.MaxAtmNum)) return "MOPAC AO rows do not fit the model";
        for (const auto& row : o.MOCoef)
            if (row.size() != aos) return "a MOPAC orbital does not fit its AO rows";
    }
    const vx::FmoAnalysisData& f = s.FmoData;
    // Without pair data the count is 0, and the tests below then demand that the tables are empty
    // as well.
    const size_t n = size_t(std::max(f.PIEDANumFrag, 0));
    if (f.PairTot.Rows() != n || f.PairQ.Rows() != n || f.PIEDAFragName.size() != n || f.FragDeltaQ.size() != n)
        return "the FMO pair data does not fit its fragment count";
    for (const auto& p : f.FragPCM)
        if (p.size() != n) return "the FMO PCM terms do not fit the fragment count";
    if (f.PANumFrag > 0 && (f.PAFragName.size() != size_t(f.PANumFrag) || f.PAMatrix[0].Rows() != size_t(f.PANumFrag)))
        return "the partition analysis does not fit its segment count";
    return "";
}

}  // namespace detail

// The general runner for the roads. It loads the good model, runs the road's reader on the input
// and compares. An unchanged model is a refusal; a changed one is checked first for consistency,
// then against what the text of the file itself states. The result tables are checked in both
// cases.
std::string RunReaderInput(Road road, const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "tinker");
    fs::create_directories(dir / "tinker");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path input = dir / detail::InputName(road);
    if (!WriteGoodModelAndInput(dir, input, data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    const vx::Molecule before = s.Mol;
    const std::string caption = s.Load.MainCaption;
    // Taken after the good model and the input are in place, so a difference later on comes from
    // the reader. For a TINKER job the input itself is part of this listing.
    const auto files = detail::Listing(dir / "home");
    gLastInputLoaded = false;
    detail::RunRoad(s, road, input, text);
    // The punch groups change no model: their groups are what they load.
    gLastInputLoaded = !(s.Mol == before) || s.Gamess.HessGroupLoaded || s.Gamess.VecGroupLoaded;
    // A refused input is noted as having no atoms, so the good model is not mistaken for its
    // content.
    NoteAtoms(s.Mol == before ? nullptr : &s.Mol);
    if (s.Mol == before) {
        if (detail::StructureRoad(road)) {
            if (detail::Listing(dir / "home") != files) return "a refused file wrote files";
        }
    } else {
        // Has to come before the checks against the text: they index elements and coordinates by
        // MaxAtmNum and rely on finite numbers.
        if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
        const long long stated = detail::StatedAtoms(road, text);
        // A GAMESS output of a symmetric molecule shows its unique atoms by
        // default, and the loader says so: at most the stated total then.
        const bool unique = road == Road::GamessOutput && s.log.Contains("*** Only SYMMETRY UNIQUE ATOMS are shown ***");
        // -1 means the file states no count. Normally the numbers must be equal; with unique atoms
        // shown, fewer are right: benzene states 12 and may show 2, but never 13.
        if (stated >= 0 && (unique ? s.Mol.MaxAtmNum > stated : s.Mol.MaxAtmNum != stated))
            return "the model holds " + std::to_string(s.Mol.MaxAtmNum) + " atoms; the file states " +
                   std::to_string(stated) + (unique ? " (unique atoms shown)" : "");
        if (road == Road::GamessOutput)
            if (std::string p = detail::GamessUniqueProblem(s, text, unique); !p.empty()) return p;
        if (road == Road::GaussianOutput || road == Road::GaussianModes || road == Road::GaussianNmr)
            if (std::string p = detail::GaussianAtomsProblem(s.Mol, text); !p.empty()) return p;
        if (road == Road::MopacOutput)
            if (std::string p = detail::MopacFinalBlockProblem(s.Mol, text); !p.empty()) return p;
        if (std::string p = detail::CutRowProblem(road, text, size_t(s.Mol.MaxAtmNum)); !p.empty()) return p;
        // The first line of the file without its line break, where a Tinker file has its atom
        // count.
        const std::string_view first = std::string_view(text).substr(0, text.find_first_of("\r\n"));
        // Holds for both Tinker roads. An unreadable header gives -1 and cannot fail this test.
        if ((road == Road::Tinker || road == Road::TinkerJob) && s.Mol.MaxAtmNum < detail::LeadingInt(first))
            return "the model holds fewer atoms than the Tinker header states";
        if (road == Road::GaussianModes)
            if (std::string p = detail::GaussianModesProblem(text, s.Vib.VibFrequency.size(), s.Mol);
                !p.empty())
                return p;
        // The model can change without the modes having been read, so the modes are compared only
        // when the log reports that their extraction was completed.
        if (road == Road::MopacForce && s.log.Contains("Extraction of Normal Mode Vibrations : Done"))
            if (std::string p = detail::MopacModesProblem(text, s.Vib.VibFrequency.size(), size_t(s.Mol.MaxAtmNum));
                !p.empty())
                return p;
        // Asked of the plain Tinker road alone. An unreadable header counts as -1 here, so any
        // model loaded under one is reported.
        if (road == Road::Tinker && s.Mol.MaxAtmNum > detail::LeadingInt(first))
            return "the model holds more atoms than the Tinker header states";
        // The IRC viewer reads every packet of the file the model came from.
        if (road == Road::Irc) vx::ParseIRCdata(s);
    }
    // Run for refused inputs too, since a reader may have filled tables before it gave up.
    if (std::string p = detail::TableProblem(s); !p.empty()) return p;
    // The second look at the model covers whatever ran after the first one, such as the IRC data
    // being parsed.
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
    return "";
}


namespace detail {

// Tells whether a text is the number of an atom in a model of `atoms` atoms, counting from 1. A
// text that is no number gives false.
bool AtomOf(const std::string& text, size_t atoms) {
    const auto v = vx::ParseInt(text);
    // The lower limit is tested first, so the cast to size_t never sees a negative value.
    return v && *v >= 1 && size_t(*v) <= atoms;
}

// What a definition file may leave in the panel: pairs and active atoms of
// the model; a refused file leaves nothing of itself.
std::string DefProblem(vx::Session& s, const vx::FmoPanelForm& f, const vx::Molecule& before) {
    // Covers what the definition file puts into the panel and into the session, whether it was
    // taken or refused.
    const size_t n = size_t(s.Mol.MaxAtmNum);
    for (const vx::StringList* list : {&f.Paired1, &f.Paired2, &f.UnsupportedBDA_List})
        for (const std::string& a : *list)
            if (!AtomOf(a, n)) return "a paired atom outside the model: " + a;
    for (const int a : s.Fmo.preFMO_ActiveAtom)
        if (a < 1 || size_t(a) > n) return "an active atom outside the model: " + std::to_string(a);
    // Setting the marks back on a copy lets the comparison of whole models find any other change,
    // while the marks, which a definition may set, are ignored.
    vx::Molecule marksAside = s.Mol;
    marksAside.FragMarkA = before.FragMarkA;
    marksAside.FragMarkB = before.FragMarkB;
    if (!(marksAside == before)) return "the load changed the model beyond its marks";
    // The refusal is recognised by the warning the panel showed, which the scripted dialogs keep.
    // After it, pairs, charges, names and layers must all be empty.
    const vx::StringList& shown = s.scripted().messages;
    if (std::find(shown.begin(), shown.end(), "Warning : Invalid format was found. Please check the loaded file.") !=
            shown.end() &&
        (!f.Paired1.empty() || !s.Fmo.preFMO_Charge.empty() || !s.Fmo.preFMO_FragName.empty() ||
         !s.Fmo.preFMO_FragLayer.empty() || s.Fmo.FMOHighLayerUsed))
        return "a refused definition file left some of itself";
    return "";
}

std::string RsqProblem(const vx::Session& s, const vx::FmoPanelForm& f, const vx::Molecule& before) {
    // A residue sequence belongs to the panel alone, so unlike a definition it may not even change
    // the marks.
    if (!(s.Mol == before)) return "the residue sequence changed the model";
    const vx::FmoState& st = s.Fmo;
    // The three lists describe the same residues by position.
    if (st.RsqResName.size() != st.RsqResidueSeq.size() || st.RsqCAPDB.size() != st.RsqResidueSeq.size())
        return "the residue sequence lists are out of step";
    // The label shows "none" exactly when no sequence is loaded. The test fires when both sides
    // are true or both are false.
    if (f.FMOResSeqLoaded == (f.Label31.Caption == "none")) return "the file label does not tell the load";
    return "";
}

}  // namespace detail

// Opens the FMO panel on the good model, loads one of its three file kinds through the scripted
// dialog and checks what stays behind. For definitions and residue sequences the fragment
// definition is then run as well, so the loaded values are also put to use.
std::string RunPanelFileInput(PanelFile which, const uint8_t* data, size_t size, const fs::path& dir) {
    const char* ext = which == PanelFile::Nbf ? ".nbf" : which == PanelFile::Def ? ".def" : ".rsq";
    const fs::path input = dir / (std::string("input") + ext);
    if (!WriteGoodModelAndInput(dir, input, data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    s.Windows.FMOPanelOpen = true;
    vx::FmoPanelForm* f = vx::OpenFmoPanel(s, "Form156");
    if (!f) return "the panel did not open";
    // Done before the copy of the model is taken, so changes made while the panel is set up are
    // not put down to the file.
    f->InitStep();
    const vx::Molecule before = s.Mol;
    s.scripted().fileNames.push_back(input.string());
    switch (which) {
        case PanelFile::Nbf: vx::LoadNbfFile(*f); break;
        case PanelFile::Def: vx::LoadDefFile(*f); break;
        case PanelFile::Rsq: vx::LoadRsqFile(*f); break;
    }
    // There is no common sign of success, so each kind is judged by what it fills: the list of
    // points, the pairs or fragment names, or the panel's own flag.
    gLastInputLoaded = which == PanelFile::Nbf   ? !f->NonBondedFP_List.empty()
                       : which == PanelFile::Def ? !f->Paired1.empty() || !s.Fmo.preFMO_FragName.empty()
                                                 : f->FMOResSeqLoaded;
    // A reference and not a copy, so the last check below sees the model as the definition has
    // left it.
    const vx::Molecule& m = s.Mol;
    if (std::string p = ModelProblem(m); !p.empty()) return "after the load: " + p;
    const size_t n = size_t(m.MaxAtmNum);
    // ModelProblem tests the first of the three mark arrays; the panel works with all of them.
    if (m.FragMarkA.size() != n || m.FragMarkB.size() != n || m.FragMarkC.size() != n) return "marks do not fit the model";
    // An atom in one list is paired with the atom at the same place in the other.
    if (f->Paired1.size() != f->Paired2.size()) return "the paired lists are out of step";
    for (const std::string& line : f->NonBondedFP_List) {
        // A line that does not read as a pair is reported in the same way as one that names an
        // atom outside 1 to n.
        const auto pair = vx::PairOfLine(line);
        if (!pair || pair->first < 1 || size_t(pair->first) > n || pair->second < 1 || size_t(pair->second) > n)
            return "a non-bonded point outside the model: " + line;
    }
    if (which == PanelFile::Def)
        if (std::string p = detail::DefProblem(s, *f, before); !p.empty()) return p;
    if (which == PanelFile::Rsq)
        if (std::string p = detail::RsqProblem(s, *f, before); !p.empty()) return p;
    // The definition then runs on what the file left.
    if (which != PanelFile::Nbf && f->FindGroupMemberAndCharge()) {
        // After a successful definition, names and charges need one entry for each fragment, and
        // the stored count has to agree.
        const vx::FmoState& st = s.Fmo;
        const size_t frags = st.FMO_Frag.size();
        if (size_t(st.NumFrag) != frags || st.FMO_FragName.size() != frags || st.FMO_Charge.size() != frags)
            return "the definition after the load gave lists of different lengths";
        if (std::string p = ModelProblem(m); !p.empty()) return "after the definition: " + p;
    }
    // Comes last, as `f` is used up to this point.
    vx::ReleaseFmoPanel(s);
    return "";
}

// The MO level readers: `gamess` picks "Load GAMESS", else "Load Gaussian".
std::string RunLevelsInput(const uint8_t* data, size_t size, const fs::path& dir, bool gamess) {
    // Reads orbital energies into the level window. Success is taken from the log and not from the
    // model, because a reader of levels need not change any atoms.
    const fs::path input = dir / (gamess ? "input.out" : "input.log");
    if (!WriteGoodModelAndInput(dir, input, data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    vx::MOLevelsForm& f = vx::OpenMOLevelsForm(s, vx::Spin::Alpha);
    // Puts two known levels on show, with the first as the HOMO. A refused output that wipes or
    // alters the levels can then be noticed; with an empty window it could not.
    f.ShowLoadedLevels(s, {-0.5, 0.5}, 1);
    const vx::Molecule before = s.Mol;
    const std::vector<double> levels = s.Orbitals.MOLevelEnergy;
    const std::vector<double> energies = s.Orbitals.MOEnergy;
    s.scripted().fileNames.push_back(input.string());
    gLastInputLoaded = false;
    if (gamess) vx::LoadGamessLevels(s, vx::Spin::Alpha);
    else vx::LoadGaussianLevels(s, vx::Spin::Alpha);
    const vx::OrbitalState& o = s.Orbitals;
    // Each reader logs its own line when it has finished, and that line is the verdict for the
    // checks below.
    const bool done = s.log.Contains(gamess ? "Extraction of GAMESS MO Eigenvalues : Done"
                                            : "Extraction of Gaussian MO Eigenvalues : Done");
    if (!done) {
        // A refused output must leave the levels shown and the orbital energies exactly as they
        // were.
        if (o.MOLevelEnergy != levels || o.MOEnergy != energies) return "a refused output changed the levels";
        if (!(s.Mol == before)) return "a refused output changed the model";
        return "";
    }
    gLastInputLoaded = true;
    const std::vector<double>& e = o.MOLevelEnergy;
    if (e.empty()) return "an accepted output gave no levels";
    // The bar selects a level by its number, so its range has to be the number of levels and its
    // position, the HOMO, has to lie from 1 to that number.
    if (f.ScrollBar1.Max != int(e.size())) return "the MO bar does not fit the levels";
    if (f.ScrollBar1.Position < 1 || f.ScrollBar1.Position > int(e.size())) return "the HOMO is not a level";
    // The rising order is asked of the Gaussian reader alone.
    if (!gamess && !std::is_sorted(e.begin(), e.end())) return "the Gaussian levels are not ascending";
    // GAMESS energies carry a label each, and there may be more energies than levels shown but not
    // fewer.
    if (gamess && (o.MOEnergy.size() != o.MOSymmetry.size() || o.MOEnergy.size() < e.size()))
        return "the GAMESS energies and labels do not fit the levels";
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
    return "";
}

std::string RunGaussianLevelsInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunLevelsInput(data, size, dir, false);
}
std::string RunGamessLevelsInput(const uint8_t* data, size_t size, const fs::path& dir) {
    return RunLevelsInput(data, size, dir, true);
}

// A good cube of two orbitals on a 2 x 2 x 4 grid (water's O and H).
const char* kGoodCube =
    " water mo=5,6\n second\n   -2   -1.000000   -1.000000   -1.000000\n    2    0.500000    0.000000    0.000000\n"
    "    2    0.000000    0.500000    0.000000\n    4    0.000000    0.000000    0.500000\n"
    "    8    8.000000    0.000000    0.000000    0.000000\n    1    1.000000    1.800000    0.000000    0.000000\n"
    "    2    5    6\n"
    " -2.00000E-03  9.98000E-01 -1.00000E-03  9.99000E-01  0.00000E+00  1.00000E+00\n  1.00000E-03  1.00100E+00\n"
    " -1.00000E-03  9.99000E-01  0.00000E+00  1.00000E+00  1.00000E-03  1.00100E+00\n  2.00000E-03  1.00200E+00\n"
    " -1.00000E-03  9.99000E-01  0.00000E+00  1.00000E+00  1.00000E-03  1.00100E+00\n  2.00000E-03  1.00200E+00\n"
    "  0.00000E+00  1.00000E+00  1.00000E-03  1.00100E+00  2.00000E-03  1.00200E+00\n  3.00000E-03  1.00300E+00\n";

// The cube MO list's "Load All" on the input and the good cube.
std::string RunCubeListInput(const uint8_t* data, size_t size, const fs::path& dir) {
    // Loads two files in one go, first the input and then a cube known to be right. This tests
    // that a bad file in the list does no damage to the session.
    const fs::path input = dir / "input.cube", good = dir / "good.cube";
    if (!WriteGoodModelAndInput(dir, input, data, size) || !vx::WriteWholeFileAtomic(good, kGoodCube)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    const vx::Molecule before = s.Mol;
    vx::CubeMOListForm f(s);
    // The order counts: the check for an input "refused first" relies on the input being entry 0.
    f.DropFiles({input.string(), good.string()});
    f.Button1Click();
    const vx::OrbitalState& o = s.Orbitals;
    gLastInputLoaded = !f.CubeListLoadFailed;
    // An entry still selected after a failed load is one that was not loaded. If that is the
    // first, the good cube was not reached either, so neither model nor orbitals may have changed.
    if (f.CubeListLoadFailed && f.Selected.size() == 2 && f.Selected[0]) {
        if (!(s.Mol == before)) return "an input refused first changed the model";
        if (!o.CubeMOGrid.empty() || !o.CubeMOIndex.empty()) return "an input refused first left orbitals";
    }
    // Applies whatever the outcome was, also when one of the two cubes was taken.
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the load: " + p;
    if (std::string p = detail::TableProblem(s); !p.empty()) return p;
    return "";
}

// A first FMO output of three fragments with its pair table.
const char* kGoodFmoOutput =
    " EXECUTION OF GAMESS BEGUN\n"
    "                  The Fragment Molecular Orbital (FMO) method.\n"
    "   Version 5.3\n"
    "   coded by D. G. Fedorov and K. Kitaura,\n"
    "\n"
    " One-body FMO properties.\n"
    " =======================\n"
    "\n"
    "   E\n"
    "    1(ALA1    ,L1)    -74.962620286\n"
    "    2(ALA2    ,L1)    -74.962621416\n"
    "    3(LIG     ,L1)    -74.962632906\n"
    "\n"
    "    I              surf_cav disp/rep  surf_es cover,% q_cav  eps_eff    DXsol     DYsol     DZsol     Ges     Gcav    Gdisp     Grep     Gsol\n"
    " ---\n"
    "    1 (ALA1    )    37.6     56.8     32.8   1.4   0.0708   0.000   -1.9032    0.6888   -3.5685   -0.966    4.674   -3.540    1.009    1.176\n"
    "    2 (ALA2    )    37.6     56.8     32.8   1.4   0.0708   0.000   -1.9032    0.6888   -3.5685   -0.966    4.674   -3.540    1.009    1.176\n"
    "    3 (LIG     )    37.6     56.8     32.8   1.4   0.0708   0.000   -1.9032    0.6888   -3.5685   -0.966    4.674   -3.540    1.009    1.176\n"
    "\n"
    "    I    J DL  Z    R   Q(I->J)  EIJ-EI-EJ dDIJ*VIJ    total     Ees      Eex    Ect+mix    Edisp    Gsol\n"
    " ---------------------------------------------------------------------------------------------------------\n"
    "    2    1 N1  0   0.50  0.0100   -10.000    0.500    -9.500    -8.000    1.000   -0.700   -0.400   -0.100\n"
    "    3    1 N1  0   0.50  0.0100   -10.000    0.500    -9.500    -8.000    1.000   -0.700   -0.400   -0.100\n"
    "    3    2 N1  0   0.50  0.0100   -10.000    0.500    -9.500    -8.000    1.000   -0.700   -0.400   -0.100\n"
    "\n"
    "\n"
    "  IFG QFG  DeltaQ     and its contributions from JFG, Q(JFG->IFG).\n"
    " ---\n"
    "    1  0   0.0390 =    2->  0.0398\n"
    "    2  0  -0.0840 =    1-> -0.0398\n"
    "    3  0   0.0256 =    2->  0.0396\n"
    "\n"
    " EXECUTION OF GAMESS TERMINATED NORMALLY\n";

// The second reading of "Make FMO Output Difference" on the input.
std::string RunOutputDifferenceInput(const uint8_t* data, size_t size, const fs::path& dir) {
    // Compares a good FMO output of three fragments with the input as the second one. The outcome
    // may be a difference or a refusal; in both cases the three fragments must stay, the pair
    // values must be finite and the model must not change.
    const fs::path input = dir / "input.log", good = dir / "first.log";
    if (!WriteGoodModelAndInput(dir, input, data, size) || !vx::WriteWholeFileAtomic(good, kGoodFmoOutput)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    const vx::Molecule before = s.Mol;
    const std::string caption = s.Load.MainCaption;
    vx::OutputDifferenceForm f(s);
    f.Edit1 = good.string();
    f.Edit2 = input.string();
    f.Button1Click();
    gLastInputLoaded = s.Load.MainCaption != caption;  // the caption names the first output after a difference
    const vx::FmoAnalysisData& d = s.FmoData;
    // The fragment count comes from the first output, so a second one with another number of
    // fragments must not replace it.
    if (d.PIEDANumFrag != 3) return "the first output's fragments were not kept";
    if (std::string p = detail::TableProblem(s); !p.empty()) return p;
    // Rows() bounds both indices, as a pair matrix is square. A value that overflowed or was read
    // as NaN in the second output would come through the subtraction and show here.
    for (const vx::PairMatrix<double>* m : {&d.PairTot, &d.PairQ})
        for (size_t i = 0; i < m->Rows(); ++i)
            for (size_t j = 0; j < m->Rows(); ++j)
                if (!std::isfinite((*m)(i, j))) return "a pair value is not finite";
    if (!(s.Mol == before)) return "the difference changed the model";
    return "";
}

// The read-back of a fragment optimisation: atoms 2 to 5 of the good model.
std::string RunFragmentReadBackInput(const uint8_t* data, size_t size, const fs::path& dir) {
    // Sets up a finished optimisation by hand: a job folder with the input as its output file, the
    // cross reference of the fragment and the run flags. Then the read-back is called, which may
    // move the atoms of the fragment and no others.
    fs::create_directories(dir / "gms");
    if (!WriteGoodModelAndInput(dir, dir / "input.out", data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    // Has to be set before FragmentJobFolder is called, since the folder is worked out from the
    // settings.
    s.Set.WinGamessBase = (dir / "gms").string();
    std::error_code ec;
    fs::create_directories(vx::FragmentJobFolder(s.Set), ec);
    fs::copy_file(dir / "input.out", vx::FragmentJobFolder(s.Set) / "Vexil.out", fs::copy_options::overwrite_existing,
                  ec);
    // The copy reports into the same error code, and it fails too if its folder could not be
    // created, so this one test covers both steps.
    if (ec) return "";
    // The atoms of the fragment as numbers of the model: the job's first atom is atom 2, its last
    // atom 5.
    s.Fmo.XRef = {"2", "3", "4", "5"};
    s.Gamess.RunTypeOptimize = true;
    s.Gamess.ExeTypeRun = true;
    // Cleared beforehand, so a set flag after the call was set by the read-back.
    s.Fmo.FragOptRunning = false;
    const vx::Molecule before = s.Mol;
    vx::ParseGamessOutput4FMOFrag(s);
    const vx::Molecule& m = s.Mol;
    gLastInputLoaded = !(m == before);
    // The flag still set means the output was not accepted as finished; atoms moved in spite of
    // that are a problem.
    if (s.Fmo.FragOptRunning && !(m == before)) return "a refused output moved atoms";
    if (m.MaxAtmNum != before.MaxAtmNum) return "the read-back changed the atom count";
    // Indices from 0: these are atom 1 and atoms 6 to 10, among them the slot of the TER record.
    // The comparison is exact, as coordinates outside the fragment should not be recomputed at
    // all.
    for (int a : {0, 5, 6, 7, 8, 9})
        if (m.AtomX[size_t(a)] != before.AtomX[size_t(a)] || m.AtomY[size_t(a)] != before.AtomY[size_t(a)] ||
            m.AtomZ[size_t(a)] != before.AtomZ[size_t(a)])
            return "atom " + std::to_string(a + 1) + " outside the fragment moved";
    if (std::string p = ModelProblem(m); !p.empty()) return "after the read-back: " + p;
    return "";
}

// Ethylene, the atoms of the MOPAC 6 listings of tests/data in their order.
const char* kEthylene =
    "HETATM    1  C1  ETH     1       0.000   0.000   0.000  1.00  0.00           C\n"
    "HETATM    2  C2  ETH     1       1.330   0.000   0.000  1.00  0.00           C\n"
    "HETATM    3  H3  ETH     1      -0.560   0.930   0.000  1.00  0.00           H\n"
    "HETATM    4  H4  ETH     1      -0.560  -0.930   0.000  1.00  0.00           H\n"
    "HETATM    5  H5  ETH     1       1.890   0.930   0.000  1.00  0.00           H\n"
    "HETATM    6  H6  ETH     1       1.890  -0.930   0.000  1.00  0.00           H\n"
    "END\n";

// Hands the input as a MOPAC 6 listing directly to the eigenvector parser, on an ethylene model
// that fits such listings. A refusal must leave orbital tables and menu item alone; an accepted
// listing must give finite and consistent orbitals. The model stays the same in both cases.
std::string RunMopac6OrbitalInput(const uint8_t* data, size_t size, const fs::path& dir) {
    fs::remove_all(dir / "home");
    fs::create_directories(dir / "home");
    if (!vx::WriteWholeFileAtomic(dir / "ethylene.pdb", kEthylene)) return "";
    vx::Session s{dir / "home"};
    s.Load.CurrentFileName = (dir / "ethylene.pdb").string();
    vx::SelectLoadEngine(s);
    // Six atoms and no TER record, so the number of slots equals the number of atoms.
    if (s.Mol.MaxAtmNum != 6) return "the ethylene model did not load";
    const vx::Molecule model = s.Mol;
    // The state before the parse, for the comparison after a refusal. It is copied because the
    // parser works on the session itself.
    const vx::OrbitalState before = s.Orbitals;
    const bool itemBefore = s.Menu.Enabled("MolecularOrbitalViewer1");
    // The output's lines as the loader hands them over: cut at line feeds,
    // a carriage return before one dropped.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    // A line feed at the end adds no empty line: "a", LF, "b", LF gives two lines. An empty line
    // in the middle is kept.
    for (size_t p = 0; p < text.size();) {
        size_t q = text.find('\n', p);
        // The last line may lack its line feed. Then q is the end of the text, and p = q + 1 ends
        // the loop.
        if (q == std::string_view::npos) q = text.size();
        std::string_view line = text.substr(p, q - p);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        p = q + 1;
    }
    // Remembers the length of the log, so that the search below looks only at lines added by this
    // parse.
    const size_t logged = s.log.Lines().size();
    vx::ParseMOPAC6Eigenvectors(s, lines);
    const auto& log = s.log.Lines();
    const bool accepted = std::any_of(log.begin() + std::ptrdiff_t(logged), log.end(), [](const std::string& l) {
        return l.starts_with("Molecular Orbitals from #");
    });
    const vx::OrbitalState& o = s.Orbitals;
    gLastInputLoaded = accepted;
    if (!accepted) {
        // Compares field by field, which leaves room for changes in other parts of the orbital
        // state.
        if (o.NumAO != before.NumAO || o.MOCoef != before.MOCoef || o.MOEnergy != before.MOEnergy ||
            o.MOSymmetry != before.MOSymmetry || o.MOAtomAORows != before.MOAtomAORows ||
            o.NumMOAlpha != before.NumMOAlpha || o.MOBetaSelected != before.MOBetaSelected ||
            o.MOIsUHF != before.MOIsUHF)
            return "a refused listing changed the orbital tables";
        if (s.Menu.Enabled("MolecularOrbitalViewer1") != itemBefore) return "a refused listing changed the viewer's item";
    } else {
        if (!o.MOBetaSelected || o.NumAO < 1) return "an accepted listing left no orbitals";
        // Here these two hold the first and last orbital number of the listing, counted from 1, so
        // the last may equal the first but not lie below it.
        if (o.MOBetaRowOffset < 1 || o.NumMOAlpha < o.MOBetaRowOffset)
            return "the first and last orbital numbers are out of order";
        for (double e : o.MOEnergy)
            if (!std::isfinite(e)) return "an orbital energy is not finite";
        for (const auto& row : o.MOCoef)
            for (double c : row)
                if (!std::isfinite(c)) return "a coefficient is not finite";
    }
    if (!(s.Mol == model)) return "the orbital reader changed the model";
    // The shape of the tables is checked after a refusal as well as after success.
    return detail::TableProblem(s);
}

// Merges the input, as a second molecule, into the good model. Refusal must change nothing;
// success must add atoms behind the existing ones and keep the elements of those in place.
std::string RunSecondMoleculeInput(const uint8_t* data, size_t size, const fs::path& dir) {
    const fs::path input = dir / "second.pdb";
    if (!WriteGoodModelAndInput(dir, input, data, size)) return "";
    vx::Session s{dir / "home"};
    if (!LoadGoodModel(s, dir)) return "the good model did not load";
    const vx::Molecule before = s.Mol;
    gLastInputLoaded = false;
    // The return value is the verdict here, so an accepted merge that changed nothing would be
    // noticed by the atom count below.
    if (!vx::LoadAndMergeSecond(s, input.string())) {
        if (!(s.Mol == before)) return "a refused second molecule changed the model";
        return "";
    }
    gLastInputLoaded = true;
    if (std::string p = ModelProblem(s.Mol); !p.empty()) return "after the merge: " + p;
    // An accepted second molecule has at least one atom, so the count has to rise.
    if (s.Mol.MaxAtmNum <= before.MaxAtmNum) return "the merge added no atom";
    // The new atoms belong after the old ones. The first ten slots must still show the elements of
    // the good model.
    for (size_t a = 0; a < size_t(before.MaxAtmNum); ++a)
        if (s.Mol.AtomElement[a] != before.AtomElement[a]) return "the merge changed atom " + std::to_string(a + 1);
    return "";
}

}  // namespace vxfuzz
