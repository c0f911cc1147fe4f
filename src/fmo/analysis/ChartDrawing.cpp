/*
 * Turns the state of two column charts, pair terms and PCM terms, into an ordered list of drawing
 * operations. Each builder empties the list, adds a Clear, then the base line, scale, captions,
 * marks and legend, with the columns last; list order is paint order, so later operations cover
 * earlier ones. Both share one geometry: the base line is at y = CW, the plot reaches down to 2 *
 * CW, and slot i starts at x = 50 + (i - FromF) * BarWidth. The pair chart also keeps running
 * stack offsets in its form between terms.
 */
#include "fmo/analysis/ChartDrawing.h"

#include <algorithm>

#include "common/Text.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/analysis/PcmChart.h"

namespace vx {

namespace {

constexpr int kBlack = 0, kSilver = ComposeColor(192, 192, 192), kRed = ComposeColor(255, 0, 0);

void Range(std::vector<int>& v, int from, int to) {
    for (int i = from; i <= to; ++i) v.push_back(i);
}

// Holds the list by reference, so the list must outlive it. Each method appends one operation and
// leaves the fields it does not set at the ChartOp defaults.
struct Canvas {
    ChartDisplayList& out;
    void Line(int x1, int y1, int x2, int y2, int pen) {
        ChartOp o;
        o.kind = ChartOp::Line;
        o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2, o.pen = pen;
        out.Ops.push_back(std::move(o));
    }
    void Text(int x, int y, std::string t, int font = kBlack) {
        ChartOp o;
        o.kind = ChartOp::Text;
        o.x1 = x, o.y1 = y, o.font = font, o.text = std::move(t);
        out.Ops.push_back(std::move(o));
    }
    void Up(int x, int y, std::string t) {
        ChartOp o;
        o.kind = ChartOp::UpText;
        o.x1 = x, o.y1 = y, o.text = std::move(t);
        out.Ops.push_back(std::move(o));
    }
    void Rect(int l, int t, int r, int b, int brush, int pattern) {
        ChartOp o;
        o.kind = ChartOp::Rect;
        o.x1 = l, o.y1 = t, o.x2 = r, o.y2 = b, o.brush = brush, o.pattern = pattern;
        out.Ops.push_back(std::move(o));
    }
    void Frame(int l, int t, int r, int b, int pen) {
        ChartOp o;
        o.kind = ChartOp::Frame;
        o.x1 = l, o.y1 = t, o.x2 = r, o.y2 = b, o.pen = pen;
        out.Ops.push_back(std::move(o));
    }
};

// One charted term in drawing order.
struct TermDraw {
    // Index into the form's CheckBox that switches the term on; the stacking and label rules below
    // also branch on it.
    int box;
    const PairMatrix<double>* values;
    double factor;
    int colorP, colorM;  // key indices of the colours
    int pattern;
    bool stacked;  // a segment above the first in stacked mode
    int legendX;   // -1: none
    std::string legend;
    bool single;   // drawn by the single-column rule in stacked mode as well
    bool charge;   // the charge-transfer term (values x 1000)
};

// The value axis, the threshold lines, the ticks of the magnification and
// the "0" at the base line: the scale every column chart draws left of its
// columns. Ticks go in the order of their table entries.
struct Scale {
    int CW, BarHeight, Magnification;
    const std::array<double, 124>& LB;
    bool Thresholds;
    double TH_P, TH_M;
};

// A value v lies at y = CW - Round(v * BarHeight), as y grows downwards. With CW = 200 and
// BarHeight = 100, 0.5 is at 150 and -0.5 at 250.
void DrawScale(Canvas& c, const Scale& s) {
    const int CW = s.CW, BH = s.BarHeight;
    c.Line(28, 0, 28, 2 * CW + 1, kBlack);
    if (s.Thresholds) {
        for (double th : {s.TH_P, s.TH_M}) {
            const int y = CW - int(Round(th * BH));
            c.Line(24, y, 1000, y, kSilver);
        }
    }
    const TickSet ticks = ChartTicks(s.Magnification);
    std::vector<std::pair<int, bool>> order;
    for (int i : ticks.Long) order.push_back({i, true});
    for (int i : ticks.Short) order.push_back({i, false});
    // The order shows on screen, because a label's opaque ground covers what was drawn earlier at
    // the same place.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [idx, isLong] : order) {
        const double v = s.LB[size_t(idx)];
        const int dd = int(Round(v * BH));
        const int len = isLong ? 32 : 28;
        c.Line(24, CW - dd, len, CW - dd, kBlack);
        if (isLong) c.Text(3, CW - dd - 7, FloatToStr(v));
        // Equivalent to dd < CW: the mirrored negative tick must fall inside the plot. With CW =
        // 200, dd = 200 gives a tick at y = 0 but none at 400.
        if (dd + CW < 2 * CW) {
            c.Line(24, CW + dd, len, CW + dd, kBlack);
            if (isLong) c.Text(0, CW + dd - 7, FloatToStr(-v));
        }
    }
    c.Text(3, CW - 7, "0");
}

// "#10", "#20", ... under the slot of that fragment number.
void FragmentMarks(Canvas& c, int fromF, int toF, int BW, int CW) {
    // k counts from 1 while fromF is an index from 0, hence k - 1. With fromF = 0 and BW = 8, mark
    // 10 stands at 50 + 9 * 8 = 122.
    for (int k = fromF; k <= toF; ++k)
        if (k > 0 && k % 10 == 0) c.Text(50 + (k - 1 - fromF) * BW, 2 * CW + 12, "#" + IntToStr(k));
}

// The cursor fragment's name and number under its slot, and its box.
void CursorMark(Canvas& c, const std::vector<std::string>& names, int cursor, int fromF, int BW, int CW, bool box) {
    const std::string name = cursor >= 0 && size_t(cursor) < names.size() ? names[size_t(cursor)] : "";
    const int L = 50 + (cursor - fromF) * BW;
    c.Text(L, 2 * CW, name + " (#" + IntToStr(cursor + 1) + ")");
    if (box) c.Frame(L + 1, 0, L + BW, 2 * CW, kSilver);
}

// A legend entry's swatch: the pattern, or the positive colour above the negative.
void LegendSwatch(Canvas& c, int x, int CW, bool pattern, int index, int colorP, int colorM) {
    if (pattern) {
        c.Rect(x, 2 * CW + 45, x + 8, 2 * CW + 37, kWhite, index);
    } else {
        c.Rect(x, 2 * CW + 42, x + 8, 2 * CW + 34, colorP, -1);
        c.Rect(x, 2 * CW + 48, x + 8, 2 * CW + 40, colorM, -1);
    }
}

// One column of a single term (v already in the unit of the thresholds):
// left out under "Hide Frag." unless beyond a threshold; in threshold mode
// the fragment's name upwards above a column over TH_P or from the base line
// for a value under TH_M.
struct Column {
    int L, BW, CW, h, brush, pattern;
    double v;
    bool hide, labels;
    double TH_P, TH_M;
    const std::string& name;
};

void DrawColumn(Canvas& c, const Column& k) {
    // Both comparisons are strict, so a value equal to a threshold is hidden. Starting at L + 1
    // leaves one pixel free between neighbouring columns.
    if (!k.hide || k.v > k.TH_P || k.v < k.TH_M) c.Rect(k.L + 1, k.CW, k.L + k.BW, k.CW - k.h, k.brush, k.pattern);
    if (k.labels) {
        if (k.v > k.TH_P) c.Up(k.L, k.CW - k.h - 2, k.name);
        // A negative column hangs downwards, so the space above the base line is free for its
        // name.
        if (k.v < 0 && k.v < k.TH_M) c.Up(k.L, k.CW - 2, k.name);
    }
}

}  // namespace

