// libFuzzer target: any bytes as the output a fragment optimisation job reads back into the good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("fragment_read_back", RunFragmentReadBackInput)
