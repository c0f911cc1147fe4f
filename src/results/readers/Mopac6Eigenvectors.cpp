// The eigenvectors of a MOPAC 6 output into the MO tables.
//
// MOPAC 6 prints its orbitals in blocks of up to six, each block laid out as
//
//   s       "    ROOT NO.    1           2  ..."  orbital numbers, 5 columns from 13 + 12k
//   s + 1   empty
//   s + 2   eigenvalues (eV)                       12 columns from 9 + 12k
//   s + 3   "  "
//   s + 4   "  "                                   (the separator before each atom's S line)
//   s + 5   AO lines: label in columns 1-10,       coefficients, 10 columns from 11 + 12k
//           a line "  " before the S line of every further atom
//
// with four empty lines before the next block; a full block's AO lines are 80
// characters long, a last block of 1 to 5 orbitals 20, 32, 44, 56 or 68. Page
// feeds ("1", often followed by "  ") may fall anywhere. The section is copied
// without its page feeds and atom separators, so that every block has the
// fixed layout, and read by columns. An unrestricted run prints an "ALPHA
// EIGENVECTORS" and a "BETA EIGENVECTORS" section of the same blocks.
//
// Everything is read into a local set first: a field that is no number, a
// block that does not have the layout of the first, beta blocks unlike the
// alpha ones or AO labels that do not fit the model refuse the read with one
// worksheet line naming the output line, and the MO tables, the spin flag and
// the viewer's menu item stay as they were.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/FileText.h"
#include "common/Text.h"
#include "orbitals/OrbitalState.h"
#include "results/readers/MopacOrbitals.h"
#include "results/readers/MopacOutput.h"
#include "results/readers/MopacText.h"
#include "session/Session.h"

