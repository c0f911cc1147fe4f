// Classifies the master record list into the atom list (ATOM runs closed by
// their TER records, then HETATM, then CONECT), counts the records, renumbers
// the atoms serially when their serials are out of order or have gaps, and
// takes the HELIX, SHEET and TURN records.
#include "model/Extraction.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "common/Log.h"
#include "model/Connectivity.h"
#include "model/Molecule.h"
#include "common/FileText.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

// A record that makes the extraction give up; the text says why.
struct ExtractionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsRecord(std::string_view line, std::string_view name) {
    // Record names are six columns: one fixed-length comparison.
    if (name.size() == 6) return line.size() >= 6 && std::memcmp(line.data(), name.data(), 6) == 0;
    return line.substr(0, 6) == name;
}

// The serial of an atom or CONECT line (columns 7-11).
int SerialOf(std::string_view line) {
    const auto v = ParseInt(ColView(line, 7, 11));
    if (!v) {
        throw ExtractionError("invalid serial number \"" + Col(line, 7, 11) + "\" in the line \"" + TrimRight(line) +
                              "\"");
    }
    return *v;
}

// What the extraction writes to: the molecule, the worksheet and the verbose output.
struct Ctx {
    Molecule& Mol;
    Log& log;
    const VerboseOutput& out;
    bool Verbose() const { return out.On; }
};

void SaveDebugList(Ctx& s, const std::string& fileName, const StringList& lines) {
    const auto path = s.out.Folder / fileName;
    if (!SaveLines(path, lines)) s.log.Add("Warning: Cannot write file : " + path.string());
}

// Old serial text (at most five characters) packed into one number: the
// characters and the length, so that "  12" and "   12" stay different.
uint64_t SerialKey(std::string_view t) {
    uint64_t k = t.size();
    for (size_t i = 0; i < t.size() && i < 5; ++i) k |= uint64_t(static_cast<unsigned char>(t[i])) << (8 * (i + 1));
    return k;
}

constexpr std::string_view kBlankField = "     ";

void ClearExtraction(Molecule& m) {
    m.AtomRecordList.clear();
    m.ExtractedRecordList.clear();
    m.WorkLines.clear();
    m.WorkLines3.clear();
    m.MissingHLines.clear();
    m.ResetRecordCounts();
    m.MaxAtmNum = 0;
    m.BondCapacity = 0;
    m.BondCount = 0;
    m.TerSerial.clear();
    m.ChainEndBondIndex.clear();
}

// Sorts the lines of `list` from index `first` on as text (SortAsText's
// order); lines already in order are left as they are.
void SortTail(StringList& list, size_t first) {
    const auto less = [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; };
    const auto from = list.begin() + ptrdiff_t(first);
    if (!std::is_sorted(from, list.end(), less)) std::stable_sort(from, list.end(), less);
}

// What step 2 notes of a line besides its kind: a protein or nucleic acid
// is recognised from its sequence records or from a residue name that only
// amino acids carry.
void NoteProtein(Ctx& s, std::string_view line, bool& proteinFound) {
    if (proteinFound) return;
    const std::string_view res = ColView(line, 18, 20);
    if (IsRecord(line, "SEQRES") || res == "GLY" || res == "VAL" || res == "TRP") {
        proteinFound = true;
        s.Mol.ProteinPDB = true;
        s.log.Add("*** Sequential Residues were found.");
    }
}

bool IsClosingTer(std::string_view line) { return IsRecord(line, "TER   ") && TrimView(line).size() >= 10; }
bool IsConectWithPartner(std::string_view line) { return IsRecord(line, "CONECT") && TrimView(line).size() > 11; }

// The lines of each kind that the atom list takes, counted so that the lists
// are sized once.
struct KindCounts {
    size_t AtomOrTer = 0, Hetatm = 0, Conect = 0;
};

template <class Lines>
KindCounts CountKinds(const Lines& lines) {
    KindCounts k;
    for (const auto& line : lines) {
        if (IsRecord(line, "ATOM  ") || IsClosingTer(line)) ++k.AtomOrTer;
        else if (IsRecord(line, "HETATM")) ++k.Hetatm;
        else if (IsConectWithPartner(line)) ++k.Conect;
    }
    return k;
}

