/*
 * Runs the window that sets where the outside programs are, and checks that their files exist. The
 * settings hold a program as a folder and a file name; Open joins them into the box texts, and
 * Button1Click splits the edited texts again. The file checks must come after that split, because
 * they read program paths from the settings and not from the boxes. They also switch menu items
 * and store the reason an item is grey. Saving follows the checks and happens even when something
 * is missing, but then the window stays open.
 */
#include "app/ExternalPrograms.h"

#include <filesystem>

#include "app/SettingsWriter.h"
#include "prep/BuilderJobs.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "inputs/MopacJob.h"
#include "io/LoaderCommon.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kWarningHead = "************************ WARNING ************************\r\n";
constexpr const char* kProgramFilesNote =
    "There is an external program installed in C:\\Program Files.\r\n\r\nIf your operating system is Windows "
    "Vista or 7,\r\nplease install it to the folder other than C:\\Program Files\r\nor otherwise disable User "
    "Account Control (UAC).";
constexpr const char* kExeFilter = "Exe files ( *.exe )|*.exe";
constexpr const char* kAllFilter = "All files ( *.* )|*";

// The platform's folder of a Windows path: up to the last "\" or ":", without
// the "\" unless it follows the drive ("C:\x" gives "C:\").
std::string WindowsDir(std::string_view p) {
    const size_t i = p.find_last_of("\\:");
    if (i == std::string_view::npos) return {};
    // In "C:\ff71g\firefly.exe" the last separator is at 8 and follows 'g', so end becomes 8 and
    // the result is "C:\ff71g". In "C:\x" it is at 2 after the colon, so end stays 3 and the root
    // keeps its "\". "C:x" gives "C:".
    size_t end = i + 1;
    if (i > 0 && p[i] == '\\' && p[i - 1] != '\\' && p[i - 1] != ':') end = i;
    return std::string(p.substr(0, end));
}

std::string WindowsName(std::string_view p) {
    // A path that ends in a separator gives an empty name; one without a separator is returned
    // whole.
    const size_t i = p.find_last_of("\\:");
    return std::string(i == std::string_view::npos ? p : p.substr(i + 1));
}

bool IsFolder(const std::string& p) {
    // The error_code overload does not throw for a path that cannot be examined; such a path
    // simply counts as no folder.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

// A folder string too short to be anything but the root of a drive.
bool IsRoot(const std::string& folder) { return folder.size() < 4; }

// The six executable boxes lose a pair of enclosing quote marks.
std::string Unquoted(const std::string& t) {
    // A lone quote mark is both front and back, so sizes up to 2 are handled apart; otherwise
    // size() - 2 would wrap round for size 1. Only one pair is removed.
    if (!t.empty() && t.front() == '"' && t.back() == '"') return t.size() <= 2 ? std::string() : t.substr(1, t.size() - 2);
    return t;
}

// Button and Box are the numbers in the control names, and they do not run in step: button 4 fills
// box 2. Browse finds a row by its Button value, so the order of the rows is free.
struct BrowseRow {
    int Button, Box;
    const char* Title;
    bool AllFilesInWineModes;  // "All files" first in the Linux-Wine and Mac modes
    const char* Filter;        // the filter otherwise
};

constexpr BrowseRow kBrowse[] = {
    {3, 1, "Specify Tinker executable", false, kExeFilter},
    {6, 4, "Specify Tinker force field parameter", false, "Tinker force field ( *.prm )|*.prm"},
    {5, 3, "Specify MSMS executable", false, kExeFilter},
    {4, 2, "Specify Firefly executable", true, kExeFilter},
    {7, 5, "Specify GAMESS (US) executable", true, kExeFilter},
    {8, 6, "Specify Gaussian executable", true, kExeFilter},
    {9, 7, "Specify MOPAC2012 executable", false, kExeFilter},
};

}  // namespace

