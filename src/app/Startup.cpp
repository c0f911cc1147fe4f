/*
 * Fills the session from the ini files at start, then sets menu captions and checks from the
 * values read; on close it writes the CurrDir.ini entries and the Linux mode back. LoadSettings
 * has to run before the menu steps, which take their state from s.Set.
 */
#include "app/Startup.h"

#include "app/ElementSettings.h"
#include "session/Session.h"
#include "app/SettingsReader.h"
#include "common/IniFile.h"

namespace vx {

void ReadStartupSettings(Session& s) {
    if (!s.Ini("Vexil.ini").FileExists())
        s.prompt().Message("Vexil.ini does not exist. Thus, internal default settings are applied.");
    LoadSettings(s);
    ReadAtomProp(s);
    ReadTQC(s);

    Settings& t = s.Set;
    // The drive-letter option (UseVexilDriveLetter) has no drives to swap here:
    // the program folders stay as read.
    t.DotRadius = t.Dot_Ball;
    s.Menu.SetChecked("AutoZoom1", t.AutoZoom);
    s.Menu.SetChecked("ShowOnlySymmetryUniqueforGAMESS1", t.onlySymUnique);

    // Places of the FMO control panels, and the Lissajous motion parameters.
    ReadKeys(s, s.Ini("WinPos.ini"), WinPosIniKeys());
    s.Menu.SetCaption("FMOInput1", "FMO " + t.FMOVersion + " (Gamess) Control Panel");
    // Any text other than 4.1, 5.3 or 5.4 falls through to the 5.5 item: "5.2" checks UseFMO55GUI1
    // while the caption still shows 5.2.
    const char* version = t.FMOVersion == "4.1"   ? "UseFMO41GUI1"
                          : t.FMOVersion == "5.3" ? "UseFMO53GUI1"
                          : t.FMOVersion == "5.4" ? "UseFMO54GUI1"
                                                  : "UseFMO55GUI1";
    for (const char* item : {"UseFMO41GUI1", "UseFMO53GUI1", "UseFMO54GUI1", "UseFMO55GUI1"})
        s.Menu.SetChecked(item, std::string_view(item) == version);
    ReadKeys(s, s.Ini("Lissajous.ini"), LissajousIniKeys());

    // WineskinApp wins over Linux: with both set, the item ends unchecked and disabled, and
    // t.Linux keeps its value.
    if (t.WineskinApp) {
        s.Menu.SetChecked("LinuxMode1", false);
        s.Menu.SetEnabled("LinuxMode1", false);
    } else if (t.Linux) {
        s.Menu.SetChecked("LinuxMode1", true);
    }
}

void SaveSettingsOnClose(Session& s) {
    const Settings& t = s.Set;
    IniFile& dirs = s.Ini("CurrDir.ini");
    bool ok = dirs.WriteString("CurrDir", "PDB", t.PDB);
    // The write stands left of && so that it still runs after an earlier failure; several failures
    // give one log line.
    ok = dirs.WriteString("CurrDir", "Gamess", t.Gamess) && ok;
    ok = dirs.WriteString("CurrDir", "Gaussian", t.Gaussian) && ok;
    ok = dirs.WriteString("CurrDir", "GaussianScr", t.GaussianScr) && ok;
    ok = dirs.WriteString("CurrDir", "NBOPAA", t.NBOPAA) && ok;
    ok = dirs.WriteString("CurrDir", "NEDAPAA", t.NEDAPAA) && ok;
    if (!ok) s.log.Add("Cannot write " + dirs.FileName().string());
    // Under WineskinApp the stored Linux key is left untouched.
    if (!t.WineskinApp) {
        IniFile& vexil = s.Ini("Vexil.ini");
        if (!vexil.WriteBool("AppControl", "Linux", t.Linux)) s.log.Add("Cannot write " + vexil.FileName().string());
    }
}

}  // namespace vx
