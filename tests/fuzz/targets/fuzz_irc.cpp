// libFuzzer target: any bytes through the Irc reader road after a good model (scripts/fuzz).
#include "fuzz/FuzzTargets.h"

VEXIL_READER_FUZZ_TARGET("irc", Irc)
