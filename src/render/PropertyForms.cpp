/*
 * Drives two property windows of the same design. The constructors set bar ranges, Open takes the
 * backup and moves the bars to the current settings, and MoveBar passes each changed position to
 * the handler that writes the session. Changes are thus live: "Apply" merely closes, while
 * "Cancel" needs the backup from Open.
 */
#include "render/PropertyForms.h"

#include "common/Text.h"
#include "session/Session.h"

namespace vx {

// ---- "Arrow Properties" ---------------------------------------------------------

ArrowPropertiesForm::ArrowPropertiesForm(Session& s) : s_(s) {
    for (int k = 1; k <= kBars; ++k) {
        const BarRange r = ArrowBarRange(k);
        Bar(k).Min = r.Min;
        Bar(k).Max = r.Max;
        // Assigned directly rather than through MoveBar, so no setting is written during
        // construction.
        Bar(k).Position = r.Min;  // design position
    }
}

void ArrowPropertiesForm::Open() {
    // Must precede the moves below, which can write settings.
    Backup = ArrowPropertiesOpen(s_);
    int pos[kBars];
    // Positions are all read before the first bar moves, because a move writes back to the
    // session.
    for (int k = 1; k <= kBars; ++k) pos[k - 1] = ArrowBarPosition(s_, k);
    for (int k = 1; k <= kBars; ++k) {
        MoveBar(k, pos[k - 1]);
        // A bar already in place runs no handler, so its text is set here regardless.
        Bar(k).Edit = k == 10 ? IntToStr(pos[9]) : FloatToStr(Bar(k).Position / 100.0);
    }
}

void ArrowPropertiesForm::MoveBar(int k, int position) {
    // Bar(k) indexes with k - 1 unchecked, so the number is tested first.
    if (k < 1 || k > kBars) return;
    if (Bar(k).SetPosition(position)) Bar(k).Edit = ArrowBarChanged(s_, k, Bar(k).Position);
}

void ArrowPropertiesForm::Button1Click() { FormClose(); }

void ArrowPropertiesForm::Button2Click() {
    ArrowPropertiesCancel(s_, Backup);
    // Enables the menu item a second time, without effect, and marks the form closed.
    FormClose();
}

void ArrowPropertiesForm::FormClose() {
    ArrowPropertiesClosed(s_);
    Closed = true;
}

// ---- "Label Properties" ---------------------------------------------------------

LabelPropertiesForm::LabelPropertiesForm(Session& s) : s_(s) {
    for (int k = 1; k <= kBars; ++k) {
        Bar(k).Min = LabelBarMin(k);
        Bar(k).Max = LabelBarMax(k);
        Bar(k).Position = k == 7 ? 50 : 0;  // design position
    }
}

void LabelPropertiesForm::Open() {
    Backup = LabelPropertiesOpen(s_);
    int pos[kBars];
    for (int k = 1; k <= kBars; ++k) pos[k - 1] = LabelBarPosition(s_, k);
    for (int k = 1; k <= kBars; ++k) {
        MoveBar(k, pos[k - 1]);
        Bar(k).Edit = k <= 3 ? IntToStr(Bar(k).Position) : FloatToStr(LabelBarValue(s_, k));
    }
    RangeItems.clear();
    // The clamp stops a negative count from becoming a huge size.
    RangeItems.reserve(size_t(std::max(0, s_.Mol.MaxAtmNum)));
    for (int n = 1; n <= s_.Mol.MaxAtmNum; ++n) RangeItems.push_back(IntToStr(n));
    From = Backup.AnyLabelled ? Backup.tmpL : -1;
    To = Backup.AnyLabelled ? Backup.tmpH : -1;
}

void LabelPropertiesForm::MoveBar(int k, int position) {
    if (k < 1 || k > kBars) return;
    if (Bar(k).SetPosition(position)) Bar(k).Edit = LabelBarChanged(s_, k, Bar(k).Position);
}

void LabelPropertiesForm::RangeChange(int from, int to) {
    From = from;
    To = to;
    // Both lists need a choice before the range means anything.
    const int n = int(RangeItems.size());
    // From and To are kept even for an incomplete choice; only the labelling is skipped.
    if (from < 0 || to < 0 || from >= n || to >= n) return;
    SetLabelRange(s_, RangeItems[size_t(from)], RangeItems[size_t(to)]);
}

void LabelPropertiesForm::Button1Click() { FormClose(); }

void LabelPropertiesForm::Button2Click() {
    LabelPropertiesCancel(s_, Backup);
    FormClose();
}

void LabelPropertiesForm::FormClose() {
    LabelPropertiesClosed(s_);
    Closed = true;
}

}  // namespace vx
