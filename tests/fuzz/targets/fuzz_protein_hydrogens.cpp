// libFuzzer target: any bytes through RunProteinHydrogensInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("protein_hydrogens", RunProteinHydrogensInput)
