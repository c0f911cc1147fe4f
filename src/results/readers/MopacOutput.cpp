#include "results/readers/MopacOutput.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "common/StatedCount.h"
#include "common/Text.h"
#include "gamess/GamessState.h"
#include "gamess/ResultFiles.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "orbitals/MOAccumulation.h"
#include "orbitals/OrbitalState.h"
#include "results/readers/MopacOrbitals.h"
#include "results/readers/MopacText.h"
#include "results/readers/OutputFrame.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {

namespace {

using Lines = std::vector<std::string_view>;

// ---- version ------------------------------------------------------------------

struct GeometryVersion {
    bool Mopac = false, Mopac6 = false, Mopac2002 = false, Mopac93 = false;
    int Number = 0;          // 13 to 17 from the first line; 0 none
    bool Modern = false;     // MOPAC2007 or later named in the first 17 lines
    int Mopac6Layout = 0;    // 1, 2, 3 (0 none)
    StringList Notes;        // the version lines, in order
    // Outputs of MOPAC2007 and later print the geometry in the fields of the
    // numbered versions even when their first line is a row of asterisks.
    bool NewFields() const { return Number != 0 || Modern; }
};

GeometryVersion IdentifyGeometryOutput(const Lines& lines) {
    GeometryVersion v;
    for (std::string_view line : lines) {
        if (!ContainsText(line, "MOPAC")) continue;
        v.Mopac = true;
        // MOPAC 6.00 itself writes "MOPAC:  VERSION  6.00".
        if (ContainsText(line, "Ver.6") || ContainsText(line, "MOPAC6") || ContainsText(line, "VERSION  6.")) {
            v.Mopac6 = true;
            v.Notes.push_back("--- MOPAC Ver.6");
        } else if (ContainsText(line, "Fujitsu")) {
            v.Notes.push_back("--- MOPAC Fujitsu");
        }
        break;
    }
    if (!lines.empty()) {
        static constexpr std::array<std::pair<int, const char*>, 5> kNumbers = {
            {{13, "MOPAC2012 Ver.13"}, {14, "MOPAC2012 Ver.14"}, {15, "MOPAC2012 Ver.15"}, {16, "MOPAC2016 Ver.16"},
             {17, "MOPAC2016 Ver.17"}}};
        for (const auto& [n, name] : kNumbers)
            if (ContainsText(lines[0], "Version " + std::to_string(n) + ".")) {
                v.Number = n;
                v.Notes.push_back(std::string("--- ") + name);
                break;
            }
    }
    if (!v.Mopac6) {
        for (size_t k = 0; k < std::min<size_t>(6, lines.size()); ++k) {
            if (ContainsText(lines[k], "MOPAC2002 Version 1.5")) {
                v.Mopac2002 = true;
                v.Notes.push_back("--- MOPAC2002 Ver.1.5");
                break;
            }
            if (ContainsText(lines[k], "MOPAC 93")) {
                v.Mopac93 = true;
                v.Notes.push_back("--- MOPAC93");
                break;
            }
        }
    }
    v.Modern = NamesModernMopac(lines);
    return v;
}

// ---- the run's messages -------------------------------------------------------

// The framed block of error and termination messages that MOPAC writes at the
// end of a run: its lines without the frame. Empty when there is none.
StringList TerminationMessages(const Lines& lines) {
    StringList out;
    size_t k = lines.size();
    for (size_t i = lines.size(); i-- > 0;)
        if (ContainsText(lines[i], "Error and normal termination messages")) {
            k = i;
            break;
        }
    if (k == lines.size()) return out;
    for (size_t i = k + 1; i < lines.size(); ++i) {
        std::string_view t = TrimView(lines[i]);
        if (t.empty() || t.find_first_not_of('*') == std::string_view::npos) break;
        while (!t.empty() && t.front() == '*') t.remove_prefix(1);
        while (!t.empty() && t.back() == '*') t.remove_suffix(1);
        t = TrimView(t);
        if (!t.empty()) out.emplace_back(t);
    }
    return out;
}

// ---- geometry -----------------------------------------------------------------

struct Dipole {
    bool Found = false;
    double X = 0, Y = 0, Z = 0, Total = 0;
};

struct Geometry {
    OutputAtoms Atoms;
    Dipole Moment;
};

// A block headed by "NO. ATOM X Y Z": its atoms start two lines further down.
bool HasAtomHeader(std::string_view head) {
    return ContainsText(head, "NO. ATOM") || ContainsText(head, "NO.       ATOM");
}

// The line of the first atom of the block at `title`.
size_t FirstAtomLine(const Lines& lines, size_t title) {
    return title + 2 < lines.size() && HasAtomHeader(lines[title + 2]) ? title + 4 : title + 2;
}

// An atom line of a headed block as the newer versions print it: number,
// symbol and three coordinates separated by blanks, whatever their widths
// ("     1         O          0.0000      0.0000      0.0000").
void ReadHeadedAtom(const MopacLines& f, size_t k, OutputAtoms& atoms) {
    const std::vector<std::string_view> words = BlankSeparatedWords(f.L[k]);
    if (words.size() != 5 || !ParseInt(words[0]))
        f.Fail(k, "an atom line of the geometry block holds no number, symbol and three coordinates.");
    if (words[1].size() > 3) f.Fail(k, "the element symbol is longer than three letters.");
    atoms.Element.emplace_back(words[1]);
    static constexpr const char* kAxis[3] = {"X", "Y", "Z"};
    std::vector<double>* out[3] = {&atoms.X, &atoms.Y, &atoms.Z};
    for (int a = 0; a < 3; ++a) {
        const auto value = ParseFloat(words[size_t(a) + 2]);
        if (!value) f.Fail(k, std::string("the ") + kAxis[a] + " coordinate is no number (\"" +
                                  std::string(words[size_t(a) + 2]) + "\").");
        out[a]->push_back(*value);
    }
}

// The first atom line of the block at `title`: the first that starts with a
// whole number (its serial) after the title; the blank lines and the column
// titles between vary, so they are not counted. None within three lines.
std::optional<size_t> SerialLine(const Lines& lines, size_t title) {
    for (size_t j = title + 1; j < lines.size() && j <= title + 4; ++j) {
        const std::string_view t = TrimView(lines[j]);
        if (ParseInt(t.substr(0, t.find(' ')))) return j;
    }
    return std::nullopt;
}

// The atoms of the block at `title` and the last dipole of the file.
Geometry ReadGeometry(const MopacLines& f, size_t title, const GeometryVersion& v) {
    Geometry g;
    f.At(title + 2, "the geometry block");
    size_t k = SerialLine(f.L, title).value_or(title + 2);
    // The newer versions print a headed block in fields of their own widths.
    const bool headed = title + 2 < f.L.size() && HasAtomHeader(f.L[title + 2]);
    const bool headedNew = headed && v.NewFields() && !v.Mopac6;
    struct Field {
        int First, Width;
    };
    Field el{13, 4};
    if (v.Mopac6)
        el = {13, 5};
    else if (v.NewFields())
        el = {7, 4};
    std::array<Field, 3> xyz{{{32, 10}, {42, 10}, {52, 10}}};
    if (v.Mopac2002)
        xyz = {{{22, 11}, {34, 11}, {46, 11}}};
    else if (v.NewFields())
        xyz = {{{14, 16}, {30, 16}, {46, 16}}};
    else if (v.Mopac6 && v.Mopac6Layout == 1)
        xyz = {{{31, 10}, {41, 10}, {51, 10}}};
    else if (v.Mopac6 && v.Mopac6Layout == 2)
        xyz = {{{21, 10}, {31, 10}, {41, 10}}};
    static constexpr const char* kAxis[3] = {"X", "Y", "Z"};
    for (;; ++k) {
        const std::string_view line = f.At(k, "the end of the geometry block (an empty line)");
        if (line.empty()) break;
        if (headedNew) {
            ReadHeadedAtom(f, k, g.Atoms);
            continue;
        }
        g.Atoms.Element.emplace_back(TrimView(ColView(line, el.First, el.First + el.Width - 1)));
        if (g.Atoms.Element.back().empty() || g.Atoms.Element.back().size() > 3)
            f.Fail(k, "the element symbol in columns " + IntToStr(el.First) + "-" +
                          IntToStr(el.First + el.Width - 1) + " is empty or longer than three letters.");
        std::vector<double>* out[3] = {&g.Atoms.X, &g.Atoms.Y, &g.Atoms.Z};
        for (int a = 0; a < 3; ++a)
            out[a]->push_back(f.Real(k, xyz[size_t(a)].First, xyz[size_t(a)].Width,
                                     std::string("the ") + kAxis[a] + " coordinate"));
    }
    for (size_t i = f.L.size(); i-- > 0;) {
        if (!ContainsText(f.L[i], "DIPOLE") || !ContainsText(f.L[i], "TOTAL")) continue;
        g.Moment.Found = true;
        f.At(i + 3, "the dipole moment");
        // Plus 0: a printed "-0.000" is shown as 0.
        g.Moment.X = f.Real(i + 3, 12, 10, "the dipole's X") + 0.0;
        g.Moment.Y = f.Real(i + 3, 22, 10, "the dipole's Y") + 0.0;
        g.Moment.Z = f.Real(i + 3, 32, 10, "the dipole's Z") + 0.0;
        g.Moment.Total = f.Real(i + 3, 42, 10, "the dipole's total") + 0.0;
        break;
    }
    return g;
}

// The atom count the last "Empirical Formula: ... =  N atoms" line states
// (MOPAC2007 and later); 0 when there is none. `at` becomes its line.
size_t StatedMopacAtoms(const Lines& lines, size_t& at) {
    for (size_t i = lines.size(); i-- > 0;) {
        const std::string_view line = lines[i];
        if (!ContainsText(line, "Empirical Formula")) continue;
        const size_t eq = line.rfind('=');
        if (eq == std::string_view::npos || !ContainsText(line.substr(eq), "atoms")) continue;
        const std::string_view count = TrimView(line.substr(eq + 1));
        const std::optional<int> n = ParseInt(count.substr(0, count.find(' ')));
        if (!n || *n <= 0) continue;
        at = i;
        return size_t(*n);
    }
    return 0;
}

// The elements of the output's first "CARTESIAN COORDINATES" block (the
// input geometry) when it comes before the final block at `title`, in order:
// its lines from the first atom line on while each starts with a serial and
// an element. `at` becomes the block's title line. Empty when there is none.
std::vector<std::string_view> InputGeometryElements(const Lines& lines, size_t title, size_t& at) {
    std::vector<std::string_view> elements;
    for (size_t i = 0; i < title; ++i) {
        if (TrimView(lines[i]) != "CARTESIAN COORDINATES") continue;
        at = i;
        for (size_t k = SerialLine(lines, i).value_or(lines.size()); k < lines.size(); ++k) {
            const std::vector<std::string_view> words = BlankSeparatedWords(lines[k]);
            if (words.size() < 2 || !ParseInt(words[0])) break;
            elements.push_back(words[1]);
        }
        break;
    }
    return elements;
}

// The final block `title` held to what it must hold: "" when it may load,
// else why the output is refused (after the fixed phrase, the line and the
// two counts).
std::string FinalBlockRefusal(size_t title, std::string_view stater, size_t statedAt, size_t stated, size_t found) {
    return "Warning: MOPAC output: the final geometry block (Line " + IntToStr(int64_t(title) + 1) + "): " +
           StatedCountRefusal(std::string(stater) + " (Line " + IntToStr(int64_t(statedAt) + 1) + ")", stated,
                              "atoms", found);
}

// An output without an "Empirical Formula" line: the final block holds the
// atoms of the input geometry, as many and the same elements in order.
std::string HoldToInputGeometry(const Lines& lines, size_t title, const OutputAtoms& atoms) {
    size_t at = 0;
    const std::vector<std::string_view> input = InputGeometryElements(lines, title, at);
    if (input.empty()) return {};
    if (atoms.Element.size() != input.size())
        return FinalBlockRefusal(title, "the input geometry", at, input.size(), atoms.Element.size());
    for (size_t i = 0; i < input.size(); ++i)
        if (!SameText(atoms.Element[i], input[i]))
            return "Warning: MOPAC output: the final geometry block (Line " + IntToStr(int64_t(title) + 1) +
                   ") holds " + atoms.Element[i] + " as atom " + IntToStr(int64_t(i) + 1) +
                   ", but the input geometry (Line " + IntToStr(int64_t(at) + 1) + ") holds " + std::string(input[i]) +
                   " there.";
    return {};
}

// Holds the final block to the count the output states: a block that lists
// the stated atoms more than once (the same atoms again) keeps one copy and
// adds a note; any other count than the stated one gives why the output is
// refused ("" when it may load). Without a stated count the block is held to
// the input geometry.
std::string HoldToStatedAtoms(const Lines& lines, size_t title, OutputAtoms& atoms, StringList& notes) {
    size_t at = 0;
    const size_t n = StatedMopacAtoms(lines, at), m = atoms.Element.size();
    if (n == 0) return HoldToInputGeometry(lines, title, atoms);
    if (m == n) return {};
    bool copies = m > n && m % n == 0;
    for (size_t i = n; copies && i < m; ++i)
        copies = atoms.Element[i] == atoms.Element[i % n] && atoms.X[i] == atoms.X[i % n] &&
                 atoms.Y[i] == atoms.Y[i % n] && atoms.Z[i] == atoms.Z[i % n];
    if (!copies) return FinalBlockRefusal(title, "the empirical formula", at, n, m);
    for (auto* v : {&atoms.X, &atoms.Y, &atoms.Z}) v->resize(n);
    atoms.Element.resize(n);
    notes.push_back("Warning: MOPAC output: the final geometry block (Line " + IntToStr(int64_t(title) + 1) +
                    ") lists its " + IntToStr(int64_t(n)) + " atoms " + IntToStr(int64_t(m / n)) +
                    " times: one copy was taken.");
    return {};
}

void ApplyDipole(Session& s, const Dipole& d) {
    GamessState& g = s.Gamess;
    g.DipoleLoaded = d.Found;
    g.DipoleX = d.X;
    g.DipoleY = d.Y;
    g.DipoleZ = d.Z;
    g.DipoleTotal = d.Total;
    s.Scene.DipoleOriginX = s.Scene.DipoleOriginY = s.Scene.DipoleOriginZ = 0;
    if (!d.Found) return;
    EnableAsWaitedFor(s, "ShowDipoleMoment1");
    s.log.Add("*** Dipole Moments ***");
    s.log.Add(" Point (in Angstrom)");
    s.log.Add(" X : " + FloatToStr(s.Scene.DipoleOriginX));
    s.log.Add(" Y : " + FloatToStr(s.Scene.DipoleOriginY));
    s.log.Add(" Z : " + FloatToStr(s.Scene.DipoleOriginZ));
    s.log.Add(std::string(32, '-'));
    s.log.Add("dX : " + FloatToStr(d.X));
    s.log.Add("dY : " + FloatToStr(d.Y));
    s.log.Add("dZ : " + FloatToStr(d.Z));
    s.log.Add("Total : " + FloatToStr(d.Total) + " Debye");
    SetDipoleArrow(s);
}

// ---- orbitals -------------------------------------------------------------------

// The columns of the two block layouts.
struct BlockLayout {
    bool Wide = true;  // 10-column fields
    int RootFirst() const { return Wide ? 16 : 13; }
    int Step() const { return Wide ? 10 : 8; }
    int SymFirst() const { return Wide ? 13 : 12; }
    int ValueFirst() const { return Wide ? 13 : 11; }
    int LabelWidth() const { return Wide ? 12 : 10; }
    // Columns of a block whose first AO line has `length` characters; 8 for
    // a full block, 0 when the length fits no block.
    int Columns(size_t length) const {
        const int base = Wide ? 12 : 10;
        if (int(length) < base + Step()) return 0;
        const int m = (int(length) - base) / Step();
        return m <= 8 && base + m * Step() == int(length) ? m : 0;
    }
};

// No eigenvector blocks to read; `Written` when the output has a heading
// for them (the blocks are then missing or unreadable).
struct NotFound {
    bool Written = true;
};

// Whether line i heads a closed-shell orbital block: a "Root No." line with
// the eigenvalues four lines below it.
bool OrbitalBlockHead(const Lines& L, size_t i) {
    return ContainsText(L[i], "ROOT NO.") && i + 4 < L.size() && !TrimView(L[i + 4]).empty();
}

MopacOrbitalSet ReadEigenvectors(Session& s, const MopacLines& f) {
    const Lines& L = f.L;
    MopacOrbitalSet o;
    size_t alphaFrom = 0, alphaTo = 0, betaFrom = 0;
    auto last = [&](std::string_view what, size_t stop) -> std::optional<size_t> {
        for (size_t i = L.size(); i-- > stop;)
            if (ContainsText(L[i], what)) return i;
        return std::nullopt;
    };
    const auto a = last("ALPHA EIGENVECTORS", 0);
    o.Uhf = a.has_value();
    if (o.Uhf) {
        const auto b = last("BETA EIGENVECTORS", 0);
        if (!b) throw NotFound{};
        s.log.Add("Alpha Eigenvectors : Line " + IntToStr(int64_t(*a)));
        s.log.Add(" Beta Eigenvectors : Line " + IntToStr(int64_t(*b)));
        alphaFrom = *a;
        alphaTo = *b >= 1 ? *b - 1 : 0;  // up to the line before B - 1
        betaFrom = *b;
    } else {
        // The last title of orbital blocks. A force run heads its normal
        // coordinates "EIGENVECTORS" and "ASSOCIATED EIGENVECTORS" too, but
        // their rows are numbered coordinates where an orbital block's rows
        // carry AO labels ("S   C    1").
        auto orbitalTitle = [&](size_t t) {
            for (size_t i = t + 1; i < L.size(); ++i) {
                if (!OrbitalBlockHead(L, i)) continue;
                const std::vector<std::string_view> row = BlankSeparatedWords(i + 6 < L.size() ? L[i + 6] : "");
                return row.empty() || !ParseInt(row.front());
            }
            return true;
        };
        std::optional<size_t> e;
        for (size_t i = L.size(); i-- > 35 && !e;)
            if (ContainsText(L[i], "EIGENVECTORS") && orbitalTitle(i)) e = i;
        if (!e) throw NotFound{false};
        s.log.Add("Eigenvectors : Line " + IntToStr(int64_t(*e)));
        alphaFrom = *e;
        alphaTo = L.size();
    }
    std::vector<size_t> alpha, beta;
    for (size_t i = alphaFrom; i < alphaTo && i < L.size(); ++i) {
        if (!ContainsText(L[i], "ROOT NO.") || (!o.Uhf && !OrbitalBlockHead(L, i))) continue;
        alpha.push_back(i);
    }
    if (o.Uhf)
        for (size_t i = betaFrom; i < L.size(); ++i)
            if (ContainsText(L[i], "ROOT NO.")) beta.push_back(i);
    if (alpha.empty()) throw NotFound{};
    // The blocks of a set follow one another at equal spacing; a "Root No."
    // line further on belongs to something else (a later job, the normal
    // coordinates of a force run).
    auto oneSet = [](std::vector<size_t>& heads) {
        for (size_t j = 2; j < heads.size(); ++j)
            if (heads[j] - heads[j - 1] != heads[1] - heads[0]) {
                heads.resize(j);
                break;
            }
    };
    oneSet(alpha);
    oneSet(beta);

    const size_t h0 = alpha.front();
    BlockLayout lay;
    lay.Wide = BlockLayout{true}.Columns(f.At(h0 + 6, "the first AO line").size()) != 0;
    int full = 0, partial = 0;
    for (size_t h : alpha) {
        const int m = lay.Columns(f.At(h + 6, "the first AO line of the block").size());
        if (m == 8) ++full;
        else if (m > 0) partial = m;
    }
    o.NumAO = 8 * full + partial;
    if (o.NumAO == 0) f.Fail(h0 + 6, "no eigenvector block has a known width.");
    size_t n = 0;
    while (h0 + 6 + n < L.size() && L[h0 + 6 + n].size() > 10) ++n;
    if (h0 + 6 + n >= L.size()) f.Fail(L.size() - 1, "the AO lines of the first block run to the end of the file.");
    if (alpha.size() > 1 && alpha[1] - alpha[0] < n + 6)
        f.Fail(alpha[1], "this block header lies inside the AO lines of the block before it.");
    o.First = f.Int(h0, lay.RootFirst(), 4, "the first root number");
    const int lastCol = partial > 0 ? partial - 1 : 7;
    o.LastAlpha = f.Int(alpha.back(), lay.RootFirst() + lay.Step() * lastCol, 4, "the last root number");

    o.Method = RunMethod(L, o.Pm7);
    o.AtomRows = CheckLabels(f, h0 + 6, n, lay.LabelWidth(), s.Mol, o.Method);

    const size_t sets = o.Uhf ? 2 : 1;
    const size_t blocks = size_t(full) + (partial > 0 ? 1 : 0);
    if (o.Uhf && beta.size() < blocks)
        f.Fail(L.size() - 1, "the beta set has " + IntToStr(int64_t(beta.size())) + " blocks, the alpha set " +
                                 IntToStr(int64_t(blocks)) + ".");
    const size_t rows = sets * size_t(o.NumAO);
    o.Coef.assign(rows, std::vector<double>(n, 0.0));
    o.Energy.assign(rows, 0.0);
    o.Symmetry.assign(rows, std::string());
    for (size_t set = 0; set < sets; ++set) {
        const std::vector<size_t>& heads = set == 0 ? alpha : beta;
        for (size_t b = 0; b < blocks; ++b) {
            const bool isLast = b == size_t(full);
            const size_t h = heads[b];
            const int cols = isLast ? partial : 8;
            const size_t row0 = set * size_t(o.NumAO) + 8 * b;
            const std::string_view symLine = f.At(h + 2, "the symmetry labels");
            const std::string_view eLine = f.At(h + 4, "the eigenvalues");
            f.At(h + 5 + n, "the AO lines of the block");
            for (int c = 0; c < cols; ++c) {
                const int sf = lay.SymFirst() + lay.Step() * c;
                o.Symmetry[row0 + size_t(c)] = std::string(TrimView(ColView(symLine, sf, sf + lay.Step() - 1)));
                o.Energy[row0 + size_t(c)] =
                    f.Real(h + 4, lay.ValueFirst() + lay.Step() * c, lay.Step(), "the eigenvalue");
            }
            (void)eLine;
            for (size_t i = 0; i < n; ++i) {
                const size_t k = h + 6 + i;
                for (int c = 0; c < cols; ++c)
                    o.Coef[row0 + size_t(c)][i] =
                        f.Real(k, lay.ValueFirst() + lay.Step() * c, lay.Step(), "the coefficient");
            }
        }
    }
    o.Charge = RunCharge(f);
    return o;
}

}  // namespace

