#include "results/readers/GaussianModes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "gamess/GaussianOutput.h"
#include "io/LoadFrame.h"
#include "model/Rebuild.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/readers/ModeNumbers.h"
#include "session/Session.h"

namespace vx {

namespace {

// A reading that cannot be used; its text is the worksheet line.
struct Unusable {
    std::string Why;
};

std::string LineNo(size_t k) { return "Line " + IntToStr(int64_t(k) + 1); }

[[noreturn]] void Fail(std::string why) { throw Unusable{"Warning: " + std::move(why)}; }

std::string Columns(int first, int width) { return IntToStr(first) + "-" + IntToStr(first + width - 1); }

// The number in columns first .. first + width - 1 of line k.
double RealAt(std::string_view line, size_t k, int first, int width, std::string_view what) {
    double v = 0;
    if (!CheckpointReal(ColView(line, first, first + width - 1), v))
        Fail(LineNo(k) + ": the " + std::string(what) + " in columns " + Columns(first, width) + " is no number.");
    return v;
}

// A "Frequencies --" line of the ordinary section (a high-precision
// section's lines read "Frequencies ---").
bool IsFrequencyLine(std::string_view line) {
    return ContainsText(line, "Frequencies --") && !ContainsText(line, "Frequencies ---");
}

// A field that Gaussian filled with asterisks: a number too wide for it.
bool Overflowed(std::string_view field) {
    return !field.empty() && field.find_first_not_of('*') == std::string_view::npos;
}

// The numbers after the first "--" of a value row: at most three. With
// `unknown`, a field of asterisks is a value not known (NaN, its flag set).
size_t RowValues(std::string_view line, size_t k, std::string_view what, std::array<double, 3>& out,
                 std::array<bool, 3>* unknown = nullptr) {
    const size_t dash = line.find("--");
    if (dash == std::string_view::npos) Fail(LineNo(k) + ": the " + std::string(what) + " row holds no \"--\".");
    size_t count = 0, p = dash + 2;
    while (p < line.size()) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        if (p >= line.size()) break;
        size_t e = p;
        while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
        double v = 0;
        const std::string_view field = line.substr(p, e - p);
        const bool overflowed = unknown && Overflowed(field);
        if (overflowed)
            v = std::numeric_limits<double>::quiet_NaN();
        else if (!CheckpointReal(field, v))
            Fail(LineNo(k) + ": the " + std::string(what) + " \"" + std::string(field) + "\" is no number.");
        if (count == 3) Fail(LineNo(k) + ": the " + std::string(what) + " row holds more than three values.");
        if (unknown) (*unknown)[count] = overflowed;
        out[count++] = v;
        p = e;
    }
    return count;
}

// The first of the 15 lines after f that holds `marker`, as an offset from f.
size_t FindOffset(const std::vector<std::string_view>& lines, size_t f, std::string_view marker) {
    for (size_t d = 1; d <= 15 && f + d < lines.size(); ++d)
        if (ContainsText(lines[f + d], marker)) return d;
    return 0;
}

// The imaginary-frequency line, from the last line backwards.
void ImaginaryLine(const std::vector<std::string_view>& lines, StringList& out) {
    constexpr std::string_view kAny = "imaginary frequencies (";
    for (size_t k = lines.size(); k-- > 0;) {
        const std::string_view line = lines[k];
        if (line.find('(') == std::string_view::npos || !ContainsText(line, kAny)) continue;
        // "1 imaginary frequencies (" with no digit before the 1: one mode.
        const size_t at = line.find("1 " + std::string(kAny));
        const bool one = at != std::string_view::npos && (at == 0 || line[at - 1] < '0' || line[at - 1] > '9');
        out.push_back(one ? " ******    1 imaginary frequency (negative Sign) ******" : std::string(line));
        return;
    }
}

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        const size_t b = p;
        while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
        if (p > b) out.push_back(line.substr(b, p - b));
    }
    return out;
}

