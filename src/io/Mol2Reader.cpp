#include "io/Mol2Reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "common/StatedCount.h"
#include "session/Session.h"
#include "common/ParallelSlabs.h"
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

// (Headers all begin with "@": most lines are told apart by their first character.)
bool Begins(std::string_view line, std::string_view head) {
    return !line.empty() && line[0] == head[0] && line.substr(0, head.size()) == head;
}

// The lines of the section that starts after the first line beginning with
// `header` within [begin, end): up to the next "@<TRIPOS>" line. `headers`
// holds the indexes of all "@<TRIPOS>" lines, in order.
std::pair<size_t, size_t> Section(const PackedLines& lines, const std::vector<size_t>& headers, size_t begin,
                                  size_t end, std::string_view header) {
    for (auto h = std::lower_bound(headers.begin(), headers.end(), begin); h != headers.end() && *h < end; ++h) {
        if (!Begins(lines[*h], header)) continue;
        return {*h + 1, h + 1 != headers.end() && h[1] < end ? h[1] : end};
    }
    return {end, end};
}

// The LFs of `text`.
size_t LineFeeds(std::string_view text) {
    size_t count = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* lf = std::memchr(p, '\n', size_t(end - p))) {
        ++count;
        p = static_cast<const char*>(lf) + 1;
    }
    return count;
}

// The number of lines of `text`: one more than its LFs, counted by slabs of
// the text when it is large (some 64 bytes taken for a row).
size_t LineBreaks(std::string_view text, int threads) {
    const int slabs = ReadingSlabs(text.size() / 64, threads);
    std::vector<size_t> counts(size_t(slabs), 0);
    ForEachNumberedSlab(int64_t(text.size()), slabs, [&](int slab, int64_t b, int64_t e) {
        counts[size_t(slab)] = LineFeeds(text.substr(size_t(b), size_t(e - b)));
    });
    size_t count = 1;
    for (const size_t c : counts) count += c;
    return count;
}

}  // namespace

namespace {

// The element a Mol2 atom type names: its letters before "." when they are an
// element symbol other than the dummy's; empty when the atom's name decides.
std::string ElementOfType(std::string_view type) {
    std::string typeLetters(type.substr(0, type.find('.')));
    if (typeLetters != "Du" && AtomNameToAtomicNumber(typeLetters) > 0) return typeLetters;
    return {};
}

std::string_view ElementOfName(std::string_view name) {
    return name.size() >= 2 && name[1] >= '1' && name[1] <= '9' ? name.substr(0, 1) : name.substr(0, 2);
}

}  // namespace

bool IsMol2SkippedLine(std::string_view line) {
    return line.empty() || line[0] == '#' || (static_cast<unsigned char>(line[0]) <= ' ' && TrimView(line).empty());
}

size_t Mol2CountsLine(const std::vector<std::string_view>& lines) {
    std::vector<std::string_view> f;
    const auto counts = [&](std::string_view line) {
        WhiteFields(line, f);
        return !f.empty() && std::all_of(f.begin(), f.end(), [](std::string_view w) { return ParseInt(w).has_value(); });
    };
    if (lines.empty()) return 0;
    if (lines.size() == 1) return counts(lines[0]) ? 0 : 1;
    return counts(lines[0]) && !counts(lines[1]) ? 0 : 1;
}

std::string Mol2Element(std::string_view name, std::string_view type) {
    std::string e = ElementOfType(type);
    return e.empty() ? std::string(ElementOfName(name)) : e;
}

