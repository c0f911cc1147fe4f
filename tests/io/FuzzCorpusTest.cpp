// The corpus of the fuzz targets (tests/fuzz/corpus/<target>) run as ordinary
// regression tests: every file through the target's runner and its checks.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "fuzz/FuzzTargets.h"

namespace {

using Runner = std::function<std::string(const uint8_t*, size_t, const std::filesystem::path&)>;

// scripts/test runs each target from its corpus with -max_len=16384: a
// longer seed reaches the target cut at that length.
constexpr size_t kTestPassMaxLen = 16384;

// Every seed through the runner; at least one seed the test pass keeps whole
// must load, so that the fuzzing starts from the reader's whole work and not
// only from its first refusal.
void RunCorpus(const std::string& target, const Runner& run) {
    // The corpus lies beside the test data folder and not in it, hence the step up. If the
    // target's folder is absent, the iterator below throws and the test fails instead of passing
    // with nothing run.
    const auto corpus = std::filesystem::path(VEXIL_TEST_DATA) / ".." / "fuzz" / "corpus" / target;
    // One scratch folder serves all seeds of the target, so a runner finds there whatever an
    // earlier seed left behind. The directory iterator gives no fixed order, and results must not
    // depend on one.
    vxtest::TempDir dir;
    int files = 0, loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = vxtest::ReadAll(entry.path());
        // An empty string is the pass; any other text is shown in the failure together with the
        // seed's name. As this is an expectation and not an assertion, the remaining seeds still
        // run after a failure.
        EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir.path()), "")
            << entry.path().filename().string();
        ++files;
        // LastInputLoaded speaks of the latest run only, so it has to be asked before the next
        // seed. The bool adds 0 or 1: a loading seed of 16384 bytes counts, one of 16385 does not,
        // although its checks were run all the same.
        loaded += vxfuzz::LastInputLoaded() && bytes.size() <= kTestPassMaxLen;
    }
    // Guards against an empty folder, where the loop would check nothing and the test would still
    // look green.
    EXPECT_GT(files, 0) << corpus;
    EXPECT_GT(loaded, 0) << "no seed of " << target << " of at most " << kTestPassMaxLen << " bytes loads";
}

}  // namespace

// A runner that takes bytes, length and folder is passed by its address and converts to Runner as
// it is. Only runners with a further argument need a lambda around them.
TEST(FuzzCorpus, PdbRoad) { RunCorpus("pdb", &vxfuzz::RunPdbInput); }

TEST(FuzzCorpus, SettingsFiles) { RunCorpus("settings", &vxfuzz::RunSettingsInput); }

TEST(FuzzCorpus, NonBondedPointFile) {
    // RunPanelFileInput serves several kinds of file and takes the kind as its first argument. The
    // lambda fixes that kind and leaves the three parameters a Runner has; the two tests that
    // follow do the same with their own kind.
    RunCorpus("nbf", [](const uint8_t* d, size_t n, const std::filesystem::path& dir) {
        return vxfuzz::RunPanelFileInput(vxfuzz::PanelFile::Nbf, d, n, dir);
    });
}

TEST(FuzzCorpus, FragmentDefinitionFile) {
    RunCorpus("def", [](const uint8_t* d, size_t n, const std::filesystem::path& dir) {
        return vxfuzz::RunPanelFileInput(vxfuzz::PanelFile::Def, d, n, dir);
    });
}

TEST(FuzzCorpus, ResidueSequenceFile) {
    RunCorpus("rsq", [](const uint8_t* d, size_t n, const std::filesystem::path& dir) {
        return vxfuzz::RunPanelFileInput(vxfuzz::PanelFile::Rsq, d, n, dir);
    });
}

TEST(FuzzCorpus, PesScanRoad) { RunCorpus("pes", &vxfuzz::RunPesScanInput); }

TEST(FuzzCorpus, CheckpointGeometryRoad) { RunCorpus("fchk_geometry", &vxfuzz::RunFchkGeometryInput); }

