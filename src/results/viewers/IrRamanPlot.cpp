/*
 * Turns the vibration tables into IR, Raman and VCD spectra, once as an 840-column picture and
 * once as text. In both, a mode becomes a bell-shaped band of height / (1 + 4 d² / w²), and the
 * bands are summed point by point. FormCreate has to run first, as it sets the maxima that
 * PeakHeights divides by. After that the control handlers change width, scale factor and Y level;
 * Paint reads them through SimulateSpectrum, and Button1Click through CalcDumpData, which uses a
 * finer choice of grids and another lower frequency limit.
 */
#include "results/viewers/IrRamanPlot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/FileText.h"
#include "common/ParallelSlabs.h"
#include "common/Prompts.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kSpectrumTextFilter = "Text file ( *.txt )|*.txt";

// Halves go to the even neighbour.
double RoundEven(double v) { return std::nearbyint(v); }

// A kind is present when its table has entries, even if they are all zero.
bool SpectrumHas(const std::vector<double>& table) { return !table.empty(); }

// Peak heights of one kind: value / max x scale for every mode that has an
// entry; NaN where the mode adds nothing. A maximum of 0 (no band of 100
// cm-1 or more) gives no band at all rather than a division by zero.
std::vector<double> PeakHeights(const std::vector<double>& frequency, const std::vector<double>& values, double max,
                                double scale, double lowest, bool strictlyAbove) {
    std::vector<double> h(frequency.size(), std::nan(""));
    if (max == 0) return h;
    // A table shorter than the frequency list leaves NaN for the modes beyond its end.
    for (size_t i = 0; i < frequency.size() && i < values.size(); ++i) {
        const double f = frequency[i];
        // The plot passes 100 with >=, so a mode at exactly 100 counts. The text dump passes 0
        // with >, which drops zero and negative frequencies.
        if (strictlyAbove ? f > lowest : f >= lowest) h[i] = values[i] / max * scale;
    }
    return h;
}

// The plot sums of one kind at the 840 points.
std::vector<double> PlotSums(const std::vector<double>& frequency, const std::vector<double>& heights,
                             double factor, double widthFactor) {
    std::vector<double> sum(kSpectrumPoints, 0.0);
    for (size_t i = 0; i < frequency.size() && i < heights.size(); ++i) {
        const double h = heights[i];
        // A single NaN added in would turn the whole sum into NaN.
        if (std::isnan(h)) continue;
        // Gives the centre in plot columns of 5 cm-1. With factor 1, 1002 / 4 = 250.5 rounds to
        // the even 250, and 0.8 x 250 is column 200, or 1000 cm-1.
        const double centre = 0.8 * RoundEven(factor * frequency[i] / 4);
        for (int j = 0; j < kSpectrumPoints; ++j) {
            const double d = centre - j;
            // With a width of 20 the width factor is 1/16. Two columns from the centre, 10 cm-1,
            // the divisor is 2 * 4 * 2 / 16 + 1 = 2, so the band is at half height and 20 cm-1
            // wide there.
            sum[size_t(j)] += h / (d * 4 * d * widthFactor + 1);
        }
    }
    return sum;
}

}  // namespace

// Finds the divisors for the band heights. The 1.1 leaves headroom: the strongest IR band gets 500
// / 1.1, about 455 rows, at Y level 1. VCD values may be negative, so their size is compared; 500
// / 0.5 and the later 0.25 give the strongest one 250 rows.
SpectrumMaxima SpectrumNormalisation(const SpectrumTables& t) {
    SpectrumMaxima m;
    double ir = 0, raman = 0, vcd = 0;
    for (size_t i = 0; i < t.Frequency.size(); ++i) {
        // Written as a negated >= so that a NaN frequency is skipped too.
        if (!(t.Frequency[i] >= 100)) continue;
        if (i < t.IR.size()) ir = std::max(ir, t.IR[i]);
        if (i < t.Raman.size()) raman = std::max(raman, t.Raman[i]);
        if (i < t.VCD.size()) vcd = std::max(vcd, std::fabs(t.VCD[i]));
    }
    m.IR = ir * 1.1;
    m.Raman = raman * 1.1;
    m.VCD = vcd * 0.5;
    return m;
}

