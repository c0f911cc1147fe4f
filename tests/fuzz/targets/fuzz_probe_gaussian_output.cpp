// libFuzzer target: any bytes through RunProbeGaussianOutputInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("probe_gaussian_output", RunProbeGaussianOutputInput)
