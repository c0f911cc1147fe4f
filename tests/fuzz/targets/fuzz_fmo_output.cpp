// libFuzzer target: any bytes through the FMO output reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("fmo_output", FmoOutput)