// Count times step is 4200 cm-1 for each grid: 840 x 5, 4200 x 1 and 42000 x 0.1. Change this
// together with GridStep, or the grids will cover different ranges.
int GridCount(SpectrumGrid g) {
    switch (g) {
        case SpectrumGrid::Medium: return 4200;
        case SpectrumGrid::Fine: return 42000;
        default: return 840;
    }
}

double GridStep(SpectrumGrid g) {
    switch (g) {
        case SpectrumGrid::Medium: return 1;
        case SpectrumGrid::Fine: return 0.1;
        default: return 5;
    }
}

// Sums the bands in cm-1 instead of plot columns. HalfWidth must not be 0, since its square is a
// divisor; ScrollBar1Change keeps it at 0.1 or more. The Y level is left to CalcDumpData.
std::vector<double> GridSums(const std::vector<double>& frequency, const std::vector<double>& heights,
                             const SpectrumShape& shape, SpectrumGrid grid, int threads) {
    const int count = GridCount(grid);
    const double step = GridStep(grid);
    // The bands that count, with their centres: on the coarse grid the plot's
    // (the frequency rounded to a multiple of 4 cm-1), else the frequency.
    std::vector<double> centre, height;
    for (size_t i = 0; i < frequency.size() && i < heights.size(); ++i) {
        // Dropping the NaN entries here leaves the inner loop over the points without a test.
        if (std::isnan(heights[i])) continue;
        const double f = shape.ScaleFactor * frequency[i];
        centre.push_back(grid == SpectrumGrid::Coarse ? 4 * RoundEven(f / 4) : f);
        height.push_back(heights[i]);
    }
    const double w2 = shape.HalfWidth * shape.HalfWidth;
    std::vector<double> sum(size_t(count), 0.0);
    // Each point sums its bands in mode order: the same numbers on any
    // number of threads.
    ForEachSlab(count, std::max(threads, 1), [&](int begin, int end) {
        // A slab writes just its own entries of sum and only reads centre and height, so no lock
        // is needed.
        for (int i = begin; i < end; ++i) {
            // Points start one step above 0, so coarse index 199 is 1000 cm-1, the position the
            // plot holds at column 200.
            const double x = (i + 1) * step;
            double acc = 0;
            for (size_t k = 0; k < centre.size(); ++k) {
                const double d = x - centre[k];
                acc += height[k] / (1 + 4 * d * d / w2);
            }
            sum[size_t(i)] = acc;
        }
    });
    return sum;
}

StringList SpectrumTextLines(SpectrumGrid grid, const std::vector<double>& values) {
    StringList lines;
    lines.reserve(values.size());
    const double step = GridStep(grid);
    // On the coarse grid the first line reads 5.00, five blanks, then the value in ten places with
    // two decimals.
    for (size_t i = 0; i < values.size(); ++i)
        lines.push_back(Format("%5.2f%5s%10.2f", {double(i + 1) * step, "", values[i]}));
    return lines;
}

// ---- the window ----------------------------------------------------------------

SpectrumForm::SpectrumForm(Session& s) : s_(s) {}

// The values are given by position, so their order must follow the members of SpectrumTables.
SpectrumTables SpectrumForm::Tables() const {
    const VibrationTables& v = s_.Vib;
    return {v.VibFrequency, v.VibIRIntensity, v.VibRamanActivity, v.VibRotatoryStrength};
}

bool SpectrumForm::HasRaman() const { return SpectrumHas(s_.Vib.VibRamanActivity); }
bool SpectrumForm::HasVCD() const { return SpectrumHas(s_.Vib.VibRotatoryStrength); }