std::string RunMethod(const std::vector<std::string_view>& lines, bool& pm7) {
    pm7 = false;
    for (std::string_view line : lines) {
        if (!ContainsText(line, "CALCULATION")) continue;
        if (ContainsText(line, "PM7")) {
            pm7 = true;
            return "PM6";
        }
        if (ContainsText(line, "PM6")) return "PM6";
        if (ContainsText(line, "AM1")) return "AM1";
        if (ContainsText(line, "MNDO")) return "MNDO";
        if (ContainsText(line, "PM3")) return "PM3";
    }
    return "PM3";
}

int RunCharge(const MopacLines& f) {
    for (size_t k = 0; k < f.L.size(); ++k) {
        const std::string_view line = f.L[k];
        if (!ContainsText(line, "CHARGE=")) continue;
        std::string upper = UpperCase(line);
        std::string_view rest = std::string_view(line).substr(upper.find("CHARGE=") + 7);
        size_t n = 0;
        if (n < rest.size() && (rest[n] == '+' || rest[n] == '-')) ++n;
        const size_t digits = n;
        while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
        const auto v = n > digits ? ParseInt(rest.substr(0, n)) : std::nullopt;
        if (!v) f.Fail(k, "no whole number follows \"CHARGE=\".");
        return *v;
    }
    return 0;
}

