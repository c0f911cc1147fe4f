// libFuzzer target: any bytes through RunProbeListInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("probe_list", RunProbeListInput)
