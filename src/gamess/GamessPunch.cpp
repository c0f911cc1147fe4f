/*
 * Reads the normal modes of vibration from a punch file and the matching IR and Raman intensities
 * from the output file, and stores both in the session's vibration tables. The parsers work on
 * plain lines and fill local results, so a broken section is reported before the tables are
 * touched. Two paths lead here: one after a job, which takes the modes for the model already
 * loaded, and one from the menu, which first builds the structure itself. Modes, atoms and
 * intensities are matched by position alone, so the atom count must agree throughout.
 */
#include "gamess/GamessPunch.h"

#include <cmath>

#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "session/Session.h"

namespace vx {

namespace {

const ResultReaderParams kPunchParams{
    .DialogTitle = "Load new GAMESS Punch File for Normal Mode Vibration",
    .Filter = "Firefly and WinGamess Punch(*.pun, *.dat)|*.pun;*.dat||All (*.*)|*",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = false,
    .FolderFollowsFile = false,
    .HeaderPrefix = "GAMESS Punch: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Punch for Normal Mode",
    .Separator = "-------New GAMESS Punch for Normal Mode of Vibration------",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom.",
};

const ReaderWords kPunchWords{
    "GAMESS Punch: ",
    "-------New GAMESS Punch for Normal Mode of Vibration------",
    "Warning: File does not exist : GAMESS Punch for Normal Mode",
    "Warning: Loaded file does not contain normal mode of vibration data!",
};

// The result viewers other than the normal-mode viewer.
constexpr std::string_view kOtherViewers[] = {"MolecularOrbitalViewer1", "ElDensandElPot1", "IRCDataViewer1",
                                              "CUBEMOViewer1", "ADMPBOMDTrajectoryViewer1"};

// Turns a start column, counted from 1, and a width into the inclusive first and last column:
// start 19 with width 12 reads columns 19 to 30.
std::string FieldAt(std::string_view line, size_t c, size_t w) { return Trim(ColView(line, int(c), int(c + w - 1))); }

// Infinities and NaN are refused like unreadable text, and `v` keeps its old value on failure.
bool Number(std::string_view line, size_t c, size_t w, double& v) {
    const auto x = ParseFloat(FieldAt(line, c, w));
    if (!x || !std::isfinite(*x)) return false;
    v = *x;
    return true;
}

std::string LineName(size_t k) { return "line " + IntToStr(int64_t(k) + 1); }

// The values of the intensity lines: line k holds modes 5k .. 5k + 4.
bool ReadIntensityLines(const std::vector<const std::string*>& lines, size_t modes, std::vector<double>& out,
                        std::string& why, std::string_view kind) {
    // Rounds up to whole lines of five: 3 atoms give 9 modes, which need 2 lines. Lines beyond the
    // needed ones are ignored.
    const size_t need = modes / 5 + (modes % 5 > 0 ? 1 : 0);
    if (lines.size() < need) {
        why = "the output holds " + IntToStr(int64_t(lines.size())) + " " + std::string(kind) + " lines; " +
              IntToStr(int64_t(modes)) + " modes need " + IntToStr(int64_t(need));
        return false;
    }
    out.assign(modes, 0.0);
    for (size_t m = 0; m < modes; ++m) {
        const std::string& line = *lines[m / 5];
        // Mode index 7 is read from the second line, at column 19 + 12 * 2 = 43. The message
        // counts modes from 1 and calls it mode 8.
        if (!Number(line, 19 + 12 * (m % 5), 12, out[m])) {
            why = "the " + std::string(kind) + " value of mode " + IntToStr(int64_t(m) + 1) + " is not a number: " +
                  TrimRight(line);
            return false;
        }
    }
    return true;
}

// The modes become the vibration tables; only the normal-mode viewer among
// the result viewers is offered.
void CommitNormalModes(Session& s, NormalModes&& modes) {
    VibrationTables& v = s.Vib;
    v.ClearModes();
    v.ClearIntensities();  // no value of another molecule's modes stays
    v.VibFrequency = std::move(modes.Frequency);
    v.VibModeDX = std::move(modes.DX);
    v.VibModeDY = std::move(modes.DY);
    v.VibModeDZ = std::move(modes.DZ);
    v.VibModesFromGaussianMopac = false;
    s.Menu.SetEnabled("NormalModeViewer1", true);
    for (auto item : kOtherViewers) s.Menu.SetEnabled(item, false);
    s.Gamess.NormalModesLoaded = false;
}

std::string WithExtension(const std::string& path, std::string_view ext) {
    return std::filesystem::path(path).replace_extension(std::string(ext)).string();
}

}  // namespace

// Finds the first normal-mode section and reads 3n modes of n atoms from fixed positions. The
// caller supplies n, since the section is only checked for being long enough. On failure `out` is
// empty and `why` holds the reason; with n of zero or less a section that is present gives success
// with no modes.
bool ParseNormalModes(const StringList& punch, int n, NormalModes& out, std::string& why) {
    out = {};
    size_t start = std::string::npos;
    for (size_t k = 0; k < punch.size(); ++k)
        if (ContainsText(punch[k], "START OF NORMAL MODES")) {
            start = k;
            break;
        }
    if (start == std::string::npos) {
        why = "the punch file holds no normal modes";
        return false;
    }
    // The section: the line after the start line always, then up to the end line.
    size_t end = start + 2;
    while (end < punch.size() && !ContainsText(punch[end], "END OF NORMAL MODES")) ++end;
    // Starting two lines below the start line can pass the end of the file, so the bound is
    // clamped before it is used for the length check.
    end = std::min(end, punch.size());
    const size_t first = start + 1;
    const size_t N = size_t(std::max(n, 0));
    // The lines to skip before the first mode: one, plus one for each started group of five atoms.
    // With 3 atoms that is 2 lines, then 9 modes of 4 lines each, so the section needs 38 lines.
    const size_t head = 1 + N / 5 + (N % 5 > 0 ? 1 : 0);
    const size_t modes = 3 * N;
    if (N == 0) return true;
    const size_t need = head + modes * (N + 1);
    if (end < first || end - first < need) {
        why = "the normal-mode section holds " + IntToStr(int64_t(end > first ? end - first : 0)) + " lines; " +
              IntToStr(int64_t(modes)) + " modes of " + IntToStr(int64_t(N)) + " atoms need " +
              IntToStr(int64_t(need));
        return false;
    }
    const std::string& firstHeader = punch[first + head];
    // The frequency field starts one column earlier when the ninth character of the first mode's
    // header is not blank. The choice is made once and applied to all modes of the section.
    const size_t freqCol = firstHeader.size() >= 9 && firstHeader[8] != ' ' ? 23 : 24;
    out.Frequency.assign(modes, 0.0);
    out.DX.assign(modes, std::vector<double>(N, 0.0));
    out.DY = out.DX;
    out.DZ = out.DX;
    for (size_t m = 0; m < modes; ++m) {
        // Each mode takes a header line and one line per atom. With 3 atoms, mode index 2 has its
        // header 2 + 2 * 4 = 10 lines after `first`, and its displacements on the three lines
        // below.
        const size_t h = first + head + m * (N + 1);
        if (!Number(punch[h], freqCol, 10, out.Frequency[m])) {
            why = "the frequency of mode " + IntToStr(int64_t(m) + 1) + " (" + LineName(h) + ") is not a number";
            out = {};
            return false;
        }
        for (size_t a = 0; a < N; ++a) {
            const std::string& line = punch[h + 1 + a];
            if (!Number(line, 1, 17, out.DX[m][a]) || !Number(line, 18, 17, out.DY[m][a]) ||
                !Number(line, 35, 17, out.DZ[m][a])) {
                why = "a displacement of mode " + IntToStr(int64_t(m) + 1) + " (" + LineName(h + 1 + a) +
                      ") is not a number";
                out = {};
                return false;
            }
        }
    }
    return true;
}

// IR lines are required, while an output without Raman lines still succeeds and leaves that list
// empty. Raman lines that are present but too few or unreadable fail the whole call. Lines are
// taken in file order, which gives the mode numbers.
bool ParseIntensities(const StringList& output, int n, VibIntensities& out, std::string& why) {
    out = {};
    const size_t modes = 3 * size_t(std::max(n, 0));
    if (modes == 0) return true;
    std::vector<const std::string*> ir, raman;
    for (const auto& line : output) {
        if (ContainsText(line, "IR INTENSITY")) ir.push_back(&line);
        if (ContainsText(line, "RAMAN INTENSITY") || ContainsText(line, "RAMAN ACTIVITY")) raman.push_back(&line);
    }
    if (!ReadIntensityLines(ir, modes, out.IR, why, "IR intensity")) return false;
    if (!raman.empty() && !ReadIntensityLines(raman, modes, out.Raman, why, "Raman")) {
        out = {};
        return false;
    }
    return true;
}

// Appends the raw atom rows of the output's table to `workLines` for the caller to parse. A
// missing or unreadable file adds nothing, which the caller then sees as a structure without
// atoms.
void ExtractAllAtoms(Session& s, const std::string& outputPath, StringList& workLines) {
    if (!FileExists(outputPath)) return;
    s.log.Add("The point group is not C1. Thus the corresponding");
    s.log.Add("output file is also loaded for All Atoms.");
    StringList lines;
    if (!LoadLines(outputPath, lines)) return;
    size_t pg = std::string::npos;
    for (size_t k = 0; k < lines.size(); ++k)
        if (ContainsText(lines[k], "THE POINT GROUP OF THE MOLECULE")) {
            pg = k;
            break;
        }
    // The atom table follows its "COORDINATES (BOHR)" head, which newer
    // outputs print after the moments of inertia; older ones five lines below
    // the point group.
    size_t k = pg == std::string::npos ? 5 : pg + 5;
    // Only the 12 lines below the point group are searched, so a later table in the output is not
    // taken. With the point group at index 40 and the head at 48, rows start at 50; without a head
    // they start at 45.
    if (pg != std::string::npos)
        for (size_t j = pg + 1; j < lines.size() && j <= pg + 12; ++j)
            if (ContainsText(lines[j], "COORDINATES (BOHR)")) {
                k = j + 2;
                break;
            }
    for (; k < lines.size() && !TrimView(lines[k]).empty(); ++k) workLines.push_back(lines[k]);
}

void ParseGamessPunch(Session& s, const std::filesystem::path& jobPunch) {
    const GamessState& g = s.Gamess;
    std::filesystem::path path;
    // An opened punch file takes precedence over the job's own, and it is read even when the run
    // type is not a Hessian.
    if (s.Load.PunchForMO) path = s.Load.CurrentFileName;
    else if (!jobPunch.empty()) path = jobPunch;
    else path = g.UsePCGAMESS ? InFolder(s.Set.GamessBase, "PUNCH")
                              : InFolder(InFolder(s.Set.WinGamessBase, "scr"), "Vexil.dat");
    if (!g.RunTypeHessian && !s.Load.PunchForMO) return;
    StringList punch;
    if (!LoadLines(path, punch)) {
        s.log.Add("Warning: The punch file cannot be read : " + path.string());
        return;
    }
    NormalModes modes;
    std::string why;
    // The modes are sized by the atoms of the current model, so that model must be the one the
    // punch file describes. A failure returns before the commit and leaves the earlier modes in
    // place.
    if (!ParseNormalModes(punch, s.Mol.MaxAtmNum, modes, why)) {
        s.log.Add("Warning: No normal modes were read from " + path.string() + ": " + why + ".");
        return;
    }
    CommitNormalModes(s, std::move(modes));
}

void LoadCorrespondOutFile(Session& s, const std::string& outputPath) {
    std::string path = outputPath;
    if (!FileExists(path))
        path = s.prompt().OpenFileName("Specify the corresponding output file for Hessian calculation",
                                       "Gamess output ( *out/*.log )|*.out;*.OUT;*.log;*.LOG||All (*.*)|*", "");
    // Cleared before the file is tried, so each failure below leaves no intensities instead of
    // those of an earlier load.
    s.Vib.ClearIntensities();
    s.log.Add("The corresponding output file is also loaded");
    s.log.Add("for IR and Raman intensity.");
    StringList lines;
    if (path.empty() || !FileExists(path) || !LoadLines(path, lines)) {
        s.log.Add(path.empty() ? "Warning: No output file was given: the IR and Raman intensities are not available."
                               : "Warning: The output file cannot be read: the IR and Raman intensities are not "
                                 "available : " + path);
        return;
    }
    // The lines are stored before they are parsed, so the frequency check that follows a menu load
    // can read them even when the intensities fail.
    s.Gamess.GamessOutputLines = std::move(lines);
    VibIntensities in;
    std::string why;
    if (!ParseIntensities(s.Gamess.GamessOutputLines, s.Mol.MaxAtmNum, in, why)) {
        s.log.Add("Warning: The IR and Raman intensities are not available: " + why + ".");
        return;
    }
    s.Vib.VibIRIntensity = std::move(in.IR);
    s.Vib.VibRamanActivity = std::move(in.Raman);
}

void LoadNewGAMESSPunchClick(Session& s) {
    if (!ResultDialog(s, kPunchParams)) return;
    if (s.Frames.NormalModeViewerOpen && s.Vib.Form21Close) s.Vib.Form21Close();
    ResultEntry entry;
    if (!OpenResultFile(s, kPunchParams, entry)) return CloseResultReader(s);
    const StringList& punch = entry.Lines;

    // Markers before the normal-mode section: the last $DATA line, the
    // first $END line and the C1 mark.
    size_t data = std::string::npos, end = std::string::npos, modes = std::string::npos;
    bool c1 = false;
    for (size_t k = 0; k < punch.size(); ++k) {
        const std::string& line = punch[k];
        if (ContainsText(line, "START OF NORMAL MODES")) {
            modes = k;
            break;
        }
        if (ContainsText(line, "$DATA")) data = k;
        else if (end == std::string::npos && ContainsText(line, "$END")) end = k;
        if (ContainsText(line, "C1       0")) c1 = true;
    }
    LoadFrame frame(s);
    // The common way out before the model changes: logs the reason, gives up the load frame,
    // restores the old caption and closes the reader. Callers must return right after it.
    auto refuse = [&](const std::string& why) {
        s.log.Add(why);
        frame.Refuse("");
        s.log.Add("The model on the screen was kept.");
        RestoreCaption(s, entry.OldCaptionPath);
        CloseResultReader(s);
    };
    if (modes == std::string::npos || data == std::string::npos)
        return refuse(std::string(kPunchWords.RefusalLine));

    // The atoms: the $DATA group of a C1 molecule, else the output's table.
    StringList work;
    GamessColumns columns = kPunchDataColumns;
    if (c1) {
        const size_t stop = end == std::string::npos ? modes : end;
        // Atom rows are the lines from the third below the group's start that begin in the first
        // column; empty lines and those starting with a blank are passed over.
        for (size_t k = data + 3; k < stop; ++k)
            if (!punch[k].empty() && punch[k][0] != ' ') work.push_back(punch[k]);
    } else {
        ExtractAllAtoms(s, WithExtension(s.Load.CurrentFileName, ".out"), work);
        columns = kGamessBohrColumns;
    }
    ImportResult result;
    ImportedStructure& st = result.Structure;
    st.BondsByDistance = true;
    size_t bad = 0;
    std::string why;
    if (!AppendGamessAtoms(work, columns, st, bad, why)) {
        const std::string msg =
            "Warning: Atom #" + IntToStr(int64_t(bad) + 1) + " cannot be read (" + why + "): " + TrimRight(work[bad]);
        s.prompt().Message(msg);
        return refuse(msg);
    }
    const std::string outputPath = WithExtension(s.Load.CurrentFileName, ".out");
    if (st.Element.empty()) {
        refuse(std::string(kPunchParams.NoAtomMessage));
        LoadCorrespondOutFile(s, outputPath);
        return;
    }
    // The modes are read before the model changes: a broken section keeps it.
    NormalModes parsed;
    // The count comes from the structure just parsed, because the session still holds the old
    // model at this point.
    if (!ParseNormalModes(punch, int(st.Element.size()), parsed, why)) {
        const std::string msg = "Warning: The normal modes cannot be read: " + why + ".";
        s.prompt().Message(msg);
        return refuse(msg);
    }
    if (s.Menu.Checked("AutoCentering")) {
        s.Menu.SetChecked("AutoCentering", false);
        s.log.Add("*** Auto Centering : OFF ***");
    }
    // The structure is moved away here, so `st` must not be read afterwards. The modes are held
    // separately and are stored only once the import has succeeded.
    if (!CommitImport(s, frame, kPunchWords, std::move(result))) {
        RestoreCaption(s, entry.OldCaptionPath);
        return CloseResultReader(s);
    }
    UnbindSave(s);
    s.Load.PunchForMO = true;
    // The order matters: storing the modes clears the intensities, so the output must be loaded
    // after it, and the frequency check reads the output lines which that load stores.
    CommitNormalModes(s, std::move(parsed));
    LoadCorrespondOutFile(s, outputPath);
    CheckImgFreq(s);
    s.FormPaint();
    CloseResultReader(s);
}

}  // namespace vx
