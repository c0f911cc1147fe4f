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

// The columns of the counts line that hold the atom and bond counts; a
// version stamp stands after them.
constexpr size_t kCountsColumns = 6;

// What a counts line states of the layout: "V3000" anywhere after the counts
// (either case) is the V3000 layout; "V2000" there, or no stamp at all (files
// written before the stamp was), is V2000. Some writers put the stamp right
// after the counts (" 20 22999 V2000"), others in lower case.
bool StatesV3000(std::string_view counts) {
    return counts.size() > kCountsColumns && ContainsText(counts.substr(kCountsColumns), "V3000");
}
bool StatesV2000(std::string_view counts) {
    return counts.size() > kCountsColumns && ContainsText(counts.substr(kCountsColumns), "V2000");
}

// The records of an SD file: the runs of lines between "$$$$" lines that
// hold more than white space; a "$$$$" that ends the file starts no record.
size_t SdRecords(const StringList& lines) {
    size_t records = 0;
    bool held = false;
    for (const std::string& line : lines) {
        const std::string_view t = TrimView(line);
        if (t == "$$$$") {
            records += held;
            held = false;
        } else if (!t.empty()) {
            held = true;
        }
    }
    return records + held;
}

bool ReadColumn(std::string_view line, int first, int last, double& out) {
    const auto v = ParseFloat(ColView(line, first, last));
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

}  // namespace

