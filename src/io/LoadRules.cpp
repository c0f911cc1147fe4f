#include "io/LoadRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "session/Session.h"
#include "common/FileText.h"

namespace vx {

namespace {

constexpr size_t kOutputScanLines = 31;

// The menu items that read the kinds the dispatch hands over.
constexpr const char* kFchkItem = "Tools > Load Gaussian > \"Formatted Checkpoint for Geometry\"";
constexpr const char* kCubeMOItem = "Tools > Load Gaussian > \"Cube for MO(s) ( in Single File Mode )\"";
constexpr const char* kCubeDensityItem = "Tools > Load Gaussian > \"Cube for Electron Density\"";
constexpr const char* kCubePotentialItem = "Tools > Load Gaussian > \"Cube for Electrostatic Potential\"";
constexpr const char* kPunchMOItem =
    "File > Load New GAMESS > \"Punch ( *.pun/*.dat ) for $VEC/Molecular Orbitals\"";
constexpr const char* kPunchElDensItem =
    "File > Load New GAMESS > \"Punch ( *.pun/*.dat ) for $CUBE( ElDens and ElPot )\"";
constexpr const char* kPunchCubeMOItem = "File > Load New GAMESS > \"Punch ( *.pun ) for $CUBE( Molecular Orbitals )\"";
constexpr const char* kPunchModesItem =
    "File > Load New GAMESS > \"Punch ( *.pun/*.dat ) for Normal Mode Vibration\"";
constexpr const char* kMopacOutputItem = "Tools > Load MOPAC > \"Output for Optimized Geometry and MO\"";
constexpr const char* kMolfileItem = "File > Load New Structure > \"MDL Molfile ( *.mol )\"";

// A file that loads nothing: the line that says why, naming the file, and
// (except at start-up, before any model) that the model stays.
void NotLoaded(Session& s, LoadRoad road, const std::string& why) {
    s.log.Add(why + " : " + s.Load.CurrentFileName);
    if (road != LoadRoad::CommandLine) s.log.Add("The model on the screen was kept.");
}

// A file of a type no reader takes: the model on the screen stays.
void UnknownType(Session& s, LoadRoad road) { NotLoaded(s, road, "Warning: No reader for this type of file."); }

// Runs a reader chosen by content; one that is not built counts as a file of
// unknown type.
void RunChosen(Session& s, LoaderFn fn, LoadRoad road) {
    if (fn)
        fn(s);
    else
        UnknownType(s, road);
}

// The roads on which a kind with a menu item of its own goes to that item.
bool HandsOver(LoadRoad road) { return road == LoadRoad::Drop || road == LoadRoad::CommandLine; }

// Answers the first file dialog with the file being loaded and passes every
// other question on, for as long as it lives: a menu command handed a file
// runs as if the user had chosen that file in its dialog.
class AnsweredFileDialog : public Prompts {
public:
    AnsweredFileDialog(Session& s, std::string path) : s_(s), inner_(s.prompt()), path_(std::move(path)) {
        s_.SetPrompts(this);
    }
    ~AnsweredFileDialog() override { s_.SetPrompts(&inner_ == &s_.scripted() ? nullptr : &inner_); }
    AnsweredFileDialog(const AnsweredFileDialog&) = delete;
    AnsweredFileDialog& operator=(const AnsweredFileDialog&) = delete;