double SpectrumForm::ConfiguredFactor(int item) const {
    const Settings& t = s_.Set;
    const double factors[8] = {t.ScaleFactor1, t.ScaleFactor2, t.ScaleFactor3, t.ScaleFactor4,
                               t.ScaleFactor5, t.ScaleFactor6, t.ScaleFactor7, t.ScaleFactor8};
    // An item out of range, such as the -1 a combo box reports with no selection, takes the
    // nearest end of the list.
    return factors[std::clamp(item, 0, 7)];
}

// Edit5 shows the first configured factor while FreqScaleFactor stays 1, because scaling takes
// effect once CheckBox1 is ticked.
void SpectrumForm::FormCreate() {
    const Settings& t = s_.Set;
    ComboBox1Items = {t.Method1, t.Method2, t.Method3, t.Method4, t.Method5, t.Method6, t.Method7, t.Method8};
    ComboBox1 = 0;
    Edit5 = FloatToStr(t.ScaleFactor1);
    SpectrumHalfWidth = 20;
    SpectrumYLevel = 1;
    FreqScaleFactor = 1;
    Max = SpectrumNormalisation(Tables());
}

void SpectrumForm::SetUpByData() {
    const bool raman = HasRaman(), vcd = HasVCD();
    SpectrumName = raman && vcd ? "IR, Raman & VCD Spectrum"
                   : raman      ? "IR & Raman Spectrum"
                   : vcd        ? "IR & VCD Spectrum"
                                : "IR Spectrum";
    Caption = SpectrumName;
    CheckBox3 = CheckBox3Enabled = raman;
    CheckBox5 = CheckBox5Enabled = vcd;
    // At least 1, so that the range from 1 to the maximum stays valid when there are no modes.
    ScrollBar3Max = std::max(int(s_.Vib.VibFrequency.size()), 1);
    ScrollBar3 = 1;
    Edit3 = "1";
}

// Builds on SpectrumName and not on the old Caption, so repeated calls do not pile up suffixes.
void SpectrumForm::Retitle() {
    Caption = SpectrumName + (CheckBox1 ? "  *** Frequencies are scaled by an empirical factor of " +
                                              FloatToStr(FreqScaleFactor) + " ***"
                                        : std::string("  *** Frequencies are not scaled ***"));
}

// ScrollBar3 counts modes from 1. When there is no such mode, Edit4 keeps its former text.
void SpectrumForm::RefreshEdit4() {
    const std::vector<double>& f = s_.Vib.VibFrequency;
    const size_t i = size_t(std::max(ScrollBar3 - 1, 0));
    if (i < f.size()) Edit4 = Format("%10.5f", {FreqScaleFactor * f[i]});
}

void SpectrumForm::ScrollBar1Change(int position) {
    ScrollBar1 = position;
    // The bar counts tenths: 200 means a width of 20. Position 0 becomes 0.1 because both band
    // formulas divide by the width.
    SpectrumHalfWidth = std::max(position / 10.0, 0.1);
    Edit1 = FloatToStr(SpectrumHalfWidth);
}

void SpectrumForm::ScrollBar2Change(int position) {
    ScrollBar2 = position;
    SpectrumYLevel = position / 10.0;
    // Only position 0 falls below 0.1, as position 1 gives exactly 0.1. The level of 0.01 keeps it
    // above zero.
    if (SpectrumYLevel < 0.1) SpectrumYLevel = 0.01;
    Edit2 = FloatToStr(SpectrumYLevel);
}

// Unticking sets the factor to 1 but leaves ComboBox1 alone, so ticking again brings back the
// chosen factor.
void SpectrumForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    ComboBox1Enabled = checked;
    FreqScaleFactor = checked ? ConfiguredFactor(ComboBox1) : 1.0;
    Retitle();
    RefreshEdit4();
}

// Applies the factor without looking at CheckBox1; CheckBox1Click enables the list just while
// scaling is on.
void SpectrumForm::ComboBox1Change(int item) {
    ComboBox1 = std::clamp(item, 0, 7);
    FreqScaleFactor = ConfiguredFactor(ComboBox1);
    Edit5 = FloatToStr(FreqScaleFactor);
    Retitle();
    RefreshEdit4();
}

