#pragma once
// The GAMESS (US) / Firefly input deck: the options of the open dialog
// (TForm12) and the model turned into the deck's lines, written into the job
// folder for the job runner (MakeGamessInput), kept for the preview, or saved
// under a name of the user's choice (SaveAsGamessInput).
//
// A composition takes the dialog's values into the option variables (the
// GamessOptions settings, the point group and NAXIS, the solvent and NOSYM
// choices), sets the run-type flags, builds the deck in memory and writes it
// in one piece: a deck that cannot be composed (a number that is not one, a
// missing SIMOMM layer list) or written leaves no file behind.
#include <optional>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

struct Session;
struct GamessState;
class GamessOptionsForm;

// What a deck is composed for. The job deck and its preview differ only in
// the preview copy; the deck saved under a chosen name has the differences of
// "Save As" (header "GAMESS(US)", $IRC by RUNTYP, $DET without ISTSYM, atoms
// of unknown elements left out, Firefly always with CR LF).
enum class DeckMode { Job, Preview, SaveAs };

// The folder a GAMESS job runs in, in Unix form: GamessBase for Firefly,
// WinGamessBase for GAMESS (US). Its scripts, deck and outputs live there.
std::string GamessJobFolder(const Session& s);
// The job deck in it: "INPUT" (Firefly) or "Vexil.inp" (GAMESS (US)).
std::string GamessDeckPath(const Session& s);
// The line end of a deck: LF for GAMESS (US), for Firefly in the Mac mode and
// in the Linux-Wine mode with a native executable; otherwise CR LF (always
// CR LF for a Firefly deck saved under a chosen name).
std::string_view GamessDeckLineEnd(const Session& s, DeckMode mode);

// The dialog's values into the option variables, untrimmed.
void TakeGamessOptions(Session& s, const GamessOptionsForm& f);
// RUNTYP and EXETYP into the run-type flags; a run type outside the six
// known ones leaves the four flags as they were.
void SetRunTypeFlags(GamessState& g, std::string_view runtyp, std::string_view exetyp);

// The deck's lines from the option variables already taken, the dialog and
// the model: every group from the header to the attached $HESS and $VEC, the
// held preview text not yet applied and without the last line of fourteen
// blanks. Logs unknown elements, shows the missing-group warnings. Empty
// (nothing composed) when SIMOMM is checked and the TINKER MM3 input that
// makes its $TINXYZ body cannot be written (a message says why), and when a typed
// number that sizes a list is out of its range (a message names the box):
// "from HOMO -" 0 .. HOMO - 1 and "to LUMO + " 0 .. the model's orbitals of
// the orbital list, the IFREEZ atom numbers 1 .. the model's atoms. A value that must
// be a number and is not one, or SIMOMM without layers, throws
// std::runtime_error.
std::optional<StringList> ComposeGamessDeck(Session& s, GamessOptionsForm& f, DeckMode mode);

// The lines of a deck file: the lines to write (the held GamessInputLines
// when there are any, else `composed`) with the fourteen-blank last line of a
// GAMESS (US) deck.
StringList GamessDeckFileLines(const Session& s, const StringList& composed);

// TMainForm.MakeGamessInput: the distance check, the options, the run-type
// flags, the deck, in preview mode its copy in GamessInputLines; then the
// held GamessInputLines (a preview, or the preview window's "Apply") or the
// composed deck is written to GamessDeckPath. True when the file was written;
// a file that cannot be written is named in a message and nothing is left
// half written. Requires the options dialog.
bool MakeGamessInput(Session& s, bool preview = false);

// TMainForm.SaveAsGamessInput: File > Save As > "GAMESS Input ( *.inp )" and
// the dialog's "Save As Gamess Input". The save dialog, the overwrite
// question, then the deck written to the chosen file; the run-type flags stay
// as they were. True when a file was written.
bool SaveAsGamessInput(Session& s);

}  // namespace vx
