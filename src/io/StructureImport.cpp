#include "io/StructureImport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <system_error>

#include "session/Session.h"
#include "common/FileText.h"
#include "common/ParallelSlabs.h"
#include "edit/AtomEdits.h"
#include "edit/EditModes.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "model/DistanceBonds.h"
#include "model/Extraction.h"
#include "model/Rebuild.h"
#include "model/RecordLines.h"

namespace vx {

namespace {

// Larger files are refused before anything is read.
constexpr uintmax_t kMaxStructureFileBytes = uintmax_t(1) << 30;

// Said after every refusal.
constexpr const char* kModelKept = "The model on the screen was kept.";

// The length of a complete internal atom record, and the room each line is
// given when it is written (as much as the line writer asks for).
constexpr size_t kHetatmLineLength = 54;
constexpr size_t kAtomLineCapacity = 56;

bool IsWhite(char c) { return static_cast<unsigned char>(c) <= ' '; }

// From this many rows on, a structure's bonds are searched on a thread of
// their own while its atom lines are written.
constexpr size_t kParallelAtomLines = 32768;

// A reading (and the atom lines) takes one more slab per this many rows:
// waking a worker, and waiting for the last of them on a busy machine, costs
// more than a smaller slab could save.
constexpr size_t kAtomLinesPerSlab = 16384;

// The HETATM lines of a structure's atoms, with room for `extra` lines
// after them; empty with `problem` set when an atom does not fit (the first
// such atom in file order, whatever the number of threads).
StringList AtomLinesOnly(const ImportedStructure& st, size_t extra, std::string& problem, int threads) {
    problem.clear();
    const size_t n = st.Element.size();
    if (n > size_t(MaxExtractableAtoms)) {
        problem = "Warning: The file holds " + IntToStr(int64_t(n)) + " atoms; at most " +
                  IntToStr(MaxExtractableAtoms) + " atoms can be loaded.";
        return {};
    }
    StringList lines;
    lines.reserve(n + extra);
    lines.resize(n);
    // Per slab, its first atom that does not fit (n where none).
    std::vector<size_t> firstBad(size_t(ReadingSlabs(n, threads)), n);
    // With workers, the lines' storage is taken here, on this thread:
    // strings allocated by the workers would stay in their own allocator
    // arenas, beside the model, after the lines are gone.
    if (firstBad.size() > 1)
        for (auto& line : lines) line.reserve(kAtomLineCapacity);
    ForEachNumberedSlab(int64_t(n), int(firstBad.size()), [&](int slab, int64_t b, int64_t e) {
        for (size_t i = size_t(b); i < size_t(e); ++i) {
            std::string& line = lines[i];
            AppendRewrittenAtomLine(line, int(i) + 1, st.Element[i], st.X[i], st.Y[i], st.Z[i]);
            if (line.size() != kHetatmLineLength) {
                firstBad[size_t(slab)] = i;
                return;
            }
        }
    });
    const size_t bad = *std::min_element(firstBad.begin(), firstBad.end());
    if (bad < n) {
        problem = "Warning: Atom #" + IntToStr(int64_t(bad) + 1) + " ( " + st.Element[bad] +
                  " ) does not fit the atom record: symbols have at most 3 characters and coordinates lie "
                  "between -999.999 and 9999.999 Angstrom.";
        return {};
    }
    return lines;
}

// Whether the structure's CONECT lines are the two one-partner lines of
// each listed bond.
bool ListsBondPairs(const ImportedStructure& st) { return st.ConectLines.empty() && !st.BondsByDistance; }

// The partners of each of `n` atoms, from bonds given as pairs of 0-based
// indices, as the rebuild takes handed rows (Molecule::HandedRowStart): the
// partners of atom a + 1 are partners[start[a]] .. partners[start[a + 1] - 1],
// numbered from 1, ascending. False (the rows left empty) where there are no
// bonds, a pair names no atom of the n or one atom twice, a bond is given
// twice (either way round), or an atom would have more than eight partners:
// such bonds are written as text.
bool CleanPartnerRows(size_t n, const std::vector<std::pair<int, int>>& pairs, std::vector<int>& start,
                      std::vector<int>& partners) {
    constexpr int kRowWidth = 8;
    std::vector<int>().swap(start);
    std::vector<int>().swap(partners);
    if (pairs.empty()) return false;
    std::vector<uint8_t> width(n, 0);
    for (const auto& [a, b] : pairs) {
        if (a < 0 || b < 0 || size_t(a) >= n || size_t(b) >= n || a == b) return false;
        if (++width[size_t(a)] > kRowWidth || ++width[size_t(b)] > kRowWidth) return false;
    }
    PartnerRows rows = PartnerRowsOfPairs(n, pairs);
    for (size_t a = 0; a < n; ++a) {
        const auto rb = rows.adj.begin() + rows.start[a], re = rows.adj.begin() + rows.start[a + 1];
        if (std::adjacent_find(rb, re) != re) return false;
    }
    for (int& p : rows.adj) ++p;  // atom numbers from 1
    start = std::move(rows.start);
    partners = std::move(rows.adj);
    return true;
}

}  // namespace

int ReadingSlabs(size_t rows, int threads) {
    if (threads > 0) return threads;
    return int(std::clamp<size_t>(rows / kAtomLinesPerSlab, 1, size_t(DefaultWorkerCount())));
}

std::vector<std::string_view> LineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLineView(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

void WhiteFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && IsWhite(line[i])) ++i;
        if (i == n) break;
        const size_t b = i;
        while (i < n && !IsWhite(line[i])) ++i;
        fields.push_back(line.substr(b, i - b));
    }
}