void SpectrumForm::CheckBox4Click(bool checked) {
    CheckBox4 = checked;
    RefreshEdit4();
}

void SpectrumForm::ScrollBar3Change(int position) {
    ScrollBar3 = std::clamp(position, 1, ScrollBar3Max);
    Edit3 = std::to_string(ScrollBar3);
    RefreshEdit4();
}

void SpectrumForm::SimulateSpectrum() {
    const VibrationTables& v = s_.Vib;
    // The costly sums depend on width and factor, so they are kept until one of these changes. A
    // new Y level only repeats the cheap loop at the end.
    if (sumsWidth_ != SpectrumHalfWidth || sumsFactor_ != FreqScaleFactor) {
        const double w5 = SpectrumHalfWidth / 5;
        const double wf = 1 / (w5 * w5);
        const std::vector<double>& f = v.VibFrequency;
        // The sign sets the direction, as rows count downwards: positive IR heights hang from the
        // top, while negative Raman heights rise from the bottom.
        sums_[0] = PlotSums(f, PeakHeights(f, v.VibIRIntensity, Max.IR, 500, 100, false), FreqScaleFactor, wf);
        sums_[1] = HasRaman()
                       ? PlotSums(f, PeakHeights(f, v.VibRamanActivity, Max.Raman, -500, 100, false), FreqScaleFactor, wf)
                       : std::vector<double>(kSpectrumPoints, 0.0);
        sums_[2] = HasVCD()
                       ? PlotSums(f, PeakHeights(f, v.VibRotatoryStrength, Max.VCD, -500, 100, false), FreqScaleFactor, wf)
                       : std::vector<double>(kSpectrumPoints, 0.0);
        sumsWidth_ = SpectrumHalfWidth;
        sumsFactor_ = FreqScaleFactor;
    }
    SpectrumPlotIR.assign(kSpectrumPoints, 0);
    SpectrumPlotRaman.assign(kSpectrumPoints, 0);
    SpectrumPlotVCD.assign(kSpectrumPoints, 0);
    for (size_t j = 0; j < size_t(kSpectrumPoints); ++j) {
        // At Y level 1 the strongest IR band alone reaches row 455 + 20 = 475, and the strongest
        // Raman band row -455 + 480 = 25.
        SpectrumPlotIR[j] = int(RoundEven(SpectrumYLevel * sums_[0][j])) + 20;
        SpectrumPlotRaman[j] = int(RoundEven(SpectrumYLevel * sums_[1][j])) + 480;
        SpectrumPlotVCD[j] = int(RoundEven(SpectrumYLevel * 0.25 * sums_[2][j])) + 480;
    }
}

// Draws with high wavenumbers on the left: x is 840 minus the column, so 0 cm-1 is at the right
// edge and 4000 at x = 40.
PlotDisplayList SpectrumForm::Paint() {
    SimulateSpectrum();
    PlotDisplayList l;
    l.Width = 842;
    l.Height = 500;
    auto line = [&l](int x1, int y1, int x2, int y2, uint32_t c = kPlotBlack) {
        l.Ops.push_back({PlotOp::Line, x1, y1, x2, y2, c});
    };
    l.Ops.push_back({PlotOp::Clear, 0, 0, 0, 0, kPlotWhite});
    line(0, 10, 840, 10);
    line(0, 490, 840, 490);
    for (int x = 0; x <= 840; x += 20) {
        // Ticks stand 100 cm-1 apart. The long ones fall at x = 40, 140 and so on to 840, which is
        // every 500 cm-1.
        const bool major = x % 100 == 40;
        line(x, major ? 7 : 10, x, major ? 15 : 12);
        line(x, 490, x, major ? 486 : 488);
    }
    auto curve = [&](const std::vector<int>& rows, int start, int shift) {
        int px = 840, py = start;
        for (int j = 0; j < kSpectrumPoints; ++j) {
            const int x = 840 - j, y = rows[size_t(j)] - shift;
            line(px, py, x, y);
            px = x;
            py = y;
        }
    };
    if (CheckBox2) curve(SpectrumPlotIR, 20, 0);
    if (CheckBox3 && HasRaman()) curve(SpectrumPlotRaman, 480, 0);
    // VCD rows are built around 480; shifting them up by 240 puts the zero line in mid-picture,
    // leaving room for bands of either sign.
    if (CheckBox5 && HasVCD()) curve(SpectrumPlotVCD, 240, 240);
    const std::vector<double>& f = s_.Vib.VibFrequency;
    const size_t marked = size_t(std::max(ScrollBar3 - 1, 0));
    if (CheckBox4 && marked < f.size()) {
        // Repeats the rounding of PlotSums so the marker meets the band's centre: 1000 cm-1 at
        // factor 1 gives 840 - 200 = 640.
        const int x = 840 - int(RoundEven(0.8 * RoundEven(FreqScaleFactor * f[marked] / 4)));
        line(x, 10, x, 490, kSpectrumMarkerColor);
    }
    return l;
}

