/*
 * Turns the pair matrices of an FMO output into the state of a column chart, in two variants: the
 * fragment chart, and the segment chart of the partition analysis, which reuses the same slots for
 * other terms. A load calls one of the Open functions, which build a form, run FormCreate and,
 * through it, Reload, and then link the map and the levels editor. User actions enter through
 * SetCheck, SetPosition and SetMax, which store the new state first and then run the matching
 * handler, so handlers can set off one another. Handlers write plain fields and end in a repaint
 * request; drawing happens elsewhere. The session holds the charts, the colours, the capture
 * callbacks and the flags that tell whether windows are open, and FormClose puts these back and
 * saves the window place.
 */
#include "fmo/analysis/PiedaChart.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/IniFile.h"
#include "common/Text.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/analysis/LevelsEditor.h"
#include "fmo/analysis/PairMap.h"
#include "session/Session.h"

namespace vx {

namespace {

// Reads two bytes, low byte first. The casts to uint8_t keep a char above 127 from being
// sign-extended into the result. The caller must have checked that offset o + 1 lies inside the
// string.
int U16(const std::string& b, size_t o) { return int(uint8_t(b[o])) | int(uint8_t(b[o + 1])) << 8; }
int32_t I32(const std::string& b, size_t o) {
    // The four bytes are joined as unsigned values, because shifting a high byte into the sign bit
    // of a signed int is not portable; the result is made signed at the end, which a top-down
    // bitmap's negative height needs.
    return int32_t(uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 | uint32_t(uint8_t(b[o + 2])) << 16 |
                   uint32_t(uint8_t(b[o + 3])) << 24);
}

// A NaN comes back as NaN and then fails the comparisons of the maxima below, so it does not enter
// them.
double Abs(double v) { return v < 0 ? -v : v; }

// Floor of a quotient as a scroll-bar position: a maximum of 0 (an infinite
// quotient) or any quotient beyond the bar gives the bar's end.
int FloorPosition(double q) {
    // Written as a negated comparison so that NaN is caught along with infinity, and so that the
    // cast to int below stays in range. Quotients from 100 up to 1e6 still come back as their own
    // floor.
    if (!(q < 1e6)) return 100;
    const double f = std::floor(q);
    // Quotients below 1 give 0, which Normalize raises to 1, the smallest magnification.
    return f > 0 ? int(f) : 0;
}

}  // namespace

// Builds the 124 candidate tick values as 40 + 50 + 10 + 24 entries. They are not sorted and some
// occur twice, such as 10 and 5 in the first block, so a reader must not search the table as if it
// were ordered.
std::array<double, 124> ChartTickValues() {
    std::array<double, 124> lb{};
    const double head[40] = {200, 150, 100, 50, 190, 180, 170, 160, 140, 130, 120, 110, 90, 80,
                             70,  60,  40,  30, 20,  10,  95,  85,  75,  65,  55,  45,  35, 25,
                             15,  5,   10,  9,  8,   7,   6,   5,   4,   3,   2,   1};
    std::copy(std::begin(head), std::end(head), lb.begin());
    // Entries 40 to 89 run 5.0, 4.9 down to 0.1. Dividing a whole number by 10 for each entry
    // avoids the error that repeated subtraction of 0.1 would pile up.
    for (int k = 0; k < 50; ++k) lb[size_t(40 + k)] = (50 - k) / 10.0;
    // Entries 90 to 99 are the halves 9.5, 8.5 down to 0.5.
    for (int k = 0; k < 10; ++k) lb[size_t(90 + k)] = 9.5 - k;
    // The whole numbers from 39 down to 11 that are not multiples of 5; those multiples are
    // already in the first block.
    const int tail[24] = {39, 38, 37, 36, 34, 33, 32, 31, 29, 28, 27, 26, 24, 23, 22, 21, 19, 18, 17, 16, 14, 13, 12, 11};
    for (int k = 0; k < 24; ++k) lb[size_t(100 + k)] = tail[k];
    return lb;
}

// Finds the largest magnitude of each term in one pass over the pairs. A term whose matrix is
// absent or too small keeps the value PiedaMaxima starts with. The two flags come from the enabled
// state of Edit 9 and Edit 18, so Reload has to set those before it calls this.
PiedaMaxima ComputePiedaMaxima(const FmoAnalysisData& d, bool dispersion, bool basisOrRemainder) {
    PiedaMaxima m;
    const size_t n = size_t(std::max(d.PIEDANumFrag, 0));
    // The basis set correction wins when both tables are flagged. ShowPairValues, Normalize and
    // the swatches make the same choice, and they have to agree, since the two share one check box
    // and one edit.
    const bool ebs = basisOrRemainder && d.PIEDAHasEbs;
    const bool erc = basisOrRemainder && !d.PIEDAHasEbs && d.PIEDAHasErc;
    const PairMatrix<double>* extra = ebs ? &d.PairEbs : erc ? &d.PairErc : nullptr;
    auto fits = [](const PairMatrix<double>& mat, size_t rows) { return mat.Rows() >= rows; };
    // These three terms are taken together or not at all, because the loop tests the Ees pointer
    // alone before it reads all three.
    const bool hasE = fits(d.PairEes, n) && fits(d.PairEex, n) && fits(d.PairEctmix, n);
    const bool hasG = fits(d.PairGsol, n);
    const bool hasD = dispersion && fits(d.PairEdisp, n);
    if (extra && !fits(*extra, n)) extra = nullptr;
    const bool hasBase = fits(d.PairR, n) && fits(d.PairTot, n) && fits(d.PairQ, n);
    // Magnitudes of 1000 and above are ignored, so one extreme pair cannot flatten the whole
    // chart: -35.2 can raise the maximum to 35.2, while 1500 leaves it as it was.
    auto keep = [](double& max, double v) {
        const double a = Abs(v);
        if (a < 1000 && a > max) max = a;
    };
    // Every matrix stores its lower triangle in the same order, so one index
    // walks all of them; the maxima do not depend on the order of the pairs,
    // and |Q| is the same from either side.
    const size_t pairs = n < 2 ? 0 : n * (n - 1) / 2;
    // A matrix with fewer rows than fragments gives a null pointer, so the loop needs no further
    // size checks. With no fragments an empty matrix passes the test, but then there are no pairs
    // to read.
    auto data = [&](const PairMatrix<double>& mat) { return mat.Rows() >= n ? mat.Triangle().data() : nullptr; };
    const double *R = data(d.PairR), *Tot = data(d.PairTot), *Q = data(d.PairQ), *EEE = data(d.PairEEE),
                 *DV = data(d.PairdDV), *G = hasG ? data(d.PairGsol) : nullptr, *D = hasD ? data(d.PairEdisp) : nullptr,
                 *X = extra ? data(*extra) : nullptr, *Es = hasE ? data(d.PairEes) : nullptr,
                 *Ex = hasE ? data(d.PairEex) : nullptr, *Ct = hasE ? data(d.PairEctmix) : nullptr;
    // With neither table present this refers to Erc, but X is null then and nothing is written
    // through it.
    double& xMax = ebs ? m.Ebs : m.Erc;
    for (size_t k = 0; k < pairs; ++k) {
        // EEE and dDV are compared with their sign, without the 1000 limit and before the distance
        // test, so a pair at distance 0 still counts here and negative values do not raise the
        // maximum through their magnitude.
        if (EEE && EEE[k] > m.EEE) m.EEE = EEE[k];
        if (DV && DV[k] > m.dDV) m.dDV = DV[k];
        // Pairs without a positive distance have no part in the energy and charge maxima. The
        // negated test skips a NaN distance as well.
        if (!hasBase || !(R[k] > 0)) continue;
        keep(m.Tot, Tot[k]);
        const double q = Abs(Q[k]);
        if (q > m.Qij) m.Qij = q;
        if (G) keep(m.Gsol, G[k]);
        if (D) keep(m.Edisp, D[k]);
        if (X) keep(xMax, X[k]);
        if (!Es) continue;
        const double es = Es[k], ex = Ex[k], ct = Ct[k];
        keep(m.Ees, es);
        keep(m.Eex, ex);
        keep(m.Ectmix, ct);
        // One extreme term takes the pair out of the stacked maximum altogether, since a stack
        // without that part would have a misleading height. The single-term maxima above have
        // already taken the pair's other values.
        if (Abs(es) >= 1000 || Abs(ex) >= 1000 || Abs(ct) >= 1000) continue;
        double pos = 0, neg = 0;
        // Positive parts stack upwards and negative parts downwards, so they are summed apart.
        // With es = -30, ex = 12, ct = -5 and dispersion -8 the sums are pos = 12 and neg = 43,
        // and the pair needs a column of 43.
        auto take = [&](double v) { (v > 0 ? pos : neg) += v > 0 ? v : -v; };
        take(es);
        take(ex);
        take(ct);
        if (D && Abs(D[k]) < 1000) take(D[k]);
        if (X && Abs(X[k]) < 1000) take(X[k]);
        if (G) take(G[k]);
        if (pos > m.StackCol) m.StackCol = pos;
        if (neg > m.StackCol) m.StackCol = neg;
    }
    // Charges belong to fragments, not to pairs, hence the separate loop. The list may be shorter
    // than the fragment count; fragments beyond its end are left out.
    for (size_t i = 0; i < n && i < d.FragDeltaQ.size(); ++i) m.DeltaQ = std::max(m.DeltaQ, Abs(d.FragDeltaQ[i]));
    return m;
}

// Accepts uncompressed 8 by 8 bitmaps of 24 or 32 bits per pixel and refuses others. The checks
// all come before the first write to the pattern, so a false result leaves it untouched.
bool ReadBrushBitmap(const std::string& file, BrushPattern& out) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The file header takes 14 bytes and the information header 40. With fewer than 54 bytes the
    // fixed offsets read below would run past the end of the string.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const int32_t offset = I32(b, 10), w = I32(b, 18), h = I32(b, 22);
    const int bits = U16(b, 28);
    const int32_t compression = I32(b, 30);
    if (w != 8 || (h != 8 && h != -8) || (bits != 24 && bits != 32) || compression != 0) return false;
    const size_t stride = size_t(bits / 8) * 8;  // 24 or 32 bytes: already a multiple of 4
    // Refusing offsets below 54 also refuses negative ones, which makes the cast to size_t valid.
    // Eight rows take 192 bytes at 24 bits or 256 at 32, so the smallest file accepted has 246
    // bytes.
    if (offset < 54 || size_t(offset) + stride * 8 > b.size()) return false;
    for (int row = 0; row < 8; ++row) {
        // With a height of 8 the file's first row becomes pattern row 7; with -8 it stays row 0.
        const int y = h > 0 ? 7 - row : row;  // bottom-up unless the height is negative
        for (int x = 0; x < 8; ++x) {
            const size_t o = size_t(offset) + stride * size_t(row) + size_t(x * bits / 8);
            // A bitmap stores blue, green, red, so the bytes are passed on in reverse order. The
            // fourth byte of a 32-bit pixel is not used.
            out.Pixels[size_t(y * 8 + x)] = ComposeColor(uint8_t(b[o + 2]), uint8_t(b[o + 1]), uint8_t(b[o]));
        }
    }
    out.Loaded = true;
    return true;
}