    void Message(std::string_view text) override { inner_.Message(text); }
    Answer Ask(std::string_view text) override { return inner_.Ask(text); }
    Answer Confirm(std::string_view which, std::string_view text) override { return inner_.Confirm(which, text); }
    std::string OpenFileName(std::string_view title, std::string_view filter, std::string_view dir) override {
        if (answered_) return inner_.OpenFileName(title, filter, dir);
        answered_ = true;
        return path_;
    }
    std::string SaveFileName(std::string_view title, std::string_view filter, std::string_view dir,
                             std::string_view ext) override {
        return inner_.SaveFileName(title, filter, dir, ext);
    }
    std::string SelectFolder(std::string_view caption, std::string_view root) override {
        return inner_.SelectFolder(caption, root);
    }

private:
    Session& s_;
    Prompts& inner_;
    std::string path_;
    bool answered_ = false;
};

// Hands the file to the command of the menu item `item` with a line saying
// so; a command that is not built counts as a file of unknown type.
void HandTo(Session& s, LoaderFn fn, const std::string& what, const char* item, LoadRoad road) {
    if (!fn) return UnknownType(s, road);
    s.log.Add(what + ": handed to " + item + " : " + s.Load.CurrentFileName);
    AnsweredFileDialog answer(s, s.Load.CurrentFileName);
    fn(s);
}

// The first `n` lines of a file (fewer when it is shorter); false when it
// cannot be opened. Only these are read, however large the file.
bool ReadFirstLines(const std::string& path, size_t n, StringList& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (out.size() < n && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return !in.bad();
}

// Reports a file the content tests cannot open.
void CannotOpen(Session& s) { s.log.Add("Cannot open file \"" + s.Load.CurrentFileName + "\"."); }

void DispatchCheckpoint(Session& s, const MenuItemReaders& items, LoadRoad road) {
    StringList head;
    if (!FileExists(s.Load.CurrentFileName) || !ReadFirstLines(s.Load.CurrentFileName, 10, head)) return CannotOpen(s);
    const bool fchk = std::any_of(head.begin(), head.end(),
                                  [](const std::string& l) { return l.starts_with("Number of atoms"); });
    if (!fchk)
        return NotLoaded(s, road,
                         std::string("Warning: Not a Gaussian formatted checkpoint (no \"Number of atoms\" in its "
                                     "first lines); ") + kFchkItem + " reads those");
    HandTo(s, items.LoadGaussianFChk4Geometry, "Gaussian formatted checkpoint", kFchkItem, road);
}

void DispatchCube(Session& s, const MenuItemReaders& items, LoadRoad road) {
    StringList head;
    if (!FileExists(s.Load.CurrentFileName) || !ReadFirstLines(s.Load.CurrentFileName, 3, head)) return CannotOpen(s);
    switch (CubeKindOf(head)) {
        case CubeKind::Orbitals:
            return HandTo(s, items.LoadGaussianCube4MO, "Gaussian cube of orbitals", kCubeMOItem, road);
        case CubeKind::Potential:
            return HandTo(s, items.LoadGaussianCube4ElPot, "Gaussian cube of the electrostatic potential",
                          kCubePotentialItem, road);
        case CubeKind::Density:
            return HandTo(s, items.LoadGaussianCube4ElDens, "Gaussian cube of the electron density",
                          kCubeDensityItem, road);
        case CubeKind::None:
            break;
    }
    NotLoaded(s, road,
              std::string("Warning: The first lines of this cube file do not tell orbitals, density or potential; ") +
                  kCubeMOItem + ", \"Cube for Electron Density\" or \"Cube for Electrostatic Potential\" reads it");
}

void DispatchPunch(Session& s, const MenuItemReaders& items, LoadRoad road) {
    std::ifstream in(s.Load.CurrentFileName, std::ios::binary);
    if (!FileExists(s.Load.CurrentFileName) || !in) return CannotOpen(s);
    PunchScan scan;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!scan.Feed(line)) break;
    }
    switch (scan.Kind()) {
        case PunchKind::NotPunch:
            return NotLoaded(s, road,
                             "Warning: No reader for this type of file (a \".dat\" or \".pun\" file is read as a "
                             "GAMESS punch, which starts with its $DATA group).");
        case PunchKind::Orbitals:
            return HandTo(s, items.LoadPunchForMolecularOrbitals, "GAMESS punch with orbitals", kPunchMOItem, road);
        case PunchKind::ElDensElPot:
            return HandTo(s, items.LoadPunchForElDensElPot, "GAMESS punch with the electron density",
                          kPunchElDensItem, road);
        case PunchKind::CubeOrbitals:
            return HandTo(s, items.LoadPunchForCubeMO, "GAMESS punch with orbitals on a grid", kPunchCubeMOItem,
                          road);
        case PunchKind::None:
            break;
    }
    NotLoaded(s, road,
              std::string("Warning: This GAMESS punch holds no $VEC or $CUBE group; ") + kPunchModesItem +
                  " reads the normal modes of a Hessian run");
}

void DispatchArchive(Session& s, LoadRoad road) {
    StringList head;
    if (!FileExists(s.Load.CurrentFileName) || !ReadFirstLines(s.Load.CurrentFileName, kOutputScanLines, head))
        return CannotOpen(s);
    if (OutputProgramOf(head, true) != "MOPAC") return UnknownType(s, road);
    const std::string output =
        std::filesystem::path(s.Load.CurrentFileName).filename().replace_extension(".out").string();
    NotLoaded(s, road,
              "Warning: No reader for MOPAC archives; the output of the same run (" + output +
                  ") loads from the command line, by a drop or by " + kMopacOutputItem);
}

// An output whose program the first lines do not name.
void UnknownProgram(Session& s, LoadRoad road, bool allowMopac) {
    if (!allowMopac && OutputProgramOf(s.Mol.WorkLines, true) == "MOPAC")
        return NotLoaded(s, road, "Warning: This output names MOPAC, whose outputs are read from \".out\" files only");
    NotLoaded(s, road,
              std::string("Warning: The program that wrote this output was not recognised (no ") +
                  (allowMopac ? "GAMESS, Firefly, Gaussian or MOPAC" : "GAMESS, Firefly or Gaussian") +
                  " in its first 31 lines)");
}

// The last line with more than white space; trailing empty lines are not the
// file's last line.
const std::string* LastNonBlankLine(const StringList& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!TrimView(*it).empty()) return &*it;
    return nullptr;
}

