#include "io/PdbRecords.h"

#include <algorithm>

namespace vx {

bool IsRecord(std::string_view line, std::string_view name) { return line.substr(0, 6) == name && line.size() >= 6; }

PdbPreparation PreparePdbRecords(StringList lines) {
    PdbPreparation r;

    for (const auto& line : lines) {
        if (IsRecord(line, "REMARK") && (ContainsText(line, "MISSING RESIDUES") || ContainsText(line, "MISSING ATOM"))) {
            r.MissingResidueWarning = true;
            break;
        }
    }

    for (auto& line : lines) {
        if (IsRecord(line, "TER   ") && (line.size() < 11 || Trim(Col(line, 7, 11)).empty())) line.clear();
    }

    const auto isEndmdl = [](const std::string& line) { return IsRecord(line, "ENDMDL"); };
    const auto first = std::find_if(lines.begin(), lines.end(), isEndmdl);
    if (first != lines.end()) {
        r.Messages.push_back("*** MODEL record was found in PDB file ***");
        r.Messages.push_back("Model #1 is selected and displayed. ");
        r.Messages.push_back("Other models are omitted for clarity.");
        r.MultiModel = true;
        const auto f = first - lines.begin();
        if (f > 0) {
            const auto last = std::find_if(lines.rbegin(), lines.rend(), isEndmdl);
            const auto l = (lines.rend() - last) - 1;
            if (l > 0) lines.erase(lines.begin() + f, lines.begin() + l + 1);
        }
    }

    bool hasAtomRecord = false, hasTer = false;
    for (const auto& line : lines) {
        if (IsRecord(line, "ATOM  ")) {
            hasAtomRecord = true;
            r.HasAtoms = true;
        } else if (IsRecord(line, "HETATM")) {
            r.HasAtoms = true;
        } else if (IsRecord(line, "TER   ")) {
            hasTer = true;
        }
    }

    if (hasAtomRecord && !hasTer) {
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