PiedaPlace ReadPiedaPlace(const IniFile& winPos) {
    // Reads the keys that FormClose writes; 3 and 4 are the place used when nothing has been
    // saved. The order of the pair is top, then left, as in the other places of this code.
    return {winPos.ReadInteger("Form110", "F110_T", 3), winPos.ReadInteger("Form110", "F110_L", 4)};
}

// Tells whether the first window's title bar can still be reached with the second lying over it.
// Both windows are taken to have the chart's size. It suffices that the second window misses the
// bar's rows or leaves 200 pixels of its width uncovered.
bool TitleBarInView(PiedaPlace first, PiedaPlace second) {
    constexpr int kTitleBar = 30, kShown = 200, W = kChartWindowWidth, H = kChartWindowHeight;
    // Tests the 30-pixel strip at the top of the first window alone. A second window whose top is
    // at first.Top + 30 or lower leaves the strip free, however much of the chart it covers.
    const bool rows = second.Top < first.Top + kTitleBar && second.Top + H > first.Top;
    // The overlap in width, 0 when the windows stand side by side. A second window moved 200
    // pixels to the right covers W - 200, which leaves 200 in view and just passes.
    const int covered = std::max(0, std::min(second.Left + W, first.Left + W) - std::max(second.Left, first.Left));
    return !rows || W - covered >= kShown;
}

// Keeps the wanted place if the first chart's title bar stays in view, and otherwise tries the
// screen corners: bottom right, top left, bottom left, top right. If none passes, the bottom right
// corner is used all the same.
PiedaPlace PlaceBesideChart(PiedaPlace first, PiedaPlace wanted) {
    if (TitleBarInView(first, wanted)) return wanted;
    // On a layout screen smaller than the chart the difference would be negative; 0 keeps the top
    // left corner of the window on the screen.
    const int right = std::max(0, kLayoutScreenWidth - kChartWindowWidth);
    const int bottom = std::max(0, kLayoutScreenHeight - kChartWindowHeight);
    for (PiedaPlace p : {PiedaPlace{bottom, right}, PiedaPlace{0, 0}, PiedaPlace{bottom, 0}, PiedaPlace{0, right}})
        if (TitleBarInView(first, p)) return p;
    return {bottom, right};
}

// ---- the form ---------------------------------------------------------------------

PiedaMaxima ComputePaMaxima(const FmoAnalysisData& d) {
    PiedaMaxima m;
    const size_t n = size_t(std::max(d.PANumFrag, 0));
    // One matrix that does not cover the segments ends the computation with the starting values.
    // After this check the loop can index all the triangles without further tests.
    for (const auto& mat : d.PAMatrix)
        if (mat.Rows() < n) return m;
    const size_t pairs = n < 2 ? 0 : n * (n - 1) / 2;
    const double* R = d.PAMatrix[0].Triangle().data();
    // The terms go into the slots of the fragment chart: matrix 6, the total, into Tot, 2 into
    // Ees, 3 into Eex, 4 into Ectmix and 5 into Edisp. TermClick, Normalize and ShowPairValues
    // rely on the same assignment.
    const double *E = d.PAMatrix[6].Triangle().data(), *ES = d.PAMatrix[2].Triangle().data(),
                 *DI = d.PAMatrix[3].Triangle().data(), *SE = d.PAMatrix[4].Triangle().data(),
                 *NE = d.PAMatrix[5].Triangle().data();
    auto keep = [](double& max, double v) {
        const double a = Abs(v);
        if (a < 1000 && a > max) max = a;
    };
    for (size_t k = 0; k < pairs; ++k) {
        if (!(R[k] > 0)) continue;
        keep(m.Tot, E[k]);
        keep(m.Ees, ES[k]);
        keep(m.Eex, DI[k]);
        keep(m.Ectmix, SE[k]);
        keep(m.Edisp, NE[k]);
        // As in the fragment chart, an extreme part removes the pair from the stacked maximum. The
        // non-electrostatic part is treated more mildly: if it is extreme, it alone is left out of
        // the sums.
        if (Abs(ES[k]) >= 1000 || Abs(DI[k]) >= 1000 || Abs(SE[k]) >= 1000) continue;
        double pos = 0, neg = 0;
        auto take = [&](double v) { (v > 0 ? pos : neg) += v > 0 ? v : -v; };
        take(ES[k]);
        take(DI[k]);
        take(SE[k]);
        if (Abs(NE[k]) < 1000) take(NE[k]);
        m.StackCol = std::max({m.StackCol, pos, neg});
    }
    // The pair arrays at segment indexes, only where they cover the segments.
    if (d.PAPairArraysFit && d.PairEEE.Rows() >= n && d.PairdDV.Rows() >= n) {
        // Compared with their sign, unlike the energies above, and without regard to the distance.
        const double *EEE = d.PairEEE.Triangle().data(), *DV = d.PairdDV.Triangle().data();
        for (size_t k = 0; k < pairs; ++k) {
            if (EEE[k] > m.EEE) m.EEE = EEE[k];
            if (DV[k] > m.dDV) m.dDV = DV[k];
        }
        for (size_t i = 0; i < n && i < d.FragDeltaQ.size(); ++i) m.DeltaQ = std::max(m.DeltaQ, Abs(d.FragDeltaQ[i]));
    }
    return m;
}

