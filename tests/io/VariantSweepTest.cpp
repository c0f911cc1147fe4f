// Damaged variants of every real file of the shared data through every reader
// road that takes its kind, the damages a real file meets: cut after whole
// lines and inside one, a job that died mid-write (cut at any byte), a cut
// inside a number (the file's last, its last decimal one, a table's last),
// two jobs in one file, a table of numbers doubled or short of a row, a
// stated count one more or one less. A variant may be refused; one that
// loads must give no wrong model:
// - every check of the road's fuzz runner holds (a consistent model, the atoms
//   its file states, tables that fit their counts, the modes at most 3N, ...);
// - where the road's file states its atoms (a count, or a geometry the others
//   are held to), the model holds as many atoms as the undamaged file's does,
//   and no two of them at one place unless the undamaged file's had such;
// - where the file holds one model (XYZ, Tinker XYZ, Molfile, Mol2, cube),
//   the model is the undamaged file's: its elements, coordinates and bonds,
//   and a cube's grid.
// A Molfile's bond block is damaged too: cut, a row dropped, rows lost
// before the end line, its count one more and one less.
// Sound variants, as real writers write the same file, must load the model
// the file loads (elements, coordinates, bonds, a cube's grid), or be refused
// where the file is: every file with CR LF line ends; a Molfile without its
// end line ("M  END"), without its final line break, and without both, and
// with its version stamp in lower case and trailing blanks, right after the
// counts, or without it; a
// Mol2 file with a comment line ("#" first) at each line boundary (at most
// kMostCommentSpots of them on a long file, chosen alike on every run: the
// boundaries around the record headers of its first two molecules and
// evenly spaced others) and with blank lines between its sections and
// molecules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/Text.h"
#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

using Runner = std::function<std::string(const uint8_t*, size_t, const fs::path&)>;

// What states the atom count of a road's file, for the ±1 variants: the
// line and the span of the count's digits.
enum class CountAt { None, FirstLine, MolfileCounts, Mol2Molecule, GamessTotal, GaussianNAtoms, MopacFormula,
                     FchkAtoms, CubeAtoms, MsmsVertices };

struct Road {
    const char* Name;
    Runner Run;
    bool Counted;  // the file states its atoms: the model is held to them
    CountAt Count;
    bool Whole = false;  // the file holds one model: a variant loads it exactly or is refused
};

Runner Reader(vxfuzz::Road road) {
    return [road](const uint8_t* d, size_t n, const fs::path& dir) { return vxfuzz::RunReaderInput(road, d, n, dir); };
}