ImportResult ConvertTriposMOL2toPDB(std::string_view text, std::string_view fileName, int threads) {
    ImportResult r;
    ImportedStructure& st = r.Structure;
    std::vector<std::string_view> f;
    // Blank lines and comment lines (a "#" first: CORINA's "#\tEnd of
    // record" after the bonds, a docking program's "##########" pose and
    // score lines before each molecule) go, the others become the model text,
    // one block of text (no larger than the file's); each kept line remembers
    // its number in the file.
    std::vector<size_t> lineNumber;
    // The kept lines that begin with "@<TRIPOS>": the molecules and their
    // sections are found among these alone.
    std::vector<size_t> headers;
    const size_t lineBreaks = LineBreaks(text, threads);
    st.Records.reserve(lineBreaks, text.size());
    lineNumber.reserve(lineBreaks);
    size_t fileLines = 0;
    ForEachLineView(text, [&](std::string_view line) {
        const size_t k = fileLines++;
        if (IsMol2SkippedLine(line)) return;
        if (line[0] == '@' && Begins(line, kAnyHeader)) headers.push_back(st.Records.size());
        st.Records.push_back(line);
        lineNumber.push_back(k + 1);
    });
    const PackedLines& rec = st.Records;

    // The first molecule: from its header to the next molecule's.
    auto molecule = [&](std::vector<size_t>::const_iterator from) {
        return std::find_if(from, headers.cend(), [&](size_t h) { return Begins(rec[h], kMoleculeHeader); });
    };
    const auto first = molecule(headers.cbegin());
    if (first == headers.cend()) {
        r.Outcome = ImportOutcome::Refused;
        return r;
    }
    const size_t begin = *first;
    const auto next = molecule(first + 1);
    const size_t end = next == headers.cend() ? rec.size() : *next;
    // The counts the first MOLECULE record states (its line after the
    // molecule's name: atoms, then bonds), -1 where none.
    int64_t statedAtoms = -1, statedBonds = -1;
    {
        std::vector<std::string_view> lines;
        for (size_t k = begin + 1; k < end && lines.size() < 2 && !Begins(rec[k], kAnyHeader); ++k)
            lines.push_back(rec[k]);
        if (const size_t c = Mol2CountsLine(lines); c < lines.size()) {
            WhiteFields(lines[c], f);
            if (!f.empty())
                if (const auto a = ParseInt(f[0]); a && *a >= 0) statedAtoms = *a;
            if (f.size() > 1)
                if (const auto b = ParseInt(f[1]); b && *b >= 0) statedBonds = *b;
        }
    }

    // The atom lines and the bond lines' ends, read by slabs in one round
    // (atoms first, then bonds): each slab fills its own atoms and bonds,
    // stops at its first bad line and notes its first atom whose id is not
    // its position.
    // (plain names, not structured bindings: the slab lambda below uses them)
    const auto atomSection = Section(rec, headers, begin, end, kAtomHeader);
    const auto bondSection = Section(rec, headers, begin, end, kBondHeader);
    const size_t atomBegin = atomSection.first, atomEnd = atomSection.second;
    const size_t bondBegin = bondSection.first, bondEnd = bondSection.second;
    const size_t n = atomEnd - atomBegin;
    const size_t lineCount = bondEnd - bondBegin;
    st.Element.resize(n);
    for (auto* v : {&st.X, &st.Y, &st.Z}) v->resize(n);
    std::vector<std::pair<int, int>> ends(lineCount);
    const int slabs = ReadingSlabs(n + lineCount, threads);
    FirstFailure badAtom(slabs), badBond(slabs);
    std::vector<size_t> firstOtherId(size_t(slabs), n);
    ForEachNumberedSlab(int64_t(n + lineCount), slabs, [&](int slab, int64_t b, int64_t e) {
        std::vector<std::string_view> g;
        // The element of each atom type: few distinct types in any file
        // (names are often all distinct).
        std::unordered_map<std::string, std::string> elementOfType;
        std::string key;
        for (size_t i = size_t(b); i < std::min(size_t(e), n); ++i) {
            // An atom line holds its atom type after the coordinates: one cut
            // inside them (the file's last line) ends before it.
            WhiteFields(rec[atomBegin + i], g);
            if (g.size() < 6 || !ReadFiniteNumber(g[2], st.X[i]) || !ReadFiniteNumber(g[3], st.Y[i]) ||
                !ReadFiniteNumber(g[4], st.Z[i]))
                return badAtom.Fail(slab, i, ImportOutcome::Invalid);
            if (firstOtherId[size_t(slab)] == n)
                if (const auto id = ParseInt(g[0]); !(id && size_t(*id) == i + 1)) firstOtherId[size_t(slab)] = i;
            const std::string_view type = g[5];
            key.assign(type);
            auto it = elementOfType.find(key);
            if (it == elementOfType.end()) it = elementOfType.emplace(key, ElementOfType(type)).first;
            if (it->second.empty())
                st.Element[i].assign(ElementOfName(g[1]));
            else
                st.Element[i] = it->second;
        }
        const size_t bondFrom = std::max(size_t(b), n) - n, bondTo = std::max(size_t(e), n) - n;
        for (size_t i = bondFrom; i < bondTo; ++i) {
            // A bond line holds its bond type after the atoms: one cut inside
            // its second atom ends before it.
            WhiteFields(rec[bondBegin + i], g);
            const auto a = g.size() >= 4 ? ParseInt(g[1]) : std::nullopt;
            const auto z = g.size() >= 4 ? ParseInt(g[2]) : std::nullopt;
            if (!a || !z) return badBond.Fail(slab, i, ImportOutcome::Invalid);
            ends[i] = {*a, *z};
        }
    });
    if (badAtom.Failed()) {
        // The atoms before the bad line stay, as they do in a reading line by line.
        const size_t k = badAtom.Row();
        st.Element.resize(k);
        for (auto* v : {&st.X, &st.Y, &st.Z}) v->resize(k);
        r.Outcome = ImportOutcome::Invalid;
        r.Notes.push_back("Warning: Line " + IntToStr(int64_t(lineNumber[atomBegin + k])) + " of " +
                          std::string(fileName) +
                          ": the atom line does not hold an id, a name, three coordinates and an atom type.");
        return r;
    }
    const int atoms = int(n);
    // Atom ids: usually 1..n in order (then an id is its position); any
    // others through a table (from the first atom whose id is not its
    // position on, the ids are read again).
    const size_t otherId = *std::min_element(firstOtherId.begin(), firstOtherId.end());
    const bool serialIds = otherId == n;
    std::unordered_map<int, int> indexOfId;
    if (!serialIds) {
        for (size_t j = 0; j < otherId; ++j) indexOfId.emplace(int(j) + 1, int(j));
        for (size_t j = otherId; j < n; ++j) {
            WhiteFields(rec[atomBegin + j], f);
            if (const auto id = ParseInt(f[0])) indexOfId.emplace(*id, int(j));
        }
    }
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
    // More atom lines than stated: the list runs on (a section written twice, say).
    if (statedAtoms >= 0 && atoms > statedAtoms) {
        r.Outcome = ImportOutcome::Invalid;
        r.Notes.push_back(noteOfLine(atomBegin + size_t(statedAtoms),
                                     StatedCountRefusal("the MOLECULE record", uint64_t(statedAtoms), "atoms",
                                                        uint64_t(atoms))));
        return r;
    }
    auto indexOf = [&](int id) {
        if (serialIds) return id >= 1 && id <= atoms ? id - 1 : -1;
        const auto it = indexOfId.find(id);
        return it == indexOfId.end() ? -1 : it->second;
    };

    // In file order, each bond kept or dropped up to the first unreadable line.
    const size_t readable = badBond.Failed() ? badBond.Row() : lineCount;
    // (The bond list grows bond by bond: sized exactly up front, it raised
    // the measured peak memory of a large load by some 3 MiB, an effect of
    // where the allocator then put the rebuild's blocks.)
    for (size_t i = 0; i < readable; ++i) {
        const int ia = indexOf(ends[i].first), ib = indexOf(ends[i].second);
        if (ia < 0 || ib < 0) {
            r.Notes.push_back("Warning: A bond to an atom that does not exist was dropped. : " +
                              Trim(rec[bondBegin + i]));
            continue;
        }
        st.Bonds.emplace_back(ia, ib);
    }
    if (badBond.Failed()) {
        r.Outcome = ImportOutcome::Invalid;
        r.Notes.push_back(noteOfLine(bondBegin + badBond.Row(),
                                     "the bond line does not hold an id, two atom ids and a bond type."));
        return r;
    }
    const int64_t bondLines = int64_t(lineCount);
    // A bond section shorter than the MOLECULE record states, or one it
    // states and the file lacks: a file cut before it, in its header line or
    // after a whole bond line (the line that ended it is named).
    if (atoms > 0 && statedBonds > bondLines) {
        r.Outcome = ImportOutcome::Invalid;
        r.Notes.push_back(noteOfLine(bondEnd, StatedCountRefusal("the MOLECULE record", uint64_t(statedBonds), "bonds",
                                                                 uint64_t(bondLines))));
        return r;
    }
    // A file of several molecules (docked poses): the first is the model.
    const auto molecules =
        std::count_if(first, headers.cend(), [&](size_t h) { return Begins(rec[h], kMoleculeHeader); });
    if (molecules > 1) r.AfterLoad.push_back(MoreMoleculesLine(size_t(molecules), "molecules"));
    st.DebugFileName = "TriposMol2toPDB.pdb";
    return r;
}

void LoadTriposMol2(Session& s) {
    if (RunStructureReader(s, kMol2Words, [&](std::string& text) {
            return ConvertTriposMOL2toPDB(text, s.Load.CurrentFileName);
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