// Sets up what does not depend on the data: captions, enabled states, reasons for disabled
// controls, and bar ranges. The fragment chart's settings are made for both kinds, and the segment
// chart then overwrites those that differ. FormCreate has to follow before the chart has values.
PiedaChartForm::PiedaChartForm(Session& s, AnalysisKind kind) : ses_(s) {
    Kind = kind;
    // Entry 0 is empty so that the index equals the check box number.
    const char* captions[18] = {"",
                                "Total Pair Interaction",
                                "Electrostatic Term",
                                "Exchange Repulsion",
                                "CT + Higher Order Mixed Term",
                                "Dispersion",
                                "Show for Connected Dimer",
                                "Show Cursor Box",
                                "Threshold",
                                "Q(I->J) Charge Transfer Amount",
                                "Synchronize with Local Structure ",
                                "Stacked Column",
                                "Use Bitmap Pattern",
                                "Tall Mode",
                                "2D Map",
                                "Solute-Solvent",
                                "Hide Frag.",
                                "Basis Set Correction (HF-3C)"};
    for (int i = 1; i < 18; ++i) CheckBox[size_t(i)].Caption = captions[i];
    // Set directly, not through SetCheck, so no click handler runs while there is no data. What
    // TermClick would have done for the total is therefore done by hand: its edit gets the yellow
    // colour below.
    CheckBox[1].Checked = true;
    CheckBox[7].Checked = true;
    CheckBox[5].Enabled = false;
    CheckBox[16].Enabled = false;
    CheckBox[17].Enabled = false;
    // The enabled state of Edit 9 and Edit 18 doubles as the flag for dispersion and for the basis
    // set or remainder term. Reload switches it on, and ShowPairValues and the maxima read it.
    Edit[9].Enabled = false;
    Edit[18].Enabled = false;
    Edit[13].Enabled = Edit[14].Enabled = false;
    CheckBox[5].Why = Edit[9].Why = "Waits for dispersion energies of the pairs in the output read.";
    CheckBox[17].Why = Edit[18].Why =
        "Waits for a basis set correction (HF-3C) or remainder correlation (DFT) of the pairs in the output read.";
    CheckBox[16].Why = Edit[13].Why = Edit[14].Why = kChartWaitsForThreshold;
    Edit[5].Color = kYellow;
    Label[11] = "Etot";
    Label[12] = "Ees";
    Label[13] = "Eex";
    Label[14] = "Ect+mix";
    Label[15] = "Edisp";
    Label[21] = "Ebs";
    Label[22] = "Gsol";
    // Marks the swatches as having no colour; FormCreate then fills those the chart uses.
    Panel.fill(-1);
    ScrollBar[2] = {2, 60, 10, true, "10"};
    ScrollBar[3] = {1, 100, 1, true, "1"};
    // The threshold bars count in tenths, so the end at 2000 means 200.0. They stay disabled until
    // check box 8 switches thresholds on.
    ScrollBar[5] = {0, 2000, 0, false, "0"};
    ScrollBar[6] = {0, 2000, 0, false, "0"};
    Edit[2].Text = "10";
    Edit[3].Text = "1";
    Edit[13].Text = Edit[14].Text = "0";
    Label[8] = "with Fragments Ranging";
    Label[9] = "Interaction of Fragment";
    if (!Segments()) return;
    // The partition analysis: five terms, no charge-transfer, solute-solvent
    // or basis-set term, a grey panel.
    Caption = "PA (Partition Analysis)";
    const char* terms[6] = {"", "Total Pair Interaction", "Electrostatic", "Dispersion", "Solvent Electrostatic",
                            "Solvent Non-Electrostatic"};
    for (int i = 1; i <= 5; ++i) CheckBox[size_t(i)].Caption = terms[i];
    // The fifth slot holds the non-electrostatic solvent term here, so it does not wait for
    // dispersion energies as it does in the fragment chart.
    CheckBox[5].Enabled = Edit[9].Enabled = true;
    constexpr const char* kNotInPa = "Has no part in the partition analysis.";
    for (int b : {6, 9, 15, 17}) {
        CheckBox[size_t(b)].Caption.clear();
        CheckBox[size_t(b)].Enabled = false;
        CheckBox[size_t(b)].Why = kNotInPa;
    }
    Edit[12].Enabled = Edit[17].Enabled = Edit[18].Enabled = false;
    Edit[12].Why = Edit[17].Why = Edit[18].Why = kNotInPa;
    const char* labels[5] = {"Etot", "E_ES", "E_DI", "Ees", "Enones"};
    for (int k = 0; k < 5; ++k) Label[size_t(11 + k)] = labels[k];
    Label[21] = Label[22] = "";
    Label[5] = "R ,A : Intersegment Distance";
    Label[6] = "R ,rel : Intersegment Distance";
    Label[10] = "(Relative to VdW Radii)";
    Label[8] = "with Segments Ranging";
    Label[9] = "Interaction of Segment";
    Panel1Color = ComposeColor(160, 160, 164);
}

bool PiedaChartForm::CaptureMode() const {
    // Button1Click raises PIEDASelectionActive for both kinds of chart and PACaptureMode in
    // addition for segments. The fragment chart therefore has to rule out the second flag, or it
    // would take a segment series for its own.
    return Segments() ? ses_.Fmo.PACaptureMode : ses_.Anim.PIEDASelectionActive && !ses_.Fmo.PACaptureMode;
}

// Takes colours, thresholds, data, brushes and ticks in that order. CW and sp have to be set
// before Reload, which computes BarHeight from sp. The segment chart does the same in its own
// branch and returns early.
void PiedaChartForm::FormCreate(const std::string& brushFolder) {
    const FmoAnalysisData& d = ses_.FmoData;
    if (Segments()) {
        // The segments' fragment model, the partition-analysis colours (not
        // kept by the dialog), the PIEDA colours 6 to 9 and the levels from
        // the file.
        const size_t n = size_t(std::max(d.PANumFrag, 0));
        // Sizes the scene's fragment lists to the segment count, with colours cleared and all
        // segments selected. Whatever these lists held for the fragments is lost.
        ses_.Scene.FragColor.assign(n, RGBA{0, 0, 0, 0});
        ses_.Scene.FragSelected.assign(n, true);
        ChartColorState& c = ses_.Fmo.Colors;
        const IniFile& ini = ses_.Ini("FMOColumnChart.ini");
        ReadChartColors(ini, ColorFamily::PartitionAnalysis, c);
        const int first = ChartColorIndex("1P"), last = ChartColorIndex("5M");
        // Reading the Pieda family next would overwrite the slots 1P to 5M, so their colours are
        // copied out first and put back afterwards. The + 1 is needed because last is the index of
        // 5M itself, not the one after it.
        std::vector<int> kept(c.Color.begin() + first, c.Color.begin() + last + 1);
        ReadChartColors(ini, ColorFamily::Pieda, c);
        for (int i = first; i <= last; ++i) {
            c.Color[size_t(i)] = kept[size_t(i - first)];
            // The backup has to follow the restored colour; otherwise it would still hold what the
            // Pieda read left there.
            c.Backup[size_t(ChartColorKeys()[size_t(i)].Backup)] = c.Color[size_t(i)];
        }
        ReadChartColors(ini, ColorFamily::Level, c);
        // Relies on the ten partition-analysis keys standing in a row in the key table, P before M
        // for each term. PanelClick works out the same pairing from the panel number.
        for (int k = 0; k < 10; ++k) Panel[size_t(2 + k)] = c.Color[size_t(ChartColorIndex("PA_1P") + k)];
        TH_P = TH_M = 0;
        CW = 200;
        sp = 1.0;
        Reload();
        LoadBrushes(brushFolder);
        LB = ChartTickValues();
        return;
    }
    // 1. captions by the table's layout
    CheckBox[3].Caption = d.PIEDAHasE0 ? "Zero-order Term" : "Exchange Repulsion";
    CheckBox[4].Caption = d.PIEDAHasE0 ? "Coupling of CT and Electrostatics" : "CT + Higher Order Mixed Term";
    Label[13] = d.PIEDAHasE0 ? "E0" : "Eex";
    Label[14] = d.PIEDAHasE0 ? "Ect*es" : "Ect+mix";
    CheckBox[5].Caption = "Dispersion";
    Label[15] = d.PIEDAHasErcDi ? "Erc+di" : "Edisp";
    // 3 - 6. colours, swatches and the dialog's backups
    ChartColorState& c = ses_.Fmo.Colors;
    const IniFile& ini = ses_.Ini("FMOColumnChart.ini");
    ReadChartColors(ini, ColorFamily::Pieda, c);
    ReadChartColors(ini, ColorFamily::Level, c);
    // Colour slots 0 to 11 go to panels 2 to 13, which assumes that the table begins with 1P, 1M
    // and so on to 6M, the keys PanelClick gives to these panels. Panels 14 and 15 have no colour
    // key.
    for (int k = 0; k < 12; ++k) Panel[size_t(2 + k)] = c.Color[size_t(k)];
    Panel[16] = c.Get("7P");
    Panel[17] = c.Get("7M");
    if (d.PIEDAHasEbs) {
        Panel[18] = c.Get("8P");
        Panel[19] = c.Get("8M");
    } else if (d.PIEDAHasErc) {
        Panel[18] = c.Get("9P");
        Panel[19] = c.Get("9M");
    }
    // 7.
    TH_P = TH_M = 0;
    CW = 200;
    sp = 1.0;
    // 8 - 16.
    Reload();
    // 17.
    LoadBrushes(brushFolder);
    // 18.
    LB = ChartTickValues();
}

void PiedaChartForm::LoadBrushes(const std::string& brushFolder) {
    // The brush patterns, up to the first that cannot be read.
    for (int k = 0; k < 8; ++k) {
        const std::string file = (std::filesystem::path(brushFolder) / ("BM-" + std::to_string(k + 1) + ".bmp")).string();
        // The first unreadable file ends the loop, so the user gets one message, not one for each
        // file. Patterns read before it stay loaded, but the pattern check box is disabled.
        if (!ReadBrushBitmap(file, BM[size_t(k)])) {
            ses_.prompt().Message(kBrushMessage);
            CheckBox[12].Enabled = false;
            CheckBox[12].Why = kChartWaitsForBrushes;
            break;
        }
    }
}