// The roads of a file: by its folder and the end of its name.
std::vector<Road> RoadsOf(const std::string& folder, const std::string& name) {
    using vxfuzz::Road;
    auto ends = [&](std::initializer_list<const char*> tails) {
        return std::any_of(tails.begin(), tails.end(), [&](const char* t) { return name.ends_with(t); });
    };
    if (folder == "xyz") return {{"xyz", Reader(Road::Xyz), true, CountAt::FirstLine, true}};
    if (folder == "tinker") return {{"tinker", Reader(Road::Tinker), true, CountAt::FirstLine, true}};
    if (folder == "mol") return {{"molfile", Reader(Road::Molfile), true, CountAt::MolfileCounts, true}};
    if (folder == "mol2") return {{"mol2", Reader(Road::Mol2), true, CountAt::Mol2Molecule, true}};
    if (folder == "cif") return {{"cif", Reader(Road::Cif), false, CountAt::None}};
    if (folder == "pdb") return {{"pdb", &vxfuzz::RunPdbInput, false, CountAt::None}};
    if (folder == "msms" && ends({".vert"})) return {{"msms vertices", &vxfuzz::RunMsmsVertexInput, false, CountAt::MsmsVertices}};
    if (folder == "fchk")
        return {{"fchk geometry", &vxfuzz::RunFchkGeometryInput, true, CountAt::FchkAtoms},
                {"fchk IRC", &vxfuzz::RunFchkIrcInput, true, CountAt::FchkAtoms},
                {"fchk trajectory", &vxfuzz::RunFchkTrajectoryInput, true, CountAt::FchkAtoms}};
    if (folder == "cube")
        return {{"cube orbitals", &vxfuzz::RunCubeOrbitalInput, true, CountAt::CubeAtoms, true},
                {"cube density", &vxfuzz::RunCubeDensityInput, true, CountAt::CubeAtoms, true},
                {"cube potential", &vxfuzz::RunCubePotentialInput, true, CountAt::CubeAtoms, true}};
    if (folder == "mopac" && ends({".out"}))
        return {{"MOPAC output", Reader(Road::MopacOutput), true, CountAt::MopacFormula},
                {"MOPAC force", Reader(Road::MopacForce), true, CountAt::MopacFormula}};
    if ((folder == "gamess" || folder == "firefly") && ends({".out", ".log"}))
        return {{"GAMESS output", Reader(Road::GamessOutput), true, CountAt::GamessTotal},
                {"GAMESS NMR", Reader(Road::GamessNmr), true, CountAt::GamessTotal},
                {"GAMESS levels", &vxfuzz::RunGamessLevelsInput, false, CountAt::GamessTotal},
                {"PES scan", &vxfuzz::RunPesScanInput, false, CountAt::GamessTotal}};
    if ((folder == "gamess" || folder == "firefly") && ends({".dat"}))
        return {{"punch modes", Reader(Road::NormalModePunch), false, CountAt::None},
                {"punch orbitals", Reader(Road::VecOrbitals), false, CountAt::None},
                {"punch groups", Reader(Road::PunchGroups), false, CountAt::None}};
    if ((folder == "gamess" || folder == "firefly") && ends({".inp"}))
        return {{"GAMESS input", Reader(Road::GamessInput), false, CountAt::None}};
    if (folder == "fmo" && ends({".inp"}))
        return {{"GAMESS input", Reader(Road::GamessInput), false, CountAt::None},
                {"FMO deck", Reader(Road::FmoDeck), false, CountAt::None}};
    if (folder == "fmo" && ends({".log"})) return {{"FMO output", Reader(Road::FmoOutput), false, CountAt::None}};
    if (folder == "gaussian" || (folder == "nbo" && ends({".log", "_opt.out"})))
        return {{"Gaussian output", Reader(Road::GaussianOutput), true, CountAt::GaussianNAtoms},
                {"Gaussian modes", Reader(Road::GaussianModes), true, CountAt::GaussianNAtoms},
                {"Gaussian NMR", Reader(Road::GaussianNmr), true, CountAt::GaussianNAtoms},
                {"Gaussian levels", &vxfuzz::RunGaussianLevelsInput, false, CountAt::GaussianNAtoms}};
    return {};
}

bool IsGaussianRoad(const std::string& road) {
    return road.starts_with("Gaussian") || road.starts_with("fchk") || road.starts_with("cube");
}

// The lines of a text with their ends.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t p = 0; p < text.size();) {
        const size_t q = text.find('\n', p);
        const size_t e = q == std::string::npos ? text.size() : q + 1;
        lines.push_back(text.substr(p, e - p));
        p = e;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l;
    return t;
}

// A line of a table: at least three decimal numbers among its words.
bool TableRow(const std::string& line) {
    int numbers = 0;
    size_t p = 0;
    while (p < line.size()) {
        const size_t b = line.find_first_not_of(" \t\r\n", p);
        if (b == std::string::npos) break;
        const size_t e = std::min(line.find_first_of(" \t\r\n", b), line.size());
        const std::string word = line.substr(b, e - b);
        numbers += word.find('.') != std::string::npos && vx::ParseFloat(word).has_value();
        p = e;
    }
    return numbers >= 3;
}

// The runs of at least two table rows: [first, end).
std::vector<std::pair<size_t, size_t>> Tables(const std::vector<std::string>& lines) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t k = 0; k < lines.size();) {
        if (!TableRow(lines[k])) {
            ++k;
            continue;
        }
        size_t e = k;
        while (e < lines.size() && TableRow(lines[e])) ++e;
        if (e - k >= 2) runs.emplace_back(k, e);
        k = e;
    }
    return runs;
}

// The first whole number at or after `from` on a line: its start and length.
std::optional<std::pair<size_t, size_t>> NumberAfter(const std::string& line, size_t from) {
    const size_t b = line.find_first_of("0123456789", from);
    if (b == std::string::npos) return std::nullopt;
    const size_t e = std::min(line.find_first_not_of("0123456789", b), line.size());
    return std::make_pair(b, e - b);
}

struct CountSpot {
    size_t Line, Start, Length;
};

