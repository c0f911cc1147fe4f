/*
 * Turns a GAMESS (US) or Gaussian output into a rebuilt molecule plus carbon and hydrogen
 * shielding lists in s.Nmr. Both loaders take the same path: choose and open the file, split it
 * into lines, look for the marker lines, parse coordinates and then shieldings into locals, commit
 * the atoms, and only then move the shieldings into the tables. The parsers touch no session
 * state; they return false with a worksheet sentence in `why`, which the loader passes to
 * RefuseOutput. The atom count from the coordinates drives the shielding and coupling parsers, so
 * coordinates must be read first. Line indexes count from 0 in the code and from 1 in messages,
 * while columns count from 1 throughout.
 */
#include "results/readers/NmrShielding.h"

#include <algorithm>

#include "gamess/GamessOutput.h"
#include "gamess/GaussianOutput.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/GaussianModes.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr std::string_view kNoCarbonOrHydrogen = "***** No NMR Shielding Tensor for C and H *****";
constexpr std::string_view kNoTensor = "Warning: There is no NMR shielding tensor!";

std::string LineNo(size_t k) { return "Line " + IntToStr(int64_t(k) + 1); }

// Returning false from here lets a parser fill `why` and leave in one statement, `return Bad(why,
// ...)`.
bool Bad(std::string& why, std::string text) {
    why = "Warning: " + std::move(text);
    return false;
}

// The number in columns first .. last of a line, as an integer or a real.
bool IntAt(std::string_view line, int first, int last, int& out) {
    // `out` is written only when the trimmed field parses, so a caller's preset value survives a
    // failure.
    const auto v = ParseInt(TrimView(ColView(line, first, last)));
    if (v) out = *v;
    return bool(v);
}
bool RealAt(std::string_view line, int first, int last, double& out) {
    return CheckpointReal(ColView(line, first, last), out);
}

// `k` is an index from 0, while `first` and `last` are the same inclusive columns that were given
// to IntAt or RealAt.
std::string FieldWhy(size_t k, std::string_view what, int first, int last) {
    return LineNo(k) + ": the " + std::string(what) + " in columns " + IntToStr(first) + "-" + IntToStr(last) +
           " is no number.";
}

// Number and value are pushed together, which keeps the two arrays of an element parallel. The
// comparison is exact, so the symbol must come without blanks; other elements are dropped here and
// survive only in ShieldingEntries::Symbol.
void AddEntry(ShieldingEntries& e, const std::string& symbol, int atom, double value) {
    if (symbol == "C") {
        e.CarbonAtom.push_back(atom);
        e.Carbon.push_back(value);
    } else if (symbol == "H") {
        e.HydrogenAtom.push_back(atom);
        e.Hydrogen.push_back(value);
    }
}

// The word after the first word of a line (the element after the atom number).
std::string SecondWord(std::string_view line) {
    // One position `p` is shared by both lambdas, and the first word is read only to move past it.
    // For "  12  H   Isotropic" the result is "H"; a line with fewer than two words gives an empty
    // string.
    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    };
    auto word = [&] {
        const size_t b = p;
        while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
        return line.substr(b, p - b);
    };
    skipBlanks();
    word();
    skipBlanks();
    return std::string(word());
}

// The four shielding arrays, replaced together; false (nothing changed)
// when the table holds no carbon and no hydrogen.
bool StoreShieldings(Session& s, ShieldingEntries&& e) {
    // The test comes before any move, so a table without carbon or hydrogen leaves the old arrays
    // and the menu item as they were. When only one of the two elements is present, the arrays of
    // the other become empty.
    if (e.Empty()) {
        s.log.Add(std::string(kNoCarbonOrHydrogen));
        return false;
    }
    NmrTables& t = s.Nmr;
    t.NMRShielding = std::move(e.Carbon);
    t.NMRAtomIndex = std::move(e.CarbonAtom);
    t.NMRHShielding = std::move(e.Hydrogen);
    t.NMRHAtomIndex = std::move(e.HydrogenAtom);
    s.Menu.SetEnabled("NMRDataViewer1", true);
    return true;
}

