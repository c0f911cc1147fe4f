// libFuzzer target: any bytes through RunMopacVerdictInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("mopac_verdict", RunMopacVerdictInput)
