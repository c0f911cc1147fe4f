// libFuzzer target: any bytes through the Cif reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("cif", Cif)