TEST(FuzzCorpus, CheckpointIrcRoad) { RunCorpus("fchk_irc", &vxfuzz::RunFchkIrcInput); }

TEST(FuzzCorpus, CheckpointTrajectoryRoad) { RunCorpus("fchk_traj", &vxfuzz::RunFchkTrajectoryInput); }

TEST(FuzzCorpus, MOLevelReaders) {
    // Each call goes through its own folder and counts afresh, so both corpora need a seed that
    // loads. A good Gaussian seed cannot make up for a GAMESS corpus in which every file is
    // refused.
    RunCorpus("mo_levels_gaussian", &vxfuzz::RunGaussianLevelsInput);
    RunCorpus("mo_levels_gamess", &vxfuzz::RunGamessLevelsInput);
}

TEST(FuzzCorpus, CubeMOListLoadAll) { RunCorpus("cube_mo_list", &vxfuzz::RunCubeListInput); }

TEST(FuzzCorpus, FmoOutputDifferenceSecondReading) {
    RunCorpus("fmo_output_difference", &vxfuzz::RunOutputDifferenceInput);
}

TEST(FuzzCorpus, FragmentOptimisationReadBack) { RunCorpus("fragment_read_back", &vxfuzz::RunFragmentReadBackInput); }

TEST(FuzzCorpus, Mopac6EigenvectorReader) { RunCorpus("mopac6_orbitals", &vxfuzz::RunMopac6OrbitalInput); }

TEST(FuzzCorpus, SecondMolecule) { RunCorpus("second_molecule", &vxfuzz::RunSecondMoleculeInput); }

TEST(FuzzCorpus, GaussianCubeOrbitalRoad) { RunCorpus("gaussian_cube_mo", &vxfuzz::RunCubeOrbitalInput); }

TEST(FuzzCorpus, GaussianCubeDensityRoad) { RunCorpus("gaussian_cube_density", &vxfuzz::RunCubeDensityInput); }

TEST(FuzzCorpus, GaussianCubePotentialRoad) { RunCorpus("gaussian_cube_potential", &vxfuzz::RunCubePotentialInput); }

TEST(FuzzCorpus, MsmsSurfaceReadBack) {
    // The vertex file alone and the whole job have separate runners and separate seeds, so a
    // failure tells which of the two readings broke.
    RunCorpus("msms_vertex", &vxfuzz::RunMsmsVertexInput);
    RunCorpus("msms_job", &vxfuzz::RunMsmsJobInput);
}

TEST(FuzzCorpus, ProbeResultsFolder) {
    // Four kinds of file, each with its own runner and corpus. A failed expectation in one does
    // not keep the next from running, and the messages name the corpus or the seed.
    RunCorpus("probe_vertices", &vxfuzz::RunProbeVerticesInput);
    RunCorpus("probe_list", &vxfuzz::RunProbeListInput);
    RunCorpus("probe_gaussian_output", &vxfuzz::RunProbeGaussianOutputInput);
    RunCorpus("probe_neda_output", &vxfuzz::RunProbeNedaOutputInput);
}

TEST(FuzzCorpus, MopacJobVerdict) { RunCorpus("mopac_verdict", &vxfuzz::RunMopacVerdictInput); }

TEST(FuzzCorpus, PreparationToolsPdbReading) {
    // Each tool gets its own corpus, because the requirement that one seed loads is made per call.
    // Seeds put in a common folder would let one tool's success cover another's refusals.
    RunCorpus("pdb_tools", &vxfuzz::RunPdbToolsInput);
    RunCorpus("amber_utility", &vxfuzz::RunAmberUtilityInput);
    RunCorpus("tinker_force_field", &vxfuzz::RunTinkerForceFieldInput);
    RunCorpus("protein_hydrogens", &vxfuzz::RunProteinHydrogensInput);
    RunCorpus("nucleic_hydrogens", &vxfuzz::RunNucleicHydrogensInput);
    RunCorpus("point_mutation", &vxfuzz::RunPointMutationInput);
}

