#pragma once
// "Location of External Programs" (TForm9): where TINKER and its parameter
// file, MSMS, Firefly, GAMESS (US), Gaussian and MOPAC live, the GAMESS
// scratch folder, the DFTB parameter folders of FMO 5.3, the default GAMESS
// flavour and the symmetry-unique display. "Apply and Save to Vexil.ini"
// splits each path into folder and name, checks the files, switches the menu
// items that need them, writes Vexil.ini and warns about everything missing
// in one message.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Session;

// TForm9.My_ExtractFileDir / My_ExtractFileName: the folder and the file name
// of a path in Linux ("/opt/gamess/rungms": "/opt/gamess", "rungms") or
// Windows form ("C:\\ff71g\\firefly.exe": "C:\\ff71g", "firefly.exe").
std::string My_ExtractFileDir(std::string_view path);
std::string My_ExtractFileName(std::string_view path);

class ExternalProgramsForm {
public:
    explicit ExternalProgramsForm(Session& s);

    // TMainForm.LocationofExternalPrograms1Click: the boxes from the
    // settings, the DFTB boxes by FMOVersion, the item disabled.
    void Open();
    // A "Browse" of the executables and the parameter file (Button3 TINKER,
    // Button6 parameter, Button5 MSMS, Button4 Firefly, Button7 GAMESS (US),
    // Button8 Gaussian, Button9 MOPAC) and of the DFTB folders (Button10 to
    // Button13).
    void Browse(int button);
    // "Show only symmetry unique atoms": the menu item follows at once, and
    // the item's own command shows in the box while the window is open.
    void CheckBox2Click(bool checked);
    bool CheckBox2() const;
    // "Apply and Save to Vexil.ini". The window closes itself when nothing
    // was missing.
    void Button1Click();
    void Button2Click();  // "Close"
    void FormClose();

    // Edit1 .. Edit12 (index 0 unused).
    std::string& Edit(int n) { return Edits[size_t(n)]; }
    std::array<std::string, 13> Edits;
    std::array<bool, 13> EditEnabled{};
    int RadioGroup1 = 0;                    // 0 "Firefly", 1 "Gamess"
    std::array<bool, 4> DftbBrowseEnabled{};  // Button10 .. Button13
    // What a grey box or button waits for: the scratch folder (Edit8) the
    // Linux-WINE or Wineskin mode, the DFTB paths (Edit9 .. Edit12) FMO 5.3.
    static constexpr const char* ScratchWhy =
        "Waits for the Linux-WINE or Wineskin (Mac) mode, whose Windows programs need a scratch folder.";
    static constexpr const char* DftbWhy =
        "Waits for FMO 5.3 (FMO > Select FMO Version): later versions need no paths to DFTB parameter sets.";
    bool DftbLabelEnabled = false;          // "Absolute Paths to DFTB Parameter Sets for FMO 5.3"
    bool Label15Enabled = false;            // "Absolute Paths are no longer required for FMO 5.4 or later. "
    std::string SelectFolder;               // the folder last chosen for a DFTB box
    bool Closed = false;

private:
    Session& s_;
};

// The Polypeptide and Polynucleotide Builder items: enabled when TINKER's
// builder program is in TinkerBase and the parameter file in TinkerPrm;
// otherwise grey, their tip naming what is missing.
void UpdateBuilderItems(Session& s);

// The worksheet lines of the start that name the outside programs not found
// (by name only: their paths are shown in Preferences > External Programs)
// and where to set them, each short enough to show whole in the worksheet's
// opening width; none when all are there.
std::vector<std::string> MissingProgramsLines(const Session& s);

// The warning text of Apply without the heading (one line per "\r\n"); empty
// when everything is present. Fills the drive lines on the way. Exposed for
// the window's logic only.
std::string CheckExternalProgramFiles(Session& s, const std::array<std::string, 4>& dftbFolders);

}  // namespace vx
