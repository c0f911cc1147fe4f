// libFuzzer target: any bytes through RunPdbToolsInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("pdb_tools", RunPdbToolsInput)
