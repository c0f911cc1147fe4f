/*
 * Carries a file from the dialog to the model for readers that supply only the parsing. A table
 * row picks the folder, the log texts and the menu items to switch off. The entry step saves the
 * old caption path before setting the new caption, and that saved path serves to put the caption
 * back when a load fails. Parsed atoms go to the commit, which works out the bonds itself and
 * passes the structure to the shared result code. Settings, caption and log change before parsing
 * starts, while the model waits for the commit.
 */
#include "results/readers/OutputFrame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/FileText.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/StructureImport.h"
#include "model/BondRule.h"
#include "model/CellGrid.h"
#include "session/Session.h"

namespace vx {

namespace {

// Larger files are refused before anything is read.
constexpr uintmax_t kMaxOutputFileBytes = uintmax_t(1) << 31;

// Each filter entry is a label, a bar and its patterns split by semicolons; a double bar starts
// the next entry.
constexpr std::string_view kFchkFilter = "Gaussian formatted check ( *.fch )|*.fch;*.fchk||All files ( *.* )|*.*";
constexpr std::string_view kCubeFilter = "Gaussian cube ( *.cube )|*.cube||All files ( *.* )|*.*";
constexpr std::string_view kGaussianOutputFilter =
    "Gaussian output ( *.out/*.log )|*.out;*.log||All files ( *.* )|*.*";
constexpr std::string_view kGamessOutputFilter = "Gamess output ( *out/*.log )|*.out;*.log||All files ( *.* )|*.*";
constexpr std::string_view kMopacFilter = "MOPAC output ( *.out )|*.out||All files ( *.* )|*.*";

std::string GaussianBaseFolder(const Settings& set) { return set.GaussianBase; }
// One row serves two installations: usePCGAMESS picks the base folder when the dialog is about to
// open, so a changed setting counts from the next dialog on.
std::string GamessBaseFolder(const Settings& set) { return set.usePCGAMESS ? set.GamessBase : set.WinGamessBase; }

// The readers of checkpoints and cubes share their folders and Verbose label.
OutputReaderRow GaussianScrRow(std::string_view member, std::string_view title, std::string_view filter,
                               std::string_view label, std::string_view header, std::string_view missing,
                               std::string_view notContained, std::string_view item, std::string_view noAtom,
                               bool keepsOrient) {
    // The row keeps views of the texts, not copies, so whatever is passed in must outlive the
    // table. MakeRows passes string literals or constexpr views of them, which last for the whole
    // run.
    OutputReaderRow r;
    r.Member = member;
    // These are the starting values of every row; the blocks in MakeRows overwrite the fields that
    // differ. FolderOnlyWhenExists swaps a folder that is gone for the fallback, and
    // FolderFollowsFile makes the folder of the opened file the next starting point.
    r.Entry = ResultReaderParams{.DialogTitle = title,
                                 .Filter = filter,
                                 .Folder = &Settings::GaussianScr,
                                 .FolderOnlyWhenExists = true,
                                 .FolderFollowsFile = true,
                                 .HeaderPrefix = label,
                                 .MissingMessage = missing,
                                 .Separator = header,
                                 .NoAtomMessage = noAtom};
    r.FallbackFolder = GaussianBaseFolder;
    r.NotContained = notContained;
    // NotContained passes each entry to the menu by name, so a row that switches nothing off has
    // to clear this list afterwards.
    r.ItemsOffWhenNotContained = {item};
    r.KeepsOrient = keepsOrient;
    return r;
}

// Plain rows come straight from GaussianScrRow; the blocks take such a row, change what differs
// and move it in. OutputReader compares Member exactly and takes the first match, so the first
// argument must be the very name the reader asks for, and a second row of the same name would not
// be reached.
std::vector<OutputReaderRow> MakeRows() {
    std::vector<OutputReaderRow> rows;
    constexpr std::string_view kFchk = "Gaussian Formatted Checkpoint : ", kCube = "Gaussian Cube: ";
    constexpr std::string_view kBang = "MaxAtmNum = 0 : There is no atom!", kDot = "MaxAtmNum = 0 : There is no atom.";
    rows.push_back(GaussianScrRow("LoadGaussianFChk4Geometry", "Load new Gaussian Formatted Checkpoint for Geometry",
                                  kFchkFilter, kFchk, "---------New Gaussian Formatted Checkpoint for Geometry --------",
                                  "Warning: File does not exist : Gaussian Formatted Check File for IRC",
                                  "Warning: Loaded file does NOT contain Gaussian Geometry.", "IRCDataViewer1", kBang,
                                  true));
    rows.push_back(GaussianScrRow("LoadGaussianFChk4IRC", "Load new Gaussian Formatted Checkpoint File for IRC",
                                  kFchkFilter, kFchk, "---------New Gaussian Formatted Checkpoint for IRC --------",
                                  "Warning: File does not exist : Gaussian Formatted Checkpoint for IRC",
                                  "Warning: Loaded file does NOT contain Gaussian IRC.", "IRCDataViewer1", kBang, true));
    rows.push_back(GaussianScrRow(
        "LoadGaussianFChk4Trajectory", "Load new Gaussian Formatted Checkpoint for Trajectory", kFchkFilter, kFchk,
        "---------New Gaussian Formatted Checkpoint for Trajectory --------",
        "Warning: File does not exist : Gaussian Formatted Checkpoint for Trajectory",
        "Warning: Loaded file does NOT contain Gaussian Trajectory.", "ADMPBOMDTrajectoryViewer1", kBang, true));
    rows.push_back(GaussianScrRow("LoadGaussianCube4MO", "Load new Gaussian Cube for Molecular Orbitals", kCubeFilter,
                                  kCube, "---------New Gaussian Cube for Molecular Orbitals --------",
                                  "Warning: File does not exist : Gaussian Cube for MO",
                                  "Warning: Loaded file does NOT contain Gaussian Cube MO.", "CUBEMOViewer1", kDot,
                                  false));
    rows.push_back(GaussianScrRow("LoadGaussianCube4ElDens", "Load new Gaussian Cube for Electron Density", kCubeFilter,
                                  kCube, "---------New Gaussian Cube for Electron Density --------",
                                  "Warning: File does not exist : Gaussian Cube for ElDens",
                                  "Warning: Loaded file does NOT contain Gaussian Electron Density.", "ElDensandElPot1",
                                  kDot, false));
    rows.push_back(GaussianScrRow("LoadGaussianCube4ElPot", "Load new Gaussian Cube for Electrostatic Potential",
                                  kCubeFilter, kCube, "---------New Gaussian Cube for Electrostatic Potential --------",
                                  "Warning: File does not exist : Gaussian Cube for ElPot",
                                  "Warning: Loaded file does NOT contain Gaussian Electrostatic Potential.",
                                  "ElDensandElPot1", kDot, false));
    {
        OutputReaderRow r = GaussianScrRow(
            "GaussCubeMO_Multi", "", "", kCube, "---------New Gaussian Cube for Molecular Orbitals --------",
            "Warning: File does not exist : Gaussian Cube for MO",
            "Warning: Loaded file does NOT contain Gaussian Cube MO.", "CUBEMOViewer1", kDot, false);
        // ChooseOutputFile is not meant for this row, so title, filter and fallback folder have no
        // use here. If CurrentFileName is still empty at the entry step, EnterOutputFile returns
        // false without a log line.
        r.HasDialog = false;
        r.FallbackFolder = nullptr;
        r.LongCoordsValid = false;
        rows.push_back(std::move(r));
    }
    {
        OutputReaderRow r = GaussianScrRow(
            "LoadGaussianOutput4NormalMode", "Load new Gaussian Output for Normal Mode Vibration",
            kGaussianOutputFilter, "Gaussian Output: ",
            "---------New Gaussian Output for Normal Mode Vibration --------",
            "Warning: File does not exist : Gaussian Output for Normal Mode Vibration",
            "Warning: Loaded file does NOT contain Frequencies.", "NormalModeViewer1", kBang, true);
        // This pointer to member names the setting that the dialog reads and, as FolderFollowsFile
        // stays true, the one that EnterOutputFile overwrites. Choosing another one here keeps
        // these outputs from moving the GaussianScr folder; the fallback is still GaussianBase.
        r.Entry.Folder = &Settings::Gaussian;
        rows.push_back(std::move(r));
    }
    {
        OutputReaderRow r = GaussianScrRow(
            "LoadGamessOutput4NMRShielding", "Load WinGamess Output File for NMR Shielding Tensor", kGamessOutputFilter,
            "GAMESS Output: ", "---New WinGamess Output for NMR Shielding Tensor ---",
            "Warning: File does not exist : GAMESS Output", "Warning: Loaded file is not a GAMESS Output!", "", kBang,
            false);
        r.Entry.Folder = &Settings::Gamess;
        r.FallbackFolder = GamessBaseFolder;
        r.ItemsOffWhenNotContained.clear();
        // With this off, NotContained looks for the file again. A missing file has already logged
        // its own warning and had the caption restored, so only a file that exists but cannot be
        // used gets the not-contained line.
        r.NotContainedAfterMissing = false;
        rows.push_back(std::move(r));
    }
    {
        OutputReaderRow r = GaussianScrRow(
            "LoadGaussianOutput4NMRShielding", "Load Gaussian Output File for NMR Shielding Tensor",
            kGaussianOutputFilter, "Gaussian Output: ", "---New Gaussian Output for NMR Shielding Tensor ---",
            "Warning: File does not exist : GAMESS Output", "Warning: Loaded file is not a Gaussian Output!", "", kBang,
            false);
        r.Entry.Folder = &Settings::GaussianBase;
        // With both flags off the folder is a fixed one: the dialog receives GaussianBase
        // unchecked, which is why no fallback is needed, and opening a file elsewhere leaves the
        // setting alone.
        r.Entry.FolderOnlyWhenExists = false;
        r.Entry.FolderFollowsFile = false;
        r.FallbackFolder = nullptr;
        r.ItemsOffWhenNotContained.clear();
        r.NotContainedAfterMissing = false;
        rows.push_back(std::move(r));
    }
    {
        OutputReaderRow r = GaussianScrRow(
            "LoadMOPACOutput4OptGeometry", "Load new MOPAC Output File for Optimized Geometry", kMopacFilter,
            "MOPAC Output: ", "--------- New MOPAC Output for Optimized Geometry --------",
            "Warning: File does not exist : MOPAC Output for Optimized Geometry", "*** No optimized geometry found ***",
            "", kBang, false);
        // MOPACBase is handled like GaussianBase in the row above: handed on unchecked, and not
        // rewritten by EnterOutputFile.
        r.Entry.Folder = &Settings::MOPACBase;
        r.Entry.FolderOnlyWhenExists = false;
        r.Entry.FolderFollowsFile = false;
        r.FallbackFolder = nullptr;
        r.HasDialog = false;
        r.ItemsOffWhenNotContained.clear();
        r.NotContainedAfterMissing = false;
        rows.push_back(std::move(r));
    }
    {
        OutputReaderRow r = GaussianScrRow(
            "LoadMOPACOutput4NormalMode", "Load new MOPAC Output for Normal Mode Vibration", kMopacFilter,
            "MOPAC Output: ", "---------New MOPAC Output for Normal Mode Vibration --------",
            "Warning: File does not exist : MOPAC Output for Normal Mode Vibration",
            "Warning: Loaded file does NOT contain Frequencies.", "NormalModeViewer1", kBang, false);
        // Unlike the optimized-geometry row, this one keeps its dialog, its menu item and
        // NotContainedAfterMissing, so a missing file logs two warnings: its own and the one about
        // frequencies.
        r.Entry.Folder = &Settings::MOPACBase;
        r.Entry.FolderOnlyWhenExists = false;
        r.Entry.FolderFollowsFile = false;
        r.FallbackFolder = nullptr;
        rows.push_back(std::move(r));
    }
    return rows;
}

// Tells whether a value still takes at most eight characters after rounding to three decimals.
// 9999.9994 prints as 9999.999, while 9999.9996 would become 10000.000, nine characters. The minus
// sign costs one digit, hence the lower bound of -999.9995. NaN and the infinities fail the
// comparisons and do not fit.
bool Fits(double v) { return v > -999.9995 && v < 9999.9995; }

}  // namespace

const std::vector<OutputReaderRow>& OutputReaderRows() {
    // The language builds a function-local static once, at the first call, even with several
    // threads calling. The vector is const from then on, so the references given out by
    // OutputReader stay valid.
    static const std::vector<OutputReaderRow> rows = MakeRows();
    return rows;
}

const OutputReaderRow& OutputReader(std::string_view member) {
    for (const OutputReaderRow& r : OutputReaderRows())
        if (r.Member == member) return r;
    throw std::logic_error("no output reader row for " + std::string(member));
}

void ChooseOutputFile(Session& s, const OutputReaderRow& row) {
    std::string folder = s.Set.*row.Entry.Folder;
    std::error_code ec;
    // With an error code, is_directory reports an unreachable path as false instead of throwing,
    // so a bad setting simply leads to the fallback. A row without a fallback then passes an empty
    // folder.
    if (row.Entry.FolderOnlyWhenExists && !std::filesystem::is_directory(folder, ec))
        folder = row.FallbackFolder ? row.FallbackFolder(s.Set) : std::string();
    s.Load.CurrentFileName = s.prompt().OpenFileName(row.Entry.DialogTitle, row.Entry.Filter, folder);
}

bool EnterOutputFile(Session& s, const OutputReaderRow& row, OutputEntry& entry) {
    // This has to be read before SetCaptionToFile runs below; later the failure paths would have
    // no old caption to return to.
    entry.OldCaptionPath = s.Load.CaptionFileName;
    entry.Text.clear();
    const std::string path = s.Load.CurrentFileName;
    if (s.Verbose() && !path.empty()) s.log.Add(std::string(row.Entry.HeaderPrefix) + path);
    if (!FileExists(path)) {
        if (!path.empty()) {
            s.log.Add(std::string(row.Entry.MissingMessage));
            RestoreCaption(s, entry.OldCaptionPath);
        }
        return false;
    }
    // The setting moves only once the file is known to exist, so a wrong name does not change the
    // folder of the next dialog.
    if (row.Entry.FolderFollowsFile) s.Set.*row.Entry.Folder = std::filesystem::path(path).parent_path().string();
    SetCaptionToFile(s, path);
    s.log.Add(std::string(row.Entry.Separator));
    return true;
}

bool OpenOutputFile(Session& s, const OutputReaderRow& row, OutputEntry& entry) {
    if (!EnterOutputFile(s, row, entry)) return false;
    const std::string& path = s.Load.CurrentFileName;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The error code is tested first because file_size returns the largest uintmax_t on failure,
    // which would otherwise be reported as a file too large. Exactly 2147483648 bytes still pass;
    // one more is refused.
    if (!ec && size > kMaxOutputFileBytes) {
        s.log.Add("Warning: File is too large to be loaded. : " + path);
        // The caption already shows the new file here. The caller's NotContained puts the old one
        // back, so a false result must be followed by that call.
        return false;
    }
    if (ec || !ReadWholeFile(path, entry.Text)) {
        s.log.Add("Warning: File cannot be read. : " + path);
        return false;
    }
    return true;
}

void NotContained(Session& s, const OutputReaderRow& row, const OutputEntry& entry) {
    for (std::string_view item : row.ItemsOffWhenNotContained) s.Menu.SetEnabled(std::string(item), false);
    const std::string& path = s.Load.CurrentFileName;
    if (!path.empty() && (row.NotContainedAfterMissing || FileExists(path))) {
        s.log.Add(std::string(row.NotContained));
        RestoreCaption(s, entry.OldCaptionPath);
    }
    // The closing steps run on every way through, a cancelled dialog included, so the reader
    // returns right after NotContained and does not close again.
    CloseOutputReader(s);
}

void RefuseOutput(Session& s, LoadFrame& frame, const OutputEntry& entry, std::initializer_list<std::string> why) {
    RefuseResult(s, frame, entry.OldCaptionPath, why);
}

bool CommitOutput(Session& s, LoadFrame& frame, const OutputReaderRow& row, const OutputEntry& entry,
                  OutputAtoms&& atoms) {
    // Only the symbols are counted, so coordinates that come without any symbol are refused as
    // well.
    if (atoms.Element.empty()) {
        RefuseOutput(s, frame, entry, {std::string(row.Entry.NoAtomMessage)});
        return false;
    }
    ImportResult result;
    ImportedStructure& st = result.Structure;
    // The bonds must be found before the moves below, because FrameConectLines reads all four
    // vectors and their contents are unspecified once moved from.
    st.ConectLines = FrameConectLines(s.Set, atoms.Element, atoms.X, atoms.Y, atoms.Z);
    st.Element = std::move(atoms.Element);
    st.X = std::move(atoms.X);
    st.Y = std::move(atoms.Y);
    st.Z = std::move(atoms.Z);
    st.KeepLongCoords = row.LongCoordsValid;
    const ReaderWords words{row.Entry.HeaderPrefix, row.Entry.Separator, row.Entry.MissingMessage, row.NotContained};
    // The rebuild settings empty the orientation of the last output; these
    // readers keep it.
    LoadState& load = s.Load;
    // These are copies, not moves: when CommitResult fails, the function returns without writing
    // them back, so the originals must still be in place.
    std::vector<double> ox = load.OrientX, oy = load.OrientY, oz = load.OrientZ;
    if (!CommitResult(s, frame, words, std::move(result), entry.OldCaptionPath)) return false;
    if (row.KeepsOrient) {
        load.OrientX = std::move(ox);
        load.OrientY = std::move(oy);
        load.OrientZ = std::move(oz);
    }
    return true;
}

void CloseOutputReader(Session& s) { CloseResultReader(s); }

StringList FrameConectLines(const Settings& set, const std::vector<std::string>& element,
                            const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& z) {
    // The shortest vector sets the count, so uneven input loses its tail instead of being read out
    // of bounds: five symbols with four X values give four atoms.
    const size_t n = std::min({element.size(), x.size(), y.size(), z.size()});
    // No pair is bonded at or beyond the larger of the two limits.
    const double cutoff = std::max(set.BondCriterion, set.BondLimit);
    std::vector<int> members(n);
    for (size_t i = 0; i < n; ++i) members[i] = int(i);
    // A cutoff that is infinite, NaN, zero or negative is passed as 0, so the grid does not
    // receive a meaningless length.
    const CellGrid grid(x, y, z, members, std::isfinite(cutoff) && cutoff > 0 ? cutoff : 0);
    StringList lines;
    std::vector<int> partners;
    for (size_t i = 0; i < n; ++i) {
        partners.clear();
        const double xi = x[i], yi = y[i], zi = z[i];
        // The grid only proposes atoms; each one is measured and BondedByRule decides. Every atom
        // runs its own search, so a bond between serials 1 and 2 is written twice, once in the
        // line of each.
        grid.ForEachNear(xi, yi, zi, [&](int j) {
            if (size_t(j) == i) return;
            const double dx = x[size_t(j)] - xi, dy = y[size_t(j)] - yi, dz = z[size_t(j)] - zi;
            if (BondedByRule(set, std::sqrt(dx * dx + dy * dy + dz * dz), element[i], element[size_t(j)]))
                partners.push_back(j);
        });
        if (partners.empty()) continue;
        // Sorting makes the line independent of the order in which the grid offers the atoms.
        std::sort(partners.begin(), partners.end());
        std::string line;
        // Six characters for the keyword and five for the atom's own serial make 11, then five
        // follow per partner: three partners give 26.
        line.reserve(11 + 5 * partners.size());
        line += "CONECT";
        // Indices start at 0 and serials at 1, so index 0 with partner index 2 gives "CONECT    1
        // 3".
        AppendInt(line, int64_t(i) + 1, 5);
        for (int j : partners) AppendInt(line, int64_t(j) + 1, 5);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool AppendFrameAtomLine(std::string& out, int serial, std::string_view element, double x, double y, double z) {
    // All tests come before the first append, so a refused atom leaves the text as it was. The
    // length test also protects the padding below: 3 - element.size() is unsigned and would wrap
    // to a huge count for four letters.
    if (element.size() > 3 || serial < 0 || serial > 99999 || !Fits(x) || !Fits(y) || !Fits(z)) return false;
    out += "HETATM";
    AppendInt(out, serial, 5);
    out.append(3 - element.size(), ' ');
    out += element;
    // These blanks complete 30 characters (6 + 5 + 3 + 16), so X starts in column 31 and the atom
    // takes 54 in all. No line end is added.
    out.append(16, ' ');
    AppendFixed(out, x, 8, 3);
    AppendFixed(out, y, 8, 3);
    AppendFixed(out, z, 8, 3);
    return true;
}

// The words are views into the text behind the argument, so that text must stay alive and
// unchanged while they are in use. An empty or blank line gives no words.
std::vector<std::string_view> BlankSeparatedWords(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::string_view rest = line;;) {
        const size_t b = rest.find_first_not_of(" \t");
        if (b == std::string_view::npos) break;
        rest.remove_prefix(b);
        // The last word has no separator after it; min then turns npos into the length that is
        // left. From " 1.0  2" the loop takes "1.0" and then "2".
        const size_t e = std::min(rest.find_first_of(" \t"), rest.size());
        words.push_back(rest.substr(0, e));
        rest.remove_prefix(e);
    }
    return words;
}

}  // namespace vx