std::vector<int> CheckLabels(const MopacLines& f, size_t first, size_t n, int labelWidth, const Molecule& m,
                             const std::string& method) {
    static constexpr std::array<std::string_view, 9> kKinds = {"S", "PX", "PY", "PZ", "X2", "XZ", "Z2", "YZ", "XY"};
    std::vector<int> rows;
    size_t k = 0;
    for (int a = 0; a < m.MaxAtmNum; ++a) {
        const std::string& sym = m.AtomElement[size_t(a)];
        const int want = SemiEmpAOCount(method, sym);
        rows.push_back(want);
        for (int r = 0; r < want; ++r, ++k) {
            const std::string where = "atom " + IntToStr(a + 1) + " (" + sym + ") takes " + IntToStr(want) +
                                      " AO rows under " + method;
            if (k >= n) f.Fail(first + n - 1, "the orbital listing ends before " + where + ".");
            const std::string_view label = ColView(f.L[first + k], 1, labelWidth);
            std::vector<std::string_view> tok;
            for (size_t p = 0; p < label.size();) {
                while (p < label.size() && label[p] == ' ') ++p;
                const size_t q = p;
                while (p < label.size() && label[p] != ' ') ++p;
                if (p > q) tok.push_back(label.substr(q, p - q));
            }
            if (tok.size() != 3 || ParseInt(tok[2]) != a + 1 || !SameText(tok[1], sym) ||
                !SameText(tok[0], kKinds[size_t(r)]))
                f.Fail(first + k, "the AO label \"" + std::string(TrimView(label)) + "\" does not fit the molecule: " +
                                      where + ".");
        }
    }
    if (k != n) f.Fail(first + k, "the orbital listing has more AO rows than the molecule's atoms take.");
    return rows;
}

