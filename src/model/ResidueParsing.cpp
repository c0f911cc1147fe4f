// Phase 2 of the rebuild: the residue fields of the atom lines, the residue
// lists, the atoms of each residue number, the bond templates of the standard
// residues and the residue counts report.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Log.h"
#include "common/ParallelSlabs.h"
#include "session/Settings.h"
#include "common/Text.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "model/ResidueTemplates.h"

namespace vx {

namespace {

bool IsAtomRecord(std::string_view rec) { return rec == "ATOM  " || rec == "HETATM" || rec == "TER   "; }

// The residue number as the decimal text of 1 to `count`, else 0.
int ResidueNumberIndex(const std::string& text, size_t count) {
    if (text.empty() || text.size() > 9 || text[0] == '0') return 0;
    size_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + size_t(c - '0');
    }
    return v <= count ? int(v) : 0;
}

// Link atoms of the template walk: the C of an amino acid, the O3' of a
// nucleotide; a hydrogen whose name goes on with these letters ("HO3'") is none.
bool IsLinkAtomName(std::string_view line) {
    const std::string_view c13 = ColView(line, 13, 13);
    if (!c13.empty() && c13[0] != ' ') return false;
    const std::string_view n = ColView(line, 14, 16);
    return n == "C  " || n == "O3*" || n == "O3'";
}

// The residue fields of an atom line: the column, the line's columns and
// whether they are trimmed.
struct Field {
    TextColumn Molecule::*column;
    int first, last;
    bool trim;
};
constexpr Field kFields[] = {{&Molecule::AtomRecordName, 1, 6, true},
                             {&Molecule::AtomName, 13, 16, false},
                             {&Molecule::ResidueName, 18, 20, true},
                             {&Molecule::ChainID, 22, 22, true},
                             {&Molecule::ResidueSeq, 23, 26, true},
                             {&Molecule::ElementColumns, 77, 78, true},
                             {&Molecule::AltLocation, 17, 17, true}};

// The number of columns first..last of an atom line in hundredths,
// kNoHundredths where they hold none.
int ColumnHundredths(std::string_view line, int first, int last) {
    const std::string_view v = TrimView(ColView(line, first, last));
    if (v.empty()) return kNoHundredths;
    const std::optional<double> d = ParseFloat(v);
    return d && std::isfinite(*d) && std::fabs(*d) < 1e7 ? int(std::lround(*d * 100)) : kNoHundredths;
}

std::string_view FieldText(std::string_view line, const Field& f) {
    const std::string_view v = ColView(line, f.first, f.last);
    return f.trim ? TrimView(v) : v;
}

// The stored texts a slab of lines has met, by their bytes. Neighbouring
// lines share most fields (a residue's number and name, the chain), and a
// model holds few distinct atom names: most fields are found here without
// asking the program-wide store. A text not stored yet is noted as such: the
// calling thread stores it afterwards (so that what the store allocates is
// the calling thread's).
class SlabTexts {
public:
    // The stored copy of `t`, or null when it is not stored yet.
    const SharedText* Find(std::string_view t) {
        if (t.empty()) return &empty_;
        if (t.size() > 7) {
            long_ = SharedText::Stored(t);
            return long_ ? &*long_ : nullptr;
        }
        uint64_t key = t.size();
        for (size_t k = 0; k < t.size(); ++k) key |= uint64_t(uint8_t(t[k])) << (8 * (k + 1));
        const size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 54);
        if (key_[slot] != key) {
            const auto stored = SharedText::Stored(t);
            stored_[slot] = stored.has_value();
            if (stored) text_[slot] = *stored;
            key_[slot] = key;
        }
        return stored_[slot] ? &text_[slot] : nullptr;
    }

private:
    static constexpr size_t kSlots = 1024;
    uint64_t key_[kSlots] = {};
    bool stored_[kSlots] = {};
    SharedText text_[kSlots];
    SharedText empty_;
    std::optional<SharedText> long_;
};

// What the residue parsing works on: the molecule, the settings, the worksheet.
struct Ctx {
    Molecule& Mol;
    const Settings& Set;
    Log& log;
    bool verbose;
    bool Verbose() const { return verbose; }
};

