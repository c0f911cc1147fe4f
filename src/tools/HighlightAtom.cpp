/*
 * Keeps the state of the atom-highlight window: the picked atom, the coordinate set it is read
 * from and the number of decimals. A change of any of these first asks HighlightAtomForm for the
 * open form, does nothing without one, and ends in ShowCoordinates, which refills the three
 * labels. The picked index is held both in the form and in s.Scene, so the two must be set
 * together.
 */
#include "tools/HighlightAtom.h"

#include <charconv>

#include "session/Session.h"

namespace vx {

namespace {
constexpr const char* kItem = "PickOutSpecifiedAtom1";
}

HighlightForm* HighlightAtomForm(Session& s) {
    auto& f = s.Tools.Form49;
    return f && !f->Closed && s.Windows.ShowAtomHighlight ? &*f : nullptr;
}

void OpenHighlightAtom(Session& s, HighlightForm f) {
    if (HighlightAtomForm(s)) return;
    s.Tools.Form49 = std::move(f);
    // Read back from the stored form, because f has been moved from.
    s.Scene.HighlightAtomIndex = s.Tools.Form49->ItemIndex;
    s.Windows.ShowAtomHighlight = true;
    s.Menu.SetEnabled(kItem, false);
    s.ShowForm("Form49");
}

void HighlightSelect(Session& s, const std::string& text) {
    HighlightForm* f = HighlightAtomForm(s);
    if (!f) return;
    const std::string t = Trim(text);
    int n = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole trimmed text must be a listed number: "12" in a list of 20 selects index 11, while
    // "12a" leaves the parser short of the end and is refused.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || n < 1 || n > int(f->ComboItems.size()))
        return;
    f->ItemIndex = n - 1;
    s.Scene.HighlightAtomIndex = f->ItemIndex;
    ShowCoordinates(s);
}

void HighlightSixDigits(Session& s, bool checked) {
    if (HighlightForm* f = HighlightAtomForm(s)) {
        f->SixDigits = checked;
        ShowCoordinates(s);
    }
}

void HighlightCoordinateSet(Session& s, int set) {
    HighlightForm* f = HighlightAtomForm(s);
    if (!f || set < 1 || set > 3) return;
    if ((set == 2 && !f->RadioButton2Enabled) || (set == 3 && !f->RadioButton3Enabled)) return;
    f->CoordinateSet = set;
    ShowCoordinates(s);
}

void ShowCoordinates(Session& s) {
    HighlightForm* f = HighlightAtomForm(s);
    if (!f || f->ItemIndex < 0) return;
    const Molecule& m = s.Mol;
    const std::vector<double>*x = &m.AtomX, *y = &m.AtomY, *z = &m.AtomZ;
    if (f->CoordinateSet == 2) x = &m.LongX, y = &m.LongY, z = &m.LongZ;
    if (f->CoordinateSet == 3) x = &m.StationaryX, y = &m.StationaryY, z = &m.StationaryZ;
    const size_t k = size_t(f->ItemIndex);
    // When the chosen set is too short for this atom, the labels keep their previous text.
    if (k >= x->size() || k >= y->size() || k >= z->size()) return;
    const int width = f->SixDigits ? 11 : 8, decimals = f->SixDigits ? 6 : 3;
    f->Label7 = FormatFixed((*x)[k], width, decimals);
    f->Label8 = FormatFixed((*y)[k], width, decimals);
    f->Label9 = FormatFixed((*z)[k], width, decimals);
}

void HighlightClose(Session& s) {
    auto& f = s.Tools.Form49;
    // Tests the form itself, not HighlightAtomForm, so the menu item is enabled again even if
    // ShowAtomHighlight was already cleared.
    if (!f || f->Closed) return;
    f->Closed = true;
    s.Menu.SetEnabled(kItem, true);
    s.Windows.ShowAtomHighlight = false;
    s.FormPaint();
}

}  // namespace vx
