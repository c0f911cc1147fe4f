#pragma once
// The fragment definition of a GAMESS FMO input deck: the $FMO group's INDAT,
// ICHARG, FRGNAM and LAYER lists, the $FMOBND fractioning points and, when the
// FMO output gave no geometry, the $FMOXYZ atoms as the model. The FMO output
// reader calls it with the deck in s.Fmo.FMOInputList4.
//
// Everything is read and checked before anything changes: a deck without its
// $FMO group, INDAT values outside the atoms or fragments, $FMOBND atoms
// outside the model or a $FMOBND group whose first bond line is blank is
// reported in the worksheet and leaves the fragment state and the model as
// they were.
namespace vx {

struct Session;

// True when the fragment state was set ("Parse FMO Input : Done").
bool ParseFMOInput(Session& s);

}  // namespace vx
