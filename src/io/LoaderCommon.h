#pragma once
// What every structure reader shares: the caption rule, the clearing before a
// conversion, the reset of the previous molecule's state and the steps around
// the rebuild.
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

struct Session;
struct Settings;

// Paths of more characters than this are shown as "..." and their last
// characters.
inline constexpr size_t kCaptionPathLength = 45;

// The caption for a loaded file: the program title, five blanks and the path,
// or "..." and the path's last 45 characters for a longer path. Sets
// CaptionFileName to the path as shown (without the dots) and MainCaption.
void SetCaptionToFile(Session& s, const std::string& path);
// The caption after a failed load: the title, five blanks, "..." and the
// caption path that was current when the load started.
void RestoreCaption(Session& s, const std::string& oldCaptionPath);

// Before a conversion: record counters and two-molecule counts 0, ProteinPDB
// cleared, RebuildBuffer and the undo copy emptied.
void ClearBeforeConvert(Session& s);
// After a successful rebuild: the state that belonged to the previous molecule
// (coordinate-set flags, frozen atoms, restart option, punch groups, marker
// point, second-molecule placement, output orientations).
void ResetPreviousMolecule(Session& s);

// Closes the local structure windows before a new model is built.
void CloseLSV(Session& s);
// TMainForm.CheckExternalPrograms: the drive texts of the program paths and
// the items that run external programs by what is installed, the model and
// the mode ("TINKER-MM3": optimize.exe or minimize.exe and mm3.prm; "MSMS":
// its executable; "UTChem" in the Linux-Wine mode); called last by every
// loader. Paths join folder and name with "/".
// While TINKER-MM3 or MSMS lacks its program, the item's tip says so
// (MenuItem::Why).
void CheckExternalPrograms(Session& s);

// Why an item that runs an outside program cannot run, naming the program,
// the files looked for and where they are set; empty when they are there.
// "TINKER-MM3": minimize or optimize (with or without ".exe") in TinkerBase and
// mm3.prm in TinkerPrm; "MSMS": MsmsBase + MsmsExeName.
std::string TinkerMM3Missing(const Settings& t);
std::string MsmsMissing(const Settings& t);
// The words that end each of them.
inline constexpr const char* kSetInExternalPrograms = "Set it in Preferences > External Programs.";

// Marks the model as saved-from `path` (a successful load) or as not to be
// saved over (a rejected file): "Save" is then disabled and SaveFileName
// emptied, so no Save can overwrite a file that failed to load.
void BindSaveToLoadedFile(Session& s, const std::string& path);
void UnbindSave(Session& s);

}  // namespace vx