namespace vx {

namespace {

using Lines = std::vector<std::string_view>;

struct NotFound {};

// Fixed columns of a block (1-based first column, width).
constexpr int kNumberFirst = 13, kNumberWidth = 5;
constexpr int kEnergyFirst = 9, kEnergyWidth = 12;
constexpr int kCoefFirst = 11, kCoefWidth = 10;
constexpr int kStep = 12;
constexpr int kLabelWidth = 10;
// Lines from a block's "ROOT NO." line to its eigenvalues and first AO line.
constexpr size_t kToEnergy = 2, kToAO = 5;

bool IsSeparator(std::string_view l) { return l == "  "; }
bool IsPageFeed(std::string_view l) { return l == "1"; }

// The orbitals of a block whose first AO line has `length` characters: 6 for
// 80, 1 to 5 for 20, 32, 44, 56 or 68; 0 for any other length.
int BlockColumns(size_t length) {
    for (int q = 1; q <= 6; ++q)
        if (length == size_t(8 + kStep * q)) return q;
    return 0;
}

// The end of a section whose last block's AO lines start at `from`: the
// first line longer than 10 characters followed by two empty lines, at most
// `last` (also when there is none such).
size_t SectionEnd(const Lines& L, size_t from, size_t last) {
    for (size_t k = from; k + 2 <= last; ++k)
        if (L[k].size() > 10 && L[k + 1].empty() && L[k + 2].empty()) return k;
    return last;
}

// A section without its page feeds and the separators between atoms: the
// kept lines and the output line of each.
struct Section {
    Lines Text;
    std::vector<size_t> Origin;
};

Section TrimSection(const Lines& L, size_t from, size_t to) {
    Section t;
    t.Text.reserve(to + 1 - from);
    t.Origin.reserve(to + 1 - from);
    for (size_t k = from; k <= to; ++k) {
        const std::string_view l = L[k];
        if (IsPageFeed(l)) continue;
        if (IsSeparator(l)) {
            const std::string_view before = k > 0 ? L[k - 1] : std::string_view();
            const std::string_view after = k + 1 < L.size() ? L[k + 1] : std::string_view();
            if (after.size() > 10 && (before.size() > 10 || IsPageFeed(before))) continue;
        }
        t.Text.push_back(l);
        t.Origin.push_back(k);
    }
    return t;
}

// The blocks of one set: the "ROOT NO." lines from `from` to `to` (for a
// closed shell those with eigenvalues two lines below), as long as each
// block's first orbital follows the six of the block before it; a "ROOT NO."
// line further on belongs to another table (the normal coordinates of a
// force run).
std::vector<size_t> BlockStarts(const MopacLines& f, size_t from, size_t to, bool needEnergies) {
    const Lines& L = f.L;
    std::vector<size_t> heads;
    std::optional<int> previous;
    for (size_t i = from; i <= to && i < L.size(); ++i) {
        if (!ContainsText(L[i], "ROOT NO.")) continue;
        if (needEnergies && (i + kToEnergy >= L.size() || TrimView(L[i + kToEnergy]).empty())) continue;
        if (!previous) {
            previous = f.Int(i, kNumberFirst, kNumberWidth, "the first orbital number");
        } else {
            const std::optional<int> n = ParseInt(f.Field(i, kNumberFirst, kNumberWidth));
            if (!n || *n != *previous + 6) break;
            previous = n;
        }
        heads.push_back(i);
    }
    return heads;
}

// The shape of a set of blocks: F full blocks and q orbitals in the last
// (0 when it is full too), and R AO lines in the first block.
struct SetShape {
    int Full = 0, LastColumns = 0;
    size_t AOLines = 0;
    int Orbitals() const { return 6 * Full + LastColumns; }
};

SetShape ShapeOf(const MopacLines& f, const std::vector<size_t>& heads) {
    const Lines& L = f.L;
    SetShape sh;
    for (size_t j = 0; j < heads.size(); ++j) {
        const size_t k = heads[j] + kToAO;
        const size_t length = f.At(k, "the first AO line of a block").size();
        const int q = BlockColumns(length);
        if (q == 0)
            f.Fail(k, "the first AO line of the block is " + IntToStr(int64_t(length)) +
                          " characters long, which fits no block of 1 to 6 orbitals.");
        if (q < 6 && j + 1 < heads.size())
            f.Fail(k, "a block of " + IntToStr(q) + " orbitals stands before the last block.");
        if (q == 6)
            ++sh.Full;
        else
            sh.LastColumns = q;
    }
    // The AO lines of the first block up to the first empty line, without
    // separators and page feeds.
    for (size_t k = heads.front() + kToAO; k < L.size() && !L[k].empty(); ++k)
        if (!IsSeparator(L[k]) && !IsPageFeed(L[k])) ++sh.AOLines;
    return sh;
}

// The block starts `heads` (output lines) at their places in the section.
std::vector<size_t> StartsInSection(const MopacLines& f, const Section& sec, const std::vector<size_t>& heads) {
    std::vector<size_t> out;
    out.reserve(heads.size());
    size_t p = 0;
    for (size_t h : heads) {
        while (p < sec.Origin.size() && sec.Origin[p] < h) ++p;
        if (p == sec.Origin.size() || sec.Origin[p] != h) f.Fail(h, "this block lies outside its section.");
        out.push_back(p);
    }
    return out;
}

// The eigenvalues and coefficients of the blocks at `starts` in a section
// into rows from `row0` of the set; every block holds `aoLines` AO lines.
void ReadBlocks(const MopacLines& t, const std::vector<size_t>& starts, const SetShape& sh, size_t row0,
                MopacOrbitalSet& o) {
    const size_t n = sh.AOLines;
    for (size_t j = 0; j < starts.size(); ++j) {
        const size_t s = starts[j];
        const int cols = int(j) < sh.Full ? 6 : sh.LastColumns;
        const size_t first = row0 + 6 * j;
        t.At(s + kToAO + n - 1, "the last AO line of the block at Line " + IntToStr(int64_t(t.OutputLine(s)) + 1));
        if (s + kToAO + n < t.L.size() && !TrimView(t.L[s + kToAO + n]).empty())
            t.Fail(s + kToAO + n, "the block has more AO lines than the first block (" + IntToStr(int64_t(n)) + ").");
        for (int c = 0; c < cols; ++c)
            o.Energy[first + size_t(c)] = t.Real(s + kToEnergy, kEnergyFirst + kStep * c, kEnergyWidth, "the eigenvalue");
        for (size_t i = 0; i < n; ++i) {
            const size_t k = s + kToAO + i;
            for (int c = 0; c < cols; ++c)
                o.Coef[first + size_t(c)][i] = t.Real(k, kCoefFirst + kStep * c, kCoefWidth, "the coefficient");
        }
    }
}

// The orbital numbers of the first and last orbital of a set.
std::pair<int, int> SetNumbers(const MopacLines& t, const std::vector<size_t>& starts, const SetShape& sh) {
    const int first = t.Int(starts.front(), kNumberFirst, kNumberWidth, "the first orbital number");
    const int lastColumn = sh.LastColumns > 0 ? sh.LastColumns - 1 : 5;
    const int last = t.Int(starts.back(), kNumberFirst + kStep * lastColumn, kNumberWidth, "the last orbital number");
    if (last != first + sh.Orbitals() - 1)
        t.Fail(starts.back(), "the last orbital number " + IntToStr(last) + " does not follow from the first (" +
                                  IntToStr(first) + ") and the " + IntToStr(sh.Orbitals()) + " orbitals of the blocks.");
    return {first, last};
}

struct Mopac6Read {
    MopacOrbitalSet Set;
    Section Alpha, Beta;  // the trimmed sections (Beta empty for a closed shell)
};

Mopac6Read ReadMopac6(Session& s, const MopacLines& f) {
    const Lines& L = f.L;
    Mopac6Read r;
    MopacOrbitalSet& o = r.Set;
    // Spin: "UHF" anywhere, the title and keywords included.
    o.Uhf = std::any_of(L.begin(), L.end(), [](std::string_view l) { return ContainsText(l, "UHF"); });
    // Sections, searched from the end: the last header wins.
    auto lastWith = [&](std::string_view what, size_t stop) -> std::optional<size_t> {
        for (size_t i = L.size(); i-- > stop;)
            if (ContainsText(L[i], what)) return i;
        return std::nullopt;
    };
    size_t a = 0, b = 0;
    if (o.Uhf) {
        const auto beta = lastWith("BETA EIGENVECTORS", 0);
        if (!beta) throw NotFound{};
        const auto alpha = lastWith("ALPHA EIGENVECTORS", 0);
        if (!alpha) throw NotFound{};
        a = *alpha;
        b = *beta;
        s.log.Add("Alpha Eigenvectors : Line " + IntToStr(int64_t(a)));
        s.log.Add(" Beta Eigenvectors : Line " + IntToStr(int64_t(b)));
        if (b < a + 2) f.Fail(b, "the beta eigenvectors come before the alpha eigenvectors have begun.");
    } else {
        // The keyword list at the top names EIGENVECTORS too.
        const auto e = lastWith("EIGENVECTORS", 35);
        if (!e) throw NotFound{};
        a = *e;
        s.log.Add("Eigenvectors : Line " + IntToStr(int64_t(a)));
    }
    const size_t lastLine = L.size() - 1;
    const size_t alphaLast = o.Uhf ? b - 1 : lastLine;

    // Block starts, shapes and AO count.
    const std::vector<size_t> alpha = BlockStarts(f, a, o.Uhf ? b - 2 : lastLine, !o.Uhf);
    if (alpha.empty()) f.Fail(a, "no \"ROOT NO.\" line of an eigenvector block follows this header.");
    const SetShape shape = ShapeOf(f, alpha);
    std::vector<size_t> beta;
    if (o.Uhf) {
        beta = BlockStarts(f, b, lastLine, false);
        if (beta.empty()) f.Fail(b, "no \"ROOT NO.\" line of an eigenvector block follows this header.");
        const SetShape betaShape = ShapeOf(f, beta);
        if (beta.size() != alpha.size() || betaShape.LastColumns != shape.LastColumns)
            f.Fail(beta.back(), "the beta eigenvectors have " + IntToStr(betaShape.Orbitals()) +
                                    " orbitals in their blocks, the alpha eigenvectors " +
                                    IntToStr(shape.Orbitals()) + ".");
        if (betaShape.AOLines != shape.AOLines)
            f.Fail(beta.front() + kToAO, "the beta eigenvectors have " + IntToStr(int64_t(betaShape.AOLines)) +
                                             " AO lines in a block, the alpha eigenvectors " +
                                             IntToStr(int64_t(shape.AOLines)) + ".");
    }
    o.NumAO = shape.Orbitals();
    const size_t R = shape.AOLines;
    if (R != size_t(o.NumAO)) {
        s.log.Add("");
        s.log.Add("The number of molecular orbitals in the output");
        s.log.Add("is not equal to that of basis functions.");
    }

    // The sections without page feeds and separators.
    r.Alpha = TrimSection(L, a, std::min(SectionEnd(L, alpha.back() + kToAO, alphaLast), alphaLast));
    if (o.Uhf) r.Beta = TrimSection(L, b, SectionEnd(L, beta.back() + kToAO, lastLine));
    const MopacLines ta{r.Alpha.Text, &r.Alpha.Origin};
    const MopacLines tb{r.Beta.Text, &r.Beta.Origin};
    const std::vector<size_t> as = StartsInSection(f, r.Alpha, alpha);
    const std::vector<size_t> bs = o.Uhf ? StartsInSection(f, r.Beta, beta) : std::vector<size_t>();

    // Orbital numbers, the AO labels of the first block, the tables.
    std::tie(o.First, o.LastAlpha) = SetNumbers(ta, as, shape);
    if (o.Uhf) {
        const auto [bf, bl] = SetNumbers(tb, bs, shape);
        if (bf != o.First || bl != o.LastAlpha)
            tb.Fail(bs.front(), "the beta orbitals are numbered " + IntToStr(bf) + " to " + IntToStr(bl) +
                                    ", the alpha orbitals " + IntToStr(o.First) + " to " + IntToStr(o.LastAlpha) + ".");
    }
    o.Method = RunMethod(L, o.Pm7);
    ta.At(as.front() + kToAO + R - 1, "the last AO line of the first block");
    o.AtomRows = CheckLabels(ta, as.front() + kToAO, R, kLabelWidth, s.Mol, o.Method);
    const size_t rows = size_t(o.NumAO) * (o.Uhf ? 2 : 1);
    o.Coef.assign(rows, std::vector<double>(R, 0.0));
    o.Energy.assign(rows, 0.0);
    o.Symmetry.assign(rows, "---");
    ReadBlocks(ta, as, shape, 0, o);
    if (o.Uhf) ReadBlocks(tb, bs, shape, size_t(o.NumAO), o);
    o.Charge = RunCharge(f);
    return r;
}

// The trimmed sections as work files, one line a line.
void WriteTrimmedSections(Session& s, const Mopac6Read& r) {
    const std::filesystem::path folder = s.AppFolder / "Work";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [name, sec] : {std::pair{"TrimMOList.txt", &r.Alpha}, std::pair{"TrimMOList2.txt", &r.Beta}}) {
        size_t size = 0;
        for (std::string_view l : sec->Text) size += l.size() + 2;
        std::string text;
        text.reserve(size);
        for (std::string_view l : sec->Text) {
            text += l;
            text += "\r\n";
        }
        if (!WriteWholeFileAtomic(folder / name, text))
            s.log.Add("Warning: Cannot write file : " + (folder / name).string());
    }
}

}  // namespace

void ParseMOPAC6Eigenvectors(Session& s, const std::vector<std::string_view>& lines) {
    const MopacLines f{lines};
    Mopac6Read got;
    try {
        if (lines.empty()) throw NotFound{};
        got = ReadMopac6(s, f);
    } catch (const NotFound&) {
        return NoMopacOrbitals(s);
    } catch (const MopacUnusable& u) {
        s.log.Add(u.Why);
        return;
    }
    if (s.Menu.Checked("Verbose1")) WriteTrimmedSections(s, got);
    CommitMopacOrbitals(s, std::move(got.Set));
}

}  // namespace vx
