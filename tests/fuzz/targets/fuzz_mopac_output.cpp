// libFuzzer target: any bytes through the MopacOutput reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("mopac_output", MopacOutput)
