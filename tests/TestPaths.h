#pragma once
// The folders the tests read from, named once in tests/TestPaths.cpp (the one
// file that is compiled with the paths of this clone), so that the test files
// themselves compile the same in every clone and a compiler cache serves them
// wherever the clone lies. Every test file sees this header first.

namespace vxtest::paths {
extern const char* const TestDataDir;     // tests/data
extern const char* const SharedDataDir;   // ../shared/data beside the clone
extern const char* const SourceDataDir;   // data/ (the shipped settings files)
extern const char* const CMakeCommand;    // the cmake that configured the build
extern const char* const CopyScript;      // scripts/copy_missing.cmake
}  // namespace vxtest::paths

#define VEXIL_TEST_DATA ::vxtest::paths::TestDataDir
#define VEXIL_SHARED_DATA ::vxtest::paths::SharedDataDir
#define VEXIL_SOURCE_DATA ::vxtest::paths::SourceDataDir
#define VEXIL_CMAKE_COMMAND ::vxtest::paths::CMakeCommand
#define VEXIL_COPY_SCRIPT ::vxtest::paths::CopyScript