// The dispatch reads a file into the work lines for its content test; unless
// the chosen reader makes it the model, the work lines are put back as they
// were, so a refused file leaves no trace in the molecule.
class WorkLinesKept {
public:
    explicit WorkLinesKept(Session& s) : s_(s), loads_(s.Load.CommittedLoads), kept_(std::move(s.Mol.WorkLines)) {}
    ~WorkLinesKept() {
        if (s_.Load.CommittedLoads == loads_) s_.Mol.WorkLines = std::move(kept_);
    }
    WorkLinesKept(const WorkLinesKept&) = delete;
    WorkLinesKept& operator=(const WorkLinesKept&) = delete;

private:
    Session& s_;
    long loads_;
    StringList kept_;
};

bool ReadForContentTest(Session& s) {
    s.Mol.WorkLines.clear();
    if (!FileExists(s.Load.CurrentFileName) || !LoadLines(s.Load.CurrentFileName, s.Mol.WorkLines)) {
        CannotOpen(s);
        return false;
    }
    return true;
}

}  // namespace

std::string ExtensionOf(const std::string& path) {
    return std::filesystem::path(path).extension().string();
}

std::string OutputProgramOf(const StringList& lines, bool allowMopac) {
    const size_t n = std::min(lines.size(), kOutputScanLines);
    for (size_t i = 0; i < n; ++i) {
        // Firefly names itself in its banner; the word GAMESS may come only
        // after a run's start-up lines.
        if (ContainsText(lines[i], "GAMESS") || ContainsText(lines[i], "Firefly version")) return "GAMESS";
        if (ContainsText(lines[i], "Gaussian")) return "Gaussian";
        if (allowMopac && ContainsText(lines[i], "MOPAC")) return "MOPAC";
    }
    return {};
}

bool IsFreeFormattedXyz(const StringList& lines) {
    const std::string* last = LastNonBlankLine(lines);
    if (!last) return false;
    // Only the blank separates fields here: a tab belongs to a field.
    const std::string_view line = TrimView(*last);
    const size_t firstEnd = line.find(' ');
    if (firstEnd == std::string_view::npos) return false;
    std::string_view rest = line.substr(firstEnd);
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    rest = rest.substr(start);
    const std::string_view second = rest.substr(0, rest.find(' '));
    return second.find('.') != std::string_view::npos;
}

CubeKind CubeKindOf(const StringList& firstLines) {
    if (firstLines.size() < 3) return CubeKind::None;
    const std::string_view count = TrimView(firstLines[2]);
    const auto atoms = ParseInt(count.substr(0, count.find_first_of(" \t")));
    if (atoms && *atoms < 0) return CubeKind::Orbitals;
    // The potential first: its title may name the density it came from.
    if (ContainsText(firstLines[0], "Potential")) return CubeKind::Potential;
    if (ContainsText(firstLines[0], "Density")) return CubeKind::Density;
    return CubeKind::None;
}