// A path with "/" is turned into a Windows path on a made-up drive, cut there and turned back.
// "/opt/gamess/rungms" becomes "c:\opt\gamess\rungms", is cut to "c:\opt\gamess", loses its first
// two characters and ends as "/opt/gamess". For "/rungms" the cut leaves "c:\", so the result is
// "/".
std::string My_ExtractFileDir(std::string_view path) {
    if (path.find('/') == std::string_view::npos) return WindowsDir(path);
    const std::string dir = WindowsDir("c:" + ReplaceAll(path, "/", "\\"));
    return ReplaceAll(dir.size() > 2 ? std::string_view(dir).substr(2) : std::string_view(), "\\", "/");
}

// Takes the same detour as My_ExtractFileDir, so both cut a path at the same separator.
std::string My_ExtractFileName(std::string_view path) {
    if (path.find('/') == std::string_view::npos) return WindowsName(path);
    return WindowsName("c:" + ReplaceAll(path, "/", "\\"));
}

ExternalProgramsForm::ExternalProgramsForm(Session& s) : s_(s) {}

void ExternalProgramsForm::Open() {
    const Settings& t = s_.Set;
    // Everything is enabled first; the scratch box 8 and the DFTB boxes 9 to 12 are then set by
    // mode and version below.
    EditEnabled.fill(true);
    Edit(1) = InFolder(t.TinkerBase, t.TinkerExeName);
    Edit(2) = InFolder(t.GamessBase, t.GamessExeName);
    Edit(3) = InFolder(t.MsmsBase, t.MsmsExeName);
    Edit(4) = InFolder(t.TinkerPrm, t.TinkerPrmName);
    Edit(5) = InFolder(t.WinGamessBase, t.WinGamessExeName);
    Edit(6) = InFolder(t.GaussianBase, t.GaussianExeName);
    Edit(7) = InFolder(t.MOPACBase, t.MOPACExeName);
    RadioGroup1 = t.usePCGAMESS ? 0 : 1;
    CheckBox2Click(t.onlySymUnique);
    Edit(8) = t.USERSCR;
    EditEnabled[8] = t.WineskinApp || t.Linux;

    // 5.3 is matched as text, but 5.4 or later as a number. "4.1" meets neither test, so the DFTB
    // controls and Label15 are both grey; a version that does not parse also leaves Label15 grey.
    const std::optional<double> version = ParseFloat(t.FMOVersion);
    const bool v53 = t.FMOVersion == "5.3";
    const bool later = version && *version >= 5.4;
    for (int n = 9; n <= 12; ++n) EditEnabled[size_t(n)] = v53;
    DftbBrowseEnabled.fill(v53);
    DftbLabelEnabled = v53;
    Label15Enabled = later;
    // For other versions the four boxes keep the text they had, which is empty in a new form.
    if (v53) {
        Edit(9) = t.DFTBpath1;
        Edit(10) = t.DFTBpath2;
        Edit(11) = t.DFTBpath3;
        Edit(12) = t.DFTBpath4;
    }
    // Stays disabled while the window is open, so the menu cannot open a second one; FormClose
    // enables it again.
    s_.Menu.SetEnabled("LocationofExternalPrograms1", false);
}

void ExternalProgramsForm::Browse(int button) {
    Settings& t = s_.Set;
    if (button >= 10 && button <= 13) {
        const bool linux = t.Linux;
        const std::string chosen = s_.prompt().SelectFolder("Select Folder", linux ? "/" : "C:\\");
        if (chosen.empty()) return;
        // Wine shows the Linux root as drive Z:, so "Z:\opt\dftb" becomes "/opt/dftb". The drive
        // goes first, then the separators are turned.
        SelectFolder = linux ? ReplaceAll(ReplaceAll(chosen, "Z:", ""), "\\", "/") : chosen;
        Edit(button - 1) = SelectFolder;
        // Button 10 belongs to box 9 and to the first path, hence the offsets 1 and 10. Unlike the
        // executables, a DFTB folder goes into the settings at once, without waiting for
        // Button1Click.
        std::string* paths[] = {&t.DFTBpath1, &t.DFTBpath2, &t.DFTBpath3, &t.DFTBpath4};
        *paths[button - 10] = SelectFolder;
        return;
    }
    for (const BrowseRow& r : kBrowse) {
        if (r.Button != button) continue;
        // The next file-open command of the main window starts in its own
        // sample folder again.
        s_.Load.DialogFolderReset = true;
        // Linux programs have no ".exe": every list also offers all files.
        const bool all = r.AllFilesInWineModes && (t.Linux || t.WineskinApp);
        // "||" parts one filter from the next. In the Wine modes a row marked for it offers the
        // all-files filter alone.
        const std::string filter = all ? std::string(kAllFilter) : std::string(r.Filter) + "||" + kAllFilter;
        const std::string chosen = s_.prompt().OpenFileName(r.Title, filter, "");
        // A cancelled dialog gives an empty string and leaves the box as it was. A chosen path
        // reaches the settings only through Button1Click.
        if (!chosen.empty()) Edit(r.Box) = chosen;
        return;
    }
}