// Starts the chart afresh on the data now in the session: first fragment against the first, full
// range, new maxima. FormCreate calls it, and so does OpenPiedaWindows when a chart is already
// open. Bars and edits are assigned directly, so no change handler runs and the dependent fields
// have to be set here as well.
void PiedaChartForm::Reload() {
    const FmoAnalysisData& d = ses_.FmoData;
    N = std::max(d.Units(Kind), 0);
    // With no fragments the bars still get the range 1 to 1, because a maximum below the minimum
    // would be no valid range.
    const int top = std::max(N, 1);
    ScrollBar[1] = {1, top, 1, true, "1"};
    ScrollBar[4] = {1, top, 1, true, "1"};
    Edit[1].Text = Edit[4].Text = "1";
    cumP.assign(size_t(N), 0);
    cumM.assign(size_t(N), 0);
    RefFrag = 0;
    // Bar width and magnification are the user's settings and survive a reload. In tall mode a
    // magnification of 10 gives 10 * 1.81 = 18.1, rounded to 18.
    BarWidth = ScrollBar[2].Position;
    BarHeight = int(Round(ScrollBar[3].Position * sp));
    Cursor = 0;
    ComboBox1 = 0;
    // With no fragments this index and ToF become -1. The range is then empty, and ComboBoxChange
    // refuses such an index.
    ComboBox2 = N - 1;
    FromF = 0;
    ToF = N - 1;
    if (Segments()) {
        ShowPairValues();
        const PiedaMaxima m = ComputePaMaxima(d);
        MaxTot = m.Tot;
        MaxEes = m.Ees;
        MaxEex = m.Eex;
        MaxEctmix = m.Ectmix;
        MaxEdisp = m.Edisp;
        MaxEEE = m.EEE;
        MaxdDV = m.dDV;
        MaxDeltaQ = m.DeltaQ;
        MaxStackCol = m.StackCol;
        f_Tot = f_Ees = f_Eex = f_Ectmix = f_Edisp = 1;
        Map.FromF = FromF;
        Map.ToF = ToF;
        return;
    }
    const bool disp = !d.PairEdisp.Empty();
    // Has to come before ShowPairValues and ComputePiedaMaxima below, since both decide by Edit 9
    // whether dispersion takes part. The same holds for Edit 18 in the next step.
    if (disp) CheckBox[5].Enabled = Edit[9].Enabled = true;
    if (!d.PairEbs.Empty()) {
        CheckBox[17].Caption = "Basis Set Correction (HF-3C)";
        Label[21] = "Ebs";
        CheckBox[17].Enabled = Edit[18].Enabled = true;
    } else if (!d.PairErc.Empty()) {
        CheckBox[17].Caption = "Remainder Correlation (DFT)";
        Label[21] = "Erc";
        CheckBox[17].Enabled = Edit[18].Enabled = true;
    }
    ShowPairValues();
    const PiedaMaxima m = ComputePiedaMaxima(d, Edit[9].Enabled, Edit[18].Enabled);
    MaxTot = m.Tot;
    MaxEes = m.Ees;
    MaxEex = m.Eex;
    MaxEctmix = m.Ectmix;
    MaxEdisp = m.Edisp;
    MaxEbs = m.Ebs;
    MaxErc = m.Erc;
    MaxGsol = m.Gsol;
    MaxQij = m.Qij;
    MaxEEE = m.EEE;
    MaxdDV = m.dDV;
    MaxDeltaQ = m.DeltaQ;
    MaxStackCol = m.StackCol;
    f_Tot = f_Ees = f_Eex = f_Ectmix = f_Gsol = f_Qij = 1;
    // The factor is 0, not 1, while the term is not enabled.
    f_Edisp = Edit[9].Enabled ? 1 : 0;
    f_Ebs = f_Erc = Edit[18].Enabled ? 1 : 0;
    // The map shows the same fragment range as the chart, so its copy is renewed whenever the
    // chart's range changes; ComboBoxChange does the same.
    Map.FromF = FromF;
    Map.ToF = ToF;
}

// Writes the values of the pair RefFrag (row) and Cursor (column) into the edits. It is called
// after a change of either, and changes neither itself.
void PiedaChartForm::ShowPairValues() {
    const FmoAnalysisData& d = ses_.FmoData;
    const size_t r = size_t(RefFrag), c = size_t(Cursor);
    // With no data both indexes are 0 and not below the unit count, so nothing is read from the
    // empty matrices.
    if (RefFrag < 0 || Cursor < 0 || int(r) >= d.Units(Kind) || int(c) >= d.Units(Kind)) return;
    // A matrix that does not reach the pair leaves the edit with its former text.
    auto put = [&](int edit, const PairMatrix<double>& m) {
        if (m.Rows() > std::max(r, c)) Edit[size_t(edit)].Text = FloatToStr(m(r, c));
    };
    if (Segments()) {
        // E, EES, EDI, E_es, Enones, then the distance in Angstrom and relative.
        const int matrix[7] = {6, 2, 3, 4, 5, 0, 1};
        // The table gives the matrix for Edit 5 to Edit 11: Edit 5 shows matrix 6, the total, and
        // Edit 11 shows matrix 1, the relative distance.
        for (int k = 0; k < 7; ++k) put(5 + k, d.PAMatrix[matrix[k]]);
        return;
    }
    put(5, d.PairTot);
    put(6, d.PairEes);
    put(7, d.PairEex);
    put(8, d.PairEctmix);
    put(17, d.PairGsol);
    if (Edit[9].Enabled) put(9, d.PairEdisp);
    if (Edit[18].Enabled) {
        if (d.PIEDAHasEbs)
            put(18, d.PairEbs);
        else if (d.PIEDAHasErc)
            put(18, d.PairErc);
    }
    // PairZ holds whole numbers, so it is formatted with IntToStr and cannot go through the
    // helper, which takes matrices of double.
    if (d.PairZ.Rows() > std::max(r, c)) Edit[10].Text = IntToStr(d.PairZ(r, c));
    put(11, d.PairR);
    put(12, d.PairQ);
    put(15, d.PairEEE);
    put(16, d.PairdDV);
}

void PiedaChartForm::RepaintChart() {
    ++ChartRepaints;
    // The callback is empty until a window sets it. The counter above goes up either way.
    if (Invalidate) Invalidate();
}

void PiedaChartForm::RepaintBoth() {
    RepaintChart();
    ++Map.Repaints;
}

// ---- cascades ---------------------------------------------------------------------

void PiedaChartForm::SetCheck(int box, bool checked) {
    // A box that already has the wanted state runs no handler, as when the toolkit sets it. This
    // also lets TermClick uncheck a whole list of boxes without disturbing those already
    // unchecked.
    if (box < 1 || box > 17 || CheckBox[size_t(box)].Checked == checked) return;
    // The state has to change before the handler runs, because the handler reads it to tell
    // checking from unchecking.
    CheckBox[size_t(box)].Checked = checked;
    CheckBoxClick(box);
}

void PiedaChartForm::SetPosition(int bar, int position) {
    if (bar < 1 || bar > 6) return;
    if (ScrollBar[size_t(bar)].SetPosition(position)) ScrollBarChange(bar);
}

void PiedaChartForm::SetMax(int bar, int max) {
    if (bar < 1 || bar > 6) return;
    ScrollBarCtl& b = ScrollBar[size_t(bar)];
    // The maximum cannot fall below the minimum. A position beyond the new end is pulled back and
    // reported to the handler as a change; otherwise the handler does not run.
    b.Max = std::max(max, b.Min);
    if (b.Position > b.Max) {
        b.Position = b.Max;
        ScrollBarChange(bar);
    }
}

// ---- handlers ---------------------------------------------------------------------

