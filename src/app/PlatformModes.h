#pragma once
// The platform modes and the small information windows' logic: the
// "Linux-WINE Mode" switch, "Reset Current Directory of PDB", the shared
// place of the two periodic tables and the SSH / SFTP connection properties.
#include <string>

namespace vx {

struct Session;

// The worksheet text colours (0x00BBGGRR) of the modes.
inline constexpr unsigned kMaroon = 0x000080, kTeal = 0x808000, kNavy = 0x800000;

// TMainForm.LinuxMode1Click, after the item toggled its check: the mode, the
// worksheet colour and one worksheet line.
void LinuxMode1Click(Session& s);
// TMainForm.ResetCurrentDirectoryofPDB1Click: the PDB dialog folder back to
// the program folder's "PDB", said in two worksheet lines.
void ResetCurrentDirectoryofPDB1Click(Session& s);

// An information window that a menu item opens once at a time: the item is
// disabled while it is open and enabled again when it closes.
void OpenInformationWindow(Session& s, const char* item);
void CloseInformationWindow(Session& s, const char* item);
// The periodic tables ("ShowPeriodicTable1", "ShowPeriodicTable2") open at
// the last place of either and keep their place when closed; `LeftByUser` marks
// the place where the user left one, none before a table has closed.
struct WindowPlace {
    int Top = 0, Left = 0;
    bool LeftByUser = false;
};
WindowPlace OpenPeriodicTable(Session& s, const char* item);
void ClosePeriodicTable(Session& s, const char* item, WindowPlace closedAt);

// "SSH / SFTP Connection Properties" (TForm42).
class SshForm {
public:
    explicit SshForm(Session& s);
    void Open();          // TMainForm.SSHSFTPConnection1Click: the boxes from memory
    void Button2Click();  // "Browse" for the private key file
    // "Apply and Save": the boxes into memory; only the label colour is written.
    bool Button3Click();
    void Close() { Closed = true; }

    std::string SshServer, SshPort, SshUser, SshBatchScript, SshKeyFile;
    bool SshV1 = false, SshV2 = false, SftpV2 = false, SftpV3 = false, SftpV4 = false;
    bool Closed = false;

private:
    Session& s_;
};

}  // namespace vx
