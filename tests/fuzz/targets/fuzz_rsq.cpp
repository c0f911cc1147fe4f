// libFuzzer target: any bytes as a residue sequence (".rsq") file loaded by an FMO panel after a good model,
// then the definition (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_PANEL_FILE_FUZZ_TARGET("rsq", Rsq)