void PiedaChartForm::CheckBoxClick(int box) {
    // Term boxes are looked up in the table first, as their numbers are not consecutive; the
    // switch below handles the boxes that belong to no term.
    for (int t = 0; t < kTermCount; ++t)
        if (kTermBox[t] == box) return TermClick(t);
    switch (box) {
        case 6:
        case 7:
        case 16: RepaintChart(); break;
        case 8: {
            const bool on = CheckBox[8].Checked;
            ScrollBar[5].Enabled = ScrollBar[6].Enabled = on;
            Edit[13].Enabled = Edit[14].Enabled = on;
            CheckBox[16].Enabled = on;
            ThresholdON = on;
            RepaintChart();
            break;
        }
        case 10: SyncClick(); break;
        case 11: StackedClick(); break;
        case 12:
            ubmp = CheckBox[12].Checked;
            RepaintChart();
            break;
        case 13: {
            // Tall mode stretches the column area from 200 to 362 pixels, and sp is the ratio of
            // the two, 362 / 200 = 1.81. The magnification bar keeps its position, so BarHeight
            // has to be recomputed here: position 10 changes from 10 to 18.
            const bool tall = CheckBox[13].Checked;
            WindowHeight = tall ? 1014 : 689;
            PaintBoxHeight = tall ? 774 : 450;
            Panel1Top = tall ? 789 : 464;
            CW = tall ? 362 : 200;
            sp = tall ? 1.81 : 1.0;
            BarHeight = int(Round(ScrollBar[3].Position * sp));
            RepaintChart();
            break;
        }
        case 14:
            // The map window, once built, shows while Map.Visible.
            Map.Visible = CheckBox[14].Checked;
            ++Map.Repaints;
            // A form is shown only once it exists; until then the visible flag above records the
            // wish.
            if (const char* map = Segments() ? "Form160" : "Form118"; Map.Visible && ses_.windows().HasForm(map))
                ses_.ShowForm(map);
            break;
        default: break;
    }
}

// Checking a term colours its edit, hands its title and levels to the map and the editor, and
// unchecks the terms that cannot stand beside it. Unchecking whitens the edit and clears the
// titles if nothing else is checked. Both ways end the normalised state, since the magnification
// may no longer suit the term shown.
void PiedaChartForm::TermClick(int t) {
    const FmoAnalysisData& d = ses_.FmoData;
    const int box = kTermBox[t];
    ChartEdit& edit = Edit[size_t(kTermEdit[t])];
    // Each box that was checked runs TermClick again through SetCheck, in the unchecking branch.
    // The box being handled is still checked then, so that nested call finds a checked term and
    // does not clear the title and the editor.
    auto others = [&](std::initializer_list<int> boxes) {
        for (int b : boxes)
            if (b != box) SetCheck(b, false);
    };
    if (Segments() && t <= kEdisp) {
        // E, EES, EDI, E_es and Enones, with the levels of the slot they hold.
        static const char* const titles[5] = {"E = EES + EDI + Esolv", "EES", "EDI", "E_es", "Enones"};
        static const char* const levels[5] = {"Tot", "Ees", "Eex", "Ectmix", "Edisp"};
        if (CheckBox[size_t(box)].Checked) {
            edit.Color = kYellow;
            if (t == kTot) others({2, 3, 4, 5});
            Map.CheckBox2 = Map.CheckBox3 = Map.CheckBox4 = Map.CheckBox5 = false;
            Map.Label1 = Editor.Label11 = titles[t];
            Editor.Enabled = true;
            Editor.Levels = levels[t];
            // The editor may not be open. The link fields above are set in any case, and the open
            // form is updated in addition.
            if (LevelsEditorForm* e = EditorOf(ses_, *this)) {
                e->EnableAll();
                e->LoadLevels(LevelSetOf(levels[t]));
            }
            // Single columns show one term at a time. While box 11 is checked the terms are meant
            // to stack, so checking one leaves the others alone.
            if (t != kTot && !CheckBox[11].Checked) others({1, 2, 3, 4, 5});
        } else {
            edit.Color = kWhite;
            // The title and the editor stay in use while one of these map boxes or a term box is
            // checked.
            bool any = Map.CheckBox2 || Map.CheckBox3 || Map.CheckBox4;
            for (int b = 1; b <= 5; ++b) any = any || CheckBox[size_t(b)].Checked;
            if (!any) {
                Map.Label1.clear();
                Editor.Label11.clear();
                Editor.Enabled = false;
                if (LevelsEditorForm* e = EditorOf(ses_, *this)) e->DisableAll(kLevelsWaitForQuantity);
            }
        }
        isNormalized = false;
        RepaintBoth();
        return;
    }
    if (CheckBox[size_t(box)].Checked) {
        edit.Color = t == kQij ? kLime : kYellow;
        if (t == kTot) others({2, 3, 4, 5, 9, 15, 17});
        Map.CheckBox2 = Map.CheckBox3 = Map.CheckBox4 = Map.CheckBox5 = false;
        struct Title {
            std::string Text;
            const char* Levels;
        };
        Title title;
        switch (t) {
            case kTot: title = {"Total Pair Interaction", "Tot"}; break;
            case kEes: title = {"Electrostatic Term", "Ees"}; break;
            case kEex: title = {d.PIEDAHasE0 ? "Zero-order Term" : "Exchange Repulsion", "Eex"}; break;
            case kEctmix:
                title = {d.PIEDAHasE0 ? "Coupling of CT and Electrostatics" : "CT + Higher Order Mixed Term", "Ectmix"};
                break;
            case kEdisp: title = {"Dispersion Contribution", "Edisp"}; break;
            case kQij: title = {"Charge Transfer Amount", "Q"}; break;
            // The solute-solvent energies have no level set of their own and use the one of Ees;
            // the basis set and remainder terms below use the one of Edisp in the same way.
            case kGsol: title = {"Solute-Solvent Energies", "Ees"}; break;
            default:
                title = {d.PIEDAHasEbs   ? "Basis Set Correction (HF-3C)"
                         : d.PIEDAHasErc ? "Remainder Correlation (DFT)"
                                         : "",
                         "Edisp"};
                break;
        }
        // Keeps the previous titles in the one case without a text: box 17 checked with neither
        // table present.
        if (!title.Text.empty() || t != kEbs) Map.Label1 = Editor.Label11 = title.Text;
        Editor.Enabled = true;
        Editor.Levels = title.Levels;
        if (LevelsEditorForm* e = EditorOf(ses_, *this)) {
            e->EnableAll();
            e->LoadLevels(LevelSetOf(title.Levels));
        }
        if (t == kQij) {
            others({1, 2, 3, 4, 5, 15, 17});
            // Charges are drawn multiplied by 1000, so a threshold of 25 on the bar's scale stands
            // for a charge of 0.025. The edits alone change their unit; TH_P and TH_M keep their
            // values.
            Edit[13].Text = FloatToStr(TH_P / 1000);
            Edit[14].Text = FloatToStr(TH_M / 1000);
        } else if (t != kTot && !CheckBox[11].Checked) {
            others({1, 2, 3, 4, 5, 9, 15, 17});
        }
    } else {
        edit.Color = kWhite;
        if (t == kQij) {
            // Shows the thresholds in the energy scale again. This also runs when checking another
            // term unchecks the charge transfer box.
            Edit[13].Text = FloatToStr(TH_P);
            Edit[14].Text = FloatToStr(TH_M);
        }
        bool any = Map.CheckBox2 || Map.CheckBox3 || Map.CheckBox4;
        for (int b : kTermBox) any = any || CheckBox[size_t(b)].Checked;
        if (!any) {
            Map.Label1.clear();
            Editor.Label11.clear();
            Editor.Enabled = false;
            if (LevelsEditorForm* e = EditorOf(ses_, *this)) e->DisableAll(kLevelsWaitForQuantity);
        }
    }
    isNormalized = false;
    RepaintBoth();
}