// Step 2's ATOM runs: each run sorted by serial and followed by the TER
// record that closes it (a TER record that closes no run is left out). A
// run that no TER closes ends with the last ATOM record and makes no dummy
// atom.
struct AtomRuns {
    static constexpr size_t kNoRun = size_t(-1);
    StringList& list;
    size_t runStart = kNoRun;
    // False when the line is neither an ATOM record nor a closing TER.
    template <class Line>
    bool Add(Molecule& m, Line&& line) {
        if (IsRecord(line, "ATOM  ")) {
            if (runStart == kNoRun) runStart = list.size();
            list.emplace_back(std::forward<Line>(line));
            ++m.AtomRecordCount;
            return true;
        }
        if (!IsClosingTer(line)) return false;
        if (runStart == kNoRun) return true;
        SortTail(list, runStart);
        runStart = kNoRun;
        list.emplace_back(std::forward<Line>(line));
        ++m.TerRecordCount;
        return true;
    }
    void Close() {
        if (runStart != kNoRun) SortTail(list, runStart);
        runStart = kNoRun;
    }
};

// Steps 2-4 on a text that is dropped afterwards: every line is moved once,
// and the HETATM lines close up in place inside the text, which then becomes
// the atom list; only the ATOM runs and the CONECT lines need lists of their
// own.
void TakeRecords(Ctx& s, const KindCounts& kinds, StringList& lines) {
    Molecule& m = s.Mol;
    StringList runs;
    runs.reserve(kinds.AtomOrTer);
    StringList& work = m.WorkLines;
    work.reserve(kinds.Conect);
    AtomRuns atomRuns{runs};
    bool proteinFound = false;
    size_t hetatm = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        NoteProtein(s, line, proteinFound);
        if (atomRuns.Add(m, std::move(line))) continue;
        if (IsRecord(line, "HETATM")) {
            m.MissingHLines.push_back(TrimView(ColView(line, 7, 11)));
            if (hetatm != i) lines[hetatm] = std::move(line);
            ++hetatm;
            ++m.HetatmRecordCount;
        } else if (IsConectWithPartner(line)) {
            line.resize(TrimRightView(line).size());
            work.push_back(std::move(line));
        }
    }
    atomRuns.Close();
    lines.resize(hetatm);
    SortTail(lines, 0);

    if (m.MultiModelFound) {
        const int atomsSoFar = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
        std::erase_if(work, [&](const std::string& line) { return SerialOf(line) > atomsSoFar; });
    }
    m.ConectRecordCount = int(work.size());
    SortConectAsText(work);

    // The text's own storage holds the whole atom list when the text was
    // mostly atoms; a text of many other records gives its excess back.
    lines.insert(lines.begin(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
    ReleaseLines(runs);
    lines.insert(lines.end(), std::make_move_iterator(work.begin()), std::make_move_iterator(work.end()));
    ReleaseLines(work);
    if (lines.capacity() > lines.size() + lines.size() / 4) lines.shrink_to_fit();
    m.AtomRecordList = std::move(lines);
    ReleaseLines(lines);
}

// Step 1: the lists start empty (their storage given back: the atom list is
// sized for the new text, not kept at the size of an earlier one).
void ReleaseExtractionLists(Molecule& m) {
    for (StringList* l : {&m.AtomRecordList, &m.ExtractedRecordList, &m.ConectRecordList, &m.MergedConectList,
                          &m.EditConectList, &m.RegularConectList, &m.SecondFileLines, &m.WorkLines, &m.WorkLines3,
                          &m.GroupMemberList, &m.GroupMemberList2})
        ReleaseLines(*l);
    m.MissingHLines.clear();
}

// `taken`: the text to take (see ExtractPDBdataTakingText), else the
// model's own text is read.
void ExtractRecords(Ctx& s, StringList* taken) {
    Molecule& m = s.Mol;
    // 1.
    ReleaseExtractionLists(m);
    const KindCounts kinds = taken ? CountKinds(*taken) : CountKinds(m.PdbRecordList);
    m.MissingHLines.reserve(kinds.Hetatm);

    if (taken) {
        m.PdbRecordList.clear();
        TakeRecords(s, kinds, *taken);
    } else {
        // 2. The ATOM and TER lines, in file order, give the ATOM runs. The
        //    lines are copied once, straight into the atom list.
        StringList& list = m.AtomRecordList;
        list.reserve(kinds.AtomOrTer + kinds.Hetatm + kinds.Conect);
        AtomRuns atomRuns{list};
        bool proteinFound = false;
        for (const auto& line : m.PdbRecordList) {
            NoteProtein(s, line, proteinFound);
            if (atomRuns.Add(m, line)) continue;
            if (IsRecord(line, "HETATM")) m.MissingHLines.push_back(TrimView(ColView(line, 7, 11)));
        }
        atomRuns.Close();

        // 3. HETATM records.
        const size_t hetatmStart = list.size();
        for (const auto& line : m.PdbRecordList) {
            if (IsRecord(line, "HETATM")) {
                list.emplace_back(line);
                ++m.HetatmRecordCount;
            }
        }
        SortTail(list, hetatmStart);

        // 4. CONECT records with at least one partner, without their trailing
        //    blanks, sorted as text; of a multi-model file only those of the
        //    first model.
        const int atomsSoFar = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
        StringList& work = m.WorkLines;
        work.reserve(kinds.Conect);
        for (const auto& line : m.PdbRecordList) {
            if (!IsConectWithPartner(line)) continue;
            if (m.MultiModelFound && SerialOf(line) > atomsSoFar) continue;
            work.emplace_back(TrimRightView(line));
            ++m.ConectRecordCount;
        }
        SortConectAsText(work);
        list.insert(list.end(), std::make_move_iterator(work.begin()), std::make_move_iterator(work.end()));
        ReleaseLines(work);
    }

    // 5. Counts.
    m.MaxAtmNum = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
    m.BondCapacity = 4 * m.MaxAtmNum;
    if (m.MaxAtmNum > MaxExtractableAtoms) {
        throw ExtractionError(IntToStr(m.MaxAtmNum) + " atoms (with the dummy atoms of TER records) exceed the limit of " +
                              IntToStr(MaxExtractableAtoms) + " atoms");
    }
    if (s.Verbose()) SaveDebugList(s, "ExtractedPDB.txt", m.AtomRecordList);

    // 6. Serial check and renumbering.
    int largest = 1;
    bool disordered = false;
    bool repeated = false;
    {
        // A serial field has five columns: -9999..99999, one flag each.
        constexpr int kLowest = -9999, kHighest = 99999;
        std::vector<char> seen(size_t(kHighest - kLowest + 1), 0);
        std::unordered_set<int> seenElse;  // (only for fields read otherwise)
        for (int a = 0; a < m.MaxAtmNum; ++a) {
            const int serial = SerialOf(m.AtomRecordList[size_t(a)]);
            largest = std::max(largest, serial);
            if (serial != a + 1) disordered = true;
            if (serial >= kLowest && serial <= kHighest) {
                char& flag = seen[size_t(serial - kLowest)];
                if (flag) repeated = true;
                flag = 1;
            } else if (!seenElse.insert(serial).second) {
                repeated = true;
            }
        }
    }
    const auto renumberVerbose = [&] {
        if (s.Verbose()) SaveDebugList(s, "RenumExtractedPDB.txt", m.AtomRecordList);
    };
    // Repeated serials (wrapped or copied numbers) would attach CONECT
    // partners to whichever atom a reader finds first; numbering the atoms
    // serially and pointing every reference at the first atom of a serial
    // keeps the bonds where the file's first model puts them.
    const bool renumberRepeats = disordered && (repeated || largest < m.MaxAtmNum);
    if (renumberRepeats) {
        s.log.Add(
            "Warning: Repeated atom serial numbers were found. The atoms are numbered serially; CONECT records refer "
            "to the first atom of each repeated serial.");
    }
    // (A structure without atoms has nothing to check or report.)
    if (largest > m.MaxAtmNum && m.MaxAtmNum > 0) {
        s.log.Add("Serial numbers are not serial in PDB file.");
        s.log.Add("Largest Serial Number : " + IntToStr(largest));
        s.log.Add("     Real Atom Number : " + IntToStr(m.MaxAtmNum));
    }
    if (largest == m.MaxAtmNum && disordered) {
        s.log.Add("Atom Number is serial but disordered.");
        if (s.Verbose()) {
            s.log.Add("It can happen when non-standard groups exist");
            s.log.Add("in a standard peptide or nucleotide chain.");
        }
        s.log.Add("Making Atom Number ordered...");
        if (m.MaxAtmNum > 1000) {
            s.log.Add("It may take several minutes for a large protein.");
            s.log.Add("Please wait for a while.");
        }
        s.log.Add("ordering Atom number...");
        RenumberAtomRecords(m.AtomRecordList, m.MaxAtmNum, m.ConectRecordCount, false);
        s.log.Add("Done");
        renumberVerbose();
    } else if (largest > m.MaxAtmNum && disordered) {
        s.log.Add("Atom Number is not serial.");
        s.log.Add("*** Some serial numbers are missing. ***");
        s.log.Add("Making Atom Number serial and ordered...");
        s.log.Add("");
        s.log.Add("###############################################################");
        s.log.Add("But the atom nmbers in the loaded file still remain disordered.");
        s.log.Add("Thus, you are recommended to save and overwrite the file.");
        s.log.Add("###############################################################");
        if (m.MaxAtmNum > 1000) {
            s.log.Add("It may take several minutes for a large protein.");
            s.log.Add("So, please wait patiently.");
        }
        s.log.Add("RenumTable : Created");
        s.log.Add("renumbering ConRec...");
        RenumberAtomRecords(m.AtomRecordList, m.MaxAtmNum, m.ConectRecordCount, true);
        s.log.Add("Done");
        renumberVerbose();
        s.log.Add("Serialization of Atom Number : Done");
        s.log.Add("### Please be sure that the serialized atom numbers");
        s.log.Add("### have not been automatically saved to the original file.");
        s.log.Add("   ");
    } else if (renumberRepeats) {
        RenumberAtomRecords(m.AtomRecordList, m.MaxAtmNum, m.ConectRecordCount, true);
        renumberVerbose();
        s.log.Add("Serialization of Atom Number : Done");
    }

    // 7. The TER table: per TER record its serial in atom order.
    m.TerSerial.assign(size_t(m.TerRecordCount), 0);
    m.ChainEndBondIndex.assign(size_t(m.TerRecordCount), 0);
    size_t t = 0;
    for (int a = 0; a < m.MaxAtmNum && t < m.TerSerial.size(); ++a) {
        const std::string& line = m.AtomRecordList[size_t(a)];
        if (!IsRecord(line, "TER   ")) continue;
        m.TerSerial[t] = SerialOf(line);
        if (s.Verbose()) s.log.Add("Terminal[" + IntToStr(int64_t(t)) + "] : " + Col(line, 7, 11));
        ++t;
    }
}

// One table row of the secondary-structure records.
struct SecondaryRecord {
    std::string_view name;
    int startA, startB, startC, startD;  // start key: columns A-B + C-D
    int endA, endB, endC, endD;          // end key
    std::string_view message;
};

// The lines that contain each key anywhere, without regard to case, found in
// one pass over the lines: per key length, a rolling hash of every window of
// that length is looked up among the keys' hashes.
class KeyLineIndex {
public:
    KeyLineIndex(const StringList& lines, const std::vector<std::string>& keys) : hits_(keys.size()) {
        std::unordered_map<size_t, std::vector<int>> byLength;  // key length -> key ids
        for (size_t k = 0; k < keys.size(); ++k) byLength[keys[k].size()].push_back(int(k));
        std::string upper;
        for (const auto& [len, ids] : byLength) {
            if (len == 0) {  // the empty text is in every line
                for (int id : ids) {
                    hits_[size_t(id)].resize(lines.size());
                    for (size_t i = 0; i < lines.size(); ++i) hits_[size_t(id)][i] = int(i);
                }
                continue;
            }
            std::unordered_map<uint64_t, std::vector<int>> byHash;
            std::vector<uint64_t> filter(kFilterWords, 0);
            for (int id : ids) {
                const uint64_t h = Hash(keys[size_t(id)]);
                byHash[h].push_back(id);
                filter[(h >> 6) & (kFilterWords - 1)] |= uint64_t(1) << (h & 63);
            }
            uint64_t top = 1;  // kBase^(len-1)
            for (size_t k = 1; k < len; ++k) top *= kBase;
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                if (line.size() < len) continue;
                upper.resize(line.size());
                for (size_t c = 0; c < line.size(); ++c) upper[c] = Upper(line[c]);
                uint64_t h = 0;
                for (size_t c = 0; c < len; ++c) h = h * kBase + uint8_t(upper[c]);
                for (size_t p = 0;; ++p) {
                    if (filter[(h >> 6) & (kFilterWords - 1)] & (uint64_t(1) << (h & 63))) {
                        auto it = byHash.find(h);
                        if (it != byHash.end())
                            for (int id : it->second) {
                                auto& hit = hits_[size_t(id)];
                                if ((hit.empty() || hit.back() != int(i)) &&
                                    std::string_view(upper).substr(p, len) == keys[size_t(id)])
                                    hit.push_back(int(i));
                            }
                    }
                    if (p + len >= line.size()) break;
                    h = (h - uint8_t(upper[p]) * top) * kBase + uint8_t(upper[p + len]);
                }
            }
        }
        // Per hit, the last hit of its run of consecutive lines.
        runEnd_.resize(hits_.size());
        for (size_t k = 0; k < hits_.size(); ++k) {
            const auto& hit = hits_[k];
            auto& end = runEnd_[k];
            end.resize(hit.size());
            for (size_t j = hit.size(); j-- > 0;)
                end[j] = (j + 1 < hit.size() && hit[j + 1] == hit[j] + 1) ? end[j + 1] : int(j);
        }
    }

    static constexpr int kNone = -1;
    // The first line at or after `from` that holds key `id`; kNone when none.
    int NextWith(int id, int from) const {
        const auto& hit = hits_[size_t(id)];
        auto it = std::lower_bound(hit.begin(), hit.end(), from);
        return it == hit.end() ? kNone : *it;
    }
    bool Holds(int id, int line) const { return NextWith(id, line) == line; }
    // The first line at or after `from` that does not hold key `id`.
    int NextWithout(int id, int from) const {
        const auto& hit = hits_[size_t(id)];
        auto it = std::lower_bound(hit.begin(), hit.end(), from);
        if (it == hit.end() || *it != from) return from;
        return hit[size_t(runEnd_[size_t(id)][size_t(it - hit.begin())])] + 1;
    }

private:
    static constexpr uint64_t kBase = 1099511628211ull;
    static constexpr size_t kFilterWords = size_t(1) << 14;  // a 1 Mbit filter
    static char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
    static uint64_t Hash(std::string_view k) {
        uint64_t h = 0;
        for (char c : k) h = h * kBase + uint8_t(c);
        return h;
    }
    std::vector<std::vector<int>> hits_;
    std::vector<std::vector<int>> runEnd_;
};

