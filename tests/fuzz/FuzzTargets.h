#pragma once
// What the fuzz targets run on one input, shared with the regression test
// that runs their corpus in every test pass. Each runner returns an empty
// text when the program handled the input soundly, else what went wrong.
//
// - The PDB road: a good model is loaded first; then the input, as a ".pdb"
//   file through the reader dispatch. A refused input must leave the good
//   model exactly as it was; an accepted one must give a consistent model,
//   and so must "Missing Bonds" on it.
// - The Firefly relaxed PES scan road: after the good model, the input as a
//   ".out" file through the scan loader. A refused input must leave the
//   model, the scan tables and the point files as they were; an accepted one
//   must give a consistent model and scan tables that fit it.
// - The formatted checkpoint roads (geometry, IRC, trajectory): after the
//   good model, the input as a ".fchk" file through the reader. A refused
//   input must leave the model, the IRC and trajectory tables and the point
//   files as they were; an accepted one must give a consistent model and
//   tables that fit it.
// - The Gaussian cube roads (orbitals, density, potential): after the good
//   model, the input as a ".cube" file through the reader. A refused input
//   must leave the model and every grid as they were; an accepted one must
//   give a consistent model and a grid of the counts' shape.
// - Every other reader road (RunReaderInput): after the good model, the input
//   as that road's file through the reader as its menu item or the dispatch
//   reaches it. A file the reader refuses must leave the model exactly as it
//   was (and, for a structure file, write no file); an accepted one must give
//   a consistent model holding the atoms the file states where its format
//   states a count (XYZ, Molfile, Mol2, Tinker XYZ, GAMESS output; at most
//   that many where the GAMESS loader says it shows the unique atoms, and
//   then no more than the output's first unique-atom block lists; no two
//   GAMESS atoms at one place; a MOPAC output's final geometry holds the
//   atoms its "Empirical Formula" line states or else the atoms, in count and
//   elements, of its first coordinate block), and the tables the road fills
//   must fit their counts (the normal modes and the NMR tables of the
//   Gaussian and GAMESS output roads among them).
// - The settings files: the input as Vexil.ini is read at start and saved by
//   "Save Current Preferences"; a second start must read every text setting
//   back the same, and saving again changes no setting.
// - The FMO panel files (RunPanelFileInput): after the good model, an FMO
//   5.5 panel is reset and the input is loaded through its button. The model
//   must stay consistent, the marks must fit it, the paired lists must stay
//   in step and every non-bonded point must name two atoms of the model. A
//   fragment definition file may change the model only in its marks, names
//   only atoms of the model and, refused, leaves nothing of itself; a residue
//   sequence file leaves the model as it was and its three lists in step.
//   After either the definition runs and must give one name and one charge
//   per fragment.
// - The MO level windows' readers ("Load Gaussian", "Load GAMESS"): after the
//   good model and a window showing two levels, the input as the output the
//   reader opens. A refused input leaves the levels, the orbital tables and
//   the model as they were; an accepted one gives a level list the window's
//   bars and HOMO fit (ascending for Gaussian; for GAMESS an energy and a
//   label per orbital row), and the model the output loader leaves must be
//   consistent.
// - The cube MO list's "Load All": the input and then a good cube of two
//   orbitals; the grids must fit their counts and the model must stay
//   consistent; an input refused first changes nothing.
// - The FMO output difference: a good first output with its pair table, then
//   the input as the second; the pair data must keep the first output's
//   fragment count, every value finite, and the model stays as it was.
// - The fragment optimisation's read-back: the input as the job's output for
//   atoms 2 to 5 of the good model. A refused output stops the series and
//   moves nothing; an accepted one moves only the fragment's atoms and
//   leaves a consistent model.
// - The MOPAC 6 eigenvector reader: after a model of ethylene (the atoms of
//   the listings in tests/data/mopac6_*.out), the input's lines through the
//   reader. A refused listing leaves the orbital tables and the orbital
//   viewer's item as they were; an accepted one gives tables that fit their
//   counts and the model. The model never changes.
// - The second molecule ("Load and Append Another Molecule" and the
//   geometry comparison's second file): after the good model, the input as a
//   ".pdb" file appended to it. A refused file leaves the model exactly as it
//   was; an accepted one gives a consistent model that keeps the good
//   model's atoms first and adds at least one.
// - The MSMS surface: the input as a vertex file loaded by Tools > "Load
//   MSMS vertex", or as an MSMS job's face file (the bytes before a form
//   feed, where there is one, as its vertex file) read back after the job,
//   each over an earlier surface. A refused file leaves the surface and its
//   items as they were and says why once; an accepted one holds the vertices
//   and triangles the count lines state, every triangle on them.
// - The probe-atom results folder: a folder of three probe positions, its
//   list and inputs, with the input as its vertex file, its list or output
//   2, read by the Gaussian visualiser (steric, then donor-acceptor) or the
//   NEDA visualiser. A refused reading changes nothing; an accepted one
//   shows one vertex per line of the vertex file, with values and colours
//   that fit them and scaled values on the 0..10 ramp.
// - The MOPAC job's verdict on its output: a normal run ends with its
//   closing lines and has no messages; any other names why, a line each.
// - The file-to-file PDB tools on the input: "Delete TER Serial Number" and
//   "Make Serial Number Serial" keep every atom, numbered 1, 2, 3, ...;
//   "Extract MODEL" gives one model per MODEL line; "Translate PDB to Center"
//   moves every atom by one vector and writes coordinates that read back in
//   their columns; the Xleap name converter keeps the file line for line.
// - The PDB reading of the hydrogen tools (protein, nucleic acid) and of
//   point mutation: a file they refuse leaves nothing to save; a new file's
//   records are numbered from 1 with coordinates that are numbers, keeps
//   every atom read (plus the hydrogens added), and a mutation changes only
//   its residue. The Gaussian/AMBER utility writes one line of one width
//   per atom record read, or nothing. The TINKER force-field input maker
//   (PDB1 before a form feed, PDB2 after it) writes a coordinate file that
//   holds the atoms its first line states, PDB1's, bonded only among them,
//   or no file at all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace vxfuzz {

