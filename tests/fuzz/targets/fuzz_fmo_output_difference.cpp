// libFuzzer target: any bytes as the second output of "Make FMO Output Difference", a good first output before it (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("fmo_output_difference", RunOutputDifferenceInput)