void ExtractSecondary(Ctx& s, const SecondaryRecord& r, std::vector<int>& startSerial, std::vector<int>& endSerial,
                      std::vector<int>& startBond, std::vector<int>& endBond) {
    Molecule& m = s.Mol;
    StringList& records = m.WorkLines;
    records.clear();
    for (const auto& line : m.PdbRecordList)
        if (IsRecord(line, r.name)) records.emplace_back(line);
    const size_t n = records.size();
    startSerial.assign(n, 0);
    endSerial.assign(n, 0);
    startBond.assign(n, 0);
    endBond.assign(n, 0);
    if (n == 0) return;

    // Each record walks every line: a line that holds the start key (anywhere,
    // without regard to case) starts the element unless one is started; a
    // line that holds the end key marks the end residue; the first other line
    // after the end residue closes the element at the line before it. The two
    // flags carry from record to record. The walk is done here by jumping
    // between the lines that hold the keys, which the index lists.
    std::vector<std::string> keys;
    keys.reserve(2 * n);
    for (const auto& rec : records) {
        keys.push_back(UpperCase(Col(rec, r.startA, r.startB) + Col(rec, r.startC, r.startD)));
        keys.push_back(UpperCase(Col(rec, r.endA, r.endB) + Col(rec, r.endC, r.endD)));
    }
    const StringList& lines = m.AtomRecordList;
    const KeyLineIndex index(lines, keys);
    const int total = int(lines.size());
    auto serial = [&](int i) { return StrToIntDef(ColView(lines[size_t(i)], 7, 11), 0); };

    std::vector<int> starts, ends;
    bool startFound = false, endResidue = false;  // carried from record to record
    for (size_t k = 0; k < n; ++k) {
        // Entries beyond the records' count are never stored.
        if (starts.size() >= n && ends.size() >= n) break;
        const int sk = int(2 * k), ek = int(2 * k + 1);
        int i = 0;
        while (i < total) {
            if (!endResidue) {
                // Only a start (when none is started) or an end-residue line acts.
                const int e = index.NextWith(ek, i);
                const int st = startFound ? KeyLineIndex::kNone : index.NextWith(sk, i);
                if (st == KeyLineIndex::kNone && e == KeyLineIndex::kNone) break;
                if (st != KeyLineIndex::kNone && (e == KeyLineIndex::kNone || st <= e)) {
                    starts.push_back(serial(st));
                    startFound = true;
                    i = st + 1;
                } else {
                    endResidue = true;
                    i = e + 1;
                }
                continue;
            }
            // After the end residue: the first line without the end key closes
            // the element, unless a start line comes first.
            const int other = index.NextWithout(ek, i);
            if (!startFound) {
                const int st = index.NextWith(sk, i);
                if (st != KeyLineIndex::kNone && st <= other) {
                    starts.push_back(serial(st));
                    startFound = true;
                    i = st + 1;
                    continue;
                }
            }
            if (other >= total) break;
            if (other > 0) {
                ends.push_back(serial(other - 1));
                startFound = endResidue = false;
            }
            i = other + 1;
        }
    }
    for (size_t k = 0; k < starts.size() && k < n; ++k) startSerial[k] = starts[k];
    for (size_t k = 0; k < ends.size() && k < n; ++k) endSerial[k] = ends[k];
    records.clear();
    if (!startSerial.empty()) s.log.Add("--- " + IntToStr(int64_t(startSerial.size())) + std::string(r.message));
}

}  // namespace

