// The simulated spectra: band placement and height in the plot, the marker,
// the scaling title, the text files on the three grids, gnuplot reading
// IR.txt, a kind whose maximum is 0, and the threaded sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/FileText.h"
#include "io/SessionForLoads.h"
#include "results/viewers/IrRamanPlot.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct SpectrumSession : vxtest::SaveSession {
    SpectrumForm form{s};
    explicit SpectrumSession(std::vector<double> freq, std::vector<double> ir, std::vector<double> raman = {}) {
        s.Load.CurrentFileName = (home / "dvb.dat").string();
        s.Vib.VibFrequency = std::move(freq);
        s.Vib.VibIRIntensity = std::move(ir);
        s.Vib.VibRamanActivity = std::move(raman);
        form.FormCreate();
        form.SetUpByData();
    }
    // The lowest point (largest row) of the IR curve and its x.
    std::pair<int, int> Deepest() {
        // Simulated anew on each call, so the result follows any scaling changed since the last
        // one.
        form.SimulateSpectrum();
        const auto it = std::max_element(form.SpectrumPlotIR.begin(), form.SpectrumPlotIR.end());
        // The curve runs from right to left: index 0 is x = 840 and each index is 5 cm-1, so 1000
        // cm-1 is index 200 and x = 640.
        return {840 - int(it - form.SpectrumPlotIR.begin()), *it};
    }
    // Replaces the queued names with a single one, which serves one save dialog. A session that
    // also has Raman data asks for a second name.
    StringList SaveIR(SpectrumGrid g, const std::string& name) {
        form.Grid = g;
        const fs::path p = home / name;
        s.scripted().fileNames = {p.string()};
        form.Button1Click();
        return Read(p);
    }
};

}  // namespace

TEST(Spectrum, OneBandInThePlot) {
    SpectrumSession t({1000}, {1.0});
    // Row 20 is the zero line and row 475 the full depth, 455 rows below it. Half depth is 20 +
    // 227.5, which the curve holds as 247.
    EXPECT_EQ(t.Deepest(), (std::pair<int, int>{640, 475}));
    // Half depth 10 cm-1 (two points) to each side.
    EXPECT_EQ(t.form.SpectrumPlotIR[202], 247);
    EXPECT_EQ(t.form.SpectrumPlotIR[198], 247);
    EXPECT_EQ(t.form.SpectrumPlotIR[0], 20);
    // The polyline passes through the deepest point; the marker is green.
    t.form.CheckBox4Click(true);
    const PlotDisplayList l = t.form.Paint();
    bool through = false, marker = false;
    for (const PlotOp& o : l.Ops) {
        // Looks for a black segment that ends at the deepest point. The flags gather over all
        // operations, so the drawing order does not matter here.
        through |= o.What == PlotOp::Line && o.x2 == 640 && o.y2 == 475 && o.Color == kPlotBlack;
        marker |= o.What == PlotOp::Line && o.x1 == 640 && o.x2 == 640 && o.y1 == 10 && o.y2 == 490 &&
                  o.Color == kSpectrumMarkerColor;
    }
    EXPECT_TRUE(through);
    EXPECT_TRUE(marker);
}

TEST(Spectrum, BandsSitAtTheFrequencyRoundedToFourWavenumbers) {
    struct Case {
        double freq;
        int x;
    };
    // The frequency is divided by 4 and rounded, with halves going to the even number. 1002 / 4 =
    // 250.5 becomes 250, so x stays 640; 1006 / 4 = 251.5 becomes 252, and 0.8 * 252 = 201.6 gives
    // 202 and x = 638.
    for (const Case& c : {Case{1000, 640}, Case{1002, 640}, Case{1006, 638}, Case{3000, 240}}) {
        SpectrumSession t({c.freq}, {2.0});
        EXPECT_EQ(t.Deepest().first, c.x) << c.freq;
        t.form.CheckBox4Click(true);
        const PlotDisplayList l = t.form.Paint();
        // Relies on the marker being painted last; anything drawn after it would break this check.
        EXPECT_EQ(l.Ops.back().x1, c.x) << c.freq;
    }
}

