#include "io/PdbRecords.h"

#include <algorithm>
#include <fstream>
#include <vector>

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

bool IsEndRecord(std::string_view line) {
    std::string_view head = line.substr(0, std::min<size_t>(line.size(), 6));
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    return head == "END";
}

// Where the models after the first begin and end: model 1 stops at the first
// ENDMDL or at the second MODEL record, whichever comes first (a cut
// ensemble's models need not be closed). From there on, a MODEL record opens
// a model that runs to its ENDMDL or, unclosed, to the END record or the end
// of the file.
struct ModelTrack {
    int Models = 0;         // MODEL records seen
    bool FirstEnded = false;
    bool Open = false;      // inside a later model
    // Notes one line; true when it belongs to the later models.
    bool Later(std::string_view line) {
        const bool model = IsRecord(line, "MODEL ");
        const bool endmdl = IsRecord(line, "ENDMDL");
        if (!FirstEnded) {
            if (model) ++Models;
            if (!endmdl && !(model && Models >= 2)) return false;
            FirstEnded = true;
            Open = model;
            return true;
        }
        if (model) {
            Open = true;
        } else if (endmdl) {
            Open = false;
        } else if (!Open || IsEndRecord(line)) {
            Open = false;
            return false;
        }
        return true;
    }
};

}  // namespace

PdbPreparation PreparePdbRecords(StringList lines) {
    PdbPreparation r;

    // One pass: the REMARK note, the blanking of TER records without a
    // serial, where the later models begin and end, and the kinds of records.
    constexpr size_t kNone = size_t(-1);
    size_t firstEndmdl = kNone, lastEndmdl = kNone;
    ModelTrack models;
    RecordKinds kinds;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (IsRecord(line, "REMARK")) {
            if (!r.MissingResidueWarning &&
                (ContainsText(line, "MISSING RESIDUES") || ContainsText(line, "MISSING ATOM")))
                r.MissingResidueWarning = true;
        } else if (IsRecord(line, "TER   ") && (line.size() < 11 || TrimView(ColView(line, 7, 11)).empty())) {
            line.clear();
        }
        if (models.Later(line)) {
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
            r.ErasedAt = firstEndmdl;
            r.Erased = lastEndmdl + 1 - firstEndmdl;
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

int64_t CountKeptAtomRecords(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    // Atom records of model 1, after the later models, and in all.
    int64_t before = 0, since = 0, all = 0, line = 0;
    bool endmdl = false, endmdlFirst = false;
    ModelTrack models;
    char head[6];
    size_t headLength = 0;
    bool open = false;  // the current line has a character
    auto endLine = [&] {
        const std::string_view h(head, headLength);
        const bool atom = IsRecord(h, "ATOM  ") || IsRecord(h, "HETATM");
        if (atom) ++all;
        if (models.Later(h)) {
            if (!endmdl) endmdlFirst = line == 0;
            endmdl = true;
            since = 0;
        } else if (atom) {
            ++(endmdl ? since : before);
        }
        ++line;
        headLength = 0;
        open = false;
    };
    std::vector<char> buffer(size_t(1) << 20);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const size_t got = size_t(in.gcount());
        for (size_t k = 0; k < got; ++k) {
            const char c = buffer[k];
            if (c == '\n' || c == '\r') {
                endLine();
            } else {
                if (headLength < 6) head[headLength++] = c;
                open = true;
            }
        }
    }
    if (in.bad()) return -1;
    if (open) endLine();
    if (!endmdl || endmdlFirst) return all;
    return before + since;
}

}  // namespace vx
