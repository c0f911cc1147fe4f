// libFuzzer target: any bytes through RunProbeNedaOutputInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("probe_neda_output", RunProbeNedaOutputInput)
