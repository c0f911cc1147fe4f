#pragma once
// The settings part of the main window's creation and close.
namespace vx {

struct Session;

// Reports a missing Vexil.ini ("Vexil.ini does not exist. Thus, internal
// default settings are applied."), reads every setting (LoadSettings), the
// element tables (ReadAtomProp) and the residue colours (ReadTQC).
void ReadStartupSettings(Session& s);
// What the program saves when it closes (the last used folders, the platform mode).
void SaveSettingsOnClose(Session& s);

}  // namespace vx