// The frame's commit; the NMR readers keep the GAMESS restart option.
bool CommitNmrAtoms(Session& s, LoadFrame& frame, const OutputReaderRow& row, const OutputEntry& entry,
                    OutputAtoms&& atoms) {
    // The option is copied before CommitOutput runs and put back only after a commit that
    // succeeded; a failed commit returns without touching it here.
    const std::string irest = s.Set.irest;
    if (!CommitOutput(s, frame, row, entry, std::move(atoms))) return false;
    s.Set.irest = irest;
    return true;
}

}  // namespace

// ---- GAMESS (US) ------------------------------------------------------------

bool GamessNmrOutputIsUS(const std::vector<std::string_view>& lines, StringList& notes) {
    // At most indexes 0 to 70 are looked at; the minimum keeps a shorter file within bounds.
    const size_t scan = std::min<size_t>(lines.size(), 71);
    for (size_t k = 0; k < scan; ++k) {
        const std::string_view line = lines[k];
        // "EXECUTION OF PC GAMESS BEGUN" does not match here, because "PC" stands between "OF" and
        // "GAMESS"; it falls through to the test below.
        if (ContainsText(line, "WinGamess") || ContainsText(line, "EXECUTION OF GAMESS BEGUN")) {
            notes.push_back("*** WinGamess Output ***");
            return true;
        }
        const bool firefly = ContainsText(line, "Firefly");
        if (firefly || ContainsText(line, "PC GAMESS")) {
            notes.push_back(firefly ? "*** Firefly Output ***" : "*** PC GAMESS Output ***");
            if (k != 36) return false;
            notes.push_back("*** Perhaps, WinGamess Output***");
            return true;
        }
    }
    // A header that names no program (a run script's lines come first): the
    // line that starts the run names it.
    for (std::string_view line : lines) {
        // Here only the line that starts the run counts, and the first such line in file order
        // decides. A bare mention of a program name past the header has no effect.
        if (ContainsText(line, "EXECUTION OF GAMESS BEGUN")) {
            notes.push_back("*** WinGamess Output ***");
            return true;
        }
        if (ContainsText(line, "EXECUTION OF PC GAMESS BEGUN") || ContainsText(line, "EXECUTION OF FIREFLY BEGUN"))
            return false;
    }
    return false;
}

bool ParseGamessAtomicCoordinates(const std::vector<std::string_view>& lines, OutputAtoms& atoms, std::string& why) {
    // Atoms from an earlier call are dropped at once, so a failure on any path leaves the list
    // empty.
    atoms = {};
    size_t header = 0;
    while (header < lines.size() &&
           !(ContainsText(lines[header], "ATOMIC") && ContainsText(lines[header], "COORDINATES")))
        ++header;
    if (header == lines.size()) return Bad(why, "The output holds no \"ATOMIC ... COORDINATES\" block.");
    // The search can start on the header itself, since that line holds text. Only a line of length
    // zero ends the block.
    size_t end = header;
    while (end < lines.size() && !lines[end].empty()) ++end;
    if (end == lines.size())
        return Bad(why, "The coordinate block at " + LineNo(header) + " is not ended by an empty line.");
    // The title and the line below it are skipped. With the header at index 100 and the empty line
    // at 105, atoms are read from 102, 103 and 104. An empty line right after the title gives no
    // atoms and still returns true.
    for (size_t k = header + 2; k < end; ++k) {
        GamessAtomLine a;
        std::string field;
        if (!ParseGamessCoordinateLine(lines[k], true, a, field)) {
            atoms = {};
            return Bad(why, LineNo(k) + ": " + field + ".");
        }
        atoms.Element.push_back(std::move(a.Element));
        atoms.X.push_back(a.X);
        atoms.Y.push_back(a.Y);
        atoms.Z.push_back(a.Z);
    }
    return true;
}

