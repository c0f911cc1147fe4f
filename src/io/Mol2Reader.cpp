#include "io/Mol2Reader.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "session/Session.h"
#include "io/LoaderCommon.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

const ReaderWords kMol2Words{
    "Tripos Mol2 File: ",
    "---------------------New Tripos Mol2 File-----------------------",
    "Warning: File does not exist. : New Tripos Mol2 File",
    "Warning: Loaded file is not a Tripos Mol2 File!",
};

constexpr std::string_view kMoleculeHeader = "@<TRIPOS>MOLECULE";
constexpr std::string_view kAtomHeader = "@<TRIPOS>ATOM";
constexpr std::string_view kBondHeader = "@<TRIPOS>BOND";
constexpr std::string_view kAnyHeader = "@<TRIPOS>";

bool Begins(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

// The lines of the section that starts after the first line beginning with
// `header` within [begin, end): up to the next "@<TRIPOS>" line.
std::pair<size_t, size_t> Section(const StringList& lines, size_t begin, size_t end, std::string_view header) {
    for (size_t k = begin; k < end; ++k) {
        if (!Begins(lines[k], header)) continue;
        size_t e = k + 1;
        while (e < end && !Begins(lines[e], kAnyHeader)) ++e;
        return {k + 1, e};
    }
    return {end, end};
}


}  // namespace

std::string Mol2Element(std::string_view name, std::string_view type) {
    const std::string typeLetters(type.substr(0, type.find('.')));
    if (typeLetters != "Du" && AtomNameToAtomicNumber(typeLetters) > 0) return typeLetters;
    if (name.size() >= 2 && name[1] >= '1' && name[1] <= '9') return std::string(name.substr(0, 1));
    return std::string(name.substr(0, 2));
}

