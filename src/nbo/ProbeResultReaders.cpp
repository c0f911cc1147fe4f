/*
 * Takes numbers out of the text lines of probe outputs and of the vertex file. Coordinates are
 * split at blanks, while energies come from fixed columns of lines found by their position after a
 * header. The search for a header runs backwards, so the last analysis in an output is the one
 * that counts. The parsers show no messages but return flags and line numbers counted from 1,
 * which the caller must test before using a value. LoadProbeOutput alone works with the file
 * system and the log.
 */
#include "nbo/ProbeResultReaders.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "common/FileText.h"
#include "common/Log.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// The text of columns first..last with every blank taken out.
std::string ProbeResultField(std::string_view line, int first, int last) {
    // Blanks within the field go too, so a sign set apart from its digits still reads as one
    // number: "-  1.25" becomes "-1.25".
    std::string f;
    for (char c : ColView(line, first, last))
        if (c != ' ' && c != '\t') f.push_back(c);
    return f;
}

// An empty field does not count as stars; it goes on to the number check instead.
bool ProbeResultAllStars(const std::string& f) {
    return !f.empty() && std::all_of(f.begin(), f.end(), [](char c) { return c == '*'; });
}

// The index of the last line that holds `pattern` (ignoring case), -1 for none.
int ProbeResultLastLineWith(const StringList& lines, std::string_view pattern) {
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping and
    // an empty list is never indexed.
    for (size_t i = lines.size(); i-- > 0;)
        if (ContainsText(lines[i], pattern)) return int(i);
    return -1;
}

}  // namespace

bool ParseVertexLines(const StringList& lines, ProbeVertices& out, std::string& why) {
    // Filled apart from out, which stays untouched when a line fails. A file without lines
    // succeeds with no vertices.
    ProbeVertices v;
    v.X.reserve(lines.size());
    v.Y.reserve(lines.size());
    v.Z.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::array<double, 3> xyz{};
        size_t found = 0;
        bool ok = true;
        std::string_view rest = lines[i];
        while (ok) {
            const size_t b = rest.find_first_not_of(" \t\r");
            if (b == std::string_view::npos) break;
            rest.remove_prefix(b);
            // The last number on a line has no blank after it; the search then gives npos, and the
            // minimum cuts it to what is left.
            const size_t e = std::min(rest.find_first_of(" \t\r"), rest.size());
            // A fourth entry yields no number, which rejects the line before anything is written
            // past xyz[2].
            const std::optional<double> n = found < 3 ? ParseFloat(rest.substr(0, e)) : std::nullopt;
            if (n) xyz[found++] = *n;
            else ok = false;
            rest.remove_prefix(e);
        }
        // A blank line fails here as well, with found still 0, even at the end of the file.
        if (!ok || found != 3) {
            why = std::string(kProbeVertexFile) + ", line " + IntToStr(int64_t(i + 1)) + ": \"" + lines[i] +
                  "\" is not three coordinates.";
            return false;
        }
        v.X.push_back(xyz[0]);
        v.Y.push_back(xyz[1]);
        v.Z.push_back(xyz[2]);
    }
    out = std::move(v);
    return true;
}

StericReading StericValue(const StringList& lines) {
    StericReading r;
    const int h = ProbeResultLastLineWith(lines, kStericPattern);
    if (h < 0) return r;
    r.Found = true;
    r.Line = h + 1;
    // The text is kept beside the value so a table can hold the digits as the output printed them.
    r.Text = ProbeResultField(lines[size_t(h)], 34, 42);
    if (const std::optional<double> v = ParseFloat(r.Text)) r.Value = *v;
    else r.Bad = true;
    return r;
}

DonorAcceptorReading DonorAcceptorSum(const StringList& lines, std::string_view pattern) {
    DonorAcceptorReading r;
    const int h = ProbeResultLastLineWith(lines, pattern);
    if (h < 0) return r;
    r.Found = true;
    size_t i = size_t(h) + 1;
    // An empty line right after the header is not an odd width: it is a block without rows, whose
    // sum is 0.
    if (i < lines.size() && !lines[i].empty() && lines[i].size() != 80) r.OddWidth = lines[i].size();
    // The first line of any other length ends the block. Two rows with 1.50 and 2.25 in the field
    // give Sum 3.75 and Rows 2.
    for (; i < lines.size() && lines[i].size() == 80; ++i) {
        const std::optional<double> v = ParseFloat(ProbeResultField(lines[i], 55, 64));
        if (!v) {
            r.BadLine = int(i + 1);
            return r;
        }
        r.Sum += *v;
        ++r.Rows;
    }
    // Reaching the end of the lines means no closing line was seen. A header on the very last line
    // counts too, with Rows 0.
    r.Cut = i == lines.size() && !r.OddWidth;
    return r;
}