bool ParseGamessNMRShielding(const std::vector<std::string_view>& lines, size_t atoms, ShieldingEntries& out,
                             std::string& why) {
    // On failure `out` may hold the atoms read before the bad line, so it is usable only after a
    // true result.
    out = {};
    size_t h = lines.size();
    // `k-- > 0` tests before it decrements, which lets the unsigned index reach 0 without
    // wrapping. Searching from the end picks the last table when several were printed.
    for (size_t k = lines.size(); k-- > 0;)
        if (ContainsText(lines[k], "ISOTROPIC")) {
            h = k;
            break;
        }
    if (h == lines.size()) return Bad(why, "The output holds no \"ISOTROPIC\" shielding table.");
    if (h + 1 >= lines.size() || !ContainsText(lines[h + 1], "SHIELDING"))
        return Bad(why, "The last \"ISOTROPIC\" line (" + LineNo(h) + ") is not followed by a \"SHIELDING\" line.");
    // One check of the last value line covers every index used in the loop: for 3 atoms that is h
    // + 21. The `atoms > 0` test comes first because `atoms - 1` would wrap for zero.
    if (atoms > 0 && h + 7 + 7 * (atoms - 1) >= lines.size())
        return Bad(why, "The shielding table at " + LineNo(h) + " holds fewer than " + IntToStr(int64_t(atoms)) +
                            " atoms.");
    for (size_t a = 0; a < atoms; ++a) {
        // For the first atom the label is at h + 4 and the value at h + 7; for the second they are
        // at h + 11 and h + 14.
        const size_t label = h + 4 + 7 * a, value = h + 7 + 7 * a;
        int atom = 0;
        double v = 0;
        if (!IntAt(lines[label], 1, 5, atom)) return Bad(why, FieldWhy(label, "atom number", 1, 5));
        // The table has to number its atoms 1, 2, 3 and so on, because the stored numbers refer to
        // atoms of the molecule built from the coordinates. A shifted or misread table stops here
        // instead of assigning values to the wrong atoms.
        if (atom != int(a) + 1)
            return Bad(why, LineNo(label) + ": atom " + IntToStr(int64_t(a) + 1) + " of the coordinates is numbered " +
                                IntToStr(atom) + " in the shielding table.");
        if (!RealAt(lines[value], 60, 73, v)) return Bad(why, FieldWhy(value, "isotropic shielding", 60, 73));
        const std::string symbol = Trim(ColView(lines[label], 6, 8));
        out.Symbol.push_back(symbol);
        AddEntry(out, symbol, atom, v);
    }
    return true;
}

