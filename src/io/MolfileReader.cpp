#include "io/MolfileReader.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/StatedCount.h"
#include "session/Session.h"
#include "io/LoaderCommon.h"

namespace vx {

namespace {

const ReaderWords kMolfileWords{
    "MDL Molfile: ",
    "---------------------New MDL Molfile-----------------------",
    "Warning: File does not exist. : New MDL Molfile",
    "Warning: Loaded file is not a MDL Molfile!",
};

// The length of an atom line of a file without a version stamp.
constexpr size_t kOldAtomLineLength = 69;

bool ReadColumn(std::string_view line, int first, int last, double& out) {
    const auto v = ParseFloat(ColView(line, first, last));
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

}  // namespace

ImportResult ConvertMDLMOLtoPDB(StringList lines, std::string_view fileName) {
    ImportResult r;
    // Header block, counts line and at least one more line.
    if (lines.size() < 5 ||
        (ColView(lines[3], 35, 39) != "V2000" && Utf8Length(lines[4]) != kOldAtomLineLength)) {
        r.Outcome = ImportOutcome::Refused;
        if (lines.size() > 3 && ColView(lines[3], 35, 39) == "V3000")
            r.Refusal = "Warning: This MDL Molfile is in the V3000 layout; only V2000 Molfiles are read.";
        return r;
    }
    const auto count = ParseInt(ColView(lines[3], 1, 3));
    if (!count || *count < 0) {
        r.Outcome = ImportOutcome::Invalid;
        return r;
    }
    const size_t n = size_t(*count);
    if (lines.size() < 4 + n) {
        r.Outcome = ImportOutcome::Invalid;
        return r;
    }

    // "Line <k> of <file>: <what>", a refusal of line k (from 1).
    const auto refuse = [&](size_t k, const std::string& what) {
        r.Outcome = ImportOutcome::Invalid;
        r.Notes.push_back("Warning: Line " + IntToStr(int64_t(k)) + " of " + std::string(fileName) + ": " + what);
        return r;
    };

    ImportedStructure& st = r.Structure;
    st.Element.reserve(n);
    st.X.reserve(n);
    st.Y.reserve(n);
    st.Z.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string& line = lines[4 + i];
        double x = 0, y = 0, z = 0;
        if (!ReadColumn(line, 1, 10, x) || !ReadColumn(line, 11, 20, y) || !ReadColumn(line, 21, 30, z)) {
            r.Outcome = ImportOutcome::Invalid;
            return r;
        }
        // An atom line is never without its element: a file cut inside its
        // last atom line ends before it.
        const std::string_view element = TrimView(ColView(line, 32, 34));
        if (element.empty()) return refuse(4 + i + 1, RowEndsBefore("the atom line", "element (columns 32-34)"));
        st.Element.emplace_back(element);
        st.X.push_back(x);
        st.Y.push_back(y);
        st.Z.push_back(z);
    }

    // An atom line after the counted ones: the counts line states too few.
    if (4 + n < lines.size()) {
        const std::string& line = lines[4 + n];
        double v = 0;
        if (ColView(line, 1, 10).find('.') != std::string_view::npos && ReadColumn(line, 1, 10, v) &&
            ReadColumn(line, 11, 20, v) && ReadColumn(line, 21, 30, v) && !TrimView(ColView(line, 32, 34)).empty()) {
            r.Outcome = ImportOutcome::Invalid;
            r.Notes.push_back("Warning: " + StatedCountRunsOn("the counts line", n, "atoms", 4 + n + 1));
            return r;
        }
    }

    // The bond block: the lines after the atoms that hold two atom numbers,
    // up to the second-to-last line (the last, the end line, is never read
    // as one). More bond lines than the counts line states are all read.
    const auto atomsOf = [&](size_t line) -> std::optional<std::pair<int, int>> {
        const auto a = ParseInt(ColView(lines[line], 1, 3));
        const auto b = ParseInt(ColView(lines[line], 4, 6));
        if (!a || !b) return std::nullopt;
        return std::make_pair(*a, *b);
    };
    size_t k = 4 + n, bondLines = 0;
    for (; k + 1 < lines.size(); ++k, ++bondLines) {
        const auto bond = atomsOf(k);
        if (!bond) break;
        const auto [a, b] = *bond;
        if (a < 1 || b < 1 || size_t(a) > n || size_t(b) > n) {
            r.Notes.push_back("Warning: A bond to an atom that does not exist was dropped. : " + TrimRight(lines[k]));
            continue;
        }
        st.Bonds.emplace_back(a - 1, b - 1);
    }
    // The line that ended the block: a bond block shorter than the counts
    // line states (columns 4-6) is a file cut before or inside it (a bond
    // line at the file's end may be cut short: it is never counted) or one
    // that lost bond lines before its end line; bond lines up to the file's
    // last line, itself one, a file that ends inside its bond block.
    const size_t ending = std::min(k, lines.size() - 1) + 1;
    if (const auto stated = ParseInt(ColView(lines[3], 4, 6)); stated && *stated > 0 && bondLines < size_t(*stated))
        return refuse(ending, StatedCountRefusal("the counts line", uint64_t(*stated), "bonds", bondLines));
    if (k + 1 == lines.size() && atomsOf(k))
        return refuse(ending, "the file ends in its bond block, without its end line (M  END).");
    st.Records = std::move(lines);
    st.DebugFileName = "MDLMOLtoPDB.pdb";
    return r;
}

void LoadMDLMol(Session& s) {
    if (RunStructureReader(s, kMolfileWords,
                           [&](std::string& text) { return ConvertMDLMOLtoPDB(SplitLines(text), s.Load.CurrentFileName); }))
        UnbindSave(s);
    FinishStructureLoad(s);
}

void LoadNewMDLMOLFilemol1Click(Session& s) {
    const std::string folder = CoordinateDialogFolder(s, "MDL_Mol");
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new MDL Molfile", "MDL Molfile ( *.mol )|*.mol;*.MOL", folder);
    LoadMDLMol(s);
    s.FormPaint();
}

}  // namespace vx
