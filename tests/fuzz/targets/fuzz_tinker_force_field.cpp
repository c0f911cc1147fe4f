// libFuzzer target: any bytes through RunTinkerForceFieldInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("tinker_force_field", RunTinkerForceFieldInput)
