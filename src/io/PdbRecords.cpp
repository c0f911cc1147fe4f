#include "io/PdbRecords.h"

#include <algorithm>

namespace vx {

namespace {

// The kinds of record a list holds, as the preparation needs them.
struct RecordKinds {
    bool AtomRecord = false, HetatmRecord = false, Ter = false;
    void Note(std::string_view line) {
        if (IsRecord(line, "ATOM  ")) AtomRecord = true;
        else if (IsRecord(line, "HETATM")) HetatmRecord = true;
        else if (IsRecord(line, "TER   ")) Ter = true;
    }
};

}  // namespace

PdbPreparation PreparePdbRecords(StringList lines) {
    PdbPreparation r;

    // One pass: the REMARK note, the blanking of TER records without a
    // serial, the first and the last ENDMDL and the kinds of records.
    constexpr size_t kNone = size_t(-1);
    size_t firstEndmdl = kNone, lastEndmdl = kNone;
    RecordKinds kinds;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (IsRecord(line, "REMARK")) {
            if (!r.MissingResidueWarning &&
                (ContainsText(line, "MISSING RESIDUES") || ContainsText(line, "MISSING ATOM")))
                r.MissingResidueWarning = true;
        } else if (IsRecord(line, "TER   ") && (line.size() < 11 || TrimView(ColView(line, 7, 11)).empty())) {
            line.clear();
        } else if (IsRecord(line, "ENDMDL")) {
            if (firstEndmdl == kNone) firstEndmdl = i;
            lastEndmdl = i;
        }
        kinds.Note(line);
    }

    if (firstEndmdl != kNone) {
        r.Messages.push_back("*** MODEL record was found in PDB file ***");
        r.Messages.push_back("Model #1 is selected and displayed. ");
        r.Messages.push_back("Other models are omitted for clarity.");
        r.MultiModel = true;
        if (firstEndmdl > 0) {
            lines.erase(lines.begin() + ptrdiff_t(firstEndmdl), lines.begin() + ptrdiff_t(lastEndmdl) + 1);
            // The kinds are those of the lines kept.
            kinds = RecordKinds{};
            for (const auto& line : lines) kinds.Note(line);
        }
    }

    r.HasAtoms = kinds.AtomRecord || kinds.HetatmRecord;
    if (kinds.AtomRecord && !kinds.Ter) {
        r.AtomWithoutTer = true;
        r.Messages.push_back("##### Invalid PDB #####");
        r.Messages.push_back("ATOM records should be terminated by TER record.");
        r.Messages.push_back("But I try to load it by changing record type ATOM with HETATM.");
        for (auto& line : lines)
            if (IsRecord(line, "ATOM  ")) line.replace(0, 6, "HETATM");
    }

    r.Records = std::move(lines);
    return r;
}

}  // namespace vx
