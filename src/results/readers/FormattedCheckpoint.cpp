/*
 * Reads Gaussian formatted checkpoint text into the session as a single geometry, a sorted IRC
 * path or a trajectory. Each loader opens the file, splits it into lines and label lines, finds
 * its sections, checks their value counts and fills local tables, all inside one try block.
 * Helpers report a bad reading by throwing, and the loader turns that into a refusal before the
 * session's tables are touched. Only after the atoms are committed do the tables move into the
 * session. The line views point into the loaded text, so that text must outlive the parse.
 */
#include "results/readers/FormattedCheckpoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <optional>
#include <system_error>

#include "common/FileText.h"
#include "common/StatedCount.h"
#include "common/Text.h"
#include "io/LoadFrame.h"
#include "gamess/PathTables.h"
#include "gamess/ResultFiles.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "results/readers/OutputFrame.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {


// A reading that cannot be used; its text is the worksheet line.
struct Unusable {
    std::string Why;
};

std::string LineNo(size_t k) { return "Line " + IntToStr(int64_t(k) + 1); }
std::string Quoted(std::string_view label) { return "\"" + std::string(label) + "\""; }

// Never returns; it unwinds to the loader, whose catch passes the text to RefuseOutput.
[[noreturn]] void Fail(std::string why) { throw Unusable{"Warning: " + std::move(why)}; }

// A file without the sections a reader recognises: its not-contained path.
struct NotThisKind {};

// The file's lines and, apart, the lines that may hold a label: value lines
// hold only digits, blanks, signs, points and exponent letters, and no label
// searched for is made of those.
struct Checkpoint {
    // Views into the text given to the constructor, not copies. They dangle as soon as that text
    // is cleared.
    std::vector<std::string_view> Lines;
    // Line indices in ascending order, which the binary searches in First and SectionValueCount
    // rely on.
    std::vector<size_t> Labels;

    // One letter other than E makes a line a label line; OR with 0x20 folds capitals to small
    // letters. "1.5E+00" is therefore a value line, while "Charge" is a label line from its first
    // letter.
    explicit Checkpoint(std::string_view text) : Lines(CheckpointLines(text)) {
        for (size_t k = 0; k < Lines.size(); ++k) {
            for (char c : Lines[k])
                if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && (c | 0x20) != 'e') {
                    Labels.push_back(k);
                    break;
                }
        }
    }

    // The first label line at or after line `from` holding every text of
    // `parts` (case-insensitive).
    std::optional<size_t> First(std::initializer_list<std::string_view> parts, size_t from = 0) const {
        for (auto it = std::lower_bound(Labels.begin(), Labels.end(), from); it != Labels.end(); ++it)
            if (HoldsAll(Lines[*it], parts)) return *it;
        return std::nullopt;
    }
    // Searches from the end, for sections that may be repeated and whose latest entry counts.
    std::optional<size_t> Last(std::string_view part) const {
        for (auto it = Labels.rbegin(); it != Labels.rend(); ++it)
            if (ContainsText(Lines[*it], part)) return *it;
        return std::nullopt;
    }
    static bool HoldsAll(std::string_view line, std::initializer_list<std::string_view> parts) {
        for (std::string_view p : parts)
            if (!ContainsText(line, p)) return false;
        return true;
    }
    // Like First, but a missing section ends the reading. Callers pass the line after an earlier
    // label as `from`, so the message names that label's line as `from - 1`.
    size_t Need(std::initializer_list<std::string_view> parts, std::string_view name, size_t from = 0) const {
        if (auto k = First(parts, from)) return *k;
        Fail("The file holds no section " + Quoted(name) + (from ? " after " + LineNo(from - 1) : "") + ".");
    }
};

// Refuses negative numbers, so callers may cast the result to size_t without a wrap to a huge
// count.
int CountField(std::string_view line, size_t k, int first, int last, std::string_view what) {
    const auto v = ParseInt(TrimView(ColView(line, first, last)));
    if (!v) Fail(LineNo(k) + ": the " + std::string(what) + " in columns " + IntToStr(first) + "-" + IntToStr(last) +
                 " is no number.");
    if (*v < 0) Fail(LineNo(k) + ": the " + std::string(what) + " is negative.");
    return *v;
}

// Field `f` (from 0) of width `w` from column `first`, as an integer or a real.
int IntField(const Checkpoint& c, size_t k, int first, int w, std::string_view section) {
    const std::string_view line = c.Lines[k];
    const auto v = ParseInt(TrimView(ColView(line, first, first + w - 1)));
    if (!v) Fail(LineNo(k) + " of section " + Quoted(section) + ": columns " + IntToStr(first) + "-" +
                 IntToStr(first + w - 1) + " hold no integer.");
    return *v;
}

