/*
 * Runs the column chart of solvation terms per fragment, with one of eleven terms checked at a
 * time. TakeData copies the fragment count, resets the range and cursor and finds each term's
 * largest magnitude; Normalize turns that maximum into a magnification. Changes go through
 * SetCheck, SetPosition and SetMax, which run the matching handler only when a value really
 * changes, and the handlers end in a repaint where the picture is affected. Terms are numbered
 * from 1 in the boxes but from 0 in the tables and data. The functions at the end open, refill or
 * release the session's single window.
 */
#include "fmo/analysis/PcmChart.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "common/IniFile.h"
#include "common/Text.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/FmoAnalysis.h"
#include "session/Session.h"

namespace vx {

namespace {

// Both member tables follow the order of PcmTerms and of the data's FragPCM, with term k at index
// k - 1. A reordering in one place has to be made in all of them.
constexpr double PcmChartState::* kMax[kPcmTermCount] = {
    &PcmChartState::MaxSurf_Cav, &PcmChartState::MaxDisp_Rep, &PcmChartState::MaxSurf_Es,
    &PcmChartState::MaxCover,    &PcmChartState::MaxQ_Cav,    &PcmChartState::MaxEps_Eff,
    &PcmChartState::MaxGes,      &PcmChartState::MaxGcav,     &PcmChartState::MaxGdisp,
    &PcmChartState::MaxGrep,     &PcmChartState::MaxMonoGsol};
constexpr double PcmChartState::* kScale[kPcmTermCount] = {
    &PcmChartState::f_Surf_Cav, &PcmChartState::f_Disp_Rep, &PcmChartState::f_Surf_Es, &PcmChartState::f_Cover,
    &PcmChartState::f_Q_Cav,    &PcmChartState::f_Eps_Eff,  &PcmChartState::f_Ges,     &PcmChartState::f_Gcav,
    &PcmChartState::f_Gdisp,    &PcmChartState::f_Grep,     &PcmChartState::f_MonoGsol};

// Magnification that makes the tallest column at most `cw` pixels: at least
// 1 (also for a term that is 0 everywhere), at most the bar's 100; the
// quotient is never turned into an integer out of range.
int NormalizedMagnification(int cw, double max, double sp) {
    const double unit = max * sp;
    // Written as a negated test so that a NaN also ends here instead of reaching the division.
    if (!(unit > 0)) return 1;
    const double q = cw / unit;
    if (!(q < 100)) return 100;
    // Rounding down keeps the column within the width: with cw 200, max 37.5 and sp 1 the quotient
    // is 5.33, so 5 is used and 37.5 * 5 gives 187.5. For max 450 the floor is 0 and the result is
    // raised to 1.
    const int m = int(std::floor(q));
    return m > 0 ? m : 1;
}

}  // namespace

const std::array<PcmTermInfo, kPcmTermCount>& PcmTerms() {
    static const std::array<PcmTermInfo, kPcmTermCount> t = {{
        {"\u03c3(cav)", "Surf_Cav", "A**2"},
        {"\u03c3(disp/rep)", "Surf_Disp/Rep", "A**2"},
        {"\u03c3(es)", "Surf_Es", "A**2"},
        {"Cover (%)", "Cover", "%"},
        {"Q_Cav", "Q_Cav", "a.u."},
        {"Eps_Eff", "Eps_Eff", ""},
        {"Ges", "Ges", "kcal/mol"},
        {"Gcav", "Gcav", "kcal/mol"},
        {"Gdisp", "Gdisp", "kcal/mol"},
        {"Grep", "Grep", "kcal/mol"},
        {"Gsol", "Gsol", "kcal/mol"},
    }};
    return t;
}

double PcmChartState::MaxOf(int k) const { return k >= 1 && k <= kPcmTermCount ? this->*kMax[k - 1] : 0; }
double PcmChartState::ScaleOf(int k) const { return k >= 1 && k <= kPcmTermCount ? this->*kScale[k - 1] : 0; }

// Returns the lowest checked term, or 0 when none is checked, which callers treat as "no term".
int PcmChartState::CheckedTerm() const {
    for (int k = 1; k <= kPcmTermCount; ++k)
        if (CheckBox[size_t(k)].Checked) return k;
    return 0;
}

PiedaPlace ReadPcmPlace(const IniFile& winPos) {
    return {winPos.ReadInteger("Form142", "F142_T", 3), winPos.ReadInteger("Form142", "F142_L", 20)};
}

// ---- the form ---------------------------------------------------------------------

PcmChartForm::PcmChartForm(Session& s) : ses_(s) {
    for (int k = 1; k <= kPcmTermCount; ++k) CheckBox[size_t(k)].Caption = PcmTerms()[size_t(k - 1)].Caption;
    CheckBox[12] = {"Show Cursor Box", true, true};
    CheckBox[13] = {"Use Bitmap Pattern", false, true};
    CheckBox[14] = {"Auto Normalize", true, true};
    CheckBox[15] = {"Threshold", false, true};
    CheckBox[16] = {"Hide Frag.", false, false, kChartWaitsForThreshold};
    ScrollBar[1] = {1, 1, 1, true, ""};
    ScrollBar[2] = {2, 60, 10, true, ""};
    ScrollBar[3] = {1, 100, 1, true, ""};
    ScrollBar[4] = {0, 2000, 0, false, ""};
    ScrollBar[5] = {0, 2000, 0, false, ""};
    Edit[12].Text = "1";
    Edit[13].Text = "10";
    Edit[14].Text = "1";
    Edit[15].Enabled = Edit[16].Enabled = false;
    Edit[15].Why = Edit[16].Why = kChartWaitsForThreshold;
    // Marks every swatch as having no colour yet; FormCreate fills 2 to 23, and indexes 0 and 1
    // belong to no term.
    Panel.fill(-1);
}

void PcmChartForm::FormCreate(const std::string& brushFolder) {
    CW = 200;
    sp = 1.0;
    RefFrag = 0;
    BarWidth = ScrollBar[2].Position;
    BarHeight = ScrollBar[3].Position;
    // Has to come before the first term is checked below, since normalizing needs the maxima found
    // here.
    TakeData();
    // The scale factors stay 1.
    for (auto f : kScale) this->*f = 1.0;
    // The brush patterns, up to the first that cannot be read.
    for (int k = 0; k < kPcmTermCount; ++k) {
        const std::string file = (std::filesystem::path(brushFolder) / ("BM-" + std::to_string(k + 1) + ".bmp")).string();
        if (!ReadBrushBitmap(file, BM[size_t(k)])) {
            ses_.prompt().Message(kBrushMessage);
            CheckBox[13].Enabled = false;
            CheckBox[13].Why = kChartWaitsForBrushes;
            // Stops at the first failure, so the user gets one message and the pattern box is
            // disabled once.
            break;
        }
    }
    // Colours, swatches and the dialog's backups.
    ChartColorState& c = ses_.Fmo.Colors;
    ReadChartColors(ses_.Ini("FMOColumnChart.ini"), ColorFamily::Solvation, c);
    for (int k = 1; k <= kPcmTermCount; ++k) {
        // Term k owns panels 2k and 2k + 1, so term 3 has panel 6 for "s3P" and panel 7 for "s3M".
        // PanelClick reverses this.
        Panel[size_t(2 * k)] = c.Get("s" + std::to_string(k) + "P");
        Panel[size_t(2 * k + 1)] = c.Get("s" + std::to_string(k) + "M");
    }
    LB = ChartTickValues();
    // Goes through the setter so that the click handler colours the value box, normalizes and
    // repaints. This relies on CW, sp and the maxima being set already.
    SetCheck(1, true);
}

void PcmChartForm::TakeData() {
    const FmoAnalysisData& d = ses_.FmoData;
    N = std::max(d.PIEDANumFrag, 0);
    ScrollBar[1].Min = 1;
    ScrollBar[1].Max = std::max(N, 1);
    // The position is assigned directly, which runs no handler, so the box text, the cursor and
    // the values are brought in line by hand.
    ScrollBar[1].Position = 1;
    Edit[12].Text = "1";
    Cursor = 0;
    ComboBox1 = 0;
    ComboBox2 = N - 1;
    FromF = 0;
    // Becomes -1 when there are no fragments, which leaves the range empty.
    ToF = N - 1;
    for (int k = 1; k <= kPcmTermCount; ++k) {
        const std::vector<double>& v = d.FragPCM[k - 1];
        double m = 0;
        // Magnitudes are compared, so a term with only negative values still gets a usable
        // maximum. The double bound copes with a table shorter than N.
        for (size_t i = 0; i < v.size() && i < size_t(N); ++i) m = std::max(m, std::fabs(v[i]));
        this->*kMax[k - 1] = m;
    }
    ShowValues();
}

// Keeps the checked term and the other boxes but returns the range to all fragments and the cursor
// to the first. With "Auto Normalize" off the magnification also stays.
void PcmChartForm::Reload() {
    TakeData();
    if (CheckBox[14].Checked) Normalize();
    RepaintChart();
}

void PcmChartForm::ShowValues() {
    const FmoAnalysisData& d = ses_.FmoData;
    for (int k = 1; k <= kPcmTermCount; ++k) {
        const std::vector<double>& v = d.FragPCM[k - 1];
        // The data may have changed under the chart since it took its range.
        Edit[size_t(k)].Text = Cursor >= 0 && size_t(Cursor) < v.size() ? FloatToStr(v[size_t(Cursor)]) : "";
    }
}

void PcmChartForm::RepaintChart() {
    ++ChartRepaints;
    if (Invalidate) Invalidate();
}

// ---- cascades ---------------------------------------------------------------------

void PcmChartForm::SetCheck(int box, bool checked) {
    // Returning on an unchanged state is what ends the recursion when TermClick unchecks the other
    // terms.
    if (box < 1 || box > 16 || CheckBox[size_t(box)].Checked == checked) return;
    CheckBox[size_t(box)].Checked = checked;
    CheckBoxClick(box);
}

void PcmChartForm::SetPosition(int bar, int position) {
    if (bar < 1 || bar > 5) return;
    if (ScrollBar[size_t(bar)].SetPosition(position)) ScrollBarChange(bar);
}

// Lowering the maximum below the current position pulls the position down and runs the handler, as
// a move of the bar would.
void PcmChartForm::SetMax(int bar, int max) {
    if (bar < 1 || bar > 5) return;
    ScrollBarCtl& b = ScrollBar[size_t(bar)];
    b.Max = std::max(max, b.Min);
    if (b.Position > b.Max) {
        b.Position = b.Max;
        ScrollBarChange(bar);
    }
}

// ---- handlers ---------------------------------------------------------------------

void PcmChartForm::CheckBoxClick(int box) {
    if (box >= 1 && box <= kPcmTermCount) return TermClick(box);
    const bool on = CheckBox[size_t(box)].Checked;
    switch (box) {
        case 12:
        case 16: RepaintChart(); break;
        case 13:
            ubmp = on;
            RepaintChart();
            break;
        // Checking the box does not normalize by itself; the next term click or Reload does.
        case 14: Button1Enabled = !on; break;
        case 15:
            ScrollBar[4].Enabled = ScrollBar[5].Enabled = on;
            Edit[15].Enabled = Edit[16].Enabled = on;
            CheckBox[16].Enabled = on;
            ThresholdON = on;
            RepaintChart();
            break;
        default: break;
    }
}

void PcmChartForm::TermClick(int k) {
    if (CheckBox[size_t(k)].Checked) {
        Edit[size_t(k)].Color = kYellow;
        // Each uncheck runs this method again for the other term. If 2 was checked and 5 is
        // clicked, box 2 is already clear when the nested call normalizes, so CheckedTerm gives 5
        // there too.
        for (int other = 1; other <= kPcmTermCount; ++other)
            if (other != k) SetCheck(other, false);
    } else {
        Edit[size_t(k)].Color = kWhite;
    }
    if (CheckBox[14].Checked)
        Normalize();
    else
        isNormalized = false;
    RepaintChart();
}

void PcmChartForm::Normalize() {
    const int k = CheckedTerm();
    if (k > 0) SetPosition(3, NormalizedMagnification(CW, MaxOf(k), sp));
    // Must follow SetPosition, because a moved magnification bar clears this flag in
    // ScrollBarChange. With no term checked the bar stays where it is.
    isNormalized = true;
    RepaintChart();
}

void PcmChartForm::ScrollBarChange(int bar) {
    const int pos = ScrollBar[size_t(bar)].Position;
    switch (bar) {
        case 1:
            // The bar counts from 1 inside the range while FromF counts from 0. With FromF 4,
            // position 3 shows "7" and puts the cursor at index 6.
            Edit[12].Text = IntToStr(pos + FromF);
            Cursor = pos + FromF - 1;
            ShowValues();
            break;
        case 2:
            BarWidth = pos;
            Edit[13].Text = IntToStr(pos);
            break;
        case 3:
            BarHeight = int(Round(pos * sp));
            Edit[14].Text = IntToStr(pos);
            isNormalized = false;
            break;
        case 4:
            // Both threshold bars count tenths, and the minus bar holds a magnitude: position 25
            // gives 2.5 here and -2.5 for TH_M.
            TH_P = pos / 10.0;
            Edit[15].Text = FloatToStr(TH_P);
            break;
        case 5:
            TH_M = pos == 0 ? 0.0 : -pos / 10.0;
            Edit[16].Text = pos == 0 ? "0" : FloatToStr(TH_M);
            break;
        default: return;
    }
    RepaintChart();
}

void PcmChartForm::ComboBoxChange() {
    // Pick-only lists: an index outside the items changes nothing.
    if (ComboBox1 < 0 || ComboBox1 >= N || ComboBox2 < 0 || ComboBox2 >= N) return;
    // Set before the bar is touched, since its handler reads FromF. The two choices may come in
    // either order: items 9 and 4 give a range of 4 to 9, a bar maximum of 6 and the cursor on
    // fragment 5.
    FromF = std::min(ComboBox1, ComboBox2);
    ToF = std::max(ComboBox1, ComboBox2);
    SetMax(1, ToF - FromF + 1);
    SetPosition(1, 1);
    // Repeats the handler's work because SetPosition does nothing when the bar already stands at
    // 1, although FromF may have moved.
    Edit[12].Text = IntToStr(ScrollBar[1].Position + FromF);
    Cursor = ScrollBar[1].Position + FromF - 1;
    ShowValues();
    RepaintChart();
}

void PcmChartForm::PanelClick(int panel) {
    if (panel < 2 || panel > 23) return;
    const std::string key = "s" + std::to_string(panel / 2) + (panel % 2 == 0 ? "P" : "M");
    const int i = ChartColorIndex(key);
    ChartColorState& c = ses_.Fmo.Colors;
    OpenColorDialog(c, "Column Chart Color", ChartColorKeys()[size_t(i)].Label, c.Color[size_t(i)], key);
}

void PcmChartForm::Button2Click() {
    Session& s = ses_;
    const int k = CheckedTerm();
    std::string proposed = std::filesystem::path(PCM).stem().string() + "_PCM";
    if (k > 0) proposed += std::string("_") + PcmTerms()[size_t(k - 1)].MaxName;
    // One term name contains a slash, which would read as a folder in the path; "Surf_Disp/Rep"
    // becomes "Surf_Disp-Rep".
    std::replace(proposed.begin(), proposed.end(), '/', '-');
    const std::string name = SaveFileNameAskingOverwrite(
        s.prompt(), "Save As Graphics", "PNG file ( *.png )|*.png||Bitmap file ( *.bmp )|*.bmp", proposed, "png");
    if (name.empty()) return;
    std::string ext = std::filesystem::path(name).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    if (!SavePicture) {
        s.log.Add("The picture of the chart can be saved only from its window; nothing is written.");
        return;
    }
    // Any extension other than .bmp, in either case of letters, is written as PNG.
    if (!SavePicture(name, ext != ".bmp")) s.prompt().Message("Warning: Cannot write file : " + name);
}

// Saves the place and drops the brush patterns, but the session still holds the form. Closed tells
// OpenPcmWindow to build a new one instead of refilling this.
void PcmChartForm::FormClose() {
    Session& s = ses_;
    s.FmoData.PCMWindowOpen = false;
    for (auto& b : BM) b = BrushPattern{};
    IniFile& winPos = s.Ini("WinPos.ini");
    winPos.BeginUpdate();
    winPos.WriteInteger("Form142", "F142_T", Top);
    winPos.WriteInteger("Form142", "F142_L", Left);
    winPos.EndUpdate();
    Closed = true;
}

// ---- the window of a load -------------------------------------------------------------

void OpenPcmWindow(Session& s) {
    FmoAnalysisData& d = s.FmoData;
    if (d.FMODiffMode || d.PIEDANumFrag < 1) return;
    // The callback looks the form up when it is called, so it keeps working after the window is
    // replaced and does nothing once it is released.
    s.Fmo.Colors.Swatches["Form142"] = [&s](int panel, int color) {
        if (s.Fmo.Form142 && panel >= 0 && panel < 24) s.Fmo.Form142->Panel[size_t(panel)] = color;
    };
    const std::string name = std::filesystem::path(s.Load.CurrentFileName).filename().string();
    // A window that is still open is refilled in place, which keeps its position, checked term and
    // settings.
    if (d.PCMWindowOpen && s.Fmo.Form142 && !s.Fmo.Form142->Closed) {
        s.Fmo.Form142->PCM = name;
        s.Fmo.Form142->Reload();
        return;
    }
    auto f = std::make_shared<PcmChartForm>(s);
    s.Fmo.Form142 = f;
    f->PCM = name;
    f->FormCreate((s.AppFolder / "Brush_BMP").string());
    PiedaPlace p = ReadPcmPlace(s.Ini("WinPos.ini"));
    // Opened with the PIEDA chart: kept off its title bar so both show.
    if (s.Fmo.Form110 && !s.Fmo.Form110->Closed)
        p = PlaceBesideChart({s.Fmo.Form110->Top, s.Fmo.Form110->Left}, p);
    f->Top = p.Top;
    f->Left = p.Left;
    s.ShowForm("Form142");
    d.PCMWindowOpen = true;
}

void ReleasePcmChart(Session& s) {
    if (!s.Fmo.Form142) return;
    // Moving the pointer out empties the session's slot before the form closes. FormClose is
    // skipped for a form already closed, so its place is not written twice.
    auto f = std::move(s.Fmo.Form142);
    if (!f->Closed) f->FormClose();
}

}  // namespace vx