void RenumberAtomRecords(StringList& list, int maxAtmNum, int conectCount, bool keepBlankFields) {
    maxAtmNum = std::clamp(maxAtmNum, 0, int(list.size()));
    conectCount = std::clamp(conectCount, 0, int(list.size()) - maxAtmNum);

    // Old serial text -> first atom position (a repeated serial keeps its first atom).
    std::unordered_map<uint64_t, int> position;
    position.reserve(size_t(maxAtmNum) * 2);
    for (int a = 0; a < maxAtmNum; ++a) position.emplace(SerialKey(ColView(list[size_t(a)], 7, 11)), a);
    const auto newNumber = [&](std::string_view field) -> std::string {
        if (field.size() <= 5) {
            auto it = position.find(SerialKey(field));
            if (it != position.end()) return FormatInt(it->second + 1, 5);
        }
        return "    0";
    };

    // The atom lines are rewritten in place: columns 1-6, the new serial,
    // columns 12-91.
    for (int a = 0; a < maxAtmNum; ++a) {
        std::string& line = list[size_t(a)];
        if (line.size() > 91) line.resize(91);
        const std::string serial = FormatInt(a + 1, 5);
        if (line.size() >= 11) {
            line.replace(6, 5, serial);
        } else {
            line.resize(std::min<size_t>(line.size(), 6));
            line += serial;
        }
    }
    // The CONECT lines follow them; a line left without fields is dropped.
    size_t kept = size_t(maxAtmNum);
    for (int k = 0; k < conectCount; ++k) {
        const std::string& line = list[size_t(maxAtmNum + k)];
        const std::string_view t = TrimView(ColView(line, 1, 52));
        // Fields of five columns from column 7: the atom, then its partners.
        const int last = std::clamp(int(Round((double(t.size()) - 6.0) / 5.0)) - 1, -1, 8);
        std::array<std::string, 9> fields;
        if (keepBlankFields) fields.fill(std::string(kBlankField));
        for (int f = 0; f <= last; ++f) fields[size_t(f)] = std::string(ColView(t, 7 + 5 * f, 11 + 5 * f));
        for (int f = 0; f < 9; ++f) {
            const bool mapped = keepBlankFields ? fields[size_t(f)] != kBlankField : f <= last;
            if (mapped) fields[size_t(f)] = newNumber(fields[size_t(f)]);
        }
        std::string conect = "CONECT";
        for (const auto& fld : fields) conect += fld;
        conect.resize(TrimRightView(conect).size());
        if (conect != "CONECT") list[kept++] = std::move(conect);
    }
    list.resize(kept);
}