// The box has no state of its own: the menu item's check mark holds it, CheckBox2 reads it, and
// Button1Click copies it to onlySymUnique.
void ExternalProgramsForm::CheckBox2Click(bool checked) {
    s_.Menu.SetChecked("ShowOnlySymmetryUniqueforGAMESS1", checked);
}

bool ExternalProgramsForm::CheckBox2() const { return s_.Menu.Checked("ShowOnlySymmetryUniqueforGAMESS1"); }

// Call it only after the new paths are in the settings. Missing files add to the returned text,
// and a non-empty result keeps the window open in Button1Click.
std::string CheckExternalProgramFiles(Session& s, const std::array<std::string, 4>& dftbFolders) {
    Settings& t = s.Set;
    std::string w;
    auto line = [&w](std::string_view text) {
        w += text;
        w += "\r\n";
    };

    t.TinkerDriveLine = DriveText(InFolder(t.TinkerBase, t.TinkerExeName));
    const bool tinkerExe = FileExists(InFolder(t.TinkerBase, t.TinkerExeName));
    const bool tinkerPrm = FileExists(InFolder(t.TinkerPrm, t.TinkerPrmName));
    if (!tinkerExe || !tinkerPrm) {
        if (!tinkerExe) line("Tinker executable does not exist in the specified absolute path.");
        if (!tinkerPrm) line("Tinker parameter does not exist in the specified absolute path.");
        // The root lines test only the length of the folder text, below 4 characters, so "C:\" and
        // "/" both count. They are reached only when a TINKER file is missing.
        if (IsRoot(t.TinkerBase)) line("### Tinker executable should not be installed in the root folder. ###");
        if (IsRoot(t.TinkerPrm)) line("### Tinker parameter should not be installed in the root folder. ###");
    }

    // TINKER-MM3 needs an optimizer and the MM3 parameters.
    const std::string mm3Missing = TinkerMM3Missing(t);
    // An empty reason means that the item can run, so the tip and the enabled state come from the
    // same text and cannot disagree.
    const bool mm3 = mm3Missing.empty();
    s.Menu.SetWhy("Tinker1", mm3Missing);
    s.Menu.SetEnabled("Tinker1", mm3);
    if (!mm3) {
        // These lines go to the worksheet log and not into w, so a lack of MM3 alone neither
        // raises the warning message nor keeps the window open.
        s.log.Add("MM3 calculation requires optimize.exe or minimize.exe");
        s.log.Add("and mm3.prm as force field parameter.");
    }

    t.GamessDriveLine = DriveText(InFolder(t.GamessBase, t.GamessExeName));
    if (!FileExists(InFolder(t.GamessBase, t.GamessExeName))) {
        line("PC GAMESS executable does not exist in the specified absolute path.");
        if (IsRoot(t.GamessBase)) line("### PC GAMESS executable should not be installed in the root folder. ###");
    }

    t.WinGamessDriveLine = DriveText(InFolder(t.WinGamessBase, t.WinGamessExeName));
    if (!FileExists(InFolder(t.WinGamessBase, t.WinGamessExeName))) {
        line("WinGamess executable does not exist in the specified absolute path.");
        if (IsRoot(t.WinGamessBase)) line("### WinGamess executable should not be installed in the root folder. ###");
    }

    // USERSCR is looked up by way of the GAMESS (US) folder, and only in the two modes that enable
    // its box.
    if ((t.WineskinApp || t.Linux) && !IsFolder(InFolder(t.WinGamessBase, t.USERSCR)))
        line("$USERSCR for Gamess does not exist in the specified absolute path.");

    t.MopacDriveLine = DriveText(InFolder(t.MOPACBase, t.MOPACExeName));
    const bool mopac = FileExists(InFolder(t.MOPACBase, t.MOPACExeName));
    // The RM1 file matters only where MOPAC exists outside Linux mode and its name contains "RM1".
    // The other branch also takes a MOPAC found in Linux mode, for which only the root line can
    // appear.
    if (mopac && !t.Linux) {
        if (!FileExists(InFolder(t.MOPACBase, "RM1.rm1")) && ContainsText(t.MOPACExeName, "RM1")) {
            line("RM1 parameter file, RM1.rm1 does not exist in the MOPAC6_RM1 base folder");
            line("      ");
            line("If you want to use MOPAC6_RM1, download RM1.rm1 from");
            line("the download page of the RM1 parameters for MOPAC6");
            line("and copy it to the same folder where MOPAC6_RM1.exe is.");
        }
    } else {
        if (!mopac) line("MOPAC executable does not exist in the specified absolute path.");
        if (IsRoot(t.MOPACBase)) line("### MOPAC executable should not be installed in the root folder. ###");
    }

    t.MsmsDriveLine = DriveText(InFolder(t.MsmsBase, t.MsmsExeName));
    const std::string msmsMissing = MsmsMissing(t);
    const bool msms = msmsMissing.empty();
    s.Menu.SetWhy("Msms1", msmsMissing);
    s.Menu.SetEnabled("Msms1", msms);
    if (!msms) {
        line("MSMS executable does not exist in the specified absolute path.");
        if (IsRoot(t.MsmsBase)) line("### Msms executable should not be installed in the root folder. ###");
    }

    if (!FileExists(InFolder(t.GaussianBase, t.GaussianExeName)))
        line("Gaussian executable does not exist in the specified absolute path.");

    // One existing folder among the four is enough to suppress the warning, which is given for FMO
    // 5.3 only. It needs no line end because it is the last text added.
    bool anyDftb = false;
    for (const std::string& f : dftbFolders) anyDftb = anyDftb || IsFolder(f);
    if (!anyDftb && t.FMOVersion == "5.3") w += "No DFTB parameter exists in the specified absolute path.";
    return w;
}