namespace fs = std::filesystem;

// The reader roads behind a fuzz target each.
enum class Road {
    Xyz, Molfile, Mol2, Cif, Vcc, Cc, Tinker, TinkerJob, Simomm, UTChem, GamessOutput, GaussianOutput, GamessInput,
    FmoDeck, NormalModePunch, CubeDensity, CubeOrbitals, VecOrbitals, PunchGroups, Irc, Md, MopacOutput, MopacForce,
    GaussianModes, GaussianNmr, GamessNmr, FmoOutput
};

// The files an FMO panel loads through its buttons.
enum class PanelFile { Nbf, Def, Rsq };

// Whether the reader of the last run loaded its input (rather than refusing
// it). The corpus test holds every target to a seed of its own that loads,
// so that the fuzzing starts from inputs that reach the reader's whole work.
bool LastInputLoaded();
// Set by the runners.
void NoteInputLoaded(bool loaded);

// The atoms of the model the last run's input loaded (set by the reader
// roads, the PDB road and the checkpoint and cube roads; empty after a
// refusal), for comparing one input's load with another's: coordinates at
// full precision where the model keeps them, the grid a cube road loaded, and
// the bonds (each as its two atoms' indices, the lower first, in order).
struct LoadedAtoms {
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
    std::vector<double> Grid;
    std::vector<std::pair<int, int>> Bonds;
    bool operator==(const LoadedAtoms&) const = default;
};
const LoadedAtoms& LastAtomsLoaded();

// The file of a probe-atom results folder an input stands for.
enum class ProbeFile { Vertices, List, GaussianOutput, NedaOutput };

