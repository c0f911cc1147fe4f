// The corpus of the fuzz targets (tests/fuzz/corpus/<target>) run as ordinary
// regression tests: every file through the target's runner and its checks.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "fuzz/FuzzTargets.h"

namespace {

void RunCorpus(const std::string& target,
               std::string (*run)(const uint8_t*, size_t, const std::filesystem::path&)) {
    const auto corpus = std::filesystem::path(VEXIL_TEST_DATA) / ".." / "fuzz" / "corpus" / target;
    vxtest::TempDir dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = vxtest::ReadAll(entry.path());
        EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir.path()), "")
            << entry.path().filename().string();
        ++files;
    }
    EXPECT_GT(files, 0) << corpus;
}

}  // namespace

TEST(FuzzCorpus, PdbRoad) { RunCorpus("pdb", &vxfuzz::RunPdbInput); }

TEST(FuzzCorpus, SettingsFiles) { RunCorpus("settings", &vxfuzz::RunSettingsInput); }

TEST(FuzzCorpus, PesScanRoad) { RunCorpus("pes", &vxfuzz::RunPesScanInput); }

TEST(FuzzCorpus, CheckpointGeometryRoad) { RunCorpus("fchk_geometry", &vxfuzz::RunFchkGeometryInput); }

TEST(FuzzCorpus, CheckpointIrcRoad) { RunCorpus("fchk_irc", &vxfuzz::RunFchkIrcInput); }

TEST(FuzzCorpus, CheckpointTrajectoryRoad) { RunCorpus("fchk_traj", &vxfuzz::RunFchkTrajectoryInput); }

TEST(FuzzCorpus, CubeOrbitalRoad) { RunCorpus("cube_mo", &vxfuzz::RunCubeOrbitalInput); }

TEST(FuzzCorpus, CubeDensityRoad) { RunCorpus("cube_density", &vxfuzz::RunCubeDensityInput); }

TEST(FuzzCorpus, CubePotentialRoad) { RunCorpus("cube_potential", &vxfuzz::RunCubePotentialInput); }
