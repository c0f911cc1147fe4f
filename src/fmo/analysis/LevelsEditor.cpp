/*
 * Edits the levels of the quantity chosen on a chart, with a scroll bar and a text box for each
 * row. A moved bar goes through ScrollBarChange, which keeps it between its neighbours before the
 * level is stored. A typed value goes through EditEnter, which compares it with the neighbouring
 * boxes and then moves the bar along the same path. The levels and the loading flag belong to the
 * session, while the selection and the forms are looked up through the binding's callbacks. The
 * functions at the end create, place and release the session's two editors.
 */
#include "fmo/analysis/LevelsEditor.h"

#include <algorithm>
#include <cmath>

#include "common/IniFile.h"
#include "common/Text.h"
#include "fmo/analysis/PairMap.h"
#include "fmo/analysis/PiedaChart.h"
#include "session/Session.h"

namespace vx {

// The order of the tests decides which set is edited when several flags are on: DeltaQ and Tot
// together give kDeltaQSet. With no flag the result is -1, for which no level is loaded or stored.
int QuantitySelection::Set() const {
    if (R) return kRSet;
    if (EEE) return kEEESet;
    if (dDV) return kdDVSet;
    if (DeltaQ) return kDeltaQSet;
    if (Tot) return kTotSet;
    if (Ees) return kEesSet;
    if (Eex) return kEexSet;
    if (Ectmix) return kEctmixSet;
    if (Edisp) return kEdispSet;
    if (Q) return kQSet;
    return -1;
}

const LevelsEditorProfile& Form126Profile() {
    static const LevelsEditorProfile p{"Form126", LevelsEditorId::Pieda, "Form126", "F126_T", "F126_L"};
    return p;
}
const LevelsEditorProfile& Form161Profile() {
    static const LevelsEditorProfile p{"Form161", LevelsEditorId::PartitionAnalysis, "Form161", "F161_T", "F161_L"};
    return p;
}

namespace {

// A row's neighbours (0: none) and whether position 0 is lifted to 1.
struct RowRule {
    int Inner = 0, Outer = 0;
    // ZeroFirst lifts the row before it is compared with its neighbours, ZeroAfter once the order
    // holds.
    bool ZeroFirst = false, ZeroAfter = false;
};

// Positions grow away from zero in both modes, so a row must stay above its Inner and below its
// Outer. With signed levels row 7 has Inner 6 and Outer 8, and rows 5 and 6 have no Inner because
// zero lies between them. With distances row 7 has Inner 8 and Outer 6.
RowRule RuleOf(int row, const QuantitySelection& sel) {
    RowRule r;
    if (sel.Distance() || row <= 5) {
        // Levels fall from row 1 towards zero: the inner neighbour is below.
        r.Inner = row < kLevelRows ? row + 1 : 0;
        r.Outer = row > 1 ? row - 1 : 0;
        if (!sel.Distance() && row == 5) r.Inner = 0;
    } else {
        r.Inner = row > 6 ? row - 1 : 0;
        r.Outer = row < kLevelRows ? row + 1 : 0;
    }
    if (row == 5 || row == 6) (sel.MapGroup() ? r.ZeroFirst : r.ZeroAfter) = true;
    // The last distance row has no Inner, so position 0 would otherwise pass the order check.
    if (sel.Distance() && row == kLevelRows) r.ZeroAfter = true;
    return r;
}

// The negative half of signed mode shows magnitudes.
bool Negated(int row, bool distance) { return !distance && row > 5; }

}  // namespace

LevelsEditorForm::LevelsEditorForm(const LevelsEditorProfile& profile, LevelsEditorBinding binding)
    : profile_(profile), b_(std::move(binding)) {
    // Bars and boxes are indexed by row from 1 but a LevelSet from 0, hence the row - 1 wherever a
    // level is read or written.
    for (int k = 1; k <= kLevelRows; ++k) Bar[size_t(k)] = {0, kLevelScale, 0, true, ""};
}

void LevelsEditorForm::Repaint() const {
    if (b_.Repaint) b_.Repaint();
}

void LevelsEditorForm::EnableAll() {
    Enabled = true;
    Why.clear();
    SymmetrizeEnabled = !(b_.Selection && b_.Selection().Distance());
}

void LevelsEditorForm::DisableAll(std::string_view why) {
    Enabled = false;
    Why = why;
    SymmetrizeEnabled = false;
}

std::string LevelsEditorForm::SymmetrizeWhy() const {
    if (SymmetrizeEnabled) return {};
    if (!Enabled) return Why;
    return "Waits for a quantity other than the distance R: distance levels have no sign.";
}

void LevelsEditorForm::LoadLevels(int set) {
    if (set < 0 || set >= kLevelSetCount || !b_.Levels) return;
    const LevelSet& L = b_.Levels->Set[size_t(set)];
    bool& loading = *b_.Loading;
    // While this is set ScrollBarChange only repaints. Otherwise the first bars moved would be
    // checked against neighbours still showing the previous set, and their levels would be written
    // back.
    loading = true;
    auto put = [&](int row, double level) {
        const double p = double(Round(level * 1000));
        // The clamp comes before the cast so that a huge level still fits an int. The box keeps
        // the unrounded value: 12.3456 puts the bar at 12346 but is shown in full.
        SetPosition(row, int(std::clamp(p, double(-1), double(kLevelScale + 1))));
        Edit[size_t(row)] = FloatToStr(level);
    };
    if (set == kRSet) {
        for (int row = 1; row <= kLevelRows; ++row) put(row, L[size_t(row - 1)]);
    } else {
        for (int row = 1; row <= 5; ++row) put(row, L[size_t(row - 1)]);
        for (int row = kLevelRows; row >= 6; --row) {
            // The bar takes the magnitude and the box keeps the sign: -2.5 gives position 2500.
            const double p = double(Round(-L[size_t(row - 1)] * 1000));
            SetPosition(row, int(std::clamp(p, double(-1), double(kLevelScale + 1))));
            Edit[size_t(row)] = FloatToStr(L[size_t(row - 1)]);
        }
    }
    loading = false;
}

// Moves a bar from code and, when the bar reports a change, runs the same handler as a move by
// hand, so corrections made there are checked and stored too.
void LevelsEditorForm::SetPosition(int row, int position) {
    if (row < 1 || row > kLevelRows) return;
    if (Bar[size_t(row)].SetPosition(position)) ScrollBarChange(row);
}

double LevelsEditorForm::LevelOfPosition(int row, int position, bool distance) const {
    return Negated(row, distance) ? -PositionLevel(position) : PositionLevel(position);
}

void LevelsEditorForm::Store(int row, double level, const QuantitySelection& sel) {
    const int set = sel.Set();
    if (set < 0 || !b_.Levels) return;
    b_.Levels->Set[size_t(set)][size_t(row - 1)] = level;
    Edit[size_t(row)] = FloatToStr(level);
}

// Out of order or at a forbidden zero, the bar is moved by SetPosition, which calls back into this
// method; the nested call then stores the level. The lo > hi test comes first because without a
// free position these corrections could not settle.
void LevelsEditorForm::ScrollBarChange(int row) {
    if (row < 1 || row > kLevelRows) return;
    if (b_.Loading && *b_.Loading) {
        Repaint();
        return;
    }
    const QuantitySelection sel = b_.Selection ? b_.Selection() : QuantitySelection{};
    const RowRule r = RuleOf(row, sel);
    auto pos = [&](int k) { return Bar[size_t(k)].Position; };
    const int p = pos(row);
    // The positions the row may take; none when its neighbours touch (levels
    // edited by hand to a thousandth or less): the row then stays where it is.
    int lo = r.Inner ? pos(r.Inner) + 1 : 0;
    if (r.ZeroFirst || r.ZeroAfter) lo = std::max(lo, 1);
    const int hi = r.Outer ? pos(r.Outer) - 1 : kLevelScale;
    if (lo > hi) {
        Repaint();
        return;
    }
    if (r.ZeroFirst && p == 0) {
        SetPosition(row, 1);
        Repaint();
        return;
    }
    const bool inOrder = (!r.Inner || p > pos(r.Inner)) && (!r.Outer || p < pos(r.Outer));
    if (!inOrder) {
        // With Inner at 200 and Outer at 500, a bar dragged to 620 goes back to 499 and one
        // dragged to 150 goes to 201.
        SetPosition(row, r.Outer && (!r.Inner || p > pos(r.Outer)) ? pos(r.Outer) - 1 : pos(r.Inner) + 1);
    } else if (r.ZeroAfter && p == 0) {
        SetPosition(row, 1);
    } else {
        Store(row, LevelOfPosition(row, p, sel.Distance()), sel);
    }
    Repaint();
}

// Positions are magnitudes on both sides, so they are copied unchanged and the sign comes from the
// target row when its level is stored. CheckBox1 copies rows 1 to 5 onto the negative half,
// otherwise the copy runs the other way.
void LevelsEditorForm::Symmetrize() {
    if (CheckBox1)
        for (int k = 1; k <= 5; ++k) SetPosition(kLevelRows + 1 - k, Bar[size_t(k)].Position);
    else
        for (int k = 1; k <= 5; ++k) SetPosition(k, Bar[size_t(kLevelRows + 1 - k)].Position);
    Repaint();
}

std::string LevelsEditorForm::Save(IniFile& ini) const {
    if (!b_.Levels) return {};
    return SaveMapLevels(ini, profile_.Id, Top, Left, *b_.Levels);
}

// Codes 8 and 13 are Backspace and Enter. This filters single characters, so text such as "1-2"
// can still be typed and is left for EditEnter to reject.
bool LevelsEditorForm::KeyAllowed(char c) {
    return (c >= '0' && c <= '9') || c == 8 || c == 13 || c == '-' || c == '.';
}

void LevelsEditorForm::EditEnter(int row) {
    if (row < 1 || row > kLevelRows) return;
    const QuantitySelection sel = b_.Selection ? b_.Selection() : QuantitySelection{};
    const bool distance = sel.Distance();
    const bool negative = Negated(row, distance);
    auto number = [&](int k, double& v) {
        if (TryStrToFloat(Edit[size_t(k)], v) && std::isfinite(v)) return true;
        Status = "\"" + Edit[size_t(k)] + "\" in the box of row " + IntToStr(k) +
                 " is not a number; nothing was changed.";
        return false;
    };
    double v = 0;
    if (!number(row, v)) return;
    // The comparisons with the neighbouring boxes: on the zero side of signed
    // mode rows 5 and 6 meet only their bound.
    const bool upper = row > 1 && !(!distance && row == 6);
    // Levels fall with the row number in both modes, so the box above must hold a larger value and
    // the box below a smaller one.
    const bool lower = row < kLevelRows && !(!distance && row == 5);
    // The bound of the row: 100 above, 0 or -100 below.
    const bool boundAbove = distance ? row <= 4 : row <= 5;
    const double bound = boundAbove ? 100 : distance ? 0 : -100;
    auto pos = [&](int k) { return Bar[size_t(k)].Position; };
    int broken = 0;  // 1 upper, 2 lower, 3 bound
    if (upper) {
        double e = 0;
        if (!number(row - 1, e)) return;
        if (!(v < e)) broken = 1;
    }
    if (!broken && lower) {
        double e = 0;
        if (!number(row + 1, e)) return;
        if (!(v > e)) broken = 2;
    }
    if (!broken && (boundAbove ? v > bound : v < bound)) broken = 3;
    // Cleared only after the boxes needed have been read, so a message from number() survives the
    // early return.
    Status.clear();
    switch (broken) {
        // One step inside the neighbour, which on the negative half means a larger magnitude: with
        // row 6 at position 500, typing -0.2 in row 7 moves its bar to 501.
        case 1: SetPosition(row, negative ? pos(row - 1) + 1 : pos(row - 1) - 1); break;
        case 2: SetPosition(row, negative ? pos(row + 1) - 1 : pos(row + 1) + 1); break;
        case 3:
            // The text is set before the bar moves, so that a correction by ScrollBarChange can
            // overwrite it.
            Edit[size_t(row)] = FloatToStr(bound);
            SetPosition(row, bound == 0 ? 0 : kLevelScale);
            break;
        default: {
            // Moving the bar can rewrite the box with the lifted level, which is why the text is
            // parsed again below instead of using v.
            if (!sel.MapGroup() && row == 6 && v == 0) SetPosition(6, 1);
            const int set = sel.Set();
            if (set < 0 || !b_.Levels) break;
            double typed = 0;
            if (!TryStrToFloat(Edit[size_t(row)], typed)) break;
            const double level = StrToFloatDef(FormatFixed(typed, 8, 3), typed);
            // Stored directly, since a bar already at the matching position may not trigger
            // ScrollBarChange.
            b_.Levels->Set[size_t(set)][size_t(row - 1)] = level;
            Edit[size_t(row)] = FloatToStr(level);
            const double p = double(Round((negative ? -level : level) * 1000));
            SetPosition(row, int(std::clamp(p, double(-1), double(kLevelScale + 1))));
            break;
        }
    }
    Repaint();
}

// ---- the session's editors -------------------------------------------------------------

std::shared_ptr<LevelsEditorForm> CreateLevelsEditor(Session& s, const LevelsEditorProfile& profile,
                                                     LevelsEditorBinding binding) {
    auto f = std::make_shared<LevelsEditorForm>(profile, std::move(binding));
    const MapLevels& m = s.Fmo.Levels;
    const bool pieda = profile.Id == LevelsEditorId::Pieda;
    f->Top = pieda ? m.Form126_Top : m.Form161_Top;
    f->Left = pieda ? m.Form126_Left : m.Form161_Left;
    const IniFile& winPos = s.Ini("WinPos.ini");
    f->Top = winPos.ReadInteger(profile.WinPosSection, profile.TopKey, 430);
    f->Left = winPos.ReadInteger(profile.WinPosSection, profile.LeftKey, 378);
    f->SetTotLevelValues();
    return f;
}

// Writes the keys that CreateLevelsEditor reads, so the next editor opens at the same place.
void StoreLevelsEditorPlace(Session& s, const LevelsEditorForm& f) {
    IniFile& winPos = s.Ini("WinPos.ini");
    winPos.BeginUpdate();
    winPos.WriteInteger(f.Profile().WinPosSection, f.Profile().TopKey, f.Top);
    winPos.WriteInteger(f.Profile().WinPosSection, f.Profile().LeftKey, f.Left);
    winPos.EndUpdate();
}

// The binding holds pointers into the session, which must outlive it. Chart and map are fetched on
// each call instead of being kept, so a form released meanwhile is seen as null.
LevelsEditorBinding ChartBinding(Session& s, std::function<PiedaChartForm*()> chart,
                                 std::function<PairMapForm*()> map, bool chargeTransfer) {
    LevelsEditorBinding b;
    b.Levels = &s.Fmo.Levels;
    b.Loading = &s.Fmo.LevelsLoading;
    b.Selection = [chart, chargeTransfer] {
        QuantitySelection q;
        const PiedaChartForm* c = chart();
        if (!c) return q;
        q.R = c->Map.CheckBox2;
        q.EEE = c->Map.CheckBox3;
        q.dDV = c->Map.CheckBox4;
        q.DeltaQ = c->Map.CheckBox5;
        auto on = [&](int n) { return c->CheckBox[size_t(n)].Checked; };
        q.Tot = on(1), q.Ees = on(2), q.Eex = on(3), q.Ectmix = on(4), q.Edisp = on(5);
        // Box 9 counts only with chargeTransfer, which PiedaBinding passes as true and PaBinding
        // as false.
        q.Q = chargeTransfer && on(9);
        return q;
    };
    b.Repaint = [map] {
        if (PairMapForm* m = map(); m && m->Invalidate) m->Invalidate();
    };
    b.Link = [chart]() -> LevelsEditorLink* {
        PiedaChartForm* c = chart();
        return c ? &c->Editor : nullptr;
    };
    return b;
}

// The map is offered only while its chart Form110 exists; without the chart, Repaint does nothing.
LevelsEditorBinding PiedaBinding(Session& s) {
    return ChartBinding(
        s, [&s] { return s.Fmo.Form110.get(); }, [&s] { return s.Fmo.Form110 ? s.Fmo.Form118.get() : nullptr; },
        true);
}

LevelsEditorBinding PaBinding(Session& s) {
    return ChartBinding(
        s, [&s] { return s.Fmo.Form159.get(); }, [&s] { return s.Fmo.Form159 ? s.Fmo.Form160.get() : nullptr; },
        false);
}

// Matches the chart by address; any other chart, or one whose editor is not created, gives null.
LevelsEditorForm* EditorOf(Session& s, const PiedaChartForm& chart) {
    if (&chart == s.Fmo.Form110.get()) return s.Fmo.Form126.get();
    if (&chart == s.Fmo.Form159.get()) return s.Fmo.Form161.get();
    return nullptr;
}

void CreateForm126(Session& s) {
    s.Fmo.Form126 = CreateLevelsEditor(s, Form126Profile(), PiedaBinding(s));
    // The design's title matches the chart's first quantity at its start.
    if (PiedaChartForm* c = s.Fmo.Form110.get(); c && c->Editor.Label11.empty() && c->CheckBox[1].Checked)
        c->Editor.Label11 = "Total Pair Interaction";
}

// The move empties the session's pointer first. Closed tells other holders of the shared form that
// it is finished, and keeps its place from being written twice.
void ReleaseForm126(Session& s) {
    if (auto f = std::move(s.Fmo.Form126); f && !f->Closed) {
        StoreLevelsEditorPlace(s, *f);
        f->Closed = true;
    }
}

}  // namespace vx

namespace vx {

void CreateForm161(Session& s, LevelsEditorBinding binding) {
    ReleaseForm161(s);
    s.Fmo.Form161 = CreateLevelsEditor(s, Form161Profile(), std::move(binding));
}

// Saves the place and hides the link but keeps the form alive. ReleaseForm161 does not save the
// place, so this has to run before it if the place is to be kept.
void CloseForm161(Session& s) {
    if (LevelsEditorForm* f = s.Fmo.Form161.get()) {
        StoreLevelsEditorPlace(s, *f);
        if (LevelsEditorLink* l = f->Link()) l->Visible = false;
    }
}

void ReleaseForm161(Session& s) {
    if (auto f = std::move(s.Fmo.Form161)) f->Closed = true;
}

}  // namespace vx