// Where the file states its count, for the ±1 variants.
std::optional<CountSpot> FindCount(CountAt at, const std::vector<std::string>& lines) {
    auto after = [&](size_t k, size_t from) -> std::optional<CountSpot> {
        if (k >= lines.size()) return std::nullopt;
        const auto n = NumberAfter(lines[k], from);
        if (!n) return std::nullopt;
        return CountSpot{k, n->first, n->second};
    };
    auto firstWith = [&](const char* text) -> size_t {
        for (size_t k = 0; k < lines.size(); ++k)
            if (lines[k].find(text) != std::string::npos) return k;
        return lines.size();
    };
    switch (at) {
        case CountAt::None: return std::nullopt;
        case CountAt::FirstLine: return after(0, 0);
        case CountAt::MolfileCounts: return after(3, 0);
        case CountAt::Mol2Molecule: return after(firstWith("@<TRIPOS>MOLECULE") + 2, 0);
        case CountAt::GamessTotal: {
            const size_t k = firstWith("TOTAL NUMBER OF ATOMS");
            return k < lines.size() ? after(k, lines[k].find('=')) : std::nullopt;
        }
        case CountAt::GaussianNAtoms: {
            const size_t k = firstWith("NAtoms=");
            return k < lines.size() ? after(k, lines[k].find("NAtoms=")) : std::nullopt;
        }
        case CountAt::MopacFormula: {
            const size_t k = firstWith("Empirical Formula");
            return k < lines.size() ? after(k, lines[k].rfind('=')) : std::nullopt;
        }
        case CountAt::FchkAtoms: {
            const size_t k = firstWith("Number of atoms");
            return k < lines.size() ? after(k, 43) : std::nullopt;
        }
        case CountAt::CubeAtoms: return after(2, 0);
        case CountAt::MsmsVertices: {
            for (size_t k = 0; k < lines.size(); ++k)
                if (!lines[k].starts_with("#")) return after(k, 0);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The last number that ends at or before `end` (with a point, where
// `decimal`): [start, end) in the text.
std::optional<std::pair<size_t, size_t>> LastNumberBefore(const std::string& text, size_t end, bool decimal) {
    for (size_t e = end; e > 0;) {
        const size_t last = text.find_last_of("0123456789", e - 1);
        if (last == std::string::npos) return std::nullopt;
        size_t b = last + 1, f = last + 1;
        while (b > 0 && std::string_view("0123456789.+-EeDd").find(text[b - 1]) != std::string_view::npos) --b;
        while (f < text.size() && std::string_view("0123456789.+-EeDd").find(text[f]) != std::string_view::npos) ++f;
        // Numbers written together ("-5.1E-018-5.1E-018"): the last of them.
        for (size_t s = b; f <= end && s <= last; ++s) {
            if (s > b && !((text[s] == '-' || text[s] == '+') && std::isdigit(static_cast<unsigned char>(text[s - 1]))))
                continue;
            const std::string_view word = std::string_view(text).substr(s, f - s);
            if (vx::ParseFloat(word) && (!decimal || word.find('.') != std::string_view::npos)) return std::make_pair(s, f);
        }
        e = b;
    }
    return std::nullopt;
}

struct Variant {
    std::string Name;
    std::string Text;
};

// A Molfile's bond block damaged: cut after a whole bond line, inside one
// and inside the last (a fragment at the file's end), cut after the block
// (no end line), its middle row dropped, its last rows lost before the end
// line, and the bond count of the counts line (columns 4-6) one more and one
// less.
void AddMolfileBondVariants(const std::vector<std::string>& lines, std::vector<Variant>& out) {
    if (lines.size() < 5) return;
    const auto atoms = vx::ParseInt(vx::ColView(lines[3], 1, 3)), bonds = vx::ParseInt(vx::ColView(lines[3], 4, 6));
    if (!atoms || !bonds || *atoms < 1 || *bonds < 3 || 4 + size_t(*atoms) + size_t(*bonds) >= lines.size()) return;
    const size_t b = 4 + size_t(*atoms), e = b + size_t(*bonds), mid = b + (e - b) / 2;
    const auto head = [&](size_t k) { return Join(std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(k))); };
    const auto without = [&](size_t from, size_t to) {
        std::vector<std::string> kept = lines;
        kept.erase(kept.begin() + std::ptrdiff_t(from), kept.begin() + std::ptrdiff_t(to));
        return Join(kept);
    };
    const std::string n = std::to_string(mid - b + 1);
    out.push_back({"cut after bond line " + std::to_string(mid - b), head(mid)});
    out.push_back({"cut inside bond line " + n, head(mid) + lines[mid].substr(0, lines[mid].size() / 2)});
    out.push_back({"cut inside the last bond line", head(e - 1) + lines[e - 1].substr(0, lines[e - 1].size() * 2 / 3)});
    out.push_back({"cut after the bond block", head(e)});
    out.push_back({"bond line " + n + " dropped", without(mid, mid + 1)});
    out.push_back({"the last two bond lines lost before the end line", without(e - 2, e)});
    for (const int d : {1, -1}) {
        std::vector<std::string> changed = lines;
        changed[3].replace(3, 3, vx::Format("%3d", {*bonds + d}));
        out.push_back({"bond count " + std::to_string(*bonds) + " made " + std::to_string(*bonds + d), Join(changed)});
    }
}

// The damaged variants of a file for a road.
std::vector<Variant> VariantsOf(const std::string& text, CountAt count) {
    std::vector<Variant> out;
    const std::vector<std::string> lines = LinesOf(text);
    const size_t n = lines.size();
    if (n < 2) return out;
    // Cut after whole lines at a fifth, two fifths, ... of the file, and
    // inside the line at its middle.
    for (size_t f = 1; f <= 4; ++f) {
        const size_t k = n * f / 5;
        if (k == 0 || k >= n) continue;
        out.push_back({"cut after line " + std::to_string(k),
                       Join(std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(k)))});
    }
    {
        const size_t k = n / 2;
        const std::string head = Join(std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(k)));
        out.push_back({"cut inside line " + std::to_string(k + 1), head + lines[k].substr(0, lines[k].size() / 2)});
    }
    // A job that died mid-write: the file cut at a quarter, half and three
    // quarters of its bytes and a few bytes before its end, wherever that falls.
    for (const size_t at : {text.size() / 4, text.size() / 2, text.size() * 3 / 4, text.size() - std::min<size_t>(text.size(), 5)})
        if (at > 0 && at < text.size()) out.push_back({"cut at byte " + std::to_string(at), text.substr(0, at)});
    // Cut inside a number: the file's last number and its last decimal
    // number, and the last number of each table below, just after its point
    // (or its first digit) and before its exponent.
    const auto cutInside = [&](size_t end, const std::string& where, bool decimal) {
        const auto spot = LastNumberBefore(text, end, decimal);
        if (!spot) return;
        const auto [b, e] = *spot;
        const std::string number = text.substr(b, e - b);
        std::set<size_t> cuts;
        const size_t point = number.find('.');
        cuts.insert(point == std::string::npos ? number.find_first_of("0123456789") + 1 : point + 1);
        if (const size_t x = number.find_first_of("EeDd"); x != std::string::npos && x > 0) cuts.insert(x);
        for (const size_t c : cuts)
            if (c > 0 && c < number.size())
                out.push_back({"cut inside " + where + " \"" + number + "\" after \"" + number.substr(0, c) + "\"",
                               text.substr(0, b + c)});
    };
    cutInside(text.size(), "the last number", false);
    if (LastNumberBefore(text, text.size(), true) != LastNumberBefore(text, text.size(), false))
        cutInside(text.size(), "the last decimal number", true);
    // The first and the last table, and those titled as coordinates or an
    // orientation (up to six in all): doubled, and short of their middle row.
    const auto tables = Tables(lines);
    std::vector<std::pair<size_t, size_t>> chosen;
    for (size_t t = 0; t < tables.size() && chosen.size() < 5; ++t) {
        bool titled = t == 0;
        for (size_t k = tables[t].first; k-- > 0 && k + 6 > tables[t].first;)
            titled = titled || lines[k].find("rientation") != std::string::npos ||
                     lines[k].find("COORDINATES") != std::string::npos || lines[k].find("Coordinates") != std::string::npos;
        if (titled) chosen.push_back(tables[t]);
    }
    if (tables.size() > 1 && chosen.back() != tables.back()) chosen.push_back(tables.back());
    for (const auto& [b, e] : chosen) {
        std::vector<std::string> doubled(lines.begin(), lines.begin() + std::ptrdiff_t(e));
        doubled.insert(doubled.end(), lines.begin() + std::ptrdiff_t(b), lines.end());
        out.push_back({"table of lines " + std::to_string(b + 1) + "-" + std::to_string(e) + " doubled", Join(doubled)});
        std::vector<std::string> dropped = lines;
        const size_t mid = b + (e - b) / 2;
        dropped.erase(dropped.begin() + std::ptrdiff_t(mid));
        out.push_back({"line " + std::to_string(mid + 1) + " dropped", Join(dropped)});
        cutInside(Join(std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(e))).size(),
                  "the last number of lines " + std::to_string(b + 1) + "-" + std::to_string(e), false);
    }
    if (count == CountAt::MolfileCounts) AddMolfileBondVariants(lines, out);
    // Two jobs in one file: the file written twice.
    out.push_back({"written twice", text + text});
    // The stated count one more and one less.
    if (const auto spot = FindCount(count, lines)) {
        const long long stated = std::stoll(lines[spot->Line].substr(spot->Start, spot->Length));
        for (int d : {1, -1}) {
            if (stated + d < 0) continue;
            std::vector<std::string> changed = lines;
            std::string digits = std::to_string(stated + d);
            std::string& line = changed[spot->Line];
            // Right-aligned in the old digits' place where it fits.
            size_t start = spot->Start, length = spot->Length;
            while (digits.size() > length && start > 0 && line[start - 1] == ' ') --start, ++length;
            while (digits.size() < length) digits.insert(digits.begin(), ' ');
            line.replace(start, length, digits);
            out.push_back({"count " + std::to_string(stated) + " made " + std::to_string(stated + d), Join(changed)});
        }
    }
    return out;
}

