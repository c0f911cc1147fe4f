// libFuzzer target: any bytes through the gamess_nmr reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("gamess_nmr", GamessNmr)