TEST(Spectrum, ScalingTitleAndMarkedFrequency) {
    // The first band is the stronger one, so Deepest() finds it and not the second. Scaled, 905.1
    // / 4 = 226.275 rounds to 226, and 0.8 * 226 = 180.8 rounds to 181, which puts it at x = 659.
    SpectrumSession t({1000, 1500}, {1.0, 0.5}, {3, 4});
    EXPECT_EQ(t.form.Caption, "IR & Raman Spectrum");
    EXPECT_TRUE(t.form.CheckBox3 && t.form.CheckBox3Enabled);
    EXPECT_FALSE(t.form.CheckBox5 || t.form.CheckBox5Enabled);
    t.form.CheckBox1Click(true);
    t.form.ComboBox1Change(4);
    EXPECT_EQ(t.form.Edit5, "0.9051");
    EXPECT_EQ(t.form.Caption, "IR & Raman Spectrum  *** Frequencies are scaled by an empirical factor of 0.9051 ***");
    // Positions count from 1, so 2 picks the 1500 cm-1 mode, shown scaled as 1357.65000.
    t.form.ScrollBar3Change(2);
    EXPECT_EQ(t.form.Edit4, Format("%10.5f", {0.9051 * 1500}));
    // 905.1 cm-1 is plotted at 904.
    EXPECT_EQ(t.Deepest().first, 840 - int(std::nearbyint(0.8 * 226)));
    // Switching the scaling off does not bring back the plain title; it now says that the
    // frequencies are not scaled.
    t.form.CheckBox1Click(false);
    EXPECT_EQ(t.form.Caption, "IR & Raman Spectrum  *** Frequencies are not scaled ***");
    // The lowest position gives a level of 0.01, not 0.
    t.form.ScrollBar2Change(0);
    EXPECT_EQ(t.form.SpectrumYLevel, 0.01);
    t.form.ScrollBar1Change(1);
    EXPECT_EQ(t.form.Edit1, "0.1");
}

TEST(Spectrum, TextFilesOnTheThreeGrids) {
    struct Case {
        SpectrumGrid grid;
        size_t lines;
        const char* first;
        size_t at;  // the line of 1000 cm-1, from 0
    };
    for (const Case& c : {Case{SpectrumGrid::Coarse, 840, " 5.00", 199}, Case{SpectrumGrid::Medium, 4200, " 1.00", 999},
                          Case{SpectrumGrid::Fine, 42000, " 0.10", 9999}}) {
        SpectrumSession t({1000}, {1.0});
        const std::string model = t.s.Load.CurrentFileName;
        const StringList l = t.SaveIR(c.grid, "IR.txt");
        ASSERT_EQ(l.size(), c.lines);
        EXPECT_EQ(l[0].substr(0, 5), c.first);
        // The value fills ten columns and is negative for infrared. The band's height is the same
        // on the three grids, so the step does not enter the sum.
        EXPECT_EQ(l[c.at], std::string("1000.00") + std::string(5, ' ') + "   -454.55");
        EXPECT_EQ(l.back().substr(0, 7), "4200.00");
        // CR LF line ends; the model's file name stays.
        EXPECT_NE(vxtest::ReadAll(t.home / "IR.txt").find("-454.55\r\n"), std::string::npos);
        EXPECT_EQ(t.s.Load.CurrentFileName, model);
        EXPECT_TRUE(t.form.Button1Enabled);
    }
}