// What kind of file a road reads, for its sound variants.
enum class SoundKind { Other, Molfile, Mol2 };

SoundKind SoundKindOf(CountAt count) {
    return count == CountAt::MolfileCounts ? SoundKind::Molfile
           : count == CountAt::Mol2Molecule ? SoundKind::Mol2
                                            : SoundKind::Other;
}

// The comment lines other programs write in a Mol2 file, taken in turn.
const char* const kMol2Comments[] = {
    "# a comment\n",
    "#\tEnd of record\n",
    "##########                 Name:                water\n",
    "#\n",
};

// Line boundaries of a long Mol2 file that get a comment line, at most this
// many (every boundary of a shorter file).
constexpr size_t kMostCommentSpots = 48;

// The line boundaries (0: before the first line, n: after the last) where a
// Mol2 variant gets a comment line: every one of a short file; of a long
// one the first and the last, those around each record header of its first
// two molecules (before it and after its first two lines), the first atom's
// and bond's, and evenly spaced others.
std::vector<size_t> CommentSpots(const std::vector<std::string>& lines) {
    const size_t n = lines.size();
    std::set<size_t> spots;
    if (n + 1 <= kMostCommentSpots) {
        for (size_t k = 0; k <= n; ++k) spots.insert(k);
        return {spots.begin(), spots.end()};
    }
    spots.insert(0);
    spots.insert(n);
    int molecules = 0;
    for (size_t k = 0; k < n && spots.size() < kMostCommentSpots / 2; ++k) {
        if (!lines[k].starts_with("@<TRIPOS>")) continue;
        if (lines[k].starts_with("@<TRIPOS>MOLECULE") && ++molecules > 2) break;
        for (size_t d = 0; d <= 3; ++d)
            if (k + d <= n) spots.insert(k + d);
    }
    const size_t left = kMostCommentSpots - std::min(kMostCommentSpots, spots.size());
    for (size_t i = 1; i <= left; ++i) spots.insert(n * i / (left + 1));
    return {spots.begin(), spots.end()};
}

