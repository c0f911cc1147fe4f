// libFuzzer target: any bytes through RunMsmsVertexInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("msms_vertex", RunMsmsVertexInput)