size_t BlankFields(std::string_view line, std::string_view* f, size_t max) {
    size_t count = 0, i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && line[i] == ' ') ++i;
        if (i == n) break;
        if (count == max) return max + 1;
        const size_t b = i;
        while (i < n && line[i] != ' ') ++i;
        f[count++] = line.substr(b, i - b);
    }
    return count;
}

bool ReadFiniteNumber(std::string_view text, double& out) {
    const auto v = ParseFloat(text);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

StringList MakeImportedAtomLines(const Settings& set, const ImportedStructure& st, std::string& problem,
                                 int threads) {
    const bool pairs = ListsBondPairs(st);
    StringList lines =
        AtomLinesOnly(st, pairs ? 2 * st.Bonds.size() : st.BondsByDistance ? st.Element.size() : st.ConectLines.size(),
                      problem, threads);
    if (!problem.empty()) return {};
    if (!st.ConectLines.empty()) {
        lines.insert(lines.end(), st.ConectLines.begin(), st.ConectLines.end());
    } else if (st.BondsByDistance) {
        StringList conect = MakeConectLinesByRule(set, st.Element, st.X, st.Y, st.Z);
        lines.insert(lines.end(), std::make_move_iterator(conect.begin()), std::make_move_iterator(conect.end()));
    } else {
        for (const auto& [a, b] : st.Bonds) {
            lines.push_back(ConectPairLine(a + 1, b + 1));
            lines.push_back(ConectPairLine(b + 1, a + 1));
        }
    }
    return lines;
}

bool RunStructureReader(Session& s, const ReaderWords& words,
                        const std::function<ImportResult(std::string&)>& convert) {
    s.Load.ShowHighlightOnLoad = false;
    const std::string path = s.Load.CurrentFileName;
    if (s.Verbose() && !path.empty()) s.log.Add(std::string(words.VerboseLead) + path);
    if (!FileExists(path)) {
        if (!path.empty()) s.log.Add(std::string(words.MissingWarning));
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxStructureFileBytes) {
        s.log.Add("Warning: File is too large to be loaded. : " + path);
        return false;
    }
    std::string text;
    if (ec || !ReadWholeFile(path, text)) {
        s.log.Add("Warning: File cannot be read. : " + path);
        return false;
    }
    LoadFrame frame(s);
    SetCaptionToFile(s, path);
    s.log.Add(std::string(words.Separator));
    ImportResult result = convert(text);
    text.clear();
    text.shrink_to_fit();
    return CommitImport(s, frame, words, std::move(result));
}

bool CommitImport(Session& s, LoadFrame& frame, const ReaderWords& words, ImportResult&& result) {
    for (const auto& line : result.Notes) s.log.Add(line);
    ImportedStructure& st = result.Structure;
    if (result.Outcome == ImportOutcome::Converted && st.Element.empty()) result.Outcome = ImportOutcome::NoAtoms;
    auto refuse = [&](const std::string& why) {
        frame.Refuse(why);
        s.log.Add(kModelKept);
        return false;
    };
    switch (result.Outcome) {
        case ImportOutcome::Converted:
            break;
        case ImportOutcome::NoAtoms:
            return refuse(kNoAtomLine);
        case ImportOutcome::Refused:
            return refuse(result.Refusal.empty() ? std::string(words.RefusalLine) : result.Refusal);
        case ImportOutcome::Invalid:
            s.prompt().Message(kInvalidFormatMessage);
            return refuse(kInvalidFormatMessage);
    }

    // The bonds of a file that lists them go to the rebuild as numbers; their
    // CONECT lines join the atom list when it is built (room for them is
    // kept here); where they are clean, as partner rows besides. Bonds by
    // the rule go to it as partner rows, whose lines join the atom list
    // likewise (BondsThroughText writes them as text, and hands pairs alone).
    const bool handBonds = ListsBondPairs(st);
    const bool ruleRows = st.BondsByDistance && st.ConectLines.empty() && !s.Load.BondsThroughText;
    const size_t atoms = st.Element.size();
    std::string problem;
    StringList lines;
    std::vector<std::pair<int, int>> rulePairs;
    std::vector<int> rowStart, rowPartners;
    std::shared_ptr<NearPairs> near;
    if (handBonds) {
        lines = AtomLinesOnly(st, 2 * st.Bonds.size(), problem, 0);
        // Pairs that name each bond once, between two atoms, at most eight
        // to an atom, are read by the rebuild as rows too.
        if (problem.empty() && !s.Load.BondsThroughText) CleanPartnerRows(atoms, st.Bonds, rowStart, rowPartners);
    } else if (ruleRows) {
        // Where the rebuild's search by distance would run ahead, the pairs
        // near the criterion are kept from this search: should many atoms
        // come out without a bond, that search takes its pairs from them.
        const RebuildState::SearchAhead ahead = s.Rebuild.DistanceSearchAhead;
        const bool keepNear = ahead == RebuildState::SearchAhead::Always ||
                              (ahead == RebuildState::SearchAhead::BySize && atoms >= size_t(kDistanceSearchAheadAtoms));
        near = keepNear ? std::make_shared<NearPairs>() : nullptr;
        bool nearFilled = false;
        auto search = [&set = s.Set, &st, &near, &nearFilled] {
            return near ? FindBondsByRuleWithNearPairs(set, st.Element, st.X, st.Y, st.Z, *near, nearFilled)
                        : FindBondsByRule(set, st.Element, st.X, st.Y, st.Z);
        };
        // Both read the structure alone: a large one has its bonds searched
        // on a thread of their own while its atom lines are written.
        if (atoms >= kParallelAtomLines && atoms <= size_t(MaxExtractableAtoms)) {
            auto found = std::async(std::launch::async, search);
            lines = AtomLinesOnly(st, atoms, problem, 0);
            rulePairs = found.get();
            if (!problem.empty()) std::vector<std::pair<int, int>>().swap(rulePairs);
        } else {
            lines = AtomLinesOnly(st, atoms, problem, 0);
            if (problem.empty()) rulePairs = search();
        }
        if (problem.empty()) {
            if (!CleanPartnerRows(atoms, rulePairs, rowStart, rowPartners)) {
                StringList conect = ConectLinesOfBonds(atoms, rulePairs);
                lines.insert(lines.end(), std::make_move_iterator(conect.begin()),
                             std::make_move_iterator(conect.end()));
                std::vector<std::pair<int, int>>().swap(rulePairs);
            }
        }
        // The near pairs serve only a rewrite by distance from the rows,
        // which follows where that many atoms have no partner; it needs the
        // places searched, which its own must lie close to.
        const int allowed = s.Set.AllowedIsolatedAtoms;
        int alone = 0;
        if (nearFilled && problem.empty() && !rowStart.empty())
            for (size_t i = 0; i < atoms && alone < allowed; ++i) alone += rowStart[i] == rowStart[i + 1];
        if (allowed > 0 && alone >= allowed) {
            near->X = st.X;
            near->Y = st.Y;
            near->Z = st.Z;
        } else {
            near.reset();
        }
    } else {
        lines = MakeImportedAtomLines(s.Set, st, problem);
    }
    if (!problem.empty()) return refuse(problem);
    if (s.Verbose() && !st.DebugFileName.empty()) {
        const auto debugPath = s.CurrentFolder / st.DebugFileName;
        bool saved;
        if (handBonds) {
            StringList whole = lines;
            for (const auto& [a, b] : st.Bonds) {
                whole.push_back(ConectPairLine(a + 1, b + 1));
                whole.push_back(ConectPairLine(b + 1, a + 1));
            }
            saved = SaveLines(debugPath, whole);
        } else if (!rulePairs.empty()) {
            StringList whole = lines;
            StringList conect = ConectLinesOfBonds(atoms, rulePairs);
            whole.insert(whole.end(), std::make_move_iterator(conect.begin()), std::make_move_iterator(conect.end()));
            saved = SaveLines(debugPath, whole);
        } else {
            saved = SaveLines(debugPath, lines);
        }
        if (!saved) s.log.Add("Warning: Cannot write file : " + debugPath.string());
    }
    std::vector<std::pair<int, int>>().swap(rulePairs);

    const int n = int(st.Element.size());
    // The bonds a file lists go to the rebuild as numbers (from 1); the
    // atom lines now hold the rest of what the rebuild reads: the reader's
    // lists go before it rather than beside it (the long-format set stays
    // when kept).
    std::vector<std::pair<int, int>> handed;
    if (handBonds) {
        for (auto& [a, b] : st.Bonds) {
            ++a;
            ++b;
        }
        handed = std::move(st.Bonds);
    }
    std::vector<std::string>().swap(st.Element);
    std::vector<std::pair<int, int>>().swap(st.Bonds);
    ReleaseLines(st.ConectLines);
    if (!st.KeepLongCoords)
        for (auto* v : {&st.X, &st.Y, &st.Z}) std::vector<double>().swap(*v);
    Molecule& m = s.Mol;
    ClearBeforeConvert(s);
    m.PdbRecordList = std::move(st.Records);
    m.AtomRecordList = std::move(lines);
    m.HandedConectPairs = std::move(handed);
    m.HandedRowsOfPairs = handBonds && !rowStart.empty();
    s.Rebuild.NearPairsFromImport = std::move(near);
    m.HandedRowStart = std::move(rowStart);
    m.HandedRowPartners = std::move(rowPartners);
    for (StringList* l : {&m.ExtractedRecordList, &m.ConectRecordList, &m.MergedConectList, &m.EditConectList,
                          &m.RegularConectList, &m.SecondFileLines, &m.WorkLines3, &m.GroupMemberList,
                          &m.GroupMemberList2})
        l->clear();
    // The new atoms carry no TER records: no chain ends of the previous model stay.
    m.TerSerial.clear();
    m.ChainEndBondIndex.clear();
    m.HetatmRecordCount = n;
    m.MaxAtmNum = n;
    m.BondCapacity = 4 * n;
    m.MultiModelFound = false;
    CloseLSV(s);
    ResetArrays(s);
    if (!st.SiteLabel.empty()) {
        m.AtomSiteLabel = std::move(st.SiteLabel);
        s.Menu.SetEnabled("ShowatomsitelabelofCIF1", true);
    } else {
        m.AtomSiteLabel.clear();
    }
    const bool built = frame.RunLoadStep(
        [&] {
            BuildMoleculeFromPDB(s);
            // A rebuild that found the text unreadable leaves no atoms.
            if (s.Mol.MaxAtmNum != n) throw std::runtime_error("the atoms were not built");
        },
        kInvalidFormatMessage);
    s.Rebuild.NearPairsFromImport.reset();
    if (!built) {
        s.prompt().Message(kInvalidFormatMessage);
        s.log.Add(kModelKept);
        return false;
    }
    frame.Commit();

    ResetProperties(s);
    ResetEditButtons(s);
    s.Menu.SetChecked("AlignFourAtoms1", false);
    ResetPreviousMolecule(s);
    if (st.KeepLongCoords) {
        m.LongX = std::move(st.X);
        m.LongY = std::move(st.Y);
        m.LongZ = std::move(st.Z);
        m.LongCoordsValid = true;
    } else {
        m.LongX.clear();
        m.LongY.clear();
        m.LongZ.clear();
    }
    for (const auto& line : result.AfterLoad) s.log.Add(line);
    return true;
}

void FinishStructureLoad(Session& s) {
    CheckExternalPrograms(s);
    s.Load.DialogFolderReset = true;
}

std::string CoordinateDialogFolder(Session& s, std::string_view sub) {
    if (s.Load.DialogFolderReset) {
        s.Load.DialogFolderReset = false;
        return (s.AppFolder / std::string(sub)).string();
    }
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    return ec ? std::string(sub) : (here / std::string(sub)).string();
}

}  // namespace vx
