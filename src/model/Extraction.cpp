// Classifies the master record list into the atom list (ATOM runs closed by
// their TER records, then HETATM, then CONECT), counts the records, renumbers
// the atoms serially when their serials are out of order or have gaps, and
// takes the HELIX, SHEET and TURN records.
#include "model/Extraction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "common/Log.h"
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
int SerialOf(const std::string& line) {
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

// Moves the sorted scratch list to the end of the atom list.
void AppendSorted(StringList& work, StringList& target) {
    SortAsText(work);
    target.insert(target.end(), std::make_move_iterator(work.begin()), std::make_move_iterator(work.end()));
    work.clear();
}

void ExtractRecords(Ctx& s) {
    Molecule& m = s.Mol;
    // 1. Start from empty lists.
    m.AtomRecordList.clear();
    m.ExtractedRecordList.clear();
    m.ConectRecordList.clear();
    m.MergedConectList.clear();
    m.EditConectList.clear();
    m.RegularConectList.clear();
    m.SecondFileLines.clear();
    m.WorkLines.clear();
    m.WorkLines3.clear();
    m.GroupMemberList.clear();
    m.GroupMemberList2.clear();
    m.MissingHLines.clear();

    // 2. A protein or nucleic acid is recognised from its sequence records
    //    or from a residue name that only amino acids carry.
    for (const auto& line : m.PdbRecordList) {
        const std::string_view res = ColView(line, 18, 20);
        if (IsRecord(line, "SEQRES") || res == "GLY" || res == "VAL" || res == "TRP") {
            m.ProteinPDB = true;
            s.log.Add("*** Sequential Residues were found.");
            break;
        }
    }

    // 3. ATOM and TER lines in file order, then HETATM, then CONECT lines
    //    with at least one partner.
    StringList& ex = m.ExtractedRecordList;
    ex.reserve(m.PdbRecordList.size());
    for (const auto& line : m.PdbRecordList) {
        if (IsRecord(line, "ATOM  ") || (IsRecord(line, "TER   ") && TrimView(line).size() >= 10)) ex.push_back(line);
    }
    for (const auto& line : m.PdbRecordList) {
        if (IsRecord(line, "HETATM")) {
            ex.push_back(line);
            m.MissingHLines.push_back(Trim(ColView(line, 7, 11)));
        }
    }
    for (const auto& line : m.PdbRecordList) {
        if (IsRecord(line, "CONECT") && TrimView(line).size() > 11) ex.push_back(line);
    }

    // 4. ATOM runs, each sorted by serial and followed by the TER record that
    //    closes it. A run that no TER closes ends at the first record of
    //    another kind and makes no dummy atom.
    StringList& work = m.WorkLines;
    const size_t count = ex.size();
    size_t i = 0;
    while (i < count) {
        if (!IsRecord(ex[i], "ATOM  ")) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < count && IsRecord(ex[j], "ATOM  ")) {
            work.push_back(ex[j]);
            ++m.AtomRecordCount;
            ++j;
        }
        SortAsText(work);
        if (j < count && IsRecord(ex[j], "TER   ")) {
            work.push_back(ex[j]);
            ++m.TerRecordCount;
            ++j;
        }
        m.AtomRecordList.insert(m.AtomRecordList.end(), std::make_move_iterator(work.begin()),
                                std::make_move_iterator(work.end()));
        work.clear();
        i = j;
    }

    // 5. HETATM records.
    for (const auto& line : ex) {
        if (IsRecord(line, "HETATM")) {
            work.push_back(line);
            ++m.HetatmRecordCount;
        }
    }
    AppendSorted(work, m.AtomRecordList);

    // 6. CONECT records; of a multi-model file only those of the first model.
    const int atomsSoFar = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
    for (const auto& line : ex) {
        if (!IsRecord(line, "CONECT")) continue;
        if (m.MultiModelFound && SerialOf(line) > atomsSoFar) continue;
        work.push_back(TrimRight(line));
        ++m.ConectRecordCount;
    }
    AppendSorted(work, m.AtomRecordList);

    // 7. Counts.
    m.MaxAtmNum = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
    m.BondCapacity = 4 * m.MaxAtmNum;
    if (m.MaxAtmNum > MaxExtractableAtoms) {
        throw ExtractionError(IntToStr(m.MaxAtmNum) + " atoms (with the dummy atoms of TER records) exceed the limit of " +
                              IntToStr(MaxExtractableAtoms) + " atoms");
    }
    if (s.Verbose()) SaveDebugList(s, "ExtractedPDB.txt", m.AtomRecordList);

    // 8. Serial check and renumbering.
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

    // 9. The TER table: per TER record its serial in atom order.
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

void ExtractSecondary(Ctx& s, const SecondaryRecord& r, std::vector<int>& startSerial, std::vector<int>& endSerial,
                      std::vector<int>& startBond, std::vector<int>& endBond) {
    Molecule& m = s.Mol;
    StringList& records = m.WorkLines;
    records.clear();
    for (const auto& line : m.PdbRecordList)
        if (IsRecord(line, r.name)) records.push_back(line);
    const size_t n = records.size();
    startSerial.assign(n, 0);
    endSerial.assign(n, 0);
    startBond.assign(n, 0);
    endBond.assign(n, 0);

    // A key matches anywhere in a line, without regard to case.
    std::vector<std::string> upper;
    if (n > 0) {
        upper.reserve(m.AtomRecordList.size());
        for (const auto& line : m.AtomRecordList) upper.push_back(UpperCase(line));
    }
    std::vector<int> starts, ends;
    bool startFound = false, endResidue = false;  // carried from record to record
    for (const auto& rec : records) {
        const std::string startKey = UpperCase(Col(rec, r.startA, r.startB) + Col(rec, r.startC, r.startD));
        const std::string endKey = UpperCase(Col(rec, r.endA, r.endB) + Col(rec, r.endC, r.endD));
        for (size_t i = 0; i < upper.size(); ++i) {
            const std::string& line = upper[i];
            if (!startFound && line.find(startKey) != std::string::npos) {
                starts.push_back(StrToIntDef(ColView(line, 7, 11), 0));
                startFound = true;
            } else if (line.find(endKey) != std::string::npos) {
                endResidue = true;
            } else if (endResidue && i > 0) {
                ends.push_back(StrToIntDef(ColView(upper[i - 1], 7, 11), 0));
                startFound = endResidue = false;
            }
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

    StringList out;
    out.reserve(size_t(maxAtmNum + conectCount));
    for (int a = 0; a < maxAtmNum; ++a) {
        const std::string& line = list[size_t(a)];
        out.push_back(Col(line, 1, 6) + FormatInt(a + 1, 5) + Col(line, 12, 91));
    }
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
        conect = TrimRight(conect);
        if (conect != "CONECT") out.push_back(std::move(conect));
    }
    list = std::move(out);
}

void ExtractPDBdata(Molecule& m, Log& log, const VerboseOutput& out) {
    Ctx s{m, log, out};
    try {
        ExtractRecords(s);
    } catch (const std::exception& e) {
        // A structure that cannot be read leaves an empty model rather than
        // counts that do not belong to the records.
        ClearExtraction(m);
        s.log.Add(std::string("Warning: The atom records could not be read: ") + e.what() + ". No structure was loaded.");
    }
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
