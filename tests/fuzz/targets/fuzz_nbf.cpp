// libFuzzer target: any bytes as a ".nbf" file loaded by an FMO panel after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_PANEL_FILE_FUZZ_TARGET("nbf", Nbf)
