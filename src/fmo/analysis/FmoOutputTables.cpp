/*
 * Finds the tables of a GAMESS fragment output by their headings and reads them from fixed
 * columns, and writes the pair table back in the same layout. An OutputLandmarks index of the
 * lines that hold text is built first, and each reader asks it for its heading and then walks the
 * numeric rows below. ReadPairTable has to run before ReadPcmTable, because it sets the fragment
 * count and sizes the arrays the latter fills. A table that is absent is reported as not found,
 * while a field that does not read stops the reader with an error naming the line. PiedaFileLines
 * and the row readers share column positions and decimals, so a change to one side needs the same
 * change to the other.
 */
#include "fmo/analysis/FmoOutputTables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/Rebuild.h"

namespace vx {

namespace {

// Characters of a purely numeric row; columns 11-13 may hold the pair
// table's DL code.
constexpr std::array<bool, 256> kNumericChars = [] {
    // The asterisk belongs here because an overflowed number is printed as asterisks. A row with
    // an exponent such as 1.0E-05 counts as text because of its E; it is then indexed too, which
    // costs a little search time and nothing else.
    std::array<bool, 256> t{};
    for (unsigned char c = '0'; c <= '9'; ++c) t[c] = true;
    for (unsigned char c : std::string_view(" .-+*\t\r")) t[c] = true;
    return t;
}();

bool NumericRow(std::string_view line) {
    // Index 10 to 12 is columns 11 to 13. An empty line passes as numeric, so it never enters the
    // landmark index.
    for (size_t i = 0; i < line.size(); ++i)
        if (!kNumericChars[static_cast<unsigned char>(line[i])] && (i < 10 || i > 12)) return false;
    return true;
}

std::string LineNo(size_t k) { return IntToStr(int64_t(k) + 1); }

// `k` counts from 0 and is printed from 1. An index past the end is allowed and gives the message
// without the text of a line.
std::string BadLine(const StringList& lines, size_t k, const std::string& what) {
    const std::string text = k < lines.size() ? TrimRight(lines[k]) : std::string();
    return "Warning: Line " + LineNo(k) + " of the FMO output cannot be read (" + what + ")" +
           (text.empty() ? std::string(".") : ": " + text);
}

// The 1-based column range for messages: column 17 with width 7 gives "17-23".
std::string Cols(int c, int w) { return IntToStr(c) + "-" + IntToStr(c + w - 1); }

std::string_view FieldView(std::string_view line, int c, int w) { return TrimView(ColView(line, c, c + w - 1)); }

// Infinities and NaN are refused as well as text that does not parse. `out` is written only on
// success, so a default set by the caller survives a failure.
bool Real(std::string_view line, int c, int w, double& out) {
    const auto v = ParseFloat(FieldView(line, c, w));
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

bool Int(std::string_view line, int c, int w, int& out) {
    const auto v = ParseInt(FieldView(line, c, w));
    if (!v) return false;
    out = *v;
    return true;
}

// The 1-based column of the last character of `word` in `line`, or 0.
int EndColumn(std::string_view line, std::string_view word) {
    // `p` counts from 0, so p + size is already the 1-based column of the last character: "total"
    // found at index 55 ends in column 60.
    const size_t p = line.find(word);
    return p == std::string_view::npos ? 0 : int(p + word.size());
}

// Which of two fields (older a..b, newer c..d) a header word ending at `e`
// stands over: 1 newer, -1 older, 0 when the header does not tell.
int NewerByHeader(int e, int a, int b, int c, int d) {
    // Where the fields overlap, the one whose right edge lies nearer to the word wins, as the
    // headings stand towards the right of their numbers. For older 50-58 and newer 51-60, a word
    // ending at 56 is 2 from the older edge and 4 from the newer, so the answer is -1; one ending
    // at 60 lies in the newer field alone and gives 1.
    const bool inOld = e >= a && e <= b, inNew = e >= c && e <= d;
    if (inNew && !inOld) return 1;
    if (inOld && !inNew) return -1;
    if (inOld && inNew) {
        const int dn = d - e, dold = b - e;
        return dn < dold ? 1 : dold < dn ? -1 : 0;
    }
    return 0;
}

// Whether a plain two-body table holds the correlated columns, told by its
// own header: GAMESS heads the correlated pair energies
// "E"IJ-E"I-E"J,corr/uncorr", and their word stands past the uncorrelated
// field (columns 49-61). Nothing elsewhere in the output tells: the
// three-body table is headed "corr/uncorr" in uncorrelated runs too.
bool CorrelatedHeader(std::string_view head) {
    if (ContainsText(head, "corr/uncorr")) return true;
    // A header without the quoted phrase is judged by position: "IJ-" has to begin to the right of
    // column 61, where the uncorrelated field ends.
    const size_t p = head.find("IJ-");
    return p != std::string_view::npos && int(p) + 1 > 61;
}

}  // namespace

// ---- landmarks ---------------------------------------------------------------------------

OutputLandmarks::OutputLandmarks(const StringList& lines) : lines_(lines) {
    // Lines are taken from top to bottom, so text_ is sorted; the binary searches in First and
    // Last depend on that.
    for (size_t k = 0; k < lines.size(); ++k)
        if (!NumericRow(lines[k])) text_.push_back(k);
}

// Searches downwards, with line `from` itself included. Rows made only of numbers are not in the
// index, so a needle has to contain something that NumericRow does not accept.
size_t OutputLandmarks::First(std::string_view needle, size_t from) const {
    for (auto it = std::lower_bound(text_.begin(), text_.end(), from); it != text_.end(); ++it)
        if (ContainsText(lines_[*it], needle)) return *it;
    return npos;
}

// Searches upwards from `upTo`, that line included; npos stands for the end of the output. The
// readers use it to take the last table where an output prints several.
size_t OutputLandmarks::Last(std::string_view needle, size_t upTo) const {
    auto end = upTo == npos ? text_.end() : std::upper_bound(text_.begin(), text_.end(), upTo);
    while (end != text_.begin()) {
        --end;
        if (ContainsText(lines_[*end], needle)) return *end;
    }
    return npos;
}

// Both words have to stand on the same line, in either order; the lowest such line wins.
size_t OutputLandmarks::LastWithBoth(std::string_view a, std::string_view b) const {
    for (auto it = text_.rbegin(); it != text_.rend(); ++it)
        if (ContainsText(lines_[*it], a) && ContainsText(lines_[*it], b)) return *it;
    return npos;
}

// The result is in ascending line order. ReadFmoGeometry takes its back as the last block, and
// DetectFmoVersion does a binary search on what it builds from it.
std::vector<size_t> OutputLandmarks::All(std::string_view needle) const {
    std::vector<size_t> out;
    for (size_t k : text_)
        if (ContainsText(lines_[k], needle)) out.push_back(k);
    return out;
}

// ---- version and SCF ---------------------------------------------------------------------

FmoVersionInfo DetectFmoVersion(const OutputLandmarks& lm) {
    FmoVersionInfo v;
    static constexpr std::string_view kVersions[] = {"Version 5.2", "Version 5.3", "Version 5.4", "Version 5.5"};
    // Every line naming a version, with the first version it names.
    std::vector<std::pair<size_t, int>> named;
    for (size_t k : lm.All("Version 5."))
        for (int n = 0; n < 4; ++n)
            if (ContainsText(lm.Lines()[k], kVersions[n])) {
                named.emplace_back(k, n);
                break;
            }
    for (size_t banner : lm.All("Fragment Molecular Orbital (FMO) method")) {
        const auto it = std::upper_bound(named.begin(), named.end(), std::make_pair(banner, 4));
        if (it == named.end()) continue;
        if (it->second == 3)
            v.Detected55 = true;
        else
            v.Older = true;
        // The index is turned back into the minor version: 0 is 5.2 and 3 is 5.5.
        v.Log.push_back("FMO Version = 5." + IntToStr(it->second + 2));
    }
    // With no version read below any banner, the output is treated as the newer kind. The flag
    // matters later, as it selects the columns of the PCM table.
    if (!v.Older && !v.Detected55) {
        v.Detected55 = true;
        v.Log.push_back("Probably, FMO Version > 5.5");
    }
    return v;
}

// The unconverged message counts only in an output that nowhere contains the monomer convergence
// line; where that line appears, no warning is raised.
bool FmoScfUnconverged(const OutputLandmarks& lm) {
    return lm.First("SCF IS UNCONVERGED") != OutputLandmarks::npos &&
           lm.First("-Monomer SCF converging:") == OutputLandmarks::npos;
}

// ---- geometry blocks ---------------------------------------------------------------------

namespace {

// One fixed layout of an atom row. Columns count from 1, `Length` is the exact length of the line,
// and `Dots` holds the columns of the three decimal points. In the short layout the fields are
// 3-7, 8-26, 27-45 and 46-64, which ends exactly at the length of 64.
struct BlockLayout {
    size_t Length;
    int AtomCol, AtomW, XCol, YCol, ZCol, W;
    size_t Dots[3];
};
constexpr BlockLayout kShortBlock{64, 3, 5, 8, 27, 46, 19, {14, 33, 52}};
constexpr BlockLayout kLongBlock{67, 7, 4, 11, 30, 49, 19, {17, 36, 55}};

// The length alone decides, and it has to match exactly; null means that the line is no atom row
// of either layout.
const BlockLayout* LayoutOf(std::string_view first) {
    if (first.size() == kShortBlock.Length) return &kShortBlock;
    if (first.size() == kLongBlock.Length) return &kLongBlock;
    return nullptr;
}

// Checks only the decimal points and not the length. A row with its points in place but a
// different length is therefore still counted as an atom, and ReadFmoGeometry then refuses it by
// name instead of ending the block early.
bool Dotted(std::string_view line, const BlockLayout& b) {
    for (size_t c : b.Dots)
        if (line.size() < c || line[c - 1] != '.') return false;
    return true;
}

// The atoms of the block under header line `h`: the count of its lines in
// the layout of its first line, and whether the end of the output cut it.
size_t BlockAtoms(const StringList& lines, size_t h, bool& cut) {
    cut = false;
    if (h + 1 >= lines.size()) {
        cut = true;
        return 0;
    }
    const BlockLayout* b = LayoutOf(lines[h + 1]);
    if (!b) {
        // An unfinished first line at the end of the output.
        cut = h + 2 == lines.size();
        return 0;
    }
    size_t k = h + 1;
    while (k < lines.size() && Dotted(lines[k], *b)) ++k;
    // The block is cut when its rows reach the end of the output, or when the only line after them
    // is a partly written one. With 10 lines, a header at index 4 and good rows at 5 to 8, an
    // unfinished row at index 9 gives k + 1 == 10 and so counts as cut.
    cut = k == lines.size() || (k + 1 == lines.size() && !TrimView(lines[k]).empty());
    return k - (h + 1);
}

}  // namespace

// Reads the coordinate blocks in two passes. The first goes back from the last block until it
// meets one that is not cut, and takes the atom count from it; the second requires that many rows
// in each remaining block. On an error the steps read so far are still in the result, so the
// caller has to test Error first.
FmoGeometry ReadFmoGeometry(const OutputLandmarks& lm) {
    FmoGeometry g;
    const StringList& lines = lm.Lines();
    std::vector<size_t> headers = lm.All("Cartesian coordinates for");
    if (!headers.empty()) {
        g.HeaderFound = true;
        if (ContainsText(lines[headers.back()], "the CONVERGED geometry"))
            g.ConvergedText = "*** Geometry optimization converged ***";
    }
    // The atoms of every block: those of the last complete one.
    size_t n = 0;
    while (!headers.empty()) {
        bool cut = false;
        n = BlockAtoms(lines, headers.back(), cut);
        if (!cut) break;
        // The number of headers left is the step number of the dropped block: with three headers,
        // the last one is step 3.
        g.Notes.push_back("Warning: The last geometry (step " + IntToStr(int64_t(headers.size())) +
                          ") was cut off by the end of the file and was not loaded.");
        headers.pop_back();
        // If the cut block was the only one, the loop ends with 0 atoms and no step is made.
        n = 0;
    }
    if (n > 0) {
        // BlockAtoms returns more than 0 only when LayoutOf recognised this same line, so the
        // pointer is not null here.
        const BlockLayout& b = *LayoutOf(lines[headers.back() + 1]);
        for (size_t h : headers) {
            GamessStep st;
            st.HeaderLine = h;
            for (size_t a = 0; a < n; ++a) {
                const size_t k = h + 1 + a;
                // The layout and the atom count come from the last complete block, so an earlier
                // block with fewer rows, or rows of another length, refuses the geometry instead
                // of giving a step with missing atoms.
                if (k >= lines.size() || lines[k].size() != b.Length) {
                    g.Error = BadLine(lines, std::min(k, lines.size() - 1),
                                      "the geometry of line " + LineNo(h) + " holds " + IntToStr(int64_t(a)) + " of " +
                                          IntToStr(int64_t(n)) + " atom lines");
                    return g;
                }
                const std::string& line = lines[k];
                int z = 0;
                double x = 0, y = 0, zc = 0;
                if (!Int(line, b.AtomCol, b.AtomW, z)) {
                    g.Error = BadLine(lines, k, "the atomic number is not a number");
                    return g;
                }
                if (!Real(line, b.XCol, b.W, x) || !Real(line, b.YCol, b.W, y) || !Real(line, b.ZCol, b.W, zc)) {
                    g.Error = BadLine(lines, k, "a coordinate is not a number");
                    return g;
                }
                st.Element.push_back(AtomicNumberToAtomName(z));
                st.X.push_back(x);
                st.Y.push_back(y);
                st.Z.push_back(zc);
            }
            g.Steps.push_back(std::move(st));
        }
    }
    // The optimisation's step lines and MP2 energies.
    if (!g.Steps.empty()) {
        for (size_t k : lm.All("E=")) {
            const std::string& line = lines[k];
            const bool step = ContainsText(line, "NSERCH=") || ContainsText(line, "NSERCH:");
            if (step) {
                // The step line comes in two lengths, the longer one with its fields one column
                // further right: the energy is in 17-34 of a 64-character line and in 18-35 of a
                // 65-character one. Lines of other lengths are passed over without an error.
                const int shift = line.size() == 64 ? 0 : line.size() == 65 ? 1 : -1;
                if (shift < 0) continue;
                double v = 0;
                // All three fields are checked before one is stored, so the energy and the two
                // gradient lists keep the same length and the same index means the same step.
                if (!Real(line, 17 + shift, 18, v) || !Real(line, 41 + shift, 9, v) || !Real(line, 56 + shift, 9, v)) {
                    g.Error = BadLine(lines, k, "the energy or a gradient of the step line is not a number");
                    return g;
                }
                // The printed text is kept instead of the number, so the digits stay as they are
                // in the output.
                g.Energy.emplace_back(FieldView(line, 17 + shift, 18));
                g.MaxGrad.emplace_back(FieldView(line, 41 + shift, 9));
                g.RmsGrad.emplace_back(FieldView(line, 56 + shift, 9));
            } else if (ContainsText(line, "Total energy of the molecule: Ecorr  (2)=")) {
                double v = 0;
                if (!Real(line, 43, 19, v)) {
                    g.Error = BadLine(lines, k, "the MP2 energy is not a number");
                    return g;
                }
                g.MP2.emplace_back(FieldView(line, 43, 19));
            }
        }
    }
    return g;
}

// ---- the two-body table ------------------------------------------------------------------

namespace {

using Matrix = PairMatrix<double> FmoAnalysisData::*;

// One value field of a row: where it stands and what a field of asterisks
// (an overflowed number) stores.
struct PairField {
    Matrix M;
    const char* Name;
    int Col, Width;
    // The sentinel is used for a field filled with asterisks. A sentinel of 0 has a second effect
    // in FixedPairRow: the field may then also be blank and is stored as 0.
    bool HasSentinel;
    double Sentinel;
};

// The decimals of R, Q(I->J) and the energies in a saved table, those of
// GAMESS's newer decomposition columns.
constexpr int kSavedRDecimals = 2, kSavedQDecimals = 4, kSavedEnergyDecimals = 3;

// The numbers of one row past its head (columns 1-13: I, J and the DL code);
// no layout has more than nine value fields.
constexpr size_t kMaxPairFields = 9;
// V[t] belongs to fields[t], so the field list must not be reordered between reading a row and
// storing it. The largest layout fills all nine: six basic fields, Edisp, one of Ebs and Erc, and
// Gsol.
struct PairRow {
    int Z = 0;
    double R = 0, Q = 0;
    std::array<double, kMaxPairFields> V{};
};

// Z, R, Q(I->J) and the value fields in their fixed columns; a field of
// asterisks stores its sentinel, a blank Gsol 0. False with what does not read.
bool FixedPairRow(std::string_view row, const std::vector<PairField>& fields, PairRow& p, std::string& why) {
    if (!Int(row, 14, 3, p.Z)) {
        why = "Z in columns 14-16 is not a number";
        return false;
    }
    if (!Real(row, 17, 7, p.R) || !Real(row, 24, 8, p.Q)) {
        why = "R or Q(I->J) in columns 17-31 is not a number";
        return false;
    }
    for (size_t t = 0; t < fields.size(); ++t) {
        const PairField& f = fields[t];
        const std::string_view text = FieldView(row, f.Col, f.Width);
        // The asterisks have to fill the whole width. A field that is only partly asterisks falls
        // through to Real and refuses the row.
        if (f.HasSentinel && text.size() == size_t(f.Width) && text.find_first_not_of('*') == std::string_view::npos)
            p.V[t] = f.Sentinel;
        else if (f.HasSentinel && f.Sentinel == 0 && text.empty())
            p.V[t] = 0;
        else if (!Real(row, f.Col, f.Width, p.V[t])) {
            why = std::string(f.Name) + " in columns " + Cols(f.Col, f.Width) + " is not a number";
            return false;
        }
    }
    return true;
}

// A number as a saved table writes it, from `at` on: blanks, a sign, digits,
// a point and exactly `decimals` digits; `at` moves past it. The decimals
// tell where a number ends when it touches the next one.
bool SavedNumber(std::string_view row, size_t& at, int decimals, double& out) {
    auto digit = [&](size_t c) { return c < row.size() && row[c] >= '0' && row[c] <= '9'; };
    while (at < row.size() && (row[at] == ' ' || row[at] == '\t')) ++at;
    const size_t from = at;
    if (at < row.size() && row[at] == '-') ++at;
    const size_t digits = at;
    while (digit(at)) ++at;
    // At least one digit has to come before the point, so ".50" is not accepted.
    if (at == digits || at >= row.size() || row[at] != '.') return false;
    ++at;
    // The fixed count of decimals is what separates numbers that touch: in
    // "-100000.000-100000.000" the first ends after its third decimal, and the next call starts at
    // the second minus sign.
    for (int d = 0; d < decimals; ++d, ++at)
        if (!digit(at)) return false;
    const auto v = ParseFloat(row.substr(from, at - from));
    if (!v) return false;
    out = *v;
    return true;
}

// A row of a table the program saved, whose fields widen for a value that
// does not fit them (a stored sentinel such as -100000) and shift the fields
// after it: Z in its columns, then R, Q(I->J) and exactly `values` energies
// one after the other in the decimals the program writes, and nothing after.
bool SavedPairRow(std::string_view row, size_t values, PairRow& p) {
    if (!Int(row, 14, 3, p.Z)) return false;
    // Index 16 is column 17, the first one after Z. Up to there a saved row keeps its columns,
    // whatever widens later.
    size_t at = 16;
    if (!SavedNumber(row, at, kSavedRDecimals, p.R) || !SavedNumber(row, at, kSavedQDecimals, p.Q)) return false;
    for (size_t t = 0; t < values; ++t)
        if (!SavedNumber(row, at, kSavedEnergyDecimals, p.V[t])) return false;
    // Leftover text means that the row holds more numbers than the layout has, so the values could
    // belong to other columns; such a row is not accepted.
    return row.find_first_not_of(" \t\r", at) == std::string_view::npos;
}

}  // namespace

// Picks the heading, works out which column layout it goes with, and reads the rows up to the
// blank line. No table gives true with r.Found false; false always comes with r.Error set. `out`
// should be a fresh object, because the E0, Ebs and Erc flags are set but never cleared here, and
// after a failure it may be partly filled.
bool ReadPairTable(const OutputLandmarks& lm, std::string_view fmoVersionSetting, FmoAnalysisData& out,
                   PairTableRead& r) {
    const StringList& lines = lm.Lines();
    constexpr size_t npos = OutputLandmarks::npos;
    size_t start = npos;
    bool hasDisp = false;
    const size_t header = lm.Last("EIJ-EI-EJ");
    std::string_view head;
    if (header != npos) {
        head = lines[header];
        if (ContainsText(head, "Eex    Ect+mix") || ContainsText(head, "Ees      Eex") || ContainsText(head, "Ees       E0")) {
            r.IsPIEDA = true;
            // The rows begin two lines below the heading, after the line that separates them.
            start = header + 2;
            // At most one of these three flags is set. "Erc+di" contains "Erc", so it has to be
            // excluded by name.
            if (ContainsText(head, "E0"))
                out.PIEDAHasE0 = true;
            else if (ContainsText(head, "Ebs"))
                out.PIEDAHasEbs = true;
            else if (ContainsText(head, "Erc") && !ContainsText(head, "Erc+di"))
                out.PIEDAHasErc = true;
            // A column headed "Erc+di" is read and stored as Edisp; PIEDAHasErcDi records which of
            // the two it is.
            hasDisp = ContainsText(head, "Edisp") || ContainsText(head, "Erc+di");
            out.PIEDAHasErcDi = ContainsText(head, "Erc+di");
        } else if (ContainsText(head, "dDIJ*VIJ")) {
            start = header + 2;
        }
    }
    // Reached when no heading names a known set of energy columns. The line with the fragment
    // columns is then taken as the heading instead.
    if (start == npos) {
        const size_t h2 = lm.Last("I    J DL  Z    R   Q(I->J)");
        if (h2 != npos) {
            start = h2 + 2;
            head = lines[h2];
        }
    }
    if (start == npos) return true;
    r.Found = true;
    const bool corr = CorrelatedHeader(head);

    // The rows: up to the first empty line, which a complete table has.
    size_t end = start;
    while (end < lines.size() && !TrimView(lines[end]).empty()) ++end;
    // Without the closing blank line the output may have stopped in the middle of the table, so it
    // is refused instead of loading only a part of the pairs.
    if (end == lines.size()) {
        r.Error = BadLine(lines, lines.size() - 1, "the end of the file cuts the pair table of line " + LineNo(start - 2));
        return false;
    }
    if (end == start) {
        r.Error = BadLine(lines, start, "the pair table of line " + LineNo(start - 2) + " has no rows");
        return false;
    }
    int n = 0;
    if (!Int(lines[end - 1], 1, 5, n) || n < 1) {
        r.Error = BadLine(lines, end - 1, "the fragment number I in columns 1-5 is not a number of 1 or more");
        return false;
    }

    // Older or newer columns: where the header's total stands, else the
    // configured FMO version.
    const int totalEnd = head.empty() ? 0 : std::max(EndColumn(head, "total"), EndColumn(head, "tot"));
    // Sets out2 to whether the total stands in the newer field c..d instead of the older a..b. The
    // version setting is consulted only when the heading leaves it open, so a setting that is no
    // number does no harm to a table with a clear heading.
    auto newer = [&](int a, int b, int c, int d, bool& out2) {
        const int by = NewerByHeader(totalEnd, a, b, c, d);
        if (by != 0) {
            out2 = by > 0;
            return true;
        }
        const auto v = ParseFloat(fmoVersionSetting);
        if (!v) {
            r.Error = "Warning: The FMO version setting \"" + std::string(fmoVersionSetting) +
                      "\" is not a number, and the pair table's header does not tell its columns.";
            return false;
        }
        out2 = *v >= 4.2;
        return true;
    };

    std::vector<PairField> fields;
    // The value stored for asterisks depends on the layout as well as on the width: an overflowed
    // total becomes -100000 in layouts A to C, but -10000 in D.
    const double k5 = -100000, k4 = -10000, k3 = -1000;
    if (!r.IsPIEDA) {
        r.Notes.push_back("*** There is no PIEDA output ***");
        // PiedaFileLines reads this flag to convert the EIJ-EI-EJ and dDIJ*VIJ values when it
        // writes them; the other energies are written as stored.
        out.PairEnergiesInHartree = true;
        bool nw = false;
        if (corr) {
            r.Layout = 'A';
            // The newer rows put Gsol in columns 104-112, where the older ones have the total, and
            // move the total to 113-121. A wrong choice would store Gsol as the total without any
            // field failing to read.
            if (!newer(104, 112, 113, 121, nw)) return false;
            fields = {{&FmoAnalysisData::PairEEE, "EIJ-EI-EJ", 66, 13, true, k5},
                      {&FmoAnalysisData::PairdDV, "dDIJ*VIJ", 92, 12, false, 0},
                      {&FmoAnalysisData::PairTot, "total", nw ? 113 : 104, 9, true, k5}};
            if (nw) fields.push_back({&FmoAnalysisData::PairGsol, "Gsol", 104, 9, true, 0});
        } else {
            r.Layout = 'B';
            // The same exchange as in layout A, with Gsol or the older total in 74-82 and the
            // newer total in 83-91.
            if (!newer(74, 82, 83, 91, nw)) return false;
            fields = {{&FmoAnalysisData::PairEEE, "EIJ-EI-EJ", 49, 13, true, k5},
                      {&FmoAnalysisData::PairdDV, "dDIJ*VIJ", 62, 12, false, 0},
                      {&FmoAnalysisData::PairTot, "total", nw ? 83 : 74, 9, true, k5}};
            if (nw) fields.push_back({&FmoAnalysisData::PairGsol, "Gsol", 74, 9, true, 0});
        }
    } else {
        bool nw = false;
        // The two total fields overlap almost completely, so only a heading that ends in column 59
        // or 60 speaks for the newer columns. The heading PiedaFileLines writes has its "total"
        // ending at 60.
        if (!newer(50, 58, 51, 60, nw)) return false;
        if (nw) {
            r.Layout = 'C';
            // Ebs or Erc takes columns 89-97, which pushes Edisp to 98-106 and, unless the heading
            // says otherwise, Gsol to 107-115.
            const bool shifted = out.PIEDAHasEbs || out.PIEDAHasErc;
            fields = {{&FmoAnalysisData::PairEEE, "EIJ-EI-EJ", 32, 10, true, k4},
                      {&FmoAnalysisData::PairdDV, "dDIJ*VIJ", 42, 9, false, 0},
                      {&FmoAnalysisData::PairTot, "total", 51, 10, true, k5},
                      {&FmoAnalysisData::PairEes, "Ees", 61, 10, true, k5},
                      {&FmoAnalysisData::PairEex, "Eex", 71, 9, true, k4},
                      {&FmoAnalysisData::PairEctmix, "Ect+mix", 80, 9, true, k4}};
            if (hasDisp) fields.push_back({&FmoAnalysisData::PairEdisp, "Edisp", shifted ? 98 : 89, 9, true, k4});
            if (out.PIEDAHasEbs) fields.push_back({&FmoAnalysisData::PairEbs, "Ebs", 89, 9, true, 0});
            if (out.PIEDAHasErc) fields.push_back({&FmoAnalysisData::PairErc, "Erc", 89, 9, true, 0});
            // Gsol where the header puts it.
            const int g = EndColumn(head, "Gsol");
            // The heading of a saved table ends its "Gsol" at column 96 without Edisp and at 105
            // with it, which gives 89 and 98. A heading without the word gives 0 for `g` and falls
            // to the last two cases.
            const int gsol = g >= 89 && g <= 97 && !hasDisp && !shifted ? 89
                             : g >= 98 && g <= 106                      ? 98
                             : g >= 107 && g <= 115                     ? 107
                             : shifted                                  ? 107
                                                                        : 98;
            // Added whether or not the heading names Gsol: its sentinel is 0, so a row that is
            // blank there stores 0 and is not refused.
            fields.push_back({&FmoAnalysisData::PairGsol, "Gsol", gsol, 9, true, 0});
        } else {
            r.Layout = 'D';
            fields = {{&FmoAnalysisData::PairEEE, "EIJ-EI-EJ", 32, 9, true, k3},
                      {&FmoAnalysisData::PairdDV, "dDIJ*VIJ", 41, 9, false, 0},
                      {&FmoAnalysisData::PairTot, "total", 50, 9, true, k4},
                      {&FmoAnalysisData::PairEes, "Ees", 59, 9, true, k4},
                      {&FmoAnalysisData::PairEex, "Eex", 68, 9, true, k4},
                      {&FmoAnalysisData::PairEctmix, "Ect+mix", 77, 9, true, k4}};
            if (hasDisp) fields.push_back({&FmoAnalysisData::PairEdisp, "Edisp", 86, 9, true, k4});
        }
    }

    // The data, re-created for N fragments.
    const size_t N = size_t(n);
    out.PIEDANumFrag = n;
    for (Matrix m : {&FmoAnalysisData::PairR, &FmoAnalysisData::PairQ, &FmoAnalysisData::PairTot,
                     &FmoAnalysisData::PairEes, &FmoAnalysisData::PairEex, &FmoAnalysisData::PairEctmix,
                     &FmoAnalysisData::PairEEE, &FmoAnalysisData::PairdDV, &FmoAnalysisData::PairGsol})
        (out.*m).Resize(N);
    out.PairZ.Resize(N);
    // A column the table lacks leaves its matrix empty instead of filled with zeros.
    // PiedaFileLines relies on that when it decides whether to write Edisp.
    out.PairEdisp.Clear();
    out.PairEbs.Clear();
    out.PairErc.Clear();
    if (hasDisp) out.PairEdisp.Resize(N);
    if (out.PIEDAHasEbs) out.PairEbs.Resize(N);
    if (out.PIEDAHasErc) out.PairErc.Resize(N);
    out.FragDeltaQ.assign(N, 0.0);
    // The size set here is also the number of rows that ReadPcmTable will read.
    for (auto& p : out.FragPCM) p.assign(N, 0.0);
    out.PIEDALineHead.clear();
    out.PIEDALineHead.reserve(end - start);

    // A row of the newer decomposition columns (those a saved table has) that
    // is wider than its layout may be one the program saved with a widened
    // field: where its fixed columns do not read, or its last field runs on
    // past them, it is read as a saved row. GAMESS's own rows read in their
    // columns as they stand.
    std::sort(fields.begin(), fields.end(), [](const PairField& x, const PairField& y) { return x.Col < y.Col; });
    // SavedPairRow reads number after number, so it can only be used when the fields follow each
    // other without a gap from column 32. With Ect+mix ending at 88 and Gsol starting at 98, for
    // example, nine columns lie unread between them and the second try is ruled out.
    bool saved = r.Layout == 'C' && !fields.empty() && fields.front().Col == 32;
    for (size_t t = 1; t < fields.size() && saved; ++t) saved = fields[t].Col == fields[t - 1].Col + fields[t - 1].Width;
    const size_t layoutEnd = fields.empty() ? 0 : size_t(fields.back().Col + fields.back().Width - 1);

    PairRow p;
    std::string why;
    for (size_t k = start; k < end; ++k) {
        const std::string_view row = lines[k];
        int i = 0, j = 0;
        if (!Int(row, 1, 5, i) || !Int(row, 6, 5, j)) {
            r.Error = BadLine(lines, k, "the fragment numbers I and J in columns 1-10 are not numbers");
            return false;
        }
        if (i < 1 || i > n || j < 1 || j > n) {
            r.Error = BadLine(lines, k, "the pair " + IntToStr(i) + ", " + IntToStr(j) + " lies outside the fragments 1 ... " +
                                            IntToStr(n));
            return false;
        }
        bool ok = FixedPairRow(row, fields, p, why);
        const size_t width = row.find_last_not_of(" \t\r") + 1;
        // Index layoutEnd is the first character past the last field, and the width test makes
        // sure it exists. If "-100000.000" was written into a field of 10, it took 11 characters
        // and pushed the rest right by one. The last digit then stands just past the layout, even
        // where the shifted columns happen to read as numbers.
        if (saved && width > layoutEnd && (!ok || (row[layoutEnd] != ' ' && row[layoutEnd] != '\t'))) {
            // A separate object, so that a failed second try leaves the values from the fixed
            // columns as they were.
            PairRow wide;
            if (SavedPairRow(row, fields.size(), wide)) {
                p = wide;
                ok = true;
            } else if (!ok) {
                why += ", nor does the row read with its fields widened";
            }
        }
        if (!ok) {
            r.Error = BadLine(lines, k, why);
            return false;
        }
        const size_t a = size_t(i - 1), b = size_t(j - 1);
        // The first 13 characters are kept as printed. PiedaFileLines goes through these heads to
        // write the rows again in the same order and with the same DL code.
        out.PIEDALineHead.emplace_back(row.substr(0, 13));
        out.PairZ.Set(a, b, p.Z);
        out.PairR.Set(a, b, p.R == -1.0 ? 1.0 : p.R);
        out.PairQ.Set(a, b, p.Q);
        for (size_t t = 0; t < fields.size(); ++t) (out.*fields[t].M).Set(a, b, p.V[t]);
    }

    // Names from the one-body table by the fragment number each row begins
    // with: a two-layer run lists a layer-2 fragment twice ("4(GLU-4 ,L1)",
    // "4(GLU-4 ,L2)"), so a row's place is no fragment number. "1" ... "N"
    // where the table names none.
    out.PIEDAFragName.assign(N, std::string());
    const size_t oneBody = lm.Last("One-body FMO");
    for (size_t at = oneBody == npos ? lines.size() : oneBody + 4; at < lines.size(); ++at) {
        const std::string_view row = lines[at];
        const size_t open = row.find('(');
        const std::optional<int> number =
            open == std::string_view::npos ? std::nullopt : ParseInt(Trim(std::string(row.substr(0, open))));
        // The list ends at the first row that does not begin with a number and a parenthesis.
        if (!number) break;
        if (*number < 1 || size_t(*number) > N) continue;
        std::string& name = out.PIEDAFragName[size_t(*number - 1)];
        // The first name met for a number stays, so of "4(GLU-4 ,L1)" and "4(GLU-4 ,L2)" fragment
        // 4 gets the name from the first.
        if (name.empty()) name = std::string(FieldView(lines[at], 7, 8));
    }
    for (size_t k = 0; k < N; ++k)
        if (out.PIEDAFragName[k].empty()) out.PIEDAFragName[k] = IntToStr(int64_t(k) + 1);

    // Delta Q: an 8-character field ending a blank before the row's "=".
    const size_t dq = lm.LastWithBoth("IFG", "DeltaQ");
    if (dq != npos && dq + 2 < lines.size()) {
        const size_t eq = lines[dq + 2].find('=');
        if (eq != std::string::npos && eq >= 8) {
            // With "=" at index 30, which is column 31, the field is 22-29 and column 30 is the
            // blank. The position is taken from the first row and used for all the others.
            const int col = int(eq + 1) - 9;
            for (size_t k = 0; k < N && dq + 2 + k < lines.size(); ++k) {
                const std::string& line = lines[dq + 2 + k];
                // A blank field ends the list early; the fragments after it keep the 0 they were
                // given above.
                if (FieldView(line, col, 8).empty()) break;
                if (!Real(line, col, 8, out.FragDeltaQ[k])) {
                    r.Error = BadLine(lines, dq + 2 + k, "Delta Q in columns " + Cols(col, 8) + " is not a number");
                    return false;
                }
            }
        }
    }
    return true;
}

// ---- PCM monomer terms -------------------------------------------------------------------

bool ReadPcmTable(const OutputLandmarks& lm, bool detected55, FmoAnalysisData& out, bool& found, std::string& error) {
    found = false;
    const StringList& lines = lm.Lines();
    const size_t h = lm.Last("surf_cav disp/rep  surf_es cover");
    if (h == OutputLandmarks::npos) return true;
    found = true;
    const bool dipoles = ContainsText(lines[h], "DXsol     DYsol     DZsol");
    // First columns and widths of the eleven terms.
    const int eps = detected55 ? 10 : 8;
    // The free energy terms follow eps_eff, which is 8 wide and ends at 67, or 10 wide and ends at
    // 69, so they start at 68 or 70. The dipole columns, when the heading has them, move this
    // start right by 30, to 98 or 100.
    const int g0 = detected55 ? (dipoles ? 100 : 70) : (dipoles ? 98 : 68);
    const int cols[11][2] = {{18, 9}, {27, 9}, {36, 9}, {45, 6}, {51, 9}, {60, eps},
                             {g0, 9}, {g0 + 9, 9}, {g0 + 18, 9}, {g0 + 27, 9}, {g0 + 36, 9}};
    static constexpr const char* kNames[11] = {"surf_cav", "disp/rep", "surf_es", "cover", "q_cav", "eps_eff",
                                               "Ges",      "Gcav",     "Gdisp",   "Grep",  "Gsol"};
    // Without an earlier ReadPairTable on the same object this is 0, and no row would be read.
    const size_t n = out.FragPCM[0].size();
    for (size_t k = 0; k < n; ++k) {
        const size_t at = h + 2 + k;
        if (at >= lines.size()) {
            error = BadLine(lines, lines.size() - 1, "the PCM table of line " + LineNo(h) + " ends after " +
                                                         IntToStr(int64_t(k)) + " of " + IntToStr(int64_t(n)) + " fragments");
            return false;
        }
        for (int t = 0; t < 11; ++t)
            if (!Real(lines[at], cols[t][0], cols[t][1], out.FragPCM[t][k])) {
                error = BadLine(lines, at, std::string(kNames[t]) + " in columns " + Cols(cols[t][0], cols[t][1]) +
                                               " is not a number");
                return false;
            }
    }
    return true;
}

// ---- partition analysis ------------------------------------------------------------------

bool ReadPartitionAnalysis(const OutputLandmarks& lm, size_t atomCount, FmoAnalysisData& out, bool& found,
                           std::string& error) {
    // Checks the four tables of the analysis in the order they are printed. Names and matrices are
    // collected in local variables and moved to `out` at the very end, so a failure leaves `out`
    // as it was.
    found = false;
    constexpr size_t npos = OutputLandmarks::npos;
    const StringList& lines = lm.Lines();
    // The search goes backwards from the last pair table to the heading above it, so a later
    // heading that has no pair table below it is not picked.
    const size_t last = lm.Last("Segment pair properties");
    if (last == npos || last == 0) return true;
    const size_t pa = lm.Last("Partition analysis", last);
    if (pa == npos) return true;
    // Returns false so that a failure can be written as one return statement. The index is limited
    // to the last line, which lets callers pass a row past the end of the output.
    auto fail = [&](size_t k, const std::string& what) {
        error = BadLine(lines, std::min(k, lines.empty() ? 0 : lines.size() - 1), what);
        return false;
    };
    int segs = 0;
    if (pa + 2 >= lines.size() || !Int(lines[pa + 2], 22, 9, segs) || segs < 0)
        return fail(pa + 2, "the number of segments in columns 22-30 is not a number");
    found = true;
    // Searches from `from` onwards, and each call starts after the rows of the table before it. A
    // table out of order is therefore reported as missing.
    auto section = [&](size_t from, std::string_view header, size_t& at) {
        at = lm.First(header, from);
        if (at == npos) return fail(lines.size() - 1, "the partition analysis of line " + LineNo(pa) + " has no \"" +
                                                          std::string(header) + "\" table");
        return true;
    };
    auto rowAt = [&](size_t k, const char* table) {
        if (k < lines.size()) return true;
        return fail(lines.size() - 1, std::string("the file ends inside the partition analysis ") + table + " table");
    };
    size_t at = 0;
    // Atoms: read for their validity only.
    if (!section(pa, "Atom Name Segment Seg name", at)) return false;
    // The atom rows start directly under their heading, unlike the segment and dipole rows, which
    // leave one line between. A wrong atomCount from the caller would make this loop run into
    // other text and refuse the output.
    for (size_t k = at + 1; k <= at + atomCount; ++k) {
        if (!rowAt(k, "atom")) return false;
        int seg = 0;
        double v = 0;
        if (!Int(lines[k], 16, 7, seg) || !Real(lines[k], 34, 5, v) || !Real(lines[k], 39, 10, v))
            return fail(k, "an atom row of the partition analysis is not a number");
    }
    const size_t n = size_t(segs);
    std::vector<std::string> names(n);
    if (!section(at + atomCount + 1, "Name  NAT Qsolute qsolvent", at)) return false;
    static constexpr int kSegCols[8][2] = {{23, 8}, {31, 8}, {39, 14}, {53, 12}, {65, 12}, {77, 12}, {89, 12}, {101, 15}};
    for (size_t k = 0; k < n; ++k) {
        const size_t row = at + 2 + k;
        if (!rowAt(row, "segment")) return false;
        // Of the segment table only the name is kept; the eight numbers are read to make sure that
        // the row is complete.
        names[k] = std::string(FieldView(lines[row], 10, 9));
        double v = 0;
        for (const auto& c : kSegCols)
            if (!Real(lines[row], c[0], c[1], v)) return fail(row, "the segment field in columns " + Cols(c[0], c[1]) + " is not a number");
    }
    if (!section(at + 2 + n, "solute dipole (x,y,z)", at)) return false;
    for (size_t k = 0; k < n; ++k) {
        const size_t row = at + 2 + k;
        if (!rowAt(row, "dipole")) return false;
        double v = 0;
        // Ten fields of nine columns, the first at 18-26 and the last at 99-107.
        for (int c = 18; c <= 99; c += 9)
            if (!Real(lines[row], c, 9, v)) return fail(row, "the dipole field in columns " + Cols(c, 9) + " is not a number");
    }
    if (!section(at + 2 + n, "Segment pair properties", at)) return false;
    PairMatrix<double> m[7];
    for (auto& x : m) x.Resize(n);
    // The pair rows start four lines below the heading and run to the first blank line, so their
    // number does not have to be known beforehand.
    size_t k = at + 4;
    for (; k < lines.size() && !TrimView(lines[k]).empty(); ++k) {
        int i = 0, j = 0;
        if (!Int(lines[k], 2, 8, i) || !Int(lines[k], 10, 8, j)) return fail(k, "the segment numbers in columns 2-17 are not numbers");
        if (i < 1 || j < 1 || i > segs || j > segs)
            return fail(k, "the segment pair " + IntToStr(i) + ", " + IntToStr(j) + " lies outside the segments 1 ... " +
                               IntToStr(segs));
        static constexpr int kPairCols[7][2] = {{19, 7}, {26, 7}, {33, 9}, {42, 9}, {51, 9}, {60, 9}, {69, 9}};
        for (int t = 0; t < 7; ++t) {
            double v = 0;
            if (!Real(lines[k], kPairCols[t][0], kPairCols[t][1], v))
                return fail(k, "the segment pair field in columns " + Cols(kPairCols[t][0], kPairCols[t][1]) + " is not a number");
            m[t].Set(size_t(i - 1), size_t(j - 1), v);
        }
    }
    // No blank line came before the end of the output, so rows may be missing and the whole
    // analysis is refused.
    if (k == lines.size()) return fail(k, "the end of the file cuts the segment pair table");
    out.PANumFrag = segs;
    out.PAFragName = std::move(names);
    for (int t = 0; t < 7; ++t) out.PAMatrix[t] = std::move(m[t]);
    return true;
}

// ---- the table written back --------------------------------------------------------------

namespace {

// A value in a field of at least `width` with `prec` decimals: a wider value
// (a stored sentinel such as -100000) widens the field and shifts the fields
// after it; asterisks only for a value that is no number.
void AppendField(std::string& out, double v, int width, int prec) {
    out += std::isfinite(v) ? FormatFixed(v, width, prec) : std::string(size_t(width), '*');
}

}  // namespace

// Builds a short output that the loader can read again: the banner, the coordinates under a GAMESS
// heading, and the pair table in the newer decomposition columns. The banner, the headings and the
// blank lines are what the readers search for, so their wording and spacing must not change on
// their own.
StringList PiedaFileLines(const FmoAnalysisData& d, const std::vector<PiedaAtom>& atoms, std::string_view creditLine) {
    StringList out;
    out.reserve(atoms.size() + d.PIEDALineHead.size() + 12);
    out.emplace_back("EXECUTION OF GAMESS BEGUN");
    out.emplace_back(creditLine);
    out.emplace_back("");
    out.emplace_back(" COORDINATES OF ALL ATOMS ARE (ANGS)");
    out.emplace_back("   ATOM   CHARGE       X              Y              Z");
    out.emplace_back(" " + std::string(60, '-'));
    for (const PiedaAtom& a : atoms) {
        std::string line = " " + a.Element;
        // A one-letter symbol is padded to two characters, so the charge and the coordinates stay
        // in the same columns for every element.
        if (a.Element.size() < 2) line.append(2 - a.Element.size(), ' ');
        AppendInt(line, AtomNameToAtomicNumber(a.Element), 11);
        line += ".0";
        AppendFixed(line, a.X, 15, 10);
        AppendFixed(line, a.Y, 15, 10);
        AppendFixed(line, a.Z, 15, 10);
        out.push_back(std::move(line));
    }
    out.emplace_back("");
    const bool disp = !d.PairEdisp.Empty();
    // The spacing carries meaning: "total" ends in column 60, which tells ReadPairTable that the
    // newer columns follow, and the end of "Gsol" tells it where that field starts.
    out.emplace_back(disp ? "    I    J DL  Z    R   Q(I->J)  EIJ-EI-EJ dDIJ*VIJ    total     Ees      Eex    Ect+mix    Edisp    Gsol"
                          : "    I    J DL  Z    R   Q(I->J)  EIJ-EI-EJ dDIJ*VIJ    total     Ees      Eex    Ect+mix    Gsol");
    out.emplace_back(" " + std::string(disp ? 105 : 96, '-'));
    // Applies to EIJ-EI-EJ and dDIJ*VIJ only, the two columns that a plain table gives in hartree.
    const double unit = d.PairEnergiesInHartree ? FmoAnalysisData::kHartreeToKcal : 1.0;
    const size_t n = size_t(std::max(d.PIEDANumFrag, 0));
    for (const std::string& head : d.PIEDALineHead) {
        const auto i = ParseInt(ColView(head, 1, 5)), j = ParseInt(ColView(head, 6, 10));
        // A head that does not name a pair within the fragments is left out, as it would lead to
        // an index outside the matrices.
        if (!i || !j || *i < 1 || *j < 1 || size_t(*i) > n || size_t(*j) > n) continue;
        const size_t a = size_t(*i - 1), b = size_t(*j - 1);
        std::string row = head;
        // A shorter head is filled up with blanks so that Z starts in column 14.
        row.resize(13, ' ');
        const std::string z = FormatInt(d.PairZ(a, b), 3);
        // Z takes exactly three characters whatever its value, because both row readers expect R
        // to begin in column 17.
        row += z.size() > 3 ? "***" : z;
        AppendField(row, d.PairR(a, b), 7, kSavedRDecimals);
        AppendField(row, d.PairQ(a, b), 8, kSavedQDecimals);
        AppendField(row, d.PairEEE(a, b) * unit, 10, kSavedEnergyDecimals);
        AppendField(row, d.PairdDV(a, b) * unit, 9, kSavedEnergyDecimals);
        AppendField(row, d.PairTot(a, b), 10, kSavedEnergyDecimals);
        AppendField(row, d.PairEes(a, b), 10, kSavedEnergyDecimals);
        AppendField(row, d.PairEex(a, b), 9, kSavedEnergyDecimals);
        AppendField(row, d.PairEctmix(a, b), 9, kSavedEnergyDecimals);
        if (disp) AppendField(row, d.PairEdisp(a, b), 9, kSavedEnergyDecimals);
        AppendField(row, d.PairGsol(a, b), 9, kSavedEnergyDecimals);
        out.push_back(std::move(row));
    }
    // The blank line closes the table. Without it ReadPairTable would run on to the end of the
    // output and refuse the table as cut.
    out.emplace_back("");
    out.emplace_back(" EXECUTION OF GAMESS TERMINATED NORMALLY");
    return out;
}

}  // namespace vx