void LoadGamessOutput4NMRShielding(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadGamessOutput4NMRShielding");
    ChooseOutputFile(s, row);
    OutputEntry entry;
    if (!OpenOutputFile(s, row, entry)) return CloseOutputReader(s);
    const std::vector<std::string_view> lines = CheckpointLines(entry.Text);

    bool family = false;
    // The whole file is searched, as the starting line may follow any number of script lines.
    // Without it the program test is skipped and the output is refused below.
    for (std::string_view line : lines)
        if (ContainsText(line, "EXECUTION OF PC GAMESS BEGUN") || ContainsText(line, "EXECUTION OF GAMESS BEGUN") ||
            ContainsText(line, "EXECUTION OF FIREFLY BEGUN")) {
            family = true;
            break;
        }
    if (family) {
        StringList notes;
        // The flag is set before the coordinates are parsed, so it describes the file just opened
        // even if that file is refused later.
        s.Gamess.IsGamessUSOutput = GamessNmrOutputIsUS(lines, notes);
        for (const std::string& line : notes) s.log.Add(line);
    }
    bool tensor = false;
    // The loop stops as soon as `tensor` becomes true. This check and the family check are logged
    // separately, so one file can produce both messages.
    for (size_t k = lines.size(); k-- > 0 && !tensor;) tensor = ContainsText(lines[k], "GIAO CHEMICAL SHIELDING TENSOR");
    if (!family) s.log.Add(std::string(row.NotContained));
    if (!tensor) {
        s.log.Add(std::string(kNoTensor));
        RestoreCaption(s, entry.OldCaptionPath);
    }
    // A Firefly or PC GAMESS output is refused without a further line.
    if (!family || !tensor || !s.Gamess.IsGamessUSOutput) return CloseOutputReader(s);

    LoadFrame frame(s);
    OutputAtoms atoms;
    ShieldingEntries entries;
    std::string why;
    // Shieldings are parsed only when the coordinates gave at least one atom. With none, `entries`
    // stays empty and StoreShieldings reports that no carbon or hydrogen was found.
    if (!ParseGamessAtomicCoordinates(lines, atoms, why) ||
        (!atoms.Element.empty() && !ParseGamessNMRShielding(lines, atoms.Element.size(), entries, why)))
        return RefuseOutput(s, frame, entry, {why});
    // The atoms go in before the shieldings: if the commit fails, the function returns with the
    // NMR tables untouched.
    if (!CommitNmrAtoms(s, frame, row, entry, std::move(atoms))) return;
    // The couplings of an earlier Gaussian load belong to another molecule.
    if (StoreShieldings(s, std::move(entries))) {
        // This runs only when new shieldings were stored; otherwise the earlier shieldings and
        // their couplings both stay.
        s.Nmr.NMRTensorFound = false;
        s.Nmr.NMRTensor.clear();
        s.Nmr.NMRCouplingLines.clear();
    }
    CloseOutputReader(s);
}

// ---- Gaussian ---------------------------------------------------------------

bool ParseGaussianOrientation(const std::vector<std::string_view>& lines, OutputAtoms& atoms, StringList& notes,
                              std::string& why) {
    // Returns the index of the first line with that title, or lines.size() when there is none,
    // which both callers below compare against.
    auto first = [&](std::string_view title) {
        for (size_t k = 0; k < lines.size(); ++k)
            if (IsGaussianTableTitle(lines[k], title)) return k;
        return lines.size();
    };
    size_t h = first("Standard orientation:");
    if (h == lines.size()) {
        // Notes are added as the search proceeds, so they may be filled even when the function
        // returns false; the loader logs them in either case.
        notes.push_back("reading Input orientation ...");
        h = first("Input orientation:");
    }
    if (h == lines.size())
        return Bad(why, "The output holds no orientation block (\"Standard orientation:\" or \"Input orientation:\").");
    notes.push_back("parsing Gaussian output ...");
    if (!ParseGaussianOrientationBlock(lines, h, atoms, why)) return false;
    notes.push_back("applying initial geometry ...");
    return true;
}