// Real fields are 16 columns wide: field 0 of a line starts at column 1, field 4 at column 65 and
// ends at column 80.
double RealField(std::string_view line, size_t k, int first, std::string_view section) {
    double v = 0;
    if (!CheckpointReal(ColView(line, first, first + 15), v))
        Fail(LineNo(k) + " of section " + Quoted(section) + ": columns " + IntToStr(first) + "-" +
             IntToStr(first + 15) + " hold no number.");
    return v;
}

// Atomic numbers into element symbols.
std::vector<std::string> Symbols(const std::vector<int>& z) {
    std::vector<std::string> e;
    e.reserve(z.size());
    for (int v : z) e.push_back(AtomicNumberToAtomName(v));
    return e;
}

// The values of the section whose label is line `label`: the blank-separated
// words of its lines up to the next label line or the end of the file.
size_t SectionValueCount(const Checkpoint& c, size_t label) {
    const auto next = std::upper_bound(c.Labels.begin(), c.Labels.end(), label);
    const size_t end = next == c.Labels.end() ? c.Lines.size() : *next;
    size_t count = 0;
    for (size_t k = label + 1; k < end; ++k) count += size_t(CountLineValues(c.Lines[k]));
    return count;
}

// A section holds exactly the values its label line states.
void HoldToStatedCount(const Checkpoint& c, size_t label, size_t count, std::string_view name) {
    // An empty answer from the check means that the two counts agree; any other text becomes the
    // reason for refusal.
    const std::string why = CheckStatedCount("its label line", count, "values", SectionValueCount(c, label));
    if (!why.empty()) Fail("Section " + Quoted(name) + " (" + LineNo(label) + "): " + why);
}

std::string_view AtomsWord(size_t n) { return n == 1 ? "atom" : "atoms"; }

// The "Atomic numbers" section (label line `label`, `n` values) holds the
// atoms of the "Number of atoms" line, where the file has one: an integer
// (I in column 44) with its value after it.
void HoldToNumberOfAtoms(const Checkpoint& c, size_t label, size_t n) {
    for (size_t k : c.Labels) {
        // Index 43 is column 44. Lines with "N=" state an array length and not a single value, so
        // they are passed over. The first line that fits settles the matter, and a file without
        // one is not checked.
        const std::string_view line = c.Lines[k];
        if (!line.starts_with("Number of atoms") || line.size() < 45 || line[43] != 'I' ||
            line.find("N=") != std::string_view::npos)
            continue;
        const size_t stated = size_t(CountField(line, k, 45, int(line.size()), "count of \"Number of atoms\""));
        const std::string why = CheckStatedCount("\"Number of atoms\" (" + LineNo(k) + ")", stated, "atoms", n);
        if (!why.empty()) Fail("Section \"Atomic numbers\" (" + LineNo(label) + "): " + why);
        return;
    }
}

// ---- the array section rule ------------------------------------------------

struct ArraySection {
    size_t Label = 0;
    int Count = 0;
};

// The first line holding `label` with `type` in column 44.
std::optional<size_t> FindArray(const Checkpoint& c, std::string_view label, char type) {
    // Walks the labels in file order and tests the type letter before the text, so a label of the
    // same name but another type is skipped.
    for (size_t k : c.Labels) {
        const std::string_view line = c.Lines[k];
        if (line.size() >= 44 && line[43] == type && ContainsText(line, label)) return k;
    }
    return std::nullopt;
}

// The line holding value v (from 0) of a section of `perLine` values a line;
// a section running past the end of the file is unusable.
size_t ValueLine(const Checkpoint& c, size_t label, size_t v, size_t perLine, size_t count, std::string_view name) {
    // With 6 values a line, value 7 (from 0) lies on the second line after the label: 7 / 6 = 1.
    const size_t k = label + 1 + v / perLine;
    if (k >= c.Lines.size())
        Fail("Section " + Quoted(name) + " (" + LineNo(label) + ") is cut by the end of the file before its " +
             IntToStr(int64_t(count)) + " values.");
    return k;
}

std::vector<int> ReadIntegerArray(const Checkpoint& c, const ArraySection& a, size_t count, std::string_view name) {
    // The count is held against the words really present before the vector is sized, so a wrong
    // count in the file cannot ask for a huge allocation.
    HoldToStatedCount(c, a.Label, count, name);
    // The test for zero matters: count - 1 would wrap around for an empty section.
    if (count) ValueLine(c, a.Label, count - 1, 6, count, name);  // the whole section lies in the file
    std::vector<int> out(count);
    for (size_t v = 0; v < count; ++v) {
        const size_t k = ValueLine(c, a.Label, v, 6, count, name);
        // Fields are 12 columns wide from column 1, so value 7 is read from columns 13-24 of the
        // second line.
        out[v] = IntField(c, k, 1 + 12 * int(v % 6), 12, name);
    }
    return out;
}