const std::array<const char*, kNedaComponentCount>& NedaComponentCaptions() {
    // Must follow the order of NedaComponent. A missing entry would still compile and leave a null
    // pointer at the end.
    static const std::array<const char*, kNedaComponentCount> captions = {
        "CT (Charge Transfer)",          "ES (Electrostatic)",           "POL (Polarization)",
        "XC (Exchange and Correlation)", "DEF1 (Deformation of Unit 1)", "DEF2 (Deformation of Unit 2)",
        "EL (Electronic)",               "CORE (Core repulsion)",        "SE1 (Self-Energy of Unit 1)",
        "SE2 (Self-Energy of Unit 2)",   "E (Total Interaction)"};
    return captions;
}

NedaReading NedaSummary(const StringList& lines) {
    NedaReading r;
    // Searches the whole output, not just the last summary, so one such line anywhere rejects the
    // values.
    for (const std::string& l : lines)
        if (ContainsText(l, kNedaInvalid)) {
            r.Invalid = true;
            break;
        }
    const int h = ProbeResultLastLineWith(lines, kNedaSummaryHeader);
    if (h < 0) return r;
    r.Summary = true;
    const auto lineAt = [&](int offset) -> std::string_view {
        // Offsets past the end read as empty text, so a short output cannot index outside the
        // list.
        const size_t i = size_t(h + offset);
        return i < lines.size() ? std::string_view(lines[i]) : std::string_view();
    };
    // The tenth line after the header must start with the entry for unit 2; an entry numbered 3 on
    // the next line means a further unit.
    r.United = lineAt(10).substr(0, 3) != " 2.";
    r.Broken = lineAt(11).substr(0, 3) == " 3.";
    if (r.United || r.Broken || r.Invalid) return r;
    // Line after the header, first and last column of each component.
    struct Place {
        int Offset, First, Last;
    };
    // In NedaComponent order, because the loop index is also the index into Values. One line can
    // serve two components: DEF2 and SE2 both come from offset 10, in columns 63-71 and 73-79.
    static constexpr std::array<Place, kNedaComponentCount> places = {{{5, 63, 71},
                                                                       {6, 63, 71},
                                                                       {7, 63, 71},
                                                                       {8, 63, 71},
                                                                       {9, 63, 71},
                                                                       {10, 63, 71},
                                                                       {15, 26, 36},
                                                                       {17, 26, 36},
                                                                       {9, 73, 79},
                                                                       {10, 73, 79},
                                                                       {12, 63, 71}}};
    for (size_t c = 0; c < places.size(); ++c) {
        const Place& p = places[c];
        const std::string f = ProbeResultField(lineAt(p.Offset), p.First, p.Last);
        if (ProbeResultAllStars(f)) {
            r.TooLarge = true;
            continue;
        }
        const std::optional<double> v = ParseFloat(f);
        if (!v) {
            r.Values = {};
            r.BadLine = h + p.Offset + 1;
            return r;
        }
        r.Values[c] = *v;
    }
    return r;
}

bool LoadProbeOutput(const fs::path& folder, int k, std::string_view inputExt, StringList& lines, Log& log) {
    const std::string name = IntToStr(k) + ".out";
    const fs::path out = folder / name;
    std::error_code ec;
    // The error_code form returns false instead of throwing. A missing output is passed over
    // without a log line.
    if (!fs::is_regular_file(out, ec)) return false;
    const std::string inputName = IntToStr(k) + std::string(inputExt);
    const fs::path input = folder / inputName;
    if (fs::is_regular_file(input, ec)) {
        const auto outTime = fs::last_write_time(out, ec);
        // If the first time cannot be read, ec stays set and the comparison is skipped. The output
        // is refused only when both times are known and it is strictly older; equal times pass.
        const auto inTime = ec ? outTime : fs::last_write_time(input, ec);
        if (!ec && outTime < inTime) {
            log.Add(name + " is older than " + inputName + " (an output of an earlier run): it is not read.");
            return false;
        }
    }
    if (!LoadLines(out, lines)) {
        log.Add(name + " cannot be read: it is not read.");
        return false;
    }
    return true;
}

}  // namespace vx
