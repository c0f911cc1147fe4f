// libFuzzer target: any bytes through the Mol2 reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("mol2", Mol2)
