// libFuzzer target: any bytes through the NormalModePunch reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("normal_mode_punch", NormalModePunch)