namespace {

void Extract(Molecule& m, Log& log, const VerboseOutput& out, StringList* taken) {
    Ctx s{m, log, out};
    try {
        ExtractRecords(s, taken);
    } catch (const std::exception& e) {
        // A structure that cannot be read leaves an empty model rather than
        // counts that do not belong to the records.
        ClearExtraction(m);
        s.log.Add(std::string("Warning: The atom records could not be read: ") + e.what() + ". No structure was loaded.");
    }
    if (m.MaxAtmNum == 0) m.BondCount = 0;
    m.MultiModelFound = false;
}

}  // namespace

void ExtractPDBdata(Molecule& m, Log& log, const VerboseOutput& out) { Extract(m, log, out, nullptr); }
void ExtractPDBdataTakingText(Molecule& m, StringList&& text, Log& log, const VerboseOutput& out) {
    Extract(m, log, out, &text);
    ReleaseLines(text);
}

void TakeRewrittenAtomLines(Molecule& m, StringList&& lines) {
    // What the extraction makes of such a text: no residues, no TER and no
    // CONECT records, the HETATM lines in their order (their serials ascend),
    // serials already serial (atom i + 1 at line i, so its serial field
    // holds i + 1 alone).
    ReleaseExtractionLists(m);
    m.ResetRecordCounts();
    m.PdbRecordList.clear();
    m.MissingHLines.reserve(lines.size(), 5 * lines.size());
    char digits[16];
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto end = std::to_chars(digits, digits + sizeof digits, i + 1).ptr;
        m.MissingHLines.push_back(std::string_view(digits, size_t(end - digits)));
    }
    m.HetatmRecordCount = int(lines.size());
    m.AtomRecordList = std::move(lines);
    ReleaseLines(lines);
    m.MaxAtmNum = m.HetatmRecordCount;
    m.BondCapacity = 4 * m.MaxAtmNum;
    m.TerSerial.clear();
    m.ChainEndBondIndex.clear();
    if (m.MaxAtmNum == 0) m.BondCount = 0;
    m.MultiModelFound = false;
}

