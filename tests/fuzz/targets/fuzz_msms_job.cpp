// libFuzzer target: any bytes through RunMsmsJobInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("msms_job", RunMsmsJobInput)
