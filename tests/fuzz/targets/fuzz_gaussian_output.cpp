// libFuzzer target: any bytes through the GaussianOutput reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("gaussian_output", GaussianOutput)