// Switches between one stacked column per fragment and single columns. Box 11 has already changed
// when this runs, and the TermClick calls made from here depend on that: they keep several terms
// checked in the first case and one in the second.
void PiedaChartForm::StackedClick() {
    const FmoAnalysisData& d = ses_.FmoData;
    // Clears the running sums of the columns but keeps their length, which Reload set to the
    // fragment count.
    std::fill(cumP.begin(), cumP.end(), 0);
    std::fill(cumM.begin(), cumM.end(), 0);
    isNormalized = false;
    const bool extra = d.PIEDAHasEbs || d.PIEDAHasErc;
    // A box that stacked columns hold checked or unchecked waits for single columns.
    auto lock = [&](int b) {
        CheckBox[size_t(b)].Enabled = false;
        CheckBox[size_t(b)].Why = kLevelsWaitForSingleColumns;
    };
    auto checkAndLock = [&](int b) {
        // Box 11 is checked at this point, so checking one term does not uncheck those before it.
        SetCheck(b, true);
        lock(b);
    };
    if (Segments()) {
        const bool nones = !d.PAMatrix[5].Empty();
        StackedColumn = CheckBox[11].Checked;
        if (StackedColumn) {
            // The total is the sum of the parts that are stacked, so it cannot be one of them.
            SetCheck(1, false);
            lock(1);
            checkAndLock(2);
            checkAndLock(3);
            checkAndLock(4);
            if (nones) checkAndLock(5);
            // Has to come after the boxes are checked, because each of those calls writes its own
            // title and enables the editor. A stack of several terms has no single title or level
            // set.
            Map.Label1.clear();
            Editor.Label11.clear();
            Editor.Enabled = false;
            if (LevelsEditorForm* e = EditorOf(ses_, *this)) e->DisableAll(kLevelsWaitForSingleColumns);
        } else {
            for (int b = 1; b <= 4; ++b) CheckBox[size_t(b)].Enabled = true;
            if (nones) CheckBox[5].Enabled = true;
            // Checking the total unchecks the parts through TermClick, as box 11 is clear by now,
            // and brings back the title and the levels of the total.
            SetCheck(1, true);
            Editor.Enabled = true;
            if (LevelsEditorForm* e = EditorOf(ses_, *this)) e->EnableAll();
        }
        RepaintBoth();
        return;
    }
    if (CheckBox[11].Checked) {
        StackedColumn = true;
        SetCheck(1, false);
        lock(1);
        checkAndLock(2);
        checkAndLock(3);
        checkAndLock(4);
        if (!d.PairEdisp.Empty()) checkAndLock(5);
        if (extra) checkAndLock(17);
        SetCheck(6, false);
        lock(6);
        // The charge transfer is a charge, not an energy, so it cannot be stacked with the other
        // terms.
        SetCheck(9, false);
        lock(9);
        checkAndLock(15);
        // Undoes the titles and the enabled editor that the checked terms left behind, so it has
        // to follow them.
        Map.Label1.clear();
        Editor.Label11.clear();
        Editor.Enabled = false;
        if (LevelsEditorForm* e = EditorOf(ses_, *this)) e->DisableAll(kLevelsWaitForSingleColumns);
    } else {
        StackedColumn = false;
        for (int b : {1, 6, 9, 15, 2, 3, 4}) CheckBox[size_t(b)].Enabled = true;
        if (!d.PairEdisp.Empty()) CheckBox[5].Enabled = true;
        if (extra) CheckBox[17].Enabled = true;
        // Runs TermClick for the total, which unchecks the parts the stack had held and restores
        // the title.
        SetCheck(1, true);
        Editor.Enabled = true;
        if (LevelsEditorForm* e = EditorOf(ses_, *this)) e->EnableAll();
    }
    RepaintBoth();
}

// Sets the magnification bar so that the largest value of the term shown fits the column height
// CW. The bar takes whole numbers, so the quotient is rounded down; rounding up would push the
// largest column beyond the area.
void PiedaChartForm::Normalize() {
    const FmoAnalysisData& d = ses_.FmoData;
    if (CheckBox[11].Checked) {
        // With a height of 200 and a largest stack of 43 the quotient is 4.65 and the position 4.
        // A stack larger than CW would give 0 and is raised to 1, as is a maximum of 0.
        SetPosition(3, MaxStackCol > 0 ? std::max(FloorPosition(CW / MaxStackCol), 1) : 1);
    } else {
        bool any = false;
        for (int b : kTermBox) any = any || CheckBox[size_t(b)].Checked;
        if (!any) SetCheck(1, true);
        // A negative m means that no maximum has been found, and it keeps the loop going; the
        // first checked term in table order ends it. The -2 for a term without a table is negative
        // too, so the position then stays as it is.
        double m = -1;
        for (int t = 0; t < kTermCount && m < 0; ++t) {
            if (!CheckBox[size_t(kTermBox[t])].Checked) continue;
            switch (t) {
                case kTot: m = MaxTot; break;
                case kEes: m = MaxEes; break;
                case kEex: m = MaxEex; break;
                case kEctmix: m = MaxEctmix; break;
                case kEdisp: m = MaxEdisp; break;
                // The factor 1000 matches the scale on which charges are drawn: a largest charge
                // of 0.05 counts as 50 and gives position 4 at a height of 200.
                case kQij: m = 1000 * MaxQij; break;
                case kGsol: m = MaxGsol; break;
                default:
                    m = d.PIEDAHasEbs ? MaxEbs : d.PIEDAHasErc ? MaxErc : -2;
                    break;
            }
        }
        if (m >= 0) {
            // Dividing by sp cancels the taller area of tall mode. A maximum of 30 gives 200 / 30
            // = 6.67, and in tall mode 362 / 54.3 = 6.67 as well, so the position is 6 both times.
            const int v = m > 0 ? FloorPosition(CW / (m * sp)) : 0;
            SetPosition(3, v > 0 ? v : 1);
        }
    }
    // Has to come last. A changed bar position runs ScrollBarChange(3), which clears this flag.
    isNormalized = true;
    RepaintChart();
}

void PiedaChartForm::ScrollBarChange(int bar) {
    const int pos = ScrollBar[size_t(bar)].Position;
    switch (bar) {
        case 1: {
            Edit[1].Text = IntToStr(pos);
            // The bar counts fragments from 1, the matrices and name lists from 0.
            RefFrag = pos - 1;
            const auto& names = ses_.FmoData.Names(Kind);
            const std::string name = size_t(RefFrag) < names.size() ? names[size_t(RefFrag)] : std::string();
            if (Segments()) {
                // The segment chart moves neither the map's row nor viewer 1.
                ShowPairValues();
                Caption = FrameCap + " : Segment #" + IntToStr(RefFrag + 1) + " : " + name;
                RepaintChart();
                break;
            }
            // While PaintBox_Clicked is set the map's own row and number are left as they are.
            if (!Map.PaintBox_Clicked) {
                // The map counts rows from the start of the range: fragment index 11 in a range
                // that begins at index 10 is row 1.
                Map.cur_y = RefFrag - FromF;
                Map.Edit3 = IntToStr(pos);
            }
            ShowPairValues();
            Caption = FrameCap + " : Fragment #" + IntToStr(RefFrag + 1) + " : " + name;
            if (ses_.Fmo.SyncWithLocalStructure) {
                SyncViewer(1, Edit[1].Text);
                ses_.FormPaint();
            }
            RepaintBoth();
            break;
        }
        case 2:
            BarWidth = pos;
            Edit[2].Text = IntToStr(pos);
            if (Segments()) ShowPairValues();
            RepaintChart();
            break;
        case 3:
            BarHeight = int(Round(pos * sp));
            Edit[3].Text = IntToStr(pos);
            // A magnification set by hand no longer is the one Normalize found.
            isNormalized = false;
            RepaintChart();
            break;
        case 4:
            // Bar 4 counts within the range, not from the first fragment. At position 3 with FromF
            // = 10 the edit shows fragment 13, Cursor is 12 and the map column is 2.
            Edit[4].Text = IntToStr(pos + FromF);
            Cursor = pos + FromF - 1;
            if (!Map.PaintBox_Clicked) {
                Map.cur_x = pos - 1;
                Map.Edit2 = IntToStr(pos + FromF);
            }
            ShowPairValues();
            if (ses_.Fmo.SyncWithLocalStructure) {
                SyncViewer(2, Edit[4].Text);
                ses_.FormPaint();
            }
            RepaintBoth();
            break;
        case 5:
            TH_P = pos / 10.0;
            // Position 250 is a threshold of 25, shown as 0.025 while the charge transfer box is
            // checked.
            Edit[13].Text = FloatToStr(CheckBox[9].Checked ? TH_P / 1000 : TH_P);
            RepaintChart();
            break;
        case 6:
            if (pos == 0) {
                TH_M = 0;
                Edit[14].Text = "0";
            } else {
                // The lower threshold bar runs from 0 upwards but stands for negative values:
                // position 50 gives -5.
                TH_M = -pos / 10.0;
                Edit[14].Text = FloatToStr(CheckBox[9].Checked ? TH_M / 1000 : TH_M);
            }
            RepaintChart();
            break;
        default: break;
    }
}

void PiedaChartForm::ComboBoxChange() {
    // The lists are pick-only: an index outside the items changes nothing.
    if (ComboBox1 < 0 || ComboBox1 >= N || ComboBox2 < 0 || ComboBox2 >= N) return;
    const int a = ComboBox1, b = ComboBox2;
    // The two lists may be picked in either order. Indexes 9 and 3 give the range 3 to 9, which is
    // fragments 4 to 10.
    FromF = std::min(a, b);
    ToF = std::max(a, b);
    Map.FromF = FromF;
    Map.ToF = ToF;
    Map.CW = Map.ps * (ToF - FromF + 1);
    // The maximum comes first. If the old position lies beyond the new range, SetMax pulls it back
    // and runs the handler before the cursor goes to the first column.
    SetMax(4, ToF - FromF + 1);
    SetPosition(4, 1);
    // A bar already at 1 does not run its handler, although position 1 now stands for another
    // fragment. The edit and the cursor are therefore worked out here again from the new FromF.
    Edit[4].Text = IntToStr(ScrollBar[4].Position + FromF);
    Cursor = ScrollBar[4].Position + FromF - 1;
    ShowPairValues();
    RepaintChart();
    if (CheckBox[14].Checked) ++Map.Repaints;
}