int CountValenceElectrons(Session& s) {
    struct Row {
        int Count;
        std::array<std::string_view, 11> Symbols;
    };
    static constexpr std::array<Row, 11> kTable = {{
        {1, {"H", "Li", "Na", "K", "Rb", "Cs"}},
        {2, {"He", "Be", "Mg", "Ca", "Sr", "Ba", "Zn", "Cd", "Hg"}},
        {3, {"B", "Al", "Ga", "In", "Tl", "Sc", "Y", "La", "Lu"}},
        {4, {"C", "Si", "Ge", "Sn", "Pb", "Ti", "Zr", "Hf"}},
        {5, {"N", "P", "As", "Sb", "Bi", "V", "Nb", "Ta"}},
        {6, {"O", "S", "Se", "Te", "Cr", "Mo", "W", "Ne", "Ar", "Kr", "Xe"}},
        {7, {"F", "Cl", "Br", "I", "Mn", "Tc", "Re"}},
        {8, {"Fe", "Ru", "Os"}},
        {9, {"Co", "Rh", "Ir"}},
        {10, {"Ni", "Pd", "Pt"}},
        {11, {"Cu", "Ag", "Au"}},
    }};
    OrbitalState& o = s.Orbitals;
    o.UnrecognizableAtomFound = false;
    int sum = 0;
    const Molecule& m = s.Mol;
    for (int a = 0; a < m.MaxAtmNum; ++a) {
        const std::string& sym = m.AtomElement[size_t(a)];
        int count = 0;
        for (const Row& r : kTable)
            for (std::string_view t : r.Symbols)
                // The usual spelling, or a two-letter symbol in capitals.
                if (!t.empty() && (sym == t || (t.size() == 2 && sym == UpperCase(t)))) count = r.Count;
        if (count == 0) {
            s.log.Add("*** Unrecognizable atom name [" + sym + "] was found! ***");
            o.UnrecognizableAtomFound = true;
        }
        sum += count;
    }
    return sum - o.MopacEigenCount;
}