// The atoms a block of modes lists from line `first`: rows numbered 1, 2, ...
// whose second word is the atomic number and which hold displacements; at
// most `most` are counted.
size_t ListedAtoms(const std::vector<std::string_view>& lines, size_t first, size_t most) {
    size_t n = 0;
    for (size_t k = first; k < lines.size() && n < most; ++k, ++n) {
        const std::vector<std::string_view> w = Words(lines[k]);
        const auto number = w.empty() ? std::nullopt : ParseInt(w[0]);
        if (w.size() < 3 || !number || *number != int(n) + 1 || !ParseInt(w[1]) ||
            lines[k].find('.') == std::string_view::npos)
            break;
    }
    return n;
}

// Each block's line of mode numbers (one of the two lines above its
// frequency row) holds the numbers of its modes, running on from the blocks
// before it: a block repeated or out of order is refused, and so is a mode
// past the 3N of the `atoms` of the orientation table at line `table`.
void HoldToModeNumbers(const std::vector<std::string_view>& lines, size_t section, const std::vector<size_t>& blocks,
                       const std::vector<size_t>& width, size_t atoms, size_t table) {
    size_t before = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const size_t fb = blocks[b], w = width[b];
        if (w == 0) continue;
        std::optional<std::vector<int>> numbers;
        size_t k = fb;
        while (!numbers && k > section + 1 && fb - k < 2) numbers = ModeNumbersOf(lines[--k]);
        if (!numbers)
            Fail(LineNo(fb) + ": no line of mode numbers stands above this block's frequency row.");
        if (std::string problem = ModeNumbersProblem(*numbers, w, before, atoms, "frequency row",
                                                     "the orientation table at " + LineNo(table));
            !problem.empty())
            Fail(LineNo(k) + ": " + problem);
        before += w;
    }
}