// ---- the section reading of the IRC and trajectory readers ----------------

// The integer section: the count in columns 51-61 of the label line, six
// values a line in 10 columns from column 3.
std::vector<int> ReadIntegerSection(const Checkpoint& c, size_t label, std::string_view name) {
    // Same order as in ReadIntegerArray: count, stated count, end of file, and only then the
    // values. Only the columns differ.
    const size_t count = size_t(CountField(c.Lines[label], label, 51, 61, "count of " + Quoted(name)));
    HoldToStatedCount(c, label, count, name);
    if (count) ValueLine(c, label, count - 1, 6, count, name);
    std::vector<int> out(count);
    for (size_t v = 0; v < count; ++v) {
        const size_t k = ValueLine(c, label, v, 6, count, name);
        // Each 12-column field is read without its first two columns: value 7 comes from columns
        // 15-24 of the second line.
        out[v] = IntField(c, k, 3 + 12 * int(v % 6), 10, name);
    }
    return out;
}

// The elements of the "Atomic numbers" section, held to "Number of atoms".
std::vector<std::string> AtomicNumbers(const Checkpoint& c) {
    // A missing section is an Unusable here and not a NotThisKind, because the callers have
    // already recognised the file as theirs.
    const size_t label = c.Need({"Atomic numbers"}, "Atomic numbers");
    std::vector<std::string> element = Symbols(ReadIntegerSection(c, label, "Atomic numbers"));
    HoldToNumberOfAtoms(c, label, element.size());
    return element;
}

// A real section from the line after `label` to the line before `end`: five
// values a line; the last line gives as many as its length says (16 columns
// each, exactly), or none.
struct RealSection {
    // Both are line indices: Label is the line before the first value, End the line after the last
    // one.
    size_t Label = 0, End = 0;
    std::string_view Name;
    size_t Values = 0;
};

// Counts by line lengths without parsing. With label 10 and end 14 there are two full lines (10
// values) and a last one; at 48 characters that gives 3 more, 13 in all. At 50 characters it gives
// none, and CheckCount then meets a total of 10.
RealSection MeasureReals(const Checkpoint& c, size_t label, size_t end, std::string_view name) {
    RealSection r{label, end, name, 0};
    // No line between the two labels: zero values. It also keeps end - label - 2 below from
    // wrapping.
    if (end <= label + 1) return r;
    const size_t len = c.Lines[end - 1].size();
    const size_t last = len % 16 == 0 && len <= 80 ? len / 16 : 0;
    r.Values = (end - label - 2) * 5 + last;
    return r;
}

// Calls put(v, value) for every value in order; the caller has checked the
// count.
template <class Put>
void ReadReals(const Checkpoint& c, const RealSection& r, Put&& put) {
    // Each line but the last is taken to hold five fields; a shorter one fails in RealField on its
    // blank columns. `v` runs on across lines, so put sees 0, 1, 2 and so on without gaps.
    size_t v = 0;
    for (size_t k = r.Label + 1; v < r.Values; ++k) {
        const std::string_view line = c.Lines[k];
        for (int f = 0; f < 5 && v < r.Values; ++f, ++v) put(v, RealField(line, k, 1 + 16 * f, r.Name));
    }
}

// The count must match exactly. Later code turns a value's index into its point, atom and axis by
// division alone, so one value too many or too few would shift everything after it.
void CheckCount(const RealSection& r, size_t want, const std::string& what) {
    if (r.Values == want) return;
    Fail("Section " + Quoted(r.Name) + " (" + LineNo(r.Label) + " to " + LineNo(r.End - 1) + ") holds " +
         IntToStr(int64_t(r.Values)) + " values; " + what + " need " + IntToStr(int64_t(want)) + ".");
}

// The first integer of the section whose label is line k (columns 3-12 of the
// next line).
int SectionInteger(const Checkpoint& c, size_t k, std::string_view name) {
    // The value stands on the line after the label, and a label on the last line has none.
    if (k + 1 >= c.Lines.size())
        Fail("Section " + Quoted(name) + " (" + LineNo(k) + ") is cut by the end of the file.");
    return CountField(c.Lines[k + 1], k + 1, 3, 12, Quoted(name));
}


// The atoms of one point: symbols and its coordinates.
OutputAtoms PointAtoms(const std::vector<std::string>& element, const std::vector<double>& x,
                       const std::vector<double>& y, const std::vector<double>& z) {
    return OutputAtoms{element, x, y, z};
}

// ---- the IRC point files ----------------------------------------------------