void NoMopacOrbitals(Session& s) {
    s.log.Add("");
    s.log.Add("*** No Molecular Orbital or Fail to Read ***");
    s.log.Add("*** In the latter case, try to load the MOPAC output.");
    s.Menu.SetEnabled("MolecularOrbitalViewer1", false);
}

void CommitMopacOrbitals(Session& s, MopacOrbitalSet&& got) {
    s.log.Add("");
    s.log.Add("Molecular Orbitals from #" + IntToStr(got.First) + " to #" + IntToStr(got.LastAlpha) +
              " have been found.");
    if (got.Uhf) s.log.Add("Beta orbitals of UHF calculation have also been read.");
    s.log.Add("Use $VEC/Molecular Orbital Viewer to visualize them.");

    OrbitalState& o = s.Orbitals;
    o.MOIsUHF = got.Uhf;
    o.NumAO = got.NumAO;
    o.MOCoef = std::move(got.Coef);
    o.MOEnergy = std::move(got.Energy);
    o.MOSymmetry = std::move(got.Symmetry);
    o.MOBetaRowOffset = got.First;
    o.NumMOAlpha = got.LastAlpha;
    o.MOAtomAORows = std::move(got.AtomRows);
    o.MOCentreList.clear();
    for (int a = 0; a < s.Mol.MaxAtmNum; ++a) {
        const std::string& sym = s.Mol.AtomElement[size_t(a)];
        if (std::none_of(o.MOCentreList.begin(), o.MOCentreList.end(),
                         [&](const std::string& c) { return SameText(c, sym); }))
            o.MOCentreList.push_back(sym);
    }
    std::sort(o.MOCentreList.begin(), o.MOCentreList.end(),
              [](const std::string& x, const std::string& y) { return CompareText(x, y) < 0; });
    o.MopacEigenCount = got.Charge;
    if (got.Charge != 0) s.log.Add("CHARGE= " + IntToStr(got.Charge));
    o.NumMOsInVec = CountValenceElectrons(s);
    o.MOBasisName = got.Method;
    if (got.Pm7) s.log.Add("PM7 calculation: the orbitals are drawn with the PM6 Slater exponents.");
    o.MOBetaSelected = true;
    if (!o.UnrecognizableAtomFound) s.Menu.SetEnabled("MolecularOrbitalViewer1", true);
}

