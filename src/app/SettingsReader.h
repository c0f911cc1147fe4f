#pragma once
// Reading the general settings: one table describes every key of Vexil.ini
// (section, key, value type, where the value goes, built-in default) in the
// order the keys are read. The start-up reader, the defaults reload and the
// settings writer all walk the same table.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vx {

struct Session;
class IniFile;

enum class IniType { String, Integer, Boolean, Single, Double };

// A value of one key: text, integer, boolean or a float (a single-precision
// value is held widened, exactly).
using SettingValue = std::variant<std::string, int, bool, double>;

// Where the defaults reload takes a key from.
enum class ReloadSource {
    DefaultFile,  // DefaultVexil.ini
    VexilIni,     // Vexil.ini, as at start
    NotRead,      // the key keeps its value
};

struct SettingKey {
    std::string Section;
    std::string Key;  // as written in the file, e.g. "Bond_Color[0]"
    IniType Type = IniType::String;
    SettingValue Default;  // built-in default of the start-up reader
    // The defaults reload's own default where it differs from Default.
    std::optional<SettingValue> ReloadDefault;
    ReloadSource Reload = ReloadSource::DefaultFile;
    // Stores a value where the key goes (a settings member, the zoom, a menu
    // check) and fetches it back (for writers).
    std::function<void(Session&, const SettingValue&)> Set;
    std::function<SettingValue(const Session&)> Get;
    // Values derived right after this key was read (light vectors, sphere
    // subdivisions, ...); run by both readers.
    void (*After)(Session&) = nullptr;
    // A built-in default that depends on the session (a folder under the
    // program folder); when set it takes the place of Default.
    SettingValue (*DefaultIn)(const Session&) = nullptr;
};

// The built-in default of a key in this session.
SettingValue DefaultOf(const SettingKey& key, const Session& s);

// The keys of Vexil.ini in reading order.
const std::vector<SettingKey>& VexilIniKeys();
// The keys of the companion files read at start, each in reading order:
// VdwRadii.ini, NBONEDA.ini, Lissajous.ini, and the FMO control panel places
// of WinPos.ini.
const std::vector<SettingKey>& VdwRadiiIniKeys();
const std::vector<SettingKey>& NBONEDAIniKeys();
const std::vector<SettingKey>& LissajousIniKeys();
const std::vector<SettingKey>& WinPosIniKeys();

// Reads one key as its type, with `def` for a missing key and for text that
// does not parse (a single-precision value outside the float range counts as
// not parsing).
SettingValue ReadSettingValue(const IniFile& ini, const SettingKey& key, const SettingValue& def);
// The shortest general text of a number that reads back as the same value:
// the same single-precision value when `single`, else the same double.
std::string ShortestNumberText(double value, bool single);
// The value as text in the file's encoding ("1"/"0" for booleans, the
// shortest text that gives back the same stored value for numbers).
std::string SettingValueText(const SettingKey& key, const SettingValue& v);
// Reads every key of a table from `ini` into the session.
void ReadKeys(Session& s, const IniFile& ini, const std::vector<SettingKey>& keys);

// The start-up reader: every key of Vexil.ini with its derived values, the
// warning about program folders in the root of a drive, then VdwRadii.ini,
// CurrDir.ini and NBONEDA.ini.
void LoadSettings(Session& s);

// The defaults reload from DefaultVexil.ini ("Load Default Preferences").
void LoadDefaultSettings(Session& s);
// The menu command: the reload, the per-atom ball radii, the radius setter of
// the current display style, a repaint.
void LoadDefaultPreferences1Click(Session& s);

}  // namespace vx