void CountsReport(Ctx& s) {
    const Molecule& m = s.Mol;
    auto item = [](const char* label, int count, bool first = false) {
        return std::string(first ? "" : "    ") + label + ": " + IntToStr(count);
    };
    s.log.Add(item("ILE", m.ResCountIle, true) + item("VAL", m.ResCountVal) + item("GLY", m.ResCountGly) +
              item("ALA", m.ResCountAla) + item("TYR", m.ResCountTyr) + item("PHE", m.ResCountPhe) +
              item("THR", m.ResCountThr));
    s.log.Add(item("CYS", m.ResCountCys, true) + item("SER", m.ResCountSer) + item("TRP", m.ResCountTrp) +
              item("ASN", m.ResCountAsn) + item("ASP", m.ResCountAsp) + item("LEU", m.ResCountLeu));
    s.log.Add(item("MET", m.ResCountMet, true) + item("GLN", m.ResCountGln) + item("GLU", m.ResCountGlu) +
              item("LYS", m.ResCountLys) + item("ARG", m.ResCountArg) + item("PRO", m.ResCountPro));
    s.log.Add(item("HIS", m.ResCountHis, true));
    s.log.Add(std::string(72, '-'));
    s.log.Add(item("AMP", m.ResCountNucA, true) + item("GMP", m.ResCountNucG) + item("CMP", m.ResCountNucC) +
              item("TMP", m.ResCountNucT) + item("UMP", m.ResCountNucU) + item("IMP", m.ResCountNucI));
    s.log.Add(item("Unknown", m.ResCountUnknown, true));
}

// The atoms (decimal text, from 1) of each residue number 1 .. count of the
// residue list. Each atom's residue (0 for none) and its place in that
// residue's list come first; the lists are sized here, and slabs of atoms
// then write their numbers in place (short texts, held inside the strings:
// the threads allocate nothing).
void ListResidueAtoms(Molecule& m, size_t n, int threads) {
    const size_t residues = m.ResSeqPDB.size();
    m.ResidueAtomLists.assign(residues, StringList{});
    if (residues == 0) return;
    const int slabs = RebuildSlabs(threads, n);
    std::vector<int> residueOf(n, 0);
    ForEachSlab(int(n), slabs, [&](int b, int e) {
        // Neighbouring atoms mostly share their residue number.
        SharedText last;
        int k = 0;
        for (size_t a = size_t(b); a < size_t(e); ++a) {
            if (m.ResidueSeq[a] != last) {
                last = m.ResidueSeq[a];
                k = ResidueNumberIndex(last, residues);
            }
            residueOf[a] = k;
        }
    });
    std::vector<int> place(n, 0), filled(residues, 0);
    for (size_t a = 0; a < n; ++a)
        if (const int k = residueOf[a]; k > 0) place[a] = filled[size_t(k - 1)]++;
    for (size_t r = 0; r < residues; ++r) m.ResidueAtomLists[r].resize(size_t(filled[r]));
    ForEachSlab(int(n), slabs, [&](int b, int e) {
        for (size_t a = size_t(b); a < size_t(e); ++a)
            if (const int k = residueOf[a]; k > 0)
                m.ResidueAtomLists[size_t(k - 1)][size_t(place[a])] = IntToStr(int64_t(a) + 1);
    });
}

}  // namespace

