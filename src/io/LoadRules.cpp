#include "io/LoadRules.h"

#include <algorithm>
#include <filesystem>

#include "session/Session.h"
#include "common/FileText.h"

namespace vx {

namespace {

constexpr size_t kOutputScanLines = 31;

// A file of a type no reader takes: the model on the screen stays.
void UnknownType(Session& s, LoadRoad road) {
    if (road == LoadRoad::CommandLine) return;
    s.log.Add("Warning: No reader for this type of file. : " + s.Load.CurrentFileName);
    s.log.Add("The model on the screen was kept.");
}

// Runs a reader chosen by content; one that is not built counts as a file of
// unknown type.
void RunChosen(Session& s, LoaderFn fn, LoadRoad road) {
    if (fn)
        fn(s);
    else
        UnknownType(s, road);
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
        s.log.Add("Cannot open file \"" + s.Load.CurrentFileName + "\".");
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

void RunLoadTable(Session& s, std::string_view ext, std::span<const LoadRow> rows, const ContentLoaders& loaders,
                  LoadRoad road) {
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
    }
}

}  // namespace vx
