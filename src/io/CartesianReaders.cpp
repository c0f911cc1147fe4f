#include "io/CartesianReaders.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "io/LoaderCommon.h"
#include "model/Extraction.h"
#include "session/Session.h"

namespace vx {

namespace {

// The columns of one format's atom lines.
struct AtomLineLayout {
    int SerialFirst, SerialLast;
    std::array<int, 3> CoordFirst, CoordLast;
    int PartnerFirst, PartnerWidth;
    bool PartnersEndAtBlank;  // the partner list ends at the first blank field
};

// ".vcc": symbol 1-3, serial 4-10, X 11-27, Y 28-44, Z 45-61, partners of 7 from 62.
constexpr AtomLineLayout kVccLayout{4, 10, {11, 28, 45}, {27, 44, 61}, 62, 7, true};
// ".cc1"/".cc2": symbol 1-3, serial 4-8 (the "%5d" field), X 9-20, Y 21-32,
// Z 33-44, type code 45-49 (not read), partners of 5 from 50.
constexpr AtomLineLayout kCcLayout{4, 8, {9, 21, 33}, {20, 32, 44}, 50, 5, false};

constexpr int kMaxPartners = 8;

ImportResult Outcome(ImportOutcome o, std::string note = {}) {
    ImportResult r;
    r.Outcome = o;
    if (!note.empty()) r.Notes.push_back(std::move(note));
    return r;
}

bool BlankAt(const std::string& line, int column) {
    return size_t(column) <= line.size() && line[size_t(column - 1)] == ' ';
}

// First atom line lengths: the atom fields, then 0 to 8 partner fields.
bool AllowedLength(const std::string& line, const AtomLineLayout& lay) {
    const int base = lay.PartnerFirst - 1;
    const int len = int(line.size());
    return len >= base && len <= base + kMaxPartners * lay.PartnerWidth && (len - base) % lay.PartnerWidth == 0;
}

// Reads the n atom lines from lines[first]: symbols, coordinates and the
// bonds named by serials and partner fields.
ImportResult ReadAtoms(const StringList& lines, size_t first, int n, const AtomLineLayout& lay,
                       std::string_view debugFile) {
    ImportResult r;
    ImportedStructure& st = r.Structure;
    st.KeepLongCoords = true;
    st.DebugFileName = debugFile;
    st.Element.resize(size_t(n));
    st.X.resize(size_t(n));
    st.Y.resize(size_t(n));
    st.Z.resize(size_t(n));
    std::vector<int> serial(static_cast<size_t>(n));
    std::vector<std::pair<int, int>> listed;  // (atom index, partner serial)
    listed.reserve(size_t(n) * 2);
    std::array<std::vector<double>*, 3> xyz{&st.X, &st.Y, &st.Z};
    static constexpr const char* kAxis[3] = {"X", "Y", "Z"};
    for (int i = 0; i < n; ++i) {
        const std::string& line = lines[first + size_t(i)];
        const auto where = [&] { return "Line " + IntToStr(int64_t(first) + i + 1) + ": "; };
        st.Element[size_t(i)] = Trim(ColView(line, 1, 3));
        const auto number = ParseInt(ColView(line, lay.SerialFirst, lay.SerialLast));
        if (!number) return Outcome(ImportOutcome::Invalid, where() + "the atom number is no number.");
        serial[size_t(i)] = *number;
        for (size_t k = 0; k < 3; ++k) {
            const auto v = ParseFloat(ColView(line, lay.CoordFirst[k], lay.CoordLast[k]));
            if (!v) return Outcome(ImportOutcome::Invalid, where() + "the " + kAxis[k] + " coordinate is no number.");
            (*xyz[k])[size_t(i)] = *v;
        }
        for (int j = 0; j < kMaxPartners; ++j) {
            const int from = lay.PartnerFirst + lay.PartnerWidth * j;
            const std::string_view field = TrimView(ColView(line, from, from + lay.PartnerWidth - 1));
            if (field.empty()) {
                if (lay.PartnersEndAtBlank) break;
                continue;
            }
            const auto p = ParseInt(field);
            if (!p) return Outcome(ImportOutcome::Invalid, where() + "a bonded atom number is no number.");
            listed.emplace_back(i, *p);
        }
    }

    // Serials to positions: directly when they are 1..n in order, else by a
    // table (the first atom of a repeated serial); a partner that names no
    // atom is left out.
    bool inOrder = true;
    for (int i = 0; i < n && inOrder; ++i) inOrder = serial[size_t(i)] == i + 1;
    std::unordered_map<int, int> indexOf;
    if (!inOrder) {
        indexOf.reserve(size_t(n) * 2);
        for (int i = 0; i < n; ++i) indexOf.emplace(serial[size_t(i)], i);
    }
    const auto index = [&](int s) -> int {
        if (inOrder) return s >= 1 && s <= n ? s - 1 : -1;
        auto it = indexOf.find(s);
        return it == indexOf.end() ? -1 : it->second;
    };
    st.Bonds.reserve(listed.size());
    for (const auto& [a, partner] : listed) {
        const int b = index(partner);
        if (b < 0 || b == a) continue;
        st.Bonds.emplace_back(std::min(a, b), std::max(a, b));
    }
    // A bond is listed from both ends: keep it once.
    std::sort(st.Bonds.begin(), st.Bonds.end());
    st.Bonds.erase(std::unique(st.Bonds.begin(), st.Bonds.end()), st.Bonds.end());
    return r;
}

// The file's lines stay the model's text.
ImportResult KeepText(ImportResult r, StringList lines) {
    if (r.Outcome == ImportOutcome::Converted) r.Structure.Records = std::move(lines);
    return r;
}

const ReaderWords kVccWords{"Vexil Cartesian Coordinate File: ",
                            "---------------------New Vexil Cartesian Coordinate File-----------------------",
                            "Warning: File does not exist. : New Vexil Cartesian Coordinate File",
                            "Warning: Loaded file is not a Vexil Cartesian coordinate file!"};
const ReaderWords kCcWords{"Cartesian Coordinate File: ",
                           "---------------------New Cartesian Coordinate File-----------------------",
                           "Warning: File does not exist. : New Cartesian Coordinate File",
                           "Warning: Loaded file is not a Cartesian coordinate file!"};

void LoadCartesian(Session& s, const ReaderWords& words, ImportResult (*convert)(StringList)) {
    const bool loaded = RunStructureReader(s, words, [convert](std::string& text) {
        StringList lines = SplitLines(text);
        text = std::string();
        return convert(std::move(lines));
    });
    // "Save" rewrites the file in its own format (a ".cc1" file is not rewritten).
    if (loaded) BindSaveToLoadedFile(s, s.Load.CurrentFileName);
    FinishStructureLoad(s);
}

void OpenCartesianFile(Session& s, const char* title, const char* filter, const char* folder,
                       void (*load)(Session&)) {
    // Either way the dialog opens in the program folder's sub-folder of the
    // format, where the program keeps such files.
    s.Load.DialogFolderReset = false;
    s.Load.CurrentFileName = s.prompt().OpenFileName(title, filter, (s.AppFolder / folder).string());
    load(s);
    s.FormPaint();
}

}  // namespace

ImportResult ConvertVCCtoPDB(StringList lines) {
    if (lines.size() < 3) return Outcome(ImportOutcome::Invalid, "The file has fewer than three lines.");
    if (!ContainsText(lines[0], "Vexil Cartesian Coordinate")) return Outcome(ImportOutcome::Refused);
    const auto count = ParseInt(lines[1]);
    if (!count) return Outcome(ImportOutcome::Invalid, "Line 2: the atom count is no number.");
    const int n = *count;
    if (n < 1 || n > MaxExtractableAtoms || lines.size() != size_t(n) + 2) return Outcome(ImportOutcome::Refused);
    const std::string& firstAtom = lines[2];
    if (!BlankAt(firstAtom, 4) || !BlankAt(firstAtom, 11) || !BlankAt(firstAtom, 28) || !BlankAt(firstAtom, 45) ||
        !AllowedLength(firstAtom, kVccLayout))
        return Outcome(ImportOutcome::Refused);
    ImportResult r = ReadAtoms(lines, 2, n, kVccLayout, "VCCtoPDB.pdb");
    return KeepText(std::move(r), std::move(lines));
}

ImportResult ConvertCCtoPDB(StringList lines) {
    if (lines.empty()) return Outcome(ImportOutcome::Refused);
    // The count right-aligned in three columns, or without blanks when it
    // needs four digits or more.
    const std::string& head = lines[0];
    const bool threeColumns = head.size() == 3;
    const bool wide = head.size() > 3 && head.find_first_not_of("0123456789") == std::string::npos;
    if (!threeColumns && !wide) return Outcome(ImportOutcome::Refused);
    const auto count = ParseInt(head);
    if (!count) return Outcome(ImportOutcome::Invalid, "Line 1: the atom count is no number.");
    const int n = *count;
    if (n < 0 || n > MaxExtractableAtoms || lines.size() != size_t(n) + 1) return Outcome(ImportOutcome::Refused);
    if (n == 0) return Outcome(ImportOutcome::NoAtoms);
    const std::string& firstAtom = lines[1];
    if (!BlankAt(firstAtom, 4) || !BlankAt(firstAtom, 9) || !BlankAt(firstAtom, 21) || !BlankAt(firstAtom, 33) ||
        !BlankAt(firstAtom, 45) || !AllowedLength(firstAtom, kCcLayout))
        return Outcome(ImportOutcome::Refused);
    ImportResult r = ReadAtoms(lines, 1, n, kCcLayout, "CCtoPDB.pdb");
    return KeepText(std::move(r), std::move(lines));
}

void LoadVCC(Session& s) { LoadCartesian(s, kVccWords, &ConvertVCCtoPDB); }

void LoadCC12(Session& s) { LoadCartesian(s, kCcWords, &ConvertCCtoPDB); }

void LoadNewVCC1Click(Session& s) {
    OpenCartesianFile(s, "Load new Vexil Cartesian Coordinate File", "Vexil Cartesian Format ( *.vcc )|*.vcc;*.VCC",
                      "VCC", &LoadVCC);
}

void LoadNewCartesianCoordinateFilecc1cc21Click(Session& s) {
    OpenCartesianFile(s, "Load new Cartesian Coordinate 1/2 File",
                      "Cartesian coordinate ( *.cc1/*.cc2 ) |*.cc1;*.cc2", "CC", &LoadCC12);
}

}  // namespace vx
