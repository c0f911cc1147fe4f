#pragma once
// The output of a single-fragment optimisation (GAMESS (US), "Vexil.out" in
// the GAMESS (US) folder): the verdict on the run and, for a located
// stationary point, the fragment's optimised coordinates moved into the
// molecule in place (frozen and capping atoms stay), with the cylinders of
// the fragment's bonds recomputed. The fragment optimisation window calls it
// after each job; any failure sets s.Fmo.FragOptRunning so that a series of
// fragments stops.
#include <filesystem>

namespace vx {

struct Session;
struct Settings;

// Whether the fragment jobs run as shell scripts (the Mac mode, or Linux with
// a native GAMESS (US)); otherwise the batch form is written and not started.
bool FragmentJobShellForm(const Settings& set);

// The GAMESS (US) folder as the fragment jobs use it: deck, scripts, output.
std::filesystem::path FragmentJobFolder(const Settings& set);

// TMainForm.ParseGamessOutput4FMOFrag. Every coordinate and atom number is
// read and checked before an atom moves: a missing output, a field that is
// not a number, an XRef entry outside the model, coordinate lines past the
// end of the output or a block of another number of atoms than XRef holds
// (an output of another piece) is reported, moves nothing and sets
// FragOptRunning.
void ParseGamessOutput4FMOFrag(Session& s);

// The cylinders of every bond whose first atom is a fragment atom (an XRef
// entry that is not a capping atom): length and both angles; those bonds are
// marked in BondInGroup.
void RecalcBondInFrag(Session& s);

}  // namespace vx
