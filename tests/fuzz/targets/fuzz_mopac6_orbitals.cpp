// libFuzzer target: any bytes as the lines of a MOPAC 6 output through its
// eigenvector reader, on a model of ethylene (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_RUNNER_FUZZ_TARGET("mopac6_orbitals", RunMopac6OrbitalInput)