// Mode numbers as runs: "1-4, 7, 9-12".
std::string ModeRuns(const std::vector<size_t>& modes) {
    std::string out;
    for (size_t i = 0; i < modes.size();) {
        size_t j = i;
        while (j + 1 < modes.size() && modes[j + 1] == modes[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += IntToStr(int64_t(modes[i]));
        if (j > i) out += "-" + IntToStr(int64_t(modes[j]));
        i = j + 1;
    }
    return out;
}

// The values of one kind that Gaussian printed as asterisks: the modes (from
// 1) and the row of the first.
struct Overflows {
    std::string_view One, Many;  // "IR intensity", "IR intensities"
    std::vector<size_t> Modes;
    size_t FirstLine = 0;
    // One worksheet line for the kind, or "" when every value read.
    std::string Line() const {
        if (Modes.empty()) return "";
        if (Modes.size() == 1)
            return "Warning: " + LineNo(FirstLine) + ": the " + std::string(One) + " of mode " +
                   IntToStr(int64_t(Modes.front())) +
                   " is printed as asterisks (too large for its field); it is not available.";
        return "Warning: the " + std::string(Many) + " of modes " + ModeRuns(Modes) +
               " are printed as asterisks (too large for their fields, from " + LineNo(FirstLine) +
               " on); they are not available.";
    }
};

// The first "Harmonic frequencies" section (never on the first line); 0 when
// there is none.
size_t FrequencySection(const std::vector<std::string_view>& lines) {
    for (size_t k = 1; k < lines.size(); ++k)
        if (ContainsText(lines[k], "Harmonic frequencies")) return k;
    return 0;
}

// The first line of the job step that line `k` belongs to: the last start of
// a step before it (a "Link1:" step, a run's "Initial command:", the banner
// of an output appended to another), else 0.
size_t JobStepStart(const std::vector<std::string_view>& lines, size_t k) {
    while (k-- > 0) {
        const std::string_view line = lines[k];
        if (ContainsText(line, "Proceeding to internal job step") || ContainsText(line, "Initial command:") ||
            ContainsText(line, "Entering Gaussian System"))
            return k;
    }
    return 0;
}

// The modes of the section at line `s`, laid on the atoms of the orientation
// table at line `table` (their atomic numbers `numbers`).
void ReadModes(const std::vector<std::string_view>& lines, size_t s, size_t table, const std::vector<int>& numbers,
               GaussianModesRead& r) {
    // Its blocks, up to the first empty line.
    std::vector<size_t> blocks;
    size_t close = s;
    for (; close < lines.size() && !lines[close].empty(); ++close)
        if (IsFrequencyLine(lines[close])) blocks.push_back(close);
    if (blocks.empty()) {
        r.Result = GaussianModesRead::Outcome::NoFrequencies;
        return;
    }
    const bool standard = r.Version == GaussianVersion::Standard;
    const size_t f = blocks.front();
    size_t ir = FindOffset(lines, f, "IR Inten");
    if (ir == 0) ir = 3;
    const size_t raman = FindOffset(lines, f, "Raman");
    const size_t rot = FindOffset(lines, f, "Rot. str.");
    const std::string_view head = standard ? "Atom  AN" : "Atom AN";
    const size_t header = FindOffset(lines, f, head);
    if (header == 0) {
        r.Notes.push_back("WARNING: Failed to read Vibrational Vectors");
        Fail("No displacement header \"" + std::string(head) + "\" within 15 lines after " + LineNo(f) + ".");
    }
    const size_t disp = header + 1;

    // The widths first: every table is sized once.
    const size_t n = r.Atoms.Element.size();
    std::vector<std::array<double, 3>> freq(blocks.size());
    std::vector<size_t> width(blocks.size());
    size_t modes = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        width[b] = RowValues(lines[blocks[b]], blocks[b], "frequency", freq[b]);
        modes += width[b];
    }
    HoldToModeNumbers(lines, s, blocks, width, n, table);
    VibrationTables& v = r.Modes;
    v.VibFrequency.resize(modes);
    v.VibIRIntensity.resize(modes);
    if (raman) v.VibRamanActivity.resize(modes);
    if (rot) v.VibRotatoryStrength.resize(modes);
    v.VibModeDX.assign(modes, std::vector<double>(n));
    v.VibModeDY.assign(modes, std::vector<double>(n));
    v.VibModeDZ.assign(modes, std::vector<double>(n));

    const int x0 = standard ? 14 : 12;
    std::array<Overflows, 3> overflows{Overflows{"IR intensity", "IR intensities", {}, 0},
                                       Overflows{"Raman activity", "Raman activities", {}, 0},
                                       Overflows{"rotatory strength", "rotatory strengths", {}, 0}};
    size_t m0 = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const size_t fb = blocks[b], w = width[b];
        // The intensities are no part of the modes: a value that Gaussian
        // could not fit into its field is not known, and the worksheet says
        // which, one line for each kind of value.
        auto row = [&](size_t offset, Overflows& kind, std::vector<double>& table) {
            const size_t k = fb + offset;
            const std::string what(kind.One);
            if (k >= lines.size())
                Fail("The " + what + " row of the block at " + LineNo(fb) + " lies past the end of the file.");
            std::array<double, 3> got{};
            std::array<bool, 3> unknown{};
            if (RowValues(lines[k], k, what, got, &unknown) != w)
                Fail(LineNo(k) + ": the " + what + " row does not hold the " + IntToStr(int64_t(w)) +
                     " values of its block.");
            std::copy_n(got.begin(), w, table.begin() + std::ptrdiff_t(m0));
            for (size_t c = 0; c < w; ++c)
                if (unknown[c]) {
                    if (kind.Modes.empty()) kind.FirstLine = k;
                    kind.Modes.push_back(m0 + c + 1);
                }
        };
        std::copy_n(freq[b].begin(), w, v.VibFrequency.begin() + std::ptrdiff_t(m0));
        row(ir, overflows[0], v.VibIRIntensity);
        if (raman) row(raman, overflows[1], v.VibRamanActivity);
        if (rot) row(rot, overflows[2], v.VibRotatoryStrength);
        if (w == 0) continue;
        if (fb + disp + n > lines.size())
            Fail("The displacement rows of the block at " + LineNo(fb) + " run past the end of the file.");
        if (const size_t listed = ListedAtoms(lines, fb + disp, n + 1); listed != n)
            Fail(LineNo(fb + disp) + ": the mode block at " + LineNo(fb) + " lists " +
                 (listed > n ? "more than " + IntToStr(int64_t(n)) : IntToStr(int64_t(listed))) +
                 " atoms, but the orientation table at " + LineNo(table) + " holds " + IntToStr(int64_t(n)) + ".");
        for (size_t a = 0; a < n; ++a) {
            const size_t k = fb + disp + a;
            const std::string_view line = lines[k];
            // Each row is the atom of the table it is laid on: its "AN"
            // column is that atom's atomic number.
            if (const std::string_view an = Words(line)[1]; ParseInt(an) != numbers[a])
                Fail(LineNo(k) + ": atom " + IntToStr(int64_t(a) + 1) + " of the mode block at " + LineNo(fb) +
                     " has atomic number " + std::string(an) + ", but atom " + IntToStr(int64_t(a) + 1) +
                     " of the orientation table at " + LineNo(table) + " has " + IntToStr(numbers[a]) + ".");
            for (size_t c = 0; c < w; ++c) {
                const int x = x0 + 23 * int(c);
                v.VibModeDX[m0 + c][a] = RealAt(line, k, x, 6, "X displacement");
                v.VibModeDY[m0 + c][a] = RealAt(line, k, x + 7, 6, "Y displacement");
                v.VibModeDZ[m0 + c][a] = RealAt(line, k, x + 14, 6, "Z displacement");
            }
        }
        m0 += w;
    }
    if (modes == 0) {
        r.Result = GaussianModesRead::Outcome::NoFrequencies;
        return;
    }
    // The output states no mode count, but the section ends in an empty line:
    // without it the output was cut, perhaps between two blocks.
    if (close == lines.size())
        Fail(LineNo(lines.size() - 1) + ": the output ends within the frequency section, after " +
             IntToStr(int64_t(modes)) + (modes == 1 ? " mode" : " modes") +
             " and before the empty line that closes it; it was cut.");
    for (const Overflows& kind : overflows)
        if (std::string line = kind.Line(); !line.empty()) r.Notes.push_back(std::move(line));
    ImaginaryLine(lines, r.After);
    r.Result = GaussianModesRead::Outcome::Read;
}

}  // namespace