// The reader roads, each with its corpus folder.
const std::pair<const char*, vxfuzz::Road> kRoads[] = {
    {"xyz", vxfuzz::Road::Xyz},
    {"molfile", vxfuzz::Road::Molfile},
    {"mol2", vxfuzz::Road::Mol2},
    {"cif", vxfuzz::Road::Cif},
    {"vcc", vxfuzz::Road::Vcc},
    {"cc", vxfuzz::Road::Cc},
    {"tinker", vxfuzz::Road::Tinker},
    {"tinker_job", vxfuzz::Road::TinkerJob},
    {"simomm", vxfuzz::Road::Simomm},
    {"utchem", vxfuzz::Road::UTChem},
    {"gamess_output", vxfuzz::Road::GamessOutput},
    {"gaussian_output", vxfuzz::Road::GaussianOutput},
    {"gamess_input", vxfuzz::Road::GamessInput},
    {"fmo_deck", vxfuzz::Road::FmoDeck},
    {"normal_mode_punch", vxfuzz::Road::NormalModePunch},
    {"cube_density", vxfuzz::Road::CubeDensity},
    {"cube_orbitals", vxfuzz::Road::CubeOrbitals},
    {"vec_orbitals", vxfuzz::Road::VecOrbitals},
    {"punch_groups", vxfuzz::Road::PunchGroups},
    {"irc", vxfuzz::Road::Irc},
    {"md", vxfuzz::Road::Md},
    {"gaussian_modes", vxfuzz::Road::GaussianModes},
    {"gaussian_nmr", vxfuzz::Road::GaussianNmr},
    {"gamess_nmr", vxfuzz::Road::GamessNmr},
    {"mopac_output", vxfuzz::Road::MopacOutput},
    {"mopac_force", vxfuzz::Road::MopacForce},
    {"fmo_output", vxfuzz::Road::FmoOutput},
};

TEST(FuzzCorpus, ReaderRoads) {
    for (const auto& [corpus, road] : kRoads) {
        // The expectation on a seed prints only the file name, and equal names may occur in
        // several folders. The trace adds the corpus to every failure raised within this turn of
        // the loop.
        SCOPED_TRACE(corpus);
        // The road is copied into a variable of the lambda's own, as a structured binding could
        // not be captured by its plain name before C++20. A new reader road needs only a row in
        // the table and a folder with a seed that loads.
        RunCorpus(corpus, [road = road](const uint8_t* d, size_t n, const std::filesystem::path& dir) {
            return vxfuzz::RunReaderInput(road, d, n, dir);
        });
    }
}