bool ParseATOMRecord(Molecule& m, const Settings& set, Log& log, bool verbose, int threads) {
    Ctx s{m, set, log, verbose};
    if (s.Verbose()) s.log.Add("parsing ATOM record...");
    const size_t n = size_t(m.MaxAtmNum < 0 ? 0 : m.MaxAtmNum);
    const StringList& lines = m.AtomRecordList;

    // The retained path needs residue fields for every atom; arrays left by an
    // earlier, smaller model send the phase down the fresh path instead.
    bool retained = m.ResidueFieldsParsed;
    if (m.AtomName.size() < n || m.ResidueName.size() < n || m.ChainID.size() < n || m.ResidueSeq.size() < n)
        retained = false;
    if (m.AtomRecordName.size() < n) m.AtomRecordName.resize(n);
    if (m.AtomName.size() < n) m.AtomName.resize(n);
    if (m.ResidueName.size() < n) m.ResidueName.resize(n);
    if (m.ChainID.size() < n) m.ChainID.resize(n);
    if (m.ResidueSeq.size() < n) m.ResidueSeq.resize(n);
    if (m.ElementColumns.size() < n) m.ElementColumns.resize(n);
    if (m.AltLocation.size() < n) m.AltLocation.resize(n);
    if (m.Occupancy.size() < n) m.Occupancy.resize(n, kNoHundredths);
    if (m.TempFactor.size() < n) m.TempFactor.resize(n, kNoHundredths);

    if (!retained) {
        // Slabs of lines on threads for a large model: each line writes only
        // its own atom's fields, or notes those whose text is not stored yet.
        const size_t read = std::min(n, lines.size());
        std::vector<uint8_t> unstored(read, 0);  // a bit per field
        ForEachSlab(int(read), RebuildSlabs(threads, read), [&](int b, int e) {
            SlabTexts texts;
            for (size_t i = size_t(b); i < size_t(e); ++i) {
                const std::string& line = lines[i];
                m.Occupancy[i] = m.TempFactor[i] = kNoHundredths;
                if (!IsAtomRecord(ColView(line, 1, 6))) continue;
                m.Occupancy[i] = ColumnHundredths(line, 55, 60);
                m.TempFactor[i] = ColumnHundredths(line, 61, 66);
                for (size_t f = 0; f < std::size(kFields); ++f) {
                    if (const SharedText* text = texts.Find(FieldText(line, kFields[f])))
                        (m.*kFields[f].column)[i] = *text;
                    else
                        unstored[i] |= uint8_t(1u << f);
                }
            }
        });
        for (size_t i = 0; i < read; ++i)
            for (size_t f = 0; unstored[i] && f < std::size(kFields); ++f)
                if (unstored[i] & (1u << f)) (m.*kFields[f].column)[i] = SharedText(FieldText(lines[i], kFields[f]));
        m.ResidueFieldsParsed = true;
    }

    // Residue lists: a new residue number opens a residue; HETATM atoms open none.
    m.ResSeqPDB.clear();
    m.ResNamePDB.clear();
    m.HighlightResidueList.clear();
    // (Shared texts: equal texts are one copy, compared as pointers.)
    const SharedText hetatm("HETATM");
    SharedText current;
    for (size_t i = 0; i < n; ++i) {
        if (m.ResidueSeq[i] == current || m.AtomRecordName[i] == hetatm) continue;
        m.ResSeqPDB.push_back(m.ResidueSeq[i]);
        m.ResNamePDB.push_back(m.ResidueName[i]);
        m.HighlightResidueList.push_back(m.ChainID[i]);
        current = m.ResidueSeq[i];
        if (!retained) continue;
        // The CA line of the residue (its first atom when the model ends
        // before the residue number changes); none when the number changes first.
        size_t j = i;
        while (j < n && m.ResidueSeq[j] == m.ResidueSeq[i]) {
            if (TrimView(m.AtomName[j]) == "CA") break;
            ++j;
        }
        const std::string seq = m.ResidueSeq[i];
        if (j < n && m.ResidueSeq[j] == seq)
            m.CAPDB.push_back(Format("%5s%5s", {IntToStr(int64_t(j) + 1), seq}));
        else if (j == n)
            m.CAPDB.push_back(Format("%5s%5s", {IntToStr(int64_t(i) + 1), seq}));
    }

    ListResidueAtoms(m, n, threads);

    // Template walk over the ATOM and TER block.
    const long long blockEnd = (long long)m.AtomRecordCount + m.TerRecordCount - 1;
    const size_t total = lines.size();
    int lastLink = 0, passLink = 0;
    size_t i = 0;
    while ((long long)i < blockEnd && i < total) {
        const std::string& line = lines[i];
        const std::string_view rec = ColView(line, 1, 6);
        if (rec == "TER   ") {
            passLink = 0;
            ++i;
            continue;
        }
        if (rec != "ATOM  ") {
            ++i;
            continue;
        }
        const std::string_view name = ColView(line, 18, 20);
        const std::string_view chain = ColView(line, 22, 22);
        const std::string_view seq = ColView(line, 23, 27);
        size_t u = i;
        while (u < total) {
            const std::string& l = lines[u];
            if (ColView(l, 1, 6) != "ATOM  " || ColView(l, 22, 22) != chain || ColView(l, 23, 27) != seq) break;
            if (u + 1 < total && IsLinkAtomName(lines[u + 1])) lastLink = int(u + 1);
            ++u;
        }
        if (const ResidueTemplate* t = FindResidueTemplate(name)) {
            MakeResidueCONECT(m, s.Set, *t, passLink, int(i), int(u) - 1);
            if (name == "UNK") ++m.ResCountUnknown;
        }
        i = u;
        passLink = lastLink;
    }

    if (s.Verbose()) s.log.Add("Phase 2: Done");
    if (m.ProteinPDB) CountsReport(s);
    return true;
}

}  // namespace vx