ImportResult ConvertMDLMOLtoPDB(StringList lines, std::string_view fileName) {
    ImportResult r;
    // Header block, counts line and at least one more line; a counts line
    // without a stamp holds its atom count.
    if (lines.size() < 5 || StatesV3000(lines[3]) ||
        (!StatesV2000(lines[3]) && !ParseInt(ColView(lines[3], 1, 3)))) {
        r.Outcome = ImportOutcome::Refused;
        if (lines.size() > 3 && StatesV3000(lines[3]))
            r.Refusal = "Warning: This MDL Molfile is in the V3000 layout; only V2000 Molfiles are read.";
        return r;
    }

    // "Line <k> of <file>: <what>", a refusal of line k (from 1).
    const auto refuse = [&](size_t k, const std::string& what) {
        r.Outcome = ImportOutcome::Invalid;
        r.Notes.push_back("Warning: Line " + IntToStr(int64_t(k)) + " of " + std::string(fileName) + ": " + what);
        return r;
    };

    const auto count = ParseInt(ColView(lines[3], 1, 3));
    if (!count || *count < 0) return refuse(4, "the counts line's atom count (columns 1-3) is no number.");
    const size_t n = size_t(*count);

    ImportedStructure& st = r.Structure;
    st.Element.reserve(n);
    st.X.reserve(n);
    st.Y.reserve(n);
    st.Z.reserve(n);
    // A coordinate that does not read: the line ends before it or inside it
    // (a file cut there), or it is no number.
    const auto badCoordinate = [&](const std::string& line, int first, int last, const char* name) {
        const std::string field = std::string(name) + " (columns " + IntToStr(first) + "-" + IntToStr(last) + ")";
        const size_t length = TrimRight(line).size();
        if (length < size_t(first)) return RowEndsBefore("the atom line", field);
        if (length < size_t(last)) return "the atom line ends inside its " + field + ".";
        return "the atom line's " + field + " is no number: \"" + std::string(TrimView(ColView(line, first, last))) + "\".";
    };
    const size_t held = std::min(n, lines.size() - 4);
    for (size_t i = 0; i < held; ++i) {
        const std::string& line = lines[4 + i];
        double x = 0, y = 0, z = 0;
        if (!ReadColumn(line, 1, 10, x)) return refuse(4 + i + 1, badCoordinate(line, 1, 10, "X coordinate"));
        if (!ReadColumn(line, 11, 20, y)) return refuse(4 + i + 1, badCoordinate(line, 11, 20, "Y coordinate"));
        if (!ReadColumn(line, 21, 30, z)) return refuse(4 + i + 1, badCoordinate(line, 21, 30, "Z coordinate"));
        // An atom line is never without its element: a file cut inside its
        // last atom line ends before it.
        const std::string_view element = TrimView(ColView(line, 32, 34));
        if (element.empty()) return refuse(4 + i + 1, RowEndsBefore("the atom line", "element (columns 32-34)"));
        st.Element.emplace_back(element);
        st.X.push_back(x);
        st.Y.push_back(y);
        st.Z.push_back(z);
    }
    // A file that ends inside its atom block (after a whole atom line).
    if (held < n) return refuse(lines.size(), StatedCountRefusal("the counts line", n, "atoms", held));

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

    // The bond block: the lines after the atoms that hold two atom numbers
    // (columns 1-3 and 4-6), up to the first line that does not (the end
    // line, "M  END", or a property line). More bond lines than the counts
    // line states are all read. The block may run to the file's last line
    // (a file written without its end line): that line is a bond line when
    // its two atom numbers and bond type (columns 1-9) read whole, however
    // much of the rest the writer wrote; one that ends before its bond type
    // is a file cut inside it.
    const auto atomsOf = [&](size_t line) -> std::optional<std::pair<int, int>> {
        const auto a = ParseInt(ColView(lines[line], 1, 3));
        const auto b = ParseInt(ColView(lines[line], 4, 6));
        if (!a || !b) return std::nullopt;
        return std::make_pair(*a, *b);
    };
    size_t k = 4 + n, bondLines = 0;
    std::string cutInside;  // why the file's last line is a bond line cut short
    for (; k < lines.size(); ++k, ++bondLines) {
        const auto bond = atomsOf(k);
        if (k + 1 == lines.size() && ParseInt(ColView(lines[k], 1, 3)) &&
            (!bond || !ParseInt(ColView(lines[k], 7, 9)))) {
            cutInside = std::string("the file ends inside this bond line, before its ") +
                        (bond ? "bond type (columns 7-9)." : "second atom (columns 4-6).");
            break;
        }
        if (!bond) break;
        const auto [a, b] = *bond;
        if (a < 1 || b < 1 || size_t(a) > n || size_t(b) > n) {
            r.Notes.push_back("Warning: A bond to an atom that does not exist was dropped. : " + TrimRight(lines[k]));
            continue;
        }
        st.Bonds.emplace_back(a - 1, b - 1);
    }
    // The line that ended the block (or the file's last line, where the block
    // runs to it): a bond block shorter than the counts line states (columns
    // 4-6) is a file cut before or inside it or one that lost bond lines; a
    // bond line cut short at the file's end is never counted.
    const size_t ending = std::min(k, lines.size() - 1) + 1;
    if (const auto stated = ParseInt(ColView(lines[3], 4, 6)); stated && *stated > 0 && bondLines < size_t(*stated))
        return refuse(ending, StatedCountRefusal("the counts line", uint64_t(*stated), "bonds", bondLines));
    if (!cutInside.empty()) return refuse(ending, cutInside);
    // An SD file of several records: the first is the model.
    if (const size_t records = SdRecords(lines); records > 1)
        r.AfterLoad.push_back(MoreMoleculesLine(records, "records (molecules)"));
    st.Records = std::move(lines);
    st.DebugFileName = "MDLMOLtoPDB.pdb";
    return r;
}

void LoadMDLMol(Session& s) {
    if (RunStructureReader(s, kMolfileWords, [&](std::string& text) {
            return ConvertMDLMOLtoPDB(SplitLines(text), s.Load.CurrentFileName);
        }))
        UnbindSave(s);
    FinishStructureLoad(s);
}

void LoadNewMDLMOLFilemol1Click(Session& s) {
    const std::string folder = CoordinateDialogFolder(s, "MDL_Mol");
    // SD files load through this item too (their first record), so the dialog offers them beside Molfiles.
    s.Load.CurrentFileName = s.prompt().OpenFileName(
        "Load new MDL Molfile", "MDL Molfile ( *.mol )|*.mol;*.MOL||MDL SD file ( *.sdf/*.sd )|*.sdf;*.SDF;*.sd;*.SD",
        folder);
    LoadMDLMol(s);
    s.FormPaint();
}

}  // namespace vx
