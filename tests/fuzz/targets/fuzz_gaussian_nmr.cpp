// libFuzzer target: any bytes through the gaussian_nmr reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("gaussian_nmr", GaussianNmr)
