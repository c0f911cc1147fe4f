#include "io/PdbRecords.h"

#include <algorithm>
#include <cstring>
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

PdbPreparation PreparePdbText(std::string_view text) {
    PdbPreparation r;
    const std::vector<std::string_view> lines = SplitLineViews(text);

    // One pass: the REMARK note, the TER records without a serial (blanked),
    // where the later models begin and end, and the kinds of records.
    constexpr size_t kNone = size_t(-1);
    size_t firstEndmdl = kNone, lastEndmdl = kNone;
    ModelTrack models;
    RecordKinds kinds;
    auto blankTer = [](std::string_view line) {
        return IsRecord(line, "TER   ") && (line.size() < 11 || TrimView(ColView(line, 7, 11)).empty());
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (IsRecord(line, "REMARK")) {
            if (!r.MissingResidueWarning &&
                (ContainsText(line, "MISSING RESIDUES") || ContainsText(line, "MISSING ATOM")))
                r.MissingResidueWarning = true;
        } else if (blankTer(line)) {
            line = {};
        }
        if (models.Later(line)) {
            if (firstEndmdl == kNone) firstEndmdl = i;
            lastEndmdl = i;
        }
        kinds.Note(line);
    }

    // The later models' lines go.
    size_t dropFrom = kNone, dropTo = kNone;
    if (firstEndmdl != kNone) {
        r.Messages.push_back("*** MODEL record was found in PDB file ***");
        r.Messages.push_back("Model #1 is selected and displayed. ");
        r.Messages.push_back("Other models are omitted for clarity.");
        r.MultiModel = true;
        if (firstEndmdl > 0) {
            dropFrom = firstEndmdl;
            dropTo = lastEndmdl + 1;
            r.ErasedAt = firstEndmdl;
            r.Erased = lastEndmdl + 1 - firstEndmdl;
            // The kinds are those of the lines kept.
            kinds = RecordKinds{};
            for (size_t i = 0; i < lines.size(); ++i)
                if (i < dropFrom || i >= dropTo) kinds.Note(blankTer(lines[i]) ? std::string_view() : lines[i]);
        }
    }

    r.HasAtoms = kinds.AtomRecord || kinds.HetatmRecord;
    if (kinds.AtomRecord && !kinds.Ter) {
        r.AtomWithoutTer = true;
        r.Messages.push_back("##### Invalid PDB #####");
        r.Messages.push_back("ATOM records should be terminated by TER record.");
        r.Messages.push_back("But I try to load it by changing record type ATOM with HETATM.");
    }

    // The lines kept, as cleaned, into one block.
    size_t kept = 0, chars = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (i < dropFrom || i >= dropTo) ++kept, chars += lines[i].size();
    r.Records.reserve(kept, chars);
    std::string hetatm;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i >= dropFrom && i < dropTo) continue;
        const std::string_view line = lines[i];
        if (blankTer(line)) {
            r.Records.push_back({});
        } else if (r.AtomWithoutTer && IsRecord(line, "ATOM  ")) {
            hetatm.assign("HETATM").append(line.substr(6));
            r.Records.push_back(hetatm);
        } else {
            r.Records.push_back(line);
        }
    }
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
        const char* const base = buffer.data();
        size_t k = 0;
        while (k < got) {
            const char c = base[k];
            if (c == '\n' || c == '\r') {
                endLine();
                ++k;
            } else if (headLength < 6) {
                head[headLength++] = c;
                open = true;
                ++k;
            } else {
                // The rest of the line matters only for where it ends.
                const char* lf = static_cast<const char*>(std::memchr(base + k, '\n', got - k));
                const size_t span = lf ? size_t(lf - (base + k)) : got - k;
                const char* cr = static_cast<const char*>(std::memchr(base + k, '\r', span));
                k = cr ? size_t(cr - base) : lf ? size_t(lf - base) : got;
            }
        }
    }
    if (in.bad()) return -1;
    if (open) endLine();
    if (!endmdl || endmdlFirst) return all;
    return before + since;
}

}  // namespace vx