// Gives positive heights for IR and Raman, and VCD with its own sign; Button1Click turns the IR
// values over for the file. Modes between 0 and 100 cm-1 count here though the plot leaves them
// out.
void SpectrumForm::CalcDumpData() {
    const VibrationTables& v = s_.Vib;
    const std::vector<double>& f = v.VibFrequency;
    const SpectrumShape shape{SpectrumHalfWidth, FreqScaleFactor, SpectrumYLevel};
    auto values = [&](const std::vector<double>& table, double max, double y) {
        std::vector<double> sum = GridSums(f, PeakHeights(f, table, max, 500, 0, true), shape, Grid, Threads);
        for (double& x : sum) x = SpectrumYLevel * y * x;
        return sum;
    };
    SpectrumDumpIR = values(v.VibIRIntensity, Max.IR, 1);
    SpectrumDumpRaman = HasRaman() ? values(v.VibRamanActivity, Max.Raman, 1) : std::vector<double>{};
    SpectrumDumpVCD = HasVCD() ? values(v.VibRotatoryStrength, Max.VCD, 0.25) : std::vector<double>{};
}

// Saves the ticked kinds one after another, and holds the button disabled until the last prompt is
// done.
void SpectrumForm::Button1Click() {
    Button1Enabled = false;
    CalcDumpData();
    struct Kind {
        bool Save;
        const char* File;
        const char* Title;
        std::vector<double> Values;
    };
    // Works on a copy so that SpectrumDumpIR keeps its positive values.
    std::vector<double> ir = SpectrumDumpIR;
    for (double& x : ir) x = 0.0 - x;  // IR bands hang down, as in the plot (no "-0.00")
    const Kind kinds[3] = {
        {CheckBox2, "IR.txt", "Save IR Spectrum As Text", std::move(ir)},
        {CheckBox3 && HasRaman(), "Raman.txt", "Save Raman Spectrum As Text", SpectrumDumpRaman},
        {CheckBox5 && HasVCD(), "VCD.txt", "Save VCD Spectrum As Text", SpectrumDumpVCD},
    };
    const std::string& model = s_.Load.CurrentFileName;
    // With no file loaded the folder is empty, and the suggested name is just "IR.txt" or its
    // like.
    const std::filesystem::path folder = model.empty() ? std::filesystem::path() : std::filesystem::path(model).parent_path();
    for (const Kind& k : kinds) {
        if (!k.Save) continue;
        const StringList lines = SpectrumTextLines(Grid, k.Values);
        // The text file's name is not the molecule's: CurrentFileName stays.
        const std::string path = SaveFileNameAskingOverwrite(s_.prompt(), k.Title, kSpectrumTextFilter,
                                                             (folder / k.File).string(), "txt");
        // An empty path skips this kind alone, and a failed write is reported; in both cases the
        // remaining kinds are still offered.
        if (path.empty()) continue;
        if (!SaveLines(path, lines)) s_.prompt().Message("Cannot write " + path);
    }
    Button1Enabled = true;
}

void SpectrumForm::FormClose() { Closed = true; }

}  // namespace vx
