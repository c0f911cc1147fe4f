// libFuzzer target: any bytes as the first cube of the cube MO list's "Load All", a good cube after it (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("cube_mo_list", RunCubeListInput)