// Reads TinkerBase and TinkerPrm from the settings, so Button1Click calls it after the split. Each
// item needs both its builder program and the shared parameter file.
void UpdateBuilderItems(Session& s) {
    const Settings& t = s.Set;
    const std::string prm = InFolder(t.TinkerPrm, t.TinkerPrmName);
    const bool prmThere = FileExists(prm);
    const struct {
        const char* item;
        const char* caption;
        BuilderKind kind;
        const char* program;
    } builders[] = {{"PeptideSequencer1", "The Polypeptide Builder", BuilderKind::Peptide, "protein"},
                    {"NucleotideSequencer1", "The Polynucleotide Builder", BuilderKind::Nucleic, "nucleic"}};
    for (const auto& b : builders) {
        const bool ok = prmThere && !BuilderProgram(t.TinkerBase, b.kind, BuilderJob::Build).empty();
        // An enabled item gets an empty reason, which clears a tip left from an earlier check.
        s.Menu.SetWhy(b.item, ok ? std::string()
                                 : std::string(b.caption) + " needs TINKER's " + b.program + " in \"" + t.TinkerBase +
                                       "\" and the parameter file \"" + prm + "\". " + kSetInExternalPrograms);
        s.Menu.SetEnabled(b.item, ok);
    }
}

std::vector<std::string> MissingProgramsLines(const Session& s) {
    const Settings& t = s.Set;
    const struct {
        bool there;
        const char* name;
    } programs[] = {
        {FileExists(InFolder(t.TinkerBase, t.TinkerExeName)), "TINKER"},
        {FileExists(InFolder(t.MsmsBase, t.MsmsExeName)), "MSMS"},
        {FileExists(InFolder(t.GamessBase, t.GamessExeName)), "Firefly"},
        {FileExists(InFolder(t.WinGamessBase, t.WinGamessExeName)), "GAMESS (US)"},
        {FileExists(InFolder(t.GaussianBase, t.GaussianExeName)), "Gaussian"},
        {!MopacExecutable(t).empty(), "MOPAC"},
    };
    std::vector<std::string> names;
    for (const auto& p : programs)
        if (!p.there) names.emplace_back(p.name);
    if (names.empty()) return {};
    // The worksheet opens about 45 characters wide and does not wrap: the
    // names go on as many lines as they need, where to set them on its own.
    constexpr size_t kOpeningWidth = 45;
    std::vector<std::string> lines{"Outside programs not found:"};
    // A name moves to a new line when the line, a space and the name with its mark would pass 45
    // characters. With all six missing, the heading has 27; "TINKER," makes 35 and "MSMS," 41, but
    // "Firefly," would make 50 and so starts the next line. The other three fit behind it, for 38
    // characters. A name is not split.
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string piece = names[k] + (k + 1 < names.size() ? "," : ".");
        if (lines.back().size() + 1 + piece.size() > kOpeningWidth) lines.push_back(piece);
        else lines.back() += " " + piece;
    }
    lines.push_back("Set them in Preferences > External Programs.");
    return lines;
}

