// The paths of this clone, given by the build (see TestPaths.h).
#include "TestPaths.h"

namespace vxtest::paths {
const char* const TestDataDir = VEXIL_TEST_DATA_PATH;
const char* const SharedDataDir = VEXIL_SHARED_DATA_PATH;
const char* const SourceDataDir = VEXIL_SOURCE_DATA_PATH;
const char* const CMakeCommand = VEXIL_CMAKE_COMMAND_PATH;
const char* const CopyScript = VEXIL_COPY_SCRIPT_PATH;
}  // namespace vxtest::paths