// Turns a click into a cursor position. The columns start 50 pixels from the left; clicks before
// them or behind the last column of the range do nothing.
void PiedaChartForm::PaintBox1MouseDown(int x) {
    if (BarWidth <= 0 || x <= 50) return;
    const int k = (x - 50) / BarWidth;
    if (k > ToF - FromF) return;
    // The strict bounds ignore the pixels at a column's edge. With a width of 10, x = 73 gives k =
    // 2 and position 3, while x = 70 and x = 71 change nothing.
    if (50 + k * BarWidth + 1 < x && x < 50 + (k + 1) * BarWidth) SetPosition(4, k + 1);
}

void PiedaChartForm::PanelClick(int panel) {
    const FmoAnalysisData& d = ses_.FmoData;
    ChartColorState& c = ses_.Fmo.Colors;
    std::string key;
    if (Segments()) {
        // Panel2 .. Panel11: "PA_1P", "PA_1M" .. "PA_5M".
        if (panel < 2 || panel > 11) return;
        // Two panels share a term, the even one for positive values: panel 2 gives PA_1P, panel 3
        // gives PA_1M and panel 11 gives PA_5M.
        key = "PA_" + IntToStr(panel / 2) + (panel % 2 == 0 ? "P" : "M");
        const ChartColorKey& k = ChartColorKeys()[size_t(ChartColorIndex(key))];
        OpenColorDialog(c, "Column Chart Color", k.Label, c.Get(key), key);
        return;
    }
    switch (panel) {
        case 2: key = "1P"; break;
        case 3: key = "1M"; break;
        case 4: key = "2P"; break;
        case 5: key = "2M"; break;
        case 6: key = "3P"; break;
        case 7: key = "3M"; break;
        case 8: key = "4P"; break;
        case 9: key = "4M"; break;
        case 10: key = "5P"; break;
        case 11: key = "5M"; break;
        case 12: key = "6P"; break;
        case 13: key = "6M"; break;
        case 16: key = "7P"; break;
        case 17: key = "7M"; break;
        case 18:
        case 19:
            if (d.PIEDAHasEbs)
                key = panel == 18 ? "8P" : "8M";
            else if (d.PIEDAHasErc)
                key = panel == 18 ? "9P" : "9M";
            else {
                c.Visible = true;
                return;
            }
            break;
        default: return;
    }
    const ChartColorKey& k = ChartColorKeys()[size_t(ChartColorIndex(key))];
    std::string label = k.Label;
    // Panels 6 to 9 belong to the two terms that have another meaning in a table with E0, so the
    // key's own label would not fit.
    if (d.PIEDAHasE0 && (panel >= 6 && panel <= 9)) {
        const bool pos = panel % 2 == 0;
        label = std::string(panel <= 7 ? "E0" : "Ect*es") + (pos ? " (Positive)" : " (Negative)");
    }
    OpenColorDialog(c, "Column Chart Color", label, c.Get(key), key);
}

// ---- local structure viewers ---------------------------------------------------------

bool PiedaChartForm::SyncPossible() const {
    const Session& s = ses_;
    const LocalDefinerLink& l = s.Fmo.Definer;
    // The callbacks are tested before ByFmoFragment is called, since calling an empty one would
    // throw. A true result also means that the other three callbacks can be called.
    return s.Modes.LSVControlOpen && l.ByFmoFragment && l.FragmentItems && l.SelectFragment && l.CheckSyncBoxes &&
           l.ByFmoFragment() && s.Fmo.LSVRanges[0].Open && s.Fmo.LSVRanges[1].Open;
}

void PiedaChartForm::SyncClick() {
    Session& s = ses_;
    if (CheckBox[10].Checked) {
        // Clears the box directly, so the click handler does not run a second time. A null message
        // refuses without a dialog.
        auto refuse = [&](const char* message) {
            if (message) s.prompt().Message(message);
            CheckBox[10].Checked = false;
            s.Fmo.SyncWithLocalStructure = false;
        };
        // The fragments of the run's input must be those of the table, with
        // atoms of the model.
        const int units = s.FmoData.Units(Kind);
        // The synchronisation needs as many input fragments as the table has units, and atom
        // numbers that all lie between 1 and MaxAtmNum.
        bool fit = int(s.Fmo.FMO_Frag.size()) == units;
        for (const auto& frag : s.Fmo.FMO_Frag)
            for (const auto& a : frag) {
                int n = 0;
                if (!TryStrToInt(a, n) || n < 1 || n > s.Mol.MaxAtmNum) fit = false;
            }
        // This test has to come first, because the next one calls FragmentItems, which may be
        // empty until SyncPossible has checked it.
        if (!SyncPossible()) {
            refuse("WARNING : To synchronize with Local Structure Viewers 1 and 2,\r\n"
                   "the two viewers should be opened and the local structure should be defined by FMO fragment.");
        } else if (s.Fmo.Definer.FragmentItems() != units) {
            refuse("WARNING : The number of fragments are different\r\nbetween PIEDA data and Local Structure Viewer.");
        } else if (!fit) {
            s.log.Add("The fragments of the FMO input do not fit this output and the model; the viewers are not "
                      "synchronized.");
            refuse(nullptr);
        } else {
            s.Fmo.Definer.CheckSyncBoxes();
            s.Fmo.SyncWithLocalStructure = true;
        }
    } else {
        s.Fmo.SyncWithLocalStructure = false;
    }
    // Brings both viewers to the fragments the chart shows now; later moves are passed on by
    // ScrollBarChange.
    if (s.Fmo.SyncWithLocalStructure) {
        SyncViewer(1, Edit[1].Text);
        SyncViewer(2, Edit[4].Text);
        s.FormPaint();
    }
    RepaintChart();
}

void PiedaChartForm::SyncViewer(int viewer, const std::string& number) {
    Session& s = ses_;
    // A viewer or the definer closed since: the synchronisation ends.
    if (!SyncPossible()) {
        s.Fmo.SyncWithLocalStructure = false;
        CheckBox[10].Checked = false;
        return;
    }
    int k = 0;
    if (!TryStrToInt(number, k) || k < 1 || size_t(k) > s.Fmo.FMO_Frag.size()) return;
    // The definer counts fragments from 0, while the first and last fragment stored below count
    // from 1.
    s.Fmo.Definer.SelectFragment(viewer, k - 1);
    s.Fmo.LSVFragFirst[size_t(viewer - 1)] = s.Fmo.LSVFragLast[size_t(viewer - 1)] = k;
    std::vector<bool>& member = viewer == 1 ? s.Mol.LSV1FragMember : s.Mol.LSV2FragMember;
    // The mask is rebuilt from scratch, so atoms of the fragment shown before drop out. Atom
    // number n is entry n - 1.
    member.assign(size_t(std::max(s.Mol.MaxAtmNum, 0)), false);
    for (const auto& a : s.Fmo.FMO_Frag[size_t(k - 1)]) {
        int n = 0;
        if (TryStrToInt(a, n) && n >= 1 && n <= s.Mol.MaxAtmNum) member[size_t(n - 1)] = true;
    }
    if (s.Fmo.MoveSelectedAtomsToCenter) s.Fmo.MoveSelectedAtomsToCenter(s, viewer);
}

// ---- image series ---------------------------------------------------------------------

void PiedaChartForm::Button1Click() {
    // Prepares the session for a series of pictures and opens the capture window. The series
    // itself runs later through PIEDACaptureRun, so the callbacks have to be in place before the
    // window opens.
    Session& s = ses_;
    if (!s.Fmo.OpenCaptureWindow) {
        s.log.Add("The screenshot capture window is not available; no pictures are saved.");
        return;
    }
    s.Anim.PIEDASelectionActive = true;
    if (Segments()) s.Fmo.PACaptureMode = true;
    SetPosition(1, 1);
    s.Set.asPNG = true;
    Button1Enabled = false;
    s.Anim.PIEDAFileName = OutputName();
    s.Anim.PIEDACaptureRun = [this] { CaptureSeries(); };
    // The series ends with the capture window: the chart that asked for it
    // (still open) takes its button back.
    const PiedaChartForm* self = this;
    // The chart may have been released by the time this runs. The stored pointer is therefore only
    // compared with the charts the session still holds, and the one found there is used.
    s.Anim.PIEDACaptureClosed = [&s, self] {
        s.Fmo.PACaptureMode = false;
        PiedaChartForm* f = nullptr;
        if (s.Fmo.Form110.get() == self) f = s.Fmo.Form110.get();
        for (const auto& c : s.Fmo.PACharts)
            if (c.get() == self) f = c.get();
        if (!f) return;
        f->Button1Enabled = true;
        f->RepaintChart();
    };
    s.Fmo.OpenCaptureWindow(s);
    s.ShowForm("Form47");
    s.Menu.SetEnabled("ShowCaptureScreenButton1", false);
    RepaintChart();
}

void PiedaChartForm::CaptureSeries() {
    Session& s = ses_;
    if (!s.Fmo.PIEDACapture) return;
    // Passes the number of fragments and a step that moves the chart to fragment p before the
    // picture is saved. Without a SavePicture callback the step reports failure.
    s.Fmo.PIEDACapture(s, ScrollBar[1].Max, [this, &s](int p, const std::string& file) {
        SetPosition(1, p);
        return SavePicture && SavePicture(file, s.Set.asPNG);
    });
}