void ExternalProgramsForm::Button1Click() {
    Settings& t = s_.Set;
    t.AppDrive = DriveText(s_.AppFolder.string());
    // Box 4, the parameter file, is left out, so quote marks typed there stay.
    for (int n : {1, 2, 3, 5, 6, 7}) Edit(n) = Unquoted(Edit(n));

    auto split = [](const std::string& path, std::string& folder, std::string& name) {
        folder = My_ExtractFileDir(path);
        name = My_ExtractFileName(path);
    };
    split(Edit(1), t.TinkerBase, t.TinkerExeName);
    split(Edit(4), t.TinkerPrm, t.TinkerPrmName);
    split(Edit(2), t.GamessBase, t.GamessExeName);
    // Depends on the name split off just before: a Firefly file name containing ".exe" turns
    // UseWineBash on, any other turns it off.
    s_.Gamess.UseWineBash = ContainsText(t.GamessExeName, ".exe");
    split(Edit(3), t.MsmsBase, t.MsmsExeName);
    split(Edit(5), t.WinGamessBase, t.WinGamessExeName);
    split(Edit(6), t.GaussianBase, t.GaussianExeName);
    split(Edit(7), t.MOPACBase, t.MOPACExeName);

    // The note does not name the program, so the loop stops at the first folder that matches and
    // shows it once.
    for (const std::string* folder : {&t.GamessBase, &t.TinkerBase, &t.WinGamessBase, &t.MsmsBase, &t.MOPACBase})
        if (ContainsText(*folder, "Program Files")) {
            s_.prompt().Message(kProgramFilesNote);
            break;
        }

    // In other modes the box is disabled and the stored scratch folder is kept. This has to
    // precede the check below, which reads USERSCR.
    if (t.WineskinApp || t.Linux) t.USERSCR = Edit(8);
    const std::array<std::string, 4> dftb{Edit(9), Edit(10), Edit(11), Edit(12)};
    const std::string warning = CheckExternalProgramFiles(s_, dftb);
    if (!warning.empty()) s_.prompt().Message(kWarningHead + warning);

    UpdateBuilderItems(s_);
    t.usePCGAMESS = RadioGroup1 == 0;
    t.onlySymUnique = CheckBox2();

    // All settings have been assigned by now, so the file gets the new values. The DFTB folders
    // are passed for FMO 5.3 only; otherwise the null pointer tells the writer that there are
    // none.
    SaveExternalProgramSettings(s_, t.FMOVersion == "5.3" ? &dftb : nullptr);
    if (warning.empty()) FormClose();
}

// Leaves without copying any box into the settings.
void ExternalProgramsForm::Button2Click() { FormClose(); }

void ExternalProgramsForm::FormClose() {
    // A second call does nothing, so it cannot enable the menu item again while a newer window has
    // it disabled. Open does not clear Closed, so one form object serves one opening.
    if (Closed) return;
    s_.Menu.SetEnabled("LocationofExternalPrograms1", true);
    Closed = true;
}

}  // namespace vx
