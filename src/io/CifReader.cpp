#include "io/CifReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "session/Session.h"
#include "common/ParallelSlabs.h"
#include "io/LoaderCommon.h"
#include "common/Units.h"

namespace vx {

namespace {

const ReaderWords kCifWords{
    "CIF File: ",
    "------------------New CIF File--------------------",
    "Warning: File does not exist. : New CIF File",
    "Warning: No _atom_site_label of CIF in the loaded file!",
};

// The cell tags in the order a line is tested against them, and the words
// of their worksheet lines.
constexpr std::array<std::string_view, 6> kCellTags = {"_cell_length_a",   "_cell_length_b",   "_cell_length_c",
                                                       "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
constexpr std::array<std::string_view, 6> kCellWords = {"cell_length_a : ",    "cell_length_b : ",
                                                        "cell_length_c : ",    "cell_angle_alpha : ",
                                                        "cell_angle_beta  : ", "cell_angle_gamma : "};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Position of `tag` (lower case) in `line` without regard to case; npos when absent.
size_t FindTag(std::string_view line, std::string_view tag) {
    if (tag.size() > line.size()) return std::string_view::npos;
    for (size_t i = 0; i + tag.size() <= line.size(); ++i) {
        size_t k = 0;
        while (k < tag.size() && Lower(line[i + k]) == tag[k]) ++k;
        if (k == tag.size()) return i;
    }
    return std::string_view::npos;
}

// A number with its standard uncertainty ("4.488(2)"): the text from the
// first "(" to the first ")" after it is dropped. Empty when the rest is no
// number or a "(" has no ")".
std::optional<double> NumberWithoutUncertainty(std::string_view text) {
    text = TrimView(text);
    // The number without its uncertainty; number texts are short, so it is
    // put together on the stack.
    char buffer[64];
    if (const size_t open = text.find('('); open != std::string_view::npos) {
        const size_t close = text.find(')', open);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view head = text.substr(0, open), tail = text.substr(close + 1);
        if (head.size() + tail.size() > sizeof buffer) return std::nullopt;
        std::copy(head.begin(), head.end(), buffer);
        std::copy(tail.begin(), tail.end(), buffer + head.size());
        text = std::string_view(buffer, head.size() + tail.size());
    }
    const auto v = ParseFloat(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

struct Cell {
    double a = 0, b = 0, c = 0;
    double cosAlpha = 0, cosBeta = 0, cosGamma = 0, sinGamma = 0;
    double volumeRoot = 0;  // sqrt(1 - cos²α - cos²β - cos²γ + 2 cosα cosβ cosγ)
};

// The cell from the six values; empty when no crystal has it.
std::optional<Cell> MakeCell(const std::array<double, 6>& v) {
    Cell c;
    c.a = v[0];
    c.b = v[1];
    c.c = v[2];
    if (!(c.a > 0 && c.b > 0 && c.c > 0)) return std::nullopt;
    for (int k = 3; k < 6; ++k)
        if (!(v[size_t(k)] > 0 && v[size_t(k)] < 180)) return std::nullopt;
    c.cosAlpha = std::cos(v[3] * kPi / 180);
    c.cosBeta = std::cos(v[4] * kPi / 180);
    c.cosGamma = std::cos(v[5] * kPi / 180);
    c.sinGamma = std::sin(v[5] * kPi / 180);
    const double inner = 1 - (c.cosAlpha * c.cosAlpha + c.cosBeta * c.cosBeta + c.cosGamma * c.cosGamma -
                              2 * c.cosAlpha * c.cosBeta * c.cosGamma);
    if (!(inner > 0) || !(c.sinGamma > 0)) return std::nullopt;
    c.volumeRoot = std::sqrt(inner);
    return c;
}

}  // namespace

std::string CifElement(std::string_view label) {
    size_t k = 0;
    while (k < label.size() && ((label[k] >= 'A' && label[k] <= 'Z') || (label[k] >= 'a' && label[k] <= 'z'))) ++k;
    return k == 0 ? std::string("X") : std::string(label.substr(0, k));
}

ImportResult ParseCif(std::string_view text, int threads) {
    ImportResult r;
    // Tags are found anywhere in a line and fields split at blanks, so lines
    // are trimmed only where their ends matter (column names, empty rows).
    const std::vector<std::string_view> lines = LineViews(text);
    // Tags all begin with "_": only the lines holding one are searched for
    // them (found in one pass over the text; the data rows rarely hold one).
    std::vector<size_t> tagged;
    for (size_t at = text.find('_'), k = 0; at != std::string_view::npos;) {
        const char* const p = text.data() + at;
        while (lines[k].data() + lines[k].size() <= p) ++k;
        tagged.push_back(k);
        const size_t next = size_t(lines[k].data() + lines[k].size() - text.data());
        at = next < text.size() ? text.find('_', next) : std::string_view::npos;
    }

    size_t labelTag = 0;
    while (labelTag < tagged.size() && FindTag(lines[tagged[labelTag]], "_atom_site_label") == std::string_view::npos)
        ++labelTag;
    if (labelTag == tagged.size()) {
        r.Outcome = ImportOutcome::Refused;
        return r;
    }
    const size_t labelLine = tagged[labelTag];

    // Each cell value from the last line carrying its tag.
    std::array<std::optional<double>, 6> value;
    std::array<bool, 6> seen{};
    for (size_t k : tagged) {
        const std::string_view line = lines[k];
        for (size_t t = 0; t < kCellTags.size(); ++t) {
            const size_t at = FindTag(line, kCellTags[t]);
            if (at == std::string_view::npos) continue;
            seen[t] = true;
            value[t] = NumberWithoutUncertainty(line.substr(at + kCellTags[t].size()));
            break;
        }
    }
    std::array<double, 6> v{};
    for (size_t t = 0; t < 6; ++t) {
        if (!seen[t] || !value[t]) {
            r.Outcome = ImportOutcome::Invalid;
            return r;
        }
        v[t] = *value[t];
        r.Notes.push_back(std::string(kCellWords[t]) + FloatToStr(v[t]));
    }
    const auto cell = MakeCell(v);
    if (!cell) {
        r.Outcome = ImportOutcome::Invalid;
        return r;
    }

    // The loop's header starts after the nearest "loop_" above the label and
    // the loop runs to the next "loop_".
    size_t loopTag = labelTag;
    while (loopTag > 0 && FindTag(lines[tagged[loopTag - 1]], "loop_") == std::string_view::npos) --loopTag;
    if (loopTag == 0) {
        r.Outcome = ImportOutcome::Invalid;
        return r;
    }
    const size_t loopLine = tagged[loopTag - 1] + 1;
    std::vector<std::string_view> columns;
    std::vector<std::string_view> rows;
    for (size_t k = loopLine, t = loopTag; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (t < tagged.size() && tagged[t] == k) {
            ++t;
            if (k > labelLine && FindTag(line, "loop_") != std::string_view::npos) break;
            if (FindTag(line, "_atom_site") != std::string_view::npos) {
                columns.push_back(TrimView(line));
                continue;
            }
        }
        if (!line.empty() && (static_cast<unsigned char>(line[0]) > ' ' || !TrimView(line).empty()))
            rows.push_back(line);
    }
    auto column = [&](std::string_view name) {
        for (size_t k = 0; k < columns.size(); ++k)
            if (SameText(columns[k], name)) return int(k);
        return -1;
    };
    const int label = column("_atom_site_label"), fx = column("_atom_site_fract_x"), fy = column("_atom_site_fract_y"),
              fz = column("_atom_site_fract_z");

    // Each slab fills its own atoms and stops at its first bad row.
    ImportedStructure& st = r.Structure;
    const size_t n = rows.size();
    for (auto* a : {&st.X, &st.Y, &st.Z}) a->resize(n);
    st.Element.resize(n);
    st.SiteLabel.resize(n);
    const Cell& c = *cell;
    const int slabs = ReadingSlabs(n, threads);
    FirstFailure failure(slabs);
    ForEachNumberedSlab(int64_t(n), slabs, [&](int slab, int64_t b, int64_t e) {
        std::vector<std::string_view> f;
        for (size_t i = size_t(b); i < size_t(e); ++i) {
            WhiteFields(rows[i], f);
            auto field = [&](int k) { return k >= 0 && size_t(k) < f.size() ? f[size_t(k)] : std::string_view(); };
            const std::string_view lab = field(label), tx = field(fx), ty = field(fy), tz = field(fz);
            if (lab.empty() || tx.empty() || ty.empty() || tz.empty())
                return failure.Fail(slab, i, ImportOutcome::Refused);
            const auto x = NumberWithoutUncertainty(tx), y = NumberWithoutUncertainty(ty),
                       z = NumberWithoutUncertainty(tz);
            if (!x || !y || !z) return failure.Fail(slab, i, ImportOutcome::Invalid);
            st.X[i] = c.a * *x + c.b * c.cosGamma * *y + c.c * c.cosBeta * *z;
            st.Y[i] = c.b * c.sinGamma * *y + c.c * ((c.cosAlpha - c.cosBeta * c.cosGamma) / c.sinGamma) * *z;
            st.Z[i] = c.a * c.b * c.c * *z * c.volumeRoot / (c.a * c.b * c.sinGamma);
            st.SiteLabel[i].assign(lab);
            st.Element[i] = CifElement(lab);
        }
    });
    if (failure.Failed()) {
        // The atoms before the bad row stay, as they do in a reading row by row.
        r.Outcome = failure.Outcome();
        for (auto* a : {&st.X, &st.Y, &st.Z}) a->resize(failure.Row());
        st.Element.resize(failure.Row());
        st.SiteLabel.resize(failure.Row());
        return r;
    }
    st.BondsByDistance = true;
    st.KeepLongCoords = true;
    return r;
}

void LoadCIF(Session& s) {
    if (RunStructureReader(s, kCifWords, [](std::string& text) { return ParseCif(text); })) UnbindSave(s);
    FinishStructureLoad(s);
}

void LoadNewCIFFilecif1Click(Session& s) {
    const std::string folder = CoordinateDialogFolder(s, "CIF");
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new CIF File", "CIF ( *.cif )|*.cif;*.CIF", folder);
    LoadCIF(s);
    s.FormPaint();
}

}  // namespace vx