// Each runner returns "" when the program handled the input soundly, else what went wrong.
std::string RunPdbInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunPesScanInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunCheckpointInput(const uint8_t* data, size_t size, const fs::path& dir, int kind);
std::string RunFchkGeometryInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunFchkIrcInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunFchkTrajectoryInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunCubeInput(const uint8_t* data, size_t size, const fs::path& dir, int kind);
std::string RunCubeOrbitalInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunCubeDensityInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunCubePotentialInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunSettingsInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunReaderInput(Road road, const uint8_t* data, size_t size, const fs::path& dir);
std::string RunPanelFileInput(PanelFile which, const uint8_t* data, size_t size, const fs::path& dir);
std::string RunLevelsInput(const uint8_t* data, size_t size, const fs::path& dir, bool gamess);
std::string RunGaussianLevelsInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunGamessLevelsInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunCubeListInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunOutputDifferenceInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunFragmentReadBackInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunMopac6OrbitalInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunSecondMoleculeInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunMsmsVertexInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunMsmsJobInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunProbeResultsInput(ProbeFile which, const uint8_t* data, size_t size, const fs::path& dir);
std::string RunProbeVerticesInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunProbeListInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunProbeGaussianOutputInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunProbeNedaOutputInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunMopacVerdictInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunPdbToolsInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunAmberUtilityInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunTinkerForceFieldInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunHydrogensInput(bool nucleic, const uint8_t* data, size_t size, const fs::path& dir);
std::string RunProteinHydrogensInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunNucleicHydrogensInput(const uint8_t* data, size_t size, const fs::path& dir);
std::string RunPointMutationInput(const uint8_t* data, size_t size, const fs::path& dir);

}  // namespace vxfuzz

// The entry point of a reader road's fuzz target (tests/fuzz/targets): the
// road on every input in a temporary folder of its own; a failed check aborts
// with what went wrong.
#define VEXIL_READER_FUZZ_TARGET(TAG, ROAD)                                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                    \
        static const auto dir =                                                                                  \
            std::filesystem::temp_directory_path() / ("vexil-fuzz-" TAG "-" + std::to_string(::getpid()));     \
        const std::string problem = vxfuzz::RunReaderInput(vxfuzz::Road::ROAD, data, size, dir);               \
        if (!problem.empty()) {                                                                                  \
            std::fprintf(stderr, "model check failed: %s\n", problem.c_str());                                   \
            std::abort();                                                                                        \
        }                                                                                                        \
        return 0;                                                                                                \
    }

// The entry point of a fuzz target with its own runner (RUN: a function of
// vxfuzz taking the bytes and the folder).
#define VEXIL_RUNNER_FUZZ_TARGET(TAG, RUN)                                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                    \
        static const auto dir =                                                                                  \
            std::filesystem::temp_directory_path() / ("vexil-fuzz-" TAG "-" + std::to_string(::getpid()));     \
        const std::string problem = vxfuzz::RUN(data, size, dir);                                                \
        if (!problem.empty()) {                                                                                  \
            std::fprintf(stderr, "check failed: %s\n", problem.c_str());                                         \
            std::abort();                                                                                        \
        }                                                                                                        \
        return 0;                                                                                                \
    }

// The entry point of a panel file's fuzz target.
#define VEXIL_PANEL_FILE_FUZZ_TARGET(TAG, FILE)                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                    \
        static const auto dir =                                                                                  \
            std::filesystem::temp_directory_path() / ("vexil-fuzz-" TAG "-" + std::to_string(::getpid()));     \
        const std::string problem = vxfuzz::RunPanelFileInput(vxfuzz::PanelFile::FILE, data, size, dir);        \
        if (!problem.empty()) {                                                                                  \
            std::fprintf(stderr, "panel check failed: %s\n", problem.c_str());                                   \
            std::abort();                                                                                        \
        }                                                                                                        \
        return 0;                                                                                                \
    }
