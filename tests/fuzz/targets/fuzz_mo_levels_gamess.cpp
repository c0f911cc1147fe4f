// libFuzzer target: any bytes as the output the MO level window's "Load GAMESS" reads, after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("mo_levels_gamess", RunGamessLevelsInput)
