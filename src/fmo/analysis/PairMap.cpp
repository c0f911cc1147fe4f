/*
 * Sorts fragment pairs into colour bands and keeps the state of the 2D map window that shows them.
 * A click or bar move ends in Update, which clamps the chart's range to the data, describes the
 * wanted picture as a BandGridKey and refills the grid only when that key has changed; Picture
 * then hands the grid and colours to the painter. The chosen quantity follows from boxes on both
 * the chart and the map, so the handlers uncheck rivals and retitle the levels editor. Levels,
 * colours and scene belong to the session, and a map needs its chart to exist first.
 */
#include "fmo/analysis/PairMap.h"

#include <algorithm>
#include <cmath>

#include "common/IniFile.h"
#include "common/Text.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "fmo/analysis/LevelsEditor.h"
#include "fmo/analysis/PartialMap.h"
#include "fmo/analysis/PiedaChart.h"
#include "session/Session.h"

namespace vx {

// ---- level bands ------------------------------------------------------------------

MapBand PredefinedBand(double v, const LevelSet& L) {
    // The levels must fall from L[0] to L[9], with the first five positive and the last five
    // negative. A band includes its lower bound and excludes its upper one, except that the top
    // level includes both. With levels 10, 8, 6, 4, 2, -2 and so on, 10 and 8 are kLevelP5, 7.9 is
    // kLevelP4, 10.5 is kOverP5, -2 is kLevelM1 and -2.5 is kLevelM2.
    if (v > L[0]) return kOverP5;
    if (L[1] <= v && v <= L[0]) return kLevelP5;
    if (L[2] <= v && v < L[1]) return kLevelP4;
    if (L[3] <= v && v < L[2]) return kLevelP3;
    if (L[4] <= v && v < L[3]) return kLevelP2;
    if (0 < v && v < L[4]) return kLevelP1;
    if (v == 0) return kLevel0;
    if (L[5] <= v && v < 0) return kLevelM1;
    if (L[6] <= v && v < L[5]) return kLevelM2;
    if (L[7] <= v && v < L[6]) return kLevelM3;
    if (L[8] <= v && v < L[7]) return kLevelM4;
    if (L[9] <= v && v < L[8]) return kLevelM5;
    if (v < L[9]) return kUnderM5;
    // A NaN fails all the comparisons above and ends here.
    return kBandWhite;
}

MapBand RelativeBand(double n) {
    if (n >= 0.8) return kLevelP5;
    if (0.6 <= n && n < 0.8) return kLevelP4;
    if (0.4 <= n && n < 0.6) return kLevelP3;
    if (0.2 <= n && n < 0.4) return kLevelP2;
    if (0 < n && n < 0.2) return kLevelP1;
    if (n == 0) return kLevel0;
    if (-0.2 <= n && n < 0) return kLevelM1;
    if (-0.4 <= n && n < -0.2) return kLevelM2;
    if (-0.6 <= n && n < -0.4) return kLevelM3;
    if (-0.8 <= n && n < -0.6) return kLevelM4;
    if (-1.0 <= n && n < -0.8) return kLevelM5;
    return kBandWhite;
}

MapBand DistanceBand(double r, const LevelSet& R) {
    // Distances have no sign, so the ten boundaries spread over all eleven bands from kLevelP5 to
    // kLevelM5, and the colour of exact zero serves as an ordinary middle step. Adding k relies on
    // consecutive MapBand values. With levels 10 down to 1, a distance of 5.5 is found at k = 5,
    // that is kLevelP5 + 5. Zero, negative and NaN distances are silver as long as the levels are
    // positive.
    if (r >= R[0]) return kLevelP5;
    for (int k = 1; k < 10; ++k)
        if (R[size_t(k)] <= r && r < R[size_t(k - 1)]) return MapBand(kLevelP5 + k);
    if (0 < r && r < R[9]) return kLevelM5;
    return kBandSilver;
}

const LevelSet& RelativeDistanceLevels() {
    static const LevelSet l{2.0, 1.8, 1.6, 1.4, 1.2, 1.0, 0.8, 0.6, 0.4, 0.2};
    return l;
}

// The position in this table is the MapBand value, and kBandPanel is indexed the same way. A band
// that is added or moved has to change in all three places.
const char* BandColorKey(int band) {
    static const char* const keys[13] = {"LP6", "LP5", "LP4", "LP3", "LP2", "LP1", "L0",
                                         "LM1", "LM2", "LM3", "LM4", "LM5", "LM6"};
    return band >= 0 && band < 13 ? keys[band] : "";
}

std::array<int, kBandCount> BandColors(const ChartColorState& c) {
    std::array<int, kBandCount> out{};
    // The first thirteen colours are the adjustable ones; silver and white have no colour key and
    // are fixed.
    for (int b = 0; b < 13; ++b) out[size_t(b)] = c.Get(BandColorKey(b));
    out[kBandSilver] = kSilverColor;
    out[kBandWhite] = 0xFFFFFF;
    return out;
}

// ---- the quantity shown -----------------------------------------------------------

MapQuantity ChooseQuantity(const QuantityBoxes& b) {
    // Several boxes can be checked at once, so the order of the tests decides. Qij wins over
    // everything, the map's own four boxes win over the chart's, and Stacked hides the single
    // terms: Stacked with Tot gives Stacked, Stacked with R gives R. A checked Basis box without
    // either kind of data gives None.
    const bool own = b.R || b.EEE || b.dDV || b.DeltaQ;
    if (b.Qij) return MapQuantity::Qij;
    if (!own) {
        if (b.Stacked) return MapQuantity::Stacked;
        if (b.Tot) return MapQuantity::Tot;
        if (b.Ees) return MapQuantity::Ees;
        if (b.Eex) return MapQuantity::Eex;
        if (b.Ectmix) return MapQuantity::Ectmix;
        if (b.Edisp) return MapQuantity::Edisp;
        if (b.Gsol) return MapQuantity::Gsol;
        if (b.Basis) return b.HasEbs ? MapQuantity::Ebs : b.HasErc ? MapQuantity::Erc : MapQuantity::None;
        return MapQuantity::None;
    }
    if (b.R) return MapQuantity::R;
    if (b.EEE) return MapQuantity::EEE;
    if (b.dDV) return MapQuantity::dDV;
    return MapQuantity::DeltaQ;
}

QuantityBoxes BoxesOf(const PiedaChartForm& chart, const PiedaMapLink& map, const FmoAnalysisData& d) {
    QuantityBoxes b;
    // The numbers are the chart's own check box indices, and TitleFromChart tests the same ones,
    // so renumbering the chart means changing both.
    auto on = [&](int n) { return chart.CheckBox[size_t(n)].Checked; };
    b.Tot = on(1);
    b.Ees = on(2);
    b.Eex = on(3);
    b.Ectmix = on(4);
    b.Edisp = on(5);
    b.Qij = on(9);
    b.Stacked = on(11);
    b.Gsol = on(15);
    b.Basis = on(17);
    b.R = map.CheckBox2;
    b.EEE = map.CheckBox3;
    b.dDV = map.CheckBox4;
    b.DeltaQ = map.CheckBox5;
    b.HasEbs = d.PIEDAHasEbs;
    b.HasErc = d.PIEDAHasErc;
    return b;
}

// The first entry names the level set. The first flag asks for a distance above 0: R goes without
// it because the distance is itself the value, and DeltaQ because its cells lie on the diagonal,
// where the distance is 0. None and Stacked get the defaults, so callers must rule them out before
// using Levels as an index.
QuantityTraits TraitsOf(MapQuantity q) {
    switch (q) {
        case MapQuantity::Qij: return {kQSet, true, true, true};
        case MapQuantity::Tot: return {kTotSet, true, true, true};
        case MapQuantity::Ees: return {kEesSet, true, true, true};
        case MapQuantity::Eex: return {kEexSet, true, true, true};
        case MapQuantity::Ectmix: return {kEctmixSet, true, true, true};
        case MapQuantity::Edisp: return {kEdispSet, true, true, true};
        case MapQuantity::Gsol: return {kGsolSet, true, true, true};
        case MapQuantity::Ebs: return {kEbsSet, true, true, true};
        case MapQuantity::Erc: return {kErcSet, true, true, true};
        case MapQuantity::R: return {kRSet, false, false, false};
        case MapQuantity::EEE: return {kEEESet, true, false, true};
        case MapQuantity::dDV: return {kdDVSet, true, false, false};
        case MapQuantity::DeltaQ: return {kDeltaQSet, false, false, false};
        default: return {};
    }
}

// EEE and dDV maxima are in the unit the matrices are stored in, matching the unscaled values
// CellBand divides by them. R, Stacked and None give 0, which is harmless because none of them
// reaches that division.
double MaximumOf(MapQuantity q, const PiedaChartForm& c) {
    switch (q) {
        case MapQuantity::Qij: return c.MaxQij;
        case MapQuantity::Tot: return c.MaxTot;
        case MapQuantity::Ees: return c.MaxEes;
        case MapQuantity::Eex: return c.MaxEex;
        case MapQuantity::Ectmix: return c.MaxEctmix;
        case MapQuantity::Edisp: return c.MaxEdisp;
        case MapQuantity::Gsol: return c.MaxGsol;
        case MapQuantity::Ebs: return c.MaxEbs;
        case MapQuantity::Erc: return c.MaxErc;
        case MapQuantity::EEE: return c.MaxEEE;
        case MapQuantity::dDV: return c.MaxdDV;
        case MapQuantity::DeltaQ: return c.MaxDeltaQ;
        default: return 0;
    }
}

namespace {

// A null result means that this kind of analysis has no source for the quantity, and callers then
// show silver or no text. For segments EEE and dDV come from the fragment pair arrays, so they are
// offered only while PAPairArraysFit holds.
const PairMatrix<double>* MatrixOf(MapQuantity q, const FmoAnalysisData& d, AnalysisKind kind) {
    if (kind == AnalysisKind::PartitionAnalysis) {
        switch (q) {
            case MapQuantity::Tot: return &d.PAMatrix[6];
            case MapQuantity::Ees: return &d.PAMatrix[2];
            case MapQuantity::Eex: return &d.PAMatrix[3];
            case MapQuantity::Ectmix: return &d.PAMatrix[4];
            case MapQuantity::Edisp: return &d.PAMatrix[5];
            case MapQuantity::R: return &d.PAMatrix[0];
            case MapQuantity::EEE: return d.PAPairArraysFit ? &d.PairEEE : nullptr;
            case MapQuantity::dDV: return d.PAPairArraysFit ? &d.PairdDV : nullptr;
            default: return nullptr;
        }
    }
    switch (q) {
        case MapQuantity::Qij: return &d.PairQ;
        case MapQuantity::Tot: return &d.PairTot;
        case MapQuantity::Ees: return &d.PairEes;
        case MapQuantity::Eex: return &d.PairEex;
        case MapQuantity::Ectmix: return &d.PairEctmix;
        case MapQuantity::Edisp: return &d.PairEdisp;
        case MapQuantity::Gsol: return &d.PairGsol;
        case MapQuantity::Ebs: return &d.PairEbs;
        case MapQuantity::Erc: return &d.PairErc;
        case MapQuantity::R: return &d.PairR;
        case MapQuantity::EEE: return &d.PairEEE;
        case MapQuantity::dDV: return &d.PairdDV;
        default: return nullptr;
    }
}

bool Inside(const FmoAnalysisData& d, int i, AnalysisKind kind) { return i >= 0 && i < d.Units(kind); }

}  // namespace

// Reads one value by indices from 0. The result v is written only when true is returned, so
// callers must test the result before using it.
bool PairValue(MapQuantity q, const FmoAnalysisData& d, int i, int j, bool scaled, double& v, AnalysisKind kind) {
    if (!Inside(d, i, kind) || !Inside(d, j, kind)) return false;
    // DeltaQ belongs to one fragment rather than a pair, so it exists only where row and column
    // are the same.
    if (q == MapQuantity::DeltaQ) {
        if (i != j || size_t(i) >= d.FragDeltaQ.size() || !d.PairArraysCover(kind)) return false;
        v = d.FragDeltaQ[size_t(i)];
        return true;
    }
    const PairMatrix<double>* m = MatrixOf(q, d, kind);
    // A matrix can be smaller than the unit count, or empty when the output lacked that term; the
    // larger index decides whether both fit.
    if (!m || m->Rows() <= size_t(std::max(i, j))) return false;
    v = (*m)(size_t(i), size_t(j));
    if (q == MapQuantity::Qij) v = -v;
    // Only these two quantities are converted, and only on request. Relative colouring asks for
    // the stored unit, since the maximum it divides by is in that unit too.
    if ((q == MapQuantity::EEE || q == MapQuantity::dDV) && scaled && d.PairEnergiesInHartree)
        v *= FmoAnalysisData::kHartreeToKcal;
    return true;
}

// ---- the band grid ----------------------------------------------------------------

MapBand CellBand(const BandGridKey& k, const FmoAnalysisData& d, int i, int j) {
    // The slow but general path: it decides one cell by itself and accepts any ranges, including
    // different ones for columns and rows. FillSymmetric must give the same bands, so a rule
    // changed here has to change there as well.
    const MapQuantity q = k.Quantity;
    const PairMatrix<double>& distance = d.Distance(k.Kind);
    auto paired = [&] {
        return Inside(d, i, k.Kind) && Inside(d, j, k.Kind) && distance.Rows() > size_t(std::max(i, j)) &&
               distance(size_t(i), size_t(j)) > 0;
    };
    // Segments with no quantity chosen, by relative levels: every pair has
    // a value outside the bands.
    if (q == MapQuantity::None)
        return k.Kind == AnalysisKind::PartitionAnalysis && !k.Predefined && paired() ? kBandWhite : kBandSilver;
    if (q == MapQuantity::Stacked) return kBandWhite;
    if (q == MapQuantity::R) {
        // R is classified before the distance test, and its relative mode uses fixed boundaries in
        // place of a maximum.
        double r = 0;
        if (!PairValue(q, d, i, j, false, r, k.Kind)) return kBandSilver;
        return DistanceBand(r, k.Predefined ? k.Levels : RelativeDistanceLevels());
    }
    if (q == MapQuantity::DeltaQ && i != j) return kBandSilver;
    const QuantityTraits t = TraitsOf(q);
    if (t.NeedsDistance && !paired()) return kBandSilver;
    double v = 0;
    if (!PairValue(q, d, i, j, k.Predefined, v, k.Kind)) return kBandSilver;
    // From here on x is in kcal/mol or au with predefined levels, and a fraction of the maximum
    // otherwise. The threshold below works on the same x, so its meaning follows the mode.
    const double x = k.Predefined ? v : v / k.Maximum;
    MapBand b = k.Predefined ? PredefinedBand(x, k.Levels) : RelativeBand(x);
    // Both comparisons are strict. With limits -2 and 2, a value of 1.5 turns silver while 2 keeps
    // its band, and with both limits at 0 nothing is hidden.
    if (t.Threshold && k.Threshold && k.TH_M < x && x < k.TH_P) b = kBandSilver;
    return b;
}

namespace {

// The cells of a symmetric quantity over one square range, row by row along
// the stored triangle: the same bands CellBand gives, each pair classified
// once and mirrored.
bool FillSymmetric(const BandGridKey& k, const FmoAnalysisData& d, BandGrid& g) {
    const MapQuantity q = k.Quantity;
    const PairMatrix<double>* m = MatrixOf(q, d, k.Kind);
    const PairMatrix<double>& R = d.Distance(k.Kind);
    const int from = k.FromX, n = g.Cols, units = d.Units(k.Kind);
    // The shortcut needs equal row and column ranges inside the data and matrices covering all
    // units. Qij is kept out because its sign depends on direction, and DeltaQ drops out because
    // it has no matrix. On false the cells are still untouched and the caller classifies them one
    // by one.
    if (!m || q == MapQuantity::Qij || k.FromX != k.FromY || k.ToX != k.ToY || from < 0 || k.ToX >= units ||
        m->Rows() < size_t(units) || R.Rows() < size_t(units))
        return false;
    const QuantityTraits t = TraitsOf(q);
    const bool distance = q == MapQuantity::R;
    const LevelSet& rl = k.Predefined ? k.Levels : RelativeDistanceLevels();
    // The unit factor is settled once for the whole grid, under the same conditions PairValue
    // tests for a single cell.
    const double scale =
        (q == MapQuantity::EEE || q == MapQuantity::dDV) && k.Predefined && d.PairEnergiesInHartree
            ? FmoAnalysisData::kHartreeToKcal
            : 1.0;
    const bool threshold = t.Threshold && k.Threshold;
    uint8_t* cells = g.Cells.data();
    for (int r = 1; r < n; ++r) {
        const size_t i = size_t(from + r);
        uint8_t* row = cells + size_t(r) * size_t(n);
        for (int c = 0; c < r; ++c) {
            const size_t j = size_t(from + c);
            MapBand b;
            if (distance) {
                // The distance of a pair is the value itself here, so it is classified without the
                // test for a distance above 0 that the other quantities go through.
                b = DistanceBand((*m)(i, j), rl);
            } else if (!(R(i, j) > 0)) {
                b = kBandSilver;
            } else {
                const double v = (*m)(i, j) * scale;
                const double x = k.Predefined ? v : v / k.Maximum;
                b = k.Predefined ? PredefinedBand(x, k.Levels) : RelativeBand(x);
                if (threshold && k.TH_M < x && x < k.TH_P) b = kBandSilver;
            }
            row[c] = b;
        }
    }
    // The diagonal: distance 0.
    const uint8_t diagonal = distance ? DistanceBand(0, rl) : kBandSilver;
    for (int r = 0; r < n; ++r) cells[size_t(r) * size_t(n) + size_t(r)] = diagonal;
    // The upper triangle mirrors the lower, in blocks to stay in cache.
    constexpr int kBlock = 64;
    for (int r0 = 0; r0 < n; r0 += kBlock)
        for (int c0 = r0; c0 < n; c0 += kBlock)
            for (int r = r0; r < std::min(r0 + kBlock, n); ++r)
                for (int c = std::max(c0, r + 1); c < std::min(c0 + kBlock, n); ++c)
                    cells[size_t(r) * size_t(n) + size_t(c)] = cells[size_t(c) * size_t(n) + size_t(r)];
    return true;
}

}  // namespace

// Returns true when the cells were filled anew. Whatever influences a band has to be part of the
// key, or the map would keep showing old cells. Colours are left out on purpose of the grid: cells
// hold band numbers, and Picture looks the colours up afresh.
bool UpdateBandGrid(const BandGridKey& k, const FmoAnalysisData& d, BandGrid& g) {
    if (g.Valid && g.Key == k) return false;
    g.Key = k;
    g.Valid = true;
    // A range that ends before it starts, such as 0 to -1 for empty data, gives no columns instead
    // of a negative size.
    g.Cols = std::max(k.ToX - k.FromX + 1, 0);
    g.Rows = std::max(k.ToY - k.FromY + 1, 0);
    g.Cells.assign(size_t(g.Cols) * size_t(g.Rows), kBandSilver);
    // The cells are already silver at this point, which is the state both ways of filling start
    // from.
    if (FillSymmetric(k, d, g)) return true;
    for (int r = 0; r < g.Rows; ++r) {
        uint8_t* row = g.Cells.data() + size_t(r) * size_t(g.Cols);
        for (int c = 0; c < g.Cols; ++c) row[c] = CellBand(k, d, k.FromX + c, k.FromY + r);
    }
    return true;
}

// ---- the map form -----------------------------------------------------------------

PairMapForm::PairMapForm(Session& s, AnalysisKind kind) : ses_(s) {
    Kind = kind;
    if (Segments()) Caption = "2D Map of FMO Partition Analysis";
    ScrollBar[1] = {2, 50, 5, true, "5"};
    ScrollBar[2] = {0, 2000, 0, false, "0"};
    ScrollBar[3] = {0, 2000, 0, false, "0"};
    for (int b = 4; b <= 6; ++b) ScrollBar[size_t(b)] = {0, 255, 0, true, "0"};
    ScrollBar[7] = {0, 100, 10, true, "0.1"};
    Edit[1] = "5";
    Edit[7] = Edit[8] = "0.00";
    Edit[12] = "0.1";
    Panel[12].Color = kSilverColor;
    Panel[12].Hint = "Fragment pair, where interfragment distance is 0.";
    Label[23] = "Exact  0";
    // This call also sets the hints of panels 13 and 14, which the loop below does not reach.
    DistanceHints(false);
    // The design carries the relative-levels hints.
    const char* relative[13] = {"", "Level +5 :  0.8 <= Normalized Value <= 1.0",
                                "Level +4 :  0.6 <= Normalized Value < 0.8", "Level +3 :  0.4 <= Normalized Value < 0.6",
                                "Level +2 :  0.2 <= Normalized Value < 0.4", "Level +1 :  0.0 < Normalized Value < 0.2",
                                "Level -1 :  -0.2 <= Normalized Value < 0.0",
                                "Level -2 :  -0.4 <= Normalized Value < -0.2",
                                "Level -3 :  -0.6 <= Normalized Value < -0.4",
                                "Level -4 :  -0.8 <= Normalized Value < -0.6",
                                "Level -5 :  -1.0 <= Normalized Value < -0.8", "Level 0 :   Exact 0.0", ""};
    for (int p = 1; p <= 11; ++p) Panel[size_t(p)].Hint = relative[p];
}

// The result is dereferenced without a test, so the chart must outlive its map; CreatePairMapForms
// makes no map while the chart is absent.
PiedaChartForm& PairMapForm::Chart() const { return Segments() ? *ses_.Fmo.Form159 : *ses_.Fmo.Form110; }
PiedaMapLink& PairMapForm::Link() const { return Chart().Map; }
// Unlike the chart, the extract window may be missing, for example while the map is being created,
// so callers test the pointer.
PartialMapForm* PairMapForm::Extract() const { return Segments() ? ses_.Fmo.Form162.get() : ses_.Fmo.Form127.get(); }

namespace {

// Panel of each band, top to bottom.
constexpr int kBandPanel[13] = {13, 1, 2, 3, 4, 5, 11, 6, 7, 8, 9, 10, 14};

}  // namespace

void PairMapForm::FormCreate() {
    Session& s = ses_;
    const IniFile& chartIni = s.Ini("FMOColumnChart.ini");
    rf_R = chartIni.ReadInteger("RefFragColor", "rf_R", 154);
    rf_G = chartIni.ReadInteger("RefFragColor", "rf_G", 154);
    rf_B = chartIni.ReadInteger("RefFragColor", "rf_B", 154);
    // Both maps share one levels record, so creating either of them rereads all thirteen sets for
    // the other as well, and edits not yet saved are replaced by the file's values.
    ReadMapLevels(s.Ini("FMO2DMap.ini"), Segments() ? LevelsEditorId::PartitionAnalysis : LevelsEditorId::Pieda,
                  s.Fmo.Levels);
    PiedaMapLink& l = Link();
    l.ps = 4;
    l.cur_x = l.cur_y = 0;
    l.FromF = Chart().FromF;
    l.ToF = Chart().ToF;
    // CW is the side of the drawn square in pixels: fragments 0 to 9 at 4 pixels per cell give 40.
    l.CW = (l.ToF - l.FromF + 1) * l.ps;
    if (l.Edit2.empty()) l.Edit2 = "1";
    if (l.Edit3.empty()) l.Edit3 = "1";
    if (l.Label1.empty() && Chart().CheckBox[1].Checked)
        l.Label1 = Segments() ? "E = EES + EDI + Esolv" : "Total Pair Interaction";
    PairArrayBoxesEnabled = s.FmoData.PairArraysCover(Kind);
    for (int b = 0; b < 13; ++b) Panel[size_t(kBandPanel[b])].Color = s.Fmo.Colors.Get(BandColorKey(b));
    // The level swatches of both maps show the shared level colours.
    s.Fmo.Colors.Swatches["Form118"] = [&s](int panel, int color) {
        for (PairMapForm* m : {s.Fmo.Form118.get(), s.Fmo.Form160.get()})
            if (m && panel >= 0 && panel < 16) m->Panel[size_t(panel)].Color = color;
    };
    // SetPosition runs the change handler only when the bar really moves. A stored component equal
    // to the initial position would leave its box and swatch unset, hence the explicit refresh
    // after these three calls.
    SetPosition(4, rf_R);
    SetPosition(5, rf_G);
    SetPosition(6, rf_B);
    for (int b = 4; b <= 6; ++b) Edit[size_t(b + 5)] = IntToStr(ScrollBar[size_t(b)].Position);
    Panel[15].Color = ComposeColor(ScrollBar[4].Position, ScrollBar[5].Position, ScrollBar[6].Position);
    // The empty grid is not valid, so the next Update fills it whatever its key is.
    Grid = BandGrid{};
}

// Gives the fragment number from 1, and 0 when the Row box holds no number or one outside the
// data. Callers use 0 as "no reference fragment" and subtract 1 for indexing.
int PairMapForm::RowFragment() const {
    int m = 0;
    if (!TryStrToInt(Link().Edit3, m) || m < 1 || m > ses_.FmoData.Units(Kind)) return 0;
    return m;
}

MapQuantity PairMapForm::Quantity() const { return ChooseQuantity(BoxesOf(Chart(), Link(), ses_.FmoData)); }

// The one place that brings range, cursor, grid, model colours and labels in line with the boxes
// and bars. The range is clamped first because everything after it reads the range from the link.
void PairMapForm::Update() {
    Session& s = ses_;
    const FmoAnalysisData& d = s.FmoData;
    PiedaMapLink& l = Link();
    const int n = d.Units(Kind);
    // The chart's range, held inside the data.
    l.FromF = std::clamp(Chart().FromF, 0, std::max(n - 1, 0));
    l.ToF = std::clamp(Chart().ToF, l.FromF, std::max(n - 1, 0));
    // With no data the clamps alone would leave the range 0 to 0, which is one cell; an end of -1
    // makes it empty and CW 0.
    if (n == 0) l.ToF = -1;
    l.CW = (l.ToF - l.FromF + 1) * l.ps;
    // The cursor counts cells from the start of the range, so a shorter range pulls it back to the
    // last cell.
    l.cur_x = std::clamp(l.cur_x, 0, std::max(l.ToF - l.FromF, 0));
    l.cur_y = std::clamp(l.cur_y, 0, std::max(l.ToF - l.FromF, 0));

    const BandGridKey k = KeyFor(l.FromF, l.ToF, l.FromF, l.ToF);
    // The result is not needed here: an equal key simply keeps the cells, while colours and labels
    // are renewed in either case.
    UpdateBandGrid(k, d, Grid);
    FragmentColors();
    DrawLabelCap();
}

// Threshold, level and maximum fields that do not apply keep their defaults. Moving a threshold
// bar while CheckBox6 is off therefore leaves the key equal and the grid in place.
BandGridKey PairMapForm::KeyFor(int fromX, int toX, int fromY, int toY) const {
    const FmoAnalysisData& d = ses_.FmoData;
    const MapQuantity q = Quantity();
    const QuantityTraits t = TraitsOf(q);
    BandGridKey k;
    k.Kind = Kind;
    // Values are not compared one by one; the revision number stands for the contents of the data,
    // so code that changes the matrices must raise it.
    k.Revision = d.Revision;
    k.N = d.Units(Kind);
    k.Quantity = q;
    k.Predefined = CheckBox7;
    if (t.Levels >= 0 && (CheckBox7 || q == MapQuantity::R)) k.Levels = ses_.Fmo.Levels.Set[size_t(t.Levels)];
    if (!CheckBox7) k.Maximum = MaximumOf(q, Chart());
    k.Threshold = t.Threshold && CheckBox6;
    if (k.Threshold) {
        k.TH_P = TH_P;
        k.TH_M = TH_M;
    }
    k.FromX = fromX;
    k.ToX = toX;
    k.FromY = fromY;
    k.ToY = toY;
    return k;
}

// Computes the colour and selection of the fragments in the 3D model from the map row of the
// reference fragment. New lists are built first and compared with the scene's, so that an Update
// without effect costs no repaint.
void PairMapForm::FragmentColors() {
    Session& s = ses_;
    const FmoAnalysisData& d = s.FmoData;
    const int n = std::max(d.Units(Kind), 0);
    const PairMatrix<double>& R = d.Distance(Kind);
    SceneState& sc = s.Scene;
    if (!CheckBox7) return;  // the relative mode leaves them as they are
    std::vector<RGBA> color(size_t(n), RGBA{0.3f, 0.3f, 0.3f, 1});
    std::vector<bool> selected(size_t(n), true);
    // Only red, green and blue are decided here; the opacity already set for a fragment is carried
    // over.
    for (size_t f = 0; f < size_t(n) && f < sc.FragColor.size(); ++f) color[f][3] = sc.FragColor[f][3];
    // A colour component is kept to two decimals: position 154 gives 154 / 255 = 0.6039, stored as
    // 0.6.
    auto two = [](int position) { return float(Round(position / 255.0 * 100) / 100.0); };
    const int m = RowFragment();
    if (m > 0) {
        RGBA& c = color[size_t(m - 1)];
        c[0] = two(ScrollBar[4].Position);
        c[1] = two(ScrollBar[5].Position);
        c[2] = two(ScrollBar[6].Position);
    }
    const MapQuantity q = Quantity();
    // Without this block the fragments stay grey apart from the reference one. The Model trait
    // excludes quantities that are not shown on the model, among them None and Stacked, whose set
    // number could not be used as an index.
    if (CheckBox9 && m > 0 && TraitsOf(q).Model) {
        const LevelSet& L = ses_.Fmo.Levels.Set[size_t(TraitsOf(q).Levels)];
        const auto colors = BandColors(s.Fmo.Colors);
        const PiedaMapLink& l = Link();
        for (int k = l.FromF; k <= l.ToF; ++k) {
            // The reference fragment meets itself at distance 0 and is skipped, so it keeps the
            // colour of the three bars.
            if (k < 0 || k >= n || R.Rows() <= size_t(std::max(k, m - 1)) || !(R(size_t(k), size_t(m - 1)) > 0))
                continue;
            double v = 0;
            if (!PairValue(q, d, k, m - 1, true, v, Kind)) continue;
            const MapBand b = PredefinedBand(v, L);
            // White stands for a value outside the bands, and such a fragment stays grey.
            if (b != kBandWhite) {
                const int c = colors[b];
                color[size_t(k)][0] = float(RedOf(c) / 255.0);
                color[size_t(k)][1] = float(GreenOf(c) / 255.0);
                color[size_t(k)][2] = float(BlueOf(c) / 255.0);
            }
            if (TH_M < v && v < TH_P) selected[size_t(k)] = false;
        }
    }
    const bool changed = color != sc.FragColor || selected != sc.FragSelected;
    sc.FragColor = std::move(color);
    sc.FragSelected = std::move(selected);
    // The lists are stored in any case, but chart and model are repainted only while the model is
    // coloured by the map.
    if (changed && CheckBox9) {
        Chart().RepaintChart();
        s.FormPaint();
    }
}

void PairMapForm::DrawLabelCap() {
    const MapQuantity q = Quantity();
    for (int k = 17; k <= 30; ++k) Label[size_t(k)].clear();
    Label23Visible = true;
    Label29Visible = Label30Visible = false;
    // These are the boundaries from top to bottom; number 23 is missing because it marks the exact
    // zero between the positive and negative halves.
    const int boundary[10] = {18, 19, 20, 21, 22, 24, 25, 26, 27, 28};
    if (q == MapQuantity::None) {
        Label23Visible = false;
        return;
    }
    if (q == MapQuantity::Stacked) {
        Label23Visible = false;
        return;
    }
    if (q == MapQuantity::R) {
        Label[17] = "Angstrom";
        Label23Visible = false;
        Label29Visible = Label30Visible = true;
        // Distances need a label at the middle too, so 29 and 30 replace 23 around the band that
        // otherwise means zero.
        const int labels[10] = {19, 20, 21, 22, 29, 30, 24, 25, 26, 27};
        const char* fixed[10] = {" 2.0", " 1.8", " 1.6", " 1.4", " 1.2", " 1.0", " 0.8", " 0.6", " 0.4", " 0.2"};
        for (int k = 0; k < 10; ++k)
            Label[size_t(labels[k])] = CheckBox7 ? " " + FloatToStr(ses_.Fmo.Levels.Set[kRSet][size_t(k)]) : fixed[k];
        Label[28] = " 0.0";
        return;
    }
    Label[23] = "  Exact  0";
    const bool charge = q == MapQuantity::Qij || q == MapQuantity::DeltaQ;
    const bool wide = q == MapQuantity::EEE || q == MapQuantity::dDV;
    Label[17] = charge ? "au" : "kcal/mol";
    const int width = wide ? 14 : 10, prec = charge ? 4 : 3;
    double maximum = MaximumOf(q, Chart());
    // The chart's maximum is in the stored unit, while the caption says kcal/mol, so it is
    // converted before the fractions are taken.
    if (wide && ses_.FmoData.PairEnergiesInHartree) maximum *= FmoAnalysisData::kHartreeToKcal;
    const double factor[10] = {1, 0.8, 0.6, 0.4, 0.2, -0.2, -0.4, -0.6, -0.8, -1};
    const LevelSet& L = ses_.Fmo.Levels.Set[size_t(TraitsOf(q).Levels)];
    // With relative levels and a maximum of 50 the labels read 50, 40, 30, 20, 10, -10 and so on
    // to -50.
    for (int k = 0; k < 10; ++k)
        Label[size_t(boundary[k])] = FormatFixed(CheckBox7 ? L[size_t(k)] : maximum * factor[k], width, prec);
}

MapPicture PairMapForm::Picture() const {
    MapPicture p;
    const PiedaMapLink& l = Link();
    // The picture points to the form's own grid, so it must not be kept longer than the form, and
    // a later Update changes what it shows.
    p.Grid = &Grid;
    p.Colors = BandColors(ses_.Fmo.Colors);
    p.ps = l.ps;
    p.EdgeLines = Quantity() != MapQuantity::DeltaQ;
    p.Cursor = CheckBox1;
    p.cur_x = l.cur_x;
    p.cur_y = l.cur_y;
    // The box may be checked while there is no extract window, so both are needed before its range
    // is read.
    p.Extract = CheckBox8 && Extract();
    if (p.Extract) {
        const PartialMapForm& e = *Extract();
        // The frame is given in cells of this map: columns 12 to 20 on a map starting at 10 become
        // 2 to 10.
        p.a = e.FromF_x - l.FromF;
        p.b = e.ToF_x - l.FromF;
        p.c = e.FromF_y - l.FromF;
        p.d = e.ToF_y - l.FromF;
    }
    return p;
}

// ---- cascades ---------------------------------------------------------------------

void PairMapForm::SetCheck(int box, bool checked) {
    // Boxes 2 to 5 live in the link shared with the chart, the others in the form. An unchanged
    // box runs no handler, which is what ends the recursion when QuantityClick unchecks its rivals
    // through this method.
    bool* b = nullptr;
    PiedaMapLink& l = Link();
    switch (box) {
        case 1: b = &CheckBox1; break;
        case 2: b = &l.CheckBox2; break;
        case 3: b = &l.CheckBox3; break;
        case 4: b = &l.CheckBox4; break;
        case 5: b = &l.CheckBox5; break;
        case 6: b = &CheckBox6; break;
        case 7: b = &CheckBox7; break;
        case 8: b = &CheckBox8; break;
        case 9: b = &CheckBox9; break;
        default: return;
    }
    if (*b == checked) return;
    *b = checked;
    CheckBoxClick(box);
}

void PairMapForm::SetPosition(int bar, int position) {
    // Numbers outside 1 to 7 are ignored. The handler runs only if the bar reports a move, so
    // setting the same position again causes no repaint.
    if (bar < 1 || bar > 7) return;
    if (ScrollBar[size_t(bar)].SetPosition(position)) ScrollBarChange(bar);
}

// ---- handlers ---------------------------------------------------------------------

void PairMapForm::CheckBoxClick(int box) {
    Session& s = ses_;
    switch (box) {
        case 1: break;
        case 2:
        case 3:
        case 4:
        case 5: QuantityClick(box); break;
        case 6:
            ThresholdEnabled = CheckBox6;
            ScrollBar[2].Enabled = ScrollBar[3].Enabled = CheckBox6;
            break;
        case 7: ModeClick(); break;
        case 8:
            if (PartialMapForm* e = Extract()) {
                // The extract window follows the box; it is brought up through the session only
                // when the box is being checked.
                e->Visible = CheckBox8;
                if (CheckBox8) s.ShowForm(ExtractName());
            }
            break;
        case 9: ModelClick(); break;
        default: break;
    }
    // Handlers above may have changed further boxes, each with an Update of its own; this last one
    // sees the settled state.
    Update();
    if (Invalidate) Invalidate();
}

// Makes the checked quantity the only one on the map, then sets up its title, value box and levels
// editor. Unchecking hands the title back to the chart and does nothing else here.
void PairMapForm::QuantityClick(int box) {
    Session& s = ses_;
    const FmoAnalysisData& d = s.FmoData;
    PiedaMapLink& l = Link();
    PiedaChartForm& chart = Chart();
    const bool checked = box == 2 ? l.CheckBox2 : box == 3 ? l.CheckBox3 : box == 4 ? l.CheckBox4 : l.CheckBox5;
    if (!checked) {
        TitleFromChart(box);
        return;
    }
    // The pair arrays' quantities stay off where they do not cover the units.
    if (box >= 3 && !PairArrayBoxesEnabled) {
        (box == 3 ? l.CheckBox3 : box == 4 ? l.CheckBox4 : l.CheckBox5) = false;
        return;
    }
    // Qij takes precedence over the map's boxes in ChooseQuantity, so leaving it checked would
    // hide the new choice. Segments have no Qij matrix and need no such step.
    if (!Segments()) chart.SetCheck(9, false);
    // Unchecking a rival runs TitleFromChart, which may clear the title and grey the editor. That
    // is why the title, level names and editor state of the new quantity are set after this loop.
    for (int b = 2; b <= 5; ++b)
        if (b != box) SetCheck(b, false);
    // The pair of the Column and Row boxes (fragment numbers), when both are.
    int c = 0, r = 0;
    const bool pair = TryStrToInt(l.Edit2, c) && TryStrToInt(l.Edit3, r) && c >= 1 && r >= 1 &&
                      c <= d.Units(Kind) && r <= d.Units(Kind);
    // Gives the value of the pair typed in the Column and Row boxes, and an empty text when the
    // numbers are unusable or the pair has no value.
    auto value = [&](MapQuantity q) {
        double v = 0;
        return pair && PairValue(q, d, c - 1, r - 1, true, v, Kind) ? FloatToStr(v) : std::string();
    };
    LevelsEditorLink& editor = chart.Editor;
    editor.Enabled = true;
    static const char* const levelNames[10] = {"Level_5",  "Level_4",  "Level_3",  "Level_2",  "Level_1",
                                               "Level_M1", "Level_M2", "Level_M3", "Level_M4", "Level_M5"};
    for (int k = 0; k < 10; ++k) editor.LevelNames[size_t(k)] = levelNames[k];
    editor.SymmetrizeEnabled = true;
    switch (box) {
        case 2:
            Edit[4].clear();
            Edit[5].clear();
            Edit[6].clear();
            l.Label1 = editor.Label11 = "Interfragment Distance";
            editor.Levels = "R";
            // The distance levels count down from Level_10 to Level_1, in the order of the set R,
            // in place of the signed names.
            for (int k = 0; k < 10; ++k) editor.LevelNames[size_t(k)] = "Level_" + IntToStr(10 - k);
            // Distances have no negative half for the positive levels to be mirrored to.
            editor.SymmetrizeEnabled = false;
            DistanceHints(true);
            break;
        case 3:
            Edit[4].clear();
            Edit[6].clear();
            Edit[5] = value(MapQuantity::EEE);
            l.Label1 = editor.Label11 = "Eij-Ei-Ej";
            editor.Levels = "EEE";
            break;
        case 4:
            Edit[4].clear();
            Edit[5].clear();
            Edit[6] = value(MapQuantity::dDV);
            l.Label1 = editor.Label11 = "dDij*Vij";
            editor.Levels = "dDV";
            break;
        default:
            Edit[5].clear();
            Edit[6].clear();
            Edit4Enabled = true;
            // A charge difference exists for one fragment only, so the box is filled just when
            // column and row agree.
            Edit[4] = pair && c == r ? value(MapQuantity::DeltaQ) : std::string();
            Label3 = "No Value";
            l.Label1 = editor.Label11 = "Delta Q";
            editor.Levels = "DeltaQ";
            break;
    }
    if (LevelsEditorForm* form = EditorOf(s, chart)) {
        form->EnableAll();
        // The name doubles as the prefix of the level set, so "EEE" leads to kEEESet. The set is
        // loaded last, into an editor that is already enabled, and a chart without an editor skips
        // this.
        form->LoadLevels(LevelSetOf(editor.Levels));
    }
}

// Looks for the first checked term of the chart and gives the map its title once a map quantity is
// unchecked. If the chart shows nothing either, the title is cleared and the levels editor waits
// for a quantity.
void PairMapForm::TitleFromChart(int unchecked) {
    const FmoAnalysisData& d = ses_.FmoData;
    PiedaChartForm& chart = Chart();
    PiedaMapLink& l = Link();
    LevelsEditorLink& editor = chart.Editor;
    auto on = [&](int n) { return chart.CheckBox[size_t(n)].Checked; };
    std::string title;
    // With keep set, the term was found but has no name because neither kind of basis data exists;
    // the old title then stays while the editor is still enabled.
    bool found = true, keep = false;
    // After R is unchecked, chart box 17 is tested ahead of box 9 and gets the longer wording;
    // after the other map boxes the order is reversed.
    const bool basisFirst = unchecked == 2;
    const std::string basis = d.PIEDAHasEbs ? (basisFirst ? "Basis Set Correction (HF-3C)" : "Basis Set Correction")
                              : d.PIEDAHasErc ? (basisFirst ? "Remainder Correlation (DFT)" : "Remainder Correlation")
                                              : std::string();
    if (Segments()) {
        // Only the five terms of the segment chart give the title back.
        static const char* const titles[5] = {"E = EES + EDI + Esolv", "EES", "EDI", "E_es", "Enones"};
        found = false;
        for (int b = 1; b <= 5 && !found; ++b)
            if (on(b)) found = true, title = titles[b - 1];
    } else if (on(1)) title = "Total Pair Interaction";
    else if (on(2)) title = "Electrostatic Term";
    else if (on(3)) title = d.PIEDAHasE0 ? "Zero-order Term" : "Exchange Repulsion";
    else if (on(4)) title = d.PIEDAHasE0 ? "Coupling of CT and Electrostatics" : "CT + Higher Order Mixed Term";
    else if (on(5)) title = "Dispersion Contribution";
    else if (on(15)) title = "Solute-Solvent Energies";
    else if (basisFirst && on(17)) keep = basis.empty(), title = basis;
    else if (on(9)) title = "Charge Transfer Amount";
    else if (on(17)) keep = basis.empty(), title = basis;
    else found = false;
    LevelsEditorForm* form = EditorOf(ses_, chart);
    if (!found) {
        l.Label1.clear();
        editor.Label11.clear();
        // The state is kept in the link as well as in the window, so it also holds for a chart
        // that has no editor window.
        editor.Enabled = false;
        if (form) form->DisableAll(kLevelsWaitForQuantity);
    } else {
        if (!keep) l.Label1 = editor.Label11 = title;
        editor.Enabled = true;
        if (form) form->EnableAll();
    }
    if (unchecked == 5) {
        Label3 = "Interfragment Distance = 0";
        Edit4Enabled = false;
    }
    if (unchecked == 2) {
        // R had replaced the hints, the level names and the symmetrizing state, so leaving it
        // restores all three.
        DistanceHints(false);
        editor.SymmetrizeEnabled = true;
        if (form) form->SymmetrizeEnabled = true;
        static const char* const levelNames[10] = {"Level_5",  "Level_4",  "Level_3",  "Level_2",  "Level_1",
                                                   "Level_M1", "Level_M2", "Level_M3", "Level_M4", "Level_M5"};
        for (int k = 0; k < 10; ++k) editor.LevelNames[size_t(k)] = levelNames[k];
    }
}

void PairMapForm::DistanceHints(bool distance) {
    // Panels from top to bottom, so the texts below can follow the falling levels; 11 is the
    // middle swatch, used for exact zero or for the middle distance band.
    const int panels[11] = {1, 2, 3, 4, 5, 11, 6, 7, 8, 9, 10};
    if (distance) {
        const char* pre[11] = {"R > R_10",         "R_9 <= R < R_10", "R_8 <= R < R_9", "R_7 <= R < R_8",
                               "R_6 <= R < R_7",   "R_5 <= R < R_6",  "R_4 <= R < R_5", "R_3 <= R < R_4",
                               "R_2 <= R < R_3",   "R_1 <= R < R_2",  "0.0 < R < R_1"};
        const char* rel[11] = {"R >= 2.0",        "1.8 <= R < 2.0", "1.6 <= R < 1.8", "1.4 <= R < 1.6",
                               "1.2 <= R < 1.4",  "1.0 <= R < 1.2", "0.8 <= R < 1.0", "0.6 <= R < 0.8",
                               "0.4 <= R < 0.6",  "0.2 <= R < 0.4", "0.0 < R < 0.2"};
        for (int k = 0; k < 11; ++k) Panel[size_t(panels[k])].Hint = CheckBox7 ? pre[k] : rel[k];
        Panel[12].Hint = "R = 0.0";
        // DistanceBand puts anything at or above the highest level into the top band and has no
        // band beyond either end, so the two outer swatches have nothing to show.
        Panel[13].Visible = Panel[14].Visible = false;
        return;
    }
    if (CheckBox7) {
        const char* pre[11] = {"Level +5 :  Level_4 <= Value <= Level_5", "Level +4 :  Level_3 <= Value < Level_4",
                               "Level +3 :  Level_2 <= Value < Level_3", "Level +2 :  Level_1 <= Value < Level_2",
                               "Level +1 :  0.0 < Value < Level_1",      "Level 0 :   Exact 0.0",
                               "Level -1 :  Level_M1 <= Value < 0.0",    "Level -2 :  Level_M2 <= Value < Level_M1",
                               "Level -3 :  Level_M3 <= Value < Level_M2", "Level -4 :  Level_M4 <= Value < Level_M3",
                               "Level -5 : Level_M5 <= Value < Level_M4"};
        for (int k = 0; k < 11; ++k) Panel[size_t(panels[k])].Hint = pre[k];
        Panel[13].Hint = "Over Level +5 :  Value > Level_5";
        Panel[14].Hint = "Over Level -5 : Value < Level_M5";
        Panel[13].Visible = Panel[14].Visible = true;
    } else {
        const char* rel[11] = {"Level +5 :  0.8 <= Normalized Value <= 1.0", "Level +4 :  0.6 <= Normalized Value < 0.8",
                               "Level +3 :  0.4 <= Normalized Value < 0.6", "Level +2 :  0.2 <= Normalized Value < 0.4",
                               "Level +1 :  0.0 < Normalized Value < 0.2",  "Level 0 :   Exact 0.0",
                               "Level -1 :  -0.2 <= Normalized Value < 0.0",
                               "Level -2 :  -0.4 <= Normalized Value < -0.2",
                               "Level -3 :  -0.6 <= Normalized Value < -0.4",
                               "Level -4 :  -0.8 <= Normalized Value < -0.6",
                               "Level -5 :  -1.0 <= Normalized Value < -0.8"};
        for (int k = 0; k < 11; ++k) Panel[size_t(panels[k])].Hint = rel[k];
    }
    Panel[12].Hint = "Fragment pair, where interfragment distance is 0.";
}

void PairMapForm::ModeClick() {
    // The extract window shows the same quantity by the same mode, so it is asked to repaint as
    // well.
    if (PartialMapForm* e = Extract(); e && e->Invalidate) e->Invalidate();
    if (CheckBox7) {
        Label10 = "colored by predefined levels";
        Button1Enabled = true;
        Panel[13].Visible = Panel[14].Visible = true;
        CheckBox9Enabled = true;
    } else {
        Label10 = "colored by relative levels to max value";
        Button1Enabled = false;
        Chart().Editor.Visible = false;
        Panel[13].Visible = Panel[14].Visible = false;
        // The model is coloured by predefined levels only. Unchecking through SetCheck runs
        // ModelClick, which also takes the fragments off the scene; greying the box alone would
        // leave them displayed.
        SetCheck(9, false);
        CheckBox9Enabled = false;
    }
}

// Switches the fragment display of the 3D model on or off. Switching on first rebuilds the table
// from atom to fragment that the scene uses.
void PairMapForm::ModelClick() {
    Session& s = ses_;
    if (!CheckBox9) {
        s.Scene.ShowMapFragments = false;
        s.FormPaint();
        return;
    }
    const int atoms = std::max(s.Mol.MaxAtmNum, 0);
    if (s.Fmo.NumFrag > 0 && !s.Fmo.FMO_Frag.empty()) {
        std::vector<int>& of = s.Scene.AtomFragment;
        // Entries are fragment numbers from 1, with 0 for an atom that belongs to none.
        of.assign(size_t(atoms), 0);
        const int frags = std::min(s.Fmo.NumFrag, int(s.Fmo.FMO_Frag.size()));
        for (int f = 0; f < frags; ++f)
            for (const auto& member : s.Fmo.FMO_Frag[size_t(f)]) {
                int a = 0;
                // Members are atom numbers kept as text, so entries that are not numbers or lie
                // outside the molecule are passed over. An atom listed twice stays with the first
                // fragment: atom 7 in fragments 2 and 3 gets 2.
                if (TryStrToInt(member, a) && a >= 1 && a <= atoms && of[size_t(a - 1)] == 0) of[size_t(a - 1)] = f + 1;
            }
    } else {
        s.log.Add("NumFrag : " + IntToStr(s.Fmo.NumFrag));
        s.log.Add("Length(FMO_Frag) : " + IntToStr(int64_t(s.Fmo.FMO_Frag.size())));
    }
    s.Scene.ShowMapFragments = true;
    s.FormPaint();
}

void PairMapForm::ScrollBarChange(int bar) {
    Session& s = ses_;
    PiedaMapLink& l = Link();
    const int pos = ScrollBar[size_t(bar)].Position;
    static const double divisors[6] = {1, 10, 100, 1000, 10000, 100000};
    // Threshold bars hold integers, and ComboBox1 chooses the decimal places: position 250 with
    // index 2 means 2.5. The index is clamped, so no selection counts as a divisor of 1.
    const double divisor = divisors[std::clamp(ComboBox1, 0, 5)];
    switch (bar) {
        case 1:
            l.ps = pos;
            // The square grows with the cell size, so its side is recomputed here before the
            // repaint.
            l.CW = (l.ToF - l.FromF + 1) * l.ps;
            Edit[1] = IntToStr(pos);
            break;
        case 2:
            TH_P = pos / divisor;
            Edit[7] = FloatToStr(l.CheckBox5 ? TH_P / 1000 : TH_P);
            break;
        case 3:
            // The bar holds the size of the negative limit, so its sign is turned: position 250
            // with divisor 100 gives -2.5.
            TH_M = pos == 0 ? 0.0 : -pos / divisor;
            Edit[8] = pos == 0 ? "0" : FloatToStr(l.CheckBox5 ? TH_M / 1000 : TH_M);
            break;
        case 4:
        case 5:
        case 6: {
            // Bars 4, 5 and 6 are red, green and blue, shown in boxes 9, 10 and 11 and stored as
            // colour components 0, 1 and 2.
            Edit[size_t(bar + 5)] = IntToStr(pos);
            Panel[15].Color = ComposeColor(ScrollBar[4].Position, ScrollBar[5].Position, ScrollBar[6].Position);
            const int m = RowFragment();
            auto& colors = s.Scene.FragColor;
            // The scene's list may be shorter than the unit count, for example before its first
            // fill, so the size is tested separately.
            if (m > 0 && size_t(m) <= colors.size())
                colors[size_t(m - 1)][size_t(bar - 4)] = float(Round(pos / 255.0 * 100) / 100.0);
            s.FormPaint();
            break;
        }
        case 7:
            s.Scene.RefFragColor[3] = float(pos / 100.0);
            Edit[12] = FloatToStr(pos / 100.0);
            s.FormPaint();
            break;
        default: break;
    }
    Update();
    if (Invalidate) Invalidate();
}

void PairMapForm::ComboBox1Change() {
    // A new divisor changes the limits although no bar moves. SetPosition would see equal
    // positions and do nothing, so the handlers are called directly.
    ScrollBarChange(2);
    ScrollBarChange(3);
}

// Turns a click into a fragment pair, fills the boxes and moves the chart to it. A click beyond
// one edge still sets the number of the other direction, but the cursor and the chart move only
// when both are inside.
void PairMapForm::PaintBox1MouseDown(int x, int y) {
    Session& s = ses_;
    const FmoAnalysisData& d = s.FmoData;
    PiedaMapLink& l = Link();
    PiedaChartForm& chart = Chart();
    // The flag is up while the chart's bars are moved below, which marks those changes as coming
    // from the map.
    l.PaintBox_Clicked = true;
    inX = inY = false;
    int column = -1, row = -1;
    const int ps = std::max(l.ps, 1);
    // The test for x >= 0 is needed because integer division rounds towards zero, so -3 / 4 would
    // count as the first column. With 4 pixels per cell and a range from 10, x = 9 is cell 2,
    // index 12 and fragment number 13.
    if (x >= 0 && x / ps <= l.ToF - l.FromF) {
        column = l.FromF + x / ps;
        l.Edit2 = IntToStr(column + 1);
        inX = true;
    }
    if (y >= 0 && y / ps <= l.ToF - l.FromF) {
        row = l.FromF + y / ps;
        l.Edit3 = IntToStr(row + 1);
        inY = true;
    }
    if (inX && inY) {
        l.cur_x = column - l.FromF;
        l.cur_y = row - l.FromF;
        double v = 0;
        if (l.CheckBox3)
            Edit[5] = PairValue(MapQuantity::EEE, d, column, row, true, v, Kind) ? FloatToStr(v) : std::string();
        else if (l.CheckBox4)
            Edit[6] = PairValue(MapQuantity::dDV, d, column, row, true, v, Kind) ? FloatToStr(v) : std::string();
        else if (l.CheckBox5)
            Edit[4] = column == row && PairValue(MapQuantity::DeltaQ, d, column, row, true, v, Kind) ? FloatToStr(v)
                                                                                                      : std::string();
        inX = inY = false;
        // The two chart bars count differently: the column is given from 1 within the shown range,
        // the row as the fragment number in the whole data.
        chart.SetPosition(4, column - l.FromF + 1);
        chart.SetPosition(1, row + 1);
        chart.RepaintChart();
    }
    l.PaintBox_Clicked = false;
    Update();
    if (Invalidate) Invalidate();
}

void PairMapForm::Button1Click() {
    Session& s = ses_;
    // The wish to see the editor is recorded in the link even when the chart has no editor window
    // to show.
    Chart().Editor.Visible = true;
    if (EditorOf(s, Chart())) s.ShowForm(EditorName());
}

void PairMapForm::PanelClick(int panel) {
    for (int b = 0; b < 13; ++b) {
        // Swatches that stand for no band, such as 12 for distance 0 and 15 for the reference
        // colour, match nothing, so clicking them opens no dialog.
        if (kBandPanel[b] != panel) continue;
        const char* key = BandColorKey(b);
        const ChartColorKey& k = ChartColorKeys()[size_t(ChartColorIndex(key))];
        OpenColorDialog(ses_.Fmo.Colors, "2D Map Color", k.Label, ses_.Fmo.Colors.Get(key), key);
        return;
    }
}

void PairMapForm::FormClose() {
    Session& s = ses_;
    // Chart box 14 is cleared so that the chart no longer shows the map as open.
    Chart().SetCheck(14, false);
    s.Scene.ShowMapFragments = false;
    SetCheck(9, false);
}

void PairMapForm::FormDestroy() {
    Session& s = ses_;
    IniFile& winPos = s.Ini("WinPos.ini");
    const std::string section = MapName(), key = Segments() ? "F160_" : "F118_";
    // The four writes form one update of the file, as do the three colour writes further down.
    winPos.BeginUpdate();
    winPos.WriteInteger(section, key + "T", Top);
    winPos.WriteInteger(section, key + "L", Left);
    winPos.WriteInteger(section, key + "W", Width);
    winPos.WriteInteger(section, key + "H", Height);
    winPos.EndUpdate();
    IniFile& chartIni = s.Ini("FMOColumnChart.ini");
    chartIni.BeginUpdate();
    // The bars hold the reference colour as last set, and FormCreate reads it back from the same
    // keys.
    chartIni.WriteInteger("RefFragColor", "rf_R", ScrollBar[4].Position);
    chartIni.WriteInteger("RefFragColor", "rf_G", ScrollBar[5].Position);
    chartIni.WriteInteger("RefFragColor", "rf_B", ScrollBar[6].Position);
    chartIni.EndUpdate();
    s.Scene.ShowMapFragments = false;
    // This works because ReleasePairMapForms empties the session's pointer before calling here.
    // The shared swatch entry goes only when neither map is left.
    if (!s.Fmo.Form118 && !s.Fmo.Form160) s.Fmo.Colors.Swatches.erase("Form118");
    Closed = true;
}

void CreatePairMapForms(Session& s, AnalysisKind kind) {
    const bool pa = kind == AnalysisKind::PartitionAnalysis;
    // Without its chart a map could not be set up, since FormCreate reads the range and boxes from
    // it.
    if (!(pa ? s.Fmo.Form159 : s.Fmo.Form110)) return;
    const IniFile& winPos = s.Ini("WinPos.ini");
    // The map is entered in the session before FormCreate, because the colour callback installed
    // there finds its maps through the session.
    auto map = std::make_shared<PairMapForm>(s, kind);
    (pa ? s.Fmo.Form160 : s.Fmo.Form118) = map;
    const std::string ms = map->MapName(), mk = pa ? "F160_" : "F118_";
    map->Top = winPos.ReadInteger(ms, mk + "T", 4);
    map->Left = winPos.ReadInteger(ms, mk + "L", 170);
    map->Width = winPos.ReadInteger(ms, mk + "W", 869);
    map->Height = winPos.ReadInteger(ms, mk + "H", 833);
    map->FormCreate();
    auto part = std::make_shared<PartialMapForm>(s, kind);
    (pa ? s.Fmo.Form162 : s.Fmo.Form127) = part;
    const std::string es = map->ExtractName(), ek = pa ? "F162_" : "F127_";
    part->Top = winPos.ReadInteger(es, ek + "T", 310);
    part->Left = winPos.ReadInteger(es, ek + "L", 659);
    part->Width = winPos.ReadInteger(es, ek + "W", 536);
    part->Height = winPos.ReadInteger(es, ek + "H", 558);
    part->FormCreate();
    // The extract window exists only now, so the map is brought up to date once more with both in
    // place.
    map->Update();
}

void ReleasePairMapForms(Session& s, AnalysisKind kind) {
    const bool pa = kind == AnalysisKind::PartitionAnalysis;
    // Moving the pointer out leaves the session's entry null while FormDestroy runs, and the local
    // copy keeps the form alive until the statement ends. Closed stops a form from storing its
    // state twice.
    if (auto m = std::move(pa ? s.Fmo.Form160 : s.Fmo.Form118); m && !m->Closed) m->FormDestroy();
    if (auto p = std::move(pa ? s.Fmo.Form162 : s.Fmo.Form127); p && !p->Closed) p->FormDestroy();
}

}  // namespace vx