bool ParseGaussianNMRShielding(const std::vector<std::string_view>& lines, size_t header, size_t atoms,
                               bool standard, ShieldingEntries& out, std::string& why) {
    out = {};
    // The first atom's line directly follows the header. With the header at index 200, atoms 1, 2
    // and 3 are read from indexes 201, 206 and 211.
    const size_t s = header + 1;
    if (atoms > 0 && s + 5 * (atoms - 1) >= lines.size())
        return Bad(why, "The shielding block at " + LineNo(header) + " holds fewer than " + IntToStr(int64_t(atoms)) +
                            " atoms.");
    // These three columns are all that differs between the two layouts; the step of five lines is
    // the same for both.
    const int numberLast = standard ? 7 : 3, valueFirst = standard ? 26 : 23, valueLast = standard ? 36 : 32;
    out.Symbol.reserve(atoms);
    for (size_t a = 0; a < atoms; ++a) {
        const size_t k = s + 5 * a;
        const std::string_view line = lines[k];
        int atom = 0;
        double v = 0;
        if (!IntAt(line, 1, numberLast, atom)) return Bad(why, FieldWhy(k, "atom number", 1, numberLast));
        // A number out of sequence refuses the block, since the value would otherwise be tied to
        // the wrong atom of the orientation.
        if (atom != int(a) + 1)
            return Bad(why, LineNo(k) + ": atom " + IntToStr(int64_t(a) + 1) + " of the orientation is numbered " +
                                IntToStr(atom) + " in the shielding block.");
        if (!RealAt(line, valueFirst, valueLast, v))
            return Bad(why, FieldWhy(k, "isotropic shielding", valueFirst, valueLast));
        std::string symbol = SecondWord(line);
        // AddEntry reads the symbol first; the move into Symbol below leaves the string unusable
        // afterwards.
        AddEntry(out, symbol, atom, v);
        out.Symbol.push_back(std::move(symbol));
    }
    // The block ends with the orientation's atoms: one more is an atom the
    // orientation table lacks.
    if (const size_t k = s + 5 * atoms; k < lines.size() && ContainsText(lines[k], "Isotropic ="))
        return Bad(why, LineNo(k) + ": the shielding block at " + LineNo(header) + " lists more than the " +
                            IntToStr(int64_t(atoms)) + " atoms of the orientation table.");
    return true;
}

bool ParseCouplingBlock(const std::vector<std::string_view>& lines, size_t first, size_t n,
                        std::vector<std::vector<double>>& j, std::string& why) {
    // Values collect in a local matrix, so `j` is replaced only when every block was read and
    // keeps its content on failure.
    std::vector<std::vector<double>> got(n, std::vector<double>(n, 0.0));
    size_t start = first;
    char buf[32];
    // For n = 7 the first block has 7 rows and 5 columns, and the second, with col0 = 5, has 2
    // rows and 2 columns. For n = 0 the loop is skipped and `j` becomes empty.
    for (size_t col0 = 0; col0 < n; col0 += 5) {
        const size_t rows = n - col0, w = std::min<size_t>(5, rows);
        if (start + rows > lines.size())
            return Bad(why, "The coupling block of columns " + IntToStr(int64_t(col0) + 1) + "-" +
                                IntToStr(int64_t(col0 + w)) + " runs past the end of the file.");
        for (size_t r = 0; r < rows; ++r) {
            const size_t k = start + r;
            const std::string_view line = lines[k];
            int atom = 0;
            // The block starting at col0 begins with atom col0 + 1, because the rows above belong
            // to the other triangle. Checking the printed number also catches a wrong `first` or a
            // missing title line.
            if (!IntAt(line, 1, 7, atom) || atom != int(col0 + r) + 1)
                return Bad(why, LineNo(k) + ": the row of atom " + IntToStr(int64_t(col0 + r) + 1) +
                                    " of the coupling block was expected.");
            // Row r of a block holds r + 1 values until the block's width is reached: one in the
            // first row, two in the second, and five from the fifth on in a full block.
            const size_t last = std::min(r, w - 1);
            for (size_t c = 0; c <= last; ++c) {
                // The fields start at columns 8, 22, 36, 50 and 64.
                const int f = 8 + 14 * int(c);
                const std::string_view field = ColView(line, f, f + 13);
                const size_t len = std::min(field.size(), sizeof buf);
                // "0.15D+02" becomes "0.15E+02" in the buffer; the copy is needed because the line
                // is a read-only view. The length is capped at the buffer size.
                for (size_t i = 0; i < len; ++i) buf[i] = (field[i] == 'D' || field[i] == 'd') ? 'E' : field[i];
                double v = 0;
                if (!CheckpointReal(std::string_view(buf, len), v))
                    return Bad(why, FieldWhy(k, "coupling constant", f, f + 13));
                // Both indexes are shifted by col0: in the second block of n = 7, r = 1 and c = 0
                // fill got[6][5], the coupling of atoms 7 and 6.
                got[col0 + r][col0 + c] = v;
            }
        }
        start += rows + 1;  // the title line of the next block
    }
    j = std::move(got);
    return true;
}