GaussianVersion FindGaussianVersion(const std::vector<std::string_view>& lines) {
    for (std::string_view line : lines) {
        if (line.find(':') == std::string_view::npos) continue;
        if (ContainsText(line, "Gaussian 03:") || ContainsText(line, "Gaussian 98:")) return GaussianVersion::Older;
        if (ContainsText(line, "Gaussian 09:") || ContainsText(line, "Gaussian 16:")) return GaussianVersion::Standard;
        if (ContainsText(line, "Gaussian 94:") || ContainsText(line, "Gaussian 90:")) return GaussianVersion::Oldest;
    }
    return GaussianVersion::None;
}

bool ParseGaussianOrientationBlock(const std::vector<std::string_view>& lines, size_t header, OutputAtoms& atoms,
                                   std::string& why, std::vector<int>* numbers) {
    atoms = {};
    std::vector<int> zs;
    // The atoms start after the dashed line that closes the column titles,
    // however many title lines there are.
    size_t first = header + 5;
    int dashed = 0;
    for (size_t k = header + 1; k < lines.size() && k <= header + 5; ++k)
        if (lines[k].find("----------------------") != std::string_view::npos && ++dashed == 2) {
            first = k + 1;
            break;
        }
    size_t end = first;
    while (end < lines.size() && lines[end].find("----------------------") == std::string_view::npos) ++end;
    if (end >= lines.size()) {
        why = "Warning: The orientation block at " + LineNo(header) + " is not closed by a dashed line.";
        return false;
    }
    GaussianStep table;
    table.HeaderLine = header;
    try {
        for (size_t k = first; k < end; ++k) {
            const std::string_view line = lines[k];
            const auto z = ParseInt(TrimView(ColView(line, 13, 19)));
            if (!z) Fail(LineNo(k) + ": the atomic number in columns 13-19 is no number.");
            const double x = RealAt(line, k, 35, 12, "X coordinate"), y = RealAt(line, k, 47, 12, "Y coordinate"),
                         zc = RealAt(line, k, 59, 12, "Z coordinate");
            if (!GaussianRowIsAtom(*z)) continue;
            zs.push_back(*z);
            table.Element.push_back(AtomicNumberToAtomName(*z));
            table.X.push_back(x);
            table.Y.push_back(y);
            table.Z.push_back(zc);
            table.Lines.push_back(k);
            table.Ghosts += *z == 0;
        }
    } catch (const Unusable& u) {
        why = u.Why;
        return false;
    }
    if (std::string problem = GaussianTableProblem(GaussianAtomCounts(lines), table); !problem.empty()) {
        why = "Warning: " + problem;
        return false;
    }
    atoms.Element = std::move(table.Element);
    atoms.X = std::move(table.X);
    atoms.Y = std::move(table.Y);
    atoms.Z = std::move(table.Z);
    if (numbers) *numbers = std::move(zs);
    return true;
}