// "IRC_<n>.pdb" with n from 1 and no leading zero.
bool IsPointFileName(std::string_view name) {
    // The prefix and the suffix cannot overlap, so a name that passes has at least 8 characters
    // and size - 8 cannot wrap. "IRC_12.pdb" leaves "12"; "IRC_.pdb" leaves nothing and is
    // refused.
    if (!name.starts_with("IRC_") || !name.ends_with(".pdb")) return false;
    const std::string_view n = name.substr(4, name.size() - 8);
    if (n.empty() || n[0] == '0') return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Deletes the point files the old list names; nothing else.
void DeleteOldPointFiles(const std::filesystem::path& folder) {
    StringList names;
    if (!LoadLines(folder / "IRCResultsList.txt", names)) return;
    std::error_code ec;
    for (const std::string& line : names) {
        const std::string name = Trim(line);
        // The name test admits digits only between prefix and suffix, so a line with a path or a
        // foreign name deletes nothing. Errors land in `ec` and are ignored; a file that is
        // already gone is no problem.
        if (IsPointFileName(name)) std::filesystem::remove(folder / name, ec);
    }
}

std::string PointFileText(const Settings& set, const std::vector<std::string>& element, const std::vector<double>& x,
                          const std::vector<double>& y, const std::vector<double>& z) {
    std::string text;
    // Room for about one atom line and its share of the bond lines, to save reallocations.
    text.reserve(element.size() * 90);
    for (size_t a = 0; a < element.size(); ++a) {
        // Atom numbers in the file start at 1, while the tables count from 0.
        AppendFrameAtomLine(text, int(a) + 1, element[a], x[a], y[a], z[a]);
        text += "\r\n";
    }
    for (const std::string& line : FrameConectLines(set, element, x, y, z)) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Logs a failed write and returns false, so that the caller can leave the file out of its list.
bool WriteReported(Session& s, const std::filesystem::path& p, std::string_view text) {
    if (WriteWholeFileAtomic(p, text)) return true;
    s.log.Add("Warning: Cannot write file : " + p.string());
    return false;
}

// A coordinate that the atom lines cannot hold.
void CheckFits(const std::vector<double>& v, std::string_view what, size_t point) {
    // The bounds are where rounding to three decimals adds a digit: -999.9994 still gives
    // -999.999, but -999.9996 gives -1000.000. Written as a negated "inside" test, it also refuses
    // NaN.
    for (double c : v)
        if (!(c > -999.9995 && c < 9999.9995))
            Fail("A coordinate of " + std::string(what) + " " + IntToStr(int64_t(point) + 1) +
                 " lies outside -999.999 to 9999.999 Angstrom.");
}

// ---- the readers ----------------------------------------------------------

struct GeometryRead {
    OutputAtoms Atoms;
};

GeometryRead ParseGeometry(const Checkpoint& c) {
    GeometryRead g;
    const auto numbers = FindArray(c, "Atomic numbers", 'I');
    const auto coords = FindArray(c, "Current cartesian coordinates", 'R');
    // Without both arrays the file counts as another kind and takes the not-contained path; from
    // here on each defect is reported with its line.
    if (!numbers || !coords) throw NotThisKind{};
    const ArraySection zs{*numbers, CountField(c.Lines[*numbers], *numbers, 52, 61, "count of \"Atomic numbers\"")};
    const size_t n = size_t(zs.Count);
    const std::vector<int> z = ReadIntegerArray(c, zs, n, "Atomic numbers");
    // Compared before any coordinate is read, because `n` decides how many coordinates are
    // expected.
    HoldToNumberOfAtoms(c, *numbers, n);
    OutputAtoms& a = g.Atoms;
    a.Element = Symbols(z);
    a.X.resize(n);
    a.Y.resize(n);
    a.Z.resize(n);
    // Three coordinates an atom; values after them are not read.
    if (const size_t found = SectionValueCount(c, *coords); found < 3 * n)
        Fail("Section \"Current cartesian coordinates\" (" + LineNo(*coords) + "): " +
             StatedCountRefusal("\"Atomic numbers\"", n,
                                std::string(AtomsWord(n)) + ", " + IntToStr(int64_t(3 * n)) + " coordinates", found));
    std::vector<double>* axis[3] = {&a.X, &a.Y, &a.Z};
    // Coordinates run x, y, z atom by atom, five to a line. Value 7 belongs to atom 2 (from 0),
    // axis 1, so Y; it stands on the second line in columns 33-48.
    for (size_t v = 0; v < 3 * n; ++v) {
        const size_t k = ValueLine(c, *coords, v, 5, 3 * n, "Current cartesian coordinates");
        (*axis[v % 3])[v / 3] = RealField(c.Lines[k], k, 1 + 16 * int(v % 5), "Current cartesian coordinates") * kBohrInAngstrom;
    }
    return g;
}

// The sorted position (from 0) of every point in file order: ascending by
// value, equal values in file order.
std::vector<size_t> SortedPositions(const std::vector<double>& value) {
    // `order` lists file indices by rising value and `pos` is its inverse. Values 0.3, -0.1, 0.0
    // give order 1, 2, 0 and pos 2, 0, 1: the file's first point goes to row 2. CheckpointReal
    // lets only finite numbers through, so no NaN can upset the comparison.
    std::vector<size_t> order(value.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return value[a] < value[b]; });
    std::vector<size_t> pos(value.size());
    for (size_t k = 0; k < order.size(); ++k) pos[order[k]] = k;
    return pos;
}

// Per point (or step) coordinate tables [point][atom] from a geometry section
// of `points` × n atoms in bohr; point q goes to row at(q).
template <class At>
void ReadGeometries(const Checkpoint& c, const RealSection& r, size_t n, size_t points, At&& at,
                    std::vector<std::vector<double>>& X, std::vector<std::vector<double>>& Y,
                    std::vector<std::vector<double>>& Z) {
    // Every row gets its full size first, since `at` may fill the rows in any order.
    X.assign(points, std::vector<double>(n));
    Y.assign(points, std::vector<double>(n));
    Z.assign(points, std::vector<double>(n));
    std::vector<std::vector<double>>* axis[3] = {&X, &Y, &Z};
    // Zero when there are no atoms. The callers have then checked that the section holds no
    // values, so the division in the callback is never reached.
    const size_t per = 3 * n;
    ReadReals(c, r, [&](size_t v, double value) {
        // With 2 atoms a point has 6 values: value 10 is point 1, w = 4, so axis 1 (Y) of atom 1.
        const size_t q = v / per, w = v % per;
        (*axis[w % 3])[at(q)][w / 3] = value * kBohrInAngstrom;
    });
}

}  // namespace