StringList CouplingLines(const std::vector<std::vector<double>>& j, const std::vector<std::string>& symbol) {
    StringList out;
    // The smaller size bounds the loop, so each index in `h` is valid for both the matrix and the
    // symbols.
    const size_t n = std::min(j.size(), symbol.size());
    std::vector<size_t> h;
    for (size_t a = 0; a < n; ++a)
        if (symbol[a] == "H") h.push_back(a);
    for (size_t x = 0; x < h.size(); ++x)
        for (size_t y = x + 1; y < h.size(); ++y) {
            std::string line;
            // 29 is the full width of a line: 5 + 3 + 5 + 5 + 11.
            line.reserve(29);
            AppendInt(line, int64_t(h[x]) + 1, 5);
            line += " : ";
            AppendInt(line, int64_t(h[y]) + 1, 5);
            line += "     ";
            // `h` is in ascending order and y > x, so the larger index comes first and the read
            // hits the filled lower triangle. Swapping the two would read the zeros above the
            // diagonal.
            AppendFixed(line, j[h[y]][h[x]], 11, 6);
            out.push_back(std::move(line));
        }
    return out;
}

namespace {

// The lines a coupling block of `n` atoms spans from its first row: the rows
// of every block of five columns and a title line between blocks.
// A line after line `from` that ends the run ("Normal termination",
// "Error termination"): without one the output was cut.
bool Terminated(const std::vector<std::string_view>& lines, size_t from) {
    // The search begins after `from`, so an ending line printed before the shieldings does not
    // count.
    for (size_t k = from + 1; k < lines.size(); ++k)
        if (ContainsText(lines[k], "termination of Gaussian") || ContainsText(lines[k], "Error termination"))
            return true;
    return false;
}

// Must count lines the way ParseCouplingBlock walks them. For n = 7 it gives 7 + (2 + 1) = 10; for
// n = 5 it gives 5, as no title follows the last block.
size_t CouplingBlockLines(size_t n) {
    size_t lines = 0;
    for (size_t col0 = 0; col0 < n; col0 += 5) lines += (n - col0) + (col0 > 0 ? 1 : 0);
    return lines;
}

}  // namespace