// Undoes what opening the chart did to the session: the load command is enabled again, the window
// flags, brushes and links are cleared, and the window place is written where the next opening
// reads it.
void PiedaChartForm::FormClose() {
    Session& s = ses_;
    if (Segments()) {
        s.Menu.SetEnabled("LoadFMOoutputout1", true);
        s.FmoData.PAWindowsOpen = false;
        s.Fmo.PACaptureMode = false;
        PA.clear();
        for (auto& b : BM) b = BrushPattern{};
        s.Fmo.Colors.Visible = false;
        s.Scene.ShowMapFragments = false;
        Map = PiedaMapLink{};
        Editor = LevelsEditorLink{};
        IniFile& winPos = s.Ini("WinPos.ini");
        winPos.BeginUpdate();
        winPos.WriteInteger("Form159", "F159_T", Top);
        winPos.WriteInteger("Form159", "F159_L", Left);
        winPos.EndUpdate();
        // Tells the release functions that closing has been done, so that they do not run it a
        // second time.
        Closed = true;
        return;
    }
    s.Menu.SetEnabled("LoadFMOoutputout1", true);
    s.FmoData.PIEDAWindowsOpen = false;
    s.Anim.PIEDASelectionActive = false;
    PIEDA.clear();
    for (auto& b : BM) b = BrushPattern{};
    s.Fmo.Colors.Visible = false;
    Map = PiedaMapLink{};
    Editor = LevelsEditorLink{};
    IniFile& winPos = s.Ini("WinPos.ini");
    winPos.BeginUpdate();
    winPos.WriteInteger("Form110", "F110_T", Top);
    winPos.WriteInteger("Form110", "F110_L", Left);
    winPos.EndUpdate();
    Closed = true;
}

// ---- the result windows of a load -------------------------------------------------------

void OpenPiedaWindows(Session& s, bool isPiedaTable) {
    FmoAnalysisData& d = s.FmoData;
    if (d.FMODiffMode) return;
    ChartColorState& c = s.Fmo.Colors;
    // Looks the chart up at the time of the call, so the callback still works after the chart has
    // been replaced and does nothing when there is none.
    c.Swatches["Form110"] = [&s](int panel, int color) {
        if (s.Fmo.Form110 && panel >= 0 && panel < 20) s.Fmo.Form110->Panel[size_t(panel)] = color;
    };
    c.RepaintCharts = [&s] { RepaintFmoCharts(s); };
    const bool fresh = !d.PIEDAWindowsOpen || !s.Fmo.Form110;
    if (fresh) {
        auto f = std::make_shared<PiedaChartForm>(s);
        s.Fmo.Form110 = f;
        f->FormCreate((s.AppFolder / "Brush_BMP").string());
        const PiedaPlace p = ReadPiedaPlace(s.Ini("WinPos.ini"));
        f->Top = p.Top;
        f->Left = p.Left;
    } else {
        // An open chart is kept with its window and its bar settings, and takes the new data.
        s.Fmo.Form110->Reload();
    }
    PiedaChartForm& f = *s.Fmo.Form110;
    const std::string name = std::filesystem::path(s.Load.CurrentFileName).filename().string();
    f.FrameCap = std::string(isPiedaTable ? "PIEDA (Pair Interaction Energy Decomposition Analysis) of "
                                          : "Two-Body FMO Properties of ") +
                 name;
    f.Caption = f.FrameCap + " : Fragment #1 : " + (d.PIEDAFragName.empty() ? std::string() : d.PIEDAFragName[0]);
    // Such a table has no decomposition into terms, so the term boxes 2 to 5 and the stacked
    // column cannot be used.
    if (!isPiedaTable)
        for (int b : {2, 3, 4, 5, 11}) f.CheckBox[size_t(b)].Enabled = false;
    f.PIEDA = name;
    s.ShowForm("Form110");
    if (fresh || !d.PIEDAWindowsOpen) {
        // The links are filled before the map and editor forms are created.
        f.Map.Created = true;
        f.Map.FromF = f.FromF;
        f.Map.ToF = f.ToF;
        f.Editor.Created = true;
        f.Editor.Levels = "Tot";
        d.PIEDAWindowsOpen = true;
        CreatePairMapForms(s);
        CreateForm126(s);
    }
    f.RepaintBoth();
    // The load command stays disabled while the chart is open; FormClose enables it again.
    s.Menu.SetEnabled("LoadFMOoutputout1", false);
}

void EnablePiedaSaveAsPdb(Session& s) {
    const FmoAnalysisData& d = s.FmoData;
    if (!s.Fmo.Form110 || d.FMODiffMode) return;
    const auto& frag = s.Fmo.FMO_Frag;
    // Saving needs the atoms and a name for each fragment, so both lists have to be present and
    // equally long.
    if (!frag.empty() && frag.size() == s.Fmo.FMO_FragName.size() && d.PIEDANumFrag >= 1)
        s.Fmo.Form110->Button3Enabled = true;
}

void ReleasePiedaChart(Session& s) {
    if (!s.Fmo.Form110) return;
    // The forms that belong to the chart are released first, while the chart still exists.
    ReleaseForm126(s);
    ReleasePairMapForms(s);
    // The session's pointer is emptied before FormClose runs, and the local one keeps the chart
    // alive until the function ends.
    auto f = std::move(s.Fmo.Form110);
    if (!f->Closed) f->FormClose();
}

}  // namespace vx

namespace vx {

void RepaintFmoCharts(Session& s) {
    if (s.Fmo.Form110) s.Fmo.Form110->RepaintBoth();
    for (const auto& c : s.Fmo.PACharts) c->RepaintBoth();
}

// ---- the partition-analysis windows ---------------------------------------------------

void OpenPaWindows(Session& s) {
    FmoAnalysisData& d = s.FmoData;
    ChartColorState& c = s.Fmo.Colors;
    c.Swatches["Form159"] = [&s](int panel, int color) {
        if (s.Fmo.Form159 && panel >= 0 && panel < 20) s.Fmo.Form159->Panel[size_t(panel)] = color;
    };
    c.RepaintCharts = [&s] { RepaintFmoCharts(s); };
    // Each load adds a chart of its own to the set, unlike the fragment chart, which is reused.
    // Form159 refers to the newest one.
    auto f = std::make_shared<PiedaChartForm>(s, AnalysisKind::PartitionAnalysis);
    f->FormCreate((s.AppFolder / "Brush_BMP").string());
    const std::string name = std::filesystem::path(s.Load.CurrentFileName).filename().string();
    f->FrameCap = "PA (Partition Analysis) of " + name;
    f->Caption = f->FrameCap + " : Segment #1 : " + (d.PAFragName.empty() ? std::string() : d.PAFragName[0]);
    const IniFile& winPos = s.Ini("WinPos.ini");
    f->Top = winPos.ReadInteger("Form159", "F159_T", 3);
    f->Left = winPos.ReadInteger("Form159", "F159_L", 4);
    f->PA = name;
    s.Fmo.PACharts.push_back(f);
    s.Fmo.Form159 = f;
    s.ShowForm("Form159");
    f->Map.Created = f->Editor.Created = true;
    f->Map.FromF = f->FromF;
    f->Map.ToF = f->ToF;
    f->Editor.Levels = "Tot";
    // The map and its companion form serve the whole set of charts, so a further chart does not
    // create them again while they are open.
    if (!d.PAWindowsOpen || !s.Fmo.Form160) {
        d.PAWindowsOpen = true;
        CreatePairMapForms(s, AnalysisKind::PartitionAnalysis);
        CreateForm161(s, PaBinding(s));
    }
    // The constructor checks the total without running its handler, so the title TermClick would
    // have set is filled in here.
    if (f->Editor.Label11.empty() && f->CheckBox[1].Checked) f->Editor.Label11 = "E = EES + EDI + Esolv";
    f->RepaintBoth();
    s.Menu.SetEnabled("LoadFMOoutputout1", false);
}

void ReleasePaChart(Session& s, const PiedaChartForm* chart) {
    auto& all = s.Fmo.PACharts;
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == chart; });
    if (it == all.end()) return;
    // Moved out before the erase, which would otherwise destroy the chart if the set held the last
    // reference to it.
    std::shared_ptr<PiedaChartForm> f = std::move(*it);
    all.erase(it);
    // Closing any chart of the set releases the map and its extract.
    ReleaseForm161(s);
    ReleasePairMapForms(s, AnalysisKind::PartitionAnalysis);
    // The newest of the remaining charts takes over as the current one.
    s.Fmo.Form159 = all.empty() ? nullptr : all.back();
    if (!f->Closed) f->FormClose();
}

}  // namespace vx