std::vector<std::string_view> CheckpointLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Only a guess at the number of lines to save reallocations; a wrong guess does no harm.
    lines.reserve(text.size() / 64 + 1);
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // Lines end at LF, CR LF or a lone CR. Text that ends in a line break gets no extra empty
        // line, because `p` then equals `end`.
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* e = nl ? nl : end;
        // A lone CR inside the line also ends one.
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(e - p)));
        // Splits only at a CR with text after it on the same LF line. "a\rb" becomes two lines,
        // while the CR of a CR LF pair fails cr + 1 < e and is left for the cut below.
        while (cr && cr + 1 < e) {
            lines.emplace_back(p, size_t(cr - p));
            p = cr + 1;
            cr = static_cast<const char*>(std::memchr(p, '\r', size_t(e - p)));
        }
        // Drops a CR standing right before the LF or the end of the text. The line length must not
        // include it, as MeasureReals derives its value count from that length.
        lines.emplace_back(p, size_t((cr ? cr : e) - p));
        p = nl ? nl + 1 : end;
    }
    return lines;
}

bool CheckpointReal(std::string_view field, double& out) {
    const std::string_view t = TrimView(field);
    // The common form "-1.23456789E+00": an exact mantissa of at most 15
    // digits and a power of ten of at most 22 make one exact operation.
    size_t i = 0;
    const size_t n = t.size();
    bool neg = false;
    if (i < n && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    uint64_t mant = 0;
    int digits = 0, frac = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const char ch = t[i];
        if (ch >= '0' && ch <= '9') {
            // Stops adding after 19 significant digits, which still fit 64 bits. Such a number has
            // more than 15 digits anyway and goes to ParseFloat.
            if (digits < 19) mant = mant * 10 + uint64_t(ch - '0');
            // Leading zeros do not count: in "0.00123" only three digits are significant, though
            // `frac` is 5.
            if (mant) ++digits;
            if (point) ++frac;
            any = true;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    int exp = 0;
    if (any && i < n && (t[i] == 'E' || t[i] == 'e')) {
        size_t j = i + 1;
        bool eneg = false;
        if (j < n && (t[j] == '-' || t[j] == '+')) eneg = t[j++] == '-';
        int e = 0, ed = 0;
        for (; j < n && t[j] >= '0' && t[j] <= '9' && ed < 6; ++j, ++ed) e = e * 10 + (t[j] - '0');
        // An exponent counts only if it has digits and reaches the end of the field. Otherwise `i`
        // stays on the E, the fast path is skipped and ParseFloat decides.
        if (ed > 0 && j == n) {
            exp = eneg ? -e : e;
            i = j;
        }
    }
    if (any && i == n && digits <= 15) {
        static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // For "-1.23456789E+00" the mantissa is 123456789 and `frac` is 8, so p10 is -8 and the
        // result is 123456789 / 1e8 with the sign put back. Both operands are exact doubles, so
        // only the one operation rounds.
        const int p10 = exp - frac;
        if (p10 >= -22 && p10 <= 22) {
            double v = double(mant);
            v = p10 < 0 ? v / kPow10[-p10] : v * kPow10[p10];
            out = neg ? -v : v;
            return true;
        }
    }
    // Handles what the fast path leaves: long mantissas, large exponents such as 1.5E-30 (p10 =
    // -31) and other spellings. `out` is not written when this fails.
    const auto v = ParseFloat(t);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

void LoadGaussianFChk4Geometry(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadGaussianFChk4Geometry");
    ChooseOutputFile(s, row);
    OutputEntry entry;
    if (!OpenOutputFile(s, row, entry)) return NotContained(s, row, entry);
    // Made only once the file is open; from here on each way out has to go through Refuse,
    // RefuseOutput or CommitOutput.
    LoadFrame frame(s);
    GeometryRead g;
    try {
        // Lives only inside the try block, so no view into the text is left when the text is
        // cleared below. The parsed result owns its data.
        const Checkpoint c(entry.Text);
        g = ParseGeometry(c);
    } catch (const NotThisKind&) {
        frame.Refuse("");
        return NotContained(s, row, entry);
    } catch (const Unusable& u) {
        return RefuseOutput(s, frame, entry, {u.Why});
    }
    entry.Text.clear();
    // Copied before the atoms are moved into the commit, and stored only if the commit succeeds.
    std::vector<double> ox = g.Atoms.X, oy = g.Atoms.Y, oz = g.Atoms.Z;
    if (!CommitOutput(s, frame, row, entry, std::move(g.Atoms))) return;
    s.Load.OrientX = std::move(ox);
    s.Load.OrientY = std::move(oy);
    s.Load.OrientZ = std::move(oz);
    CloseOutputReader(s);
}

void LoadGaussianFChk4IRC(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadGaussianFChk4IRC");
    ChooseOutputFile(s, row);
    OutputEntry entry;
    if (!OpenOutputFile(s, row, entry)) return NotContained(s, row, entry);
    LoadFrame frame(s);
    IrcTables got;
    std::vector<std::string> element;
    std::vector<size_t> pos;
    try {
        const Checkpoint c(entry.Text);
        // Tells a file of another kind from a damaged one: without any such label it is not
        // contained, while later gaps are reported as failures.
        if (!c.First({"IRC point"})) {
            frame.Refuse("");
            return NotContained(s, row, entry);
        }
        element = AtomicNumbers(c);
        // The last such section gives the count, not the first.
        const auto countLabel = c.Last("IRC Number of geometries");
        if (!countLabel) Fail("The file holds no section \"IRC Number of geometries\".");
        const size_t points = size_t(SectionInteger(c, *countLabel, "IRC Number of geometries"));
        s.log.Add("IRC Number of geometries: " + IntToStr(int64_t(points)));
        const size_t n = element.size();

        const size_t geo = c.Need({"IRC point", "Geometries"}, "IRC point Geometries");
        // The next label of the group closes the section, so the search starts after `geo`. The
        // values are the lines between the two labels.
        const size_t geoEnd = c.Need({"IRC point", "Gradient"}, "IRC point Gradient", geo + 1);
        const RealSection geometries = MeasureReals(c, geo, geoEnd, TrimRightView(c.Lines[geo].substr(0, 40)));
        CheckCount(geometries, n * 3 * points,
                   IntToStr(int64_t(n)) + " " + std::string(AtomsWord(n)) + " at " + IntToStr(int64_t(points)) +
                       " points");
        const size_t res = c.Need({"IRC point", "Results"}, "IRC point Results");
        // The results are closed by a geometries label that follows them, so this may be found
        // only after `res`.
        const size_t resEnd = c.Need({"IRC point", "Geometries"}, "IRC point Geometries", res + 1);
        const RealSection results = MeasureReals(c, res, resEnd, TrimRightView(c.Lines[res].substr(0, 40)));
        CheckCount(results, 2 * points, IntToStr(int64_t(points)) + " points");

        got.IRCEnergy.resize(points);
        got.IRCWork.resize(points);
        // Two values a point: even indices are the energy, odd ones the value that is sorted by.
        // Value 5 is IRCWork of point 2.
        ReadReals(c, results, [&](size_t v, double value) {
            (v % 2 ? got.IRCWork : got.IRCEnergy)[v / 2] = value;
        });
        // From here two orders coexist in `got`: coordinates go straight into sorted rows, while
        // IRCEnergy and IRCWork stay in file order until the loop after the commit.
        pos = SortedPositions(got.IRCWork);
        ReadGeometries(c, geometries, n, points, [&](size_t q) { return pos[q]; }, got.IRCX, got.IRCY, got.IRCZ);
        // Every point is checked, since every point is written to a file of its own. The
        // coordinates are already sorted, so a message gives the sorted number of the point.
        for (size_t p = 0; p < points; ++p) {
            CheckFits(got.IRCX[p], "the IRC point", p);
            CheckFits(got.IRCY[p], "the IRC point", p);
            CheckFits(got.IRCZ[p], "the IRC point", p);
        }
        if (points == 0 && n > 0) Fail("The file holds no IRC point.");
    } catch (const Unusable& u) {
        return RefuseOutput(s, frame, entry, {u.Why});
    }
    entry.Text.clear();
    entry.Text.shrink_to_fit();
    const size_t points = got.IRCWork.size();

    // The model is the file's first point.
    OutputAtoms first;
    // Row pos[0] is where the file's first point went; row 0 would be the point with the lowest
    // value. With no points `pos` is empty and must not be indexed.
    if (points > 0) first = PointAtoms(element, got.IRCX[pos[0]], got.IRCY[pos[0]], got.IRCZ[pos[0]]);
    if (!CommitOutput(s, frame, row, entry, std::move(first))) return;

    // Energies and coordinates in sorted order, the IRC values ascending.
    const Molecule& m = s.Mol;
    got.IRCGradient.resize(points);
    std::vector<double> energy(points);
    got.IRCOrderList.reserve(points);
    // IRCGradient receives the sorted values and IRCWork keeps the file order. Values 0.3, -0.1,
    // 0.0 with pos 2, 0, 1 give IRCGradient -0.1, 0.0, 0.3 and the order list 3, 1, 2: for each
    // file point its sorted number from 1.
    for (size_t q = 0; q < points; ++q) {
        got.IRCGradient[pos[q]] = got.IRCWork[q];
        energy[pos[q]] = got.IRCEnergy[q];
        got.IRCOrderList.push_back(IntToStr(int64_t(pos[q]) + 1));
    }
    got.IRCEnergy = std::move(energy);
    got.IRCBondLength.resize(points);
    got.IRCBondAngles.resize(points);
    // Must follow the commit, because it measures with the molecule the commit has put into the
    // session. Rows are in sorted order here.
    for (size_t p = 0; p < points; ++p)
        MeasureBonds(m, got.IRCX[p], got.IRCY[p], got.IRCZ[p], got.IRCBondLength[p], got.IRCBondAngles[p]);

    // Assigned member by member, so other members of the session's table keep their values.
    IrcTables& t = s.Irc;
    t.IRCIsGaussian = true;
    t.IRCPointCount = int(points);
    t.IRCX = std::move(got.IRCX);
    t.IRCY = std::move(got.IRCY);
    t.IRCZ = std::move(got.IRCZ);
    t.IRCBondLength = std::move(got.IRCBondLength);
    t.IRCBondAngles = std::move(got.IRCBondAngles);
    t.IRCEnergy = std::move(got.IRCEnergy);
    t.IRCGradient = std::move(got.IRCGradient);
    t.IRCWork = std::move(got.IRCWork);
    t.IRCOrderList = std::move(got.IRCOrderList);

    // The files of the viewer.
    const std::filesystem::path folder = s.AppFolder / "PDB" / "IRCResults";
    // A failure here is not reported by itself; the writes into the folder that follow log theirs.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    SaveResultFile(s, folder / "IRC_CrossRef.txt", t.IRCOrderList);
    // Has to run before the new list is written, as the old list is the only record of which files
    // the last load left. Otherwise a shorter path would leave surplus point files behind.
    DeleteOldPointFiles(folder);
    std::string list;
    for (size_t p = 0; p < points; ++p) {
        const std::string name = "IRC_" + IntToStr(int64_t(p) + 1) + ".pdb";
        // A file that could not be written is left out of the list, so the list names only files
        // written by this load.
        if (!WriteReported(s, folder / name, PointFileText(s.Set, element, t.IRCX[p], t.IRCY[p], t.IRCZ[p])))
            continue;
        list += name;
        list += "\r\n";
    }
    if (!list.empty()) WriteReported(s, folder / "IRCResultsList.txt", list);
    s.Menu.SetEnabled("IRCDataViewer1", true);
    CloseOutputReader(s);
}

void LoadGaussianFChk4Trajectory(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadGaussianFChk4Trajectory");
    ChooseOutputFile(s, row);
    OutputEntry entry;
    if (!OpenOutputFile(s, row, entry)) return NotContained(s, row, entry);
    LoadFrame frame(s);
    TrajTables got;
    std::vector<std::string> element;
    try {
        const Checkpoint c(entry.Text);
        if (!c.First({"Trajectory"})) {
            frame.Refuse("");
            return NotContained(s, row, entry);
        }
        element = AtomicNumbers(c);
        const size_t countLabel = c.Need({"Trajectory Number of geometries"}, "Trajectory Number of geometries");
        const size_t steps = size_t(SectionInteger(c, countLabel, "Trajectory Number of geometries"));
        s.log.Add("Trajectory Number of geometries: " + IntToStr(int64_t(steps)));
        const size_t n = element.size();
        const size_t perLabel = c.Need({"results per geometry"}, "results per geometry");
        const std::string_view perLine = c.Lines[perLabel];
        // A line shorter than 45 characters still gets a valid column range; the field is then
        // blank and CountField refuses it.
        const size_t r = size_t(CountField(perLine, perLabel, 45, int(std::max<size_t>(perLine.size(), 45)),
                                           "number of results per geometry"));
        // The seven leading results are addressed by position below. The check also rules out
        // zero, by which the callback would divide.
        if (r < 7)
            Fail(LineNo(perLabel) + ": " + IntToStr(int64_t(r)) +
                 " results per geometry; the time and the energies need at least 7.");

        const size_t geo = c.Need({"Traj num", "Geometries"}, "Traj num Geometries");
        const size_t geoEnd = c.Need({"Traj num", "Momentum"}, "Traj num Momentum", geo + 1);
        const RealSection geometries = MeasureReals(c, geo, geoEnd, TrimRightView(c.Lines[geo].substr(0, 40)));
        CheckCount(geometries, n * 3 * steps,
                   IntToStr(int64_t(n)) + " " + std::string(AtomsWord(n)) + " in " + IntToStr(int64_t(steps)) +
                       " steps");
        // Searched by the shortened word "geomet", while the message spells the label out.
        const size_t res = c.Need({"Traj num", "Results for each geomet"}, "Traj num Results for each geometry");
        const size_t resEnd = c.Need({"Traj num", "Geometries"}, "Traj num Geometries", res + 1);
        const RealSection results = MeasureReals(c, res, resEnd, TrimRightView(c.Lines[res].substr(0, 40)));
        CheckCount(results, r * steps,
                   IntToStr(int64_t(steps)) + " steps of " + IntToStr(int64_t(r)) + " results");

        for (auto* v : {&got.TrajTime, &got.Traj_NKE, &got.Traj_EKE, &got.Traj_PE, &got.Traj_TE}) v->resize(steps);
        // Position in a step's results to its table; a null entry is a result that is not kept.
        // With r = 9, value 13 is result 4 of step 1 and goes to Traj_PE; results 7 and 8 are
        // skipped.
        std::vector<double>* at[7] = {&got.TrajTime, nullptr, &got.Traj_NKE, &got.Traj_EKE,
                                      &got.Traj_PE,  nullptr, &got.Traj_TE};
        ReadReals(c, results, [&](size_t v, double value) {
            const size_t k = v % r;
            if (k < 7 && at[k]) (*at[k])[v / r] = value;
        });
        // Steps keep their file order, so the row is the step itself, unlike the sorted IRC
        // points.
        ReadGeometries(c, geometries, n, steps, [](size_t q) { return q; }, got.TrajX, got.TrajY, got.TrajZ);
        // Only the first step is checked: it becomes the model, and no files are written for the
        // others.
        if (steps > 0) {
            CheckFits(got.TrajX[0], "the step", 0);
            CheckFits(got.TrajY[0], "the step", 0);
            CheckFits(got.TrajZ[0], "the step", 0);
        }
        if (steps == 0 && n > 0) Fail("The file holds no trajectory step.");
    } catch (const Unusable& u) {
        return RefuseOutput(s, frame, entry, {u.Why});
    }
    entry.Text.clear();
    entry.Text.shrink_to_fit();
    const size_t steps = got.TrajX.size();

    OutputAtoms first;
    if (steps > 0) first = PointAtoms(element, got.TrajX[0], got.TrajY[0], got.TrajZ[0]);
    if (!CommitOutput(s, frame, row, entry, std::move(first))) return;

    const Molecule& m = s.Mol;
    got.TrajBondLength.resize(steps);
    got.TrajBondAngles.resize(steps);
    // Uses the molecule just committed, so it cannot move above the commit.
    for (size_t p = 0; p < steps; ++p)
        MeasureBonds(m, got.TrajX[p], got.TrajY[p], got.TrajZ[p], got.TrajBondLength[p], got.TrajBondAngles[p]);
    TrajTables& t = s.Traj;
    // Saved because the move below replaces the whole table, including the current step, which is
    // put back afterwards.
    const int current = t.TrajCurrentStep;
    t = std::move(got);
    t.TrajStepCount = int(steps);
    t.TrajCurrentStep = current;
    s.Menu.SetEnabled("ADMPBOMDTrajectoryViewer1", true);
    CloseOutputReader(s);
}

}  // namespace vx