// Picks by magnification band which entries of the scale's value table get long, labelled ticks
// and which get short ones. Positions of 0 or less match no band and give two empty sets.
TickSet ChartTicks(int p) {
    TickSet t;
    if (p == 1) {
        Range(t.Long, 0, 3);
        Range(t.Short, 4, 19);
    } else if (p >= 2 && p <= 4) {
        Range(t.Long, 0, 19);
        Range(t.Short, 20, 29);
    } else if (p >= 5 && p <= 18) {
        Range(t.Long, 0, 3);
        Range(t.Long, 12, 19);
        Range(t.Long, 26, 28);
        t.Long.push_back(35);
        Range(t.Short, 20, 25);
        t.Short.push_back(29);
        Range(t.Short, 30, 34);
        Range(t.Short, 36, 39);
        Range(t.Short, 100, 123);
    } else if (p >= 19 && p <= 38) {
        Range(t.Long, 30, 39);
        Range(t.Short, 90, 99);
    } else if (p >= 39) {
        for (int i = 40; i <= 89; ++i) (i % 5 == 0 ? t.Long : t.Short).push_back(i);
    }
    return t;
}

// The form is not const because the column pass grows and rewrites cumP and cumM. captureMode
// drops the threshold lines and the cursor marks; names on columns still follow ThresholdON.
void BuildPiedaChart(PiedaChartForm& f, const FmoAnalysisData& d, const ChartColorState& colors, bool captureMode,
                     ChartDisplayList& out) {
    out.Ops.clear();
    out.Width = kChartWidth;
    out.Height = f.PaintBoxHeight;
    out.Patterns.assign(f.BM.begin(), f.BM.end());
    Canvas c{out};
    const int CW = f.CW, BW = f.BarWidth, BH = f.BarHeight;
    const auto& chk = f.CheckBox;

    // 1 - 5. clear, base line, slot marks, value axis
    {
        ChartOp o;
        o.kind = ChartOp::Clear;
        o.x2 = kChartWidth, o.y2 = 425;
        out.Ops.push_back(o);
    }
    c.Line(24, CW, 1000, CW, kBlack);
    for (int i = f.FromF; i <= f.ToF + 1; ++i) {
        const int x = 50 + (i - f.FromF) * BW;
        c.Line(x, CW - 2, x, CW + 3, kBlack);
    }
    // 6 - 8. thresholds and ticks
    DrawScale(c, {CW, BH, f.ScrollBar[3].Position, f.LB, f.ThresholdON && !captureMode, f.TH_P, f.TH_M});
    // 9. normalisation caption
    if (f.isNormalized) {
        std::string text;
        auto caption = [&](const char* what, double v, const char* unit) {
            text = std::string("Normalized with Max Abs(") + what + ")= " + FloatToStr(v) + unit;
        };
        if (chk[11].Checked) caption("Stacked Value", f.MaxStackCol, "kcal/mol");
        else if (f.Segments()) {
            const char* names[5] = {"Etot", "E_ES", "E_DI", "Ees", "Enones"};
            // Segment terms borrow the fields of the fragment terms in box order: E_DI in box 3
            // reads MaxEex here, just as it is scaled by f_Eex below.
            const double maxima[5] = {f.MaxTot, f.MaxEes, f.MaxEex, f.MaxEctmix, f.MaxEdisp};
            for (int b = 1; b <= 5 && text.empty(); ++b)
                if (chk[size_t(b)].Checked) caption(names[b - 1], maxima[b - 1], "kcal/mol");
        } else if (chk[1].Checked) caption("Etot", f.MaxTot, "kcal/mol");
        else if (chk[2].Checked) caption("Ees", f.MaxEes, "kcal/mol");
        else if (chk[3].Checked) caption("Eex", f.MaxEex, "kcal/mol");
        else if (chk[4].Checked) caption("Ectmix", f.MaxEctmix, "kcal/mol");
        else if (chk[5].Checked) caption("Edisp", f.MaxEdisp, "kcal/mol");
        else if (chk[9].Checked) caption("Qij", f.MaxQij, "au");
        else if (chk[15].Checked) caption("Gsol", f.MaxGsol, "kcal/mol");
        else if (chk[17].Checked && d.PIEDAHasEbs) caption("Ebs", f.MaxEbs, "kcal/mol");
        else if (chk[17].Checked && d.PIEDAHasErc) caption("Erc", f.MaxErc, "kcal/mol");
        if (!text.empty()) c.Text(650, 2 * CW + 33, text, kRed);
    }
    // 10. unit
    if (chk[9].Checked) {
        // Charges are charted times 1000, so with a factor of 1 a column for 0.012 au reads 12 on
        // the axis.
        c.Text(0, 2 * CW + 5, "x10^(-3)", kRed);
        c.Text(0, 2 * CW + 20, "   au");
    } else {
        c.Text(0, 2 * CW + 20, "kcal/mol");
    }
    // 11. fragment numbers
    FragmentMarks(c, f.FromF, f.ToF, BW, CW);
    // 12. cursor
    const std::vector<std::string>& names = d.Names(f.Kind);
    if (!captureMode) CursorMark(c, names, f.Cursor, f.FromF, BW, CW, chk[7].Checked);

    // The terms in drawing order.
    const bool ebs = d.PIEDAHasEbs, erc = d.PIEDAHasErc && !d.PIEDAHasEbs;
    const int key = ChartColorIndex("1P");  // keys come in P, M pairs: 1P at 0
    // P(n) is the positive colour of pair n, counted from 1, and P(n) + 1 its negative one: P(3)
    // is key + 4.
    auto P = [&](int n) { return key + 2 * (n - 1); };
    // Order matters in stacked mode: box 2 starts the piles, and each stacked term is drawn on the
    // offsets left by those before it.
    std::vector<TermDraw> terms;
    if (f.Segments()) {
        // E, EES, then EDI, E_es and Enones stacked on it; the colours are
        // the partition analysis's own.
        const int pa = ChartColorIndex("PA_1P");
        auto PA = [&](int n) { return pa + 2 * (n - 1); };
        const PairMatrix<double>* m = d.PAMatrix;
        terms = {
            {1, &m[6], f.f_Tot, PA(1), PA(1) + 1, 0, false, f.StackedColumn ? -1 : 50, "Etot", true, false},
            {2, &m[2], f.f_Ees, PA(2), PA(2) + 1, 1, false, 140, "E_ES", true, false},
            {3, &m[3], f.f_Eex, PA(3), PA(3) + 1, 2, true, 230, "E_DI", false, false},
            {4, &m[4], f.f_Ectmix, PA(4), PA(4) + 1, 3, true, 320, "Ees", false, false},
            {5, &m[5], f.f_Edisp, PA(5), PA(5) + 1, 4, true, m[5].Empty() ? -1 : 410, "Enones", false, false},
        };
    } else terms = {
        {1, &d.PairTot, f.f_Tot, P(1), P(1) + 1, 0, false, f.StackedColumn ? -1 : 50, "Etot", true, false},
        {2, &d.PairEes, f.f_Ees, P(2), P(2) + 1, 1, false, 140, "Ees", true, false},
        {3, &d.PairEex, f.f_Eex, P(3), P(3) + 1, 2, true, 230, d.PIEDAHasE0 ? "E0" : "Eex", false, false},
        {4, &d.PairEctmix, f.f_Ectmix, P(4), P(4) + 1, 3, true, 320, d.PIEDAHasE0 ? "Ect*es" : "Ect+mix", false, false},
        {5, &d.PairEdisp, f.f_Edisp, P(5), P(5) + 1, 4, true, d.PairEdisp.Empty() ? -1 : 410, "Edisp", false, false},
        {15, &d.PairGsol, f.f_Gsol, P(7), P(7) + 1, 5, true, 500, "Gsol", false, false},
    };
    // Segments have no box 17 term. For fragments Ebs goes before Erc when both flags are set. If
    // neither is set but a matrix still has rows, the entry gets a null matrix: its legend appears
    // and the column loop passes over it.
    if (f.Segments()) {
    } else if (ebs)
        terms.push_back({17, &d.PairEbs, f.f_Ebs, P(8), P(8) + 1, 6, true, d.PairEbs.Empty() ? -1 : 590, "Ebs", false,
                         false});
    else if (erc)
        terms.push_back({17, &d.PairErc, f.f_Erc, P(9), P(9) + 1, 7, true, d.PairErc.Empty() ? -1 : 590, "Erc", false,
                         false});
    else if (!d.PairEbs.Empty() || !d.PairErc.Empty())
        terms.push_back({17, nullptr, 0, P(8), P(8) + 1, 6, true, 590, d.PairEbs.Empty() ? "Erc" : "Ebs", false, false});
    if (!f.Segments()) terms.push_back({9, &d.PairQ, f.f_Qij, P(6), P(6) + 1, -1, false, -1, "", true, true});

    // 13. legend
    for (const TermDraw& t : terms) {
        if (t.legendX < 0) continue;
        LegendSwatch(c, t.legendX, CW, f.ubmp, t.pattern, colors.Color[size_t(t.colorP)],
                     colors.Color[size_t(t.colorM)]);
    }
    for (const TermDraw& t : terms) {
        // The segments' Enones text stands even without its swatch.
        const int x = t.legendX >= 0 ? t.legendX : f.Segments() && t.box == 5 ? 410 : -1;
        if (x >= 0) c.Text(x + 13, 2 * CW + 33, t.legend);
    }

    // 15. the columns
    const bool stacked = chk[11].Checked;
    const int R0 = f.RefFrag;
    const size_t n = size_t(std::max(d.Units(f.Kind), 0));
    const PairMatrix<double>& distance = d.Distance(f.Kind);
    // PairMatrix does not check its indices. This test, together with the row test on each term's
    // matrix and the range test on i, keeps the pair lookups below in range.
    const bool refOk = R0 >= 0 && size_t(R0) < n && distance.Rows() >= n;
    if (f.cumP.size() < n) f.cumP.resize(n, 0);
    if (f.cumM.size() < n) f.cumM.resize(n, 0);
    for (const TermDraw& t : terms) {
        if (!chk[size_t(t.box)].Checked || !t.values || !refOk || t.values->Rows() < n) continue;
        const PairMatrix<double>& m = *t.values;
        const bool segment = stacked && t.stacked;
        const double scale = t.charge ? 1000.0 : 1.0;
        // Signed pixels. Drawing and stacking both call it, so their rounding agrees: v = -2.5
        // with factor 0.1 and BarHeight 100 gives -25 in both.
        auto heightOf = [&](double v) { return int(Round(scale * v * t.factor * BH)); };
        for (int i = f.FromF; i <= f.ToF; ++i) {
            if (i < 0 || size_t(i) >= n) continue;
            const double v = m(size_t(R0), size_t(i));
            const int h = heightOf(v);
            const int L = 50 + (i - f.FromF) * BW, R = L + BW;
            const int brush = colors.Color[size_t(v > 0 ? t.colorP : t.colorM)];
            const int pattern = f.ubmp && !t.charge ? t.pattern : -1;
            // One arm is a temporary, so the result is a temporary copy; binding it to a const
            // reference keeps it alive for this pass of the loop.
            const std::string& name = size_t(i) < names.size() ? names[size_t(i)] : std::string();
            // Box 6 draws the plain column from the base line for each unit in range: no distance
            // test, no hiding, no name and no stacking.
            if (chk[6].Checked) {
                c.Rect(L + 1, CW, R, CW - h, brush, pattern);
                continue;
            }
            // Leaves out the reference unit itself, whose diagonal distance is 0, and, through the
            // negated form, a distance that is not a number.
            if (!(distance(size_t(R0), size_t(i)) > 0)) continue;
            if (!segment) {
                // In stacked mode only the charge column gets its name here; for the energy terms
                // the segment rule below places it.
                DrawColumn(c, {L, BW, CW, h, brush, pattern, scale * v, chk[16].Checked,
                               f.ThresholdON && (!stacked || t.charge), f.TH_P, f.TH_M, name});
            } else {
                const int Ps = f.cumP[size_t(i)], Ns = f.cumM[size_t(i)];
                if (v > 0) {
                    // A positive segment starts on top of the upper pile: with CW = 200, Ps = 30
                    // and h = 20 it spans y = 170 to 150. Hiding tests the segment's own value,
                    // not the sum, and a hidden segment still advances the offsets.
                    if (!(chk[16].Checked && v <= f.TH_P)) c.Rect(L + 1, CW - Ps, R, CW - Ps - h, brush, pattern);
                } else {
                    // Grows downwards from the lower pile: with CW = 200, Ns = 10 and h = -20 span
                    // y = 210 to 230.
                    if (!(chk[16].Checked && v >= f.TH_M)) c.Rect(L + 1, CW + Ns, R, CW + Ns - h, brush, pattern);
                }
                // Decides which segment carries the name: box 5 whenever thresholds are on, box 3
                // never, the others when Edit[9] is disabled as well.
                const bool labels = t.box == 5 ? f.ThresholdON
                                    : t.box == 3 ? false
                                                 : f.ThresholdON && !f.Edit[9].Enabled;
                if (labels) {
                    // Pixel offsets are turned back into axis units to test the whole pile. With
                    // BarHeight 100, Ps = 30 and w = 0.2 give 0.5, so a TH_P of 0.4 puts the name
                    // at CW - 52.
                    const double w = v * t.factor, p = double(Ps) / BH, nn = -double(Ns) / BH;
                    if (v > 0 && (p + w > f.TH_P || nn < f.TH_M)) c.Up(L, CW - Ps - h - 2, name);
                    // This segment lies below the base line, so the upper pile still ends at Ps
                    // and h does not move the name.
                    if (v <= 0 && (p > f.TH_P || nn + w < f.TH_M)) c.Up(L, CW - Ps - 2, name);
                }
            }
        }
        // E. stack offsets
        if (stacked && (t.box == 2 || (t.stacked && t.box != 17))) {
            // A separate pass after drawing, because a term must be drawn on the offsets without
            // its own height. It also counts pairs the drawing loop passed over. Box 17 needs no
            // pass, being the last stacked term.
            for (int i = f.FromF; i <= f.ToF; ++i) {
                if (i < 0 || size_t(i) >= n) continue;
                const double v = m(size_t(R0), size_t(i));
                const int h = heightOf(v);
                int& cp = f.cumP[size_t(i)];
                int& cm = f.cumM[size_t(i)];
                if (t.box == 2) {
                    // Box 2 assigns instead of adding, which discards the offsets of the previous
                    // paint.
                    cp = v > 0 ? h : 0;
                    cm = v > 0 ? 0 : -h;
                } else if (v > 0) {
                    cp += h;
                } else {
                    // A negative h deepens the pile: 10 with h = -20 becomes 30.
                    cm -= h;
                }
            }
        }
    }
}

