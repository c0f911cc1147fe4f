// libFuzzer target: any bytes through RunNucleicHydrogensInput (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("nucleic_hydrogens", RunNucleicHydrogensInput)
