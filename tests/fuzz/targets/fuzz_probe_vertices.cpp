// libFuzzer target: any bytes through RunProbeVerticesInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("probe_vertices", RunProbeVerticesInput)