TEST(Spectrum, LowModesAndAnEmptyMaximum) {
    // A mode below 100 cm-1 stays out of the maximum and the plot but not the file.
    SpectrumSession t({60, 3000}, {5.0, 1.0});
    // The band at 3000 cm-1 reaches full depth although the mode at 60 is five times as strong,
    // which shows that the low mode did not set the maximum.
    EXPECT_EQ(t.Deepest(), (std::pair<int, int>{240, 475}));
    EXPECT_EQ(t.form.SpectrumPlotIR[12], 20);
    const StringList l = t.SaveIR(SpectrumGrid::Coarse, "IR.txt");
    EXPECT_EQ(l[11], std::string("60.00") + std::string(5, ' ') + "  -2272.73");
    // Nothing from 100 cm-1 up: no band, a flat curve and a file of zeros.
    SpectrumSession z({60, 3000}, {5.0, 0.0});
    // With a maximum of 0 the low mode is left out of the file as well, where it would otherwise
    // give -2272.73 as above.
    z.form.SimulateSpectrum();
    EXPECT_TRUE(std::all_of(z.form.SpectrumPlotIR.begin(), z.form.SpectrumPlotIR.end(), [](int r) { return r == 20; }));
    // The last ten characters are the value. Infrared values are negated, and a negated zero could
    // print as -0.00, which this comparison would reject.
    for (const std::string& line : z.SaveIR(SpectrumGrid::Coarse, "zero.txt"))
        ASSERT_EQ(line.substr(line.size() - 10), "      0.00") << line;
}

TEST(Spectrum, OverwriteQuestionAndSkippedKinds) {
    SpectrumSession t({1000}, {1.0}, {2.0});
    const fs::path ir = t.home / "IR.txt", raman = t.home / "Raman.txt";
    vxtest::WriteText(ir, "keep");
    // The dialogs come in this order, infrared first. One answer is enough because Raman.txt does
    // not exist yet and raises no question.
    t.s.scripted().fileNames = {ir.string(), raman.string()};
    t.s.scripted().answers = {Answer::No};
    t.form.Button1Click();
    EXPECT_EQ(vxtest::ReadAll(ir), "keep");
    EXPECT_EQ(t.s.scripted().questions.back(), "IR.txt already exists. Overwrite?");
    // Raman still got its dialog and its own spectrum, positive.
    const StringList r = t.Read(raman);
    ASSERT_EQ(r.size(), 840u);
    // An activity of 2.0 gives the same height as an infrared intensity of 1.0, so the two kinds
    // do not share one factor.
    EXPECT_EQ(r[199], std::string("1000.00") + std::string(5, ' ') + "    454.55");
}

TEST(Spectrum, ThreadedSumsEqualTheSerialSums) {
    std::vector<double> freq, h;
    for (int i = 0; i < 300; ++i) {
        freq.push_back(40 + i * 13.37);
        // Heights of both signs and uneven size make the rounding of a sum depend on the order in
        // which the bands are added.
        h.push_back(std::sin(i) * 300);
    }
    const SpectrumShape shape{7.5, 0.9614, 1};
    for (SpectrumGrid g : {SpectrumGrid::Coarse, SpectrumGrid::Fine}) {
        const std::vector<double> serial = GridSums(freq, h, shape, g, 1);
        // Compared without a tolerance. Each grid point must add its bands in the serial order;
        // adding up partial sums from several threads could change the last bits.
        EXPECT_EQ(GridSums(freq, h, shape, g, 4), serial);
        EXPECT_EQ(GridSums(freq, h, shape, g, 3), serial);
    }
}

TEST(Spectrum, GnuplotReadsTheSavedInfraredSpectrum) {
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) GTEST_SKIP() << "gnuplot is not installed";
    SpectrumSession t({1000, 2500}, {1.0, 0.4});
    t.SaveIR(SpectrumGrid::Coarse, "IR.txt");
    const fs::path script = t.home / "stats.plt", out = t.home / "stats.txt";
    // The script prints the lowest value, the frequency where it lies and the number of records. A
    // count of 840 shows that gnuplot read each line of the coarse file as data.
    vxtest::WriteText(script, "set print '" + out.string() + "'\nstats '" + (t.home / "IR.txt").string() +
                                  "' using 1:2 nooutput\nprint sprintf('%.2f %.2f %d', STATS_min_y, "
                                  "STATS_pos_min_y, STATS_records)\n");
    ASSERT_EQ(std::system(("gnuplot '" + script.string() + "' 2>/dev/null").c_str()), 0);
    std::string text = vxtest::ReadAll(out);
    EXPECT_EQ(text.substr(0, text.find('\n')), "-454.55 1000.00 840");
}