void ExtractHelix(Molecule& m, Log& log, const VerboseOutput& out) {
    static constexpr SecondaryRecord kHelix{"HELIX ", 16, 20, 22, 25, 28, 32, 34, 37,
                                            " Alpha helix structure(s) retrieved ---"};
    Ctx s{m, log, out};
    ExtractSecondary(s, kHelix, m.HelixStartSerial, m.HelixEndSerial, m.HelixStartBond, m.HelixEndBond);
}

void ExtractSheet(Molecule& m, Log& log, const VerboseOutput& out) {
    static constexpr SecondaryRecord kSheet{"SHEET ", 18, 22, 23, 26, 29, 33, 34, 37,
                                            " Beta sheet structure(s) retrieved ---"};
    Ctx s{m, log, out};
    ExtractSecondary(s, kSheet, m.SheetStartSerial, m.SheetEndSerial, m.SheetStartBond, m.SheetEndBond);
}

void ExtractTurn(Molecule& m, Log& log, const VerboseOutput& out) {
    static constexpr SecondaryRecord kTurn{"TURN  ", 16, 20, 21, 24, 27, 31, 32, 35,
                                           " Beta turn structure(s) retrieved ---"};
    Ctx s{m, log, out};
    ExtractSecondary(s, kTurn, m.TurnStartSerial, m.TurnEndSerial, m.TurnStartBond, m.TurnEndBond);
}

}  // namespace vx
