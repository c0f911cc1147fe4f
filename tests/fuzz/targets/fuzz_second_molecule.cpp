// libFuzzer target: any bytes as the second molecule appended to the good
// model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("second_molecule", RunSecondMoleculeInput)