GaussianModesRead ReadGaussianNormalModes(std::string_view text) {
    GaussianModesRead r;
    const std::vector<std::string_view> lines = CheckpointLines(text);
    r.Version = FindGaussianVersion(lines);
    if (r.Version == GaussianVersion::Oldest) r.Notes.push_back(kOldestGaussianLine);
    if (r.Version == GaussianVersion::None) {
        r.Result = GaussianModesRead::Outcome::NotGaussian;
        return r;
    }
    // The modes lie on the atoms of the job step that computed them: its last
    // standard (or Z-matrix) orientation before the frequency section, else
    // its last input orientation there. A later step may list its atoms in
    // another order, or be another molecule.
    const size_t section = FrequencySection(lines);
    const size_t from = section ? JobStepStart(lines, section) : 0, to = section ? section : lines.size();
    auto last = [&](std::initializer_list<std::string_view> titles) -> size_t {
        for (size_t k = to; k-- > from;) {
            if (lines[k].find(':') == std::string_view::npos) continue;
            for (std::string_view t : titles)
                if (IsGaussianTableTitle(lines[k], t)) return k;
        }
        return size_t(-1);
    };
    size_t h = last({"Standard orientation:", "Z-Matrix orientation:"});
    if (h == size_t(-1)) {
        // Only an input orientation: a run with NoSymm. Said where the step
        // has one to read; an output that lists a standard orientation
        // elsewhere (an earlier job step) hears of its frequency step alone.
        h = last({"Input orientation:"});
        if (h != size_t(-1)) {
            const bool anyStandard = std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
                return IsGaussianTableTitle(line, "Standard orientation:") ||
                       IsGaussianTableTitle(line, "Z-Matrix orientation:");
            });
            if (anyStandard) {
                r.Notes.push_back("There is no Standard Orientation Coordinates in the job step of the frequency "
                                  "section at " + LineNo(section) + " (from " + LineNo(from) + ").");
                r.Notes.push_back("Probably, that step was performed with NoSymm.");
                r.Notes.push_back("Thus I read its Input Orientation Coordinates at " + LineNo(h) + ".");
            } else {
                r.Notes.push_back("There is no Standard Orientation Coordinates.");
                r.Notes.push_back("Probably, the calculation was performed with NoSymm.");
                r.Notes.push_back("Thus I try to read Input Orientation Coordinates.");
            }
        }
    }
    if (h == size_t(-1)) {
        const bool any = std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
            return IsGaussianTableTitle(line, "Standard orientation:") ||
                   IsGaussianTableTitle(line, "Z-Matrix orientation:") ||
                   IsGaussianTableTitle(line, "Input orientation:");
        });
        r.Error = any ? "Warning: The frequency section at " + LineNo(section) +
                            " follows no orientation block of its own job step (from " + LineNo(from) +
                            "): the modes have no atoms to lie on."
                      : "Warning: The output holds no orientation block (\"Standard orientation:\", \"Z-Matrix "
                        "orientation:\" or \"Input orientation:\").";
        return r;
    }
    r.Stationary = true;
    r.Notes.push_back("parsing Gaussian output ...");
    std::vector<int> numbers;
    if (!ParseGaussianOrientationBlock(lines, h, r.Atoms, r.Error, &numbers)) return r;
    r.Notes.push_back("applying optimized geometry ...");
    r.Notes.push_back("OptGeo.Count : " + IntToStr(int64_t(r.Atoms.Element.size())));
    if (section == 0) {
        r.Result = GaussianModesRead::Outcome::NoFrequencies;
        return r;
    }
    try {
        ReadModes(lines, section, h, numbers, r);
    } catch (const Unusable& u) {
        r.Result = GaussianModesRead::Outcome::Unusable;
        r.Error = u.Why;
        r.Modes = {};
    }
    return r;
}

