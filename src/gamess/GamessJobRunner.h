#pragma once
// "Execute Calculation" of the GAMESS options dialog: the job scripts, the
// input deck, the start (waited for with the event loop running, detached, or
// none), the output read back into the model and, after a Hessian job, the
// normal modes; then the dialog closes.
//
// On Linux the shell form runs as "/bin/bash" with the script as one argument
// in the job folder; the batch form is written for use elsewhere and is never
// started here. Old outputs are removed before a start, so a job that fails to
// start or to write its output never has the previous run's output read as
// its own.
#include <functional>
#include <string>

namespace vx {

struct Session;

// Writes the input deck of the open dialog; false when it could not be written.
using DeckWriter = std::function<bool(Session&)>;

// The job runner on the open dialog (s.Gamess.Form12), with `writeDeck`
// composing the deck. Nothing happens without a dialog.
void RunGamessJob(Session& s, const DeckWriter& writeDeck);

// "Monitor Energy Conv.": the running job's output copied to "CopyVexil.out"
// in the job folder, then loaded and summarised.
void MonitorEnergyConvergence(Session& s);

}  // namespace vx
