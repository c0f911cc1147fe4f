#pragma once
// Opening and closing the GAMESS options dialog: Calculations > "Firefly (PC
// GAMESS)" and "GAMESS (US)", the common opener that creates the dialog and
// fills it from the GamessOptions settings and the model, and the release
// after its close.
#include <string>
#include <string_view>

namespace vx {

struct Session;

// TMainForm.Gamess1Click: the dialog for Firefly. False when nothing opened
// (no atoms, with a worksheet line to load a model, or a dialog already open).
bool Gamess1Click(Session& s);
// TMainForm.WinGamess1Click: the dialog for GAMESS (US).
bool WinGamess1Click(Session& s);
// TMainForm.OpenGamessInput: creates the dialog in s.Gamess.Form12 and fills
// it; run by both menu handlers after they set UsePCGAMESS.
bool OpenGamessInput(Session& s);
// Runs the dialog's close handler (when it has not run yet) and frees it.
void ReleaseGamessOptions(Session& s);

// A program folder as the shell scripts name it: "\" becomes "/", and a
// drive-letter path loses its drive ("C:\ff71g" gives "/ff71g"); a POSIX
// folder stays as it is.
std::string UnixFolder(std::string_view folder);
// The last component of a DFTB parameter folder as the DFTB list shows it.
std::string DftbSetName(std::string_view path, bool linuxMode);

}  // namespace vx
