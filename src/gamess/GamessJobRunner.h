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
// its own. A start the job folder lacks the program for (GAMESS (US)'s
// `rungms`, Firefly's executable) is refused before anything is written, and
// a script that ends with a status other than 0 is said to have failed and
// its output is not read.
#include <filesystem>
#include <functional>
#include <string>

namespace vx {

struct Session;

// Writes the input deck of the open dialog; false when it could not be written.
using DeckWriter = std::function<bool(Session&)>;

// The job runner on the open dialog (s.Gamess.Form12), with `writeDeck`
// composing the deck. Nothing happens without a dialog.
void RunGamessJob(Session& s, const DeckWriter& writeDeck);

// Why a job script in `folder` cannot run `./program` (missing, or not an
// executable file), in one line naming both; empty when it can.
std::string MissingJobProgram(const std::filesystem::path& folder, const std::string& program);

// "Monitor Energy Conv.": the running job's output copied to "CopyVexil.out"
// in the job folder, then loaded and summarised.
void MonitorEnergyConvergence(Session& s);

}  // namespace vx