// Shows one term with no reference unit and no stack, so the state stays const. Scale, marks and
// column rules come from the helpers shared with the pair chart.
void BuildPcmChart(const PcmChartState& f, const FmoAnalysisData& d, const ChartColorState& colors, bool captureMode,
                   ChartDisplayList& out) {
    out.Ops.clear();
    out.Width = kChartWidth;
    out.Height = kChartHeight;
    out.Patterns.assign(f.BM.begin(), f.BM.end());
    Canvas c{out};
    const int CW = f.CW, BW = f.BarWidth, BH = f.BarHeight;
    const auto& chk = f.CheckBox;
    // Counts from 1, with 0 for no term, so tables indexed from 0 are read at term - 1.
    const int term = f.CheckedTerm();
    const auto& info = PcmTerms();

    // The whole box is cleared: the texts below the plot are drawn anew.
    {
        ChartOp o;
        o.kind = ChartOp::Clear;
        o.x2 = kChartWidth, o.y2 = kChartHeight;
        out.Ops.push_back(o);
    }
    c.Line(24, CW, 1000, CW, kBlack);
    DrawScale(c, {CW, BH, f.ScrollBar[3].Position, f.LB, f.ThresholdON && !captureMode, f.TH_P, f.TH_M});
    if (f.isNormalized && term > 0) {
        const PcmTermInfo& t = info[size_t(term - 1)];
        c.Text(650, 2 * CW + 20,
               std::string("Normalized with Max Abs(") + t.MaxName + ")= " + FloatToStr(f.MaxOf(term)) + t.Unit, kRed);
    }
    // The unit of the value axis; the surface terms are areas.
    const char* unit = chk[4].Checked                                      ? "      %"
                       : chk[5].Checked                                    ? "   a.u."
                       : chk[6].Checked                                    ? "       "
                       : chk[1].Checked || chk[2].Checked || chk[3].Checked ? "    A**2"
                                                                           : "kcal/mol";
    c.Text(0, 2 * CW + 20, unit);
    FragmentMarks(c, f.FromF, f.ToF, BW, CW);
    CursorMark(c, d.PIEDAFragName, f.Cursor, f.FromF, BW, CW, chk[12].Checked);

    const char* legend[kPcmTermCount] = {"   (cav)", "   (disp/rep)", "   (es)", "Cover", "Q_Cav", "Eps_Eff",
                                         "Ges",      "Gcav",          "Gdisp",   "Grep",  "Gsol"};
    auto colorP = [&](int k) { return colors.Get("s" + std::to_string(k) + "P"); };
    auto colorM = [&](int k) { return colors.Get("s" + std::to_string(k) + "M"); };
    for (int k = 1; k <= kPcmTermCount; ++k)
        LegendSwatch(c, 50 + 80 * (k - 1), CW, f.ubmp, k - 1, colorP(k), colorM(k));
    for (int k = 1; k <= kPcmTermCount; ++k) c.Text(63 + 80 * (k - 1), 2 * CW + 33, legend[k - 1]);
    // The sigma of the surface terms in the blanks before their names.
    for (int k = 1; k <= 3; ++k) c.Text(64 + 80 * (k - 1), 2 * CW + 33, "\u03c3");

    // Without a checked term the axis, marks and legend still stand, with no columns.
    if (term == 0) return;
    // The data may be shorter than the range the chart took (a later load).
    const std::vector<double>& values = d.FragPCM[term - 1];
    const double factor = f.ScaleOf(term);
    const int P = colorP(term), M = colorM(term);
    static const std::string kNoName;
    for (int i = std::max(f.FromF, 0); i <= f.ToF && size_t(i) < values.size(); ++i) {
        const double v = values[size_t(i)];
        // The height uses the term's factor, whereas the thresholds are compared with the unscaled
        // value.
        const int h = int(Round(v * factor * BH));
        const std::string& name = size_t(i) < d.PIEDAFragName.size() ? d.PIEDAFragName[size_t(i)] : kNoName;
        DrawColumn(c, {50 + (i - f.FromF) * BW, BW, CW, h, v > 0 ? P : M, f.ubmp ? term - 1 : -1, v, chk[16].Checked,
                       f.ThresholdON, f.TH_P, f.TH_M, name});
    }
}

}  // namespace vx