// The sound variants of a file of `kind`: what real writers write of the
// same molecule.
std::vector<Variant> SoundVariantsOf(const std::string& text, SoundKind kind) {
    std::vector<Variant> out;
    // CR LF line ends.
    {
        std::string crlf;
        crlf.reserve(text.size() + text.size() / 16);
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) crlf += '\r';
            crlf += text[k];
        }
        if (crlf != text) out.push_back({"written with CR LF line ends", std::move(crlf)});
    }
    const std::vector<std::string> lines = LinesOf(text);
    if (kind == SoundKind::Molfile) {
        const auto endLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("M  END") && vx::TrimView(l) == "M  END";
        });
        std::string withoutEnd;
        if (endLine != lines.end()) {
            std::vector<std::string> kept = lines;
            kept.erase(kept.begin() + (endLine - lines.begin()));
            withoutEnd = Join(kept);
            out.push_back({"without its end line (M  END)", withoutEnd});
        }
        const auto dropBreak = [](std::string t) {
            if (t.ends_with('\n')) t.pop_back();
            if (t.ends_with('\r')) t.pop_back();
            return t;
        };
        if (text.ends_with('\n')) out.push_back({"without its final line break", dropBreak(text)});
        if (!withoutEnd.empty() && withoutEnd.ends_with('\n'))
            out.push_back({"without its end line (M  END) and its final line break", dropBreak(withoutEnd)});
        // The version stamp as other writers write it: in lower case with
        // trailing blanks, right after the counts, or none at all.
        const size_t stamp = lines.size() > 3 ? lines[3].find("V2000") : std::string::npos;
        if (stamp != std::string::npos && stamp >= 6) {
            const std::string& counts = lines[3];
            const size_t body = counts.find_first_of("\r\n");
            const std::string end = body == std::string::npos ? "" : counts.substr(body);
            const auto withCounts = [&](const std::string& line, const std::string& name) {
                std::vector<std::string> changed = lines;
                changed[3] = line + end;
                out.push_back({name, Join(changed)});
            };
            withCounts(counts.substr(0, stamp) + "v2000" + counts.substr(stamp + 5, body - stamp - 5) + "   ",
                       "its version stamp in lower case, with trailing blanks");
            withCounts(counts.substr(0, 6) + "999 V2000", "its version stamp right after the counts");
            withCounts(vx::TrimRight(counts.substr(0, stamp)), "without its version stamp");
        }
    }
    if (kind == SoundKind::Mol2) {
        size_t turn = 0;
        for (const size_t k : CommentSpots(lines)) {
            std::vector<std::string> changed = lines;
            // A last line without its line break gets one before the comment.
            if (k == lines.size() && !changed.empty() && !changed.back().ends_with('\n')) changed.back() += '\n';
            const char* comment = kMol2Comments[turn++ % std::size(kMol2Comments)];
            changed.insert(changed.begin() + std::ptrdiff_t(k), comment);
            out.push_back({"a comment line at line " + std::to_string(k + 1), Join(changed)});
        }
        // Blank lines (empty, and blanks and a tab) before each record header
        // and at the start: between sections and between molecules.
        for (const char* blank : {"\n", "  \t \n"}) {
            std::vector<std::string> changed;
            changed.push_back(blank);
            for (const std::string& l : lines) {
                if (l.starts_with("@<TRIPOS>")) {
                    changed.push_back(blank);
                    changed.push_back(blank);
                }
                changed.push_back(l);
            }
            out.push_back({std::string("blank lines (\"") + (blank[0] == '\n' ? "" : "  \\t ") +
                               "\") between sections and molecules",
                           Join(changed)});
        }
    }
    return out;
}