// The shared repro files of bad input through their roads, with the same checks.
TEST(FuzzCorpus, SharedReproFiles) {
    // These files live outside the test's own data, so their absence skips the test, whereas a
    // missing corpus folder makes a test fail.
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    // Paths are relative to the shared data folder. Some files appear twice with different roads,
    // such as the one with a dummy atom in its Z-matrix, read once as Gaussian output and once for
    // its modes: each road has to cope with it by itself.
    const std::pair<const char*, vxfuzz::Road> files[] = {
        {"bad/tinker-nan-truncates.xyz", vxfuzz::Road::Tinker},
        {"bad/tinker-letter-truncates.xyz", vxfuzz::Road::Tinker},
        {"bad/gamess-bohr-table-nan-water.out", vxfuzz::Road::GamessOutput},
        {"bad/gamess-cut-in-bohr-table.out", vxfuzz::Road::GamessOutput},
        {"bad/mol2-cut-caffeine.mol2", vxfuzz::Road::Mol2},
        {"bad/mol2-two-poses-with-score-comments.mol2", vxfuzz::Road::Mol2},
        {"bad/mol2-comment-line-after-bond-block.mol2", vxfuzz::Road::Mol2},
        {"bad/molfile-ends-in-its-bond-block.mol", vxfuzz::Road::Molfile},
        {"bad/molfile-bond-block-cut.mol", vxfuzz::Road::Molfile},
        {"bad/molfile-bond-block-cut-2d.mol", vxfuzz::Road::Molfile},
        {"bad/molfile-last-bond-line-short-no-end-line-no-break.mol", vxfuzz::Road::Molfile},
        {"bad/molfile-counts-line-with-early-v2000.sdf", vxfuzz::Road::Molfile},
        {"bad/sdf-two-records.sdf", vxfuzz::Road::Molfile},
        {"bad/xyz-refused-worklines.xyz", vxfuzz::Road::Xyz},
        {"bad/fmo-fmobnd-one-column.inp", vxfuzz::Road::FmoDeck},
        {"bad/mopac-cartesian-block-without-blank-line.out", vxfuzz::Road::MopacOutput},
        {"bad/gaussian-orientation-without-title-line.log", vxfuzz::Road::GaussianOutput},
        {"bad/gamess-unique-block-longer-than-total.out", vxfuzz::Road::GamessOutput},
        {"bad/gaussian-modes-blocks-repeated.log", vxfuzz::Road::GaussianModes},
        {"bad/gaussian-modes-orientation-row-dropped.log", vxfuzz::Road::GaussianModes},
        {"bad/gaussian-modes-then-reordered-job.log", vxfuzz::Road::GaussianModes},
        {"bad/gaussian-zmatrix-dummy-atom.log", vxfuzz::Road::GaussianOutput},
        {"bad/gaussian-zmatrix-dummy-atom.log", vxfuzz::Road::GaussianModes},
        {"bad/gaussian-translation-vector.log", vxfuzz::Road::GaussianOutput},
        {"bad/gaussian-translation-vector.log", vxfuzz::Road::GaussianModes},
        {"bad/gaussian-oniom-dipole-line.log", vxfuzz::Road::GaussianOutput},
        {"bad/gaussian-no-natoms-table-doubled.log", vxfuzz::Road::GaussianOutput},
        {"bad/gaussian-no-natoms-table-doubled.log", vxfuzz::Road::GaussianModes},
        {"bad/gamess-oracle-first-unique-block-empty.out", vxfuzz::Road::GamessOutput},
        {"bad/mopac-force-root-header-nan.out", vxfuzz::Road::MopacForce},
    };
    vxtest::TempDir dir;
    for (const auto& [file, road] : files) {
        const std::string bytes = vxtest::ReadAll(vxtest::SharedData(file));
        // A file that reads as empty ends the test at once, since an empty input might pass the
        // runner's checks and hide that the repro was never tried.
        ASSERT_FALSE(bytes.empty()) << file;
        // Unlike the corpus runs, nothing here asks whether the file loaded. Bad input may be
        // refused or read in part, as long as the runner's checks hold.
        EXPECT_EQ(vxfuzz::RunReaderInput(road, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir.path()),
                  "")
            << file;
    }
}

// The shared repro files of the PDB road and the MO level readers, with their checks.
TEST(FuzzCorpus, SharedReproFilesOfTheOtherRunners) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    // Runners and not roads stand in the second column, because these readers have entry points of
    // their own outside RunReaderInput. The common Runner type lets different functions share one
    // table.
    const std::pair<const char*, Runner> files[] = {
        {"bad/pdb-unterminated-last-model-merged.pdb", &vxfuzz::RunPdbInput},
        {"bad/levels-gamess-cut-orbital-block.out", &vxfuzz::RunGamessLevelsInput},
        {"bad/levels-gaussian-cut-virtual-list.log", &vxfuzz::RunGaussianLevelsInput},
        {"bad/msms-vertex-count-4-holds-2.vert", &vxfuzz::RunMsmsVertexInput},
        {"bad/msms-job-face-count-4-holds-2/Vexil.face", &vxfuzz::RunMsmsJobInput},
    };
    // Shared by all rows, as in the test above, so the files of one runner may still be there when
    // the next one starts.
    vxtest::TempDir dir;
    for (const auto& [file, run] : files) {
        const std::string bytes = vxtest::ReadAll(vxtest::SharedData(file));
        ASSERT_FALSE(bytes.empty()) << file;
        // The file's bytes are handed over and not its path, so a runner cannot see the original
        // name or the folder around it, even for the face file taken from a job folder.
        EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir.path()), "") << file;
    }
}
