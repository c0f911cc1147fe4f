// libFuzzer target: any bytes through RunAmberUtilityInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("amber_utility", RunAmberUtilityInput)
