// libFuzzer target: any bytes through the TinkerJob reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("tinker_job", TinkerJob)
