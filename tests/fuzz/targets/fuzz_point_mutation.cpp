// libFuzzer target: any bytes through RunPointMutationInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("point_mutation", RunPointMutationInput)