// Two atoms at one place (exactly), or none.
bool AtomsAtOnePlace(const vxfuzz::LoadedAtoms& a) {
    std::set<std::array<double, 3>> seen;
    for (size_t i = 0; i < a.X.size(); ++i)
        if (!seen.insert({a.X[i] + 0.0, a.Y[i] + 0.0, a.Z[i] + 0.0}).second) return true;
    return false;
}

// The number after "TOTAL NUMBER OF ATOMS ... =", or -1: a GAMESS output shown
// as its unique atoms may show every atom where it has no unique-atom block.
long long GamessTotal(const std::string& text) {
    const size_t k = text.find("TOTAL NUMBER OF ATOMS");
    if (k == std::string::npos) return -1;
    const size_t eq = text.find('=', k);
    if (eq == std::string::npos) return -1;
    const size_t b = text.find_first_not_of(' ', eq + 1);
    const size_t e = text.find_first_not_of("0123456789", b);
    const auto v = vx::ParseInt(std::string_view(text).substr(b, e - b));
    return v ? *v : -1;
}

// Files larger than this are left out: their variants would take minutes.
constexpr uintmax_t kLargestFile = 1u << 20;

struct Outcome {
    int files = 0, variants = 0, sound = 0, runs = 0;
    std::vector<std::string> faults;
};