ImportResult ConvertTriposMOL2toPDB(StringList lines, std::string_view fileName) {
    ImportResult r;
    ImportedStructure& st = r.Structure;
    // The counts the first MOLECULE record states (two lines below its
    // header: atoms, then bonds), -1 where none.
    int64_t statedAtoms = -1, statedBonds = -1;
    std::vector<std::string_view> f;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (!Begins(lines[k], kMoleculeHeader)) continue;
        if (k + 2 < lines.size()) {
            WhiteFields(lines[k + 2], f);
            if (!f.empty())
                if (const auto a = ParseInt(f[0]); a && *a >= 0) statedAtoms = *a;
            if (f.size() > 1)
                if (const auto b = ParseInt(f[1]); b && *b >= 0) statedBonds = *b;
        }
        break;
    }
    // Blank lines go; each kept line remembers its number in the file.
    std::vector<size_t> lineNumber;
    lineNumber.reserve(lines.size());
    size_t kept = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (TrimView(lines[k]).empty()) continue;
        lineNumber.push_back(k + 1);
        if (kept != k) lines[kept] = std::move(lines[k]);
        ++kept;
    }
    const size_t fileLines = lines.size();
    lines.resize(kept);
    st.Records = std::move(lines);
    const StringList& rec = st.Records;

    // The first molecule: from its header to the next molecule's.
    size_t begin = 0;
    while (begin < rec.size() && !Begins(rec[begin], kMoleculeHeader)) ++begin;
    if (begin == rec.size()) {
        r.Outcome = ImportOutcome::Refused;
        return r;
    }
    size_t end = begin + 1;
    while (end < rec.size() && !Begins(rec[end], kMoleculeHeader)) ++end;

    const auto [atomBegin, atomEnd] = Section(rec, begin, end, kAtomHeader);
    const size_t n = atomEnd - atomBegin;
    st.Element.reserve(n);
    st.X.reserve(n);
    st.Y.reserve(n);
    st.Z.reserve(n);
    // Atom ids: usually 1..n in order (then an id is its position); any
    // others through a table.
    bool serialIds = true;
    std::unordered_map<int, int> indexOfId;
    // Elements by name and type: few distinct pairs in any file.
    std::unordered_map<std::string, std::string> elementOf;
    std::string key;
    for (size_t k = atomBegin; k < atomEnd; ++k) {
        WhiteFields(rec[k], f);
        double x = 0, y = 0, z = 0;
        if (f.size() < 5 || !ReadFiniteNumber(f[2], x) || !ReadFiniteNumber(f[3], y) || !ReadFiniteNumber(f[4], z)) {
            r.Outcome = ImportOutcome::Invalid;
            r.Notes.push_back("Warning: Line " + IntToStr(int64_t(lineNumber[k])) + " of " + std::string(fileName) +
                              ": the atom line does not hold an id, a name and three coordinates.");
            return r;
        }
        const int index = int(st.Element.size());
        const auto id = ParseInt(f[0]);
        if (serialIds && !(id && *id == index + 1)) {
            serialIds = false;
            for (int j = 0; j < index; ++j) indexOfId.emplace(j + 1, j);
        }
        if (!serialIds && id) indexOfId.emplace(*id, index);
        const std::string_view type = f.size() > 5 ? f[5] : std::string_view();
        key.assign(f[1]);
        key += ' ';
        key += type;
        auto it = elementOf.find(key);
        if (it == elementOf.end()) it = elementOf.emplace(key, Mol2Element(f[1], type)).first;
        st.Element.push_back(it->second);
        st.X.push_back(x);
        st.Y.push_back(y);
        st.Z.push_back(z);
    }
    const int atoms = int(st.Element.size());
    // The line after the last atom (or the file's last line) ended the list.
    auto noteOfLine = [&](size_t filtered, const std::string& what) {
        const size_t line = filtered < lineNumber.size() ? lineNumber[filtered] : fileLines;
        return "Warning: Line " + IntToStr(int64_t(line)) + " of " + std::string(fileName) + ": " + what;
    };
    if (atoms > 0 && statedAtoms > atoms) {
        r.Outcome = ImportOutcome::Invalid;
        r.Notes.push_back(noteOfLine(atomEnd, "the atom list ends after " + IntToStr(atoms) + " of the " +
                                                  IntToStr(statedAtoms) + " atoms the MOLECULE record states."));
        return r;
    }
    auto indexOf = [&](int id) {
        if (serialIds) return id >= 1 && id <= atoms ? id - 1 : -1;
        const auto it = indexOfId.find(id);
        return it == indexOfId.end() ? -1 : it->second;
    };

    const auto [bondBegin, bondEnd] = Section(rec, begin, end, kBondHeader);
    for (size_t k = bondBegin; k < bondEnd; ++k) {
        WhiteFields(rec[k], f);
        const auto a = f.size() >= 3 ? ParseInt(f[1]) : std::nullopt;
        const auto b = f.size() >= 3 ? ParseInt(f[2]) : std::nullopt;
        if (!a || !b) {
            r.Outcome = ImportOutcome::Invalid;
            return r;
        }
        const int ia = indexOf(*a), ib = indexOf(*b);
        if (ia < 0 || ib < 0) {
            r.Notes.push_back("Warning: A bond to an atom that does not exist was dropped. : " + Trim(rec[k]));
            continue;
        }
        st.Bonds.emplace_back(ia, ib);
    }
    const int64_t bondLines = int64_t(bondEnd - bondBegin);
    if (statedBonds > bondLines)
        r.Notes.push_back("Warning: The bond list of " + std::string(fileName) + " holds " + IntToStr(bondLines) +
                          " of the " + IntToStr(statedBonds) + " bonds the MOLECULE record states.");
    st.DebugFileName = "TriposMol2toPDB.pdb";
    return r;
}

void LoadTriposMol2(Session& s) {
    if (RunStructureReader(s, kMol2Words, [&](std::string& text) {
            return ConvertTriposMOL2toPDB(SplitLines(text), s.Load.CurrentFileName);
        }))
        UnbindSave(s);
    FinishStructureLoad(s);
}

void LoadNewTriposMol2Filemol21Click(Session& s) {
    const std::string folder = CoordinateDialogFolder(s, "Tripos_Mol2");
    s.Load.CurrentFileName =
        s.prompt().OpenFileName("Load new Tripos Mol2 file", "Tripos Mol2 files ( *.mol2 )|*.mol2;*.MOL2", folder);
    LoadTriposMol2(s);
    s.FormPaint();
}

}  // namespace vx
