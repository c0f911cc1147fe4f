// libFuzzer target: any bytes through the Md reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("md", Md)