bool PunchScan::Feed(std::string_view line) {
    if (decided_) return false;
    if (!started_) {
        if (TrimView(line).empty()) return true;
        started_ = true;
        punch_ = StartsText("$DATA", TrimView(line));
        decided_ = !punch_;
        return !decided_;
    }
    if (seen_ > 0) {
        // The two lines after the first $CUBE line tell its kind.
        ++seen_;
        if (seen_ == 2 && ContainsText(line, "ELECTRON DENSITY")) cube_ = PunchKind::ElDensElPot;
        if (seen_ == 3 && cube_ == PunchKind::None && ContainsText(line, "Orbitals #")) cube_ = PunchKind::CubeOrbitals;
        decided_ = seen_ == 3 && cube_ != PunchKind::None;
        return !decided_;
    }
    if (ContainsText(line, "$CUBE")) seen_ = 1;
    if (ContainsText(line, "$VEC")) vec_ = true;
    return true;
}

PunchKind PunchScan::Kind() const {
    if (!punch_) return PunchKind::NotPunch;
    if (cube_ != PunchKind::None) return cube_;
    return vec_ ? PunchKind::Orbitals : PunchKind::None;
}

PunchKind PunchKindOf(const StringList& lines) {
    PunchScan scan;
    for (const std::string& l : lines)
        if (!scan.Feed(l)) break;
    return scan.Kind();
}

void RunLoadTable(Session& s, std::string_view ext, std::span<const LoadRow> rows, const ContentLoaders& loaders,
                  LoadRoad road, const MenuItemReaders& items) {
    const LoadRow* row = nullptr;
    for (const auto& r : rows) {
        if (std::find(r.Extensions.begin(), r.Extensions.end(), ext) != r.Extensions.end()) {
            row = &r;
            break;
        }
    }
    if (!row) {
        UnknownType(s, road);
        return;
    }
    switch (row->Test) {
        case ContentTest::Checkpoint:
        case ContentTest::Cube:
        case ContentTest::Punch:
        case ContentTest::Archive:
        case ContentTest::SdFile:
            if (!HandsOver(road)) return UnknownType(s, road);
            break;
        default:
            break;
    }

    WorkLinesKept work(s);
    switch (row->Test) {
        case ContentTest::None:
            RunChosen(s, row->Load, road);
            break;
        case ContentTest::Output:
        case ContentTest::OutputNoMopac: {
            if (!ReadForContentTest(s)) return;
            const std::string program = OutputProgramOf(s.Mol.WorkLines, row->Test == ContentTest::Output);
            if (program == "GAMESS")
                RunChosen(s, loaders.LoadGAMESS, road);
            else if (program == "Gaussian")
                RunChosen(s, loaders.LoadGaussian, road);
            else if (program == "MOPAC")
                RunChosen(s, loaders.LoadMOPACOutput4OptGeometry, road);
            else
                UnknownProgram(s, road, row->Test == ContentTest::Output);
            break;
        }
        case ContentTest::Xyz: {
            if (!ReadForContentTest(s)) return;
            if (!LastNonBlankLine(s.Mol.WorkLines)) {
                s.log.Add("Warning: Loaded XYZ file is empty.");
                return;
            }
            if (IsFreeFormattedXyz(s.Mol.WorkLines)) {
                s.log.Add("Loading XYZ file is a free-formatted/Weblab XYZ");
                if (road == LoadRoad::CommandLine) s.log.Add("");
                RunChosen(s, loaders.LoadFFXYZ, road);
            } else {
                s.log.Add("Loading XYZ file is a Tinker XYZ");
                if (road == LoadRoad::CommandLine) s.log.Add("");
                RunChosen(s, loaders.LoadTinker, road);
            }
            break;
        }
        case ContentTest::Checkpoint:
            DispatchCheckpoint(s, items, road);
            break;
        case ContentTest::Cube:
            DispatchCube(s, items, road);
            break;
        case ContentTest::Punch:
            DispatchPunch(s, items, road);
            break;
        case ContentTest::Archive:
            DispatchArchive(s, road);
            break;
        case ContentTest::SdFile:
            HandTo(s, items.LoadNewMDLMolfile, "MDL SD file", kMolfileItem, road);
            break;
    }
}

}  // namespace vx