void ParseMOPACEigenvectors(Session& s, const std::vector<std::string_view>& lines) {
    const MopacLines f{lines};
    MopacOrbitalSet got;
    try {
        got = ReadEigenvectors(s, f);
    } catch (const NotFound& n) {
        NoMopacOrbitals(s);
        if (!n.Written)
            s.log.Add("This output holds no eigenvectors: MOPAC writes them when the job has the VECTORS keyword.");
        return;
    } catch (const MopacUnusable& u) {
        s.log.Add(u.Why);
        s.log.Add("*** The molecular orbitals were not read. ***");
        s.Menu.SetEnabled("MolecularOrbitalViewer1", false);
        return;
    }
    CommitMopacOrbitals(s, std::move(got));
}

void LoadMOPACOutput4ReactionPath(Session&) {}

void LoadMOPACOutput4OptGeometry(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadMOPACOutput4OptGeometry");
    OutputEntry entry;
    if (!OpenOutputFile(s, row, entry)) return CloseOutputReader(s);
    const Lines lines = SplitLineViews(entry.Text);
    const MopacLines f{lines};
    GeometryVersion v = IdentifyGeometryOutput(lines);
    for (const std::string& note : v.Notes) s.log.Add(note);

    size_t title = 0;
    if (v.Mopac)
        for (size_t i = lines.size(); i-- > 0;)
            // The block's own title, not "FORCE CONSTANT IN CARTESIAN
            // COORDINATES" nor a keyword's description.
            if (TrimView(lines[i]) == "CARTESIAN COORDINATES") {
                title = i;
                break;
            }
    auto length = [&](size_t k) { return k < lines.size() ? lines[k].size() : 0; };
    if (v.Mopac6 && title >= 1) {
        const size_t l = length(title + 4);
        v.Mopac6Layout = l == 60 ? 1 : l == 50 ? 2 : l == 61 ? 3 : 0;
    }
    s.log.Add("parsing MOPAC output ...");
    bool geometry = false;
    if (title >= 1) {
        // Measured on the first atom line, below the "NO. ATOM" header where
        // there is one: the headed layouts are 50 to 60 columns wide.
        if (v.Number >= 14 || (v.Modern && v.Number == 0 && !v.Mopac6)) {
            const size_t first = FirstAtomLine(lines, title);
            geometry = length(first) >= (first == title + 4 ? 50u : 60u);
        } else if (v.Mopac6) {
            geometry = length(title + 4) >= 50 && v.Mopac6Layout != 0;
        } else {
            geometry = length(title + 4) >= 60;
        }
    }
    bool done = false;
    for (size_t i = lines.size(); i-- > 0;)
        if (ContainsText(lines[i], "== MOPAC DONE ==")) {
            done = true;
            break;
        }
    for (std::string_view key : {"pKa for hydrogen", "FINAL HEAT OF FORMATION"})
        for (std::string_view line : lines)
            if (ContainsText(line, key)) {
                s.log.Add(std::string(line));
                break;
            }
    // MOPAC finishes with "== MOPAC DONE ==" after an error too: its own
    // messages say whether the run went well.
    const StringList messages = TerminationMessages(lines);
    if (!messages.empty()) {
        s.log.Add("*** Error and normal termination messages reported in this calculation ***");
        for (const std::string& m : messages)
            if (!SameText(m, "Error and normal termination messages reported in this calculation")) s.log.Add(m);
        if (std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
                return !SameText(m, "JOB ENDED NORMALLY") &&
                       !SameText(m, "Error and normal termination messages reported in this calculation");
            }))
            s.log.Add("Warning: MOPAC reported errors in this calculation (the messages above).");
    }

    LoadFrame frame(s);
    if (!done) {
        std::string lastLine;
        for (size_t i = lines.size(); i-- > 0;)
            if (!TrimView(lines[i]).empty() || i == 0) {
                lastLine = std::string(TrimView(lines[i]));
                break;
            }
        s.prompt().Message("*** Calculation was abnormally terminated. ***\r\n" + lastLine);
        return RefuseOutput(s, frame, entry, {"*** Calculation was abnormally terminated. ***", lastLine});
    }
    if (!geometry) return RefuseOutput(s, frame, entry, {"*** No optimized geometry found ***"});
    s.log.Add("applying optimized geometry ...");
    Geometry g;
    try {
        g = ReadGeometry(f, title, v);
    } catch (const MopacUnusable& u) {
        return RefuseOutput(s, frame, entry, {u.Why});
    }
    StringList countNotes;
    if (std::string why = HoldToStatedAtoms(lines, title, g.Atoms, countNotes); !why.empty())
        return RefuseOutput(s, frame, entry, {why});
    for (const std::string& note : countNotes) s.log.Add(note);
    if (!CommitOutput(s, frame, row, entry, std::move(g.Atoms))) return;
    // After a job of the MOPAC window the caption goes on naming the structure
    // file the job was made from; Save stays off so that the optimised
    // geometry never overwrites that file (Save As writes it anywhere).
    if (s.Outside.MopacOptGeometryMode) UnbindSave(s);
    ApplyDipole(s, g.Moment);

    OrbitalState& o = s.Orbitals;
    o.MopacModernOutput = v.Modern;
    if (v.Modern)
        ParseMOPACEigenvectors(s, lines);
    else if (v.Mopac6) {
        if (o.ParseMOPAC6Eigenvectors) o.ParseMOPAC6Eigenvectors(s, lines);
    } else
        s.prompt().Message("For MO coefficients, MOPAC6, MOPAC2007, MOPAC2009 and MOPAC2012 are exclusively loaded.");
    CloseOutputReader(s);
}

}  // namespace vx
