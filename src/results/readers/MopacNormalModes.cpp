// Tools > Load MOPAC > "Output for Normal Mode Vibration".
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "common/Text.h"
#include "gamess/GamessState.h"
#include "gamess/VibrationTables.h"
#include "io/LoadFrame.h"
#include "model/Rebuild.h"
#include "results/readers/MopacOutput.h"
#include "results/readers/ModeNumbers.h"
#include "results/readers/MopacText.h"
#include "results/readers/OutputFrame.h"
#include "session/Session.h"

namespace vx {

namespace {

using Lines = std::vector<std::string_view>;

// Seven names but four sets of columns: ColumnsOf gives V2016, V2009 and Long2007 the same one,
// and likewise Mopac93 and Short2007.
enum class Layout { V2016, V2009, Long2007, Mopac6, Mopac93, General, Short2007 };

// Mopac is the flag that lets the load go on; the others pick the table layout or, for Mopac2002,
// the widths of the coordinate columns.
struct ForceVersion {
    bool Mopac = false, V2016 = false, V2009 = false, V2007 = false, Mopac6 = false, Mopac2002 = false,
         Mopac93 = false;
    std::string Note, Note2;
};

ForceVersion IdentifyForceOutput(const Lines& lines) {
    ForceVersion v;
    // The first line that names a version decides, and within a line the tests run from top to
    // bottom. MOPAC2012 is read as V2009. Fujitsu sets no layout flag, so its table is read as
    // General unless the pass below finds MOPAC 93.
    for (std::string_view line : lines) {
        const bool mopac = ContainsText(line, "MOPAC");
        if (ContainsText(line, "MOPAC2012")) {
            v.V2009 = true;
            v.Note = "--- MOPAC2012";
        } else if (ContainsText(line, "MOPAC2009")) {
            v.V2009 = true;
            v.Note = "--- MOPAC2009";
        } else if (mopac && ContainsText(line, "Ver.6")) {
            v.Mopac6 = true;
            v.Note = "--- MOPAC Ver.6";
        } else if (mopac && ContainsText(line, "Fujitsu")) {
            v.Note = "--- MOPAC Fujitsu";
        } else if (ContainsText(line, "MOPAC2007")) {
            v.V2007 = true;
            v.Note = "--- MOPAC2007";
        } else if (ContainsText(line, "MOPAC v2") || ContainsText(line, "MOPAC2016")) {
            v.V2016 = true;
            v.Note = "--- MOPAC2016, v22 or later";
        } else {
            continue;
        }
        v.Mopac = true;
        break;
    }
    // This pass only refines the result above. It leaves Mopac as it is, so a file with nothing
    // but one of these two texts is still refused by the loader.
    if (!v.Mopac6)
        for (size_t k = 0; k < std::min<size_t>(6, lines.size()); ++k) {
            if (ContainsText(lines[k], "MOPAC2002 Version 1.5")) {
                v.Mopac2002 = true;
                v.Note2 = "--- MOPAC2002 Ver.1.5";
                break;
            }
            if (ContainsText(lines[k], "MOPAC 93")) {
                v.Mopac93 = true;
                v.Note2 = "--- MOPAC93";
                break;
            }
        }
    return v;
}

// FreqOffset and VecOffset count kept lines from the "Root No." line, not file lines, because
// ReadTable drops the empty ones first. The First values are 1-based text columns: in kNew the
// third frequency (k = 2) starts at 13 + 2 * 10 = 33 and takes columns 33-42.
struct LayoutColumns {
    int FullLength;
    std::array<int, 7> Partial;  // root line length for 1, 2, ... columns (0: none)
    int Columns;
    size_t FreqOffset;
    int FreqFirst, FreqStep, FreqWidth;
    size_t VecOffset;
    int VecFirst, VecStep, VecWidth;
};

const LayoutColumns& ColumnsOf(Layout l) {
    static const LayoutColumns kNew{89, {19, 29, 39, 49, 59, 69, 79}, 8, 2, 13, 10, 10, 4, 13, 10, 10};
    static const LayoutColumns kSix{77, {17, 29, 41, 53, 65, 0, 0}, 6, 1, 10, 12, 11, 3, 11, 12, 10};
    static const LayoutColumns kShort{72, {16, 24, 32, 40, 48, 56, 64}, 8, 2, 12, 8, 7, 4, 11, 8, 8};
    static const LayoutColumns kGeneral{73, {17, 25, 33, 41, 49, 57, 65}, 8, 2, 13, 8, 7, 4, 12, 8, 8};
    switch (l) {
        case Layout::Mopac6: return kSix;
        case Layout::Mopac93:
        case Layout::Short2007: return kShort;
        case Layout::General: return kGeneral;
        default: return kNew;
    }
}

// All tables run by mode from 0, so mode 1 of the output is index 0; the displacements are indexed
// by mode, then by atom.
struct ReadModes {
    std::vector<double> Frequency, Description;
    std::vector<std::vector<double>> DX, DY, DZ;
};

// The normal coordinate table from `header` for the `atoms` atoms of the
// geometry from line `geometry`; nullopt when no "Root No." line follows the
// header.
std::optional<ReadModes> ReadTable(const MopacLines& f, size_t header, const ForceVersion& v, size_t atoms,
                                   size_t geometry) {
    const Lines& L = f.L;
    size_t root = L.size();
    for (size_t i = header; i < L.size(); ++i)
        if (ContainsText(L[i], "ROOT NO.")) {
            root = i;
            break;
        }
    if (root == L.size()) return std::nullopt;
    // The kept lines of the table and their file lines, for the messages.
    std::vector<size_t> list;
    // Empty lines and lines starting with "1" are left out, so the fixed offsets hold across page
    // breaks. The scan starts at the root line, so a mass-weighted title that served as the header
    // above it does not end the table at once.
    for (size_t i = root; i < L.size(); ++i) {
        if (!L[i].empty() && L[i][0] != '1') list.push_back(i);
        if (ContainsText(L[i], "MASS-WEIGHTED COORDINATE ANALYSIS")) break;
    }
    bool long2007 = false;
    // The fifth kept line is the first displacement line (offset 4) in both 2007 layouts, and its
    // length tells them apart: eight columns end at 12 + 8 * 10 = 92 in the long one, but at 10 +
    // 8 * 8 = 74 in the short one.
    if (v.V2007 && list.size() > 4) {
        const size_t n = L[list[4]].size();
        long2007 = n == 22 || n == 32 || n == 52 || n == 62 || n == 72 || n == 82 || n == 92;
    }
    // The version flags come before Mopac93, which can be set along with them and counts only when
    // none of them is.
    Layout layout = v.V2016               ? Layout::V2016
                    : v.V2009             ? Layout::V2009
                    : v.V2007 && long2007 ? Layout::Long2007
                    : !v.V2007            ? (v.Mopac6 ? Layout::Mopac6 : v.Mopac93 ? Layout::Mopac93 : Layout::General)
                                          : Layout::Short2007;
    const LayoutColumns& c = ColumnsOf(layout);

    // Every "Root No." line heads a block: its numbers are the block's modes,
    // running on from the blocks before it up to 3N, as many as its frequency
    // line holds values and the layout has columns.
    std::vector<size_t> roots;  // positions in the list
    for (size_t p = 0; p < list.size(); ++p)
        if (ContainsText(L[list[p]], "ROOT NO.")) roots.push_back(p);
    // A block takes its frequency and vector lines; the next one starts after them.
    const size_t span = c.VecOffset + 3 * atoms;
    for (size_t j = 1; j < roots.size(); ++j)
        if (roots[j] - roots[j - 1] < span)
            f.Fail(list[roots[j]], "this \"Root No.\" line lies inside the block before it.");
    // Turns a position in the kept list into a file line. It is called only for blocks with a root
    // line, so the list is not empty when the failure names its last line.
    auto entry = [&](size_t p, std::string_view what) -> size_t {
        if (p >= list.size())
            f.Fail(list.back(), "the normal coordinate table ends before " + std::string(what) + ".");
        return list[p];
    };
    std::vector<size_t> width(roots.size());
    size_t modes = 0;
    for (size_t b = 0; b < roots.size(); ++b) {
        const size_t k = list[roots[b]];
        // The search runs on an upper-cased copy, but the cut is made in the line itself, so the
        // view does not point into a temporary. The 8 steps over the characters of "ROOT NO.".
        const std::string_view numbered = L[k].substr(UpperCase(L[k]).find("ROOT NO.") + 8);
        const auto numbers = ModeNumbersOf(numbered);
        if (!numbers) {
            const std::vector<std::string_view> words = BlankSeparatedWords(numbered);
            // ModeNumbersOf gives nullopt both for a bad word and for no words at all; looking for
            // the bad word again tells the two apart for the message.
            const auto odd = std::find_if(words.begin(), words.end(), [](std::string_view w) { return !ParseInt(w); });
            f.Fail(k, odd == words.end() ? std::string("this \"Root No.\" line numbers no mode.")
                                         : "this \"Root No.\" line holds \"" + std::string(*odd) +
                                               "\" where a mode number belongs.");
        }
        if (numbers->size() > size_t(c.Columns))
            f.Fail(k, "this \"Root No.\" line numbers " + IntToStr(int64_t(numbers->size())) +
                          " modes; a block of this output holds at most " + IntToStr(c.Columns) + ".");
        const size_t values = BlankSeparatedWords(L[entry(roots[b] + c.FreqOffset, "a frequency line")]).size();
        // At this point modes still holds the total of the blocks above, which is what the check
        // takes as the modes before this one; it grows only after the block has passed.
        if (std::string problem = ModeNumbersProblem(*numbers, values, modes, atoms, "frequency line",
                                                     "the geometry from Line " + IntToStr(int64_t(geometry) + 1));
            !problem.empty())
            f.Fail(k, problem);
        width[b] = numbers->size();
        modes += width[b];
    }
    // The tables are sized once every header has passed, so mode0 + k stays inside them for each
    // block read below.
    ReadModes r;
    r.Frequency.assign(modes, 0.0);
    r.Description.assign(modes, 0.0);
    r.DX.assign(modes, std::vector<double>(atoms, 0.0));
    r.DY = r.DX;
    r.DZ = r.DX;
    auto readBlock = [&](size_t p, size_t mode0, size_t cols) {
        const size_t fl = entry(p + c.FreqOffset, "a frequency line");
        for (size_t k = 0; k < cols; ++k)
            r.Frequency[mode0 + k] = f.Real(fl, c.FreqFirst + c.FreqStep * int(k), c.FreqWidth, "the frequency");
        std::vector<std::vector<double>>* axis[3] = {&r.DX, &r.DY, &r.DZ};
        for (size_t a = 0; a < atoms; ++a)
            for (size_t d = 0; d < 3; ++d) {
                // Each atom takes three lines, X, Y and Z in turn. For the second atom's Z (a = 1,
                // d = 2) with VecOffset 4 this is p + 4 + 3 + 2 = p + 9.
                const size_t vl = entry(p + c.VecOffset + 3 * a + d, "the displacements of a block");
                for (size_t k = 0; k < cols; ++k)
                    (*axis[d])[mode0 + k][a] =
                        f.Real(vl, c.VecFirst + c.VecStep * int(k), c.VecWidth, "the displacement");
            }
    };
    // The step adds the width of the block just read and only then moves b on: widths 8, 8 and 5
    // start their blocks at modes 0, 8 and 16.
    for (size_t b = 0, mode0 = 0; b < roots.size(); mode0 += width[b++]) readBlock(roots[b], mode0, width[b]);

    // The descriptions: the number after "VIBRATION" and the first number on
    // the second line after it.
    size_t desc = L.size();
    // Searched from the end, so the last such section counts. Without one, desc stays at the line
    // count, the loop below does not run and the descriptions remain 0.
    for (size_t i = L.size(); i-- > 0;)
        if (ContainsText(L[i], "DESCRIPTION OF VIBRATIONS")) {
            desc = i;
            break;
        }
    for (size_t i = desc + 1; i < L.size(); ++i) {
        if (!ContainsText(L[i], "VIBRATION")) continue;
        const auto t = BlankSeparatedWords(L[i]);
        // The text test above also lets "VIBRATIONS" through; only a separate word VIBRATION marks
        // an entry, and the mode number must be the word after it.
        const auto at = std::find_if(t.begin(), t.end(), [](std::string_view x) { return SameText(x, "VIBRATION"); });
        if (at == t.end()) continue;
        const auto mode = at + 1 != t.end() ? ParseInt(*(at + 1)) : std::nullopt;
        if (!mode) f.Fail(i, "no mode number follows \"VIBRATION\".");
        const std::string_view second = f.At(i + 2, "the value of a vibration description");
        std::optional<double> value;
        for (std::string_view x : BlankSeparatedWords(second))
            if ((value = ParseFloat(x))) break;
        if (!value) f.Fail(i + 2, "the vibration description holds no number.");
        // A number outside 1 to modes is passed over without failing the read, and a later entry
        // for the same mode replaces the earlier one.
        if (*mode >= 1 && size_t(*mode) <= modes) r.Description[size_t(*mode - 1)] = *value;
    }
    return r;
}

}  // namespace

// Atoms and modes are read into locals first, and a MopacUnusable on the way refuses the whole
// load. The geometry is then committed, and the vibration tables are replaced last, so they are
// touched only when both the commit and the table read have succeeded.
void LoadMOPACOutput4NormalMode(Session& s) {
    const OutputReaderRow& row = OutputReader("LoadMOPACOutput4NormalMode");
    ChooseOutputFile(s, row);
    OutputEntry entry;
    if (!OpenOutputFile(s, row, entry)) return NotContained(s, row, entry);
    const Lines lines = SplitLineViews(entry.Text);
    const MopacLines f{lines};
    const ForceVersion v = IdentifyForceOutput(lines);
    if (!v.Note.empty()) s.log.Add(v.Note);
    if (!v.Note2.empty()) s.log.Add(v.Note2);
    LoadFrame frame(s);
    if (!v.Mopac) {
        // Without a version text the file is no MOPAC output: nothing of it
        // becomes the model.
        s.log.Add("Warning: No harmonic frequency");
        frame.Refuse("");
        return NotContained(s, row, entry);
    }
    // Without an orientation title the atoms are read from the fifth line of the file. With one,
    // the last title counts, and its first atom stands four lines below it.
    size_t start = 4;
    for (size_t i = lines.size(); i-- > 0;)
        if (ContainsText(lines[i], "ORIENTATION OF MOLECULE IN FORCE CALCULATION")) {
            start = i + 4;
            break;
        }
    s.log.Add("parsing MOPAC output ...");
    OutputAtoms atoms;
    std::optional<ReadModes> modes;
    try {
        for (size_t k = start;; ++k) {
            const std::string_view line = f.At(k, "the end of the orientation block (an empty line)");
            if (line.empty()) break;
            // MOPAC 6 lists atomic numbers here, the other versions element symbols, so only the
            // former need converting to a name.
            if (v.Mopac6) {
                atoms.Element.push_back(AtomicNumberToAtomName(f.Int(k, 14, 4, "the atomic number")));
            } else {
                atoms.Element.emplace_back(f.Field(k, 14, 5));
                if (atoms.Element.back().empty() || atoms.Element.back().size() > 3)
                    f.Fail(k, "the element symbol in columns 14-18 is empty or longer than three letters.");
            }
            // For Mopac2002 X, Y and Z take columns 22-32, 34-44 and 46-56, otherwise 22-30, 32-40
            // and 42-50.
            const bool wide = v.Mopac2002;
            atoms.X.push_back(f.Real(k, 22, wide ? 11 : 9, "the X coordinate"));
            atoms.Y.push_back(f.Real(k, wide ? 34 : 32, wide ? 11 : 9, "the Y coordinate"));
            atoms.Z.push_back(f.Real(k, wide ? 46 : 42, wide ? 11 : 9, "the Z coordinate"));
        }
        // 0 stands for no title found, and modes then stays empty. Unlike the orientation block,
        // the first title in the file is the one used.
        size_t header = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (ContainsText(lines[i], "NORMAL COORDINATE ANALYSIS") ||
                ContainsText(lines[i], "MASS-WEIGHTED COORDINATE ANALYSIS")) {
                header = i;
                break;
            }
        if (header >= 1) modes = ReadTable(f, header, v, atoms.Element.size(), start);
    } catch (const MopacUnusable& u) {
        frame.Refuse(u.Why);
        return NotContained(s, row, entry);
    }
    s.log.Add("applying optimized geometry ...");
    if (!CommitOutput(s, frame, row, entry, std::move(atoms))) return;
    // The geometry has been committed by now, so an output without a mode table still delivers its
    // molecule.
    if (!modes) return NotContained(s, row, entry);

    // The close hook runs before the tables are replaced, while the old ones are still whole; it
    // is skipped when the viewer is not open or no hook is set.
    if (s.Frames.NormalModeViewerOpen && s.Vib.Form21Close) s.Vib.Form21Close();
    VibrationTables& t = s.Vib;
    t.VibFrequency = std::move(modes->Frequency);
    // The value from each vibration description goes into the IR intensity table; modes without a
    // description carry 0 there.
    t.VibIRIntensity = std::move(modes->Description);
    t.VibModeDX = std::move(modes->DX);
    t.VibModeDY = std::move(modes->DY);
    t.VibModeDZ = std::move(modes->DZ);
    t.VibModesFromGaussianMopac = true;
    // MOPAC prints no Raman or rotatory strengths.
    t.VibRamanActivity.clear();
    t.VibRotatoryStrength.clear();
    s.log.Add("Extraction of Normal Mode Vibrations : Done");
    s.Gamess.NormalModesLoaded = true;
    s.Menu.SetEnabled("NormalModeViewer1", true);
    CloseOutputReader(s);
}

}  // namespace vx