void LoadGaussianOutput4NormalMode(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadGaussianOutput4NormalMode");
    s.Gaussian.GaussianStandardOrientation = false;
    ChooseOutputFile(s, row);
    OutputEntry entry;
    auto notRead = [&] {
        s.Gamess.NormalModesLoaded = false;
        NotContained(s, row, entry);
    };
    if (!OpenOutputFile(s, row, entry)) return notRead();
    GaussianModesRead r = ReadGaussianNormalModes(entry.Text);
    entry.Text.clear();
    entry.Text.shrink_to_fit();
    s.Gaussian.GaussianStandardOrientation = r.Version == GaussianVersion::Standard;
    LoadFrame frame(s);
    for (const std::string& line : r.Notes) s.log.Add(line);
    switch (r.Result) {
        case GaussianModesRead::Outcome::NotGaussian:
            s.log.Add("Warning: No harmonic frequency");
            frame.Refuse("");
            return notRead();
        case GaussianModesRead::Outcome::NoFrequencies:
            frame.Refuse("");
            return notRead();
        case GaussianModesRead::Outcome::Unusable:
            return RefuseOutput(s, frame, entry, {r.Error});
        case GaussianModesRead::Outcome::Read:
            break;
    }
    const std::vector<double> x = r.Atoms.X, y = r.Atoms.Y, z = r.Atoms.Z;
    if (!CommitOutput(s, frame, row, entry, std::move(r.Atoms))) return;
    LoadState& load = s.Load;
    load.OrientX = x;
    load.OrientY = y;
    load.OrientZ = z;
    // The orientation read is the stationary point of the frequency run.
    Molecule& m = s.Mol;
    m.StationaryX = x;
    m.StationaryY = y;
    m.StationaryZ = z;
    m.HasStationaryPoint = r.Stationary;

    VibrationTables& v = s.Vib;
    v.VibFrequency = std::move(r.Modes.VibFrequency);
    v.VibIRIntensity = std::move(r.Modes.VibIRIntensity);
    v.VibRamanActivity = std::move(r.Modes.VibRamanActivity);
    v.VibRotatoryStrength = std::move(r.Modes.VibRotatoryStrength);
    v.VibModeDX = std::move(r.Modes.VibModeDX);
    v.VibModeDY = std::move(r.Modes.VibModeDY);
    v.VibModeDZ = std::move(r.Modes.VibModeDZ);
    v.VibModesFromGaussianMopac = true;
    for (const std::string& line : r.After) s.log.Add(line);
    s.log.Add("Extraction of Normal Mode Vibrations : Done");
    s.Gamess.NormalModesLoaded = true;
    s.Menu.SetEnabled("NormalModeViewer1", true);
    CloseOutputReader(s);
}

}  // namespace vx