void LoadGaussianOutput4NMRShielding(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadGaussianOutput4NMRShielding");
    // Cleared before the file is chosen, so the flag stays false when the file cannot be opened.
    s.Gaussian.GaussianStandardOrientation = false;
    ChooseOutputFile(s, row);
    OutputEntry entry;
    if (!OpenOutputFile(s, row, entry)) return CloseOutputReader(s);
    const std::vector<std::string_view> lines = CheckpointLines(entry.Text);

    const GaussianVersion version = FindGaussianVersion(lines);
    // The oldest version only adds a log line; parsing goes on with the narrower columns used for
    // every version but Standard.
    if (version == GaussianVersion::Oldest) s.log.Add(kOldestGaussianLine);
    s.Gaussian.GaussianStandardOrientation = version == GaussianVersion::Standard;
    // g = lines.size() stands for "not found". The last tensor line wins when the output printed
    // several.
    size_t g = lines.size();
    for (size_t k = lines.size(); k-- > 0;)
        if (ContainsText(lines[k], "GIAO Magnetic shielding tensor")) {
            g = k;
            break;
        }
    // The coupling block: the last "spin-spin coupling J" line after the
    // shieldings; the coupling section has begun where any of its
    // contributions follows them.
    size_t jLine = lines.size();
    bool couplingBegun = false;
    if (g < lines.size())
        for (size_t k = lines.size(); k-- > g;) {
            // The scan runs backwards to line g itself and stops at the last J line. Contribution
            // lines passed on the way set couplingBegun, which later tells a section cut before
            // its J block from one that never started.
            const std::string_view line = lines[k];
            couplingBegun = couplingBegun || ContainsText(line, "spin-spin coupling") ||
                            ContainsText(line, "contribution to J") || ContainsText(line, "contribution to K");
            if (ContainsText(line, "spin-spin coupling J")) {
                jLine = k;
                break;
            }
        }
    if (version == GaussianVersion::None) s.log.Add(std::string(row.NotContained));
    if (g == lines.size()) {
        s.log.Add(std::string(kNoTensor));
        RestoreCaption(s, entry.OldCaptionPath);
    }
    if (version == GaussianVersion::None || g == lines.size()) return CloseOutputReader(s);

    LoadFrame frame(s);
    OutputAtoms atoms;
    StringList notes;
    ShieldingEntries entries;
    std::vector<std::vector<double>> coupling;
    std::string why;
    // Starts as "a J line exists" and is turned off below if the block proves to be cut.
    bool found = jLine < lines.size();
    const bool parsed = ParseGaussianOrientation(lines, atoms, notes, why);
    for (const std::string& line : notes) s.log.Add(line);
    const size_t n = atoms.Element.size();
    if (!parsed ||
        (n > 0 && !ParseGaussianNMRShielding(lines, g, n, version == GaussianVersion::Standard, entries, why)))
        return RefuseOutput(s, frame, entry, {why});
    // A file that ends inside the coupling section (before its J block or
    // within it) keeps its shieldings; the couplings are left out, and the
    // worksheet says so. A bad line inside a whole block refuses the file.
    std::string cutNote;
    // The J line and the one below it are skipped to reach the first row.
    if (n > 0 && found && !ParseCouplingBlock(lines, jLine + 2, n, coupling, why)) {
        // Tells a bad line from a cut block by whether the file goes on past the block's full
        // length. With n = 7 and the J line at index 100, the rows end at 111: if index 112 exists
        // the block is whole and the failure refuses the file; otherwise it counts as cut.
        if (jLine + 2 + CouplingBlockLines(n) < lines.size()) return RefuseOutput(s, frame, entry, {why});
        found = false;
        cutNote = "Warning: The spin-spin coupling J block (" + LineNo(jLine) +
                  ") was cut off by the end of the file: the shieldings are loaded, the couplings are not.";
    } else if (!found && couplingBegun) {
        cutNote = "Warning: The spin-spin coupling section was cut off by the end of the file before its J block: "
                  "the shieldings are loaded, the couplings are not.";
    } else if (!found && !Terminated(lines, g)) {
        // Reached only when no coupling line was seen and nothing after the shieldings ends the
        // run. A finished run without couplings gets no warning.
        cutNote = "Warning: The file ends early, at " + LineNo(lines.size() - 1) +
                  ", after the shieldings and before any spin-spin coupling section or the line that ends the "
                  "run: the shieldings are loaded, the couplings are not.";
    }
    if (!CommitNmrAtoms(s, frame, row, entry, std::move(atoms))) return;
    NmrTables& t = s.Nmr;
    // Set only after the commit, and it tells whether NMRTensor belongs to this output, since the
    // matrix is assigned only when a block was read.
    t.NMRTensorFound = found;
    // Copied before `entries` is moved away, because CouplingLines still needs the symbol of every
    // atom.
    const std::vector<std::string> symbol = entries.Symbol;
    StoreShieldings(s, std::move(entries));
    // The old pair lines go whatever StoreShieldings returned, as they describe the previous
    // molecule.
    t.NMRCouplingLines.clear();
    if (found) {
        s.log.Add("extracting spin-spin coupling J ...");
        t.NMRTensor = std::move(coupling);
        // Built from the stored matrix, because `coupling` was moved from on the line above.
        t.NMRCouplingLines = CouplingLines(t.NMRTensor, symbol);
        s.log.Add("Done");
    }
    // Held back until after the commit, since its text says that the shieldings are loaded; a
    // refused file never gets it.
    if (!cutNote.empty()) s.log.Add(cutNote);
    CloseOutputReader(s);
}

}  // namespace vx
