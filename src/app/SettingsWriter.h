#pragma once
// Writing the general settings back to Vexil.ini: "Save Current Preferences
// to Vexil.ini" and "Save Position and Size of MainForm and Worksheet". Both
// walk the key table of the start-up reader (VexilIniKeys), so a key is named
// and typed in one place only.
//
// Numbers are written as the shortest text that reads back to the same
// stored value: a single-precision 0.93 as "0.93", a double 0.1 as "0.1";
// integers in decimal, booleans "1"/"0". Each save logs one line naming the
// file written.
#include <array>
#include <string>

namespace vx {

struct Session;
struct SettingKey;

// The text a key's current value is written as.
std::string WrittenValueText(const SettingKey& key, const Session& s);

// "Save Current Preferences to Vexil.ini": the lights, the display settings
// of the preference windows, the program locations and GAMESS options as the
// file holds them (a missing key gets the start-up reader's default), the
// window places last read or saved, the label colour and the tetrahedron.
// False when a write failed; the failure is reported in the worksheet and
// the keys written before it stay written.
bool SavePreferences1Click(Session& s);

// "Apply and Save to Vexil.ini" of "Location of External Programs":
// [ExternalProgram] from the settings (with DFTBpath1..4 from `dftbPaths`
// when given), [GamessOptions] and the two Molekel keys of [Miscellaneous] as
// the file holds them (a missing key at the start-up reader's default),
// [PositionAndSize] from the settings and [LabelColor]. False when a write
// failed (reported in the worksheet).
bool SaveExternalProgramSettings(Session& s, const std::array<std::string, 4>* dftbPaths);
// "Apply and save to Vexil.ini" of "Location of Molekel": the two Molekel
// keys of [Miscellaneous] from the settings, [PositionAndSize] and
// [LabelColor], stored at once. False when the file could not be written
// (reported in the worksheet; the file stays as it was).
bool SaveMolekelLocation(Session& s);
// [LabelColor] alone ("Apply and Save" of the SSH / SFTP window).
bool SaveLabelColor(Session& s);

// The places "Save Position and Size" stores, taken from the windows.
struct WindowPlaces {
    int MFTop = 0, MFLeft = 0, MFWidth = 0, MFHeight = 0;
    int F2Top = 0, F2Left = 0;
    bool ToolBoxOpen = false;  // the edit tool box is open: its place is taken
    int F41Top = 0, F41Left = 0;
};
// "Save Position and Size of MainForm and Worksheet". The saved places also
// become the session's PositionAndSize values, so a later "Save Current
// Preferences" keeps them.
bool SavePositionandSize1Click(Session& s, const WindowPlaces& places);

}  // namespace vx
