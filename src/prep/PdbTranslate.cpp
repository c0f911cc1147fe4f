/*
 * Shifts the coordinates of a PDB text in two passes: the first finds the bounding box and derives
 * the translation vector, the second rewrites the three coordinate columns of the atom lines.
 * TranslateForm turns scroll bar positions into offsets, and its button hands them to
 * TranslatePDBtoCenter, which asks for the input, computes the whole result in memory and then
 * asks where to save it. A bad or too wide coordinate throws on the way, and the run turns the
 * exception into a failure entry in the log before a save name has been asked for.
 */
#include "prep/PdbTranslate.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "common/Log.h"
#include "session/Session.h"

namespace vx {

namespace {

// The six columns are compared with their padding, so a line holding just "ATOM" without the two
// blanks is passed through as ordinary text.
bool TranslateAtomLine(std::string_view l) {
    const std::string_view rec = l.substr(0, 6);
    return rec == "ATOM  " || rec == "HETATM";
}

// `first` is a column counted from 1, while `lineNo` is an index from 0 and gets its 1 in the
// message.
double TranslateCoordinate(std::string_view line, int first, size_t lineNo) {
    const std::optional<double> v = ParseFloat(TrimView(ColView(line, first, first + 7)));
    if (!v) throw std::runtime_error("the coordinate in columns " + std::to_string(first) + "-" +
                                     std::to_string(first + 7) + " of line " + std::to_string(lineNo + 1) +
                                     " is not a number");
    return *v;
}

// A coordinate moved by the translation, as its eight columns hold it
// (-999.999 to 9999.999); one that would run wider would shift every column
// after it, so the whole translation is refused instead.
void AppendTranslated(std::string& out, double v, int first, size_t lineNo) {
    // The limits sit half a unit of the third decimal beyond the printable range: 9999.9994 still
    // prints as 9999.999, but 9999.9995 could round to 10000.000, nine columns. The negated test
    // also refuses NaN.
    if (!(v > -999.9995 && v < 9999.9995))
        throw std::runtime_error("the coordinate in columns " + std::to_string(first) + "-" +
                                 std::to_string(first + 7) + " of line " + std::to_string(lineNo + 1) +
                                 " would be " + FloatToStr(v) +
                                 " after the translation, wider than its 8 columns; nothing was written");
    AppendFixed(out, v, 8, 3);
}

}  // namespace

std::optional<Translated> TranslateToCenter(const StringList& lines, double ox, double oy, double oz) {
    // The zeros are placeholders: until `any` is set, the first atom overwrites both bounds, so a
    // box that lies far from 0 is not stretched to include it.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!TranslateAtomLine(lines[i])) continue;
        const double c[3] = {TranslateCoordinate(lines[i], 31, i), TranslateCoordinate(lines[i], 39, i),
                             TranslateCoordinate(lines[i], 47, i)};
        for (int a = 0; a < 3; ++a) {
            if (!any || c[a] < lo[a]) lo[a] = c[a];
            if (!any || c[a] > hi[a]) hi[a] = c[a];
        }
        any = true;
    }
    if (!any) return std::nullopt;
    Translated t;
    // With x running from 2 to 10 and ox = 1, the centre is 6 and X is 5; subtracting 5 gives -3
    // to 5, whose centre is 1, the offset asked for.
    t.X = (hi[0] + lo[0]) / 2 - ox;
    t.Y = (hi[1] + lo[1]) / 2 - oy;
    t.Z = (hi[2] + lo[2]) / 2 - oz;
    t.Text.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (!TranslateAtomLine(l)) {
            t.Text.push_back(l);
            continue;
        }
        // Columns 1-30 are kept, the three fields are printed anew into 31-54, and the text from
        // column 55 on is put back behind them.
        std::string out = l.substr(0, 30);
        AppendTranslated(out, TranslateCoordinate(l, 31, i) - t.X, 31, i);
        AppendTranslated(out, TranslateCoordinate(l, 39, i) - t.Y, 39, i);
        AppendTranslated(out, TranslateCoordinate(l, 47, i) - t.Z, 47, i);
        out += Copy(l, 55, 120);
        t.Text.push_back(std::move(out));
    }
    return t;
}

std::string TranslateSuffix(double ox, double oy, double oz) {
    // One nonzero offset is enough to bring all three into the name: 1.5, 0, 0 gives "_T_1.5_0_0".
    if (ox == 0 && oy == 0 && oz == 0) return "_T";
    return "_T_" + FloatToStr(ox) + "_" + FloatToStr(oy) + "_" + FloatToStr(oz);
}

PdbFileTool TranslatePDBtoCenter(Session& s, double ox, double oy, double oz) {
    PdbFileTool tool{"Translate to Center", {}, {}};
    try {
        const std::optional<StringList> lines = tool.AskInput(s);
        if (!lines) return tool;
        // A text without atoms ends the run here, before the progress lines are logged.
        if (std::none_of(lines->begin(), lines->end(), [](const std::string& l) { return TranslateAtomLine(l); }))
            return tool;
        s.log.Add("Finding Max and Min Coordinate...");
        const std::optional<Translated> t = TranslateToCenter(*lines, ox, oy, oz);
        if (!t) return tool;
        s.log.Add("*** Translation Vector ***");
        s.log.Add("X : " + FloatToStr(t->X));
        s.log.Add("Y : " + FloatToStr(t->Y));
        s.log.Add("Z : " + FloatToStr(t->Z));
        s.log.Add("**************************");
        s.log.Add("Translating to Center...");
        const std::string path = tool.AskOutput(s, TranslateSuffix(ox, oy, oz));
        if (path.empty()) return tool;
        if (tool.Write(s, path, t->Text)) s.log.Add("Done.");
    } catch (const std::exception& e) {
        tool.Fail(s.log, e.what());
    }
    return tool;
}

void TranslateForm::ScrollBarChange(int axis, int position) {
    if (axis < 0 || axis > 2) return;
    Position[axis] = position;
    // At item 0 a bar step is a tenth, so position 7 means 0.7; at other items, typed ranges
    // included, it means 7.
    Offset[axis] = ItemIndex == 0 ? position / 10.0 : double(position);
    Edit[axis] = FloatToStr(Offset[axis]);
}

bool TranslateForm::RangeTaken(std::string_view text) {
    const std::optional<int> n = ParseInt(text);
    return n && *n >= 1 && *n <= 100000;
}

void TranslateForm::ComboBox1Change(Session& s, int index, std::string_view text) {
    if (!RangeTaken(text)) {
        s.prompt().Message("The offset range takes a whole number from 1 to 100000 (it reads \"" +
                           std::string(text) + "\").");
        return;
    }
    // ItemIndex has to be set before the bars are reset below, because ScrollBarChange reads it to
    // choose the scale.
    ItemIndex = index;
    RangeText = std::string(text);
    const int n = *ParseInt(text);
    // Item 0 with "1" gives bars from -10 to 10, offsets -1.0 to 1.0; a typed "50" gives -50 to 50
    // in whole steps.
    const int span = index == 0 ? 10 * n : n;
    BarMin = -span;
    BarMax = span;
    for (int a = 0; a < 3; ++a) ScrollBarChange(a, 0);
}

void TranslateForm::Button1Click(Session& s) {
    if (Closed) return;
    Button1Enabled = false;
    LastRun = TranslatePDBtoCenter(s, Offset[0], Offset[1], Offset[2]);
    Button1Enabled = true;
    FormClose(s);
}

}  // namespace vx