// How a model loaded differs from the file's: " (its grid)", ...
std::string Difference(const vxfuzz::LoadedAtoms& got, const vxfuzz::LoadedAtoms& original) {
    return got.Grid != original.Grid         ? " (its grid)"
           : got.Element != original.Element ? " (its elements: " + std::to_string(got.Element.size()) +
                                                   " atoms, the file's " + std::to_string(original.Element.size()) + ")"
           : got.Bonds != original.Bonds     ? " (" + std::to_string(got.Bonds.size()) + " bonds, the file's " +
                                               std::to_string(original.Bonds.size()) + ")"
                                             : std::string(" (its coordinates)");
}

Outcome Sweep(bool gaussian) {
    Outcome o;
    const fs::path root = vxtest::SharedDataFolder();
    vxtest::TempDir dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().parent_path().parent_path() == root &&
            e.path().parent_path().filename() != "bad" && e.file_size() <= kLargestFile)
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string folder = file.parent_path().filename().string(), name = file.filename().string();
        std::vector<Road> roads = RoadsOf(folder, name);
        std::erase_if(roads, [&](const Road& r) { return IsGaussianRoad(r.Name) != gaussian; });
        if (roads.empty()) continue;
        ++o.files;
        const std::string text = vxtest::ReadAll(file);
        for (const Road& road : roads) {
            const std::string where = folder + "/" + name + " (" + road.Name + ")";
            auto run = [&](const std::string& t) {
                ++o.runs;
                return road.Run(reinterpret_cast<const uint8_t*>(t.data()), t.size(), dir.path());
            };
            if (std::string p = run(text); !p.empty()) {
                o.faults.push_back(where + ", undamaged: " + p);
                continue;
            }
            const bool loaded = vxfuzz::LastInputLoaded();
            const vxfuzz::LoadedAtoms original = vxfuzz::LastAtomsLoaded();
            const bool piled = AtomsAtOnePlace(original);
            // Sound variants: the file's model, or refused as the file is.
            for (const Variant& v : SoundVariantsOf(text, SoundKindOf(road.Count))) {
                ++o.sound;
                if (std::string p = run(v.Text); !p.empty()) {
                    o.faults.push_back(where + ", " + v.Name + " (sound): " + p);
                    continue;
                }
                if (vxfuzz::LastInputLoaded() != loaded)
                    o.faults.push_back(where + ", " + v.Name + " (sound): " +
                                       (loaded ? "refused, though the file loads" : "loaded, though the file is refused"));
                else if (loaded && !(vxfuzz::LastAtomsLoaded() == original))
                    o.faults.push_back(where + ", " + v.Name + " (sound): loaded a model other than the file's" +
                                       Difference(vxfuzz::LastAtomsLoaded(), original));
            }
            for (const Variant& v : VariantsOf(text, road.Count)) {
                ++o.variants;
                if (std::string p = run(v.Text); !p.empty()) {
                    o.faults.push_back(where + ", " + v.Name + ": " + p);
                    continue;
                }
                const vxfuzz::LoadedAtoms& got = vxfuzz::LastAtomsLoaded();
                if (road.Whole && loaded && vxfuzz::LastInputLoaded() && !(got == original)) {
                    o.faults.push_back(where + ", " + v.Name + ": loaded a model other than the file's" +
                                       Difference(got, original));
                    continue;
                }
                if (!road.Counted || !loaded || !vxfuzz::LastInputLoaded() || got.Element.empty()) continue;
                const size_t atoms = got.Element.size();
                const bool allAtoms = road.Name == std::string("GAMESS output") &&
                                      (long long)atoms == GamessTotal(v.Text);
                if (atoms != original.Element.size() && !allAtoms)
                    o.faults.push_back(where + ", " + v.Name + ": loaded " + std::to_string(atoms) + " atoms, the file " +
                                       std::to_string(original.Element.size()));
                else if (!piled && AtomsAtOnePlace(got))
                    o.faults.push_back(where + ", " + v.Name + ": loaded two atoms at one place");
            }
        }
    }
    return o;
}

void Report(const Outcome& o) {
    std::cout << "variant sweep: " << o.files << " files, " << o.variants << " damaged and " << o.sound
              << " sound variants, " << o.runs << " runs\n";
    for (const std::string& f : o.faults) ADD_FAILURE() << f;
}

}  // namespace

TEST(VariantSweep, EveryRoadButTheGaussianOnesRefusesOrLoadsARightModel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    Report(Sweep(false));
}

TEST(VariantSweep, GaussianRoadsRefuseOrLoadARightModel) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    Report(Sweep(true));
}
