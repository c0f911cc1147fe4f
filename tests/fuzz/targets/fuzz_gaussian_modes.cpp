// libFuzzer target: any bytes through the gaussian_modes reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("gaussian_modes", GaussianModes)
