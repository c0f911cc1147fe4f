/*
 * Applies platform and window choices to the session's settings and reports mode and folder
 * changes in the worksheet. The information windows share one pair of functions that disables and
 * enables their menu item, and the periodic tables add a remembered position to it. The SSH form
 * works on its own copies: Open fills them, and Button3Click is what moves them back to the
 * settings.
 */
#include "app/PlatformModes.h"

#include "app/SettingsWriter.h"
#include "session/Session.h"

namespace vx {

void LinuxMode1Click(Session& s) {
    Settings& t = s.Set;
    t.Linux = s.Menu.Checked("LinuxMode1");
    t.WorksheetTextColor = t.Linux ? kMaroon : kTeal;
    s.log.Add(t.Linux ? "*** Linux-WINE mode ***" : "*** Windows mode ***");
}

void ResetCurrentDirectoryofPDB1Click(Session& s) {
    s.Set.PDB = (s.AppFolder / "PDB").string();
    s.log.Add("*** Reset current directory of PDB to \r\n" + s.Set.PDB);
}

void OpenInformationWindow(Session& s, const char* item) { s.Menu.SetEnabled(item, false); }
void CloseInformationWindow(Session& s, const char* item) { s.Menu.SetEnabled(item, true); }

WindowPlace OpenPeriodicTable(Session& s, const char* item) {
    OpenInformationWindow(s, item);
    // Before a table has closed the place is the corner, a place never set.
    const bool left = s.Set.PeriodicTableTop != 0 || s.Set.PeriodicTableLeft != 0;
    // One non-zero coordinate is enough: top 0 with left 300 counts as a place the user left,
    // while 0, 0 does not.
    return {s.Set.PeriodicTableTop, s.Set.PeriodicTableLeft, left};
}

// Both tables write the same two settings, so whichever closes last decides where the next one
// opens.
void ClosePeriodicTable(Session& s, const char* item, WindowPlace closedAt) {
    CloseInformationWindow(s, item);
    s.Set.PeriodicTableTop = closedAt.Top;
    s.Set.PeriodicTableLeft = closedAt.Left;
}

SshForm::SshForm(Session& s) : s_(s) {}

void SshForm::Open() {
    const SshSettings& m = s_.Set.Ssh;
    SshServer = m.SshServer;
    SshPort = m.SshPort;
    SshUser = m.SshUser;
    SshBatchScript = m.SshBatchScript;
    SshKeyFile = m.SshKeyFile;
    SshV1 = m.SshUseV1;
    SshV2 = m.SshUseV2;
    SftpV2 = m.SftpUseV2;
    SftpV3 = m.SftpUseV3;
    SftpV4 = m.SftpUseV4;
}

void SshForm::Button2Click() {
    const std::string f = s_.prompt().OpenFileName("Specify Private Key File for SSH Authentication",
                                                   "All files ( *.* )|*", "");
    // An empty name means no file was chosen, and the key file already in the box is kept.
    if (!f.empty()) SshKeyFile = f;
}

bool SshForm::Button3Click() {
    SshSettings& m = s_.Set.Ssh;
    m.SshServer = SshServer;
    m.SshPort = SshPort;
    m.SshUser = SshUser;
    m.SshBatchScript = SshBatchScript;
    m.SshKeyFile = SshKeyFile;
    m.SshUseV1 = SshV1;
    m.SshUseV2 = SshV2;
    m.SftpUseV2 = SftpV2;
    m.SftpUseV3 = SftpV3;
    m.SftpUseV4 = SftpV4;
    return SaveLabelColor(s_);
}

}  // namespace vx
